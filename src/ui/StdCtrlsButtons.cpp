/*
 * Keeps check and radio state in the control and treats the Qt button as a display that is
 * rewritten from it. A new state is stored first, then pushed to the widget if there is one, and
 * only then may Click run. A user's click takes the same path: the signal connected in InitButton
 * reaches WidgetClicked, which works out the next state from the control's own field, not from
 * what the widget toggled to. The group box instead paints its frame and caption on its canvas.
 */
#include "ui/StdCtrlsButtons.h"

#include "platform/win/Gdi.h"
#include "ui/GraphicsCanvas.h"

#include <QCheckBox>
#include <QRadioButton>

using StdCtrlsText::ToQ;

// ---- TButtonControl ----

TButtonControl::TButtonControl(TComponent* AOwner) : TQtControl(AOwner) {
    FWidth = 97;
    FHeight = 17;
}

// Callers must allow for null, and the cast relies on MakeWidget returning a QAbstractButton.
QAbstractButton* TButtonControl::ButtonWidget() const { return static_cast<QAbstractButton*>(HostedWidget()); }

void TButtonControl::InitButton(QAbstractButton* Button) {
    Button->setText(ToQ(FText));
    Button->setLayoutDirection(FAlignment == taLeftSide ? Qt::RightToLeft : Qt::LeftToRight);
    QObject::connect(Button, &QAbstractButton::clicked, SignalContext(), [this] {
        if (!WidgetUpdating()) WidgetClicked();
    });
}

void TButtonControl::SetAlignment(TLeftRight Value) {
    FAlignment = Value;
    if (QAbstractButton* B = ButtonWidget())
        B->setLayoutDirection(Value == taLeftSide ? Qt::RightToLeft : Qt::LeftToRight);
}

void TButtonControl::SetTextValue(const std::string& Value) {
    TQtControl::SetTextValue(Value);
    if (QAbstractButton* B = ButtonWidget()) B->setText(ToQ(Value));
}

// ---- TCustomCheckBox ----

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {}

QWidget* TCustomCheckBox::MakeWidget() {
    auto* B = new QCheckBox;
    InitButton(B);
    TWidgetUpdate Guard(*this);
    B->setTristate(FAllowGrayed);
    B->setCheckState(FState == cbChecked ? Qt::Checked : FState == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    return B;
}

void TCustomCheckBox::PushState() {
    auto* B = static_cast<QCheckBox*>(ButtonWidget());
    if (!B) return;
    TWidgetUpdate Guard(*this);
    // A grayed state set by the program, or left over after AllowGrayed was turned off, still
    // needs a tristate widget to show it.
    B->setTristate(FAllowGrayed || FState == cbGrayed);
    B->setCheckState(FState == cbChecked ? Qt::Checked : FState == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
    // An unchanged state ends here, so a handler that sets the same state again from OnClick does
    // not loop.
    if (FState == Value) return;
    FState = Value;
    PushState();
    Click();
}

void TCustomCheckBox::SetAllowGrayed(bool Value) {
    FAllowGrayed = Value;
    PushState();
}

void TCustomCheckBox::WidgetClicked() {
    // Unchecked -> checked -> grayed (when allowed) -> unchecked.
    switch (FState) {
        case cbUnchecked: SetState(cbChecked); break;
        case cbChecked: SetState(FAllowGrayed ? cbGrayed : cbUnchecked); break;
        case cbGrayed: SetState(cbUnchecked); break;
    }
    PushState();
}

// ---- TRadioButton ----

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) { FWidth = 113; }

QWidget* TRadioButton::MakeWidget() {
    auto* B = new QRadioButton;
    // The control keeps its siblings exclusive itself: each button lives in its own window.
    B->setAutoExclusive(false);
    InitButton(B);
    TWidgetUpdate Guard(*this);
    B->setChecked(FChecked);
    return B;
}

void TRadioButton::PushState() {
    if (QAbstractButton* B = ButtonWidget()) {
        TWidgetUpdate Guard(*this);
        B->setChecked(FChecked);
    }
}

void TRadioButton::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    PushState();
    if (!Value) return;
    // FChecked is already true, and a sibling's SetChecked(false) returns before its own loop and
    // Click, so the recursion stops one level down. The siblings are unchecked before Click runs,
    // and a handler sees the finished group.
    if (FParent)
        for (int I = 0; I < FParent->ControlCount(); ++I)
            if (auto* R = dynamic_cast<TRadioButton*>(FParent->Controls(I)); R && R != this) R->SetChecked(false);
    Click();
}

void TRadioButton::WidgetClicked() {
    // A click checks; it never unchecks.
    SetChecked(true);
    // Qt has already toggled the button. If it was checked before, SetChecked returned at once,
    // and without this push the widget would stay unchecked.
    PushState();
}

// ---- TCustomGroupBox ----

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    FWidth = 185;
    FHeight = 105;
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
    // The font height may be negative, hence abs. With -11, H is 15 and a rectangle of 0, 0, 185,
    // 105 becomes 2, 15, 183, 103.
    const int H = std::abs(Font()->Height()) + 4;
    // The max calls keep right and bottom from falling before left and top when the box is smaller
    // than its margins.
    Rect = {Rect.Left + 2, Rect.Top + H, std::max(Rect.Left + 2, Rect.Right - 2), std::max(Rect.Top + H, Rect.Bottom - 2)};
}

void TCustomGroupBox::SetTextValue(const std::string& Value) {
    TCustomControl::SetTextValue(Value);
    Invalidate();
}

void TCustomGroupBox::Paint() {
    TCanvas& C = *Canvas();
    const TRect Client = ClientRect();
    C.Brush()->SetColor(FColor);
    C.FillRect(Client);
    const std::string Text = GetText();
    const int TextH = C.TextHeight("0");
    // The top edge runs through the middle of the caption: with a text height of 13 the frame
    // starts 6 down.
    TRect Frame{Client.Left, Client.Top + TextH / 2, Client.Right, Client.Bottom};
    DrawEdge(C.Handle(), &Frame, EDGE_ETCHED, BF_RECT);
    if (Text.empty()) return;
    // Covers the etched line behind the caption, leaving 2 pixels on either side of the text. It
    // must follow DrawEdge.
    TRect R{8, 0, 8 + C.TextWidth(Text) + 4, TextH};
    C.Brush()->SetColor(FColor);
    C.FillRect(R);
    C.Brush()->SetStyle(bsClear);
    C.TextOut(R.Left + 2, R.Top, Text);
}
