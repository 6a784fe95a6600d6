// Message sending, posting and the default window procedure.
#include "platform/win/Window.h"

#include "platform/win/Cursors.h"
#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/MenuInternal.h"
#include "platform/win/ScreenArea.h"
#include "platform/win/WindowRecord.h"
#include "platform/win/WindowSurface.h"
#include "platform/win/WindowWidget.h"

#include "rtl/ThreadCheck.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPainter>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <map>

namespace WindowMessagesImpl {

// Carries messages to window procedures and supplies the answers a window falls back on.
// SendMessage runs the procedure at once, while PostMessage wraps the message in a Qt event that
// the main thread's event loop later hands to DispatchQueuedMessage, where the drop range, the
// get-message hooks and MessageQueueHook come before the window. Both paths end in
// DispatchWindowMessage, which keeps the window's record alive and stops exceptions from reaching
// the event loop. DefWindowProc answers what a procedure passes on, often by sending further
// messages, so a handler may find its window gone afterwards.
const QEvent::Type PostedMessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

class TPostedMessageEvent : public QEvent {
public:
    // The message is copied into the event, but a pointer inside WParam or LParam is not followed:
    // what it points to must live until delivery.
    TPostedMessageEvent(HWND AWnd, const TMessage& AMessage)
        : QEvent(PostedMessageEventType), Wnd(AWnd), Message(AMessage) {
        ThreadCheck::Handed(this);
    }
    // A message the queue drops undelivered is freed on the receiving thread too.
    ~TPostedMessageEvent() override { ThreadCheck::Received(this); }
    HWND Wnd;
    TMessage Message;
};

// Receives the posted messages from the event loop, in the order they were posted.
class TMessagePoster : public QObject {
protected:
    bool event(QEvent* Event) override {
        ThreadCheck::Received(Event);
        if (Event->type() != PostedMessageEventType)
            return QObject::event(Event);
        auto* Posted = static_cast<TPostedMessageEvent*>(Event);
        // The window may have been destroyed between posting and delivery. Its message is then
        // dropped, and the event still counts as handled.
        if (IsWindow(Posted->Wnd))
            DispatchQueuedMessage(Posted->Wnd, Posted->Message);
        return true;
    }
};

// Lives in the main thread, whichever thread posts first.
TMessagePoster& Poster() {
    // The static's initialiser runs once even when threads race to post first. The object is
    // created in the posting thread, and Qt lets an object be pushed to another thread only from
    // the one it lives in, so the move happens right here.
    static TMessagePoster* Instance = [] {
        auto* Poster = new TMessagePoster;
        Poster->moveToThread(QCoreApplication::instance()->thread());
        return Poster;
    }();
    return *Instance;
}

bool OnMainThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

std::string LowerAscii(std::string Text) {
    // Changes the bytes A to Z and no others, whatever the locale, so the bytes of multi-byte
    // characters pass through intact.
    for (char& C : Text)
        if (C >= 'A' && C <= 'Z')
            C = static_cast<char>(C - 'A' + 'a');
    return Text;
}

// Fills the area being erased with the window colour, through the DC the message brings (clipped
// to the region being painted) or a window DC.
void DefaultEraseBackground(HWND Wnd, TMessage& Message) {
    TRect Client;
    GetClientRect(Wnd, Client);
    const HDC Given = static_cast<HDC>(Message.WParam);
    // A DC that came with the message belongs to its sender, so only one obtained here is released
    // below.
    const HDC DC = Given ? Given : GetDC(Wnd);
    if (DC)
        FillRect(DC, Client, GetSysColorBrush(COLOR_WINDOW));
    if (!Given && DC)
        ReleaseDC(Wnd, DC);
    // A non-zero result tells the sender that the background has been erased.
    Message.Result = 1;
}

void DefaultWindowPosChanged(HWND Wnd, TMessage& Message) {
    const auto* Pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Pos || !Rec)
        return;
    if (!(Pos->flags & SWP_NOMOVE)) {
        // For a child this is the client corner in the parent's client coordinates: a window at
        // (10, 20) whose client area starts 2 pixels in reports (12, 22). A top-level window
        // reports its widget's geometry instead, which in Qt leaves out the desktop's frame.
        QPoint Origin = WindowClientOrigin(*Rec) + QPoint(Pos->x, Pos->y);
        if (!Rec->IsChild() && Rec->Widget)
            Origin = Rec->Widget->geometry().topLeft();
        // The casts to WORD keep the low 16 bits, so -5 travels as 0xFFFB and must be read back as
        // a signed value.
        SendMessage(Wnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(Origin.x()), static_cast<WORD>(Origin.y())));
    }
    // The WM_MOVE handler may have destroyed the window, so the handle is checked before Rec is
    // used again.
    if (!(Pos->flags & SWP_NOSIZE) && IsWindow(Wnd)) {
        const TSize Client = WindowClientSize(*Rec);
        const WPARAM Kind = IsIconic(Wnd)       ? SIZE_MINIMIZED
                            : IsZoomed(Wnd)     ? SIZE_MAXIMIZED
                            : IsFullScreen(Wnd) ? SIZE_FULLSCREEN
                                                : SIZE_RESTORED;
        SendMessage(Wnd, WM_SIZE, Kind, MAKELPARAM(static_cast<WORD>(Client.cx), static_cast<WORD>(Client.cy)));
    }
}

