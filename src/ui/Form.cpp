/*
 * Runs the life of a top-level, modal or MDI child window: creation, placing, showing, activation,
 * focus and closing, plus the choice of owner window for dialogs. Property setters mostly store a
 * value and rebuild the window, whose styles CreateParams works out from those fields. Window
 * messages arrive in Dispatch, which turns them into calls such as Close and SetActive and runs
 * the show and hide sequences when visibility changes. Activation and focus are tracked in
 * FActive, FActiveControl and FFocusedControl, and mirrored in the shared Screen object.
 * Application and Screen may be null in many of these paths, so they are tested first.
 */
#include "ui/Form.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/ScreenArea.h"
#include "ui/Application.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsIcon.h"
#include "ui/Menus.h"
#include "ui/Screen.h"

#include <QWidget>

#include <algorithm>

// Climbs to the outermost parent and returns it only if it is a form. The result is null for a
// null control or a chain that ends in something else; a form without a parent returns itself.
TCustomForm* GetParentForm(const TControl* Control) {
    if (!Control) return nullptr;
    const TControl* Top = Control;
    while (Top->Parent()) Top = Top->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Top));
}

namespace {

// WS_CAPTION is a mask of two bits (border and dialog frame), so the whole mask is compared. A
// window with only a thin border has one of them and must not count as titled.
bool HasTitleBar(HWND W) { return (GetWindowLong(W, GWL_STYLE) & WS_CAPTION) == WS_CAPTION; }

// Whether W is Dialog or a window Dialog owns (directly or further down).
bool OwnedBy(HWND W, HWND Dialog) {
    // The walk starts at W itself, so a dialog counts as owned by itself. With Dialog 0 the loop
    // ends before any match, and no window is excluded.
    for (HWND Above = W; Above; Above = GetWindow(Above, GW_OWNER))
        if (Above == Dialog) return true;
    return false;
}

}  // namespace

HWND DialogOwnerWindow(HWND Dialog) {
    // A window that Dialog owns is refused because making it the owner would close a loop in the
    // owner chain.
    const auto Suits = [Dialog](HWND W) {
        if (W == 0 || !IsWindowVisible(W) || OwnedBy(W, Dialog)) return false;
        // A borderless window shown modally (a full-screen show) is the one the user works in.
        const auto* Form = dynamic_cast<const TCustomForm*>(FindControl(W));
        return HasTitleBar(W) || (Form && Form->Modal());
    };
    // The search starts at the top-level window around the active one and climbs through owners
    // until one suits. From an untitled popup owned by a titled form, for example, it skips the
    // popup and returns the form.
    HWND Owner = GetActiveWindow() ? GetAncestorTopLevel(GetActiveWindow()) : 0;
    while (Owner && !Suits(Owner)) Owner = GetWindow(Owner, GW_OWNER);
    if (Owner) return Owner;
    // Without a suitable active window the main form is used, but only if its window already
    // exists and passes the same test. Otherwise the result is 0, meaning no owner.
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    return Main && Main->HandleAllocated() && Suits(Main->Handle()) ? Main->Handle() : 0;
}

QWidget* DialogParentWidget() { return GetWindowWidget(DialogOwnerWindow()); }

// Looks for a visible, titled, topmost window outside the dialog's own chain. A dialog opened
// without the topmost flag would appear beneath such a window.
bool DialogKeptAbove(HWND Dialog) {
    for (HWND W : GetTopLevelWindows())
        if ((GetWindowLong(W, GWL_EXSTYLE) & WS_EX_TOPMOST) && IsWindowVisible(W) && HasTitleBar(W) && !OwnedBy(W, Dialog))
            return true;
    return false;
}

// All three values are taken at construction, so the object has to be made before the Qt dialog is
// shown: afterwards the active window could be the dialog itself.
TQtDialogRun::TQtDialogRun()
    : FActiveBefore(GetActiveWindow()), FParent(DialogParentWidget()), FKeptAbove(DialogKeptAbove()) {}

