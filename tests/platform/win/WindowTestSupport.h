// Helpers for the window layer's tests: a window whose procedure records what it receives and
// can answer or act on chosen messages, and an event loop pump with a generous bound.
#pragma once

#include "platform/win/Window.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// Runs the event loop until Done() holds; gives up after a bound far above any real need.
template <typename TCondition>
bool PumpUntil(TCondition Done) {
    for (int I = 0; I < 2000 && !Done(); ++I) {
        QEventLoop Loop;
        QTimer::singleShot(5, &Loop, &QEventLoop::quit);
        Loop.exec();
    }
    return Done();
}

// Runs what is queued now (posted events and paint requests), without waiting.
inline void PumpPending() {
    for (int I = 0; I < 5; ++I)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct TRecordedMessage {
    HWND Wnd;
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
};

// Collects the messages of the windows made with it; Handlers take chosen messages instead of
// the default processing.
class TMessageLog {
public:
    std::vector<TRecordedMessage> Messages;
    std::map<UINT, std::function<void(HWND, TMessage&)>> Handlers;

    TWndProc ProcFor(HWND& Wnd) {
        return [this, &Wnd](TMessage& Message) {
            Messages.push_back({Wnd, Message.Msg, Message.WParam, Message.LParam});
            auto It = Handlers.find(Message.Msg);
            if (It != Handlers.end())
                It->second(Wnd, Message);
            else
                DefWindowProc(Wnd, Message);
        };
    }

    std::vector<TRecordedMessage> Only(UINT Msg) const {
        std::vector<TRecordedMessage> Result;
        for (const TRecordedMessage& M : Messages)
            if (M.Msg == Msg)
                Result.push_back(M);
        return Result;
    }
    std::vector<UINT> Ids(HWND Wnd) const {
        std::vector<UINT> Result;
        for (const TRecordedMessage& M : Messages)
            if (M.Wnd == Wnd)
                Result.push_back(M.Msg);
        return Result;
    }
};

// A window with its procedure on Log. Handles live in the fixture so the procedure can name its
// own window.
struct TTestWindow {
    HWND Handle = 0;

    TTestWindow(TMessageLog& Log, DWORD Style, HWND Parent, int32_t X, int32_t Y, int32_t W, int32_t H,
                DWORD ExStyle = 0, UINT ClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW) {
        TCreateWindowParams Params;
        Params.ClassName = "TTestWindow";
        Params.Style = Style;
        Params.ExStyle = ExStyle;
        Params.X = X;
        Params.Y = Y;
        Params.Width = W;
        Params.Height = H;
        Params.Parent = Parent;
        Params.ClassStyle = ClassStyle;
        Proc = std::make_unique<HWND>(0);
        Params.WndProc = Log.ProcFor(*Proc);
        Params.HandleCreated = [this](HWND Wnd) { *Proc = Wnd; };
        Handle = CreateWindowEx(Params);
    }
    ~TTestWindow() {
        if (IsWindow(Handle))
            DestroyWindow(Handle);
    }
    TTestWindow(const TTestWindow&) = delete;
    TTestWindow& operator=(const TTestWindow&) = delete;
    operator HWND() const { return Handle; }

private:
    std::unique_ptr<HWND> Proc;
};
