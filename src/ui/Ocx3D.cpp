/*
 * Draws an option button, a check box, a frame and a panel on their own canvases. For the first
 * two, a click or the space bar goes to the subclass's UserToggle, which decides the new value and
 * hands it to SetValue, where it is stored, repainted and reported through OnClick. Their shared
 * Paint fills the background and leaves the mark to PaintMark. The frame and the panel hold other
 * controls, so AdjustClientRect must keep clear the same edge that their Paint draws.
 */
#include "ui/Ocx3D.h"

#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Menus.h"
#include "ui/OcxPaint.h"

namespace Ocx3DImpl {

constexpr int MarkSize = 13;
constexpr int MarkGap = 5;
// Where a frame's caption starts, and as much room after it before the corner.
constexpr int CaptionIndent = 8;

// The top of a frame's caption line.
int CaptionHeight(TCanvas& Canvas) { return Canvas.TextHeight("Ag"); }

}  // namespace Ocx3DImpl

// ---- TOcx3DControl ----

TOcx3DControl::TOcx3DControl(TComponent* AOwner) : TCustomControl(AOwner) {
    FColor = clBtnFace;
    FParentColor = false;
}

TColor TOcx3DControl::ForeColor() const { return Font()->Color(); }

void TOcx3DControl::SetForeColor(TColor Value) { Font()->SetColor(Value); }

bool TOcx3DControl::FontBold() const { return Font()->Style().Contains(fsBold); }

void TOcx3DControl::SetFontBold(bool Value) {
    TFontStyles S = Font()->Style();
    if (Value)
        S.Include(fsBold);
    else
        S.Exclude(fsBold);
    Font()->SetStyle(S);
}

void TOcx3DControl::SetTextValue(const std::string& Value) {
    TCustomControl::SetTextValue(Value);
    Invalidate();
}

// ---- TOcxValueControl ----

TOcxValueControl::TOcxValueControl(TComponent* AOwner) : TOcx3DControl(AOwner) {
    FTabStop = true;
    FWidth = 120;
    FHeight = 20;
}

void TOcxValueControl::SetValue(int NewValue) {
    // Values are compared, not on/off states: going from 1 to -1 stays on but still repaints and
    // fires OnClick, while setting the same value again does nothing.
    if (FValue == NewValue) return;
    FValue = NewValue;
    Invalidate();
    // Fired last, so a handler that reads Value() already finds the new value.
    if (OnClick) OnClick(this, FValue);
}

void TOcxValueControl::Click() {
    // The focus moves before the value changes, so the entering event comes ahead of OnClick.
    if (CanFocus() && !Focused()) SetFocus();
    UserToggle();
}

void TOcxValueControl::KeyPress(char& Key) {
    // The base goes first and may change Key, which is passed by reference; a space still there
    // afterwards toggles and is then cleared as used.
    TOcx3DControl::KeyPress(Key);
    if (Key == ' ') {
        UserToggle();
        Key = 0;
    }
}

void TOcxValueControl::Paint() {
    using namespace Ocx3DImpl;
    TCanvas& C = *Canvas();
    const TRect R = ClientRect();
    C.Brush()->SetColor(FColor);
    C.FillRect(R);
    // Centres the mark: at the default height of 20, Top is (20 - 13) / 2 = 3, and the caption
    // starts at x = 13 + 5 = 18.
    const int Top = (R.Height() - MarkSize) / 2;
    PaintMark(TRect(0, Top, MarkSize, Top + MarkSize));
    const std::string Text = StripHotkey(Caption());
    C.Brush()->SetStyle(bsClear);
    C.TextOut(MarkSize + MarkGap, (R.Height() - C.TextHeight(Text)) / 2, Text);
    C.Brush()->SetStyle(bsSolid);
}

// ---- TSSOption ----

TSSOption::TSSOption(TComponent* AOwner) : TOcxValueControl(AOwner) {}

void TSSOption::UserToggle() {
    // An option that is already on, as 1 or as -1, keeps its value, so clicking it again fires no
    // OnClick.
    if (!IsOn()) SetValue(1);
}

void TSSOption::PaintMark(const TRect& Box) {
    TCanvas& C = *Canvas();
    C.Pen()->SetColor(clBtnShadow);
    C.Brush()->SetColor(Enabled() ? clWindow : clBtnFace);
    C.Ellipse(Box);
    if (IsOn()) {
        C.Pen()->SetColor(clWindowText);
        C.Brush()->SetColor(clWindowText);
        // The dot is inset by 4 on each side, which leaves 5 of the 13 pixels.
        C.Ellipse(Box.Left + 4, Box.Top + 4, Box.Right - 4, Box.Bottom - 4);
    }
}

