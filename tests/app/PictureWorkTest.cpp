// A large picture's effect or filter runs on a worker while the window goes on: events and
// paints are processed meanwhile, the progress window shows once the change has taken a second
// (the program's clock), the result is the synchronous engine's, and Cancel leaves the picture
// and its undo steps as they were. A small picture changes at once, as before.
#include "HeldWorker.h"
#include "PictureEditSupport.h"

#include "../support/PixPages.h"

#include "app/LumivexMParts.h"
#include "app/PictureWork.h"
#include "app/UndoStepWriter.h"
#include "app/WorkProgress.h"
#include "imaging/PixDlgForm.h"
#include "imaging/PixDlgImgEffect.h"
#include "imaging/PixDlgService.h"
#include "platform/pix/PixProcess.h"
#include "platform/win/ManualTime.h"
#include "platform/win/Window.h"
#include "styled/StyPageControl.h"
#include "ui/Form.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"
#include "ui/OutsideModal.h"
#include "ui/Screen.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsPushButton.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace PictureWorkTest {
namespace {

// Just large enough to go to a worker.
constexpr int32_t Side = 512;
static_assert(int64_t{Side} * Side >= PictureWorkMinPixels);

// The progress window of a picture's change while it is up (null when none is).
TForm* ProgressWindow() {
    for (int I = 0; I < Screen->FormCount(); ++I)
        if (auto* F = dynamic_cast<TForm*>(Screen->Forms(I)); F && F->Name() == "PictureWorkProgress") return F;
    return nullptr;
}

// The pattern picture Side x Side on screen, with undo steps kept in a folder of its own (the picture as
// opened is step 1), the imaging dialogs ready and every message box recorded.
struct TWorkFixture : TPictureEditFixture {
    QTemporaryDir Temp;
    std::vector<TMessageBoxRequest> Boxes;
    TBitmapHandleRecord Original{};

    explicit TWorkFixture(int32_t Size = Side) : TPictureEditFixture(Size, Size) {
        Form->TempFolder = Temp.path().toStdString() + "/";
        Form->UndoBaseName = "Pic.bmp";
        Form->UndoCount = 1;
        Form->PixDlgService1->InitDialogs(1);
        // The picture on screen, as an opened one is.
        Form->PageControl1->SetActivePage(Form->TabSheet1);
        Image().SetVisible(true);
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            return IDOK;
        });
        EXPECT_EQ(Pix_CopyBitmap(&Original, Image().Bitmap(), PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    }
    ~TWorkFixture() {
        // No step is written into the folder once it goes.
        Form->UndoWriter->WaitUntilIdle();
        SetMessageBoxHook(nullptr);
        Form->PixDlgService1->FreeDialogs();
        Pix_FreeBitmap(&Original);
    }

    // The next imaging dialog gets Values in its rows, then OK.
    void AnswerNextDialog(const std::vector<std::pair<int, int32_t>>& Values) {
        QTimer::singleShot(0, [this, Values] {
            auto* Window = dynamic_cast<TPixDlgForm*>(Form->PixDlgImgEffect1->ActiveForm());
            if (!Window) return;
            for (const auto& [Row, Value] : Values) Window->SetValue(Row, Value);
            Window->Buttons.Ok->Click();
        });
    }
    void Run(const char* Name) {
        MenuItem(Form.get(), Name)->Click();
        QCoreApplication::processEvents();  // a dialog that never showed leaves its answer queued
    }
    // Whether the page holds exactly Expected's pixels.
    bool PageIs(const TBitmapHandleRecord& Expected) {
        const TBitmapHandleRecord* Page = Image().Bitmap();
        return Page && SamePixels(*Page, Expected);
    }
    // Once the steps handed over are written.
    bool StepExists(int Step) {
        Form->UndoWriter->WaitUntilIdle();
        return QFile::exists(Temp.filePath(QString("Pic@%1.bmp").arg(Step)));
    }
};

}  // namespace

