/*
 * Builds and tears down a toolbar control and moves it between a dock panel, a floating window and
 * any other parent. SetParent decides which of these applies, hands docking to DockInto, then
 * measures the toolbar and raises the dock or undock event where one is due. Size requests pass
 * through SetBounds, which consults the dock panel unless FDockPositioning is set, applies the
 * constraints and rearranges the controls when the length changes. Styling flows from
 * FCurrentStyler, chosen by SetToolBarStyler, to the controls through PassStyling. Notification
 * clears pointers to removed components, and the destructor relies on that.
 */
#include "toolbars/StyToolBar.h"

#include "toolbars/StyDockPanel.h"
#include "toolbars/StyDockRows.h"
#include "styled/StyGlowButton.h"
#include "styled/StyHintInfo.h"
#include "styled/StyleIF.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarContainer.h"
#include "toolbars/StyToolBarControl.h"
#include "toolbars/StyToolBarFloat.h"
#include "toolbars/StyToolBarOption.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Form.h"
#include "ui/Timer.h"

TStyCustomToolBar::TStyCustomToolBar(TComponent* AOwner)
    : TCustomControl(AOwner), FFormOwner(AOwner), FOptionPicture(std::make_unique<TGDIPPicture>()),
      FOptionDisabledPicture(std::make_unique<TGDIPPicture>()), FCaptionFont(std::make_unique<TFont>()),
      FCompactPicture(std::make_unique<TGDIPPicture>()), FOfficeHint(std::make_unique<TStyHintInfo>()) {
    FControlStyle = (FControlStyle | csAcceptsControls) & ~csOpaque;
    // The qualified call goes straight to the base class, past this class's own SetAutoSize and
    // its refusals.
    TCustomControl::SetAutoSize(true);
    FOptionPicture->OnChange = FOptionDisabledPicture->OnChange = FCompactPicture->OnChange = [this](TObject*) {
        Invalidate();
    };
    SetHeight(26);
    Constraints().SetMinWidth(FMinLength);
    FInternalStyler = new TCustomStyToolBarStyler(this);
    FInternalStyler->SetName("InternalStyler");
    // UpdateStyle and UpdateGlowButtons use FCurrentStyler without a null check, so it is set
    // before the toolbar registers with the styler.
    FCurrentStyler = FInternalStyler;
    FInternalStyler->AddControl(this);
    FRowThickness = Height();
    FFullLength = Constraints().MinWidth();
    FPersistence = std::make_unique<TPersistence>(this);
    FPersistence->SetSection("UnDockedStyToolBars");
    // Minimum and maximum width both start at FMinLength (60), so an empty toolbar is exactly 60
    // long until its controls are measured.
    Constraints().SetMaxWidth(Constraints().MinWidth());
    SetShowHint(true);
    SetDoubleBuffered(true);
    FClickTimer = new TTimer(this);
    FClickTimer->SetEnabled(false);
    FClickTimer->SetInterval(1);
    FClickTimer->OnTimer = [this](TObject* Sender) { ClickTimerTick(Sender); };
}

TStyCustomToolBar::~TStyCustomToolBar() {
    // Comes first because the saved state describes the floating window and the controls, which
    // the steps below take apart.
    SaveFloatingStateOnGoing();
    StopCaptionOptionFade();
    UnhookMDIForm();
    // Sets csDestroying, so removals reported by the frees below still clear pointers in
    // Notification but no longer measure the toolbar or choose another styler.
    Destroying();
    FClickTimer->SetEnabled(false);
    // A dropped item's submenu goes back to it: the main menu keeps its items.
    ClearTempMenu();
    ReleaseMenuHooks();
    if (FDockPanel) FDockPanel->RemoveToolBar(this);
    // A shared styler outlives the toolbar and must drop it from its list. The internal one is
    // freed on the next line instead.
    if (FToolBarStyler && FToolBarStyler != FInternalStyler) FToolBarStyler->RemoveControl(this);
    FreeAndNil(FInternalStyler);
    FreeAndNil(FOptionWindow);
    // The floating window exists only for this toolbar: it goes with it.
    FreeAndNil(FFloatingWindow);
    // The controls that stay behind forget the toolbar.
    for (int I = 0; I < FToolBarControls.Count(); ++I)
        if (auto* C = dynamic_cast<TStyCustomToolBarControl*>(ToolBarControl(I))) C->FStyToolBar = nullptr;
    FToolBarControls.Clear();
    FArrangeOrder.Clear();
    FHiddenControls.Clear();
}

