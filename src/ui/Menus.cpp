// The menu item tree, menus and their owner drawing.
#include "ui/Menus.h"

#include "platform/win/Gdi.h"
#include "platform/win/Menu.h"
#include "ui/Form.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/ImgList.h"

#include <algorithm>
#include <atomic>

namespace MenusImpl {

// Keeps menus as trees of items under a root item, which alone points to its TMenu. The item
// setters here store a value and call Changed, which climbs to the root and reaches
// TMenu::ItemChanged; that discards the handle or marks it stale, fires OnChange and then calls
// MenuChanged, where a main menu refreshes the menu bars of its forms. Searches walk the tree
// depth first, and a shortcut that finds an enabled item ends in Click. Menus hold outside
// components by plain pointers, which Notification clears when the component goes away. Command
// numbers come from one atomic counter shared by all menus, starting at 1.
uint32_t NextCommand() {
    static std::atomic<uint32_t> Counter{0};
    return ++Counter;
}

}  // namespace MenusImpl

// ---- TMenuItem ----

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(MenusImpl::NextCommand()) {}

// Sub-items go first, then the item leaves its parent, so the parent's list keeps no pointer to a
// destroyed item.
TMenuItem::~TMenuItem() {
    Clear();
    if (FParent) FParent->Remove(this);
    delete FBitmap;
}

// An item in a tree without a menu reports to nobody, so a submenu can be built before it is
// attached.
void TMenuItem::Changed() {
    if (HasState(csDestroying)) return;
    if (TMenu* M = GetParentMenu()) M->ItemChanged();
}

void TMenuItem::SetCaption(const std::string& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Changed();
}

void TMenuItem::SetShortCut(TShortCut Value) {
    if (FShortCut == Value) return;
    FShortCut = Value;
    Changed();
}

// Writes FChecked directly instead of calling SetChecked, so the siblings send no notices of their
// own; the caller reports the whole switch with one Changed.
void TMenuItem::UncheckGroup() {
    if (!FParent) return;
    for (TMenuItem* Sibling : FParent->FItems)
        if (Sibling != this && Sibling->FRadioItem && Sibling->FGroupIndex == FGroupIndex) Sibling->FChecked = false;
}

void TMenuItem::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    if (Value && FRadioItem) UncheckGroup();
    Changed();
}

void TMenuItem::SetRadioItem(bool Value) {
    if (FRadioItem == Value) return;
    FRadioItem = Value;
    if (Value && FChecked) UncheckGroup();
    Changed();
}

// A checked radio item that moves to another group wins there: the one checked in that group until
// now is unchecked.
void TMenuItem::SetGroupIndex(uint8_t Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    if (FRadioItem && FChecked) UncheckGroup();
    Changed();
}

void TMenuItem::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Changed();
}

void TMenuItem::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    Changed();
}

// Setting the default clears it on all siblings, so a parent has at most one after this call;
// clearing it leaves the siblings alone.
void TMenuItem::SetDefault(bool Value) {
    if (FDefault == Value) return;
    if (Value && FParent)
        for (TMenuItem* Sibling : FParent->FItems) Sibling->FDefault = false;
    FDefault = Value;
    Changed();
}

TBitmap* TMenuItem::Bitmap() {
    if (!FBitmap) FBitmap = new TBitmap();
    return FBitmap;
}

void TMenuItem::SetBitmap(TBitmap* Value) {
    Bitmap()->Assign(Value);
    Changed();
}

bool TMenuItem::HasBitmap() const { return FBitmap && !FBitmap->Empty(); }

void TMenuItem::SetBreak(TMenuBreak Value) {
    if (FBreak == Value) return;
    FBreak = Value;
    Changed();
}

void TMenuItem::SetImageIndex(int Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    Changed();
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
    return FItems[static_cast<size_t>(Index)];
}

