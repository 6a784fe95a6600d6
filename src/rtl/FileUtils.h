// Files, folders and paths. Paths are UTF-8 with "/" separators; Boolean results report
// success without raising.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "rtl/FileKind.h"

class TStream;
struct stat;

inline constexpr char PathDelim = '/';

bool FileExists(const std::string& FileName); // an existing file that is not a folder
bool DirectoryExists(const std::string& Directory);
// Creates Dir and every missing parent; true when Dir exists afterwards.
bool ForceDirectories(const std::string& Dir);
bool CreateDir(const std::string& Dir);
bool RemoveDir(const std::string& Dir); // an empty folder only
bool DeleteFile(const std::string& FileName);
// Renames; never replaces an existing NewName: 0, or the errno code (EEXIST when NewName is
// taken).
int RenameNoReplace(const std::string& OldName, const std::string& NewName);
// RenameNoReplace for the entry OldName of the open folder OldDir and the entry NewName of NewDir
// (AT_FDCWD: the names are paths).
int RenameNoReplaceAt(int OldDir, const std::string& OldName, int NewDir, const std::string& NewName);
namespace FileUtilsImpl {
// RenameNoReplace's last resort, where the file system has neither a rename that refuses to
// replace nor hard links: a folder takes the place of an empty folder made for it (so nothing
// that appears meanwhile is replaced); a file is refused (EOPNOTSUPP).
int RenameFolderNoReplace(int OldDir, const std::string& OldName, int NewDir, const std::string& NewName, bool IsFolder);
} // namespace FileUtilsImpl
// Copies contents, permission bits and modification time (see KeepOwnerAndMode). With FailIfExists an existing Dest is kept (false);
// otherwise it is replaced atomically.
bool CopyFile(const std::string& Source, const std::string& Dest, bool FailIfExists);
// Moves a file or folder; across file systems a file is copied and then deleted, unless it
// changed while it was copied (then both stay and the result is false). Never replaces an
// existing Dest.
bool MoveFile(const std::string& Source, const std::string& Dest);
// True when Path and Other name the same file (also through links); false when either is missing.
bool SameFile(const std::string& Path, const std::string& Other);
// CopyFile and MoveFile for a command the user gave, raising EInOutError with the system's
// reason where those answer false. Dest follows the rule for writing (TWriteTarget: checked first
// and again just before the rename). Source and Dest naming one file are refused (EINVAL). An
// existing Dest is refused (EEXIST) unless Replace; with Replace it is replaced in one step (the
// finished copy, or the file itself, renamed over it), except a Dest the user may not write,
// which is refused (EACCES) as AtomicWriteFile refuses it.
void CopyFileOrRaise(const std::string& Source, const std::string& Dest, bool Replace);
// Stop (for a move across file systems) is asked before each block of the copy: true abandons
// it, its temporary goes and the source stays (ECANCELED). PartialName, when given, names that
// temporary (a hidden name beside Dest) before it is made, so that the caller can note it first;
// the folder is then not swept of other writers' leftovers.
using TPartialName = std::function<std::string(const std::string& Dest)>;
void MoveFileOrRaise(const std::string& Source, const std::string& Dest, bool Replace,
                     const std::function<bool()>& Stop = nullptr, const TPartialName& PartialName = nullptr);
// A series of copies the user started (many files into a few folders): each Copy refuses and
// replaces as CopyFileOrRaise does and is written to a temporary renamed into place, but a new
// Dest is not flushed by itself: Flush (also at the end of the series) flushes each file system
// written to once, as `sync -f` does. A replaced Dest is flushed before it takes the old file's
// place, as always. A folder is swept of leftover temporaries at its first copy only. Stop is
// asked before each block of a copy: true abandons the copy at hand, whose temporary goes
// (ECANCELED).
class TCopySeries {
public:
    explicit TCopySeries(std::function<bool()> Stop = nullptr) : FStop(std::move(Stop)) {}
    TCopySeries(const TCopySeries&) = delete;
    TCopySeries& operator=(const TCopySeries&) = delete;
    ~TCopySeries();
    void Copy(const std::string& Source, const std::string& Dest, bool Replace);
    // 0, or the errno code of the first flush that failed.
    int Flush();

private:
    std::set<std::string> FFolders;
    bool FUnflushed = false;
    const std::function<bool()> FStop;
};

// Modification time in seconds since 1970-01-01 UTC; -1 when the file is missing.
int64_t FileAge(const std::string& FileName);
// Size in bytes; -1 when the file is missing.
int64_t GetFileSize64(const std::string& FileName);

