// The menu loop: drop-down windows, selection, mouse and keyboard navigation, mnemonics, and the
// notices to the owner window. While it runs it takes every mouse and key message from the queue
// (through MessageQueueHook) and holds the mouse capture, which it gives back when it ends.
#include "platform/win/MenuInternal.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "platform/win/WindowRecord.h"
#include "platform/win/WindowSurface.h"
#include "rtl/ThreadCheck.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace MenuImpl {

// A drop-down window and the menu it shows (0 while it is put away). Wnd is 0 once the window
// is gone.
struct TDropDownWindow {
    HWND Wnd = 0;
    HMENU Menu = 0;
};

struct TLevel {
    HMENU Menu = 0;
    HWND Window = 0;
    bool Bar = false;
    int32_t Selected = -1;
    // The drop-down window of the level (none for a menu bar).
    std::shared_ptr<TDropDownWindow> DropDown;
};

TRect ScreenArea(TPoint P) {
    QScreen* S = QGuiApplication::screenAt(QPoint(P.X, P.Y));
    if (!S) S = QGuiApplication::primaryScreen();
    if (!S) return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const QRect G = S->availableGeometry();
    return {G.left(), G.top(), G.right() + 1, G.bottom() + 1};
}

class TMenuTracker;
TMenuTracker* ActiveTracker = nullptr;

class TMenuTracker {
public:
    TMenuTracker(HWND AOwner, UINT AFlags, bool ABarMode) : Owner(AOwner), Flags(AFlags), BarMode(ABarMode) {}

    HWND Owner;
    UINT Flags;
    bool BarMode;
    std::vector<TLevel> Levels;

    // Runs the loop until End; returns the chosen command (0 for none).
    UINT Run();
    void End(UINT Command) {
        Chosen = Command;
        Running = false;
        if (Loop) Loop->quit();
    }
    bool Running = true;

    // Takes a message of the loop's input: the filter hooks, then the navigation. False for
    // messages that are not mouse or key input.
    bool Filter(HWND Wnd, TMessage& Message);

    int32_t SelectedIn(HMENU Menu) const {
        for (const TLevel& L : Levels)
            if (L.Menu == Menu) return L.Selected;
        return -1;
    }
    bool Owns(HWND Wnd) const {
        return std::any_of(Levels.begin(), Levels.end(), [Wnd](const TLevel& L) { return L.Window == Wnd; });
    }
    void CaptureLost() {
        if (!Closing) End(0);
    }

    void Notify(UINT Msg, WPARAM WParam, LPARAM LParam);
    void Select(size_t Level, int32_t Index, bool ByMouse);
    bool OpenSubMenu(size_t Level, bool SelectFirst);
    void CloseLevelsFrom(size_t Level);
    // Keyboard or mnemonic choice of an item: opens what it opens, else chooses it.
    void Execute(size_t Level, int32_t Index);
    void SwitchBarItem(int32_t Index, bool SelectFirst);

private:
    void HandleMouse(const MSG& Msg);
    void HandleKey(const MSG& Msg);
    void HandleChar(size_t Level, char32_t Char);
    std::pair<int32_t, int32_t> HitTest(TPoint Screen) const;
    int32_t Step(size_t Level, int32_t From, int32_t Delta) const;
    // Paints the items again that changed their look, in one go.
    void RepaintItems(size_t Level, std::initializer_list<int32_t> Indexes);

    UINT Chosen = 0;
    QEventLoop* Loop = nullptr;
    bool Closing = false;
};

TMenuEntry* EntryAt(HMENU Menu, int32_t Index) {
    TMenuRecord* Rec = FindMenu(Menu);
    if (!Rec || Index < 0 || Index >= static_cast<int32_t>(Rec->Items.size())) return nullptr;
    return &Rec->Items[static_cast<size_t>(Index)];
}

// ---- Drop-down windows ----

void MenuWindowDefault(HWND Wnd, TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        Message.Result = 1;
        break;
    case WM_CAPTURECHANGED:
        MenuCaptureLost();
        break;
    default:
        DefWindowProc(Wnd, Message);
    }
}

