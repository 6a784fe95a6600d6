// TPixImgList: a scrolling grid of picture items, each a small bitmap (a copy the list owns), a
// caption, a pointer of user data and a selected state. Only the cells that show are painted;
// the items are plain records in one array, with no window of their own. Every operation
// reports a result code (1 success) through ReportError, which raises EPixImgListError when
// EnableMethodErrors is on.
//
// Selection (AllowSelection): 0 none, 1 one item, 2 several (Ctrl toggles, Shift extends).
// Selection styles: 0 a frame around the cell, 1 the cell filled with the selection colour, 2 a
// frame around the picture. Scroll styles: 0 rows scrolled down, 1 columns scrolled across.
#pragma once

#include "imaging/PixImgListGrid.h"
#include "imaging/PixMain.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TPixImgList;

using TPixItemSelectedEvent = std::function<void(TObject* Sender, int32_t nIndex)>;
using TOwnerDrawItemEvent =
    std::function<void(int32_t nIndex, HDC h_DC, int32_t ItemLeft, int32_t ItemTop, int32_t ItemRight,
                       int32_t ItemBottom, int32_t ItemBackLeft, int32_t ItemBackTop, int32_t ItemBackRight,
                       int32_t ItemBackBottom)>;

// The answer to an owner-draw request when the handler drew the item (the list draws nothing).
inline constexpr int32_t PIX_OWNERDRAW_DONE = -100;

// The one item accessor of a list: indexing the list positions it on an item.
class TPixImageListItem : public TObject {
public:
    explicit TPixImageListItem(TPixImgList* Owner) : FOwner(Owner) {}
    const char* ClassName() const override { return "TPixImageListItem"; }
    int32_t Index() const { return FIndex; }
    void SetIndex(int32_t Value) { FIndex = Value; }

    // The item's bitmap (owned by the list), or null.
    const TBitmapHandleRecord* Bitmap() const;
    std::string Text();
    void SetText(const std::string& Value);
    void* Data();
    void SetData(void* Value);
    bool Selected();

private:
    TPixImgList* FOwner;
    int32_t FIndex = -1;
    std::string FText;
    void* FData = nullptr;
    bool FSelected = false;
};

class TPixImgList : public TCustomControl {
public:
    explicit TPixImgList(TComponent* AOwner);
    ~TPixImgList() override;
    const char* ClassName() const override { return "TPixImgList"; }

    // ---- Errors ----
    int32_t LastError() const { return FLastError; }
    bool EnableMethodErrors() const { return FEnableMethodErrors; }
    void SetEnableMethodErrors(bool Value) { FEnableMethodErrors = Value; }
    // Stores Code and returns it; raises EPixImgListError when Code is not 1 and
    // EnableMethodErrors is on.
    int32_t ReportError(const std::string& Operation, int32_t Code);

    // ---- Items ----
    int32_t Clear();
    // Appends an item with a copy of Bitmap (-2 for no bitmap; the list stays as it was).
    int32_t Insert(const TBitmapHandleRecord* Bitmap, const std::string& Caption, void* Data);
    int32_t Remove(int32_t Index);
    // Orders the items by caption, ignoring case: ascending for true, descending for false.
    int32_t Sort(bool Ascending);
    int32_t Count();
    int32_t SelectedCount();
    // Repaints the cell of Index when it shows (the caller has just appended it): 1, or -13
    // for an index out of range.
    int32_t IndexMessage(int32_t Index);
    // The accessor on Index; ERangeError out of range, whatever EnableMethodErrors says.
    TPixImageListItem* Item(int32_t Index);
    // The accessor on the Index-th selected item, or null (reported as "SelectedItems").
    TPixImageListItem* SelectedItems(int32_t Index);

    // ---- Properties ----
    int32_t AllowSelection();
    void SetAllowSelection(int32_t Value);
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor Value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TBitonalScaling BitonalScaling();
    void SetBitonalScaling(TBitonalScaling Value);
    bool DisplayItemText();
    void SetDisplayItemText(bool Value);
    bool EnableKeyboard() const { return FEnableKeyboard; }
    void SetEnableKeyboard(bool Value) { FEnableKeyboard = Value; }
    TColor ForeColor() const { return FForeColor; }
    void SetForeColor(TColor Value);
    TColor ItemBackgroundColor() const { return FItemBackgroundColor; }
    void SetItemBackgroundColor(TColor Value);
    int32_t ItemHeight();
    void SetItemHeight(int32_t Value);
    int32_t ItemWidth();
    void SetItemWidth(int32_t Value);
    int32_t ItemHorizontalSpacing();
    void SetItemHorizontalSpacing(int32_t Value);
    int32_t ItemVerticalSpacing();
    void SetItemVerticalSpacing(int32_t Value);
    TPaintDither PaintDither();
    void SetPaintDither(TPaintDither Value);
    TPaintScaling PaintScaling() const { return FPaintScaling; }
    void SetPaintScaling(TPaintScaling Value);
    int32_t ScrollStyle();
    void SetScrollStyle(int32_t Value);
    TColor SelectionColor() const { return FSelectionColor; }
    void SetSelectionColor(TColor Value);
    int32_t SelectionStyle();
    void SetSelectionStyle(int32_t Value);
    bool OwnerDrawItems() const { return FOwnerDrawItems; }
    void SetOwnerDrawItems(bool Value);

