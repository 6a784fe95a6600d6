/*
 * Keeps the range, position and step sizes in its own fields and mirrors them onto a hosted
 * QScrollBar. Setters end in PushToWidget, which writes to the widget under a guard, so that the
 * signals this causes are not taken for the user's input. The user's moves come back through
 * WidgetAction, which lets Scroll adjust the target before SetPosition stores it. Position changes
 * meet in SetParams, which clamps them and calls Change.
 */
#include "ui/StdCtrlsScrollBar.h"

#include <QScrollBar>

#include <algorithm>

TScrollBar::TScrollBar(TComponent* AOwner) : TQtControl(AOwner) {
    FWidth = 121;
    FHeight = 17;
}

TScrollBar::~TScrollBar() = default;

// With 0..100 and a page of 10 the last position is 100 - 9 = 91, so the page covers 91..100. A
// page of 0 or 1 gives FMax itself.
int TScrollBar::MaxPosition() const { return std::max(FMin, FMax - std::max(FPageSize - 1, 0)); }

QWidget* TScrollBar::MakeWidget() {
    auto* S = new QScrollBar(FKind == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
    QObject::connect(S, &QAbstractSlider::actionTriggered, SignalContext(), [this](int Action) { WidgetAction(Action); });
    QObject::connect(S, &QAbstractSlider::sliderReleased, SignalContext(), [this] {
        int Pos = FPosition;
        Scroll(scEndScroll, Pos);
    });
    QObject::connect(S, &QAbstractSlider::valueChanged, SignalContext(), [this](int Value) {
        // A user's move that WidgetAction did not handle (the wheel, the keyboard).
        if (!WidgetUpdating() && Value != FPosition) SetPosition(Value);
    });
    return S;
}

void TScrollBar::PushToWidget() {
    auto* S = static_cast<QScrollBar*>(HostedWidget());
    if (!S) return;
    TWidgetUpdate Guard(*this);
    // The range goes in before the value, because QScrollBar clamps a value to the range it has at
    // that moment.
    S->setRange(FMin, MaxPosition());
    S->setSingleStep(FSmallChange);
    S->setPageStep(FPageSize > 0 ? FPageSize : FLargeChange);
    S->setValue(FPosition);
}

void TScrollBar::SetKind(TScrollBarKind Value) {
    if (FKind == Value) return;
    FKind = Value;
    // Width and height trade places: 121 by 17 becomes 17 by 121.
    SetBounds(FLeft, FTop, FHeight, FWidth);
    RecreateWnd();
    PushToWidget();
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
    if (AMax < AMin) throw EInvalidOperation("Scrollbar property out of range");
    FMin = AMin;
    FMax = AMax;
    const int Pos = std::clamp(APosition, FMin, MaxPosition());
    const bool Changed = Pos != FPosition;
    FPosition = Pos;
    PushToWidget();
    // Change comes last, so a handler finds the fields and the widget already in agreement.
    if (Changed) Change();
}

void TScrollBar::SetSmallChange(int Value) {
    FSmallChange = std::max(1, Value);
    PushToWidget();
}

void TScrollBar::SetLargeChange(int Value) {
    FLargeChange = std::max(1, Value);
    PushToWidget();
}

void TScrollBar::SetPageSize(int Value) {
    FPageSize = std::clamp(Value, 0, FMax - FMin + 1);
    // A larger page lowers the last position: 95 in 0..100 with a page of 10 becomes 91, and
    // Change fires.
    SetParams(FPosition, FMin, FMax);
}

void TScrollBar::Change() {
    if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
    if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::WidgetAction(int Action) {
    auto* S = static_cast<QScrollBar*>(HostedWidget());
    if (WidgetUpdating() || !S) return;
    TScrollCode Code;
    int Pos = FPosition;
    switch (Action) {
        case QAbstractSlider::SliderSingleStepAdd: Code = scLineDown; Pos += FSmallChange; break;
        case QAbstractSlider::SliderSingleStepSub: Code = scLineUp; Pos -= FSmallChange; break;
        case QAbstractSlider::SliderPageStepAdd: Code = scPageDown; Pos += FLargeChange; break;
        case QAbstractSlider::SliderPageStepSub: Code = scPageUp; Pos -= FLargeChange; break;
        case QAbstractSlider::SliderToMinimum: Code = scTop; Pos = FMin; break;
        case QAbstractSlider::SliderToMaximum: Code = scBottom; Pos = FMax; break;
        case QAbstractSlider::SliderMove: Code = scTrack; Pos = S->sliderPosition(); break;
        default: return;
    }
    // Brings scBottom's FMax down to the last position before the handler sees it.
    Pos = std::clamp(Pos, FMin, MaxPosition());
    Scroll(Code, Pos);
    SetPosition(Pos);
    // The widget applies its own step after this signal: it shows the control's position.
    S->setSliderPosition(FPosition);
}
