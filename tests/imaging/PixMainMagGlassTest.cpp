/*
 * Drives the magnifying glass of an image control without real mouse input: the tests start a
 * glass, feed client positions through MagGlassMouseMove, then look at the glass window itself,
 * its visibility, its rectangle and the pixels on its surface. A fixture supplies a painted
 * picture and fresh look-ups of the glass window. Most tests go through the control's methods and
 * their error reporting, while the last one calls the engine functions directly with the control's
 * window handle. Colour checks mask off the top byte, because QImage returns alpha with the
 * colour.
 */
#include "ImagingTestSupport.h"

#include "platform/pix/PixMagGlass.h"
#include "platform/win/ScreenArea.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"

#include <gtest/gtest.h>

namespace {

// A 100 x 80 picture shown at 100 % on a 150 x 150 control.
struct TGlassFixture {
    TGlassFixture() {
        Assign(*F.Image, TestPage(100, 80));
        F.PaintNow();
    }
    TPixImage& Image() { return *F.Image; }
    // Looked up anew on every call, since a restart gives the glass another window; 0 means there
    // is none.
    HWND Glass() { return Pix_MagGlassWindow(F.Image->Handle()); }
    // The main window's glass, made square and without a crosshair so every pixel is picture.
    int32_t Start(int32_t Size = 60, bool Center = true) {
        // Both zeros are thicknesses, border first and crosshair second. At zoom 400 the default
        // 60 pixel glass spans 15 picture pixels each way.
        return F.Image->StartMagGlass(Size, Size, 400, clRed, clGray, false, 0, false, 0, true, Center);
    }
    TImageOnForm F;
};

}  // namespace

