/*
 * Supplies both sides of the free space check, the bytes a run adds to the target volume and the
 * room there, which comes from statvfs unless SetFreeSpaceQuery has put a non-empty query in its
 * place.
 */
#include "collections/DistributionSpace.h"

#include "rtl/Exceptions.h"
#include "rtl/SystemErrors.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>

namespace DistributionSpaceImpl {

TFreeSpaceQuery& Query() {
    static TFreeSpaceQuery Q;
    return Q;
}

int64_t VolumeFreeSpace(const std::string& Folder) {
    struct statvfs Vfs;
    // A failure gives -1, which stays distinct from the 0 of a full volume.
    if (::statvfs(Folder.c_str(), &Vfs) != 0) return -1;
    return static_cast<int64_t>(Vfs.f_bavail) * static_cast<int64_t>(Vfs.f_frsize);
}

}  // namespace DistributionSpaceImpl

int64_t FreeSpaceOf(const std::string& Folder) {
    const TFreeSpaceQuery& Q = DistributionSpaceImpl::Query();
    return Q ? Q(Folder) : DistributionSpaceImpl::VolumeFreeSpace(Folder);
}

void SetFreeSpaceQuery(TFreeSpaceQuery Query) { DistributionSpaceImpl::Query() = std::move(Query); }

int64_t BytesToWrite(char Operation, const std::vector<std::string>& Paths, const std::string& Folder) {
    const bool Moving = Operation == 'M' || Operation == 'R';
    struct stat Target {};
    const bool TargetKnown = Moving && ::stat(Folder.c_str(), &Target) == 0;
    int64_t Total = 0;
    for (const std::string& Path : Paths) {
        struct stat St;
        if (::stat(Path.c_str(), &St) != 0) {
            const int Code = errno;
            throw EInOutError(Path + ": " + SystemErrorWords(Code), Code);
        }
        // A move within one device can be a rename that writes no data: of files of 300 and 500
        // bytes, the first on the target's device, only 500 count.
        if (TargetKnown && St.st_dev == Target.st_dev) continue;
        Total += St.st_size;
    }
    return Total;
}
