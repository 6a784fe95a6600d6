// Painting with Qt on a device context: logical coordinates, clip, and what refuses it.
#include "GdiTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

TEST(GdiQtPaint, PainterFollowsTheOriginsAndTheClip) {
    TGdiSurface S(40, 40);
    SetViewportOrgEx(S.DC, 10, 10, nullptr);
    IntersectClipRect(S.DC, 0, 0, 10, 10);
    int Calls = 0;
    EXPECT_TRUE(PaintOnDC(S.DC, [&](QPainter& P) {
        ++Calls;
        P.fillRect(QRect(-5, -5, 30, 30), Qt::red);
    }));
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(S.Ink(GdiWhite), TRect(10, 10, 20, 20));
    EXPECT_EQ(S.At(15, 15), GdiRed);

    // Scaled mapping modes scale the painter too.
    TGdiSurface Scaled(40, 40);
    SetMapMode(Scaled.DC, MM_ANISOTROPIC);
    SetWindowExtEx(Scaled.DC, 10, 10, nullptr);
    SetViewportExtEx(Scaled.DC, 20, 20, nullptr);
    PaintOnDC(Scaled.DC, [](QPainter& P) { P.fillRect(QRect(0, 0, 5, 5), Qt::blue); });
    EXPECT_EQ(Scaled.Ink(GdiWhite), TRect(0, 0, 10, 10));

    // A screen DC refuses drawing.
    const HDC Screen = CreateScreenDC();
    EXPECT_FALSE(PaintOnDC(Screen, [&](QPainter&) { ++Calls; }));
    DeleteDC(Screen);
    EXPECT_EQ(Calls, 1);
}
