/*
 * Shows a hint in a borderless popup that takes neither focus nor mouse clicks. CalcHintRect
 * measures the text and ActivateHint places and shows the window; Paint must wrap the text as it
 * was measured, so both use the same DrawText flags. FVisible records whether the hint is up.
 */
#include "ui/HintWindow.h"

#include "platform/win/Gdi.h"
#include "ui/GraphicsCanvas.h"

THintWindowClass HintWindowClass = [](TComponent* AOwner) { return new THintWindow(AOwner); };

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    FColor = clInfoBk;
    FParentColor = false;
    FVisible = false;
    Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // Assigned, not added, so the styles the base class chose for a child control are dropped.
    Params.Style = WS_POPUP;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
}

void THintWindow::ActivateHint(TRect Rect, const std::string& AHint) {
    SetCaption(AHint);
    SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    // SetWindowPos needs a window handle, so this comes first.
    HandleNeeded();
    SetWindowPos(FHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    FVisible = true;
    Invalidate();
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint, void*) {
    TRect R = Rect(0, 0, MaxWidth, 0);
    Canvas()->Font()->Assign(Font());
    DrawText(Canvas()->Handle(), AHint, &R, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    // Paint insets the text by 2 on each side: text 100 wide gives a window 106 wide and 102 to
    // draw in, so lines break as measured.
    R.Right += 6;
    R.Bottom += 2;
    return R;
}

// Only hides the window; FHandle is kept for the next ActivateHint.
void THintWindow::ReleaseHandle() {
    if (!FVisible) return;
    FVisible = false;
    if (FHandle) ShowWindow(FHandle, SW_HIDE);
}

void THintWindow::Paint() {
    TRect R = ClientRect();
    Canvas()->Brush()->SetColor(FColor);
    Canvas()->FillRect(R);
    Canvas()->Brush()->SetColor(clWindowFrame);
    Canvas()->FrameRect(R);
    R = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    Canvas()->Brush()->SetStyle(bsClear);
    DrawText(Canvas()->Handle(), FText, &R, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

void THintWindow::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        // Mouse messages go on to the window beneath the hint.
        case WM_NCHITTEST: Message.Result = HTTRANSPARENT; break;
        case CM_TEXTCHANGED:
            Invalidate();
            TCustomControl::Dispatch(Message);
            break;
        default: TCustomControl::Dispatch(Message);
    }
}
