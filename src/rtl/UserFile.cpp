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
        if ((Code == ELOOP && Links == TUserFileLinks::Refuse) || Code == ENXIO || Code == ENODEV)
            Refuse(EINVAL, {});
        else
            Refuse(Code, SystemErrorWords(Code));
        return;
    }
    struct stat St {};
    if (::fstat(FFd, &St) != 0) {
        Refuse(errno, SystemErrorWords(errno));
    } else if (!S_ISREG(St.st_mode)) {
        Refuse(S_ISDIR(St.st_mode) ? EISDIR : EINVAL, {});
    } else {
        FSize = St.st_size;
        const int Status = ::fcntl(FFd, F_GETFL);
        if (Status < 0 || ::fcntl(FFd, F_SETFL, Status & ~O_NONBLOCK) != 0)
            Refuse(errno, SystemErrorWords(errno));
    }
}

TUserFile::~TUserFile() {
    if (FFd >= 0) ::close(FFd);
}

int TUserFile::Release() { return std::exchange(FFd, -1); }

void TUserFile::Refuse(int Error, const std::string& Why) {
    if (FFd >= 0) ::close(std::exchange(FFd, -1));
    FError = Error;
    FNotAFile = Why.empty();
    FProblem = !Why.empty()                        ? FPath + " cannot be read: " + Why
               : FLinks == TUserFileLinks::Refuse ? NotAFileText(FPath, TKindLinks::AsLink)
                                                  : NotAFileText(FPath);
}
