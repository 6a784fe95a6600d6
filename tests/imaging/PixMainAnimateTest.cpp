#include "ImagingTestSupport.h"

#include "platform/pix/PixPlayback.h"
#include "ui/Timer.h"

#include <gtest/gtest.h>

namespace {

class TAnimatedImage : public TPixImage {
public:
    using TPixImage::TPixImage;
    using TPixImage::AnimationPlaying;
    using TPixImage::AnimationTimer;
    using TPixImage::Playback;
};

}  // namespace

// Loading an animated GIF with AutoAnimate hands it to the player: the frames are the pages,
// the record is the canvas showing the first frame, the timer's first step is 1 ms away.
TEST(PixMainAnimate, AnimatedGifBecomesAPlayback) {
    TTempFolder T;
    const std::string File = T.Path("two.gif");
    WriteTestGif(File, 2, 8, 6);
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 100, 100);
    auto* I = new TAnimatedImage(&Form);
    I->SetName("Image1");
    I->SetParent(&Form);
    Form.Show();
    I->SetAutoAnimate(true);
    std::vector<std::string> Events;
    I->OnAnimate = [&](TObject*, bool On) { Events.push_back(On ? "animate on" : "animate off"); };
    I->OnChange = [&](TObject*) { Events.push_back("change"); };
    ASSERT_EQ(I->Load(File, 0, 1, -1), PIX_SUCCESS);
    EXPECT_TRUE(I->IsAnimatedFile());
    EXPECT_TRUE(I->AnimationPlaying());
    EXPECT_NE(I->Playback(), 0u);
    ASSERT_GE(Events.size(), 2u);
    EXPECT_EQ(Events[Events.size() - 2], "change");
    EXPECT_EQ(Events.back(), "animate on");
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "animate on"), 1);
    EXPECT_EQ(I->AnimationTimer()->Interval(), 1u);

    uint32_t Count = 0;
    ASSERT_EQ(Pix_GetBitmapListCount(I->PageList(), &Count), PIX_SUCCESS);
    ASSERT_EQ(Count, 2u);
    for (int32_t P = 0; P < 2; ++P) {
        TBitmapHandleRecord Frame;
        ASSERT_EQ(Pix_GetBitmapListItem(I->PageList(), P, &Frame, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
        EXPECT_EQ(PixelOf(Frame, 0, 0), TestColor(P, 0, 0)) << P;
        EXPECT_EQ(PixelOf(Frame, 7, 5), TestColor(P, 7, 5)) << P;
    }
    TBitmapHandleRecord* Canvas = nullptr;
    HBITMAPLIST Frames = 0;
    ASSERT_EQ(Pix_GetPlaybackBitmaps(I->Playback(), &Canvas, &Frames), PIX_SUCCESS);
    EXPECT_EQ(Frames, I->PageList());
    ASSERT_NE(Canvas, nullptr);
    EXPECT_EQ(Canvas->Width, 8);
    EXPECT_EQ(Canvas->Height, 6);
    // The first step showed frame 1 (in the canvas's palette: the file has none of its own).
    for (int32_t Y = 0; Y < 6; ++Y)
        for (int32_t X = 0; X < 8; ++X) {
            const uint32_t Shown = PixelOf(*Canvas, X, Y), Frame = TestColor(0, X, Y);
            for (int Shift = 0; Shift < 24; Shift += 8)
                EXPECT_NEAR(static_cast<int>((Shown >> Shift) & 0xFF), static_cast<int>((Frame >> Shift) & 0xFF), 40)
                    << X << "," << Y;
        }
    // Commands wait for the animation.
    try {
        I->Size(4, 3, 0);
        ADD_FAILURE() << "a command ran during the animation";
    } catch (const EPixImageError&) {
        EXPECT_EQ(I->LastError(), PIX_ERROR_FEATURE_NOT_SUPPORTED);
    }
}

TEST(PixMainAnimate, WithoutAutoAnimateTheFramesAreOrdinaryPages) {
    TTempFolder T;
    const std::string File = T.Path("two.gif");
    WriteTestGif(File, 2, 8, 6);
    TAnimatedImage I(nullptr);
    bool Animated = false;
    I.OnAnimate = [&](TObject*, bool) { Animated = true; };
    ASSERT_EQ(I.Load(File, 0, 1, -1), PIX_SUCCESS);
    EXPECT_TRUE(I.IsAnimatedFile());
    EXPECT_FALSE(I.AnimationPlaying());
    EXPECT_FALSE(Animated);
    EXPECT_EQ(I.Playback(), 0u);
    EXPECT_EQ(I.BitmapListCount(), 2);
    EXPECT_EQ(PixelOf(*I.Bitmap(), 7, 5), TestColor(0, 7, 5));
}
