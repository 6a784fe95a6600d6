// A large picture's undo steps are written on the writer's thread while the window goes on: the
// change returns at once, undo waits for the step it goes back to and for no other (the window
// repainting, the progress window after a second), and a step that fails there turns undo off
// with its reason, once.
#include "HeldWorker.h"
#include "PictureEditSupport.h"

#include "../support/PixPages.h"

#include "app/PictureWork.h"
#include "app/UndoStepWriter.h"
#include "platform/win/ManualTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "rtl/SystemErrors.h"
#include "styled/StyPageControl.h"
#include "ui/Form.h"
#include "ui/MessageDialogs.h"
#include "ui/Screen.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace LumivexMUndoBehindTest {
namespace {

// Just large enough to be written behind the window.
constexpr int32_t Side = 512;
static_assert(int64_t{Side} * Side >= PictureWorkMinPixels);

// The pattern picture Side x Side as opened (its first undo step written), every message box
// recorded.
struct TUndoFixture : TPictureEditFixture {
    QTemporaryDir Temp;
    std::vector<TMessageBoxRequest> Boxes;
    TBitmapHandleRecord Original{};

    TUndoFixture() : TPictureEditFixture(Side, Side) {
        Form->TempFolder = Temp.path().toStdString() + "/";
        Form->UndoBaseName = "Pic.bmp";
        // The picture on screen, as an opened one is.
        Form->PageControl1->SetActivePage(Form->TabSheet1);
        Image().SetVisible(true);
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            return IDOK;
        });
        Form->SaveOpenedImage({});
        Form->UndoWriter->WaitUntilIdle();
        EXPECT_EQ(Pix_CopyBitmap(&Original, Image().Bitmap(), PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    }
    ~TUndoFixture() {
        Form->UndoWriter->WaitUntilIdle();
        SetMessageBoxHook(nullptr);
        Pix_FreeBitmap(&Original);
    }
    std::string Step(int N) const { return Temp.filePath(QString("Pic@%1.bmp").arg(N)).toStdString(); }
    bool StepExists(int N) const { return QFile::exists(QString::fromStdString(Step(N))); }
    // The change every test commits: the picture inverted.
    void CommitInvert() {
        Image().Invert();
        Form->CommitEdit();
    }
};

TForm* WindowNamed(const std::string& Name) {
    for (int I = 0; I < Screen->FormCount(); ++I)
        if (auto* F = dynamic_cast<TForm*>(Screen->Forms(I)); F && F->Name() == Name) return F;
    return nullptr;
}

}  // namespace

// The change returns while its step is still held on the writer's thread: a timer fires and the
// picture repaints meanwhile; released, the step is the changed picture.
TEST(UndoBehind, AStepIsWrittenOnTheWritersThreadWhileTheWindowGoesOn) {
    TUndoFixture T;
    THeldWorker Held(&SetUndoStepHook);
    T.CommitInvert();
    EXPECT_EQ(T.Form->UndoCount, 2);
    TPaintCount Paints(T.Image());
    bool Fired = false;
    QTimer::singleShot(0, [&] { Fired = true; });
    T.Image().Invalidate();
    for (int Round = 0; Round < 1000 && (!Fired || Paints.Count == 0); ++Round) QCoreApplication::processEvents();
    EXPECT_TRUE(Fired);
    EXPECT_GT(Paints.Count, 0);
    EXPECT_FALSE(T.StepExists(2));
    EXPECT_TRUE(T.Form->UndoWriter->Busy());

    Held.Release();
    T.Form->UndoWriter->WaitUntilIdle();
    EXPECT_EQ(Held.Starts, 1);
    EXPECT_TRUE(Held.OffGuiThread);
    TPixImage Step(nullptr);
    ASSERT_EQ(Step.Load(T.Step(2), 0, 1, 1), PIX_SUCCESS);
    EXPECT_TRUE(SamePixels(*Step.Bitmap(), *T.Image().Bitmap()));
    EXPECT_TRUE(T.Boxes.empty());
}

