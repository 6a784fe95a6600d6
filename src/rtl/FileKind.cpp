#include "rtl/FileKind.h"

#include "rtl/SystemErrors.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

const char* KindOf(mode_t Mode) {
    if (S_ISREG(Mode)) return "a file";
    if (S_ISFIFO(Mode)) return "a named pipe";
    if (S_ISSOCK(Mode)) return "a socket";
    if (S_ISCHR(Mode) || S_ISBLK(Mode)) return "a device";
    if (S_ISDIR(Mode)) return "a folder";
    if (S_ISLNK(Mode)) return "a link";
    return "a special file";
}

// As many links as the kernel follows in one name.
constexpr int MostLinks = 40;

// Whether a link owned by Owner in the open folder Folder may be followed for writing: the user's
// own or root's, or one in a folder that no other user can write, so that only the user or root
// can have put it there.
bool TrustedLink(int Folder, uid_t Owner) {
    return Owner == ::geteuid() || Owner == 0 || OnlyUserWrites(Folder);
}

// An entry of a folder opened by itself, never through a link (O_PATH|O_NOFOLLOW): what is looked
// at through it is what is used through it, whatever is put under its name meanwhile.
class TEntry {
public:
    TEntry(int Folder, const std::string& Name) : FFd(::openat(Folder, Name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)) {}
    ~TEntry() {
        if (FFd >= 0) ::close(FFd);
    }
    TEntry(const TEntry&) = delete;
    TEntry& operator=(const TEntry&) = delete;
    // 0 with St filled, or the errno code.
    int Look(struct stat& St) const { return FFd >= 0 && ::fstat(FFd, &St) == 0 ? 0 : errno; }
    int Fd() const { return FFd; }
    int Release() { return std::exchange(FFd, -1); }

private:
    int FFd;
};

