/*
 * Runs the mount parser, the choice of user-visible volumes and the comparison of two volume lists
 * on a fixed table, so results do not depend on the machine. Only the last test starts a real
 * watcher.
 */
#include "platform/shellns/ShMountWatch.h"
#include "platform/shellns/ShMounts.h"

#include <gtest/gtest.h>

namespace {

const char* Table =
    "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
    "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
    "30 27 8:17 / /media/me/USB\\040STICK rw,nosuid shared:5 - vfat /dev/sdb1 rw\n"
    "31 27 0:50 / /mnt/share rw - cifs //server/share rw\n"
    "32 27 254:0 /etc/hosts /etc/hosts rw - ext4 /dev/vda rw\n"
    "33 27 8:2 / /boot/efi rw - vfat /dev/sda2 rw\n"
    "34 27 8:3 / /home rw - ext4 /dev/sda3 rw\n"
    "35 27 0:60 / /run/user/1000 rw - tmpfs tmpfs rw\n"
    "garbage line\n"
    "36 27 7:1 / /snap/core/1 ro - squashfs /dev/loop1 ro\n";

} // namespace

TEST(ShMounts, ParsesTheMountTableAndPicksVolumes) {
    const auto All = ShParseMountInfo(Table);
    ASSERT_EQ(All.size(), 9u);
    EXPECT_EQ(All[2].MountPoint, "/media/me/USB STICK");
    EXPECT_EQ(All[2].FsType, "vfat");
    EXPECT_TRUE(All[2].Removable);
    EXPECT_TRUE(All[3].Network);
    const auto Volumes = ShVolumesOf(Table, false);
    std::vector<std::string> Points;
    for (const auto& V : Volumes) Points.push_back(V.MountPoint);
    // The system mounts, the single-file mount and the root are left out, and the rest is ordered
    // by mount point.
    EXPECT_EQ(Points, (std::vector<std::string>{"/home", "/media/me/USB STICK", "/mnt/share"}));
    EXPECT_EQ(ShVolumeOfPath(Volumes, "/home/me/a")->MountPoint, "/home");
    // A mount point matches whole path components, so "/home" does not claim "/homework".
    EXPECT_EQ(ShVolumeOfPath(Volumes, "/homework"), nullptr);
    EXPECT_EQ(ShVolumeOfPath(Volumes, "/usr"), nullptr);
}

TEST(ShMounts, DiffReportsRemovalsThenArrivals) {
    const auto Before = ShVolumesOf(Table, false);
    auto After = Before;
    // Index 1 is the USB stick in the sorted list.
    After.erase(After.begin() + 1);
    After.push_back({"/", "/media/me/CARD", "exfat", "/dev/sdc1", false, true});
    const auto Changes = ShDiffVolumes(Before, After);
    ASSERT_EQ(Changes.size(), 2u);
    EXPECT_EQ(Changes[0].Event, DBT_DEVICEREMOVECOMPLETE);
    EXPECT_EQ(Changes[0].MountPoint, "/media/me/USB STICK");
    EXPECT_EQ(Changes[1].Event, DBT_DEVICEARRIVAL);
    EXPECT_EQ(Changes[1].MountPoint, "/media/me/CARD");
    EXPECT_TRUE(ShDiffVolumes(Before, Before).empty());
}

TEST(ShMounts, WatcherStartsAndStops) {
    int Calls = 0;
    {
        TShMountWatcher Watcher([&](const TShVolumeChange&) { ++Calls; });
        EXPECT_TRUE(Watcher.Watching());
    }
    // Read only after the watcher has been destroyed.
    EXPECT_EQ(Calls, 0);
}
