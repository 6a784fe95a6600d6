#include "toolbars/StyToolBar.h"

#include "toolbars/StyDockPanel.h"
#include "toolbars/StyDockRows.h"
#include "styled/StyGlowButton.h"
#include "styled/StyleIF.h"
#include "toolbars/StyToolBarControl.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Form.h"

TStyCustomToolBar::TStyCustomToolBar(TComponent* AOwner) : TCustomControl(AOwner), FFormOwner(AOwner) {
    FControlStyle = (FControlStyle | csAcceptsControls) & ~csOpaque;
    SetAutoSize(true);
    SetHeight(26);
    Constraints().SetMinWidth(FMinLength);
    FInternalStyler = new TCustomStyToolBarStyler(this);
    FInternalStyler->SetName("InternalStyler");
    FCurrentStyler = FInternalStyler;
    FInternalStyler->AddControl(this);
    FRowThickness = Height();
    FFullLength = Constraints().MinWidth();
    Constraints().SetMaxWidth(Constraints().MinWidth());
    SetShowHint(true);
    SetDoubleBuffered(true);
}

TStyCustomToolBar::~TStyCustomToolBar() {
    Destroying();
    if (FDockPanel) FDockPanel->RemoveToolBar(this);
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
    RebuildControlList();
    SetToolBarSize(true);
    UpdateGlowButtons();
    FLoadComplete = true;
}

void TStyCustomToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // References go even while the toolbar itself is being destroyed: its destructor uses them.
    const void* Gone = AComponent;
    if (Gone == FDockPanel) {
        FDockPanel = nullptr;
        FRowIndex = -1;
    }
    if (Gone == FLastDockPanel) FLastDockPanel = nullptr;
    if (Gone == FFloatingWindow) FFloatingWindow = nullptr;
    if (Gone == FOptionWindow) FOptionWindow = nullptr;
    if (Gone == FImages || Gone == FDisabledImages) ImagesGone(AComponent);
    if (Gone == FToolBarStyler) {
        FToolBarStyler = nullptr;  // past its destructor: not to be called any more
        if (!HasState(csDestroying)) SetToolBarStyler(nullptr);
    }
    if (ForgetControl(Gone) && !HasState(csDestroying)) SetToolBarSize(true);
}

void TStyCustomToolBar::SetParent(TWinControl* AParent) {
    if (AParent == Parent()) return;
    TWinControl* OldParent = Parent();
    TCustomControl::SetParent(AParent);
    FPreviousState = FToolBarState;
    bool Docked = false;
    if (auto* Panel = dynamic_cast<TStyDockPanel*>(AParent); Panel && Panel != FDockPanel) {
        if (!DockInto(Panel, OldParent)) return;
        Docked = true;
    } else if (!dynamic_cast<TStyDockPanel*>(AParent)) {
        SetParentStyler(false);
        FToolBarState = tsOtherParent;
        if (FDockPanel) FDockPanel->RemoveToolBar(this);
        FDockPanel = nullptr;
        FRowIndex = -1;
    }
    SetToolBarSize(true);
    if (!IsLoading() && Docked && OnDocked) OnDocked(this, AParent);
}

bool TStyCustomToolBar::DockInto(TStyDockPanel* Panel, TWinControl* OldParent) {
    TStyDockPanel* OldPanel = FDockPanel;
    const int OldRowIndex = FRowIndex;
    FToolBarState = tsDocked;
    if (Panel->AddToolBar(this) < 0) {
        // Refused: back to the old parent, in the state the toolbar had.
        FToolBarState = FPreviousState;
        FDockPanel = OldPanel;
        FRowIndex = OldRowIndex;
        TCustomControl::SetParent(OldParent);
        return false;
    }
    if (OldPanel && OldPanel != Panel) OldPanel->RemoveToolBar(this);
    Panel->FreeNotification(this);
    FLastDockPanel = Panel;
    SetParentStyler(FParentStyler);
    return true;
}

