// Save File As and the save button: the picture through the engine's save dialog (its own name
// proposed, whatever the caption says), the question before a file is replaced, a failed save
// that says why, the medium or text of the page in front copied under a new name, and Yes to
// the save question for a picture that is not on disk yet.
#include "PictureEditSupport.h"

#include "app/LaterStart.h"
#include "app/LumivexMParts.h"
#include "imaging/PixDlgFile.h"
#include "imaging/PixDlgSaveForm.h"
#include "imaging/PixDlgService.h"
#include "platform/pix/PixFileFormats.h"
#include "rtl/FileUtils.h"
#include "styled/StyPageControl.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/CommonDialogs.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"

#include "AppTestSupport.h"

#include "../support/BoundSocket.h"
#include "../support/RunEvents.h"
#include "../support/SystemTestSupport.h"
#include "../support/WriteRefused.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The main window showing a 40 x 30 pattern picture named pic.bmp in a scratch folder (not on
// disk), modified. The engine's save dialog is answered by SaveAs (the names it proposed are
// kept in Proposed); the system's save dialog by CopyTo (Cancel when empty); every message box
// is recorded and answered with Answer.
struct TSaveAsFixture : ::testing::Test, TPictureEditFixture {
    TSaveAsFixture() : TPictureEditFixture(40, 30) {}
    void SetUp() override {
        Form->PixDlgService1->InitDialogs(1);
        Form->PageControl1->SetActivePage(Form->TabSheet1);
        Form->PictureName = Path("pic.bmp");
        Form->PictureModified = true;
        Answerer.setSingleShot(true);
        QObject::connect(&Answerer, &QTimer::timeout, [this] {
            auto* Dialog = dynamic_cast<TPixDlgSaveForm*>(Form->PixDialog1->ActiveForm());
            if (!Dialog) return;
            if (InDialog) InDialog();
            Proposed.push_back(Dialog->FileName());
            if (SaveAs.empty()) {
                Dialog->Buttons.Cancel->Click();
                return;
            }
            Dialog->SetFormat(FILE_PNG, 24);
            Dialog->SetFileName(SaveAs);
            Dialog->Buttons.Ok->Click();
        });
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            if (Request.Kind == TMessageBoxRequest::SaveDialogCall) {
                Proposed.push_back(Request.Dialog->FileName);
                Filters.push_back(Request.Dialog->Filter);
                if (CopyTo.empty()) return IDCANCEL;
                Request.Dialog->FileName = CopyTo;
                return IDOK;
            }
            Boxes.push_back(Request.Text);
            if (OnBox) OnBox(Request.Text);
            return Answer;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(nullptr);
        Form->PixDlgService1->FreeDialogs();
    }
    std::string Path(const std::string& Name) const { return Dir.filePath(QString::fromStdString(Name)).toStdString(); }
    // The pattern picture written to pic.bmp and opened from there, as File > Open opens it;
    // its file's name.
    std::string OpenedFromDisk() {
        Form->FillExtTables();
        Form->TempFolder = Dir.path().toStdString() + "/";
        const std::string Original = Path("pic.bmp");
        EXPECT_EQ(Form->Image1->Save(Original, FILE_BMP, 24, 0, 0), PIX_SUCCESS);
        Form->PictureModified = false;
        Form->OpenFile(Original);
        return Original;
    }
    // Runs Command with the engine's save dialog answered.
    void Run(const std::function<void()>& Command) {
        Answerer.start(0);
        Command();
    }
    void ClickSave() {
        Run([this] { MenuItem(Form.get(), "SaveFileAs1")->Click(); });
    }
    // The names without their extensions, which the dialog gives the format chosen last.
    static std::vector<std::string> Stems(std::vector<std::string> Names) {
        for (std::string& Name : Names) Name = ChangeFileExt(Name, "");
        return Names;
    }
    // Whether File decodes to the pattern picture shown.
    static bool HoldsThePattern(const std::string& File) {
        const QImage Image(QString::fromStdString(File));
        if (Image.width() != 40 || Image.height() != 30) return false;
        for (int Y = 0; Y < 30; ++Y)
            for (int X = 0; X < 40; ++X) {
                const Pix_COLORREF C = Pattern(X, Y);
                if (Image.pixel(X, Y) != qRgb(GetRValue(C), GetGValue(C), GetBValue(C))) return false;
            }
        return true;
    }

