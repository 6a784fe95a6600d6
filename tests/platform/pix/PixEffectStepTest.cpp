// The effect painter step by step against the per-pixel rule of TEffectShape::Sample applied to
// what the device showed before the effect began: in order, out of order, with the device drawn
// on between steps, with the effect changed between passes and through a clip with a hole.
#include "PixTestSupport.h"

#include "platform/pix/PixEffect.h"
#include "platform/pix/PixPaint.h"
#include "platform/win/Gdi.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int SurfaceWidth = 48, SurfaceHeight = 32;
const TRect Area(3, 5, 43, 29);  // 40 x 24
constexpr Pix_COLORREF WandColor = 0x00FF00;

// What the device shows before the effect: no pixel like another, none like the picture's.
uint32_t Background(int X, int Y) {
    return 0xFF000000u | static_cast<uint32_t>(X * 5 + 1) << 16 | static_cast<uint32_t>(Y * 7 + 3) << 8 | 0x55;
}

// A window-like surface whose pixels the test can also reach behind the image's back.
struct TStepSurface {
    std::vector<uint32_t> Pixels = std::vector<uint32_t>(static_cast<size_t>(SurfaceWidth) * SurfaceHeight);
    QImage Image{reinterpret_cast<uchar*>(Pixels.data()), SurfaceWidth, SurfaceHeight, SurfaceWidth * 4,
                 QImage::Format_RGB32};
    HDC DC;
    TStepSurface() {
        for (int Y = 0; Y < SurfaceHeight; ++Y)
            for (int X = 0; X < SurfaceWidth; ++X) Pixels[static_cast<size_t>(Y) * SurfaceWidth + X] = Background(X, Y);
        DC = CreateImageDC(&Image, TPoint(0, 0));
    }
    ~TStepSurface() { DeleteDC(DC); }
    uint32_t& At(int X, int Y) { return Pixels[static_cast<size_t>(Y) * SurfaceWidth + X]; }
};

struct TCase {
    int32_t Effect;
    uint32_t WandSize = 0;
    uint32_t Speed = 0;
    uint32_t Passes = 1;
    bool Transparent = false;
};

TEffectSettings Settings(const TCase& C, uint32_t Grain = 4) {
    TEffectSettings E;
    E.Effect = C.Effect;
    E.Grain = Grain;
    E.Speed = C.Speed;
    E.Cycles = 2;
    E.WandSize = C.WandSize;
    E.WandColor = WandColor;
    return E;
}

struct TPainterSteps : ::testing::Test {
    // 4 bits: every 16th diagonal has the colour a transparent paint leaves out.
    TBitmapHandleRecord Bitmap = PixTestBitmap(Area.Width(), Area.Height(), 4);
    const TRect Dst = Area;
    ~TPainterSteps() override { Pix_FreeBitmap(&Bitmap); }

    int32_t Start(TPixEffectPainter& P, HDC DC, bool Transparent) {
        return P.StartBitmap(DC, &Bitmap, nullptr, nullptr, Dst, Dst, Transparent, PixTestColor(0, 0));
    }

    // The finished paint over the area, alpha 0 where it leaves the device alone.
    QImage Finished(bool Transparent) {
        QImage F(Area.Width(), Area.Height(), QImage::Format_ARGB32);
        F.fill(0);
        const HDC DC = CreateImageDC(&F, TPoint(-Area.Left, -Area.Top));
        const int32_t Code =
            Transparent
                ? Pix_PaintTransparentDC(DC, &Bitmap, nullptr, nullptr, &Dst, &Area, PixTestColor(0, 0), PIX_SRCCOPY)
                : Pix_PaintDC(DC, &Bitmap, nullptr, nullptr, &Dst, &Area, PIX_SRCCOPY);
        EXPECT_EQ(Code, PIX_SUCCESS);
        DeleteDC(DC);
        int Clear = 0;
        for (int Y = 0; Y < F.height(); ++Y)
            for (int X = 0; X < F.width(); ++X) Clear += F.pixel(X, Y) >> 24 == 0;
        EXPECT_EQ(Clear > 0, Transparent);
        return F;
    }

