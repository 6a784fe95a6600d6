// The MDI buttons of a full-size menu-bar toolbar: minimise, restore and close of the host
// form's maximised MDI child, drawn at the toolbar's end, tracked by the mouse and acted on.
// While they are on, the host form's window procedure is hooked so the toolbar repaints when
// the form moves or changes size.
#include "toolbars/StyToolBar.h"

#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyToolBarButtonAppearance.h"
#include "toolbars/StyToolBarDraw.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Form.h"
#include "ui/Graphics.h"

#include <algorithm>

namespace {

// Side of each square button, in pixels.
constexpr int MDIButtonSize = 18;

// The one hooked host form: the toolbar that hooked it, its window and the procedure that was
// in front before.
struct THookedMDIForm {
    // Null while no form is hooked.
    TStyCustomToolBar* ToolBar = nullptr;
    HWND Wnd = 0;
    TWndProc Saved;
};

// A single record shared by all toolbars, created on first use.
THookedMDIForm& Hooked() {
    static THookedMDIForm H;
    return H;
}

bool HasIcon(TCustomForm* Child, TBorderIcon Icon) { return Child && (Child->BorderIcons() & BorderIconBit(Icon)); }

}  // namespace

TStyCustomToolBar* TStyCustomToolBar::MDIButtonsToolBar() { return Hooked().ToolBar; }

// Climbs the parent chain from the dock panel, or from the last panel when there is none now, or
// else from the toolbar's own parent, and returns the first form met.
TCustomForm* TStyCustomToolBar::GetHostForm() const {
    TControl* Start = FDockPanel ? static_cast<TControl*>(FDockPanel)
                      : FLastDockPanel ? static_cast<TControl*>(FLastDockPanel)
                                       : static_cast<TControl*>(Parent());
    for (TControl* C = Start; C; C = C->Parent())
        if (auto* Form = dynamic_cast<TCustomForm*>(C)) return Form;
    return nullptr;
}

// While loading or designing, only the value is stored. Otherwise switching on needs a full-size
// toolbar with a menu and a host form; if one of these is lacking, the property falls back to
// false.
void TStyCustomToolBar::SetAutoMDIButtons(bool Value) {
    if (Value == FAutoMDIButtons) return;
    FAutoMDIButtons = Value;
    if (IsLoading() || HasState(csDesigning)) return;
    if (Value && FFullSize && FMenu) {
        TCustomForm* Host = GetHostForm();
        if (!Host) {
            FAutoMDIButtons = false;
            return;
        }
        THookedMDIForm& H = Hooked();
        if (H.ToolBar && H.Wnd == Host->Handle()) return;
        // One form is hooked at a time: another one gets its own procedure back first.
        if (H.ToolBar) H.ToolBar->UnhookMDIForm();
        // H refers to the shared record, which the unhook above has just emptied, so it is filled
        // only now.
        H.ToolBar = this;
        H.Wnd = Host->Handle();
        FActiveMDIChild = nullptr;
        // SubclassWindow hands back the procedure that was in front, which MDIFormWndProc calls
        // for each message and UnhookMDIForm puts back.
        H.Saved = SubclassWindow(H.Wnd, [](TMessage& Message) { MDIFormWndProc(Message); });
        return;
    }
    UnhookMDIForm();
    FAutoMDIButtons = false;
}

void TStyCustomToolBar::UnhookMDIForm() {
    THookedMDIForm& H = Hooked();
    // Only the toolbar that set the hook may remove it; for the others this call does nothing.
    if (H.ToolBar != this) return;
    const HWND Wnd = H.Wnd;
    // The saved procedure is moved out before the record is cleared, or it would be lost with it.
    TWndProc Saved = std::move(H.Saved);
    H = {};
    FActiveMDIChild = nullptr;
    // The form's window may already be gone, and then there is nothing to restore.
    if (IsWindow(Wnd)) {
        SetWindowRgn(Wnd, 0, 1);
        if (Saved) SubclassWindow(Wnd, std::move(Saved));
    }
    if (!HasState(csDestroying)) Invalidate();
}

