/*
 * Shows a list of strings in a Qt list widget while the control itself holds the items, their
 * selection flags and the item index. Changes by the program go into that state first and are then
 * pushed to the widget under TWidgetUpdate; changes by the user arrive as widget signals, are read
 * back by WidgetSelectionChanged and end in Click. Settings that MakeWidget reads, such as style
 * and selection mode, take effect by recreating the window, and FillWidget then restores rows,
 * selection and scroll position. In the owner-draw styles a delegate sends painting and measuring
 * back to the control.
 */
#include "ui/StdCtrlsListBox.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "ui/GraphicsCanvas.h"

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

using StdCtrlsText::RowText;

namespace StdCtrlsListBoxImpl {

TOwnerDrawState ItemState(const QStyleOptionViewItem& O) {
    TOwnerDrawState S = 0;
    if (O.state & QStyle::State_Selected) S |= odSelected;
    if (O.state & QStyle::State_HasFocus) S |= odFocused;
    if (!(O.state & QStyle::State_Enabled)) S |= odDisabled;
    return S;
}

// QRect's right and bottom are the last pixels inside, TRect's lie one past them: a row at left 0
// with width 100 has right() 99 and becomes Right 100.
TRect ItemRectOf(const QRect& R) { return {R.left(), R.top(), R.right() + 1, R.bottom() + 1}; }

// Owner drawing: the list box draws and measures its items.
class TListBoxDelegate : public QStyledItemDelegate {
public:
    TListBoxDelegate(TCustomListBox& ABox, QObject* Parent) : QStyledItemDelegate(Parent), FBox(ABox) {}
    void paint(QPainter* Painter, const QStyleOptionViewItem& O, const QModelIndex& I) const override {
        FBox.PaintItem(*Painter, I.row(), ItemRectOf(O.rect), ItemState(O));
    }
    QSize sizeHint(const QStyleOptionViewItem& O, const QModelIndex& I) const override {
        return QSize(O.rect.width(), FBox.MeasuredHeight(I.row()));
    }

private:
    TCustomListBox& FBox;
};

}  // namespace StdCtrlsListBoxImpl

// Paints item Index through Canvas on an image of the item's size, then onto Painter.
void PaintOwnerDrawItem(TControl* Control, TCanvas* Canvas, QPainter& Painter, const TRect& Rect, TOwnerDrawState State,
                        const std::function<void()>& Draw) {
    // An empty rectangle would give an image without pixels to draw on.
    if (Rect.IsEmpty()) return;
    QImage Image(Rect.Width(), Rect.Height(), QImage::Format_RGB32);
    {
        const TMemoryDCOwner DC(CreateImageDC(&Image, TPoint{0, 0}));
        OffsetViewportOrgEx(DC, -Rect.Left, -Rect.Top, nullptr);
        PaintOnCanvas(Control, Canvas, DC, [&] {
            // The highlight colours are set before Draw so that a handler gets them as defaults
            // and can still replace them. The focus rectangle comes after Draw, or the item's
            // background would cover it.
            if (State & odSelected) {
                Canvas->Brush()->SetColor(clHighlight);
                Canvas->Font()->SetColor(clHighlightText);
            }
            Draw();
            if ((State & odFocused) && !(State & odNoFocusRect)) DrawFocusRect(DC, Rect);
        });
    }
    Painter.drawImage(Rect.Left, Rect.Top, Image);
}

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TQtControl(AOwner), FItems(std::make_unique<TControlItems>(static_cast<TItemsHost&>(*this))), FCanvas(std::make_unique<TCanvas>()) {
    FWidth = 121;
    FHeight = 97;
    FColor = clWindow;
    FParentColor = false;
}

TCustomListBox::~TCustomListBox() {
    // The widget's delegate paints through this control: the widget goes first.
    DestroyHandle();
}

// The cast holds because MakeWidget builds a QListWidget. The result is null while the control has
// no window, so callers check it.
QListWidget* TCustomListBox::ListWidget() const { return static_cast<QListWidget*>(HostedWidget()); }

QWidget* TCustomListBox::MakeWidget() {
    auto* L = new QListWidget;
    L->setFrameShape(QFrame::NoFrame);
    L->setSelectionMode(!FMultiSelect ? QAbstractItemView::SingleSelection
                        : FExtendedSelect ? QAbstractItemView::ExtendedSelection
                                          : QAbstractItemView::MultiSelection);
    // The delegate is a child of the widget and goes with it. Only lbOwnerDrawFixed promises Qt
    // equal row heights, which lets it measure one row for all.
    if (FStyle != lbStandard) {
        L->setItemDelegate(new StdCtrlsListBoxImpl::TListBoxDelegate(*this, L));
        L->setUniformItemSizes(FStyle == lbOwnerDrawFixed);
    }
    QObject::connect(L, &QListWidget::itemSelectionChanged, SignalContext(), [this] { WidgetSelectionChanged(); });
    // With multiple selection the current row can move without any change of selection, so the
    // item index is followed here; with single selection WidgetSelectionChanged sets it.
    QObject::connect(L, &QListWidget::currentRowChanged, SignalContext(), [this](int Row) {
        if (!WidgetUpdating() && FMultiSelect) FItemIndex = Row;
    });
    QObject::connect(L, &QListWidget::itemDoubleClicked, SignalContext(), [this] { DblClick(); });
    FillWidget(L);
    return L;
}

