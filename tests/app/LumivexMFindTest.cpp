// Finding files. The walk: each folder holding a match shown once, in walk order, a plain name
// at every file of that name, the end of the walk reported and followed by a fresh walk, a stop
// keeping the place. The main window: Find and Find Next land the file list on one folder
// holding a match after another, with the filter of the choice; one search at a time however
// fast the presses come, a stop restoring the buttons; Cancel or a blank pattern start nothing.
#include "GlyphSupport.h"
#include "MainFormSupport.h"

#include "app/FindFile.h"
#include "app/FindThrd.h"
#include "app/Globals.h"
#include "app/LumivexMParts.h"
#include "app/ThumbWalk.h"
#include "imaging/PixImgList.h"
#include "rtl/Threads.h"
#include "shell/DcFileFinder.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "shell/UNavShellLocator.h"
#include "styled/StyPageControl.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Application.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"
#include "ui/Ocx3D.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrls.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsPushButton.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Holds every search thread at the finder's first progress report until released (or, should a
// fault leave nobody to release it, for ten seconds), counting the threads that came and how many
// were inside at once.
struct TGate {
    std::mutex Lock;
    std::condition_variable Opened;
    bool Released = false;
    int Inside = 0;
    int MostInside = 0;
    int Searches = 0;  // threads that came (an ended thread's id may come again)

    void Enter() {
        thread_local bool Counted = false;
        std::unique_lock Guard(Lock);
        if (!Counted) ++Searches;
        Counted = true;
        MostInside = std::max(MostInside, ++Inside);
        Opened.wait_for(Guard, std::chrono::seconds(10), [this] { return Released; });
        --Inside;
    }
    void Release() {
        std::lock_guard Guard(Lock);
        Released = true;
        Opened.notify_all();
    }
    bool AnyInside() {
        std::lock_guard Guard(Lock);
        return Inside > 0;
    }
};

struct FindFixture : ::testing::Test {
    TGate Gate;  // outlives the form, whose searches may wait in it
    TMainFormFixture F;
    TLumivex1* Form = F.Form.get();
    std::unique_ptr<TFindFile1> Dialog{FindFile1 = new TFindFile1(nullptr)};
    QTemporaryDir Root;
    std::vector<TMessageBoxRequest> Boxes;

    void SetUp() override {
        Form->FillExtTables();
        for (int N = 0; N < FilterCount; ++N) Form->CMBFILTER->Items()->Add(Form->FilterCaption(N));
        for (const char* File : {"a/x.jpg", "a/sub/y.JPG", "b/notes.txt", "c/d/z.jpg", "e/shot.bmp"}) {
            const QString Path = Root.filePath(File);
            QDir().mkpath(QFileInfo(Path).path());
            QFile(Path).open(QIODevice::WriteOnly);
        }
        Form->FindRootFolder = Root.path().toStdString();
        // The list settles on its first folder before it is sent to one of the tree's.
        QCoreApplication::processEvents();
        Form->NavShList1->Folder()->SetPathName(Folder("b"));
        QCoreApplication::processEvents();
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            return IDOK;
        });
    }
    void TearDown() override {
        Gate.Release();
        WaitForEnd();
        SetMessageBoxHook(nullptr);
        FindFile1 = nullptr;
    }

    std::string Folder(const char* Name) const { return Root.filePath(Name).toStdString(); }
    std::string Shown() const { return Form->NavShList1->Folder()->GetPathName(); }
    void HoldSearches() {
        Form->DcWildFileFinder1->OnProgress = [this](TObject*) { Gate.Enter(); };
    }
    // Presses Find; once the dialog shows, Choice is taken (with Text typed) and OK pressed,
    // or Cancel when Choice is 0. A dialog that stays open after OK is cancelled.
    void Find(int32_t Choice, const char* Text = "") {
        QTimer::singleShot(0, [this, Choice, Text] {
            if (Choice == 0) return Dialog->CancelBtn->Click();
            Dialog->RDFIND[Choice - 1]->SetValue(1);
            Dialog->Text1->SetText(Text);
            Dialog->OKBtn1->Click();
            if (Dialog->ModalResult() == mrNone) Dialog->CancelBtn->Click();
        });
        Form->TFindBtn->Click();
    }
    // Runs the main thread's queued calls until Done holds, for at most ten seconds.
    template <class F> static bool RunQueuedCallsUntil(F Done) {
        for (int I = 0; I < 500 && !Done(); ++I) CheckSynchronize(20);
        return Done();
    }
    // Until the search's end notice has been handled.
    void WaitForEnd() { RunQueuedCallsUntil([] { return !Globals().SearchRunning; }); }
    // Until a search waits in the gate.
    bool WaitForHeldSearch() { return RunQueuedCallsUntil([this] { return Gate.AnyInside(); }); }
    bool FindGlyphIs(const char* File) const { return GlyphIs(Form->TFindBtn->Glyph(), File); }
};