void DropDownProc(const TDropDownWindow& DropDown, TMessage& Message) {
    if (Message.Msg == WM_PAINT && DropDown.Menu)
        PaintMenuWindow(DropDown.Wnd, DropDown.Menu, TrackedSelection(DropDown.Menu),
                        ActiveTracker ? ActiveTracker->Owner : 0, false);
    else
        MenuWindowDefault(DropDown.Wnd, Message);
}

// Closed drop-downs are hidden and kept to show later ones of the same size, surface and all:
// making a window and its surface (or giving one a new size) costs more than painting it. The
// last few put away are kept, the latest last.
constexpr size_t SpareDropDownCount = 4;
std::vector<std::shared_ptr<TDropDownWindow>>& SpareDropDowns() {
    static std::vector<std::shared_ptr<TDropDownWindow>> Spares;
    return Spares;
}

// Takes the latest spare drop-down of the given size out of the spares (none when there is none).
std::shared_ptr<TDropDownWindow> TakeSpareDropDown(const TSize& Size) {
    std::vector<std::shared_ptr<TDropDownWindow>>& Spares = SpareDropDowns();
    for (auto It = Spares.rbegin(); It != Spares.rend(); ++It) {
        TRect Bounds;
        if (!GetWindowRect((*It)->Wnd, Bounds) || Bounds.Width() != Size.cx || Bounds.Height() != Size.cy) continue;
        std::shared_ptr<TDropDownWindow> Found = std::move(*It);
        Spares.erase(std::next(It).base());
        return Found;
    }
    return nullptr;
}

std::shared_ptr<TDropDownWindow> NewDropDownWindow(const TPoint& At, const TSize& Size) {
    auto DropDown = std::make_shared<TDropDownWindow>();
    TCreateWindowParams Params;
    Params.ClassName = "#32768";
    Params.Style = WS_POPUP;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.X = At.X;
    Params.Y = At.Y;
    Params.Width = Size.cx;
    Params.Height = Size.cy;
    Params.ClassStyle = CS_DBLCLKS;
    Params.HandleCreated = [DropDown](HWND Wnd) { DropDown->Wnd = Wnd; };
    Params.WndProc = [DropDown](TMessage& Message) {
        DropDownProc(*DropDown, Message);
        if (Message.Msg == WM_NCDESTROY) DropDown->Wnd = 0;
    };
    CreateWindowEx(Params);
    // A drop-down stands where it is put, over everything, and never takes the activation from
    // the owner's window: no window manager places, frames or activates it.
    if (QWidget* Widget = GetWindowWidget(DropDown->Wnd))
        Widget->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint);
    return DropDown;
}

