/*
 * Implements three controls that hold a position between two limits: a painted bar, a slider
 * hosted in a QSlider, and a painted pair of arrows. Setting one limit past the other moves the
 * other along, so FMin <= FMax holds for the clamp in SetPosition, which then pulls the position
 * back into range. In the slider, data flows both ways: setters push the fields to the widget, and
 * its signal comes back into SetPosition. The arrow pair writes its position to the associated
 * control's text but does not read it back.
 */
#include "ui/ComCtrlsRange.h"

#include "platform/win/Gdi.h"
#include "rtl/SysUtils.h"
#include "ui/GraphicsCanvas.h"

#include <QSlider>

#include <algorithm>

// ---- TProgressBar ----

TProgressBar::TProgressBar(TComponent* AOwner) : TCustomControl(AOwner) {
    FWidth = 150;
    FHeight = 16;
    FColor = clBtnFace;
    FParentColor = false;
}

void TProgressBar::SetMin(int Value) {
    FMin = Value;
    FMax = std::max(FMax, FMin);
    SetPosition(FPosition);
    // Needed besides SetPosition, which returns early when the position stays the same, though the
    // filled share of the bar has changed with the range.
    Invalidate();
}

void TProgressBar::SetMax(int Value) {
    FMax = Value;
    FMin = std::min(FMin, FMax);
    SetPosition(FPosition);
    Invalidate();
}

void TProgressBar::SetPosition(int Value) {
    Value = std::clamp(Value, FMin, FMax);
    if (FPosition == Value) return;
    FPosition = Value;
    Invalidate();
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value) {
    FOrientation = Value;
    Invalidate();
}

void TProgressBar::SetSmooth(bool Value) {
    FSmooth = Value;
    Invalidate();
}