// Attribute bits of TSearchRec. Files whose name starts with "." are hidden.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faDirectory = 0x10;
inline constexpr int faSymLink = 0x40;
inline constexpr int faAnyFile = 0xFF;

struct TSearchFind;

struct TSearchRec {
    std::string Name; // the name without its folder
    int64_t Size = 0;
    int Attr = 0;
    int64_t Time = 0; // as FileAge
    // Internal state of the search; released by FindClose (and by the destructor).
    TSearchFind* FindHandle = nullptr;
    TSearchRec() = default;
    TSearchRec(const TSearchRec&) = delete;
    TSearchRec& operator=(const TSearchRec&) = delete;
    ~TSearchRec();
};

// Path is a folder and a mask ("/pics/*.jpg"). Entries with faHidden or faDirectory are found
// only when Attr asks for them; a symbolic link is described by its target, plus faSymLink;
// "." and ".." are never found. Returns 0 and fills F when an entry was found, otherwise an
// errno code (ENOENT when nothing more matched).
int FindFirst(const std::string& Path, int Attr, TSearchRec& F);
int FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);

// Matches Name against Mask with "*" (any run) and "?" (any one character), without regard
// to ASCII case. "*.*" matches every name.
bool MatchesMask(std::string_view Name, std::string_view Mask);

// Path parts. ExtractFilePath keeps the trailing "/", ExtractFileDir drops it (except for "/").
std::string ExtractFilePath(std::string_view FileName);
std::string ExtractFileDir(std::string_view FileName);
std::string ExtractFileName(std::string_view FileName);
// The extension with its dot (".jpg"), or empty.
std::string ExtractFileExt(std::string_view FileName);
// Always empty: Linux paths have no drive.
std::string ExtractFileDrive(std::string_view FileName);
// Replaces (or adds, or with an empty Extension removes) the extension.
std::string ChangeFileExt(std::string_view FileName, std::string_view Extension);
std::string IncludeTrailingPathDelimiter(std::string_view S);
std::string ExcludeTrailingPathDelimiter(std::string_view S);
// An absolute path with "." and ".." resolved lexically (links are not followed).
std::string ExpandFileName(std::string_view FileName);
std::string GetCurrentDir();
bool SetCurrentDir(const std::string& Dir);

// Joins a folder and a name given with "\" or "/" separators: JoinPath("/a", "b\c") = "/a/b/c".
std::string JoinPath(std::string_view Folder, std::string_view Name);
// The path of the entry Name (which may hold several parts, with either separator) under
// Folder, matching each part without regard to case; the exact match is preferred. Empty
// when no such entry exists.
std::string FindFileNoCase(std::string_view Folder, std::string_view Name);

// The process's file mode creation mask, read without changing it (other threads may be
// creating files meanwhile).
mode_t CurrentUmask();
// Gives the new file or folder Fd the owner and permission bits of St. Running as root it takes
// St's owner; otherwise it keeps the group where the user may set it. Set-user-ID and
// set-group-ID stay only where the owner (group) is kept. A Copy applies the umask as well; a
// replacement keeps the old file's bits as they were.
void KeepOwnerAndMode(int Fd, const struct stat& St, bool Copy);
// Gives Fd the access and modification times of St (after its data is written).
void KeepTimes(int Fd, const struct stat& St);

// Temporary entries (files and folders being built) are hidden and named with a tag
// "<pid>-<random>": the random part makes the name unguessable. TempEntryTag makes a fresh tag
// for this process.
std::string TempEntryTag();
// A fresh hidden name for a temporary beside FileName, of the form the writers here give theirs.
std::string TempNameBeside(const std::string& FileName);
// The folder of the records of the temporaries the writers here make: Temporaries in the user's
// folder. Each process notes its temporaries in a record of its own there before it makes them
// and holds that record while it lives (HeldRecords.h).
std::string TemporaryRecordFolder();
// Removes the temporaries that the records of writers no longer running name, and those records
// (a process's first temporary does this). A file is never removed for the shape of its name.
void RemoveDeadTemporaries();
// What a clean exit does for this process's record of temporaries (it goes unless a thread is
// still writing one, whose temporary goes instead: the write ends with the process), for an end
// that skips the exit's handlers.
void EndTemporaryRecord();

namespace FileUtilsImpl {
class TTemporaries;
}

