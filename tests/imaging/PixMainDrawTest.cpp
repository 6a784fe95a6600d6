/*
 * Checks the drawing commands of TPixImage: which property values they accept, where their pixels
 * land and how they fail. With draw persistence on, a command draws into the page and the tests
 * read it back with Page; with it off, it draws on the window, which Pixel reads. Client
 * coordinates are converted to page coordinates by the zoom, so most tests work at 100 % where the
 * two agree. After a command, failed or not, Processing has to be false again, or the next command
 * could not run.
 */
#include "ImagingTestSupport.h"

#include "platform/pix/PixErrors.h"
#include "platform/pix/PixProcess.h"
#include "ui/GraphicsColors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr uint32_t White = 0xFFFFFF;

// A control on a form showing a white Width x Height page at 100 %, drawing into the page.
struct TDrawingImage : TImageOnForm {
    // The white fill replaces the pattern of the test page, so each drawn pixel stands out. B can
    // be freed right after SetBitmap, because the page read later is the one the control holds.
    explicit TDrawingImage(int32_t Width = 40, int32_t Height = 40) : TImageOnForm(100, 100) {
        TBitmapHandleRecord B = TestPage(Width, Height);
        Pix_FillBitmap(&B, White);
        Image->SetBitmap(&B);
        Pix_FreeBitmap(&B);
        Image->SetDrawPersistence(true);
    }
    // Page values have red in the lowest byte: clRed reads as 0x0000FF and clBlue as 0xFF0000. The
    // window pixels returned by Pixel have them the other way round.
    uint32_t Page(int32_t X, int32_t Y) { return PixelOf(*Image->Bitmap(), X, Y); }
};

// Values are held as int64_t so that one table can serve signed and unsigned setters; each lambda
// casts to the type its setter takes.
struct TSetterCase {
    const char* Property;
    std::function<void(TPixImage&, int64_t)> Set;
    int64_t Accepted, Refused;
    const char* Message; // after "Image1 \n"
};

} // namespace

TEST(PixMainDraw, PaintAppearanceSettersCheckTheirRangesAtTheBoundaries) {
    // Accepted and Refused are neighbours on either side of a limit. The effect and gradient
    // numbers have gaps inside their range: 1001 is taken and 1002 refused, though 2554 is taken
    // again.
    const TSetterCase Cases[] = {
        {"GradientSteps", [](TPixImage& I, int64_t V) { I.SetGradientSteps(uint32_t(V)); }, 265, 266,
         "GradientSteps: Invalid Property value."},
        {"GradientSteps", [](TPixImage& I, int64_t V) { I.SetGradientSteps(uint32_t(V)); }, 2, 1,
         "GradientSteps: Invalid Property value."},
        {"EffectGrain", [](TPixImage& I, int64_t V) { I.SetEffectGrain(uint32_t(V)); }, 256, 257,
         "EffectGrain: Invalid Property value."},
        {"EffectGrain", [](TPixImage& I, int64_t V) { I.SetEffectGrain(uint32_t(V)); }, 1, 0,
         "EffectGrain: Invalid Property value."},
        {"PaintMaxPasses", [](TPixImage& I, int64_t V) { I.SetPaintMaxPasses(uint32_t(V)); }, 64, 65,
         "PaintMaxPasses: Invalid Property value."},
        {"PaintMaxPasses", [](TPixImage& I, int64_t V) { I.SetPaintMaxPasses(uint32_t(V)); }, 1, 0,
         "PaintMaxPasses: Invalid Property value."},
        {"PaintEffect", [](TPixImage& I, int64_t V) { I.SetPaintEffect(int32_t(V)); }, 2554, 2555,
         "PaintEffect: Invalid Property value"},
        {"PaintEffect", [](TPixImage& I, int64_t V) { I.SetPaintEffect(int32_t(V)); }, 1001, 1002,
         "PaintEffect: Invalid Property value"},
        {"TransitionEffect", [](TPixImage& I, int64_t V) { I.SetTransitionEffect(int32_t(V)); }, 16035, 16036,
         "TransitionEffect: Invalid Property value"},
        {"GradientStyle", [](TPixImage& I, int64_t V) { I.SetGradientStyle(uint32_t(V)); }, 1015, 1016,
         "GradientStyle: Invalid Property value"},
        {"GradientStyle", [](TPixImage& I, int64_t V) { I.SetGradientStyle(uint32_t(V)); }, 5007, 5008,
         "GradientStyle: Invalid Property value"},
        {"PaintZoomFactor", [](TPixImage& I, int64_t V) { I.SetPaintZoomFactor(int32_t(V)); }, 0, -1,
         "PaintZoomFactor: Invalid value passed."},
        {"PaintPass", [](TPixImage& I, int64_t V) { I.SetPaintPass(uint32_t(V)); }, 1, 2,
         "PaintPass: Invalid Property value."},
    };
    for (const TSetterCase& C : Cases) {
        // A new control for each row keeps the value set by one row from influencing the next.
        TPixImage I(nullptr);
        I.SetName("Image1");
        EXPECT_NO_THROW(C.Set(I, C.Accepted)) << C.Property << " " << C.Accepted;
        try {
            C.Set(I, C.Refused);
            ADD_FAILURE() << C.Property << " took " << C.Refused;
        } catch (const EPixImageError& E) {
            EXPECT_EQ(E.Message(), std::string("Image1 \n") + C.Message) << C.Property;
        }
    }
    TPixImage I(nullptr);
    I.SetPaintZoomFactor(250);
    // Setting a zoom factor also switches the size mode to zoom.
    EXPECT_EQ(I.PaintSizeMode(), smZoom);
    EXPECT_EQ(I.PaintZoomFactor(), 250);
    I.SetGradientSteps(265);
    EXPECT_THROW(I.SetGradientSteps(300), EPixImageError);
    EXPECT_EQ(I.GradientSteps(), 265u); // a refused value leaves the old one
}

