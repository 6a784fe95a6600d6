/*
 * Pins down the state of a new image control and the limits its property setters enforce. The
 * first test reads the getters into tables of name, value and expected value before any setter has
 * run, then compares them in a loop. The second calls setters with values outside their limits,
 * checks the exact message of the exception, and then reads several properties back to see that
 * the refused value was not stored. It ends with the limits themselves, which must be accepted,
 * and with errors that are raised in another way.
 */
#include "ImagingTestSupport.h"

#include "ui/GraphicsIcon.h"

#include <gtest/gtest.h>

TEST(PixMainState, DefaultsAfterConstruction) {
    TImageOnForm F;
    TPixImage& I = *F.Image;
    // The starting code is 1, not 0, before the test has called a method that could set it.
    EXPECT_EQ(I.LastError(), 1);
    EXPECT_FALSE(I.ImageAllocated());
    EXPECT_EQ(I.PageList(), 0u);
    // Without a picture the record pointer is null, so code that uses Bitmap() has to check for
    // that or ask ImageAllocated() first.
    EXPECT_EQ(I.Bitmap(), nullptr);
    EXPECT_EQ(I.Width(), 150);
    EXPECT_EQ(I.Height(), 150);
    // With no border the client area is as large as the control itself.
    EXPECT_EQ(I.ClientWidth(), 150);
    EXPECT_EQ(I.ClientHeight(), 150);
    EXPECT_EQ(I.BorderStyle(), bsNone);
    EXPECT_FALSE(I.TabStop());
    EXPECT_TRUE(I.Enabled());
    EXPECT_TRUE(I.Visible());

    // The wide signed type lets one table hold enums, colours, unsigned counts such as
    // GradientSteps and negative values such as DataSaveQuality's -1. The getters run while the
    // table is built, so the values are those of the untouched control. A property given a new
    // default needs its row changed here.
    const struct { const char* Name; long long Value, Expected; } Ints[] = {
        {"PaintZoomFactor", I.PaintZoomFactor(), 100},
        {"PaintEffect", I.PaintEffect(), 1000},
        {"TransitionEffect", I.TransitionEffect(), 1000},
        {"PaintGamma", I.PaintGamma(), 100},
        {"PaintContrast", I.PaintContrast(), 0},
        {"PaintIntensity", I.PaintIntensity(), 0},
        {"PaintMaxPasses", I.PaintMaxPasses(), 1},
        {"PaintNotificationDelay", I.PaintNotificationDelay(), 0},
        {"EffectGrain", I.EffectGrain(), 5},
        {"EffectDelay", I.EffectDelay(), 0},
        {"GradientSteps", I.GradientSteps(), 16},
        {"GradientStyle", I.GradientStyle(), 1000},
        {"GradientStartColor", I.GradientStartColor(), static_cast<long long>(clBlue)},
        {"GradientEndColor", I.GradientEndColor(), static_cast<long long>(clBlack)},
        {"BackColor", I.BackColor(), static_cast<long long>(clBtnFace)},
        {"TransparentColor", I.TransparentColor(), static_cast<long long>(clBlack)},
        {"FrameThickness", I.FrameThickness(), 0},
        {"FrameInnerHiliteColor", I.FrameInnerHiliteColor(), static_cast<long long>(clWhite)},
        {"FrameInnerShadowColor", I.FrameInnerShadowColor(), static_cast<long long>(clGray)},
        {"FrameOuterShadowColor", I.FrameOuterShadowColor(), static_cast<long long>(clBlack)},
        {"HScrollStep", I.HScrollStep(), 10},
        {"VScrollStep", I.VScrollStep(), 10},
        {"PanWinWidth", I.PanWinWidth(), 150},
        {"PanWinHeight", I.PanWinHeight(), 150},
        {"PanWinRectColor", I.PanWinRectColor(), static_cast<long long>(clRed)},
        {"DrawPenWidth", I.DrawPenWidth(), 1},
        {"DataLoadBits", I.DataLoadBits(), 24},
        {"DataSaveBits", I.DataSaveBits(), 24},
        {"DataSaveFormat", I.DataSaveFormat(), 5},
        {"DataSaveQuality", I.DataSaveQuality(), -1},
        {"PDFXResolution", I.PDFXResolution(), 96},
        {"PDFYResolution", I.PDFYResolution(), 96},
        {"PDFDisplayDepth", I.PDFDisplayDepth(), 24},
        {"PDFTextAlpha", I.PDFTextAlpha(), 4},
        {"PDFGraphicsAlpha", I.PDFGraphicsAlpha(), 1},
        {"RasterizeViewportWidth", I.RasterizeViewportWidth(), 640},
        {"RasterizeViewportHeight", I.RasterizeViewportHeight(), 480},
        {"RasterizeViewMode", I.RasterizeViewMode(), 1},
        {"PaintSizeMode", I.PaintSizeMode(), smNormal},
        {"PaintScaling", I.PaintScaling(), psNormal},
        {"MagGlassPaintScaling", I.MagGlassPaintScaling(), psResample},
        {"PaintDither", I.PaintDither(), pdOrdered},
        {"PaintPalette", I.PaintPalette(), ppAuto},
        {"TransitionStyle", I.TransitionStyle(), etsNone},
        {"ShapeInnerBandShadowColor", I.ShapeInnerBandShadowColor(), static_cast<long long>(clGray)},
        {"DrawFillStyle", I.DrawFillStyle(), bsClear},
        {"ReadyState", I.ReadyState(), rsComplete},
    };
    // The check does not stop at a mismatch, so one run lists the wrong defaults together. The
    // name is printed because the line number is the same for the whole table.
    for (const auto& C : Ints) EXPECT_EQ(C.Value, C.Expected) << C.Name;
    // Kept apart from the numbers so that a mismatch is reported as true or false.
    const struct { const char* Name; bool Value, Expected; } Bools[] = {
        {"AutoAnimate", I.AutoAnimate(), false},   {"AutoFloater", I.AutoFloater(), true},
        {"AutoRepaint", I.AutoRepaint(), true},    {"AutoScroll", I.AutoScroll(), true},
        {"AutoSetRects", I.AutoSetRects(), true},  {"AutoSize", I.AutoSize(), false},
        {"CenterImage", I.CenterImage(), false},   {"BackErase", I.BackErase(), false},
        {"Transparent", I.Transparent(), false},   {"EnableKeyboard", I.EnableKeyboard(), true},
        {"EnableScroll", I.EnableScroll(), true},  {"EnableZoomInRect", I.EnableZoomInRect(), true},
        {"PanWinSysMenu", I.PanWinSysMenu(), true}, {"EnableFloater", I.EnableFloater(), false},
        {"RefBitmap", I.RefBitmap(), false},       {"DropAutoLoad", I.DropAutoLoad(), true},
        {"DropFilesAllowed", I.DropFilesAllowed(), false}, {"EnableMethodErrors", I.EnableMethodErrors(), true},
        {"EnableProgressEvent", I.EnableProgressEvent(), false}, {"PDFUseLibFonts", I.PDFUseLibFonts(), true},
        {"PaintWhileLoad", I.PaintWhileLoad(), false}, {"DrawPersistence", I.DrawPersistence(), false},
    };
    for (const auto& C : Bools) EXPECT_EQ(C.Value, C.Expected) << C.Name;
    EXPECT_EQ(I.PanWinTitle(), "Pan Window");
    // Asserted, not just expected: a null icon would crash the Empty() call below. The icon object
    // exists from the start and merely holds no image.
    ASSERT_NE(I.TextFont(), nullptr);
    ASSERT_NE(I.PanWinIcon(), nullptr);
    EXPECT_TRUE(I.PanWinIcon()->Empty());
}