void TStyCustomToolBar::MDIFormWndProc(TMessage& Message) {
    THookedMDIForm& H = Hooked();
    // The repaint is requested before the message is passed on, because the record may be empty
    // afterwards.
    if (Message.Msg == WM_WINDOWPOSCHANGED && H.ToolBar) H.ToolBar->Invalidate();
    // The procedure may unhook itself: the one to call is taken first.
    const TWndProc Next = H.Saved;
    if (Next) Next(Message);
}

// Asks the MDI client window for its active child on each call and stores the answer in
// FActiveMDIChild. Methods that read the field rely on a call to this one just before; it is null
// without an MDI host form or an active child.
TCustomForm* TStyCustomToolBar::ActiveMDIChild() {
    FActiveMDIChild = nullptr;
    TCustomForm* Host = GetHostForm();
    if (Host && Host->FormStyle() == fsMDIForm && Host->ClientHandle())
        FActiveMDIChild = dynamic_cast<TCustomForm*>(
            FindControl(static_cast<HWND>(SendMessage(Host->ClientHandle(), WM_MDIGETACTIVE))));
    return FActiveMDIChild;
}

TRect TStyCustomToolBar::GetMDICloseRect() {
    TCustomForm* Child = ActiveMDIChild();
    // Without a system menu on the child there is no close button, and since the other two
    // rectangles are derived from this one, they are empty as well.
    if (!HasIcon(Child, biSystemMenu)) return {0, 0, 0, 0};
    const int Handle = FShowOptionIndicator && !FFullSize ? FRightHandleLength : 0;
    if (IsHorizontal()) {
        // The 21 is the button's 18 pixels plus a gap of 3. A toolbar 400 wide and 26 high without
        // an option handle gives left 379 and top 4; on a low toolbar the top stays at 2 or more.
        const int L = Width() - 21 - Handle, T = std::max(2, (Height() - MDIButtonSize) / 2);
        return {L, T, L + MDIButtonSize, T + MDIButtonSize};
    }
    const int T = Height() - 21 - Handle, L = std::max(2, (Width() - MDIButtonSize) / 2);
    return {L, T, L + MDIButtonSize, T + MDIButtonSize};
}

// Steps one button away from the toolbar's end, leaving one pixel between. From a close button at
// 379 the restore button spans 360 to 378 and the minimise button 341 to 359. An empty rectangle
// stays empty.
TRect TStyCustomToolBar::NextMDIRect(TRect R) const {
    if (R.IsEmpty() || FToolBarState == tsFloating) return {0, 0, 0, 0};
    if (IsHorizontal()) {
        R.Right = R.Left - 1;
        R.Left = R.Right - MDIButtonSize;
    } else {
        R.Bottom = R.Top - 1;
        R.Top = R.Bottom - MDIButtonSize;
    }
    return R;
}

TRect TStyCustomToolBar::GetMDIRestoreRect() { return NextMDIRect(GetMDICloseRect()); }

TRect TStyCustomToolBar::GetMDIMinimizeRect() { return NextMDIRect(GetMDIRestoreRect()); }

bool TStyCustomToolBar::PtInMDIClose(int X, int Y) { return GetMDICloseRect().Contains({X, Y}); }

bool TStyCustomToolBar::PtInMDIRestore(int X, int Y) {
    // The rectangle must be computed first, since that refreshes FActiveMDIChild for the icon
    // test. A button whose icon the child lacks keeps its place but cannot be hit.
    return GetMDIRestoreRect().Contains({X, Y}) && HasIcon(FActiveMDIChild, biMaximize);
}

bool TStyCustomToolBar::PtInMDIMinimize(int X, int Y) {
    return GetMDIMinimizeRect().Contains({X, Y}) && HasIcon(FActiveMDIChild, biMinimize);
}

// Refreshes FActiveMDIChild even when the answer is false; when it is true, the field is not null.
bool TStyCustomToolBar::MDIButtonsActive() {
    TCustomForm* Child = ActiveMDIChild();
    return FAutoMDIButtons && Child && Child->WindowState() == wsMaximized && FToolBarState != tsFloating;
}

