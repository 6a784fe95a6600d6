// The toolbar's side of its option drop-down: filling it with the hidden controls and the
// entries, placing it under the option indicator on the screen nearest to it, and taking the
// controls back when it hides. Also the keyboard accelerators of the toolbar's buttons.
#include "toolbars/StyToolBar.h"

#include "platform/win/ScreenArea.h"
#include "styled/StyMenus.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarControl.h"
#include "toolbars/StyToolBarControlSelector.h"
#include "toolbars/StyToolBarOption.h"
#include "toolbars/StyToolBarStyler.h"

// Makes the window and panel on first use, then on each call copies the styler's colours and the
// captions and refills the panel, so the drop-down shows the toolbar's present state.
// FCurrentStyler must be set.
void TStyCustomToolBar::BuildOptionWindow() {
    if (!FOptionWindow) {
        // Owned by the toolbar but not its child: a top-level window placed on the screen.
        FOptionWindow = new TOptionSelectorWindow(this);
        FOptionWindow->SetBorderIcons(0);
        FOptionWindow->SetBorderStyle(bsNone);
        FOptionWindow->SetFormStyle(fsStayOnTop);
        FOptionWindow->SetVisible(false);
        FOptionWindow->SetBounds(0, 0, 10, 10);
        FOptionWindow->OnHide = [this](TObject* S) { OptionWindowHide(S); };
        FOptionWindow->SetStyToolBar(this);
        FControlSelector = nullptr;  // a panel made before went with its window
    }
    if (!FControlSelector) {
        FControlSelector = new TControlSelectorPanel(FOptionWindow);
        FControlSelector->SetParent(FOptionWindow);
    }
    TControlSelectorPanel* Panel = FControlSelector;
    Panel->SetShowAddRemoveItem(FAutoOptionMenu);
    // A menu of another class has no styler to set and is passed on as it is.
    if (auto* Styled = dynamic_cast<TStyPopupMenu*>(FOptionMenu))
        Styled->SetMenuStyler(FCurrentStyler->CurrentMenuStyler());
    Panel->SetOptionPopupMenu(FOptionMenu);
    Panel->SetAddRemoveCaption(FTextAutoOptionMenu);
    Panel->SetOptionsCaption(FTextOptionMenu);
    Panel->SetStyToolBar(this);
    const TButtonAppearance* A = FCurrentStyler->ButtonAppearance();
    Panel->ItemColorHot = A->ColorHot();
    Panel->ItemColorHotTo = A->ColorHotTo();
    Panel->ItemColorDown = A->ColorDown();
    Panel->ItemColorDownTo = A->ColorDownTo();
    Panel->ItemTextColor = A->CaptionTextColor();
    Panel->ItemTextColorHot = A->CaptionTextColorHot();
    Panel->ItemTextColorDown = A->CaptionTextColorDown();
    FOptionWindow->SetOptionsPanel(Panel);
    Panel->ClearShownControls();

    // The hidden controls in position order; no separator first or last, one copy of the
    // separator before each later group.
    const bool OldMoving = FMovingControls;
    // The former value is put back after the loop, so a caller that had already set the flag keeps
    // it.
    FMovingControls = true;
    const int HiddenCount = FHiddenControls.Count();
    int N = 1;
    TControl* PendingSeparator = nullptr;
    for (int I = 0; I < FToolBarControls.Count(); ++I) {
        TControl* Item = ToolBarControl(I);
        const bool Separator = dynamic_cast<TStyToolBarSeparator*>(Item) != nullptr;
        // Remembered even when the separator itself is still visible on the toolbar. With A and B
        // hidden and a visible separator between them, A is added, the separator waits here, and B
        // then brings a copy of it along.
        if (Separator) PendingSeparator = Item;
        if (!IsHiddenControl(Item)) continue;
        if (Separator && (N == 1 || N == HiddenCount)) continue;
        if (PendingSeparator && !Separator) {
            // N is still 1 before the first item, so a separator ahead of it is dropped without a
            // copy.
            if (N > 1) Panel->AddSeparatorCopy(PendingSeparator);
            PendingSeparator = nullptr;
        }
        Panel->AddItem(Item);
        if (Separator) PendingSeparator = nullptr;
        ++N;
    }
    FMovingControls = OldMoving;
    Panel->ArrangeItems();
    // The window copies the panel's size, so this has to follow ArrangeItems.
    FOptionWindow->UpdateSize();
}