void TStyCustomToolBar::Loaded() {
    TCustomControl::Loaded();
    FSavedCursor = Cursor();
    // The list is rebuilt from the children before anything is measured, because sizing, menu
    // buttons and styling all work from FToolBarControls.
    RebuildControlList();
    SetToolBarSize(true);
    RefreshMenuButtons();
    if (FPersistence->Enabled()) LoadFloatingState();
    UpdateGlowButtons();
    if (FAutoMDIButtons) {
        // Hooked only now that the toolbar's place is known.
        FAutoMDIButtons = false;
        // The flag was cleared just above so that this call is a real change from off to on.
        SetAutoMDIButtons(true);
    }
    FLoadComplete = true;
}

void TStyCustomToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The owner tearing down removes what it made last first: the state is saved while the
    // controls and the floating window are all still there.
    if (HasState(csDestroying)) SaveFloatingStateOnGoing();
    // References go even while the toolbar itself is being destroyed: its destructor uses them.
    const void* Gone = AComponent;
    // Only addresses are compared from here on: the component may be partly destroyed, so it is
    // neither cast nor called.
    if (Gone == FDockPanel) {
        FDockPanel = nullptr;
        FRowIndex = -1;
    }
    if (Gone == FLastDockPanel) FLastDockPanel = nullptr;
    if (Gone == FOwnerForm) FOwnerForm = nullptr;
    if (Gone == FFloatingWindow) FFloatingWindow = nullptr;
    if (Gone == FOptionWindow) FOptionWindow = nullptr;
    if (Gone == FMenu) FMenu = nullptr;
    if (Gone == FTempMenu) FTempMenu = nullptr;
    if (Gone == FDroppedItem) FDroppedItem = nullptr;
    for (TStyCustomToolBarButton** B : {&FLastDroppedButton, &FDroppedButton, &FPendingHotButton})
        if (Gone == *B) *B = nullptr;
    if (Gone == FImages || Gone == FDisabledImages) ImagesGone(AComponent);
    if (Gone == FToolBarStyler) {
        FToolBarStyler = nullptr;  // past its destructor: not to be called any more
        if (!HasState(csDestroying)) SetToolBarStyler(nullptr);
    }
    // ForgetControl stands first in the condition so that the lists drop the address even during
    // destruction; only the measuring is skipped then.
    if (ForgetControl(Gone) && !HasState(csDestroying)) SetToolBarSize(true);
}

// Changes the parent first and then sorts out the state. A dock panel that is already FDockPanel
// matches none of the branches and keeps the state; a null parent counts as tsOtherParent.
void TStyCustomToolBar::SetParent(TWinControl* AParent) {
    if (!IsLoading()) HideOptionWindow();
    if (AParent == Parent()) return;
    TWinControl* OldParent = Parent();
    // The window is moved, not made again, so a drag keeps its capture.
    TCustomControl::SetParent(AParent);
    FPreviousState = FToolBarState;
    bool Docked = false, UnDocked = false;
    if (auto* Panel = dynamic_cast<TStyDockPanel*>(AParent); Panel && Panel != FDockPanel) {
        // A refusal has already restored the old parent and state, so neither measuring nor an
        // event follows.
        if (!DockInto(Panel, OldParent)) return;
        Docked = true;
    } else if (dynamic_cast<TFloatingWindow*>(AParent)) {
        // State and FDockPanel change before the position and height do; otherwise SetBounds would
        // still consult the panel being left.
        FToolBarState = tsFloating;
        if (FDockPanel) FDockPanel->RemoveToolBar(this);
        FDockPanel = nullptr;
        FRowIndex = -1;
        if (!IsHorizontal()) SetPosition(daTop);
        // Makes room for the caption bar: a row of 26 with the default caption of 16 gives 42.
        SetHeight(Height() + FCaptionHeight);
        UnDocked = true;
    } else if (!dynamic_cast<TStyDockPanel*>(AParent)) {
        SetParentStyler(false);
        FToolBarState = tsOtherParent;
        if (FDockPanel) FDockPanel->RemoveToolBar(this);
        FDockPanel = nullptr;
        FRowIndex = -1;
    }
    SetToolBarSize(true);
    if (IsLoading()) return;
    if (Docked && OnDocked) OnDocked(this, AParent);
    else if (UnDocked && OnUnDocked) OnUnDocked(this);
}

