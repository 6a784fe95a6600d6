// The option drop-down: a borderless stay-on-top window that a toolbar opens under its option
// indicator, showing a panel. TOptionSelectorWindow hides itself one timer tick after the user
// activates another window; TOptionSelectorPanel is the gradient panel base of what it shows.
#pragma once

#include "toolbars/StyGradientBackground.h"
#include "ui/Form.h"
#include "ui/GraphicsBitmap.h"
#include "ui/Panel.h"

class TStyCustomToolBar;
class TTimer;
struct THintInfo;

// Bands of the drop-downs' gradients.
inline constexpr int OptionGradientSteps = 40;

// Runs Measure on a small bitmap's canvas in Font: the drop-downs measure their texts there, as
// a window's own canvas used outside painting would make the window early and hold a DC of it.
template <class F>
auto MeasureWith(TFont* Font, F&& Measure) {
    TBitmap Bitmap;
    Bitmap.SetSize(1, 1);
    Bitmap.Canvas()->Font()->Assign(Font);
    return Measure(Bitmap.Canvas());
}

class TOptionSelectorPanel : public TCustomPanel {
public:
    explicit TOptionSelectorPanel(TComponent* AOwner);
    const char* ClassName() const override { return "TOptionSelectorPanel"; }

    // The height the window takes for this panel.
    virtual int GetPanelHeight() { return Height(); }
    // Lets go of whatever the panel made for its items.
    virtual void ClearItems() {}

    TColor ColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value) { FColorTo = Value; }
    TColor WindowBorderColor() const { return FWindowBorderColor; }
    void SetWindowBorderColor(TColor Value) { FWindowBorderColor = Value; }
    StyToolBar::TGradientDirection GradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(StyToolBar::TGradientDirection Value) { FGradientDirection = Value; }
    TStyCustomToolBar* StyToolBar() const { return FStyToolBar; }
    void SetStyToolBar(TStyCustomToolBar* Value) { FStyToolBar = Value; }

    int VertMargin = 3;
    int HorzMargin = 3;

protected:
    // Colour or gradient, then the one-pixel frame.
    void Paint() override;

    TStyCustomToolBar* FStyToolBar = nullptr;

private:
    TColor FColorTo = clNone;
    TColor FWindowBorderColor = 0x808080;
    StyToolBar::TGradientDirection FGradientDirection = StyToolBar::gdHorizontal;
};

// The hint of a toolbar's option indicator: HintOptionButton while the cursor is on the
// indicator of a toolbar that does not float.
void OptionIndicatorHint(TStyCustomToolBar* ToolBar, THintInfo& Info);

// Hide-on-deactivation, the bottom-right size hit and size from the panel: what the option
// drop-down and the toolbar's popup menu windows share.
class TDropDownWindow : public TCustomForm {
public:
    explicit TDropDownWindow(TComponent* AOwner);
    const char* ClassName() const override { return "TDropDownWindow"; }
    void Dispatch(TMessage& Message) override;

    TStyCustomToolBar* StyToolBar() const { return FStyToolBar; }
    void SetStyToolBar(TStyCustomToolBar* Value) { FStyToolBar = Value; }
    // While set, losing activation hides the window one timer tick later.
    bool HideOnDeActivate = true;

protected:
    // The window became active: the panel takes the focus and the application's main caption
    // stays drawn active.
    virtual void Activated() = 0;
    // The hide timer's tick.
    virtual void HideTimerTick();
    // Whether losing activation may start the hide timer.
    virtual bool MayHideOnDeactivation() const { return Visible(); }
    // Keeps the caption of the top-level window above Control drawn active.
    static void KeepCaptionActive(TWinControl* Control);
    // Takes a panel's height, then its width.
    void FitTo(TCustomControl* Panel, int PanelHeight);

    TStyCustomToolBar* FStyToolBar = nullptr;
    TTimer* FHideTimer;
};

class TOptionSelectorWindow : public TDropDownWindow {
public:
    explicit TOptionSelectorWindow(TComponent* AOwner);
    const char* ClassName() const override { return "TOptionSelectorWindow"; }

    TOptionSelectorPanel* OptionsPanel() const { return FOptionsPanel; }
    void SetOptionsPanel(TOptionSelectorPanel* Value) { FOptionsPanel = Value; }
    // The panel's height, then its width (nothing without a panel).
    void UpdateSize();

protected:
    void Activated() override;
    // OnHide, then the panel forgets its items.
    void DoHide() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TOptionSelectorPanel* FOptionsPanel = nullptr;
};
