#include "platform/zip/UnZipCtrl.h"

#include "platform/zip/ZipWords.h"
#include "rtl/FileUtils.h"
#include "rtl/SystemErrors.h"
#include "rtl/UserFile.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

class TFd {
public:
    explicit TFd(int Fd = -1) : FFd(Fd) {}
    ~TFd() {
        if (FFd >= 0) ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    TFd(TFd&& Other) noexcept : FFd(std::exchange(Other.FFd, -1)) {}
    TFd& operator=(TFd&& Other) noexcept {
        std::swap(FFd, Other.FFd);
        return *this;
    }
    int Get() const { return FFd; }
    int Close() { return ::close(std::exchange(FFd, -1)) == 0 ? 0 : errno; }

private:
    int FFd;
};

class TArchive {
public:
    explicit TArchive(zip_t* Archive) : FArchive(Archive) {}
    ~TArchive() {
        if (FArchive) zip_discard(FArchive);
    }
    TArchive(const TArchive&) = delete;
    TArchive& operator=(const TArchive&) = delete;
    zip_t* Get() const { return FArchive; }

private:
    zip_t* FArchive;
};

class TEntryReader {
public:
    explicit TEntryReader(zip_file_t* File) : FFile(File) {}
    ~TEntryReader() {
        if (FFile) zip_fclose(FFile);
    }
    TEntryReader(const TEntryReader&) = delete;
    TEntryReader& operator=(const TEntryReader&) = delete;
    zip_file_t* Get() const { return FFile; }

private:
    zip_file_t* FFile;
};

// The parts of an entry's name ("\" and "/" both separate), views into Name; false with the
// reason when the name may not be extracted.
bool SplitEntryName(std::string_view Name, std::vector<std::string_view>& Parts, std::string& Reason) {
    Parts.clear();
    if (Name.size() > Tduzactxctrl::MaxNameBytes) {
        Reason = "name longer than " + std::to_string(Tduzactxctrl::MaxNameBytes) + " bytes";
        return false;
    }
    const bool Absolute = (!Name.empty() && (Name[0] == '/' || Name[0] == '\\')) ||
                          (Name.size() >= 2 && Name[1] == ':' &&
                           ((Name[0] >= 'A' && Name[0] <= 'Z') || (Name[0] >= 'a' && Name[0] <= 'z')));
    if (Absolute) {
        Reason = "absolute path";
        return false;
    }
    size_t Start = 0;
    while (Start <= Name.size()) {
        size_t End = Name.find_first_of("/\\", Start);
        if (End == std::string_view::npos) End = Name.size();
        const std::string_view Part = Name.substr(Start, End - Start);
        if (Part == "..") {
            Reason = "\"..\" in the path";
            return false;
        }
        if (!Part.empty() && Part != ".") Parts.push_back(Part);
        if (Parts.size() > Tduzactxctrl::MaxDepth) {
            Reason = "more than " + std::to_string(Tduzactxctrl::MaxDepth) + " levels in its path";
            return false;
        }
        Start = End + 1;
    }
    if (Parts.empty()) {
        Reason = "empty name";
        return false;
    }
    return true;
}

// True for the names of folder entries.
bool EndsWithSeparator(std::string_view Name) {
    return !Name.empty() && (Name.back() == '/' || Name.back() == '\\');
}

// The file type an entry records (S_IFREG, S_IFDIR, S_IFLNK, ...), or 0 when it records none.
mode_t EntryFileType(zip_t* Archive, zip_uint64_t Index) {
    zip_uint8_t System = 0;
    zip_uint32_t Attributes = 0;
    if (zip_file_get_external_attributes(Archive, Index, 0, &System, &Attributes) != 0) return 0;
    if (System != ZIP_OPSYS_UNIX) return 0;
    return static_cast<mode_t>(Attributes >> 16) & S_IFMT;
}

// Opens the folder Parts[0 .. Count) below Root, making what is missing; a part that exists as
// anything but a real folder (a symbolic link included) is refused. -1 with the reason.
TFd OpenFolder(int Root, const std::vector<std::string_view>& Parts, size_t Count, std::string& Reason) {
    TFd Current(::fcntl(Root, F_DUPFD_CLOEXEC, 0));
    for (size_t I = 0; I < Count && Current.Get() >= 0; ++I) {
        const std::string Part(Parts[I]);
        if (::mkdirat(Current.Get(), Part.c_str(), 0777) != 0 && errno != EEXIST) {
            Reason = "cannot make folder \"" + Part + "\": " + SystemErrorWords(errno);
            return TFd();
        }
        TFd Next(::openat(Current.Get(), Part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (Next.Get() < 0) {
            Reason = "\"" + Part + "\" is not a folder";
            return TFd();
        }
        Current = std::move(Next);
    }
    if (Current.Get() < 0) Reason = SystemErrorWords(errno);
    return Current;
}

bool WriteAll(int Fd, const char* Data, size_t Size) {
    while (Size > 0) {
        const ssize_t Done = ::write(Fd, Data, Size);
        if (Done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        Data += Done;
        Size -= static_cast<size_t>(Done);
    }
    return true;
}

// The bytes written so far against the total, handed to the caller's progress function; once its
// cancel function answers true the extraction stops.
class TProgress {
public:
    TProgress(const std::function<void(uint64_t, uint64_t)>& Report, const std::function<bool()>& Cancel,
              uint64_t Total)
        : FReport(Report), FCancel(Cancel), FTotal(Total) {}
    bool Go(uint64_t Bytes) {
        FDone += Bytes;
        if (FReport) FReport(std::min(FDone, FTotal), FTotal);
        if (!FCancelled && FCancel && FCancel()) FCancelled = true;
        return !FCancelled;
    }
    bool Cancelled() const { return FCancelled; }

private:
    const std::function<void(uint64_t, uint64_t)>& FReport;
    const std::function<bool()>& FCancel;
    uint64_t FTotal;
    uint64_t FDone = 0;
    bool FCancelled = false;
};

// Copies the entry into the new file Name in Dir, which must not exist yet; at most Declared
// bytes are taken. A file that is not written whole (the progress stopped included) is removed.
// False with the reason.
bool WriteEntry(zip_t* Archive, zip_uint64_t Index, zip_uint64_t Declared, int Dir, const std::string& Name,
                TProgress& Progress, std::string& Reason) {
    TEntryReader Reader(zip_fopen_index(Archive, Index, 0));
    if (!Reader.Get()) {
        Reason = ZipErrorWords(Archive);
        return false;
    }
    TFd File(::openat(Dir, Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (File.Get() < 0) {
        Reason =
            errno == EEXIST ? "exists already, kept" : "cannot create the file: " + SystemErrorWords(errno);
        return false;
    }
    char Buffer[65536];
    zip_uint64_t Written = 0;
    for (;;) {
        const zip_int64_t Read = zip_fread(Reader.Get(), Buffer, sizeof Buffer);
        if (Read < 0) {
            Reason = ZipErrorWords(Reader.Get());
            break;
        }
        if (Read == 0) {
            if (File.Close() == 0) return true;
            Reason = "cannot write: " + SystemErrorWords(errno);
            break;
        }
        Written += static_cast<zip_uint64_t>(Read);
        if (Written > Declared) {
            Reason = "holds more than it declares";
            break;
        }
        if (!WriteAll(File.Get(), Buffer, static_cast<size_t>(Read))) {
            Reason = "cannot write: " + SystemErrorWords(errno);
            break;
        }
        if (!Progress.Go(static_cast<uint64_t>(Read))) {
            Reason = "stopped";
            break;
        }
    }
    ::unlinkat(Dir, Name.c_str(), 0);
    return false;
}

// The files and folders an extraction makes, each counted once however many entries name it. A
// folder or file is known by the number of the folder it lies in (0: the destination) and its own
// name, so adding an entry costs the length of its name, and what is held grows with the files and
// folders counted, never with the length of the names that lead to them.
class TMadeNames {
public:
    // Counts the folders Parts[0 .. Folders) and, when Parts holds one more, the file named last;
    // false when that file was counted before. The parts are views into one name. The entries of
    // a folder mostly follow each other, so folders spelled as the entry before spelled them are
    // not looked up again.
    bool Add(const std::vector<std::string_view>& Parts, size_t Folders) {
        const std::string_view Spelled =
            Folders == 0 ? std::string_view()
                         : std::string_view(Parts[0].data(), size_t(Parts[Folders - 1].end() - Parts[0].begin()));
        if (Spelled != FLastSpelled) {
            FLastFolder = 0;
            for (size_t I = 0; I < Folders; ++I)
                FLastFolder =
                    FFolders.try_emplace(Key(FLastFolder, Parts[I]), uint32_t(FFolders.size() + 1)).first->second;
            FLastSpelled = Spelled;
        }
        return Folders == Parts.size() || FFiles.insert(Key(FLastFolder, Parts[Folders])).second;
    }
    uint64_t Files() const { return FFiles.size(); }
    uint64_t Folders() const { return FFolders.size(); }

private:
    // The folder's number and the name as one key, in a buffer used again for every key.
    const std::string& Key(uint32_t Folder, std::string_view Name) {
        FKey.assign(reinterpret_cast<const char*>(&Folder), sizeof Folder).append(Name);
        return FKey;
    }

    std::string FKey;
    std::string FLastSpelled; // the folders of the entry added last, as its name spells them
    uint32_t FLastFolder = 0; // the number of the last of those folders
    std::unordered_map<std::string, uint32_t> FFolders;
    std::unordered_set<std::string> FFiles;
};

// The entry's name as libzip gives it (held by the archive while it is open).
std::string_view EntryName(zip_t* Archive, zip_uint64_t Index) {
    const char* Name = zip_get_name(Archive, Index, ZIP_FL_ENC_GUESS);
    return Name ? Name : "";
}

// One entry as the extraction sees it before anything is written; its name is read from the
// archive again when it is written.
struct TPlannedEntry {
    zip_uint64_t Index = 0;
    bool IsFolder = false;
    zip_uint64_t Declared = 0; // the size it declares, for a file
    std::string Reason;        // not empty: refused
};

// How many of an entry's parts are folders.
size_t FolderCount(const std::vector<std::string_view>& Parts, bool IsFolder) {
    return IsFolder ? Parts.size() : Parts.size() - 1;
}

// What an extraction would do: the entries in archive order (those the file specification
// leaves out are not listed), the sum of the sizes the files declare, and how many files and
// folders the entries not refused would make. Reading stops at the entry that takes the files
// and folders past the limit (OverLimit; the counts are those reached then) and when the cancel
// function answers true (Cancelled), which is asked before each entry.
struct TPlan {
    std::vector<TPlannedEntry> Entries;
    zip_uint64_t Total = 0;
    uint64_t Files = 0;
    uint64_t Folders = 0;
    bool OverLimit = false;
    bool Cancelled = false;
};

TPlan PlanEntries(zip_t* Archive, const std::string& Filespec, uint64_t Limit, const std::function<bool()>& Cancel) {
    TPlan Plan;
    TMadeNames Made;
    std::vector<std::string_view> Parts;
    const zip_int64_t Count = zip_get_num_entries(Archive, 0);
    for (zip_int64_t I = 0; I < Count; ++I) {
        if (Cancel && Cancel()) {
            Plan.Cancelled = true;
            break;
        }
        TPlannedEntry E;
        E.Index = static_cast<zip_uint64_t>(I);
        const std::string_view Name = EntryName(Archive, E.Index);
        const mode_t Type = EntryFileType(Archive, E.Index);
        E.IsFolder = Type == S_IFDIR || EndsWithSeparator(Name);
        if (Type != 0 && Type != S_IFREG && Type != S_IFDIR)
            E.Reason = "not a file or folder";
        else if (SplitEntryName(Name, Parts, E.Reason) && !E.IsFolder) {
            if (!MatchesMask(Parts.back(), Filespec)) continue;
            zip_stat_t Stat;
            if (zip_stat_index(Archive, E.Index, 0, &Stat) != 0 || !(Stat.valid & ZIP_STAT_SIZE))
                E.Reason = ZipErrorWords(Archive);
            else
                E.Declared = Stat.size;
        }
        if (E.Reason.empty() && !Made.Add(Parts, FolderCount(Parts, E.IsFolder))) E.Reason = "repeats an earlier entry";
        if (E.Reason.empty()) Plan.Total = Plan.Total + E.Declared < Plan.Total ? UINT64_MAX : Plan.Total + E.Declared;
        Plan.Entries.push_back(std::move(E));
        Plan.Files = Made.Files();
        Plan.Folders = Made.Folders();
        // Folders cost as much as files to make, and an entry's name can ask for a hundred of them.
        if (Plan.Files + Plan.Folders > Limit) {
            Plan.OverLimit = true;
            break;
        }
    }
    return Plan;
}

std::string MegaBytes(uint64_t Bytes) {
    return std::to_string((Bytes + 1048575) / 1048576) + " MB";
}

} // namespace

uint64_t Tduzactxctrl::DefaultSizeCap(uint64_t ArchiveSize) {
    const uint64_t Floor = uint64_t(100) << 20;
    return std::max(ArchiveSize * 20, std::min(Floor, ArchiveSize * MostDeflateRatio));
}

void Tduzactxctrl::SetActionDZ(int Value) {
    if (Value == ActionExtract) Extract();
}

void Tduzactxctrl::RefuseWhole(std::string Line, std::string Reason) {
    FRefused.push_back(std::move(Line));
    FRefusedWhole = std::move(Reason);
}

void Tduzactxctrl::Extract() {
    FRefused.clear();
    FRefusedWhole.clear();
    FCancelled = false;
    // The archive refused for what it holds: "<archive>: holds ...", and "it holds ..." as the reason.
    const auto Refuse = [this](const std::string& Why) { RefuseWhole(FZipFile + ": " + Why, "it " + Why); };
    // The archive is opened as every file the user names is (a named pipe or a device is refused
    // at once); libzip reads the very file opened, through its descriptor's name.
    const TUserFile File(FZipFile);
    if (!File.Ok())
        return RefuseWhole(File.Problem(), File.NotAFile() ? "it is " + File.Kind() + ", not a file"
                                                           : "it cannot be read: " + SystemErrorWords(File.Error()));
    int Error = 0;
    TArchive Archive(zip_open(("/proc/self/fd/" + std::to_string(File.Fd())).c_str(), ZIP_RDONLY, &Error));
    if (!Archive.Get()) return RefuseWhole(FZipFile + ": " + ZipOpenErrorWords(Error), ZipOpenErrorWords(Error));
    TFd Root(::open(FDestination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Root.Get() < 0) {
        const std::string Words = SystemErrorWords(errno);
        return RefuseWhole(FDestination + ": " + Words, "the folder " + FDestination + " cannot be opened: " + Words);
    }
    if (const zip_int64_t Count = zip_get_num_entries(Archive.Get(), 0); Count > 0 && uint64_t(Count) > FEntryLimit)
        return Refuse("holds " + std::to_string(Count) + " entries, more than the " + std::to_string(FEntryLimit) +
                      " unpacked at once");
    const TPlan Plan = PlanEntries(Archive.Get(), FFilespec, FEntryLimit, OnCancel);
    if (Plan.Cancelled) {
        FCancelled = true;
        return;
    }
    if (Plan.OverLimit)
        return Refuse("holds at least " + std::to_string(Plan.Files) + " files in " + std::to_string(Plan.Folders) +
                      " folders, more than the " + std::to_string(FEntryLimit) + " files and folders unpacked at once");
    struct statvfs Volume;
    if (::fstatvfs(Root.Get(), &Volume) == 0 && Plan.Total > uint64_t(Volume.f_bavail) * Volume.f_frsize)
        return Refuse("unpacks to " + MegaBytes(Plan.Total) + ", more than the " +
                      MegaBytes(uint64_t(Volume.f_bavail) * Volume.f_frsize) + " free in " + FDestination);
    const uint64_t Cap = FSizeCap ? *FSizeCap : DefaultSizeCap(static_cast<uint64_t>(File.Size()));
    if (Plan.Total > Cap && !(OnConfirmSize && OnConfirmSize(FZipFile, Plan.Total)))
        return Refuse("unpacks to " + MegaBytes(Plan.Total) + ", more than the " + MegaBytes(Cap) +
                      " allowed without asking");
    TProgress Progress{OnProgress, OnCancel, Plan.Total};
    bool Made = false;
    std::vector<std::string_view> Parts;
    for (const TPlannedEntry& E : Plan.Entries) {
        const std::string_view Name = EntryName(Archive.Get(), E.Index);
        std::string Reason = E.Reason;
        if (Reason.empty() && !Progress.Go(0)) break;
        // The planning split the name already, so this split succeeds.
        if (Reason.empty() && SplitEntryName(Name, Parts, Reason)) {
            if (TFd Dir = OpenFolder(Root.Get(), Parts, FolderCount(Parts, E.IsFolder), Reason); Dir.Get() >= 0) {
                Made = true;
                if (!E.IsFolder)
                    WriteEntry(Archive.Get(), E.Index, E.Declared, Dir.Get(), std::string(Parts.back()), Progress,
                               Reason);
            }
        }
        if (!Reason.empty() && !Progress.Cancelled()) FRefused.push_back(std::string(Name) + ": " + Reason);
    }
    FCancelled = Progress.Cancelled();
    // The files need no flush of their own: each is new, so a crash can cost only this
    // extraction, never a file the user had. One flush of the destination's file system makes
    // the names last, however many folders they fill.
    if (Made) ::syncfs(Root.Get());
}
