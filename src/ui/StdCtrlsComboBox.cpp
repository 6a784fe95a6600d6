#include "ui/StdCtrlsComboBox.h"

#include "ui/GraphicsCanvas.h"
#include "ui/StdCtrlsListBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>

using StdCtrlsText::FromQ;
using StdCtrlsText::ToQ;

namespace StdCtrlsComboBoxImpl {

// The combo's widget: tells the control around its list, and lets an owner-drawn combo draw
// its closed field itself. Its list (a view with its own model plumbing) is made when it first
// drops down, not with the combo: most combo boxes of a form are never opened.
class TComboWidget : public QComboBox {
public:
    explicit TComboWidget(TCustomComboBox& ABox, bool AOwnerDraw) : FBox(ABox), FOwnerDraw(AOwnerDraw) {}
    void showPopup() override;
    void hidePopup() override {
        // Qt also calls this when the combo hides; only a list that was open closes up.
        const bool Open = ListOpen();
        QComboBox::hidePopup();
        if (Open && !FBox.HasState(csDestroying)) FBox.WidgetClosedUp();
    }
    // True while the list is shown; asking makes no list.
    bool ListOpen() const { return FListMade && view()->isVisible(); }

protected:
    void changeEvent(QEvent* Event) override {
        // Qt passes a new font on to the list here, making the list to do so; a list made later
        // takes the combo's font when it is made (see MakeList).
        if (Event->type() == QEvent::FontChange && !FListMade) {
            QWidget::changeEvent(Event);
            QResizeEvent Placed(size(), size());
            QComboBox::resizeEvent(&Placed);  // the edit field is placed for the new font
            return;
        }
        QComboBox::changeEvent(Event);
    }
    void paintEvent(QPaintEvent* Event) override {
        if (!FOwnerDraw) {
            QComboBox::paintEvent(Event);
            return;
        }
        QStylePainter P(this);
        QStyleOptionComboBox O;
        initStyleOption(&O);
        O.currentText.clear();
        O.currentIcon = QIcon();
        P.drawComplexControl(QStyle::CC_ComboBox, O);
        const QRect R = style()->subControlRect(QStyle::CC_ComboBox, &O, QStyle::SC_ComboBoxEditField, this);
        TOwnerDrawState S = odComboBoxEdit;
        if (hasFocus()) S |= odSelected | odFocused;
        if (!isEnabled()) S |= odDisabled;
        FBox.PaintItem(P, currentIndex(), {R.left(), R.top(), R.right() + 1, R.bottom() + 1}, S);
    }

private:
    TCustomComboBox& FBox;
    bool FOwnerDraw;
    bool FListMade = false;
    void MakeList();
};

class TComboDelegate : public QStyledItemDelegate {
public:
    TComboDelegate(TCustomComboBox& ABox, QObject* Parent) : QStyledItemDelegate(Parent), FBox(ABox) {}
    void paint(QPainter* Painter, const QStyleOptionViewItem& O, const QModelIndex& I) const override {
        TOwnerDrawState S = 0;
        if (O.state & QStyle::State_Selected) S |= odSelected;
        if (!(O.state & QStyle::State_Enabled)) S |= odDisabled;
        FBox.PaintItem(*Painter, I.row(), {O.rect.left(), O.rect.top(), O.rect.right() + 1, O.rect.bottom() + 1}, S);
    }
    QSize sizeHint(const QStyleOptionViewItem& O, const QModelIndex& I) const override {
        return QSize(O.rect.width(), FBox.MeasuredHeight(I.row()));
    }

private:
    TCustomComboBox& FBox;
};

void TComboWidget::MakeList() {
    FListMade = true;
    // Everything Qt does for a font change, the list included, as if the font came now.
    QEvent FontChanged(QEvent::FontChange);
    QComboBox::changeEvent(&FontChanged);
    if (FOwnerDraw) setItemDelegate(new TComboDelegate(FBox, this));
}

void TComboWidget::showPopup() {
    if (!FListMade) MakeList();
    FBox.WidgetDroppingDown();
    QComboBox::showPopup();
    // The list drops below the combo, or above it where the screen has no room below; the style
    // may have laid it over the combo with the current item on it, covering what lies above.
    QWidget* List = view()->window();
    if (List == window() || !List->isVisible()) return;
    const QRect Room = screen()->availableGeometry();
    const QPoint Top = mapToGlobal(QPoint(0, 0));
    const bool RoomBelow = Top.y() + height() + List->height() <= Room.bottom() + 1;
    const bool RoomAbove = Top.y() - List->height() >= Room.top();
    List->move(List->x(), RoomBelow || !RoomAbove ? Top.y() + height() : Top.y() - List->height());
}

}  // namespace StdCtrlsComboBoxImpl

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TQtControl(AOwner), FItems(std::make_unique<TControlItems>(static_cast<TItemsHost&>(*this))),
      FCanvas(std::make_unique<TCanvas>()) {
    FWidth = 145;
    FHeight = 21;
    FColor = clWindow;
    FParentColor = false;
}

