// TCustomListView / TListView: items with a caption, sub-items and images shown as large icons,
// small icons, a list or a report with columns, by Qt item views over a model of its own that
// reads the items lazily. In owner-data (virtual) mode the list keeps no items: it has a Count
// and asks OnData for each item's texts and images only when it shows it. Label editing,
// sorting, selection, custom drawing through a canvas, hit testing in client coordinates and
// the report header's sort marks and owner-drawn sections. Items keep their Data pointer
// through inserts, deletes and sorts.
#pragma once

#include "rtl/StringList.h"
#include "ui/ComCtrlsCustomDraw.h"
#include "ui/StdCtrlsHost.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCanvas;
class TCustomImageList;
class TCustomListView;
class TListItem;
class TListItems;
class TListViewModel;
class QAbstractItemView;

enum TViewStyle : uint8_t { vsIcon, vsSmallIcon, vsList, vsReport };
enum TItemChange : uint8_t { ctText, ctImage, ctState };
enum TItemStateItem : uint8_t { isNone, isCut, isDropHilited, isFocused, isSelected, isActivating };
class TItemStates {
public:
    constexpr TItemStates() = default;
    constexpr TItemStates(std::initializer_list<TItemStateItem> Items) {
        for (TItemStateItem I : Items)
            FBits |= static_cast<uint8_t>(1u << I);
    }
    constexpr bool Contains(TItemStateItem I) const { return (FBits & (1u << I)) != 0; }
    constexpr bool Empty() const { return (FBits & ~1u) == 0; }
    constexpr uint8_t Bits() const { return FBits; }

private:
    uint8_t FBits = 0;
};
enum TSearchDirection : uint8_t { sdLeft, sdRight, sdAbove, sdBelow, sdAll };
// The parts of an item DisplayRect measures.
enum TDisplayCode : uint8_t { drBounds, drIcon, drLabel, drSelectBounds };
enum TListSortType : uint8_t { lstNone, lstData, lstText, lstBoth };

// Header item formats (HeaderItemFormat): justification, string, owner drawing, sort arrows.
inline constexpr int HDF_LEFT = 0x0000;
inline constexpr int HDF_RIGHT = 0x0001;
inline constexpr int HDF_CENTER = 0x0002;
inline constexpr int HDF_JUSTIFYMASK = 0x0003;
inline constexpr int HDF_SORTDOWN = 0x0200;
inline constexpr int HDF_SORTUP = 0x0400;
inline constexpr int HDF_STRING = 0x4000;
inline constexpr int HDF_OWNERDRAW = 0x8000;

class TListColumn;
class TListColumns;
using TLVCompare = std::function<int(TListItem* Item1, TListItem* Item2, intptr_t Data)>;
using TLVNotifyEvent = std::function<void(TObject* Sender, TListItem* Item)>;
using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVChangingEvent =
    std::function<void(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange)>;
using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;
using TLVEditingEvent = std::function<void(TObject* Sender, TListItem* Item, bool& AllowEdit)>;
using TLVEditedEvent = std::function<void(TObject* Sender, TListItem* Item, std::string& S)>;
using TLVCompareEvent =
    std::function<void(TObject* Sender, TListItem* Item1, TListItem* Item2, intptr_t Data, int& Compare)>;
using TLVCustomDrawEvent =
    std::function<void(TCustomListView* Sender, const TRect& ARect, bool& DefaultDraw)>;
using TLVCustomDrawItemEvent =
    std::function<void(TCustomListView* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw)>;
using TLVCustomDrawSubItemEvent = std::function<void(TCustomListView* Sender, TListItem* Item, int SubItem,
                                                     TCustomDrawState State, bool& DefaultDraw)>;

