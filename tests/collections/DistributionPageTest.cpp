// The Distribution page on the main form: adding by every route (the add rules, drops, Add, Add
// All, automatic adding) and naming the archives Add All and the folders a drop leaves out,
// removing, the operation buttons, and the OK button's checks and run: messages, the folder made
// on request, the free space at its limit, one question for taken targets, the status line, a
// stop request of its own (not the search's), a second OK refused, the window closed during a
// run, and the dialog a double click on Rename's location opens.
#include "../app/GlyphSupport.h"
#include "../app/MainFormSupport.h"
#include "CollectionsTestSupport.h"
#include "FileListDrag.h"
#include "GoneProcess.h"

#include "app/Globals.h"
#include "buttons/KitSpeedButton.h"
#include "collections/DistributeRecord.h"
#include "collections/DistributionRules.h"
#include "collections/DistributionSpace.h"
#include "collections/DistributionFeature.h"
#include "collections/DistributionState.h"
#include "imaging/PixMain.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "rtl/OutcomeLines.h"
#include "rtl/Threads.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "shell/UNavShellLocator.h"
#include "ui/Application.h"
#include "styled/StyPageControl.h"
#include "ui/ComCtrls.h"
#include "ui/CommonDialogs.h"
#include "ui/DragDrop.h"
#include "ui/ImgList.h"
#include "ui/MessageDialogs.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrls.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace DistributionPageTest {

namespace fs = std::filesystem;

void Write(const std::string& Path, const std::string& Bytes) {
    fs::create_directories(fs::path(Path).parent_path());
    std::ofstream(Path, std::ios::binary) << Bytes;
}

struct PageFixture : ::testing::Test {
    CollectionsTest::TGate Gate;  // outlives the form, whose worker may wait in it
    TMainFormFixture F;
    TLumivex1* Form = F.Form.get();
    QTemporaryDir Root;
    std::vector<TMessageBoxRequest> Boxes;
    int Answer = IDYES;

    void SetUp() override {
        Form->FillExtTables();
        AutoAddToDistribution = false;
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            return Request.Kind == TMessageBoxRequest::MessageBoxCall && (Request.Flags & 0xF) != MB_OK ? Answer
                                                                                                        : IDOK;
        });
    }
    void TearDown() override {
        Gate.Release();
        SetMessageBoxHook(nullptr);
        SetFreeSpaceQuery(nullptr);
        AutoAddToDistribution = false;
    }
    std::string P(const std::string& Name) const { return Root.filePath(QString::fromStdString(Name)).toStdString(); }
    std::vector<std::string> Listed() const { return DistributionOf(*Form).DistributionPaths(); }
    std::string File(const std::string& Name, const std::string& Bytes = "x") {
        Write(P(Name), Bytes);
        return P(Name);
    }
    void WaitForRun() {
        for (int I = 0; I < 500 && DistributionOf(*Form).Distribution->Running; ++I)
            CheckSynchronize(20);
        ASSERT_FALSE(DistributionOf(*Form).Distribution->Running);
    }
    // OK with the list of Files, operation Op and location L.
    void RunOK(char Op, const std::vector<std::string>& Files, const std::string& L) {
        DistributionOf(*Form).ChooseDistributeOp(Op);
        for (const std::string& F : Files)
            DistributionOf(*Form).AddFiletoDistribution(F);
        Form->DSText1->SetText(L);
        Boxes.clear();
        Form->DSOKBtn->Click();
    }
    std::string Status() const { return Form->DSLabel4->Caption(); }
};