TCustomComboBox::~TCustomComboBox() {
    // The widget's delegate paints through this control: the widget goes first.
    DestroyHandle();
}

namespace {

// The edit field's limit: MaxLength bounds what is typed, while a chosen item longer than it is
// still shown whole (typing then cannot lengthen it).
int EditLimit(int MaxLength, const QString& Text) {
    return MaxLength > 0 ? std::max(MaxLength, static_cast<int>(Text.size())) : 32767;
}

}  // namespace

QComboBox* TCustomComboBox::ComboWidget() const { return static_cast<QComboBox*>(HostedWidget()); }

QWidget* TCustomComboBox::MakeWidget() {
    auto* C = new StdCtrlsComboBoxImpl::TComboWidget(*this, IsOwnerDraw());
    // Given its edit field directly: making the combo editable would also make its list.
    if (!IsListStyle()) C->setLineEdit(new QLineEdit(C));
    C->setInsertPolicy(QComboBox::NoInsert);
    C->setMaxVisibleItems(FDropDownCount);
    {
        TWidgetUpdate Guard(*this);
        for (int I = 0; I < FItems->Count(); ++I) C->addItem(ToQ(FItems->Get(I)));
        C->setCurrentIndex(FItemIndex);
        if (QLineEdit* E = C->lineEdit()) {
            E->setMaxLength(EditLimit(FMaxLength, ToQ(FEditText)));
            E->setText(ToQ(FEditText));
        }
    }
    QObject::connect(C, QOverload<int>::of(&QComboBox::activated), SignalContext(), [this](int I) { WidgetActivated(I); });
    if (QLineEdit* E = C->lineEdit())
        QObject::connect(E, &QLineEdit::textEdited, SignalContext(), [this](const QString& V) { WidgetTextEdited(V); });
    return C;
}

void TCustomComboBox::PushIndexAndText() {
    QComboBox* C = ComboWidget();
    if (!C) return;
    TWidgetUpdate Guard(*this);
    C->setCurrentIndex(FItemIndex);
    if (QLineEdit* E = C->lineEdit(); E && E->text() != ToQ(FEditText)) {
        E->setMaxLength(EditLimit(FMaxLength, ToQ(FEditText)));
        E->setText(ToQ(FEditText));
    }
    C->update();
}

std::string TCustomComboBox::GetText() const {
    if (!IsListStyle()) return FEditText;
    return FItemIndex >= 0 ? FItems->Get(FItemIndex) : std::string();
}

void TCustomComboBox::SetTextValue(const std::string& Value) {
    const int Index = FItems->IndexOf(Value);
    if (IsListStyle()) {
        FItemIndex = Index;
        FEditText = Index >= 0 ? FItems->Get(Index) : std::string();
    } else {
        FEditText = FMaxLength > 0 ? FromQ(ToQ(Value).left(FMaxLength)) : Value;
        FItemIndex = Index >= 0 && FItems->Get(Index) == FEditText ? Index : -1;
    }
    PushIndexAndText();
}

void TCustomComboBox::SetItemIndex(int Value) {
    if (Value < -1 || Value >= FItems->Count()) Value = -1;
    FItemIndex = Value;
    FEditText = Value >= 0 ? FItems->Get(Value) : std::string();
    PushIndexAndText();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    if (IsListStyle()) FEditText = FItemIndex >= 0 ? FItems->Get(FItemIndex) : std::string();
    RecreateWnd();
}

void TCustomComboBox::SetDropDownCount(int Value) {
    FDropDownCount = std::max(1, Value);
    if (QComboBox* C = ComboWidget()) C->setMaxVisibleItems(FDropDownCount);
}

void TCustomComboBox::SetItemHeight(int Value) {
    if (Value < 1 || FItemHeight == Value) return;
    FItemHeight = Value;
    if (IsOwnerDraw()) RecreateWnd();
}

void TCustomComboBox::SetSorted(bool Value) { FItems->SetSorted(Value); }

void TCustomComboBox::SetMaxLength(int Value) {
    FMaxLength = std::max(0, Value);
    if (QComboBox* C = ComboWidget(); C && C->lineEdit()) C->lineEdit()->setMaxLength(EditLimit(FMaxLength, ToQ(FEditText)));
}