// Shows Menu's drop-down at its laid-out size: at At (aligned by TPM_ flags), kept on the
// screen; when it would not fit below or right of Avoid, it goes above or left of it.
std::shared_ptr<TDropDownWindow> ShowDropDown(HMENU Menu, HWND Owner, TPoint At, UINT Align, const TRect* Avoid,
                                              bool Beside) {
    const TSize Size = LayoutDropDown(Menu, Owner);
    if (Align & TPM_RIGHTALIGN)
        At.X -= Size.cx;
    else if (Align & TPM_CENTERALIGN)
        At.X -= Size.cx / 2;
    const TRect Area = ScreenArea(At);
    if (At.X + Size.cx > Area.Right) At.X = (Avoid && Beside) ? Avoid->Left - Size.cx : Area.Right - Size.cx;
    if (At.Y + Size.cy > Area.Bottom) At.Y = (Avoid && !Beside) ? Avoid->Top - Size.cy : Area.Bottom - Size.cy;
    At.X = std::max(At.X, Area.Left);
    At.Y = std::max(At.Y, Area.Top);

    std::shared_ptr<TDropDownWindow> DropDown = TakeSpareDropDown(Size);
    if (DropDown)
        SetWindowPos(DropDown->Wnd, HWND_TOP, At.X, At.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    else
        DropDown = NewDropDownWindow(At, Size);
    DropDown->Menu = Menu;
    if (TMenuRecord* Rec = FindMenu(Menu)) Rec->Window = DropDown->Wnd;
    // Shown, the whole window is invalid: nothing of a menu shown before remains.
    ShowWindow(DropDown->Wnd, SW_SHOWNA);
    // The hidden spares lie above it in the Z-order, where they cover nothing: a walk down the
    // windows meets the shown drop-downs after the hidden ones.
    for (const std::shared_ptr<TDropDownWindow>& Spare : SpareDropDowns()) SetWindowZOrder(Spare->Wnd, HWND_TOP);
    UpdateWindow(DropDown->Wnd);
    return DropDown;
}

// Hides a closed drop-down and keeps it with the spares (the oldest one goes when there are too
// many).
void PutAwayDropDown(const std::shared_ptr<TDropDownWindow>& DropDown) {
    DropDown->Menu = 0;
    if (!IsWindow(DropDown->Wnd)) return;
    ShowWindow(DropDown->Wnd, SW_HIDE);
    if (MouseWindow() == DropDown->Wnd) SetMouseWindow(0);
    std::vector<std::shared_ptr<TDropDownWindow>>& Spares = SpareDropDowns();
    Spares.push_back(DropDown);
    if (Spares.size() <= SpareDropDownCount) return;
    const std::shared_ptr<TDropDownWindow> Oldest = Spares.front();
    Spares.erase(Spares.begin());
    DestroyWindow(Oldest->Wnd);
}

// ---- The tracker ----

// Sends a notice to the owner; the selection notices pass the filter hooks first, so that a
// hook sees what is selected and when the menu closes.
void TMenuTracker::Notify(UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Flags & TPM_NONOTIFY) return;
    if (Msg == WM_MENUSELECT) {
        MSG Record{Owner, Msg, WParam, LParam, {}};
        GetCursorPos(Record.pt);
        RunMessageFilterHooks(Record);
    }
    SendMessage(Owner, Msg, WParam, LParam);
}

void TMenuTracker::RepaintItems(size_t Level, std::initializer_list<int32_t> Indexes) {
    const TMenuRecord* Rec = FindMenu(Levels[Level].Menu);
    if (!Rec) return;
    for (int32_t Index : Indexes)
        if (Index >= 0 && Index < static_cast<int32_t>(Rec->ItemRects.size()))
            InvalidateRect(Levels[Level].Window, &Rec->ItemRects[static_cast<size_t>(Index)], 0);
    UpdateWindow(Levels[Level].Window);
}

void TMenuTracker::Select(size_t Level, int32_t Index, bool ByMouse) {
    CloseLevelsFrom(Level + 1);
    const int32_t Old = Levels[Level].Selected;
    if (Old == Index) return;
    Levels[Level].Selected = Index;
    RepaintItems(Level, {Old, Index});
    const TMenuEntry* E = EntryAt(Levels[Level].Menu, Index);
    if (!E) return;
    UINT State = MF_HILITE | (E->SubMenu ? MF_POPUP : 0) | (ByMouse ? MF_MOUSESELECT : 0);
    if (!E->IsEnabled()) State |= MF_GRAYED | MF_DISABLED;
    if (E->State & MFS_CHECKED) State |= MF_CHECKED;
    if (E->Type & MFT_OWNERDRAW) State |= MF_OWNERDRAW;
    if (E->IsSeparator()) State |= MF_SEPARATOR;
    const UINT Item = E->SubMenu ? static_cast<UINT>(Index) : E->Id;
    Notify(WM_MENUSELECT, (Item & 0xFFFF) | (static_cast<WPARAM>(State) << 16), static_cast<LPARAM>(Levels[Level].Menu));
}

int32_t TMenuTracker::Step(size_t Level, int32_t From, int32_t Delta) const {
    const TMenuRecord* Rec = FindMenu(Levels[Level].Menu);
    if (!Rec || Rec->Items.empty()) return -1;
    const int32_t Count = static_cast<int32_t>(Rec->Items.size());
    int32_t I = From < 0 ? (Delta > 0 ? -1 : Count) : From;
    for (int32_t N = 0; N < Count; ++N) {
        I = (I + Delta + Count) % Count;
        if (Rec->Items[static_cast<size_t>(I)].Selectable()) return I;
    }
    return -1;
}