void TProgressBar::Paint() {
    TCanvas& C = *Canvas();
    TRect R = ClientRect();
    C.Brush()->SetColor(FColor);
    C.FillRect(R);
    DrawEdge(C.Handle(), &R, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    const int Range = FMax - FMin;
    if (Range <= 0 || R.IsEmpty()) return;
    const bool Horz = FOrientation == pbHorizontal;
    const int Extent = Horz ? R.Width() : R.Height();
    // The product is taken in 64 bits, as a wide range times the extent can overflow an int. With
    // 148 pixels inside the edge and position 50 of 0..100, 74 are filled.
    const int Filled = static_cast<int>(static_cast<int64_t>(Extent) * (FPosition - FMin) / Range);
    C.Brush()->SetColor(clHighlight);
    // A block is two thirds of the bar's thickness: 14 pixels give blocks of 9, one starting every
    // 11. For 74 filled pixels the seventh starts at 66 and is cut at 74. A smooth bar is one
    // block as long as the bar.
    const int Block = FSmooth ? Extent : std::max(2, (Horz ? R.Height() : R.Width()) * 2 / 3);
    for (int P = 0; P < Filled; P += Block + (FSmooth ? 0 : 2)) {
        const int End = std::min(Filled, P + Block);
        C.FillRect(Horz ? TRect{R.Left + P, R.Top, R.Left + End, R.Bottom} : TRect{R.Left, R.Bottom - End, R.Right, R.Bottom - P});
    }
}

// ---- TTrackBar ----

TTrackBar::TTrackBar(TComponent* AOwner) : TQtControl(AOwner) {
    FWidth = 150;
    FHeight = 45;
}

TTrackBar::~TTrackBar() = default;

QWidget* TTrackBar::MakeWidget() {
    auto* S = new QSlider;
    QObject::connect(S, &QSlider::valueChanged, SignalContext(), [this](int Value) {
        if (!WidgetUpdating()) SetPosition(Value);
    });
    // The new slider is passed directly because it has not been returned to the host yet. This
    // first push brings in whatever was set before the widget existed.
    PushToWidgetOf(S);
    return S;
}

void TTrackBar::PushToWidget() {
    if (auto* S = static_cast<QSlider*>(HostedWidget())) PushToWidgetOf(S);
}

void TTrackBar::PushToWidgetOf(QSlider* S) {
    // Pairs with the WidgetUpdating() test in MakeWidget: a value the slider emits while being set
    // up, as when setRange moves it, must not come back as a user's change.
    TWidgetUpdate Guard(*this);
    S->setOrientation(FOrientation == trHorizontal ? Qt::Horizontal : Qt::Vertical);
    // The range goes in before the value, since QSlider clamps setValue to its current range:
    // position 50 would become 10 under an old range of 0..10.
    S->setRange(FMin, FMax);
    S->setSingleStep(FLineSize);
    S->setPageStep(FPageSize);
    S->setTickInterval(FFrequency);
    QSlider::TickPosition Ticks = QSlider::NoTicks;
    using namespace ComCtrls;
    // Automatic and manual styles look the same here. Qt gives TicksAbove and TicksBelow the same
    // values as TicksLeft and TicksRight, so the choice also serves a vertical slider.
    if (FTickStyle != tsNone)
        Ticks = FTickMarks == tmBoth ? QSlider::TicksBothSides : FTickMarks == tmTopLeft ? QSlider::TicksAbove : QSlider::TicksBelow;
    S->setTickPosition(Ticks);
    S->setValue(FPosition);
}

void TTrackBar::SetMin(int Value) {
    FMin = Value;
    FMax = std::max(FMax, FMin);
    PushToWidget();
    SetPosition(FPosition);
}

void TTrackBar::SetMax(int Value) {
    FMax = Value;
    FMin = std::min(FMin, FMax);
    PushToWidget();
    SetPosition(FPosition);
}

void TTrackBar::SetPosition(int Value) {
    Value = std::clamp(Value, FMin, FMax);
    // Ends the round trip between control and slider, and keeps OnChange to real changes. A limit
    // setter that moves the position does fire it.
    if (FPosition == Value) return;
    FPosition = Value;
    PushToWidget();
    Changed();
}

void TTrackBar::SetFrequency(int Value) {
    FFrequency = std::max(1, Value);
    PushToWidget();
}

void TTrackBar::SetLineSize(int Value) {
    FLineSize = std::max(1, Value);
    PushToWidget();
}

void TTrackBar::SetPageSize(int Value) {
    FPageSize = std::max(1, Value);
    PushToWidget();
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    // Width and height trade places, 150 x 45 becoming 45 x 150. The early return above keeps a
    // repeated call from swapping them back.
    SetBounds(FLeft, FTop, FHeight, FWidth);
    PushToWidget();
}

void TTrackBar::SetTickStyle(ComCtrls::TTickStyle Value) {
    FTickStyle = Value;
    PushToWidget();
}

void TTrackBar::SetTickMarks(ComCtrls::TTickMark Value) {
    FTickMarks = Value;
    PushToWidget();
}

void TTrackBar::Changed() {
    if (OnChange) OnChange(this);
}

// ---- TUpDown ----

TUpDown::TUpDown(TComponent* AOwner) : TCustomControl(AOwner) {
    FWidth = 17;
    FHeight = 25;
    FColor = clBtnFace;
    FParentColor = false;
}

void TUpDown::SetMin(int Value) {
    FMin = Value;
    FMax = std::max(FMax, FMin);
    SetPosition(FPosition);
}

void TUpDown::SetMax(int Value) {
    FMax = Value;
    FMin = std::min(FMin, FMax);
    SetPosition(FPosition);
}

void TUpDown::SetPosition(int Value) {
    // There is no early return for an equal value, so the associated text is rewritten even then.
    // No event fires here; OnChanging and OnClick belong to Click.
    FPosition = std::clamp(Value, FMin, FMax);
    UpdateAssociate();
}

void TUpDown::SetOrientation(TUDOrientation Value) {
    FOrientation = Value;
    Invalidate();
}

void TUpDown::SetAssociate(TWinControl* Value) {
    if (FAssociate) FAssociate->RemoveFreeNotification(this);
    FAssociate = Value;
    // Asks to be told when the associate is destroyed, so that Notification can drop the pointer
    // before UpdateAssociate uses it again.
    if (Value) Value->FreeNotification(this);
    UpdateAssociate();
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAssociate) FAssociate = nullptr;
}

void TUpDown::UpdateAssociate() {
    if (FAssociate) FAssociate->SetText(IntToStr(FPosition));
}

void TUpDown::Click(TUDBtnType Button) {
    bool Allow = true;
    if (OnChanging) OnChanging(this, Allow);
    if (!Allow) return;
    int P = FPosition + (Button == btNext ? FIncrement : -FIncrement);
    // Wrapping goes to the other end itself and drops the surplus: in 0..100, a step of 7 from 98
    // gives 0 with FWrap and 100 without.
    if (P > FMax) P = FWrap ? FMin : FMax;
    if (P < FMin) P = FWrap ? FMax : FMin;
    SetPosition(P);
    if (OnClick) OnClick(this, Button);
}

void TUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // The halves must match those in Paint: up or right is next. At height 25, rows 0 to 11 count
    // as the upper half.
    const bool Next = FOrientation == udVertical ? Y < FHeight / 2 : X >= FWidth / 2;
    Click(Next ? btNext : btPrev);
}

void TUpDown::Paint() {
    TCanvas& C = *Canvas();
    const TRect R = ClientRect();
    const bool Vert = FOrientation == udVertical;
    TRect First = Vert ? TRect{R.Left, R.Top, R.Right, R.Top + R.Height() / 2} : TRect{R.Left, R.Top, R.Left + R.Width() / 2, R.Bottom};
    TRect Second = Vert ? TRect{R.Left, First.Bottom, R.Right, R.Bottom} : TRect{First.Right, R.Top, R.Right, R.Bottom};
    DrawFrameControl(C.Handle(), &First, DFC_SCROLL, Vert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT);
    DrawFrameControl(C.Handle(), &Second, DFC_SCROLL, Vert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT);
}
