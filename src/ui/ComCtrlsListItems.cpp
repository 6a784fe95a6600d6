// TListColumn(s), TListItem and TListItems: the storage of the list view. Changes are told to
// the view's model; inside an update bracket the model resets once at the end.
#include "ui/ComCtrlsListView.h"
#include "ui/ComCtrlsListViewQt.h"

#include "rtl/Exceptions.h"

#include <algorithm>

// ---- Columns --------------------------------------------------------------------------------

void TListColumn::SetCaption(const std::string& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    FOwner->Changed();
}

void TListColumn::SetWidth(int Value) {
    if (Value == FWidth) return;
    FWidth = Value;
    FOwner->Changed();
}

void TListColumn::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    FOwner->Changed();
}

void TListColumn::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    FOwner->Changed();
}

TListColumns::TListColumns(TCustomListView* AOwner) : FOwner(AOwner) {}

TListColumns::~TListColumns() = default;

TListColumn* TListColumns::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FColumns[static_cast<size_t>(Index)].get();
}

TListColumn* TListColumns::Add() {
    FColumns.push_back(std::unique_ptr<TListColumn>(new TListColumn(this)));
    FColumns.back()->FIndex = Count() - 1;
    Changed();
    return FColumns.back().get();
}

void TListColumns::Delete(int Index) {
    // Called only for its range check: a bad index throws here, before erase could run with an
    // invalid iterator.
    Items(Index);
    FColumns.erase(FColumns.begin() + Index);
    // The columns behind the removed one moved down by one, so their stored indexes are rewritten
    // before the owner hears of the change.
    for (int I = Index; I < Count(); ++I)
        FColumns[static_cast<size_t>(I)]->FIndex = I;
    Changed();
}

void TListColumns::Clear() {
    if (FColumns.empty()) return;
    FColumns.clear();
    Changed();
}

void TListColumns::BeginUpdate() {
    ++FUpdateCount;
}

void TListColumns::EndUpdate() {
    // A surplus EndUpdate at count zero is ignored, so the count cannot go negative. Columns are
    // reported once, when the outermost bracket closes, even if nothing changed inside it.
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TListColumns::Changed() {
    if (FUpdateCount == 0) FOwner->ColumnsChanged();
}

// ---- TListItem ------------------------------------------------------------------------------

TListItem::TListItem(TListItems* AOwner) : FOwner(AOwner), FSubItems(std::make_unique<TStringList>()) {
    // Edits made directly on the sub-item strings take the same route as a caption change, so the
    // row is repainted and OnChange is raised.
    FSubItems->OnChange = [this](TObject*) { Changed(ctText); };
}

TListItem::~TListItem() = default;

TCustomListView* TListItem::ListView() const {
    return FOwner->Owner();
}

void TListItem::Changed(TItemChange Change) {
    // While OwnerDataItem fills the shared item, its setters must stay silent; the row is being
    // read, not edited.
    if (FFilling) return;
    TCustomListView* L = ListView();
    // Inside an update bracket the model is in the middle of a reset and gets no row signal. The
    // Change hook below still runs for each change.
    if (!FOwner->Updating()) L->FModel->RowChanged(FIndex);
    L->Change(this, Change);
}

void TListItem::SetCaption(const std::string& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    Changed(ctText);
}

void TListItem::SetImageIndex(int Value) {
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    Changed(ctImage);
}

void TListItem::SetOverlayIndex(int Value) {
    if (Value == FOverlayIndex) return;
    FOverlayIndex = Value;
    Changed(ctImage);
}

void TListItem::SetStateIndex(int Value) {
    if (Value == FStateIndex) return;
    FStateIndex = Value;
    Changed(ctImage);
}

void TListItem::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    Changed(ctState);
}

bool TListItem::StateBit(uint8_t Bit) const {
    // Bit is a position, not a mask. The states live with the list view, because a virtual row has
    // no item of its own to keep them in.
    return (ListView()->StatesOf(FIndex) & (1u << Bit)) != 0;
}

void TListItem::SetStateBit(uint8_t Bit, bool Value) {
    // The write goes through the list view, which may refuse it after OnChanging, so the state can
    // be unchanged on return.
    ListView()->SetRowState(FIndex, Bit, Value);
}