    QTemporaryDir Dir;
    QTimer Answerer;
    std::function<void()> InDialog;  // done while the engine's save dialog is up, before it is answered
    std::function<void(const std::string& Text)> OnBox;  // done as a message box is shown, before its answer
    std::string SaveAs, CopyTo;
    int Answer = IDNO;
    std::vector<std::string> Proposed, Filters, Boxes;
};

TEST_F(TSaveAsFixture, SaveAsWritesThePictureShownInTheChosenFormat) {
    SaveAs = Path("out.png");
    ClickSave();
    ASSERT_EQ(Proposed, std::vector<std::string>{Path("pic.bmp")});
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(HoldsThePattern(SaveAs));
    EXPECT_EQ(std::string(ReadBytes(SaveAs), 0, 4), "\x89PNG");
    EXPECT_FALSE(Form->PictureModified);
    // The format chosen is offered again by the button.
    SaveAs.clear();
    Run([this] { Form->TSaveBtn->Click(); });
    EXPECT_EQ(Form->PixDialog1->SaveFormat, FILE_PNG);
    EXPECT_EQ(Proposed.size(), 2u);
}

// After Save As the picture is the saved file: the caption, the status bar and the history name
// it, and Yes to the save question writes there, never over the file the picture came from.
TEST_F(TSaveAsFixture, AfterSaveAsThePictureIsTheSavedFile) {
    const std::string Original = OpenedFromDisk();
    ASSERT_EQ(Form->PictureName, Original);
    const std::string Kept = ReadBytes(Original);
    SaveAs = Path("copy.png");
    ClickSave();
    ASSERT_TRUE(HoldsThePattern(SaveAs));
    EXPECT_EQ(Form->PictureName, SaveAs);
    EXPECT_EQ(Form->Caption(), SaveAs);
    EXPECT_EQ(Form->StatusBar1->Panels()->Items(0)->Text(), "copy.png");
    EXPECT_EQ(Form->StatusBar1->Panels()->Items(2)->Text(), std::to_string(ReadBytes(SaveAs).size()) + " Bytes");
    EXPECT_EQ(Form->ListBox1->Items()->Get(Form->ListBox1->Items()->Count() - 1), SaveAs);
    // An edit, then Yes: the copy takes it, the original stays.
    Form->Image1->Invert();
    Form->PictureModified = true;
    Boxes.clear();
    Answer = IDYES;
    EXPECT_TRUE(Form->AskSavePicture());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Do You want to Save the Picture - " + SaveAs + "?");
    EXPECT_EQ(ReadBytes(Original), Kept);
    EXPECT_FALSE(HoldsThePattern(SaveAs));
    EXPECT_EQ(std::string(ReadBytes(SaveAs), 0, 4), "\x89PNG");
}

// A picture a later start hands over while Save As is open waits for the dialog: the dialog saves
// the picture it was opened for, and the handed picture opens once it has closed.
TEST_F(TSaveAsFixture, AHandOverDuringSaveAsWaitsUntilTheDialogHasClosed) {
    const std::string Original = OpenedFromDisk();
    ASSERT_EQ(Form->PictureName, Original);
    const std::string Handed = Path("handed.bmp");
    QImage Other(12, 8, QImage::Format_RGB32);
    Other.fill(Qt::red);
    ASSERT_TRUE(Other.save(QString::fromStdString(Handed), "BMP"));
    SaveAs = Path("out.png");
    std::string ShownInDialog;
    InDialog = [&] {
        OpenLaterStart(*Form, {Handed});
        RunEventsFor(200);
        ShownInDialog = Form->PictureName;
    };
    ClickSave();
    EXPECT_EQ(ShownInDialog, Original);
    EXPECT_TRUE(HoldsThePattern(SaveAs));
    RunEventsFor(10000, [&] { return Form->PictureName == Handed; });
    EXPECT_EQ(Form->PictureName, Handed);
    EXPECT_EQ(Form->Image1->Bitmap()->Width, 12);
    EXPECT_TRUE(HoldsThePattern(SaveAs));
}