// Expects the parent to be Panel already. The old panel, row and height are kept aside so that a
// refusal can be undone, and the old panel gives the toolbar up only after the new one has
// accepted it.
bool TStyCustomToolBar::DockInto(TStyDockPanel* Panel, TWinControl* OldParent) {
    TStyDockPanel* OldPanel = FDockPanel;
    const int OldRowIndex = FRowIndex;
    const int OldHeight = Height();
    const bool FromFloating = dynamic_cast<TFloatingWindow*>(OldParent) != nullptr;
    if (FromFloating && IsHorizontal()) {
        // The height limits from floating are cleared first, or they could stop the height from
        // returning to one row without the caption bar.
        Constraints().SetMinHeight(0);
        Constraints().SetMaxHeight(0);
        SetHeight(FRowThickness);
    }
    FToolBarState = tsDocked;
    if (Panel->AddToolBar(this) < 0) {
        // Refused: back to the old parent, in the state the toolbar had.
        FToolBarState = FPreviousState;
        FDockPanel = OldPanel;
        FRowIndex = OldRowIndex;
        // The base method is called directly so that going back does not run this class's docking
        // logic again.
        TCustomControl::SetParent(OldParent);
        if (FromFloating) SetHeight(OldHeight);
        return false;
    }
    if (FromFloating) StopVisibilityTimer();
    if (OldPanel && OldPanel != Panel) OldPanel->RemoveToolBar(this);
    // Ensures that Notification hears of the panel's end even when it has another owner;
    // FLastDockPanel keeps pointing to it after the toolbar leaves.
    Panel->FreeNotification(this);
    FLastDockPanel = Panel;
    // Must follow the FLastDockPanel assignment, since that panel supplies the styler. With
    // ParentStyler off the call returns at once and the toolbar's own styler stays.
    SetParentStyler(FParentStyler);
    // The toolbar has left its floating window: the window goes, so that the next float makes a
    // new one.
    FreeAndNil(FFloatingWindow);
    return true;
}

void TStyCustomToolBar::SetPosition(TDockAlign Value) {
    if (Value == FPosition) return;
    FPosition = Value;
    const bool OldDockPositioning = FDockPositioning;
    // Keeps SetBounds from asking the dock panel to correct the intermediate sizes while the
    // toolbar turns. The old value is restored, not simply false, because a caller may have set
    // the flag.
    FDockPositioning = true;
    SetLengthConstraints(FMinLength, FFullLength);
    if (IsHorizontal()) SetHeight(FRowThickness);
    else SetWidth(FRowThickness);
    FDockPositioning = OldDockPositioning;
    const bool OldPositioning = FPositioning;
    FPositioning = true;
    for (int I = 0; I < FToolBarControls.Count(); ++I)
        if (auto* C = dynamic_cast<TStyCustomToolBarControl*>(ToolBarControl(I))) C->SetPosition(Value);
    FPositioning = OldPositioning;
    // Measured only after the controls have taken the new direction, since the length now runs
    // along the other axis.
    FFullLength = GetNaturalLength();
    SetLengthConstraints(FMinLength, FFullLength);
    SetToolBarSize(false);
    ArrangeControls();
}