TEST_F(PageFixture, TheListTakesEachFileOnceByItsRules) {
    const std::string Jpg = File("a/x.jpg"), Upper = File("a/X.JPG"), Song = File("a/song.mp3"),
                      Text = File("a/notes.txt"), Other = File("a/data.xyz"), Readme = File("a/README");
    fs::create_directories(P("a/pics.d"));
    for (const std::string& Path : {Jpg, Jpg, Upper, Song, Text, Other, Readme, P("a/pics.d")})
        DistributionOf(*Form).AddFiletoDistribution(Path);
    EXPECT_EQ(Listed(), (std::vector<std::string>{Jpg, Upper, Song, Text, Other}));
    const int Images[] = {DistributeImagePicture, DistributeImagePicture, DistributeImageMedia,
                          DistributeImageText, DistributeImageOther};
    int I = 0;
    for (TTreeNode* Node = Form->TreeView3->Items()->GetFirstNode(); Node; Node = Node->getNextSibling())
        EXPECT_EQ(Node->ImageIndex(), Images[I++]) << Node->Text();
    // Each kind's place in the list's images holds a picture.
    ASSERT_EQ(Form->TreeView3->Images(), Form->ImageList1);
    EXPECT_EQ(Form->ImageList1->Count(), DistributeImageOther + 1);
    EXPECT_TRUE(DistributionOf(*Form).Distribution->Listed.contains(Jpg));
    EXPECT_TRUE(DistributionOf(*Form).ChkFiletoDistribute(Jpg));
    EXPECT_FALSE(DistributionOf(*Form).ChkFiletoDistribute(P("a/x.JPG")));
    // Adding leaves the kind flags of the file shown alone.
    Form->IsPicture = false;
    DistributionOf(*Form).AddFiletoDistribution(File("a/y.png"));
    EXPECT_FALSE(Form->IsPicture);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(PageFixture, TheListTakesDroppedFilesOnceItsPageHasShown) {
    // No window for the list before its page shows.
    EXPECT_FALSE(Form->TreeView3->HandleAllocated());
    EXPECT_EQ(DistributionOf(*Form).Distribution->DropWnd, HWND{});
    Form->PageControl1->SetActivePage(Form->TabSheet7);
    ASSERT_TRUE(Form->TreeView3->HandleAllocated());
    EXPECT_EQ(DistributionOf(*Form).Distribution->DropWnd, Form->TreeView3->Handle());
    TDropTarget& Target = *DistributionOf(*Form).Distribution->DropTarget;
    TDragData Data;
    DWORD Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    Target.DragEnter(Data, 0, {}, Effect);
    EXPECT_EQ(Effect, DROPEFFECT_NONE);  // no files
    const std::string Jpg = File("a/x.jpg"), Text = File("a/notes.txt");
    Data.SetFiles({Jpg, Text});
    Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    Target.DragEnter(Data, 0, {}, Effect);
    EXPECT_EQ(Effect, DROPEFFECT_COPY);
    Target.Drop(Data, 0, {}, Effect);
    EXPECT_EQ(Effect, DROPEFFECT_COPY);
    EXPECT_EQ(Listed(), (std::vector<std::string>{Jpg, Text}));
}

TEST_F(PageFixture, TheFileListsSelectedFilesComeByMouseDrag) {
    const std::string Jpg = File("f/a.jpg"), Song = File("f/b.mp3");
    File("f/c.txt");
    Form->Show();
    Form->PageControl1->SetActivePage(Form->TabSheet7);
    QCoreApplication::processEvents();
    Form->NavShList1->Folder()->SetPathName(P("f"));
    for (int Round = 0; Round < 100 && Form->NavShList1->Items()->Count() < 3; ++Round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    TListItems* Items = Form->NavShList1->Items();
    ASSERT_EQ(Items->Count(), 3);
    Items->Item(0)->SetSelected(true);
    Items->Item(1)->SetSelected(true);
    DragFileListItem(Form, 0, Form->TreeView3);
    EXPECT_EQ(Listed(), (std::vector<std::string>{Jpg, Song}));
}

TEST_F(PageFixture, DropsInConvertModeTakePicturesOnly) {
    DistributionOf(*Form).ChooseDistributeOp('V');
    const std::string Text = File("a/notes.txt"), Jpg = File("a/x.jpg");
    DistributionOf(*Form).TreeView3DropFiles({Text, Jpg, Jpg});
    EXPECT_EQ(Listed(), std::vector<std::string>{Jpg});
}

TEST_F(PageFixture, RemovedFilesCanBeListedAgain) {
    const std::string A = File("a.jpg"), B = File("b.jpg"), C = File("c.jpg");
    for (const std::string& Path : {A, B, C})
        DistributionOf(*Form).AddFiletoDistribution(Path);
    WORD Key = VK_DELETE;
    Form->TreeView3->SetSelected(Form->TreeView3->Items()->GetFirstNode()->getNextSibling());
    Answer = IDNO;
    DistributionOf(*Form).TreeView3KeyDown(Form->TreeView3, Key, {});
    EXPECT_EQ(Listed().size(), 3u);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Do You want to Delete the File from the Distribution List - " + B + "?");
    Answer = IDYES;
    DistributionOf(*Form).TreeView3KeyDown(Form->TreeView3, Key, {});
    EXPECT_EQ(Listed(), (std::vector<std::string>{A, C}));
    Form->TreeView3->SetSelected(Form->TreeView3->Items()->GetFirstNode());
    Form->DSDelFileBtn->Click();
    EXPECT_EQ(Listed(), std::vector<std::string>{C});
    for (const std::string& Path : {A, B})
        DistributionOf(*Form).AddFiletoDistribution(Path);
    EXPECT_EQ(Listed(), (std::vector<std::string>{C, A, B}));
    Form->DSDelAllBtn->Click();
    EXPECT_TRUE(Listed().empty());
    DistributionOf(*Form).AddFiletoDistribution(A);
    EXPECT_EQ(Listed(), std::vector<std::string>{A});
    // The Delete key on an empty list asks nothing.
    Form->DSDelAllBtn->Click();
    Boxes.clear();
    DistributionOf(*Form).TreeView3KeyDown(Form->TreeView3, Key, {});
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(PageFixture, TheOperationButtonsSetTheOperationAndItsControls) {
    const struct {
        TButton* TLumivex1::*Button;
        const char* Op;
        const char* Caption;
    } Cases[] = {
        {&TLumivex1::DSConvBtn, "V", " - Convert -"}, {&TLumivex1::DSCopyBtn, "C", " - Copy -"},
        {&TLumivex1::DSMoveBtn, "M", " - Move -"},    {&TLumivex1::DSRenameBtn, "R", " - Rename / Move -"},
        {&TLumivex1::DSZipBtn, "Z", " - Create Zip File -"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Op);
        Form->DSLabel4->SetVisible(true);
        Form->Image6->SetVisible(true);
        (Form->*C.Button)->Click();
        EXPECT_EQ(DistributionOf(*Form).DistributeOp, C.Op);
        EXPECT_EQ(Form->DSLabel2->Caption(), C.Caption);
        EXPECT_FALSE(Form->DSLabel4->Visible());
        const bool Converting = std::string(C.Op) == "V";
        EXPECT_EQ(Form->CMBCNVTYPE->Visible(), Converting);
        EXPECT_EQ(Form->CMBCNVBIT->Visible(), Converting);
        EXPECT_EQ(Form->Image6->Visible(), Converting);
    }
    // Busy: the buttons do nothing.
    Form->Busy = true;
    Form->DSCopyBtn->Click();
    Form->Busy = false;
    EXPECT_EQ(DistributionOf(*Form).DistributeOp, "Z");
}

// A double click on Rename's location asks for the new names' base: the type and extension the
// dialog last saved with (Copy File leaves "*.jpg" and "jpg") must not end up in the names.
TEST_F(PageFixture, RenamesLocationDialogGivesTheBaseNameAsTyped) {
    Form->SaveDialog1->SetFilter("Same File Type |*.jpg");
    Form->SaveDialog1->SetDefaultExt("jpg");
    Form->SaveDialog1->SetFileName("/elsewhere/old.jpg");
    std::vector<TCommonDialogData> Asked;
    SetMessageBoxHook([&](const TMessageBoxRequest& Request) {
        if (Request.Kind != TMessageBoxRequest::SaveDialogCall) return IDOK;
        Asked.push_back(*Request.Dialog);
        Request.Dialog->FileName = P("Ferien");
        return IDOK;
    });
    Form->DSRenameBtn->Click();
    Form->DSText1->SetText(P("Urlaub"));
    Form->DSText1->OnDblClick(Form->DSText1);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Filter, "All Files|*");
    EXPECT_EQ(Asked[0].FileName, P("Urlaub"));
    EXPECT_EQ(Form->DSText1->Text(), P("Ferien"));
    EXPECT_EQ(DistributeTarget('R', DistributeLocation('R', Form->DSText1->Text()), 0, 2, "/a/b.png"),
              P("Ferien1.png"));
}

TEST_F(PageFixture, TheListButtonsStayInARowUnderTheOperations) {
    for (int Width : {711, 900, 640}) {
        SCOPED_TRACE(Width);
        Form->SetBounds(0, 0, Width, 561);
        int Left = Form->DSCopyBtn->Left();
        for (TKitSpeedButton* B :
             {Form->DSAutoBtn, Form->DSAddBtn, Form->DSAddAllBtn, Form->DSDelFileBtn, Form->DSDelAllBtn}) {
            EXPECT_EQ(B->Left(), Left) << B->Name();
            EXPECT_EQ(B->Top(), Form->DSCancelBtn->Top() + 30) << B->Name();
            Left += 30;
        }
    }
}

TEST_F(PageFixture, EachFieldSitsByItsLabelAndNothingCoversAnother) {
    Form->Show();
    Form->PageControl1->SetActivePage(Form->TabSheet7);
    DistributionOf(*Form).ChooseDistributeOp('V'); // shows the conversion's choices
    Form->Image6->SetVisible(true);
    Form->DSLabel4->SetVisible(true);
    TControl* const Controls[] = {
        Form->DSLabel1,   Form->TreeView3,   Form->DSLabel2,     Form->DSLabel3,   Form->DSText1,
        Form->DSLabel4,   Form->CMBCNVTYPE,  Form->CMBCNVBIT,    Form->Image6,     Form->DSCopyBtn,
        Form->DSMoveBtn,  Form->DSRenameBtn, Form->DSConvBtn,    Form->DSZipBtn,   Form->DSOKBtn,
        Form->DSCancelBtn, Form->DSHelpBtn,  Form->DSAutoBtn,    Form->DSAddBtn,   Form->DSAddAllBtn,
        Form->DSDelFileBtn, Form->DSDelAllBtn,
    };
    for (const auto& [Width, Height] : {std::pair{711, 561}, std::pair{1280, 1000}}) {
        SCOPED_TRACE(Width);
        Form->SetBounds(0, 0, Width, Height);
        QCoreApplication::processEvents();
        // Where each control's window really is on the page.
        QWidget* Page = GetWindowWidget(Form->Frame8->Handle());
        const auto Area = [Page](TControl* C) {
            auto* Windowed = dynamic_cast<TWinControl*>(C);
            QWidget* W = Windowed ? GetWindowWidget(Windowed->Handle()) : nullptr;
            return W ? QRect(W->mapTo(Page, QPoint(0, 0)), W->size())
                     : QRect(C->Left(), C->Top(), C->Width(), C->Height());
        };
        const QRect Label = Area(Form->DSLabel3), Field = Area(Form->DSText1), List = Area(Form->TreeView3);
        // The location right under its label, as wide as the list and as high as its text needs.
        EXPECT_EQ(Field.left(), Label.left());
        EXPECT_GE(Field.top(), Label.bottom() + 1);
        EXPECT_LE(Field.top(), Label.bottom() + 4);
        EXPECT_EQ(Field.width(), List.width());
        QWidget* FieldWidget = GetWindowWidget(Form->DSText1->Handle());
        ASSERT_NE(FieldWidget, nullptr);
        EXPECT_GE(Field.height(), FieldWidget->sizeHint().height());
        // The list takes the height the window leaves above them.
        EXPECT_GT(List.height(), Page->height() - 140);
        // Each control lies on the page, and none covers another.
        for (size_t I = 0; I < std::size(Controls); ++I) {
            const QRect A = Area(Controls[I]);
            EXPECT_TRUE(Page->rect().contains(A)) << Controls[I]->Name();
            for (size_t J = I + 1; J < std::size(Controls); ++J)
                EXPECT_FALSE(A.intersects(Area(Controls[J]))) << Controls[I]->Name() << " and " << Controls[J]->Name();
        }
    }
}

TEST_F(PageFixture, AddStepsThroughTheFolderAndAddAllSkipsArchivesAndFolders) {
    for (const char* Name : {"f/a.jpg", "f/b.txt", "f/Pack.zip"}) File(Name);
    fs::create_directories(P("f/sub.d"));
    fs::create_directory_symlink(P("f/sub.d"), P("f/link.d"));  // a link to a folder is no file
    Form->Show();
    QCoreApplication::processEvents();
    Form->NavShTree1->Folder()->SetPathName(P("f"));
    for (int Round = 0; Round < 100 && Form->NavShList1->Items()->Count() < 3; ++Round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(Form->NavShList1->Folder()->GetPathName(), P("f"));
    ASSERT_EQ(Form->NavShTree1->SelectedPath(), P("f"));
    TListItems* Items = Form->NavShList1->Items();
    ASSERT_GE(Items->Count(), 3);

    // Nothing selected.
    Form->DSAddBtn->Click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Please Select File to Add for Distribution");

    // Each Add takes the selected item and selects the next; the last leaves none selected.
    std::vector<std::string> Order;
    for (int I = 0; I < Items->Count(); ++I) Order.push_back(Form->NavShList1->GetItemShData(I)->GetPathName());
    Items->Item(0)->SetSelected(true);
    Form->ShellItemIndex = 0;
    for (int I = 0; I < Items->Count(); ++I) Form->DSAddBtn->Click();
    EXPECT_EQ(Form->NavShList1->GetSelectedShData(), nullptr);
    EXPECT_FALSE(Form->Busy);
    std::vector<std::string> Expected;
    for (const std::string& Path : Order)
        if (!fs::is_directory(Path)) Expected.push_back(Path);
    EXPECT_EQ(Listed(), Expected);

    Form->DSDelAllBtn->Click();
    Boxes.clear();
    Form->DSAddAllBtn->Click();
    Expected.clear();
    for (const std::string& Path : Order)
        if (!fs::is_directory(Path) && Path.ends_with(".zip") == false) Expected.push_back(Path);
    EXPECT_EQ(Listed(), Expected);
    // The archive left out is named, and why.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Add All leaves zip archives out; Add takes them one at a time. These were left out:\n" +
                                 P("f/Pack.zip"));
    // Not when it is listed already, nor in a conversion, which takes no archive anyway.
    DistributionOf(*Form).AddFiletoDistribution(P("f/Pack.zip"));
    Form->DSAddAllBtn->Click();
    DistributionOf(*Form).ChooseDistributeOp('V');
    Form->DSDelAllBtn->Click();
    Form->DSAddAllBtn->Click();
    EXPECT_EQ(Listed(), std::vector<std::string>{P("f/a.jpg")});
    EXPECT_EQ(Boxes.size(), 1u);
}

TEST_F(PageFixture, FoldersDroppedOnTheListAreNamedAsLeftOut) {
    const std::string Jpg = File("a/x.jpg"), Dotted = P("a/pics.d"), Plain = P("a/plain");
    fs::create_directories(Dotted);
    fs::create_directories(Plain);
    const struct {
        const char* Name;
        std::vector<std::string> Dropped, Named;
    } Cases[] = {
        {"files only", {Jpg}, {}},
        {"folders among files", {Dotted, Jpg, Plain}, {Dotted, Plain}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Form->DSDelAllBtn->Click();
        Boxes.clear();
        DistributionOf(*Form).TreeView3DropFiles(C.Dropped);
        EXPECT_EQ(Listed(), std::vector<std::string>{Jpg});
        ASSERT_EQ(Boxes.size(), C.Named.empty() ? 0u : 1u);
        if (C.Named.empty()) continue;
        std::string Told = "The Distribution List takes files, not folders. These were left out:";
        for (const std::string& Folder : C.Named) Told += "\n" + Folder;
        EXPECT_EQ(Boxes[0].Text, Told);
    }
}

// A named pipe or a link to an endless device dropped on the list, or added, is named at once and
// left out; the files beside it go in.
TEST_F(PageFixture, WhatIsNotAFileThatCanBeReadIsNamedAsLeftOut) {
    const std::string Jpg = File("a/x.jpg"), Pipe = P("a/pipe.jpg"), Zero = P("a/zero.jpg");
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Zero);
    DistributionOf(*Form).TreeView3DropFiles({Pipe, Jpg, Zero});
    EXPECT_EQ(Listed(), std::vector<std::string>{Jpg});
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Each of these is not a file that can be read and was left out:\n" + Pipe + "\n" + Zero);
    Boxes.clear();
    DistributionOf(*Form).AddFiletoDistribution(Pipe);
    EXPECT_EQ(Listed(), std::vector<std::string>{Jpg});
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, Pipe + " is a named pipe, not a file.");
}

TEST_F(PageFixture, OkChecksTheListAndTheLocationFirst) {
    Form->DSText1->SetText(P("out"));
    Form->DSOKBtn->Click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "You must Select Files to Copy, Move, Rename, Convert or Zip");
    EXPECT_FALSE(Form->DSLabel4->Visible());

    RunOK('C', {File("a.jpg")}, "   ");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "You must Enter a Location to Copy, Move, Rename or Zip Files");
    EXPECT_FALSE(Form->DSLabel4->Visible());

    // A missing folder: No leaves it missing, Yes makes it and the run goes on.
    for (const auto& [Op, Failed] : {std::pair{'C', "Copy Unsuccessful"}, std::pair{'M', "Move Unsuccessful"},
                                      std::pair{'R', "Rename Unsuccessful"}}) {
        SCOPED_TRACE(Op);
        Answer = IDNO;
        RunOK(Op, {}, Op == 'R' ? P("new/Pic") : P("new"));
        ASSERT_EQ(Boxes.size(), 2u);
        EXPECT_EQ(Boxes[0].Text, "The folder " + P("new") + " does not exist. Do You want to create it?");
        EXPECT_TRUE(Boxes[1].Text.starts_with("Invalid Location to Copy, Move, Rename or Zip Files"));
        EXPECT_EQ(Status(), Failed);
        EXPECT_TRUE(Form->DSLabel4->Visible());
        EXPECT_FALSE(fs::exists(P("new")));
    }
    // A location that is not a full path.
    RunOK('C', {}, "out");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(Boxes[0].Text.starts_with("Invalid Location"));
    EXPECT_EQ(Status(), "Copy Unsuccessful");

    Answer = IDYES;
    RunOK('C', {}, P("new"));
    WaitForRun();
    EXPECT_TRUE(fs::exists(P("new/a.jpg")));
    EXPECT_EQ(Status(), "Successfully Copied 1 Files");
}

