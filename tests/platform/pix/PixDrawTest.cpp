/*
 * Draws into small white images through a device context and reads the pixels back, which pins
 * down where the Pix_Efx functions and Pix_ScreenCaptureBitmap put colour and which arguments they
 * refuse. TCanvasImage owns the surface and measures what was painted, while RedSquare and TextIn
 * build valid parameter records that a test then alters field by field. A record reused within a
 * test is mostly rebuilt first, so that settings from the previous block do not leak into the
 * next. Expected pixels are written as 0xRRGGBB, but colours passed to the drawing calls are
 * COLORREFs with red in the low byte.
 */
#include "PixTestSupport.h"

#include "platform/pix/PixDraw.h"
#include "platform/pix/PixErrors.h"
#include "platform/pix/PixQImage.h"
#include "platform/pix/PixTransitionFill.h"
#include "platform/win/Gdi.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

// These carry no alpha byte, so they compare equal to a pixel only after At has masked its alpha
// off.
constexpr QRgb White = 0xFFFFFF, Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, Black = 0;
// COLORREF (0x00BBGGRR) of the colours above.
constexpr Pix_COLORREF RefRed = 0x0000FF, RefGreen = 0x00FF00, RefBlue = 0xFF0000;

// Must stay in place and not be copied: DC is created from the address of Image, and the
// destructor deletes it.
struct TCanvasImage {
    QImage Image;
    HDC DC;
    explicit TCanvasImage(int W = 40, int H = 40) : Image(W, H, QImage::Format_RGB32) {
        Image.fill(White);
        DC = CreateImageDC(&Image, TPoint(0, 0));
    }
    // The destructor body runs before the members are destroyed, so the DC goes while the image it
    // draws on still exists.
    ~TCanvasImage() { DeleteDC(DC); }
    QRgb At(int X, int Y) const { return Image.pixel(X, Y) & 0xFFFFFF; }
    // The bounds of the pixels that are not white.
    QRect Inked(QRgb Only = 0x1000000) const {
        // The default of Only, 0x1000000, is one above the largest 24-bit colour and so means no
        // colour filter. R starts null and uniting it with a pixel gives that pixel, so an
        // untouched canvas returns an empty rectangle.
        QRect R;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X)
                if (At(X, Y) != White && (Only > 0xFFFFFF || At(X, Y) == Only)) R |= QRect(X, Y, 1, 1);
        return R;
    }
    // The bounds of the pixels where channel Channel (0 red, 1 green, 2 blue) outweighs the
    // others (anti-aliased edges included).
    QRect Tinted(int Channel) const {
        QRect R;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X) {
                const QColor C(At(X, Y));
                const int V[3] = {C.red(), C.green(), C.blue()};
                // The margin of 40 accepts edges blended with white and rejects greys. A
                // half-covered blue pixel of about (127, 127, 255) counts for channel 2 because
                // 255 > 127 + 40; black letters have equal channels and count for none.
                if (V[Channel] > V[(Channel + 1) % 3] + 40 && V[Channel] > V[(Channel + 2) % 3] + 40)
                    R |= QRect(X, Y, 1, 1);
            }
        return R;
    }
};

// A red rectangle shape over (10, 10) - (30, 30).
T3dShape RedSquare(int32_t Code = 2000) {
    T3dShape S;
    S.Shape = Code;
    // Right and bottom are exclusive: the square covers pixels 10 to 29 both ways, which as a
    // QRect is (10, 10, 20, 20).
    S.Rect = TRect(10, 10, 30, 30);
    S.PatternColor = RefRed;
    return S;
}

} // namespace

