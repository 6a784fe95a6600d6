// Window surfaces, invalid regions and the paint cycle.
#include "platform/win/WindowSurface.h"

#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "platform/win/SurfaceMemory.h"
#include "platform/win/Window.h"
#include "platform/win/WindowRecord.h"
#include "platform/win/WindowWidget.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

namespace WindowSurfaceImpl {

// The one window held by LockWindowUpdate, or 0 for none. IsWindowUpdateLocked extends the lock to
// its descendants. The handle can outlive its window, so LockWindowUpdate tests it with IsWindow.
HWND LockedWindow = 0;

// Built from width and height because QRect::right() and bottom() are inclusive: a TRect from 0 to
// 10 has a QRect right() of 9.
QRect SurfaceQRect(const TRect& R) {
    return QRect(R.Left, R.Top, R.Width(), R.Height());
}

TRect SurfaceTRect(const QRect& R) {
    return R.isEmpty() ? TRect() : Bounds(R.x(), R.y(), R.width(), R.height());
}

QRect ClientQRect(const TWindowRecord& Rec) {
    const TSize Size = WindowClientSize(Rec);
    return QRect(0, 0, Size.cx, Size.cy);
}

int32_t RegionKind(const QRegion& Region) {
    if (Region.isEmpty())
        return NULLREGION;
    return Region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Sends WM_ERASEBKGND with a DC clipped to Region; returns whether the window erased.
bool SendEraseBackground(TWindowRecord& Rec, const QRegion& Region) {
    const HWND Wnd = Rec.Handle;
    GetWindowSurface(Wnd);
    const HDC DC = CreateImageDC(&Rec.Surface, TPoint(0, 0), &Region);
    // While a DC is listed in OpenDCs, SyncWindowSurfaceSize does not replace the image it draws
    // into.
    if (DC)
        Rec.OpenDCs.push_back(DC);
    const LRESULT Erased = SendMessage(Wnd, WM_ERASEBKGND, DC, 0);
    if (DC) {
        // The handler may have destroyed the window, so Rec is not used after the message. The DC
        // leaves the list before the size is synced, as a listed DC would hold the resize back; it
        // is deleted even if the window is gone.
        if (TWindowRecord* Alive = FindWindowRecord(Wnd)) {
            Alive->OpenDCs.erase(std::remove(Alive->OpenDCs.begin(), Alive->OpenDCs.end(), DC), Alive->OpenDCs.end());
            SyncWindowSurfaceSize(*Alive);
        }
        DeleteDC(DC);
    }
    return Erased != 0;
}

// RDW_ALLCHILDREN wins over everything, then RDW_NOCHILDREN; with neither flag, the children are
// reached unless the window has WS_CLIPCHILDREN.
bool RedrawReachesChildren(const TWindowRecord& Rec, UINT Flags) {
    return (Flags & RDW_ALLCHILDREN) || (!(Flags & RDW_NOCHILDREN) && !(Rec.Style & WS_CLIPCHILDREN));
}

// Invalidates or validates Area (client coordinates) in Wnd and, as the flags ask, its children.
void ApplyRedraw(HWND Wnd, const QRegion& Area, UINT Flags) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return;
    if (Flags & RDW_INVALIDATE)
        InvalidateRegion(Wnd, Area, (Flags & RDW_ERASE) ? 1 : 0);
    if (Flags & RDW_VALIDATE)
        ValidateRegion(Wnd, Area);
    // Comes after the invalidation, so RDW_NOERASE also drops an erase that was already pending.
    if (Flags & RDW_NOERASE)
        Rec->EraseDue = false;
    if ((Flags & RDW_FRAME) && Rec->Widget)
        Rec->Widget->update();
    if (!RedrawReachesChildren(*Rec, Flags))
        return;
    for (HWND Child : std::vector<HWND>(Rec->Children)) {
        // Maps the parent's client origin into the child. For a child at (30, 20) Offset is (-30,
        // -20), so the parent's point (40, 25) becomes (10, 5). InvalidateRegion cuts off what
        // lies outside the child.
        TPoint Offset(0, 0);
        MapWindowPoints(Wnd, Child, &Offset, 1);
        ApplyRedraw(Child, Area.translated(Offset.X, Offset.Y), Flags);
    }
}

// Paints (RDW_UPDATENOW) or erases (RDW_ERASENOW) now: the window before its children.
void FinishRedraw(HWND Wnd, UINT Flags) {
    // Painting takes precedence because BeginPaint does the pending erase itself. GetUpdateRect
    // serves here only for its erase step.
    if (Flags & RDW_UPDATENOW)
        UpdateWindow(Wnd);
    else if (Flags & RDW_ERASENOW)
        GetUpdateRect(Wnd, nullptr, 1);
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || !RedrawReachesChildren(*Rec, Flags))
        return;
    // Walks a copy, since painting a child runs window code that may add or remove children. A
    // child destroyed meanwhile fails its lookup and is skipped.
    for (HWND Child : std::vector<HWND>(Rec->Children))
        FinishRedraw(Child, Flags);
}