bool TMenuTracker::OpenSubMenu(size_t Level, bool SelectFirst) {
    const int32_t Index = Levels[Level].Selected;
    const TMenuEntry* E = EntryAt(Levels[Level].Menu, Index);
    if (!E || !E->SubMenu || !E->IsEnabled()) return false;
    const HMENU Sub = E->SubMenu;
    if (Levels.size() > Level + 1 && Levels[Level + 1].Menu == Sub) {
        if (SelectFirst && Levels[Level + 1].Selected < 0) Select(Level + 1, Step(Level + 1, -1, 1), false);
        return true;
    }
    CloseLevelsFrom(Level + 1);
    Notify(WM_INITMENUPOPUP, Sub, MAKELPARAM(static_cast<WORD>(Index), 0));
    if (!Running || GetMenuItemCount(Sub) <= 0) return false;
    TRect Item;
    if (!GetMenuItemRect(0, Levels[Level].Menu, static_cast<UINT>(Index), Item)) return false;
    TRect Frame;
    GetWindowRect(Levels[Level].Window, Frame);
    const bool Bar = Levels[Level].Bar;
    const TPoint At = Bar ? TPoint(Item.Left, Item.Bottom) : TPoint(Frame.Right - DropDownFrame, Item.Top - DropDownFrame);
    const TRect Avoid = Bar ? Item : TRect(Frame.Left + DropDownFrame, Item.Top, Frame.Right, Item.Bottom);
    std::shared_ptr<TDropDownWindow> DropDown = ShowDropDown(Sub, Owner, At, TPM_LEFTALIGN, &Avoid, !Bar);
    const HWND Wnd = DropDown->Wnd;
    Levels.push_back({Sub, Wnd, false, -1, std::move(DropDown)});
    if (SelectFirst) Select(Levels.size() - 1, Step(Levels.size() - 1, -1, 1), false);
    return true;
}

void TMenuTracker::CloseLevelsFrom(size_t Level) {
    while (Levels.size() > Level && Levels.size() > (BarMode ? 1u : 0u)) {
        const TLevel L = Levels.back();
        Levels.pop_back();
        if (TMenuRecord* Rec = FindMenu(L.Menu)) Rec->Window = 0;
        if (L.DropDown) PutAwayDropDown(L.DropDown);
    }
}

void TMenuTracker::Execute(size_t Level, int32_t Index) {
    const TMenuEntry* Found = EntryAt(Levels[Level].Menu, Index);
    if (!Found || Found->IsSeparator()) return;
    // A copy: the owner may change the menu while it hears of the selection.
    const TMenuEntry E = *Found;
    Select(Level, Index, false);
    if (E.SubMenu) {
        OpenSubMenu(Level, true);
        return;
    }
    if (E.IsEnabled()) End(E.Id);
}

void TMenuTracker::SwitchBarItem(int32_t Index, bool SelectFirst) {
    if (Index < 0) return;
    const bool WasOpen = Levels.size() > 1;
    Select(0, Index, !SelectFirst);
    if (WasOpen || SelectFirst) OpenSubMenu(0, SelectFirst);
}

std::pair<int32_t, int32_t> TMenuTracker::HitTest(TPoint Screen) const {
    for (size_t L = Levels.size(); L-- > 0;) {
        TRect Frame;
        if (!GetWindowRect(Levels[L].Window, Frame) || !Frame.Contains(Screen)) continue;
        const TMenuRecord* Rec = FindMenu(Levels[L].Menu);
        TPoint Client = Screen;
        ScreenToClient(Levels[L].Window, Client);
        if (Rec)
            for (size_t I = 0; I < Rec->ItemRects.size(); ++I)
                if (Rec->ItemRects[I].Contains(Client)) return {static_cast<int32_t>(L), static_cast<int32_t>(I)};
        return {static_cast<int32_t>(L), -1};
    }
    return {-1, -1};
}

