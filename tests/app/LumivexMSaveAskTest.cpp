// The save question before a modified picture is left: Yes writes the picture back to its file,
// No gives the changes up, Cancel (or a save that fails) keeps the picture and stops whatever
// asked.
#include "AppTestSupport.h"
#include "SaveQuestionSupport.h"

#include "../support/DoubleClick.h"
#include "app/Globals.h"
#include "imaging/PixDlgFile.h"
#include "imaging/PixDlgFileForm.h"
#include "imaging/PixDlgService.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixColor.h"
#include "platform/pix/PixFileFormats.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellLocator.h"
#include "styled/StyPageControl.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"

#include <QAbstractItemView>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const QRgb RedPixel = qRgb(255, 0, 0), Cyan = qRgb(0, 255, 255), Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255);

}  // namespace

namespace {

// Each command that leaves the picture, with whether it went on.
struct TCaller {
    const char* Name;
    std::function<void(TSaveQuestion&)> Run;
    std::function<bool(TSaveQuestion&)> WentOn;
};

bool CanCloseAnswer = false;

const TCaller Callers[] = {
    {"open", [](TSaveQuestion& T) { T.Form->OpenFile(T.B); }, [](TSaveQuestion& T) { return T.Form->PictureName == T.B; }},
    {"close", [](TSaveQuestion& T) { T.Form->TCloseBtn2Click(nullptr); },
     [](TSaveQuestion& T) { return !T.Form->Image1->ImageAllocated(); }},
    {"back", [](TSaveQuestion& T) { T.Form->TBackBtn2Click(nullptr); },
     [](TSaveQuestion& T) { return T.Form->HistoryIndex < T.Form->ListBox1->Items()->Count() - 1; }},
    {"window close",
     [](TSaveQuestion& T) {
         CanCloseAnswer = true;
         T.Form->FormCloseQuery(T.Form.get(), CanCloseAnswer);
     },
     [](TSaveQuestion&) { return CanCloseAnswer; }},
    {"open dialog",
     [](TSaveQuestion& T) {
         T.Form->PixDlgService1->InitDialogs(1);
         QTimer::singleShot(0, [&T] {
             auto* Dialog = dynamic_cast<TPixDlgFileForm*>(T.Form->PixDialog1->ActiveForm());
             if (!Dialog) return;
             Dialog->SetFileName(T.B);
             Dialog->SetModalResult(mrOk);
         });
         T.Form->Open1Click(nullptr);
         QCoreApplication::processEvents();
         T.Form->PixDlgService1->FreeDialogs();
     },
     [](TSaveQuestion& T) { return T.Form->PictureName == T.B && T.Form->CurrentFile == T.B; }},
};

}  // namespace

TEST_F(TSaveQuestion, YesSavesNoGivesUpCancelKeepsAndStopsOnEveryPath) {
    const struct {
        int Answer;
        bool Saved, GoesOn;
    } Answers[] = {{IDYES, true, true}, {IDNO, false, true}, {IDCANCEL, false, false}};
    for (const auto& Case : Answers) {
        for (const TCaller& Caller : Callers) {
            SCOPED_TRACE(std::string(Caller.Name) + " answered " + std::to_string(Case.Answer));
            const std::string A = OpenModifiedRed();
            Answer = Case.Answer;
            Caller.Run(*this);
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(Boxes[0].Text, "Do You want to Save the Picture - " + A + "?");
            EXPECT_EQ(Boxes[0].Flags & 0xF, MB_YESNOCANCEL);
            EXPECT_EQ(FileColor(A), Case.Saved ? Cyan : RedPixel);
            EXPECT_EQ(Caller.WentOn(*this), Case.GoesOn);
            if (!Case.GoesOn) {
                // The changed picture is still shown, still modified, under its own name.
                EXPECT_TRUE(Form->PictureModified);
                EXPECT_EQ(ShownColor(), Cyan);
                EXPECT_EQ(Form->PictureName, A);
            } else {
                EXPECT_FALSE(Form->PictureModified);
            }
        }
    }
}

