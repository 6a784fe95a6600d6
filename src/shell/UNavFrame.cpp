// The group and frame controls of UNavFrame.h.
#include "shell/UNavFrame.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/WindowSurface.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsObjects.h"

using namespace UNavFrame;

namespace UNavFrameImpl {

// The height of "0" in Font, measured on a screen-compatible DC.
int ZeroHeight(TFont* Font) {
    // DC is declared before FontSelected and so outlives it: the selection ends while the DC still
    // exists.
    const TMemoryDCOwner DC(CreateCompatibleDC(0));
    const TObjectSelection FontSelected(DC, Font->Handle());
    TSize Size{};
    GetTextExtentPoint32(DC, "0", &Size);
    return Size.cy;
}

// The rectangle less one at the right and bottom: the last pixels inside.
TRect LastPixels(const TRect& R) { return {R.Left, R.Top, R.Right - 1, R.Bottom - 1}; }

} // namespace UNavFrameImpl

using namespace UNavFrameImpl;

// ---- TNavCustomGroup ----

TNavCustomGroup::TNavCustomGroup(TComponent* AOwner) : TNavFrameAppearance(AOwner) {
    FFrameStyle = navfsGroup;
    FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    FWidth = 64;
    FHeight = 48;
}

void TNavCustomGroup::CreateParams(TCreateParams& Params) {
    TNavFrameAppearance::CreateParams(Params);
    // With these class styles Windows would repaint the whole client area at every change of size.
    Params.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
    // Lets the Tab key of dialog navigation reach the controls inside the group.
    Params.ExStyle |= WS_EX_CONTROLPARENT;
}

void TNavCustomGroup::SetFrameStyle(TNavFrameStyle Value) {
    if (FFrameStyle == Value) return;
    FFrameStyle = Value;
    // Set before the window is made again, so that the WM_NCCALCSIZE of the new window finds it
    // and repaints even without a caption.
    FFrameChanged = true;
    RecreateWnd();
}

void TNavCustomGroup::CalcClientRect(TRect& Rect) {
    if (FFrameStyle == navfsGroup) {
        // For a 100 by 60 window at 0,0 the client area is 2,2 to 98,58 without a caption; with
        // one and a text height of 13 it starts at 2,13.
        const int Top = GetText().empty() ? 2 : ZeroHeight(Font());
        Rect = {Rect.Left + 2, Rect.Top + Top, Rect.Right - 2, Rect.Bottom - 2};
    } else {
        Rect = FrameInnerRect(FFrameStyle, Rect);
    }
}

