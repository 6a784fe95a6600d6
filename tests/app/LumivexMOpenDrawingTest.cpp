// Drawings open through a worker behind a dialog with Cancel: the window keeps answering, a
// cancelled decode leaves the picture before it, and one that runs past the time limit is
// reported by name as too slow.
#include "AppTestSupport.h"
#include "DecodeDialog.h"
#include "MainFormSupport.h"

#include "../support/SlowDrawing.h"

#include "app/WorkProgress.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixFileFormats.h"
#include "ui/Form.h"
#include "ui/MessageDialogs.h"
#include "ui/Screen.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct TDrawingFixture : ::testing::Test, TMainFormFixture {
    void SetUp() override {
        QDir().mkpath(Dir.filePath("Temp"));
        Form->TempFolder = Path("Temp/");
        Form->FillExtTables();
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            return IDOK;
        });
        QImage Image(5, 4, QImage::Format_RGB32);
        Image.fill(Qt::red);
        Image.save(QString::fromStdString(Before), "BMP");
        WriteBytes(Slow, SlowMetafile());
    }
    void TearDown() override {
        EndAbandonedWork();
        SetMessageBoxHook(nullptr);
    }

    std::string Path(const std::string& Name) const { return Dir.filePath(QString::fromStdString(Name)).toStdString(); }
    int ShownWidth() const { return Form->Image1->Bitmap() ? Form->Image1->Bitmap()->Width : 0; }
    // The picture before, still shown and named everywhere.
    void ExpectBeforeShown() const {
        EXPECT_EQ(ShownWidth(), 5);
        EXPECT_TRUE(Form->Image1->Visible());
        EXPECT_EQ(Form->LastFile, Before);
        EXPECT_EQ(Form->PictureName, Before);
        EXPECT_EQ(Form->Caption(), Before);
        EXPECT_EQ(Form->ListBox1->Items()->Count(), 1);
        EXPECT_EQ(Form->UndoBaseName, "before.bmp");
    }

    QTemporaryDir Dir;
    const std::string Before = Path("before.bmp"), Slow = Path("slow.wmf");
    std::vector<TMessageBoxRequest> Boxes;
};

TEST_F(TDrawingFixture, ADrawingOpensThroughTheWorkerAndADamagedOneIsReportedByName) {
    WriteBytes(Path("small.wmf"), SlowMetafile(40, 2));
    Form->OpenFile(Path("small.wmf"));
    EXPECT_TRUE(Boxes.empty());
    EXPECT_GT(ShownWidth(), 0);
    EXPECT_EQ(Form->Image1->FileName(), Path("small.wmf"));
    EXPECT_EQ(Form->Image1->FileInfoFormat(), FILE_WMF);
    EXPECT_EQ(Form->LastFile, Path("small.wmf"));
    EXPECT_EQ(Form->UndoBaseName, "small.wmf.bmp");

    std::string Damaged = SlowMetafile(40, 2);
    Damaged.resize(Damaged.size() / 2);
    WriteBytes(Path("cut.wmf"), Damaged);
    Form->OpenFile(Path("cut.wmf"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text.rfind("An error occured in application.\nCaused by:", 0), 0u) << Boxes[0].Text;
    EXPECT_NE(Boxes[0].Text.find(Path("cut.wmf")), std::string::npos) << Boxes[0].Text;
    // The drawing before stays shown.
    EXPECT_TRUE(Form->Image1->Visible());
    EXPECT_GT(ShownWidth(), 0);
    EXPECT_EQ(Form->LastFile, Path("small.wmf"));
}

// The engine does not write drawings: the undo steps of one are bitmaps, from the first on, so an
// edit keeps undo on and undoing back to the drawing as opened renders nothing again.
TEST_F(TDrawingFixture, ADrawingsUndoStepsAreBitmapsFromTheFirstOn) {
    WriteBytes(Path("small.wmf"), SlowMetafile(40, 2));
    Form->OpenFile(Path("small.wmf"));
    const int Width = ShownWidth();
    ASSERT_GT(Width, 0);
    ASSERT_EQ(Form->UndoCount, 1);
    EXPECT_EQ(ReadBytes(Path("Temp/small.wmf@1.bmp")).substr(0, 2), "BM");

    Form->Image1->Load(Before, 0, 1, 1);
    Form->SaveEditedImage();
    EXPECT_EQ(Form->UndoCount, 2);
    EXPECT_EQ(ReadBytes(Path("Temp/small.wmf@2.bmp")).substr(0, 2), "BM");
    Form->UndoImageEdit1Click(nullptr);
    EXPECT_EQ(Form->UndoCount, 1);
    EXPECT_EQ(ShownWidth(), Width);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_FALSE(Form->UndoOff);
}

// MagickCore may render for seconds before it next asks whether to go on: Cancel does not wait
// for that, the decode is given up and its worker, told to stop, ends on its own.
TEST_F(TDrawingFixture, CancelEndsTheWaitAtOnceAndLeavesThePictureBeforeWithoutAWord) {
    Form->OpenFile(Before);
    THeldClock Clock;  // the worker's decode stands where it is until released
    bool Clicked = false;
    TCursor Cursor = crDefault;
    // The timer fires while the drawing decodes: the window's event loop runs meanwhile.
    QTimer::singleShot(0, [&] {
        TForm* Dialog = DecodeDialog();
        if (!Dialog) return;
        Clock.WaitUntilHolding();
        Cursor = Screen->Cursor();
        static_cast<TButton*>(Dialog->FindComponent("CancelBtn"))->Click();
        Clicked = true;
        // A dialog that stays up for the worker gets it, so that the wait ends.
        if (Dialog->ModalResult() == mrNone) Clock.Release();
    });
    Form->OpenFile(Slow);
    EXPECT_TRUE(Clicked);
    EXPECT_TRUE(Clock.Holding());  // the decode still stands where it was
    Clock.Release();
    EndAbandonedWork();
    EXPECT_EQ(Cursor, crAppStart);
    EXPECT_EQ(DecodeDialog(), nullptr);
    EXPECT_TRUE(Boxes.empty());
    ExpectBeforeShown();
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(TDrawingFixture, ADrawingPastTheTimeLimitIsReportedByNameAsTooSlow) {
    Form->OpenFile(Before);
    {
        const TRunningClock Clock;
        Form->OpenFile(Slow);
    }
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "The picture " + Slow + " took too long to decode (over 20 seconds) and was not opened.");
    ExpectBeforeShown();
}

}  // namespace