// One temporary being made: each name it may take is noted (Note, before the entry is made) in
// this process's record of temporaries, and stays there until the object goes; it goes once
// the temporary is renamed into place or removed.
class TTemporaryNote {
public:
    TTemporaryNote();
    ~TTemporaryNote();
    TTemporaryNote(const TTemporaryNote&) = delete;
    TTemporaryNote& operator=(const TTemporaryNote&) = delete;
    void Note(const std::string& Temp);

private:
    FileUtilsImpl::TTemporaries& FTemporaries;
};

// A fresh hidden name in Folder for a file or folder a copy builds: ".lumivex-copy-<tag>".
std::string CopyNameIn(const std::string& Folder);
// Whether the process Pid still runs (also one of another user's, which cannot be signalled).
bool ProcessRunning(long Pid);
// Whether Name is "." ... Mark + tag + Ext and the process that made it no longer runs (never
// true for a name of any other form, so a file of the user's is never taken for a leftover).
bool IsLeftoverEntry(std::string_view Name, std::string_view Mark, std::string_view Ext);
// The process number in Name when it is "." ... Mark + tag + Ext, else 0.
long LeftoverEntryOwner(std::string_view Name, std::string_view Mark, std::string_view Ext);

// How a finished temporary takes a file's place (TWriteTarget::Commit).
struct TCommitWay {
    // The file whose owner and mode the new one takes; null: the file replaced (a new file: 0666
    // less the umask).
    const struct stat* Like = nullptr;
    // Like is the source of a copy: the umask applies (KeepOwnerAndMode) and its times are kept.
    bool Copy = false;
    // The temporary and the folder are flushed (a copy series flushes new files at its end).
    bool Flush = true;
};

// A file the program is to write where a user named it, under the one rule for writing (TWriteEnd,
// FileKind.h): made, it raises that rule's refusal at once (EInOutError by name and kind:
// "<FileName> is a named pipe, not a file", "<link> is a link of another user's, not followed";
// EISDIR for a folder, EACCES for the link, EINVAL otherwise), the system's reason when a folder on
// the way is missing, and "<FileName> changed after you were asked. Nothing was written there."
// (EAGAIN) when the name no longer leads where it led when the user was asked (TAskedTarget). A
// link to a regular file is written through: the link stays, the file at its end takes the new
// content. The folder of that file stays open, and every later step is taken in it, never through
// a link: the temporary is made there (O_EXCL|O_NOFOLLOW) and takes the file's place by Commit,
// the one way every writer here ends.
class TWriteTarget {
public:
    explicit TWriteTarget(const std::string& FileName);
    // The name as the user gave it, for messages.
    const std::string& Named() const { return FNamed; }
    const TWriteEnd& End() const { return FEnd; }
    // The file written: the end of the links.
    std::string Path() const { return FEnd.EndPath(); }
    bool Exists() const { return FEnd.Identity().Exists; }
    int Folder() const { return FEnd.Folder(); }
    const std::string& Name() const { return FEnd.Name(); }
    // A path to Entry in the open folder (through /proc/self/fd), for a library that writes by path.
    std::string InFolder(const std::string& Entry) const;
    // A fresh private (0600) temporary in the folder, its hidden name (TempNameBeside) noted in Note
    // first: its descriptor, and Temp its name in the folder; -1 with errno when it cannot be made.
    int MakeTemporary(std::string& Temp, TTemporaryNote& Note) const;
    // The last steps of every write to the file, once the temporary Temp (an entry of the folder)
    // is whole: it takes the owner and mode Way says (KeepOwnerAndMode), is flushed and takes the
    // file's place (PutInPlace), and the folder is flushed. Fd is the temporary's descriptor,
    // closed here; -1 for a temporary a library wrote by path (InFolder), which is opened here by
    // name and taken only while it is a regular file of the user's. On any failure the temporary
    // is removed and EInOutError raised: PutInPlace's refusal, or the system's reason by the name
    // the user gave.
    void Commit(const std::string& Temp, int Fd, const TCommitWay& Way = {}) const;
    // The file looked at, opened in the folder to add to its end (O_APPEND; for reading too where
    // the user may read it), or where nothing was, a new private (0600) file: for the one file
    // written where it is, the e-mail window's sent log, which keeps what it holds. The name is
    // looked at once more first, as PutInPlace looks, and refused as it refuses; what takes the
    // name between that look and the open is refused too ("changed while it was written"); -1
    // with errno when it cannot be opened.
    int OpenToAppend() const;
    // Puts the entry From of the open folder FromDir (AT_FDCWD: From is a path) in the file's place
    // in one step: over the file that was there only while the name still holds that very file, and
    // where nothing was only while nothing is (nothing that appeared meanwhile is replaced). The
    // name is looked at once more just before (ReplaceSeam is called first), its links followed
    // again: anything else, a link too, is refused (EInOutError as the constructor raises, or, with
    // EAGAIN, "<FileName> changed after you were asked. Nothing was written there." where the user
    // was asked about it, "<FileName> changed while it was written. Nothing was written there."
    // otherwise) and stays. 0, or the errno code of the rename.
    int PutInPlace(int FromDir, const std::string& From) const;
    // Raises PutInPlace's refusal of a name that no longer holds what was looked at (EAGAIN,
    // "changed after you were asked" or "changed while it was written"), for a writer that finds
    // so itself.
    [[noreturn]] void RaiseChanged() const;

private:
    // Looks at the name once more (PutInPlace), raising when it no longer holds what was looked at.
    void LookAgain() const;
    std::string FNamed;
    TWriteEnd FEnd;
    // Whether the user was asked about the name (a TAskedTarget held it when it was looked at).
    bool FAsked = false;
};
// For tests: when set, TWriteTarget::PutInPlace (and a picture saved in place over a hard-linked
// file) calls it with the name the user gave just before it looks at the name for the last time.
extern std::function<void(const std::string& FileName)> ReplaceSeam;