TEST_F(FindFixture, FindAndNextLandOnOneFolderHoldingAMatchAfterAnother) {
    // Next with no search before looks for JPEG files.
    std::set<std::string> Visited;
    for (int I = 0; I < 3; ++I) {
        MenuItem(Form, "FindNext1")->Click();
        EXPECT_TRUE(Globals().SearchRunning);
        WaitForEnd();
        Visited.insert(Shown());
        EXPECT_EQ(Form->NavShTree1->Folder()->GetPathName(), Shown());
        EXPECT_EQ(Form->CMBFILTER->ItemIndex(), 0);
        EXPECT_EQ(Form->NavShList1->FileFilter(), Form->FilterPattern(0));
        EXPECT_EQ(Form->Caption(), Form->MessageCaption + "  -  " + Shown());
    }
    EXPECT_EQ(Visited, (std::set<std::string>{Folder("a"), Folder("a/sub"), Folder("c/d")}));
    EXPECT_TRUE(Boxes.empty());
    // The walk is through: the user hears so and the list stays.
    const std::string Last = Shown();
    Form->TFindNextBtn->Click();
    WaitForEnd();
    EXPECT_EQ(Shown(), Last);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find("*.JPG"), std::string::npos);

    // A typed pattern shows itself under "All Files"; Start from Beginning walks from the root again.
    Find(34, " *.BMP ");
    WaitForEnd();
    EXPECT_EQ(Shown(), Folder("e"));
    EXPECT_EQ(Form->NavShList1->FileFilter(), "*.BMP");
    EXPECT_EQ(Form->CMBFILTER->ItemIndex(), FilterCount - 1);
    Dialog->CHKBEGINFOLDER->SetValue(1);
    Find(34, "*.bmp");
    WaitForEnd();
    EXPECT_EQ(Shown(), Folder("e"));
    EXPECT_EQ(Boxes.size(), 1u);
}

TEST_F(FindFixture, ThreeFastPressesRunOneSearchAndTheStopRestoresTheButtons) {
    HoldSearches();
    const std::string Before = Shown();
    Find(34, "*.XYZ");
    // Running from the moment it starts, so the next press stops it rather than starting another.
    EXPECT_TRUE(Globals().SearchRunning);
    EXPECT_TRUE(FindGlyphIs("Stop.bmp"));
    EXPECT_FALSE(Form->TFindNextBtn->Enabled());
    // The presses come while it walks (stopped before its first report, it would never come in).
    ASSERT_TRUE(WaitForHeldSearch());
    MenuItem(Form, "FindNext1")->Click();
    MenuItem(Form, "FindNext1")->Click();
    // Stopping waits for the search's own end.
    EXPECT_TRUE(Globals().SearchRunning);
    Gate.Release();
    WaitForEnd();
    EXPECT_FALSE(Globals().SearchRunning);
    EXPECT_EQ(Gate.MostInside, 1);
    EXPECT_EQ(Gate.Searches, 1);
    EXPECT_TRUE(FindGlyphIs("search16_h.bmp"));
    EXPECT_TRUE(Form->TFindNextBtn->Enabled());
    EXPECT_EQ(Shown(), Before);
    EXPECT_TRUE(Boxes.empty());
}

