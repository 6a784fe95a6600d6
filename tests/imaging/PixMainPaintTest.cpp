/*
 * Checks where an image control puts its picture and which pixels come out, from the computed
 * rectangles to the painted surface. Tests set a size mode or zoom, read the resulting geometry,
 * call PaintNow and then compare the display rectangle or single pixels with colours worked out
 * from the page. The order matters, because the display rectangle and the room taken by scroll
 * bars are read after a paint. The last test leaves the window out and renders into a memory DC.
 */
#include "ImagingTestSupport.h"

#include "platform/win/Gdi.h"
#include "platform/win/WindowSurface.h"

#include <gtest/gtest.h>

namespace {

// 2 x 2: red, green / blue, white.
TBitmapHandleRecord TwoByTwo() {
    TBitmapHandleRecord B;
    Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, 2, 2, 24, ORDER_BGR, nullptr, TOP_LEFT, nullptr, 0);
    const uint8_t C[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};
    // Bytes are in blue, green, red order, so {0, 0, 255} is red. Entry 2 goes to row 1, column 0.
    for (int I = 0; I < 4; ++I) std::copy(C[I], C[I] + 3, PixBitmapRow(B, I / 2) + (I % 2) * 3);
    return B;
}

}  // namespace

TEST(PixMainPaint, RectanglesOfEachSizeMode) {
    struct TCase {
        const char* Name;
        TPaintSizeMode Mode;
        int32_t Zoom;  // -1: none
        uint32_t Frame;
        // TPixRect holds left, top, width and height, while the TRect below holds left, top, right
        // and bottom. The two look alike only when the origin is 0.
        TPixRect Dst;
        double ScaleX, ScaleY;
        TRect Display;  // after a paint: Dst moved by the frame
    };
    // Fit takes the smaller ratio: 100 / 200 = 0.5 gives 100 x 50. A frame of 5 leaves 90 pixels,
    // so 90 / 200 = 0.45 gives 90 x 45, shown from (5, 5) to (95, 50). Zoom 0 still yields a 1 x 1
    // rectangle although the scale is 0.
    const TCase Cases[] = {
        {"normal", smNormal, -1, 0, {0, 0, 200, 100}, 1.0, 1.0, {0, 0, 200, 100}},
        {"stretch", smStretch, -1, 0, {0, 0, 100, 100}, 0.5, 1.0, {0, 0, 100, 100}},
        {"fit", smFit, -1, 0, {0, 0, 100, 50}, 0.5, 0.5, {0, 0, 100, 50}},
        {"fit sides", smFitSides, -1, 0, {0, 0, 100, 50}, 0.5, 0.5, {0, 0, 100, 50}},
        {"zoom 150", smZoom, 150, 0, {0, 0, 300, 150}, 1.5, 1.5, {0, 0, 300, 150}},
        {"zoom 33", smZoom, 33, 0, {0, 0, 66, 33}, 0.33, 0.33, {0, 0, 66, 33}},
        {"zoom 0", smZoom, 0, 0, {0, 0, 1, 1}, 0.0, 0.0, {0, 0, 1, 1}},
        {"fit in a frame", smFit, -1, 5, {0, 0, 90, 45}, 0.45, 0.45, {5, 5, 95, 50}},
        {"stretch in a frame", smStretch, -1, 5, {0, 0, 90, 90}, 0.45, 0.9, {5, 5, 95, 95}},
    };
    for (const auto& C : Cases) {
        TImageOnForm F(100, 100);
        TPixImage& I = *F.Image;
        // Scroll bars would take part of the client area and upset the rectangles and the view
        // width expected for pictures larger than the control.
        I.SetAutoScroll(false);
        Assign(I, TestPage(200, 100));
        I.SetFrameThickness(C.Frame);
        // Setting a zoom factor alone must switch the mode to smZoom, which the check of
        // PaintSizeMode confirms.
        if (C.Zoom >= 0) I.SetPaintZoomFactor(C.Zoom);
        else I.SetPaintSizeMode(C.Mode);
        EXPECT_EQ(I.PaintSizeMode(), C.Mode) << C.Name;
        EXPECT_EQ(I.Dst(), C.Dst) << C.Name;
        EXPECT_EQ(I.DstClip(), C.Dst) << C.Name;
        EXPECT_EQ(I.Src(), (TPixRect{0, 0, 200, 100})) << C.Name;
        EXPECT_DOUBLE_EQ(I.ScaleX(), C.ScaleX) << C.Name;
        EXPECT_DOUBLE_EQ(I.ScaleY(), C.ScaleY) << C.Name;
        EXPECT_EQ(I.ViewWidth(), 100 - 2 * static_cast<int32_t>(C.Frame)) << C.Name;
        F.PaintNow();
        EXPECT_EQ(I.DisplayRect(), C.Display) << C.Name;
    }
}