class TListColumn {
public:
    TListColumn(const TListColumn&) = delete;
    TListColumn& operator=(const TListColumn&) = delete;
    int Index() const { return FIndex; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // The column takes the width the others leave.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

private:
    friend class TListColumns;
    friend class TCustomListView;
    friend class TListViewHeader;
    explicit TListColumn(TListColumns* AOwner) : FOwner(AOwner) {}
    TListColumns* FOwner;
    int FIndex = 0;
    std::string FCaption;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = false;
    int FExtraFormat = 0; // HDF_ bits beyond the justification (sort arrows, owner drawing)
};

class TListColumns {
public:
    explicit TListColumns(TCustomListView* AOwner);
    ~TListColumns();
    TListColumns(const TListColumns&) = delete;
    TListColumns& operator=(const TListColumns&) = delete;
    TCustomListView* Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FColumns.size()); }
    TListColumn* Items(int Index) const;
    TListColumn* operator[](int Index) const { return Items(Index); }
    TListColumn* Add();
    void Delete(int Index);
    void Clear();
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TListColumn;
    friend class TCustomListView;
    void Changed();
    TCustomListView* FOwner;
    std::vector<std::unique_ptr<TListColumn>> FColumns;
    int FUpdateCount = 0;
};

class TListItem {
public:
    TListItem(const TListItem&) = delete;
    TListItem& operator=(const TListItem&) = delete;
    ~TListItem();

    TListItems* Owner() const { return FOwner; }
    TCustomListView* ListView() const;
    int Index() const { return FIndex; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    // The texts of columns 1, 2, ... (changes show at once).
    TStringList* SubItems() const { return FSubItems.get(); }
    void* Data() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(int Value);
    int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int Value);
    bool Cut() const;
    void SetCut(bool Value);
    bool DropTarget() const;
    void SetDropTarget(bool Value);
    bool Selected() const;
    void SetSelected(bool Value);
    bool Focused() const;
    void SetFocused(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);

    void Delete();
    void MakeVisible(bool PartialOK);
    // Starts label editing (when the list allows it); false when refused.
    bool EditCaption();
    void CancelEdit();
    // The item's rectangle in client coordinates (empty when not shown).
    TRect DisplayRect(TDisplayCode Code) const;
    // Asks the list to redraw the item.
    void Update();

private:
    friend class TListItems;
    friend class TCustomListView;
    friend class TListViewModel;
    friend class TListViewDelegate;
    explicit TListItem(TListItems* AOwner);
    void Changed(TItemChange Change);
    bool StateBit(uint8_t Bit) const;
    void SetStateBit(uint8_t Bit, bool Value);

    TListItems* FOwner;
    int FIndex = 0;
    std::string FCaption;
    std::unique_ptr<TStringList> FSubItems;
    void* FData = nullptr;
    int FImageIndex = -1;
    int FOverlayIndex = -1;
    int FStateIndex = -1;
    uint8_t FStates = 0; // bits 1 << TItemStateItem
    bool FChecked = false;
    bool FFilling = false; // being filled by OnData: changes are not reported
};

class TListItems {
public:
    explicit TListItems(TCustomListView* AOwner);
    ~TListItems();
    TListItems(const TListItems&) = delete;
    TListItems& operator=(const TListItems&) = delete;

    TCustomListView* Owner() const { return FOwner; }
    int Count() const;
    // Owner-data lists only: the number of items the list shows.
    void SetCount(int Value);
    // The item at Index. In owner-data mode this is a scratch item that OnData fills; it stays
    // valid until the next call.
    TListItem* Item(int Index);
    TListItem* operator[](int Index) { return Item(Index); }
    TListItem* Add();
    TListItem* Insert(int Index);
    TListItem* AddItem(TListItem* Item, int Index = -1);
    void Delete(int Index);
    void Clear();
    int IndexOf(const TListItem* Value) const;
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }
    // While held, items added after the last one the view shows stay out of the view (the view
    // does no work for them) until the hold ends, when they come in at once. A fill that adds
    // many items over several turns of the event loop holds them, so that the view lays out
    // its rows a few times rather than at every turn. An update (BeginUpdate/EndUpdate) shows
    // everything when it ends.
    void HoldAdditions(bool Hold);
    // The items the view shows: all but the held ones, which come last.
    int Shown() const { return Count() - FHeld; }
    // Brings the held items into the view; the hold goes on.
    void ShowHeld();

private:
    friend class TListItem;
    friend class TCustomListView;
    friend class TListViewModel;
    template <class> friend class TListViewWidget;
    void Renumber(int From);
    TListItem* OwnerDataItem(int Index);

    TCustomListView* FOwner;
    std::vector<TListItem*> FItems;
    int FUpdateCount = 0;
    bool FHolding = false;
    int FHeld = 0;
    int FVirtualCount = 0;
    std::vector<uint8_t> FVirtualStates; // owner-data mode: the state bits per item
    std::unique_ptr<TListItem> FTempItem;
    int FTempIndex = -1;
};

