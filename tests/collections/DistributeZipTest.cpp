/*
 * Packs the form's distribution list into real zip archives on disk, and unpacks one the form
 * opens. The inputs are written below Dir and listed, the location field is set, and
 * ZipDistribution() starts the packing, which goes on after the call returns until Zipping drops.
 * Results are then read from the folder, from unzip, from the status line and from Boxes, which
 * holds the messages shown. Answers must be filled before the step that asks. OnBox and ZipStep
 * let a test step in while a message is handled or while the packing runs.
 */
#include "CollectionsTestSupport.h"

#include "collections/DistributionFeature.h"
#include "collections/DistributionState.h"
#include "rtl/OutcomeLines.h"
#include "rtl/Threads.h"
#include "ui/StdCtrls.h"

#include <iostream>
#include <sstream>
#include <utility>

#include <unistd.h>

namespace {

class DistributeZip : public TCollectionsTest {
protected:
    // Packs the list into Location and waits for the outcome.
    void Zip(const std::string& Location) {
        Main.Form->DSText1->SetText(Location);
        DistributionOf(*Main.Form).ZipDistribution();
        // CheckSynchronize() runs what the packing hands over to this thread, so a plain sleep in
        // its place could wait forever. If Zipping is already false, the loop ends at once.
        while (DistributionOf(*Main.Form).Zipping)
            CheckSynchronize(50);
    }
    // Name may hold folders: "in/sub/same.jpg" needs in/sub made first, because writing a file
    // makes no folders.
    std::string File(const std::string& Name, const std::string& Data) {
        ZipTest::fs::create_directories((Dir / Name).parent_path());
        ZipTest::WriteFile(Dir / Name, Data);
        return Path(Name);
    }
    // The members Info-ZIP's unzip lists, in archive order.
    static std::vector<std::string> Members(const std::string& Archive) {
        std::vector<std::string> Names;
        // With -Z1 unzip prints bare names, one to a line, so a member name holding a line break
        // would come back as two.
        std::istringstream Lines(ZipTest::RunTool({"unzip", "-Z1", Archive}));
        for (std::string Line; std::getline(Lines, Line);)
            Names.push_back(Line);
        return Names;
    }
};

TEST_F(DistributeZip, AnyNameRoundTripsThroughUnzip) {
    // Members are stored without their folders, so in/same.jpg and in/sub/same.jpg both want the
    // name same.jpg; the later one in the list becomes "same (2).jpg".
    const std::vector<std::pair<std::string, std::string>> Files = {
        {"in/a b.txt", "blank"},  {"in/q\"uote's.txt", "quotes"}, {"in/üñí.txt", "utf-8"},
        {"in/same.jpg", "first"}, {"in/sub/same.jpg", "second"},
    };
    std::vector<std::string> Paths;
    for (const auto& [Name, Data] : Files)
        Paths.push_back(File(Name, Data));
    List(Paths);
    Zip(Path("pack.zip"));
    // Runs parallel to Files: Expected[I] has to be the member made from Files[I], as the loop
    // below compares them by index.
    const std::vector<std::string> Expected = {"a b.txt", "q\"uote's.txt", "üñí.txt", "same.jpg",
                                               "same (2).jpg"};
    EXPECT_EQ(Members(Path("pack.zip")), Expected);
    // Reading the bytes back shows that "same (2).jpg" holds "second" and not "first" again. unzip
    // takes the member argument as a pattern, so a name with *, ? or [ would need escaping here.
    for (size_t I = 0; I < Expected.size(); ++I)
        EXPECT_EQ(ZipTest::RunTool({"unzip", "-p", Path("pack.zip"), Expected[I]}), Files[I].second)
            << Expected[I];
    EXPECT_EQ(Status(), "Zipped 5 Files into pack.zip");
    // The renamed member is told.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("same (2).jpg"), std::string::npos);
}

TEST_F(DistributeZip, ExistingArchiveIsReplacedOnlyAfterYes) {
    // Listed once for both rounds, so the Yes round also shows that a No leaves the list as it
    // was.
    List({File("a.txt", "new")});
    // The answer, whether the old archive stays, the status.
    const std::tuple<int, bool, const char*> Cases[] = {
        {IDNO, true, "Zip Cancelled: pack.zip Kept"},
        {IDYES, false, "Zipped 1 Files into pack.zip"},
    };
    // Yes has to come last: the Members() check after the loop needs a real archive, and after No
    // pack.zip is still plain text.
    for (const auto& [Answer, Kept, Expected] : Cases) {
        ZipTest::WriteFile(Dir / "pack.zip", "the user's own");
        Boxes.clear();
        Answers = {Answer};
        Zip(Path("pack.zip"));
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], Path("pack.zip") + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(ZipTest::ReadFile(Dir / "pack.zip") == "the user's own", Kept) << Answer;
        EXPECT_EQ(Status(), Expected);
    }
    EXPECT_EQ(Members(Path("pack.zip")), std::vector<std::string>{"a.txt"});
}