TEST(PixMainState, PropertyChecksKeepTheOldValue) {
    // No form is needed, since the checks work on stored values only. The name is set because the
    // messages begin with it.
    TPixImage I(nullptr);
    I.SetName("Image1");
    struct TCase {
        const char* Name;
        // Holds the call back until the loop runs it inside its try block; called while the table
        // is built, the exception would escape. The lambdas refer to I, so they must not outlive
        // it.
        std::function<void()> Set;
        const char* Message;
    };
    // Several values lie one step past the limit accepted further down: 2555 against 2554, 257
    // against 256, 266 against 265 and 65 against 64. The texts are compared whole, and their
    // spacing, the word "Property" and the closing full stop differ from property to property, so
    // a message made uniform in the control would fail here.
    const TCase Cases[] = {
        {"PDFTextAlpha", [&] { I.SetPDFTextAlpha(3); }, "Image1 \n PDFTextAlpha : Invalid value passed."},
        {"RasterizeViewMode", [&] { I.SetRasterizeViewMode(-1); }, "Image1 \n RasterizeViewMode: Invalid value passed."},
        {"PaintZoomFactor", [&] { I.SetPaintZoomFactor(-1); }, "Image1 \nPaintZoomFactor: Invalid value passed."},
        {"PaintEffect", [&] { I.SetPaintEffect(2555); }, "Image1 \nPaintEffect: Invalid Property value"},
        {"EffectGrain", [&] { I.SetEffectGrain(257); }, "Image1 \nEffectGrain: Invalid Property value."},
        {"GradientSteps", [&] { I.SetGradientSteps(266); }, "Image1 \nGradientSteps: Invalid Property value."},
        {"PaintMaxPasses", [&] { I.SetPaintMaxPasses(65); }, "Image1 \nPaintMaxPasses: Invalid Property value."},
    };
    for (const auto& C : Cases) {
        try {
            C.Set();
            // Reached only when the setter returned without raising. It records the failure and
            // lets the loop go on with the next property.
            ADD_FAILURE() << C.Name << ": no exception";
        } catch (const EPixImageError& E) {
            EXPECT_EQ(E.Message(), C.Message) << C.Name;
        }
    }
    // These are the values from before the refused calls, which means a setter has to check its
    // argument before it stores it.
    EXPECT_EQ(I.PDFTextAlpha(), 4);
    EXPECT_EQ(I.RasterizeViewMode(), 1);
    EXPECT_EQ(I.PaintEffect(), 1000);
    EXPECT_EQ(I.GradientSteps(), 16u);
    // The limits themselves are accepted.
    I.SetPaintEffect(2554);
    I.SetGradientSteps(265);
    I.SetEffectGrain(256);
    I.SetPaintMaxPasses(64);
    // A zoom factor also changes how the picture is sized: the mode goes from the default smNormal
    // to smZoom without a call of its own.
    I.SetPaintZoomFactor(250);
    EXPECT_EQ(I.PaintSizeMode(), smZoom);
    EXPECT_EQ(I.PaintZoomFactor(), 250);
    // Zero is the lowest factor accepted; -1 was refused above.
    I.SetPaintZoomFactor(0);
    EXPECT_EQ(I.PaintZoomFactor(), 0);
    // The scroll step raises ERangeError, not the EPixImageError of the properties in the table,
    // but it keeps its old value in the same way.
    EXPECT_THROW(I.SetVScrollStep(0), ERangeError);
    EXPECT_EQ(I.VScrollStep(), 10);
    I.SetEnableMethodErrors(false);
    EXPECT_THROW(I.BitmapListCount(), EPixImageError);  // no list: raises even with errors off
}