void TMenuTracker::HandleMouse(const MSG& Msg) {
    TPoint P(GET_X_LPARAM(Msg.lParam), GET_Y_LPARAM(Msg.lParam));
    if (Msg.message != WM_MOUSEWHEEL) ClientToScreen(Msg.hwnd, P);
    const auto [LevelIndex, Index] = HitTest(P);
    const bool Outside = LevelIndex < 0;
    const size_t Level = Outside ? 0 : static_cast<size_t>(LevelIndex);
    // A copy: the owner may change the menu while it hears of the selection.
    const TMenuEntry* Found = Outside ? nullptr : EntryAt(Levels[Level].Menu, Index);
    const std::optional<TMenuEntry> Entry = Found ? std::optional<TMenuEntry>(*Found) : std::nullopt;
    const TMenuEntry* E = Entry ? &*Entry : nullptr;
    const bool OnBar = !Outside && Levels[Level].Bar;
    switch (Msg.message) {
    case WM_MOUSEMOVE:
        if (!E || E->IsSeparator() || Levels[Level].Selected == Index) return;
        if (OnBar) {
            if (Levels.size() > 1) SwitchBarItem(Index, false);
            return;
        }
        Select(Level, Index, true);
        if (E->SubMenu) OpenSubMenu(Level, false);
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (Outside || (OnBar && (Index < 0 || (Index == Levels[0].Selected && Levels.size() > 1)))) {
            End(0);
            return;
        }
        if (OnBar) {
            Select(0, Index, true);
            OpenSubMenu(0, false);
        } else if (E && E->SubMenu) {
            Select(Level, Index, true);
            OpenSubMenu(Level, false);
        }
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (Msg.message == WM_RBUTTONUP && !(Flags & TPM_RIGHTBUTTON)) return;
        if (!E || E->IsSeparator() || !E->IsEnabled() || Levels[Level].Selected != Index) return;
        if (E->SubMenu)
            OpenSubMenu(Level, false);
        else
            End(E->Id);
        return;
    default:
        return;
    }
}

void TMenuTracker::HandleChar(size_t Level, char32_t Char) {
    if (Char == 0 || Char > 0x7F) return;
    const char Wanted = static_cast<char>(std::toupper(static_cast<int>(Char)));
    const TMenuRecord* Rec = FindMenu(Levels[Level].Menu);
    if (!Rec) return;
    std::vector<int32_t> Matches;
    for (size_t I = 0; I < Rec->Items.size(); ++I)
        if (MenuMnemonic(Rec->Items[I].Text) == Wanted) Matches.push_back(static_cast<int32_t>(I));
    if (Matches.size() == 1) {
        Execute(Level, Matches[0]);
        return;
    }
    if (Matches.size() > 1) {
        const int32_t Current = Levels[Level].Selected;
        auto Next = std::find_if(Matches.begin(), Matches.end(), [Current](int32_t I) { return I > Current; });
        Select(Level, Next == Matches.end() ? Matches.front() : *Next, false);
        return;
    }
    // No caption has it: the owner may know (owner-drawn items without text).
    const UINT Popup = Levels[Level].Bar ? 0 : MF_POPUP;
    const LRESULT Answer = SendMessage(Owner, WM_MENUCHAR, (Char & 0xFFFF) | (static_cast<WPARAM>(Popup) << 16),
                                       static_cast<LPARAM>(Levels[Level].Menu));
    const int32_t Index = LOWORD(static_cast<uintptr_t>(Answer));
    switch (HIWORD(static_cast<uintptr_t>(Answer))) {
    case MNC_CLOSE: End(0); break;
    case MNC_EXECUTE: Execute(Level, Index); break;
    case MNC_SELECT: Select(Level, Index, false); break;
    default: break;
    }
}