// A JPEG whose colours were reduced to 4 bits, a depth JPEG cannot hold, keeps its undo steps,
// and Yes writes it back at 24 bits, instead of undo being turned off and the save refused.
TEST_F(TSaveQuestion, APageOfADepthItsFormatLacksIsKeptForUndoAndWrittenBack) {
    TPixImage Work(nullptr);
    ASSERT_EQ(Work.Load(Picture("page.bmp", Qt::red), 0, 1, 1), PIX_SUCCESS);
    const std::string C = Path("pics/c.jpg");
    ASSERT_EQ(Work.Save(C, FILE_JPEG, 24, 0, 0), PIX_SUCCESS);
    Form->PictureModified = false;
    Form->OpenFile(C);
    ASSERT_EQ(Form->UndoCount, 1);
    Form->Image1->ColorRes(4, CRF_OPTIMIZEDPALETTE, CRF_NODITHERING, 0);
    ASSERT_EQ(Form->Image1->Bitmap()->BitsPerPixel, 4);
    Form->CommitEdit();
    EXPECT_EQ(Form->UndoCount, 2);
    EXPECT_TRUE(Boxes.empty()) << (Boxes.empty() ? "" : Boxes[0].Text);
    Boxes.clear();
    Answer = IDYES;
    Form->TCloseBtn2Click(nullptr);
    ASSERT_EQ(Boxes.size(), 1u) << Boxes.back().Text;
    EXPECT_FALSE(Form->Image1->ImageAllocated());
    const QRgb Written = FileColor(C);  // red, within JPEG's loss
    EXPECT_GT(qRed(Written), 240);
    EXPECT_LT(qGreen(Written), 16);
}

// A save that cannot be written (the picture's folder has gone) keeps the picture with its
// changes, says why, and stops the command.
TEST_F(TSaveQuestion, AFailedSaveKeepsThePictureSaysWhyAndStops) {
    const std::string Gone = "pics/gone";
    QDir(Dir.path()).mkpath(QString::fromStdString(Gone));
    const struct {
        const char* Name;
        std::function<std::string(TSaveQuestion&)> Prepare;  // the name the reason must hold
    } Failures[] = {
        {"folder removed",
         [&](TSaveQuestion& T) {
             T.OpenModifiedRed(Gone);
             QDir(QString::fromStdString(T.Path(Gone))).removeRecursively();
             return "The folder " + T.Path(Gone) + " does not exist.";
         }},
    };
    Answer = IDYES;
    for (const auto& Failure : Failures) {
        for (const TCaller& Caller : Callers) {
            SCOPED_TRACE(std::string(Failure.Name) + ", " + Caller.Name);
            QDir(Dir.path()).mkpath(QString::fromStdString(Gone));
            const std::string Named = Failure.Prepare(*this);
            const std::string Name = Form->PictureName;
            Caller.Run(*this);
            ASSERT_EQ(Boxes.size(), 2u);
            EXPECT_NE(Boxes[1].Text.find(Named), std::string::npos) << Boxes[1].Text;
            EXPECT_FALSE(Caller.WentOn(*this));
            EXPECT_TRUE(Form->PictureModified);
            EXPECT_EQ(ShownColor(), Cyan);
            EXPECT_EQ(Form->PictureName, Name);
        }
    }
}