TEST_F(TSaveAsFixture, AnExistingFileIsReplacedOnlyAfterYes) {
    SaveAs = Path("out.png");
    for (const int Reply : {IDNO, IDYES}) {
        SCOPED_TRACE(Reply);
        WriteBytes(SaveAs, "kept");
        Boxes.clear();
        Answer = Reply;
        Form->PictureModified = true;
        ClickSave();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], SaveAs + " already exists.\nDo you want to replace it?");
        if (Reply == IDNO) {
            EXPECT_EQ(ReadBytes(SaveAs), "kept");
            EXPECT_TRUE(Form->PictureModified);
        } else {
            EXPECT_TRUE(HoldsThePattern(SaveAs));
            EXPECT_FALSE(Form->PictureModified);
        }
    }
}

// A name that leads to a named pipe, a socket or a link to a pipe is refused by name and kind
// before the question whether to replace it, and what is there stays as it was.
TEST_F(TSaveAsFixture, WhatIsNotAFileIsRefusedBeforeTheQuestionAndStays) {
    ASSERT_EQ(::mkfifo(Path("pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(Path("pipe.png").c_str(), Path("link.png").c_str()), 0);
    const TBoundSocket Socket(Path("socket.png"));
    Answer = IDYES;
    for (const auto& [Name, Kind] : {std::pair{"pipe.png", "a named pipe"}, std::pair{"socket.png", "a socket"},
                                     std::pair{"link.png", "a link to a named pipe"}}) {
        SCOPED_TRACE(Name);
        SaveAs = Path(Name);
        struct stat Was {}, Now {};
        ASSERT_EQ(::lstat(SaveAs.c_str(), &Was), 0);
        Boxes.clear();
        Form->PictureModified = true;
        ClickSave();
        EXPECT_EQ(Boxes, std::vector<std::string>{SaveAs + " is " + Kind + ", not a file.\nNothing was written there."});
        ASSERT_EQ(::lstat(SaveAs.c_str(), &Now), 0);
        EXPECT_EQ(Now.st_ino, Was.st_ino);
        EXPECT_EQ(Now.st_mode & S_IFMT, Was.st_mode & S_IFMT);
        EXPECT_TRUE(Form->PictureModified);
    }
    struct stat Pipe {};
    ASSERT_EQ(::lstat(Path("pipe.png").c_str(), &Pipe), 0);
    EXPECT_TRUE(S_ISFIFO(Pipe.st_mode));
}

// Another user's link where another user can write (a sticky folder, a shared one) is refused by
// name before any question and the user's file it leads to stays; the question about the user's
// own link names the file it leads to, which Yes replaces.
TEST_F(TSaveAsFixture, AnotherUsersLinkIsRefusedAndTheQuestionNamesTheFileReplaced) {
    const std::string Mine = Path("bashrc");
    for (const auto& [Name, Mode] : {std::pair{"sticky", 01777}, {"shared", 0777}}) {
        ASSERT_EQ(::mkdir(Path(Name).c_str(), 0700), 0);
        ::chmod(Path(Name).c_str(), static_cast<mode_t>(Mode));
    }
    const struct {
        const char* Name;
        const char* Link;
        bool Theirs;  // the link is given to another user (OtherUid)
    } Cases[] = {
        {"another user's, in a sticky folder", "sticky/shot.png", true},
        {"another user's, in a shared folder", "shared/shot.png", true},
        {"the user's own", "shared/mine.png", false},
    };
    Answer = IDYES;
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        WriteBytes(Mine, "mine");
        SaveAs = Path(Case.Link);
        ASSERT_EQ(::symlink(Mine.c_str(), SaveAs.c_str()), 0);
        if (Case.Theirs && ::lchown(SaveAs.c_str(), OtherUid, OtherGid) != 0) {
            std::cout << "[ SKIPPED  ] " << Case.Name << ": lchown needs root\n";
            continue;
        }
        Boxes.clear();
        Form->PictureModified = true;
        ClickSave();
        ASSERT_FALSE(Boxes.empty());
        if (Case.Theirs)
            EXPECT_EQ(Boxes, std::vector<std::string>{SaveAs + " is a link of another user's, not followed.\n"
                                                                "Nothing was written there."});
        else
            EXPECT_EQ(Boxes[0], SaveAs + " leads to " + Mine + ".\nReplace " + Mine + "?");
        EXPECT_TRUE(std::filesystem::is_symlink(SaveAs));
        if (Case.Theirs) {
            EXPECT_EQ(ReadBytes(Mine), "mine");
            EXPECT_TRUE(Form->PictureModified);
        } else {
            EXPECT_TRUE(HoldsThePattern(Mine));
        }
    }
}

// What takes a file's name in a folder others can write after the question whether to replace
// it, before Yes is acted on, is refused by the save in the rule's own words, which the message
// tells whole: the user's own link (the name leads elsewhere than asked), a named pipe, another
// user's link. What took the name stays, the user's file a link leads to keeps what it held, and
// the picture stays modified.
TEST_F(TSaveAsFixture, WhatTakesTheNameAfterTheQuestionIsRefusedInTheRulesWords) {
    const std::string Mine = Path("bashrc");
    ASSERT_EQ(::mkdir(Path("shared").c_str(), 0700), 0);
    ::chmod(Path("shared").c_str(), 0777);
    const struct {
        const char* Name;
        const char* File;
        bool Pipe;    // a named pipe, otherwise a link to Mine
        bool Theirs;  // the link is given to another user (OtherUid)
        const char* Told;  // after the name
    } Cases[] = {
        {"the user's own link", "own.png", false, false, " changed after you were asked. Nothing was written there"},
        {"a named pipe", "pipe.png", true, false, " is a named pipe, not a file"},
        {"another user's link", "theirs.png", false, true, " is a link of another user's, not followed"},
    };
    Answer = IDYES;
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        WriteBytes(Mine, "mine");
        SaveAs = Path(std::string("shared/") + Case.File);
        const std::string Planted = SaveAs + ".planted";
        ASSERT_EQ(Case.Pipe ? ::mkfifo(Planted.c_str(), 0600) : ::symlink(Mine.c_str(), Planted.c_str()), 0);
        if (Case.Theirs && ::lchown(Planted.c_str(), OtherUid, OtherGid) != 0) {
            std::cout << "[ SKIPPED  ] " << Case.Name << ": lchown needs root\n";
            continue;
        }
        WriteBytes(SaveAs, "old");
        OnBox = [&](const std::string&) {
            if (std::exchange(OnBox, nullptr)) ASSERT_EQ(::rename(Planted.c_str(), SaveAs.c_str()), 0);
        };
        Boxes.clear();
        Form->PictureModified = true;
        ClickSave();
        EXPECT_EQ(Boxes, (std::vector<std::string>{SaveAs + " already exists.\nDo you want to replace it?",
                                                   "The picture could not be saved to " + SaveAs + ": " + SaveAs +
                                                       Case.Told + ".\nIt stays open with its changes."}));
        struct stat Now {};
        ASSERT_EQ(::lstat(SaveAs.c_str(), &Now), 0);
        EXPECT_EQ(S_ISFIFO(Now.st_mode), Case.Pipe);
        EXPECT_EQ(S_ISLNK(Now.st_mode), !Case.Pipe);
        EXPECT_EQ(ReadBytes(Mine), "mine");
        EXPECT_TRUE(Form->PictureModified);
    }
}

// Yes to the save question writes to the picture's own file only while it is a file: a named pipe
// put in its place is refused by name and kind, and stays.
TEST_F(TSaveAsFixture, YesRefusesAPicturesFileThatBecameANamedPipe) {
    const std::string Original = OpenedFromDisk();
    ASSERT_EQ(::unlink(Original.c_str()), 0);
    ASSERT_EQ(::mkfifo(Original.c_str(), 0600), 0);
    Form->PictureModified = true;
    Boxes.clear();
    Answer = IDYES;
    EXPECT_FALSE(Form->AskSavePicture());
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Do You want to Save the Picture - " + Original + "?",
                                               Original + " is a named pipe, not a file.\nNothing was written there."}));
    struct stat Pipe {};
    ASSERT_EQ(::lstat(Original.c_str(), &Pipe), 0);
    EXPECT_TRUE(S_ISFIFO(Pipe.st_mode));
    EXPECT_TRUE(Form->PictureModified);
}

