// Small controls the framework tests build their forms from.
#pragma once

#include "platform/win/Input.h"
#include "ui/Controls.h"
#include "ui/Forms.h"
#include "ui/GraphicsCanvas.h"

#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Makes a control owned by Parent's owner (or Parent) and puts it into Parent at Bounds.
template <class T> T* Add(TWinControl* Parent, TRect Bounds) {
    auto* C = new T(Parent->Owner() ? Parent->Owner() : Parent);
    C->SetParent(Parent);
    C->SetBoundsRect(Bounds);
    return C;
}

// A pixel of the control's window surface as 0xRRGGBB.
inline QRgb SurfacePixel(TWinControl* Control, int X, int Y) {
    QImage* Surface = GetWindowSurface(Control->Handle());
    return Surface ? Surface->pixel(X, Y) & 0xFFFFFF : 0xDEADBEEF;
}

// Presses and releases a key in the window that has the focus.
inline void SendKey(int QtKey, Qt::KeyboardModifiers Modifiers, const QString& Text) {
    HWND Focus = GetFocus();
    ASSERT_NE(Focus, 0u);
    QWidget* W = GetWindowWidget(Focus);
    QKeyEvent Press(QEvent::KeyPress, QtKey, Modifiers, Text);
    QCoreApplication::sendEvent(W, &Press);
    QKeyEvent Release(QEvent::KeyRelease, QtKey, Modifiers, Text);
    QCoreApplication::sendEvent(W, &Release);
}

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
