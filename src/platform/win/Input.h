// Keyboard and mouse state: virtual-key codes, key states, mouse capture, keyboard focus, the
// cursor position and the user's mouse settings.
#pragma once

#include "platform/win/WinTypes.h"

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A', '0').
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_CANCEL = 0x03;
inline constexpr UINT VK_MBUTTON = 0x04;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_CLEAR = 0x0C;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_SELECT = 0x29;
inline constexpr UINT VK_PRINT = 0x2A;
inline constexpr UINT VK_SNAPSHOT = 0x2C;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_HELP = 0x2F;
inline constexpr UINT VK_LWIN = 0x5B;
inline constexpr UINT VK_RWIN = 0x5C;
inline constexpr UINT VK_APPS = 0x5D;
inline constexpr UINT VK_NUMPAD0 = 0x60;
inline constexpr UINT VK_NUMPAD9 = 0x69;
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SEPARATOR = 0x6C;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F3 = 0x72;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F5 = 0x74;
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_F7 = 0x76;
inline constexpr UINT VK_F8 = 0x77;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F11 = 0x7A;
inline constexpr UINT VK_F12 = 0x7B;
inline constexpr UINT VK_F24 = 0x87;
inline constexpr UINT VK_NUMLOCK = 0x90;
inline constexpr UINT VK_SCROLL = 0x91;
inline constexpr UINT VK_LSHIFT = 0xA0;
inline constexpr UINT VK_RSHIFT = 0xA1;
inline constexpr UINT VK_LCONTROL = 0xA2;
inline constexpr UINT VK_RCONTROL = 0xA3;
inline constexpr UINT VK_LMENU = 0xA4;
inline constexpr UINT VK_RMENU = 0xA5;
inline constexpr UINT VK_OEM_1 = 0xBA;      // ;:
inline constexpr UINT VK_OEM_PLUS = 0xBB;   // =+
inline constexpr UINT VK_OEM_COMMA = 0xBC;  // ,<
inline constexpr UINT VK_OEM_MINUS = 0xBD;  // -_
inline constexpr UINT VK_OEM_PERIOD = 0xBE; // .>
inline constexpr UINT VK_OEM_2 = 0xBF;      // /?
inline constexpr UINT VK_OEM_3 = 0xC0;      // `~
inline constexpr UINT VK_OEM_4 = 0xDB;      // [{
inline constexpr UINT VK_OEM_5 = 0xDC;      // \|
inline constexpr UINT VK_OEM_6 = 0xDD;      // ]}
inline constexpr UINT VK_OEM_7 = 0xDE;      // '"
constexpr UINT VK_F(int N) { return VK_F1 + static_cast<UINT>(N - 1); }

// The virtual-key code for a Qt key (Qt::Key), on a US keyboard layout; Keypad tells that the
// key is on the numeric keypad. 0 for keys without one.
UINT QtKeyToVK(int QtKey, bool Keypad);

// Key state, as the key and mouse messages seen so far left it: the high bit (0x8000, the value is
// negative) when the key is down, the low bit toggled by each press (Caps Lock's state).
// VK_LSHIFT/VK_RSHIFT and the like report the generic key.
int16_t GetKeyState(int VirtualKey);
// The state now: modifiers and mouse buttons from the platform, other keys as GetKeyState.
int16_t GetAsyncKeyState(int VirtualKey);
// Records a key or button as pressed or released (the message layer calls this for every key and
// mouse event; tests use it to set up a state).
void SetKeyDown(UINT VirtualKey, bool Down);

// Mouse capture: while a window has it, every mouse message goes to that window, in its client
// coordinates. Setting or releasing it sends WM_CAPTURECHANGED (lParam = the new capture window) to
// the window that loses it.
HWND SetCapture(HWND Wnd);       // returns the previous capture window
BOOL ReleaseCapture();
HWND GetCapture();

// Keyboard focus. SetFocus sends WM_KILLFOCUS (wParam = the new focus) to the window losing it and
// WM_SETFOCUS (wParam = the old focus) to Wnd; 0 takes the focus away. Returns the previous focus
// window, or 0 when Wnd is not a window (or disabled).
HWND SetFocus(HWND Wnd);
HWND GetFocus();
// The active top-level window.
HWND GetActiveWindow();
HWND SetActiveWindow(HWND Wnd);

// The mouse position in screen coordinates (a hand-driven clock's cursor while one is installed).
BOOL GetCursorPos(TPoint& Point);
BOOL SetCursorPos(int32_t X, int32_t Y);

// Mouse settings: double-click time in milliseconds, the hover time (400 ms) and the lines one
// wheel notch scrolls (3).
UINT GetDoubleClickTime();
UINT GetMouseHoverTime();
UINT GetWheelScrollLines();