// A location that is no full path is refused for an archive as for the other operations: the
// archive would land in whatever folder the program was started from.
TEST_F(PageFixture, AnArchivesLocationMustBeAFullPathToo) {
    const std::string Relative = "distribution-page-relative.ZIP";
    RunOK('Z', {File("a.txt")}, Relative);
    while (DistributionOf(*Form).Zipping)
        CheckSynchronize(20);
    const bool Made = fs::exists(Relative);
    fs::remove(Relative);
    EXPECT_FALSE(Made);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text.rfind("Invalid Location", 0), 0u) << Boxes[0].Text;
}

TEST_F(PageFixture, TheFreeSpaceMustHoldTheFilesAndTheMargin) {
    const std::string A = File("in/a.jpg", std::string(3000, 'a'));
    fs::create_directories(P("out"));
    for (int64_t Spare : {int64_t{0}, int64_t{-1}}) {
        SCOPED_TRACE(Spare);
        SetFreeSpaceQuery([&](const std::string& Folder) {
            EXPECT_EQ(Folder, P("out"));
            return 3000 + DistributeSpaceMargin + Spare;
        });
        fs::remove(P("out/a.jpg"));
        RunOK('C', {A}, P("out") + "/");
        WaitForRun();
        if (Spare == 0) {
            EXPECT_TRUE(Boxes.empty());
            EXPECT_TRUE(fs::exists(P("out/a.jpg")));
        } else {
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(Boxes[0].Text, "Not enough Disk Space to Copy, Move, Rename, or Zip Files");
            EXPECT_EQ(Status(), "Copy Unsuccessful");
            EXPECT_FALSE(fs::exists(P("out/a.jpg")));
        }
    }
}

