// The styled track bar: one integer Position between Min and Max shown as a thumb on a groove,
// with tick marks, a position label, step buttons at both ends and a rating mode (a row of
// pictures). StyTrackBar.cpp holds the model and the geometry, StyTrackBarPaint.cpp the
// painting, StyTrackBarInput.cpp the mouse, keys and wheel, StyTrackBarPresets.cpp the colour
// presets.
#pragma once

#include "styled/StyTrackBarOptions.h"
#include "styled/StyTrackBarPaintMemo.h"
#include "styled/StyleIF.h"
#include "ui/HintWindow.h"
#include "ui/WinControl.h"

#include <functional>
#include <memory>
#include <string>

class TCustomImageList;
class TTimer;

using TDrawTickEvent = std::function<void(TObject* Sender, TCanvas* Canvas, TPoint Location, int32_t Position,
                                          ComCtrls::TTickMark TickPos, int32_t& Length, TColor& Color,
                                          TColor& TextColor, std::string& Text, bool& DefaultDraw)>;
using TGetTrackHintEvent = std::function<void(TObject* Sender, int32_t Position, std::string& HintStr)>;

// The drag hint beside the cursor: a raised frame around the centred value.
class TTrackHintWindow : public THintWindow {
public:
    using THintWindow::THintWindow;
    const char* ClassName() const override { return "TTrackHintWindow"; }
    // Sizes Rect to the text (plus 16 across and 4 down), keeps it on the monitor and shows it.
    void ActivateHint(TRect Rect, const std::string& AHint) override;
    // The current caption's extent (AHint is not measured).
    TRect CalcHintRect(int MaxWidth, const std::string& AHint, void* AData) override;

protected:
    void Paint() override;

private:
    int32_t FTextWidth = 0;
    int32_t FTextHeight = 0;
};

class TCustomTrackBar : public TCustomControl, public IStyledComponent {
public:
    explicit TCustomTrackBar(TComponent* AOwner);
    ~TCustomTrackBar() override;
    const char* ClassName() const override { return "TCustomTrackBar"; }

