#include "platform/zip/UnZipCtrl.h"

#include "rtl/FileUtils.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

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

std::string ErrnoText(int Code) {
    return std::strerror(Code);
}

// The parts of an entry's name ("\" and "/" both separate); false with the reason when the name
// may not be extracted.
bool SplitEntryName(std::string_view Name, std::vector<std::string>& Parts, std::string& Reason) {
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
        if (!Part.empty() && Part != ".") Parts.emplace_back(Part);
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
TFd OpenFolder(int Root, const std::vector<std::string>& Parts, size_t Count, std::string& Reason) {
    TFd Current(::fcntl(Root, F_DUPFD_CLOEXEC, 0));
    for (size_t I = 0; I < Count && Current.Get() >= 0; ++I) {
        if (::mkdirat(Current.Get(), Parts[I].c_str(), 0777) != 0 && errno != EEXIST) {
            Reason = "cannot make folder \"" + Parts[I] + "\": " + ErrnoText(errno);
            return TFd();
        }
        TFd Next(::openat(Current.Get(), Parts[I].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (Next.Get() < 0) {
            Reason = "\"" + Parts[I] + "\" is not a folder";
            return TFd();
        }
        Current = std::move(Next);
    }
    if (Current.Get() < 0) Reason = ErrnoText(errno);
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

// The bytes written so far against the total, handed to the caller's progress function; once it
// answers false the extraction stops.
class TProgress {
public:
    TProgress(const std::function<bool(uint64_t, uint64_t)>& Report, uint64_t Total) : FReport(Report), FTotal(Total) {}
    bool Go(uint64_t Bytes) {
        FDone += Bytes;
        if (!FCancelled && FReport && !FReport(std::min(FDone, FTotal), FTotal)) FCancelled = true;
        return !FCancelled;
    }
    bool Cancelled() const { return FCancelled; }

private:
    const std::function<bool(uint64_t, uint64_t)>& FReport;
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
        Reason = zip_strerror(Archive);
        return false;
    }
    TFd File(::openat(Dir, Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (File.Get() < 0) {
        Reason = errno == EEXIST ? "exists already, kept" : "cannot create the file: " + ErrnoText(errno);
        return false;
    }
    char Buffer[65536];
    zip_uint64_t Written = 0;
    for (;;) {
        const zip_int64_t Read = zip_fread(Reader.Get(), Buffer, sizeof Buffer);
        if (Read < 0) {
            Reason = zip_file_strerror(Reader.Get());
            break;
        }
        if (Read == 0) {
            if (File.Close() == 0) return true;
            Reason = "cannot write: " + ErrnoText(errno);
            break;
        }
        Written += static_cast<zip_uint64_t>(Read);
        if (Written > Declared) {
            Reason = "holds more than it declares";
            break;
        }
        if (!WriteAll(File.Get(), Buffer, static_cast<size_t>(Read))) {
            Reason = "cannot write: " + ErrnoText(errno);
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

// The folders an extraction makes, as a tree of names below the destination: adding an
// entry's folders costs the length of its name, and each folder is counted once however many
// entries name it.
class TFolderTree {
public:
    void Add(const std::vector<std::string>& Parts, size_t Count) {
        size_t Node = 0;
        for (size_t I = 0; I < Count; ++I) {
            const auto [At, Made] = FNodes[Node].try_emplace(Parts[I], FNodes.size());
            Node = At->second;
            if (Made) FNodes.emplace_back();
        }
    }
    // The folders below the destination.
    size_t Count() const { return FNodes.size() - 1; }

private:
    std::vector<std::map<std::string, size_t>> FNodes{1};
};

// One entry as the extraction sees it before anything is written.
struct TPlannedEntry {
    zip_uint64_t Index = 0;
    std::string Name;
    std::vector<std::string> Parts;
    bool IsFolder = false;
    zip_uint64_t Declared = 0; // the size it declares, for a file
    std::string Reason;        // not empty: refused
    // How many of Parts are folders.
    size_t Depth() const { return IsFolder ? Parts.size() : Parts.size() - 1; }
};

// What an extraction would do: the entries in archive order (those the file specification
// leaves out are not listed), the sum of the sizes the files declare, and how many files and
// folders the entries not refused would make.
struct TPlan {
    std::vector<TPlannedEntry> Entries;
    zip_uint64_t Total = 0;
    uint64_t Files = 0;
    uint64_t Folders = 0;
};

TPlan PlanEntries(zip_t* Archive, const std::string& Filespec) {
    TPlan Plan;
    std::set<std::vector<std::string>> Files;
    TFolderTree Folders;
    const zip_int64_t Count = zip_get_num_entries(Archive, 0);
    for (zip_int64_t I = 0; I < Count; ++I) {
        TPlannedEntry E;
        E.Index = static_cast<zip_uint64_t>(I);
        const char* RawName = zip_get_name(Archive, E.Index, ZIP_FL_ENC_GUESS);
        E.Name = RawName ? RawName : "";
        const mode_t Type = EntryFileType(Archive, E.Index);
        E.IsFolder = Type == S_IFDIR || EndsWithSeparator(E.Name);
        if (Type != 0 && Type != S_IFREG && Type != S_IFDIR)
            E.Reason = "not a file or folder";
        else if (SplitEntryName(E.Name, E.Parts, E.Reason) && !E.IsFolder) {
            if (!MatchesMask(E.Parts.back(), Filespec)) continue;
            zip_stat_t Stat;
            if (zip_stat_index(Archive, E.Index, 0, &Stat) != 0 || !(Stat.valid & ZIP_STAT_SIZE))
                E.Reason = zip_strerror(Archive);
            else if (!Files.insert(E.Parts).second)
                E.Reason = "repeats an earlier entry";
            else {
                E.Declared = Stat.size;
                Plan.Total = Plan.Total + Stat.size < Plan.Total ? UINT64_MAX : Plan.Total + Stat.size;
            }
        }
        if (E.Reason.empty()) Folders.Add(E.Parts, E.Depth());
        Plan.Entries.push_back(std::move(E));
    }
    Plan.Files = Files.size();
    Plan.Folders = Folders.Count();
    return Plan;
}

std::string MegaBytes(uint64_t Bytes) {
    return std::to_string((Bytes + 1048575) / 1048576) + " MB";
}

} // namespace

uint64_t Tduzactxctrl::DefaultSizeCap(uint64_t ArchiveSize) {
    const uint64_t Floor = uint64_t(100) << 20;
    return ArchiveSize > Floor / 20 ? ArchiveSize * 20 : Floor;
}

void Tduzactxctrl::SetActionDZ(int Value) {
    if (Value == ActionExtract) Extract();
}

void Tduzactxctrl::Extract() {
    FRefused.clear();
    FCancelled = false;
    int Error = 0;
    TArchive Archive(zip_open(FZipFile.c_str(), ZIP_RDONLY, &Error));
    if (!Archive.Get()) {
        zip_error_t Text;
        zip_error_init_with_code(&Text, Error);
        FRefused.push_back(FZipFile + ": " + zip_error_strerror(&Text));
        zip_error_fini(&Text);
        return;
    }
    TFd Root(::open(FDestination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Root.Get() < 0) {
        FRefused.push_back(FDestination + ": " + ErrnoText(errno));
        return;
    }
    if (const zip_int64_t Count = zip_get_num_entries(Archive.Get(), 0); Count > 0 && uint64_t(Count) > FEntryLimit) {
        FRefused.push_back(FZipFile + ": holds " + std::to_string(Count) + " entries, more than the " +
                           std::to_string(FEntryLimit) + " unpacked at once");
        return;
    }
    const TPlan Plan = PlanEntries(Archive.Get(), FFilespec);
    // Folders cost as much as files to make, and an entry's name can ask for a hundred of them.
    if (Plan.Files + Plan.Folders > FEntryLimit) {
        FRefused.push_back(FZipFile + ": holds " + std::to_string(Plan.Files) + " files in " +
                           std::to_string(Plan.Folders) + " folders, more than the " +
                           std::to_string(FEntryLimit) + " files and folders unpacked at once");
        return;
    }
    struct statvfs Volume;
    if (::fstatvfs(Root.Get(), &Volume) == 0 && Plan.Total > uint64_t(Volume.f_bavail) * Volume.f_frsize) {
        FRefused.push_back(FZipFile + ": unpacks to " + MegaBytes(Plan.Total) + ", more than the " +
                           MegaBytes(uint64_t(Volume.f_bavail) * Volume.f_frsize) + " free in " +
                           FDestination);
        return;
    }
    struct stat ArchiveStat;
    const uint64_t Cap =
        FSizeCap ? *FSizeCap
                 : DefaultSizeCap(::stat(FZipFile.c_str(), &ArchiveStat) == 0 ? ArchiveStat.st_size : 0);
    if (Plan.Total > Cap && !(OnConfirmSize && OnConfirmSize(FZipFile, Plan.Total))) {
        FRefused.push_back(FZipFile + ": unpacks to " + MegaBytes(Plan.Total) + ", more than the " +
                           MegaBytes(Cap) + " allowed without asking");
        return;
    }
    TProgress Progress{OnProgress, Plan.Total};
    bool Made = false;
    for (const TPlannedEntry& E : Plan.Entries) {
        std::string Reason = E.Reason;
        if (Reason.empty() && !Progress.Go(0)) break;
        if (Reason.empty()) {
            if (TFd Dir = OpenFolder(Root.Get(), E.Parts, E.Depth(), Reason); Dir.Get() >= 0) {
                Made = true;
                if (!E.IsFolder)
                    WriteEntry(Archive.Get(), E.Index, E.Declared, Dir.Get(), E.Parts.back(), Progress, Reason);
            }
        }
        if (!Reason.empty() && !Progress.Cancelled()) FRefused.push_back(E.Name + ": " + Reason);
    }
    FCancelled = Progress.Cancelled();
    // The files need no flush of their own: each is new, so a crash can cost only this
    // extraction, never a file the user had. One flush of the destination's file system makes
    // the names last, however many folders they fill.
    if (Made) ::syncfs(Root.Get());
}