TEST_F(PageFixture, StrangersFilesAreAskedAboutOnceAndWhatWasNotDoneIsNamed) {
    const std::string A = File("in/a.jpg", "new"), B = File("in/b.jpg", "new"), C = File("two/a.jpg", "2nd");
    File("out/a.jpg", "old");
    File("out/b.jpg", "old");
    const auto Read = [](const std::string& Path) {
        std::ifstream In(Path);
        std::string Bytes;
        In >> Bytes;
        return Bytes;
    };
    // The second a.jpg gets the next free name and is not asked about; No keeps the others.
    Answer = IDNO;
    RunOK('M', {A, B, C}, P("out"));
    WaitForRun();
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Flags & 0xF, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_TRUE(Boxes[0].Text.starts_with("2 of the 3 files"));
    EXPECT_EQ(Status(), "Moved 1 of 3 Files, 2 Kept");
    for (const std::string& Path : {A, B}) {
        EXPECT_TRUE(fs::exists(Path));
        EXPECT_NE(Boxes[1].Text.find(Path), std::string::npos);
    }
    EXPECT_NE(Boxes[1].Text.find(C + " as a (2).jpg"), std::string::npos);
    EXPECT_EQ(Read(P("out/a.jpg")), "old");
    EXPECT_EQ(Read(P("out/a (2).jpg")), "2nd");

    // Cancel runs nothing; the status says so.
    Form->DSDelAllBtn->Click();
    for (const std::string& Path : {A, B})
        DistributionOf(*Form).AddFiletoDistribution(Path);
    Answer = IDCANCEL;
    Boxes.clear();
    Form->DSOKBtn->Click();
    EXPECT_FALSE(DistributionOf(*Form).Distribution->Running);
    EXPECT_EQ(Status(), "Move Cancelled");

    // A failure is counted and listed: the source goes after the question.
    Answer = IDYES;
    Boxes.clear();
    DistributionOf(*Form).Distribution->BeforeFile = [&](size_t Index) {
        if (Index == 0) fs::remove(B);
    };
    Form->DSOKBtn->Click();
    WaitForRun();
    EXPECT_EQ(Status(), "Moved 1 of 2 Files, 1 Failed");
    ASSERT_EQ(Boxes.size(), 2u);
    // The line names the file (by its name: a long path is shown by its start and end).
    EXPECT_NE(Boxes[1].Text.find("/b.jpg"), std::string::npos) << Boxes[1].Text;
    EXPECT_EQ(Read(P("out/a.jpg")), "new");
}