void TMenuTracker::HandleKey(const MSG& Msg) {
    const size_t Deepest = Levels.size() - 1;
    if (Msg.message == WM_CHAR || Msg.message == WM_SYSCHAR) {
        HandleChar(Deepest, static_cast<char32_t>(Msg.wParam));
        return;
    }
    if (Msg.message != WM_KEYDOWN && Msg.message != WM_SYSKEYDOWN) return;
    const TLevel& Top = Levels[Deepest];
    const TMenuEntry* Selected = EntryAt(Top.Menu, Top.Selected);
    switch (Msg.wParam) {
    case VK_ESCAPE:
        if (Deepest == 0)
            End(0);
        else
            CloseLevelsFrom(Deepest);
        return;
    case VK_MENU:
    case VK_F10:
        End(0);
        return;
    case VK_UP:
    case VK_DOWN:
        if (Top.Bar)
            OpenSubMenu(0, true);
        else
            Select(Deepest, Step(Deepest, Top.Selected, Msg.wParam == VK_DOWN ? 1 : -1), false);
        return;
    case VK_RIGHT:
        if (Top.Bar)
            Select(0, Step(0, Top.Selected, 1), false);
        else if (Selected && Selected->SubMenu)
            OpenSubMenu(Deepest, true);
        else if (BarMode)
            SwitchBarItem(Step(0, Levels[0].Selected, 1), true);
        return;
    case VK_LEFT:
        if (Top.Bar)
            Select(0, Step(0, Top.Selected, -1), false);
        else if (Deepest > (BarMode ? 1u : 0u))
            CloseLevelsFrom(Deepest);
        else if (BarMode)
            SwitchBarItem(Step(0, Levels[0].Selected, -1), true);
        return;
    case VK_RETURN:
        Execute(Deepest, Top.Selected);
        return;
    default:
        // Letters and digits are mnemonics (their key messages bring no character while the
        // menu loop takes them).
        if ((Msg.wParam >= 'A' && Msg.wParam <= 'Z') || (Msg.wParam >= '0' && Msg.wParam <= '9'))
            HandleChar(Deepest, static_cast<char32_t>(Msg.wParam));
        return;
    }
}

bool IsMenuInput(UINT Msg) {
    return (Msg >= WM_KEYFIRST && Msg <= WM_KEYLAST) || (Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST);
}

bool TMenuTracker::Filter(HWND Wnd, TMessage& Message) {
    if (!IsMenuInput(Message.Msg)) return false;
    MSG Msg{Wnd, Message.Msg, Message.WParam, Message.LParam, {}};
    GetCursorPos(Msg.pt);
    if (RunMessageFilterHooks(Msg) || !Running) return true;
    if (Msg.message >= WM_MOUSEFIRST && Msg.message <= WM_MOUSELAST)
        HandleMouse(Msg);
    else
        HandleKey(Msg);
    return true;
}

// Keys that Qt gives straight to a widget of a standard control (past the message queue) go
// to the loop as well, as key messages of the focus window.
class TMenuKeyFilter : public QObject {
public:
    explicit TMenuKeyFilter(TMenuTracker& ATracker) : FTracker(ATracker) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        ThreadCheck::Received(Event);  // the application's filters see a worker's posted message first
        if ((Event->type() != QEvent::KeyPress && Event->type() != QEvent::KeyRelease) || !Watched->isWidgetType())
            return false;
        const auto* Key = static_cast<const QKeyEvent*>(Event);
        const UINT Vk = QtKeyToVK(Key->key(), (Key->modifiers() & Qt::KeypadModifier) != 0);
        const bool Down = Event->type() == QEvent::KeyPress;
        const bool System = (Key->modifiers() & Qt::AltModifier) || Vk == VK_MENU || Vk == VK_F10;
        TMessage Message{Down ? (System ? WM_SYSKEYDOWN : WM_KEYDOWN) : (System ? WM_SYSKEYUP : WM_KEYUP), Vk, 0, 0};
        if (Vk != 0) FTracker.Filter(GetFocus(), Message);
        return true;
    }

private:
    TMenuTracker& FTracker;
};

UINT TMenuTracker::Run() {
    ActiveTracker = this;
    TMenuKeyFilter Keys(*this);
    QCoreApplication::instance()->installEventFilter(&Keys);
    const TMessageQueueHook Previous = MessageQueueHook;
    MessageQueueHook = [this, Previous](HWND Wnd, TMessage& Message) {
        if (Filter(Wnd, Message)) return true;
        return Previous ? Previous(Wnd, Message) : false;
    };
    SetCapture(Levels.front().Window);
    if (Running && GetCapture() == Levels.front().Window) {
        QEventLoop EventLoop;
        Loop = &EventLoop;
        // Messages posted before the loop began (it may run inside the delivery of one) are
        // delivered once something new is posted: this nudge makes that happen at once.
        QMetaObject::invokeMethod(&EventLoop, [] {}, Qt::QueuedConnection);
        EventLoop.exec();
        Loop = nullptr;
    }
    MessageQueueHook = Previous;
    QCoreApplication::instance()->removeEventFilter(&Keys);
    Closing = true;
    if (GetCapture() && Owns(GetCapture())) ReleaseCapture();
    CloseLevelsFrom(BarMode ? 1 : 0);
    if (BarMode) {
        const int32_t Old = Levels[0].Selected;
        Levels[0].Selected = -1;
        RepaintItems(0, {Old});
    }
    // The loop is over for whoever the last notices reach.
    ActiveTracker = nullptr;
    Notify(WM_MENUSELECT, static_cast<WPARAM>(0xFFFF) << 16, 0);
    Notify(WM_EXITMENULOOP, BarMode ? 0 : 1, 0);
    return Chosen;
}

