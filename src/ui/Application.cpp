/*
 * Drives the program on top of Qt's event loop: it pumps events until Terminate, filters window
 * messages, shows hints and reports exceptions that escape handlers. Initialize connects these
 * parts and takes effect only once a QCoreApplication exists; FormCreated and Run both call it.
 * Mouse moves pass through IsPreProcessMessage to the hint code, where FHintControl and
 * FHintCursorRect record which area the current hint belongs to. Exceptions caught at the entry
 * points end in HandleException, which sorts them by type and reports them.
 */
#include "ui/Application.h"

#include "platform/win/Input.h"
#include "platform/win/StripPaintStyle.h"
#include "platform/win/Window.h"
#include "rtl/ExceptionText.h"
#include "rtl/ThreadCheck.h"
#include "rtl/Threads.h"
#include "ui/HintWindow.h"
#include "ui/MessageDialogs.h"
#include "ui/Screen.h"
#include "ui/Timer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>

namespace ApplicationImpl {

TApplication& Instance() {
    // Built on the first call, which the initializer of Application below makes during static
    // initialization, before any QApplication made in main.
    static TApplication A(nullptr);
    return A;
}

// Runs the calls that worker threads queued with Synchronize or Queue.
void RunQueuedCalls() {
    try {
        // Caught here because an exception must not travel through Qt's event loop.
        CheckSynchronize();
    } catch (...) {
        Application->HandleException(Application);
    }
}

// Wakes the Qt event loop for every call a worker queues, so the calls run while the main
// thread just waits for events. Called on the workers.
class TEventLoopDispatcher final : public TMainThreadDispatcher {
public:
    void WakeMainThread() override {
        // The queued connection posts the call to the thread of the QCoreApplication instead of
        // running it on the worker. Without an application nothing is posted.
        if (QCoreApplication* App = QCoreApplication::instance())
            QMetaObject::invokeMethod(App, ThreadCheck::HandedCall(&RunQueuedCalls), Qt::QueuedConnection);
    }
};

TEventLoopDispatcher EventLoopDispatcher;

// The report of an exception of the standard library (or of none) that reached the event loop:
// what the program was doing and why it stopped, never the exception's own text ("std::bad_alloc",
// "basic_string::_M_create").
Exception Stopped(const std::exception& E) {
    if (dynamic_cast<const std::bad_alloc*>(&E))
        return Exception("There is not enough memory to finish what you asked for");
    return Exception("What you asked for could not be finished: " + ExceptionWords(E));
}

// Frees the application's forms while Qt still exists; queued calls are no longer posted to it.
void FreeFormsAtQtExit() {
    // The dispatcher goes first, so workers stop posting to an application that is being
    // destroyed.
    SetMainThreadDispatcher(nullptr);
    if (Application) Application->DestroyComponents();
}

}  // namespace ApplicationImpl

TApplication* Application = &ApplicationImpl::Instance();

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
    std::error_code Ec;
    // The default title is the executable's name without its extension: "editor.bin" gives
    // "editor". With the error code, a failed read gives an empty title instead of throwing during
    // static initialization.
    FTitle = std::filesystem::read_symlink("/proc/self/exe", Ec).stem().string();
}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
    // A call made too early leaves FInitialized false, so a later one can still do the work;
    // repeated calls do nothing.
    if (FInitialized || !QCoreApplication::instance()) return;
    FInitialized = true;
    InstallStripPaintStyle();
    qAddPostRoutine(ApplicationImpl::FreeFormsAtQtExit);
    SetMainThreadDispatcher(&ApplicationImpl::EventLoopDispatcher);
    ApplicationExceptionHandler = [this](const std::exception& E) {
        // With an exception in flight, HandleException can rethrow it and see its real type.
        // Otherwise only the reference E is left, and it is reported in general words.
        if (std::current_exception()) {
            HandleException(this);
            return;
        }
        ShowException(ApplicationImpl::Stopped(E));
    };
    MessageQueueHook = [this](HWND Wnd, TMessage& Message) { return IsPreProcessMessage(Wnd, Message); };
    // Qt emits aboutToBlock just before the loop waits for events, which is the moment OnIdle is
    // due.
    if (QAbstractEventDispatcher* D = QAbstractEventDispatcher::instance())
        QObject::connect(D, &QAbstractEventDispatcher::aboutToBlock, D, [this] { Idle(); });
    if (auto* G = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(G, &QGuiApplication::applicationStateChanged, G,
                         [this](Qt::ApplicationState State) { ActiveChanged(State == Qt::ApplicationActive); });
}

