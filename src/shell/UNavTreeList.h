// Common behaviour of the shell tree and the shell list on top of the framework's tree and list
// views: a custom-draw object handed to handlers instead of the raw notification record (through
// which they change the font, the background or skip the default drawing), node and item
// context menus chosen by an event (the handler may move the popup point or swap the menu),
// opened by right click, the Apps key or Shift+F10, and sort marks in the list's report header,
// either as the header's own sort formats or drawn by the list in one of four placements.
// Everything runs on the main thread.
#pragma once

#include "ui/ComCtrlsListView.h"
#include "ui/ComCtrlsTreeView.h"
#include "rtl/Object.h"

#include <cstdint>
#include <functional>
#include <memory>

class TBrush;
class TCanvas;
class TFont;
class TPopupMenu;

// The draw stage of a custom-draw notification (value 3 is never produced).
enum TNavCustomDrawStage : uint8_t {
    cdsOther = 0,
    cdsPrePaint = 1,
    cdsPostPaint = 2,
    cdsItemPrePaint = 4,
    cdsItemPostPaint = 5
};

// Where the list draws the sort mark of its sort column.
enum TNavLvHeaderSortDisplayMode : uint8_t { navlvNone, navlvLeftAlign, navlvRightOfText, navlvRightAlign };

// Posted by the list view base to itself to bring the header's sort marks up to date.
inline constexpr UINT NAVWM_UPDATESORTMARKS = 0x0400 + 100;

// One custom-draw notification as a handler sees it. Font and Brush start as the device
// context's current text colour and background colour; changing them (or setting SkipDefault)
// changes how the control draws the item. The object lives until the control's next
// custom-draw notification: handlers must not keep it.
class TNavCustomDraw : public TObject {
public:
    TNavCustomDraw(void* ADrawInfo, TFont* AControlFont, LRESULT* AResult);
    ~TNavCustomDraw() override;
    TNavCustomDraw(const TNavCustomDraw&) = delete;
    TNavCustomDraw& operator=(const TNavCustomDraw&) = delete;

    // Takes a new notification record and result: frees Font and Brush and clears KeepResult.
    virtual void Prepare(void* ADrawInfo, LRESULT* AResult);
    virtual void CreateFont();
    virtual void CreateBrush();
    // Turns the handler's changes into the notification result.
    virtual void UpdateResult() = 0;

    TNavCustomDrawStage DrawStage() const;
    TFont* Font() const { return FFont.get(); }
    TBrush* Brush() const { return FBrush.get(); }
    bool FontChanged() const { return FFontChanged; }
    bool BrushChanged() const { return FBrushChanged; }
    bool NotifyItemDraw() const { return FNotifyItemDraw; }
    void SetNotifyItemDraw(bool Value) { FNotifyItemDraw = Value; }
    bool SkipDefault() const { return FSkipDefault; }
    void SetSkipDefault(bool Value) { FSkipDefault = Value; }
    // The notification record: NMTVCUSTOMDRAW for a tree, NMLVCUSTOMDRAW for a list.
    void* DrawInfo() const { return FDrawInfo; }
    bool KeepResult() const { return FKeepResult; }
    void SetKeepResult(bool Value) { FKeepResult = Value; }
    LRESULT* Result() const { return FResult; }

protected:
    NMCUSTOMDRAW& Record() const { return *static_cast<NMCUSTOMDRAW*>(FDrawInfo); }
    // The colour changes of an item pre-paint: a changed font is selected into the record's DC
    // (adding CDRF_NEWFONT when it is not the one there) and its colour becomes the text
    // colour; a changed brush colour becomes the text background colour.
    void ApplyItemChanges(COLORREF& TextColor, COLORREF& TextBkColor);

private:
    TFont* FControlFont = nullptr;
    std::unique_ptr<TFont> FFont;
    bool FFontChanged = false;
    std::unique_ptr<TBrush> FBrush;
    bool FBrushChanged = false;
    bool FNotifyItemDraw = false;
    bool FSkipDefault = false;
    void* FDrawInfo = nullptr;
    LRESULT* FResult = nullptr;
    bool FKeepResult = false;
};

class TNavTvCustomDraw : public TNavCustomDraw {
public:
    using TNavCustomDraw::TNavCustomDraw;
    void UpdateResult() override;
    NMTVCUSTOMDRAW& TvDrawInfo() const { return *static_cast<NMTVCUSTOMDRAW*>(DrawInfo()); }
};

class TNavLvCustomDraw : public TNavCustomDraw {
public:
    using TNavCustomDraw::TNavCustomDraw;
    void UpdateResult() override;
    NMLVCUSTOMDRAW& LvDrawInfo() const { return *static_cast<NMLVCUSTOMDRAW*>(DrawInfo()); }
};

using TNavTvOnNodeContextMenuEvent =
    std::function<void(TObject* Sender, TTreeNode* Node, TPoint& Point, TPopupMenu*& Menu)>;
using TNavLvOnItemContextMenuEvent =
    std::function<void(TObject* Sender, TListItem* Item, TPoint& Point, TPopupMenu*& Menu)>;
