// Coordinate spaces: window and viewport origins, mapping modes with extents, image DCs with
// an origin and a system clip.
#include "GdiTestSupport.h"

#include <QRegion>

#include <gtest/gtest.h>

namespace {

TEST(GdiCoords, OriginsMoveDrawing) {
    TGdiSurface S(20, 20);
    TPoint Old;
    SetViewportOrgEx(S.DC, 10, 5, &Old);
    EXPECT_EQ(Old, TPoint(0, 0));
    SetPixel(S.DC, 0, 0, GdiRed);
    EXPECT_EQ(S.At(10, 5), GdiRed);
    SetWindowOrgEx(S.DC, 3, 2, nullptr);
    SetPixel(S.DC, 3, 2, GdiBlue);
    // Device = logical - window origin + viewport origin, so (3, 2) lands on (3 - 3 + 10, 2 - 2 +
    // 5), the pixel that was red.
    EXPECT_EQ(S.At(10, 5), GdiBlue);
    OffsetViewportOrgEx(S.DC, 1, 1, nullptr);
    OffsetWindowOrgEx(S.DC, -1, 0, nullptr);
    TPoint P{0, 0};
    LPtoDP(S.DC, &P, 1);
    EXPECT_EQ(P, TPoint(9, 4));  // viewport origin (11, 6), window origin (2, 2)
    P = {10, 10};
    LPtoDP(S.DC, &P, 1);
    DPtoLP(S.DC, &P, 1);
    EXPECT_EQ(P, TPoint(10, 10));
    TRect Box;
    GetClipBox(S.DC, &Box);
    TPoint TopLeft{0, 0};
    DPtoLP(S.DC, &TopLeft, 1);
    // The clip box is in logical units, so its corner is device (0, 0) mapped back.
    EXPECT_EQ(Box.TopLeft(), TopLeft);
}

TEST(GdiCoords, MappingModesScale) {
    TGdiSurface S(4, 4);
    EXPECT_EQ(SetMapMode(S.DC, MM_ANISOTROPIC), MM_TEXT);
    SetWindowExtEx(S.DC, 100, 100, nullptr);
    SetViewportExtEx(S.DC, 50, 200, nullptr);
    TPoint P{10, 10};
    LPtoDP(S.DC, &P, 1);
    // Each axis scales by viewport extent over window extent: 10 * 50 / 100 = 5 and 10 * 200 / 100
    // = 20.
    EXPECT_EQ(P, TPoint(5, 20));
    DPtoLP(S.DC, &P, 1);
    EXPECT_EQ(P, TPoint(10, 10));

    SetMapMode(S.DC, MM_ISOTROPIC);
    // The window extents must be set before the viewport's, because isotropic mode shrinks the
    // viewport to equal scales on both axes. The 200 is therefore cut to 50.
    SetWindowExtEx(S.DC, 100, 100, nullptr);
    SetViewportExtEx(S.DC, 50, 200, nullptr);
    TSize Ext;
    GetViewportExtEx(S.DC, &Ext);
    EXPECT_EQ(Ext, TSize(50, 50));

    SetMapMode(S.DC, MM_LOENGLISH);  // 0.01 inch, y up
    // 100 units are one inch, or 96 pixels; y points up, so -100 becomes +96.
    P = {100, -100};
    LPtoDP(S.DC, &P, 1);
    EXPECT_EQ(P, TPoint(96, 96));
    SetWindowExtEx(S.DC, 1, 1, nullptr);  // fixed modes keep their extents
    GetWindowExtEx(S.DC, &Ext);
    EXPECT_EQ(Ext, TSize(100, 100));
    SetMapMode(S.DC, MM_TEXT);
    P = {7, 8};
    LPtoDP(S.DC, &P, 1);
    EXPECT_EQ(P, TPoint(7, 8));
}

TEST(GdiCoords, RectangleFollowsTheScale) {
    TGdiSurface S(12, 12, RGB(128, 128, 128));
    SetMapMode(S.DC, MM_ANISOTROPIC);
    SetWindowExtEx(S.DC, 1, 1, nullptr);
    SetViewportExtEx(S.DC, 2, 2, nullptr);
    SelectObject(S.DC, GetStockObject(NULL_PEN));
    Rectangle(S.DC, 1, 1, 5, 4);
    // The box scales to (2, 2, 10, 8). With a null pen GDI leaves out the last column and row, and
    // this happens after scaling, giving 9 and 7.
    EXPECT_EQ(S.Ink(RGB(128, 128, 128)), TRect(2, 2, 9, 7));
}

TEST(GdiCoords, ImageDCWithOriginAndSystemClip) {
    QImage Surface(20, 20, QImage::Format_RGB32);
    Surface.fill(Qt::white);
    // The clip is relative to the DC's origin, so with the origin at (10, 10) it admits image
    // pixels 10 to 14 on both axes.
    QRegion Invalid(QRect(0, 0, 5, 5));
    HDC DC = CreateImageDC(&Surface, {10, 10}, &Invalid);
    ASSERT_NE(DC, 0u);
    // Reading is not drawing; the first drawing is.
    EXPECT_FALSE(DCDrawnOn(DC));
    GetPixel(DC, 1, 1);
    EXPECT_FALSE(DCDrawnOn(DC));
    FillRect(DC, {-20, -20, 40, 40}, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (int32_t Y = 0; Y < 20; ++Y)
        for (int32_t X = 0; X < 20; ++X)
            EXPECT_EQ(Surface.pixel(X, Y) == qRgb(0, 0, 0), X >= 10 && X < 15 && Y >= 10 && Y < 15) << X << "," << Y;
    EXPECT_TRUE(DCDrawnOn(DC));
    TRect Box;
    GetClipBox(DC, &Box);
    EXPECT_EQ(Box, TRect(0, 0, 5, 5));
    // Without a system clip the whole 20×20 image is open, which is -10 to 10 in logical units.
    SetImageDCClip(DC, nullptr);
    GetClipBox(DC, &Box);
    EXPECT_EQ(Box, TRect(-10, -10, 10, 10));
    EXPECT_EQ(GetDeviceCaps(DC, HORZRES), 20);
    EXPECT_EQ(GetDeviceCaps(DC, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(DC, BITSPIXEL), 32);
    EXPECT_TRUE(DeleteDC(DC));
    // The first call already freed the handle, so a second delete fails.
    EXPECT_FALSE(DeleteDC(DC));

    // Palette images can't back an image DC, so creation returns 0.
    QImage Indexed(4, 4, QImage::Format_Indexed8);
    EXPECT_EQ(CreateImageDC(&Indexed, {0, 0}), 0u);
}

}  // namespace
