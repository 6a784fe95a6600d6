// Which links the writers follow: a link that another user could have put where the user writes
// (another user's, in a folder another user can write) is refused by name before anything is
// written, and the user's own files it leads to stay as they were; the user's own links, root's,
// and links in a folder no other user can write are written through. What the name leads to is
// what was asked about: a link or file that appears after the question, or while the new file is
// written, is refused and stays.
#include "rtl/Exceptions.h"
#include "rtl/FileKind.h"
#include "rtl/FileUtils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "WriteTargetWriters.h"

namespace {

namespace fs = std::filesystem;

// Another user: nobody's number, as the tests make no user of their own.
constexpr uid_t OtherUser = 65534;

struct WriteTargetLinksTest : TTempFolderTest {
    void SetUp() override {
        TTempFolderTest::SetUp();
        // The user's own files, in a folder of the user's own.
        fs::create_directories(Path("home/.ssh"));
        Put("home/.bashrc", "mine");
        Put("home/.ssh/authorized_keys", "keys");
        // Where other users write too: /tmp's kind (sticky), a group's shared folder (not sticky),
        // and a folder of the user's alone.
        for (const auto& [Name, Mode] : {std::pair{"sticky", 01777}, {"shared", 0777}, {"own", 0755}}) {
            fs::create_directory(Path(Name));
            ::chmod(Path(Name).c_str(), static_cast<mode_t>(Mode));
        }
    }
    void TearDown() override {
        ReplaceSeam = nullptr;
        TTempFolderTest::TearDown();
    }
    void Put(const std::string& Name, const std::string& Bytes) const { std::ofstream(Path(Name), std::ios::binary) << Bytes; }
    // A link Name to To, of Owner's; false when it cannot be given to Owner (not running as root).
    bool Link(const std::string& To, const std::string& Name, uid_t Owner) const {
        fs::create_symlink(To, Path(Name));
        return Owner == ::geteuid() || ::lchown(Path(Name).c_str(), Owner, Owner) == 0;
    }
    // The user's own files as SetUp made them.
    void ExpectUsersFilesKept() const {
        EXPECT_EQ(Slurp(Path("home/.bashrc")), "mine");
        EXPECT_EQ(Slurp(Path("home/.ssh/authorized_keys")), "keys");
    }
};

// Each link through each writer: refused by name, with the user's files and the link as they were
// and the source still there; or written through to the end of the link, which stays a link.
TEST_F(WriteTargetLinksTest, AnotherUsersLinkWhereOthersWriteIsRefusedByEveryWriter) {
    const uid_t User = ::geteuid();
    const struct {
        const char* Name;
        const char* To;    // what the link leads to, under the test's folder
        const char* Link;  // the link, under the test's folder
        uid_t Owner;
        const char* Written;  // the name written, when not the link itself
        bool Refused;
    } Cases[] = {
        {"another user's, in a sticky folder", "home/.bashrc", "sticky/shot.png", OtherUser, nullptr, true},
        {"another user's, in a shared folder", "home/.ssh/authorized_keys", "shared/keys", OtherUser, nullptr, true},
        {"another user's, a folder on the way", "home/.ssh", "shared/dir", OtherUser, "shared/dir/authorized_keys", true},
        {"another user's, in the user's own folder", "home/.bashrc", "own/rc", OtherUser, nullptr, false},
        {"the user's own, in a shared folder", "home/.bashrc", "shared/mine", User, nullptr, false},
        {"root's, in a shared folder", "home/.bashrc", "shared/root", 0, nullptr, false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        for (const TWriter& Writer : Writers) {
            SCOPED_TRACE(Writer.Name);
            const std::string Planted = Path(Case.Link);
            if (!Link(Path(Case.To), Case.Link, Case.Owner)) {
                std::cout << "[ SKIPPED  ] " << Case.Name << ": lchown: " << std::strerror(errno)
                          << " (the test does not run as root)\n";
                fs::remove(Planted);
                break;
            }
            const std::string Target = Case.Written ? Path(Case.Written) : Planted;
            Put("source", "new");
            try {
                Writer.Write(Path("source"), Target);
                EXPECT_FALSE(Case.Refused) << "written through";
            } catch (const EInOutError& E) {
                EXPECT_TRUE(Case.Refused) << E.Message();
                EXPECT_EQ(E.Message(), Planted + " is a link of another user's, not followed");
                EXPECT_EQ(E.ErrorCode, EACCES);
            }
            EXPECT_EQ(TWriteEnd(Target).Problem().empty(), !Case.Refused);
            EXPECT_TRUE(fs::is_symlink(Planted));
            if (Case.Refused) {
                // An attachment saved, which is only ever a new file, is refused the same way.
                try {
                    AtomicWriteNewFile(Target, "new");
                    ADD_FAILURE() << "attachment written";
                } catch (const EInOutError& E) {
                    EXPECT_EQ(E.Message(), Planted + " is a link of another user's, not followed");
                }
                ExpectUsersFilesKept();
                EXPECT_EQ(Slurp(Path("source")), "new");
            } else {
                EXPECT_EQ(Slurp(Path(Case.To)), "new");
                Put(Case.To, "mine");
            }
            fs::remove(Planted);
        }
    }
}

// A chain is followed only as far as every link in it may be: the user's own link, in the user's
// own folder, to another user's link in a sticky folder is refused at that link.
TEST_F(WriteTargetLinksTest, EveryLinkOfAChainIsLookedAt) {
    if (!Link(Path("home/.bashrc"), "sticky/planted", OtherUser)) GTEST_SKIP() << "lchown needs root";
    ASSERT_TRUE(Link(Path("sticky/planted"), "own/mine", ::geteuid()));
    for (const TWriter& Writer : Writers) {
        SCOPED_TRACE(Writer.Name);
        Put("source", "new");
        try {
            Writer.Write(Path("source"), Path("own/mine"));
            ADD_FAILURE() << "written through";
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.Message(), Path("sticky/planted") + " is a link of another user's, not followed");
        }
        ExpectUsersFilesKept();
    }
}

// What was asked about is what is written: a link put where nothing was, or in a file's place, after
// the question is refused (the name and the user's files stay), by every writer; the name as it was
// asked about is written.
TEST_F(WriteTargetLinksTest, ALinkThatAppearsAfterTheQuestionIsRefused) {
    const struct {
        const char* Name;
        bool Existed;
    } Cases[] = {{"where nothing was", false}, {"in a file's place", true}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        for (const TWriter& Writer : Writers) {
            SCOPED_TRACE(Writer.Name);
            const std::string Target = Path("own/shot.png");
            fs::remove(Target);
            if (Case.Existed) Put("own/shot.png", "old");
            Put("source", "new");
            {
                const TAskedTarget Asked(Target, TWriteEnd(Target).Identity());
                fs::remove(Target);
                fs::create_symlink(Path("home/.bashrc"), Target);
                try {
                    Writer.Write(Path("source"), Target);
                    ADD_FAILURE() << "written through";
                } catch (const EInOutError& E) {
                    EXPECT_EQ(E.Message(), Target + " changed after you were asked. Nothing was written there.");
                    EXPECT_EQ(E.ErrorCode, EAGAIN);
                }
            }
            ExpectUsersFilesKept();
            EXPECT_TRUE(fs::is_symlink(Target));
            EXPECT_EQ(Slurp(Path("source")), "new");
            // Unchanged since the question, the name is written.
            fs::remove(Target);
            if (Case.Existed) Put("own/shot.png", "old");
            const TAskedTarget Asked(Target, TWriteEnd(Target).Identity());
            Writer.Write(Path("source"), Target);
            EXPECT_EQ(Slurp(Target), "new");
        }
    }
}

// The name is looked at once more just before the new file takes its place: a link or a file put
// there meanwhile (after the first look, before the rename) stays, with what it leads to, and the
// new file goes; every writer, a move too.
TEST_F(WriteTargetLinksTest, WhatAppearsJustBeforeTheRenameIsNotReplaced) {
    const std::string Target = Path("own/shot.png");
    const struct {
        const char* Name;
        bool Existed;
        std::function<void()> Plant;
        std::string Message;
    } Cases[] = {
        {"a link where nothing was", false, [&] { fs::create_symlink(Path("home/.bashrc"), Target); },
         Target + " is a link, not a file"},
        {"a link in the file's place", true,
         [&] { fs::remove(Target), fs::create_symlink(Path("home/.bashrc"), Target); }, Target + " is a link, not a file"},
        {"a file where nothing was", false, [&] { Put("own/shot.png", "theirs"); },
         Target + " changed while it was written. Nothing was written there."},
        // Made before the old one goes, so that it cannot be given the old one's number.
        {"another file in the file's place", true, [&] { Put("theirs", "theirs"), fs::rename(Path("theirs"), Target); },
         Target + " changed while it was written. Nothing was written there."},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        for (const TWriter& Writer : Writers) {
            SCOPED_TRACE(Writer.Name);
            fs::remove(Target);
            if (Case.Existed) Put("own/shot.png", "old");
            Put("source", "new");
            const size_t Entries = static_cast<size_t>(std::distance(fs::directory_iterator(Path("own")), {}));
            ReplaceSeam = [&](const std::string&) { Case.Plant(); };
            try {
                Writer.Write(Path("source"), Target);
                ADD_FAILURE() << "written";
            } catch (const EInOutError& E) {
                EXPECT_EQ(E.Message(), Case.Message);
            }
            ReplaceSeam = nullptr;
            ExpectUsersFilesKept();
            if (!fs::is_symlink(Target)) { EXPECT_EQ(Slurp(Target), "theirs"); }
            EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(Path("own")), {})),
                      Entries + (Case.Existed ? 0 : 1))
                << "the temporary was left";
            EXPECT_EQ(Slurp(Path("source")), "new");
        }
    }
}