// The Find button shows Stop while a search runs: a press stops it at once, the dialog unseen.
TEST_F(FindFixture, FindPressedDuringASearchStopsItWithoutTheDialog) {
    HoldSearches();
    const std::string Before = Shown();
    Find(34, "*.XYZ");
    ASSERT_TRUE(WaitForHeldSearch());
    bool DialogShown = false;
    QTimer::singleShot(0, [this, &DialogShown] {
        DialogShown = Dialog->Visible();
        if (DialogShown) Dialog->CancelBtn->Click();
    });
    Form->TFindBtn->Click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(DialogShown);
    Gate.Release();
    WaitForEnd();
    EXPECT_EQ(Gate.Searches, 1);
    EXPECT_TRUE(FindGlyphIs("search16_h.bmp"));
    EXPECT_EQ(Shown(), Before);
    EXPECT_TRUE(Boxes.empty());
}

// The ThumbNails page in front follows the folder Find shows: its thumbnails are that folder's,
// also when the walk of the folder before is still running.
TEST_F(FindFixture, TheThumbNailsPageInFrontFollowsTheFolderFindShows) {
    Globals().ThumbBits = 24;
    QImage Picture(32, 24, QImage::Format_RGB32);
    Picture.fill(Qt::green);
    ASSERT_TRUE(Picture.save(Root.filePath("e/shot.bmp"), "BMP"));
    for (const char* File : {"b/old1.jpg", "b/old2.jpg"})
        ASSERT_TRUE(Picture.save(Root.filePath(File), "JPG"));
    const auto Captions = [this] {
        std::vector<std::string> Shown;
        for (int32_t I = 0; I < Form->ImagList1->Count(); ++I)
            Shown.push_back(Form->ImagList1->Item(I)->Text());
        return Shown;
    };
    const auto FinishThumbs = [] { return RunQueuedCallsUntil([] { return !ThumbBrowsing; }); };
    Dialog->CHKBEGINFOLDER->SetValue(1);
    for (const bool StillWalking : {false, true}) {
        SCOPED_TRACE(StillWalking ? "the walk before still runs" : "the walk before ended");
        Form->CMBFILTER->SetItemIndex(0);
        Form->NavShList1->Folder()->SetPathName(Folder("b"));
        Form->ThumbBtn2Click(nullptr);
        ASSERT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet2);
        if (StillWalking) {
            // The walk's end never reaches the form: to it, the walk runs on.
            Form->ThumbWalk->OnPatternDone = [](int32_t) {};
        } else {
            ASSERT_TRUE(FinishThumbs());
            ASSERT_EQ(Captions(), (std::vector<std::string>{"old1.jpg", "old2.jpg"}));
        }
        Find(34, "*.BMP");
        WaitForEnd();
        ASSERT_EQ(Shown(), Folder("e"));
        ASSERT_TRUE(FinishThumbs());
        EXPECT_EQ(Captions(), std::vector<std::string>{"shot.bmp"});
        EXPECT_EQ(Form->Caption(), "Browsing: " + Folder("e"));
    }
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(FindFixture, TheDialogHandsOverItsChoiceAndCancelOrABlankPatternStartNothing) {
    // The choices act as one group; OK hands over the pattern and the list's filter of the one on.
    const struct {
        int32_t Before, Choice;
        const char* Text;
        const char* Pattern;  // the start of it for the long lists
        int32_t Index;
    } Cases[] = {
        {2, 5, "", "*.PCX;*.DCX", 4},
        {34, 8, "", "*.GIF", 7},
        {1, 32, "", "*.JPG;*.JPE;*.JPEG;*.CMP;", 31},
        {1, 33, "", "*.TXT;*.RTF;", 34},
        {1, 34, " report.txt ", "report.txt", 37},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Choice);
        Dialog->RDFIND[C.Before - 1]->SetValue(1);
        Dialog->RDFIND[C.Choice - 1]->SetValue(1);
        for (int32_t N = 1; N <= TFindFile1::ChoiceCount; ++N)
            EXPECT_EQ(Dialog->RDFIND[N - 1]->IsOn(), N == C.Choice) << N;
        Dialog->Text1->SetText(C.Text);
        Dialog->SetModalResult(mrNone);
        Dialog->OKBtn1Click(nullptr);
        EXPECT_EQ(Dialog->ModalResult(), mrOk);
        EXPECT_EQ(Form->FindPattern.rfind(C.Pattern, 0), 0u) << Form->FindPattern;
        EXPECT_EQ(Form->FindFilterIndex, C.Index);
    }

    const std::string Before = Shown();
    const struct {
        int32_t Choice;
        const char* Text;
        size_t Boxes;
    } Starts[] = {{0, "", 0}, {34, "   ", 1}, {34, " ; ", 1}};
    for (const auto& C : Starts) {
        Boxes.clear();
        Form->FindPattern = "*.JPG";
        Find(C.Choice, C.Text);
        EXPECT_FALSE(Globals().SearchRunning) << C.Text;
        EXPECT_EQ(Boxes.size(), C.Boxes) << C.Text;
        EXPECT_EQ(Form->FindPattern, "*.JPG") << C.Text;
        EXPECT_EQ(Form->SearchText, "*.JPG") << C.Text;
    }
    EXPECT_EQ(Form->FileSearch, nullptr);
    EXPECT_EQ(Shown(), Before);
}