// Only the first page of a file of several is shown: Yes writes it back in place of that page and
// keeps the others. A file whose type cannot be written with pages (a TIFF named .bmp here) is
// left as it was, the user is told, and Save As offers the picture's name.
TEST_F(TSaveQuestion, YesKeepsTheOtherPagesOfAFileOfSeveral) {
    const struct {
        const char* Name;
        bool WrittenBack;
    } Files[] = {{"pics/three.tif", true}, {"pics/three.bmp", false}};
    for (const auto& File : Files) {
        SCOPED_TRACE(File.Name);
        const std::string Pages = PagesFile(File.Name, {Qt::red, Qt::green, Qt::blue});
        const std::string Before = ReadBytes(Pages);
        Form->PictureModified = false;
        Form->OpenFile(Pages);
        ASSERT_EQ(Form->PictureName, Pages);
        ASSERT_EQ(ShownColor(), RedPixel);
        Form->Image1->Invert();
        Form->PictureModified = true;
        Boxes.clear();
        Proposed.clear();
        Answer = IDYES;
        bool GoOn = false;
        CancellingSaveAs([&] { GoOn = Form->AskSavePicture(); });
        EXPECT_EQ(GoOn, File.WrittenBack);
        if (File.WrittenBack) {
            EXPECT_EQ(PageColors(Pages), (std::vector<QRgb>{Cyan, Green, Blue}));
            EXPECT_EQ(Boxes.size(), 1u);
            EXPECT_TRUE(Proposed.empty());
        } else {
            EXPECT_EQ(ReadBytes(Pages), Before);
            ASSERT_EQ(Boxes.size(), 2u);
            EXPECT_EQ(Boxes[1].Text.rfind(Pages + " holds several pages", 0), 0u) << Boxes[1].Text;
            EXPECT_EQ(Proposed, std::vector<std::string>{Pages});
            EXPECT_TRUE(Form->PictureModified);
        }
    }
}

// A picture that did not come from the file last named (pasted into an empty view, or into the
// view a file that failed to open left empty) has no file: the question calls it the new picture,
// Yes never writes it over that file, and after No the picture double-clicked in the file list
// opens.
TEST_F(TSaveQuestion, APictureFromElsewhereIsCalledTheNewPictureAndNoGoesOn) {
    Form->Image1->Copy(CLIPBOARD_COPY);  // b.bmp, blue
    Form->Show();
    Form->PageControl1->SetActivePage(Form->TabSheet1);
    Form->NavShList1->SetFileFilter("*.bmp");
    const struct {
        const char* Name;
        std::function<void(TSaveQuestion&)> Before;
    } Origins[] = {
        {"pasted into an empty view", [](TSaveQuestion& T) { T.Form->TCloseBtn2Click(nullptr); }},
        {"pasted after a failed open",
         [](TSaveQuestion& T) {
             T.Form->TCloseBtn2Click(nullptr);
             WriteBytes(T.Path("pics/bad.bmp"), "BM and nothing more");
             T.Form->OpenFile(T.Path("pics/bad.bmp"));
         }},
    };
    for (const auto& Origin : Origins) {
        for (const int Reply : {IDYES, IDNO}) {
            SCOPED_TRACE(std::string(Origin.Name) + " answered " + std::to_string(Reply));
            const std::string A = Picture("pics/a.bmp", Qt::red);
            Form->PictureModified = false;
            Form->OpenFile(A);
            Origin.Before(*this);
            Form->Paste1Click(nullptr);
            ASSERT_EQ(ShownColor(), qRgb(0, 0, 255));
            ASSERT_TRUE(Form->PictureModified);
            Boxes.clear();
            Answer = Reply;
            if (Reply == IDYES) {
                CancellingSaveAs([this] { EXPECT_FALSE(Form->AskSavePicture()); });
                EXPECT_EQ(FileColor(A), RedPixel);
                EXPECT_EQ(Proposed.size(), 1u);
                Proposed.clear();
            } else {
                Form->NavShList1->Folder()->SetPathName(Path("pics"));
                int Row = -1;
                for (int Round = 0; Round < 250 && Row < 0; ++Round) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                    for (int I = 0; I < Form->NavShList1->Items()->Count(); ++I)
                        if (Form->NavShList1->GetItemShData(I)->GetPathName() == B) Row = I;
                }
                ASSERT_GE(Row, 0);
                auto* View = Form->NavShList1->Widget()->findChild<QAbstractItemView*>();
                ASSERT_TRUE(View);
                DoubleClickAt(View->viewport(), View->visualRect(View->model()->index(Row, 0)).center());
                EXPECT_EQ(Form->PictureName, B);
                EXPECT_FALSE(Form->PictureModified);
            }
            ASSERT_GE(Boxes.size(), 1u);
            EXPECT_EQ(Boxes[0].Text, "Do You want to Save the Picture - the new picture?");
        }
    }
}