// The part of the client area that the window's shown child windows cover.
QRegion ChildWindowsCover(const TWindowRecord& Rec) {
    QRegion Cover;
    const QPoint Origin = WindowClientOrigin(Rec);
    for (HWND Child : Rec.Children)
        if (const TWindowRecord* C = FindWindowRecord(Child); C && C->Widget && !C->Widget->isHidden()) {
            // Widget geometry is relative to the parent's whole window, so the client origin is
            // taken off. An empty Shape stands for the full rectangle; otherwise Shape counts from
            // the child's top left corner.
            const QRect Area = C->Widget->geometry().translated(-Origin);
            Cover += C->Shape.isEmpty() ? QRegion(Area) : C->Shape.translated(Area.topLeft());
        }
    return Cover;
}

} // namespace WindowSurfaceImpl

QColor WindowSystemColor(int32_t Index) {
    const COLORREF C = GetSysColor(Index);
    return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

// Brings the surface to the client size, keeping the old pixels at the top left and invalidating
// what is new. Callers rely on the invalidation: BeginPaint syncs first so that the new parts
// belong to the paint it starts.
void SyncWindowSurfaceSize(TWindowRecord& Rec) {
    const TSize Size = WindowClientSize(Rec);
    if (Rec.Surface.width() == Size.cx && Rec.Surface.height() == Size.cy)
        return;
    // A DC drawing into the surface keeps it as it is until released.
    if (!Rec.OpenDCs.empty())
        return;
    const QImage Old = Rec.Surface;
    QImage Surface = NewSurfaceImage(std::max(0, Size.cx), std::max(0, Size.cy));
    Surface.fill(WindowSystemColor(COLOR_WINDOW));
    QRegion Exposed(QRect(0, 0, Size.cx, Size.cy));
    if (!Old.isNull()) {
        QPainter Painter(&Surface);
        Painter.drawImage(0, 0, Old);
        Painter.end();
        // With CS_HREDRAW or CS_VREDRAW a change in that direction invalidates the whole client
        // area. Otherwise only the added part is: growing from 100 x 50 to 120 x 50 leaves x 100
        // to 119 invalid, and shrinking leaves nothing.
        const bool Redraw = (Rec.ClassStyle & CS_HREDRAW && Old.width() != Size.cx) ||
                            (Rec.ClassStyle & CS_VREDRAW && Old.height() != Size.cy);
        if (!Redraw)
            Exposed -= QRect(QPoint(0, 0), Old.size());
    }
    Rec.Surface = Surface;
    if (!Exposed.isEmpty())
        InvalidateRegion(Rec.Handle, Exposed, 1);
}

void ClipUpdateRegionToClient(TWindowRecord& Rec) {
    if (Rec.Invalid.isEmpty())
        return;
    // The client area may have shrunk since the region was recorded. An erase request means
    // nothing without a region, so it goes when the region becomes empty.
    Rec.Invalid &= WindowSurfaceImpl::ClientQRect(Rec);
    if (Rec.Invalid.isEmpty())
        Rec.EraseDue = false;
}

void ScheduleWindowPaint(TWindowRecord& Rec) {
    // PaintQueued allows one request in the queue at a time, however often the window is
    // invalidated; DeliverQueuedWindowPaint clears it.
    if (Rec.PaintQueued || Rec.Invalid.isEmpty() || !Rec.Widget)
        return;
    Rec.PaintQueued = true;
    // Paint requests wait behind input and posted messages, as WM_PAINT does.
    QCoreApplication::postEvent(Rec.Widget, new QEvent(TWindowWidget::PaintRequestEventType()), Qt::LowEventPriority);
}

void DeliverWindowPaint(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return;
    // Returning here keeps the invalid region, so the paint is put off, not lost. Painting is set
    // between BeginPaint and EndPaint and stops a nested WM_PAINT.
    if (Rec->Invalid.isEmpty() || Rec->Painting || !IsWindowVisible(Wnd) || IsWindowUpdateLocked(Wnd))
        return;
    // What lies under child windows is never seen: its paint waits until some of it is (see
    // TWindowWidget::paintEvent), and the window needs no surface meanwhile. Only the client
    // area counts: that is all a paint draws.
    ClipUpdateRegionToClient(*Rec);
    if ((Rec->Invalid - WindowSurfaceImpl::ChildWindowsCover(*Rec)).isEmpty())
        return;
    const QRegion Before = Rec->Invalid;
    // BeginPaint raises PaintsBegun, so an unchanged count after the message shows that the
    // handler never called it successfully.
    const uint64_t Begun = Rec->PaintsBegun;
    SendMessage(Wnd, WM_PAINT);
    // A handler that neither painted nor validated would get WM_PAINT forever: what was invalid
    // before counts as painted.
    if ((Rec = FindWindowRecord(Wnd)) && Rec->PaintsBegun == Begun && !Rec->Invalid.isEmpty()) {
        // Only the earlier region is removed, so whatever the handler invalidated outside it stays
        // due.
        Rec->Invalid -= Before;
        if (Rec->Invalid.isEmpty())
            Rec->EraseDue = false;
        FlushWindowSurface(Wnd, nullptr);
    }
}

void DeliverQueuedWindowPaint(HWND Wnd) {
    // A paint delivered meanwhile by UpdateWindow leaves the request queued, so invalidating
    // again queues no second one.
    if (TWindowRecord* Rec = FindWindowRecord(Wnd))
        Rec->PaintQueued = false;
    // PaintQueued is cleared before this call so that an area invalidated by the WM_PAINT handler
    // can queue a new request.
    DeliverWindowPaint(Wnd);
}

// Two things hold painting back: the LockWindowUpdate window covers itself and its descendants,
// and RedrawOff covers a window and the child windows below it. The climb through Parent ends at
// the first record whose IsChild() is false.
bool IsWindowUpdateLocked(HWND Wnd) {
    using WindowSurfaceImpl::LockedWindow;
    if (LockedWindow != 0 && (Wnd == LockedWindow || IsChild(LockedWindow, Wnd)))
        return true;
    for (const TWindowRecord* Rec = FindWindowRecord(Wnd); Rec; Rec = Rec->IsChild() ? FindWindowRecord(Rec->Parent) : nullptr)
        if (Rec->RedrawOff)
            return true;
    return false;
}

void SetWindowRedraw(HWND Wnd, bool Redraw) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || Rec->RedrawOff == !Redraw)
        return;
    Rec->RedrawOff = !Redraw;
    if (Rec->Widget)
        Rec->Widget->setUpdatesEnabled(Redraw);
    // Requests that arrived while redraw was off were used up without a paint, but the invalid
    // regions remained. New requests are queued for the window and its descendants.
    if (Redraw)
        ScheduleWindowPaintBelow(Wnd);
}