// A name in a folder that is not there, or that is no folder, is refused by its folder before
// anything is written, and the picture stays modified.
TEST_F(TSaveAsFixture, ANameWhoseFolderIsNotThereIsRefusedByItsFolder) {
    WriteBytes(Path("file.png"), "kept");
    const struct {
        std::string Name;
        std::string Told;
    } Cases[] = {
        {Path("gone/out.png"), "The folder " + Path("gone") + " does not exist.\nNothing was written there."},
        {Path("gone/deeper/out.png"), "The folder " + Path("gone/deeper") + " does not exist.\nNothing was written there."},
        {Path("file.png/out.png"), Path("file.png") + " is a file, not a folder.\nNothing was written there."},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        SaveAs = C.Name;
        Boxes.clear();
        Form->PictureModified = true;
        ClickSave();
        EXPECT_EQ(Boxes, std::vector<std::string>{C.Told});
        EXPECT_TRUE(Form->PictureModified);
    }
    EXPECT_FALSE(DirectoryExists(Path("gone")));
    EXPECT_EQ(ReadBytes(Path("file.png")), "kept");
}

// A folder the user cannot write and a read-only file are refused in the program's words before
// any question, and nothing is written; so is a name longer than the file system takes.
TEST_F(TSaveAsFixture, WhatTheUserCannotWriteIsRefusedBeforeTheQuestion) {
    ASSERT_EQ(::mkdir(Path("rofolder").c_str(), 0755), 0);
    WriteBytes(Path("ro.png"), "kept");
    const std::string Long = Path(std::string(300, 'n') + ".png");
    const struct {
        std::string Name;
        std::string Refused;  // what refuses writes ("" for none)
        std::string Told;
    } Cases[] = {
        {Path("rofolder/new.jpg"), Path("rofolder"),
         "The folder " + Path("rofolder") + " cannot be written: Permission denied.\nNothing was written there."},
        {Path("ro.png"), Path("ro.png"), Path("ro.png") + " cannot be written (read-only).\nNothing was written there."},
        {Long, "", Long + " cannot be written: its name is too long.\nNothing was written there."},
    };
    Answer = IDYES;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::optional<TWriteRefused> Refused;
        if (!C.Refused.empty()) {
            Refused.emplace(C.Refused);
            if (!Refused->Refused()) {
                std::cout << "[ SKIPPED  ] " << C.Name << ": " << WriteRefusedSkip << "\n";
                continue;
            }
        }
        SaveAs = C.Name;
        Boxes.clear();
        Form->PictureModified = true;
        ClickSave();
        EXPECT_EQ(Boxes, std::vector<std::string>{C.Told});
        EXPECT_TRUE(Form->PictureModified);
    }
    EXPECT_EQ(ReadBytes(Path("ro.png")), "kept");
    EXPECT_TRUE(std::filesystem::is_empty(Path("rofolder")));
}

