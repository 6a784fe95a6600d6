// TNavCustomCombobox: a combo box that tells when a chosen entry was accepted (OnSelEndOk) or
// the list closed without a choice (OnSelEndCancel), and lets descendants free the data of
// entries that go. TNavCustomImageCombo: an owner-drawn combo whose entries
// (TNavImageComboItem) carry a caption, an image, an overlay and an indent, completed lazily
// by PrepareItem just before an entry is drawn.
#pragma once

#include "ui/StdCtrlsComboBox.h"

#include <cstdint>
#include <functional>
#include <string>

class TCustomImageList;
class TFont;
class TNavCustomImageCombo;

class TNavCustomCombobox : public TCustomComboBox {
public:
    explicit TNavCustomCombobox(TComponent* AOwner);
    const char* ClassName() const override { return "TNavCustomCombobox"; }
    void Dispatch(TMessage& Message) override;

    // Deletes entry Index, handing its object to DoDeleteItem first.
    void DeleteEntry(int Index);
    // Deletes every entry (DoDeleteItem for each).
    void ClearEntries();

    std::function<void(TObject* Sender, void* ItemData)> OnDeleteItemData;
    TNotifyEvent OnSelEndCancel;
    TNotifyEvent OnSelEndOk;

protected:
    // An entry with this object goes: fires OnDeleteItemData.
    virtual void DoDeleteItem(void* ItemData);
    virtual void DoSelEndCancel();
    virtual void DoSelEndOk();
    void Select() override;
    void DropDown() override;
    void CloseUp() override;

private:
    bool FChosen = false;
};

class TNavImageComboItem : public TObject {
public:
    TNavImageComboItem(TNavCustomImageCombo* AOwner, int AIndex) : FOwner(AOwner), FIndex(AIndex) {}
    const char* ClassName() const override { return "TNavImageComboItem"; }

    TNavCustomImageCombo* Owner() const { return FOwner; }
    // The list index the entry got when it was added.
    int Index() const { return FIndex; }
    int Indent() const { return FIndent; }
    void SetIndent(int Value) { FIndent = Value; }
    // -1: not yet known.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    // -1: none.
    int OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(int Value);
    // "": not yet known.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    TObject* Data() const { return FData; }
    void SetData(TObject* Value) { FData = Value; }

private:
    TNavCustomImageCombo* FOwner;
    int FIndex;
    int FIndent = 0;
    int FImageIndex = -1;
    int FOverlayIndex = -1;
    std::string FCaption;
    TObject* FData = nullptr;
};

using TNavDeleteImageComboItemEvent = std::function<void(TObject* Sender, TNavImageComboItem* Item)>;
using TNavPrepareImageComboItemEvent = std::function<void(TObject* Sender, TNavImageComboItem* Item)>;

class TNavCustomImageCombo : public TNavCustomCombobox {
public:
    explicit TNavCustomImageCombo(TComponent* AOwner);
    ~TNavCustomImageCombo() override;
    const char* ClassName() const override { return "TNavCustomImageCombo"; }

    bool AutoItemHeight() const { return FAutoItemHeight; }
    void SetAutoItemHeight(bool Value) { FAutoItemHeight = Value; }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    int IndentPixels() const { return FIndentPixels; }
    void SetIndentPixels(int Value);

    // A new entry with these values, added with empty text and the entry as the object.
    virtual TNavImageComboItem* AddItem(const std::string& Caption, int ImageIndex, int Indent);
    // The entry of list index Index (EInvalidCast for an object of another class, nullptr for
    // an entry without one).
    TNavImageComboItem* ComboItems(int Index) const;
    // Sets ItemHeight when it differs (owner-drawn styles only).
    void UpdateItemHeight(int Height);
    // Text height of Font + 2, at least the height of Images.
    void FitItemHeight(TFont* Font);

    TNavDeleteImageComboItemEvent OnDeleteItem;
    TNavPrepareImageComboItemEvent OnPrepareItem;

protected:
    // Completes an entry before it is drawn: fires OnPrepareItem.
    virtual void PrepareItem(TNavImageComboItem* Item);
    void DoDeleteItem(void* ItemData) override;
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void DestroyWnd() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ApplyFontAndColor() override;
    // Fires OnDeleteItem for the entry; descendants free what they hung on it.
    void DeleteItemObject(TNavImageComboItem* Item);

private:
    bool FAutoItemHeight = true;
    TCustomImageList* FImages = nullptr;
    int FIndentPixels = 12;
    bool FFontChanging = false;
};
