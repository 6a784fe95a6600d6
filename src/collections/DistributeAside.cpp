#include "collections/DistributeAside.h"

#include "collections/OutcomeLines.h"
#include "platform/shellns/ShFileOperation.h"
#include "rtl/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <string_view>

namespace DistributeAsideImpl {

constexpr std::string_view AsideMark = ".lumivex-aside-";
// Bytes of the file's name kept in the hidden one, so that it fits the system's limit.
constexpr size_t NameRoom = 200;
// Names taken by others while the next free one is looked for.
constexpr int NameAttempts = 10;

// The name the process Pid runs under ("" when it cannot be read).
std::string ProcessName(const std::string& Pid) {
    std::ifstream In("/proc/" + Pid + "/comm");
    std::string Name;
    std::getline(In, Name);
    return Name;
}

// Whether Pid is a process of this program, which may still be at work with what it set aside; a
// process whose name cannot be read counts as one.
bool ProgramRuns(long Pid) {
    if (Pid == ::getpid()) return true;
    if (!ProcessRunning(Pid)) return false;
    const std::string Name = ProcessName(std::to_string(Pid));
    return Name.empty() || Name == ProcessName("self");
}

// The entries of Folder that a run whose process is gone left set aside, with the names they had.
std::vector<std::pair<std::string, std::string>> DeadRunsEntries(const std::string& Folder) {
    std::vector<std::pair<std::string, std::string>> Found;
    DIR* Dir = ::opendir(Folder.c_str());
    if (!Dir) return Found;
    const int DirFd = ::dirfd(Dir);
    while (const dirent* Entry = ::readdir(Dir)) {
        const std::string_view Name = Entry->d_name;
        const long Owner = LeftoverEntryOwner(Name, AsideMark, "");
        const size_t At = Name.rfind(AsideMark);
        if (Owner <= 0 || At < 2 || ProgramRuns(Owner)) continue;
        struct stat St;
        if (::fstatat(DirFd, Entry->d_name, &St, AT_SYMLINK_NOFOLLOW) != 0 || St.st_uid != ::geteuid() ||
            !(S_ISREG(St.st_mode) || S_ISLNK(St.st_mode)))
            continue;
        Found.emplace_back(std::string(Name), std::string(Name.substr(1, At - 1)));
    }
    ::closedir(Dir);
    return Found;
}

TAsideReturn PutBack(const std::string& Folder, const std::string& Hidden, const std::string& Own) {
    TAsideReturn Back{Folder + Hidden, Folder + Own, true, {}};
    int Code = RenameNoReplace(Back.Aside, Back.Path);
    for (int Attempt = 0; Code == EEXIST && Attempt < NameAttempts; ++Attempt) {
        Back.OwnName = false;
        Back.Path = Folder + ShUniqueName(Folder, Own, false);
        Code = RenameNoReplace(Back.Aside, Back.Path);
    }
    if (Code != 0) {
        Back.Path = Back.Aside;
        Back.OwnName = false;
        Back.Reason = std::strerror(Code);
    }
    return Back;
}

}  // namespace DistributeAsideImpl

std::string AsideName(const std::string& Path) {
    using namespace DistributeAsideImpl;
    const std::string Name = ExtractFileName(Path);
    size_t Cut = std::min(Name.size(), NameRoom);
    while (Cut > 0 && Cut < Name.size() && (static_cast<unsigned char>(Name[Cut]) & 0xC0) == 0x80) --Cut;
    return ExtractFilePath(Path) + "." + Name.substr(0, Cut) + std::string(AsideMark) + TempEntryTag();
}

std::vector<TAsideReturn> ReturnSetAside(const std::vector<std::string>& Folders) {
    using namespace DistributeAsideImpl;
    std::vector<TAsideReturn> Returned;
    std::set<std::string> Seen;
    for (const std::string& Given : Folders) {
        const std::string Folder = IncludeTrailingPathDelimiter(Given);
        if (!Seen.insert(Folder).second) continue;
        for (const auto& [Hidden, Own] : DeadRunsEntries(Folder)) Returned.push_back(PutBack(Folder, Hidden, Own));
    }
    return Returned;
}

std::string SetAsideReport(const std::vector<TAsideReturn>& Returned) {
    if (Returned.empty()) return {};
    std::vector<std::string> Back, Elsewhere, Stuck;
    for (const TAsideReturn& R : Returned) {
        if (!R.Reason.empty())
            Stuck.push_back(R.Aside + ": " + R.Reason);
        else
            (R.OwnName ? Back : Elsewhere).push_back(R.Path);
    }
    std::string Text = "A run that was broken off had set files aside under hidden names.";
    const auto Section = [&Text](const char* Heading, const std::vector<std::string>& Lines) {
        if (!Lines.empty()) Text += "\n\n" + std::string(Heading) + OutcomeLines(Lines);
    };
    Section("Back under their own names:", Back);
    Section("Under new names, as other files have theirs now:", Elsewhere);
    Section("Still hidden, as they could not be moved:", Stuck);
    return Text;
}