// Sets the limits before the length because SetBounds clamps to them. With 60 and 200 on a
// horizontal toolbar, the height limits become 0, the width may range from 60 to 200, and the
// width is set to 200.
void TStyCustomToolBar::SetLengthConstraints(int MinLength, int MaxLength) {
    TSizeConstraints& C = Constraints();
    if (IsHorizontal()) {
        C.SetMinHeight(0);
        C.SetMaxHeight(0);
        C.SetMinWidth(MinLength);
        C.SetMaxWidth(MaxLength);
        SetWidth(MaxLength);
    } else {
        C.SetMinWidth(0);
        C.SetMaxWidth(0);
        C.SetMinHeight(MinLength);
        C.SetMaxHeight(MaxLength);
        SetHeight(MaxLength);
    }
}

void TStyCustomToolBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // The flag is set while the panel or the toolbar itself does the placing, so the panel is not
    // consulted about its own placement.
    if (IsDockedInPanel() && !FDockPositioning) FDockPanel->ToolBarBoundsChanging(this, ALeft, ATop, AWidth, AHeight);
    Constraints().Constrain(AWidth, AHeight);
    const int OldLength = IsHorizontal() ? Width() : Height();
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Only a change along the toolbar can alter which controls fit, so a change in thickness alone
    // arranges nothing.
    if (!IsLoading() && OldLength != (IsHorizontal() ? Width() : Height())) ArrangeControls();
}

void TStyCustomToolBar::Update() {
    TCustomControl::Update();
    SetToolBarSize(true);
}

void TStyCustomToolBar::Dispatch(TMessage& Message) {
    // A running drag sees each message first; what it does not take goes on to the normal
    // handling.
    if (FMoving && DragMessage(Message)) return;
    switch (Message.Msg) {
        case WM_ERASEBKGND: Message.Result = 1; break;  // Paint covers the whole client area
        case CM_MOUSELEAVE: CMMouseLeave(Message); break;
        case WM_DESTROY:
            // The timer belongs to the window, so it is stopped while the handle still exists.
            StopVisibilityTimer();
            TCustomControl::Dispatch(Message);
            break;
        case CM_HINTSHOW:
            TCustomControl::Dispatch(Message);
            if (auto* Info = reinterpret_cast<THintInfo*>(Message.LParam)) OptionIndicatorHint(this, *Info);
            break;
        case CM_CONTROLCHANGE: CMControlChange(Message); break;
        case CM_FOCUSCHANGED: CMFocusChanged(Message); break;
        case CM_DIALOGCHAR: CMDialogChar(Message); break;
        case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
        case WM_TIMER: WMTimer(Message); break;
        default:
            if (!MenuBarMessage(Message)) TCustomControl::Dispatch(Message);
    }
}

// A horizontal toolbar 200 wide with a minimum of 60 can give up 140; if its maximum is 300,
// GetGrowSpace returns 100.
int TStyCustomToolBar::GetShrinkSpace() {
    return IsHorizontal() ? Width() - Constraints().MinWidth() : Height() - Constraints().MinHeight();
}

int TStyCustomToolBar::GetGrowSpace() {
    return IsHorizontal() ? Constraints().MaxWidth() - Width() : Constraints().MaxHeight() - Height();
}

// When the toolbar is not docked in a panel, only the flag is stored. Filling the row also
// switches ParentStyler on and places the controls without measuring, because the length no longer
// comes from them.
void TStyCustomToolBar::SetFullSize(bool Value) {
    if (Value == FFullSize) return;
    FFullSize = Value;
    if (!IsDockedInPanel()) return;
    if (Value) {
        SetParentStyler(true);
        FDockPanel->ToolBarFullSizeChanged(this);
        ArrangeControls();
        SetToolBarSize(false);
    } else {
        UpdateSize();
    }
}