TEST(PixDraw, ShapesFillTheirOutlineInThePatternColour) {
    TCanvasImage C;
    ASSERT_EQ(Pix_EfxDraw3dShape(C.DC, RedSquare()), PIX_SUCCESS);
    EXPECT_EQ(C.At(10, 10), Red);
    EXPECT_EQ(C.At(29, 29), Red);
    EXPECT_EQ(C.At(30, 20), White);
    EXPECT_EQ(C.At(9, 20), White);
    EXPECT_EQ(C.Inked(), QRect(10, 10, 20, 20));

    TCanvasImage Circle;
    ASSERT_EQ(Pix_EfxDraw3dShape(Circle.DC, RedSquare(7000)), PIX_SUCCESS);
    EXPECT_EQ(Circle.At(20, 20), Red);
    // The centre is (20, 20) and the radius 10. The middle of this pixel lies 8.5 away on both
    // axes, about 12 in a straight line, so it is outside.
    EXPECT_EQ(Circle.At(11, 11), White); // outside the circle, inside its box
    EXPECT_EQ(Circle.Inked(), QRect(10, 10, 20, 20));
    int Blended = 0; // the curve is anti-aliased
    for (int Y = 10; Y < 30; ++Y)
        for (int X = 10; X < 30; ++X)
            Blended += Circle.At(X, Y) != Red && Circle.At(X, Y) != White;
    // A hard edge without blending would leave the count at 0.
    EXPECT_GT(Blended, 8);
}

TEST(PixDraw, EveryShapeCodeDrawsInsideItsBoxAndUnknownCodesAreRefused) {
    // Pairs of first code and number of codes. {11000, 15} means 11000 to 11014 must draw and
    // 11015 must be refused, so a class that gains a shape needs its count raised here.
    const int Classes[][2] = {{1000, 2},  {2000, 2},  {3000, 4}, {4000, 4},  {5000, 12}, {6000, 6},
                              {7000, 13}, {8000, 13}, {9000, 6}, {10000, 3}, {11000, 15}};
    for (const auto& [Base, Count] : Classes) {
        for (int Code = Base; Code < Base + Count; ++Code) {
            TCanvasImage C;
            ASSERT_EQ(Pix_EfxDraw3dShape(C.DC, RedSquare(Code)), PIX_SUCCESS) << Code;
            const QRect Ink = C.Inked();
            EXPECT_FALSE(Ink.isEmpty()) << Code;
            // Containment rather than equality, since a shape need not touch all four sides of its
            // box.
            EXPECT_TRUE(QRect(10, 10, 20, 20).contains(Ink)) << Code;
        }
        // A fresh canvas, so that ink from the accepted codes cannot hide a refused call that drew
        // something.
        TCanvasImage C;
        EXPECT_EQ(Pix_EfxDraw3dShape(C.DC, RedSquare(Base + Count)), PIX_ERROR_INV_PARAMETER) << Base + Count;
        EXPECT_TRUE(C.Inked().isEmpty());
    }
    EXPECT_FALSE(Pix_EfxIsValidShape(0));
    EXPECT_FALSE(Pix_EfxIsValidShape(12000));
    EXPECT_TRUE(Pix_EfxIsValidShape(11014));
}

