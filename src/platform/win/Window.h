// The window registry: windows are small integer handles, each owning one Qt widget that turns
// Qt's events into messages. Creation, destruction, the parent/child tree, Z-order, bounds,
// visibility, enabled state, styles, properties, texts, and message sending and posting.
//
// Coordinates follow the system's rules: a child window's position is in its parent's client
// coordinates, a top-level window's in screen coordinates. A child window's border (WS_BORDER,
// WS_EX_CLIENTEDGE, WS_EX_STATICEDGE) lies inside its window rectangle, around the client area.
#pragma once

#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

class QRegion;
class QWidget;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Extended window styles.
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_MDICHILD = 0x00000040;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
inline constexpr DWORD WS_EX_LAYERED = 0x00080000;
inline constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

// Window class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// SetWindowPos insert-after values and flags.
inline constexpr HWND HWND_TOP = 0;
inline constexpr HWND HWND_BOTTOM = 1;
inline constexpr HWND HWND_TOPMOST = 0xFFFFFFFFu;
inline constexpr HWND HWND_NOTOPMOST = 0xFFFFFFFEu;
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOCOPYBITS = 0x0100;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// GetWindow relations.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

// GetWindowLong / SetWindowLong slots.
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_USERDATA = -21;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_ID = -12;

// ChildWindowFromPointEx flags.
inline constexpr UINT CWP_ALL = 0x0000;
inline constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
inline constexpr UINT CWP_SKIPDISABLED = 0x0002;
inline constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;

// Everything CreateWindowEx needs. ClassStyle holds the CS_ bits of the window's class.
// WndProc, when set, stands in front of the default window procedure from the start, so that it
// sees WM_NCCREATE and WM_CREATE; it can reach the default processing through DefWindowProc.
struct TCreateWindowParams {
    DWORD ExStyle = 0;
    std::string ClassName;
    std::string WindowName;
    DWORD Style = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    HWND Parent = 0;
    uintptr_t Id = 0;
    UINT ClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    TWndProc WndProc;
    // Called with the new handle before the window receives its first message, so that WndProc's
    // owner knows its handle from WM_NCCREATE on.
    std::function<void(HWND Wnd)> HandleCreated;
};

// Creates a window: sends WM_NCCREATE and WM_CREATE with lParam pointing at the parameters (a
// const TCreateWindowParams*), then WM_WINDOWPOSCHANGED (so WM_MOVE and WM_SIZE). A Result of -1
// to WM_CREATE, or 0 to WM_NCCREATE, destroys it again and returns 0. Shows it last when
// WS_VISIBLE is set. Returns 0 when Parent is given but is not a window, or WS_CHILD is set without a parent.
HWND CreateWindowEx(const TCreateWindowParams& Params);
HWND CreateWindowEx(DWORD ExStyle, const std::string& ClassName, const std::string& WindowName,
                    DWORD Style, int32_t X, int32_t Y, int32_t Width, int32_t Height, HWND Parent,
                    uintptr_t Id = 0);
// Destroys the window and everything below it: hides it, releases capture and focus held in it,
// sends WM_DESTROY to it and then destroys its children (and owned windows) the same way, and sends
// WM_NCDESTROY last. The handle is invalid from then on.
BOOL DestroyWindow(HWND Wnd);
BOOL IsWindow(HWND Wnd);

// The window's procedure chain. SubclassWindow puts NewProc in front and returns the procedure
// it replaced, which NewProc calls to pass a message on. Returns an empty procedure for a handle
// that is not a window.
TWndProc SubclassWindow(HWND Wnd, TWndProc NewProc);
TWndProc GetWindowProc(HWND Wnd);
// The default processing: WM_NCCREATE answers 1, WM_CLOSE destroys the window, WM_PAINT
// validates (BeginPaint/EndPaint), WM_ERASEBKGND fills with the window colour (COLOR_WINDOW)
// through the DC in wParam, WM_SETCURSOR asks the parent and then shows the arrow,
// WM_MOUSEWHEEL and WM_CONTEXTMENU go on to the parent, WM_RBUTTONUP sends WM_CONTEXTMENU (wParam
// the window, lParam the screen position), WM_WINDOWPOSCHANGED sends WM_MOVE and WM_SIZE,
// WM_NCHITTEST answers HTCLIENT, HTBORDER or HTNOWHERE, WM_NCCALCSIZE shrinks the rectangle at
// lParam (a TRect*) by the border and scroll bars the style asks for, WM_NCPAINT paints that
// default frame, WM_ACTIVATE focuses the window when the
// focus is not inside it, WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH work on the window text
// (lParam: a NUL-terminated UTF-8 string / a buffer of wParam bytes), WM_SETICON gives a
// top-level window its icon (lParam; 0 takes it away), Alt+F4 sends
// WM_SYSCOMMAND SC_CLOSE to the top-level window, and WM_SYSCOMMAND SC_CLOSE / SC_MINIMIZE /
// SC_MAXIMIZE / SC_RESTORE close, minimise, maximise and restore it; everything else answers 0.
void DefWindowProc(HWND Wnd, TMessage& Message);