void TStyCustomToolBar::SetCaptionHeight(int Value) {
    if (Value == FCaptionHeight) return;
    FCaptionHeight = Value;
    if (!FShowCaption) return;
    SetToolBarSize(false);
    Invalidate();
}

void TStyCustomToolBar::SetParentStyler(bool Value) {
    // Only a repeated False is ignored. A repeated True goes on, because the last dock panel may
    // have changed or have a new styler.
    if (Value == FParentStyler && !Value) return;
    FParentStyler = Value;
    SetToolBarStyler(nullptr);
}

void TStyCustomToolBar::SetToolBarStyler(TCustomStyToolBarStyler* Value) {
    // Null is never skipped, since it asks for the styler to be resolved again. The internal
    // styler is not removed below: the toolbar stays registered with it from construction.
    if (Value && Value == FToolBarStyler) return;
    if (FToolBarStyler && FToolBarStyler != FInternalStyler) FToolBarStyler->RemoveControl(this);
    FToolBarStyler = Value;
    // The panel's styler may be going (a freed panel frees its own): then it is not taken.
    const TComponent* PanelStyler = FLastDockPanel ? FLastDockPanel->CurrentStyler() : nullptr;
    // The panel's styler overrides Value. It comes from FLastDockPanel, so a floating toolbar
    // keeps the look of the panel it left.
    if (FParentStyler && PanelStyler && !PanelStyler->HasState(csDestroying))
        FToolBarStyler = FLastDockPanel->CurrentStyler();
    FCurrentStyler = FToolBarStyler ? FToolBarStyler : FInternalStyler;
    if (FToolBarStyler) FToolBarStyler->AddControl(this);
    if (Parent()) {
        // The new styler's caption font measures the buttons.
        AdjustButtonSizes(false);
        UpdateGlowButtons();
    }
    Invalidate();
}

// The colour and the repaint apply to each kind of change; the switch adds only the extra work
// that kind needs, such as measuring the menu buttons again for sckMenuStyler.
void TStyCustomToolBar::UpdateStyle(StyToolBar::TStylerChangeKind Kind) {
    SetColor(FCurrentStyler->Color()->Color());
    switch (Kind) {
        case StyToolBar::sckColors:
        case StyToolBar::sckGlowButtons: UpdateGlowButtons(); break;
        case StyToolBar::sckLayout:
            SetToolBarSize(true);
            ArrangeControls();
            break;
        case StyToolBar::sckMenuStyler:
            if (!IsLoading()) AdjustButtonSizes(true);
            break;
        default: break;
    }
    InvalidateContainers();
    Invalidate();
}

void TStyCustomToolBar::AdjustButtonSizes(bool MenuButtonsOnly) {
    for (int I = 0; I < FToolBarControls.Count(); ++I)
        if (auto* B = dynamic_cast<TStyCustomToolBarButton*>(ToolBarControl(I)); B && (!MenuButtonsOnly || B->IsMenuButton()))
            B->AdjustSize();
}

void TStyCustomToolBar::InvalidateContainers() {
    for (int I = 0; I < FToolBarControls.Count(); ++I)
        if (auto* C = dynamic_cast<TStyToolBarContainer*>(ToolBarControl(I))) C->Invalidate();
}

void TStyCustomToolBar::UpdateGlowButtons() {
    for (int I = 0; I < FToolBarControls.Count(); ++I) PassStyling(FCurrentStyler, ToolBarControl(I));
}

// The two casts are independent: a glow button that is also a styled component gets the appearance
// first and then the preset. Styler must not be null; Control may be of any type, and one matching
// neither cast is left alone.
void PassStyling(TCustomStyToolBarStyler* Styler, TControl* Control) {
    if (auto* Glow = dynamic_cast<TStyCustomGlowButton*>(Control)) Glow->SetAppearance(Styler->GlowButtonAppearance());
    if (Styler->AppliedStyle() == StyToolBar::AppliedStyleNone) return;
    if (auto* Styled = dynamic_cast<IStyledComponent*>(Control)) Styled->ApplyStyle(Styler->AppliedStyle());
}