// What is no file at a target (a named pipe, a link to a device, a folder, a link that leads
// nowhere) is refused by name and kind before the question about strangers' files, which counts
// only the files that are there; the refused files stay where they are, what is there stays, and
// the status line counts them as failed.
TEST_F(PageFixture, WhatIsNoFileAtATargetIsRefusedBeforeAnyQuestion) {
    const struct {
        const char* Name;
        std::function<void(const std::string&)> Make;
        const char* Kind;
    } Kinds[] = {
        {"pipe.jpg", [](const std::string& At) { ASSERT_EQ(::mkfifo(At.c_str(), 0600), 0); }, "a named pipe"},
        {"zero.jpg", [](const std::string& At) { fs::create_symlink("/dev/zero", At); }, "a link to a device"},
        {"folder.jpg", [](const std::string& At) { fs::create_directory(At); }, "a folder"},
        {"dangling.jpg", [](const std::string& At) { fs::create_symlink(At + ".nowhere", At); },
         "a link that leads nowhere"},
    };
    for (const char Op : {'C', 'M'}) {
        SCOPED_TRACE(Op);
        const std::string Out = P(std::string("out") + Op), In = P(std::string("in") + Op);
        fs::create_directories(Out);
        std::vector<std::string> Files, Told;
        for (const auto& K : Kinds) {
            Files.push_back(File(std::string("in") + Op + "/" + K.Name, "mine"));
            K.Make(Out + "/" + K.Name);
            Told.push_back(Out + "/" + K.Name + " is " + K.Kind + ", not a file.");
        }
        // One stranger's file, asked about after the refusal; one file that goes.
        Files.push_back(File(std::string("in") + Op + "/theirs.jpg", "mine"));
        File(std::string("out") + Op + "/theirs.jpg", "theirs");
        Files.push_back(File(std::string("in") + Op + "/free.jpg", "mine"));
        Answer = IDNO;
        Form->DSDelAllBtn->Click();
        RunOK(Op, Files, Out);
        WaitForRun();
        ASSERT_GE(Boxes.size(), 2u);
        std::string Refusal;
        for (const std::string& Line : Told) Refusal += ShownLine(Line) + "\n";
        EXPECT_EQ(Boxes[0].Text, Refusal + "Nothing was written there.");
        EXPECT_EQ(Boxes[0].Flags & 0xF, static_cast<UINT>(MB_OK));
        EXPECT_EQ(Boxes[1].Flags & 0xF, static_cast<UINT>(MB_YESNOCANCEL));
        EXPECT_TRUE(Boxes[1].Text.starts_with("1 of the ")) << Boxes[1].Text;
        for (const auto& K : Kinds) {
            EXPECT_TRUE(fs::exists(In + "/" + K.Name)) << K.Name;
            EXPECT_TRUE(fs::exists(fs::symlink_status(Out + "/" + K.Name))) << K.Name;
        }
        EXPECT_TRUE(fs::is_fifo(Out + "/pipe.jpg"));
        EXPECT_TRUE(fs::is_directory(Out + "/folder.jpg"));
        EXPECT_TRUE(fs::exists(Out + "/free.jpg"));
        // The refused files count as failed.
        EXPECT_EQ(Status(), std::string(Op == 'C' ? "Copied" : "Moved") + " 1 of 6 Files, 1 Kept, 4 Failed");
    }
}