// An archive in a folder that does not exist: the folder is made after Yes, as a copy's is;
// after No nothing is made and nothing is packed.
TEST_F(DistributeZip, MissingFolderIsMadeOnlyAfterYes) {
    List({File("a.txt", "x")});
    const std::tuple<int, bool, const char*> Cases[] = {
        {IDNO, false, "Zip Unsuccessful"},
        {IDYES, true, "Zipped 1 Files into pack.zip"},
    };
    // No has to come first, while "new" is still missing; once Yes has made the folder there is
    // nothing left to ask.
    for (const auto& [Answer, Made, Expected] : Cases) {
        SCOPED_TRACE(Answer);
        Boxes.clear();
        Answers = {Answer};
        Zip(Path("new/deeper/pack.zip"));
        // Only the first message is pinned down, so a further one after it does not fail the test.
        ASSERT_GE(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].find("does not exist. Do You want to create it?"), std::string::npos) << Boxes[0];
        EXPECT_EQ(ZipTest::fs::exists(Dir / "new"), Made);
        EXPECT_EQ(ZipTest::fs::exists(Dir / "new/deeper/pack.zip"), Made);
        EXPECT_EQ(Status(), Expected);
    }
    EXPECT_EQ(Members(Path("new/deeper/pack.zip")), std::vector<std::string>{"a.txt"});
}

TEST_F(DistributeZip, FolderLocationTakesTheFirstFilesName) {
    ZipTest::fs::create_directories(Dir / "out");
    // The order matters: the first entry, IMG_0042.JPG, loses its extension and gives
    // out/IMG_0042.ZIP, which is also written back to the location field.
    List({File("IMG_0042.JPG", "x"), File("b.txt", "y")});
    Zip(Path("out") + "/");
    EXPECT_EQ(Main.Form->DSText1->Text(), Path("out") + "/IMG_0042.ZIP");
    EXPECT_EQ(Members(Path("out/IMG_0042.ZIP")), (std::vector<std::string>{"IMG_0042.JPG", "b.txt"}));
}

TEST_F(DistributeZip, ArchiveThatIsAnInputIsRefusedAndTold) {
    const std::string Input = File("data.zip", "not to be lost");
    List({File("a.txt", "a"), Input});
    // The Yes permits replacing, so the file survives because it is an input and not because the
    // user declined.
    Answers = {IDYES};
    Zip(Input);
    EXPECT_EQ(ZipTest::ReadFile(Input), "not to be lost");
    EXPECT_EQ(Status(), "Zip Unsuccessful");
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_NE(Boxes[1].find("No archive was made:"), std::string::npos);
}

