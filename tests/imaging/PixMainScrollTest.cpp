/*
 * Sends scroll messages to an image control on a form and compares three things that must agree:
 * the scroll position in picture pixels, the drawn rectangle's offset (the negated position) and
 * the thumb of the window's scroll bar. The tests assign a picture and paint before they read
 * ranges or positions. Further tests cover the scroll events, the switches that turn scrolling
 * off, and the centring of pictures that leave room in the client area.
 */
#include "ImagingTestSupport.h"

#include "platform/win/Window.h"
#include "platform/win/WindowScrollBars.h"

#include <gtest/gtest.h>

namespace {

// Packs the message as Windows does: the scroll code in the low word, the thumb position in the
// high word. Thumb must stay below 0x8000 so that the shift fits a signed 32-bit value.
void Scroll(TPixImage& I, int Bar, int Code, int32_t Thumb = 0) {
    I.Perform(Bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, static_cast<WPARAM>(Code | (Thumb << 16)));
}

}  // namespace

TEST(PixMainScroll, PictureTallerThanTheBarsRangeHalvesTheRangeButScrollsByPixels) {
    TImageOnForm F(150, 150);
    TPixImage& I = *F.Image;
    Assign(I, TestPage(100, 100000));
    F.PaintNow();
    // The furthest position is the picture's height less the visible height, here 99 850.
    const int32_t Max = 100000 - I.ViewHeight();
    EXPECT_EQ(I.VScrollMax(), Max);
    // 99 850 -> 49 925 -> 24 963: halved twice to fit 0x7FFF.
    ASSERT_EQ(I.VScrollShift(), 2);
    SCROLLINFO Info;
    Info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(I.Handle(), SB_VERT, Info));
    EXPECT_EQ(Info.nMin, 0);
    // The page is a tenth of the picture's height in pixels and is not halved along with the
    // range.
    EXPECT_EQ(static_cast<int32_t>(Info.nPage), 10000);
    // Windows lets the thumb go no further than nMax - nPage + 1, so the page less 1 is added to
    // the halved range: 24 963 + 10 000 - 1 = 34 962.
    EXPECT_EQ(Info.nMax, ((Max + 1) / 2 + 1) / 2 + 10000 - 1);

    // One bar unit stands for 1 << 2 = 4 pixels, so thumb 1000 means pixel 4000 while the bar
    // itself keeps 1000.
    Scroll(I, SB_VERT, SB_THUMBTRACK, 1000);
    EXPECT_EQ(I.VScrollPos(), 4000);
    EXPECT_EQ(I.Dst().Top, -4000);
    EXPECT_EQ(GetScrollPos(I.Handle(), SB_VERT), 1000);

    // The whole picture can be reached, and the arrows still move by 2 pixels.
    Scroll(I, SB_VERT, SB_BOTTOM);
    // Bar units alone cannot name this position: 24 962 * 4 = 99 848 falls short and 24 963 * 4 =
    // 99 852 goes past the end.
    EXPECT_EQ(I.VScrollPos(), Max);
    EXPECT_EQ(I.Dst().Top, -Max);
    Scroll(I, SB_VERT, SB_LINEUP);
    EXPECT_EQ(I.VScrollPos(), Max - 2);
    F.PaintNow();
    EXPECT_EQ(I.VScrollPos(), Max - 2) << "a repaint keeps the position";
}

