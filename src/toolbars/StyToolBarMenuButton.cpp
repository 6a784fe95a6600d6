// The menu button, and what every toolbar button does for the menu bar: the item it stands
// for, dropping its menu through the toolbar, and the press that drops it.
#include "toolbars/StyToolBarMenuButton.h"

#include "styled/StyMenus.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Menus.h"

// ---- The menu bar's part of every toolbar button ----

void TStyCustomToolBarButton::SetMenuItem(TMenuItem* Item) {
    // A null Item only clears the link: the button keeps the caption, state and hint it last took
    // over, because nothing is reset here.
    if (Item) {
        // The button keeps a plain pointer, so it asks to be told when the item is destroyed.
        // Setting the same item again refreshes the properties without asking twice.
        if (Item != FMenuItem) Item->FreeNotification(this);
        // The action goes in before the single properties, so the item's own values are the ones
        // written last.
        SetAction(Item->Action());
        SetCaption(Item->Caption());
        SetDown(Item->Checked());
        SetEnabled(Item->Enabled());
        SetHint(Item->Hint());
        SetVisible(Item->Visible());
    }
    FMenuItem = Item;
}

// The state changes before the toolbar is asked, so the button already counts as dropped while its
// menu opens. The result of CheckMenuDropdown is not used here.
void TStyCustomToolBarButton::DropMenu() {
    if (!IsMenuButton()) return;
    FState = tbsDropped;
    Invalidate();
    CheckMenuDropdown();
}

bool TStyCustomToolBarButton::CheckMenuDropdown() {
    // AutoPopup matters only for the button's own drop-down menu; a linked menu item is enough by
    // itself.
    const bool HasMenu = (FDropDownMenu && FDropDownMenu->AutoPopup()) || FMenuItem;
    // The toolbar comes last in the chain, so it is asked to open a menu only when every other
    // condition holds.
    return !HasState(csDesigning) && HasMenu && FStyToolBar && FStyToolBar->CheckMenuDropdown(this);
}

void TStyCustomToolBarButton::ResetState() {
    FMouseDown = false;
    FMouseInControl = false;
    FState = tbsUp;
    Invalidate();
}

// The index counts all controls of the toolbar, not just buttons, and is the same numbering that
// the menu filter hook compares with the dropped button.
int TStyCustomToolBarButton::IndexInToolBar() const {
    if (!FStyToolBar) return -1;
    for (int I = 0; I < FStyToolBar->ToolBarControlCount(); ++I)
        if (FStyToolBar->ToolBarControl(I) == this) return I;
    return -1;
}

bool TStyCustomToolBarButton::IsMenuPress() const {
    return IsMenuButton() && !FDropDownButton && (FDropDownMenu || FMenuItem);
}

void TStyCustomToolBarButton::MenuButtonDown() {
    // Only a button on a toolbar can have a menu on screen.
    const bool Popped = FStyToolBar && FStyToolBar->MenuPopped();
    // The press that closes a menu must not drop it again. With FMenuClosedByClick set, this press
    // only clears the flag, and the next one drops the menu if none is up. A simulated click skips
    // these checks once, since its flag is cleared before the drop.
    if ((!Popped && !FMenuClosedByClick && !FMenuDropped) || FSimulatedClick) {
        FSimulatedClick = false;
        DropMenu();
    } else if (FMenuClosedByClick) {
        FMenuClosedByClick = false;
    }
}

// ---- TStyToolBarMenuButton ----

TStyToolBarMenuButton::TStyToolBarMenuButton(TComponent* AOwner) : TStyCustomToolBarButton(AOwner) {
    SetParentStyler(true);
}

void TStyToolBarMenuButton::DrawButton(TCanvas* C) {
    TButtonAppearance* Own = Appearance();
    TButtonAppearance* Sty = StateAppearance();
    TStyCustomToolBar* ToolBar = StyToolBar();
    // RI stays null without the parent styler, a toolbar or its Menu; the branches below then fall
    // back to the button's own colours.
    StyMenus::TRootItem* RI = ParentStyler() && ToolBar && ToolBar->Menu()
                        ? ToolBar->CurrentStyler()->CurrentMenuStyler()->RootItem()
                        : nullptr;
    auto MenuHorizontal = [](StyMenus::TGradientDirection D) { return D == StyMenus::gdHorizontal; };
    auto BarHorizontal = [](StyToolBar::TGradientDirection D) { return D == StyToolBar::gdHorizontal; };
    const TStyToolButtonState S = State();
    TToolButtonLook L;
    // The order of the tests decides: disabled beats everything, and a checked button under the
    // pointer gets the pressed look, so only a checked button that is not hot reaches the checked
    // colours.
    if (S == tbsDisabled || !Enabled()) {
        L.Text = Own->CaptionTextColor();
        L.Glyph = GlyphDisabled();
    } else if (S == tbsDown || S == tbsDropped || (GetHot() && S == tbsExclusive) || FMouseDown) {
        if (RI)
            L = {RI->SelectedColor(), RI->SelectedColorTo(), RI->HoverColor(), RI->HoverColorTo(),
                 RI->SelectedBorderColor(), RI->SelectedTextColor(), MenuHorizontal(RI->SelectedGradientDirection()),
                 GlyphDown()};
        else
            L = {Sty->ColorDown(), Sty->ColorDownTo(), Sty->ColorHot(), Sty->ColorHotTo(), Sty->BorderDownColor(),
                 Sty->CaptionTextColorDown(), BarHorizontal(Sty->GradientDirectionDown()), GlyphDown()};
    } else if (S == tbsExclusive) {
        L = {Own->ColorChecked(), Own->ColorCheckedTo(), Own->ColorChecked(), Own->ColorCheckedTo(),
             Own->BorderCheckedColor(), Own->CaptionTextColorChecked(), BarHorizontal(Own->GradientDirectionChecked()),
             GlyphChecked()};
    } else if (GetHot()) {
        if (RI)
            L = {RI->HoverColor(), RI->HoverColorTo(), RI->HoverColor(), RI->HoverColorTo(), RI->HoverBorderColor(),
                 RI->HoverTextColor(), MenuHorizontal(RI->HoverGradientDirection()), GlyphHot()};
        else
            L = {Sty->ColorHot(), Sty->ColorHotTo(), Sty->ColorHot(), Sty->ColorHotTo(), Sty->BorderHotColor(),
                 Sty->CaptionTextColorHot(), BarHorizontal(Sty->GradientDirectionHot()), GlyphHot()};
    } else {
        L.Text = RI ? RI->Font()->Color() : Own->CaptionTextColor();
        L.Glyph = Glyph();
    }
    DrawLook(C, L);
}
