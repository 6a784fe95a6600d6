/*
 * Reads the kernel's mount table and picks out the mounts to present as volumes. ShParseMountInfo
 * turns the text into records, ShVolumesOf keeps the topmost mount of each mount point and filters
 * it through ShIsVolumeMount, and optional device checks consult the live file system and sysfs.
 * ShVolumes runs this on the current process's table; ShVolumeOfPath then maps a path to an entry
 * of such a result.
 */
#include "platform/shellns/ShMounts.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace ShMountsImpl {

// Decodes the three-digit octal escapes of the mount table: "\040" gives 0 * 64 + 4 * 8 + 0 = 32,
// a space. The first digit stops at 3 so that the value fits a byte (\377 is 255). A backslash
// that starts no such escape is kept as it is.
std::string Unescape(std::string_view Field) {
    std::string Out;
    Out.reserve(Field.size());
    for (size_t I = 0; I < Field.size(); ++I) {
        if (Field[I] == '\\' && I + 3 < Field.size()) {
            const char A = Field[I + 1], B = Field[I + 2], C = Field[I + 3];
            if (A >= '0' && A <= '3' && B >= '0' && B <= '7' && C >= '0' && C <= '7') {
                Out += static_cast<char>((A - '0') * 64 + (B - '0') * 8 + (C - '0'));
                I += 3;
                continue;
            }
        }
        Out += Field[I];
    }
    return Out;
}

// The fields are views into Line, so its text must outlive them. A run of spaces counts as one
// separator and yields no empty fields.
std::vector<std::string_view> SplitSpaces(std::string_view Line) {
    std::vector<std::string_view> Fields;
    size_t I = 0;
    while (I < Line.size()) {
        while (I < Line.size() && Line[I] == ' ') ++I;
        const size_t Start = I;
        while (I < Line.size() && Line[I] != ' ') ++I;
        if (I > Start) Fields.push_back(Line.substr(Start, I - Start));
    }
    return Fields;
}

// The slash test keeps the match on whole path components: "/media/usb" is below "/media",
// "/media2" is not. Folder must come without a trailing slash.
bool IsBelow(std::string_view Path, std::string_view Folder) {
    return Path == Folder || (Path.size() > Folder.size() && Path.substr(0, Folder.size()) == Folder &&
                              Path[Folder.size()] == '/');
}

bool IsNetworkType(std::string_view Type) {
    static constexpr std::array<std::string_view, 13> Types = {
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "fuse.sshfs", "sshfs", "davfs",
        "ceph", "glusterfs", "fuse.glusterfs"};
    return std::find(Types.begin(), Types.end(), Type) != Types.end();
}

std::string ReadWhole(const char* FileName) {
    std::ifstream In(FileName);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

// Whether the block device behind Source is removable (sysfs); partitions ask their disk.
bool DeviceRemovable(const std::string& Source) {
    if (Source.rfind("/dev/", 0) != 0) return false;
    char Resolved[PATH_MAX];
    if (!realpath(Source.c_str(), Resolved)) return false;
    // The name is copied out because Resolved is used again for the sysfs path below.
    std::string Name = Resolved;
    Name = Name.substr(Name.rfind('/') + 1);
    const std::string SysPath = "/sys/class/block/" + Name;
    if (!realpath(SysPath.c_str(), Resolved)) return false;
    std::string Device = Resolved;
    // A partition's sysfs directory lies inside its disk's and has no "removable" file of its own.
    // The empty read then moves the search one level up, as from .../sda/sda1 to .../sda.
    for (int Level = 0; Level < 2; ++Level) {
        const std::string Flag = ReadWhole((Device + "/removable").c_str());
        if (!Flag.empty()) return Flag[0] == '1';
        Device = Device.substr(0, Device.rfind('/'));
    }
    return false;
}

} // namespace ShMountsImpl