void TApplication::FormCreated(TCustomForm* Form) {
    Initialize();
    try {
        // A form whose AfterConstruction throws is freed and never becomes the main form; the
        // exception goes on to the caller of CreateForm.
        Form->AfterConstruction();
    } catch (...) {
        Form->Free();
        throw;
    }
    // Set after AfterConstruction, so if a form's OnCreate creates the program's first other form
    // through CreateForm, that inner form becomes the main form.
    if (!FMainForm) FMainForm = Form;
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    // Each pointer kept here is dropped when its component goes. A cleared timer or hint window is
    // created again on next use.
    if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
    if (Operation == opRemove && AComponent == FHintControl) CancelHint();
    if (Operation == opRemove && AComponent == FHintWindow) FHintWindow = nullptr;
    if (Operation == opRemove && AComponent == FHintTimer) FHintTimer = nullptr;
    if (Operation == opRemove && AComponent == FHintHideTimer) FHintHideTimer = nullptr;
    if (Operation == opRemove && AComponent == FHintReshowTimer) FHintReshowTimer = nullptr;
    TComponent::Notification(AComponent, Operation);
}

// ---- The message loop ----

void TApplication::Run() {
    Initialize();
    // Without a main form Run returns at once. Terminate called before Run also keeps the loop
    // from starting, though the main form is still shown.
    if (!FMainForm) return;
    if (FShowMainForm) FMainForm->Show();
    while (!FTerminated) HandleMessage();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::HandleMessage() {
    // After Terminate there may be no further event to wait for, so only the pending ones are
    // handled.
    if (FTerminated) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplication::Idle() {
    if (!OnIdle) return;
    // A handler that leaves Done alone lets the loop sleep; one that sets it to false is called
    // again.
    bool Done = true;
    try {
        OnIdle(this, Done);
    } catch (...) {
        HandleException(this);
    }
    // Not done: run OnIdle again without waiting for a message.
    if (!Done)
        if (QAbstractEventDispatcher* D = QAbstractEventDispatcher::instance()) D->wakeUp();
}

void TApplication::Terminate() {
    // The flag is set before OnTerminate runs, so a handler that calls Terminate again does not
    // fire the event twice. The wake-up lets a waiting loop return and see the flag.
    const bool First = !FTerminated;
    FTerminated = true;
    if (QAbstractEventDispatcher* D = QAbstractEventDispatcher::instance()) D->wakeUp();
    if (First && OnTerminate) OnTerminate(this);
}

bool TApplication::IsPreProcessMessage(HWND Wnd, TMessage& Message) {
    try {
        if (OnMessage) {
            // The handler works on a copy. If it leaves the message unhandled, its changes to the
            // message number and parameters are copied back and the tests below see them; a
            // changed hwnd is not.
            TMsg Msg{Wnd, Message.Msg, Message.WParam, Message.LParam};
            bool Handled = false;
            OnMessage(Msg, Handled);
            if (Handled) return true;
            Message.Msg = Msg.message;
            Message.WParam = Msg.wParam;
            Message.LParam = Msg.lParam;
        }
        if (Message.Msg == WM_MOUSEMOVE) HintMouseMessage(Wnd, Message);
        // Key messages go to the control first (CN_ messages), which handles its events and
        // the dialog keys of its form.
        if (Message.Msg >= WM_KEYFIRST && Message.Msg <= WM_KEYLAST)
            if (TWinControl* C = FindControl(Wnd))
                if (C->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam) != 0) return true;
    } catch (...) {
        HandleException(this);
        // A message whose handling threw counts as handled and goes no further.
        return true;
    }
    return false;
}

// ---- Hints ----

void TApplication::SetShowHint(bool Value) {
    FShowHint = Value;
    if (Value) return;
    // Runs before the delete because it still uses the hint window.
    CancelHint();
    delete FHintWindow;
    FHintWindow = nullptr;
}

void TApplication::CancelHint() {
    HideHint();
    if (FHintControl) FHintControl->RemoveFreeNotification(this);
    // Forgetting the control makes the next mouse move over it start a new pause, unlike HideHint.
    FHintControl = nullptr;
    if (FHintTimer) FHintTimer->SetEnabled(false);
}

void TApplication::HideHint() {
    // FHintControl and FHintCursorRect stay, so mouse moves within the same area do not bring the
    // hint back.
    FHintShown = false;
    for (TTimer* T : {FHintHideTimer, FHintReshowTimer})
        if (T) T->SetEnabled(false);
    if (FHintWindow) FHintWindow->ReleaseHandle();
}

void TApplication::SetHint(const std::string& Value) {
    if (FHint == Value) return;
    FHint = Value;
    if (OnHint) OnHint(this);
}

void TApplication::StartHintTimer(TTimer*& Timer, int Interval, void (TApplication::*Tick)()) {
    if (!Timer) {
        Timer = new TTimer(this);
        // Tick is bound when the timer is created, so each timer member must be used with one Tick
        // only. The timer is switched off before Tick runs because ShowHintWindow may start the
        // same reshow timer again.
        Timer->OnTimer = [this, Tick](TObject* Sender) {
            static_cast<TTimer*>(Sender)->SetEnabled(false);
            (this->*Tick)();
        };
    }
    Timer->SetEnabled(false);
    // Zero and negative values become 1; cast directly, -5 would turn into a huge unsigned
    // interval.
    Timer->SetInterval(static_cast<unsigned>(std::max(Interval, 1)));
    Timer->SetEnabled(true);
}

void TApplication::HintMouseMessage(HWND Wnd, const TMessage& Message) {
    TPoint P{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    ::ClientToScreen(Wnd, P);
    TControl* Control = FindDragTarget(P, true);
    // Still in the same hint area: a pending pause runs on, and a hidden hint stays hidden.
    if (Control == FHintControl && FHintCursorRect.Contains(P)) return;
    // The long hint is published even when hints are switched off, since OnHint does not depend on
    // ShowHint.
    SetHint(Control ? GetLongHint(Control->Hint()) : std::string());
    CancelHint();
    if (!Control || !FShowHint || !Control->ShowHint() || GetShortHint(Control->Hint()).empty()) return;
    FHintControl = Control;
    // If the control is freed during the pause, Notification cancels the hint.
    Control->FreeNotification(this);
    const TPoint Corner = Control->ClientToScreen(TPoint(0, 0));
    // Until the control names a smaller area, its whole client area counts. An 80 by 20 client
    // area at (100, 50) gives the screen rectangle from (100, 50) to (180, 70).
    FHintCursorRect = Bounds(Corner.X, Corner.Y, Control->ClientWidth(), Control->ClientHeight());
    StartHintTimer(FHintTimer, FHintPause, &TApplication::ShowHintWindow);
}

void TApplication::ActivateHint(TPoint CursorPos) {
    CancelHint();
    TControl* Control = FindDragTarget(CursorPos, true);
    if (!Control || !FShowHint || !Control->ShowHint() || GetShortHint(Control->Hint()).empty()) return;
    FHintControl = Control;
    Control->FreeNotification(this);
    ShowHintWindow();
}

void TApplication::ShowHintWindow() {
    if (!FHintControl) return;
    TPoint P;
    GetCursorPos(P);
    THintInfo Info;
    // These are defaults that the control may change while it handles CM_HINTSHOW. With the cursor
    // at (300, 200) the hint is placed at (300, 220).
    Info.HintControl = FHintControl;
    Info.CursorPos = FHintControl->ScreenToClient(P);
    Info.HintPos = TPoint(P.X, P.Y + 20);
    Info.HintStr = GetShortHint(FHintControl->Hint());
    Info.HintColor = FHintColor;
    Info.CursorRect = FHintControl->ClientRect();
    Info.HintMaxWidth = Screen ? Screen->Width() : 1024;
    // A nonzero answer or an empty text refuses the hint. HideHint keeps the control, so the
    // refusal does not restart the pause.
    if (FHintControl->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info)) != 0 || Info.HintStr.empty()) {
        HideHint();
        return;
    }
    // CursorRect is in client coordinates. A control that narrows it to one part gets a new hint
    // when the mouse moves on to another part.
    const TPoint Corner = FHintControl->ClientToScreen(Info.CursorRect.TopLeft());
    FHintCursorRect = Bounds(Corner.X, Corner.Y, Info.CursorRect.Width(), Info.CursorRect.Height());
    if (!FHintWindow) FHintWindow = HintWindowClass(this);
    FHintWindow->SetColor(Info.HintColor);
    const TRect Size = FHintWindow->CalcHintRect(Info.HintMaxWidth, Info.HintStr, Info.HintData);
    FHintWindow->ActivateHint(Bounds(Info.HintPos.X, Info.HintPos.Y, Size.Width(), Size.Height()), Info.HintStr);
    FHintShown = true;
    StartHintTimer(FHintHideTimer, FHintHidePause, &TApplication::HideHint);
    // HideHint also stops this timer, so it only fires when shorter than HintHidePause. With a
    // pause of 2500, a timeout of 1000 refreshes the hint and restarts the hide timer, while 4000
    // is cancelled at 2500.
    if (Info.ReshowTimeout > 0) StartHintTimer(FHintReshowTimer, Info.ReshowTimeout, &TApplication::ShowHintWindow);
}

