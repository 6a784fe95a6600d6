/*
 * Checks how a control unfolds a transition and a picture step by step, and in what order it
 * reports this. A paint shows the starting state and begins the effect; each EffectTimerStep then
 * uncovers a further part until EffectRunning turns false. The tests call the step themselves
 * instead of waiting for a timer, which makes the state after each step predictable.
 * Notifications, events and frame drawing go into one shared Log, so their order can be compared
 * as a whole.
 */
#include "ImagingTestSupport.h"

#include "platform/win/Gdi.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "ui/Application.h"

#include <gtest/gtest.h>

namespace {

// The control with its effect steps driven by the test, and its notifications logged.
class TEffectImage : public TPixImage {
public:
    using TPixImage::TPixImage;
    using TPixImage::EffectTimerStep;
    std::vector<std::string> Log;

protected:
    // Only the painted notice is logged, since the other kinds would clutter the order under test.
    void NotifyChange(int Kind) override {
        if (Kind == pcPainted) Log.push_back("change 6");
    }
    // Logs the call and draws nothing; the log shows when the frame has its turn in a paint.
    int32_t DrawFrame(HDC, const TRect&) override {
        Log.push_back("frame");
        return PIX_SUCCESS;
    }
};

struct TEffectFixture : ::testing::Test {
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    TEffectImage* Image;

    TEffectFixture() {
        Form->SetBounds(0, 0, 200, 200);
        Image = new TEffectImage(Form.get());
        Image->SetParent(Form.get());
        Image->SetBounds(0, 0, 40, 40);
        Image->SetAutoScroll(false);
        Image->SetBackColor(clBlack);
        Image->SetBackErase(true);
        Form->Show();
        TBitmapHandleRecord B = TestPage(16, 16);
        EXPECT_EQ(Image->SetBitmap(&B), PIX_SUCCESS);
        Pix_FreeBitmap(&B);
        Image->SetEffectGrain(4);  // 4 steps over the 16 pixels
        // The log entries read pass, then type: type 0 stands for the transition and type 1 for
        // the picture.
        Image->OnPaintNotify = [this](TObject*, uint32_t Pass, uint32_t Type) {
            Image->Log.push_back("notify " + std::to_string(Pass) + "," + std::to_string(Type));
        };
        Image->OnPaint = [this](TObject*) { Image->Log.push_back("paint"); };
    }
    // Application outlives the test, and a handler set by a test may refer to its local variables,
    // so it must be removed here.
    ~TEffectFixture() override { Application->OnException = nullptr; }