std::vector<TShMount> ShParseMountInfo(std::string_view Text) {
    std::vector<TShMount> Mounts;
    size_t Pos = 0;
    while (Pos < Text.size()) {
        size_t End = Text.find('\n', Pos);
        if (End == std::string_view::npos) End = Text.size();
        // Splitting comes before unescaping, so an escaped space in a mount point cannot break the
        // field apart.
        const auto Fields = ShMountsImpl::SplitSpaces(Text.substr(Pos, End - Pos));
        Pos = End + 1;
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const auto Dash = std::find(Fields.begin(), Fields.end(), std::string_view("-"));
        // Optional fields vary in number, so type and source are found relative to the dash. It
        // needs the six fixed fields before it, and itself, type and source from there on.
        if (Fields.size() < 6 || Dash == Fields.end() || Dash - Fields.begin() < 6 || Fields.end() - Dash < 3)
            continue;
        TShMount Mount;
        Mount.Root = ShMountsImpl::Unescape(Fields[3]);
        Mount.MountPoint = ShMountsImpl::Unescape(Fields[4]);
        Mount.FsType = ShMountsImpl::Unescape(Dash[1]);
        Mount.Source = ShMountsImpl::Unescape(Dash[2]);
        if (Mount.MountPoint.empty() || Mount.MountPoint[0] != '/') continue;
        Mount.Network = ShMountsImpl::IsNetworkType(Mount.FsType);
        // This is a first guess from the path alone; ShVolumesOf can still set the flag from the
        // device.
        Mount.Removable =
            ShMountsImpl::IsBelow(Mount.MountPoint, "/media") || ShMountsImpl::IsBelow(Mount.MountPoint, "/run/media");
        Mounts.push_back(std::move(Mount));
    }
    return Mounts;
}

bool ShIsVolumeMount(const TShMount& Mount) {
    using ShMountsImpl::IsBelow;
    if (Mount.MountPoint == "/") return false;
    // Local mounts need a device node as source and the root of its file system, which drops tmpfs
    // and binds of subfolders. Network mounts skip both tests, as their source is not a device
    // node.
    if (!Mount.Network && (Mount.Source.rfind("/dev/", 0) != 0 || Mount.Root != "/")) return false;
    if (Mount.FsType == "squashfs") return false;
    static constexpr std::array<std::string_view, 7> System = {"/proc", "/sys", "/dev", "/boot", "/snap", "/efi",
                                                               "/var/snap"};
    for (const auto Folder : System)
        if (IsBelow(Mount.MountPoint, Folder)) return false;
    // Other mounts under /run are left out, but /run/media holds users' removable media.
    if (IsBelow(Mount.MountPoint, "/run") && !IsBelow(Mount.MountPoint, "/run/media")) return false;
    return true;
}

std::vector<TShMount> ShVolumesOf(std::string_view Text, bool CheckDevices) {
    // The last mount on a mount point hides the earlier ones.
    std::map<std::string, TShMount> ByPoint;
    // Hiding is settled before filtering: a tmpfs mounted over a disk's mount point removes that
    // disk from the result, though the tmpfs is no volume itself. The map also leaves the result
    // sorted by mount point.
    for (auto& Mount : ShParseMountInfo(Text)) ByPoint[Mount.MountPoint] = std::move(Mount);
    std::vector<TShMount> Volumes;
    for (auto& [Point, Mount] : ByPoint) {
        if (!ShIsVolumeMount(Mount)) continue;
        if (CheckDevices) {
            struct stat St {};
            if (stat(Point.c_str(), &St) != 0 || !S_ISDIR(St.st_mode)) continue; // file binds
            // The sysfs lookup is needed only when the mount path has not already marked the
            // volume as removable.
            if (!Mount.Removable) Mount.Removable = ShMountsImpl::DeviceRemovable(Mount.Source);
        }
        Volumes.push_back(std::move(Mount));
    }
    return Volumes;
}

std::vector<TShMount> ShVolumes() { return ShVolumesOf(ShMountsImpl::ReadWhole("/proc/self/mountinfo"), true); }

// The longest matching mount point wins: with /mnt and /mnt/usb, the path /mnt/usb/x belongs to
// /mnt/usb. Paths are compared as text, without resolving links or "..". The result points into
// Volumes, so it lasts only as long as that vector stays unchanged, and is nullptr when no volume
// matches.
const TShMount* ShVolumeOfPath(const std::vector<TShMount>& Volumes, std::string_view Path) {
    const TShMount* Best = nullptr;
    for (const auto& Volume : Volumes)
        if (ShMountsImpl::IsBelow(Path, Volume.MountPoint) &&
            (!Best || Volume.MountPoint.size() > Best->MountPoint.size()))
            Best = &Volume;
    return Best;
}
