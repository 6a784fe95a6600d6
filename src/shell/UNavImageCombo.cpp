/*
 * Keeps the entries of an owner-drawn combo box as objects hung on list rows, and draws and frees
 * them. AddItem creates the object and adds a row with empty text; DrawItem finds the object again
 * through ComboItems, has PrepareItem complete it and paints image and caption. Every removal goes
 * through DeleteEntry to the virtual DoDeleteItem, where a descendant frees what its entries own.
 * Whether a closed list ended in a choice is settled by FChosen, which DropDown clears, Select
 * sets and a message posted from CloseUp reads.
 */
#include "shell/UNavImageCombo.h"

#include "platform/win/Messages.h"
#include "rtl/Exceptions.h"
#include "ui/Form.h"
#include "ui/Graphics.h"
#include "ui/ImgList.h"

#include <algorithm>

namespace UNavImageComboImpl {
// Posted by the combo to itself when its list closed: by then Qt has reported a choice, if any.
constexpr UINT NAVWM_CLOSEDUP = 0x0400 + 110;
} // namespace UNavImageComboImpl

// ---- TNavCustomCombobox ----

TNavCustomCombobox::TNavCustomCombobox(TComponent* AOwner) : TCustomComboBox(AOwner) {}

void TNavCustomCombobox::DeleteEntry(int Index) {
    // An index out of range is ignored.
    if (Index < 0 || Index >= Items()->Count()) return;
    void* Data = Items()->Objects(Index);
    // The pointer is taken off the row and the row deleted before DoDeleteItem gets the object, so
    // no row refers to an object that is being freed.
    Items()->SetObjects(Index, nullptr);
    Items()->Delete(Index);
    if (Data) DoDeleteItem(Data);
}

void TNavCustomCombobox::ClearEntries() {
    SetItemIndex(-1);
    Items()->BeginUpdate();
    try {
        // Going from the last row to the first keeps the remaining indexes valid while rows
        // disappear.
        for (int I = Items()->Count() - 1; I >= 0; --I) DeleteEntry(I);
    } catch (...) {
        // BeginUpdate must be matched even when a delete handler throws, or the list would stay in
        // its update state.
        Items()->EndUpdate();
        throw;
    }
    Items()->EndUpdate();
}

void TNavCustomCombobox::DoDeleteItem(void* ItemData) {
    if (OnDeleteItemData) OnDeleteItemData(this, ItemData);
}

void TNavCustomCombobox::DoSelEndCancel() {
    if (OnSelEndCancel) OnSelEndCancel(this);
}

void TNavCustomCombobox::DoSelEndOk() {
    if (OnSelEndOk) OnSelEndOk(this);
}

void TNavCustomCombobox::Select() {
    // Set before the base call and the event, so the message posted by CloseUp finds the choice
    // recorded and does not report a cancel.
    FChosen = true;
    TCustomComboBox::Select();
    DoSelEndOk();
}

void TNavCustomCombobox::DropDown() {
    FChosen = false;
    TCustomComboBox::DropDown();
}

void TNavCustomCombobox::CloseUp() {
    TCustomComboBox::CloseUp();
    // Without a window there is nothing to post to, and no cancel is reported.
    if (HandleAllocated()) PostMessage(Handle(), UNavImageComboImpl::NAVWM_CLOSEDUP, 0, 0);
}

void TNavCustomCombobox::Dispatch(TMessage& Message) {
    if (Message.Msg == UNavImageComboImpl::NAVWM_CLOSEDUP) {
        // Runs once per posted close. Clearing FChosen afterwards keeps this choice from counting
        // for a later close.
        if (!FChosen) DoSelEndCancel();
        FChosen = false;
        return;
    }
    TCustomComboBox::Dispatch(Message);
}

// ---- TNavImageComboItem ----

void TNavImageComboItem::SetImageIndex(int Value) {
    // PrepareItem may call this setter in the middle of painting. A new value then asks for one
    // more paint, and the equality test keeps that paint from asking for another.
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    if (FOwner) FOwner->Invalidate();
}

void TNavImageComboItem::SetOverlayIndex(int Value) {
    if (Value == FOverlayIndex) return;
    FOverlayIndex = Value;
    if (FOwner) FOwner->Invalidate();
}

void TNavImageComboItem::SetCaption(const std::string& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    if (FOwner) FOwner->Invalidate();
}

// ---- TNavCustomImageCombo ----

TNavCustomImageCombo::TNavCustomImageCombo(TComponent* AOwner) : TNavCustomCombobox(AOwner) {
    SetStyle(csOwnerDrawFixed);
}

// Virtual calls made here reach no further than this class's DoDeleteItem. A descendant whose
// entries own more has to call ClearEntries in its own destructor.
TNavCustomImageCombo::~TNavCustomImageCombo() { ClearEntries(); }

void TNavCustomImageCombo::SetImages(TCustomImageList* Value) {
    if (Value == FImages) return;
    // The free notification follows the list in use: Notification clears FImages when that list is
    // destroyed, so the old one must be dropped and the new one registered.
    if (FImages) RemoveFreeNotification(FImages);
    FImages = Value;
    if (Value) FreeNotification(Value);
    Invalidate();
    if (!HasState(csLoading)) FitItemHeight(Font());
}

void TNavCustomImageCombo::SetIndentPixels(int Value) {
    if (Value == FIndentPixels) return;
    FIndentPixels = Value;
    Invalidate();
}

