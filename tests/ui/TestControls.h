// Small controls the framework tests build their forms from.
#pragma once

#include "platform/win/Input.h"
#include "ui/Controls.h"
#include "ui/Forms.h"
#include "ui/GraphicsCanvas.h"

#include <string>
#include <vector>

// A push button as a dialog has them: Enter clicks the default one, Escape the cancel one, and
// Alt + its accelerator clicks it; a click sets the form's modal result when ModalResult is set.
class TTestButton : public TCustomControl {
public:
    explicit TTestButton(TComponent* AOwner) : TCustomControl(AOwner) {
        SetTabStop(true);
        FWidth = 75;
        FHeight = 25;
    }
    const char* ClassName() const override { return "TTestButton"; }
    bool Default = false;
    bool Cancel = false;
    TModalResult ModalResult = mrNone;

protected:
    void Click() override {
        if (ModalResult != mrNone)
            if (TCustomForm* F = GetParentForm()) F->SetModalResult(ModalResult);
        TCustomControl::Click();
    }
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == CM_DIALOGKEY &&
            ((Message.WParam == VK_RETURN && Default) || (Message.WParam == VK_ESCAPE && Cancel))) {
            Click();
            Message.Result = 1;
            return;
        }
        if (Message.Msg == CM_DIALOGCHAR && IsAccel(static_cast<WORD>(Message.WParam), Caption())) {
            Click();
            Message.Result = 1;
            return;
        }
        TCustomControl::Dispatch(Message);
    }
};

// A graphic control that fills itself with its colour.
class TTestShape : public TGraphicControl {
public:
    explicit TTestShape(TComponent* AOwner) : TGraphicControl(AOwner) {}
    const char* ClassName() const override { return "TTestShape"; }
    int Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

// A focusable windowed control without dialog-key wishes.
class TTestBox : public TCustomControl {
public:
    explicit TTestBox(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
    const char* ClassName() const override { return "TTestBox"; }
};