TEST_F(DistributeZip, OpenedArchiveUnpacksBesideItKeepingTheUsersFiles) {
    // The folder name ends at the first dot: pics.2024.zip gives "pics", not "pics.2024". As
    // "pics" is taken, the files go to "pics (2)", and b.txt is not mixed into the user's folder
    // either.
    ZipTest::MakeArchive(Dir / "pics.2024.zip", {{"a.txt", "from the archive"}, {"b.txt", "b"}});
    ZipTest::fs::create_directories(Dir / "pics");
    ZipTest::WriteFile(Dir / "pics" / "a.txt", "the user's own");
    Answers = {IDYES};
    Main.Form->OpenFile(Path("pics.2024.zip"));
    ASSERT_FALSE(Boxes.empty());
    EXPECT_EQ(Boxes[0], "Do You want to UnZip the File - " + Path("pics.2024.zip") + "?");
    EXPECT_EQ(ZipTest::ReadFile(Dir / "pics" / "a.txt"), "the user's own");
    EXPECT_EQ(ZipTest::Listing(Dir / "pics"), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(ZipTest::Listing(Dir / "pics (2)"), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(ZipTest::ReadFile(Dir / "pics (2)" / "a.txt"), "from the archive");
}

// The archive replaces only what the user was asked about: the archive exchanged after the Yes for
// another file or a link (the user's own, to another file; or, only as root, which can give it
// away, another user's in a folder others write), before the packing or while it packs, stays as it
// is with what it leads to, no archive is made, and the user is told in the rule's words.
TEST_F(DistributeZip, AnArchiveExchangedAfterTheQuestionIsKept) {
    ZipTest::fs::create_directories(Dir / "shared");
    // Set explicitly, because the umask can take write permission away from a newly made folder.
    ZipTest::fs::permissions(Dir / "shared", ZipTest::fs::perms::all);
    const std::string Archive = Path("shared/pack.zip"), Mine = Path("mine");
    const std::string Changed = Archive + " changed after you were asked. Nothing was written there.";
    // The rename puts the other file in place in one step, so at no moment is the archive's name
    // free.
    const auto OtherFile = [&] {
        ZipTest::WriteFile(Dir / "shared" / "theirs", "theirs");
        ZipTest::fs::rename(Dir / "shared" / "theirs", Archive);
    };
    // False when the link cannot be given to Owner (not running as root).
    const auto Link = [&](uid_t Owner) {
        ZipTest::fs::remove(Archive);
        ZipTest::fs::create_symlink(Mine, Archive);
        // lchown changes the link itself, where chown would change the file it leads to.
        return Owner == ::geteuid() || ::lchown(Archive.c_str(), Owner, Owner) == 0;
    };
    const struct {
        const char* Name;
        bool WhilePacking;
        std::function<bool()> Exchange;
        std::string Told;
    } Cases[] = {
        {"another file", false, [&] { return OtherFile(), true; }, Changed},
        {"the user's own link to another file", false, [&] { return Link(::geteuid()); }, Changed},
        {"another user's link", false, [&] { return Link(65534); }, Archive + " is a link of another user's, not followed"},
        {"another file while it packs", true, [&] { return OtherFile(), true; }, Changed},
    };
    List({File("a.txt", "new")});
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The round before may have left a link here, and writing through it would put "asked"
        // into mine instead of making a new archive.
        ZipTest::fs::remove(Archive);
        ZipTest::WriteFile(Dir / "shared" / "pack.zip", "asked");
        ZipTest::WriteFile(Dir / "mine", "mine");
        bool Exchanged = false, Given = true;
        const auto Exchange = [&] {
            // A hook can be called more than once, for instance by the message that tells of the
            // failure; only the first call makes the exchange.
            if (!std::exchange(Exchanged, true)) Given = Case.Exchange();
        };
        OnBox = Case.WhilePacking ? std::function<void()>() : Exchange;
        DistributionOf(*Main.Form).Distribution->ZipStep = Case.WhilePacking ? std::function<void()>(Exchange) : nullptr;
        Boxes.clear();
        Answers = {IDYES};
        Zip(Archive);
        // Both hooks refer to this round's local variables and must be gone before the round ends.
        // Zip() has waited for the packing, so clearing them here is not too early.
        OnBox = nullptr;
        DistributionOf(*Main.Form).Distribution->ZipStep = nullptr;
        ASSERT_TRUE(Exchanged);
        if (!Given) {
            std::cout << "[ SKIPPED  ] " << Case.Name << ": lchown needs root\n";
            continue;
        }
        EXPECT_EQ(Status(), "Zip Unsuccessful");
        ASSERT_EQ(Boxes.size(), 2u);
        EXPECT_EQ(Boxes[0], Archive + " already exists.\nDo you want to replace it?");
        // The expected text goes through ShownLine() too, since a long path is shown shortened in
        // the message.
        EXPECT_NE(Boxes[1].find(ShownLine(Case.Told)), std::string::npos) << Boxes[1];
        EXPECT_EQ(ZipTest::ReadFile(Dir / "mine"), "mine");
        // A link is left out because reading through it gives mine, which is checked just above.
        if (!ZipTest::fs::is_symlink(Archive)) { EXPECT_EQ(ZipTest::ReadFile(Dir / "shared" / "pack.zip"), "theirs"); }
        // The one entry allowed is the archive's own name, be it file or link; a leftover
        // temporary would make it two.
        EXPECT_EQ(std::distance(ZipTest::fs::directory_iterator(Dir / "shared"), {}), 1) << "a temporary was left";
    }
}

TEST_F(DistributeZip, FormClosedWhilePackingWaitsForTheArchive) {
    List({File("a.txt", std::string(1 << 20, 'a')), File("b.txt", "b")});
    Main.Form->DSText1->SetText(Path("pack.zip"));
    DistributionOf(*Main.Form).ZipDistribution();
    // Zip() would wait for the end first, so the packing is started by hand and the form destroyed
    // right after. The archive is read with no further wait, so it must be complete once the form
    // is gone.
    Main.Form.reset();
    // Runs whatever is still queued for this thread, so that a late call into the destroyed form
    // would show up here.
    CheckSynchronize();
    EXPECT_EQ(Members(Path("pack.zip")), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(DistributeZip, CancelStopsThePackingAndLeavesNoArchive) {
    // Packing is held at its first step, with its progress shown; Cancel stops it there. An old
    // archive the user allowed to be replaced stays as it was.
    for (const bool OldArchive : {false, true}) {
        SCOPED_TRACE(OldArchive);
        ZipTest::fs::remove_all(Dir / "in");
        List({File("in/a.bin", std::string(8 << 20, 'a')), File("in/b.txt", "b")});
        if (OldArchive) ZipTest::WriteFile(Dir / "in" / "pack.zip", "the user's own");
        CollectionsTest::TGate Gate;
        // The hook refers to this round's Gate, so it is cleared at the end of the round, before
        // the gate goes.
        DistributionOf(*Main.Form).Distribution->ZipStep = [&Gate] { Gate.Enter(); };
        Boxes.clear();
        Answers = {IDYES};
        Main.Form->DSText1->SetText(Path("in/pack.zip"));
        DistributionOf(*Main.Form).ZipDistribution();
        // From here the packing stands still inside its first step, which is why the status can be
        // compared with exactly 0%.
        Gate.WaitInside();
        while (Status().find('%') == std::string::npos) CheckSynchronize(50);
        EXPECT_EQ(Status(), "Zipping 2 Files: 0%");
        // Cancel comes before the release; the other way round, the packing could finish before it
        // saw the request.
        Main.Form->DSCancelBtn->Click();
        Gate.Release();
        while (DistributionOf(*Main.Form).Zipping)
            CheckSynchronize(50);
        EXPECT_EQ(Status(), "Zip Cancelled: No Archive Made");
        EXPECT_EQ(Boxes.size(), OldArchive ? 1u : 0u);  // the question about the old archive only
        // Nothing but the inputs (and the old archive, whole) is left in the folder.
        std::vector<std::string> Expected = {"a.bin", "b.txt"};
        if (OldArchive) Expected.push_back("pack.zip");
        EXPECT_EQ(ZipTest::Listing(Dir / "in"), Expected);
        if (OldArchive) {
            EXPECT_EQ(ZipTest::ReadFile(Dir / "in" / "pack.zip"), "the user's own");
        }
        DistributionOf(*Main.Form).Distribution->ZipStep = nullptr;
    }
}

} // namespace
