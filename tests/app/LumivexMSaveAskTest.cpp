// The save question before a modified picture is left: Yes writes the picture back to its file,
// No gives the changes up, Cancel (or a save that fails) keeps the picture and stops whatever
// asked.
#include "MainFormSupport.h"

#include "app/Globals.h"
#include "imaging/PixDlgFile.h"
#include "imaging/PixDlgFileForm.h"
#include "imaging/PixDlgService.h"
#include "imaging/PixMain.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsListBox.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const QRgb Red = qRgb(255, 0, 0), Cyan = qRgb(0, 255, 255);

}  // namespace

struct TSaveQuestion : ::testing::Test, TMainFormFixture {
    void SetUp() override {
        QDir(Dir.path()).mkpath("Temp");
        QDir(Dir.path()).mkpath("pics");
        Form->TempFolder = Path("Temp/");
        Form->FillExtTables();
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            return Boxes.size() == 1 ? Answer : IDOK;
        });
        B = Picture("pics/b.bmp", Qt::blue);
        Form->OpenFile(B);
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }

    std::string Path(const std::string& Name) const { return Dir.filePath(QString::fromStdString(Name)).toStdString(); }
    std::string Picture(const std::string& Name, QColor Color) const {
        QImage Image(8, 4, QImage::Format_RGB32);
        Image.fill(Color);
        EXPECT_TRUE(Image.save(QString::fromStdString(Path(Name)), "BMP"));
        return Path(Name);
    }
    static QRgb FileColor(const std::string& File) { return QImage(QString::fromStdString(File)).pixel(1, 1); }
    QRgb ShownColor() const {
        Pix_COLORREF C = 0;
        Pix_GetPixelColor(Form->Image1->Bitmap(), 1, 1, &C);
        return qRgb(GetRValue(C), GetGValue(C), GetBValue(C));
    }
    // A red picture a.bmp in Folder, opened after b.bmp and changed to cyan, not yet saved.
    std::string OpenModifiedRed(const std::string& Folder = "pics") {
        const std::string A = Picture(Folder + "/a.bmp", Qt::red);
        Form->PictureModified = false;
        Form->OpenFile(A);
        Form->HistoryIndex = Form->ListBox1->Items()->Count() - 1;
        Form->Image1->Invert();
        Form->PictureModified = true;
        Boxes.clear();
        return A;
    }

    QTemporaryDir Dir;
    std::string B;
    int Answer = IDNO;
    std::vector<TMessageBoxRequest> Boxes;
};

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
            EXPECT_EQ(FileColor(A), Case.Saved ? Cyan : Red);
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
             const std::string A = T.OpenModifiedRed(Gone);
             QDir(QString::fromStdString(T.Path(Gone))).removeRecursively();
             return A;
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