bool TCustomComboBox::DroppedDown() const {
    const auto* C = static_cast<StdCtrlsComboBoxImpl::TComboWidget*>(ComboWidget());
    return C && C->ListOpen();
}

void TCustomComboBox::SetDroppedDown(bool Value) {
    QComboBox* C = ComboWidget();
    if (!C || Value == DroppedDown()) return;
    if (Value) C->showPopup(); else C->hidePopup();
}

void TCustomComboBox::Clear() {
    FItems->Clear();
    SetItemIndex(-1);
}

void TCustomComboBox::WidgetActivated(int Index) {
    if (WidgetUpdating()) return;
    FItemIndex = Index;
    FEditText = Index >= 0 && Index < FItems->Count() ? FItems->Get(Index) : std::string();
    Change();
    Select();
}

void TCustomComboBox::WidgetTextEdited(const QString& Value) {
    if (WidgetUpdating()) return;
    FEditText = FromQ(Value);
    FItemIndex = -1;
    if (QComboBox* C = ComboWidget(); C && C->lineEdit()) C->lineEdit()->setMaxLength(EditLimit(FMaxLength, Value));
    Change();
}

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
    if (OnSelect) OnSelect(this);
}

void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
    if (QComboBox* C = ComboWidget()) C->setMaxVisibleItems(FDropDownCount);
}

void TCustomComboBox::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

int TCustomComboBox::MeasuredHeight(int Index) {
    int H = FItemHeight;
    if (FStyle == csOwnerDrawVariable) MeasureItem(Index, H);
    return H;
}

void TCustomComboBox::MeasureItem(int Index, int& Height) {
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomComboBox::PaintItem(QPainter& Painter, int Index, const TRect& Rect, TOwnerDrawState State) {
    PaintOwnerDrawItem(this, FCanvas.get(), Painter, Rect, State, [&] {
        if (Index < 0) {
            FCanvas->FillRect(Rect);
            return;
        }
        DrawItem(Index, Rect, State);
    });
}

void TCustomComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    FCanvas->FillRect(Rect);
    if (Index >= 0 && Index < FItems->Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Get(Index));
}

// ---- Items ----

void TCustomComboBox::ItemInserted(int Index) {
    if (FItemIndex >= Index) ++FItemIndex;
    if (QComboBox* C = ComboWidget()) {
        TWidgetUpdate Guard(*this);
        C->insertItem(Index, ToQ(FItems->Get(Index)));
    }
    PushIndexAndText();
}

void TCustomComboBox::ItemDeleted(int Index) {
    if (FItemIndex == Index) {
        FItemIndex = -1;
        if (IsListStyle()) FEditText.clear();
    } else if (FItemIndex > Index) {
        --FItemIndex;
    }
    if (QComboBox* C = ComboWidget()) {
        TWidgetUpdate Guard(*this);
        C->removeItem(Index);
    }
    PushIndexAndText();
}

void TCustomComboBox::ItemChanged(int Index) {
    if (QComboBox* C = ComboWidget()) {
        TWidgetUpdate Guard(*this);
        C->setItemText(Index, ToQ(FItems->Get(Index)));
    }
}

void TCustomComboBox::ItemsReset() {
    // The chosen item stays chosen where it went (or nothing when the list emptied).
    const std::string Chosen = FItemIndex >= 0 ? FEditText : std::string();
    FItemIndex = FItems->Count() > 0 && FItemIndex >= 0 ? FItems->IndexOf(Chosen) : -1;
    if (IsListStyle() && FItemIndex < 0) FEditText.clear();
    if (QComboBox* C = ComboWidget()) {
        TWidgetUpdate Guard(*this);
        C->clear();
        for (int I = 0; I < FItems->Count(); ++I) C->addItem(ToQ(FItems->Get(I)));
    }
    PushIndexAndText();
}

void TCustomComboBox::ItemsUpdating(bool Updating) {
    if (QComboBox* C = ComboWidget()) C->setUpdatesEnabled(!Updating);
}

int TCustomComboBox::WidthForItems() {
    // Measured as the widget sizes itself, without making the widget.
    const QFontMetrics Metrics(WidgetFont());
    int Widest = 0;
    for (int I = 0; I < FItems->Count(); ++I)
        Widest = std::max(Widest, Metrics.horizontalAdvance(ToQ(FItems->Get(I))));
    QStyleOptionComboBox Option;
    Option.editable = !IsListStyle();
    Option.frame = true;
    Option.fontMetrics = Metrics;
    Option.rect = QRect(0, 0, Width(), Height());
    return QApplication::style()
        ->sizeFromContents(QStyle::CT_ComboBox, &Option, QSize(Widest, Metrics.height()), nullptr)
        .width();
}
