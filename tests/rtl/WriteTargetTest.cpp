// The rule for a file written where the user named it: only a regular file, a link to one, or
// nothing is written; anything else is refused by name and kind and stays as it was, also when it
// is put in place while the new file is being written.
#include "rtl/Exceptions.h"
#include "rtl/FileKind.h"
#include "rtl/FileUtils.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "TempFolder.h"
#include "WriteTargetWriters.h"
#include "../support/BoundSocket.h"
#include "../support/WriteRefused.h"

namespace {

namespace fs = std::filesystem;

struct WriteTargetTest : TTempFolderTest {
    void Put(const std::string& Name, const std::string& Bytes) const { std::ofstream(Path(Name), std::ios::binary) << Bytes; }
    // The entry Name as it is (not followed), and what it leads to.
    static bool SameEntry(const std::string& Name, const struct stat& Was) {
        struct stat Now;
        return ::lstat(Name.c_str(), &Now) == 0 && Now.st_ino == Was.st_ino && Now.st_dev == Was.st_dev &&
               (Now.st_mode & S_IFMT) == (Was.st_mode & S_IFMT);
    }
};

// Each kind of target, for each writer: the special ones, and links to them, are refused by name
// and kind and stay the same entries (a link and what it leads to); nothing is left behind.
TEST_F(WriteTargetTest, WhatIsNotARegularFileIsRefusedByNameAndKindAndStays) {
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    const TBoundSocket Socket(Path("socket"));
    fs::create_directory(Path("folder"));
    // A device node of this test's own, /dev/null's numbers, where mknod is permitted.
    const bool Device = ::mknod(Path("device").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
    if (!Device) std::cout << "[ SKIPPED  ] the device rows: mknod: " << std::strerror(errno) << "\n";
    for (const char* Name : {"pipe", "socket", "folder", "device"})
        if (fs::exists(fs::symlink_status(Path(Name)))) fs::create_symlink(Path(Name), Path(std::string("link-") + Name));
    fs::create_symlink(Path("link-pipe"), Path("link-link-pipe"));
    fs::create_symlink(Path("gone"), Path("dangling"));
    const struct {
        const char* Name;
        const char* Kind;
        bool Needed;  // false: the row is skipped (no device node could be made)
    } Cases[] = {
        {"pipe", "a named pipe", true},
        {"socket", "a socket", true},
        {"folder", "a folder", true},
        {"device", "a device", Device},
        {"link-pipe", "a link to a named pipe", true},
        {"link-socket", "a link to a socket", true},
        {"link-folder", "a link to a folder", true},
        {"link-device", "a link to a device", Device},
        {"link-link-pipe", "a link to a named pipe", true},
        {"dangling", "a link that leads nowhere", true},
    };
    for (const TWriter& Writer : Writers)
        for (const auto& Case : Cases) {
            if (!Case.Needed) continue;
            SCOPED_TRACE(std::string(Writer.Name) + " onto " + Case.Name);
            const std::string Target = Path(Case.Name);
            struct stat Entry, End;
            ASSERT_EQ(::lstat(Target.c_str(), &Entry), 0);
            const bool Leads = ::stat(Target.c_str(), &End) == 0;
            Put("source", "new");
            const size_t Entries = EntryCount();
            try {
                Writer.Write(Path("source"), Target);
                ADD_FAILURE() << "written";
            } catch (const EInOutError& E) {
                EXPECT_EQ(E.Message(), Target + " is " + Case.Kind + ", not a file");
                EXPECT_EQ(E.ErrorCode, std::string(Case.Kind).ends_with("folder") ? EISDIR : EINVAL);
            }
            EXPECT_TRUE(SameEntry(Target, Entry));
            if (Leads) { EXPECT_TRUE(SameEntry(fs::canonical(Target).string(), End)); }
            EXPECT_EQ(EntryCount(), Entries) << "a temporary was left, or the source moved";
            EXPECT_EQ(Slurp(Path("source")), "new");
        }
    EXPECT_EQ(fs::directory_iterator(Path("folder")), fs::directory_iterator());
}

// A regular file, a link to one (even through another link) and a name not there yet are written;
// a link stays a link and the file it leads to takes the new content.
TEST_F(WriteTargetTest, ARegularFileOrALinkToOneIsWrittenThrough) {
    for (const TWriter& Writer : Writers) {
        SCOPED_TRACE(Writer.Name);
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        Put("file", "old");
        Put("linked", "old");
        fs::create_symlink(Path("linked"), Path("link"));
        fs::create_symlink(Path("link"), Path("link-link"));
        for (const char* Name : {"file", "link-link", "new"}) {
            SCOPED_TRACE(Name);
            Put("source", "new");
            Writer.Write(Path("source"), Path(Name));
            EXPECT_EQ(Slurp(Path(Name)), "new");
        }
        EXPECT_TRUE(fs::is_symlink(Path("link-link")));
        EXPECT_TRUE(fs::is_symlink(Path("link")));
        EXPECT_EQ(Slurp(Path("linked")), "new");
    }
}

// What the name holds is looked at again as the finished file takes its place: a named pipe or a
// folder put there while the file was written stays, and the new file goes.
TEST_F(WriteTargetTest, WhatIsPutInPlaceDuringTheWriteIsNotReplaced) {
    const struct {
        const char* Name;
        bool Existed;
        std::function<void(const std::string&)> Make;
        const char* Kind;
    } Cases[] = {
        {"a pipe for the file", true, [](const std::string& P) { fs::remove(P), ::mkfifo(P.c_str(), 0600); }, "a named pipe"},
        {"a pipe for nothing", false, [](const std::string& P) { ::mkfifo(P.c_str(), 0600); }, "a named pipe"},
        {"a folder for the file", true, [](const std::string& P) { fs::remove(P), fs::create_directory(P); }, "a folder"},
        {"a link for the file", true, [](const std::string& P) { fs::remove(P), fs::create_symlink("/dev/null", P); }, "a link"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const std::string Target = Path("target");
        fs::remove_all(Target);
        if (Case.Existed) Put("target", "old");
        const size_t Entries = EntryCount() + (Case.Existed ? 0 : 1);
        struct stat Made {};
        try {
            AtomicWriteFile(Target, [&](TStream& Out) {
                Out.WriteBuffer("new", 3);
                Case.Make(Target);
                ASSERT_EQ(::lstat(Target.c_str(), &Made), 0);
            });
            ADD_FAILURE() << "written";
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.Message(), Target + " is " + Case.Kind + ", not a file");
        }
        EXPECT_TRUE(SameEntry(Target, Made));
        EXPECT_EQ(EntryCount(), Entries) << "the temporary was left";
    }
}

}  // namespace

namespace {

// What keeps the user from writing is told before anything is written, for whoever runs the
// test: a folder no file can be made in, and a read-only file (reached through a link too, then
// named at the link's end); a file the user may write, and a new name in a folder the user may
// write, are not refused.
TEST_F(WriteTargetTest, AFolderOrFileTheUserCannotWriteIsRefusedInWords) {
    fs::create_directory(Path("rofolder"));
    fs::create_directory(Path("free"));
    Put("ro.png", "kept");
    Put("free/rw.png", "x");
    fs::create_symlink(Path("ro.png"), Path("free/to-ro.png"));
    const TWriteRefused Folder(Path("rofolder"));
    const TWriteRefused File(Path("ro.png"));
    if (!Folder.Refused() || !File.Refused()) GTEST_SKIP() << WriteRefusedSkip;
    const struct {
        std::string Name;
        std::string Told;
    } Cases[] = {
        {Path("rofolder/new.jpg"), "The folder " + Path("rofolder") + " cannot be written: Permission denied"},
        {Path("ro.png"), Path("ro.png") + " cannot be written (read-only)"},
        {Path("free/to-ro.png"), fs::canonical(Path("ro.png")).string() + " cannot be written (read-only)"},
        {Path("free/rw.png"), ""},
        {Path("free/new.png"), ""},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(WriteRefusalText(Case.Name), Case.Told);
    }
}

}  // namespace
