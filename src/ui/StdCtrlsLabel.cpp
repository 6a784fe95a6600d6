/*
 * Measures and paints a text caption without a window of its own, and passes the keyboard focus to
 * a linked control when the caption's accelerator is pressed. Measuring and painting share
 * LabelDrawText and TextFlags, so the size found by CanAutoSize matches what Paint draws. Setters
 * that can alter the text's extent go through Changed, which resizes and repaints; those that only
 * shift the text or change the background just repaint.
 */
#include "ui/StdCtrlsLabel.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "ui/GraphicsCanvas.h"
#include "ui/WinControl.h"

namespace StdCtrlsLabelImpl {

// Draws (or, with DT_CALCRECT, measures) Text with Font on DC.
void LabelDrawText(HDC DC, TFont* Font, const std::string& Text, TRect& Rect, UINT Flags) {
    // The previous font is selected back at the end, so the label's font is not left selected in a
    // DC that others use or that is about to be deleted.
    const HGDIOBJ Old = SelectObject(DC, Font->Handle());
    SetTextColor(DC, ColorToRGB(Font->Color()));
    SetBkMode(DC, TRANSPARENT);
    // An empty caption still takes one line's height.
    DrawText(DC, Text.empty() && (Flags & DT_CALCRECT) ? std::string_view(" ") : std::string_view(Text), &Rect, Flags);
    SelectObject(DC, Old);
}

}  // namespace StdCtrlsLabelImpl

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle |= csOpaque | csReplicatable;
    FWidth = 65;
    FHeight = 17;
    FAutoSize = true;
}

UINT TCustomLabel::TextFlags() const {
    UINT Flags = DT_EXPANDTABS;
    if (FWordWrap) Flags |= DT_WORDBREAK;
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    if (FAlignment == taCenter) Flags |= DT_CENTER;
    else if (FAlignment == taRightJustify) Flags |= DT_RIGHT;
    return Flags;
}

void TCustomLabel::Changed() {
    AdjustSize();
    Invalidate();
}

void TCustomLabel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    Changed();
}

void TCustomLabel::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    // csOpaque is set exactly while Paint fills the whole client area; the constructor starts with
    // both on that footing.
    if (Value) FControlStyle &= ~csOpaque; else FControlStyle |= csOpaque;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
    if (FShowAccelChar == Value) return;
    FShowAccelChar = Value;
    Changed();
}

// The free notification lets Notification clear the pointer when the linked control is destroyed
// first. It is withdrawn from the old control before the new one is registered.
void TCustomLabel::SetFocusControl(TWinControl* Value) {
    if (FFocusControl == Value) return;
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::SetTextValue(const std::string& Value) {
    // The text must be stored before Changed runs, because CanAutoSize measures what GetText
    // returns.
    TGraphicControl::SetTextValue(Value);
    Changed();
}

bool TCustomLabel::CanAutoSize(int& NewWidth, int& NewHeight) {
    // With word wrap the current width is fixed and only the height follows the text; without it
    // the rectangle starts at zero width and DT_CALCRECT widens it to the longest line.
    TRect R{0, 0, FWordWrap ? FWidth : 0, 0};
    StdCtrlsLabelImpl::LabelDrawText(TMemoryDCOwner(CreateCompatibleDC(0)), Font(), GetText(), R,
                                     TextFlags() | DT_CALCRECT);
    if (!FWordWrap) NewWidth = R.Width();
    NewHeight = R.Height();
    return true;
}

void TCustomLabel::Paint() {
    TCanvas& C = *Canvas();
    TRect Client = ClientRect();
    if (!FTransparent) {
        C.Brush()->SetColor(FColor);
        C.Brush()->SetStyle(bsSolid);
        C.FillRect(Client);
    }
    const std::string Text = GetText();
    TRect R = Client;
    // The text is measured at the client width to find the spare height. With a client height of
    // 40 and a text height of 16, Free is 24: tlBottom moves the top down by 24, tlCenter by 12.
    if (FLayout != tlTop) {
        TRect Calc{0, 0, Client.Width(), 0};
        StdCtrlsLabelImpl::LabelDrawText(C.Handle(), C.Font(), Text, Calc, TextFlags() | DT_CALCRECT);
        const int Free = Client.Height() - Calc.Height();
        R.Top += FLayout == tlBottom ? Free : Free / 2;
    }
    UINT Flags = TextFlags();
    if (!FEnabled) C.Font()->SetColor(clGrayText);
    StdCtrlsLabelImpl::LabelDrawText(C.Handle(), C.Font(), Text, R, Flags);
}

void TCustomLabel::Dispatch(TMessage& Message) {
    // The character is consumed only if the linked control can take the focus now; otherwise the
    // message goes on to the base class with its result untouched.
    if (Message.Msg == CM_DIALOGCHAR && FShowAccelChar && FFocusControl && FEnabled &&
        IsAccel(static_cast<WORD>(Message.WParam), GetText()) && FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        Message.Result = 1;
        return;
    }
    TGraphicControl::Dispatch(Message);
}
