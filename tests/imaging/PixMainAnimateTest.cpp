#include "ImagingTestSupport.h"

#include "platform/pix/PixPlayback.h"
#include "platform/win/ManualTime.h"
#include "ui/Timer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

namespace {

class TAnimatedImage : public TPixImage {
public:
    using TPixImage::TPixImage;
    using TPixImage::AnimationPlaying;
    using TPixImage::AnimationTimer;
    using TPixImage::Playback;
    // The frame the playback stands at, or -1 without a playback.
    int32_t FrameIndex() const {
        int32_t Index = -1;
        if (Playback()) Pix_GetPlaybackIndex(Playback(), &Index);
        return Index;
    }
};

TImageOnForm AnimationOnForm() {
    TImageOnForm F(40, 20, [](TComponent* Owner) { return new TAnimatedImage(Owner); });
    F.Image->SetPaintSizeMode(smStretch);
    F.Image->SetAutoAnimate(true);
    return F;
}

TAnimatedImage& Animated(TImageOnForm& F) { return static_cast<TAnimatedImage&>(*F.Image); }

// The global palette of the test GIFs (0x00BBGGRR), in index order.
enum TGifColor : uint32_t { gBlack = 0x000000, gRed = 0x0000FF, gGreen = 0x00FF00, gBlue = 0xFF0000, gWhite = 0xFFFFFF };
const uint32_t GifPalette[8] = {gBlack, gRed, gGreen, gBlue, gWhite, 0x808080, 0x00FFFF, 0xFF00FF};
enum : uint8_t { iBlack, iRed, iGreen, iBlue, iWhite };

struct TGifFrame {
    int Left, Top, Width, Height;
    std::vector<uint8_t> Pixels;  // palette indexes, row by row
    int Disposal = DISPOSAL_UNSPECIFIED;
    int Transparent = NO_TRANSPARENT_COLOR;
    int DelayCs = 10;
};

// A GIF89a written with giflib: the 8-colour palette above, background index Background and,
// when Loop is 0 or more, the looping extension with that count.
void WriteGif(const std::string& File, int Width, int Height, int Background, int Loop,
              const std::vector<TGifFrame>& Frames) {
    int Err = 0;
    GifFileType* Gif = EGifOpenFileName(File.c_str(), false, &Err);
    ASSERT_NE(Gif, nullptr);
    EGifSetGifVersion(Gif, true);
    GifColorType Map[8];
    for (int I = 0; I < 8; ++I)
        Map[I] = {static_cast<GifByteType>(GifPalette[I]), static_cast<GifByteType>(GifPalette[I] >> 8),
                  static_cast<GifByteType>(GifPalette[I] >> 16)};
    ColorMapObject* Global = GifMakeMapObject(8, Map);
    EXPECT_EQ(EGifPutScreenDesc(Gif, Width, Height, 3, Background, Global), GIF_OK);
    GifFreeMapObject(Global);
    if (Loop >= 0) {
        const GifByteType Sub[3] = {1, static_cast<GifByteType>(Loop & 0xFF), static_cast<GifByteType>(Loop >> 8)};
        EGifPutExtensionLeader(Gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(Gif, 11, "NETSCAPE2.0");
        EGifPutExtensionBlock(Gif, 3, Sub);
        EGifPutExtensionTrailer(Gif);
    }
    for (const TGifFrame& F : Frames) {
        GraphicsControlBlock Gcb{F.Disposal, false, F.DelayCs, F.Transparent};
        GifByteType Ext[4];
        EGifGCBToExtension(&Gcb, Ext);
        EGifPutExtension(Gif, GRAPHICS_EXT_FUNC_CODE, 4, Ext);
        EGifPutImageDesc(Gif, F.Left, F.Top, F.Width, F.Height, false, nullptr);
        for (int Y = 0; Y < F.Height; ++Y)
            EGifPutLine(Gif, const_cast<GifPixelType*>(&F.Pixels[static_cast<size_t>(Y * F.Width)]), F.Width);
    }
    EXPECT_EQ(EGifCloseFile(Gif, &Err), GIF_OK);
}

// Row 0 of the control's page (the canvas while playing).
std::vector<uint32_t> ShownRow(TPixImage& I) {
    std::vector<uint32_t> Row;
    const TBitmapHandleRecord* B = I.Bitmap();
    if (B)
        for (int32_t X = 0; X < B->Width; ++X) Row.push_back(PixelOf(*B, X, 0));
    return Row;
}

// A page list of 1 x 1 8-bit frames with the given delays (ms); frame K has palette index K.
HBITMAPLIST DelayedFrames(const std::vector<int32_t>& Delays) {
    HBITMAPLIST List = 0;
    EXPECT_EQ(Pix_CreateBitmapList(&List), PIX_SUCCESS);
    for (size_t K = 0; K < Delays.size(); ++K) {
        TBitmapHandleRecord B;
        EXPECT_EQ(Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, 1, 1, 8, ORDER_BGR, nullptr, TOP_LEFT, nullptr, 0),
                  PIX_SUCCESS);
        PixBitmapRow(B, 0)[0] = static_cast<uint8_t>(K);
        B.Delay = Delays[K];
        EXPECT_EQ(Pix_InsertBitmapListItem(List, -1, &B), PIX_SUCCESS);
    }
    return List;
}

// A control (without a window) playing frames of the given delays, started at once.
std::unique_ptr<TAnimatedImage> Playing(const std::vector<int32_t>& Delays) {
    auto I = std::make_unique<TAnimatedImage>(nullptr);
    HBITMAPLIST List = DelayedFrames(Delays);
    EXPECT_EQ(I->SetBitmapList(List), PIX_SUCCESS);
    Pix_DestroyBitmapList(List);
    I->SetAnimationEnable(true);
    return I;
}

}  // namespace