// After a scan, a find or a new image the caption and CurrentFile may name anything; the page in
// front and the picture decide, and the picture's own name is proposed.
TEST_F(TSaveAsFixture, ThePictureIsSavedWhateverTheCaptionAndCurrentFileName) {
    const struct {
        const char* Caption;
        const char* Current;
    } States[] = {{"", ""}, {"song.MP3", "notes.TXT"}, {"pic.bmp", "clip.MPG"}};
    SaveAs = Path("out.png");
    for (const auto& State : States) {
        SCOPED_TRACE(State.Caption);
        std::remove(SaveAs.c_str());
        Form->SetPictureFile({}, Path("pic.bmp"));
        Proposed.clear();
        Form->SetCaption(State.Caption[0] ? Path(State.Caption) : "");
        Form->CurrentFile = State.Current[0] ? Path(State.Current) : "";
        ClickSave();
        EXPECT_EQ(Stems(Proposed), std::vector<std::string>{Path("pic")});
        EXPECT_TRUE(HoldsThePattern(SaveAs));
    }
}

TEST_F(TSaveAsFixture, TheMediumOrTextInFrontIsCopiedUnderTheNewName) {
    const struct {
        TStyTabSheet* TLumivex1::*Page;
        std::string TLumivex1::*File;
        const char* Name;
    } Pages[] = {{&TLumivex1::TabSheet3, &TLumivex1::MediaFile, "clip.MPG"},
                 {&TLumivex1::TabSheet6, &TLumivex1::TextFile, "notes.txt"}};
    for (const auto& Page : Pages) {
        SCOPED_TRACE(Page.Name);
        const std::string Source = Path(Page.Name);
        WriteBytes(Source, Page.Name);
        Form.get()->*Page.File = Source;
        Form->PageControl1->SetActivePage(Form.get()->*Page.Page);
        CopyTo = Path(std::string("copy of ") + Page.Name);
        Proposed.clear();
        Filters.clear();
        ClickSave();
        EXPECT_EQ(Proposed, std::vector<std::string>{Source});
        EXPECT_EQ(Filters, std::vector<std::string>{"Same File Type |*" + Source.substr(Source.rfind('.'))});
        EXPECT_EQ(ReadBytes(CopyTo), Page.Name);
        EXPECT_EQ(ReadBytes(Source), Page.Name);
        // The picture is not what this page saves.
        EXPECT_TRUE(Form->PictureModified);
        // Saved under its own name the file is already there: nothing to do, nothing to say.
        CopyTo = Source;
        Boxes.clear();
        ClickSave();
        EXPECT_EQ(Boxes, std::vector<std::string>{});
        EXPECT_EQ(ReadBytes(Source), Page.Name);
    }
}