TEST(PixMainScroll, ScrollCodes) {
    struct TCase {
        const char* Name;
        int Bar, Code;
        int32_t Thumb, Start;
        int32_t Expected;  // -1: the maximum
    };
    // On this 300 x 1000 page with the default step of 10, a page is 1000 / 10 = 100 down and 300
    // / 10 = 30 across. A line is 2 pixels down but 1 across. Results outside the range are
    // clamped: page up from 50 would give -50 and ends at 0.
    const TCase Cases[] = {
        {"line down", SB_VERT, SB_LINEDOWN, 0, 0, 2},
        {"line up", SB_VERT, SB_LINEUP, 0, 10, 8},
        {"line up at 1 clamps to the top", SB_VERT, SB_LINEUP, 0, 1, 0},
        {"line right", SB_HORZ, SB_LINERIGHT, 0, 0, 1},
        {"line left", SB_HORZ, SB_LINELEFT, 0, 5, 4},
        {"page down by a tenth of the height", SB_VERT, SB_PAGEDOWN, 0, 0, 100},
        {"page up", SB_VERT, SB_PAGEUP, 0, 150, 50},
        {"page up near the top", SB_VERT, SB_PAGEUP, 0, 50, 0},
        {"page right by a tenth of the width", SB_HORZ, SB_PAGERIGHT, 0, 0, 30},
        {"thumb position", SB_VERT, SB_THUMBPOSITION, 77, 0, 77},
        {"thumb track", SB_HORZ, SB_THUMBTRACK, 40, 100, 40},
        {"thumb past the end", SB_VERT, SB_THUMBTRACK, 5000, 0, -1},
        {"top", SB_VERT, SB_TOP, 0, 300, 0},
        {"bottom", SB_VERT, SB_BOTTOM, 0, 0, -1},
        {"right end", SB_HORZ, SB_RIGHT, 0, 0, -1},
        {"page down at the bottom", SB_VERT, SB_PAGEDOWN, 0, 100000, -1},
        {"end of scroll moves nothing", SB_VERT, SB_ENDSCROLL, 0, 40, 40},
    };
    for (const auto& C : Cases) {
        // A new control per case starts at position 0, so the distance given to ScrollBy is also
        // the starting position. The start of 100000 relies on ScrollBy stopping at the maximum.
        TImageOnForm F(150, 150);
        TPixImage& I = *F.Image;
        Assign(I, TestPage(300, 1000));
        F.PaintNow();
        const bool H = C.Bar == SB_HORZ;
        if (H) I.ScrollBy(C.Start, 0);
        else I.ScrollBy(0, C.Start);
        Scroll(I, C.Bar, C.Code, C.Thumb);
        const int32_t Max = H ? I.HScrollMax() : I.VScrollMax();
        const int32_t Pos = H ? I.HScrollPos() : I.VScrollPos();
        EXPECT_EQ(Pos, C.Expected < 0 ? Max : C.Expected) << C.Name;
        EXPECT_EQ(H ? I.Dst().Left : I.Dst().Top, -Pos) << C.Name;
        // This range is small enough to need no halving, so the bar shows the pixel position
        // itself.
        EXPECT_EQ(GetScrollPos(I.Handle(), C.Bar), Pos) << C.Name;
    }
}

TEST(PixMainScroll, EventsAndSwitches) {
    TImageOnForm F(150, 150);
    TPixImage& I = *F.Image;
    Assign(I, TestPage(300, 1000));
    F.PaintNow();
    int Before = 0, After = 0;
    I.OnBeforeScroll = [&](TObject*) { ++Before; };
    I.OnScroll = [&](TObject*) { ++After; };
    Scroll(I, SB_VERT, SB_LINEDOWN);
    EXPECT_EQ(Before, 1);
    EXPECT_EQ(After, 1);

    // At the bottom a page down moves nothing: OnScroll still fires, OnBeforeScroll does not.
    Scroll(I, SB_VERT, SB_BOTTOM);
    // The jump to the bottom fired events of its own, which must not be counted below.
    Before = After = 0;
    Scroll(I, SB_VERT, SB_PAGEDOWN);
    EXPECT_EQ(Before, 0);
    EXPECT_EQ(After, 1);

    // Scrolling switched off: the message is ignored.
    Before = After = 0;
    I.SetEnableScroll(false);
    // The position is at the bottom, so a top message that got through would be seen at once.
    Scroll(I, SB_VERT, SB_TOP);
    EXPECT_EQ(I.VScrollPos(), I.VScrollMax());
    EXPECT_EQ(After, 0);
    I.SetEnableScroll(true);

    // Without AutoScroll the message moves nothing and fires nothing.
    I.SetAutoScroll(false);
    Scroll(I, SB_VERT, SB_TOP);
    EXPECT_EQ(Before, 0);
    EXPECT_EQ(After, 0);
}