// Undo waits for the step it goes back to while that is still being written, and for no step
// after it: the one waiting behind it is dropped, never written. The window goes on meanwhile
// and, after a second of the program's clock, shows the progress window; then the picture is
// the one of that step.
TEST(UndoBehind, UndoWaitsOnlyForTheStepItGoesBackTo) {
    TUndoFixture T;
    TManualTime Time;
    THeldWorker Held(&SetUndoStepHook);
    T.CommitInvert();
    TBitmapHandleRecord Inverted{};
    ASSERT_EQ(Pix_CopyBitmap(&Inverted, T.Image().Bitmap(), PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    T.CommitInvert();
    bool Meanwhile = false, WindowShown = false;
    // The calls below go with the test, should the undo not wait for them.
    QObject Calls;
    QTimer::singleShot(0, &Calls, [&] {
        Meanwhile = true;
        Time.Advance(PictureWorkShowAfterMs);
        QTimer::singleShot(0, &Calls, [&] {
            const TForm* Window = WindowNamed("UndoStepProgress");
            WindowShown = Window && Window->Visible() && !Window->FindComponent("CancelBtn");
            Held.Release();
        });
    });
    T.Form->UndoImageEdit1Click(nullptr);
    EXPECT_TRUE(Meanwhile);
    EXPECT_TRUE(WindowShown);
    EXPECT_EQ(WindowNamed("UndoStepProgress"), nullptr);
    EXPECT_EQ(T.Form->UndoCount, 2);
    EXPECT_TRUE(SamePixels(*T.Image().Bitmap(), Inverted));
    T.Form->UndoWriter->WaitUntilIdle();
    EXPECT_EQ(Held.Starts, 1) << "the step dropped was begun";
    EXPECT_TRUE(T.StepExists(2));
    EXPECT_FALSE(T.StepExists(3));
    EXPECT_TRUE(T.Boxes.empty());
    Pix_FreeBitmap(&Inverted);
}

// Undo does not wait for the step it drops, which the writer is still writing: it goes back to
// the step before at once (only the step's decode runs on a worker), and the step dropped leaves
// no file once the writer has let go of it.
TEST(UndoBehind, UndoDoesNotWaitForTheStepItDrops) {
    TUndoFixture T;
    T.CommitInvert();
    T.Form->UndoWriter->WaitUntilIdle();
    TBitmapHandleRecord Inverted{};
    ASSERT_EQ(Pix_CopyBitmap(&Inverted, T.Image().Bitmap(), PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    THeldWorker Writer(&SetUndoStepHook);
    T.CommitInvert();
    // Every work of the undo is counted; the first lets the writer go, so that an undo waiting
    // for the step it drops would end, with a work more.
    THeldWorker Works;
    Works.Release();
    Works.Step = [&Writer] { Writer.Release(); };
    T.Form->UndoImageEdit1Click(nullptr);
    EXPECT_EQ(Works.Starts, 1) << "the undo waited for the step it dropped";
    EXPECT_EQ(T.Form->UndoCount, 2);
    EXPECT_TRUE(SamePixels(*T.Image().Bitmap(), Inverted));
    Writer.Release();
    T.Form->UndoWriter->WaitUntilIdle();
    EXPECT_FALSE(T.StepExists(3));
    EXPECT_TRUE(T.Boxes.empty());
    Pix_FreeBitmap(&Inverted);
}

// Undo decodes a large step on a worker while the window repaints.
TEST(UndoBehind, UndoDecodesALargeStepOnAWorker) {
    TUndoFixture T;
    T.CommitInvert();
    T.Form->UndoWriter->WaitUntilIdle();
    TPaintCount Paints(T.Image());
    THeldWorker Held;
    QObject Calls;
    std::function<void()> AfterPaint = [&] {
        if (Paints.Count == 0) QTimer::singleShot(0, &Calls, AfterPaint);
        else Held.Release();
    };
    Held.Step = [&] {
        T.Image().Invalidate();
        QTimer::singleShot(0, &Calls, AfterPaint);
    };
    T.Form->UndoImageEdit1Click(nullptr);
    EXPECT_EQ(Held.Starts, 1);
    EXPECT_TRUE(Held.OffGuiThread);
    EXPECT_GT(Paints.Count, 0);
    EXPECT_EQ(T.Form->UndoCount, 1);
    EXPECT_TRUE(SamePixels(*T.Image().Bitmap(), T.Original));
}

// A step that cannot be written on the writer's thread (its folder is gone) turns undo off: the
// user is told why once, in the words of the write that refused it, and the picture stays as
// changed.
TEST(UndoBehind, AStepThatFailsBehindTheWindowTurnsUndoOffWithItsReason) {
    TUndoFixture T;
    const std::string Gone = T.Temp.filePath("gone/").toStdString();
    T.Form->TempFolder = Gone;
    T.CommitInvert();
    T.Form->UndoWriter->WaitUntilIdle();
    QCoreApplication::processEvents();
    ASSERT_EQ(T.Boxes.size(), 1u);
    // The step after the opened picture's own (step 1).
    EXPECT_EQ(T.Boxes[0].Text, "Changes to this picture cannot be undone: " +
                                   Format(SFCreateError, {Gone + "Pic@2.bmp", SystemErrorSentence(ENOENT)}));
    EXPECT_TRUE(T.Form->UndoOff);
    EXPECT_EQ(T.Form->UndoCount, 0);
    EXPECT_FALSE(SamePixels(*T.Image().Bitmap(), T.Original));
    T.CommitInvert();
    T.Form->UndoImageEdit1Click(nullptr);
    EXPECT_EQ(T.Boxes.size(), 1u);
    EXPECT_TRUE(SamePixels(*T.Image().Bitmap(), T.Original));
}

}  // namespace LumivexMUndoBehindTest
