// TNavDialog: the base of the shell dialogs. It keeps a second Execute out while one runs and
// carries the window's size and state from one run to the next (FormWidth, FormHeight,
// FormWindowState).
#pragma once

#include "ui/Component.h"
#include "ui/Form.h"

#include <string>

class TNavDialog : public TComponent {
public:
    explicit TNavDialog(TComponent* AOwner) : TComponent(AOwner) {}
    const char* ClassName() const override { return "TNavDialog"; }

    // Runs the dialog; true when the user closed it with OK. Raises "<class name> already
    // executing" when called while it runs.
    bool Execute();

    // The window's outer size (-1: the form's own) and state, taken when the window closes.
    int FormWidth() const { return FFormWidth; }
    void SetFormWidth(int Value) { FFormWidth = Value; }
    int FormHeight() const { return FFormHeight; }
    void SetFormHeight(int Value) { FFormHeight = Value; }
    TWindowState FormWindowState() const { return FFormWindowState; }
    void SetFormWindowState(TWindowState Value) { FFormWindowState = Value; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }

    // Fired once the dialog's window is made, before it shows (sender: the dialog).
    TNotifyEvent OnInitialized;
    // Handed to the form: fired when it shows and when it hides (sender: the form).
    TNotifyEvent OnFormShow;
    TNotifyEvent OnFormClose;

protected:
    virtual bool DoExecute() = 0;
    virtual void DoInitialized();

private:
    int FFormWidth = -1;
    int FFormHeight = -1;
    TWindowState FFormWindowState = wsNormal;
    std::string FTitle;
    bool FExecuting = false;
};