// 0 when the user may write the open entry Fd (opened by itself, O_PATH or not), otherwise the
// errno code.
int WriteAccessOf(int Fd) {
    if (::faccessat(Fd, "", W_OK, AT_EACCESS | AT_EMPTY_PATH) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A kernel before faccessat2 takes no empty name: the same entry through its descriptor.
    const std::string Same = "/proc/self/fd/" + std::to_string(Fd);
    return ::faccessat(AT_FDCWD, Same.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

std::string Joined(const std::string& Folder, const std::string& Name) {
    return Folder.ends_with('/') ? Folder + Name : Folder + "/" + Name;
}

// The parts of Name between its "/"s, in order, put in front of Parts.
void PutInFront(std::deque<std::string>& Parts, const std::string& Name) {
    std::deque<std::string> Own;
    for (size_t Start = 0; Start <= Name.size();) {
        size_t End = Name.find('/', Start);
        if (End == std::string::npos) End = Name.size();
        if (End > Start) Own.push_back(Name.substr(Start, End - Start));
        Start = End + 1;
    }
    // A name ending in "/" names a folder.
    if (Name.size() > 1 && Name.back() == '/') Own.push_back(".");
    Parts.insert(Parts.begin(), Own.begin(), Own.end());
}

}  // namespace

bool OnlyUserWrites(int Folder) {
    const uid_t User = ::geteuid();
    struct stat St;
    return ::fstat(Folder, &St) == 0 && (St.st_uid == User || St.st_uid == 0) && (St.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string FileKindText(const std::string& Path, TKindLinks Links) {
    struct stat St;
    if (::lstat(Path.c_str(), &St) != 0) return "nothing";
    if (!S_ISLNK(St.st_mode) || Links == TKindLinks::AsLink) return KindOf(St.st_mode);
    struct stat End;
    if (::stat(Path.c_str(), &End) != 0) return "a link that leads nowhere";
    return std::string("a link to ") + KindOf(End.st_mode);
}

std::string FoundKindText(mode_t Mode, bool Linked) { return (Linked ? "a link to " : "") + std::string(KindOf(Mode)); }

std::string NotAFileText(const std::string& Path, const std::string& Kind) { return Path + " is " + Kind + ", not a file"; }

std::function<void(const std::string& Path)> KindLookedSeam;

TWriteEnd::TWriteEnd(const std::string& Path) { Follow(Path); }

void TWriteEnd::Follow(const std::string& Path) {
    if (Path.empty()) return Fail(ENOENT);
    const bool Absolute = Path.front() == '/';
    if (Absolute) {
        FFolderPath = "/";
    } else {
        char Here[PATH_MAX];
        if (!::getcwd(Here, sizeof Here)) return Fail(errno);
        FFolderPath = Here;
    }
    FFolder = ::open(Absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (FFolder < 0) return Fail(errno);
    std::deque<std::string> Parts;
    PutInFront(Parts, Path);
    int Links = 0;
    // Whether the last part in Parts is the end of a link named last (then it must be there).
    bool EndOfLink = false;
    while (!Parts.empty()) {
        const std::string Part = std::move(Parts.front());
        Parts.pop_front();
        const bool Last = Parts.empty();
        if (Part == "." || Part == "..") {
            if (Last) return Refuse(NotAFileText(Path, "a folder"), EISDIR);
            if (Part == ".." && !StepInto(Part)) return;
            continue;
        }
        // The entry is judged and then followed through one descriptor: another user who can write
        // the folder may exchange the name meanwhile (RENAME_EXCHANGE), never what was judged.
        TEntry Entry(FFolder, Part);
        struct stat St;
        if (const int Code = Entry.Look(St); Code != 0) {
            if (!Last || Code != ENOENT) return Fail(Code);
            if (EndOfLink) return Refuse(NotAFileText(Path, "a link that leads nowhere"), EINVAL);
            return Found(Part);
        }
        if (S_ISLNK(St.st_mode)) {
            // The user's own words name the link while none was followed before it.
            const std::string Link = Links == 0 && Last ? Path : Joined(FFolderPath, Part);
            if (!TrustedLink(FFolder, St.st_uid)) return Refuse(Link + " is a link of another user's, not followed", EACCES);
            if (++Links > MostLinks) return Refuse(NotAFileText(Path, "a link that leads nowhere"), EINVAL);
            char Target[PATH_MAX];
            const ssize_t Length = ::readlinkat(Entry.Fd(), "", Target, sizeof Target);
            if (Length <= 0 || Length == sizeof Target)
                return Refuse(NotAFileText(Path, "a link that leads nowhere"), EINVAL);
            const std::string To(Target, static_cast<size_t>(Length));
            if (To.front() == '/') {
                const int Root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
                if (Root < 0) return Fail(errno);
                ::close(std::exchange(FFolder, Root));
                FFolderPath = "/";
            }
            PutInFront(Parts, To);
            if (Last) EndOfLink = FLinked = true;
            continue;
        }
        if (Last) {
            if (KindLookedSeam) KindLookedSeam(Path);
            if (!S_ISREG(St.st_mode))
                return Refuse(NotAFileText(Path, FoundKindText(St.st_mode, EndOfLink)), S_ISDIR(St.st_mode) ? EISDIR : EINVAL);
            FStat = St;
            FIdentity = {true, St.st_dev, St.st_ino};
            FFile = Entry.Release();
            return Found(Part);
        }
        if (!S_ISDIR(St.st_mode)) {
            if (KindLookedSeam) KindLookedSeam(Path);
            FNotAFolder = Joined(FFolderPath, Part) + " is " + FoundKindText(St.st_mode, false) + ", not a folder";
            return Fail(ENOTDIR);
        }
        Enter(Entry.Release(), Part);
    }
    // Only the root, or a name of nothing but "/"s.
    Refuse(NotAFileText(Path, "a folder"), EISDIR);
}

bool TWriteEnd::StepInto(const std::string& Part) {
    const int Next = ::openat(FFolder, Part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (Next < 0) {
        Fail(errno);
        return false;
    }
    Enter(Next, Part);
    return true;
}

void TWriteEnd::Enter(int Next, const std::string& Part) {
    ::close(std::exchange(FFolder, Next));
    if (Part != "..")
        FFolderPath = Joined(FFolderPath, Part);
    else if (const size_t Slash = FFolderPath.rfind('/'); Slash != std::string::npos)
        FFolderPath.erase(Slash == 0 ? 1 : Slash);
}

void TWriteEnd::Found(const std::string& Name) {
    FName = Name;
    // Opened for reading where it may be, so that it can be flushed.
    if (const int Readable = ::openat(FFolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); Readable >= 0)
        ::close(std::exchange(FFolder, Readable));
}

void TWriteEnd::Refuse(const std::string& Problem, int Code) {
    FProblem = Problem;
    Fail(Code);
}

void TWriteEnd::Fail(int Code) {
    FError = Code;
    if (FFolder >= 0) ::close(std::exchange(FFolder, -1));
}

TWriteEnd::~TWriteEnd() {
    if (FFolder >= 0) ::close(FFolder);
    if (FFile >= 0) ::close(FFile);
}

int TWriteEnd::WriteAccess() const { return FFile < 0 ? 0 : WriteAccessOf(FFile); }

int TWriteEnd::FolderWriteAccess() const { return FFolder < 0 ? 0 : WriteAccessOf(FFolder); }

bool TWriteEnd::FolderPrivate() const { return FFolder >= 0 && OnlyUserWrites(FFolder); }

TWriteEnd::TWriteEnd(TWriteEnd&& Other) noexcept
    : FProblem(std::move(Other.FProblem)), FError(Other.FError), FFolder(std::exchange(Other.FFolder, -1)),
      FFolderPath(std::move(Other.FFolderPath)), FName(std::move(Other.FName)),
      FNotAFolder(std::move(Other.FNotAFolder)), FIdentity(Other.FIdentity),
      FStat(Other.FStat), FFile(std::exchange(Other.FFile, -1)), FLinked(Other.FLinked) {}

std::string TWriteEnd::EndPath() const { return Joined(FFolderPath, FName); }

std::string FolderCannotBeWrittenText(const std::string& Folder, int Code) {
    const bool Denied = Code == EACCES || Code == EPERM;
    return "The folder " + Folder + " cannot be written: " + (Denied ? "Permission denied" : SystemErrorWords(Code));
}

std::string CannotWriteText(const std::string& Path, const TWriteEnd& End) {
    if (!End.Problem().empty() || End.Error() != 0) return {};
    const size_t Slash = Path.rfind('/');
    const bool AsNamed = !End.Linked() && Slash != std::string::npos;
    if (const int Code = End.FolderWriteAccess(); Code != 0)
        return FolderCannotBeWrittenText(AsNamed ? Path.substr(0, Slash == 0 ? 1 : Slash) : End.FolderPath(), Code);
    if (End.WriteAccess() != 0) return (End.Linked() ? End.EndPath() : Path) + " cannot be written (read-only)";
    return {};
}

std::string WriteRefusalText(const std::string& Path) {
    const TWriteEnd End(Path);
    return End.Problem().empty() ? CannotWriteText(Path, End) : End.Problem();
}

std::string ReplaceQuestionText(const std::string& Path, const TWriteEnd& End) {
    if (!End.Linked()) return Path + " already exists.\nDo you want to replace it?";
    return Path + " leads to " + End.EndPath() + ".\nReplace " + End.EndPath() + "?";
}
