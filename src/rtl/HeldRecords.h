// Records of work that leaves hidden names behind when its process dies (files set aside,
// temporaries being written). Each record is a file of its own in a folder of the user's, and
// the process that writes it holds an exclusive lock (flock) on it for as long as it lives. The
// kernel drops the lock when the process ends, however it ends, so a record another process can
// lock is one a dead process left: this holds across PID namespaces that share the file system,
// and a process number used again plays no part.
//
// A dead process's records are taken only from a folder that is the user's own, no symbolic
// link and writable by nobody else, and only when the record is a file of the user's (opened
// without following a link). A record that fails these checks is renamed aside and never acted
// on; so is one its reader finds wrong.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A record this process holds while the object lives; it stays on disk when let go.
class THeldRecord {
public:
    THeldRecord() = default;
    explicit THeldRecord(std::string Path) : FPath(std::move(Path)) {}
    ~THeldRecord();
    THeldRecord(const THeldRecord&) = delete;
    THeldRecord& operator=(const THeldRecord&) = delete;

    const std::string& Path() const { return FPath; }
    // Whether the record is on disk and held.
    bool Held() const { return FFd >= 0; }
    // Writes Bytes as the whole record atomically (flushed, then renamed over the old one); the new
    // file is locked before it takes the name. Makes the folder (private) when it is missing.
    // Raises EInOutError.
    void Save(std::string_view Bytes);
    // Adds Bytes at the end of the record, without flushing it (a record must be saved first).
    // Returns 0 or an errno code.
    int Append(std::string_view Bytes);
    // Empties the record in place. Returns 0 or an errno code.
    int Clear();
    // Removes the record and lets go of it.
    void Remove();
    // Lets go of the record, which stays.
    void Release();

private:
    std::string FPath;
    int FFd = -1;
};

// What the reader of a dead process's record makes of it.
struct TRecordVerdict {
    enum TAct : uint8_t {
        Remove,    // nothing is left to do: the record goes
        Keep,      // Bytes is what is left to do later (the record is rewritten)
        Distrust,  // the record is wrong: it is renamed aside, untouched; Bytes says why
    };
    TAct Act = Remove;
    std::string Bytes;
};

// A record that was not acted on: where it is now, what it held ("" when unread) and why.
struct TDistrustedRecord {
    std::string KeptAs;
    std::string Bytes;
    std::string Why;
};

// Calls Dead with the contents of each record (a file whose name ends in Ext) in Folder that no
// process holds, while this process holds it, and acts on its verdict. Records of a folder that
// fails the checks (the folder is renamed aside then), records that fail them or cannot be read,
// and those Dead distrusts, go to Distrusted (when given) and are never acted on.
void TakeDeadRecords(const std::string& Folder, std::string_view Ext,
                     const std::function<TRecordVerdict(const std::string& Bytes)>& Dead,
                     const std::function<void(const TDistrustedRecord&)>& Distrusted);

// Whether Path is absolute and plain: no empty, "." or ".." part, no "/" at its end.
bool PlainAbsolutePath(std::string_view Path);
