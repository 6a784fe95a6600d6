/*
 * Keeps the number in FValue and mirrors it in a QSpinBox when there is one. Changes from the
 * program, from text and from the box meet in SetValue, which limits and stores the number,
 * updates the box and then calls Change.
 */
#include "ui/Spin.h"

#include "platform/win/Input.h"

#include <QSpinBox>

#include <algorithm>
#include <charconv>
#include <climits>

TSpinEdit::TSpinEdit(TComponent* AOwner) : TQtControl(AOwner) {
    FWidth = 121;
    FHeight = 24;
    FTabStop = true;
    FColor = clWindow;
    FParentColor = false;
}

TSpinEdit::~TSpinEdit() = default;

int TSpinEdit::CheckValue(int Value) const {
    if (FMinValue == 0 && FMaxValue == 0) return Value;
    // std::clamp needs ordered bounds, so a maximum below the minimum counts as the minimum:
    // limits 10 and 5 always give 10.
    return std::clamp(Value, FMinValue, std::max(FMinValue, FMaxValue));
}

void TSpinEdit::SetValue(int Value) {
    Value = CheckValue(Value);
    if (Value == FValue) return;
    FValue = Value;
    PushToWidget();
    Change();
}

void TSpinEdit::SetMinValue(int Value) {
    FMinValue = Value;
    // The box gets the new limit first; SetValue then fires OnChange only if the number had to
    // move.
    PushToWidget();
    SetValue(FValue);
}

void TSpinEdit::SetMaxValue(int Value) {
    FMaxValue = Value;
    PushToWidget();
    SetValue(FValue);
}

void TSpinEdit::SetIncrement(int Value) {
    FIncrement = Value;
    PushToWidget();
}

std::string TSpinEdit::GetText() const { return std::to_string(FValue); }

void TSpinEdit::SetTextValue(const std::string& Value) {
    int Number = 0;
    const char* End = Value.data() + Value.size();
    // The whole text must be read as a number; "12a" stops at the letter and leaves the value
    // alone.
    if (std::from_chars(Value.data(), End, Number).ptr == End) SetValue(Number);
}

void TSpinEdit::SelectAll() {
    auto* Box = static_cast<QSpinBox*>(HostedWidget());
    if (!Box) return;
    Box->selectAll();
    // A box shown again settles its text once more with what it had queued meanwhile, which
    // clears the selection: the number is selected again after that, while the box has the focus.
    QMetaObject::invokeMethod(
        SignalContext(),
        [this] {
            // Looked up again, since the widget may have changed before the queued call runs.
            auto* Shown = static_cast<QSpinBox*>(HostedWidget());
            if (Shown && GetFocus() == Handle()) Shown->selectAll();
        },
        Qt::QueuedConnection);
}

void TSpinEdit::EnteredByKeyboard() { SelectAll(); }

void TSpinEdit::Change() {
    if (OnChange) OnChange(this);
}

QWidget* TSpinEdit::MakeWidget() {
    auto* Box = new QSpinBox;
    PushTo(Box);
    QObject::connect(Box, &QSpinBox::valueChanged, SignalContext(), [this](int Value) {
        // Ignores the signals that PushTo itself causes.
        if (!WidgetUpdating()) SetValue(Value);
    });
    return Box;
}

void TSpinEdit::PushToWidget() {
    if (auto* Box = static_cast<QSpinBox*>(HostedWidget())) PushTo(Box);
}

void TSpinEdit::PushTo(QSpinBox* Box) {
    TWidgetUpdate Guard(*this);
    const bool Limited = FMinValue != 0 || FMaxValue != 0;
    // The range is set before the value, because the box would cut a value of 150 to an old
    // maximum of 100.
    Box->setRange(Limited ? FMinValue : INT_MIN, Limited ? std::max(FMinValue, FMaxValue) : INT_MAX);
    Box->setSingleStep(FIncrement);
    Box->setValue(FValue);
}
