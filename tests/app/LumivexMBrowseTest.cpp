/*
 * Drives folder browsing on the main form by calling its event handlers directly, then reads back
 * what the list, the combo, the history boxes and the global filter settings hold. A folder change
 * made through the shell list is recorded in two list boxes, and the back, forward and scroll
 * commands move through those records. A filter choice ends in the list's mask and in FilterIndex
 * and FilterPattern, which live outside the form. Tests that expect a message box catch it with a
 * hook that answers OK.
 */
#include "MainFormSupport.h"

#include "buttons/KitSpeedButton.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellLocator.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The composed form with its filter tables and combo filled as the first showing fills them,
// and a few real folders to browse.
struct BrowseFixture : ::testing::Test {
    TMainFormFixture F;
    QTemporaryDir Root;
    // Members are initialised in declaration order, so Form has to stay below F, whose form it
    // points to without owning it.
    TLumivex1* Form = F.Form.get();

    void SetUp() override {
        Form->FillExtTables();
        for (int N = 0; N < FilterCount; ++N) Form->CMBFILTER->Items()->Add(Form->FilterCaption(N));
        for (const char* Name : {"a", "b", "c", "Trip - Rome"}) QDir(Root.path()).mkpath(Name);
        // This flag is a global and outlives the fixture, so it is switched off here for each
        // test.
        AutoAddToSlideShow = false;
    }
    std::string Folder(const char* Name) const { return Root.filePath(Name).toStdString(); }
    // Shows Path in the shell list, as the tree or the combo would; the list reports the change.
    void Visit(const std::string& Path) { Form->NavShList1->Folder()->SetPathName(Path); }
    std::string Shown() const { return Form->NavShList1->Folder()->GetPathName(); }
};

TEST_F(BrowseFixture, FilterChoicesSetTheListsMask) {
    // Cleared first, so that the true expected below can only come from the filter handler.
    Form->ThumbsStale = false;
    Form->CMBFILTER->SetItemIndex(2);
    Form->CMBFILTERClick(Form->CMBFILTER);
    EXPECT_EQ(Form->NavShList1->FileFilter(), Form->FilterPattern(2));
    EXPECT_EQ(FilterIndex, 2);
    EXPECT_EQ(FilterPattern, Form->FilterPattern(2));
    EXPECT_TRUE(Form->ThumbsStale);

    // The buttons: pictures, videos, music, sounds, text, zip, all.
    const std::pair<TKitSpeedButton*, int32_t> Buttons[] = {{Form->FPictBtn, 31}, {Form->FVideoBtn, 28},
                                                            {Form->FMusicBtn, 29}, {Form->FSoundBtn, 26},
                                                            {Form->FTextBtn, 34}, {Form->FZipBtn, 36},
                                                            {Form->FAllBtn, 37}};
    // Switched on to show that changing the filter through a button does not end the auto-add
    // mode.
    AutoAddToSlideShow = true;
    for (const auto& [Button, N] : Buttons) {
        SCOPED_TRACE(N);
        Button->OnClick(Button);
        EXPECT_EQ(Form->CMBFILTER->ItemIndex(), N);
        EXPECT_EQ(Form->NavShList1->FileFilter(), Form->FilterPattern(N));
        EXPECT_EQ(FilterIndex, N);
        EXPECT_TRUE(AutoAddToSlideShow);
    }
    AutoAddToSlideShow = false;
}

TEST_F(BrowseFixture, ATypedFilterGoesToTheListOnEnter) {
    Form->CMBFILTER->SetText("*.JPG;*.PNG");
    WORD Other = 'A';
    Form->CMBFILTERKeyDown(Form->CMBFILTER, Other, {});
    EXPECT_NE(Form->NavShList1->FileFilter(), "*.JPG;*.PNG");
    WORD Enter = 13;
    Form->CMBFILTERKeyDown(Form->CMBFILTER, Enter, {});
    EXPECT_EQ(Form->NavShList1->FileFilter(), "*.JPG;*.PNG");
    // A typed mask matches no combo entry, so the index is -1 and FilterPattern alone carries the
    // filter.
    EXPECT_EQ(FilterIndex, -1);
    EXPECT_EQ(FilterPattern, "*.JPG;*.PNG");
    // A blank text keeps the list's mask but still counts as typed.
    Form->CMBFILTER->SetText("   ");
    Form->CMBFILTERKeyDown(Form->CMBFILTER, Enter, {});
    EXPECT_EQ(Form->NavShList1->FileFilter(), "*.JPG;*.PNG");
    EXPECT_EQ(FilterPattern, "   ");
}

TEST_F(BrowseFixture, VisitedFoldersGoBackAndForwardWithinTheirEnds) {
    // The distinct list becomes a, b, c and the visit list a, b, a, c, with the selection on the
    // last visit, index 3.
    for (const char* Name : {"a", "b", "a", "c"}) Visit(Folder(Name));
    ASSERT_EQ(Form->ListBox3->Count(), 3);  // distinct, in first-visit order
    ASSERT_EQ(Form->ListBox4->Count(), 4);  // every visit
    EXPECT_EQ(Form->ListBox4->ItemIndex(), 3);

    Form->Forward1Click(nullptr);  // at the newest: nothing
    EXPECT_EQ(Shown(), Folder("c"));
    Form->Back1Click(nullptr);
    EXPECT_EQ(Shown(), Folder("a"));
    // The first step back went from index 3 to 2. These three go to 1, to 0, and then stay at 0.
    // Folder a sits at both 2 and 0, so the index is checked as well as the folder.
    Form->Back1Click(nullptr);
    Form->Back1Click(nullptr);
    Form->Back1Click(nullptr);
    EXPECT_EQ(Shown(), Folder("a"));
    EXPECT_EQ(Form->ListBox4->ItemIndex(), 0);
    // From index 0 this reaches index 1, folder b, which shows that going back kept the later
    // visits.
    Form->Forward1Click(nullptr);
    EXPECT_EQ(Shown(), Folder("b"));
}

