/*
 * Packs real files through Tdzactxctrl and checks the result from two sides: the outcome the
 * control reports and what Info-ZIP's unzip reads back from the archive. The item list, archive
 * path and handlers have to be set first, because SetActionDZ does the whole packing before it
 * returns and Outcome is read straight after. Changes that happen during a packing are staged
 * inside OnProgress, which is called while the archive is being written, so a test can swap a file
 * mid-run without a second thread. All files live in a scratch folder made afresh for each test.
 */
#include "platform/zip/ZipCtrl.h"

#include "rtl/FileUtils.h"

#include "ZipTestSupport.h"
#include "../../support/FedPipe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

using namespace ZipTest;

namespace {

// Keeps the inputs in one subfolder and the archive beside it, so that Outer normally holds two
// entries, "in" and "out.zip". Some tests count on this: a third entry means a temporary file was
// left behind.
class ZipCtrlTest : public TScratch {
protected:
    // The base has to run first, because it creates the folder and sets Outer. "other" gives the
    // tests a second folder, for equal bare names and for passing a folder as an item.
    void SetUp() override {
        TScratch::SetUp();
        In = Outer / "in";
        fs::create_directories(In / "other");
        Archive = (Outer / "out.zip").string();
    }

    // Packs Items into Archive with bare names and no folder entries, as the forms do.
    TZipOutcome Pack(const std::vector<std::string>& Items,
                     std::function<bool(const std::string&)> Confirm = {}) {
        Tdzactxctrl Ctrl;
        Ctrl.SetNoDirectoryEntriesFlag(true);
        Ctrl.SetNoDirectoryNamesFlag(true);
        Ctrl.SetItemList(Items);
        Ctrl.SetZIPFile(Archive);
        // With the default empty function the control has no one to ask, which is a case of its
        // own: an existing archive is then kept and reported.
        Ctrl.OnConfirmReplace = std::move(Confirm);
        // This call does the packing, so every setting above has to be in place before it.
        Ctrl.SetActionDZ(Tdzactxctrl::ActionAdd);
        return Ctrl.Outcome();
    }

    // The members Info-ZIP's unzip lists, in archive order.
    std::vector<std::string> Members() {
        std::istringstream Lines(RunTool({"unzip", "-Z1", Archive}));
        std::vector<std::string> Names;
        for (std::string Line; std::getline(Lines, Line);)
            Names.push_back(Line);
        return Names;
    }

    // Returns the path as a string, ready for the item list. The parent folder must exist already:
    // the stream behind WriteFile creates no folders and reports no failure.
    std::string Put(const fs::path& Path, const std::string& Data) {
        WriteFile(Path, Data);
        return Path.string();
    }