// Runs the window's procedure chain now and returns Result. Messages to a handle that is not a
// window answer 0. An exception thrown by a procedure goes to ApplicationExceptionHandler.
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
// As SendMessage, with the whole record (its Result is set).
void SendMessageRecord(HWND Wnd, TMessage& Message);
// Queues the message; it is delivered from the Qt event loop, in the order of posting. Returns
// FALSE for a handle that is not a window. A message whose window is gone by then is dropped.
// PostMessage may be called from any thread; everything else in the window layer belongs to the
// main thread.
BOOL PostMessage(HWND Wnd, UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
// The same name always gives the same id, from RegisteredMessageFirst up (names are compared
// without regard to ASCII case). Returns 0 for an empty name.
UINT RegisterWindowMessage(const std::string& Name);
// Sends the message to every direct child of Parent, topmost first; stops at the first child
// whose Result is not 0 when StopOnResult is set, and returns that Result (else 0).
LRESULT BroadcastToChildren(HWND Parent, TMessage& Message, bool StopOnResult = false);

// Exceptions never cross the Qt event loop: message dispatch catches them and hands them here.
// The application object replaces it; the default prints the message to stderr.
using TApplicationExceptionHandler = std::function<void(const std::exception& E)>;
extern TApplicationExceptionHandler ApplicationExceptionHandler;
// Passes the exception in flight (inside a catch block) to ApplicationExceptionHandler; anything
// that is not a std::exception is reported as an unknown error.
void HandleDispatchException();

// Removes the queued messages from First to Last (posted ones, and input the window system has
// delivered but nobody has dispatched yet), as a PeekMessage loop with PM_REMOVE does; the other
// queued messages are dispatched meanwhile. After a modal drop-down this keeps the click that
// closed it from reaching anything else.
void RemovePendingMessages(UINT First, UINT Last);

// Every message taken from the queue (posted messages, key and character messages, mouse
// messages, WM_TIMER) passes through this hook before it is dispatched to Wnd, as the application's
// message loop sees them. Returning true means the hook handled it: the message is not dispatched
// (and a WM_KEYDOWN / WM_SYSKEYDOWN so handled produces no WM_CHAR / WM_SYSCHAR).
using TMessageQueueHook = std::function<bool(HWND Wnd, TMessage& Message)>;
extern TMessageQueueHook MessageQueueHook;

// Tree and Z-order.
HWND GetParent(HWND Wnd);                       // the parent, or the owner of a top-level window
HWND SetParent(HWND Wnd, HWND NewParent);       // returns the old parent; 0 makes it top-level
HWND GetWindow(HWND Wnd, UINT Cmd);
HWND GetTopWindow(HWND Parent);                 // the topmost child; Parent 0: top-level windows
std::vector<HWND> GetChildWindows(HWND Parent); // direct children, topmost first
std::vector<HWND> GetTopLevelWindows();         // topmost first
BOOL IsChild(HWND Parent, HWND Wnd);            // Wnd is a descendant of Parent
HWND GetAncestorTopLevel(HWND Wnd);             // the top-level window that contains Wnd
BOOL BringWindowToTop(HWND Wnd);               // a top-level window's owned windows stay above it
// Makes Owner (its top-level window; 0 for none) the owner of the top-level window Wnd, as
// SetWindowLongPtr(GWLP_HWNDPARENT) does: the desktop shows Wnd as a dialog (a tool window
// stays one) transient for Owner and keeps it above Owner. Refused for a child window and for an
// owner that Wnd owns itself. Unlike a window made owned, Wnd outlives its owner (it is left
// without one).
void SetWindowOwner(HWND Wnd, HWND Owner);

// Visibility and enabled state.
BOOL ShowWindow(HWND Wnd, int Cmd);             // returns whether it was visible before
BOOL IsWindowVisible(HWND Wnd);                 // visible itself and all its parents
BOOL EnableWindow(HWND Wnd, BOOL Enable);       // returns whether it was disabled before
BOOL IsWindowEnabled(HWND Wnd);
BOOL IsIconic(HWND Wnd);
BOOL IsZoomed(HWND Wnd);
// Whether the desktop has put its frame around the top-level window Wnd (until then the window's
// rectangle is only its own).
BOOL HasDesktopFrame(HWND Wnd);

// Non-client area: a window is asked WM_NCCALCSIZE (lParam: its window rectangle as a TRect*,
// which it shrinks to its client rectangle) after WM_NCCREATE, on SWP_FRAMECHANGED and when a
// style change adds or removes a border or scroll bar; WM_NCPAINT follows, and comes again whenever the window's size changes. A frame
// drawn through GetWindowDC shows outside the client area from then on.
// Bounds. A top-level window is asked WM_GETMINMAXINFO when it shows and on SWP_FRAMECHANGED;
// the user's resizing keeps to the track sizes it answers.
BOOL SetWindowPos(HWND Wnd, HWND InsertAfter, int32_t X, int32_t Y, int32_t Cx, int32_t Cy, UINT Flags);
BOOL MoveWindow(HWND Wnd, int32_t X, int32_t Y, int32_t Width, int32_t Height, BOOL Repaint = 1);
BOOL GetWindowRect(HWND Wnd, TRect& Rect);      // screen coordinates

// The window's state and its normal (restored) window rectangle, kept while it is minimised or
// maximised (in parent client coordinates for a child window, screen coordinates otherwise).
struct WINDOWPLACEMENT {
    UINT showCmd = 0; // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
    TRect rcNormalPosition;
};
BOOL GetWindowPlacement(HWND Wnd, WINDOWPLACEMENT& Placement);
// Sets the normal rectangle (the window moves there at once when it is in the normal state,
// else when it is restored) and shows the window with showCmd.
BOOL SetWindowPlacement(HWND Wnd, const WINDOWPLACEMENT& Placement);
BOOL GetClientRect(HWND Wnd, TRect& Rect);      // (0, 0, client width, client height)
BOOL ClientToScreen(HWND Wnd, TPoint& Point);
BOOL ScreenToClient(HWND Wnd, TPoint& Point);
// Maps Count points from From's client coordinates to To's (0 means the screen).
int32_t MapWindowPoints(HWND From, HWND To, TPoint* Points, UINT Count);
HWND WindowFromPoint(TPoint ScreenPoint);       // the deepest visible, enabled window there
HWND ChildWindowFromPoint(HWND Parent, TPoint ClientPoint);
HWND ChildWindowFromPointEx(HWND Parent, TPoint ClientPoint, UINT Flags);
// The window's shape, in window coordinates; an empty region removes the shape (the whole window).
// Outside the shape the window neither shows nor takes the mouse.
BOOL SetWindowRegion(HWND Wnd, const QRegion& Region, BOOL Redraw);
// The current shape (empty when there is none).
QRegion GetWindowRegion(HWND Wnd);
// The same with a GDI region handle: the window takes the region over and deletes it (0 removes the
// shape). GetWindowRgn copies the shape into Region and returns its kind (RGN_ERROR: no shape).
int32_t SetWindowRgn(HWND Wnd, HRGN Region, BOOL Redraw);
int32_t GetWindowRgn(HWND Wnd, HRGN Region);

// Properties, styles, ids, user data, texts, class names.
BOOL SetProp(HWND Wnd, const std::string& Name, uintptr_t Data);
uintptr_t GetProp(HWND Wnd, const std::string& Name);
uintptr_t RemoveProp(HWND Wnd, const std::string& Name);
intptr_t GetWindowLong(HWND Wnd, int Index);
// Returns the previous value. GWL_STYLE applies WS_VISIBLE, WS_DISABLED, the border and scroll
// bar bits and the top-level frame bits (WS_CHILD / WS_POPUP stay as SetParent leaves them);
// GWL_EXSTYLE applies the edges, WS_EX_TOPMOST and WS_EX_TOOLWINDOW.
intptr_t SetWindowLong(HWND Wnd, int Index, intptr_t Value);
BOOL SetWindowText(HWND Wnd, const std::string& Text);
std::string GetWindowText(HWND Wnd);
std::string GetClassName(HWND Wnd);
UINT GetClassStyle(HWND Wnd);

// The Qt widget that stands for the window (for embedding Qt controls and for tests); nullptr for
// a handle that is not a window.
QWidget* GetWindowWidget(HWND Wnd);