TQtDialogRun::~TQtDialogRun() {
    // The remembered window may have been destroyed or hidden while the dialog ran, so both are
    // checked before it is activated again.
    if (FActiveBefore && IsWindow(FActiveBefore) && IsWindowVisible(FActiveBefore)) SetActiveWindow(FActiveBefore);
}

void TQtDialogRun::Prepare(QWidget& Dialog) const {
    if (FKeptAbove) Dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
}

TCustomForm::TCustomForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner), FCanvas(new TCanvas), FIcon(new TIcon) {
    // Any change to the icon's content reaches the window through this handler. ApplyIcon does
    // nothing while there is no window, and CreateWnd calls it again once there is one.
    FIcon->OnChange = [this](TObject*) { ApplyIcon(); };
    FVisible = false;
    FControlStyle |= csAcceptsControls;
    FColor = clBtnFace;
    FParentColor = false;
    FParentFont = false;
    FWidth = 320;
    FHeight = 240;
    if (Application) Application->Initialize();
    if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    SetMenu(nullptr);
    // The MDI parent is looked up while this form is still registered with Screen, but its menu
    // bar is refreshed only after RemoveForm, so that the rebuilt window list no longer finds this
    // form.
    TCustomForm* Main = MDIParentForm();
    // Owned components go while the form is still whole, so its Notification sees them.
    Destroying();
    DestroyComponents();
    if (Screen) Screen->RemoveForm(this);
    if (Main && Main->FMenu) Main->RefreshMenuBar();
    delete FCanvas;
    delete FIcon;
}

void TCustomForm::AfterConstruction() {
    // FCreated lets OnCreate fire once however often this is called. The fsCreating flag is
    // cleared before the event, so the handler already sees a finished form.
    if (FCreated) return;
    FCreated = true;
    FFormState &= static_cast<uint8_t>(~fsCreating);
    DoCreate();
    if (FFormStyle == fsMDIChild) Show();
}

void TCustomForm::BeforeDestruction() {
    // The flag keeps OnDestroy to a single call. A visible form is hidden first, so the handler
    // runs with FVisible false and the window off the screen.
    if (!FDestroyFired) {
        FDestroyFired = true;
        if (FVisible && !HasState(csDestroying) && FHandle) {
            FVisible = false;
            ShowWindow(FHandle, SW_HIDE);
        }
        DoDestroy();
    }
    TScrollingWinControl::BeforeDestruction();
}

void TCustomForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}
void TCustomForm::DoDestroy() {
    if (OnDestroy) OnDestroy(this);
}
void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}
void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}
// Action is passed by reference: it comes in holding the caller's default, and OnClose may replace
// it. Close and ShowModal act on the value that comes back.
void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}
void TCustomForm::Activate() {
    if (OnActivate) OnActivate(this);
}
void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}
void TCustomForm::Paint() {
    if (OnPaint) OnPaint(this);
}

// ---- Appearance ----

void TCustomForm::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // Border, icons and form style become window style bits in CreateParams, so a change takes
    // effect by building the window anew.
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
    if (FBorderIcons == Value) return;
    FBorderIcons = Value;
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
    if (FFormStyle == Value) return;
    FFormStyle = Value;
    RecreateWnd();
}

void TCustomForm::SetWindowState(TWindowState Value) {
    if (FWindowState == Value) return;
    FWindowState = Value;
    if (FHandle && Showing()) {
        // Indexed by TWindowState, so the entries must stay in the order of that enumeration. A
        // form not showing only stores the state; the CM_VISIBLECHANGED branch of Dispatch applies
        // it at the next showing.
        static constexpr int Commands[] = {SW_RESTORE, SW_MINIMIZE, SW_SHOWMAXIMIZED};
        ShowWindow(FHandle, Commands[Value]);
    }
}

TRect TCustomForm::NormalBounds() const {
    WINDOWPLACEMENT Placement;
    // For a minimized or maximized window the placement still holds the restored rectangle, which
    // BoundsRect would not give. Without a window, or if the query fails, the form's own bounds
    // are used.
    if (!FHandle || !GetWindowPlacement(FHandle, Placement)) return BoundsRect();
    return Placement.rcNormalPosition;
}