    fs::path In;
    std::string Archive;
};

TEST_F(ZipCtrlTest, NamesOfEveryKindRoundTripThroughInfoZip) {
    // Starts with a JPEG's opening bytes. The filler runs 0, 138, 25 and so on, and repeats every
    // 251 bytes, so deflate could shrink it well; finding it stored below therefore shows a
    // decision by kind of file, not data that would not compress.
    std::string Jpeg = "\xFF\xD8\xFF\xE0";
    for (int I = 0; I < 4000; ++I)
        Jpeg += static_cast<char>(I * 7919 % 251);
    // The position matters: Files, Items and Expected are matched by index, and items 5 and 6 are
    // the ones whose bare names clash with item 0. The last two share a folder and differ only in
    // case, so the scratch folder needs a case-sensitive file system.
    const std::vector<std::pair<std::string, std::string>> Files = {
        {"plain.txt", std::string(3000, 'p')},
        {"with blank.txt", "blank"},
        {"quote\"d 'single'.txt", "quotes"},
        {"Grüße Ünïcode.txt", "non-ASCII"},
        {"photo.JPG", Jpeg},
        {"other/plain.txt", "the same bare name"},
        {"other/PLAIN.TXT", "the same name in capitals"}};
    std::vector<std::string> Items;
    for (const auto& [Name, Data] : Files)
        Items.push_back(Put(In / Name, Data));

    const TZipOutcome Outcome = Pack(Items);
    ASSERT_TRUE(Outcome.Made);
    // Names are compared without regard to case, and the number goes before the extension.
    // plain.txt is taken, so the second becomes plain (2).txt; PLAIN.TXT then clashes with the
    // first, its (2) form clashes with the second, and it ends as PLAIN (3).TXT in its own
    // capitals.
    const std::vector<std::string> Expected = {"plain.txt",         "with blank.txt", "quote\"d 'single'.txt",
                                               "Grüße Ünïcode.txt", "photo.JPG",      "plain (2).txt",
                                               "PLAIN (3).TXT"};
    EXPECT_EQ(Outcome.Members, Expected);
    // A renamed member is listed as a problem although the archive is made, so a filled Problems
    // list does not by itself mean failure.
    EXPECT_EQ(Outcome.Problems,
              (std::vector<std::string>{Items[5] + ": stored as plain (2).txt, its name is taken",
                                        Items[6] + ": stored as PLAIN (3).TXT, its name is taken"}));
    EXPECT_EQ(Members(), Expected);
    // Starts at a value that is not success, so a tool that could not be started at all does not
    // pass as 0.
    int Status = -1;
    RunTool({"unzip", "-tq", Archive}, &Status);
    EXPECT_EQ(Status, 0);
    for (size_t I = 0; I < Files.size(); ++I)
        EXPECT_EQ(RunTool({"unzip", "-p", Archive, Expected[I]}), Files[I].second) << Expected[I];
    // The JPEG is stored as it is, the text deflated.
    std::istringstream Verbose(RunTool({"unzip", "-v", Archive}));
    int Checked = 0;
    for (std::string Line; std::getline(Verbose, Line);) {
        // The compared ending is ten characters, the blank included, so it matches the whole bare
        // name. The length test comes first to keep Line.size() - 10 from wrapping round on short
        // lines.
        if (Line.size() > 10 && Line.compare(Line.size() - 10, 10, " photo.JPG") == 0) {
            EXPECT_NE(Line.find(" Stored "), std::string::npos) << Line;
            ++Checked;
        } else if (Line.size() > 10 && Line.compare(Line.size() - 10, 10, " plain.txt") == 0) {
            EXPECT_NE(Line.find(" Defl:"), std::string::npos) << Line;
            ++Checked;
        }
    }
    // Without this count the test would pass if unzip's listing had neither line, since the checks
    // above would not have run.
    EXPECT_EQ(Checked, 2);
}

TEST_F(ZipCtrlTest, WithoutTheFlagsPathsAndFolderEntriesAreStored) {
    const std::string Item = Put(In / "other" / "a.txt", "a");
    Tdzactxctrl Ctrl;
    Ctrl.SetItemList({Item});
    Ctrl.SetZIPFile(Archive);
    Ctrl.SetActionDZ(Tdzactxctrl::ActionAdd);
    ASSERT_TRUE(Ctrl.Outcome().Made);
    std::vector<std::string> Expected;
    // Members are stored relative to the root, so the leading slash of the absolute path is
    // dropped.
    const std::string Relative = Item.substr(1);
    // Collects each parent folder, outermost first, with its closing slash, which is how a zip
    // marks a folder. For tmp/x/in/other/a.txt this gives tmp/, tmp/x/, tmp/x/in/ and
    // tmp/x/in/other/, and the file itself follows after the loop.
    for (size_t Slash = Relative.find('/'); Slash != std::string::npos; Slash = Relative.find('/', Slash + 1))
        Expected.push_back(Relative.substr(0, Slash + 1));
    Expected.push_back(Relative);
    EXPECT_EQ(Members(), Expected);
}

// A missing file, a folder, a named pipe and a link to a device are left out at once, each named;
// none holds the packing.
TEST_F(ZipCtrlTest, WhatIsNotAFileThatCanBeReadIsLeftOutAndReported) {
    const std::string Good = Put(In / "good.txt", "good");
    const std::string Missing = (In / "missing.txt").string();
    const std::string Pipe = (In / "pipe.jpg").string(), Zero = (In / "zero.jpg").string();
    // Nobody writes to this pipe, so a plain open for reading would block for good, and /dev/zero
    // never comes to an end. Packing that opened either before checking its kind would hang here
    // instead of failing.
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", Zero);
    // The good file comes last, so it is packed only if each refused item before it is passed
    // over. Problems must follow the same order as the items.
    const TZipOutcome Outcome = Pack({Missing, (In / "other").string(), Pipe, Zero, Good});
    ASSERT_TRUE(Outcome.Made);
    EXPECT_EQ(Outcome.Members, std::vector<std::string>{"good.txt"});
    EXPECT_EQ(Outcome.Problems, (std::vector<std::string>{Missing + " cannot be read: it does not exist",
                                                          (In / "other").string() + " is a folder, not a file",
                                                          Pipe + " is a named pipe, not a file",
                                                          Zero + " is a link to a device, not a file"}));
    EXPECT_EQ(Members(), std::vector<std::string>{"good.txt"});
}

// What happens to the archive's path: never deleted first, never one of the inputs or a folder,
// replaced only after the caller's Yes.
TEST_F(ZipCtrlTest, TheArchivePathIsReplacedOnlyWhenThatIsSafeAndAgreed) {
    // One row per state of the archive's path. What is more than a label: the loop picks the
    // set-up and the checks by comparing its text, so a reworded row has to be changed there too.
    struct TCase {
        const char* What;
        int Answer; // -1: no question handler; 0 no, 1 yes
        bool Made;
        const char* Problem; // the last line of Problems, after "<archive>: " (or "<archive>" for a kind)
    };
    const std::string Old = "an older archive";
    for (const TCase& C : {TCase{"new archive", -1, true, nullptr},
                           TCase{"existing, nobody asked", -1, false, "exists already, not replaced"},
                           TCase{"existing, answered no", 0, false, "exists already, not replaced"},
                           TCase{"existing, answered yes", 1, true, nullptr},
                           TCase{"existing, answered yes, nothing to pack", 1, false, "nothing to pack"},
                           TCase{"one of the inputs", 1, false, "is one of the files to pack"},
                           TCase{"a folder", 1, false, " is a folder, not a file"},
                           TCase{"a named pipe", 1, false, " is a named pipe, not a file"},
                           TCase{"a link to an archive, answered yes", 1, true, nullptr},
                           TCase{"another user's link in a sticky folder", 1, false, " is a link of another user's, not followed"}}) {
        const std::string What = C.What;
        SCOPED_TRACE(What);
        // The previous row may have left a folder, a pipe or a link under these names. remove_all
        // deletes a link itself, not what it leads to.
        fs::remove_all(Outer / "out.zip");
        fs::remove_all(Outer / "real.zip");
        Archive = (Outer / "out.zip").string();
        const std::string Item = Put(In / "a.txt", "a");
        std::vector<std::string> Items = {Item};
        if (What == "another user's link in a sticky folder") {
            fs::create_directories(Outer / "sticky");
            // Open to all with the sticky bit, the way a shared temporary folder is set up.
            fs::permissions(Outer / "sticky", fs::perms::all | fs::perms::sticky_bit);
            Archive = (Outer / "sticky" / "out.zip").string();
            fs::remove(Archive);
            WriteFile(Outer / "real.zip", Old);
            fs::create_symlink(Outer / "real.zip", Archive);
            // Nobody's: only root may give it away.
            if (::lchown(Archive.c_str(), 65534, 65534) != 0) {
                // Skips this row alone; the other rows have been or will be run without root.
                std::cout << "[ SKIPPED  ] " << What << ": lchown needs root\n";
                continue;
            }
        } else if (What == "a folder")
            fs::create_directories(Outer / "out.zip" / "inside");
        else if (What == "a named pipe")
            ASSERT_EQ(::mkfifo(Archive.c_str(), 0600), 0);
        else if (What == "one of the inputs")
            Archive = Item;
        else if (What == "a link to an archive, answered yes") {
            WriteFile(Outer / "real.zip", Old);
            // A relative target is resolved from the link's own folder, so this leads to real.zip
            // beside it.
            fs::create_symlink("real.zip", Archive);
        } else if (What != "new archive")
            WriteFile(Archive, Old);
        // With nothing left to pack the user must not be asked at all, which the count of
        // questions below checks.
        if (What == "existing, answered yes, nothing to pack") Items = {(In / "missing").string()};

        int Asked = 0;
        const TZipOutcome Outcome = Pack(
            Items, C.Answer < 0 ? std::function<bool(const std::string&)>() : [&](const std::string& Path) {
                EXPECT_EQ(Path, Archive);
                ++Asked;
                return C.Answer == 1;
            });
        EXPECT_EQ(Outcome.Made, C.Made);
        if (C.Problem) {
            ASSERT_FALSE(Outcome.Problems.empty());
            // A problem text that starts with a blank continues the sentence after the path, as in
            // "<archive> is a folder, not a file"; the others follow a colon, as in "<archive>:
            // nothing to pack".
            EXPECT_EQ(Outcome.Problems.back(), Archive + (C.Problem[0] == ' ' ? "" : ": ") + C.Problem);
        }
        // rfind with position 0 tests how the text begins. "another user's link" does not begin
        // with "a link", so that row expects no question: it is refused before anyone is asked.
        const bool Existed = What.rfind("existing", 0) == 0 || What.rfind("a link", 0) == 0;
        EXPECT_EQ(Asked, Existed && C.Answer >= 0 && What.find("nothing") == std::string::npos ? 1 : 0);
        if (C.Made) {
            EXPECT_EQ(Members(), std::vector<std::string>{"a.txt"});
        }
        if (What == "a folder") {
            EXPECT_TRUE(fs::is_directory(Outer / "out.zip" / "inside"));
        }
        if (What == "a named pipe") {
            EXPECT_TRUE(fs::is_fifo(Archive));
        }
        if (What == "one of the inputs") {
            EXPECT_EQ(ReadFile(Item), "a");
        }
        if (What.rfind("existing", 0) == 0 && !C.Made) {
            EXPECT_EQ(ReadFile(Archive), Old);
        }
        // The link itself stays in both link rows. When the packing is agreed, the new archive
        // lands in the file it leads to, so real.zip no longer holds the old text; another user's
        // link leaves real.zip untouched.
        if (What.find("link") != std::string::npos) {
            EXPECT_TRUE(fs::is_symlink(Archive));
            EXPECT_EQ(ReadFile(Outer / "real.zip") == Old, !C.Made);
        }
    }
}

// A named pipe put in the archive's place while the archive is written stays, and the new
// archive goes; so does a file put at a new archive's name.
TEST_F(ZipCtrlTest, WhatTakesTheArchivesNameWhileItIsWrittenIsNotReplaced) {
    const std::string Item = Put(In / "a.txt", "a");
    for (const bool Pipe : {true, false}) {
        SCOPED_TRACE(Pipe ? "a named pipe for the old archive" : "a file for no archive");
        fs::remove_all(Archive);
        if (Pipe) WriteFile(Archive, "an older archive");
        Tdzactxctrl Ctrl;
        Ctrl.SetItemList({Item});
        Ctrl.SetZIPFile(Archive);
        Ctrl.OnConfirmReplace = [](const std::string&) { return true; };
        bool Swapped = false;
        Ctrl.OnProgress = [&](double) {
            // exchange returns the earlier value, so the swap is done on the first progress call
            // and later calls return here.
            if (std::exchange(Swapped, true)) return;
            fs::remove(Archive);
            if (Pipe)
                ASSERT_EQ(::mkfifo(Archive.c_str(), 0600), 0);
            else
                WriteFile(Archive, "someone else's");
        };
        Ctrl.SetActionDZ(Tdzactxctrl::ActionAdd);
        // If OnProgress had not been called, nothing would have been swapped and the checks below
        // would prove nothing.
        ASSERT_TRUE(Swapped);
        EXPECT_FALSE(Ctrl.Outcome().Made);
        ASSERT_FALSE(Ctrl.Outcome().Problems.empty());
        EXPECT_EQ(Ctrl.Outcome().Problems.back(),
                  Archive + (Pipe ? " is a named pipe, not a file" : " changed while it was written. Nothing was written there."));
        if (Pipe)
            EXPECT_TRUE(fs::is_fifo(Archive));
        else
            EXPECT_EQ(ReadFile(Archive), "someone else's");
        // Counts direct children only: "in" and whatever now stands at the archive's name.
        EXPECT_EQ(std::distance(fs::directory_iterator(Outer), fs::directory_iterator()), 2) << "a temporary was left";
    }
}

// The archive replaces only what its caller asked the user about (TAskedTarget): another file put at
// its name after the question, before the packing or while the archive is written, stays, the new
// archive goes, and the user is told in the question's words; unchanged, the asked-about archive is
// replaced.
TEST_F(ZipCtrlTest, AnArchiveChangedAfterTheQuestionIsNotReplaced) {
    const std::string Item = Put(In / "a.txt", "a");
    // The new file is written beside the old one and then renamed over it. Both exist at once for
    // a moment, so they cannot share an inode number and the identity is sure to differ.
    const auto Swap = [&] { WriteFile(Outer / "theirs", "theirs"), fs::rename(Outer / "theirs", Archive); };
    for (const bool WhileWritten : {false, true}) {
        SCOPED_TRACE(WhileWritten ? "while the archive is written" : "before the packing");
        WriteFile(Archive, "an older archive");
        // Takes the identity the file has now, before any swap. Asked is not passed to Ctrl; it
        // stays in scope through SetActionDZ, and the refusal then speaks of the question.
        const TAskedTarget Asked(Archive, TWriteEnd(Archive).Identity());
        Tdzactxctrl Ctrl;
        Ctrl.SetItemList({Item});
        Ctrl.SetZIPFile(Archive);
        // Always agrees, so a refusal cannot come from the answer.
        Ctrl.OnConfirmReplace = [](const std::string&) { return true; };
        bool Swapped = false;
        if (WhileWritten)
            Ctrl.OnProgress = [&](double) {
                if (!std::exchange(Swapped, true)) Swap();
            };
        else
            Swap(), Swapped = true;
        Ctrl.SetActionDZ(Tdzactxctrl::ActionAdd);
        ASSERT_TRUE(Swapped);
        EXPECT_FALSE(Ctrl.Outcome().Made);
        ASSERT_FALSE(Ctrl.Outcome().Problems.empty());
        EXPECT_EQ(Ctrl.Outcome().Problems.back(), Archive + " changed after you were asked. Nothing was written there.");
        EXPECT_EQ(ReadFile(Archive), "theirs");
        EXPECT_EQ(std::distance(fs::directory_iterator(Outer), fs::directory_iterator()), 2) << "a temporary was left";
    }
    // The file left by the last round is asked about afresh and not touched afterwards, so this
    // time the replacement goes through.
    const TAskedTarget Asked(Archive, TWriteEnd(Archive).Identity());
    EXPECT_TRUE(Pack({Item}, [](const std::string&) { return true; }).Made);
    EXPECT_EQ(Members(), std::vector<std::string>{"a.txt"});
}

// A file to pack is read only when its name still leads to the file looked at: another file or
// a named pipe put at its name before the archive is written is refused by name, not read, and
// the archive it would have replaced stays as it was. (The other file is often given the deleted
// one's inode number.)
TEST_F(ZipCtrlTest, WhatAFilesNameLeadsToOnceLookedAtIsNotRead) {
    const std::string Old = "an older archive";
    for (const bool Pipe : {false, true}) {
        SCOPED_TRACE(Pipe ? "a named pipe" : "another file");
        WriteFile(Archive, Old);
        const std::string Item = Put(In / "a.txt", "the file looked at");
        // The pipe can be made only inside the callback, once the original file has given up its
        // name, but it has to outlive the callback; hence an optional declared out here.
        std::optional<TFedPipe> Fed;
        Tdzactxctrl Ctrl;
        Ctrl.SetNoDirectoryNamesFlag(true);
        Ctrl.SetItemList({Item});
        Ctrl.SetZIPFile(Archive);
        Ctrl.OnConfirmReplace = [](const std::string&) { return true; };
        bool Swapped = false;
        Ctrl.OnProgress = [&](double) {
            if (std::exchange(Swapped, true)) return;
            fs::remove(Item);
            if (Pipe)
                Fed.emplace(Item, "what the pipe gives");
            else
                WriteFile(Item, "another file");
        };
        Ctrl.SetActionDZ(Tdzactxctrl::ActionAdd);
        ASSERT_TRUE(Swapped);
        EXPECT_FALSE(Ctrl.Outcome().Made);
        // The whole list is compared: the refused item is named first, then the archive that was
        // not made because of it. Unlike an item refused at the first look, one that changes later
        // gives up the whole packing.
        EXPECT_EQ(
            Ctrl.Outcome().Problems,
            (std::vector<std::string>{Pipe ? Item + " is a named pipe, not a file"
                                           : Item + ": another file took its place after it was looked at",
                                      Archive + ": not made"}));
        EXPECT_EQ(ReadFile(Archive), Old);
        EXPECT_EQ(std::distance(fs::directory_iterator(Outer), fs::directory_iterator()), 2)
            << "a temporary was left";
        // The pipe is let go before its name is removed, so the next round starts with a free
        // name.
        Fed.reset();
        fs::remove(Item);
    }
}

// The files to pack are opened one at a time while the archive is written: a list of more files
// than the process may hold open is packed whole.
TEST_F(ZipCtrlTest, MoreFilesThanTheProcessMayHoldOpenArePacked) {
    std::vector<std::string> Items;
    for (int I = 0; I < 200; ++I)
        Items.push_back(Put(In / ("f" + std::to_string(I) + ".txt"), std::to_string(I)));
    rlimit Before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &Before), 0);
    // A failed ASSERT returns from the test at once, so the limit is put back by a destructor;
    // otherwise later tests in this process would run with 64 descriptors.
    struct TRestore {
        rlimit Limit;
        ~TRestore() { ::setrlimit(RLIMIT_NOFILE, &Limit); }
    } Restore{Before};
    // Only the soft limit is lowered. The hard limit stays as it was, which lets an ordinary user
    // raise the soft one again.
    rlimit Low = Before;
    Low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &Low), 0);
    const TZipOutcome Outcome = Pack(Items);
    ::setrlimit(RLIMIT_NOFILE, &Before);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Outcome.Problems.empty()) << Outcome.Problems.front();
    ASSERT_TRUE(Outcome.Made);
    EXPECT_EQ(Members().size(), Items.size());
    // Each file holds its own number, so reading the last one back also shows that names and
    // contents were not mixed up.
    EXPECT_EQ(RunTool({"unzip", "-p", Archive, "f199.txt"}), "199");
}

TEST_F(ZipCtrlTest, OtherActionsDoNothing) {
    Tdzactxctrl Ctrl;
    Ctrl.SetItemList({Put(In / "a.txt", "a")});
    Ctrl.SetZIPFile(Archive);
    // Everything else is set as for a real packing, so the action code alone decides that no
    // archive appears. Outcome can still be read and says that nothing was made.
    Ctrl.SetActionDZ(8);
    EXPECT_FALSE(fs::exists(Archive));
    EXPECT_FALSE(Ctrl.Outcome().Made);
}

} // namespace
