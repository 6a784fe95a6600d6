// Dragging a toolbar: along and between the rows of its dock panel, out into a floating window
// and onto a dock panel again. The drag runs on the mouse capture: the press starts it, each
// mouse move while it runs moves the toolbar, and the left button's release or the loss of the
// capture ends it.
#include "platform/win/Input.h"
#include "platform/win/ScreenArea.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyGradientBackground.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarFloat.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Screen.h"

namespace {

// How far past its panel's edge the mouse must go before the toolbar floats.
constexpr int EscapeDistance = 26;
// How far a dock target reaches into its form beyond the panel.
constexpr int TargetMargin = 15;
// The window timer of a floating toolbar.
constexpr uintptr_t VisibilityTimer = 500;
constexpr UINT VisibilityInterval = 40;

TPoint CursorPos() {
    TPoint P;
    GetCursorPos(P);
    return P;
}

}  // namespace

void TStyCustomToolBar::SetLocked(bool Value) {
    FLocked = Value && FToolBarState != tsFloating;
}

void TStyCustomToolBar::SetAllowFloating(bool Value) {
    FAllowFloating = Value || FToolBarState == tsFloating;
}

bool TStyCustomToolBar::CanDockOn(TStyDockPanel* Panel) const {
    if (!(FDockableTo & DockAlignBit(Panel->DockAlign()))) return false;
    if (!Panel->LockHeight() || !Panel->IsLoaded()) return true;
    return Panel->FindFreeRow(const_cast<TStyCustomToolBar*>(this)) >= 0;
}

// ---- The drag ----

void TStyCustomToolBar::StartMoving(TShiftState Shift, int X, int Y) {
    FDockTargets.clear();
    BuildDockTargets();
    FDragStart = {X, Y};
    FDragShift = Shift;
    SetCaptureControl(this);
    FMoving = true;
}

bool TStyCustomToolBar::DragMessage(TMessage& Message) {
    switch (Message.Msg) {
        case WM_MOUSEMOVE: {
            const TPoint P = ScreenToClient(CursorPos());
            DragMove(FDragShift, P.X, P.Y);
            return true;
        }
        case WM_LBUTTONUP:
            EndMoving();
            return true;
        case WM_CAPTURECHANGED:
            TCustomControl::Dispatch(Message);
            EndMoving();
            return true;
        // The drag has the mouse: other buttons neither end it nor reach anything else.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK: return true;
        default: return false;
    }
}

void TStyCustomToolBar::EndMoving() {
    if (Screen->Cursor() == crSizeAll) Screen->SetCursor(crDefault);
    FMoving = false;
    if (HandleAllocated() && GetCapture() == Handle()) SetCaptureControl(nullptr);
    FDockTargets.clear();
}

TCustomForm* TStyCustomToolBar::FindParentForm() const {
    if (!FLastDockPanel) return nullptr;
    for (TWinControl* P = FLastDockPanel->Parent(); P; P = P->Parent())
        if (auto* Form = dynamic_cast<TCustomForm*>(P)) return Form;
    return nullptr;
}

void TStyCustomToolBar::BuildDockTargets() {
    if (FDockMode == dmParentDockPanelOnly && FLastDockPanel) CollectDockTargets(FLastDockPanel);
    else if (FDockMode == dmAllParentDockPanels && FLastDockPanel && FLastDockPanel->Parent())
        CollectDockTargets(FLastDockPanel->Parent());
    else CollectDockTargets(FindParentForm());
}

namespace {

// The panel's screen rectangle, reaching further into its form on the side it faces.
TRect TargetBounds(TStyDockPanel* Panel) {
    TRect R;
    GetWindowRect(Panel->Handle(), R);
    switch (Panel->DockAlign()) {
        case daLeft: R.Right += TargetMargin; break;
        case daTop: R.Bottom += TargetMargin; break;
        case daRight: R.Left -= TargetMargin; break;
        case daBottom: R.Top -= TargetMargin; break;
    }
    return R;
}

}  // namespace

void TStyCustomToolBar::CollectDockTargets(TControl* Control) {
    if (!Control || Control == this || !Control->Showing()) return;
    for (TWinControl* P = Control->Parent(); P; P = P->Parent())
        if (P == this) return;
    auto* Panel = dynamic_cast<TStyDockPanel*>(Control);
    if (!Panel) {
        auto* Win = dynamic_cast<TWinControl*>(Control);
        for (int I = 0; Win && I < Win->ControlCount(); ++I) {
            auto* Child = dynamic_cast<TWinControl*>(Win->Controls(I));
            if (!Child) continue;
            if (FDockMode == dmAll || (FDockMode == dmAllParentDockPanels && dynamic_cast<TStyDockPanel*>(Child)))
                CollectDockTargets(Child);
        }
        return;
    }
    if (CanDockOn(Panel)) FDockTargets.push_back({Panel, TargetBounds(Panel)});
}

void TStyCustomToolBar::RefreshDockTargets() {
    for (TDockTarget& T : FDockTargets) T.Bounds = TargetBounds(T.Panel);
}