    // ---- Geometry and painting ----
    // The display mode bits painting uses, from the bitonal, dither and scaling settings.
    uint32_t DisplayFlags() const;
    // The scroll position (pixels along the scrolling direction).
    int32_t ScrollPos() const { return FScrollPos; }
    const TPixImgListGrid& Grid() const { return FGrid; }
    // The cell of Index in client coordinates (the item's background rectangle) and the part of
    // it that holds the picture (the item rectangle).
    TRect ItemBackRect(int32_t Index) const { return FGrid.CellRect(Index, FScrollPos); }
    TRect ItemRect(int32_t Index) const;
    // The item that has the keyboard (-1: none yet).
    int32_t CurrentIndex() const { return FCurrent; }
    // Asks the owner-draw handler to draw item Index: -100 when OwnerDrawItems is on (whether
    // a handler is assigned or not), else 1 and nothing fires.
    int32_t OwnerDrawItem(int32_t Index, HDC DC, const TRect& Item, const TRect& Back);

    // ---- Drag and drop (PixImgListDragDrop.cpp) ----
    // On: a move with the left button held drags the last selected item (picture, caption,
    // user data) and items dropped from other lists are appended.
    bool EnableOLEDragMethod() const { return FEnableOLEDragMethod; }
    void SetEnableOLEDragMethod(bool Value);
    TOLEStartDragEvent OnOLEStartDrag;
    TOLEDragOverEvent OnOLEDragOver;
    TOLECompleteDragEvent OnOLECompleteDrag;

    TPixItemSelectedEvent OnItemSelected;
    TNotifyEvent OnScroll;
    TOwnerDrawItemEvent OnOwnerDrawItemEvent;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& Message) override;
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    bool WantsKey(WORD Key) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

private:
    friend class TPixImageListItem;
    friend class TPixDropTarget<TPixImgList>;
    struct TEntry {
        TBitmapHandleRecord Bitmap;
        std::string Caption;
        void* Data = nullptr;
        bool Selected = false;
    };

    int32_t ReportInvalid(const std::string& Operation) { return ReportError(Operation, PIX_ERROR_INV_PARAMETER); }
    // True for 0 … Max; else reports -13 under Property.
    bool InRange(const std::string& Property, int32_t Value, int32_t Max);
    // The item options changed: lay out again and repaint.
    void ItemOptionsChanged();
    // Stores an item size or spacing of at least Least and lays out again; else -13 only.
    bool StoreItemOption(int32_t& Field, int32_t Value, int32_t Least);
    void Relayout();
    void UpdateScrollBar();
    void ScrollTo(int32_t Pos);
    void ScrollMessage(int Code, int32_t ThumbPos);
    // Selects as a click or key on Index with Shift says, makes it current and shows it, and
    // tells OnItemSelected.
    void Choose(int32_t Index, TShiftState Shift);
    void SelectOnly(int32_t Index);
    void PaintItem(HDC DC, int32_t Index, const TRect& Clip);
    bool ValidIndex(int32_t Index) const { return Index >= 0 && Index < static_cast<int32_t>(FItems.size()); }

    TColor FBackColor = clBtnFace, FBorderColor = clBlack, FItemBackgroundColor = clBtnFace;
    TColor FSelectionColor = static_cast<TColor>(0xFF0000), FForeColor = clBlack;
    TPaintScaling FPaintScaling = psNormal;
    int32_t FAllowSelection = 0, FSelectionStyle = 0;
    bool FDisplayItemText = true;
    int32_t FDitherMode = 1, FBitonalMode = 0;
    TBorderStyle FBorderStyle = bsSingle;
    bool FEnableKeyboard = true, FEnableMethodErrors = true;
    int32_t FLastError = PIX_SUCCESS;
    std::unique_ptr<TPixImageListItem> FItem;
    bool FOwnerDrawItems = false;

    std::vector<TEntry> FItems;
    TPixImgListGrid FGrid;
    int32_t FScrollPos = 0;
    int32_t FCaptionHeight = 0;
    int32_t FCurrent = -1, FAnchor = -1;

    // A drag of the last selected item, run to its end.
    void StartOLEDrag();
    // Whether a drag over the control is answered with copy, and the drop of data from another
    // control (false: not this control's kind of data, refused).
    bool OLEAcceptsDrops() const;
    bool OLETakeDrop(const TDragData& Data);
    std::unique_ptr<TPixDropSite> FDropSite;
    bool FEnableOLEDragMethod = false, FOLEDragRunning = false;
};
