// The forms' three-dimensional option button, check box, frame and panel: painted controls with
// a caption, a fore colour (the caption's colour, which is the font's colour) and a back colour.
// The option button and the check box hold Value, an integer whose magnitude 1 means on (1 or
// -1; 0 off); every change of Value, by the user or by the program, fires OnClick with the new
// value. A click by the user turns an option button on (it stays on when it was) and toggles a
// check box; option buttons do not turn each other off (their forms group them). Getting the focus fires OnEnter (the "entering" event).
#pragma once

#include "ui/WinControl.h"

#include <cstdint>
#include <functional>
#include <string>

// The click event of the option button and the check box: the new value.
using TOcxValueEvent = std::function<void(TObject* Sender, int Value)>;

// What the four controls share: fore and back colour and the three-dimensional edge.
class TOcx3DControl : public TCustomControl {
public:
    explicit TOcx3DControl(TComponent* AOwner);
    const char* ClassName() const override { return "TOcx3DControl"; }
    TColor ForeColor() const;
    void SetForeColor(TColor Value);
    TColor BackColor() const { return Color(); }
    void SetBackColor(TColor Value) { SetColor(Value); }
    bool FontBold() const;
    void SetFontBold(bool Value);

protected:
    void SetTextValue(const std::string& Value) override;
};

// A control with an on/off Value (option button, check box).
class TOcxValueControl : public TOcx3DControl {
public:
    explicit TOcxValueControl(TComponent* AOwner);
    const char* ClassName() const override { return "TOcxValueControl"; }
    int Value() const { return FValue; }
    // Stores the value; when it changed, repaints and fires OnClick(new value).
    void SetValue(int NewValue);
    bool IsOn() const { return FValue == 1 || FValue == -1; }

    // Hides TControl::OnClick: the value-carrying click event.
    TOcxValueEvent OnClick;

protected:
    void Click() override;
    void Paint() override;
    void KeyPress(char& Key) override;
    // Draws the mark (round for the option, square for the check box) in Box.
    virtual void PaintMark(const TRect& Box) = 0;
    // What a click by the user does to the value.
    virtual void UserToggle() = 0;

    int FValue = 0;
};

class TSSOption : public TOcxValueControl {
public:
    explicit TSSOption(TComponent* AOwner);
    const char* ClassName() const override { return "TSSOption"; }

protected:
    void PaintMark(const TRect& Box) override;
    void UserToggle() override;
};

class TSSCheck : public TOcxValueControl {
public:
    explicit TSSCheck(TComponent* AOwner);
    const char* ClassName() const override { return "TSSCheck"; }

protected:
    void PaintMark(const TRect& Box) override;
    void UserToggle() override;
};

// A container with an etched frame and its caption in the top edge.
class TSSFrame : public TOcx3DControl {
public:
    explicit TSSFrame(TComponent* AOwner);
    const char* ClassName() const override { return "TSSFrame"; }
    // The width that shows the caption whole between the frame's corners, measured in Font.
    int WidthForCaption() const;

protected:
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;
};

// A container with a raised (or lowered) edge and a centred caption.
class TSSPanel : public TOcx3DControl {
public:
    explicit TSSPanel(TComponent* AOwner);
    const char* ClassName() const override { return "TSSPanel"; }
    // 0 flat, 1 lowered, 2 raised.
    int BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(int Value);

protected:
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;

private:
    int FBevelOuter = 2;
};