TEST(PixMainDraw, WithoutAPicturePersistentDrawingIsRefusedAndLeavesNothingOut) {
    const std::function<int32_t(TPixImage&)> Commands[] = {
        [](TPixImage& I) { return I.DrawLine(0, 0, 5, 5); },
        [](TPixImage& I) { return I.DrawEllipse(0, 0, 5, 5); },
        [](TPixImage& I) { return I.DrawRectangle(0, 0, 5, 5); },
        [](TPixImage& I) { return I.DrawShape(2000, nullptr); },
        [](TPixImage& I) { return I.DrawText("A", nullptr); },
    };
    for (const auto& Run : Commands) {
        TPixImage I(nullptr);
        I.SetName("Image1");
        // Persistent drawing needs the page's device context, and that is the step that raises
        // when there is no page.
        I.SetDrawPersistence(true);
        try {
            Run(I);
            ADD_FAILURE() << "drew without a picture";
        } catch (const EPixImageError& E) {
            EXPECT_EQ(E.Message(), "Image1 \nGetBitmapDC: Image Not allocated.");
        }
        // The exception must still record its code and release the control.
        EXPECT_EQ(I.LastError(), PIX_ERROR_INV_BITMAP);
        EXPECT_FALSE(I.Processing());
    }
    ExpectNoPictureReported({"Copy", [](TPixImage& I) { return I.Copy(11); }});
    // BitmapSize returns a size and no code, so the lambda checks the 0 itself and passes on
    // LastError for the helper to judge.
    ExpectNoPictureReported({"BitmapSize", [](TPixImage& I) {
                                 EXPECT_EQ(I.BitmapSize(), 0);
                                 return I.LastError();
                             }});
}

TEST(PixMainDraw, LinesRectanglesAndEllipsesLandOnThePageUnderTheClientPoints) {
    TDrawingImage F;
    TPixImage& I = *F.Image;
    ASSERT_EQ(I.DrawLine(10, 10, 5, 5), PIX_SUCCESS); // from (10, 10) to (5, 5), the end left out
    EXPECT_EQ(F.Page(10, 10), 0u);
    // The last pixel of the line, one step before its end point.
    EXPECT_EQ(F.Page(6, 6), 0u);
    EXPECT_EQ(F.Page(5, 5), White);
    EXPECT_FALSE(I.Processing());

    I.SetDrawPenColor(clRed);
    ASSERT_EQ(I.DrawRectangle(20, 20, 10, 5), PIX_SUCCESS);
    EXPECT_EQ(F.Page(20, 20), 0x0000FFu);
    // The arguments are left, top, width and height: 20 + 10 - 1 = 29 and 20 + 5 - 1 = 24 is the
    // last corner drawn, and column 30 stays white.
    EXPECT_EQ(F.Page(29, 24), 0x0000FFu);
    EXPECT_EQ(F.Page(30, 24), White);
    EXPECT_EQ(F.Page(25, 22), White); // the fill style is clear

    I.SetDrawFillStyle(bsSolid);
    I.SetDrawFillColor(clLime);
    ASSERT_EQ(I.DrawEllipse(0, 20, 15, 15), PIX_SUCCESS);
    // The box from (0, 20) with sides of 15 has its centre at (7, 27), which the fill covers; its
    // corner lies outside the ellipse.
    EXPECT_EQ(F.Page(7, 27), 0x00FF00u);
    EXPECT_EQ(F.Page(0, 20), White);
}