// Walks the tree with a stack. ScheduleWindowPaint ignores windows with nothing invalid, and no
// window code runs during the walk, because the requests are only posted.
void ScheduleWindowPaintBelow(HWND Wnd) {
    std::vector<HWND> Pending{Wnd};
    while (!Pending.empty()) {
        const HWND W = Pending.back();
        Pending.pop_back();
        if (TWindowRecord* R = FindWindowRecord(W)) {
            ScheduleWindowPaint(*R);
            Pending.insert(Pending.end(), R->Children.begin(), R->Children.end());
        }
    }
}

// The pointer leads into the window's record and must not be kept beyond it. While a DC is open
// the image may still have the old size.
QImage* GetWindowSurface(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return nullptr;
    SyncWindowSurfaceSize(*Rec);
    return &Rec->Surface;
}

// Null unless a paint is under way. The pointer refers to the record's own region, which EndPaint
// resets.
const QRegion* GetPaintRegion(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    return (Rec && Rec->Painting) ? &*Rec->Painting : nullptr;
}

void FlushWindowSurface(HWND Wnd, const TRect* Rect) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    // A locked window shows nothing new until it is unlocked and repainted.
    if (!Rec || !Rec->Widget || IsWindowUpdateLocked(Wnd))
        return;
    QRect Area = WindowSurfaceImpl::ClientQRect(*Rec);
    if (Rect)
        Area &= WindowSurfaceImpl::SurfaceQRect(*Rect);
    // Moves the area from client to widget coordinates. update() only asks Qt for a repaint, which
    // happens later.
    if (!Area.isEmpty())
        Rec->Widget->update(Area.translated(WindowClientOrigin(*Rec)));
}

