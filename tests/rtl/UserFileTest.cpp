// The one rule for a file the user names: only a regular file is opened, at once whatever it is,
// each refusal naming the file, and no more of it is read than it had when opened.
#include "rtl/UserFile.h"

#include "rtl/FileKind.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TempFolder.h"
#include "../support/BoundSocket.h"

namespace {

namespace fs = std::filesystem;

struct UserFileTest : TTempFolderTest {
    void Put(const std::string& Name, const std::string& Bytes) const {
        std::ofstream(Path(Name), std::ios::binary) << Bytes;
    }
};

// Opens the kinds of files a user may name; none of them waits (a named pipe with no writer would
// hold a blocking open for good), and each refusal names the kind.
TEST_F(UserFileTest, WhatIsNotARegularFileIsRefusedAtOnceByName) {
    ASSERT_EQ(::mkfifo(Path("pipe.jpg").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Path("zero.jpg"));
    fs::create_directory(Path("folder.jpg"));
    fs::create_symlink(Path("gone.jpg"), Path("vanished.jpg"));
    Put("plain.jpg", "x");
    const TBoundSocket Socket(Path("socket.jpg"));
    const struct {
        const char* Name;
        const char* Problem;
    } Cases[] = {
        {"pipe.jpg", " is a named pipe, not a file"},
        {"zero.jpg", " is a link to a device, not a file"},
        {"socket.jpg", " is a socket, not a file"},
        {"folder.jpg", " is a folder, not a file"},
        {"vanished.jpg", " cannot be read: it does not exist"},
        {"plain.jpg/under", " cannot be read: a part of its path is not a folder"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TUserFile File(Path(Case.Name));
        EXPECT_FALSE(File.Ok());
        EXPECT_EQ(File.Fd(), -1);
        EXPECT_EQ(File.Problem(), Path(Case.Name) + Case.Problem);
        EXPECT_NE(File.Error(), 0);
    }
}

// A refusal names what the look that refused it found: a file exchanged for the named pipe just
// after the look leaves the words as they were ("is a named pipe", never "is a file, not a file"),
// for the rule for reading and the rule for writing alike.
TEST_F(UserFileTest, ARefusalNamesWhatWasFoundNotWhatIsThereNow) {
    ASSERT_EQ(::mkfifo(Path("pic.png").c_str(), 0600), 0);
    Put("other.png", "x");
    const auto Exchange = [&] {
        return ::renameat2(AT_FDCWD, Path("pic.png").c_str(), AT_FDCWD, Path("other.png").c_str(), RENAME_EXCHANGE) == 0;
    };
    if (!Exchange() || !Exchange()) GTEST_SKIP() << "RENAME_EXCHANGE: " << std::strerror(errno);
    const struct {
        const char* Rule;
        std::function<std::string()> Problem;
    } Cases[] = {
        {"reading", [&] { return TUserFile(Path("pic.png")).Problem(); }},
        {"writing", [&] { return TWriteEnd(Path("pic.png")).Problem(); }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Rule);
        int Exchanged = 0;
        KindLookedSeam = [&](const std::string& Looked) {
            if (Looked == Path("pic.png")) Exchanged += Exchange();
        };
        const std::string Problem = Case.Problem();
        KindLookedSeam = nullptr;
        ASSERT_EQ(Exchanged, 1);
        EXPECT_EQ(Problem, Path("pic.png") + " is a named pipe, not a file");
        // Back as it was for the next rule.
        ASSERT_TRUE(Exchange());
    }
}

// The same for a part on the way that is no folder: a folder exchanged for the file just after the
// look leaves the rule for writing saying what it found there.
TEST_F(UserFileTest, APartOnTheWayIsNamedAsItWasFound) {
    Put("file.png", "x");
    fs::create_directory(Path("folder"));
    const auto Exchange = [&] {
        return ::renameat2(AT_FDCWD, Path("file.png").c_str(), AT_FDCWD, Path("folder").c_str(), RENAME_EXCHANGE) == 0;
    };
    if (!Exchange() || !Exchange()) GTEST_SKIP() << "RENAME_EXCHANGE: " << std::strerror(errno);
    int Exchanged = 0;
    KindLookedSeam = [&](const std::string&) { Exchanged += Exchange(); };
    const TWriteEnd End(Path("file.png/out.png"));
    KindLookedSeam = nullptr;
    ASSERT_EQ(Exchanged, 1);
    EXPECT_EQ(End.Error(), ENOTDIR);
    EXPECT_EQ(End.NotAFolder(), Path("file.png") + " is a file, not a folder");
}

// A link is followed unless the caller says it must not be; then it is refused as not a file.
TEST_F(UserFileTest, ALinkIsFollowedOnlyWhereLinksMayBe) {
    Put("target.txt", "abc");
    fs::create_symlink(Path("target.txt"), Path("link.txt"));
    const TUserFile Followed(Path("link.txt"));
    ASSERT_TRUE(Followed.Ok()) << Followed.Problem();
    EXPECT_EQ(Followed.Size(), 3);
    const TUserFile Refused(Path("link.txt"), TUserFileLinks::Refuse);
    EXPECT_FALSE(Refused.Ok());
    EXPECT_EQ(Refused.Problem(), Path("link.txt") + " is a link, not a file");
    EXPECT_TRUE(TUserFile(Path("target.txt"), TUserFileLinks::Refuse).Ok());
}

// A file opened is in blocking mode again (a reader of it never sees EAGAIN), closed on exec, and
// keeps the size it had then for its readers, whatever is appended meanwhile.
TEST_F(UserFileTest, AFileKeepsTheSizeItHadWhenOpened) {
    Put("log.txt", "first");
    TUserFile File(Path("log.txt"));
    ASSERT_TRUE(File.Ok());
    EXPECT_EQ(::fcntl(File.Fd(), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(File.Fd(), F_GETFD) & FD_CLOEXEC, 0);
    std::ofstream(Path("log.txt"), std::ios::app) << " and more";
    EXPECT_EQ(File.Size(), 5);
    const int Fd = File.Release();
    EXPECT_EQ(File.Fd(), -1);
    EXPECT_EQ(::close(Fd), 0);
}

}  // namespace