TEST_F(BrowseFixture, ScrollBackWalksTheDistinctFoldersAndWraps) {
    std::vector<std::string> Told;
    SetMessageBoxHook([&](const TMessageBoxRequest& Request) {
        Told.push_back(Request.Text);
        return IDOK;
    });
    Visit(Folder("a"));
    Form->ScrollBtnClick(nullptr);  // one folder: nothing to go back to, and the user is told
    EXPECT_EQ(Shown(), Folder("a"));
    ASSERT_EQ(Told.size(), 1u);
    EXPECT_NE(Told[0].find("No Earlier Folder"), std::string::npos) << Told[0];
    // The hook holds a reference to the local Told, so it must not outlive this test.
    SetMessageBoxHook(nullptr);
    Visit(Folder("b"));
    Visit(Folder("c"));
    // Each click steps down before it shows a folder: from c at index 2 to b at 1, then to a at 0,
    // where the selection jumps back to 2. The third click therefore shows b again, not c.
    Form->ScrollBtnClick(nullptr);
    EXPECT_EQ(Shown(), Folder("b"));
    Form->ScrollBtnClick(nullptr);
    EXPECT_EQ(Shown(), Folder("a"));
    EXPECT_EQ(Form->ListBox3->ItemIndex(), 2);  // wrapped: the next click starts from the end
    Form->ScrollBtnClick(nullptr);
    EXPECT_EQ(Shown(), Folder("b"));
}

TEST_F(BrowseFixture, QuickFolderButtonKeepsAFolderWithADashWhole) {
    // An entry reads folder, filter caption, filter index, joined by " - ". This folder's own name
    // holds that separator, so the two last fields have to be split off from the right.
    Form->ListBox2->Items()->Add(Folder("Trip - Rome") + " - BMP Formats - 2");
    Form->ListBox2->Items()->Add("no separator");
    Form->ListBox2->Items()->Add(Folder("b") + " - *.X - 99");
    Form->FldrBtnClick(nullptr);
    EXPECT_EQ(Shown(), Folder("Trip - Rome"));
    EXPECT_EQ(Form->CMBFILTER->ItemIndex(), 2);
    EXPECT_EQ(Form->NavShList1->FileFilter(), Form->FilterPattern(2));
    // The click used entry 0 and left the selection on entry 1, the one the next click tries.
    EXPECT_EQ(Form->ListBox2->ItemIndex(), 1);
    Form->FldrBtnClick(nullptr);  // skipped: the selection stays
    EXPECT_EQ(Form->ListBox2->ItemIndex(), 1);
}

TEST_F(BrowseFixture, EmptyQuickFolderListSaysSoUnderTheApplicationsTitle) {
    const std::string OldTitle = Application->Title();
    Application->SetTitle("Quick Folder Title");
    // Within this test the local Shown hides the fixture's method of the same name.
    std::vector<TMessageBoxRequest> Shown;
    SetMessageBoxHook([&](const TMessageBoxRequest& Request) {
        Shown.push_back(Request);
        return IDOK;
    });
    Form->FldrBtnClick(nullptr);
    // Hook and title are put back before the assertion, because a failed ASSERT leaves the test at
    // once and would skip them.
    SetMessageBoxHook(nullptr);
    Application->SetTitle(OldTitle);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Text, "Folder List Empty - Use Set Folder List on the Utilities Menu.");
    EXPECT_EQ(Shown[0].Caption, "Quick Folder Title");
}

TEST_F(BrowseFixture, TheSelectedFileIsTakenByItsPathNotItsCaption) {
    QFile File(Root.filePath("a/photo.JPG"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.close();
    Form->Show();
    QCoreApplication::processEvents();
    Visit(Folder("a"));
    // The list may fill only while events are processed, so this polls until an item appears,
    // giving up after 50 rounds.
    for (int Round = 0; Round < 50 && Form->NavShList1->Items()->Count() == 0; ++Round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(Form->NavShList1->Items()->Count(), 1);
    TListItem* Item = Form->NavShList1->Items()->Item(0);
    Item->SetCaption("Holiday picture");  // a caption that is no file name
    const std::string Path = Folder("a") + "/photo.JPG";

    Form->NavShList1SelectItem(Form->NavShList1, Item, true);
    EXPECT_EQ(Form->CurrentFile, Path);
    EXPECT_EQ(Form->ShellItemIndex, Item->Index());
    // Emptied again so that the change handler has to set the path itself, not inherit it from the
    // selection above.
    Form->CurrentFile.clear();
    Form->NavShList1Change(Form->NavShList1, Item, ctText);
    EXPECT_EQ(Form->CurrentFile, Path);

    // An auto-add mode takes the selection instead of the current file.
    Form->CurrentFile.clear();
    AutoAddToOrganizer = true;
    Form->NavShList1SelectItem(Form->NavShList1, Item, true);
    // Reset right after the call, since this global would otherwise carry over into later tests.
    AutoAddToOrganizer = false;
    EXPECT_EQ(Form->CurrentFile, "");
    EXPECT_EQ(Form->AutoAddLastPath, Path);
}

}  // namespace