bool TStyCustomToolBar::DragDocked(int X, int Y) {
    TStyDockPanel* Panel = FDockPanel;
    const int OldRow = FRowIndex;
    bool Escaped = false;
    TRect Corners;
    if (IsHorizontal()) {
        const int OldLeft = Left(), NewLeft = X - FDragStart.X + Left();
        SetLeft(NewLeft);
        if (Y > Height()) SetTop(Top() + Y - Height());
        else if (Y < 0) SetTop(Top() + Y);
        Escaped = FRowIndex == OldRow && ((Y > Height() && Top() + Y > Panel->Height() + EscapeDistance) ||
                                          (Y < 0 && Top() + Y < -EscapeDistance));
        // Along the row only when the panel has stopped following the mouse.
        if (!Escaped && Left() != NewLeft)
            Escaped = (NewLeft > Width() && NewLeft > Panel->Width() + EscapeDistance) ||
                      (X < 0 && X + OldLeft < -EscapeDistance);
        Corners = {Width() - 2, 0, Width(), Height()};
    } else {
        const int NewTop = Y - FDragStart.Y + Top();
        SetTop(NewTop);
        if (X > Width()) SetLeft(Left() + X - Width());
        else if (X < 0) SetLeft(Left() + X);
        Escaped = FRowIndex == OldRow && ((X > Width() && Left() + X > Panel->Width() + EscapeDistance) ||
                                          (X < 0 && Left() + X < -EscapeDistance));
        if (!Escaped && Top() != NewTop)
            Escaped = (NewTop > Height() && NewTop > Panel->Height() + EscapeDistance) || NewTop < -EscapeDistance;
        Corners = {0, Height() - 3, Width(), Height()};
    }
    // The corner pixels take the panel's colours again.
    if (HandleAllocated()) InvalidateRect(Handle(), &Corners, 1);
    return Escaped;
}

void TStyCustomToolBar::DragMove(TShiftState, int X, int Y) {
    if (!FMoving) return;
    bool Escaped = false;
    if (FToolBarState == tsDocked && FDockPanel) {
        Escaped = DragDocked(X, Y);
    } else if (FToolBarState == tsFloating && FFloatingWindow) {
        const TPoint P = FFloatingWindow->ClientToScreen({X + Left() - FDragStart.X, Y + Top() - FDragStart.Y});
        FFloatingWindow->SetBounds(P.X, P.Y, FFloatingWindow->Width(), FFloatingWindow->Height());
    }
    if (!FAllowFloating) Escaped = false;
    if (!Escaped && FToolBarState != tsFloating) return;
    const TPoint Mouse = CursorPos();
    for (const TDockTarget& T : FDockTargets) {
        if (!T.Bounds.Contains(Mouse) || T.Panel == Parent()) continue;
        SetParent(T.Panel);
        // A refused dock leaves the toolbar floating in its window; the drag goes on.
        if (Parent() == T.Panel) FDragStart.X = 1;
        return;
    }
    if (FToolBarState == tsFloating) return;
    MakeFloating(0, 0, false);
    RefreshDockTargets();
}

// ---- Floating ----

void TStyCustomToolBar::MakeFloating(int X, int Y, bool UsePoint) {
    if (FFloatingWindow || FToolBarState == tsFloating) return;
    auto* Window = new TFloatingWindow(FFormOwner);
    Window->FreeNotification(this);
    Window->SetBorderIcons(0);
    Window->SetBorderStyle(bsNone);
    Window->SetFormStyle(fsStayOnTop);
    Window->SetPosition(poDesigned);
    Window->SetBorderWidth(FCurrentStyler->FloatingWindowBorderWidth());
    Window->SetBorderColor(FCurrentStyler->FloatingWindowBorderColor());
    const TGradientBackground* Back = FCurrentStyler->Color();
    Window->SetColor(Back->ColorTo() == clNone ? Back->Color() : Back->ColorTo());
    // The toolbar moves into a window that exists, so it keeps its own window and the capture.
    Window->HandleNeeded();
    FFloatingWindow = Window;
    const TPoint Pos = UsePoint ? TPoint{X, Y} : CursorPos();
    FRowThickness = GetRowThickness(true);
    UnhideAllControls();
    Window->SetStyCustomToolBar(this);
    SetParent(Window);
    Window->UpdateSize();
    // On the monitor nearest to the point, whole.
    const TRect Placed = MoveIntoArea(Bounds(Pos.X, Pos.Y, Window->Width(), Window->Height()), NearestWorkArea(Pos));
    Window->SetBounds(Placed.Left, Placed.Top, Window->Width(), Window->Height());
    FOwnerForm = FLastDockPanel ? ::GetParentForm(FLastDockPanel) : nullptr;
    if (FOwnerForm) FOwnerForm->FreeNotification(this);  // the follow timer reads it
    FRestoreFloatingWindow = FOwnerForm && !FOwnerForm->Visible();
    if (!FRestoreFloatingWindow) Window->Show();
    if (HandleAllocated()) FVisibilityTimerId = SetTimer(Handle(), VisibilityTimer, VisibilityInterval);
}

void TStyCustomToolBar::StopVisibilityTimer() {
    if (FVisibilityTimerId && HandleAllocated()) KillTimer(Handle(), FVisibilityTimerId);
    FVisibilityTimerId = 0;
}

void TStyCustomToolBar::CloseFloating() {
    if (FToolBarState != tsFloating) return;
    if (FAutoDockOnClose && FLastDockPanel) {
        // Docking frees the window; a refusing panel leaves the toolbar floating, to be hidden.
        SetParent(FLastDockPanel);
        if (Parent() == FLastDockPanel) return;
    }
    if (FFloatingWindow) FFloatingWindow->Hide();
    SetVisible(false);
    if (OnClose) OnClose(this);
}