void DefaultHitTest(HWND Wnd, TMessage& Message) {
    const TPoint Screen(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    TPoint Client = Screen;
    TRect ClientRect, WindowRect;
    ScreenToClient(Wnd, Client);
    GetClientRect(Wnd, ClientRect);
    GetWindowRect(Wnd, WindowRect);
    // The client area is tested first because it lies inside the window rectangle. A point in the
    // window but outside the client area counts as border, and LParam holds screen coordinates
    // throughout.
    Message.Result = ClientRect.Contains(Client) ? HTCLIENT : WindowRect.Contains(Screen) ? HTBORDER : HTNOWHERE;
}

void DefaultSetCursor(HWND Wnd, TMessage& Message) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    // The parent is asked first, and its own default asks its parent in turn, so the outermost
    // window can decide the cursor before the inner ones. A non-zero answer ends the search.
    if (Rec && Rec->IsChild() && SendMessage(Rec->Parent, WM_SETCURSOR, Message.WParam, Message.LParam) != 0) {
        Message.Result = 1;
        return;
    }
    // WParam names the window under the mouse. A parent asked on behalf of its child does not
    // match and answers 0, which lets the child set the arrow itself. The hit code is read as
    // signed because some codes are negative.
    if (static_cast<HWND>(Message.WParam) == Wnd && static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(Message.LParam))) == HTCLIENT) {
        SetCursor(GetCursorForId(crArrow));
        Message.Result = 1;
        return;
    }
    Message.Result = 0;
}

