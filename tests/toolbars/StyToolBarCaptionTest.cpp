// The toolbar's caption: the floating caption bar's face and buttons, and the docked caption
// strip's glass option button with its fade driven by a hand clock.
#include "DockTestSupport.h"

#include "platform/win/ManualTime.h"
#include "platform/win/WindowSurface.h"
#include "rtl/Streams.h"
#include "styled/GDIPicture.h"
#include "styled/StyMenus.h"
#include "toolbars/StyToolBarDraw.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Form.h"


namespace {

// TColor holds blue, green and red from the high byte down. The colours all differ, so a single
// pixel tells which layer was painted there.
constexpr TColor CaptionColour = 0x00336699, HotFace = 0x0040C0F0, HotBorder = 0x00800000;

// The tests read single pixels of the painted toolbar, so the fixture makes the caption and the
// hot face flat colours that can be compared exactly.
class ToolBarCaption : public DockTest {
protected:
    TForm* Form = nullptr;
    TStyToolBar* Bar = nullptr;
    TCustomStyToolBarStyler* S = nullptr;

    void SetUp() override {
        Form = new TForm(Root.get());
        Form->SetBounds(0, 0, 300, 100);
        Bar = MakeToolBar(120);
        Bar->SetParent(Form);
        // The toolbar's current styler, changed in place, so the colours set here are those the
        // toolbar paints with.
        S = Bar->CurrentStyler();
        S->CaptionAppearance()->SetCaptionColor(CaptionColour);
        // With no second colour the caption is a plain fill instead of a gradient.
        S->CaptionAppearance()->SetCaptionColorTo(clNone);
        S->CaptionAppearance()->SetCaptionBorderColor(clNone);
        TGlowColorSet& Hot = S->GlowButtonAppearance()->Set(gvHot);
        // Equal start and end colours flatten both halves of the face, so the result does not
        // depend on the row that is sampled.
        Hot = {HotFace, HotFace, HotFace, HotFace, HotBorder, ggVertical, ggVertical};
        Form->Show();
    }
    // A caption strip across the top with the glass option button at its end.
    void ShowCaptionStrip() {
        Bar->SetShowRightHandle(false);
        Bar->SetShowCaption(true);
    }
    // Repaints first, so the surface shows the current state. The copy is a separate image, and
    // later paints do not change one a test still holds.
    QImage Painted() {
        Bar->Repaint();
        return GetWindowSurface(Bar->Handle())->copy(0, 0, Bar->Width(), Bar->Height());
    }
    // Sends client coordinates with no mouse button held, so the toolbar sees a plain hover.
    void MoveTo(TPoint P) { SendMessage(Bar->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(P.X, P.Y)); }
    TColor OptionMiddle() {
        const TRect R = Bar->GetCaptionOptionRect();
        // Halfway across and 3 pixels below the top edge, which is inside the border. Each call
        // repaints, so the colour belongs to the current fade step.
        return At(Painted(), (R.Left + R.Right) / 2, R.Top + 3);
    }
};

TEST_F(ToolBarCaption, OptionButtonFadesInAndOutTwentyATick) {
    ShowCaptionStrip();
    // The hand clock is in place before the mouse move starts the fade, so ticks come only from
    // Advance.
    TManualTime Time;
    const TRect R = Bar->GetCaptionOptionRect();
    ASSERT_EQ(R, (TRect{Bar->Width() - 15, 2, Bar->Width() - 1, 15}));
    EXPECT_EQ(OptionMiddle(), CaptionColour);  // at rest: no face

    MoveTo({R.Left + 3, R.Top + 3});
    EXPECT_TRUE(Bar->CaptionOptionFading());
    // A tick comes every 30 ms and adds 20. At 100 the fade is still running: it ends only once
    // the value has passed 100, which takes a sixth tick.
    for (int Tick = 1; Tick <= 5; ++Tick) {
        Time.Advance(30);
        EXPECT_EQ(Bar->CaptionOptionHotPercent(), 20 * Tick);
        EXPECT_TRUE(Bar->CaptionOptionFading());
    }
    // 170 ms so far, 10 short of the sixth tick at 180.
    Time.Advance(20);
    EXPECT_EQ(Bar->CaptionOptionHotPercent(), 40 + 60);  // nothing between the ticks
    Time.Advance(10);
    EXPECT_EQ(Bar->CaptionOptionHotPercent(), 120);
    EXPECT_FALSE(Bar->CaptionOptionFading());
    EXPECT_EQ(Bar->CaptionOptionDownPercent(), 0);
    // The value of 120 is painted as the full hot face, not blended beyond it.
    EXPECT_EQ(OptionMiddle(), HotFace);
    // Ten more tick intervals change nothing, so the fade has really stopped.
    Time.Advance(300);
    EXPECT_EQ(Bar->CaptionOptionHotPercent(), 120);

    // Out: 100, 80, ... 0, then below 0 ends it at -20.
    Bar->Perform(CM_MOUSELEAVE);
    // Four ticks down from 120: 100, 80, 60, 40. The face is then 40 percent hot colour over the
    // caption colour.
    Time.Advance(30 * 4);
    EXPECT_EQ(Bar->CaptionOptionHotPercent(), 40);
    EXPECT_EQ(OptionMiddle(), static_cast<TColor>(BlendColor(HotFace, CaptionColour, 40)));
    // Three more ticks: 20, 0, -20. As on the way in, reaching the limit is not enough and one
    // further step ends the fade.
    Time.Advance(30 * 3);
    EXPECT_EQ(Bar->CaptionOptionHotPercent(), -20);
    EXPECT_FALSE(Bar->CaptionOptionFading());
    EXPECT_EQ(OptionMiddle(), CaptionColour);
}

TEST_F(ToolBarCaption, OptionButtonPressFadesBetweenTheHotAndDownFaces) {
    constexpr TColor DownFace = 0x002060A0;
    S->GlowButtonAppearance()->Set(gvDown) = {DownFace, DownFace, DownFace, DownFace, HotBorder, ggVertical, ggVertical};
    ShowCaptionStrip();
    TManualTime Time;
    const TRect R = Bar->GetCaptionOptionRect();
    const LPARAM Inside = MAKELPARAM(R.Left + 3, R.Top + 3);
    MoveTo({R.Left + 3, R.Top + 3});
    // Six ticks finish the hover fade at 120, so the press starts from the full hot face and the
    // blend has a known base.
    Time.Advance(30 * 6);
    SendMessage(Bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, Inside);
    Time.Advance(30 * 2);
    EXPECT_EQ(Bar->CaptionOptionDownPercent(), 40);
    EXPECT_EQ(OptionMiddle(), static_cast<TColor>(BlendColor(DownFace, HotFace, 40)));
    // With the two ticks before, this makes six: the down value passes 100 and the fade ends.
    Time.Advance(30 * 4);
    EXPECT_FALSE(Bar->CaptionOptionFading());
    EXPECT_EQ(OptionMiddle(), DownFace);

    // The mouse is still over the button at release, so the face goes back to hot and not to the
    // caption colour.
    SendMessage(Bar->Handle(), WM_LBUTTONUP, 0, Inside);
    // Two ticks down from 120 give 80, and the five that follow run 60, 40, 20, 0, -20.
    Time.Advance(30 * 2);
    EXPECT_EQ(Bar->CaptionOptionDownPercent(), 80);
    EXPECT_EQ(OptionMiddle(), static_cast<TColor>(BlendColor(DownFace, HotFace, 80)));
    Time.Advance(30 * 5);
    EXPECT_FALSE(Bar->CaptionOptionFading());
    EXPECT_EQ(OptionMiddle(), HotFace);
}

TEST_F(ToolBarCaption, AToolBarFreedWhileItsOptionButtonFadesStopsTheFade) {
    ShowCaptionStrip();
    TManualTime Time;
    const TRect R = Bar->GetCaptionOptionRect();
    MoveTo({R.Left + 3, R.Top + 3});
    Time.Advance(30);
    // A fade must be under way here, or freeing the toolbar would have no pending tick to stop.
    ASSERT_TRUE(Bar->CaptionOptionFading());
    // Bar dangles from here on, so the rest of the test may touch only the clock.
    Bar->Free();
    Time.Advance(300);  // no tick reaches the freed toolbar
}

TEST_F(ToolBarCaption, TheOptionPictureSitsInTheMiddleOfTheButton) {
    ShowCaptionStrip();
    // Red with a blue bottom-left pixel, the colour drawn transparent.
    TBitmap Picture;
    Picture.SetSize(4, 4);
    Picture.Canvas()->Brush()->SetColor(clRed);
    Picture.Canvas()->FillRect({0, 0, 4, 4});
    Picture.Canvas()->SetPixels(0, 3, clBlue);
    TMemoryStream Bytes;
    Picture.SaveToStream(Bytes);
    // Saving leaves the stream at its end; without the rewind the picture would have nothing to
    // load.
    Bytes.SetPosition(0);
    // Despite its name it receives the bitmap data that TBitmap has just written.
    TGDIPPicture Png;
    Png.LoadFromStream(Bytes);
    Bar->SetOptionPicture(&Png);
    const TRect R = Bar->GetCaptionOptionRect();
    const QImage I = Painted();
    // In the 14 by 13 button the spare space is halved with integer division: (14 - 4) / 2 = 5
    // across and (13 - 4) / 2 = 4 down.
    const int X = R.Left + (R.Width() - 4) / 2, Y = R.Top + (R.Height() - 4) / 2;
    EXPECT_EQ(At(I, X, Y), clRed);
    EXPECT_EQ(At(I, X + 3, Y + 3), clRed);
    // Just left of the picture the caption shows through, since the button at rest has no face of
    // its own.
    EXPECT_EQ(At(I, X - 1, Y), CaptionColour);
}

TEST_F(ToolBarCaption, FloatingCaptionBarWithItsOptionAndCloseButtons) {
    Bar->MakeFloating(100, 100, true);
    ASSERT_EQ(Bar->ToolBarState(), tsFloating);
    Bar->SetCaption("Tools");
    const int W = Bar->Width(), CH = Bar->CaptionHeight();
    const TRect Close = Bar->GetCloseButtonRect(), Option = Bar->GetOptionButtonRect();
    // Both buttons are as wide as the caption is high and 2 pixels lower than that; the option
    // button ends 2 pixels left of the close button.
    ASSERT_EQ(Close, (TRect{W - CH - 1, 1, W - 1, CH - 1}));
    ASSERT_EQ(Option, (TRect{Close.Left - 2 - CH, 1, Close.Left - 2, CH - 1}));
    QImage I = Painted();
    // At rest both buttons are in the caption colour with white glyphs.
    EXPECT_EQ(At(I, Close.Left + 1, Close.Top + 1), CaptionColour);
    EXPECT_EQ(At(I, Close.Left + 4, Close.Top + 5), clWhite);    // the close cross
    // The triangle points down: its top row starts at 5, and three rows lower only the tip at 8 is
    // left, so the pixel at 5 in that row is caption again.
    EXPECT_EQ(At(I, Option.Left + 5, Option.Bottom - 10), clWhite);  // the option triangle
    EXPECT_EQ(At(I, Option.Left + 8, Option.Bottom - 7), clWhite);
    EXPECT_EQ(At(I, Option.Left + 5, Option.Bottom - 7), CaptionColour);

    // Hot: a black frame round the menu bar's hover colour and a black glyph.
    const StyMenus::TRootItem* RootItem = S->CurrentMenuStyler()->RootItem();
    MoveTo({Close.Left + 2, Close.Top + 2});
    I = Painted();
    EXPECT_EQ(At(I, Close.Left, Close.Top + 5), clBlack);
    // The styler may hold a system colour, so it is resolved to plain RGB before it is compared
    // with a pixel.
    EXPECT_EQ(At(I, Close.Left + 1, Close.Top + 1), static_cast<TColor>(ColorToRGB(RootItem->HoverColor())));
    EXPECT_EQ(At(I, Close.Left + 4, Close.Top + 5), clBlack);
    // Pressed: the root colour and a white glyph.
    SendMessage(Bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Close.Left + 2, Close.Top + 2));
    // The mouse button is still held, so this shows the pressed look before any release could act
    // on the close button.
    I = Painted();
    EXPECT_EQ(At(I, Close.Left + 1, Close.Top + 1), static_cast<TColor>(ColorToRGB(RootItem->Color())));
    EXPECT_EQ(At(I, Close.Left + 4, Close.Top + 5), clWhite);
}

}  // namespace