BOOL InvalidateRegion(HWND Wnd, const QRegion& Region, BOOL Erase) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return 0;
    const QRegion Area = Region.intersected(WindowSurfaceImpl::ClientQRect(*Rec));
    // An area wholly outside the client area is no error; it just changes nothing.
    if (Area.isEmpty())
        return 1;
    Rec->Invalid += Area;
    // Erase requests add up: a later call without Erase does not cancel one, and the erase covers
    // the whole invalid region, not just this area.
    if (Erase)
        Rec->EraseDue = true;
    ScheduleWindowPaint(*Rec);
    return 1;
}

BOOL InvalidateRect(HWND Wnd, const TRect* Rect, BOOL Erase) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return 0;
    const QRect Area = Rect ? WindowSurfaceImpl::SurfaceQRect(*Rect) : WindowSurfaceImpl::ClientQRect(*Rec);
    return InvalidateRegion(Wnd, QRegion(Area), Erase);
}

BOOL ValidateRegion(HWND Wnd, const QRegion& Region) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return 0;
    // A queued paint request is not taken back; DeliverWindowPaint finds the region empty and does
    // nothing.
    Rec->Invalid -= Region;
    if (Rec->Invalid.isEmpty())
        Rec->EraseDue = false;
    return 1;
}

BOOL ValidateRect(HWND Wnd, const TRect* Rect) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return 0;
    const QRect Area = Rect ? WindowSurfaceImpl::SurfaceQRect(*Rect) : WindowSurfaceImpl::ClientQRect(*Rec);
    return ValidateRegion(Wnd, QRegion(Area));
}

BOOL GetUpdateRect(HWND Wnd, TRect* Rect, BOOL Erase) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec) {
        if (Rect)
            *Rect = TRect();
        return 0;
    }
    // A copy, because the erase handler may change the record. The result tells what was invalid
    // before the erase.
    const QRegion Invalid = Rec->Invalid;
    if (Rect)
        *Rect = WindowSurfaceImpl::SurfaceTRect(Invalid.boundingRect());
    if (Erase && Rec->EraseDue && !Invalid.isEmpty()) {
        // Cleared before the message, so that an erase requested by the handler itself is kept and
        // BeginPaint does not repeat this one.
        Rec->EraseDue = false;
        WindowSurfaceImpl::SendEraseBackground(*Rec, Invalid);
        FlushWindowSurface(Wnd, nullptr);
    }
    return Invalid.isEmpty() ? 0 : 1;
}

