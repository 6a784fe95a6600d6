// The unzip control the forms place: the caller sets the archive, an existing destination
// folder and a file specification, then writes the action; action 8 extracts the matching
// entries before the write returns.
//
// Nothing is ever written outside the destination and no file there is replaced: an entry whose
// name is absolute, holds a "..", names a link, device, pipe or socket, repeats an earlier entry,
// would pass through anything in the destination that is not a real folder (a symbolic link, a
// file) or names a file that exists already is refused and listed in Refused(); an existing file
// is kept as it is. A name longer than MaxNameBytes or of more than MaxDepth levels (its folders
// and its own name) is refused. An archive of more entries than the entry limit is refused whole,
// and so is one whose entries would make more files and folders together than that limit (each
// entry may name a chain of folders of its own): the entries are counted as they are read, and
// reading stops at the one that passes the limit. Before anything is written, the sizes the
// matching entries declare are added up: more than the free space of the destination refuses the
// whole archive, and more than the size cap refuses it unless OnConfirmSize answers true. An
// entry that unpacks to more than it declared is refused and its partial file removed. Reading an
// entry costs time in proportion to its name; the memory held grows with the files and folders
// counted, not with the length of the names.
//
// Each file is made new (O_EXCL) and written without a flush of its own; the destination's file
// system is flushed once at the end. A file that cannot be written whole is removed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Tduzactxctrl {
public:
    static constexpr int ActionExtract = 8;
    static constexpr size_t MaxNameBytes = 4096;
    static constexpr size_t MaxDepth = 128;
    static constexpr uint64_t DefaultEntryLimit = 100000;

    const std::string& ZipFile() const { return FZipFile; }
    void SetZipFile(std::string Value) { FZipFile = std::move(Value); }
    const std::string& Destination() const { return FDestination; }
    void SetDestination(std::string Value) { FDestination = std::move(Value); }
    const std::string& Filespec() const { return FFilespec; }
    void SetFilespec(std::string Value) { FFilespec = std::move(Value); }
    // The most the matching entries may unpack to, in bytes, before OnConfirmSize is asked;
    // unset, DefaultSizeCap of the archive's own size.
    void SetSizeCap(std::optional<uint64_t> Value) { FSizeCap = Value; }
    // The most entries an archive may hold, and the most files and folders together its entries
    // may make, to be unpacked; DefaultEntryLimit unless set.
    void SetEntryLimit(uint64_t Value) { FEntryLimit = Value; }
    // Writing the action runs it; other values than ActionExtract do nothing.
    void SetActionDZ(int Value);

    // Told the bytes written so far and the total the entries declare, before each entry and
    // after each piece written (on the thread that runs the action).
    std::function<void(uint64_t Done, uint64_t Total)> OnProgress;
    // Asked before each entry is read and checked, before each entry is written and after each
    // piece written (on the thread that runs the action); true stops the action: while the
    // entries are read nothing is written, later the file being written is removed and what is
    // complete stays. Cancelled() is then true and nothing stopped is listed in Refused().
    std::function<bool()> OnCancel;
    bool Cancelled() const { return FCancelled; }

    // Asked with the archive's path and the total the entries declare when it is over the cap;
    // true unpacks the archive all the same. Without it, such an archive is refused.
    std::function<bool(const std::string& ZipFile, uint64_t Declared)> OnConfirmSize;

    // What the last action could not do, one line each: the entry's name (or the archive's
    // path when it was refused as a whole) followed by ": " and the reason.
    const std::vector<std::string>& Refused() const { return FRefused; }
    // Why the last action unpacked nothing of the archive as a whole (it could not be read or
    // opened, nor the folder to unpack into, or it holds or unpacks to too much), as a clause
    // after a colon ("it unpacks to 900 MB, more than ..."); empty when its entries were gone
    // through. Refused() lists it too.
    const std::string& RefusedWhole() const { return FRefusedWhole; }

    // The default cap: 100 MiB, or 20 times the archive's size when that is more (ordinary
    // files rarely pack smaller than a twentieth; a zip bomb does by far). A small archive
    // unpacks without asking to no more than MostDeflateRatio times its size, what deflate, the
    // method of nearly every archive, can pack into it at most: a few hundred bytes of bzip2
    // would otherwise unpack to 100 MiB, seconds of work.
    static constexpr uint64_t MostDeflateRatio = 1032;
    static uint64_t DefaultSizeCap(uint64_t ArchiveSize);

private:
    void Extract();
    // Ends the action with the archive refused as a whole: Line in Refused(), Reason in RefusedWhole().
    void RefuseWhole(std::string Line, std::string Reason);

    std::string FZipFile;
    std::string FDestination;
    std::string FFilespec = "*.*";
    std::optional<uint64_t> FSizeCap;
    uint64_t FEntryLimit = DefaultEntryLimit;
    std::vector<std::string> FRefused;
    std::string FRefusedWhole;
    bool FCancelled = false;
};
