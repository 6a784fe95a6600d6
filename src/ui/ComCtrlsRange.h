// Range controls of the common-controls family: TProgressBar (painted), TTrackBar (over a
// QSlider) and TUpDown (painted arrow pair, optionally driving an associated control's text).
// Each keeps Position within Min..Max; TTrackBar and TUpDown fire their change events for
// every change of Position.
#pragma once

#include "ui/StdCtrlsHost.h"

class QSlider;

enum TProgressBarOrientation : uint8_t { pbHorizontal, pbVertical };
enum TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
// The track bar's tick enums live in the unit's namespace: the styled track bar has its own
// of the same names.
namespace ComCtrls {
enum TTickStyle : uint8_t { tsNone, tsAuto, tsManual };
enum TTickMark : uint8_t { tmBottomRight, tmTopLeft, tmBoth };
}  // namespace ComCtrls
enum TUDOrientation : uint8_t { udHorizontal, udVertical };
enum TUDBtnType : uint8_t { btNext, btPrev };

using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;
using TUDChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TProgressBar : public TCustomControl {
public:
    explicit TProgressBar(TComponent* AOwner);
    const char* ClassName() const override { return "TProgressBar"; }
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Step() const { return FStep; }
    void SetStep(int Value) { FStep = Value; }
    void StepIt() { SetPosition(FPosition + FStep); }
    void StepBy(int Delta) { SetPosition(FPosition + Delta); }
    TProgressBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation Value);
    // A continuous bar instead of blocks.
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool Value);

protected:
    void Paint() override;

private:
    int FMin = 0, FMax = 100, FPosition = 0, FStep = 10;
    TProgressBarOrientation FOrientation = pbHorizontal;
    bool FSmooth = false;
};

class TTrackBar : public TQtControl {
public:
    explicit TTrackBar(TComponent* AOwner);
    ~TTrackBar() override;
    const char* ClassName() const override { return "TTrackBar"; }
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    // Clamped to Min..Max; fires OnChange when it changes.
    void SetPosition(int Value);
    int Frequency() const { return FFrequency; }
    void SetFrequency(int Value);
    int LineSize() const { return FLineSize; }
    void SetLineSize(int Value);
    int PageSize() const { return FPageSize; }
    void SetPageSize(int Value);
    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation Value);
    ComCtrls::TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(ComCtrls::TTickStyle Value);
    ComCtrls::TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(ComCtrls::TTickMark Value);

    TNotifyEvent OnChange;

protected:
    QWidget* MakeWidget() override;
    virtual void Changed();

private:
    void PushToWidget();
    void PushToWidgetOf(QSlider* Slider);
    int FMin = 0, FMax = 10, FPosition = 0, FFrequency = 1, FLineSize = 1, FPageSize = 2;
    TTrackBarOrientation FOrientation = trHorizontal;
    ComCtrls::TTickStyle FTickStyle = ComCtrls::tsAuto;
    ComCtrls::TTickMark FTickMarks = ComCtrls::tmBottomRight;
};

class TUpDown : public TCustomControl {
public:
    explicit TUpDown(TComponent* AOwner);
    const char* ClassName() const override { return "TUpDown"; }
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    // Clamped to Min..Max; shows the value in Associate.
    void SetPosition(int Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    // Past an end the position continues from the other end.
    bool Wrap() const { return FWrap; }
    void SetWrap(bool Value) { FWrap = Value; }
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation Value);
    // The control whose Text shows the position.
    TWinControl* Associate() const { return FAssociate; }
    void SetAssociate(TWinControl* Value);
    // One step as a click on a button does: OnChanging may refuse; then OnClick.
    void Click(TUDBtnType Button);

    TUDClickEvent OnClick;
    TUDChangingEvent OnChanging;

protected:
    using TCustomControl::Click;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void UpdateAssociate();
    int FMin = 0, FMax = 100, FPosition = 0, FIncrement = 1;
    bool FWrap = false;
    TUDOrientation FOrientation = udVertical;
    TWinControl* FAssociate = nullptr;
};