// The links in front of the file are followed once more just before the new file takes its place:
// the user's own link in a folder others write, re-pointed meanwhile to another of the user's
// files, or (only as root, which can give it to another user) exchanged for another user's link,
// is refused by every writer (none of them asked); both files stay and the temporary goes.
TEST_F(WriteTargetLinksTest, ALinkChangedBeforeTheRenameIsRefused) {
    const std::string Named = Path("shared/link");
    const struct {
        const char* Name;
        uid_t Owner;
        std::string Message;
    } Cases[] = {
        {"re-pointed by the user", ::geteuid(), Named + " changed while it was written. Nothing was written there."},
        {"another user's", OtherUser, Named + " is a link of another user's, not followed"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        for (const TWriter& Writer : Writers) {
            SCOPED_TRACE(Writer.Name);
            Put("own/shot.png", "old");
            Put("source", "new");
            fs::remove(Named);
            ASSERT_TRUE(Link(Path("own/shot.png"), "shared/link", ::geteuid()));
            const size_t Entries = static_cast<size_t>(std::distance(fs::directory_iterator(Path("own")), {}));
            bool Planted = false;
            ReplaceSeam = [&](const std::string&) {
                fs::remove(Named);
                Planted = Link(Path("home/.ssh/authorized_keys"), "shared/link", Case.Owner);
            };
            try {
                Writer.Write(Path("source"), Named);
                ADD_FAILURE() << "written";
            } catch (const EInOutError& E) {
                if (Planted) { EXPECT_EQ(E.Message(), Case.Message); }
            }
            ReplaceSeam = nullptr;
            if (!Planted) {
                std::cout << "[ SKIPPED  ] another user's link: lchown needs root\n";
                break;
            }
            ExpectUsersFilesKept();
            EXPECT_EQ(Slurp(Path("own/shot.png")), "old");
            EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(Path("own")), {})), Entries)
                << "the temporary was left";
            EXPECT_EQ(Slurp(Path("source")), "new");
        }
    }
}