// A command on a large picture, with the engine's synchronous change of the whole picture that
// it must give.
struct TWorkCase {
    const char* Name;
    std::vector<std::pair<int, int32_t>> DialogValues;  // none: the command has no dialog
    int32_t (*Synchronous)(TBitmapHandleRecord* Page);
};

void PrintTo(const TWorkCase& Case, std::ostream* Out) { *Out << Case.Name; }

const TWorkCase WorkCases[] = {
    {"InvertColor1", {}, [](TBitmapHandleRecord* P) { return Pix_InvertBitmap(P); }},
    {"Oilify1", {{0, 6}}, [](TBitmapHandleRecord* P) { return Pix_OilifyBitmap(P, 6); }},
    {"Median1", {{0, 5}}, [](TBitmapHandleRecord* P) { return Pix_MedianFilterBitmap(P, 5); }},
};

class PictureWorkCommand : public testing::TestWithParam<TWorkCase> {};

// The change runs on a worker (the dialog's own change of the page too), and the page ends with
// the pixels the engine gives when it runs on the GUI thread: one undo step, no window left.
TEST_P(PictureWorkCommand, RunsOnAWorkerAndGivesTheSynchronousPixels) {
    const TWorkCase& Case = GetParam();
    TWorkFixture T;
    TBitmapHandleRecord Expected{};
    ASSERT_EQ(Pix_CopyBitmap(&Expected, &T.Original, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    ASSERT_EQ(Case.Synchronous(&Expected), PIX_SUCCESS);
    THeldWorker Held;
    Held.Release();
    if (!Case.DialogValues.empty()) T.AnswerNextDialog(Case.DialogValues);
    T.Run(Case.Name);
    EXPECT_EQ(Held.Starts, 1);
    EXPECT_TRUE(Held.OffGuiThread);
    EXPECT_TRUE(T.PageIs(Expected));
    EXPECT_FALSE(T.PageIs(T.Original));
    EXPECT_TRUE(T.Form->PictureModified);
    EXPECT_EQ(T.Form->UndoCount, 2);
    EXPECT_TRUE(T.StepExists(2));
    EXPECT_TRUE(T.Boxes.empty()) << (T.Boxes.empty() ? "" : T.Boxes[0].Text);
    EXPECT_EQ(ProgressWindow(), nullptr);
    Pix_FreeBitmap(&Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PictureWorkCommand, testing::ValuesIn(WorkCases),
                         [](const testing::TestParamInfo<TWorkCase>& Info) { return std::string(Info.param.Name); });

// A large selected area changes on a worker too (its work picture is as large as the area): the
// inside changes, the outside keeps its pixels, one undo step.
TEST(PictureWork, ALargeAreaChangesOnAWorker) {
    TWorkFixture T;
    T.SelectEllipse(0, 0, Side, Side);
    THeldWorker Held;
    Held.Release();
    T.Run("InvertColor1");
    EXPECT_EQ(Held.Starts, 1);
    EXPECT_EQ(T.Pixel(Side / 2, Side / 2), RGB(255 - Side / 2 % 256, 255 - Side / 2 % 256, 255 - 60));
    EXPECT_EQ(T.Pixel(2, 2), TWorkFixture::Pattern(2, 2));
    EXPECT_EQ(T.Form->UndoCount, 2);
    EXPECT_TRUE(T.Boxes.empty()) << (T.Boxes.empty() ? "" : T.Boxes[0].Text);
}

// While the worker is held the GUI thread goes on: a posted call runs and the picture repaints;
// no window shows before a second of the program's clock, the progress window (modal, naming the
// command) once it has passed.
TEST(PictureWork, TheWindowGoesOnAndTheProgressShowsAfterASecond) {
    TWorkFixture T;
    TManualTime Time;
    TPaintCount Paints(T.Image());
    bool Meanwhile = false, WindowEarly = true, WindowShown = false;
    std::string Text;
    THeldWorker Held;
    // After the step below: waits (event by event, without time) for the repaint it asked for.
    const auto Painted = [&] {
        Time.Advance(PictureWorkShowAfterMs - 1);
        WindowEarly = ProgressWindow() != nullptr;
        Time.Advance(1);  // the window shows once this call has returned
        QTimer::singleShot(0, [&] {
            TForm* Window = ProgressWindow();
            // Modal: the main window takes no input while it is up.
            WindowShown = Window && Window->Modal() && Window->Visible() && !IsWindowEnabled(T.Form->Handle());
            if (Window) Text = static_cast<TLabel*>(Window->FindComponent("ProgressLabel"))->Caption();
            Held.Release();
        });
    };
    bool HandOversWait = false;
    Held.Step = [&] {
        Meanwhile = true;
        // A file a later start hands over now would be opened behind the work.
        HandOversWait = SomethingModalIsUp();
        WindowEarly = ProgressWindow() != nullptr;
        Paints.Count = 0;
        T.Image().Invalidate();
        AfterPaint(Paints, Painted);
    };
    T.Run("InvertColor1");
    EXPECT_TRUE(Meanwhile);
    EXPECT_TRUE(HandOversWait);
    EXPECT_GT(Paints.Count, 0);
    EXPECT_FALSE(WindowEarly);
    EXPECT_TRUE(WindowShown);
    EXPECT_EQ(Text, "Applying Invert Color to the picture");
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_EQ(T.Pixel(10, 20), RGB(255 - 10, 255 - 20, 255 - 60));
    EXPECT_EQ(T.Form->UndoCount, 2);
    EXPECT_TRUE(T.Boxes.empty());
}

// Cancel in the progress window ends the wait at once: the picture keeps its pixels, nothing is
// marked or written as an undo step, nothing is said, and the picture takes the next command.
TEST(PictureWork, CancelLeavesThePictureAndItsUndoAsTheyWere) {
    TWorkFixture T;
    TManualTime Time;
    bool Clicked = false;
    THeldWorker Held;
    Held.Step = [&] {
        Time.Advance(PictureWorkShowAfterMs);
        QTimer::singleShot(0, [&] {
            if (TForm* Window = ProgressWindow()) {
                static_cast<TButton*>(Window->FindComponent("CancelBtn"))->Click();
                Clicked = true;
            }
        });
    };
    T.AnswerNextDialog({{0, 3}});
    T.Run("Oilify1");
    EXPECT_TRUE(Clicked);
    Held.Release();
    EndAbandonedWork();
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_TRUE(T.PageIs(T.Original));
    EXPECT_FALSE(T.Form->PictureModified);
    EXPECT_EQ(T.Form->UndoCount, 1);
    EXPECT_FALSE(T.StepExists(2));
    EXPECT_TRUE(T.Boxes.empty()) << (T.Boxes.empty() ? "" : T.Boxes[0].Text);
    EXPECT_TRUE(T.Image().AutoRepaint());

    Held.Step = nullptr;
    T.Run("InvertColor1");
    EXPECT_EQ(T.Pixel(10, 20), RGB(255 - 10, 255 - 20, 255 - 60));
    EXPECT_EQ(T.Form->UndoCount, 2);
}

// A small picture changes at once on the GUI thread, as before: no worker, no event processed.
TEST(PictureWork, ASmallPictureChangesAtOnce) {
    TWorkFixture T(200);
    THeldWorker Held;
    Held.Release();
    bool Processed = false;
    QTimer::singleShot(0, [&] { Processed = true; });
    MenuItem(T.Form.get(), "InvertColor1")->Click();
    EXPECT_FALSE(Processed);
    EXPECT_EQ(Held.Starts, 0);
    EXPECT_EQ(T.Pixel(10, 20), RGB(255 - 10, 255 - 20, 255 - 60));
    EXPECT_EQ(T.Form->UndoCount, 2);
    QCoreApplication::processEvents();
}

}  // namespace PictureWorkTest