void NotifyChoice(HWND Owner, UINT Flags, UINT Command) {
    if (Command && !(Flags & TPM_RETURNCMD)) PostMessage(Owner, WM_COMMAND, Command, 0);
}

int32_t TrackedSelection(HMENU Menu) { return ActiveTracker ? ActiveTracker->SelectedIn(Menu) : -1; }

void MenuCaptureLost() {
    if (ActiveTracker) ActiveTracker->CaptureLost();
}

BOOL TrackBarItem(HWND BarWindow, int32_t Index, bool Open, bool SelectFirst) {
    const HMENU Menu = BarMenuOfWindow(BarWindow);
    const HWND Owner = OwnerOfBarWindow(BarWindow);
    if (ActiveTracker || !IsMenu(Menu)) return 0;
    TMenuTracker Tracker(Owner, 0, true);
    Tracker.Levels.push_back({Menu, BarWindow, true, -1, nullptr});
    ActiveTracker = &Tracker;
    Tracker.Notify(WM_ENTERMENULOOP, 0, 0);
    Tracker.Notify(WM_INITMENU, Menu, 0);
    if (Index >= 0 && Tracker.Running) {
        if (Open && SelectFirst) {
            Tracker.Execute(0, Index);
        } else {
            Tracker.Select(0, Index, !SelectFirst);
            if (Open) Tracker.OpenSubMenu(0, false);
        }
    }
    NotifyChoice(Owner, 0, Tracker.Run());
    return 1;
}

}  // namespace MenuImpl

using namespace MenuImpl;

char MenuMnemonic(const std::string& Text) {
    for (size_t I = 0; I + 1 < Text.size() && Text[I] != '\t'; ++I) {
        if (Text[I] != '&') continue;
        if (Text[I + 1] == '&') {
            ++I;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(Text[I + 1])));
    }
    return 0;
}

BOOL TrackPopupMenu(HMENU Menu, UINT Flags, int32_t X, int32_t Y, HWND Owner) {
    if (ActiveTracker || !IsMenu(Menu) || !IsWindow(Owner)) return 0;
    TMenuTracker Tracker(Owner, Flags, false);
    ActiveTracker = &Tracker;
    Tracker.Notify(WM_ENTERMENULOOP, 1, 0);
    Tracker.Notify(WM_INITMENUPOPUP, Menu, 0);
    if (GetMenuItemCount(Menu) <= 0 || !Tracker.Running) {
        ActiveTracker = nullptr;
        Tracker.Notify(WM_EXITMENULOOP, 1, 0);
        return 0;
    }
    std::shared_ptr<TDropDownWindow> DropDown = ShowDropDown(Menu, Owner, {X, Y}, Flags, nullptr, false);
    const HWND Wnd = DropDown->Wnd;
    Tracker.Levels.push_back({Menu, Wnd, false, -1, std::move(DropDown)});
    const UINT Command = Tracker.Run();
    if (Flags & TPM_RETURNCMD) return static_cast<BOOL>(Command);
    NotifyChoice(Owner, Flags, Command);
    return 1;
}

BOOL EndMenu() {
    if (!ActiveTracker) return 0;
    ActiveTracker->End(0);
    return 1;
}

bool IsMenuLoopActive() { return ActiveTracker != nullptr; }

bool IsMenuDropped() {
    return ActiveTracker && std::any_of(ActiveTracker->Levels.begin(), ActiveTracker->Levels.end(),
                                        [](const TLevel& L) { return !L.Bar; });
}