TNavImageComboItem* TNavCustomImageCombo::AddItem(const std::string& Caption, int ImageIndex, int Indent) {
    // Count is read before the row is added, so it equals the new row's index when rows are
    // appended. It is not adjusted when an earlier row is deleted later.
    auto* Item = new TNavImageComboItem(this, Items()->Count());
    Item->SetCaption(Caption);
    Item->SetImageIndex(ImageIndex);
    Item->SetIndent(Indent);
    Items()->AddObject(std::string(), Item);
    return Item;
}

TNavImageComboItem* TNavCustomImageCombo::ComboItems(int Index) const {
    void* Data = Items()->Objects(Index);
    if (!Data) return nullptr;
    // The stored pointer is taken back as a TObject first, so that dynamic_cast can check the real
    // class.
    auto* Item = dynamic_cast<TNavImageComboItem*>(static_cast<TObject*>(Data));
    if (!Item) throw EInvalidCast("Invalid class typecast");
    return Item;
}

void TNavCustomImageCombo::DoDeleteItem(void* ItemData) {
    // Replaces the inherited version without calling it, so OnDeleteItemData does not fire here;
    // OnDeleteItem does, while the entry is still whole.
    auto* Item = static_cast<TNavImageComboItem*>(static_cast<TObject*>(ItemData));
    DeleteItemObject(Item);
    delete Item;
}

void TNavCustomImageCombo::DeleteItemObject(TNavImageComboItem* Item) {
    if (OnDeleteItem) OnDeleteItem(this, Item);
}

void TNavCustomImageCombo::PrepareItem(TNavImageComboItem* Item) {
    if (OnPrepareItem) OnPrepareItem(this, Item);
}

void TNavCustomImageCombo::UpdateItemHeight(int Height) {
    if (Height != ItemHeight() && IsOwnerDraw()) SetItemHeight(Height);
}

void TNavCustomImageCombo::FitItemHeight(TFont* AFont) {
    // A one-pixel bitmap supplies a canvas to measure on, so the combo's own canvas is not needed.
    TBitmap Probe;
    Probe.SetSize(1, 1);
    TCanvas* C = Probe.Canvas();
    if (AFont) C->Font()->Assign(AFont);
    // A text height of 13 gives 15, which 16-pixel images raise to 16.
    int Height = std::abs(C->TextHeight("Wg")) + 2;
    if (FImages) Height = std::max(Height, static_cast<int>(FImages->Height()));
    UpdateItemHeight(Height);
}

void TNavCustomImageCombo::ApplyFontAndColor() {
    TNavCustomCombobox::ApplyFontAndColor();
    // FFontChanging is set while FitItemHeight runs, so a nested call caused by the new item
    // height returns here instead of recursing.
    if (FFontChanging || !FAutoItemHeight) return;
    FFontChanging = true;
    try {
        FitItemHeight(Font());
    } catch (...) {
        FFontChanging = false;
        throw;
    }
    FFontChanging = false;
}

void TNavCustomImageCombo::DestroyWnd() {
    // The entries go while the window still exists. A window created anew therefore starts empty,
    // and whoever needs the rows must fill them again.
    ClearEntries();
    TNavCustomCombobox::DestroyWnd();
}

void TNavCustomImageCombo::Notification(TComponent* AComponent, TOperation Operation) {
    TNavCustomCombobox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TNavCustomImageCombo::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    // A handler takes over the whole drawing: PrepareItem is not called and nothing else is
    // painted.
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    if (Index < 0 || Index >= Items()->Count()) return;
    TNavImageComboItem* Item = ComboItems(Index);
    if (!Item) return;
    PrepareItem(Item);
    TCanvas* C = Canvas();
    const bool Selected = (State & odSelected) != 0;
    // The edit part shows its entry flush left; the indent belongs to the dropped list.
    const int Indent = (State & odComboBoxEdit) ? 0 : Item->Indent();
    C->FillRect(Rect);
    if (FImages && Item->ImageIndex() >= 0) {
        const TColor SavedBk = FImages->BkColor();
        const TDrawingStyle Style = Selected ? dsSelected : dsNormal;
        if (Selected) {
            C->Brush()->SetColor(clHighlight);
            FImages->SetBlendColor(clHighlight);
        }
        // The image list may serve other controls too, so its background colour is put back after
        // drawing, also when drawing throws.
        FImages->SetBkColor(Color());
        try {
            // With 12 indent pixels, Indent 2 and Rect.Left 0 the image starts at 12 * 2 + 0 + 2 =
            // 26. Y centres it: a 16-pixel image in a row from 0 to 18 starts at 1.
            const int X = FIndentPixels * Indent + Rect.Left + 2;
            const int Y = (Rect.Top + Rect.Bottom - FImages->Height()) / 2;
            if (Item->OverlayIndex() >= 0)
                FImages->DrawOverlay(C, X, Y, Item->ImageIndex(), static_cast<TOverlay>(Item->OverlayIndex()));
            else
                FImages->Draw(C, X, Y, Item->ImageIndex(), Style, itImage);
        } catch (...) {
            FImages->SetBkColor(SavedBk);
            throw;
        }
        FImages->SetBkColor(SavedBk);
    }
    if (Selected) C->Brush()->SetColor(clHighlight);
    if (!Item->Caption().empty()) {
        TRect T;
        // The image width counts even when this entry has no image, which keeps captions of one
        // indent aligned. With 16-pixel images and Indent 2 this gives 20 + 24 + 0 + 1 = 45, just
        // past the image's end at 42.
        T.Left = (FImages ? FImages->Width() + 4 : 4) + FIndentPixels * Indent + Rect.Left + 1;
        T.Right = T.Left + C->TextWidth(Item->Caption()) + 3;
        T.Top = Rect.Top;
        T.Bottom = Rect.Bottom;
        C->TextRect(T, T.Left + 1, T.Top + 1, Item->Caption());
    }
}
