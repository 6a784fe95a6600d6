// The toolbar's control list: it follows the children and keeps them in position order.
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyDockRows.h"
#include "toolbars/StyToolBar.h"
#include "styled/StyGlowButton.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarControl.h"
#include "toolbars/StyToolBarOption.h"
#include "toolbars/StyToolBarStyler.h"

void TStyCustomToolBar::CMControlChange(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    auto* Control = reinterpret_cast<TControl*>(Message.WParam);
    // Controls moving to and from the option drop-down stay listed.
    if (FMovingControls) return;
    // During destruction the control is only struck from the lists; RemoveToolBarControl would
    // also size the toolbar again.
    if (HasState(csDestroying)) ForgetControl(Control);
    else if (Message.LParam) InsertToolBarControl(Control);
    else RemoveToolBarControl(Control);
}

// Can be called again for a control already listed: it is then moved to the index its position
// calls for, and each list still holds it once.
void TStyCustomToolBar::InsertToolBarControl(TControl* Control) {
    if (auto* C = dynamic_cast<TStyCustomToolBarControl*>(Control)) {
        // Set directly, as the control's SetStyToolBar itself calls this method.
        C->FStyToolBar = this;
        C->SetPosition(FPosition);
        // SetPosition measures the control only when the dock position changes, but the toolbar's
        // thickness may differ even if it does not.
        if (!IsLoading()) C->AdjustSize();
    }
    if (auto* Glow = dynamic_cast<TStyGlowButton*>(Control))
        Glow->SetAppearance(FCurrentStyler->GlowButtonAppearance());
    if (const int Index = FToolBarControls.IndexOf(Control); Index >= 0)
        MoveToPositionIndex(Index, Control->Left(), Control->Top());
    else
        FToolBarControls.Insert(FindInsertIndex(-1, Control->Left(), Control->Top()), Control);
    // This list keeps the order of arrival, apart from the position order of FToolBarControls.
    if (FArrangeOrder.IndexOf(Control) < 0) FArrangeOrder.Add(Control);
    // A control may be freed while the option drop-down holds it: the lists forget it then too.
    Control->FreeNotification(this);
    SetToolBarSize(true);
}

void TStyCustomToolBar::RemoveToolBarControl(TControl* Control) {
    // A control not listed here is left alone, and the toolbar is not sized again.
    if (FToolBarControls.IndexOf(Control) < 0) return;
    if (auto* C = dynamic_cast<TStyCustomToolBarControl*>(Control)) C->FStyToolBar = nullptr;
    ForgetControl(Control);
    SetToolBarSize(true);
}

// Compares addresses only, so it also works for a control that is already being destroyed. Returns
// false if the control was not listed.
bool TStyCustomToolBar::ForgetControl(const void* Control) {
    if (FToolBarControls.Remove(Control) < 0) return false;
    if (static_cast<const TControl*>(FHotButton) == Control) FHotButton = nullptr;
    FArrangeOrder.Remove(Control);
    FHiddenControls.Remove(Control);
    return true;
}

// Returns an index into the list as it stands, with the entry at CurrentIndex still in it; -1
// means the control is not listed yet. With Left values 10, 40 and 70, an X of 50 gives 2.
int TStyCustomToolBar::FindInsertIndex(int CurrentIndex, int X, int Y) const {
    const int Count = FToolBarControls.Count();
    if (CurrentIndex >= 0 && Count <= 1) return CurrentIndex;
    // A zero coordinate counts as no position given, and the control goes to the end.
    if (X == 0 || Y == 0) return Count;
    for (int I = 0; I < Count; ++I) {
        if (I == CurrentIndex) continue;
        TControl* C = ToolBarControl(I);
        if (IsHorizontal() ? C->Left() >= X : C->Top() >= Y) return I;
    }
    return Count;
}

int TStyCustomToolBar::MoveToPositionIndex(int Index, int X, int Y) {
    int NewIndex = FindInsertIndex(Index, X, Y);
    if (NewIndex == Index) return Index;
    void* Item = FToolBarControls.Items(Index);
    FToolBarControls.Delete(Index);
    // Taking the item out shifts later ones down. Moving index 0 of 10, 40, 70 to 50 finds index
    // 2, which becomes 1 and gives 40, 50, 70.
    if (Index < NewIndex) --NewIndex;
    FToolBarControls.Insert(NewIndex, Item);
    return NewIndex;
}

void TStyCustomToolBar::RebuildControlList() {
    FToolBarControls.Clear();
    for (int I = 0; I < ControlCount(); ++I) {
        TControl* Child = Controls(I);
        const int Key = IsHorizontal() ? Child->Left() : Child->Top();
        int At = FToolBarControls.Count();
        // Insertion sort from the end; the strict comparison leaves controls with equal positions
        // in child order.
        while (At > 0 && (IsHorizontal() ? ToolBarControl(At - 1)->Left() : ToolBarControl(At - 1)->Top()) > Key)
            --At;
        FToolBarControls.Insert(At, Child);
    }
    if (!FKeepArrangeOrder) return;
    FArrangeOrder.Clear();
    for (int I = 0; I < FToolBarControls.Count(); ++I) FArrangeOrder.Add(FToolBarControls.Items(I));
}

void TStyCustomToolBar::AlignControls(TControl* AControl, TRect& Rect) {
    TCustomControl::AlignControls(AControl, Rect);
    // Moves made while FPositioning is set do not come back as a control's own move.
    if (AControl && !FPositioning) ControlMoved(AControl);
}

void TStyCustomToolBar::ControlMoved(TControl* Control) {
    const int Index = FToolBarControls.IndexOf(Control);
    if (Index < 0) return;
    if (IsLoading()) {
        // While loading only the list order follows the move; sizing and arranging are skipped.
        MoveToPositionIndex(Index, Control->Left(), Control->Top());
        return;
    }
    if (IsDockedInPanel()) {
        // The old value is put back afterwards, so a nested call does not clear the flag for the
        // outer one.
        const bool Old = FControlResizing;
        FControlResizing = true;
        SetToolBarSize(true);
        ArrangeControls();
        FControlResizing = Old;
        if (!FDockPositioning && FDockPanel && FRowIndex >= 0 && FRowIndex < FDockPanel->GetRowCount())
            FDockPanel->Rows()->Items(FRowIndex)->Arrange();
    }
    if (FAutoOptionMenu && FOptionWindow && FOptionWindow->Visible()) BuildOptionWindow();
}

void TStyCustomToolBar::HotButtonChanged(TStyCustomToolBarButton* Button) {
    if (Button->GetHot()) {
        // At most one button is hot. Should this call report back here, it clears FHotButton, and
        // the next line then sets the new one.
        if (FHotButton && FHotButton != Button) FHotButton->SetHot(false);
        FHotButton = Button;
    } else if (FHotButton == Button) {
        FHotButton = nullptr;
    }
}