// All checks come before the first change, so a refused insertion leaves both trees as they were.
// Index may equal Count(), which appends.
void TMenuItem::InsertAt(int Index, TMenuItem* Item) {
    if (!Item) throw EMenuError("Menu inserted twice");
    if (Item->FParent) throw EMenuError("Menu inserted twice");
    if (Index < 0 || Index > Count()) throw EMenuError("Menu index out of range");
    // An item without a parent may still be the root above this one; the walk up, starting at this
    // item itself, refuses an insertion that would close the tree into a ring.
    for (const TMenuItem* P = this; P; P = P->FParent)
        if (P == Item) throw EMenuError("Menu inserted twice");
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    // The newcomer wins over a sibling already checked in its group. FParent must be set by now,
    // because UncheckGroup finds the siblings through it.
    if (Item->FRadioItem && Item->FChecked) Item->UncheckGroup();
    Changed();
}

void TMenuItem::Add(TMenuItem* Item) { InsertAt(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) { InsertAt(Index, Item); }

// Items raises EMenuError for a bad index before anything is erased. The caller has to free or
// re-insert the detached item.
void TMenuItem::Delete(int Index) {
    TMenuItem* Item = Items(Index);
    FItems.erase(FItems.begin() + Index);
    Item->FParent = nullptr;
    Changed();
}

void TMenuItem::Remove(TMenuItem* Item) {
    const int Index = IndexOf(Item);
    if (Index < 0) throw EMenuError("Sub-menu is not in menu");
    Delete(Index);
}

void TMenuItem::Clear() {
    while (!FItems.empty()) {
        TMenuItem* Item = FItems.back();
        FItems.pop_back();
        // The item is unlinked before it is freed; otherwise its destructor would call Remove on
        // this parent, which no longer lists it, and raise EMenuError.
        Item->FParent = nullptr;
        Item->Free();
    }
    Changed();
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    const auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

// Value is the final position, counted after the item has been taken out: moving A to 2 in A B C D
// gives B C A D. Values out of range go to the nearest end.
void TMenuItem::SetMenuIndex(int Value) {
    if (!FParent) return;
    TMenuItem* P = FParent;
    const int Old = MenuIndex();
    Value = std::clamp(Value, 0, P->Count() - 1);
    if (Value == Old) return;
    P->FItems.erase(P->FItems.begin() + Old);
    P->FItems.insert(P->FItems.begin() + Value, this);
    Changed();
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* Root = this;
    while (Root->FParent) Root = Root->FParent;
    return Root->FMenu;
}

// Looks at direct sub-items only, and the first match wins: "file" finds "&File".
TMenuItem* TMenuItem::Find(const std::string& ACaption) const {
    const std::string Wanted = StripHotkey(ACaption);
    for (TMenuItem* Item : FItems)
        if (SameText(StripHotkey(Item->FCaption), Wanted)) return Item;
    return nullptr;
}

// Does not test Enabled itself; IsShortCut does so before it calls here.
void TMenuItem::Click() {
    if (TMenu* Menu = GetParentMenu(); Menu && Menu->OnItemClick) Menu->OnItemClick(this);
    if (OnClick) OnClick(this);
}

TOwnerDrawState TMenuItem::DrawState(bool Selected) const {
    TOwnerDrawState State = 0;
    if (Selected) State |= odSelected;
    if (FChecked) State |= odChecked;
    if (!FEnabled) State |= odDisabled | odGrayed;
    if (FDefault) State |= odDefault;
    return State;
}

bool TMenuItem::IsTopLevel() const {
    const TMenu* Menu = GetParentMenu();
    return Menu && FParent == Menu->Items() && dynamic_cast<const TMainMenu*>(Menu);
}

// For example "&Open", a tab and "Ctrl+O"; measuring and drawing both use this text, so the size
// fits what is drawn.
std::string TMenuItem::HandleText() const {
    return FShortCut == scNone ? FCaption : FCaption + '\t' + ShortCutToText(FShortCut);
}

void TMenuItem::MeasureItem(TCanvas* ACanvas, int& Width, int& Height) {
    const TSize Size = MeasureMenuItemText(ACanvas->Handle(), HandleText(), IsLine() ? MFT_SEPARATOR : MFT_STRING,
                                           IsTopLevel());
    Width = Size.cx;
    Height = Size.cy;
    // The handler receives the default size in Width and Height and may change either.
    if (OnMeasureItem) OnMeasureItem(this, ACanvas, Width, Height);
}

// Exactly one of the three draws. OnDrawItem learns only whether the item is selected, while the
// other two get the full state.
void TMenuItem::AdvancedDrawItem(TCanvas* ACanvas, TRect ARect, TOwnerDrawState State, bool TopLevel) {
    if (OnAdvancedDrawItem)
        OnAdvancedDrawItem(this, ACanvas, ARect, State);
    else if (OnDrawItem)
        OnDrawItem(this, ACanvas, ARect, (State & odSelected) != 0);
    else
        DrawDefault(ACanvas, ARect, State, TopLevel);
}

// The item's own bitmap takes precedence over its image from the menu's list, and a top-level item
// shows neither. Pictures are centred vertically: in a row with top 10 and height 22, one 16 high
// starts at 10 + (22 - 16) / 2 = 13.
void TMenuItem::DrawDefault(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel) {
    TMenu* Menu = GetParentMenu();
    const bool Images = !TopLevel && Menu && Menu->Images() && FImageIndex >= 0;
    const bool Picture = !TopLevel && (HasBitmap() || Images);
    UINT Type = IsLine() ? MFT_SEPARATOR : MFT_STRING;
    if (FRadioItem) Type |= MFT_RADIOCHECK;
    const TFontStyles Style = ACanvas->Font()->Style();
    if (FDefault) ACanvas->Font()->SetStyle(Style + TFontStyles{fsBold});
    DrawMenuItemText(ACanvas->Handle(), ARect, HandleText(), Type, State, TopLevel, Count() > 0, !Picture);
    // The canvas belongs to the caller, so the bold set for a default item must not carry over to
    // what is drawn next.
    ACanvas->Font()->SetStyle(Style);
    if (HasBitmap() && Picture)
        ACanvas->Draw(ARect.Left + 2, ARect.Top + (ARect.Height() - FBitmap->Height()) / 2, FBitmap);
    else if (Images)
        Menu->Images()->Draw(ACanvas, ARect.Left + 2, ARect.Top + (ARect.Height() - Menu->Images()->Height()) / 2,
                             FImageIndex, FEnabled);
}

// ---- TMenu ----

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
    FItems = new TMenuItem(this);
    FItems->FMenu = this;
    InstallMenuShortCutHook();
}

TMenu::~TMenu() {
    DestroyHandle();
    TMenuItem* Root = FItems;
    // With FItems cleared and the root cut from the menu, changes reported while the items are
    // being freed no longer reach this menu.
    FItems = nullptr;
    Root->FMenu = nullptr;
    Root->Free();
}

void TMenu::ItemChanged() {
    if (HasState(csDestroying) || !FItems) return;
    // The old handle is dealt with before OnChange runs, so handlers run after the handle was
    // discarded or marked stale.
    UpdateItems();
    if (OnChange) OnChange(this);
    MenuChanged();
}

void TMenu::UpdateItems() {
    // An open menu keeps its handle; it is made again once the menu has closed.
    if (IsMenuLoopActive())
        FHandleStale = true;
    else
        DestroyHandle();
}

// The free notification lets Notification clear FImages if the list is destroyed before the menu.
void TMenu::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
    ItemChanged();
}