TEST(PixMainPaint, ZoomWithScrolling) {
    TImageOnForm F(100, 100);
    TPixImage& I = *F.Image;
    Assign(I, TestPage(200, 100));
    I.SetPaintZoomFactor(200);
    F.PaintNow();  // the scroll bars appear and take part of the client area
    const int32_t CW = I.ClientWidth(), CH = I.ClientHeight();
    ASSERT_LT(CW, 100);
    ASSERT_LT(CH, 100);
    // The page is 400 x 200 at 200 %, and the scroll range is what does not fit in the client area
    // left by the bars.
    EXPECT_EQ(I.HScrollMax(), 400 - CW);
    EXPECT_EQ(I.VScrollMax(), 200 - CH);
    I.ScrollBy(30, 20);
    EXPECT_EQ(I.HScrollPos(), 30);
    EXPECT_EQ(I.VScrollPos(), 20);
    // Scrolling moves only the origin; width and height stay those of the whole zoomed page.
    // DisplayRect states the same place by its edges: 400 - 30 = 370 and 200 - 20 = 180.
    EXPECT_EQ(I.Dst(), (TPixRect{-30, -20, 400, 200}));
    F.PaintNow();
    EXPECT_EQ(I.DisplayRect(), TRect(-30, -20, 370, 180));
    // Client point (0, 0) now shows page pixel (15, 10).
    EXPECT_EQ(I.ClientToBitmapX(0, 0), 15);
    EXPECT_EQ(I.ClientToBitmapY(0, 0), 10);
    // Offsets 30 and 20 are multiples of the zoom, so client (0, 0) starts a new 2 x 2 block.
    // Client (1, 1) is still in it, while x = 2 gives (30 + 2) / 2 = 16, the next page pixel.
    EXPECT_EQ(F.Pixel(0, 0), Qrgb(TestColor(0, 15, 10)));
    EXPECT_EQ(F.Pixel(1, 1), Qrgb(TestColor(0, 15, 10)));
    EXPECT_EQ(F.Pixel(2, 1), Qrgb(TestColor(0, 16, 10)));
    // Scrolling past the end stops at the maximum.
    I.ScrollBy(10000, 10000);
    EXPECT_EQ(I.HScrollPos(), I.HScrollMax());
    EXPECT_EQ(I.VScrollPos(), I.VScrollMax());
    // Back to normal size: the view returns to the origin.
    I.SetPaintSizeMode(smNormal);
    EXPECT_EQ(I.HScrollPos(), 0);
    EXPECT_EQ(I.Dst().Left, 0);
}