// ---- Errors ----

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr P = std::current_exception();
    // Outside a catch block there is nothing to report.
    if (!P) return;
    // Exceptions thrown by OnException or the message box end on stderr, so the report itself
    // throws none of them on to the event loop.
    auto Report = [&](const Exception& E) {
        try {
            if (OnException)
                OnException(Sender, E);
            else
                ShowException(E);
        } catch (const std::exception& Inner) {
            std::fprintf(stderr, "%s\n", Inner.what());
        } catch (...) {
            std::fprintf(stderr, "Unknown exception in the error report\n");
        }
    };
    try {
        // Rethrown only to sort it by type: EAbort is dropped, an Exception keeps its own message,
        // and the rest get the general wording of Stopped.
        std::rethrow_exception(P);
    } catch (const EAbort&) {
    } catch (const Exception& E) {
        Report(E);
    } catch (const std::exception& E) {
        Report(ApplicationImpl::Stopped(E));
    } catch (...) {
        Report(ApplicationImpl::Stopped(std::exception()));
    }
}

void TApplication::ShowException(const Exception& E) {
    // Characters above '.' in ASCII, such as letters and digits, get a full stop: "Disk full"
    // becomes "Disk full.", while "Stop!" stays. The unsigned cast keeps the bytes of non-ASCII
    // letters above '.' too.
    std::string Msg = E.Message();
    // The report ends its sentence, as the system's dialogs do.
    if (!Msg.empty() && static_cast<unsigned char>(Msg.back()) > '.') Msg += '.';
    MessageBox(Msg, FTitle, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, UINT Flags) {
    return ::MessageBox(Text, Caption.empty() ? FTitle : Caption, Flags);
}

// ---- Properties ----

HWND TApplication::Handle() {
    // Made again if the window was destroyed in the meantime; it takes the current title.
    if (!FHandle || !IsWindow(FHandle)) FHandle = CreateWindowEx(0, "TApplication", FTitle, WS_POPUP, 0, 0, 0, 0, 0);
    return FHandle;
}

void TApplication::SetTitle(const std::string& Value) {
    FTitle = Value;
    // Without a window the stored title is enough, as Handle uses it on creation.
    if (FHandle && IsWindow(FHandle)) SetWindowText(FHandle, Value);
}

std::string TApplication::ExeName() const {
    std::error_code Ec;
    return std::filesystem::read_symlink("/proc/self/exe", Ec).string();
}

void TApplication::ActiveChanged(bool Active) {
    // FActive starts false, so an inactive state reported at startup fires nothing; nor does a
    // change between two states that are both not active.
    if (FActive == Active) return;
    FActive = Active;
    try {
        if (Active && OnActivate) OnActivate(this);
        if (!Active && OnDeactivate) OnDeactivate(this);
    } catch (...) {
        HandleException(this);
    }
}

void TApplication::Minimize() {
    // A form without a window is left alone, but the event fires either way.
    if (FMainForm && FMainForm->HandleAllocated()) ShowWindow(FMainForm->Handle(), SW_MINIMIZE);
    if (OnMinimize) OnMinimize(this);
}

void TApplication::Restore() {
    if (FMainForm && FMainForm->HandleAllocated()) ShowWindow(FMainForm->Handle(), SW_RESTORE);
    if (OnRestore) OnRestore(this);
}

void TApplication::BringToFront() {
    // Falls back to the main form when no form is active or Screen does not exist.
    TCustomForm* F = Screen && Screen->ActiveForm() ? Screen->ActiveForm() : FMainForm;
    if (F && F->HandleAllocated()) {
        BringWindowToTop(F->Handle());
        SetActiveWindow(F->Handle());
    }
}