    // --- model ---
    int32_t Min() const { return FMin; }
    void SetMin(int32_t Value);
    int32_t Max() const { return FMax; }
    void SetMax(int32_t Value);
    int32_t Position() const { return FPosition; }
    // Clamps to Min..Max, repaints what changed and fires OnChange (also when the clamped value
    // is the old one); writing the current value does nothing.
    virtual void SetPosition(int32_t Value);
    int32_t PageSize() const { return FPageSize; }
    void SetPageSize(int32_t Value) { FPageSize = Value; }
    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation Value);
    int32_t FrameWidth() const { return FFrameWidth; }
    void SetFrameWidth(int32_t Value);

    // --- appearance ---
    // Color (the background gradient's start) is the framework's, clNone by default.
    TColor ColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value) { SetAndRepaint(FColorTo, Value); }
    TColor ColorDisabled() const { return FColorDisabled; }
    void SetColorDisabled(TColor Value) { FColorDisabled = Value; }
    TColor ColorDisabledTo() const { return FColorDisabledTo; }
    void SetColorDisabledTo(TColor Value) { FColorDisabledTo = Value; }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { SetAndRepaint(FBorderColor, Value); }
    TColor BorderColorDisabled() const { return FBorderColorDisabled; }
    void SetBorderColorDisabled(TColor Value) { FBorderColorDisabled = Value; }
    StyTrackBar::TGradientDirection Direction() const { return FDirection; }
    void SetDirection(StyTrackBar::TGradientDirection Value) { SetAndRepaint(FDirection, Value); }
    bool BackGroundStretched() const { return FBackGroundStretched; }
    void SetBackGroundStretched(bool Value) { SetAndRepaint(FBackGroundStretched, Value); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { SetAndRepaint(FTransparent, Value); }
    bool ShowFocus() const { return FShowFocus; }
    void SetShowFocus(bool Value) { FShowFocus = Value; }
    bool TrackHint() const { return FTrackHint; }
    void SetTrackHint(bool Value) { FTrackHint = Value; }

    TGDIPPicture* BackGround() const { return FBackGround.get(); }
    void SetBackGround(TGDIPPicture* Value) { FBackGround->Assign(Value); }
    TGDIPPicture* BackGroundDisabled() const { return FBackGroundDisabled.get(); }
    void SetBackGroundDisabled(TGDIPPicture* Value) { FBackGroundDisabled->Assign(Value); }
    TGDIPPicture* RateActive() const { return FRateActive.get(); }
    void SetRateActive(TGDIPPicture* Value) { FRateActive->Assign(Value); }
    TGDIPPicture* RateInActive() const { return FRateInActive.get(); }
    void SetRateInActive(TGDIPPicture* Value) { FRateInActive->Assign(Value); }

    TTrackBarThumb* Thumb() const { return FThumb.get(); }
    void SetThumb(TTrackBarThumb* Value) { FThumb->Assign(Value); }
    TTrackBarSlider* Slider() const { return FSlider.get(); }
    void SetSlider(TTrackBarSlider* Value) { FSlider->Assign(Value); }
    TTrackBarTick* TickMark() const { return FTickMark.get(); }
    void SetTickMark(TTrackBarTick* Value) { FTickMark->Assign(Value); }
    TTrackBarButtons* Buttons() const { return FButtons.get(); }
    void SetButtons(TTrackBarButtons* Value) { FButtons->Assign(Value); }
    TTrackBarLabel* TrackLabel() const { return FTrackLabel.get(); }
    void SetTrackLabel(TTrackBarLabel* Value) { FTrackLabel->Assign(Value); }
    TCustomImageList* TickImages() const { return FTickImages; }
    void SetTickImages(TCustomImageList* Value);

    TNotifyEvent OnChange;
    TDrawTickEvent OnDrawTick;
    TGetTrackHintEvent OnGetTrackHint;

    // --- geometry (client coordinates; NoRect when the rectangle does not exist) ---
    static constexpr TRect NoRect{-1, -1, -1, -1};
    TRect GetInnerRect() const;
    TRect GetTrackRect();
    TRect GetTopLeftTickRect();
    TRect GetBottomRightTickRect();
    TRect GetSliderRect();
    TRect GetThumbRect();
    TRect GetLabelRect(bool Aligned);
    TRect GetMinButtonRect() const;
    TRect GetMaxButtonRect() const;
    TSize GetRatingItemSize();
    TRect GetRatingRect(int32_t Value);
    int32_t RatingValueAt(TPoint P);
    bool RatingMode() const { return !FRateActive->Empty() && !FRateInActive->Empty(); }
    // The offset of Value along the track as the ticks and the groove clicks place it.
    int32_t TickOffset(int32_t Value, int32_t TrackLength) const;

    void StepDown();
    void StepUp();

    void ApplyStyle(TStylePreset Style) override;

    // --- painting (StyTrackBarPaint.cpp) ---
    void DrawThumb(TTrackBarThumb* Options, const TRect& R, int32_t APosition, bool Down, bool Hot);

protected:
    virtual void RepeatTimerTick(TObject* Sender);
    virtual bool CanClickTrack() { return true; }
    virtual void GetLabelText(std::string& Text);
    virtual std::unique_ptr<TTrackBarSlider> CreateSlider() { return std::make_unique<TTrackBarSlider>(); }
    virtual bool CanDragThumb() { return true; }
    virtual bool IsValidPosition(int32_t Value) { return Value >= FMin && Value <= FMax; }
    virtual int32_t GetMinPosition() { return FMin; }
    virtual int32_t GetMaxPosition() { return FMax; }
    virtual void PaintSlider();
    virtual void PaintThumb();

    void DoChange();
    void Paint() override;
    void PaintBackground();
    void PaintLabel();
    void PaintTicks();
    void PaintButtons();
    void PaintMinButton();
    void PaintMaxButton();
    void PaintRating();
    void PaintRatingItem(int32_t Value);

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetEnabled(bool Value) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;

    // --- input state (StyTrackBarInput.cpp) ---
    bool FDragging = false;
    bool FThumbHot = false;
    bool FThumbDown = false;
    bool FMinHot = false;
    bool FMinDown = false;
    bool FMaxHot = false;
    bool FMaxDown = false;
    std::unique_ptr<TTimer> FRepeatTimer;
    int32_t FLastHintValue = -1;
    TTrackHintWindow* FHintWindow = nullptr;
    bool FHintShown = false;

private:
    template <class T> void SetAndRepaint(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        OptionsChanged();
    }
    void MeasureTickText();
    // Any option's change: the look changed, repaint.
    void OptionsChanged();
    bool GrooveStandsStill() const;
    void DrawThumbFace(TTrackBarThumb* Options, const TRect& R, bool Down, bool Hot);
    void MouseLeft();
    TRect PaintButtonFace(const TRect& A, bool Down, bool Hot, bool Max);
    void ShowDragHint(int32_t Value);
    int32_t DragValue(int X, int Y);
    void InvalidatePositionChange(const TRect& OldThumb, const TRect& NewThumb);
    bool Vertical() const { return FOrientation == trVertical; }

    static constexpr int32_t InnerMargin = 2;
    static constexpr int32_t TickTextGap = 2;

    int32_t FMin = 0;
    int32_t FMax = 10;
    int32_t FPosition = 0;
    int32_t FPageSize = 1;
    TTrackBarOrientation FOrientation = trHorizontal;
    TColor FColorTo = clNone;
    TColor FColorDisabled = clNone;
    TColor FColorDisabledTo = clNone;
    TColor FBorderColor = clNone;
    TColor FBorderColorDisabled = clNone;
    StyTrackBar::TGradientDirection FDirection = StyTrackBar::gdHorizontal;
    bool FBackGroundStretched = false;
    bool FTransparent = true;
    bool FShowFocus = false;
    bool FTrackHint = false;
    int32_t FFrameWidth = 1;
    int32_t FTickTextSize = 0;
    std::unique_ptr<TGDIPPicture> FBackGround;
    std::unique_ptr<TGDIPPicture> FBackGroundDisabled;
    std::unique_ptr<TTrackBarThumb> FThumb;
    std::unique_ptr<TTrackBarSlider> FSlider;
    std::unique_ptr<TTrackBarTick> FTickMark;
    std::unique_ptr<TGDIPPicture> FRateActive;
    std::unique_ptr<TGDIPPicture> FRateInActive;
    std::unique_ptr<TTrackBarButtons> FButtons;
    std::unique_ptr<TTrackBarLabel> FTrackLabel;
    TCustomImageList* FTickImages = nullptr;
    // Counts the look's changes, so that a remembered drawing made before one is not reused.
    int64_t FLookGeneration = 0;
    // The thumb's states, and its places near the ends of the groove, where the pixels under it
    // differ from place to place; the groove is drawn whole, once per look.
    StyTrackBar::TPaintMemo FThumbMemo{16};
    StyTrackBar::TPaintMemo FGrooveMemo{1};
};

// The track bar the forms place.
class TStyTrackBar : public TCustomTrackBar {
public:
    using TCustomTrackBar::TCustomTrackBar;
    const char* ClassName() const override { return "TStyTrackBar"; }
};