bool TListItem::Cut() const {
    return StateBit(isCut);
}
void TListItem::SetCut(bool Value) {
    SetStateBit(isCut, Value);
}
bool TListItem::DropTarget() const {
    return StateBit(isDropHilited);
}
void TListItem::SetDropTarget(bool Value) {
    SetStateBit(isDropHilited, Value);
}
bool TListItem::Selected() const {
    return StateBit(isSelected);
}
void TListItem::SetSelected(bool Value) {
    SetStateBit(isSelected, Value);
}
bool TListItem::Focused() const {
    return StateBit(isFocused);
}
void TListItem::SetFocused(bool Value) {
    SetStateBit(isFocused, Value);
}

void TListItem::Delete() {
    FOwner->Delete(FIndex);
}

void TListItem::MakeVisible(bool) {
    if (QAbstractItemView* V = ListView()->FView) V->scrollTo(ListView()->FModel->index(FIndex, 0));
}

bool TListItem::EditCaption() {
    return ListView()->StartEdit(FIndex);
}

void TListItem::CancelEdit() {
    ListView()->FinishEdit(true);
}

TRect TListItem::DisplayRect(TDisplayCode Code) const {
    return ListView()->ItemRect(FIndex, Code);
}

void TListItem::Update() {
    if (!FOwner->Updating()) ListView()->FModel->RowChanged(FIndex);
}

// ---- TListItems -----------------------------------------------------------------------------

TListItems::TListItems(TCustomListView* AOwner) : FOwner(AOwner) {}

TListItems::~TListItems() {
    // Frees items without raising OnDeletion. The list view's destructor calls Clear first, which
    // does raise it for stored items.
    for (TListItem* I : FItems)
        delete I;
}

int TListItems::Count() const {
    return FOwner->FOwnerData ? FVirtualCount : static_cast<int>(FItems.size());
}

void TListItems::SetCount(int Value) {
    if (!FOwner->FOwnerData) return;
    // A negative count becomes 0. Setting the count, even to its current value, also clears each
    // virtual row's states, so selection and focus are lost.
    Value = std::max(0, Value);
    TListViewModel* M = FOwner->FModel.get();
    if (!Updating()) M->beginResetModel();
    FVirtualCount = Value;
    FVirtualStates.assign(static_cast<size_t>(Value), 0);
    // Forgets which row the shared item holds, so the next request asks OnData again instead of
    // returning old contents.
    FTempIndex = -1;
    if (!Updating()) {
        M->endResetModel();
        FOwner->ApplySelectionToView();
    }
}

TListItem* TListItems::OwnerDataItem(int Index) {
    if (!FTempItem) FTempItem.reset(new TListItem(this));
    // One item object serves all virtual rows. A pointer obtained for row 3 describes row 7 after
    // row 7 has been requested, so callers must not keep it across requests.
    if (Index == FTempIndex) return FTempItem.get();
    TListItem* T = FTempItem.get();
    T->FFilling = true;
    T->FIndex = Index;
    T->FCaption.clear();
    T->FSubItems->Clear();
    T->FData = nullptr;
    T->FImageIndex = -1;
    T->FOverlayIndex = -1;
    T->FStateIndex = -1;
    T->FChecked = false;
    // Set before OnData runs, so a handler that asks for this same row gets the item being filled
    // instead of recursing.
    FTempIndex = Index;
    if (FOwner->OnData) FOwner->OnData(FOwner, T);
    T->FFilling = false;
    return T;
}

TListItem* TListItems::Item(int Index) {
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    if (FOwner->FOwnerData) return OwnerDataItem(Index);
    return FItems[static_cast<size_t>(Index)];
}

void TListItems::Renumber(int From) {
    // Restores the rule that FIndex equals the position in FItems. It has to follow each
    // insertion, removal or reordering, since items find their row by FIndex.
    for (size_t I = static_cast<size_t>(std::max(0, From)); I < FItems.size(); ++I)
        FItems[I]->FIndex = static_cast<int>(I);
}

TListItem* TListItems::Add() {
    return AddItem(nullptr, -1);
}

TListItem* TListItems::Insert(int Index) {
    return AddItem(nullptr, Index);
}