void TCustomForm::SetNormalBounds(const TRect& Value) {
    // While minimized or maximized, only the rectangle to restore to is replaced. The placement is
    // read first so that its other fields, the show state among them, are written back unchanged.
    if (FHandle && (IsIconic(FHandle) || IsZoomed(FHandle))) {
        WINDOWPLACEMENT Placement;
        GetWindowPlacement(FHandle, Placement);
        Placement.rcNormalPosition = Value;
        SetWindowPlacement(FHandle, Placement);
        return;
    }
    SetBounds(Value.Left, Value.Top, Value.Width(), Value.Height());
}

void TCustomForm::CreateParams(TCreateParams& Params) {
    TScrollingWinControl::CreateParams(Params);
    // The base class's choice of child, visible and popup bits is dropped so that form style and
    // border style decide alone. WS_VISIBLE stays off because Dispatch shows the window after
    // placing it and firing OnShow.
    Params.Style &= ~(WS_CHILD | WS_VISIBLE | WS_POPUP);
    Params.WinClassName = ClassName();
    if (FFormStyle == fsMDIChild) {
        TCustomForm* Main = Application ? Application->MainForm() : nullptr;
        if (!Main || Main->FFormStyle != fsMDIForm)
            throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
        // The main form's CreateWnd makes the client window, so its handle must exist before
        // FClientHandle is read as the parent.
        Main->HandleNeeded();
        Params.Style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU;
        Params.ExStyle |= WS_EX_MDICHILD;
        Params.WndParent = Main->FClientHandle;
        // An MDI child stops here: its frame is fixed above, and neither FBorderStyle nor
        // FBorderIcons changes its style bits.
        return;
    }
    Params.WndParent = 0;
    switch (FBorderStyle) {
        case bsNone: Params.Style |= WS_POPUP; break;
        case bsSingle: Params.Style |= WS_CAPTION; break;
        case bsSizeable: Params.Style |= WS_CAPTION | WS_THICKFRAME; break;
        case bsDialog:
            Params.Style |= WS_POPUP | WS_CAPTION;
            Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
            break;
        case bsToolWindow:
            Params.Style |= WS_CAPTION;
            Params.ExStyle |= WS_EX_TOOLWINDOW;
            break;
        case bsSizeToolWin:
            Params.Style |= WS_CAPTION | WS_THICKFRAME;
            Params.ExStyle |= WS_EX_TOOLWINDOW;
            break;
    }
    if (FBorderStyle != bsNone) {
        if (FBorderIcons & BorderIconBit(biSystemMenu)) Params.Style |= WS_SYSMENU;
        // Minimize and maximize buttons are given to these two border styles only; dialogs and
        // tool windows ignore those icons even when they are set.
        if (FBorderStyle == bsSingle || FBorderStyle == bsSizeable) {
            if (FBorderIcons & BorderIconBit(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
            if (FBorderIcons & BorderIconBit(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
        }
        if (FBorderIcons & BorderIconBit(biHelp)) Params.ExStyle |= WS_EX_CONTEXTHELP;
    }
    if (FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
}

void TCustomForm::SetIcon(TIcon* Value) { FIcon->Assign(Value); }

void TCustomForm::ApplyIcon() {
    if (!FHandle) return;
    // An empty icon is sent as 0, which takes away the icon set earlier.
    SendMessage(FHandle, WM_SETICON, ICON_BIG, FIcon->Empty() ? 0 : static_cast<LPARAM>(FIcon->Handle()));
}

void TCustomForm::CreateWnd() {
    TScrollingWinControl::CreateWnd();
    ApplyIcon();
    // The MDI client is a child of the form's window, so it can be made only after the base class
    // has created that window.
    if (FFormStyle == fsMDIForm) {
        TRect R = ClientRect();
        FClientHandle = CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                       R.Left, R.Top, R.Width(), R.Height(), FHandle);
        HookMDIClient();
    }
    RefreshMenuBar();
}

void TCustomForm::DestroyWnd() {
    // MDI children live in the client window: their windows go first.
    if (FClientHandle)
        for (TCustomForm* Child : std::vector<TCustomForm*>(Screen ? Screen->FForms : std::vector<TCustomForm*>{}))
            if (Child->FFormStyle == fsMDIChild && Child->HandleAllocated() && GetParent(Child->FHandle) == FClientHandle)
                Child->DestroyHandle();
    // The client window is a child of this one and is destroyed with it, so only the handle is
    // forgotten here. The loop above works on a copy of Screen's list, so changes to that list
    // cannot disturb it.
    FClientHandle = 0;
    // Deactivation runs while the window still exists, so an OnDeactivate handler can still use
    // it.
    if (FActive) SetActive(false);
    TCustomForm* Main = MDIParentForm();
    TScrollingWinControl::DestroyWnd();
    if (Main && Main->FMenu) Main->RefreshMenuBar();
}

void TCustomForm::AlignControls(TControl* AControl, TRect& Rect) {
    // The base call comes first because it takes the space of aligned controls out of Rect; the
    // MDI client then fills what is left.
    TScrollingWinControl::AlignControls(AControl, Rect);
    if (FClientHandle) MoveWindow(FClientHandle, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), 1);
}

bool TCustomForm::Showing() const { return FVisible && FHandle && IsWindowVisible(FHandle); }

void TCustomForm::PaintWindow(HDC DC) { PaintOnCanvas(this, FCanvas, DC, [this] { Paint(); }); }

// ---- Showing ----

void TCustomForm::AttachToOpener() {
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    // The main form, MDI children, forms placed inside another control and borderless forms get no
    // owner window here, and their topmost state is left alone.
    if (this == Main || FFormStyle == fsMDIChild || Parent() || FBorderStyle == bsNone) return;
    SetWindowOwner(FHandle, DialogOwnerWindow(FHandle));
    // Opened while a window kept above the others is shown, it is kept above them too, or it
    // would open under that window.
    const bool Above = FFormStyle == fsStayOnTop || DialogKeptAbove(FHandle);
    // The position in the stacking order is touched only when the flag differs from what is
    // wanted. This works both ways: a form raised for an earlier showing drops back once the
    // window that required it is gone.
    if (Above != ((GetWindowLong(FHandle, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0))
        SetWindowPos(FHandle, Above ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::ApplyPosition() {
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    // An MDI child or a form set into another control is placed in its parent's coordinates.
    const bool OnScreen = FFormStyle != fsMDIChild && !Parent();
    // A dialog or tool window opens centred over the window it belongs to at every showing (that
    // window may have moved meanwhile); the others are placed at their first.
    const HWND OwnerWnd = OnScreen && FHandle ? GetWindow(FHandle, GW_OWNER) : 0;
    // An owner window takes over only for these two positions, so a poDesigned form that has an
    // owner is centred over it too. A form asking for the screen or main form centre keeps that
    // and is placed once.
    const bool OverOwner = OwnerWnd && (FPosition == poDesigned || FPosition == poOwnerFormCenter);
    if (FPositioned && !OverOwner) return;
    // Shown again, the form keeps the size it has: only its place follows the owner. (Its size
    // was given before the desktop framed it, and the framed window's size is the outer one.)
    const bool ShownBefore = FPositioned && FHandle;
    FPositioned = true;
    TRect Area;
    if (OverOwner) {
        GetWindowRect(OwnerWnd, Area);
    } else {
        switch (FPosition) {
            case poScreenCenter: Area = Screen->WorkAreaRect(); break;
            case poDesktopCenter: Area = Screen->DesktopRect(); break;
            case poMainFormCenter:
            case poOwnerFormCenter: {
                TCustomForm* Center = FPosition == poOwnerFormCenter ? dynamic_cast<TCustomForm*>(Owner()) : Main;
                if (!Center) Center = Main;
                // A form that is hidden, or is this one, gives no useful place to centre on, so
                // the work area stands in for it.
                if (Center && Center != this && Center->FVisible)
                    Area = Center->BoundsRect();
                else
                    Area = Screen->WorkAreaRect();
                break;
            }
            default:
                // A window stays where it was made, within the rules below; the main window (placed
                // from its settings) and borderless ones (floating toolbars, popups) are left to
                // their makers.
                if (this == Main || FBorderStyle == bsNone || !OnScreen) return;
                // Centring the form within its own bounds leaves it where it is, so the formula
                // below changes nothing and only PlaceOwnedWindow can move it.
                Area = BoundsRect();
        }
    }
    // Half of the spare space goes on each side. With an area starting at 100 and 800 wide, a 320
    // wide form gets Left = 100 + (800 - 320) / 2 = 340. A form larger than the area gets a
    // negative offset and sticks out on both sides.
    const TRect Wanted =
        Bounds(Area.Left + (Area.Width() - FWidth) / 2, Area.Top + (Area.Height() - FHeight) / 2, FWidth, FHeight);
    // Never over the main window's title and menu bars, never off the work area.
    const HWND Bars = Main && Main != this && Main->HandleAllocated() ? Main->FHandle : 0;
    const TRect Placed = OnScreen ? PlaceOwnedWindow(Wanted, Bars) : Wanted;
    if (ShownBefore)
        SetWindowPos(FHandle, 0, Placed.Left, Placed.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        SetBounds(Placed.Left, Placed.Top, Placed.Width(), Placed.Height());
}

void TCustomForm::Show() {
    // A change of visibility reaches the CM_VISIBLECHANGED branch of Dispatch, which creates,
    // places and shows the window. The lines after this only bring it forward.
    SetVisible(true);
    // A form whose OnShow hid it again (its question was cancelled) is not brought forward.
    if (FHandle && FVisible) {
        BringWindowToTop(FHandle);
        if (FFormStyle != fsMDIChild) SetActiveWindow(FHandle);
        // The main form's menu bar lists its MDI children and marks the active one.
        if (TCustomForm* Main = MDIParentForm(); Main && Main->FMenu) Main->RefreshMenuBar();
    }
}

void TCustomForm::SetActive(bool Value) {
    if (FActive == Value) return;
    // The flag changes before any event fires, so a nested call with the same value returns at
    // once instead of firing the events twice.
    FActive = Value;
    if (Value) {
        if (Screen) Screen->SetActiveForm(this);
        // An OnActivate handler may deactivate or close the form, so FActive and the handle are
        // tested again before any focus is set.
        Activate();
        // The focus goes back to the control that had it, else to the first one in tab order.
        if (FActive && FHandle) {
            TWinControl* Target = FActiveControl;
            if (!Target || !Target->CanFocus()) Target = FindNextControl(nullptr, true, true, false);
            if (Target && Target->CanFocus())
                ::SetFocus(Target->Handle());
            else
                ::SetFocus(FHandle);
        }
    } else {
        // Another form may already have registered itself as active; its entry must not be wiped.
        if (Screen && Screen->ActiveForm() == this) Screen->SetActiveForm(nullptr);
        Deactivate();
    }
}

void TCustomForm::SetFocus() {
    if (!FVisible || !FEnabled) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    // Only the window is activated here. The WM_ACTIVATE that follows leads to SetActive, which
    // picks the control to focus.
    SetActiveWindow(Handle());
}

// ---- Closing ----

bool TCustomForm::CloseQuery() {
    // An MDI parent asks its children first. The first refusal ends the query, and the parent's
    // own OnCloseQuery is then not called.
    if (FFormStyle == fsMDIForm)
        for (int I = 0; I < MDIChildCount(); ++I)
            if (!MDIChildren(I)->CloseQuery()) return false;
    bool CanClose = true;
    if (OnCloseQuery) OnCloseQuery(this, CanClose);
    return CanClose;
}

void TCustomForm::Close() {
    if (Modal()) {
        // A modal form closes by its modal result; ShowModal asks OnCloseQuery and OnClose.
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction Action = caHide;
    // An MDI child is minimized by default instead of hidden, or stays open if it has no minimize
    // icon. OnClose must choose caFree to get rid of it.
    if (FFormStyle == fsMDIChild) Action = (FBorderIcons & BorderIconBit(biMinimize)) ? caMinimize : caNone;
    DoClose(Action);
    if (Action == caNone) return;
    // caNone has already returned above, so an OnClose handler can still keep the main form, and
    // with it the program, open.
    const bool IsMain = Application && Application->MainForm() == this;
    if (IsMain) {
        // Closing the main form ends the program (whatever the action).
        Application->Terminate();
        if (Action != caFree) Hide();
        return;
    }
    switch (Action) {
        case caHide: Hide(); break;
        case caMinimize: SetWindowState(wsMinimized); break;
        case caFree: Release(); break;
        default: break;
    }
}

// The message is posted, so the form is freed when Dispatch later receives CM_RELEASE and not
// inside the current call. This lets a form release itself from one of its own event handlers.
void TCustomForm::Release() { PostMessage(Handle(), CM_RELEASE); }

TModalResult TCustomForm::ShowModal() {
    if (FVisible || !FEnabled || Modal() || FFormStyle == fsMDIChild)
        throw EInvalidOperation("Cannot make a visible window modal");
    // A control holding the mouse capture would go on receiving mouse input although its window is
    // about to be disabled.
    if (GetCapture()) ReleaseCapture();
    const HWND ActiveBefore = GetActiveWindow();
    HandleNeeded();
    // Holds only the windows this call disables. With nested modal forms, the inner one enables
    // again just what it disabled and leaves the outer form's list alone.
    std::vector<HWND> Disabled;
    for (HWND W : GetTopLevelWindows())
        if (W != FHandle && IsWindowVisible(W) && IsWindowEnabled(W)) {
            EnableWindow(W, 0);
            Disabled.push_back(W);
        }
    FFormState |= fsModal;
    ++Application->FModalLevel;
    // The normal cursor shows while the modal window is up (a caller may have set the hourglass).
    const TCursor SavedCursor = Screen ? Screen->Cursor() : crDefault;
    if (Screen) Screen->SetCursor(crDefault);
    // Shared by the normal and the exception path. Windows are enabled before the earlier one is
    // activated, because a disabled window cannot properly take the activation; those destroyed
    // meanwhile are skipped.
    auto Restore = [&] {
        if (Screen) Screen->SetCursor(SavedCursor);
        FFormState &= static_cast<uint8_t>(~fsModal);
        --Application->FModalLevel;
        for (HWND W : Disabled)
            if (IsWindow(W)) EnableWindow(W, 1);
        if (ActiveBefore && IsWindow(ActiveBefore)) SetActiveWindow(ActiveBefore);
    };
    TModalResult Result = mrNone;
    try {
        // Cleared before Show so that a result set in OnShow survives. If OnShow sets mrCancel,
        // the loop skips HandleMessage, goes straight to CloseQuery and OnClose, and returns
        // mrCancel.
        FModalResult = mrNone;
        Show();
        for (;;) {
            if (FModalResult == mrNone) Application->HandleMessage();
            if (Application->Terminated()) FModalResult = mrCancel;
            if (FModalResult == mrNone) continue;
            // The form may still refuse to close (OnCloseQuery) or keep itself (caNone).
            TCloseAction Action = caNone;
            if (CloseQuery()) {
                Action = caHide;
                DoClose(Action);
            }
            // A refusal resets the result and the loop goes on waiting. Once the application is
            // terminating, a refusal no longer counts, or the loop would never end.
            if (Action == caNone && !Application->Terminated()) {
                FModalResult = mrNone;
                continue;
            }
            // Copied before Hide, whose OnHide handler could change FModalResult.
            Result = FModalResult;
            Hide();
            if (Action == caFree) Release();
            break;
        }
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
    return Result;
}

// ---- Focus ----

void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (FActiveControl == Control) return;
    // The control must sit on this form, at any depth; null is accepted and clears the choice.
    if (Control && ::GetParentForm(Control) != this) throw EInvalidOperation("Invalid active control");
    FActiveControl = Control;
    // On an inactive form the control is only remembered, and SetActive focuses it when the form
    // is next activated.
    if (Control && FActive && Control->CanFocus()) ::SetFocus(Control->Handle());
}

void TCustomForm::FocusControl(TWinControl* Control) {
    const bool WasActive = FActive;
    // SetActiveControl returns early when the control is already the chosen one, even if the real
    // focus is elsewhere. The branches below therefore activate the form or move the focus
    // themselves.
    SetActiveControl(Control);
    if (!WasActive && Showing()) SetFocus();
    else if (Control && FActive && Control->CanFocus() && GetFocus() != Control->Handle()) ::SetFocus(Control->Handle());
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
    // Focus on the form's own window counts as no control having it.
    if (Control == this) Control = nullptr;
    if (FFocusedControl == Control) {
        FActiveControl = Control;
        return true;
    }
    TWinControl* Old = FFocusedControl;
    FFocusedControl = Control;
    // When the focus goes to nothing, FActiveControl keeps the last control, so that activating
    // the form again can give it back.
    if (Control) FActiveControl = Control;
    if (Screen) Screen->SetActiveControl(Control);
    // Leaving: from the old control up to the first parent that also holds the new one.
    for (TWinControl* C = Old; C && C != this; C = C->Parent()) {
        // Stops at the first parent shared by both controls. Moving from an edit in panel A to one
        // in panel B sends CM_EXIT to the edit and then A, and CM_ENTER to B and then the new
        // edit; within one panel, the panel hears nothing.
        if (Control && (C == Control || C->ContainsControl(Control))) break;
        C->Perform(CM_EXIT);
    }
    // Entering: from the outermost new parent that does not hold the old control down.
    std::vector<TWinControl*> Entered;
    for (TWinControl* C = Control; C && C != this; C = C->Parent()) {
        if (Old && (C == Old || C->ContainsControl(Old))) break;
        Entered.push_back(C);
    }
    // The list was gathered from the inside out, so it is walked backwards to let parents hear
    // CM_ENTER before their children.
    for (auto It = Entered.rbegin(); It != Entered.rend(); ++It) (*It)->Perform(CM_ENTER);
    // The controls learn who has the focus now (buttons work out the active default one).
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
    return true;
}

void TCustomForm::ControlRemoved(TWinControl* Control) {
    // Also matches a control nested inside the removed one, since removing a panel takes away the
    // focused edit within it.
    auto Gone = [Control](TWinControl* C) { return C && (C == Control || Control->ContainsControl(C)); };
    if (Gone(FActiveControl)) FActiveControl = nullptr;
    if (Gone(FFocusedControl)) {
        FFocusedControl = nullptr;
        // Screen keeps one active control for the whole program, so it is cleared only if this
        // form is the active one.
        if (Screen && Screen->ActiveForm() == this) Screen->SetActiveControl(nullptr);
    }
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove) {
        // A component being destroyed must not stay referenced; a later activation would otherwise
        // use a dangling pointer.
        if (AComponent == FActiveControl) FActiveControl = nullptr;
        if (AComponent == FFocusedControl) FFocusedControl = nullptr;
        if (FMenu && AComponent == static_cast<TComponent*>(FMenu)) SetMenu(nullptr);
    }
    TScrollingWinControl::Notification(AComponent, Operation);
}

// ---- Messages ----

void TCustomForm::HandleDialogKey(TMessage& Message) {
    // GetKeyState is negative while a key is held. Tab alone moves forward and Shift+Tab backward,
    // while Ctrl+Tab is passed to the base class.
    if (Message.WParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
        SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
        Message.Result = 1;
        return;
    }
    TScrollingWinControl::Dispatch(Message);
}

namespace {

// Offers the key menu command to the windowed controls inside Parent, depth first; true when one
// took it (a toolbar that stands in for the menu bar).
bool OfferKeyMenu(TWinControl* Parent, TMessage& Message) {
    for (int I = 0; I < Parent->ControlCount(); ++I) {
        auto* Child = dynamic_cast<TWinControl*>(Parent->Controls(I));
        if (!Child) continue;
        // A nonzero result means the control took the command. Each control is asked before the
        // controls inside it, and the search ends at the first taker.
        if (const LRESULT Result = Child->Perform(WM_SYSCOMMAND, Message.WParam, Message.LParam)) {
            Message.Result = Result;
            return true;
        }
        if (OfferKeyMenu(Child, Message)) return true;
    }
    return false;
}

}  // namespace

void TCustomForm::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_CLOSE: Close(); break;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of this parameter itself, so they are masked off:
            // 0xF103 becomes 0xF100, which is SC_KEYMENU.
            if ((Message.WParam & 0xFFF0) == SC_KEYMENU && OfferKeyMenu(this, Message)) break;
            TScrollingWinControl::Dispatch(Message);
            break;
        // Free destroys this object, so no member may be touched after it in this call.
        case CM_RELEASE: Free(); break;
        // Only the low word holds the activation state; the high word tells whether the window is
        // minimized.
        case WM_ACTIVATE: SetActive(LOWORD(Message.WParam) != WA_INACTIVE); break;
        case CM_DIALOGKEY: HandleDialogKey(Message); break;
        // The desktop's colours or fonts changed: every control of the form is told.
        case WM_SYSCOLORCHANGE: Perform(CM_SYSCOLORCHANGE); break;
        case WM_SETTINGCHANGE:
            if (Message.WParam == SPI_SETNONCLIENTMETRICS) Perform(CM_SYSFONTCHANGED);
            TScrollingWinControl::Dispatch(Message);
            break;
        case CM_VISIBLECHANGED:
            if (FVisible) {
                // The order matters: AttachToOpener needs the window, and ApplyPosition reads the
                // owner that AttachToOpener set. OnShow comes after placing, so a handler can
                // still move the form, or hide it, which is why FVisible is tested again before
                // ShowWindow.
                HandleNeeded();
                AttachToOpener();
                ApplyPosition();
                DoShow();
                static constexpr int Commands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
                if (FVisible) ShowWindow(FHandle, Commands[FWindowState]);
            } else {
                DoHide();
                // A hint of the form's controls goes with the form.
                if (TControl* Hinted = Application ? Application->HintControl() : nullptr;
                    Hinted && (Hinted == this || ContainsControl(Hinted)))
                    Application->CancelHint();
                if (FHandle) ShowWindow(FHandle, SW_HIDE);
                // Covers the case where hiding the window did not already deactivate the form
                // through WM_ACTIVATE.
                if (FActive) SetActive(false);
                if (TCustomForm* Main = MDIParentForm(); Main && Main->FMenu) Main->RefreshMenuBar();
            }
            break;
        case WM_GETMINMAXINFO: {
            TScrollingWinControl::Dispatch(Message);
            // The frame is what the window is now beyond its client area.
            auto* Info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
            if (FMinClientSize.cx > 0)
                Info->ptMinTrackSize.X = std::max(Info->ptMinTrackSize.X, FMinClientSize.cx + Width() - ClientWidth());
            if (FMinClientSize.cy > 0)
                Info->ptMinTrackSize.Y = std::max(Info->ptMinTrackSize.Y, FMinClientSize.cy + Height() - ClientHeight());
            break;
        }
        case WM_SIZE:
            // Keeps FWindowState in step when the user or the system changes the window, so
            // SetWindowState compares against the real state.
            if (Message.WParam == SIZE_MAXIMIZED) FWindowState = wsMaximized;
            else if (Message.WParam == SIZE_MINIMIZED) FWindowState = wsMinimized;
            else if (Message.WParam == SIZE_RESTORED) FWindowState = wsNormal;
            PlaceMenuBar();
            TScrollingWinControl::Dispatch(Message);
            break;
        default:
            // The menu gets the first look at the remaining messages; those it does not handle go
            // on to the base class.
            if (FMenu && FMenu->DispatchMenuMessage(Message)) break;
            TScrollingWinControl::Dispatch(Message);
    }
}
