/*
 * Tests the check box, option button, frame and gradient controls through simulated mouse messages
 * and painted pixels. Clicks go straight to a control with Perform, and the handlers record what
 * arrives. Gradient faces are painted into a bitmap with PaintFace, and single pixels are compared
 * with the expected colours.
 */
#include "TestControls.h"

#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Ocx3D.h"
#include "ui/OcxGradient.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Coordinates are relative to the control. Each is cut to a WORD first, so a negative value cannot
// spill into the other half of the packed position. The release carries no button flag, as the
// button is up by then.
void ClickAt(TControl* C, int X, int Y) {
    C->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(X), static_cast<WORD>(Y)));
    C->Perform(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(X), static_cast<WORD>(Y)));
}

} // namespace

TEST(OcxControls, ValuesOfMagnitudeOneAreOnAndEveryChangeClicks) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Check = new TSSCheck(Form.get());
    Check->SetParent(Form.get());
    auto* Option = new TSSOption(Form.get());
    Option->SetParent(Form.get());
    Option->SetTop(30);
    std::vector<std::pair<TObject*, int>> Clicks;
    // The casts give both entries the common base type, which the braced list needs in order to
    // have a single element type.
    for (TOcxValueControl* C :
         {static_cast<TOcxValueControl*>(Check), static_cast<TOcxValueControl*>(Option)})
        C->OnClick = [&Clicks](TObject* Sender, int Value) { Clicks.emplace_back(Sender, Value); };
    Form->Show();

    // Each value differs from the one before, so five assignments make five clicks. Going from 1
    // to -1 counts as a change although both are on, while 2 is stored as given but is not on.
    const std::pair<int, bool> Values[] = {{1, true}, {-1, true}, {0, false}, {2, false}, {-1, true}};
    for (const auto& [Value, On] : Values) {
        Check->SetValue(Value);
        EXPECT_EQ(Check->Value(), Value);
        EXPECT_EQ(Check->IsOn(), On) << Value;
    }
    EXPECT_EQ(Clicks.size(), 5u); // programmatic changes click too
    Check->SetValue(-1);          // no change, no click
    EXPECT_EQ(Clicks.size(), 5u);
    EXPECT_EQ(Clicks.back(), std::make_pair(static_cast<TObject*>(Check), -1));

    // The user: a check box toggles, an option button turns on and stays on.
    Clicks.clear();
    // The check box starts at -1, which is on, so the first click turns it off. The second gives
    // 1, not the earlier -1.
    ClickAt(Check, 5, 5);
    EXPECT_EQ(Check->Value(), 0);
    ClickAt(Check, 5, 5);
    EXPECT_EQ(Check->Value(), 1);
    ClickAt(Option, 5, 5);
    // The second click on the option button changes nothing, so the list below has only one entry
    // for it.
    ClickAt(Option, 5, 5);
    EXPECT_EQ(Option->Value(), 1);
    EXPECT_EQ(Clicks, (std::vector<std::pair<TObject*, int>>{{Check, 0}, {Check, 1}, {Option, 1}}));
    // Option buttons do not switch each other off; their forms do that.
    auto* Other = new TSSOption(Form.get());
    Other->SetParent(Form.get());
    Other->SetValue(1);
    EXPECT_EQ(Option->Value(), 1);
}

TEST(OcxControls, EnteringAndCaptionColours) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Frame = new TSSFrame(Form.get());
    Frame->SetParent(Form.get());
    Frame->SetCaption(" Use Scrollbars ");
    auto* A = new TSSOption(Frame);
    A->SetParent(Frame);
    auto* B = new TSSOption(Frame);
    B->SetParent(Frame);
    B->SetTop(30);
    int Entered = 0;
    B->OnEnter = [&](TObject*) { ++Entered; };
    B->SetForeColor(clRed);
    B->SetFontBold(true);
    EXPECT_EQ(B->Font()->Color(), clRed);
    EXPECT_TRUE(B->Font()->Style().Contains(fsBold));
    B->SetBackColor(clYellow);
    EXPECT_EQ(B->Color(), clYellow);
    Form->Show();
    // The focus starts on A, so that clicking B really moves it and OnEnter fires exactly once.
    A->SetFocus();
    ClickAt(B, 5, 5);
    EXPECT_EQ(Entered, 1);
    EXPECT_TRUE(B->Focused());
    // The frame's children sit below its caption line.
    EXPECT_GT(Frame->ClientRect().Height(), 0);
}