void TCustomListBox::CreateParams(TCreateParams& Params) {
    TQtControl::CreateParams(Params);
    // The window draws the sunken edge, which is why the widget's own frame is turned off in
    // MakeWidget.
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Takes the widget as a parameter because MakeWidget calls it before ListWidget() can return the
// new widget.
void TCustomListBox::FillWidget(QListWidget* L) {
    {
        TWidgetUpdate Guard(*this);
        L->clear();
        for (int I = 0; I < FItems->Count(); ++I) L->addItem(RowText(FItems->Get(I)));
    }
    PushSelectionTo(L);
    if (FPendingTopIndex > 0 && FPendingTopIndex < L->count())
        L->scrollToItem(L->item(FPendingTopIndex), QAbstractItemView::PositionAtTop);
}

void TCustomListBox::PushSelection() {
    if (QListWidget* L = ListWidget()) PushSelectionTo(L);
}

// The guard keeps WidgetSelectionChanged from reading a half-written selection back into the items
// and raising Click. Selection flags go first, then the current row: NoUpdate leaves a multiple
// selection as written, while in single selection the current row is selected too, or everything
// is cleared for -1. The widget must not have more rows than FItems, or ItemSelected throws.
void TCustomListBox::PushSelectionTo(QListWidget* L) {
    TWidgetUpdate Guard(*this);
    for (int I = 0; I < L->count(); ++I) L->item(I)->setSelected(FItems->ItemSelected(I));
    if (FMultiSelect)
        L->setCurrentRow(FItemIndex, QItemSelectionModel::NoUpdate);
    else if (FItemIndex >= 0)
        L->setCurrentRow(FItemIndex);
    else
        L->setCurrentRow(-1, QItemSelectionModel::Clear);
}

void TCustomListBox::WidgetSelectionChanged() {
    QListWidget* L = ListWidget();
    if (WidgetUpdating() || !L) return;
    for (int I = 0; I < L->count() && I < FItems->Count(); ++I) FItems->SetItemSelected(I, L->item(I)->isSelected());
    FItemIndex = L->currentRow();
    // The current row can stay where it is after being deselected; in single selection that counts
    // as no item.
    if (!FMultiSelect && FItemIndex >= 0 && !FItems->ItemSelected(FItemIndex)) FItemIndex = -1;
    Click();
}

// An index out of range means no item instead of an error. In single selection the flags are
// rewritten to match; in multiple selection only the current row moves. Click is not raised.
void TCustomListBox::SetItemIndex(int Value) {
    if (Value < -1 || Value >= Count()) Value = -1;
    FItemIndex = Value;
    if (!FMultiSelect)
        for (int I = 0; I < Count(); ++I) FItems->SetItemSelected(I, I == Value);
    PushSelection();
}

void TCustomListBox::SetMultiSelect(bool Value) {
    if (FMultiSelect == Value) return;
    FMultiSelect = Value;
    // FMultiSelect is already false here, so SetItemIndex clears every flag but one: with rows 1,
    // 2 and 4 selected and item index 2, only row 2 stays selected.
    if (!Value) SetItemIndex(FItemIndex);
    RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool Value) {
    if (FExtendedSelect == Value) return;
    FExtendedSelect = Value;
    RecreateWnd();
}

bool TCustomListBox::Selected(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(SListIndexError, {Index});
    return FItems->ItemSelected(Index);
}

void TCustomListBox::SetSelected(int Index, bool Value) {
    if (Index < 0 || Index >= Count()) throw EListError(SListIndexError, {Index});
    if (!FMultiSelect) {
        // In single selection, deselecting a row other than the current one changes nothing.
        if (Value) SetItemIndex(Index);
        else if (FItemIndex == Index) SetItemIndex(-1);
        return;
    }
    FItems->SetItemSelected(Index, Value);
    PushSelection();
}

int TCustomListBox::SelCount() const {
    int N = 0;
    for (int I = 0; I < Count(); ++I) N += FItems->ItemSelected(I) ? 1 : 0;
    return N;
}

void TCustomListBox::ClearSelection() {
    for (int I = 0; I < Count(); ++I) FItems->SetItemSelected(I, false);
    if (!FMultiSelect) FItemIndex = -1;
    PushSelection();
}

void TCustomListBox::SelectAll() {
    if (!FMultiSelect) return;
    for (int I = 0; I < Count(); ++I) FItems->SetItemSelected(I, true);
    PushSelection();
}

void TCustomListBox::SetSorted(bool Value) { FItems->SetSorted(Value); }

void TCustomListBox::SetStyle(TListBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    RecreateWnd();
}

void TCustomListBox::SetItemHeight(int Value) {
    // Heights below 1 are ignored, so this setter cannot give ItemAtPos a zero divisor. A standard
    // list needs no new window, as its rows do not use FItemHeight.
    if (Value < 1 || FItemHeight == Value) return;
    FItemHeight = Value;
    if (FStyle != lbStandard) RecreateWnd();
}

int TCustomListBox::TopIndex() const {
    QListWidget* L = ListWidget();
    if (!L) return FPendingTopIndex;
    const int Row = L->indexAt(QPoint(1, 1)).row();
    return Row < 0 ? 0 : Row;
}

void TCustomListBox::SetTopIndex(int Value) {
    // The value is kept even when a widget exists, so that FillWidget can scroll there again after
    // a refill.
    FPendingTopIndex = std::max(0, Value);
    QListWidget* L = ListWidget();
    if (L && Value >= 0 && Value < L->count()) L->scrollToItem(L->item(Value), QAbstractItemView::PositionAtTop);
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
    QListWidget* L = ListWidget();
    int Row = -1;
    if (L) {
        Row = L->indexAt(QPoint(Pos.X, Pos.Y)).row();
    } else if (Pos.Y >= 0) {
        // Without a widget the row is worked out from the nominal height: top index 5, height 16
        // and Y = 40 give 5 + 2 = row 7.
        Row = FPendingTopIndex + Pos.Y / FItemHeight;
        if (Row >= Count()) Row = -1;
    }
    if (Row >= 0) return Row;
    return Existing ? -1 : Count();
}

TRect TCustomListBox::ItemRect(int Index) const {
    QListWidget* L = ListWidget();
    if (!L || Index < 0 || Index >= L->count()) return {};
    return StdCtrlsListBoxImpl::ItemRectOf(L->visualItemRect(L->item(Index)));
}

int TCustomListBox::MeasuredHeight(int Index) {
    int H = FItemHeight;
    if (FStyle == lbOwnerDrawVariable) MeasureItem(Index, H);
    return H;
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomListBox::PaintItem(QPainter& Painter, int Index, const TRect& Rect, TOwnerDrawState State) {
    PaintOwnerDrawItem(this, FCanvas.get(), Painter, Rect, State, [&] { DrawItem(Index, Rect, State); });
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    // Without a handler the text is drawn over a background in the canvas brush, which
    // PaintOwnerDrawItem has already set to the highlight for a selected item.
    FCanvas->FillRect(Rect);
    if (Index >= 0 && Index < Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Get(Index));
}

// ---- Items ----

void TCustomListBox::ItemInserted(int Index) {
    // The index follows its item: with item index 2, inserting at 2 makes it 3, inserting at 3
    // leaves it. An index of -1 stays -1.
    if (FItemIndex >= Index) ++FItemIndex;
    if (QListWidget* L = ListWidget()) {
        TWidgetUpdate Guard(*this);
        L->insertItem(Index, RowText(FItems->Get(Index)));
    }
}

void TCustomListBox::ItemDeleted(int Index) {
    if (FItemIndex == Index) FItemIndex = -1;
    else if (FItemIndex > Index) --FItemIndex;
    if (QListWidget* L = ListWidget()) {
        TWidgetUpdate Guard(*this);
        // takeItem hands the row over to the caller, so it is deleted here. The row must be gone
        // before PushSelection walks the widget, since FItems is already one shorter; the push
        // also undoes any selection Qt moved to a neighbouring row.
        delete L->takeItem(Index);
    }
    PushSelection();
}

void TCustomListBox::ItemChanged(int Index) {
    if (QListWidget* L = ListWidget()) {
        TWidgetUpdate Guard(*this);
        L->item(Index)->setText(RowText(FItems->Get(Index)));
    }
    PushSelection();
}

void TCustomListBox::ItemsReset() {
    // In single selection the index is found again from the flag that moved with the item: if
    // sorting takes the selected item from 4 to 0, the index becomes 0. After a clear no flag is
    // found and it stays -1.
    if (!FMultiSelect) {
        FItemIndex = -1;
        for (int I = 0; I < Count(); ++I)
            if (FItems->ItemSelected(I)) FItemIndex = I;
    } else if (FItemIndex >= Count()) {
        FItemIndex = -1;
    }
    if (QListWidget* L = ListWidget()) FillWidget(L);
}

void TCustomListBox::ItemsUpdating(bool Updating) {
    // Only repainting is held back during a batch; rows still reach the widget one by one, so it
    // stays in step with FItems.
    if (QListWidget* L = ListWidget()) L->setUpdatesEnabled(!Updating);
}