TEST_F(PageFixture, AfterAMoveOrRenameTheListNamesEachFileWhereItIs) {
    const std::string A = File("in/a.jpg", "a"), B = File("in/b.jpg", "b");
    RunOK('M', {A, B}, P("out"));
    WaitForRun();
    EXPECT_EQ(Listed(), (std::vector<std::string>{P("out/a.jpg"), P("out/b.jpg")}));
    // The next run finds the files.
    DistributionOf(*Form).ChooseDistributeOp('C');
    Form->DSText1->SetText(P("copy"));
    Form->DSOKBtn->Click();
    WaitForRun();
    EXPECT_EQ(Status(), "Successfully Copied 2 Files");

    // A file that failed keeps its entry.
    DistributionOf(*Form).ChooseDistributeOp('R');
    Form->DSText1->SetText(P("out/Pic"));
    DistributionOf(*Form).Distribution->BeforeFile = [&](size_t Index) {
        if (Index == 0) fs::remove(P("out/b.jpg"));
    };
    Form->DSOKBtn->Click();
    WaitForRun();
    EXPECT_EQ(Status(), "Renamed 1 of 2 Files, 1 Failed");
    EXPECT_EQ(Listed(), (std::vector<std::string>{P("out/Pic1.jpg"), P("out/b.jpg")}));
    EXPECT_TRUE(DistributionOf(*Form).ChkFiletoDistribute(P("out/Pic1.jpg")));
    EXPECT_FALSE(DistributionOf(*Form).ChkFiletoDistribute(P("out/a.jpg")));
}