class TCustomListView : public TQtControl {
public:
    explicit TCustomListView(TComponent* AOwner);
    ~TCustomListView() override;
    const char* ClassName() const override { return "TCustomListView"; }

    TListItems* Items() const { return FListItems.get(); }
    TListColumns* Columns() const { return FListColumns.get(); }
    TViewStyle ViewStyle() const { return FViewStyle; }
    virtual void SetViewStyle(TViewStyle Value);
    // Owner-data mode: items come from OnData (switching empties the list).
    bool OwnerData() const { return FOwnerData; }
    void SetOwnerData(bool Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // Whether dragging selected items starts a drag (BeginItemDrag) instead of selecting; so
    // does DragMode dmAutomatic.
    bool ItemDrag() const { return FItemDrag; }
    void SetItemDrag(bool Value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value);
    bool GridLines() const { return FGridLines; }
    void SetGridLines(bool Value);
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool Value);
    bool Checkboxes() const { return FCheckboxes; }
    void SetCheckboxes(bool Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool ColumnClick() const { return FColumnClick; }
    void SetColumnClick(bool Value);
    bool ShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // Room the list reserves for this many items ahead of a fill.
    int AllocBy() const { return FAllocBy; }
    void SetAllocBy(int Value);
    TListSortType SortType() const { return FSortType; }
    void SetSortType(TListSortType Value);
    // Shared image lists: the list keeps pointers and forgets a list that goes.
    TCustomImageList* LargeImages() const { return FLargeImages; }
    void SetLargeImages(TCustomImageList* Value);
    TCustomImageList* SmallImages() const { return FSmallImages; }
    void SetSmallImages(TCustomImageList* Value);
    TCustomImageList* StateImages() const { return FStateImages; }
    void SetStateImages(TCustomImageList* Value);

    // ---- Selection ----
    int SelCount() const;
    // The first selected item, or null; setting selects only that item (null: none).
    TListItem* Selected();
    void SetSelected(TListItem* Value);
    TListItem* ItemFocused();
    void SetItemFocused(TListItem* Value);
    void SelectAll();
    void ClearSelection();
    // The next item after StartItem (null: from the start) in Direction that has all of States.
    TListItem* GetNextItem(TListItem* StartItem, TSearchDirection Direction, TItemStates States);
    // Label editing of the item at Index with Enter / Escape ending it.
    bool IsEditing() const;

    // ---- Geometry (client coordinates) ----
    TListItem* GetItemAt(int X, int Y);
    TListItem* TopItem();
    int VisibleRowCount() const;
    // Scrolls by DX / DY pixels.
    void Scroll(int DX, int DY);

    // ---- Sorting ----
    bool AlphaSort();
    bool CustomSort(const TLVCompare& Compare, intptr_t Data);

    // ---- The report header ----
    // True when the list shows a header (report view with a window and column headers).
    bool HeaderExists() const;
    // The rectangle of a header section in the header's own coordinates (empty without one).
    TRect HeaderItemRect(int Index) const;
    int HeaderItemFormat(int Index) const;
    // Sets the justification, the sort arrows (HDF_SORTUP / HDF_SORTDOWN) and owner drawing
    // (HDF_OWNERDRAW: DrawHeaderItem paints the section).
    void SetHeaderItemFormat(int Index, int Format);
    void InvalidateHeader();

    TCanvas* Canvas() const { return FCanvas.get(); }

    TLVNotifyEvent OnData;
    TLVNotifyEvent OnInsert;
    TLVNotifyEvent OnDeletion;
    TLVNotifyEvent OnGetImageIndex;
    TLVChangeEvent OnChange;
    TLVChangingEvent OnChanging;
    TLVSelectItemEvent OnSelectItem;
    TLVColumnClickEvent OnColumnClick;
    TLVEditingEvent OnEditing;
    TLVEditedEvent OnEdited;
    TLVCompareEvent OnCompare;
    TLVCustomDrawEvent OnCustomDraw;
    TLVCustomDrawItemEvent OnCustomDrawItem;
    TLVCustomDrawSubItemEvent OnCustomDrawSubItem;

protected:
    QWidget* MakeWidget() override;
    void DestroyWnd() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Framework hooks, each firing its event.
    virtual void InsertItem(TListItem* Item);
    virtual void Delete(TListItem* Item);
    virtual bool CanChange(TListItem* Item, TItemChange Change);
    virtual void Change(TListItem* Item, TItemChange Change);
    virtual void ColClick(TListColumn* Column);
    virtual bool CanEdit(TListItem* Item);
    virtual void Edit(TListItem* Item, std::string& S);
    void SetEditorText(const std::string& Value) {
        FEditorText = Value;
        FHasEditorText = true;
    }
    // The text of column SubItem (0: the caption) as shown; asked when the item is drawn.
    virtual std::string GetItemText(TListItem* Item, int SubItem);
    // The image index shown; fires OnGetImageIndex first.
    virtual int GetItemImage(TListItem* Item);
    virtual int CompareItems(TListItem* Item1, TListItem* Item2, intptr_t Data);
    virtual LRESULT CustomDrawNotify(NMLVCUSTOMDRAW& Info);
    bool CustomDrawEventsAssigned() const;
    virtual void RightClick(TPoint ClientPos);
    // With ItemDrag or DragMode dmAutomatic: the user began to drag the selected items with that
    // mouse button. The default starts the framework's drag (BeginDrag) under dmAutomatic when
    // the button is the left one.
    virtual void BeginItemDrag(TMouseButton Button);
    // Paints an owner-drawn header section (HDF_OWNERDRAW) on DC in the header's coordinates.
    // The default fills it with clBtnFace and draws the caption.
    virtual void DrawHeaderItem(int Index, HDC DC, const TRect& Rect);

private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumns;
    friend class TListViewModel;
    friend class TListViewDelegate;
    friend class TListViewHeader;
    template <class> friend class TListViewWidget;
    void ContextMenuRequest(bool Mouse, TPoint Client, TPoint Screen);
    TListItem* RowItem(int Row) { return FListItems->Item(Row); }
    bool StartEdit(int Row);
    void FinishEdit(bool Cancel);
    TRect ItemRect(int Row, TDisplayCode Code) const;
    TCustomImageList* ItemImages() const { return FViewStyle == vsIcon ? FLargeImages : FSmallImages; }
    void SetImageList(TCustomImageList*& Field, TCustomImageList* Value);
    void StateChangedByView(int Row, uint8_t Bit, bool Value);
    void ColumnsChanged();
    void SyncHeaderSections();
    void ApplyOptions();
    // Whether the view lets the user drag its items (ItemDrag or DragMode dmAutomatic).
    bool ItemsDraggable() const { return FItemDrag || DragMode() == dmAutomatic; }
    void ApplySelectionToView();
    void ImagesChanged();
    uint8_t& StatesOf(int Row);
    void SetRowState(int Row, uint8_t Bit, bool Value);

    std::unique_ptr<TListItems> FListItems;
    std::unique_ptr<TListColumns> FListColumns;
    std::unique_ptr<TListViewModel> FModel;
    std::unique_ptr<TCanvas> FCanvas;
    QAbstractItemView* FView = nullptr;
    TViewStyle FViewStyle = vsIcon;
    bool FOwnerData = false;
    bool FMultiSelect = false;
    bool FReadOnly = false;
    bool FItemDrag = false;
    bool FRowSelect = false;
    bool FGridLines = false;
    bool FHotTrack = false;
    bool FCheckboxes = false;
    bool FHideSelection = true;
    bool FColumnClick = true;
    bool FShowColumnHeaders = true;
    TBorderStyle FBorderStyle = bsSingle;
    int FAllocBy = 0;
    TListSortType FSortType = lstNone;
    TCustomImageList* FLargeImages = nullptr;
    TCustomImageList* FSmallImages = nullptr;
    TCustomImageList* FStateImages = nullptr;
    int FSyncing = 0; // selection being written into the view
    std::string FEditorText;
    bool FHasEditorText = false;
};

class TListView : public TCustomListView {
public:
    using TCustomListView::TCustomListView;
    const char* ClassName() const override { return "TListView"; }
};