TEST(PixMainScroll, StepSettersAndTransparency) {
    TImageOnForm F(150, 150);
    TPixImage& I = *F.Image;
    Assign(I, TestPage(300, 1000));
    F.PaintNow();
    I.ScrollBy(20, 30);
    // The picture's size is divided by the step to get a page, so 0 is refused, and the refusal
    // leaves both positions alone.
    EXPECT_THROW(I.SetVScrollStep(0), ERangeError);
    EXPECT_EQ(I.HScrollPos(), 20);
    EXPECT_EQ(I.VScrollPos(), 30);
    // An accepted step sends both axes back to 0, although only the vertical step was set.
    I.SetVScrollStep(20);
    EXPECT_EQ(I.HScrollPos(), 0);
    EXPECT_EQ(I.VScrollPos(), 0);

    I.SetTransparent(true);
    EXPECT_FALSE(I.AutoScroll());
    EXPECT_TRUE(TPixImage::IsWindowTransparent(I.Handle()));
    // Turning transparency off does not bring AutoScroll back; a caller who wants it must set it
    // again.
    I.SetTransparent(false);
    EXPECT_FALSE(I.AutoScroll());
}

// Without scrolling, fitted pictures of other shapes one after another: each is centred along the
// side it leaves free and starts at the edge of the side it fills, whatever the one before left.
TEST(PixMainScroll, CentringAFittedPictureWithoutScrolling) {
    TImageOnForm F(200, 100);
    TPixImage& I = *F.Image;
    I.SetAutoScroll(false);
    I.SetCenterImage(true);
    I.SetPaintSizeMode(smFit);
    const int W = I.ClientWidth(), H = I.ClientHeight();
    struct TCase {
        int Width, Height;
    };
    // Wide and tall shapes alternate so that an offset kept from the previous picture would show.
    // With a 200 x 100 client area, the 200 x 20 picture belongs at (0, 40) and the 20 x 100 one
    // at (90, 0).
    for (const TCase& C : {TCase{W, H / 5}, TCase{H / 5, H}, TCase{W, H / 5}, TCase{W, H}, TCase{H / 5, H}}) {
        SCOPED_TRACE(testing::Message() << C.Width << " x " << C.Height);
        Assign(I, TestPage(C.Width, C.Height));
        F.PaintNow();
        const TRect& D = I.DisplayRect();
        EXPECT_EQ(D.Left, W / 2 - D.Width() / 2);
        EXPECT_EQ(D.Top, static_cast<int>(H / 2.0 - D.Height() / 2.0));
        EXPECT_TRUE(D.Width() == W || D.Height() == H);
    }
}

TEST(PixMainScroll, CentringAndClientRectangles) {
    TImageOnForm F(200, 200);
    TPixImage& I = *F.Image;
    I.SetCenterImage(true);
    Assign(I, TestPage(101, 101));
    F.PaintNow();
    // The axes round differently: 100 - 50 across, trunc(100 - 50.5) down.
    EXPECT_EQ(I.DisplayRect().Left, 50);
    EXPECT_EQ(I.DisplayRect().Top, 49);
    EXPECT_TRUE(I.FitsHorizontally());
    EXPECT_TRUE(I.FitsVertically());

    // Both corners move by the same distance, so the size stays 10 x 10 and the way back gives the
    // starting rectangle.
    TRect R(1, 2, 11, 12);
    ASSERT_TRUE(TPixImage::ClientToScreenRect(I.Handle(), R));
    TPoint P{1, 2};
    ClientToScreen(I.Handle(), P);
    EXPECT_EQ(R.TopLeft(), P);
    EXPECT_EQ(R.Width(), 10);
    ASSERT_TRUE(TPixImage::ScreenToClientRect(I.Handle(), R));
    EXPECT_EQ(R, TRect(1, 2, 11, 12));
    EXPECT_FALSE(TPixImage::ClientToScreenRect(0xFFFFFF, R));
}