TEST(PixMainPaint, TwoByTwoAtOneAndTwoHundredPercent) {
    TImageOnForm F(20, 20);
    TPixImage& I = *F.Image;
    Assign(I, TwoByTwo());
    const QRgb Back = Qrgb(ColorToRGB(clBtnFace));
    F.PaintNow();
    const struct { int X, Y; QRgb C; } At100[] = {{0, 0, 0xFF0000}, {1, 0, 0x00FF00}, {0, 1, 0x0000FF}, {1, 1, 0xFFFFFF},
                                                {2, 0, Back},     {0, 2, Back},     {19, 19, Back}};
    for (const auto& P : At100) EXPECT_EQ(F.Pixel(P.X, P.Y), P.C) << "100%: " << P.X << "," << P.Y;
    I.SetPaintZoomFactor(200);
    F.PaintNow();
    // The points sit on both sides of the block edges: (1, 1) ends the red block and (2, 0) starts
    // the green one. The picture ends at 4, where the back colour begins.
    const struct { int X, Y; QRgb C; } At200[] = {{0, 0, 0xFF0000}, {1, 1, 0xFF0000}, {2, 0, 0x00FF00}, {3, 1, 0x00FF00},
                                                {0, 2, 0x0000FF}, {1, 3, 0x0000FF}, {2, 2, 0xFFFFFF}, {3, 3, 0xFFFFFF},
                                                {4, 0, Back},     {0, 4, Back},     {4, 4, Back}};
    for (const auto& P : At200) EXPECT_EQ(F.Pixel(P.X, P.Y), P.C) << "200%: " << P.X << "," << P.Y;
    // Painting an empty control fills it with BackColor and fires OnPaint.
    int Paints = 0;
    // Hooked up only now, so the paints above are not counted.
    I.OnPaint = [&](TObject*) { ++Paints; };
    I.SetBitmap(nullptr);
    F.PaintNow();
    EXPECT_EQ(F.Pixel(0, 0), Back);
    EXPECT_EQ(Paints, 1);
}

TEST(PixMainPaint, RenderIntoAMemoryDC) {
    // A memory DC stands in for a printer here: Render places the page on its printable area.
    TPixImage I(nullptr);
    I.SetName("Image1");
    const HDC DC = CreateCompatibleDC(0);
    // Made from the screen DC, because in GDI a bitmap compatible with a fresh memory DC would be
    // monochrome.
    const HBITMAP Surface = CreateCompatibleBitmap(GetDC(0), 1024, 768);
    ASSERT_NE(Surface, 0u);
    const HGDIOBJ Old = SelectObject(DC, Surface);
    EXPECT_THROW(I.Render(DC, 0, 0, 0, 0), EPixImageError);
    EXPECT_EQ(I.LastError(), -2);
    Assign(I, TestPage(200, 100));
    // The expected positions below are worked out from this size, so the test stops here if it
    // differs.
    ASSERT_EQ(GetDeviceCaps(DC, HORZRES), 1024);
    ASSERT_EQ(GetDeviceCaps(DC, VERTRES), 768);
    // With four zeros the page is fitted to the printable area. Width 1023 gives a height of
    // 511.5, rounded to 512; (767 - 512) / 2 = 127 rows stay free above, so the page covers rows
    // 128 to 639.
    ASSERT_EQ(I.Render(DC, 0, 0, 0, 0), PIX_SUCCESS);
    // Printable area (1, 1) to (1024, 768): 1023 x 512, centred vertically from row 128.
    EXPECT_EQ(GetPixel(DC, 1, 128), TestColor(0, 0, 0));
    EXPECT_EQ(GetPixel(DC, 1023, 639), TestColor(0, 199, 99));
    EXPECT_EQ(GetPixel(DC, 1, 127), 0u);
    EXPECT_EQ(GetPixel(DC, 1, 640), 0u);
    // An explicit rectangle: 40 x 20 at (10, 20); each device pixel shows the centre of its 5 x 5 block.
    ASSERT_EQ(I.Render(DC, 10, 20, 40, 20), PIX_SUCCESS);
    EXPECT_EQ(GetPixel(DC, 10, 20), TestColor(0, 2, 2));
    // The last device pixel covers page columns 195 to 199 and rows 95 to 99, whose centre is
    // (197, 97).
    EXPECT_EQ(GetPixel(DC, 49, 39), TestColor(0, 197, 97));
    EXPECT_EQ(GetPixel(DC, 50, 40), 0u);
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(DC, Old);
    DeleteObject(Surface);
    DeleteDC(DC);
}