void TStyCustomToolBar::SetPosition(TDockAlign Value) {
    if (Value == FPosition) return;
    FPosition = Value;
    const bool OldDockPositioning = FDockPositioning;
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
    FFullLength = GetNaturalLength();
    SetLengthConstraints(FMinLength, FFullLength);
    SetToolBarSize(false);
}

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
    if (IsDockedInPanel() && !FDockPositioning) FDockPanel->ToolBarBoundsChanging(this, ALeft, ATop, AWidth, AHeight);
    Constraints().Constrain(AWidth, AHeight);
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TStyCustomToolBar::Update() {
    TCustomControl::Update();
    SetToolBarSize(true);
}

void TStyCustomToolBar::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_ERASEBKGND: Message.Result = 1; break;  // Paint covers the whole client area
        case CM_CONTROLCHANGE: CMControlChange(Message); break;
        case CM_VISIBLECHANGED:
            TCustomControl::Dispatch(Message);
            if (IsDockedInPanel()) FDockPanel->ToolBarVisibilityChanged(this);
            break;
        default: TCustomControl::Dispatch(Message);
    }
}

int TStyCustomToolBar::GetShrinkSpace() {
    return IsHorizontal() ? Width() - Constraints().MinWidth() : Height() - Constraints().MinHeight();
}

int TStyCustomToolBar::GetGrowSpace() {
    return IsHorizontal() ? Constraints().MaxWidth() - Width() : Constraints().MaxHeight() - Height();
}

void TStyCustomToolBar::SetFullSize(bool Value) {
    if (Value == FFullSize) return;
    FFullSize = Value;
    if (!IsDockedInPanel()) return;
    if (Value) {
        SetParentStyler(true);
        FDockPanel->ToolBarFullSizeChanged(this);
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
    if (Value == FParentStyler && !Value) return;
    FParentStyler = Value;
    SetToolBarStyler(nullptr);
}

void TStyCustomToolBar::SetToolBarStyler(TCustomStyToolBarStyler* Value) {
    if (Value && Value == FToolBarStyler) return;
    if (FToolBarStyler && FToolBarStyler != FInternalStyler) FToolBarStyler->RemoveControl(this);
    FToolBarStyler = Value;
    // The panel's styler may be going (a freed panel frees its own): then it is not taken.
    const TComponent* PanelStyler = FLastDockPanel ? FLastDockPanel->CurrentStyler() : nullptr;
    if (FParentStyler && PanelStyler && !PanelStyler->HasState(csDestroying))
        FToolBarStyler = FLastDockPanel->CurrentStyler();
    FCurrentStyler = FToolBarStyler ? FToolBarStyler : FInternalStyler;
    if (FToolBarStyler) FToolBarStyler->AddControl(this);
    if (Parent()) UpdateGlowButtons();
    Invalidate();
}

void TStyCustomToolBar::UpdateStyle(StyToolBar::TStylerChangeKind Kind) {
    SetColor(FCurrentStyler->Color()->Color());
    switch (Kind) {
        case StyToolBar::sckColors:
        case StyToolBar::sckGlowButtons: UpdateGlowButtons(); break;
        case StyToolBar::sckLayout: SetToolBarSize(true); break;
        default: break;
    }
    Invalidate();
}

void TStyCustomToolBar::UpdateGlowButtons() {
    const uint8_t Style = FCurrentStyler->AppliedStyle();
    for (int I = 0; I < FToolBarControls.Count(); ++I) {
        TControl* C = ToolBarControl(I);
        if (auto* Glow = dynamic_cast<TStyCustomGlowButton*>(C))
            Glow->SetAppearance(FCurrentStyler->GlowButtonAppearance());
        if (Style == StyToolBar::AppliedStyleNone) continue;
        if (auto* Styled = dynamic_cast<IStyledComponent*>(C)) Styled->ApplyStyle(Style);
    }
}