TEST(FindFile, ShowingPaintsTheDialogInTheDialogColoursWithTheBoldSwitch) {
    TGlobals& G = Globals();
    const TColor Saved[] = {G.SelWindowColor, G.SelWindowEndColor, G.SelWindowTextColor, G.EntryColor};
    const bool SavedBold = G.BoldText;
    G.SelWindowColor = 0x112233;
    G.SelWindowEndColor = 0x445566;
    G.SelWindowTextColor = 0x778899;
    G.EntryColor = 0x0A0B0C;
    G.BoldText = true;
    TFindFile1 D(nullptr);
    D.FormShow(nullptr);
    EXPECT_EQ(D.Frame1->WashStart(), 0x112233);
    EXPECT_EQ(D.Frame1->WashEnd(), 0x445566);
    EXPECT_EQ(D.Text1->Color(), 0x0A0B0C);
    for (TOcx3DControl* Control : {static_cast<TOcx3DControl*>(D.RDFIND[0]), static_cast<TOcx3DControl*>(D.RDFIND[33]),
                                   static_cast<TOcx3DControl*>(D.CHKBEGINFOLDER)}) {
        EXPECT_EQ(Control->ForeColor(), 0x778899) << Control->Name();
        EXPECT_TRUE(Control->Font()->Style().Contains(fsBold)) << Control->Name();
    }
    std::tie(G.SelWindowColor, G.SelWindowEndColor, G.SelWindowTextColor, G.EntryColor) =
        std::tie(Saved[0], Saved[1], Saved[2], Saved[3]);
    G.BoldText = SavedBold;
}

// A small tree for the walk: pictures in three folders (one nested in another), text files, a
// folder whose name matches a name pattern though none of its files do.
struct TFindTree {
    QTemporaryDir Root;
    TFindTree() {
        for (const char* File : {"a/x.jpg", "a/y.JPG", "a/sub/z.jpg", "b/notes.txt", "c/d/w.Jpg", "top.txt",
                                 "e/report.txt", "e/f/REPORT.TXT", "g/IMG_1.png", "IMGdir/plain.dat"}) {
            const QString Path = Root.filePath(File);
            QDir().mkpath(QFileInfo(Path).path());
            QFile(Path).open(QIODevice::WriteOnly);
        }
    }
    std::string Path(const char* Sub) const {
        return *Sub ? Root.filePath(Sub).toStdString() : QDir(Root.path()).absolutePath().toStdString();
    }
};