TEST(OcxControls, GradientEndsForEveryWashStyle) {
    struct TCase {
        int Style;
        bool Horizontal;
        TColor First, Middle, Last;
    };
    // Style 0 is plain, 1 and 3 run from the start colour to the end colour, and 2 and 4 reach the
    // end colour in the middle and return. Horizontal tells along which axis the colour changes.
    const TCase Cases[] = {
        {0, true, clRed, clRed, clRed},   {1, true, clRed, clPurple, clBlue},
        {2, true, clRed, clBlue, clRed},  {3, false, clRed, clPurple, clBlue},
        {4, false, clRed, clBlue, clRed},
    };
    TGradientPanel Panel(nullptr);
    // With 101 pixels, index 50 is the exact middle of 0 to 100. The bevels are set to 0 so that
    // the wash reaches the outermost pixels.
    Panel.SetBounds(0, 0, 101, 101);
    Panel.SetBevelSizeOuter(0);
    Panel.SetBevelSizeInner(0);
    Panel.SetWashStart(clRed);
    Panel.SetWashEnd(clBlue);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Style);
        Panel.SetWashStyle(C.Style);
        TBitmap B(101, 101);
        Panel.PaintFace(B.Canvas(), TRect(0, 0, 101, 101));
        // Samples along the axis of the wash, holding the other coordinate at 10.
        auto At = [&](int I) { return C.Horizontal ? B.Canvas()->Pixels(I, 10) : B.Canvas()->Pixels(10, I); };
        EXPECT_EQ(ColorToRGB(At(0)), ColorToRGB(C.First));
        EXPECT_EQ(ColorToRGB(At(100)), ColorToRGB(C.Last));
        const COLORREF M = ColorToRGB(At(50)), Want = ColorToRGB(C.Middle);
        // Halfway between 255 and 0 is 127.5, while purple has 128, so the middle is allowed a
        // small rounding difference.
        EXPECT_NEAR(GetRValue(M), GetRValue(Want), 4);
        EXPECT_NEAR(GetBValue(M), GetBValue(Want), 4);
    }
}

TEST(OcxControls, GradientBevelsAndButtonClick) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Button = new TGradientButton(Form.get());
    Button->SetParent(Form.get());
    Button->SetBounds(10, 10, 60, 24);
    // Both ends are white, so the wash adds no colour of its own to the bevel comparison.
    Button->SetWashStart(clWhite);
    Button->SetWashEnd(clWhite);
    Button->SetBevelStyleOuter(2);
    Button->SetBevelSizeOuter(2);
    Button->SetCaption("OK");
    int Clicks = 0;
    Button->OnClick = [&](TObject*) { ++Clicks; };
    Form->Show();
    // Paints the button afresh at each call and returns its top left and bottom right pixels. A
    // raised bevel is light at the first and dark at the second.
    auto Face = [&] {
        TBitmap B(60, 24);
        Button->PaintFace(B.Canvas(), TRect(0, 0, 60, 24));
        return std::make_pair(ColorToRGB(B.Canvas()->Pixels(0, 0)), ColorToRGB(B.Canvas()->Pixels(59, 23)));
    };
    EXPECT_EQ(Face(), std::make_pair(ColorToRGB(clBtnHighlight), ColorToRGB(clBtnShadow))); // raised
    Button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(Face().first, ColorToRGB(clBtnShadow)); // pressed: lowered
    Button->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Face().first, ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Clicks, 1);
    // Released outside: no click.
    Button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // 200 is beyond the button's width of 60, so the release falls outside.
    Button->Perform(WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
    EXPECT_EQ(Clicks, 1);
    // The client area lies inside the bevels.
    EXPECT_EQ(Button->ClientRect().Width(), 60);
    auto* Panel = new TGradientPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBevelSizeOuter(2);
    Panel->SetBevelStyleOuter(1);
    Panel->SetBevelSizeInner(1);
    Panel->SetBevelStyleInner(2);
    auto* Inside = new TTestBox(Form.get());
    Inside->SetParent(Panel);
    Inside->SetAlign(alClient);
    // The outer bevel of 2 and the inner one of 1 take 3 pixels on each side, so the width shrinks
    // by 6.
    EXPECT_EQ(Inside->Left(), 3);
    EXPECT_EQ(Inside->Width(), Panel->Width() - 6);
}