TEST_F(PageFixture, ARunPutsBackWhatADeadRunsRecordNamesAndSaysWhere) {
    fs::create_directories(P("home"));
    setenv("LUMIVEX_HOME", P("home").c_str(), 1);
    const std::string Tag = std::to_string(GoneProcessId()) + "-0123456789abcdef";
    const std::string A = File("in/a.jpg", "a");
    const std::string B = File("in/.b.jpg.lumivex-aside-" + Tag, "b");
    const std::string C = File("out/.c.jpg.lumivex-aside-" + Tag, "c");
    const std::string Shaped = File("out/.d.jpg.lumivex-aside-" + Tag, "d");  // named by no record
    File("out/c.jpg", "another");
    SaveRunRecord(NewRunRecordPath(), {TRunPhase::SettingAside,
                                       {{P("in/b.jpg"), B, P("in/p1.jpg")}, {P("out/c.jpg"), C, P("out/p2.jpg")}},
                                       {}});
    RunOK('C', {A}, P("out"));
    WaitForRun();
    EXPECT_EQ(Status(), "Successfully Copied 1 Files");
    ASSERT_EQ(Boxes.size(), 1u);
    for (const char* Name : {"in/b.jpg", "out/c (2).jpg"}) {
        EXPECT_TRUE(fs::exists(P(Name))) << Name;
        EXPECT_NE(Boxes[0].Text.find(P(Name)), std::string::npos) << Boxes[0].Text;
    }
    EXPECT_TRUE(fs::exists(P("out/c.jpg")));
    EXPECT_TRUE(fs::exists(Shaped));
    EXPECT_FALSE(fs::exists(P("out/d.jpg")));
}