TEST_F(TSaveAsFixture, NothingToSaveIsSaid) {
    Form->Image1->SetBitmap(nullptr);
    Form->CurrentFile.clear();
    ClickSave();
    EXPECT_TRUE(Proposed.empty());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("nothing to save"), std::string::npos);
}

// Yes to the save question for a picture not on disk yet (a new image) asks for its name through
// Save As, its own name proposed; Cancel there keeps the picture and stops whatever asked.
TEST_F(TSaveAsFixture, YesForAPictureNotOnDiskYetAsksForItsNameThroughSaveAs) {
    for (const bool Named : {true, false}) {
        SCOPED_TRACE(Named);
        Proposed.clear();
        Boxes.clear();
        Form->SetPictureFile({}, Path("pic.bmp"));
        Form->PictureModified = true;
        Answer = IDYES;
        SaveAs = Named ? Path("new.png") : "";
        bool GoOn = false;
        Run([&] { GoOn = Form->AskSavePicture(); });
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Stems(Proposed), std::vector<std::string>{Path("pic")});
        EXPECT_EQ(GoOn, Named);
        EXPECT_EQ(Form->PictureModified, !Named);
        if (Named) {
            EXPECT_TRUE(HoldsThePattern(SaveAs));
        }
    }
}

}  // namespace
