// A file the user named (on the command line, in a dialog, by a drop, in a list or as an
// attachment) opened for reading, by the one rule every such file follows: opened without waiting
// (a named pipe would otherwise hold the caller until something writes into it), kept only when it
// is a regular file (a pipe, a device, a socket or a folder is refused at once, by name and kind:
// FileKind.h), with the size it had when it was opened kept for its readers (a picture's and an
// attachment's read no further, so that a file that grows while it is read is cut there).
#pragma once

#include <cstdint>
#include <string>

// Whether a symbolic link named as the file itself is followed to its target, or refused.
enum class TUserFileLinks { Follow, Refuse };

class TUserFile {
public:
    // Opens Path for reading; Ok() tells whether it is open, Problem() why not.
    explicit TUserFile(const std::string& Path, TUserFileLinks Links = TUserFileLinks::Follow);
    ~TUserFile();
    TUserFile(const TUserFile&) = delete;
    TUserFile& operator=(const TUserFile&) = delete;

    bool Ok() const { return FFd >= 0; }
    // The descriptor (blocking, close-on-exec), -1 when the file was refused.
    int Fd() const { return FFd; }
    // The size the file had when it was opened: a reader of a picture or an attachment reads no
    // more of it, so that a file that grows meanwhile is cut there.
    int64_t Size() const { return FSize; }
    // Why the file was refused, naming it: for anything but a regular file its kind, in the words
    // the rule for writing uses too (FileKind.h): "<path> is a named pipe, not a file", "... is a
    // link to a device, not a file", "... is a link, not a file" where links are refused;
    // "<path> cannot be read: <reason>" otherwise (no full stop); empty when it is open.
    const std::string& Problem() const { return FProblem; }
    // The errno of the refusal (EISDIR for a folder, EINVAL for anything else that is not a
    // regular file), 0 when open.
    int Error() const { return FError; }
    // Whether it was refused for what it is (not a regular file, or a link where none may be)
    // rather than for an error of the file system.
    bool NotAFile() const { return FNotAFile; }
    // What it was found to be when it was refused for that (NotAFile): "a named pipe", "a link to
    // a device" (FileKind.h); empty otherwise.
    const std::string& Kind() const { return FKind; }
    // Hands the descriptor over to the caller, who closes it.
    int Release();

private:
    // Refused for an error of the file system (Why: its words) or for what it is (Kind).
    void Refuse(int Error, const std::string& Why);
    void RefuseKind(int Error, const std::string& Kind);
    std::string FPath;
    TUserFileLinks FLinks;
    int FFd = -1;
    int64_t FSize = 0;
    int FError = 0;
    bool FNotAFile = false;
    std::string FProblem;
    std::string FKind;
};