    // Expects the surface to show, over the area, each pixel as the per-pixel rule has it at
    // Progress over what the surface showed Before (the background when not given), and that
    // around the area and in Hole.
    static void ExpectStep(TStepSurface& S, const QImage& Finished, const TEffectSettings& E, double Progress,
                           const std::string& What, const TRect& Hole = TRect(),
                           const std::vector<uint32_t>* Before = nullptr) {
        const TEffectShape Shape(E, Area.Width(), Area.Height());
        int Wrong = 0;
        for (int Y = 0; Y < SurfaceHeight; ++Y)
            for (int X = 0; X < SurfaceWidth; ++X) {
                uint32_t Expected =
                    Before ? (*Before)[static_cast<size_t>(Y) * SurfaceWidth + X] : Background(X, Y);
                if (Area.Contains(TPoint(X, Y)) && !Hole.Contains(TPoint(X, Y))) {
                    int32_t SX = 0, SY = 0;
                    switch (Shape.Sample(X - Area.Left, Y - Area.Top, Progress, SX, SY)) {
                    case TEffectShape::sPicture:
                        if (const uint32_t P = Finished.pixel(SX, SY); P >> 24) Expected = P;
                        break;
                    case TEffectShape::sWand:
                        Expected = 0xFF00FF00u;
                        break;
                    case TEffectShape::sKeep:
                        break;
                    }
                }
                if ((S.At(X, Y) & 0xFFFFFF) != (Expected & 0xFFFFFF) && Wrong++ < 3)
                    ADD_FAILURE() << What << ": pixel " << X << "," << Y << " shows " << std::hex << S.At(X, Y)
                                  << " instead of " << Expected;
            }
    }

    static double Progress(uint32_t Pass, uint32_t Passes, uint32_t Step, uint32_t Steps) {
        return (Pass - 1 + static_cast<double>(Step) / Steps) / Passes;
    }
};

// Every family, each step of each pass in order, as the image control draws them.
TEST_F(TPainterSteps, EachStepInOrderShowsThePerPixelRule) {
    const TCase Cases[] = {
        {1000},
        {2000, 3},
        {2100, 0, 2},
        {2300, 0, 0, 1, true},
        {3000, 2},
        {3001, 0, 0, 1, true},
        {3003, 0, 3},
        {3004, 2, 0, 2},
        {3005},
        {4000, 1},
        {4007, 0, 2},
        {5000},
        {5007, 2, 0, 2},
        {6000, 0, 0, 1, true},
        {6017, 3, 2},
        {7000, 2},
        {7019},
        {8000, 0, 2},
        {8003, 2},
        {9000, 2},
        {9001, 0, 0, 2},
        {10000},
        {10001, 3},
        {10002, 0, 2, 1, true},
        {10003, 2, 0, 2},
        {11002, 2},
        {12000},
        {12005, 3, 2},
        {13001, 2},
        {13006},
        {14000, 0, 0, 1, true},
        {14003, 2, 2},
        {15000, 2},
        {15003},
        {16000, 0, 0, 2},
        {16003, 3},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Effect);
        const QImage F = Finished(C.Transparent);
        TStepSurface S;
        TPixEffectPainter P;
        ASSERT_EQ(Start(P, S.DC, C.Transparent), PIX_SUCCESS);
        const TEffectSettings E = Settings(C);
        for (uint32_t Pass = 1; Pass <= C.Passes; ++Pass) {
            P.SetEffect(E);
            for (uint32_t Step = 0; Step <= P.StepCount(); ++Step) {
                ASSERT_EQ(P.Draw(S.DC, Pass, C.Passes, Step), PIX_SUCCESS);
                ExpectStep(S, F, E, Progress(Pass, C.Passes, Step, P.StepCount()),
                           "pass " + std::to_string(Pass) + " step " + std::to_string(Step));
            }
        }
    }
}

