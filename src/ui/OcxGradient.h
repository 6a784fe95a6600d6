// The forms' gradient panel, gradient label and gradient button: a wash from WashStart to
// WashEnd (WashStyle 0 solid, 1 horizontal, 2 horizontal cylinder, 3 vertical, 4 vertical
// cylinder; drawn by FillGradientWash of platform/win/GdiGradient.h), an outer and an inner
// bevel (size in pixels; style 0 flat, 1 lowered, 2 raised) and a centred caption in ForeColor.
// The button shows itself pressed (its bevels lowered) while the left button is down on it and
// fires OnClick when released over it.
#pragma once

#include "ui/WinControl.h"

#include <cstdint>

class TGradientControl : public TCustomControl {
public:
    explicit TGradientControl(TComponent* AOwner);
    const char* ClassName() const override { return "TGradientControl"; }

    TColor WashStart() const { return FWashStart; }
    void SetWashStart(TColor Value);
    TColor WashEnd() const { return FWashEnd; }
    void SetWashEnd(TColor Value);
    int WashStyle() const { return FWashStyle; }
    void SetWashStyle(int Value);
    // The caption's colour (the font's colour).
    TColor ForeColor() const;
    void SetForeColor(TColor Value);
    int BevelSizeInner() const { return FBevelSizeInner; }
    void SetBevelSizeInner(int Value);
    int BevelSizeOuter() const { return FBevelSizeOuter; }
    void SetBevelSizeOuter(int Value);
    int BevelStyleInner() const { return FBevelStyleInner; }
    void SetBevelStyleInner(int Value);
    int BevelStyleOuter() const { return FBevelStyleOuter; }
    void SetBevelStyleOuter(int Value);

    // Paints the control's face into Canvas over Rect (what Paint draws; also used to draw
    // the face elsewhere, such as into a bitmap).
    void PaintFace(TCanvas* ACanvas, const TRect& Rect);

protected:
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;
    void SetTextValue(const std::string& Value) override;
    // Whether the face is drawn pressed (bevel styles swapped lowered for raised).
    virtual bool Pressed() const { return false; }

private:
    TColor FWashStart = clBtnFace;
    TColor FWashEnd = clBtnFace;
    int FWashStyle = 0;
    int FBevelSizeInner = 0;
    int FBevelSizeOuter = 1;
    int FBevelStyleInner = 0;
    int FBevelStyleOuter = 2;
};

class TGradientPanel : public TGradientControl {
public:
    explicit TGradientPanel(TComponent* AOwner);
    const char* ClassName() const override { return "TGradientPanel"; }
};

class TGradientLabel : public TGradientControl {
public:
    explicit TGradientLabel(TComponent* AOwner);
    const char* ClassName() const override { return "TGradientLabel"; }
};

class TGradientButton : public TGradientControl {
public:
    explicit TGradientButton(TComponent* AOwner);
    const char* ClassName() const override { return "TGradientButton"; }

protected:
    bool Pressed() const override { return FDown && FInside; }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyPress(char& Key) override;

private:
    bool FDown = false;
    bool FInside = false;
};
