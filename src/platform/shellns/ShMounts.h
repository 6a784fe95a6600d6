// The mount table: which mounted file systems the namespace shows as volumes of "Computer".
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TShMount {
    std::string Root;       // the mounted part of the source file system ("/" unless a bind)
    std::string MountPoint; // absolute path
    std::string FsType;
    std::string Source;
    bool Network = false;   // a network file system (nfs, cifs, sshfs, ...)
    bool Removable = false; // a removable device, or mounted below /media or /run/media
};

// Parses the text of /proc/self/mountinfo (octal escapes such as "\040" decoded); lines
// that are not well formed are skipped.
std::vector<TShMount> ShParseMountInfo(std::string_view Text);
// True for a mount the namespace shows as a volume: a block-device or network file system
// mounted on a folder other than "/", not a bind of a sub-folder, not a system location.
bool ShIsVolumeMount(const TShMount& Mount);
// The volumes of the mount table in Text (the last mount on a mount point wins), sorted by
// mount point. Removable is filled in from the device (sysfs) when CheckDevices is set.
std::vector<TShMount> ShVolumesOf(std::string_view Text, bool CheckDevices);
// The volumes of the running system (/proc/self/mountinfo).
std::vector<TShMount> ShVolumes();
// The volume whose mount point contains Path most deeply; nullptr for none (then "/").
const TShMount* ShVolumeOfPath(const std::vector<TShMount>& Volumes, std::string_view Path);
