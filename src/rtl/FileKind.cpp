#include "rtl/FileKind.h"

#include <sys/stat.h>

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

}  // namespace

std::string FileKindText(const std::string& Path, TKindLinks Links) {
    struct stat St;
    if (::lstat(Path.c_str(), &St) != 0) return "nothing";
    if (!S_ISLNK(St.st_mode) || Links == TKindLinks::AsLink) return KindOf(St.st_mode);
    struct stat End;
    if (::stat(Path.c_str(), &End) != 0) return "a link that leads nowhere";
    return std::string("a link to ") + KindOf(End.st_mode);
}

std::string NotAFileText(const std::string& Path, TKindLinks Links) {
    return Path + " is " + FileKindText(Path, Links) + ", not a file";
}

std::string WriteTargetProblem(const std::string& Path) {
    struct stat St;
    if (::stat(Path.c_str(), &St) == 0 ? S_ISREG(St.st_mode) : ::lstat(Path.c_str(), &St) != 0) return {};
    return NotAFileText(Path);
}

std::string ReplacedEntryProblem(const std::string& Path) {
    struct stat St;
    if (::lstat(Path.c_str(), &St) != 0 || S_ISREG(St.st_mode)) return {};
    return NotAFileText(Path, TKindLinks::AsLink);
}