void TNavCustomGroup::FrameChanged() {
    // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE although neither size nor position
    // changes, which leads back to CalcClientRect. Without a handle there is nothing to update, as
    // creating the window calculates the frame anyway.
    if (HandleAllocated())
        SetWindowPos(Handle(), 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TNavCustomGroup::WndProc(TMessage& Message) {
    TNavFrameAppearance::WndProc(Message);
    if (Message.Msg == WM_NCCALCSIZE) {
        // LParam points to a rectangle or to a structure that begins with one, depending on
        // WParam, so the cast fits both. The base class has run already, and CalcClientRect works
        // on the rectangle it left.
        CalcClientRect(*reinterpret_cast<TRect*>(Message.LParam));
        // The caption's frame (or a new style) needs the whole window painted again.
        if (!GetText().empty() || FFrameChanged) {
            FFrameChanged = false;
            Invalidate();
        }
    } else if (Message.Msg == WM_NCPAINT) {
        PaintNonClient();
    }
}

void TNavCustomGroup::PaintNonClient() {
    const HWND Wnd = Handle();
    const TWindowDCOwner DC(Wnd, GetWindowDC(Wnd));
    TRect Window;
    GetWindowRect(Wnd, Window);
    TPoint Origin{0, 0};
    ::ClientToScreen(Wnd, Origin);
    // A window DC counts from the window's corner, not the client's. With the window at 100,100
    // and the client corner at 102,113 on the screen, the origin becomes 2,13.
    Origin = {Origin.X - Window.Left, Origin.Y - Window.Top};
    const TRect Client = ClientRect();
    // Keeps the frame drawing out of the client area, which Paint and the child controls fill.
    ExcludeClipRect(DC, Origin.X, Origin.Y, Origin.X + Client.Width(), Origin.Y + Client.Height());
    TCanvas WindowCanvas;
    WindowCanvas.SetHandle(DC);
    WindowCanvas.SetFont(Font());
    PaintFrame(&WindowCanvas, {0, 0, Window.Width(), Window.Height()});
    // Takes the DC off the canvas, since DC owns it and releases it when the method ends.
    WindowCanvas.SetHandle(0);
}

void TNavCustomGroup::PaintFrame(TCanvas* Canvas, const TRect& Rect) {
    Canvas->Brush()->SetColor(FColor);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->SetFont(Font());
    // The drawing routines take the last pixels inside, so a 64 by 48 window passes 63 and 47 as
    // right and bottom.
    DrawFrameStyle(Canvas, FFrameStyle, LastPixels(Rect), GetText(), FEnabled, FColor);
}

void TNavCustomGroup::Paint() {
    TCanvas* C = Canvas();
    C->SetFont(Font());
    if (FColor != clNone) {
        C->Brush()->SetColor(FColor);
        C->Brush()->SetStyle(bsSolid);
    }
    // The group style is left out because PaintFrame has already drawn its caption as part of the
    // frame.
    if (FDefaultDrawing && FFrameStyle != navfsGroup)
        DrawCaptionText(C, ClientRect(), GetText(), FAlignment, FFrameSpace);
    if (OnPaint) OnPaint(this, C);
}

void TNavCustomGroup::SetChildrenEnabled(bool Value) {
    // Overwrites the state of each direct child, whatever it was before.
    for (int I = 0; I < ControlCount(); ++I) Controls(I)->SetEnabled(Value);
}

void TNavCustomGroup::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_ERASEBKGND:
            if (FDefaultDrawing)
                TNavFrameAppearance::Dispatch(Message);
            else
                Message.Result = 1;
            break;
        case CM_ENABLEDCHANGED:
        case CM_TEXTCHANGED:
        case CM_COLORCHANGED:
        case CM_FONTCHANGED:
            TNavFrameAppearance::Dispatch(Message);  // repaints
            if (Message.Msg == CM_ENABLEDCHANGED) SetChildrenEnabled(FEnabled);
            // The group frame's caption decides the size of the frame and is drawn on it.
            if (FFrameStyle == navfsGroup) FrameChanged();
            break;
        default: TNavFrameAppearance::Dispatch(Message);
    }
}

// ---- TNavCustomFrame ----

TNavCustomFrame::TNavCustomFrame(TComponent* AOwner) : TNavFrameAppearance(AOwner) {
    FFrameStyle = navfsLowered;
    FControlStyle |= csOpaque | csClickEvents | csDoubleClicks;
    FWidth = 64;
    FHeight = 48;
}

void TNavCustomFrame::SetFrameStyle(TNavFrameStyle Value) {
    FFrameStyle = Value;
    // This control has no window of its own, so a repaint is enough where TNavCustomGroup has to
    // make its window again.
    Invalidate();
}

void TNavCustomFrame::Paint() {
    TCanvas* C = Canvas();
    if (FColor != clNone) {
        C->Brush()->SetColor(FColor);
        C->Brush()->SetStyle(bsSolid);
        if (FDefaultDrawing) C->FillRect(ClientRect());
    }
    C->Brush()->SetStyle(bsClear);
    // Both the frame and the caption below use this reduced rectangle, while the background fill
    // above takes the full client rectangle.
    const TRect R = LastPixels(ClientRect());
    C->SetFont(Font());
    DrawFrameStyle(C, FFrameStyle, R, GetText(), FEnabled, FColor);
    if (FFrameStyle == navfsGroup) return;
    if (FDefaultDrawing) DrawCaptionText(C, R, GetText(), FAlignment, FFrameSpace);
    if (OnPaint) OnPaint(this, C);
}

void TNavCustomFrame::InvalidateInner() {
    if (!FParent || !FParent->HandleAllocated()) return;
    // Starts from BoundsRect, not ClientRect, because the area is invalidated in the parent's
    // window and needs the parent's coordinates.
    const TRect Inner = FrameInnerRect(FFrameStyle, BoundsRect());
    InvalidateRect(FParent->Handle(), &Inner, 0);
}

void TNavCustomFrame::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case CM_TEXTCHANGED:
        case CM_COLORCHANGED:
        // Handled without the base class, so that a new caption, colour or font repaints just the
        // inside and leaves the frame lines alone.
        case CM_FONTCHANGED: InvalidateInner(); break;
        default: TNavFrameAppearance::Dispatch(Message);
    }
}
