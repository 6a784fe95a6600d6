// TCustomListBox and TListBox: a list of strings (each with an object) over a QListWidget, with
// single or multiple selection, sorting, and owner drawing through OnDrawItem/OnMeasureItem on
// the control's Canvas. OnClick fires when the user changes the selection; OnDblClick on a
// double-click. ItemIndex is -1 when no item is current.
#pragma once

#include "ui/StdCtrlsHost.h"
#include "ui/StdCtrlsItems.h"

#include <memory>

class TCanvas;
class QPainter;
class QListWidget;

enum TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

class TCustomListBox : public TQtControl, protected TItemsHost {
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;
    const char* ClassName() const override { return "TCustomListBox"; }

    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(*Value); }
    int Count() const { return FItems->Count(); }
    // The current item, or -1. Setting a value outside the list makes it -1; in a single
    // selection list the current item is the selected one.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    // With MultiSelect: Shift and Ctrl extend the selection (on by default).
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool Value);
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    int SelCount() const;
    void ClearSelection();
    void SelectAll();
    bool Sorted() const { return FItems->Sorted(); }
    void SetSorted(bool Value);
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle Value);
    // The height of every item (owner-draw fixed) and the default for OnMeasureItem.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    // The first item shown.
    int TopIndex() const;
    void SetTopIndex(int Value);
    // The item at the client point; -1 for none (with Existing) or Count (without).
    int ItemAtPos(TPoint Pos, bool Existing) const;
    // The rectangle of item Index in client coordinates (empty while there is no window).
    TRect ItemRect(int Index) const;
    void Clear() { FItems->Clear(); }
    // The canvas owner drawing uses (valid inside OnDrawItem).
    TCanvas* Canvas() const { return FCanvas.get(); }

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    // Paints item Index into Rect of Painter: binds Canvas with the control's font and colours
    // (highlight colours for a selected item), then DrawItem. Used by the widget.
    void PaintItem(QPainter& Painter, int Index, const TRect& Rect, TOwnerDrawState State);
    // The height of item Index for the current style.
    int MeasuredHeight(int Index);

protected:
    QWidget* MakeWidget() override;
    void CreateParams(TCreateParams& Params) override;
    // OnDrawItem when set, otherwise the item's text on the brush colour.
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    QListWidget* ListWidget() const;
    void ItemInserted(int Index) override;
    void ItemDeleted(int Index) override;
    void ItemChanged(int Index) override;
    void ItemsReset() override;
    void ItemsUpdating(bool Updating) override;

private:
    void FillWidget(QListWidget* L);
    void PushSelection();
    void PushSelectionTo(QListWidget* L);
    void WidgetSelectionChanged();
    std::unique_ptr<TControlItems> FItems;
    std::unique_ptr<TCanvas> FCanvas;
    int FItemIndex = -1;
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    TListBoxStyle FStyle = lbStandard;
    int FItemHeight = 16;
    int FPendingTopIndex = 0;
};

// Paints an owner-drawn item: Canvas is bound to an image of Rect's size (drawing at Rect lands
// on it) with Control's font and colours, the highlight colours for a selected item; Draw runs,
// a focused item gets its focus rectangle, and the image goes onto Painter at Rect.
void PaintOwnerDrawItem(TControl* Control, TCanvas* Canvas, QPainter& Painter, const TRect& Rect, TOwnerDrawState State,
                        const std::function<void()>& Draw);

class TListBox : public TCustomListBox {
public:
    using TCustomListBox::TCustomListBox;
    const char* ClassName() const override { return "TListBox"; }
};
