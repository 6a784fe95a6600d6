// The zip control the forms place: the caller sets the two folder flags, the list of files to
// pack and the archive's path, then writes the action; action 4 makes the archive before the
// write returns and leaves what happened in Outcome().
//
// The archive is written by libzip to a temporary file beside it and put in the old one's place
// once complete, as every file written where the user named it is (TWriteTarget::Commit,
// rtl/FileUtils.h: the old one's owner and mode, flushed, renamed), so an existing archive is
// never deleted first and stays as it was when making the new one fails. An archive path that is
// not a file the program writes (a folder, a named pipe, a device, a link to one, another user's
// link: TWriteTarget's rule), one that changed after it was looked at (while OnConfirmReplace
// asked, or while the archive was written; "<archive> changed after you were asked. Nothing was
// written there." where the caller holds what its own question asked about, TAskedTarget), an
// archive the user may not write, or one of the files to pack is refused. Each file to pack is looked at by the one
// reading rule (rtl/UserFile.h) and opened again by it only when libzip writes it (one at a time,
// so a list of any length fits the process's open files): when its name leads to anything but
// the very file looked at by then, it is named and no archive is made (MemberSource.h). An
// existing archive is replaced only when OnConfirmReplace answers true. Pictures and archives
// (JPEG, PNG, zip) are stored as they are, other files are deflated; names are stored in UTF-8.
// Two files that would be stored under one name (without regard to case, as Windows unpacks) are
// both packed, the later one as "name (2).ext" and so on, which Outcome() reports.
// OnCancel stops the writing: no archive is made, libzip's temporary goes and an old archive
// stays; OnProgress follows it.
#pragma once

#include <functional>
#include <string>
#include <vector>

// What the last action did: whether the archive was made, the name each packed file has in it
// (in list order) and one line for each thing to tell the user: a file or the archive, ": " and
// what happened to it (left out, stored under another name, or why no archive was made).
struct TZipOutcome {
    bool Made = false;
    bool Cancelled = false;
    std::vector<std::string> Members;
    std::vector<std::string> Problems;
};

class Tdzactxctrl {
public:
    static constexpr int ActionAdd = 4;

    // True: no entries for folders are written.
    bool NoDirectoryEntriesFlag() const { return FNoDirectoryEntriesFlag; }
    void SetNoDirectoryEntriesFlag(bool Value) { FNoDirectoryEntriesFlag = Value; }
    // True: each file is stored under its bare name; otherwise under its path without the
    // leading "/".
    bool NoDirectoryNamesFlag() const { return FNoDirectoryNamesFlag; }
    void SetNoDirectoryNamesFlag(bool Value) { FNoDirectoryNamesFlag = Value; }
    // The files to pack, one path each (any character a Linux name may hold, quotes included).
    const std::vector<std::string>& ItemList() const { return FItemList; }
    void SetItemList(std::vector<std::string> Value) { FItemList = std::move(Value); }
    const std::string& ZIPFile() const { return FZIPFile; }
    void SetZIPFile(std::string Value) { FZIPFile = std::move(Value); }
    // Writing the action runs it; other values than ActionAdd do nothing.
    void SetActionDZ(int Value);

    // Asked with the archive's path when a file of that name exists; true replaces it.
    std::function<bool(const std::string& ZIPFile)> OnConfirmReplace;

    // Asked often while the archive is written (several times a second); true stops the writing.
    std::function<bool()> OnCancel;
    // Told how much of the archive is written, from 0 to 1, about every hundredth.
    std::function<void(double Done)> OnProgress;

    const TZipOutcome& Outcome() const { return FOutcome; }

private:
    void Pack();

    bool FNoDirectoryEntriesFlag = false;
    bool FNoDirectoryNamesFlag = false;
    std::vector<std::string> FItemList;
    std::string FZIPFile;
    TZipOutcome FOutcome;
};
