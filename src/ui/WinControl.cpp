/*
 * Ties a tree of controls to platform windows: a window is made on demand, its bounds and the
 * control's fields are kept in step, and its messages become painting, mouse, key and focus
 * handling. Messages enter at MainWndProc, go on to WndProc, which hands the mouse to graphic
 * children, and then to Dispatch. FControls lists the children from bottom to top, and FTabList
 * holds the windowed ones in tab order. A parent's window must exist before its children's.
 * Alignment runs under the FAlignLevel counter, so that moving children does not start it again.
 */
#include "ui/WinControl.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowSurface.h"
#include "ui/ControlCanvas.h"
#include "ui/Form.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Menus.h"
#include "ui/Screen.h"

#include <QWidget>

#include <algorithm>

namespace WinControlImpl {

// Both ends count. The wheel message is numbered just above WM_MBUTTONDBLCLK and so is not treated
// as a mouse message here.
bool IsMouseMessage(UINT Msg) { return Msg >= WM_MOUSEFIRST && Msg <= WM_MBUTTONDBLCLK; }

}  // namespace WinControlImpl

namespace {

// The window a WM_DRAWITEM is about (0 for a menu item, which has none).
HWND OwnerDrawWindow(const TMessage& Message) {
    const auto* Item = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
    return Item && Item->CtlType != ODT_MENU ? Item->hwndItem : 0;
}

}  // namespace

namespace WinControlImpl {

// The walk starts at Control itself, so a control counts as its own descendant; ContainsControl
// rules that case out separately. A null Control gives false.
bool IsDescendant(const TControl* Control, const TWinControl* Ancestor) {
    for (const TControl* C = Control; C; C = C->Parent())
        if (C == Ancestor) return true;
    return false;
}

}  // namespace WinControlImpl

// Lends DC to the canvas for the length of Paint. The handle goes back to 0 on both ways out, so
// the canvas does not keep a DC that its caller is about to end.
void PaintOnCanvas(TControl* Control, TCanvas* Canvas, HDC DC, const std::function<void()>& Paint) {
    // A control canvas can be holding a DC it fetched by itself; that one is released before the
    // given one takes its place.
    if (auto* OnDemand = dynamic_cast<TControlCanvas*>(Canvas)) OnDemand->FreeHandle();
    Canvas->SetHandle(DC);
    try {
        // Font and brush colour start from the control's own at each painting, so changes made by
        // the last Paint do not carry over.
        Canvas->Font()->Assign(Control->Font());
        Canvas->Brush()->SetColor(Control->Color());
        Paint();
    } catch (...) {
        Canvas->SetHandle(0);
        throw;
    }
    Canvas->SetHandle(0);
}