QRegion GetUpdateRegion(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    return Rec ? Rec->Invalid : QRegion();
}

BOOL UpdateWindow(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return 0;
    // Delivers WM_PAINT at once, ahead of the queue. The result is 1 even if DeliverWindowPaint
    // puts the paint off, for instance for a hidden window.
    if (!Rec->Invalid.isEmpty())
        DeliverWindowPaint(Wnd);
    return 1;
}

void UpdateWindowOnScreen(HWND Wnd) {
    if (!UpdateWindow(Wnd))
        return;
    // The surface shows through the widget's update, which Qt posts to the top-level widget.
    if (const TWindowRecord* Rec = FindWindowRecord(Wnd); Rec && Rec->Widget)
        QCoreApplication::sendPostedEvents(Rec->Widget->window(), QEvent::UpdateRequest);
}

BOOL RedrawWindow(HWND Wnd, const TRect* Rect, const QRegion* Region, UINT Flags) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return 0;
    // Region takes precedence over Rect, and with both null the whole client area is meant. The
    // complete tree is marked before FinishRedraw paints the first window, because painting runs
    // window code.
    QRegion Area = Region ? *Region : QRegion(Rect ? WindowSurfaceImpl::SurfaceQRect(*Rect) : WindowSurfaceImpl::ClientQRect(*Rec));
    WindowSurfaceImpl::ApplyRedraw(Wnd, Area, Flags);
    if (Flags & (RDW_UPDATENOW | RDW_ERASENOW))
        WindowSurfaceImpl::FinishRedraw(Wnd, Flags);
    return 1;
}