void TMenu::SetOwnerDraw(bool Value) {
    if (FOwnerDraw == Value) return;
    FOwnerDraw = Value;
    ItemChanged();
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

namespace MenusImpl {

// Tests an item before its sub-items and those before its next sibling; Parent itself is not
// tested.
TMenuItem* FindIn(TMenuItem* Parent, uint32_t Value, TMenu::TFindItemKind Kind) {
    for (int I = 0; I < Parent->Count(); ++I) {
        TMenuItem* Item = Parent->Items(I);
        const uint32_t Key = Kind == TMenu::fkCommand ? Item->Command()
                             : Kind == TMenu::fkHandle ? Item->Handle()
                                                       : Item->GetShortCut();
        if (Key == Value) return Item;
        if (TMenuItem* Found = FindIn(Item, Value, Kind)) return Found;
    }
    return nullptr;
}

}  // namespace MenusImpl

TMenuItem* TMenu::FindItem(uint32_t Value, TFindItemKind Kind) const {
    // Zero means "none" for shortcuts and handles, so without this test the search would return
    // the first item that has none.
    if ((Kind == fkShortCut && Value == scNone) || (Kind == fkHandle && Value == 0)) return nullptr;
    return MenusImpl::FindIn(FItems, Value, Kind);
}

// Only the first item with the shortcut is considered: if it or a parent, up to the root, is
// disabled, the answer is false even when a later item has the same shortcut. Visible plays no
// part.
bool TMenu::IsShortCut(WORD Key, TShiftState Shift) {
    const TShortCut Wanted = ShortCut(Key, Shift);
    TMenuItem* Item = FindItem(Wanted, fkShortCut);
    if (!Item) return false;
    for (const TMenuItem* P = Item; P; P = P->Parent())
        if (!P->Enabled()) return false;
    Item->Click();
    return true;
}

// ---- TMainMenu ----

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu() {
    // The forms forget the menu while it is still whole.
    for (TCustomForm* F : std::vector<TCustomForm*>(FForms)) F->SetMenu(nullptr);
}

void TMainMenu::MenuChanged() {
    // Walks a copy, so the loop stays valid if FForms changes during a refresh.
    for (TCustomForm* F : std::vector<TCustomForm*>(FForms)) F->RefreshMenuBar();
}

TCustomForm* TMainMenu::Form() const { return dynamic_cast<TCustomForm*>(Owner()); }

void TMainMenu::SetWindowMenu(TMenuItem* Value) {
    if (FWindowMenu == Value) return;
    if (FWindowMenu) FWindowMenu->RemoveFreeNotification(this);
    FWindowMenu = Value;
    if (FWindowMenu) FWindowMenu->FreeNotification(this);
}

void TMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FWindowMenu) FWindowMenu = nullptr;
}