void DrawParentBackground(TControl* Control, HDC DC) {
    TWinControl* Parent = Control->Parent();
    if (!Parent || !Parent->HandleAllocated()) return;
    const TPoint Mine = Control->ClientOrigin();
    const TPoint Theirs = Parent->ClientOrigin();
    // The saved state undoes both the shift below and whatever clipping or objects the parent's
    // painting leaves in the DC.
    const int32_t Saved = SaveDC(DC);
    try {
        // Shifts the parent's drawing so that the part behind this control lands at the control's
        // origin. With the parent at screen (100, 100) and the control at (130, 120) the shift is
        // (-30, -20), which brings the parent's point (30, 20) to (0, 0).
        OffsetViewportOrgEx(DC, Theirs.X - Mine.X, Theirs.Y - Mine.Y, nullptr);
        Parent->Perform(WM_ERASEBKGND, static_cast<WPARAM>(DC));
        Parent->Perform(WM_PAINT, static_cast<WPARAM>(DC));
    } catch (...) {
        RestoreDC(DC, Saved);
        throw;
    }
    RestoreDC(DC, Saved);
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
    FConstraints.OnChange = [this](TObject*) {
        SetBounds(FLeft, FTop, FWidth, FHeight);
        // A top-level window tells the desktop its new limits for the user's resizing.
        if (FHandle && !FParent)
            SetWindowPos(FHandle, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    };
}

TWinControl::~TWinControl() {
    // Messages that arrive while the window goes get the default processing only: the
    // derived parts of this object are gone already.
    FControlState |= csDestroyingHandle;
    // Capture is dropped if it lies on this control or anywhere below it, since that part of the
    // tree is about to be taken apart.
    if (FHandle && GetCaptureControl() && WinControlImpl::IsDescendant(GetCaptureControl(), this))
        SetCaptureControl(nullptr);
    // Leave the parent while this is still a windowed control (tab order, focus, window).
    if (FParent) FParent->RemoveControl(this);
    // The children are detached here, not deleted. Their windows go first, and clearing FParent
    // keeps a child that is destroyed later from calling RemoveControl on this object.
    std::vector<TControl*> Children = FControls;
    for (TControl* C : Children) {
        if (auto* W = dynamic_cast<TWinControl*>(C)) W->DestroyHandle();
        C->FParent = nullptr;
    }
    FControls.clear();
    FTabList.clear();
    FMouseControl = nullptr;
    // A control with a parent has normally lost its window in RemoveControl above; this call is
    // for a top-level one.
    DestroyHandle();
}

// ---- The window ----

HWND TWinControl::Handle() {
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded() {
    if (FHandle) return;
    if (FParent) FParent->HandleNeeded();
    // Making the parent's window also makes those of its visible children, perhaps this one, so
    // the handle is tested again.
    if (!FHandle) CreateHandle();
}

QWidget* TWinControl::Widget() { return GetWindowWidget(Handle()); }

void TWinControl::CreateParams(TCreateParams& Params) {
    Params.Caption = FText;
    Params.Style = WS_CLIPSIBLINGS;
    if (FParent) {
        Params.Style |= WS_CHILD;
        if (FVisible) Params.Style |= WS_VISIBLE;
        // Reads the field and does not create anything: the parent's window must be there already,
        // and CreateWnd throws if this is 0.
        Params.WndParent = FParent->FHandle;
    } else {
        Params.Style |= WS_POPUP;
    }
    if (FControlStyle & csAcceptsControls) Params.Style |= WS_CLIPCHILDREN;
    if (!FEnabled) Params.Style |= WS_DISABLED;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    TCreateParams P;
    CreateParams(P);
    if ((P.Style & WS_CHILD) && !P.WndParent)
        throw EInvalidOperation(Format("Control '%s' has no parent window", {Name()}));
    TCreateWindowParams W;
    W.ExStyle = P.ExStyle;
    W.ClassName = P.WinClassName;
    W.WindowName = P.Caption;
    W.Style = P.Style;
    W.X = P.X;
    W.Y = P.Y;
    W.Width = P.Width;
    W.Height = P.Height;
    W.Parent = P.WndParent;
    W.ClassStyle = P.WindowClassStyle;
    // The window keeps a plain pointer to this control, so it must not outlive it; the destructor
    // destroys the window for that reason.
    W.WndProc = [this](TMessage& M) { MainWndProc(M); };
    // Messages arrive while CreateWindowEx is still running and FHandle is still 0. This interim
    // handle lets MainWndProc pass WM_NCCALCSIZE to the default processing in that time.
    W.HandleCreated = [this](HWND Created) { FCreatingHandle = Created; };
    HWND H = CreateWindowEx(W);
    FCreatingHandle = 0;
    if (!H) throw EInvalidOperation("Error creating window");
    FHandle = H;
}

void TWinControl::CreateHandle() {
    if (FHandle) return;
    FControlState |= csCreating;
    try {
        CreateWnd();
    } catch (...) {
        FControlState &= ~csCreating;
        throw;
    }
    FControlState &= ~csCreating;
    // The window carries its control's address from here on; DestroyWnd removes the property
    // before the window goes.
    SetProp(FHandle, ControlProp, reinterpret_cast<uintptr_t>(this));
    // Now that the control receives its messages, its own non-client size counts.
    SetWindowPos(FHandle, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    FQtWidget = CreateQtWidget();
    if (FQtWidget) {
        // The parent is set before show, because a QWidget without one would open as a separate
        // top-level window. QtWidgetCreated runs in between, so the widget is set up before it
        // appears.
        FQtWidget->setParent(GetWindowWidget(FHandle));
        QtWidgetCreated();
        FQtWidget->show();
        SyncQtWidget();
    }
    // A hidden child's window waits until the child shows or its handle is asked for.
    for (TControl* C : std::vector<TControl*>(FControls))
        if (auto* W = dynamic_cast<TWinControl*>(C); W && W->FVisible) W->CreateHandle();
    // Stacking comes after the children's windows exist, since children without a handle are
    // passed over. The parent then restacks too, to put this new window in its place among its
    // siblings.
    RestackChildWindows();
    if (FParent) FParent->RestackChildWindows();
    Realign();
}

void TWinControl::DestroyWnd() {
    const HWND H = FHandle;
    FreeControlCanvasDCs();
    RemoveProp(H, ControlProp);
    DestroyWindow(H);
    // Cleared here as well as in MainWndProc, because during destruction csDestroyingHandle makes
    // MainWndProc return before it gets to its own clearing.
    FHandle = 0;
    FQtWidget = nullptr;
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    // Children go first, each through its own DestroyWnd. Destroying only the parent's window
    // would take theirs along without this cleanup being run for them.
    for (TControl* C : FControls)
        if (auto* W = dynamic_cast<TWinControl*>(C)) W->DestroyHandle();
    DestroyWnd();
}

void TWinControl::RecreateWnd() {
    // Without a window there is nothing to rebuild: changed settings are read by CreateParams when
    // the window is first made.
    if (!FHandle) return;
    DestroyHandle();
    CreateHandle();
}

void TWinControl::MainWndProc(TMessage& Message) {
    if (!FHandle || (FControlState & csDestroyingHandle)) {
        // During creation (before the handle is known) and while the window goes.
        if (FHandle)
            DefWindowProc(FHandle, Message);
        else if (Message.Msg == WM_NCCALCSIZE && FCreatingHandle)
            DefWindowProc(FCreatingHandle, Message);
        else
            Message.Result = Message.Msg == WM_NCCREATE ? 1 : 0;
        return;
    }
    // A handler may free the control (a form's release): run a copy of the entry, and touch
    // nothing of this object afterwards except for the window's last message.
    const TWndProc Proc = WindowProc;
    try {
        if (Proc)
            Proc(Message);
        else
            WndProc(Message);
    } catch (...) {
        // An exception from a handler ends here and does not unwind into the window system's code
        // that delivered the message.
        HandleDispatchException();
    }
    // This is a window's last message, so a window destroyed by other means than DestroyWnd also
    // leaves no stale handle behind.
    if (Message.Msg == WM_NCDESTROY) {
        FHandle = 0;
        FQtWidget = nullptr;
    }
}

void TWinControl::SyncQtWidget() {
    if (!FQtWidget || !FHandle) return;
    QWidget* Host = GetWindowWidget(FHandle);
    TPoint Origin{0, 0};
    ::ClientToScreen(FHandle, Origin);
    // The client origin goes to screen coordinates and back into those of the host widget, which
    // need not begin at the client area. If the client area starts 2 pixels inside the host on
    // both axes, Local is (2, 2).
    const QPoint Local = Host->mapFromGlobal(QPoint(Origin.X, Origin.Y));
    TRect R;
    GetClientRect(FHandle, R);
    FQtWidget->setGeometry(Local.x(), Local.y(), R.Width(), R.Height());
}

// The children's windows stack as the controls are listed, the last on top, above the other
// child windows. Only the windows out of that order move to the top (the lowest of them first):
// the longest bottom part of the wanted order that the windows already have stays.
void TWinControl::RestackChildWindows() {
    if (!FHandle) return;
    std::vector<HWND> Wanted;  // top first
    for (TControl* C : FControls)
        if (auto* W = dynamic_cast<TWinControl*>(C); W && W->FHandle) {
            if (GetParent(W->FHandle) == FHandle)
                Wanted.insert(Wanted.begin(), W->FHandle);
            else  // a window placed elsewhere goes to the top of its own siblings
                SetWindowPos(W->FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    std::vector<HWND> Now;  // top first
    for (HWND C = GetWindow(FHandle, GW_CHILD); C; C = GetWindow(C, GW_HWNDNEXT)) Now.push_back(C);
    // The other child windows keep their order below the wanted ones.
    for (HWND C : Now)
        if (std::find(Wanted.begin(), Wanted.end(), C) == Wanted.end()) Wanted.push_back(C);
    // Example: controls A, B, C want the order C, B, A from the top, and the windows stand as B,
    // C, A. From the bottom, A matches, C is passed over and B matches, so Kept is 2 and only C
    // has to move.
    size_t Kept = 0;  // the bottom part of Wanted found in that order from the bottom of Now
    for (auto It = Now.rbegin(); It != Now.rend() && Kept < Wanted.size(); ++It)
        if (*It == Wanted[Wanted.size() - 1 - Kept]) ++Kept;
    // Starts at the lowest window outside the kept part and works upwards, so each one lands above
    // the one moved before it. When Kept equals the size, nothing moves.
    for (size_t I = Wanted.size() - Kept; I-- > 0;)
        SetWindowPos(Wanted[I], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ---- Children ----

TControl* TWinControl::Controls(int Index) const {
    if (Index < 0 || Index >= ControlCount()) throw EListError(SListIndexError, {Index});
    return FControls[static_cast<size_t>(Index)];
}

void TWinControl::SetParent(TWinControl* AParent) {
    if (!FHandle || !AParent || !AParent->FHandle || AParent == this) {
        TControl::SetParent(AParent);
        return;
    }
    // Both parents have windows, so this control's window can be moved instead of rebuilt. The
    // flag tells RemoveControl to leave the window alive until AttachChildWindow gives it the new
    // parent.
    FMovingWindow = true;
    try {
        TControl::SetParent(AParent);
    } catch (...) {
        // The flag must not stay set after a failure, or a later plain removal would leave the
        // window undestroyed.
        FMovingWindow = false;
        throw;
    }
    FMovingWindow = false;
}

void TWinControl::AttachChildWindow(TWinControl* Child) {
    if (Child->FHandle && FHandle) {
        ::SetParent(Child->FHandle, FHandle);
        // Whether the move worked is read back from the window. If it did not, control falls
        // through to the code below, which destroys the window and makes a new one.
        if (GetParent(Child->FHandle) == FHandle) {
            SetWindowPos(Child->FHandle, 0, Child->FLeft, Child->FTop, Child->FWidth, Child->FHeight,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            // A window made before it had a parent was made hidden; it shows as the control says.
            ShowWindow(Child->FHandle, Child->FVisible ? SW_SHOWNA : SW_HIDE);
            Child->SyncQtWidget();
            RestackChildWindows();
            return;
        }
    }
    // Reached when either side has no window or the move failed. A child joining a parent without
    // a window loses its own; it is made again along with the parent's, or when its handle is
    // asked for.
    Child->DestroyHandle();
    if (FHandle && Child->FVisible) {
        Child->CreateHandle();
        RestackChildWindows();
    }
}

void TWinControl::InsertControl(TControl* AControl) {
    // Sent before the list changes, while CM_CONTROLCHANGE follows once the child is attached and
    // aligned. RemoveControl sends the two in the opposite order; the last argument is 1 for an
    // insertion and 0 for a removal.
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
    FControls.push_back(AControl);
    AControl->FParent = this;
    // The child takes the parent's colour and font before its window is attached or made, so a
    // new window is made with them rather than made and then changed.
    if (AControl->FParentColor) AControl->Perform(CM_PARENTCOLORCHANGED);
    if (AControl->FParentFont) AControl->Perform(CM_PARENTFONTCHANGED);
    auto* W = dynamic_cast<TWinControl*>(AControl);
    if (W) {
        // A new windowed child goes to the end of the tab order; SetTabOrder can move it
        // afterwards.
        FTabList.push_back(W);
        AttachChildWindow(W);
    }
    AlignControl(AControl);
    if (!W) AControl->Invalidate();
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
    if (std::find(FControls.begin(), FControls.end(), AControl) == FControls.end()) return;
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    // A handler may have taken the child away already.
    if (std::find(FControls.begin(), FControls.end(), AControl) == FControls.end()) return;
    if (auto* W = dynamic_cast<TWinControl*>(AControl)) {
        // The form hears of the removal while the child is still linked to its parent and still
        // has its window.
        if (TCustomForm* F = ::GetParentForm(this)) F->ControlRemoved(W);
        // A window being moved to another parent is spared here; see SetParent.
        if (!W->FMovingWindow) W->DestroyHandle();
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), W), FTabList.end());
    } else {
        // Must come before FParent is cleared: a graphic child is painted on its parent's surface
        // and needs the parent to have its area redrawn.
        AControl->Invalidate();
    }
    if (FMouseControl == AControl) FMouseControl = nullptr;
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    // The position is looked up afresh, because the messages and calls above can have changed the
    // list.
    FControls.erase(std::find(FControls.begin(), FControls.end(), AControl));
    AControl->FParent = nullptr;
    Realign();
}

bool TWinControl::ContainsControl(TControl* Control) const {
    return Control && Control != this && WinControlImpl::IsDescendant(Control, this);
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
    // Pos is in this control's client coordinates, while the child's hit test gets the point
    // relative to itself: (50, 40) over a child at (30, 25) is tested as (20, 15). A child can
    // thus refuse parts of its rectangle.
    auto Hit = [&](TControl* C) {
        return C->FVisible && (AllowDisabled || C->FEnabled) && C->BoundsRect().Contains(Pos) &&
               C->Perform(CM_HITTEST, 0, MAKELPARAM(static_cast<WORD>(Pos.X - C->FLeft), static_cast<WORD>(Pos.Y - C->FTop))) != 0;
    };
    // Windows lie above the graphic controls painted on this one's surface.
    if (AllowWinControls)
        for (auto It = FControls.rbegin(); It != FControls.rend(); ++It)
            if (dynamic_cast<TWinControl*>(*It) && Hit(*It)) return *It;
    // Searched from the end, because later controls are painted over earlier ones.
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It)
        if (!dynamic_cast<TWinControl*>(*It) && Hit(*It)) return *It;
    return nullptr;
}

void TWinControl::BroadcastButtonPressed(int32_t Group, TControl* Sender) {
    TMessage Message{CM_BUTTONPRESSED, static_cast<WPARAM>(Group), reinterpret_cast<LPARAM>(Sender), 0};
    Broadcast(Message);
}

void TWinControl::Broadcast(TMessage& Message) {
    for (TControl* C : std::vector<TControl*>(FControls)) {
        // A handler may remove or free controls that are still in the copy. The pointer is only
        // compared here, and is used only when the live list still has it.
        if (std::find(FControls.begin(), FControls.end(), C) == FControls.end()) continue;
        if (C->WindowProc)
            C->WindowProc(Message);
        else
            C->WndProc(Message);
        // The first child to answer ends the round, so a dialog key or accelerator is taken by one
        // control at most.
        if (Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(UINT Msg) {
    // Unlike Broadcast, this goes on whatever a child answers.
    for (TControl* C : std::vector<TControl*>(FControls)) C->Perform(Msg);
}

// ---- Alignment ----

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
    // Only the call that closes the outermost DisableAlign realigns, and only if a request came in
    // meanwhile. Extra calls at level 0 do nothing.
    if (FAlignLevel > 0 && --FAlignLevel == 0 && (FControlState & csAlignmentNeeded)) Realign();
}

void TWinControl::AlignControl(TControl* AControl) {
    if (FAlignLevel > 0) {
        FControlState |= csAlignmentNeeded;
        return;
    }
    // Setting the children's bounds can ask for alignment again. With the level raised, such a
    // request only sets csAlignmentNeeded, which is cleared once the pass is complete.
    ++FAlignLevel;
    try {
        TRect R = ClientRect();
        AdjustClientRect(R);
        AlignControls(AControl, R);
    } catch (...) {
        --FAlignLevel;
        throw;
    }
    --FAlignLevel;
    FControlState &= ~csAlignmentNeeded;
}

void TWinControl::AlignControls(TControl*, TRect& Rect) {
    const TRect Client = ClientRect();
    // Anchored controls follow the edges they are anchored to by the change of client size.
    if (FAlignClientSize.cx >= 0) {
        const int Dx = Client.Width() - FAlignClientSize.cx;
        const int Dy = Client.Height() - FAlignClientSize.cy;
        if (Dx || Dy) {
            for (TControl* C : std::vector<TControl*>(FControls)) {
                if (C->FAlign != alNone) continue;
                const TAnchors A = C->FAnchors;
                int L = C->FLeft, T = C->FTop, W = C->FWidth, H = C->FHeight;
                // Example for a client area that grows from 200 to 240, so Dx is 40: a control
                // anchored right only moves from 100 to 140, one anchored left and right grows
                // from 80 to 120 wide, and one anchored to neither side moves by 20.
                if (A & AnchorBit(akRight)) {
                    if (A & AnchorBit(akLeft)) W += Dx; else L += Dx;
                } else if (!(A & AnchorBit(akLeft))) {
                    L += Dx / 2;
                }
                if (A & AnchorBit(akBottom)) {
                    if (A & AnchorBit(akTop)) H += Dy; else T += Dy;
                } else if (!(A & AnchorBit(akTop))) {
                    T += Dy / 2;
                }
                C->SetBounds(L, T, W, H);
            }
        }
    }
    // Remembered as the size last aligned for. BoundsChanged and WM_WINDOWPOSCHANGED compare the
    // client area with it to decide whether another pass is needed.
    FAlignClientSize = {Client.Width(), Client.Height()};

    // Each group takes its strip from what the earlier ones left in Rect. In a 300 by 200 area, a
    // top bar 30 high leaves 170; a left panel 80 wide is then placed at (0, 30) with that height,
    // and the client control gets 220 by 170 at (80, 30).
    for (TAlign A : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> List;
        // Hidden controls are left out and so take up no room.
        for (TControl* C : FControls)
            if (C->FAlign == A && C->FVisible) List.push_back(C);
        // Among controls with the same alignment, the one nearer the edge goes first.
        std::stable_sort(List.begin(), List.end(), [A](TControl* X, TControl* Y) {
            // Bottom and right compare the far edges, largest first. Equal edges keep the order of
            // FControls, because the sort is stable.
            switch (A) {
                case alTop: return X->FTop < Y->FTop;
                case alBottom: return X->FTop + X->FHeight > Y->FTop + Y->FHeight;
                case alLeft: return X->FLeft < Y->FLeft;
                case alRight: return X->FLeft + X->FWidth > Y->FLeft + Y->FWidth;
                default: return false;
            }
        });
        for (TControl* C : List) {
            switch (A) {
                case alTop:
                    C->SetBounds(Rect.Left, Rect.Top, Rect.Width(), C->FHeight);
                    // The height is read after SetBounds, so the strip taken from Rect is as high
                    // as the control actually became.
                    Rect.Top += C->FHeight;
                    break;
                case alBottom:
                    C->SetBounds(Rect.Left, Rect.Bottom - C->FHeight, Rect.Width(), C->FHeight);
                    Rect.Bottom -= C->FHeight;
                    break;
                case alLeft:
                    C->SetBounds(Rect.Left, Rect.Top, C->FWidth, Rect.Height());
                    Rect.Left += C->FWidth;
                    break;
                case alRight:
                    C->SetBounds(Rect.Right - C->FWidth, Rect.Top, C->FWidth, Rect.Height());
                    Rect.Right -= C->FWidth;
                    break;
                // Rect is not reduced here, so several client-aligned controls all get the same
                // area and lie on top of each other.
                default: C->SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()); break;
            }
        }
    }
}

// ---- Focus and navigation ----

void TWinControl::SetTabStop(bool Value) {
    if (FTabStop == Value) return;
    FTabStop = Value;
    // A live window gets the style bit changed in place; without a window, CreateParams sets it
    // from FTabStop later.
    if (FHandle) {
        const intptr_t Style = GetWindowLong(FHandle, GWL_STYLE);
        SetWindowLong(FHandle, GWL_STYLE, Value ? (Style | WS_TABSTOP) : (Style & ~static_cast<intptr_t>(WS_TABSTOP)));
    }
}

int TWinControl::TabOrder() const {
    if (!FParent) return -1;
    auto& L = FParent->FTabList;
    auto It = std::find(L.begin(), L.end(), this);
    return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

void TWinControl::SetTabOrder(int Value) {
    if (!FParent) return;
    auto& L = FParent->FTabList;
    auto It = std::find(L.begin(), L.end(), this);
    if (It == L.end()) return;
    L.erase(It);
    // The limit is taken after the erase. Among four controls three remain, so 0..3 are valid
    // places and 3 means the end; larger values go there as well, and negative ones go to the
    // front.
    const int Pos = std::clamp(Value, 0, static_cast<int>(L.size()));
    L.insert(L.begin() + Pos, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
    for (TWinControl* W : FTabList) {
        // A container comes before its contents, which are listed in full before its next sibling.
        List.push_back(W);
        W->GetTabOrderList(List);
    }
}

bool TWinControl::CanFocus() const {
    // One hidden or disabled ancestor is enough to refuse the focus, even if this control itself
    // is visible and enabled.
    for (const TControl* C = this; C; C = C->Parent())
        if (!C->Visible() || !C->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const { return FHandle && GetFocus() == FHandle; }

void TWinControl::SetFocus() {
    // Inside a form the request goes through the form, which may have its own focused control to
    // keep track of. Only a form itself or a control outside any form sets the window focus
    // directly, and Handle makes the window if needed.
    if (TCustomForm* F = ::GetParentForm(this); F && F != this)
        F->FocusControl(this);
    else if (CanFocus())
        ::SetFocus(Handle());
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
    std::vector<TWinControl*> L;
    GetTabOrderList(L);
    const int N = static_cast<int>(L.size());
    if (N == 0) return nullptr;
    auto It = std::find(L.begin(), L.end(), CurControl);
    // For a control not in the list the start is chosen so that the first step lands on an end:
    // with N = 3, going forward starts at 2 and tries 0 first, going back starts at 0 and tries 2
    // first.
    int Start = It == L.end() ? (GoForward ? N - 1 : 0) : static_cast<int>(It - L.begin());
    int I = Start;
    // N steps go once round the ring and end at the starting control, which is therefore returned
    // when it is the only one that qualifies.
    for (int Step = 0; Step < N; ++Step) {
        I = GoForward ? (I + 1) % N : (I - 1 + N) % N;
        TWinControl* C = L[static_cast<size_t>(I)];
        // CheckParent limits the result to direct children, although the list holds all levels.
        if ((!CheckParent || C->FParent == this) && C->CanFocus() && (!CheckTabStop || C->FTabStop)) return C;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    if (TWinControl* Next = FindNextControl(CurControl, GoForward, CheckTabStop, false)) Next->SetFocus();
}

// ---- Geometry and painting ----

TRect TWinControl::ClientRect() const {
    // The window knows its own non-client size; without a window the base class works from the
    // fields.
    if (FHandle) {
        TRect R;
        GetClientRect(FHandle, R);
        return R;
    }
    return TControl::ClientRect();
}

TPoint TWinControl::ClientOrigin() const {
    if (FHandle) {
        TPoint P{0, 0};
        ::ClientToScreen(FHandle, P);
        return P;
    }
    return TControl::ClientOrigin();
}

void TWinControl::BoundsChanged() {
    // The fields already hold the new bounds, so when the window takes them as given, the
    // WM_WINDOWPOSCHANGED that follows finds no difference and the change does not go round again.
    if (FHandle) SetWindowPos(FHandle, 0, FLeft, FTop, FWidth, FHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    SyncQtWidget();
    const TRect C = ClientRect();
    // A plain move leaves the client size as it was, and the children need no new layout.
    if (C.Width() != FAlignClientSize.cx || C.Height() != FAlignClientSize.cy) Realign();
}

bool TWinControl::Showing() const {
    if (!FVisible) return false;
    if (FParent) return FParent->Showing();
    // Only the topmost control asks its window; those below rely on the visible flags up to it.
    return FHandle && IsWindowVisible(FHandle);
}

void TWinControl::Invalidate() {
    if (FHandle) InvalidateRect(FHandle, nullptr, 1);
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::Update() {
    if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::ZOrderChanged() {
    if (FParent) FParent->RestackChildWindows();
}

void TWinControl::SetTextValue(const std::string& Value) {
    FText = Value;
    if (FHandle) SetWindowText(FHandle, Value);
}

void TWinControl::PaintHandler(TMessage& Message) {
    // DrawParentBackground comes this way. BeginPaint is skipped, so the window's own pending
    // update region is left as it is.
    if (Message.WParam) {
        // Painting into a DC the caller gives.
        const HDC DC = static_cast<HDC>(Message.WParam);
        PaintWindow(DC);
        PaintControls(DC, nullptr);
        return;
    }
    PAINTSTRUCT PS;
    const HDC DC = BeginPaint(FHandle, PS);
    try {
        PaintWindow(DC);
        PaintControls(DC, nullptr);
    } catch (...) {
        // BeginPaint and EndPaint must pair up even when painting throws.
        EndPaint(FHandle, PS);
        throw;
    }
    EndPaint(FHandle, PS);
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC DC, TControl* First) {
    // Painting begins at First and goes on to the controls above it. A null First means the whole
    // list, and one that is not in the list paints nothing.
    auto It = First ? std::find(FControls.begin(), FControls.end(), First) : FControls.begin();
    for (; It != FControls.end(); ++It) {
        TControl* C = *It;
        // Windowed children are skipped because they paint themselves through their own WM_PAINT.
        if (dynamic_cast<TWinControl*>(C) || !C->FVisible) continue;
        const TRect R = C->BoundsRect();
        if (R.IsEmpty()) continue;
        const int32_t Saved = SaveDC(DC);
        // Clipping comes before the shift, because R is in this control's coordinates. After the
        // shift the child draws with its own top left corner at (0, 0).
        IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
        OffsetViewportOrgEx(DC, R.Left, R.Top, nullptr);
        try {
            C->Perform(WM_PAINT, static_cast<WPARAM>(DC), 0);
        } catch (...) {
            RestoreDC(DC, Saved);
            throw;
        }
        // Without this, the next child's clip and offset would add to those of the one just
        // painted.
        RestoreDC(DC, Saved);
    }
}

// ---- Messages ----

void TWinControl::ForwardMouse(TControl* Target, TMessage& Message) {
    // The result can be negative while a captured child is dragged from: the point (10, 5) for a
    // child at (30, 20) becomes (-20, -15). The cast to WORD keeps the low 16 bits, from which
    // GET_X_LPARAM reads -20 again.
    const int X = GET_X_LPARAM(Message.LParam) - Target->FLeft;
    const int Y = GET_Y_LPARAM(Message.LParam) - Target->FTop;
    Message.Result = Target->Perform(Message.Msg, Message.WParam,
                                     MAKELPARAM(static_cast<WORD>(X), static_cast<WORD>(Y)));
}

void TWinControl::TrackMouseControl(TControl* Target) {
    if (Target == FMouseControl) return;
    TControl* Old = FMouseControl;
    // Stored before the messages go out, so a handler that leads back here with the same target
    // does not send them twice.
    FMouseControl = Target;
    if (Old) Old->Perform(CM_MOUSELEAVE);
    if (Target) Target->Perform(CM_MOUSEENTER);
}

void TWinControl::WndProc(TMessage& Message) {
    if (WinControlImpl::IsMouseMessage(Message.Msg)) {
        TControl* Captured = GetCaptureControl();
        TControl* Target = nullptr;
        // A captured direct child gets the mouse wherever the pointer is. When some other control
        // has the capture, no child is looked up and the message stays with this control.
        if (Captured && Captured != this && Captured->FParent == this) {
            Target = Captured;
        } else if (!Captured) {
            // Disabled children are not found, so the mouse over them reaches this window.
            Target = ControlAtPos({GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)}, false);
            if (Message.Msg == WM_MOUSEMOVE) TrackMouseControl(Target);
        }
        if (Target) {
            // The graphic child has it; what it leaves unanswered gets this window's default
            // processing (so a right click still asks this window for a context menu).
            ForwardMouse(Target, Message);
            if (Message.Result == 0) DefaultHandler(Message);
            return;
        }
    } else if (Message.Msg == CM_MOUSELEAVE) {
        // When the mouse leaves this window it has also left the graphic child it was over, which
        // is told first.
        TrackMouseControl(nullptr);
    } else if (Message.Msg == WM_SETFOCUS) {
        TCustomForm* F = ::GetParentForm(this);
        // If the form refuses the focus change, the message goes no further and the hosted widget
        // does not get Qt's focus.
        if (F && F != this && !F->SetFocusedControl(this)) return;
        if (FQtWidget) FQtWidget->setFocus(Qt::OtherFocusReason);
    }
    TControl::WndProc(Message);
}

bool TWinControl::IsDialogKey(WORD Key) const {
    switch (Key) {
        case VK_TAB:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_CANCEL:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: return true;
        default: return false;
    }
}

bool TWinControl::WantsKey(WORD Key) {
    if (Perform(CM_WANTSPECIALKEY, Key) != 0) return true;
    const LRESULT Code = Perform(WM_GETDLGCODE);
    if (Code & DLGC_WANTALLKEYS) return true;
    // Only Tab and the arrows have their own bits in the dialog code. Return, Escape and Cancel go
    // to the dialog unless the control claims them above.
    switch (Key) {
        case VK_TAB: return (Code & DLGC_WANTTAB) != 0;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: return (Code & DLGC_WANTARROWS) != 0;
        default: return false;
    }
}

void TWinControl::HandleKeyMessage(TMessage& Message) {
    WORD Key = static_cast<WORD>(Message.WParam);
    const TShiftState Shift = KeyDataToShiftState(Message.LParam);
    // Each early return below leaves 1, which means the key is used up; falling out of the switch
    // sets 0, so that default processing can follow.
    Message.Result = 1;
    switch (Message.Msg) {
        case CN_KEYDOWN:
        case CN_SYSKEYDOWN:
            if (DoKeyDown(Key, Shift)) return;
            // The dialog's turn comes after the control's own key events, and only for keys the
            // control does not claim. System keys skip this step.
            if (Message.Msg == CN_KEYDOWN && IsDialogKey(Key) && !WantsKey(Key)) {
                TCustomForm* F = ::GetParentForm(this);
                // Outside a form the search for a taker starts at this control.
                TWinControl* Target = F ? static_cast<TWinControl*>(F) : this;
                if (Target->Perform(CM_DIALOGKEY, Key, Message.LParam) != 0) return;
            }
            break;
        case CN_KEYUP:
            if (DoKeyUp(Key, Shift)) return;
            break;
        case CN_CHAR: {
            char C = static_cast<char>(Message.WParam);
            if (DoKeyPress(C)) return;
            // A button takes no characters: a plain letter may be another control's accelerator.
            if (Perform(WM_GETDLGCODE) & DLGC_BUTTON) {
                TCustomForm* F = ::GetParentForm(this);
                TWinControl* Target = F ? static_cast<TWinControl*>(F) : this;
                if (Target->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0) return;
            }
            break;
        }
        case CN_SYSCHAR: {
            TCustomForm* F = ::GetParentForm(this);
            TWinControl* Target = F ? static_cast<TWinControl*>(F) : this;
            if (Target->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0) return;
            break;
        }
        default: break;
    }
    Message.Result = 0;
}

void TWinControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_PAINT: PaintHandler(Message); break;
        case CM_SYSCOLORCHANGE:
        case CM_SYSFONTCHANGED: Broadcast(Message); break;
        case WM_ERASEBKGND: {
            const HDC DC = static_cast<HDC>(Message.WParam);
            // The parent draws itself into this DC, so the area looks see-through; without a
            // parent it is filled with the control's own colour.
            if ((FControlStyle & csParentBackground) && FParent) {
                DrawParentBackground(this, DC);
                Message.Result = 1;
                break;
            }
            const TGdiObjectOwner Brush(CreateSolidBrush(ColorToRGB(FColor)));
            FillRect(DC, ClientRect(), Brush);
            Message.Result = 1;
            break;
        }
        case WM_WINDOWPOSCHANGED: {
            const auto* Pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
            if (Pos && FHandle) {
                TRect R;
                GetWindowRect(FHandle, R);
                TPoint TopLeft = R.TopLeft();
                // Child positions are kept relative to the parent's client area, while a top-level
                // window keeps screen coordinates.
                if (FParent && FParent->FHandle) ::ScreenToClient(FParent->FHandle, TopLeft);
                const bool Sized = R.Width() != FWidth || R.Height() != FHeight;
                if (TopLeft.X != FLeft || TopLeft.Y != FTop || Sized) {
                    // The window has moved already, so only the fields follow. Going through
                    // SetBounds would send the same bounds back to it.
                    UpdateBoundsFields(TopLeft.X, TopLeft.Y, R.Width(), R.Height());
                    SyncQtWidget();
                    Realign();
                    if (FParent) RequestAlign();
                    if (Sized) Resize();
                } else {
                    // The client area can change alone (a frame appearing around a shown window).
                    const TRect C = ClientRect();
                    if (C.Width() != FAlignClientSize.cx || C.Height() != FAlignClientSize.cy) {
                        SyncQtWidget();
                        Realign();
                    }
                }
            }
            DefaultHandler(Message);
            break;
        }
        case WM_SETCURSOR: {
            if (LOWORD(static_cast<uintptr_t>(Message.LParam)) == HTCLIENT) {
                // The screen-wide cursor wins, then that of the graphic child under the pointer,
                // then this control's own. If all are crDefault, the default processing chooses.
                TCursor Shape = Screen ? Screen->Cursor() : crDefault;
                if (Shape == crDefault) {
                    TPoint P;
                    GetCursorPos(P);
                    TControl* C = ControlAtPos(ScreenToClient(P), false);
                    Shape = C && C->Cursor() != crDefault ? C->Cursor() : FCursor;
                }
                if (Shape != crDefault) {
                    ::SetCursor(GetCursorForId(Shape));
                    Message.Result = 1;
                    break;
                }
            }
            DefaultHandler(Message);
            break;
        }
        case WM_CONTEXTMENU: {
            // A graphic child under the point gets the first say.
            const TPoint Pos{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
            // The point (-1, -1) marks a menu asked for by keyboard. There is no place to look up
            // then, so this control answers.
            if (!(Pos.X == -1 && Pos.Y == -1))
                if (TControl* C = ControlAtPos(ScreenToClient(Pos), false)) {
                    Message.Result = C->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
                    if (Message.Result != 0) break;
                }
            TControl::Dispatch(Message);
            break;
        }
        case CN_KEYDOWN:
        case CN_SYSKEYDOWN:
        case CN_KEYUP:
        case CN_CHAR:
        case CN_SYSCHAR: HandleKeyMessage(Message); break;
        // Windowed children broadcast these in turn, so the message travels down the whole tree
        // until something answers with a nonzero result.
        case CM_DIALOGKEY:
        case CM_DIALOGCHAR:
        case CM_FOCUSCHANGED: Broadcast(Message); break;
        case WM_GETMINMAXINFO: {
            // Constraints limit the sizes the user can give the window.
            auto* Info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
            // A limit of 0 means none and leaves the system's value in place.
            if (FConstraints.MinWidth() > 0) Info->ptMinTrackSize.X = FConstraints.MinWidth();
            if (FConstraints.MinHeight() > 0) Info->ptMinTrackSize.Y = FConstraints.MinHeight();
            if (FConstraints.MaxWidth() > 0) Info->ptMaxTrackSize.X = FConstraints.MaxWidth();
            if (FConstraints.MaxHeight() > 0) Info->ptMaxTrackSize.Y = FConstraints.MaxHeight();
            DefaultHandler(Message);
            break;
        }
        case WM_DRAWITEM:
            // An owner-drawn child window asks its parent; the child's control answers.
            if (TWinControl* Child = FindControl(OwnerDrawWindow(Message)); Child && Child != this)
                Message.Result = Child->Perform(CN_DRAWITEM, Message.WParam, Message.LParam);
            else
                DefaultHandler(Message);
            break;
        case CM_ENTER: DoEnter(); break;
        case CM_EXIT: DoExit(); break;
        case CM_VISIBLECHANGED:
            // A child that was hidden when its parent's window was made gets its own window here,
            // on first being shown. If the parent has none yet, the parent's CreateHandle does it
            // later.
            if (FHandle)
                ShowWindow(FHandle, FVisible ? SW_SHOW : SW_HIDE);
            else if (FVisible && FParent && FParent->FHandle)
                CreateHandle();
            break;
        case CM_ENABLEDCHANGED:
            if (FHandle) EnableWindow(FHandle, FEnabled ? 1 : 0);
            Invalidate();
            break;
        case CM_COLORCHANGED:
            Invalidate();
            // Children are told after this control holds the new colour, so those that follow the
            // parent can take it over, and so on down the tree.
            NotifyControls(CM_PARENTCOLORCHANGED);
            break;
        case CM_FONTCHANGED:
            Invalidate();
            NotifyControls(CM_PARENTFONTCHANGED);
            break;
        case CM_SHOWHINTCHANGED: NotifyControls(CM_PARENTSHOWHINTCHANGED); break;
        default: TControl::Dispatch(Message);
    }
}

void TWinControl::DefaultHandler(TMessage& Message) {
    if (FHandle) DefWindowProc(FHandle, Message);
}

// ---- Keys and focus events ----

bool TWinControl::DoKeyDown(WORD& Key, TShiftState Shift) {
    TCustomForm* F = ::GetParentForm(this);
    // A form with key preview goes first. Key is passed by reference, so the form can replace it
    // and the control then sees the new key; setting it to 0 uses it up. The test against this
    // keeps a form from previewing its own keys.
    if (F && F != this && F->KeyPreview() && static_cast<TWinControl*>(F)->DoKeyDown(Key, Shift)) return true;
    if (!(FControlStyle & csNoStdEvents)) {
        KeyDown(Key, Shift);
        if (Key == 0) return true;
    }
    return false;
}

bool TWinControl::DoKeyUp(WORD& Key, TShiftState Shift) {
    TCustomForm* F = ::GetParentForm(this);
    if (F && F != this && F->KeyPreview() && static_cast<TWinControl*>(F)->DoKeyUp(Key, Shift)) return true;
    if (!(FControlStyle & csNoStdEvents)) {
        KeyUp(Key, Shift);
        if (Key == 0) return true;
    }
    return false;
}

bool TWinControl::DoKeyPress(char& Key) {
    TCustomForm* F = ::GetParentForm(this);
    if (F && F != this && F->KeyPreview() && static_cast<TWinControl*>(F)->DoKeyPress(Key)) return true;
    if (!(FControlStyle & csNoStdEvents)) {
        KeyPress(Key);
        if (Key == 0) return true;
    }
    return false;
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    // A form previewing its control's keys leaves the menus to the control's own turn.
    if (Key == 0 || Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU || dynamic_cast<TCustomForm*>(this) ||
        ClaimsKey(Key, Shift))
        return;
    try {
        if (DispatchFormMenuShortCut(this, Key, Shift)) Key = 0;
    } catch (...) {
        // A shortcut whose handler failed still counts as used, so the key is not handled a second
        // time as ordinary input.
        Key = 0;
        HandleDispatchException();
    }
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// ---- TCustomControl ----

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TControlCanvas(this)) {}

// The canvas belongs to this class and goes before the base destructor takes the window down.
TCustomControl::~TCustomControl() { delete FCanvas; }

// Runs for a DC from BeginPaint and for one given by a caller alike. PaintHandler draws the
// graphic children afterwards, so they lie over what Paint draws.
void TCustomControl::PaintWindow(HDC DC) { PaintOnCanvas(this, FCanvas, DC, [this] { Paint(); }); }