BOOL LockWindowUpdate(HWND Wnd) {
    using WindowSurfaceImpl::LockedWindow;
    if (Wnd != 0) {
        // Locking the same window again succeeds. Another window's lock refuses the call only
        // while that window exists.
        if (!IsWindow(Wnd) || (LockedWindow != 0 && LockedWindow != Wnd && IsWindow(LockedWindow)))
            return 0;
        LockedWindow = Wnd;
        return 1;
    }
    const HWND Old = LockedWindow;
    LockedWindow = 0;
    // What was drawn meanwhile was not shown: the locked windows paint afresh.
    if (IsWindow(Old))
        RedrawWindow(Old, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    return 1;
}

int32_t ScrollWindowEx(HWND Wnd, int32_t Dx, int32_t Dy, const TRect* Scroll, const TRect* Clip,
                       QRegion* UpdateRegion, TRect* UpdateRect, UINT Flags) {
    using namespace WindowSurfaceImpl;
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return RGN_ERROR;
    const QRect Client = ClientQRect(*Rec);
    const QRect ScrollArea = Scroll ? SurfaceQRect(*Scroll) & Client : Client;
    const QRect ClipArea = Clip ? SurfaceQRect(*Clip) & Client : Client;
    // Dest is where moved pixels may land: inside both the scroll and the clip area, with their
    // source inside the scroll area. For a 100 x 100 client and Dy -20, Dest is y 0 to 79, read
    // from y 20 to 99, and y 80 to 99 ends up in Uncovered.
    const QRect Area = ScrollArea & ClipArea;
    const QPoint Delta(Dx, Dy);
    const QRect Dest = ScrollArea.translated(Delta) & Area;

    QImage* Surface = GetWindowSurface(Wnd);
    if (Surface && !Surface->isNull() && !Dest.isEmpty()) {
        // Source and destination usually overlap, so the pixels are copied out before they are
        // drawn back.
        const QImage Moving = Surface->copy(Dest.translated(-Delta));
        QPainter Painter(Surface);
        Painter.drawImage(Dest.topLeft(), Moving);
    }
    // Pending invalid parts move with the pixels they stand for.
    const QRegion Pending = Rec->Invalid & ScrollArea;
    if (!Pending.isEmpty()) {
        Rec->Invalid -= ScrollArea;
        Rec->Invalid += Pending.translated(Delta) & ScrollArea;
    }
    const QRegion Uncovered = QRegion(Area) - Dest;
    if (Flags & SW_SCROLLCHILDREN) {
        for (HWND Child : std::vector<HWND>(Rec->Children)) {
            TRect R;
            GetWindowRect(Child, R);
            TPoint TopLeft = R.TopLeft();
            ScreenToClient(Wnd, TopLeft);
            // With a Scroll rectangle only the children that touch it move; without one they all
            // do.
            if (Scroll && !ScrollArea.intersects(QRect(TopLeft.X, TopLeft.Y, R.Width(), R.Height())))
                continue;
            SetWindowPos(Child, 0, TopLeft.X + Dx, TopLeft.Y + Dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // Moving children can run window code that destroys Wnd, so from here on the record is reached
    // only through its handle.
    if (!IsWindow(Wnd))
        return RGN_ERROR;
    if (Flags & SW_INVALIDATE)
        InvalidateRegion(Wnd, Uncovered, (Flags & SW_ERASE) ? 1 : 0);
    if (UpdateRegion)
        *UpdateRegion = Uncovered;
    if (UpdateRect)
        *UpdateRect = SurfaceTRect(Uncovered.boundingRect());
    const TRect Shown = SurfaceTRect(Area);
    FlushWindowSurface(Wnd, &Shown);
    return RegionKind(Uncovered);
}

BOOL ScrollWindow(HWND Wnd, int32_t Dx, int32_t Dy, const TRect* Scroll, const TRect* Clip) {
    // Children move along only when the whole client area is scrolled.
    const UINT Flags = SW_INVALIDATE | SW_ERASE | (Scroll ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(Wnd, Dx, Dy, Scroll, Clip, nullptr, nullptr, Flags) != RGN_ERROR ? 1 : 0;
}

HDC BeginPaint(HWND Wnd, PAINTSTRUCT& Paint) {
    Paint = PAINTSTRUCT();
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    // One paint at a time: a second BeginPaint before EndPaint gets no DC and leaves the running
    // paint as it is.
    if (!Rec || Rec->Painting)
        return 0;
    GetWindowSurface(Wnd);
    const QRegion Region = Rec->Invalid & WindowSurfaceImpl::ClientQRect(*Rec);
    const bool Erase = Rec->EraseDue;
    // Emptied before any window code runs, so areas invalidated from now on count for the next
    // paint and not for this one.
    Rec->Invalid = QRegion();
    Rec->EraseDue = false;
    Rec->Painting = Region;
    ++Rec->PaintsBegun;
    Paint.rcPaint = WindowSurfaceImpl::SurfaceTRect(Region.boundingRect());
    // fErase 1 tells the caller that the background was due but the window did not erase it. The
    // handler may also destroy the window, hence the new lookup below.
    if (Erase)
        Paint.fErase = WindowSurfaceImpl::SendEraseBackground(*Rec, Region) ? 0 : 1;
    if (!(Rec = FindWindowRecord(Wnd)))
        return 0;
    Paint.hdc = CreateImageDC(&Rec->Surface, TPoint(0, 0), &*Rec->Painting);
    if (Paint.hdc)
        Rec->OpenDCs.push_back(Paint.hdc);
    return Paint.hdc;
}

BOOL EndPaint(HWND Wnd, const PAINTSTRUCT& Paint) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    // The DC is deleted even if the window was destroyed during its paint.
    if (Paint.hdc)
        DeleteDC(Paint.hdc);
    if (!Rec)
        return 0;
    Rec->OpenDCs.erase(std::remove(Rec->OpenDCs.begin(), Rec->OpenDCs.end(), Paint.hdc), Rec->OpenDCs.end());
    const QRegion Painted = Rec->Painting ? *Rec->Painting : QRegion();
    Rec->Painting.reset();
    if (Rec->Widget)
        Rec->Widget->update(Painted.translated(WindowClientOrigin(*Rec)));
    // Catches up on a size change held back by the paint's DC, which is why the DC is taken off
    // the list first. With other DCs still open it waits further.
    SyncWindowSurfaceSize(*Rec);
    return 1;
}

namespace WindowSurfaceImpl {

// A DC on the surface whose device (0, 0) lies at Origin in surface coordinates.
HDC SurfaceDC(HWND Wnd, TPoint Origin) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return 0;
    GetWindowSurface(Wnd);
    const HDC DC = CreateImageDC(&Rec->Surface, Origin, nullptr);
    if (DC) {
        Rec->OpenDCs.push_back(DC);
        // What is drawn now shows when the event loop next runs.
        FlushWindowSurface(Wnd, nullptr);
    }
    return DC;
}

} // namespace WindowSurfaceImpl

HDC GetDC(HWND Wnd) {
    if (Wnd == 0)
        return CreateScreenDC();
    return WindowSurfaceImpl::SurfaceDC(Wnd, TPoint(0, 0));
}

HDC GetWindowDC(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || !Rec->Widget)
        return 0;
    GetWindowSurface(Wnd);
    // The whole window: the frame as last drawn (the default one at first) and the client area
    // as the surface holds it.
    if (Rec->Frame.size() != Rec->Widget->size()) {
        // The frame image is kept between calls and drawn anew only when the window's size has
        // changed, so earlier drawing in the frame survives.
        Rec->Frame = QImage(Rec->Widget->size(), QImage::Format_RGB32);
        Rec->Frame.fill(WindowSystemColor(COLOR_BTNFACE));
        QPainter Painter(&Rec->Frame);
        PaintDefaultNonClient(*Rec, Painter);
    }
    {
        // The block ends the painter before the DC is made, as a QImage takes only one active
        // QPainter at a time.
        QPainter Painter(&Rec->Frame);
        Painter.drawImage(WindowClientOrigin(*Rec), Rec->Surface);
    }
    const HDC DC = CreateImageDC(&Rec->Frame, TPoint(0, 0), nullptr);
    if (DC) {
        Rec->OpenDCs.push_back(DC);
        // OpenDCs holds the surface size; FrameDCs tells ReleaseDC to copy the client part back.
        Rec->FrameDCs.push_back(DC);
    }
    return DC;
}

int32_t ReleaseDC(HWND Wnd, HDC DC) {
    if (Wnd == 0)
        return IsScreenDC(DC) && DeleteDC(DC) ? 1 : 0;
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || DC == 0)
        return 0;
    auto It = std::find(Rec->OpenDCs.begin(), Rec->OpenDCs.end(), DC);
    // A DC that is not on this window's list is left alone and not deleted.
    if (It == Rec->OpenDCs.end())
        return 0;
    Rec->OpenDCs.erase(It);
    DeleteDC(DC);
    // What a window DC drew in the client area belongs to the surface.
    if (auto Frame = std::find(Rec->FrameDCs.begin(), Rec->FrameDCs.end(), DC); Frame != Rec->FrameDCs.end()) {
        Rec->FrameDCs.erase(Frame);
        const QPoint Origin = WindowClientOrigin(*Rec);
        QPainter Painter(&Rec->Surface);
        // The reverse of the copy in GetWindowDC: the part of the frame that starts at the client
        // origin returns to (0, 0) of the surface.
        Painter.drawImage(QPoint(0, 0), Rec->Frame, QRect(Origin, Rec->Surface.size()));
        Painter.end();
        if (Rec->Widget)
            Rec->Widget->update();
    }
    FlushWindowSurface(Wnd, nullptr);
    // A hidden window's surface takes its size when it is next drawn on.
    if (IsWindowVisible(Wnd))
        SyncWindowSurfaceSize(*Rec);
    return 1;
}