// ---- TSSCheck ----

TSSCheck::TSSCheck(TComponent* AOwner) : TOcxValueControl(AOwner) {}

// Turning on always stores 1, so a check box set to -1 goes to 0 and then to 1, not back to -1.
void TSSCheck::UserToggle() { SetValue(IsOn() ? 0 : 1); }

void TSSCheck::PaintMark(const TRect& Box) {
    TCanvas& C = *Canvas();
    TRect R = Box;
    // OcxBevel shrinks R by its two rings, from 13 to 9 pixels a side, so the fill and the tick
    // stay inside the edge.
    OcxBevel(C, R, 1, 2);
    C.Brush()->SetColor(Enabled() ? clWindow : clBtnFace);
    C.FillRect(R);
    if (IsOn()) {
        // A tick: down from the left, then up to the right.
        C.Pen()->SetColor(clWindowText);
        // The second pass runs one pixel lower and thickens the stroke.
        for (int D = 0; D < 2; ++D) {
            C.MoveTo(R.Left + 1, R.Top + 3 + D);
            C.LineTo(R.Left + 3, R.Top + 5 + D);
            C.LineTo(R.Right - 1, R.Top - 1 + D);
        }
    }
}

// ---- TSSFrame ----

TSSFrame::TSSFrame(TComponent* AOwner) : TOcx3DControl(AOwner) {
    FControlStyle |= csAcceptsControls;
    FWidth = 185;
    FHeight = 105;
}

void TSSFrame::AdjustClientRect(TRect& Rect) {
    // A font height may be negative, so only its size counts: -11 moves the children's top down by
    // 11 + 2 = 13.
    const int Top = Font()->Height() < 0 ? -Font()->Height() : Font()->Height();
    Rect = {Rect.Left + 2, Rect.Top + std::max(Top, 2) + 2, Rect.Right - 2, Rect.Bottom - 2};
}

void TSSFrame::Paint() {
    TCanvas& C = *Canvas();
    const TRect R = ClientRect();
    C.Brush()->SetColor(FColor);
    C.FillRect(R);
    const int H = Ocx3DImpl::CaptionHeight(C);
    // An etched line: shadow, then highlight one pixel further in.
    TRect Outer(0, H / 2, R.Right, R.Bottom);
    // With a clear brush Rectangle draws only its outline and keeps the fill. The shadow comes
    // second and so wins where the two outlines cross.
    C.Brush()->SetStyle(bsClear);
    C.Pen()->SetColor(clBtnHighlight);
    C.Rectangle(Outer.Left + 1, Outer.Top + 1, Outer.Right, Outer.Bottom);
    C.Pen()->SetColor(clBtnShadow);
    C.Rectangle(Outer.Left, Outer.Top, Outer.Right - 1, Outer.Bottom - 1);
    const std::string Text = StripHotkey(Caption());
    if (!Text.empty()) {
        // The solid brush paints the text's background in the frame's colour, which breaks the
        // etched line behind the caption.
        C.Brush()->SetStyle(bsSolid);
        C.Brush()->SetColor(FColor);
        C.TextOut(Ocx3DImpl::CaptionIndent, 0, Text);
    }
    C.Brush()->SetStyle(bsSolid);
}

int TSSFrame::WidthForCaption() const {
    // On a bitmap's canvas: the frame's own would make its window.
    TBitmap Bitmap;
    Bitmap.SetSize(1, 1);
    Bitmap.Canvas()->Font()->Assign(Font());
    return 2 * Ocx3DImpl::CaptionIndent + Bitmap.Canvas()->TextWidth(StripHotkey(Caption()));
}

// ---- TSSPanel ----

TSSPanel::TSSPanel(TComponent* AOwner) : TOcx3DControl(AOwner) {
    FControlStyle |= csAcceptsControls;
    FWidth = 185;
    FHeight = 41;
}

void TSSPanel::SetBevelOuter(int Value) {
    if (FBevelOuter == Value) return;
    FBevelOuter = Value;
    // The style decides whether AdjustClientRect keeps a pixel free, so the children are laid out
    // again.
    Realign();
    Invalidate();
}

void TSSPanel::AdjustClientRect(TRect& Rect) {
    if (FBevelOuter == 1 || FBevelOuter == 2) Rect = {Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1};
}

void TSSPanel::Paint() {
    TCanvas& C = *Canvas();
    TRect R = ClientRect();
    // The bevel comes first because it shrinks R to the area that the fill and the caption may
    // use.
    OcxBevel(C, R, FBevelOuter, 1);
    C.Brush()->SetColor(FColor);
    C.FillRect(R);
    OcxCentredText(C, R, Caption());
}