// A link is judged and read through one descriptor: another user who can write the folder exchanges
// the user's own link with one of theirs (RENAME_EXCHANGE) over and over while writes go through
// the user's link; each is written through the user's link or refused as the other's, and the file
// the other's link leads to never changes.
TEST_F(WriteTargetLinksTest, ALinkExchangedWhileItIsFollowedIsFollowedOnlyAsJudged) {
    if (!Link(Path("home/.bashrc"), "shared/theirs", OtherUser)) GTEST_SKIP() << "lchown needs root";
    Put("own/shot.png", "old");
    ASSERT_TRUE(Link(Path("own/shot.png"), "shared/mine", ::geteuid()));
    const std::string Mine = Path("shared/mine"), Theirs = Path("shared/theirs");
    if (::renameat2(AT_FDCWD, Mine.c_str(), AT_FDCWD, Theirs.c_str(), RENAME_EXCHANGE) != 0)
        GTEST_SKIP() << "RENAME_EXCHANGE: " << std::strerror(errno);
    std::atomic<bool> Stop{false};
    std::thread Exchanger([&] {
        while (!Stop.load(std::memory_order_relaxed))
            ::renameat2(AT_FDCWD, Mine.c_str(), AT_FDCWD, Theirs.c_str(), RENAME_EXCHANGE);
    });
    // Each write written is flushed, a refusal is not: the writes are bounded by count, the
    // attempts too (the exchanges may leave the user's link in place rarely).
    int Written = 0;
    for (int Attempt = 0; Attempt < 2000 && Written < 40 && Slurp(Path("home/.bashrc")) == "mine"; ++Attempt) try {
            AtomicWriteFile(Mine, "new");
            ++Written;
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.Message(), Mine + " is a link of another user's, not followed");
        }
    Stop = true;
    Exchanger.join();
    ExpectUsersFilesKept();
}

}  // namespace