using TNavTvCustomDrawEvent = std::function<void(TObject* Sender, TNavCustomDraw* CustomDraw, TTreeNode* Node)>;
using TNavLvCustomDrawEvent = std::function<void(TObject* Sender, TNavCustomDraw* CustomDraw, TListItem* Item)>;

class TNavCustomTreeView : public TCustomTreeView {
public:
    explicit TNavCustomTreeView(TComponent* AOwner);
    ~TNavCustomTreeView() override;
    const char* ClassName() const override { return "TNavCustomTreeView"; }

    void WndProc(TMessage& Message) override;

    TNavTvOnNodeContextMenuEvent OnNodeContextMenu;
    // Item pre-paint only.
    TNavTvCustomDrawEvent OnCustomDrawNode;
    // Every stage.
    TNavTvCustomDrawEvent OnCustomDrawNodeEx;

    // Answers one custom-draw notification; returns a new object the handlers saw (null when no
    // handler ran), which the control keeps as its current custom-draw object.
    virtual TNavCustomDraw* HandleCustomDraw(NMTVCUSTOMDRAW* Info, LRESULT* Result);

protected:
    LRESULT CustomDrawNotify(NMTVCUSTOMDRAW& Info) override;
    void RightClick(TPoint ClientPos) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;

    virtual TNavCustomDraw* CreateCustomDraw(NMTVCUSTOMDRAW* Info, LRESULT* Result);
    virtual void DoKeyboardContextMenu();
    virtual void ShowNodeContextMenu(TTreeNode* Node, TPoint Point);
    virtual void DoNodeContextMenu(TTreeNode* Node, TPoint& Point, TPopupMenu*& Menu);
    // The custom-draw object of the current notification, if any.
    TNavCustomDraw* CurrentCustomDraw() const { return FCustomDraw.get(); }
    bool MenuShown() const { return FMenuShown; }

private:
    void PopupAt(TPopupMenu* Menu, TPoint ClientPoint);
    bool FMenuShown = false;
    std::unique_ptr<TNavCustomDraw> FCustomDraw;
};

class TNavCustomListView : public TCustomListView {
public:
    explicit TNavCustomListView(TComponent* AOwner);
    ~TNavCustomListView() override;
    const char* ClassName() const override { return "TNavCustomListView"; }

    void WndProc(TMessage& Message) override;
    void SetViewStyle(TViewStyle Value) override;

    TNavLvOnItemContextMenuEvent OnItemContextMenu;
    // Item pre-paint only.
    TNavLvCustomDrawEvent OnCustomDrawListItem;
    // Every stage.
    TNavLvCustomDrawEvent OnCustomDrawListItemEx;

    // -1: no sort mark.
    int SortColumn() const { return FSortColumn; }
    void SetSortColumn(int Value);
    bool SortAscending() const { return FSortAscending; }
    void SetSortAscending(bool Value);
    TNavLvHeaderSortDisplayMode HeaderSortDisplayMode() const { return FHeaderSortDisplayMode; }
    void SetHeaderSortDisplayMode(TNavLvHeaderSortDisplayMode Value);
    // Writes the sort state into the header's item formats (report view with a window only).
    void UpdateSortMarks();

    // As the tree's: a new object (or null) the control keeps as its current one.
    virtual TNavCustomDraw* HandleCustomDraw(NMLVCUSTOMDRAW* Info, LRESULT* Result);

protected:
    LRESULT CustomDrawNotify(NMLVCUSTOMDRAW& Info) override;
    void RightClick(TPoint ClientPos) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void DrawHeaderItem(int Index, HDC DC, const TRect& Rect) override;
    void CreateWnd() override;

    virtual TNavCustomDraw* CreateCustomDraw(NMLVCUSTOMDRAW* Info, LRESULT* Result);
    virtual void ShowContextMenuAt(TPoint Point);
    virtual void ShowItemContextMenu(TPoint Point);
    virtual void DoItemContextMenu(TListItem* Item, TPoint& Point, TPopupMenu*& Menu);
    TNavCustomDraw* CurrentCustomDraw() const { return FCustomDraw.get(); }
    bool MenuShown() const { return FMenuShown; }
    // When false, owner-drawn header items are left blank.
    void SetDrawHeaderItems(bool Value) { FDrawHeaderItems = Value; }

private:
    TListItem* FocusedItem();
    void PlainPopup(TPoint Point);
    void DrawHeaderItemOn(int Index, const TRect& Rect);
    void DrawSortArrow(int Index, const TRect& A);
    void DrawCaption(int Index, const TRect& T);

    bool FMenuShown = false;
    std::unique_ptr<TNavCustomDraw> FCustomDraw;
    std::unique_ptr<TCanvas> FHeaderCanvas;
    int FSortColumn = -1;
    bool FSortAscending = false;
    TNavLvHeaderSortDisplayMode FHeaderSortDisplayMode = navlvRightOfText;
    bool FDrawHeaderItems = true;
    int FSortMarksUpdating = 0;
    bool FRightClickOnItem = false;
};