// A preview jumping about, and the device drawn on between two steps in order.
TEST_F(TPainterSteps, StepsOutOfOrderAndAfterARepaint) {
    struct TDraw {
        uint32_t Pass, Step;
        bool RepaintBefore;
    };
    const TDraw Draws[] = {{1, 3, false}, {1, 1, false}, {2, 9, false}, {1, 0, false}, {1, 1, false}, {1, 2, true},
                           {1, 3, false}, {2, 4, false}, {2, 5, true},  {2, 5, false}, {2, 10, false}};
    for (const TCase& C : {TCase{2000, 3}, TCase{3000, 2}, TCase{6000}, TCase{10001, 0, 0, 1, true}, TCase{13001, 2}}) {
        SCOPED_TRACE(C.Effect);
        const QImage F = Finished(C.Transparent);
        TStepSurface S;
        TPixEffectPainter P;
        ASSERT_EQ(Start(P, S.DC, C.Transparent), PIX_SUCCESS);
        const TEffectSettings E = Settings(C);
        P.SetEffect(E);
        ASSERT_EQ(P.StepCount(), 10u);
        for (const TDraw& D : Draws) {
            if (D.RepaintBefore) {
                QPainter Painter(&S.Image);
                Painter.fillRect(QRect(Area.Left, Area.Top, Area.Width(), Area.Height()), QColor(0x33, 0x66, 0x99));
            }
            ASSERT_EQ(P.Draw(S.DC, D.Pass, 2, D.Step), PIX_SUCCESS);
            ExpectStep(S, F, E, Progress(D.Pass, 2, D.Step, 10),
                       "pass " + std::to_string(D.Pass) + " step " + std::to_string(D.Step));
        }
    }
}

// Each pass takes the effect it is given; a pass with another effect shows that one over what
// was there before the effect began.
TEST_F(TPainterSteps, AnotherEffectForTheNextPass) {
    const std::pair<TCase, TCase> Cases[] = {
        {{13001, 2}, {2000, 3}},
        {{6000}, {3002, 2}},
        {{10000, 2}, {9000}},
        {{2000}, {2000, 3}},  // the same effect with a wand
    };
    for (const auto& [First, Second] : Cases) {
        SCOPED_TRACE(std::to_string(First.Effect) + " then " + std::to_string(Second.Effect));
        const QImage F = Finished(false);
        TStepSurface S;
        TPixEffectPainter P;
        ASSERT_EQ(Start(P, S.DC, false), PIX_SUCCESS);
        P.SetEffect(Settings(First));
        for (uint32_t Step = 0; Step <= P.StepCount(); ++Step) ASSERT_EQ(P.Draw(S.DC, 1, 2, Step), PIX_SUCCESS);
        const TEffectSettings E = Settings(Second);
        P.SetEffect(E);
        for (uint32_t Step = 0; Step <= P.StepCount(); ++Step) {
            ASSERT_EQ(P.Draw(S.DC, 2, 2, Step), PIX_SUCCESS);
            ExpectStep(S, F, E, Progress(2, 2, Step, P.StepCount()), "step " + std::to_string(Step));
        }
    }
}

// A new start keeps what the device shows then, whatever the painter drew before.
TEST_F(TPainterSteps, ANewStartBeginsFromTheDeviceAsItIs) {
    TStepSurface S;
    TPixEffectPainter P;
    ASSERT_EQ(Start(P, S.DC, false), PIX_SUCCESS);
    const TEffectSettings E = Settings({2000, 2});
    P.SetEffect(E);
    for (uint32_t Step = 0; Step <= 5; ++Step) ASSERT_EQ(P.Draw(S.DC, 1, 1, Step), PIX_SUCCESS);
    const std::vector<uint32_t> Before = S.Pixels;
    TTransitionFill Red;
    Red.Color1 = 0x0000FF;
    ASSERT_EQ(P.StartFill(S.DC, Red, Area), PIX_SUCCESS);
    QImage F(Area.Width(), Area.Height(), QImage::Format_ARGB32);
    F.fill(0xFFFF0000u);
    for (uint32_t Step : {6u, 7u, 3u}) {
        ASSERT_EQ(P.Draw(S.DC, 1, 1, Step), PIX_SUCCESS);
        ExpectStep(S, F, E, Progress(1, 1, Step, P.StepCount()), "step " + std::to_string(Step), TRect(), &Before);
    }
}

