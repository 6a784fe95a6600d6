// TApplication: the program's message loop, its main form, the error report for exceptions
// that escape event handlers, and application-wide events. One instance: Application.
#pragma once

#include "platform/win/Messages.h"
#include "rtl/Exceptions.h"
#include "ui/Component.h"
#include "ui/Form.h"
#include "ui/GraphicsColors.h"

#include <string>
#include <type_traits>

class THintWindow;
class TTimer;

// A message as the message loop sees it.
struct TMsg {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TMessageEvent = std::function<void(TMsg& Msg, bool& Handled)>;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;
    const char* ClassName() const override { return "TApplication"; }

    // Prepares the application (call once the QApplication exists): installs the error report
    // and the message hook, and frees the forms when the QApplication goes.
    void Initialize();
    // Creates a form owned by the application and fires its OnCreate; the first form created
    // this way becomes MainForm.
    template <class T>
    void CreateForm(T*& Reference) {
        static_assert(std::is_base_of_v<TCustomForm, T>);
        T* Form = new T(this);
        Reference = Form;
        FormCreated(Form);
    }
    // Shows the main form and runs the message loop until Terminate (closing the main form
    // terminates).
    void Run();
    // Handles every message waiting now.
    void ProcessMessages();
    // Waits for the next message and handles it (and the ones that came with it); runs OnIdle
    // when the queue is empty first.
    void HandleMessage();
    // Ends the message loop (and the modal forms' loops) and calls OnTerminate, once.
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // The report for the exception being handled (call inside a catch block): OnException
    // when set, else ShowException. EAbort is silent.
    void HandleException(TObject* Sender);
    // Shows the exception's message in an error message box captioned with the title.
    void ShowException(const Exception& E);
    // Shows a message box captioned with Caption (the title when empty).
    int MessageBox(const std::string& Text, const std::string& Caption, UINT Flags);

    TCustomForm* MainForm() const { return FMainForm; }
    // The hidden window that stands for the application (created on first use).
    HWND Handle();
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value);
    // The executable's path.
    std::string ExeName() const;
    bool Active() const { return FActive; }
    void Minimize();
    void Restore();
    void BringToFront();
    bool ShowMainForm() const { return FShowMainForm; }
    void SetShowMainForm(bool Value) { FShowMainForm = Value; }

    // Hints.
    bool ShowHint() const { return FShowHint; }
    // Switching hints off hides the hint and frees the hint window; the next hint makes a new
    // one through HintWindowClass.
    void SetShowHint(bool Value);
    int HintPause() const { return FHintPause; }
    void SetHintPause(int Value) { FHintPause = Value; }
    int HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(int Value) { FHintHidePause = Value; }
    TColor HintColor() const { return FHintColor; }
    void SetHintColor(TColor Value) { FHintColor = Value; }

    // Hides the hint window and starts over with the control under the mouse.
    void CancelHint();
    // Hides the hint window; the hint shows again only once the mouse reaches another control
    // (or another hint area of the same one).
    void HideHint();
    // Shows the hint of the control at the screen point now, without waiting for HintPause.
    void ActivateHint(TPoint CursorPos);
    // The control whose hint is pending or showing (null when none).
    TControl* HintControl() const { return FHintControl; }
    // The long hint of the control under the mouse (the text after "|"); setting it fires
    // OnHint when it changes.
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value);

    // How many modal forms are showing.
    int ModalLevel() const { return FModalLevel; }

    TExceptionEvent OnException;
    TIdleEvent OnIdle;
    TMessageEvent OnMessage;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;
    TNotifyEvent OnHint;
    // The program's end is decided: the loop that runs now may still be another than the
    // application's own (a modal form's, or a wait on a worker).
    TNotifyEvent OnTerminate;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TCustomForm;
    void FormCreated(TCustomForm* Form);
    bool IsPreProcessMessage(HWND Wnd, TMessage& Message);
    void Idle();
    void ActiveChanged(bool Active);
    void HintMouseMessage(HWND Wnd, const TMessage& Message);
    // Asks the hint control (CM_HINTSHOW) and shows its hint at the cursor.
    void ShowHintWindow();
    void StartHintTimer(TTimer*& Timer, int Interval, void (TApplication::*Tick)());
    TCustomForm* FMainForm = nullptr;
    std::string FTitle;
    HWND FHandle = 0;
    bool FTerminated = false;
    bool FInitialized = false;
    bool FActive = false;
    bool FShowMainForm = true;
    bool FShowHint = true;
    TColor FHintColor = clInfoBk;
    int FHintPause = 500;
    int FHintHidePause = 2500;
    int FModalLevel = 0;
    TControl* FHintControl = nullptr;
    std::string FHint;
    THintWindow* FHintWindow = nullptr;
    bool FHintShown = false;
    TRect FHintCursorRect;  // where the hint holds, on the screen
    TTimer* FHintTimer = nullptr;      // HintPause
    TTimer* FHintHideTimer = nullptr;  // HintHidePause
    TTimer* FHintReshowTimer = nullptr;  // THintInfo.ReshowTimeout
};

extern TApplication* Application;