    void PaintNow() {
        Image->Invalidate();
        UpdateWindow(Image->Handle());
    }
    // The mask drops the alpha byte, so the values compare with plain RGB colours.
    QRgb At(int X, int Y) const { return GetWindowSurface(Image->Handle())->pixel(X, Y) & 0xFFFFFF; }
    int RunToEnd() {
        int Ticks = 0;
        // The limit keeps an effect that never ends from hanging the test; the count returned then
        // reveals it.
        while (Image->EffectRunning() && Ticks < 1000) {
            Image->EffectTimerStep();
            ++Ticks;
        }
        return Ticks;
    }
};

TEST_F(TEffectFixture, PictureEffectUnfoldsStepByStep) {
    Image->SetPaintEffect(2000);  // a wipe from the left
    Image->Log.clear();
    PaintNow();
    ASSERT_TRUE(Image->EffectRunning());
    EXPECT_EQ(At(3, 5), 0u);  // the start: only the background
    EXPECT_EQ(At(12, 5), 0u);
    Image->EffectTimerStep();
    Image->EffectTimerStep();
    // Two of four steps uncover 16 * 2 / 4 = 8 columns, so column 3 shows the picture and column
    // 12 doesn't.
    EXPECT_EQ(At(3, 5), Qrgb(TestColor(0, 3, 5)));  // the middle: the left half
    EXPECT_EQ(At(12, 5), 0u);
    EXPECT_EQ(RunToEnd(), 2);
    for (int Y = 0; Y < 16; ++Y)
        for (int X = 0; X < 16; ++X) ASSERT_EQ(At(X, Y), Qrgb(TestColor(0, X, Y))) << X << "," << Y;
    EXPECT_EQ(At(20, 5), 0u);
    // Pass 0 is announced before the paint events and pass 1 only when the last step has finished
    // it.
    EXPECT_EQ(Image->Log, (std::vector<std::string>{"notify 0,1", "paint", "change 6", "notify 1,1"}));
}

TEST_F(TEffectFixture, TransitionThenPictureInPassOrder) {
    PaintNow();  // the picture's place becomes the transition's rectangle
    Image->SetPaintMaxPasses(2);
    Image->SetPaintEffect(13000);
    Image->SetTransitionEffect(12000);
    Image->SetTransitionStyle(etsPattern);
    Image->SetPatternStyle(epsSolid);
    Image->SetPatternBackColor(clRed);
    Image->Log.clear();
    Image->OnPaintNotify = [this](TObject*, uint32_t Pass, uint32_t Type) {
        Image->Log.push_back("notify " + std::to_string(Pass) + "," + std::to_string(Type));
        // While a picture pass is being reported, PaintPass must already give the same number to
        // the handler.
        if (Type == 1 && Pass > 0) {
            EXPECT_EQ(Image->PaintPass(), Pass);
        }
    };
    PaintNow();
    EXPECT_EQ(At(8, 8), 0u);
    // Two transition passes (the diamond opens over them), then the picture's two.
    Image->EffectTimerStep();
    Image->EffectTimerStep();
    Image->EffectTimerStep();
    Image->EffectTimerStep();
    EXPECT_EQ(At(8, 8), 0xFF0000u);
    // The diamond has passed the centre by now but hasn't reached the corner.
    EXPECT_EQ(At(0, 0), 0u);
    RunToEnd();
    EXPECT_EQ(At(0, 0), Qrgb(TestColor(0, 0, 0)));
    EXPECT_EQ(At(8, 8), Qrgb(TestColor(0, 8, 8)));
    // The paint events come once, in the first paint, ahead of the finished passes; the picture
    // starts only after transition pass 2.
    EXPECT_EQ(Image->Log, (std::vector<std::string>{"notify 0,0", "paint", "change 6", "notify 1,0", "notify 2,0",
                                                    "notify 0,1", "notify 1,1", "notify 2,1"}));
}

TEST_F(TEffectFixture, WithoutEffectsEverythingHappensInThePaint) {
    Image->SetPaintMaxPasses(3);
    Image->SetTransitionStyle(etsGradient);
    Image->Log.clear();
    PaintNow();
    EXPECT_FALSE(Image->EffectRunning());
    EXPECT_EQ(At(5, 5), Qrgb(TestColor(0, 5, 5)));
    // With no effect chosen, the three transition passes run to their end inside the paint, and
    // the picture follows without leaving anything to the steps.
    EXPECT_EQ(Image->Log, (std::vector<std::string>{"notify 0,0", "notify 1,0", "notify 2,0", "notify 3,0",
                                                    "notify 0,1", "paint", "change 6"}));
}

TEST_F(TEffectFixture, NewPaintOrPictureStopsTheEffect) {
    Image->SetPaintEffect(7000);
    PaintNow();
    ASSERT_TRUE(Image->EffectRunning());
    Image->EffectTimerStep();
    TBitmapHandleRecord B = TestPage(16, 16, 1);
    ASSERT_EQ(Image->SetBitmap(&B), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
    // The running effect belongs to the old picture, so a new one has to stop it.
    EXPECT_FALSE(Image->EffectRunning());
    PaintNow();
    ASSERT_TRUE(Image->EffectRunning());
    Image->Log.clear();
    PaintNow();  // starts over
    EXPECT_TRUE(Image->EffectRunning());
    // The second paint begins with pass 0 again and doesn't go on from where the first one stood.
    EXPECT_EQ(Image->Log.front(), "notify 0,1");
    RunToEnd();
    EXPECT_EQ(At(0, 0), Qrgb(TestColor(1, 0, 0)));
}

TEST_F(TEffectFixture, PaintOfAnotherPartLeavesThePictureWhole) {
    Image->SetPaintEffect(2000);
    PaintNow();
    Image->EffectTimerStep();
    ASSERT_EQ(At(12, 5), 0u);
    // This corner lies outside the 16 x 16 picture. Painting it ends the unfolding, and the parts
    // not yet uncovered are shown at once.
    const TRect Corner(30, 30, 40, 40);
    InvalidateRect(Image->Handle(), &Corner, 0);
    UpdateWindow(Image->Handle());
    EXPECT_EQ(At(12, 5), Qrgb(TestColor(0, 12, 5)));
    EXPECT_EQ(At(15, 15), Qrgb(TestColor(0, 15, 15)));
}

TEST_F(TEffectFixture, InvalidEffectNumbersAreRefused) {
    Image->SetPaintEffect(16035);
    for (int32_t Bad : {999, 1002, 2555, 8260, 16036, 0}) {
        EXPECT_THROW(Image->SetPaintEffect(Bad), EPixImageError) << Bad;
        EXPECT_THROW(Image->SetTransitionEffect(Bad), EPixImageError) << Bad;
    }
    EXPECT_EQ(Image->PaintEffect(), 16035);
    // This property was never set successfully here, so 1000 is the value it starts with.
    EXPECT_EQ(Image->TransitionEffect(), 1000);
    Image->SetGradientStyle(5007);
    for (uint32_t Bad : {999u, 1016u, 2008u, 3002u, 5008u}) {
        try {
            Image->SetGradientStyle(Bad);
            ADD_FAILURE() << Bad << " accepted";
        } catch (const EPixImageError& E) {
            // The control has no name, so the message begins with the blank that follows the name.
            EXPECT_EQ(E.Message(), " \nGradientStyle: Invalid Property value");
        }
    }
    EXPECT_EQ(Image->GradientStyle(), 5007u);
}

TEST_F(TEffectFixture, FailingHandlerDuringAStepEndsTheEffect) {
    Image->SetPaintEffect(2000);
    PaintNow();
    ASSERT_TRUE(Image->EffectRunning());
    // Set after the first paint, so the exception comes out of a step and reaches the caller of
    // EffectTimerStep.
    Image->OnPaintNotify = [](TObject*, uint32_t, uint32_t) { throw Exception("handler failed"); };
    EXPECT_THROW(RunToEnd(), Exception);
    EXPECT_FALSE(Image->EffectRunning());
}

TEST_F(TEffectFixture, FailingPaintStillEndsWithItsEventsAndFrame) {
    Image->SetFrameThickness(2);
    std::string Reported;
    Application->OnException = [&](TObject*, const Exception& E) { Reported = E.Message(); };
    Image->OnPaintNotify = [](TObject*, uint32_t, uint32_t) { throw Exception("paint failed"); };
    Image->Log.clear();
    PaintNow();
    // An exception inside a paint doesn't reach the caller of UpdateWindow; it arrives at the
    // application's handler. The paint still has to send its events and draw the frame.
    EXPECT_EQ(Reported, "paint failed");
    EXPECT_EQ(Image->Log, (std::vector<std::string>{"paint", "change 6", "frame"}));
    EXPECT_FALSE(Image->EffectRunning());
}

} // namespace