TEST(PixMainMagGlass, ShowsThePictureUnderThePointerEnlarged) {
    TGlassFixture G;
    // Set before the start, so the value is only stored and no restart happens. The exact colour
    // comparisons below rely on this scaling.
    G.Image().SetMagGlassPaintScaling(psNormal);
    ASSERT_EQ(G.Start(), PIX_SUCCESS);
    EXPECT_TRUE(G.Image().MagGlassRunning());
    ASSERT_NE(G.Glass(), 0u);
    EXPECT_FALSE(IsWindowVisible(G.Glass())) << "hidden until the pointer comes";

    G.Image().MagGlassMouseMove(20, 30);
    ASSERT_TRUE(IsWindowVisible(G.Glass()));
    QImage* Surface = GetWindowSurface(G.Glass());
    ASSERT_NE(Surface, nullptr);
    // The glass's centre shows picture pixel (20, 30); each picture pixel is 4 x 4 glass pixels.
    for (int32_t K = -3; K <= 3; ++K)
        for (int32_t M = -3; M <= 3; ++M)
            EXPECT_EQ(Surface->pixel(30 + 4 * K, 30 + 4 * M) & 0xFFFFFF, Qrgb(TestColor(0, 20 + K, 30 + M)))
                << K << "," << M;

    // Near the picture's top left corner the glass reaches past the picture: back colour.
    G.Image().MagGlassMouseMove(0, 0);
    Surface = GetWindowSurface(G.Glass());
    // Glass pixel (2, 2) lies 28 pixels left of and above the centre, which is 7 picture pixels
    // outside the corner at 400 %. Pixel (31, 31) still falls in the 4 x 4 block of picture pixel
    // (0, 0).
    EXPECT_EQ(Surface->pixel(2, 2) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(Surface->pixel(31, 31) & 0xFFFFFF, Qrgb(TestColor(0, 0, 0)));

    // Off the picture the glass hides.
    G.Image().MagGlassMouseMove(120, 120);
    // Point (120, 120) is inside the 150 x 150 control but beyond the 100 x 80 picture, so the
    // picture's edge decides, not the control's.
    EXPECT_FALSE(IsWindowVisible(G.Glass()));
    G.Image().MagGlassMouseMove(50, 50);
    EXPECT_TRUE(IsWindowVisible(G.Glass()));
    G.Image().MagGlassMouseLeave();
    EXPECT_FALSE(IsWindowVisible(G.Glass()));

    EXPECT_EQ(G.Image().StopMagGlass(), PIX_SUCCESS);
    EXPECT_FALSE(G.Image().MagGlassRunning());
    EXPECT_EQ(G.Glass(), 0u);
}

TEST(PixMainMagGlass, FollowsThePointerWithinTheScreen) {
    TGlassFixture G;
    ASSERT_EQ(G.Start(60, true), PIX_SUCCESS);
    G.Image().MagGlassMouseMove(50, 50);
    TPoint Screen{50, 50};
    ClientToScreen(G.Image().Handle(), Screen);
    const TRect Area = NearestWorkArea(Screen);
    TRect R;
    ASSERT_TRUE(GetWindowRect(G.Glass(), R));
    EXPECT_EQ(R.Width(), 60);
    EXPECT_GE(R.Left, Area.Left);
    EXPECT_GE(R.Top, Area.Top);
    EXPECT_LE(R.Right, Area.Right);
    // Half of 60 on either side of the pointer. Near a screen edge the rectangle is shifted rather
    // than cut, which is why the width must stay 60.
    const TRect Wanted(Screen.X - 30, Screen.Y - 30, Screen.X + 30, Screen.Y + 30);
    EXPECT_EQ(R, MoveIntoArea(Wanted, Area)) << "centred on the pointer, as far as the screen allows";
}

TEST(PixMainMagGlass, StartAndStopResults) {
    {
        TImageOnForm F;
        // With method errors off a missing picture still raises, so callers cannot count on a
        // return code here.
        F.Image->SetEnableMethodErrors(false);
        try {
            F.Image->StartMagGlass(100, 100, 400, clRed, clGray, false, 1, false, 1, true, true);
            ADD_FAILURE() << "no picture: StartMagGlass must raise";
        } catch (const EPixImageError& E) {
            EXPECT_EQ(std::string(E.what()), "Image1 \nStartMagGlass: Image not allocated.");
        }
        EXPECT_EQ(F.Image->LastError(), -2);

        // Stopping with no glass reports 0.
        EXPECT_EQ(F.Image->StopMagGlass(), 0);
        F.Image->SetEnableMethodErrors(true);
        // With method errors on, the same stop raises even though LastError stays 0; the exception
        // alone tells the caller that no glass was running.
        EXPECT_THROW(F.Image->StopMagGlass(), EPixImageError);
        EXPECT_EQ(F.Image->LastError(), 0);
    }
    TGlassFixture G;
    ASSERT_EQ(G.Start(), PIX_SUCCESS);
    // A second start is refused while the first glass runs. Unlike the missing picture, this
    // refusal follows the EnableMethodErrors setting: an exception when on, a plain -13 when off.
    EXPECT_THROW(G.Start(), EPixImageError);
    EXPECT_EQ(G.Image().LastError(), -13);
    G.Image().SetEnableMethodErrors(false);
    EXPECT_EQ(G.Start(), -13);
}

TEST(PixMainMagGlass, OptionChangesRestartARunningGlassOnly) {
    TGlassFixture G;
    G.Image().SetMagGlassPaintScaling(psNormal);
    EXPECT_EQ(G.Glass(), 0u) << "no glass: the setter only stores";
    EXPECT_EQ(G.Image().MagGlassPaintScaling(), psNormal);

    // 48 differs from the fixture's default of 60, so the width checked at the end can only come
    // from this call's arguments.
    ASSERT_EQ(G.Start(48), PIX_SUCCESS);
    const HWND First = G.Glass();
    G.Image().SetMagGlassPaintScaling(psBicubic);
    EXPECT_TRUE(G.Image().MagGlassRunning());
    ASSERT_NE(G.Glass(), 0u);
    EXPECT_NE(G.Glass(), First) << "stopped and started again";
    EXPECT_FALSE(IsWindow(First));
    G.Image().MagGlassMouseMove(10, 10);
    TRect R;
    ASSERT_TRUE(GetWindowRect(G.Glass(), R));
    EXPECT_EQ(R.Width(), 48) << "with the stored arguments";
}

TEST(PixMainMagGlass, BorderAndCrosshairInThePenColour) {
    TGlassFixture G;
    G.Image().SetMagGlassPaintScaling(psNormal);
    ASSERT_EQ(G.Image().StartMagGlass(60, 60, 400, clRed, clGray, false, 2, false, 1, true, true), PIX_SUCCESS);
    G.Image().MagGlassMouseMove(20, 30);
    QImage* Surface = GetWindowSurface(G.Glass());
    ASSERT_NE(Surface, nullptr);
    // The first four points are on the 2 pixel border: left twice, right and bottom. (59, 10) is
    // clear of both crosshair lines; (30, 30) and (33, 30) are on the crosshair.
    for (const QPoint P : {QPoint(0, 30), QPoint(1, 30), QPoint(59, 10), QPoint(30, 59), QPoint(30, 30), QPoint(33, 30)})
        EXPECT_EQ(Surface->pixel(P) & 0xFFFFFF, 0xFF0000u) << P.x() << "," << P.y();
    // 28 glass pixels from the centre make 7 picture pixels: 20 - 7 = 13 and 30 - 7 = 23.
    EXPECT_EQ(Surface->pixel(2, 2) & 0xFFFFFF, Qrgb(TestColor(0, 13, 23))) << "inside the border: picture";
}

TEST(PixMainMagGlass, EngineRefusesArgumentsItCannotHonour) {
    TGlassFixture G;
    TBitmapHandleRecord& Page = *G.Image().Bitmap();
    const TRect Dst(0, 0, 100, 80);
    struct TCase {
        const char* Name;
        int32_t Width, Height, Zoom;
    };
    const TCase Cases[] = {{"no width", 0, 60, 400}, {"huge", 100000, 60, 400}, {"negative height", 60, -5, 400},
                           {"zoom 0", 60, 60, 0}};
    for (const auto& C : Cases) {
        MAGGLASSOPTIONS O;
        O.nWidth = C.Width;
        O.nHeight = C.Height;
        O.nZoom = C.Zoom;
        // Called past the control, so the result is the engine's own code with no exception. A
        // refused start must also leave no glass attached to the window.
        EXPECT_EQ(Pix_StartMagGlass(G.Image().Handle(), &Page, &Dst, &O, nullptr, nullptr), -13) << C.Name;
        EXPECT_FALSE(Pix_WindowHasMagGlass(G.Image().Handle())) << C.Name;
    }
    EXPECT_EQ(Pix_MagGlassMouseMove(G.Image().Handle(), TPoint{1, 1}), -13) << "no glass";
}