TEST(FindThrd, EachFolderHoldingAMatchIsShownOnceThenTheWalkEndsAndStartsAgain) {
    TFindTree T;
    const struct {
        const char* Pattern;
        std::vector<const char*> Folders;  // as a set, or one entry per file for a plain name
    } Cases[] = {
        {"*.JPG", {"a", "a/sub", "c/d"}},
        {"*.txt; *.GIF", {"", "b", "e", "e/f"}},
        {"IMG*", {"g"}},
        {"report.txt", {"e", "e/f"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Pattern);
        TDcWildFileFinder Finder(nullptr);
        Finder.SetRecurse(true);
        Finder.SetSearchFolder(T.Path(""));
        const TFindRule Rule = TFindRule::FromPattern(C.Pattern);
        TShownFolders Shown;
        const auto Never = [] { return false; };
        std::multiset<std::string> Found;
        std::string First;
        for (size_t I = 0; I < C.Folders.size(); ++I) {
            const TFindResult R = FindNextFile(Finder, Rule, Shown, Never);
            ASSERT_EQ(R.End, TFindEnd::Found);
            if (First.empty()) First = R.Folder;
            Found.insert(R.Folder);
        }
        std::multiset<std::string> Expected;
        for (const char* Folder : C.Folders) Expected.insert(T.Path(Folder));
        EXPECT_EQ(Found, Expected);
        EXPECT_EQ(FindNextFile(Finder, Rule, Shown, Never).End, TFindEnd::NotFound);
        // The walk begins again and shows the first folder again.
        const TFindResult Again = FindNextFile(Finder, Rule, Shown, Never);
        EXPECT_EQ(Again.End, TFindEnd::Found);
        EXPECT_EQ(Again.Folder, First);
    }
}

TEST(FindThrd, AStopEndsTheSearchWhereItIsAndTheNextGoesOnFromThere) {
    TFindTree T;
    TDcWildFileFinder Finder(nullptr);
    Finder.SetRecurse(true);
    Finder.SetSearchFolder(T.Path(""));
    const TFindRule Rule = TFindRule::FromPattern("*.jpg");
    TShownFolders Shown;
    const TFindResult First = FindNextFile(Finder, Rule, Shown, [] { return false; });
    ASSERT_EQ(First.End, TFindEnd::Found);
    EXPECT_EQ(FindNextFile(Finder, Rule, Shown, [] { return true; }).End, TFindEnd::Cancelled);
    std::set<std::string> Rest;
    for (TFindResult R; (R = FindNextFile(Finder, Rule, Shown, [] { return false; })).End == TFindEnd::Found;)
        Rest.insert(R.Folder);
    EXPECT_EQ(Rest.size(), 2u);
    EXPECT_EQ(Rest.count(First.Folder), 0u);
}

TEST(FindThrd, APatternStandsForItsTrimmedPartsAndAPlainNameForEveryFileOfThatName) {
    const struct {
        const char* Pattern;
        std::vector<std::string> Names;
        bool EveryFile;
    } Cases[] = {
        {"*.JPG;*.CMP", {"*.JPG", "*.CMP"}, false},
        {" report.txt ", {"report.txt"}, true},
        {"*.JPG;", {"*.JPG"}, false},
        {" ; ", {}, true},
        {"IMG*", {"IMG*"}, false},
    };
    for (const auto& C : Cases) {
        const TFindRule Rule = TFindRule::FromPattern(C.Pattern);
        EXPECT_EQ(Rule.Names, C.Names) << C.Pattern;
        EXPECT_EQ(Rule.EveryFile, C.EveryFile) << C.Pattern;
    }
    const TFindRule Rule = TFindRule::FromPattern("*.jpg;IMG*");
    EXPECT_TRUE(Rule.Matches("HOLIDAY.JPG"));
    EXPECT_TRUE(Rule.Matches("img_0001.png"));
    EXPECT_FALSE(Rule.Matches("x.jpeg"));
}

}  // namespace