TListItem* TListItems::AddItem(TListItem* Item, int Index) {
    if (FOwner->FOwnerData) throw EInvalidOperation("Cannot add items to an owner-data list view");
    // Any index outside 0..Count() means append, which is how Add passes -1.
    if (Index < 0 || Index > Count()) Index = Count();
    auto* New = new TListItem(this);
    // Copies the contents of Item but not its states, so the new row starts neither selected nor
    // focused because of the source.
    if (Item) {
        New->FCaption = Item->FCaption;
        New->FSubItems->Assign(*Item->FSubItems);
        New->FData = Item->FData;
        New->FImageIndex = Item->FImageIndex;
        New->FOverlayIndex = Item->FOverlayIndex;
        New->FStateIndex = Item->FStateIndex;
        New->FChecked = Item->FChecked;
    }
    TListViewModel* M = FOwner->FModel.get();
    // Held rows form the tail of the list from Shown() on. An insertion into that tail is only
    // counted, while one before it is announced to the view at once.
    const bool Held = !Updating() && FHolding && Index >= Shown();
    const bool Notify = !Updating() && !Held;
    if (Notify) M->beginInsertRows({}, Index, Index);
    FItems.insert(FItems.begin() + Index, New);
    Renumber(Index);
    if (Held) ++FHeld;
    if (Notify) M->endInsertRows();
    FOwner->InsertItem(New);
    return New;
}

void TListItems::Delete(int Index) {
    if (FOwner->FOwnerData) {
        SetCount(FVirtualCount - 1);
        return;
    }
    TListItem* Item = this->Item(Index);
    // The deletion hook runs while the item is still in the list, so a handler can read its index
    // and contents.
    FOwner->Delete(Item);
    TListViewModel* M = FOwner->FModel.get();
    // Decided before the erase, while Index still refers to this item. The view never got a held
    // row, so it must not be told of its removal.
    const bool Held = Index >= Shown();
    const bool Notify = !Updating() && !Held;
    if (Notify) M->beginRemoveRows({}, Index, Index);
    FItems.erase(FItems.begin() + Index);
    Renumber(Index);
    if (Held) --FHeld;
    if (Notify) M->endRemoveRows();
    // Freed last, after the model has finished the removal and nothing in the list refers to it.
    delete Item;
}

void TListItems::Clear() {
    if (FOwner->FOwnerData) {
        SetCount(0);
        return;
    }
    if (FItems.empty()) return;
    // The bracket turns many removals into one model reset. Deleting from the end also leaves no
    // later items to renumber.
    BeginUpdate();
    while (!FItems.empty())
        Delete(Count() - 1);
    EndUpdate();
}

int TListItems::IndexOf(const TListItem* Value) const {
    if (!Value || Value->FOwner != this) return -1;
    return Value->FIndex;
}

void TListItems::BeginUpdate() {
    // The outermost bracket opens a model reset that stays open until EndUpdate, so each
    // BeginUpdate needs its matching call. Nested brackets only count.
    if (FUpdateCount++ == 0) FOwner->FModel->beginResetModel();
}

void TListItems::HoldAdditions(bool Hold) {
    FHolding = Hold;
    if (!Hold) ShowHeld();
}

void TListItems::ShowHeld() {
    if (FHeld == 0 || Updating()) return;
    // Read before FHeld is cleared, since that moves the Shown() boundary. With 10 items of which
    // 3 are held, rows 7 to 9 are announced.
    const int From = Shown();
    TListViewModel* M = FOwner->FModel.get();
    M->beginInsertRows({}, From, Count() - 1);
    // Cleared between the begin and end calls, because the model's row count may grow only inside
    // that pair.
    FHeld = 0;
    M->endInsertRows();
    // A selection or focus given to a held item reaches the view now.
    constexpr uint8_t ViewStates = (1u << isSelected) | (1u << isFocused);
    for (int R = From; R < Count(); ++R)
        if (FOwner->StatesOf(R) & ViewStates) {
            FOwner->ApplySelectionToView();
            break;
        }
}

void TListItems::EndUpdate() {
    if (FUpdateCount == 0 || --FUpdateCount > 0) return;
    // The reset makes the view read all rows afresh, so held ones become visible with it and need
    // no separate insertion.
    FHeld = 0;
    FOwner->FModel->endResetModel();
    // Column changes made during the bracket were put off by ColumnsChanged. The header can take
    // them now that the model has its new column count, and the selection the reset dropped is put
    // back last.
    FOwner->SyncHeaderSections();
    FOwner->ApplySelectionToView();
}