TPoint TStyCustomToolBar::OptionClientPoint() const {
    if (FToolBarState == tsFloating) return TPoint(Left() + Width() - 40, Top() + FCaptionHeight - 2);
    // These are the parent's coordinates, as Left and Top are. A docked bar at 100, 0 of 300 by 26
    // gives 388, 27.
    return TPoint(Left() + Width() - 12, Top() + Height() + 1);
}

TPoint TStyCustomToolBar::OptionScreenPoint() const {
    const TPoint P = OptionClientPoint();
    if (FToolBarState == tsFloating || !Parent()) return ClientToScreen(P);
    return Parent()->ClientToScreen(P);
}

// Builds before measuring, as the window's size depends on its items. A given position is used
// unchanged, without fitting it to the screen.
void TStyCustomToolBar::ShowOptionWindow(int X, int Y, bool UseGivenPosition) {
    BuildOptionWindow();
    const int W = FOptionWindow->Width(), H = FOptionWindow->Height();
    if (!UseGivenPosition) {
        TPoint P = OptionScreenPoint();
        if (FToolBarState != tsFloating) {
            const TRect Area = NearestWorkArea(P);
            // With the area's bottom at 1040, P.Y at 1000 and H at 100, the window moves up by 62
            // to 938 and ends two pixels above the edge.
            if (P.Y + H + 2 > Area.Bottom) P.Y -= P.Y + H + 2 - Area.Bottom;
            if (P.X + W > Area.Right) {
                // A bar docked at the right opens the window to its own left, so that the bar
                // stays uncovered; others push it against the area's right edge.
                if (FPosition == daRight && Parent())
                    P.X = Parent()->ClientToScreen(TPoint(Left() - W, Top() + Height() + 1)).X;
                else
                    P.X = Area.Right - W;
            }
        }
        X = P.X;
        Y = P.Y;
    }
    // Can only be asked after BuildOptionWindow has filled the panel.
    if (FControlSelector->IsEmpty()) return;
    FOptionWindow->SetBounds(X, Y, W, H);
    FOptionWindow->SetVisible(true);
}

void TStyCustomToolBar::HideOptionWindow() {
    if (FOptionWindow && FOptionWindow->Visible()) FOptionWindow->SetVisible(false);
}

// Runs from the window's OnHide, whether HideOptionWindow or the hide timer closed it.
void TStyCustomToolBar::OptionWindowHide(TObject*) {
    ArrangeControls();
    Invalidate();
}

// The handler runs before ShowOptionWindow, which rebuilds the panel, so changes it makes to the
// toolbar still reach the drop-down.
void TStyCustomToolBar::OptionIndicatorClick() {
    if (!Parent()) return;
    if (!OnOptionClick && !FOptionMenu) {
        ShowOptionWindow(0, 0, false);
        return;
    }
    if (OnOptionClick) OnOptionClick(this, OptionClientPoint(), OptionScreenPoint());
    ShowOptionWindow(0, 0, false);
    // The handle goes back to its normal colours here, without waiting for a mouse message, and is
    // redrawn only if it was highlighted.
    if (FHandleHot || FHandleDown) {
        FHandleHot = FHandleDown = false;
        DrawRightHandle();
    }
}

// Raises the event alone and opens no window, unlike OptionIndicatorClick.
void TStyCustomToolBar::DoOptionClick() {
    if (!OnOptionClick || !Parent() || FToolBarState == tsFloating) return;
    OnOptionClick(this, OptionClientPoint(), OptionScreenPoint());
}

void TStyCustomToolBar::CMDialogChar(TMessage& Message) {
    if (Enabled() && Showing()) {
        if (TStyCustomToolBarButton* B = FindAccelButton(static_cast<char>(Message.WParam))) {
            // A menu button with no menu attached is clicked like any other.
            if (B->IsMenuButton() && (B->DropDownMenu() || B->MenuItem())) B->DropMenu();
            else B->Click();
            // A nonzero result reports the character as used; without a matching button the
            // message goes on to the base class.
            Message.Result = 1;
            return;
        }
    }
    TCustomControl::Dispatch(Message);
}

void OptionIndicatorHint(TStyCustomToolBar* ToolBar, THintInfo& Info) {
    if (!ToolBar->ShowHint() || ToolBar->ToolBarState() == tsFloating) return;
    const TRect Indicator = ToolBar->RightHandleRect();
    if (ToolBar->ShowOptionIndicator() && !ToolBar->HintOptionButton.empty() && Indicator.Contains(Info.CursorPos)) {
        Info.HintStr = ToolBar->HintOptionButton;
        Info.CursorRect = Indicator;  // elsewhere on the toolbar is another hint
    }
}
