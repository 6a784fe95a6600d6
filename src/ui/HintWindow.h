// THintWindow: the small window a hint shows in. The application makes its hint window through
// HintWindowClass, so a program (or a control's own drag hint) can use a descendant with its own
// size rule (CalcHintRect), placing (ActivateHint) and painting (Paint).
#pragma once

#include "ui/WinControl.h"

#include <functional>
#include <string>

class THintWindow : public TCustomControl {
public:
    explicit THintWindow(TComponent* AOwner);
    const char* ClassName() const override { return "THintWindow"; }
    // Shows the hint: the caption becomes AHint, the window takes Rect (screen coordinates) and
    // shows on top of the others without taking the focus.
    virtual void ActivateHint(TRect Rect, const std::string& AHint);
    // The window's size for AHint: the text wrapped at MaxWidth in the window's font, plus the
    // frame, as (0, 0, width, height). AData is what CM_HINTSHOW left in THintInfo.HintData.
    virtual TRect CalcHintRect(int MaxWidth, const std::string& AHint, void* AData);
    // Hides the window.
    void ReleaseHandle();

protected:
    void CreateParams(TCreateParams& Params) override;
    // A one-pixel frame and the text, left-aligned and wrapped.
    void Paint() override;
    void Dispatch(TMessage& Message) override;
};

// Makes the application's hint window (owned by AOwner). Replace it to use a descendant.
using THintWindowClass = std::function<THintWindow*(TComponent* AOwner)>;
extern THintWindowClass HintWindowClass;