void TStyCustomToolBar::PaintMDIButtons() {
    // Remembers whether this paint shows the buttons; MDIActionAllowed requires it, so no action
    // runs for buttons that were not drawn.
    FMDIButtonsShown = MDIButtonsActive();
    if (!FMDIButtonsShown) return;
    TCanvas* C = Canvas();
    const TButtonAppearance* A = FCurrentStyler->ButtonAppearance();
    const bool H = IsHorizontal();
    auto Face = [&](const TRect& R, bool Down, bool Hot) {
        // A button at rest gets no face, and a pressed one uses the down colours even if it is
        // also hot. Two colours give a gradient, the first alone a flat fill.
        if (!Down && !Hot) return;
        const TColor From = Down ? A->ColorDown() : A->ColorHot(), To = Down ? A->ColorDownTo() : A->ColorHotTo();
        const TColor Border = Down ? A->BorderDownColor() : A->BorderHotColor();
        const bool Across = (Down ? A->GradientDirectionDown() : A->GradientDirectionHot()) == StyToolBar::gdHorizontal;
        if (From != clNone && To != clNone) {
            DrawBarGradient(C, From, To, 40, R, Across);
        } else if (From != clNone) {
            C->Pen()->SetColor(From);
            C->Brush()->SetColor(From);
            C->Rectangle(R);
        }
        if (Border == clNone) return;
        C->Pen()->SetColor(Border);
        C->Brush()->SetStyle(bsClear);
        C->Rectangle(R);
    };
    TCustomForm* Child = FActiveMDIChild;

    const TRect Close = GetMDICloseRect();
    Face(Close, FMDICloseDown, FMDICloseHot);
    // Centres an 8 by 8 cross, which starts 5 pixels into an 18 pixel button. Each diagonal is
    // drawn twice, slightly shifted, to make it thicker.
    int A8 = Close.Left + (Close.Width() - 8) / 2, B8 = Close.Top + (Close.Height() - 8) / 2;
    C->Pen()->SetColor(clBlack);
    Stroke(C, A8, B8 + 7, A8 + 8, B8);
    Stroke(C, A8 + 1, B8 + 7, A8 + 7, B8);
    Stroke(C, A8, B8 + 1, A8 + 8, B8 + 8);
    Stroke(C, A8 + 1, B8 + 1, A8 + 7, B8 + 8);

    const TRect Restore = GetMDIRestoreRect();
    Face(Restore, FMDIRestoreDown, FMDIRestoreHot);
    A8 = Restore.Left + (Restore.Width() - 8) / 2;
    B8 = Restore.Top + (Restore.Height() - 8) / 2;
    // Gray marks a button that the hit test refuses.
    C->Pen()->SetColor(HasIcon(Child, biMaximize) ? clBlack : clGray);
    if (H) {
        Stroke(C, A8 + 2, B8, A8 + 8, B8);
        Stroke(C, A8 + 2, B8 + 1, A8 + 8, B8 + 1);
        Stroke(C, A8 + 8, B8, A8 + 8, B8 + 6);
        Stroke(C, A8, B8 + 3, A8 + 7, B8 + 3);
        Stroke(C, A8, B8 + 4, A8 + 7, B8 + 4);
        C->Polyline({{A8, B8 + 4}, {A8, B8 + 8}, {A8 + 6, B8 + 8}, {A8 + 6, B8 + 4}});
    } else {
        // On a vertical toolbar the two overlapping frames are turned on their side and measured
        // from the right edge.
        const int R = Restore.Right;
        Stroke(C, R - 5, B8 + 2, R - 5, B8 + 8);
        Stroke(C, R - 6, B8 + 2, R - 6, B8 + 8);
        Stroke(C, R - 5, B8 + 8, R - 11, B8 + 8);
        Stroke(C, R - 8, B8, R - 8, B8 + 7);
        Stroke(C, R - 9, B8, R - 9, B8 + 7);
        C->Polyline({{R - 9, B8}, {R - 13, B8}, {R - 13, B8 + 6}, {R - 9, B8 + 6}});
    }

    const TRect Minimize = GetMDIMinimizeRect();
    Face(Minimize, FMDIMinimizeDown, FMDIMinimizeHot);
    C->Pen()->SetColor(HasIcon(Child, biMinimize) ? clBlack : clGray);
    if (H) {
        const int X = Minimize.Left + (Minimize.Width() - 6) / 2, Y = Minimize.Bottom - 6;
        Stroke(C, X, Y, X + 6, Y);
        Stroke(C, X, Y + 1, X + 6, Y + 1);
    } else {
        // The minimise bar is turned too: it stands upright near the left edge instead of lying
        // near the bottom.
        const int X = Minimize.Left + 5, Y = Minimize.Top + (Minimize.Height() - 6) / 2;
        Stroke(C, X, Y, X, Y + 6);
        Stroke(C, X + 1, Y, X + 1, Y + 6);
    }
}

