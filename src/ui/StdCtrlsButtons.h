// TCheckBox and TRadioButton over QCheckBox/QRadioButton, and TGroupBox, a framed container
// with a caption. Changing Checked or State fires OnClick, the program's changes as much as the
// user's. Checking a radio button unchecks the other radio buttons of its parent (they do not
// click).
#pragma once

#include "ui/StdCtrlsHost.h"

class QAbstractButton;

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };
enum TLeftRight : uint8_t { taLeftSide, taRightSide };

class TButtonControl : public TQtControl {
public:
    explicit TButtonControl(TComponent* AOwner);
    const char* ClassName() const override { return "TButtonControl"; }
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool Value) = 0;
    // Where the caption is beside the box (right by default).
    TLeftRight Alignment() const { return FAlignment; }
    void SetAlignment(TLeftRight Value);

protected:
    void SetTextValue(const std::string& Value) override;
    // Shows the control's state in the widget.
    virtual void PushState() = 0;
    // The user clicked the widget.
    virtual void WidgetClicked() = 0;
    // Connects the widget's click and applies caption and alignment.
    void InitButton(QAbstractButton* Button);
    QAbstractButton* ButtonWidget() const;
    TLeftRight FAlignment = taRightSide;
};

class TCustomCheckBox : public TButtonControl {
public:
    explicit TCustomCheckBox(TComponent* AOwner);
    const char* ClassName() const override { return "TCustomCheckBox"; }
    bool Checked() const override { return FState == cbChecked; }
    void SetChecked(bool Value) override { SetState(Value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    // Fires OnClick when the state changes.
    void SetState(TCheckBoxState Value);
    // The user's clicks pass through the grayed state too.
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value);

protected:
    QWidget* MakeWidget() override;
    void PushState() override;
    void WidgetClicked() override;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
};

class TCheckBox : public TCustomCheckBox {
public:
    using TCustomCheckBox::TCustomCheckBox;
    const char* ClassName() const override { return "TCheckBox"; }
};

class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* AOwner);
    const char* ClassName() const override { return "TRadioButton"; }
    bool Checked() const override { return FChecked; }
    // Checking unchecks the siblings and fires OnClick; unchecking fires nothing.
    void SetChecked(bool Value) override;

protected:
    QWidget* MakeWidget() override;
    void PushState() override;
    void WidgetClicked() override;

private:
    bool FChecked = false;
};

// A frame with the caption in its top edge; the children sit inside the frame.
class TCustomGroupBox : public TCustomControl {
public:
    explicit TCustomGroupBox(TComponent* AOwner);
    const char* ClassName() const override { return "TCustomGroupBox"; }

protected:
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;
    void SetTextValue(const std::string& Value) override;
};

class TGroupBox : public TCustomGroupBox {
public:
    using TCustomGroupBox::TCustomGroupBox;
    const char* ClassName() const override { return "TGroupBox"; }
};
