// TCustomButton and TButton: the push button. A click (mouse release over it, Space, Enter
// while it is the active default button, Escape for a Cancel button, its accelerator letter)
// sets the form's ModalResult when ModalResult is set, then fires OnClick. The form tells its
// controls which one has the focus (CM_FOCUSCHANGED): a focused button is the active default
// one, and while a control that is not a button has the focus the Default button is.
// A button whose window style says BS_OWNERDRAW leaves its face to its owner: it sends
// WM_DRAWITEM to its parent, which hands it back to the button as CN_DRAWITEM.
#pragma once

#include "ui/ModalResult.h"
#include "ui/WinControl.h"

#include <memory>

class TCustomButton : public TWinControl {
public:
    explicit TCustomButton(TComponent* AOwner);
    ~TCustomButton() override;
    const char* ClassName() const override { return "TCustomButton"; }

    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    // Whether the button is its form's active default button now.
    bool Active() const { return FActive; }
    // Whether the button shows pushed (BM_SETSTATE).
    bool Pushed() const { return FPushed; }
    void Click() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    // The button becomes (true) or stops being (false) the active default button.
    virtual void SetButtonStyle(bool ADefault);
    void Dispatch(TMessage& Message) override;
    void PaintWindow(HDC DC) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;

private:
    void SetPushed(bool Value);
    bool IsOwnerDraw();
    // The item state an owner draws by (ODS_ bits).
    UINT ItemState();
    void DrawFace(HDC DC);
    std::unique_ptr<TCanvas> FFaceCanvas;
    bool FDefault = false;
    bool FCancel = false;
    bool FActive = false;
    bool FPushed = false;
    bool FSpaceDown = false;
    TModalResult FModalResult = mrNone;
};

class TButton : public TCustomButton {
public:
    using TCustomButton::TCustomButton;
    const char* ClassName() const override { return "TButton"; }
};