// MDIButtonsActive runs first and refreshes FActiveMDIChild, so the callers may use the child
// without a null test of their own.
bool TStyCustomToolBar::MDIActionAllowed() { return MDIButtonsActive() && FMDIButtonsShown; }

void TStyCustomToolBar::MDIClose() {
    if (MDIActionAllowed()) FActiveMDIChild->Close();
}

void TStyCustomToolBar::MDIRestore() {
    if (MDIActionAllowed() && HasIcon(FActiveMDIChild, biMaximize)) FActiveMDIChild->SetWindowState(wsNormal);
}

void TStyCustomToolBar::MDIMinimize() {
    if (MDIActionAllowed() && HasIcon(FActiveMDIChild, biMinimize)) FActiveMDIChild->SetWindowState(wsMinimized);
}

// ---- The mouse over the buttons ----

void TStyCustomToolBar::MDIMouseDown(int X, int Y) {
    if (!FAutoMDIButtons) return;
    FMDICloseDown = PtInMDIClose(X, Y);
    FMDIRestoreDown = PtInMDIRestore(X, Y);
    FMDIMinimizeDown = PtInMDIMinimize(X, Y);
    if (FMDICloseDown || FMDIRestoreDown || FMDIMinimizeDown) Invalidate();
}

void TStyCustomToolBar::MDIMouseMove(int X, int Y) {
    if (!FAutoMDIButtons) return;
    const bool Close = PtInMDIClose(X, Y), Restore = PtInMDIRestore(X, Y), Minimize = PtInMDIMinimize(X, Y);
    // Repaints only when the pointer enters or leaves a button, not on every move.
    if (Close == FMDICloseHot && Restore == FMDIRestoreHot && Minimize == FMDIMinimizeHot) return;
    FMDICloseHot = Close;
    FMDIRestoreHot = Restore;
    FMDIMinimizeHot = Minimize;
    Invalidate();
}

void TStyCustomToolBar::MDIMouseUp(int X, int Y) {
    if (!FAutoMDIButtons) return;
    // A click counts only if press and release fall on the same button. The results are taken
    // before MDIMouseLeave clears the pressed flags.
    const bool Close = FMDICloseDown && PtInMDIClose(X, Y), Restore = FMDIRestoreDown && PtInMDIRestore(X, Y),
               Minimize = FMDIMinimizeDown && PtInMDIMinimize(X, Y);
    MDIMouseLeave();
    // The action comes last, after the flags are reset, because it may close the child or change
    // its window state.
    if (Close) MDIClose();
    else if (Restore) MDIRestore();
    else if (Minimize) MDIMinimize();
}

void TStyCustomToolBar::MDIMouseLeave() {
    // Nothing lit or pressed means nothing to clear, which saves a repaint.
    if (!(FMDICloseDown || FMDICloseHot || FMDIRestoreDown || FMDIRestoreHot || FMDIMinimizeDown || FMDIMinimizeHot))
        return;
    FMDICloseDown = FMDICloseHot = FMDIRestoreDown = FMDIRestoreHot = FMDIMinimizeDown = FMDIMinimizeHot = false;
    Invalidate();
}