TEST(PixDraw, ShadowBandsAndBorderLieWhereTheirGeometrySays) {
    TCanvasImage Shadow;
    T3dShape S = RedSquare();
    S.ShadowX = 3;
    S.ShadowY = 4;
    S.ShadowColor = RefBlue;
    ASSERT_EQ(Pix_EfxDraw3dShape(Shadow.DC, S), PIX_SUCCESS);
    EXPECT_EQ(Shadow.At(32, 33), Blue);
    EXPECT_EQ(Shadow.At(20, 20), Red);
    // The square moved by (3, 4) spans 13 to 32 across and 14 to 33 down. The red shape covers its
    // upper left part, but the strips left at the right and bottom still reach all four of its
    // bounds.
    EXPECT_EQ(Shadow.Inked(Blue), QRect(13, 14, 20, 20));
    // Column 12 belongs to the shape but lies left of the shadow.
    EXPECT_EQ(Shadow.At(12, 20), Red);

    // A raised inner band of 3: light at the top and left, dark at the bottom and right.
    TCanvasImage Inner;
    // Starting again from RedSquare drops the shadow set above.
    S = RedSquare();
    S.Inner = {RefGreen, RefBlue, SHAPE_BAND_RAISED, 3};
    ASSERT_EQ(Pix_EfxDraw3dShape(Inner.DC, S), PIX_SUCCESS);
    EXPECT_EQ(Inner.At(11, 20), Green);
    EXPECT_EQ(Inner.At(20, 11), Green);
    EXPECT_EQ(Inner.At(28, 20), Blue);
    EXPECT_EQ(Inner.At(20, 28), Blue);
    // The band takes columns 10 to 12, so 13 is the first column of plain fill.
    EXPECT_EQ(Inner.At(13, 20), Red);
    EXPECT_EQ(Inner.Inked(), QRect(10, 10, 20, 20));

    // An inset outer band of 2 outside the outline: dark at the top and left.
    TCanvasImage Outer;
    S = RedSquare();
    S.Outer = {RefGreen, RefBlue, SHAPE_BAND_INSET, 2};
    ASSERT_EQ(Pix_EfxDraw3dShape(Outer.DC, S), PIX_SUCCESS);
    EXPECT_EQ(Outer.At(8, 20), Blue);
    EXPECT_EQ(Outer.At(31, 20), Green);
    // The band takes columns 8 and 9 on the left and 30 and 31 on the right, so 7 is untouched.
    EXPECT_EQ(Outer.At(7, 20), White);
    EXPECT_EQ(Outer.At(10, 20), Red);

    // A solid border of 2 inside the outline.
    TCanvasImage Border;
    S = RedSquare();
    S.BorderStyle = SHAPE_BORDER_SOLID;
    S.BorderThickness = 2;
    ASSERT_EQ(Pix_EfxDraw3dShape(Border.DC, S), PIX_SUCCESS);
    // No border colour is set, so black here is the record's default.
    EXPECT_EQ(Border.At(10, 20), Black);
    EXPECT_EQ(Border.At(11, 20), Black);
    EXPECT_EQ(Border.At(12, 20), Red);
    EXPECT_EQ(Border.Inked(), QRect(10, 10, 20, 20));
}

TEST(PixDraw, BackgroundsTileAPictureOrFillOpaque) {
    QImage Tile(2, 1, QImage::Format_RGB32);
    Tile.setPixel(0, 0, Green);
    Tile.setPixel(1, 0, Blue);
    const HDC TileDC = CreateImageDC(&Tile, TPoint(0, 0));
    TCanvasImage C;
    T3dShape S = RedSquare();
    S.Background = TileDC;
    S.BackgroundRect = TRect(0, 0, 2, 1);
    S.BackgroundStyle = SHAPE_BACK_TILED;
    ASSERT_EQ(Pix_EfxDraw3dShape(C.DC, S), PIX_SUCCESS);
    // The tile is two pixels wide and one high: columns alternate green and blue, and its single
    // row repeats down the shape. None of the red pattern colour shows at these points.
    EXPECT_EQ(C.At(10, 15), Green);
    EXPECT_EQ(C.At(11, 15), Blue);
    EXPECT_EQ(C.At(12, 20), Green);
    // The shape record merely refers to this DC, so it must live until the draw is done; S is
    // rebuilt before its next use.
    DeleteDC(TileDC);

    TCanvasImage Hatched;
    S = RedSquare();
    S.BackgroundStyle = SHAPE_BACK_OPAQUE;
    S.BackColor = RefGreen;
    S.PatternStyle = 2; // horizontal lines every 8 pixels
    ASSERT_EQ(Pix_EfxDraw3dShape(Hatched.DC, S), PIX_SUCCESS);
    // Lines fall on the shape's top row, 10, and again on 10 + 8 = 18. The pattern colour draws
    // them and BackColor fills the rows between.
    EXPECT_EQ(Hatched.At(15, 10), Red);
    EXPECT_EQ(Hatched.At(15, 11), Green);
    EXPECT_EQ(Hatched.At(15, 18), Red);
}