// A name the user was asked about and what it led to then (MayReplace, a save dialog's question),
// as a value: carried from the question to its write, also onto another thread, where a
// TAskedTarget made of it holds the write to it.
struct TAskedFile {
    std::string Name;
    TWriteIdentity Identity;
};

// What the user agreed to when asked about FileName: while it lives, the writers here write
// FileName (given as the same text) on this thread only while it leads where it led when the
// question's check looked (Identity: a file, or nothing there); otherwise they refuse it
// (TWriteTarget). The caller of a question makes it around the write that follows, on the thread
// that writes: a worker makes its own of the TAskedFile the question gave.
class TAskedTarget {
public:
    TAskedTarget(std::string FileName, const TWriteIdentity& Identity);
    explicit TAskedTarget(const TAskedFile& Asked) : TAskedTarget(Asked.Name, Asked.Identity) {}
    ~TAskedTarget();
    TAskedTarget(const TAskedTarget&) = delete;
    TAskedTarget& operator=(const TAskedTarget&) = delete;
    // What the innermost TAskedTarget of this thread for FileName holds; null when none does.
    static const TWriteIdentity* Asked(const std::string& FileName);

private:
    const std::string FFileName;
    const TWriteIdentity FIdentity;
    const TAskedTarget* const FOuter;
};

// Writes a file atomically: the contents go to a private temporary file in the same folder,
// which then takes the old file's owner and mode, is flushed to disk and renamed over FileName
// (over the file that FileName points to when it is a symbolic link, which stays): the ending
// every writer here shares, TWriteTarget::Commit. FileName follows the rule for writing
// (TWriteTarget), checked before anything is written and again just before the rename. A file the
// user may not write is refused (EACCES), not replaced. When the writer throws or a write fails,
// the old file is left as it was and the temporary file is removed; one a killed writer left goes
// through its record (RemoveDeadTemporaries). Raises EInOutError (with the errno code) when the
// file cannot be made, flushed or renamed, EWriteError when a write fails, and passes on the
// writer's own exception.
void AtomicWriteFile(const std::string& FileName, const std::function<void(TStream& Stream)>& Writer);
void AtomicWriteFile(const std::string& FileName, std::string_view Bytes);
// AtomicWriteFile for a name its caller has already looked at (Target): what it judged is what is
// written. Flush false: a scratch file this program reads back soon (an undo step), which a crash
// may lose, is not flushed to the disk first.
void AtomicWriteFile(const TWriteTarget& Target, const std::function<void(TStream& Stream)>& Writer,
                     bool Flush = true);
// Writes a new file as AtomicWriteFile writes, private to the user (0600) or, not Private, as any
// new file (0666 less the umask), but an existing FileName is refused (EInOutError with EEXIST),
// and so is one that appears while it is written (EAGAIN), never replaced: whoever looks finds no
// file or the whole one.
void AtomicWriteNewFile(const std::string& FileName, std::string_view Bytes, bool Private = true);