// Alt+F4 closes the top-level window; Alt released alone, F10 and Alt with a letter that no one
// took open its menu bar (WM_SYSCOMMAND SC_KEYMENU, the letter in lParam).
void DefaultSystemKey(HWND Wnd, const TMessage& Message) {
    // Shared by all windows and kept between calls: true while Alt is down and no other system key
    // press has arrived here since.
    static bool AltAlone = false;
    const HWND Top = GetAncestorTopLevel(Wnd);
    const bool Repeat = (Message.LParam & (1 << 30)) != 0;
    if (Message.Msg == WM_SYSKEYDOWN) {
        // Auto-repeat of a held Alt keeps the flag as it was, and another key clears it. Alt down,
        // F down, Alt up gives true, false, and then no menu on release.
        AltAlone = Message.WParam == VK_MENU && (!Repeat || AltAlone);
        if (Message.WParam == VK_F4 && Top) SendMessage(Top, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (Message.Msg == WM_SYSKEYUP) {
        const bool Alone = (Message.WParam == VK_MENU && AltAlone) || Message.WParam == VK_F10;
        AltAlone = false;
        if (Alone && Top) SendMessage(Top, WM_SYSCOMMAND, SC_KEYMENU, 0);
    } else if (Top && Message.WParam != VK_SPACE) {
        // This is WM_SYSCHAR, where WParam is a character. Alt+Space is left out and opens no menu
        // bar.
        SendMessage(Top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(Message.WParam));
    }
}

void DefaultSysCommand(HWND Wnd, TMessage& Message) {
    // The low four bits are not part of the command: 0xF063 is treated as 0xF060.
    switch (Message.WParam & 0xFFF0) {
    // Only a top-level window has a menu bar; a child asked (a form offers the key menu to its
    // controls first) leaves it to its window.
    case SC_KEYMENU:
        if (GetAncestorTopLevel(Wnd) == Wnd) TrackMenuBar(Wnd, static_cast<UINT>(Message.LParam));
        break;
    // Sends WM_CLOSE instead of destroying the window, so its procedure can still refuse.
    case SC_CLOSE: SendMessage(Wnd, WM_CLOSE); break;
    case SC_MINIMIZE: ShowWindow(Wnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(Wnd, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(Wnd, SW_RESTORE); break;
    default: break;
    }
    Message.Result = 0;
}

} // namespace WindowMessagesImpl

// Replaceable. With an empty handler, exceptions caught during dispatch are swallowed without a
// report.
TApplicationExceptionHandler ApplicationExceptionHandler = [](const std::exception& E) {
    std::fprintf(stderr, "Exception: %s\n", E.what());
};

// Sees messages taken from the queue, not those sent directly with SendMessage.
TMessageQueueHook MessageQueueHook;

// Rethrows the exception being handled to find its type, so it must be called from inside a catch
// block; elsewhere the bare throw would end the program. What the handler itself throws passes on
// to the caller.
void HandleDispatchException() {
    try {
        throw;
    } catch (const std::exception& E) {
        if (ApplicationExceptionHandler)
            ApplicationExceptionHandler(E);
    } catch (...) {
        if (ApplicationExceptionHandler)
            ApplicationExceptionHandler(std::runtime_error("Unknown exception"));
    }
}

void DispatchWindowMessage(HWND Wnd, TMessage& Message) {
    std::shared_ptr<TWindowRecord> Rec = LockWindowRecord(Wnd);
    if (!Rec) {
        Message.Result = 0;
        return;
    }
    // A second reference to the running procedure: SubclassWindow may replace Rec->Proc during the
    // call, which would otherwise destroy the function being executed.
    std::shared_ptr<TWndProc> Proc = Rec->Proc;
    try {
        (*Proc)(Message);
    } catch (...) {
        // The report itself must not throw out of the event loop either.
        try {
            HandleDispatchException();
        } catch (...) {
            std::fputs("Exception in the exception handler\n", stderr);
        }
    }
}

namespace WindowMessagesImpl {

// The range RemovePendingMessages is dropping (First > Last: none).
UINT DropFirst = 1, DropLast = 0;

// The icon as a window shows it in its title bar and task list: drawn at 32 x 32.
QIcon IconOf(HICON Icon) {
    constexpr int Size = 32;
    QImage Image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    // Pixels the icon does not cover must stay transparent, and a new QImage starts with undefined
    // contents.
    Image.fill(Qt::transparent);
    const HDC DC = CreateImageDC(&Image, TPoint(0, 0));
    DrawIconEx(DC, 0, 0, Icon, Size, Size, 0, 0, DI_NORMAL);
    DeleteDC(DC);
    return QIcon(QPixmap::fromImage(Image));
}

}  // namespace WindowMessagesImpl

// Empties the queue by running it: while the range is set, DispatchQueuedMessage swallows the
// messages from First to Last, both included. Messages outside the range are delivered as usual,
// so window code can run before this returns. The old range is put back for an enclosing call.
void RemovePendingMessages(UINT First, UINT Last) {
    using namespace WindowMessagesImpl;
    const UINT OldFirst = DropFirst, OldLast = DropLast;
    DropFirst = First;
    DropLast = Last;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    DropFirst = OldFirst;
    DropLast = OldLast;
}

bool DispatchQueuedMessage(HWND Wnd, TMessage& Message) {
    using namespace WindowMessagesImpl;
    // Tested before the hooks run, so a dropped message is seen by none of them.
    if (Message.Msg >= DropFirst && Message.Msg <= DropLast)
        return true;
    if (MenuImpl::AnyGetMessageHook()) {
        MSG Msg{Wnd, Message.Msg, Message.WParam, Message.LParam, {}};
        GetCursorPos(Msg.pt);
        MenuImpl::RunGetMessageHooks(Msg);
        // The hooks may rewrite the message and even its target, so both are taken back from Msg
        // before going on.
        Wnd = Msg.hwnd;
        Message = TMessage{Msg.message, Msg.wParam, Msg.lParam, 0};
    }
    if (MessageQueueHook) {
        bool Handled = false;
        try {
            Handled = MessageQueueHook(Wnd, Message);
        } catch (...) {
            try {
                HandleDispatchException();
            } catch (...) {
                std::fputs("Exception in the exception handler\n", stderr);
            }
            // A hook that threw counts as having handled the message, so the window does not get
            // it.
            Handled = true;
        }
        if (Handled)
            return true;
    }
    DispatchWindowMessage(Wnd, Message);
    return false;
}

// Returns once the procedure has finished. A dead handle gives 0, as does a procedure that throws
// before setting a result.
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage Message{Msg, WParam, LParam, 0};
    DispatchWindowMessage(Wnd, Message);
    return Message.Result;
}

// Works on the caller's own record, so changes the procedure makes to its fields are visible
// afterwards.
void SendMessageRecord(HWND Wnd, TMessage& Message) {
    Message.Result = 0;
    DispatchWindowMessage(Wnd, Message);
}

BOOL PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    using namespace WindowMessagesImpl;
    if (!QCoreApplication::instance())
        return 0;
    // Other threads cannot look into the registry; delivery checks the handle anyway.
    if (OnMainThread() && !IsWindow(Wnd))
        return 0;
    // Qt takes ownership of the event. The return value 1 means queued, not delivered.
    QCoreApplication::postEvent(&Poster(), new TPostedMessageEvent(Wnd, TMessage{Msg, WParam, LParam, 0}));
    return 1;
}

// Gives the same number for the same name, ignoring ASCII case.
UINT RegisterWindowMessage(const std::string& Name) {
    if (Name.empty())
        return 0;
    static std::map<std::string, UINT> Registered;
    const std::string Key = WindowMessagesImpl::LowerAscii(Name);
    auto It = Registered.find(Key);
    if (It != Registered.end())
        return It->second;
    // Names are not removed, so the map's size yields the next unused number: the first name gets
    // RegisteredMessageFirst, the third gets two more. Past 0xFFFF the call fails with 0.
    const UINT Id = RegisteredMessageFirst + static_cast<UINT>(Registered.size());
    if (Id > 0xFFFF)
        return 0;
    Registered.emplace(Key, Id);
    return Id;
}

// Sends to the direct children, from a copy of the list, since a handler may destroy or reorder
// siblings. The result is cleared before each child so that one child's answer is not taken for
// the next one's.
LRESULT BroadcastToChildren(HWND Parent, TMessage& Message, bool StopOnResult) {
    for (HWND Child : GetChildWindows(Parent)) {
        if (!IsWindow(Child))
            continue;
        Message.Result = 0;
        DispatchWindowMessage(Child, Message);
        if (StopOnResult && Message.Result != 0)
            return Message.Result;
    }
    Message.Result = 0;
    return 0;
}

void DefWindowProc(HWND Wnd, TMessage& Message) {
    using namespace WindowMessagesImpl;
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    Message.Result = 0;
    if (!Rec)
        return;
    switch (Message.Msg) {
    case WM_NCCREATE:
        // Zero here would make CreateWindowEx give up and destroy the new window.
        Message.Result = 1;
        break;
    case WM_CLOSE:
        DestroyWindow(Wnd);
        break;
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        BeginPaint(Wnd, Paint);
        EndPaint(Wnd, Paint);
        break;
    }
    case WM_ERASEBKGND:
        DefaultEraseBackground(Wnd, Message);
        break;
    case WM_SETCURSOR:
        DefaultSetCursor(Wnd, Message);
        break;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        // Passed up one level at a time: a parent that also leaves it to the default forwards it
        // again, until a top-level window ends the climb.
        if (Rec->IsChild())
            Message.Result = SendMessage(Rec->Parent, Message.Msg, Message.WParam, Message.LParam);
        break;
    case WM_RBUTTONUP: {
        // The button message carries client coordinates, while WM_CONTEXTMENU is sent with screen
        // coordinates.
        TPoint Screen(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        ClientToScreen(Wnd, Screen);
        SendMessage(Wnd, WM_CONTEXTMENU, Wnd, MAKELPARAM(static_cast<WORD>(Screen.X), static_cast<WORD>(Screen.Y)));
        break;
    }
    case WM_WINDOWPOSCHANGED:
        DefaultWindowPosChanged(Wnd, Message);
        break;
    case WM_NCHITTEST:
        DefaultHitTest(Wnd, Message);
        break;
    case WM_NCCALCSIZE:
        // LParam points to the window rectangle, which is shrunk in place to the client area:
        // margins of 2 turn (0, 0, 100, 50) into (2, 2, 98, 48).
        if (auto* R = reinterpret_cast<TRect*>(Message.LParam)) {
            const QMargins M = DefaultNonClientMargins(*Rec);
            *R = TRect(R->Left + M.left(), R->Top + M.top(), R->Right - M.right(), R->Bottom - M.bottom());
        }
        break;
    case WM_NCPAINT:
        // Once the frame was drawn through a window DC, it is kept in the window's frame image.
        if (!Rec->Frame.isNull()) {
            QPainter Painter(&Rec->Frame);
            PaintDefaultNonClient(*Rec, Painter);
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(Message.WParam) != WA_INACTIVE) {
            const HWND Focus = GetFocus();
            // Focus already on the window or somewhere below it is left alone.
            if (Focus != Wnd && !IsChild(Wnd, Focus))
                SetFocus(Wnd);
        }
        break;
    case WM_SETTEXT:
        Rec->Text = Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "";
        if (!Rec->IsChild() && Rec->Widget)
            Rec->Widget->setWindowTitle(QString::fromStdString(Rec->Text));
        Message.Result = 1;
        break;
    case WM_SETICON:
        if (!Rec->IsChild() && Rec->Widget)
            Rec->Widget->setWindowIcon(
                Message.LParam ? WindowMessagesImpl::IconOf(static_cast<HICON>(Message.LParam)) : QIcon());
        break;
    case WM_GETTEXT:
        if (Message.WParam > 0 && Message.LParam) {
            // WParam is the buffer's size including the terminator. For the text Hello and a size
            // of 4, three characters and a zero are written and the result is 3.
            const size_t Count = std::min<size_t>(Message.WParam - 1, Rec->Text.size());
            auto* Buffer = reinterpret_cast<char*>(Message.LParam);
            std::memcpy(Buffer, Rec->Text.data(), Count);
            Buffer[Count] = '\0';
            Message.Result = static_cast<LRESULT>(Count);
        }
        break;
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(Rec->Text.size());
        break;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        DefaultSystemKey(Wnd, Message);
        break;
    case WM_SYSCOMMAND:
        DefaultSysCommand(Wnd, Message);
        break;
    case WM_SETREDRAW:
        SetWindowRedraw(Wnd, Message.WParam != 0);
        break;
    default:
        break;
    }
}