// A step that follows the one drawn last writes only the pixels that change: a pixel changed
// behind the image's back (so the image cannot tell) stays as it is unless the step changes it.
TEST_F(TPainterSteps, AStepWritesOnlyWhatChanges) {
    for (const TCase& C : {TCase{2000, 2}, TCase{3002}, TCase{6000, 1}}) {
        SCOPED_TRACE(C.Effect);
        const QImage F = Finished(false);
        TStepSurface S;
        TPixEffectPainter P;
        ASSERT_EQ(Start(P, S.DC, false), PIX_SUCCESS);
        const TEffectSettings E = Settings(C, 1);
        P.SetEffect(E);
        const uint32_t Steps = P.StepCount();
        ASSERT_EQ(Steps, 40u);
        ASSERT_EQ(P.Draw(S.DC, 1, 1, 20), PIX_SUCCESS);
        TStepSurface Next;  // step 21 drawn afresh
        {
            TPixEffectPainter Fresh;
            ASSERT_EQ(Start(Fresh, Next.DC, false), PIX_SUCCESS);
            Fresh.SetEffect(E);
            ASSERT_EQ(Fresh.Draw(Next.DC, 1, 1, 21), PIX_SUCCESS);
        }
        // Mark every pixel of the area, then step on.
        std::vector<uint32_t> Was;
        for (int Y = Area.Top; Y < Area.Bottom; ++Y)
            for (int X = Area.Left; X < Area.Right; ++X) {
                Was.push_back(S.At(X, Y));
                S.At(X, Y) = 0xFF010203u;
            }
        ASSERT_EQ(P.Draw(S.DC, 1, 1, 21), PIX_SUCCESS);
        int Changed = 0, Kept = 0;
        size_t I = 0;
        for (int Y = Area.Top; Y < Area.Bottom; ++Y)
            for (int X = Area.Left; X < Area.Right; ++X, ++I) {
                if (Was[I] == Next.At(X, Y)) {
                    Kept += S.At(X, Y) == 0xFF010203u;
                    continue;
                }
                ++Changed;
                EXPECT_EQ(S.At(X, Y), Next.At(X, Y)) << X << "," << Y;
            }
        EXPECT_GT(Changed, 0);
        // Moving families may write more than what changes; threshold families write a few
        // pixels more at most (those in the same threshold bucket).
        EXPECT_GT(Kept, Area.Width() * Area.Height() / 4);
    }
}

// A clip with a hole in the area: the hole keeps what the device showed, the rest follows the
// rule step by step.
TEST_F(TPainterSteps, AClipWithAHoleIsLeftAlone) {
    const TRect Hole(10, 10, 20, 15);
    for (const TCase& C : {TCase{2000, 2}, TCase{3000}}) {
        SCOPED_TRACE(C.Effect);
        const QImage F = Finished(false);
        TStepSurface S;
        ASSERT_NE(ExcludeClipRect(S.DC, Hole.Left, Hole.Top, Hole.Right, Hole.Bottom), 0);
        TPixEffectPainter P;
        ASSERT_EQ(Start(P, S.DC, false), PIX_SUCCESS);
        const TEffectSettings E = Settings(C);
        P.SetEffect(E);
        for (uint32_t Step = 0; Step <= P.StepCount(); ++Step) {
            ASSERT_EQ(P.Draw(S.DC, 1, 1, Step), PIX_SUCCESS);
            ExpectStep(S, F, E, Progress(1, 1, Step, P.StepCount()), "step " + std::to_string(Step), Hole);
        }
    }
}

}  // namespace