// Gives an empty list for null or for a form that is not an MDI main form. Numbers start at 1, so
// the first child "Report" becomes "&1 Report"; from the tenth on ("&10 ") the mark stands before
// the first digit only.
std::vector<TWindowListEntry> MDIWindowList(TCustomForm* MDIForm) {
    std::vector<TWindowListEntry> List;
    if (!MDIForm || MDIForm->FormStyle() != fsMDIForm) return List;
    const TCustomForm* Active = MDIForm->ActiveMDIChild();
    for (int I = 0; I < MDIForm->MDIChildCount(); ++I) {
        TCustomForm* Child = MDIForm->MDIChildren(I);
        List.push_back({"&" + std::to_string(I + 1) + " " + Child->Caption(), Child, Child == Active});
    }
    return List;
}

// ---- TPopupMenu ----

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) { PopupList().Add(this); }

// Leaves the list before the base destructor takes the items apart, so the list's window passes no
// message to a half-destroyed menu.
TPopupMenu::~TPopupMenu() { PopupList().Remove(this); }

// The menu does not own the component; the free notification makes Notification clear the pointer
// when the component is destroyed first.
void TPopupMenu::SetPopupComponent(TComponent* Value) {
    if (FPopupComponent == Value) return;
    if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = Value;
    if (FPopupComponent) FPopupComponent->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}
