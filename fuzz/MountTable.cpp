// Feeds arbitrary bytes to the mount table parser as the text of /proc/self/mountinfo: every
// mount it returns has an absolute mount point, and the volumes are sorted and unique.
#include "platform/shellns/ShMounts.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    for (const TShMount& Mount : ShParseMountInfo(Text)) {
        if (Mount.MountPoint.empty() || Mount.MountPoint[0] != '/') std::abort();
        (void)ShIsVolumeMount(Mount);
    }
    const std::vector<TShMount> Volumes = ShVolumesOf(Text, false);
    for (size_t I = 1; I < Volumes.size(); ++I)
        if (!(Volumes[I - 1].MountPoint < Volumes[I].MountPoint)) std::abort();
    for (const TShMount& Volume : Volumes) {
        const TShMount* Found = ShVolumeOfPath(Volumes, Volume.MountPoint + "/x");
        if (!Found || Found->MountPoint.size() < Volume.MountPoint.size()) std::abort();
    }
    return 0;
}