TEST(PixDraw, BadArgumentsAreRefused) {
    TCanvasImage C;
    // Applies one change to a valid shape, so an entry below can be refused for that change alone.
    auto With = [](auto Change) {
        T3dShape S = RedSquare();
        Change(S);
        return S;
    };
    // The third rectangle has both sides exactly at the limit and is still refused, so checking
    // the sides one by one is not enough.
    const T3dShape Bad[] = {
        With([](T3dShape& S) { S.Rect = TRect(10, 10, 10, 30); }),
        With([](T3dShape& S) { S.Rect = TRect(0, 0, PIX_MAX_DIMENSION + 1, 1); }),
        With([](T3dShape& S) { S.Rect = TRect(0, 0, PIX_MAX_DIMENSION, PIX_MAX_DIMENSION); }),
        With([](T3dShape& S) { S.PatternStyle = 8; }),
        With([](T3dShape& S) { S.BackgroundStyle = 5; }),
        With([](T3dShape& S) { S.BorderStyle = 6; }),
        With([](T3dShape& S) { S.BorderThickness = -1; }),
        With([](T3dShape& S) { S.Inner.Style = 3; }),
        With([](T3dShape& S) { S.Outer.Thickness = -2; }),
        With([](T3dShape& S) { S.ShadowX = PIX_MAX_DIMENSION + 1; }),
    };
    for (const T3dShape& S : Bad)
        EXPECT_EQ(Pix_EfxDraw3dShape(C.DC, S), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(Pix_EfxDraw3dShape(0, RedSquare()), PIX_ERROR_INV_PARAMETER);
    EXPECT_TRUE(C.Inked().isEmpty());
}

TEST(PixDraw, FrameBandsRunFromTheEdgeInward) {
    TCanvasImage C(20, 20);
    // From the left edge the outer band takes columns 0 and 1, the frame 2 to 4 and the inner band
    // 5 and 6, leaving 7 white. Only the outer band is flagged as raised, so the inner one is
    // inset and swaps its dark and light sides.
    ASSERT_EQ(Pix_EfxDrawFrame(C.DC, TRect(0, 0, 20, 20), FRAME_OUTER_RAISED, 3, RefRed, 2, RefBlue, RefGreen,
                               2, RefBlue, RefGreen),
              PIX_SUCCESS);
    EXPECT_EQ(C.At(0, 10), Green); // outer raised: light left
    EXPECT_EQ(C.At(19, 10), Blue); // dark right
    EXPECT_EQ(C.At(2, 10), Red);   // the plain frame
    EXPECT_EQ(C.At(4, 10), Red);
    EXPECT_EQ(C.At(5, 10), Blue);   // inner inset: dark left
    EXPECT_EQ(C.At(14, 10), Green); // light right
    EXPECT_EQ(C.At(10, 10), White);
    EXPECT_EQ(C.At(7, 10), White);
    EXPECT_EQ(Pix_EfxDrawFrame(C.DC, TRect(0, 0, 20, 20), 0x100, 1, 0, 0, 0, 0, 0, 0, 0),
              PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(Pix_EfxDrawFrame(C.DC, TRect(0, 0, 0, 20), 0, 1, 0, 0, 0, 0, 0, 0, 0), PIX_ERROR_INV_PARAMETER);
    // In 32 bits 0xFFFFFFFF + 2 wraps round to 1, so a check on the summed widths alone would take
    // this for a thin frame.
    EXPECT_EQ(Pix_EfxDrawFrame(C.DC, TRect(0, 0, 20, 20), 0, 0xFFFFFFFF, 0, 2, 0, 0, 0, 0, 0),
              PIX_ERROR_INV_PARAMETER);
}

TEST(PixDraw, GradientFillsRunFromStartToEndAndCheckTheirStyle) {
    TCanvasImage C(32, 4);
    ASSERT_EQ(Pix_EfxGradientFillRect(C.DC, TRect(0, 0, 32, 4), 1000, RefRed, RefBlue, 2), PIX_SUCCESS);
    EXPECT_EQ(C.At(0, 2), Red);
    EXPECT_EQ(C.At(31, 2), Blue);
    // The rows sit on both sides of the limits: 2 and 265 steps pass while 1 and 266 fail, and
    // style 1015 passes while 999 and 1016 fail.
    const struct {
        uint32_t Style, Steps;
        int32_t Code;
    } Cases[] = {{1015, 265, PIX_SUCCESS},
                 {5007, 2, PIX_SUCCESS},
                 {1016, 16, PIX_ERROR_INV_PARAMETER},
                 {999, 16, PIX_ERROR_INV_PARAMETER},
                 {1000, 1, PIX_ERROR_INV_PARAMETER},
                 {1000, 266, PIX_ERROR_INV_PARAMETER}};
    for (const auto& K : Cases)
        EXPECT_EQ(Pix_EfxGradientFillRect(C.DC, TRect(0, 0, 32, 4), K.Style, 0, 0, K.Steps), K.Code)
            << K.Style;
    // The right edge lies left of the left edge, giving a negative width.
    EXPECT_EQ(Pix_EfxGradientFillRect(C.DC, TRect(0, 0, -3, 4), 1000, 0, 0, 16), PIX_ERROR_INV_PARAMETER);
}

namespace {

TRotated3dText TextIn(TRect Rect, uint32_t Flags) {
    TRotated3dText T;
    T.Rect = Rect;
    T.Flags = Flags;
    T.TextColor = 0;
    return T;
}

} // namespace

TEST(PixDraw, TextIsAlignedTurnedAndShadowedByGeometry) {
    const HFONT Font = CreateFont(-20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    const TRect Box(20, 20, 180, 180);
    const uint32_t Centre = TEXT_ALIGN_HCENTER | TEXT_ALIGN_VCENTER;

    TCanvasImage Plain(200, 200);
    TRotated3dText T = TextIn(Box, Centre);
    T.Font = Font;
    ASSERT_EQ(Pix_EfxDrawRotated3dText(Plain.DC, "MMMMMM", T), PIX_SUCCESS);
    // The upright, unshadowed text is the yardstick for the turned, shadowed and wrapped blocks
    // below.
    const QRect Ink = Plain.Inked();
    ASSERT_FALSE(Ink.isEmpty());
    EXPECT_GT(Ink.width(), Ink.height());
    EXPECT_NEAR(Ink.center().x(), 100, 3);
    EXPECT_NEAR(Ink.center().y(), 100, 4);

    TCanvasImage Turned(200, 200);
    // Angles are in tenths of a degree, so this is a quarter turn, which swaps the width and
    // height of the ink.
    T.Angle = 900;
    ASSERT_EQ(Pix_EfxDrawRotated3dText(Turned.DC, "MMMMMM", T), PIX_SUCCESS);
    const QRect TurnedInk = Turned.Inked();
    EXPECT_NEAR(TurnedInk.width(), Ink.height(), 2);
    EXPECT_NEAR(TurnedInk.height(), Ink.width(), 2);

    TCanvasImage Left(200, 200);
    // With no horizontal flag the text starts at the left edge. Rebuilding T also drops the angle.
    T = TextIn(Box, TEXT_ALIGN_BOTTOM);
    T.Font = Font;
    ASSERT_EQ(Pix_EfxDrawRotated3dText(Left.DC, "MMMMMM", T), PIX_SUCCESS);
    EXPECT_NEAR(Left.Inked().left(), 20, 3);
    EXPECT_LE(Left.Inked().bottom(), 180);
    // Capitals do not reach below the baseline, so the ink ends somewhat above the box's bottom
    // edge at 180.
    EXPECT_GT(Left.Inked().bottom(), 165);

    TCanvasImage Shadowed(200, 200);
    T = TextIn(Box, Centre | TEXT_DROP_SHADOW);
    T.Font = Font;
    T.ShadowX = 6;
    T.ShadowY = 8;
    T.ShadowColor = RefBlue;
    ASSERT_EQ(Pix_EfxDrawRotated3dText(Shadowed.DC, "MMMMMM", T), PIX_SUCCESS);
    const QRect ShadowInk = Shadowed.Inked(Blue);
    // Inked(Blue) counts pure blue alone and misses blended edge pixels, hence the tolerance of 1.
    EXPECT_NEAR(ShadowInk.right(), Ink.right() + 6, 1);
    EXPECT_NEAR(ShadowInk.bottom(), Ink.bottom() + 8, 1);

    TCanvasImage Wrapped(200, 200);
    T = TextIn(TRect(20, 20, 80, 180), Centre | TEXT_WORDWRAP);
    T.Font = Font;
    ASSERT_EQ(Pix_EfxDrawRotated3dText(Wrapped.DC, "MM MM MM", T), PIX_SUCCESS);
    // A single line would be only as tall as Ink, so more than twice that shows the text was
    // broken.
    EXPECT_GT(Wrapped.Inked().height(), 2 * Ink.height());
    DeleteObject(Font);
}

TEST(PixDraw, TextRefusesUnknownFlagsAndDeepShadows) {
    TCanvasImage C;
    const TRect Box(0, 0, 40, 40);
    // Two of these join alignments that exclude each other, such as centred and right.
    for (uint32_t Flags :
         {12u, TEXT_ALIGN_HCENTER | TEXT_ALIGN_RIGHT, TEXT_ALIGN_VCENTER | TEXT_ALIGN_BOTTOM, 0x2000u})
        EXPECT_EQ(Pix_EfxDrawRotated3dText(C.DC, "A", TextIn(Box, Flags)), PIX_ERROR_INV_PARAMETER) << Flags;
    TRotated3dText T = TextIn(Box, TEXT_BLOCK_SHADOW);
    T.ShadowX = 5000;
    EXPECT_EQ(Pix_EfxDrawRotated3dText(C.DC, "A", T), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(Pix_EfxDrawRotated3dText(C.DC, "A", TextIn(TRect(0, 0, 0, 0), 0)), PIX_ERROR_INV_PARAMETER);
    EXPECT_TRUE(C.Inked().isEmpty());
}

TEST(PixDraw, CaptureCopiesARectangleOfADCIntoANewBitmap) {
    TCanvasImage C(10, 10);
    C.Image.setPixel(3, 4, Red);
    C.Image.setPixel(6, 8, Blue);
    TBitmapHandleRecord B;
    // The rectangle is 4 by 5 with exclusive right and bottom. The marks sit in its first and last
    // pixels: (3, 4) becomes (0, 0) and (6, 8) becomes (3, 4).
    ASSERT_EQ(Pix_ScreenCaptureBitmap(C.DC, &B, PIX_BITMAP_RECORD_SIZE, TRect(3, 4, 7, 9)), PIX_SUCCESS);
    EXPECT_EQ(B.Width, 4);
    EXPECT_EQ(B.Height, 5);
    EXPECT_EQ(B.BitsPerPixel, 24);
    EXPECT_EQ(PixTestViewPixel(B, 0, 0), RefRed);
    EXPECT_EQ(PixTestViewPixel(B, 3, 4), RefBlue);
    EXPECT_EQ(PixTestViewPixel(B, 1, 1), 0xFFFFFFu);
    const QImage Back = Pix_BitmapToImage(B);
    EXPECT_EQ(Back.pixel(3, 4) & 0xFFFFFF, Blue);
    // Freed before the refused calls, so that the final check can tell that none of them left a
    // bitmap in B.
    Pix_FreeBitmap(&B);
    for (const TRect& R : {TRect(0, 0, 0, 5), TRect(5, 5, 2, 9), TRect(0, 0, PIX_MAX_DIMENSION + 1, 1)})
        EXPECT_EQ(Pix_ScreenCaptureBitmap(C.DC, &B, PIX_BITMAP_RECORD_SIZE, R), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(Pix_ScreenCaptureBitmap(0, &B, PIX_BITMAP_RECORD_SIZE, TRect(0, 0, 2, 2)),
              PIX_ERROR_INV_PARAMETER);
    EXPECT_FALSE(PixBitmapAllocated(B));
}

TEST(PixDraw, TextStylesPlaceTheirLightAndDarkCopies) {
    const HFONT Font = CreateFont(-30, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    // Style, then how far the light and the dark copy lie right of the letters (0: none drawn).
    const struct {
        uint32_t Style;
        // A negative number means the copy lies to the left of the letters.
        int Light, Dark;
    } Cases[] = {
        {TEXT_INSET_LIGHT, 1, -1},        {TEXT_INSET_HEAVY, 2, -2},        {TEXT_INSET_EXTRA_LIGHT, 1, 0},
        {TEXT_INSET_EXTRA_HEAVY, 3, -3},  {TEXT_RAISED_LIGHT, -1, 1},       {TEXT_RAISED_HEAVY, -2, 2},
        {TEXT_RAISED_EXTRA_LIGHT, -1, 0}, {TEXT_RAISED_EXTRA_HEAVY, -3, 3}, {TEXT_DROP_SHADOW, 0, 5},
        {TEXT_BLOCK_SHADOW, 0, 5},
    };
    TCanvasImage Plain(120, 60);
    TRotated3dText T = TextIn(TRect(10, 10, 110, 50), TEXT_ALIGN_HCENTER | TEXT_ALIGN_VCENTER);
    T.Font = Font;
    ASSERT_EQ(Pix_EfxDrawRotated3dText(Plain.DC, "HI", T), PIX_SUCCESS);
    const QRect Letters = Plain.Inked();
    for (const auto& C : Cases) {
        TCanvasImage Drawn(120, 60);
        T.Flags = TEXT_ALIGN_HCENTER | TEXT_ALIGN_VCENTER | C.Style;
        T.HiliteColor = RefGreen;
        T.ShadowColor = RefBlue;
        // Only the drop and block shadows are expected to follow this offset; the inset and raised
        // styles keep their own distances from the table.
        T.ShadowX = T.ShadowY = 5;
        ASSERT_EQ(Pix_EfxDrawRotated3dText(Drawn.DC, "HI", T), PIX_SUCCESS) << C.Style;
        // Green is the light copy and blue the dark one. Tinted is used because a rim one pixel
        // wide may be nothing but blended edge.
        const QRect Light = Drawn.Tinted(1), Dark = Drawn.Tinted(2);
        if (C.Light == 0) {
            EXPECT_TRUE(Light.isEmpty()) << C.Style;
        } else {
            // A copy shows past the letters on the side it is moved to, so that side's edge is
            // compared. TEXT_INSET_HEAVY expects the green right edge 2 beyond the letters,
            // TEXT_RAISED_HEAVY the green left edge 2 before them.
            EXPECT_NEAR(C.Light > 0 ? Light.right() - Letters.right() : Light.left() - Letters.left(),
                        C.Light, 1)
                << C.Style;
        }
        // ShadowColor is set for these styles too, so an empty result shows that the style itself
        // leaves the dark copy out.
        if (C.Dark == 0) {
            EXPECT_TRUE(Dark.isEmpty()) << C.Style;
        } else {
            EXPECT_NEAR(C.Dark > 0 ? Dark.right() - Letters.right() : Dark.left() - Letters.left(), C.Dark, 1)
                << C.Style;
        }
    }
    DeleteObject(Font);
}
