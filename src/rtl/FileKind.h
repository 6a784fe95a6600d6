// What a name leads to, in the words every refusal of a file the user named uses: the rule for
// reading (UserFile.h) and the rule for writing (TWriteEnd here, TWriteTarget in FileUtils.h) name
// the kind of what they refuse the same way: "<path> is a named pipe, not a file".
#pragma once

#include <functional>
#include <string>
#include <sys/stat.h>

// Whether a symbolic link is told by what it leads to ("a link to a named pipe") or as a link.
enum class TKindLinks { Follow, AsLink };

// "a file" (a regular file), "a named pipe", "a socket", "a device", "a folder", "a special file"
// (any other kind), "nothing" (missing, or not to be looked at); a symbolic link, followed to the
// end of its chain: "a link to a file", "a link to a named pipe", ..., "a link that leads nowhere";
// not followed: "a link".
std::string FileKindText(const std::string& Path, TKindLinks Links = TKindLinks::Follow);
// The kind of what a look found, in the words above: Mode is its stat's st_mode, Linked that it was
// found at the end of a link ("a link to a named pipe"). A refusal is told by the kind the look
// that refused it found, never by a new look, which would find whatever has the name by now.
std::string FoundKindText(mode_t Mode, bool Linked);
// The refusal of Path found to be Kind: "<Path> is <Kind>, not a file" (no full stop).
std::string NotAFileText(const std::string& Path, const std::string& Kind);
// For tests: when set, the rules for reading (TUserFile) and for writing (TWriteEnd) call it with
// the path they were given just after they have looked at what it leads to.
extern std::function<void(const std::string& Path)> KindLookedSeam;

// Whether no user but the user (or root) can write the open folder Folder: it is the user's or
// root's, without write permission for group or others. What lies in such a folder only the user or
// root can have put there: the rule for links (TWriteEnd) and for hard links (a picture saved in
// place) rest on it.
bool OnlyUserWrites(int Folder);

// What a name to write led to when it was looked at: the regular file at its end (device and
// inode), or nothing there. A write goes ahead only while the name still leads there.
struct TWriteIdentity {
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    bool operator==(const TWriteIdentity&) const = default;
};

// The rule for a name the program is to write where a user named it, followed step by step from
// the root (or the current folder), each folder opened relative to the one before and never
// through a link it did not look at first. Each entry on the way is opened by itself
// (O_PATH|O_NOFOLLOW) and judged and used through that descriptor, so that what is followed is
// what was judged even where another user exchanges names meanwhile. The name must lead to a regular file, a link (or chain
// of links) to one, or nothing. A link, at the end or among the folders, is followed only when the
// user could trust it: it is the user's own or root's, or it lies in a folder no other user can
// write (the user's or root's, without write permission for group or others). Refused: a named
// pipe, a socket, a device, a folder, a link to one of these or a link that leads nowhere
// (NotAFileText), and a link of another user's in a folder another user can write ("<link> is a
// link of another user's, not followed"), which is how another user's link in /tmp or a shared
// folder would make the program write over the user's own files.
class TWriteEnd {
public:
    explicit TWriteEnd(const std::string& Path);
    ~TWriteEnd();
    TWriteEnd(TWriteEnd&& Other) noexcept;
    TWriteEnd(const TWriteEnd&) = delete;
    TWriteEnd& operator=(const TWriteEnd&) = delete;
    TWriteEnd& operator=(TWriteEnd&&) = delete;

    // The refusal (no full stop), empty when the name may be written.
    const std::string& Problem() const { return FProblem; }
    // 0 when the name may be written; with a Problem its errno code (EISDIR for a folder, EACCES
    // for another user's link, EINVAL otherwise); without one the errno code that kept the name
    // from being followed (a folder on the way missing or not searchable).
    int Error() const { return FError; }
    // The folder that holds the file at the end, opened (-1 when Problem or Error is set), its
    // path (no links in it) and the file's name in it.
    int Folder() const { return FFolder; }
    const std::string& FolderPath() const { return FFolderPath; }
    const std::string& Name() const { return FName; }
    // When a part on the way was found to be no folder (Error ENOTDIR), that refusal as the look
    // found it: "<part> is a file, not a folder" (no full stop); empty otherwise.
    const std::string& NotAFolder() const { return FNotAFolder; }
    // FolderPath and Name joined: the file the new content takes the place of.
    std::string EndPath() const;
    const TWriteIdentity& Identity() const { return FIdentity; }
    // The file at the end, as looked at, when Identity().Exists.
    const struct stat& Stat() const { return FStat; }
    // 0 when the user may write that very file (the one looked at, not whatever has its name by
    // now; also 0 where nothing was), otherwise the errno code (EACCES for a read-only file).
    int WriteAccess() const;
    // 0 when the user may make files in the folder that holds the file at the end (also 0 where
    // there is none: Problem or Error is set), otherwise the errno code (EACCES, EROFS).
    int FolderWriteAccess() const;
    // Whether no other user can write the folder that holds the file at the end (OnlyUserWrites).
    bool FolderPrivate() const;
    // A link in front of the file: the end is elsewhere than the name the user gave.
    bool Linked() const { return FLinked; }

private:
    void Follow(const std::string& Path);
    void Found(const std::string& Name);
    void Refuse(const std::string& Problem, int Code);
    void Fail(int Code);
    bool StepInto(const std::string& Part);
    void Enter(int Next, const std::string& Part);
    std::string FProblem;
    int FError = 0;
    int FFolder = -1;
    std::string FFolderPath, FName, FNotAFolder;
    TWriteIdentity FIdentity;
    struct stat FStat {};
    // The file at the end, opened by itself (O_PATH), when Identity().Exists.
    int FFile = -1;
    bool FLinked = false;
};

// Why the user cannot write what End, made of Path, leads to, told before any question about
// replacing it (no full stop): "The folder <folder> cannot be written: Permission denied" when no
// file can be made in its folder, "<file> cannot be written (read-only)" when the file there may
// not be written; empty otherwise, and when End refuses the name itself (Problem) or could not
// follow it (Error). The file and folder are named as Path names them, unless a link at its end
// leads elsewhere.
std::string CannotWriteText(const std::string& Path, const TWriteEnd& End);
// Why Path is not written, as a look at it now tells (no full stop): the rule's refusal of what it
// leads to (TWriteEnd::Problem), else what keeps the user from writing there (CannotWriteText);
// empty when neither refuses it.
std::string WriteRefusalText(const std::string& Path);
// Why the folder Folder cannot be written, for the errno code Code: "The folder <Folder> cannot
// be written: Permission denied" (no full stop); other codes in their words (SystemErrors.h).
std::string FolderCannotBeWrittenText(const std::string& Folder, int Code);

// The question before Path is replaced, naming what is replaced: "<Path> already exists.\nDo you
// want to replace it?", or for a link "<Path> leads to <file>.\nReplace <file>?".
std::string ReplaceQuestionText(const std::string& Path, const TWriteEnd& End);
