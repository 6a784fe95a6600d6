// Input turned into messages: keys with virtual-key codes, characters, mouse buttons and
// coordinates, capture routing, focus, key states, timers and cursors.
#include "platform/win/Cursors.h"
#include "platform/win/Input.h"
#include "platform/win/ManualTime.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"

#include "WindowTestSupport.h"

#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Feeds Qt key and mouse events to window widgets and checks the messages, coordinates and key
// states that come out, then does the same for focus, capture, timers and cursors. Key messages go
// to the focus window and mouse messages to the capture window if there is one, whichever widget
// Qt delivered the event to. Those choices and the key states are shared by the whole process, so
// the fixture resets them after its tests. Tests set up the windows and the focus first, then
// clear the log, send events and read the log back. Only timers need the event loop to run.
TEST(WindowInput, QtKeysMapToVirtualKeys) {
    struct TCase {
        int QtKey;
        // Qt uses one key code for both places on the keyboard, so this flag has to separate them:
        // Key_0 gives '0' without it and VK_NUMPAD0 with it.
        bool Keypad;
        UINT Vk;
    };
    // Shifted symbols map to the key that carries them, not to a code of their own: the
    // exclamation mark gives '1', and the asterisk gives '8' unless it comes from the keypad. A
    // key without a counterpart gives 0.
    const TCase Cases[] = {
        {Qt::Key_A, false, 'A'},           {Qt::Key_Z, false, 'Z'},          {Qt::Key_0, false, '0'},
        {Qt::Key_9, false, '9'},           {Qt::Key_0, true, VK_NUMPAD0},    {Qt::Key_7, true, VK_NUMPAD0 + 7},
        {Qt::Key_F1, false, VK_F1},        {Qt::Key_F12, false, VK_F12},     {Qt::Key_F24, false, VK_F24},
        {Qt::Key_Return, false, VK_RETURN}, {Qt::Key_Enter, true, VK_RETURN}, {Qt::Key_Escape, false, VK_ESCAPE},
        {Qt::Key_Tab, false, VK_TAB},      {Qt::Key_Backtab, false, VK_TAB}, {Qt::Key_Backspace, false, VK_BACK},
        {Qt::Key_Space, false, VK_SPACE},  {Qt::Key_PageUp, false, VK_PRIOR}, {Qt::Key_PageDown, false, VK_NEXT},
        {Qt::Key_Home, false, VK_HOME},    {Qt::Key_End, false, VK_END},     {Qt::Key_Left, false, VK_LEFT},
        {Qt::Key_Up, false, VK_UP},        {Qt::Key_Right, false, VK_RIGHT}, {Qt::Key_Down, false, VK_DOWN},
        {Qt::Key_Insert, false, VK_INSERT}, {Qt::Key_Delete, false, VK_DELETE}, {Qt::Key_Shift, false, VK_SHIFT},
        {Qt::Key_Control, false, VK_CONTROL}, {Qt::Key_Alt, false, VK_MENU}, {Qt::Key_Menu, false, VK_APPS},
        {Qt::Key_Pause, false, VK_PAUSE},  {Qt::Key_CapsLock, false, VK_CAPITAL}, {Qt::Key_NumLock, false, VK_NUMLOCK},
        {Qt::Key_Plus, false, VK_OEM_PLUS}, {Qt::Key_Plus, true, VK_ADD},    {Qt::Key_Minus, false, VK_OEM_MINUS},
        {Qt::Key_Minus, true, VK_SUBTRACT}, {Qt::Key_Asterisk, true, VK_MULTIPLY}, {Qt::Key_Asterisk, false, '8'},
        {Qt::Key_Slash, true, VK_DIVIDE},  {Qt::Key_Period, true, VK_DECIMAL}, {Qt::Key_Comma, false, VK_OEM_COMMA},
        {Qt::Key_Exclam, false, '1'},      {Qt::Key_BracketLeft, false, VK_OEM_4}, {Qt::Key_Apostrophe, false, VK_OEM_7},
        {Qt::Key_Semicolon, false, VK_OEM_1}, {Qt::Key_QuoteLeft, false, VK_OEM_3}, {Qt::Key_Backslash, false, VK_OEM_5},
        {Qt::Key_unknown, false, 0},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(QtKeyToVK(C.QtKey, C.Keypad), C.Vk) << "Qt key 0x" << std::hex << C.QtKey;
}

// Holds the log and the helpers that turn a window and an input into a Qt event. The windows are
// locals of the test bodies and so are gone before TearDown runs.
class TWindowInput : public ::testing::Test {
protected:
    void TearDown() override {
        ReleaseCapture();
        SetFocus(0);
        // Some tests end with a key still down, such as Shift in the key state test; the next test
        // would see it as held.
        for (UINT Vk : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LBUTTON, VK_RBUTTON, UINT('A')})
            SetKeyDown(Vk, false);
    }
    // The event goes to the widget of Wnd even when another window has the focus. Text is what a
    // character message is made from, separately from the key code.
    static void SendKey(HWND Wnd, QEvent::Type Type, int Key, Qt::KeyboardModifiers Modifiers, const QString& Text) {
        QKeyEvent Event(Type, Key, Modifiers, Text);
        QCoreApplication::sendEvent(GetWindowWidget(Wnd), &Event);
    }
    // Takes the position on the screen and derives the widget's own from it, as both travel in a
    // Qt mouse event. The point may lie outside the widget, which the capture test makes use of.
    static void SendMouse(HWND Wnd, QEvent::Type Type, TPoint Screen, Qt::MouseButton Button, Qt::MouseButtons Buttons,
                          Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        QWidget* Widget = GetWindowWidget(Wnd);
        const QPointF Global(Screen.X, Screen.Y);
        QMouseEvent Event(Type, Widget->mapFromGlobal(Global), Global, Button, Buttons, Modifiers);
        QCoreApplication::sendEvent(Widget, &Event);
    }
    TMessageLog Log;
};

