// TCustomComboBox and TComboBox over a QComboBox: a drop-down with an edit field (csDropDown),
// a drop-down list (csDropDownList) or an owner-drawn list (csOwnerDrawFixed/Variable), with
// Items holding objects, ItemIndex (-1: nothing chosen), Text, DropDownCount and the events
// OnChange (the user edited the text or chose an item), OnSelect (the user chose an item),
// OnDropDown (before the list opens), OnCloseUp (after it closed) and OnDrawItem.
#pragma once

#include "ui/StdCtrlsHost.h"
#include "ui/StdCtrlsItems.h"

#include <memory>

class TCanvas;
class QComboBox;
class QPainter;

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox : public TQtControl, protected TItemsHost {
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;
    const char* ClassName() const override { return "TCustomComboBox"; }

    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(*Value); }
    // The chosen item or -1. Setting -1 (or a value outside the list) chooses nothing and
    // empties the text; choosing an item shows its text. The program's changes fire no events.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    // The number of items the open list shows without scrolling (8 by default).
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    bool Sorted() const { return FItems->Sorted(); }
    void SetSorted(bool Value);
    // Limit of the edit field's text (0: none).
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    // The width at which the edit field shows the widest item whole, in the control's font
    // and the style's frame and button.
    int WidthForItems();
    bool DroppedDown() const;
    void SetDroppedDown(bool Value);
    void Clear();
    TCanvas* Canvas() const { return FCanvas.get(); }

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    // Paints item Index (or the edit field with odComboBoxEdit) into Rect of Painter through
    // Canvas and DrawItem. Used by the widget.
    void PaintItem(QPainter& Painter, int Index, const TRect& Rect, TOwnerDrawState State);
    int MeasuredHeight(int Index);
    // Called by the widget around its list.
    void WidgetDroppingDown() { DropDown(); }
    void WidgetClosedUp() { CloseUp(); }

protected:
    QWidget* MakeWidget() override;
    // Csdropdown: the edit field; the list styles: the chosen item's text.
    std::string GetText() const override;
    // The list styles choose the item with that text (none when missing); csDropDown shows
    // the text and chooses the item with exactly that text, if any.
    void SetTextValue(const std::string& Value) override;
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    // OnDrawItem when set, otherwise the item's text on the brush colour.
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    QComboBox* ComboWidget() const;
    bool IsListStyle() const { return FStyle != csDropDown && FStyle != csSimple; }
    bool IsOwnerDraw() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
    void ItemInserted(int Index) override;
    void ItemDeleted(int Index) override;
    void ItemChanged(int Index) override;
    void ItemsReset() override;
    void ItemsUpdating(bool Updating) override;

private:
    void FillWidget();
    void PushIndexAndText();
    void WidgetActivated(int Index);
    void WidgetTextEdited(const QString& Value);
    std::unique_ptr<TControlItems> FItems;
    std::unique_ptr<TCanvas> FCanvas;
    TComboBoxStyle FStyle = csDropDown;
    int FItemIndex = -1;
    std::string FEditText;
    int FDropDownCount = 8;
    int FItemHeight = 16;
    int FMaxLength = 0;
};

class TComboBox : public TCustomComboBox {
public:
    using TCustomComboBox::TCustomComboBox;
    const char* ClassName() const override { return "TComboBox"; }
};