TEST_F(PageFixture, TheRunHasItsOwnStopRequestAndOneRunAtATime) {
    std::vector<std::string> Files;
    for (int I = 0; I < 4; ++I) Files.push_back(File("in/f" + std::to_string(I) + ".jpg"));
    fs::create_directories(P("out"));
    DistributionOf(*Form).Distribution->BeforeFile = [&](size_t Index) {
        if (Index == 1) Gate.Enter();
    };
    Globals().CancelRequest = true;  // a search's stop request does not stop the run
    RunOK('C', Files, P("out"));
    Gate.WaitInside();
    EXPECT_TRUE(DistributionOf(*Form).Distribution->Running);

    // A second OK is refused while the run goes on.
    Form->DSOKBtn->Click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(Boxes[0].Text.starts_with("Files are still being distributed"));

    // Cancel stops it before its next file and leaves the search's request alone.
    Globals().CancelRequest = false;
    Form->DSCancelBtn->Click();
    EXPECT_FALSE(Globals().CancelRequest);
    Gate.Release();
    WaitForRun();
    EXPECT_EQ(Status(), "Cancelled - Copied 1 of 4 Files");
    EXPECT_TRUE(fs::exists(P("out/f0.jpg")));
    EXPECT_FALSE(fs::exists(P("out/f1.jpg")));

    // The next run starts with its request cleared.
    DistributionOf(*Form).Distribution->BeforeFile = nullptr;
    Answer = IDNO;
    Form->DSOKBtn->Click();
    WaitForRun();
    EXPECT_EQ(Status(), "Copied 3 of 4 Files, 1 Kept");
}

TEST_F(PageFixture, ARunThatBreaksOffStillEndsAndSaysWhy) {
    DistributionOf(*Form).Distribution->BeforeFile = [](size_t) { throw std::runtime_error("out of order"); };
    RunOK('C', {File("in/a.jpg")}, P("in2"));
    WaitForRun();
    EXPECT_EQ(Status(), "Cancelled - Copied 0 of 1 Files, 1 Failed");
    ASSERT_EQ(Boxes.size(), 2u);  // the folder question, then the failure
    // A standard exception is told in the program's words, never with its own text.
    EXPECT_NE(Boxes[1].Text.find("The program met a fault of its own."), std::string::npos) << Boxes[1].Text;
    EXPECT_EQ(Boxes[1].Text.find("out of order"), std::string::npos) << Boxes[1].Text;
}

TEST_F(PageFixture, ClosingTheWindowDuringARunStopsAndWaitsForIt) {
    std::vector<std::string> Files;
    for (int I = 0; I < 4; ++I) Files.push_back(File("in/f" + std::to_string(I) + ".jpg"));
    fs::create_directories(P("out"));
    DistributionOf(*Form).Distribution->BeforeFile = [&](size_t Index) {
        if (Index == 1) Gate.Enter();
    };
    RunOK('C', Files, P("out"));
    Gate.WaitInside();
    // The worker is held at its second file; the window goes while it waits there, and the gate
    // opens once the window has asked the run to stop.
    const std::atomic<bool>* Cancel = &DistributionOf(*Form).Distribution->Cancel;
    std::thread Releaser([&] {
        while (!Cancel->load()) std::this_thread::yield();
        Gate.Release();
    });
    F.Form.reset();
    Releaser.join();
    EXPECT_TRUE(fs::exists(P("out/f0.jpg")));
    EXPECT_FALSE(fs::exists(P("out/f1.jpg")));
    // Nothing of the run is left to reach the window.
    for (int I = 0; I < 5; ++I) CheckSynchronize(1);
}

}  // namespace DistributionPageTest