TEST_F(TWindowInput, KeysBecomeKeyAndCharMessagesOnTheFocusWindow) {
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100);
    TTestWindow Edit(Log, WS_CHILD | WS_VISIBLE, Top, 0, 0, 50, 20);
    SetFocus(Edit);
    Log.Messages.clear();

    // The key arrives at the top-level widget; the focus window gets the messages.
    SendKey(Top, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // The top bit of the 16-bit state means that the key is down, so a held key reads as negative.
    EXPECT_LT(GetKeyState('A'), 0);
    SendKey(Top, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_GE(GetKeyState('A'), 0);
    std::vector<TRecordedMessage> Keys;
    for (const TRecordedMessage& M : Log.Messages)
        if (M.Msg >= WM_KEYFIRST && M.Msg <= WM_KEYLAST)
            Keys.push_back(M);
    // Down, character and up. The release carries the text "a" as well, but must not give a second
    // character.
    ASSERT_EQ(Keys.size(), 3u);
    EXPECT_EQ(Keys[0].Msg, WM_KEYDOWN);
    EXPECT_EQ(Keys[0].WParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(Keys[0].Wnd, Edit.Handle);
    EXPECT_EQ(Keys[0].LParam & 0xFFFF, 1);
    // Bit 30 says that the key was already down before, which would mark a repeat; this is a first
    // press.
    EXPECT_EQ(Keys[0].LParam & (1 << 30), 0);
    EXPECT_EQ(Keys[1].Msg, WM_CHAR);
    EXPECT_EQ(Keys[1].WParam, static_cast<WPARAM>('a'));
    EXPECT_EQ(Keys[2].Msg, WM_KEYUP);
    // Bit 31 marks a release. It is the sign bit of a 32-bit value, hence the unsigned cast before
    // the test.
    EXPECT_NE(static_cast<uint32_t>(Keys[2].LParam) & 0x80000000u, 0u);

    // Delete gives no character; arrows are extended keys.
    Log.Messages.clear();
    // The event carries 0x7F as its text, and passing that on would put a stray character into an
    // edit field.
    SendKey(Top, QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
    SendKey(Top, QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, "");
    ASSERT_EQ(Log.Only(WM_KEYDOWN).size(), 2u);
    EXPECT_TRUE(Log.Only(WM_CHAR).empty());
    // Entry 1 is the Left key, pressed after Delete; bit 24 is the extended-key flag.
    EXPECT_NE(Log.Only(WM_KEYDOWN)[1].LParam & (1 << 24), 0);
}

TEST_F(TWindowInput, AltKeysAreSystemKeysAndAHandledKeyGivesNoChar) {
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100);
    SetFocus(Top);
    Log.Messages.clear();
    SendKey(Top, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, "");
    SendKey(Top, QEvent::KeyPress, Qt::Key_X, Qt::AltModifier, "x");
    // Alt counts as a system key itself, although its own press does not carry the Alt modifier
    // yet.
    ASSERT_EQ(Log.Only(WM_SYSKEYDOWN).size(), 2u);
    EXPECT_EQ(Log.Only(WM_SYSKEYDOWN)[0].WParam, VK_MENU);
    EXPECT_EQ(Log.Only(WM_SYSKEYDOWN)[1].WParam, static_cast<WPARAM>('X'));
    // Bit 29 says that Alt was held during the press.
    EXPECT_NE(Log.Only(WM_SYSKEYDOWN)[1].LParam & (1 << 29), 0);
    // Only X has text, so there is one character, and it comes as WM_SYSCHAR instead of WM_CHAR.
    ASSERT_EQ(Log.Only(WM_SYSCHAR).size(), 1u);
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    SendKey(Top, QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier, "");
    EXPECT_GE(GetKeyState(VK_MENU), 0);

    // The application's loop takes Return before the window sees it: no WM_CHAR follows.
    MessageQueueHook = [](HWND, TMessage& M) { return M.Msg == WM_KEYDOWN && M.WParam == VK_RETURN; };
    Log.Messages.clear();
    SendKey(Top, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    // The hook is global; left in place it would go on swallowing Return in later tests.
    MessageQueueHook = nullptr;
    EXPECT_TRUE(Log.Only(WM_KEYDOWN).empty());
    EXPECT_TRUE(Log.Only(WM_CHAR).empty());
}

TEST_F(TWindowInput, KeyStateTogglesAndReportsDown) {
    SetKeyDown(VK_CAPITAL, true);
    const int16_t Down = GetKeyState(VK_CAPITAL);
    EXPECT_LT(Down, 0);
    SetKeyDown(VK_CAPITAL, false);
    const int16_t Up = GetKeyState(VK_CAPITAL);
    EXPECT_GE(Up, 0);
    // Bit 0 is the toggle state. It changes on the press and not on the release, so both readings
    // agree.
    EXPECT_EQ(Up & 1, Down & 1);
    SetKeyDown(VK_CAPITAL, true);
    SetKeyDown(VK_CAPITAL, false);
    // The second press flips it again. The test compares readings with each other and not with a
    // fixed value, since the toggle may start either way.
    EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, Up & 1);
    SetKeyDown(VK_SHIFT, true);
    // The general Shift code also sets the left-hand one, for callers that ask about a particular
    // side.
    EXPECT_LT(GetKeyState(VK_LSHIFT), 0);
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
}

TEST_F(TWindowInput, MouseButtonsGiveClientCoordinatesAndFlags) {
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 200, 100, 200, 200);
    // With its border of 1 the client area starts at 200 + 10 + 1 = 211 and 100 + 10 + 1 = 111 on
    // the screen. The move to (232, 125) below therefore arrives as (21, 14).
    TTestWindow Child(Log, WS_CHILD | WS_VISIBLE | WS_BORDER, Top, 10, 10, 100, 100, 0, CS_DBLCLKS);
    TTestWindow NoDbl(Log, WS_CHILD | WS_VISIBLE, Top, 120, 10, 50, 50, 0, 0);
    Log.Messages.clear();

    SendMouse(Child, QEvent::MouseButtonPress, Point(231, 121), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    SendMouse(Child, QEvent::MouseButtonRelease, Point(231, 121), Qt::LeftButton, Qt::NoButton);
    SendMouse(Child, QEvent::MouseButtonDblClick, Point(231, 121), Qt::LeftButton, Qt::LeftButton);
    SendMouse(Child, QEvent::MouseMove, Point(232, 125), Qt::NoButton, Qt::NoButton);
    const auto Downs = Log.Only(WM_LBUTTONDOWN);
    // The double click is not among these: the child's class has CS_DBLCLKS, so it comes as
    // WM_LBUTTONDBLCLK.
    ASSERT_EQ(Downs.size(), 1u);
    EXPECT_EQ(Downs[0].Wnd, Child.Handle);
    // Screen (231, 121) is client (20, 10) inside the border.
    EXPECT_EQ(Downs[0].LParam, MAKELPARAM(20, 10));
    // The flags on a press include the pressed button itself; on the release below it is already
    // up and they are 0.
    EXPECT_EQ(Downs[0].WParam, MK_LBUTTON | MK_SHIFT);
    ASSERT_EQ(Log.Only(WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(Log.Only(WM_LBUTTONUP)[0].WParam, 0u);
    EXPECT_EQ(Log.Only(WM_LBUTTONDBLCLK).size(), 1u);
    ASSERT_EQ(Log.Only(WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(Log.Only(WM_MOUSEMOVE)[0].LParam, MAKELPARAM(21, 14));
    // WM_SETCURSOR comes before each mouse message, naming the window and the message.
    ASSERT_FALSE(Log.Only(WM_SETCURSOR).empty());
    // The high word of LParam is the mouse message that the cursor is asked for, and the last
    // event sent was the move.
    EXPECT_EQ(HIWORD(static_cast<uintptr_t>(Log.Only(WM_SETCURSOR).back().LParam)), WM_MOUSEMOVE);

    // Without CS_DBLCLKS a double click is a second press.
    Log.Messages.clear();
    // The point is (5, 5) within this window: 325 - 200 - 120 and 115 - 100 - 10.
    SendMouse(NoDbl, QEvent::MouseButtonDblClick, Point(325, 115), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Log.Only(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_TRUE(Log.Only(WM_LBUTTONDBLCLK).empty());

    // A right click ends in WM_CONTEXTMENU with screen coordinates, passed up to the parent.
    Log.Messages.clear();
    // The release alone brings the menu message; no press is sent before it.
    SendMouse(Child, QEvent::MouseButtonRelease, Point(231, 121), Qt::RightButton, Qt::NoButton);
    const auto Menus = Log.Only(WM_CONTEXTMENU);
    ASSERT_EQ(Menus.size(), 2u);
    EXPECT_EQ(Menus[0].Wnd, Child.Handle);
    EXPECT_EQ(Menus[1].Wnd, Top.Handle);
    // The parent gets the same screen position unchanged, with no conversion to its own client
    // area.
    EXPECT_EQ(Menus[1].LParam, MAKELPARAM(231, 121));
}

TEST_F(TWindowInput, CaptureRoutesMouseMessagesToTheCaptureWindow) {
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 300, 300);
    TTestWindow A(Log, WS_CHILD | WS_VISIBLE, Top, 10, 10, 50, 50);
    TTestWindow B(Log, WS_CHILD | WS_VISIBLE, Top, 100, 100, 50, 50);
    EXPECT_EQ(SetCapture(A), 0u);
    EXPECT_EQ(GetCapture(), A.Handle);
    Log.Messages.clear();
    // The event goes to B's widget, but the coordinates must be A's: (110, 120) less A's origin
    // (10, 10) is (100, 110). Counted from B they would be (10, 20).
    SendMouse(B, QEvent::MouseMove, Point(110, 120), Qt::NoButton, Qt::NoButton);
    SendMouse(B, QEvent::MouseButtonPress, Point(5, 5), Qt::LeftButton, Qt::LeftButton);
    const auto Moves = Log.Only(WM_MOUSEMOVE);
    ASSERT_EQ(Moves.size(), 1u);
    EXPECT_EQ(Moves[0].Wnd, A.Handle);
    EXPECT_EQ(Moves[0].LParam, MAKELPARAM(100, 110));
    const auto Downs = Log.Only(WM_LBUTTONDOWN);
    ASSERT_EQ(Downs.size(), 1u);
    EXPECT_EQ(Downs[0].Wnd, A.Handle);
    // Outside the window: negative client coordinates.
    EXPECT_EQ(GET_X_LPARAM(Downs[0].LParam), -5);
    EXPECT_EQ(GET_Y_LPARAM(Downs[0].LParam), -5);

    // Taking the capture away tells the window that had it.
    EXPECT_EQ(SetCapture(B), A.Handle);
    ASSERT_EQ(Log.Only(WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(Log.Only(WM_CAPTURECHANGED)[0].Wnd, A.Handle);
    // LParam names the window that gains the capture, so the loser can tell who took it.
    EXPECT_EQ(Log.Only(WM_CAPTURECHANGED)[0].LParam, static_cast<LPARAM>(B.Handle));
    EXPECT_TRUE(ReleaseCapture());
    ASSERT_EQ(Log.Only(WM_CAPTURECHANGED).size(), 2u);
    EXPECT_EQ(Log.Only(WM_CAPTURECHANGED)[1].Wnd, B.Handle);
    EXPECT_EQ(GetCapture(), 0u);

    // A destroyed capture window leaves no capture behind.
    SetCapture(A);
    // Without this a later mouse event would be routed to a handle that no longer has a window.
    DestroyWindow(A);
    EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(TWindowInput, FocusMovesWithKillAndSetFocus) {
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100);
    TTestWindow A(Log, WS_CHILD | WS_VISIBLE, Top, 0, 0, 10, 10);
    TTestWindow B(Log, WS_CHILD | WS_VISIBLE, Top, 20, 0, 10, 10);
    SetFocus(A);
    Log.Messages.clear();
    EXPECT_EQ(SetFocus(B), A.Handle);
    EXPECT_EQ(GetFocus(), B.Handle);
    std::vector<TRecordedMessage> Focus;
    for (const auto& M : Log.Messages)
        if (M.Msg == WM_KILLFOCUS || M.Msg == WM_SETFOCUS)
            Focus.push_back(M);
    // The old window hears first, and each message names the other window in WParam: A is told of
    // B, then B of A.
    ASSERT_EQ(Focus.size(), 2u);
    EXPECT_EQ(Focus[0].Msg, WM_KILLFOCUS);
    EXPECT_EQ(Focus[0].Wnd, A.Handle);
    EXPECT_EQ(Focus[0].WParam, B.Handle);
    EXPECT_EQ(Focus[1].Msg, WM_SETFOCUS);
    EXPECT_EQ(Focus[1].Wnd, B.Handle);
    EXPECT_EQ(Focus[1].WParam, A.Handle);

    // Disabled windows and dead handles cannot take the focus.
    EnableWindow(A, 0);
    // A refused call returns 0, the same as when no window had the focus before, so the focus
    // itself is checked as well: it stays with B.
    EXPECT_EQ(SetFocus(A), 0u);
    EXPECT_EQ(SetFocus(0xFFFF), 0u);
    EXPECT_EQ(GetFocus(), B.Handle);
    DestroyWindow(B);
    // The focus does not fall back to the parent when its window is destroyed.
    EXPECT_EQ(GetFocus(), 0u);
}

TEST_F(TWindowInput, TimersFireWithTheirIdsUntilKilled) {
    TTestWindow Wnd(Log, WS_POPUP, 0, 0, 0, 10, 10);
    EXPECT_EQ(SetTimer(Wnd, 7, 10), 7u);
    EXPECT_EQ(SetTimer(Wnd, 9, 10), 9u);
    // No window has this handle, so no timer is made and the result is 0.
    EXPECT_EQ(SetTimer(0xFFFF, 1, 10), 0u);
    // Looks only at what the log holds now, so clearing the log starts the question afresh.
    auto Fired = [&](WPARAM Id) {
        for (const auto& M : Log.Only(WM_TIMER))
            if (M.WParam == Id)
                return true;
        return false;
    };
    ASSERT_TRUE(PumpUntil([&] { return Fired(7) && Fired(9); }));
    EXPECT_TRUE(KillTimer(Wnd, 7));
    // The second call finds no such timer and says so; the result tells a running timer from one
    // already gone.
    EXPECT_FALSE(KillTimer(Wnd, 7));
    Log.Messages.clear();
    // Timer 9 has the same interval as 7, so by its next tick a timer 7 still running would have
    // had time to fire too.
    ASSERT_TRUE(PumpUntil([&] { return Fired(9); }));
    EXPECT_FALSE(Fired(7));

    // A handler that kills its own timer gets no more ticks of it.
    Log.Handlers[WM_TIMER] = [](HWND W, TMessage& M) { KillTimer(W, M.WParam); };
    Log.Messages.clear();
    ASSERT_TRUE(PumpUntil([&] { return Fired(9); }));
    // The handler has already removed the timer during its first tick, so there is nothing left to
    // kill.
    EXPECT_FALSE(KillTimer(Wnd, 9));
    DestroyWindow(Wnd);
}

TEST_F(TWindowInput, CursorsForIdsFilesAndSetCursor) {
    EXPECT_EQ(CursorToQt(GetCursorForId(crHourGlass)).shape(), Qt::WaitCursor);
    EXPECT_EQ(CursorToQt(GetCursorForId(crHandPoint)).shape(), Qt::PointingHandCursor);
    EXPECT_EQ(CursorToQt(GetCursorForId(crNone)).shape(), Qt::BlankCursor);
    EXPECT_EQ(CursorToQt(GetCursorForId(crSizeWE)).shape(), Qt::SizeHorCursor);
    // Two ids may stand for one cursor, and asking twice for the same id gives the same handle, so
    // handles can be compared directly.
    EXPECT_EQ(GetCursorForId(crDefault), GetCursorForId(crArrow));
    EXPECT_EQ(GetCursorForId(crSize), GetCursorForId(crSizeAll));
    EXPECT_EQ(GetCursorForId(crHourGlass), GetCursorForId(crHourGlass));

    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::string Missing = (Dir.path() + "/missing.cur").toStdString();
    // A failed load gives the arrow and not 0, so the caller has a cursor to show in any case.
    EXPECT_EQ(LoadCursorFromFile(Missing), GetCursorForId(crArrow));
    // An animated cursor is not shown animated: the arrow stands in.
    const QString AniPath = Dir.path() + "/busy.ani";
    {
        QFile Ani(AniPath);
        ASSERT_TRUE(Ani.open(QIODevice::WriteOnly));
        // The length is given because the data contains zero bytes, at which a plain string write
        // would stop.
        Ani.write("RIFF\x10\0\0\0ACONanih", 16);
    }
    EXPECT_EQ(LoadCursorFromFile(AniPath.toStdString()), GetCursorForId(crArrow));

    // A 32x32 cursor with its hot spot at (5, 7): written by hand as a 1-bit DIB entry.
    QByteArray Cur;
    // Cursor files are little-endian: the low byte goes first, and in DWord the low word.
    auto Word = [&Cur](uint16_t V) { Cur.append(char(V & 0xFF)).append(char(V >> 8)); };
    auto DWord = [&](uint32_t V) { Word(uint16_t(V & 0xFFFF)); Word(uint16_t(V >> 16)); };
    // A row of 32 one-bit pixels takes 4 bytes. With 32 colour rows and 32 mask rows that is 256
    // bytes, plus a 40-byte header and two 4-byte colours: 304 in all.
    const uint32_t ImageSize = 40 + 8 + 32 * 4 * 2;
    Word(0); Word(2); Word(1);
    Cur.append(char(32)).append(char(32)).append(char(2)).append(char(0));
    // The image data starts at 22, after the 6-byte file header and this one 16-byte entry.
    Word(5); Word(7); DWord(ImageSize); DWord(22);
    // The height is given as 64, twice that of the cursor, because the colour rows and the mask
    // rows are counted together.
    DWord(40); DWord(32); DWord(64); Word(1); Word(1); DWord(0); DWord(32 * 4 * 2); DWord(0); DWord(0); DWord(2); DWord(0);
    DWord(0x00000000); DWord(0x00FFFFFF);
    Cur.append(QByteArray(32 * 4, char(0xF0)));   // colour rows
    Cur.append(QByteArray(32 * 4, char(0x0F)));   // mask rows
    const QString CurPath = Dir.path() + "/hand.cur";
    {
        // The block closes the file, and so writes out its buffer, before the cursor is loaded
        // from it.
        QFile File(CurPath);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Cur);
    }
    const HCURSOR Loaded = LoadCursorFromFile(CurPath.toStdString());
    // Since a failed load returns the arrow, any other handle shows that the file was understood.
    ASSERT_NE(Loaded, GetCursorForId(crArrow));
    const QCursor Shape = CursorToQt(Loaded);
    EXPECT_EQ(Shape.shape(), Qt::BitmapCursor);
    EXPECT_EQ(Shape.hotSpot(), QPoint(5, 7));
    SetCursorForId(1, Loaded);
    EXPECT_EQ(GetCursorForId(1), Loaded);
    EXPECT_TRUE(DestroyCursor(Loaded));
    // Destroying a cursor also takes it away from the ids it was set for; id 1 falls back to the
    // arrow and does not keep a dead handle.
    EXPECT_EQ(GetCursorForId(1), GetCursorForId(crArrow));
    // Built-in cursors stay.
    EXPECT_TRUE(DestroyCursor(GetCursorForId(crCross)));
    EXPECT_EQ(CursorToQt(GetCursorForId(crCross)).shape(), Qt::CrossCursor);

    // SetCursor shows the cursor over the window that had the mouse last.
    TTestWindow Wnd(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 50, 50);
    // Makes Wnd the window that had the mouse last, which is where SetCursor applies the shape.
    SendMouse(Wnd, QEvent::MouseMove, Point(5, 5), Qt::NoButton, Qt::NoButton);
    const HCURSOR Before = SetCursor(GetCursorForId(crIBeam));
    EXPECT_EQ(GetCursor(), GetCursorForId(crIBeam));
    EXPECT_EQ(GetWindowWidget(Wnd)->cursor().shape(), Qt::IBeamCursor);
    // The current cursor is global, so the earlier one is put back.
    SetCursor(Before);
}

TEST(WindowInputSettings, MouseSettings) {
    // Only required to be positive, unlike the two fixed values after it.
    EXPECT_GT(GetDoubleClickTime(), 0u);
    EXPECT_EQ(GetMouseHoverTime(), 400u);
    EXPECT_EQ(GetWheelScrollLines(), 3u);
    // Through the time seam's pointer: moving the real one would leave it where the windows of
    // later tests open, and they would see it hover.
    TManualTime Time;
    SetCursorPos(33, 44);
    TPoint P;
    ASSERT_TRUE(GetCursorPos(P));
    EXPECT_EQ(P, Point(33, 44));
}

} // namespace
