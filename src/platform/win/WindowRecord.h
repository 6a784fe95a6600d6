// The window layer's own bookkeeping for one window. Only the window layer's sources use this.
#pragma once

#include "platform/win/Window.h"

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRegion>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/WindowScrollBars.h"

#include <array>

class QPainter;
class QScrollBar;
class TWindowWidget;

// One of a window's own scroll bars: what the window set, and the Qt bar that shows it (created
// when first shown).
struct TWindowScrollBar {
    SCROLLINFO Info;
    QScrollBar* Bar = nullptr;
    // The bar stays shown, disabled, while there is nothing to scroll (SIF_DISABLENOSCROLL).
    bool Disabled = false;
};

struct TWindowRecord {
    HWND Handle = 0;
    std::string ClassName;
    std::string Text;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    UINT ClassStyle = 0;
    uintptr_t Id = 0;
    intptr_t UserData = 0;
    // The parent of a child window, the owner of a top-level one.
    HWND Parent = 0;
    // Child windows, topmost first.
    std::vector<HWND> Children;
    // The head of the procedure chain. Held by shared pointer so that a procedure can replace the
    // chain while it runs.
    std::shared_ptr<TWndProc> Proc;
    TWindowWidget* Widget = nullptr;
    QRegion Shape;
    std::map<std::string, uintptr_t> Props;
    bool Destroying = false;
    // ShowWindow is showing the top-level window: the sizes Qt passes through on the way (the
    // frame added, then the normal rectangle put back) are not reported; its final one is.
    bool Showing = false;
    // SB_HORZ and SB_VERT.
    std::array<TWindowScrollBar, 2> ScrollBars;

    // The geometry last reported with WM_WINDOWPOSCHANGED (window rectangle in parent client or
    // screen coordinates, and the client size).
    std::optional<TRect> ReportedBounds;
    TSize ReportedClientSize;
    // The window rectangle of the normal (not minimised, not maximised) state.
    std::optional<TRect> NormalBounds;

    // The surface and the paint cycle.
    QImage Surface;
    QRegion Invalid;
    bool EraseDue = false;
    bool PaintQueued = false;  // a paint request waits in the event queue
    std::optional<QRegion> Painting;
    // Counts BeginPaint calls, to tell a WM_PAINT handler that never began painting.
    uint64_t PaintsBegun = 0;
    // DCs handed out on the surface and not yet released (the surface keeps its size meanwhile).
    std::vector<HDC> OpenDCs;
    // The margins the window's WM_NCCALCSIZE answered (unset until it was first asked).
    std::optional<QMargins> NonClient;
    // The whole window as drawn through a window DC (GetWindowDC); null while nobody drew the
    // frame. What lies outside the client area shows as the frame.
    QImage Frame;
    // The open window DCs on Frame (also in OpenDCs).
    std::vector<HDC> FrameDCs;
    // WM_SETREDRAW turned redrawing off: the window and its children neither paint nor show
    // what is drawn until it is turned on again.
    bool RedrawOff = false;

    bool IsChild() const { return (Style & WS_CHILD) != 0; }
};

// The record of a window, or nullptr.
TWindowRecord* FindWindowRecord(HWND Wnd);
// Keeps a record alive across a call that may destroy its window.
std::shared_ptr<TWindowRecord> LockWindowRecord(HWND Wnd);
// Top-level windows, topmost first.
std::vector<HWND>& TopLevelWindowList();

// The default non-client parts inside the window rectangle: a child window's border and any
// window's scroll bars (top-level frames belong to the desktop's window manager and are outside
// the widget).
QMargins DefaultNonClientMargins(const TWindowRecord& Rec);
// The non-client parts as the window's WM_NCCALCSIZE answered them (the default until asked).
QMargins WindowNonClientMargins(const TWindowRecord& Rec);
// Asks the window for its client rectangle (WM_NCCALCSIZE) and keeps the answer. Returns whether
// the margins changed.
bool RecalcNonClient(HWND Wnd);
// RecalcNonClient, then moves the children, scroll bars and surface to a changed client area,
// and repaints the frame (WM_NCPAINT).
void UpdateNonClient(HWND Wnd);
// Sends WM_NCPAINT (the whole frame).
void RedrawNonClient(HWND Wnd);
// Paints the default frame (border, edges, the scroll bars' corner) of a window of the size of Rec's widget.
void PaintDefaultNonClient(const TWindowRecord& Rec, QPainter& Painter);
// Places the window's scroll bars in its non-client area and shows those its style names.
void LayoutWindowScrollBars(TWindowRecord& Rec);
// The client area's top-left corner in the widget's coordinates.
QPoint WindowClientOrigin(const TWindowRecord& Rec);
// Places a top-level window the desktop has not framed yet: its frame's corner at Left, Top (so a
// title bar asked to lie on the screen does); Width x Height is the client's, the frame unknown.
void PlaceTopLevel(TWindowWidget& Widget, int32_t Left, int32_t Top, int32_t Width, int32_t Height);
TSize WindowClientSize(const TWindowRecord& Rec);
// Brings the surface to the client size (keeping what it shows) and invalidates what the new size
// needs repainting.
void SyncWindowSurfaceSize(TWindowRecord& Rec);
// Takes from the update region whatever lies outside the client area as it now is.
void ClipUpdateRegionToClient(TWindowRecord& Rec);
// A colour of the fixed system colour table, for the window layer's own drawing.
QColor WindowSystemColor(int32_t Index);
// Asks the event loop for a WM_PAINT when the window has something to paint.
void ScheduleWindowPaint(TWindowRecord& Rec);
// The same for the window and every window below it: what was invalidated while they could not
// paint (hidden, or redraw switched off) paints now.
void ScheduleWindowPaintBelow(HWND Wnd);
// Delivers the pending WM_PAINT now (UpdateWindow and the queued paint request).
void DeliverWindowPaint(HWND Wnd);
// The queued paint request arrived: a later invalidation queues the next one.
void DeliverQueuedWindowPaint(HWND Wnd);
// Sends WM_WINDOWPOSCHANGED (and so WM_MOVE and WM_SIZE) when the bounds changed since last time.
void ReportWindowBounds(HWND Wnd);
// Runs the window's procedure chain, catching exceptions. Does nothing for a dead handle.
void DispatchWindowMessage(HWND Wnd, TMessage& Message);
// Runs a message taken from the queue: MessageQueueHook first, then the window. Returns whether
// the hook handled it.
bool DispatchQueuedMessage(HWND Wnd, TMessage& Message);
// Moves the window within its siblings' Z-order (HWND_TOP, HWND_BOTTOM, HWND_TOPMOST,
// HWND_NOTOPMOST or after a sibling).
void SetWindowZOrder(HWND Wnd, HWND InsertAfter);
// Whether painting in Wnd is suspended by LockWindowUpdate or by WM_SETREDRAW on it or a parent.
bool IsWindowUpdateLocked(HWND Wnd);
// WM_SETREDRAW's default: Redraw off suspends painting; on lets the invalid areas paint again.
void SetWindowRedraw(HWND Wnd, bool Redraw);

// Input bookkeeping the registry updates when windows go away.
void ForgetWindowInput(HWND Wnd);
// The window that received the last mouse message (the one SetCursor shows its cursor over).
HWND MouseWindow();
void SetMouseWindow(HWND Wnd);
// Moves keyboard focus (sending WM_KILLFOCUS and WM_SETFOCUS); MoveQtFocus also gives the Qt focus
// to the window's widget.
void ChangeWindowFocus(HWND Wnd, bool MoveQtFocus);
void SetActiveWindowRecord(HWND Wnd);
