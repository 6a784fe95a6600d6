/*
 * Paints the framed panel of a drop-down and runs the window around it. Losing activation starts a
 * one-millisecond timer instead of hiding at once, so the window disappears from a later message
 * and not in the middle of the activation change. Gaining activation hands the focus to the panel
 * and redraws the owner's top-level caption as active. The window's size comes from the panel, so
 * the panel has to be laid out before UpdateSize.
 */
#include "toolbars/StyToolBarOption.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarDraw.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Timer.h"

namespace {

constexpr int SizeCorner = 10;

}  // namespace

// ---- TOptionSelectorPanel ----

TOptionSelectorPanel::TOptionSelectorPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
    SetBevelOuter(bvNone);
    SetBevelWidth(1);
    SetColor(0x00F7F8F9);
}

void TOptionSelectorPanel::Paint() {
    TCustomPanel::Paint();
    TCanvas* C = Canvas();
    if (FColorTo != clNone)
        DrawBarGradient(C, Color(), FColorTo, OptionGradientSteps, TRect(0, 0, Width(), Height()),
                        FGradientDirection == StyToolBar::gdHorizontal);
    C->Brush()->SetStyle(bsClear);
    C->Pen()->SetColor(FWindowBorderColor);
    const int W = Width(), H = Height();
    C->MoveTo(0, 0);
    C->LineTo(0, H);
    C->MoveTo(0, 0);
    C->LineTo(W - 1, 0);
    C->MoveTo(0, H - 1);
    C->LineTo(W - 1, H - 1);
    // A line leaves out its end point, so this one runs up to -1 to colour row 0 as well.
    C->MoveTo(W - 1, H);
    C->LineTo(W - 1, -1);
}

// ---- TDropDownWindow ----

TDropDownWindow::TDropDownWindow(TComponent* AOwner) : TCustomForm(AOwner), FHideTimer(new TTimer(this)) {
    FHideTimer->SetEnabled(false);
    FHideTimer->SetInterval(1);
    FHideTimer->OnTimer = [this](TObject*) { HideTimerTick(); };
}

void TDropDownWindow::HideTimerTick() {
    SetVisible(false);
    // One tick is enough; the timer stays off until the next loss of activation.
    FHideTimer->SetEnabled(false);
}

void TDropDownWindow::KeepCaptionActive(TWinControl* Control) {
    if (const HWND Top = GetAncestorTopLevel(Control->Handle())) SendMessage(Top, WM_NCACTIVATE, 1, 0);
}

void TDropDownWindow::FitTo(TCustomControl* Panel, int PanelHeight) {
    SetHeight(PanelHeight);
    SetWidth(Panel->Width());
}

void TDropDownWindow::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_ACTIVATE:
            if (LOWORD(Message.WParam) != WA_INACTIVE) Activated();
            else if (HideOnDeActivate && MayHideOnDeactivation()) FHideTimer->SetEnabled(true);
            break;
        case WM_NCHITTEST: {
            TPoint P(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
            P = ScreenToClient(P);
            // In a 200 by 100 window the corner starts at x 191 and y 91.
            Message.Result = P.X > Width() - SizeCorner && P.Y > Height() - SizeCorner ? HTBOTTOMRIGHT : HTNOWHERE;
            break;
        }
        default: TCustomForm::Dispatch(Message);
    }
}

// ---- TOptionSelectorWindow ----

TOptionSelectorWindow::TOptionSelectorWindow(TComponent* AOwner) : TDropDownWindow(AOwner) {}

void TOptionSelectorWindow::UpdateSize() {
    if (FOptionsPanel) FitTo(FOptionsPanel, FOptionsPanel->GetPanelHeight());
}

void TOptionSelectorWindow::Activated() {
    if (!FOptionsPanel || !Visible()) return;
    ::SetFocus(FOptionsPanel->Handle());
    if (auto* Owner = dynamic_cast<TWinControl*>(this->Owner())) KeepCaptionActive(Owner);
}

void TOptionSelectorWindow::DoHide() {
    // OnHide comes first, so the toolbar rearranges its controls while the panel still has its
    // items.
    TDropDownWindow::DoHide();
    if (FOptionsPanel) FOptionsPanel->ClearItems();
}

void TOptionSelectorWindow::Notification(TComponent* AComponent, TOperation Operation) {
    TDropDownWindow::Notification(AComponent, Operation);
    // The panel can be freed before the window, and the other methods test this pointer before
    // using it.
    if (Operation == opRemove && AComponent == FOptionsPanel) FOptionsPanel = nullptr;
}