TEST(PixMainDraw, WithoutPersistenceDrawingGoesToTheScreenOnly) {
    TDrawingImage F;
    TPixImage& I = *F.Image;
    I.SetDrawPersistence(false);
    // Painted first so that the white page is on the window when the line is drawn over it.
    F.PaintNow();
    ASSERT_EQ(I.DrawLine(2, 30, 20, 30), PIX_SUCCESS);
    EXPECT_EQ(F.Pixel(10, 30), 0u);
    EXPECT_EQ(F.Page(10, 30), White);
    EXPECT_FALSE(I.Processing());
}

TEST(PixMainDraw, ShapeThicknessesFollowTheZoomAndAZeroZoomDividesByNothing) {
    TDrawingImage F;
    TPixImage& I = *F.Image;
    // At 200 % two client pixels make one page pixel, so sizes and border are halved on their way
    // to the page.
    I.SetPaintZoomFactor(200);
    I.SetShapeWidth(40);
    I.SetShapeHeight(40);
    I.SetPatternForeColor(clRed);
    I.SetShapeBorderStyle(sbrSolid);
    I.SetShapeBorderColor(clBlue);
    I.SetShapeBorderThickness(4);
    ASSERT_EQ(I.DrawShape(2000, nullptr), PIX_SUCCESS);
    // The client square 40 x 40 is page square 20 x 20; the border of 4 is passed as 2 page pixels.
    EXPECT_EQ(F.Page(0, 10), 0xFF0000u);
    // The border takes columns 0 and 1 on the left and ends at 19 on the right; the red pattern
    // begins at column 2.
    EXPECT_EQ(F.Page(1, 10), 0xFF0000u);
    EXPECT_EQ(F.Page(2, 10), 0x0000FFu);
    EXPECT_EQ(F.Page(19, 10), 0xFF0000u);
    EXPECT_EQ(F.Page(20, 10), White);

    // Zero is an accepted factor, so the conversion has to do without dividing by it.
    I.SetPaintZoomFactor(0);
    EXPECT_EQ(I.PaintZoomFactor(), 0);
    // The page is shown at no size: client points are page points, the border keeps its 4 pixels.
    EXPECT_EQ(I.DrawShape(2000, nullptr), PIX_SUCCESS);
    // Now the border is four page pixels wide: column 3 is still blue and column 4 is the first
    // red one.
    EXPECT_EQ(F.Page(3, 10), 0xFF0000u);
    EXPECT_EQ(F.Page(4, 10), 0x0000FFu);
    EXPECT_FALSE(I.Processing());
}

TEST(PixMainDraw, AFailedDrawingCommandLeavesTheControlFreeForTheNext) {
    TDrawingImage F;
    TPixImage& I = *F.Image;
    I.SetShapeWidth(10);
    I.SetShapeHeight(10);
    // An unknown shape number fails inside the command, after it has begun, which is why the
    // release of the control is checked.
    EXPECT_THROW(I.DrawShape(12345, nullptr), EPixImageError);
    EXPECT_EQ(I.LastError(), PIX_ERROR_INV_PARAMETER);
    EXPECT_FALSE(I.Processing());
    I.SetShapeWidth(0);
    EXPECT_THROW(I.DrawShape(2000, nullptr), EPixImageError);
    EXPECT_FALSE(I.Processing());
    EXPECT_EQ(I.Invert(), PIX_SUCCESS);
    // Inverting turns white into 0, which shows both that the command ran and that the failed
    // shapes left this pixel alone.
    EXPECT_EQ(F.Page(3, 3), 0u);
}

