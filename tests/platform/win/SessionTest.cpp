/*
 * Checks the session calls against the running system: the user's name, the space on a disk and a
 * lock held by name. The disk figures are compared with statvfs for the same folder, and the lock
 * is tried by several holders within one process.
 */
#include "platform/win/Session.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/statvfs.h>
#include <unistd.h>

namespace {

TEST(Session, UserNameAndFreeSpace) {
    std::string Name;
    ASSERT_TRUE(GetUserName(Name));
    EXPECT_FALSE(Name.empty());

    QTemporaryDir Dir;
    uint64_t Free = 0, Total = 0;
    ASSERT_TRUE(GetDiskFreeSpaceEx(Dir.path().toStdString(), Free, Total));
    struct statvfs Info {};
    ASSERT_EQ(statvfs(Dir.path().toUtf8().constData(), &Info), 0);
    // statvfs counts blocks in units of f_frsize, so the product is the size in bytes.
    EXPECT_EQ(Total, static_cast<uint64_t>(Info.f_blocks) * Info.f_frsize);
    EXPECT_LE(Free, Total);
    EXPECT_GT(Free, 0u);
    EXPECT_FALSE(GetDiskFreeSpaceEx((Dir.path() + "/missing/folder").toStdString(), Free, Total));
    EXPECT_FALSE(GetDiskFreeSpaceEx("", Free, Total));
}

TEST(Session, InstanceLockIsHeldOnceAtATime) {
    // The process id keeps test runs side by side from sharing a lock.
    const std::string Name = "lock test " + std::to_string(::getpid()) + " ../\\x";
    // The name never reaches the path: it stays one file in the runtime folder.
    const std::string File = TInstanceLock::LockFileName(Name);
    EXPECT_EQ(File.find(".."), std::string::npos);
    EXPECT_EQ(File, TInstanceLock::LockFileName(Name));
    EXPECT_NE(File, TInstanceLock::LockFileName(Name + "2"));
    {
        TInstanceLock First(Name);
        EXPECT_FALSE(First.AlreadyExists());
        TInstanceLock Second(Name);
        EXPECT_TRUE(Second.AlreadyExists());
        TInstanceLock Other(Name + "2");
        EXPECT_FALSE(Other.AlreadyExists());
    }
    // Both holders of the name ended with the scope, so it can be taken anew.
    TInstanceLock Again(Name);
    EXPECT_FALSE(Again.AlreadyExists());
    ::unlink(File.c_str());
    ::unlink(TInstanceLock::LockFileName(Name + "2").c_str());
}

}  // namespace
