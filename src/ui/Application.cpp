#include "ui/Application.h"

#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "rtl/Threads.h"
#include "ui/MessageDialogs.h"
#include "ui/Screen.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>
#include <QToolTip>

#include <cstdio>
#include <filesystem>

namespace ApplicationImpl {

TApplication& Instance() {
    static TApplication A(nullptr);
    return A;
}

// Runs the calls that worker threads queued with Synchronize or Queue.
void RunQueuedCalls() {
    try {
        CheckSynchronize();
    } catch (...) {
        Application->HandleException(Application);
    }
}

// Wakes the Qt event loop for every call a worker queues, so the calls run while the main
// thread just waits for events.
class TEventLoopDispatcher final : public TMainThreadDispatcher {
public:
    void WakeMainThread() override {
        if (QCoreApplication* App = QCoreApplication::instance())
            QMetaObject::invokeMethod(App, &RunQueuedCalls, Qt::QueuedConnection);
    }
};

TEventLoopDispatcher EventLoopDispatcher;

// Frees the application's forms while Qt still exists; queued calls are no longer posted to it.
void FreeFormsAtQtExit() {
    SetMainThreadDispatcher(nullptr);
    if (Application) Application->DestroyComponents();
}

}  // namespace ApplicationImpl

TApplication* Application = &ApplicationImpl::Instance();

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
    std::error_code Ec;
    FTitle = std::filesystem::read_symlink("/proc/self/exe", Ec).stem().string();
}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
    if (FInitialized || !QCoreApplication::instance()) return;
    FInitialized = true;
    qAddPostRoutine(ApplicationImpl::FreeFormsAtQtExit);
    SetMainThreadDispatcher(&ApplicationImpl::EventLoopDispatcher);
    ApplicationExceptionHandler = [this](const std::exception& E) {
        if (std::current_exception()) {
            HandleException(this);
            return;
        }
        ShowException(Exception(E.what()));
    };
    MessageQueueHook = [this](HWND Wnd, TMessage& Message) { return IsPreProcessMessage(Wnd, Message); };
    if (QAbstractEventDispatcher* D = QAbstractEventDispatcher::instance())
        QObject::connect(D, &QAbstractEventDispatcher::aboutToBlock, D, [this] { Idle(); });
    FHintTimer = new QTimer(QCoreApplication::instance());
    FHintTimer->setSingleShot(true);
    QObject::connect(FHintTimer, &QTimer::timeout, FHintTimer, [this] { ShowHintWindow(); });
    if (auto* G = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(G, &QGuiApplication::applicationStateChanged, G,
                         [this](Qt::ApplicationState State) { ActiveChanged(State == Qt::ApplicationActive); });
}

void TApplication::FormCreated(TCustomForm* Form) {
    Initialize();
    try {
        Form->AfterConstruction();
    } catch (...) {
        Form->Free();
        throw;
    }
    if (!FMainForm) FMainForm = Form;
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
    if (Operation == opRemove && AComponent == FHintControl) CancelHint();
    TComponent::Notification(AComponent, Operation);
}

// ---- The message loop ----

void TApplication::Run() {
    Initialize();
    if (!FMainForm) return;
    if (FShowMainForm) FMainForm->Show();
    while (!FTerminated) HandleMessage();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::HandleMessage() {
    if (FTerminated) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplication::Idle() {
    if (!OnIdle) return;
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
    FTerminated = true;
    if (QAbstractEventDispatcher* D = QAbstractEventDispatcher::instance()) D->wakeUp();
}

bool TApplication::IsPreProcessMessage(HWND Wnd, TMessage& Message) {
    try {
        if (OnMessage) {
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
        return true;
    }
    return false;
}

// ---- Hints ----

void TApplication::CancelHint() {
    if (FHintControl) FHintControl->RemoveFreeNotification(this);
    FHintControl = nullptr;
    if (FHintTimer) FHintTimer->stop();
    if (QCoreApplication::instance()) QToolTip::hideText();
}

void TApplication::HintMouseMessage(HWND Wnd, const TMessage& Message) {
    TPoint P{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    ::ClientToScreen(Wnd, P);
    TControl* Control = FindDragTarget(P, true);
    if (Control == FHintControl) return;
    CancelHint();
    if (!Control || !FShowHint || !Control->ShowHint() || GetShortHint(Control->Hint()).empty() || !FHintTimer) return;
    FHintControl = Control;
    Control->FreeNotification(this);
    FHintTimer->start(FHintPause);
}

void TApplication::ShowHintWindow() {
    if (!FHintControl) return;
    TPoint P;
    GetCursorPos(P);
    THintInfo Info;
    Info.HintControl = FHintControl;
    Info.CursorPos = FHintControl->ScreenToClient(P);
    Info.HintPos = TPoint(P.X, P.Y + 20);
    Info.HintStr = GetShortHint(FHintControl->Hint());
    Info.HintColor = FHintColor;
    if (FHintControl->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info)) != 0 || Info.HintStr.empty()) return;
    QPalette Palette = QToolTip::palette();
    const COLORREF C = ColorToRGB(Info.HintColor);
    Palette.setColor(QPalette::ToolTipBase, QColor(GetRValue(C), GetGValue(C), GetBValue(C)));
    Palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(Palette);
    QToolTip::showText(QPoint(Info.HintPos.X, Info.HintPos.Y), QString::fromStdString(Info.HintStr), nullptr,
                       QRect(), FHintHidePause);
}

// ---- Errors ----

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr P = std::current_exception();
    if (!P) return;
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
        std::rethrow_exception(P);
    } catch (const EAbort&) {
    } catch (const Exception& E) {
        Report(E);
    } catch (const std::exception& E) {
        Report(Exception(E.what()));
    } catch (...) {
        Report(Exception("Unknown exception"));
    }
}

void TApplication::ShowException(const Exception& E) {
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
    if (!FHandle || !IsWindow(FHandle)) FHandle = CreateWindowEx(0, "TApplication", FTitle, WS_POPUP, 0, 0, 0, 0, 0);
    return FHandle;
}

void TApplication::SetTitle(const std::string& Value) {
    FTitle = Value;
    if (FHandle && IsWindow(FHandle)) SetWindowText(FHandle, Value);
}

std::string TApplication::ExeName() const {
    std::error_code Ec;
    return std::filesystem::read_symlink("/proc/self/exe", Ec).string();
}

void TApplication::ActiveChanged(bool Active) {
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
    if (FMainForm && FMainForm->HandleAllocated()) ShowWindow(FMainForm->Handle(), SW_MINIMIZE);
    if (OnMinimize) OnMinimize(this);
}

void TApplication::Restore() {
    if (FMainForm && FMainForm->HandleAllocated()) ShowWindow(FMainForm->Handle(), SW_RESTORE);
    if (OnRestore) OnRestore(this);
}

void TApplication::BringToFront() {
    TCustomForm* F = Screen && Screen->ActiveForm() ? Screen->ActiveForm() : FMainForm;
    if (F && F->HandleAllocated()) {
        BringWindowToTop(F->Handle());
        SetActiveWindow(F->Handle());
    }
}