TEST(PixMainDraw, TextTakesTheFontColourAsRGB) {
    TDrawingImage F(60, 60);
    TPixImage& I = *F.Image;
    // clHighlight is a system colour, an index and no RGB value, so it has to be resolved before
    // it reaches the page.
    I.TextFont()->SetColor(clHighlight);
    I.TextFont()->SetHeight(-40);
    I.TextFont()->SetStyle({fsBold});
    I.SetTextLeft(0);
    I.SetTextTop(0);
    I.SetTextWidth(60);
    I.SetTextHeight(60);
    I.SetTextAlign(etaHcenterVcenter);
    ASSERT_EQ(I.DrawText("I", nullptr), PIX_SUCCESS);
    // The stem of a bold, centred "I" covers the middle of the 60 x 60 box.
    EXPECT_EQ(F.Page(30, 30), ColorToRGB(clHighlight));
    EXPECT_EQ(F.Page(2, 2), White);
    EXPECT_FALSE(I.Processing());
}

TEST(PixMainDraw, TextExtentsTurnWithTheAngleAndAddTheShadow) {
    TDrawingImage F;
    TPixImage& I = *F.Image;
    I.SetDrawPersistence(false);
    const int32_t W = I.DrawTextWidth("Hello"), H = I.DrawTextHeight("Hello");
    // Without this difference the swap of width and height below would prove nothing.
    ASSERT_GT(W, H);
    // The angle is in tenths of a degree, so 900 is a quarter turn and exchanges the two extents.
    I.SetTextAngle(900);
    EXPECT_EQ(I.DrawTextWidth("Hello"), H);
    EXPECT_EQ(I.DrawTextHeight("Hello"), W);
    I.SetShadowXDepth(-7);
    I.SetShadowYDepth(3);
    // The depth counts by its size and not its sign: a shadow of -7 widens the text by 7.
    EXPECT_EQ(I.DrawTextWidth("Hello"), H + 7);
    EXPECT_EQ(I.DrawTextHeight("Hello"), W + 3);
}

TEST(PixMainDraw, DeepGreyPagesRefusePersistentDrawingAndMeasureNothing) {
    TImageOnForm F;
    TBitmapHandleRecord B;
    ASSERT_EQ(
        Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, 8, 8, 16, ORDER_BGR, nullptr, TOP_LEFT, nullptr, 0),
        PIX_SUCCESS);
    B.Order = ORDER_GRAY; // the record of a 16-bit grey page (no reader of ours makes one yet)
    F.Image->SetBitmap(&B);
    Pix_FreeBitmap(&B);
    TPixImage& I = *F.Image;
    I.SetDrawPersistence(true);
    // With method errors off a failure comes back as the return code; with them on, the same
    // failure raises.
    I.SetEnableMethodErrors(false);
    EXPECT_EQ(I.DrawLine(0, 0, 4, 4), PIX_ERROR_FEATURE_NOT_SUPPORTED);
    I.SetEnableMethodErrors(true);
    try {
        I.DrawText("A", nullptr);
        ADD_FAILURE() << "drew on a 16-bit grey page";
    } catch (const EPixImageError& E) {
        // A failing DrawText is reported under the name DrawShape, so the test looks for that
        // name.
        EXPECT_NE(E.Message().find("\nDrawShape: "), std::string::npos) << E.Message();
    }
    // Measuring doesn't raise here even with method errors on: it returns 0 and leaves the reason
    // in LastError.
    EXPECT_EQ(I.DrawTextWidth("A"), 0);
    EXPECT_EQ(I.LastError(), PIX_ERROR_FEATURE_NOT_SUPPORTED);
    EXPECT_EQ(I.DrawTextHeight("A"), 0);
    EXPECT_FALSE(I.Processing());
}

TEST(PixMainDraw, FrameBandIsDrawnAroundTheDisplayArea) {
    TImageOnForm F(60, 60);
    TPixImage& I = *F.Image;
    I.SetFrameOuterThickness(2);
    I.SetFrameOuterStyle(fosRaised);
    I.SetFrameOuterHiliteColor(clLime);
    I.SetFrameOuterShadowColor(clBlue);
    I.SetFrameThickness(3);
    I.SetFrameColor(clRed);
    // The outer band of 2 and the frame of 3 add up to 5 pixels on each side.
    EXPECT_EQ(I.FrameWidth(), 5);
    F.PaintNow();
    EXPECT_EQ(F.Pixel(0, 30), 0x00FF00u);
    EXPECT_EQ(F.Pixel(59, 30), 0x0000FFu);
    // Left, columns 0 and 1 are the outer band and 2 to 4 the frame. Right, the frame is 55 to 57
    // and the outer band 58 and 59.
    EXPECT_EQ(F.Pixel(3, 30), 0xFF0000u);
    EXPECT_EQ(F.Pixel(56, 30), 0xFF0000u);
}
