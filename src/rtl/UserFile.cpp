#include "rtl/UserFile.h"

#include "rtl/FileKind.h"
#include "rtl/SystemErrors.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TUserFile::TUserFile(const std::string& Path, TUserFileLinks Links) : FPath(Path), FLinks(Links) {
    const int Flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (Links == TUserFileLinks::Refuse ? O_NOFOLLOW : 0);
    FFd = ::open(Path.c_str(), Flags);
    if (FFd < 0) {
        const int Code = errno;
        // A link where none may be, a socket and a device without its driver (which open refuses
        // as such) are refused as what they are, not as files that are missing.
        if (Code == ELOOP && Links == TUserFileLinks::Refuse)
            RefuseKind(EINVAL, "a link");
        else if (Code == ENXIO || Code == ENODEV)
            RefuseKind(EINVAL, FileKindText(Path, Links == TUserFileLinks::Refuse ? TKindLinks::AsLink : TKindLinks::Follow));
        else
            Refuse(Code, SystemErrorWords(Code));
        return;
    }
    struct stat St {};
    if (::fstat(FFd, &St) != 0) {
        Refuse(errno, SystemErrorWords(errno));
        return;
    }
    if (KindLookedSeam) KindLookedSeam(Path);
    if (!S_ISREG(St.st_mode)) {
        // Told by what was opened; only whether the name is a link is looked up by name.
        struct stat Named {};
        const bool Linked = Links == TUserFileLinks::Follow && ::lstat(Path.c_str(), &Named) == 0 && S_ISLNK(Named.st_mode);
        RefuseKind(S_ISDIR(St.st_mode) ? EISDIR : EINVAL, FoundKindText(St.st_mode, Linked));
        return;
    }
    FSize = St.st_size;
    const int Status = ::fcntl(FFd, F_GETFL);
    if (Status < 0 || ::fcntl(FFd, F_SETFL, Status & ~O_NONBLOCK) != 0) Refuse(errno, SystemErrorWords(errno));
}

TUserFile::~TUserFile() {
    if (FFd >= 0) ::close(FFd);
}

int TUserFile::Release() { return std::exchange(FFd, -1); }

void TUserFile::Refuse(int Error, const std::string& Why) {
    if (FFd >= 0) ::close(std::exchange(FFd, -1));
    FError = Error;
    FProblem = FNotAFile ? NotAFileText(FPath, FKind) : FPath + " cannot be read: " + Why;
}

void TUserFile::RefuseKind(int Error, const std::string& Kind) {
    FNotAFile = true;
    FKind = Kind;
    Refuse(Error, {});
}