// Loading an animated GIF with AutoAnimate hands it to the player: the frames are the pages,
// the record is the canvas showing the first frame, the timer's first step is 1 ms away.
TEST(PixMainAnimate, AnimatedGifBecomesAPlayback) {
    TManualTime Time;
    TTempFolder T;
    const std::string File = T.Path("two.gif");
    WriteTestGif(File, 2, 8, 6);
    TImageOnForm F = AnimationOnForm();
    TAnimatedImage& I = Animated(F);
    std::vector<std::string> Events;
    I.OnAnimate = [&](TObject*, bool On) { Events.push_back(On ? "animate on" : "animate off"); };
    I.OnChange = [&](TObject*) { Events.push_back("change"); };
    ASSERT_EQ(I.Load(File, 0, 1, -1), PIX_SUCCESS);
    EXPECT_TRUE(I.IsAnimatedFile());
    EXPECT_TRUE(I.AnimationPlaying());
    EXPECT_TRUE(I.AnimationEnable());
    EXPECT_NE(I.Playback(), 0u);
    ASSERT_GE(Events.size(), 2u);
    EXPECT_EQ(Events[Events.size() - 2], "change");
    EXPECT_EQ(Events.back(), "animate on");
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "animate on"), 1);

    uint32_t Count = 0;
    ASSERT_EQ(Pix_GetBitmapListCount(I.PageList(), &Count), PIX_SUCCESS);
    ASSERT_EQ(Count, 2u);
    for (int32_t P = 0; P < 2; ++P) {
        TBitmapHandleRecord Frame;
        ASSERT_EQ(Pix_GetBitmapListItem(I.PageList(), P, &Frame, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
        EXPECT_EQ(PixelOf(Frame, 0, 0), TestColor(P, 0, 0)) << P;
        EXPECT_EQ(PixelOf(Frame, 7, 5), TestColor(P, 7, 5)) << P;
    }
    TBitmapHandleRecord* Canvas = I.Bitmap();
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

// Each frame's delay is counted from the start of the step that showed it; frames whose delay
// is over follow at once; a delay beyond 32 767 ms is cut to that; after the last frame a
// playback that does not loop stops.
TEST(PixMainAnimate, FrameDelaysSetTheTimer) {
    TManualTime Time;
    auto I = Playing({100, 0, 0, 100000, 40});
    EXPECT_TRUE(I->AnimationTimer()->Enabled());
    EXPECT_EQ(I->AnimationTimer()->Interval(), 1u);
    struct TStep {
        uint64_t Advance;
        int32_t Index;  // -1: stopped
        unsigned Interval;
    };
    const TStep Steps[] = {
        {1, 0, 100},         // the first frame, shown for 100 ms
        {99, 0, 100},        // not yet due
        {1, 3, 32767},       // frames 1 and 2 (delay 0) at once, then frame 3: 100 000 ms cut
        {32766, 3, 32767},
        {1, 4, 40},
        {40, -1, 0},         // the end
    };
    for (const TStep& S : Steps) {
        Time.Advance(S.Advance);
        SCOPED_TRACE(S.Index);
        EXPECT_EQ(I->FrameIndex(), S.Index);
        EXPECT_EQ(I->AnimationTimer()->Enabled(), S.Index >= 0);
        if (S.Index >= 0) {
            EXPECT_EQ(I->AnimationTimer()->Interval(), S.Interval);
        }
    }
    EXPECT_FALSE(I->AnimationEnable());
    EXPECT_FALSE(I->AnimationPlaying());
}

// Frames without delay play 51 to a timer tick (the tick's own and 50 more at once), then the
// timer gets control again with 1 ms. The count of steps run at once belongs to each control:
// an animation that ends during such a run leaves another control's count alone.
TEST(PixMainAnimate, FramesWithoutDelayYieldToTheTimerEveryFiftySteps) {
    TManualTime Time;
    auto Short = Playing(std::vector<int32_t>(30, 0));
    auto Long = Playing(std::vector<int32_t>(200, 0));
    Time.Advance(1);
    EXPECT_FALSE(Short->AnimationEnable());
    EXPECT_EQ(Long->FrameIndex(), 50);
    EXPECT_EQ(Long->AnimationTimer()->Interval(), 1u);
    Time.Advance(1);
    EXPECT_EQ(Long->FrameIndex(), 101);
}

// Disposal: 1 keeps the frame, 2 clears its rectangle to the background colour, 3 puts back what
// was under it; a transparent index leaves the canvas alone; each pass starts from the
// background.
TEST(PixMainAnimate, DisposalAndTransparencyOfGifFrames) {
    TManualTime Time;
    TTempFolder T;
    const std::string File = T.Path("dispose.gif");
    WriteGif(File, 4, 1, iWhite, 0,
             {{0, 0, 3, 1, {iRed, iRed, iRed}, DISPOSE_DO_NOT},
              {1, 0, 1, 1, {iGreen}, DISPOSE_BACKGROUND},
              {2, 0, 1, 1, {iBlue}, DISPOSE_PREVIOUS},
              {0, 0, 4, 1, {iBlack, iBlack, iBlack, iGreen}, DISPOSAL_UNSPECIFIED, iBlack}});
    TImageOnForm F = AnimationOnForm();
    TAnimatedImage& I = Animated(F);
    ASSERT_EQ(I.Load(File, 0, 1, -1), PIX_SUCCESS);
    ASSERT_TRUE(I.AnimationPlaying());
    EXPECT_TRUE(I.AnimationLoop());
    const std::vector<std::vector<uint32_t>> Expected = {
        {gRed, gRed, gRed, gWhite},    {gRed, gGreen, gRed, gWhite}, {gRed, gWhite, gBlue, gWhite},
        {gRed, gWhite, gRed, gGreen},  {gRed, gRed, gRed, gWhite},
    };
    for (size_t K = 0; K < Expected.size(); ++K) {
        if (K > 0) Time.Advance(100);
        EXPECT_EQ(ShownRow(I), Expected[K]) << "frame " << K;
    }
}

// The looping extension's count 0, or AutoAnimationLoop 1, loops for ever; any other count, or
// no extension, plays the frames once, then shows page 0 again and tells OnAnimate.
TEST(PixMainAnimate, LoopCountDecidesTheEnd) {
    struct TCase {
        int Loop;  // -1: no looping extension
        int32_t AutoAnimationLoop;
        bool Loops;
    };
    for (const TCase& C : {TCase{-1, 0, false}, TCase{0, 0, true}, TCase{3, 0, false}, TCase{-1, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "loop " << C.Loop << ", AutoAnimationLoop " << C.AutoAnimationLoop);
        TManualTime Time;
        TTempFolder T;
        const std::string File = T.Path("loop.gif");
        WriteGif(File, 4, 1, iBlack, C.Loop,
                 {{0, 0, 4, 1, std::vector<uint8_t>(4, iRed)},
                  {0, 0, 4, 1, std::vector<uint8_t>(4, iGreen)},
                  {0, 0, 4, 1, std::vector<uint8_t>(4, iBlue)}});
        TImageOnForm F = AnimationOnForm();
        TAnimatedImage& I = Animated(F);
        I.SetAutoAnimationLoop(C.AutoAnimationLoop);
        std::vector<bool> Events;
        I.OnAnimate = [&](TObject*, bool On) { Events.push_back(On); };
        ASSERT_EQ(I.Load(File, 0, 1, -1), PIX_SUCCESS);
        EXPECT_EQ(I.AnimationLoop(), C.Loops);
        // Each frame is painted on the window as it is shown.
        for (uint32_t Color : {gRed, gGreen, gBlue}) {
            EXPECT_EQ(F.Pixel(20, 10), Qrgb(Color));
            Time.Advance(100);
        }
        EXPECT_EQ(I.AnimationEnable(), C.Loops);
        EXPECT_EQ(I.AnimationPlaying(), C.Loops);
        EXPECT_EQ(Events, (C.Loops ? std::vector<bool>{true} : std::vector<bool>{true, false}));
        EXPECT_EQ(ShownRow(I), std::vector<uint32_t>(4, gRed));
        if (C.Loops) {
            EXPECT_EQ(I.FrameIndex(), 0);
            Time.Advance(100);
            EXPECT_EQ(I.FrameIndex(), 1);
        } else {
            EXPECT_EQ(I.Playback(), 0u);
            EXPECT_FALSE(I.AnimationTimer()->Enabled());
            EXPECT_EQ(I.BitmapListCount(), 3);
        }
    }
}

// The canvas takes every palette entry of the first frame, the last one included.
TEST(PixMainAnimate, CanvasTakesTheWholePaletteOfTheFirstFrame) {
    TManualTime Time;
    TBitmapHandleRecord B;
    ASSERT_EQ(Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, 2, 1, 8, ORDER_BGR, nullptr, TOP_LEFT, nullptr, 0),
              PIX_SUCCESS);
    TRGBQuad Colors[256] = {};
    Colors[255] = {0x30, 0x20, 0x10, 0};
    ASSERT_EQ(Pix_PutBitmapColors(&B, 0, 256, Colors), PIX_SUCCESS);
    PixBitmapRow(B, 0)[0] = 255;
    B.Delay = 100;
    TAnimatedImage I(nullptr);
    Assign(I, B);
    I.SetAnimationEnable(true);
    Time.Advance(1);
    ASSERT_TRUE(I.AnimationPlaying());
    TRGBQuad Last{};
    ASSERT_EQ(Pix_GetBitmapColors(I.Bitmap(), 255, 1, &Last), PIX_SUCCESS);
    EXPECT_EQ(Last, Colors[255]);
    EXPECT_EQ(ShownRow(I), (std::vector<uint32_t>{0x302010, 0}));
}

// While an animation plays, every command that changes or hands out the picture is refused
// with -16; AnimationEnable itself needs a page list and no command in progress.
TEST(PixMainAnimate, CommandsWaitWhileAnAnimationPlays) {
    TManualTime Time;
    auto I = Playing({100, 100});
    I->SetName("Image1");
    I->SetEnableMethodErrors(false);
    const TImageCommand Commands[] = {
        {"Size", [](TPixImage& C) { return C.Size(4, 3, 0); }},
        {"Flip", [](TPixImage& C) { return C.Flip(); }},
        {"Fill", [](TPixImage& C) { return C.Fill(0); }},
        {"Bitmap", [](TPixImage& C) { return C.SetBitmap(nullptr); }},
        {"Save", [](TPixImage& C) { return C.Save("/nonexistent/x.bmp", 6, 24, 0, 0); }},
    };
    for (const TImageCommand& C : Commands) {
        try {
            C.Run(*I);
            ADD_FAILURE() << C.Name << " ran during the animation";
        } catch (const EPixImageError& E) {
            EXPECT_EQ(I->LastError(), PIX_ERROR_FEATURE_NOT_SUPPORTED) << C.Name;
        }
    }
    EXPECT_TRUE(I->AnimationPlaying());
    // Switching to the state it has changes nothing and reports success.
    int Events = 0;
    I->OnAnimate = [&](TObject*, bool) { ++Events; };
    I->SetAnimationEnable(true);
    EXPECT_EQ(I->LastError(), PIX_SUCCESS);
    EXPECT_EQ(Events, 0);
    I->SetAnimationEnable(false);
    EXPECT_EQ(Events, 1);
    EXPECT_FALSE(I->AnimationPlaying());
    EXPECT_EQ(I->Size(2, 2, 0), PIX_SUCCESS);

    // Not while a device context on the page is out.
    ASSERT_NE(I->GetBitmapDC(), 0u);
    try {
        I->SetAnimationEnable(true);
        ADD_FAILURE() << "AnimationEnable ran while the page was being drawn on";
    } catch (const EPixImageError& E) {
        EXPECT_EQ(E.Message(), "Image1 \nError code: 0\nProcessing not allowed: Function not successful. ");
    }
    I->ReleaseBitmapDC();
    EXPECT_FALSE(I->AnimationEnable());

    TPixImage Empty(nullptr);
    Empty.SetName("Image1");
    Empty.SetEnableMethodErrors(false);
    try {
        Empty.SetAnimationEnable(true);
        ADD_FAILURE() << "AnimationEnable ran without pages";
    } catch (const EPixImageError& E) {
        EXPECT_EQ(E.Message(), "Image1 \nAnimationEnable: No bitmap list.");
        EXPECT_EQ(Empty.LastError(), PIX_ERROR_INV_BITMAP);
    }
}
