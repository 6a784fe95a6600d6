/*
 * Places and paints a small hint window that straddles one edge of a control. PlaceAt works from
 * rectangles alone, so it needs no window; CreateParams, Dispatch and Paint together replace the
 * inherited border, erasing and drawing.
 */
#include "styled/StyGlowShortCutHint.h"

#include "platform/gdiplus/GdipColors.h"
#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "styled/StyTabDraw.h"
#include "ui/Graphics.h"

namespace StyGlowButton {

using GdipColors::RGBToColor;

// Half the window overlaps the control: a 20 x 16 window with shpTop on a control at Left 100,
// Right 200, Top 50 goes to (140, 42).
TPoint TShortCutHintWindow::PlaceAt(const TRect& Control, TSize Size, TShortCutHintPos Pos) {
    const int MidX = Control.Left + (Control.Width() - Size.cx) / 2;
    const int MidY = Control.Top + (Control.Height() - Size.cy) / 2;
    switch (Pos) {
    case shpLeft: return TPoint(Control.Left - Size.cx / 2, MidY);
    case shpRight: return TPoint(Control.Right - Size.cx / 2, MidY);
    case shpBottom: return TPoint(MidX, Control.Bottom - Size.cy / 2);
    case shpTop: break;
    }
    return TPoint(MidX, Control.Top - Size.cy / 2);
}

void TShortCutHintWindow::CreateParams(TCreateParams& Params) {
    THintWindow::CreateParams(Params);
    Params.Style &= ~WS_BORDER;
}

void TShortCutHintWindow::Paint() {
    TCanvas* C = Canvas();
    const TRect R = ClientRect();
    StyPages::DrawGradient(C, clWhite, RGBToColor(0xC0C0C0), false, R, 32);
    C->Font()->Assign(Font());
    SetBkMode(C->Handle(), TRANSPARENT);
    TRect Text = R;
    DrawText(C->Handle(), Caption(), &Text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    C->Pen()->SetColor(RGBToColor(0x808080));
    // With a clear brush RoundRect draws the outline alone; a solid one would fill over the text.
    C->Brush()->SetStyle(bsClear);
    C->RoundRect(R.Left, R.Top, R.Right, R.Bottom, 3, 3);
    C->Brush()->SetStyle(bsSolid);
}

void TShortCutHintWindow::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_ERASEBKGND) {
        // 1 reports the background as erased; Paint covers the client area itself, so erasing
        // first would only flicker.
        Message.Result = 1;
        return;
    }
    THintWindow::Dispatch(Message);
}

}  // namespace StyGlowButton
