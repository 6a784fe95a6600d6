// Window surfaces and the paint cycle: invalid regions, one WM_PAINT for their union, painting
// through the DC into the surface, erasing, validation, locking, scrolling and window DCs.
#include "platform/win/WindowSurface.h"

#include "platform/win/Gdi.h"
#include "platform/win/Window.h"
#include "platform/win/WindowRecord.h"
#include "platform/win/WindowWidget.h"

#include "WindowTestSupport.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QWidget>
#include <QRegion>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr COLORREF SurfaceBlue = RGB(0, 0, 255);
constexpr COLORREF SurfaceRed = RGB(255, 0, 0);

// Reads the window's own surface, not the screen, and turns the QColor into a COLORREF so that it
// compares with the constants above. Alpha is dropped. The surface must exist, since the pointer
// is used unchecked.
COLORREF SurfacePixelAt(HWND Wnd, int X, int Y) {
    const QColor C = GetWindowSurface(Wnd)->pixelColor(X, Y);
    return RGB(static_cast<uint8_t>(C.red()), static_cast<uint8_t>(C.green()), static_cast<uint8_t>(C.blue()));
}

// R's right and bottom edges are exclusive: Rect(0, 20, 50, 21) fills the single row y = 20. The
// brush belongs to this call and is deleted before it returns.
void FillSurfaceThroughDC(HDC DC, const TRect& R, COLORREF Color) {
    const HBRUSH Brush = CreateSolidBrush(Color);
    FillRect(DC, R, Brush);
    DeleteObject(Brush);
}

// Windows made with Log share one paint handler and one set of records. The handler is looked up
// when a message arrives, so a test can replace it after its window exists. The windows are locals
// of the test body and are destroyed before Log, which their procedures refer to.
class TWindowSurface : public ::testing::Test {
protected:
    void SetUp() override {
        // The paint handler fills the whole client area; only the invalid part may change.
        Log.Handlers[WM_PAINT] = [this](HWND Wnd, TMessage&) {
            PAINTSTRUCT Paint;
            const HDC DC = BeginPaint(Wnd, Paint);
            // Copied while the paint is still open, between BeginPaint and EndPaint, so the record
            // holds the region this paint was clipped to.
            PaintRegions.push_back(*GetPaintRegion(Wnd));
            PaintRects.push_back(Paint.rcPaint);
            Erases.push_back(Paint.fErase != 0);
            TRect Client;
            GetClientRect(Wnd, Client);
            FillSurfaceThroughDC(DC, Client, PaintColor);
            EndPaint(Wnd, Paint);
        };
    }
    // A shown window with nothing left to paint.
    void Settle(HWND Wnd) {
        // UpdateWindow paints at once, and pumping then uses up any request still queued. The
        // records are cleared last, so a test counts its own paints from zero. Handlers and
        // PaintColor stay as they are.
        UpdateWindow(Wnd);
        PumpPending();
        PaintRegions.clear();
        PaintRects.clear();
        Erases.clear();
        Log.Messages.clear();
    }
    TMessageLog Log;
    // Read at each paint, not when the handler is installed. Changing it after Settle tells newly
    // painted pixels from older ones.
    COLORREF PaintColor = SurfaceBlue;
    // These three lists grow together, one entry for each paint by the fixture's handler, in the
    // order of painting and whichever window painted. Entries of one index describe the same
    // paint.
    std::vector<QRegion> PaintRegions;
    std::vector<TRect> PaintRects;
    std::vector<bool> Erases;
};

TEST_F(TWindowSurface, InvalidRectsGiveOnePaintClippedToTheirUnion) {
    TTestWindow Wnd(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 80);
    Settle(Wnd);
    ASSERT_EQ(GetWindowSurface(Wnd)->size(), QSize(100, 80));
    EXPECT_EQ(SurfacePixelAt(Wnd, 50, 50), SurfaceBlue);

    PaintColor = SurfaceRed;
    const TRect A = Rect(10, 10, 20, 20);
    const TRect B = Rect(50, 40, 60, 70);
    InvalidateRect(Wnd, &A, 0);
    InvalidateRect(Wnd, &B, 0);
    TRect Update;
    EXPECT_TRUE(GetUpdateRect(Wnd, &Update, 0));
    // The update rectangle is the box around both areas: left and top from A (10, 10), right and
    // bottom from B (60, 70).
    EXPECT_EQ(Update, Rect(10, 10, 60, 70));
    // Painting waits for the event loop.
    EXPECT_TRUE(PaintRegions.empty());
    ASSERT_TRUE(PumpUntil([&] { return !PaintRegions.empty(); }));
    PumpPending();
    ASSERT_EQ(PaintRegions.size(), 1u);
    // Rect takes edges while QRect takes a width and height, so B, Rect(50, 40, 60, 70), is
    // QRect(50, 40, 10, 30) here.
    EXPECT_EQ(PaintRegions[0], QRegion(QRect(10, 10, 10, 10)) + QRegion(QRect(50, 40, 10, 30)));
    EXPECT_EQ(PaintRects[0], Rect(10, 10, 60, 70));
    EXPECT_FALSE(GetUpdateRect(Wnd, nullptr, 0));

    EXPECT_EQ(SurfacePixelAt(Wnd, 10, 10), SurfaceRed);
    EXPECT_EQ(SurfacePixelAt(Wnd, 19, 19), SurfaceRed);
    EXPECT_EQ(SurfacePixelAt(Wnd, 55, 69), SurfaceRed);
    // Points (20, 20) and (30, 30) lie inside the bounding box but outside A and B. Staying blue
    // shows that the clip is the region itself, not its box. (19, 19) above is the last pixel of
    // A.
    EXPECT_EQ(SurfacePixelAt(Wnd, 20, 20), SurfaceBlue);
    EXPECT_EQ(SurfacePixelAt(Wnd, 30, 30), SurfaceBlue);
}

TEST_F(TWindowSurface, UpdateWindowPaintsAtOnceAndValidatedAreasAreSkipped) {
    TTestWindow Wnd(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 80);
    Settle(Wnd);
    InvalidateRect(Wnd, nullptr, 0);
    const TRect Left = Rect(0, 0, 50, 80);
    // Takes x from 0 to 50 out of the 100 wide invalid area, which leaves a strip 50 wide starting
    // at x = 50.
    ValidateRect(Wnd, &Left);
    EXPECT_EQ(GetUpdateRegion(Wnd), QRegion(QRect(50, 0, 50, 80)));
    UpdateWindow(Wnd);
    ASSERT_EQ(PaintRegions.size(), 1u);
    EXPECT_EQ(PaintRegions[0], QRegion(QRect(50, 0, 50, 80)));
    // The paint request that was queued finds nothing left to do.
    PumpPending();
    EXPECT_EQ(PaintRegions.size(), 1u);
    // Nothing invalid: UpdateWindow sends nothing.
    UpdateWindow(Wnd);
    EXPECT_EQ(PaintRegions.size(), 1u);
}

// Counts the paint requests that reach a window's widget from the event queue.
class TPaintRequestCounter : public QObject {
public:
    // Returns false so that the widget still receives the request; the filter counts without
    // changing what happens.
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == TWindowWidget::PaintRequestEventType()) ++Count;
        return false;
    }
    int Count = 0;
};

TEST_F(TWindowSurface, OneQueuedPaintRequestServesRepaintsDoneAtOnce) {
    TTestWindow Wnd(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 40, 40);
    Settle(Wnd);
    TPaintRequestCounter Requests;
    GetWindowWidget(Wnd)->installEventFilter(&Requests);
    // Each round invalidates and paints at once, yet the event queue is not run in between. The
    // first round's request is therefore still waiting when the later rounds invalidate, and it
    // serves for them too.
    for (int I = 0; I < 3; ++I) {
        InvalidateRect(Wnd, nullptr, 0);
        UpdateWindow(Wnd);
    }
    EXPECT_EQ(PaintRegions.size(), 3u);
    PumpPending();
    EXPECT_EQ(Requests.Count, 1);
    // The one request arrived and found nothing invalid, so the count of paints stays at 3.
    EXPECT_EQ(PaintRegions.size(), 3u);
    // Once the request has arrived, the next invalidation asks for a paint again.
    PaintColor = SurfaceRed;
    InvalidateRect(Wnd, nullptr, 0);
    ASSERT_TRUE(PumpUntil([&] { return PaintRegions.size() == 4u; }));
    EXPECT_EQ(Requests.Count, 2);
    EXPECT_EQ(SurfacePixelAt(Wnd, 5, 5), SurfaceRed);
    GetWindowWidget(Wnd)->removeEventFilter(&Requests);
}

TEST_F(TWindowSurface, EraseComesBeforePaintAndIsReportedWhenNotDone) {
    TTestWindow Wnd(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 40, 40);
    Settle(Wnd);
    // Default erasing fills with the window colour.
    InvalidateRect(Wnd, nullptr, 1);
    UpdateWindow(Wnd);
    ASSERT_EQ(Erases.size(), 1u);
    EXPECT_FALSE(Erases[0]);
    std::vector<UINT> Order;
    // The log records a message before its handler runs. WM_PAINT thus comes first, and the erase
    // message follows from within its handling, ahead of the handler's own fill.
    for (const auto& M : Log.Messages)
        if (M.Msg == WM_ERASEBKGND || M.Msg == WM_PAINT)
            Order.push_back(M.Msg);
    EXPECT_EQ(Order, (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    // WParam carries the DC to erase through, so it must not be null.
    EXPECT_NE(Log.Only(WM_ERASEBKGND)[0].WParam, 0u);

    // A window that does not erase finds fErase set; without the erase flag no WM_ERASEBKGND.
    Log.Handlers[WM_ERASEBKGND] = [](HWND, TMessage& M) { M.Result = 0; };
    InvalidateRect(Wnd, nullptr, 1);
    UpdateWindow(Wnd);
    ASSERT_EQ(Erases.size(), 2u);
    EXPECT_TRUE(Erases[1]);
    // Drops the erase messages of the two updates before, so the check below sees only the update
    // made without the erase flag.
    Log.Messages.clear();
    InvalidateRect(Wnd, nullptr, 0);
    UpdateWindow(Wnd);
    EXPECT_TRUE(Log.Only(WM_ERASEBKGND).empty());
}

TEST_F(TWindowSurface, HiddenAndLockedWindowsWaitForTheirPaint) {
    TTestWindow Wnd(Log, WS_POPUP, 0, 0, 0, 40, 40);
    InvalidateRect(Wnd, nullptr, 0);
    PumpPending();
    UpdateWindow(Wnd);
    EXPECT_TRUE(PaintRegions.empty());
    ShowWindow(Wnd, SW_SHOWNA);
    ASSERT_TRUE(PumpUntil([&] { return !PaintRegions.empty(); }));
    Settle(Wnd);

    EXPECT_TRUE(LockWindowUpdate(Wnd));
    TTestWindow Other(Log, WS_POPUP, 0, 0, 0, 10, 10);
    // Only one window can be locked at a time, so the second lock is refused while Wnd holds it.
    EXPECT_FALSE(LockWindowUpdate(Other));
    // Only 5 by 5 pixels are invalidated under the lock. The 40 by 40 region painted later
    // therefore comes from the unlocking, not from this call.
    const TRect Part = Rect(0, 0, 5, 5);
    InvalidateRect(Wnd, &Part, 0);
    UpdateWindow(Wnd);
    PumpPending();
    EXPECT_TRUE(PaintRegions.empty());
    // Unlocking repaints the whole window.
    EXPECT_TRUE(LockWindowUpdate(0));
    ASSERT_TRUE(PumpUntil([&] { return !PaintRegions.empty(); }));
    EXPECT_EQ(PaintRegions[0], QRegion(QRect(0, 0, 40, 40)));
}

// A child invalidated while its parent is hidden (a page of a page control not in front) paints
// when the parent is shown, though nothing invalidates the child again.
TEST_F(TWindowSurface, AChildOfAHiddenWindowPaintsWhenTheWindowIsShown) {
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 60, 60);
    TTestWindow Page(Log, WS_CHILD, Top, 0, 0, 50, 50);
    // Button is itself visible but its parent Page is not, so it cannot paint until Page is shown.
    TTestWindow Button(Log, WS_CHILD | WS_VISIBLE, Page, 5, 5, 20, 10);
    Settle(Top);
    InvalidateRect(Button, nullptr, 1);
    PumpPending();
    EXPECT_TRUE(PaintRegions.empty());
    ShowWindow(Page, SW_SHOWNA);
    ASSERT_TRUE(PumpUntil([&] { return GetUpdateRegion(Button).isEmpty() && GetUpdateRegion(Page).isEmpty(); }));
    // One paint for Page and one for Button.
    EXPECT_EQ(PaintRegions.size(), 2u);
    EXPECT_EQ(SurfacePixelAt(Button, 10, 5), SurfaceBlue);
}

// A window wholly under its child windows owes its paint (and makes no surface) until a child
// goes and uncovers part of it; then it paints, and the screen shows it.
TEST_F(TWindowSurface, AWindowUnderItsChildrenPaintsOnceUncovered) {
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 60, 60);
    TTestWindow Left(Log, WS_CHILD | WS_VISIBLE, Top, 0, 0, 30, 60);
    TTestWindow Right(Log, WS_CHILD | WS_VISIBLE, Top, 30, 0, 30, 60);
    ASSERT_TRUE(PumpUntil([&] { return GetUpdateRegion(Left).isEmpty() && GetUpdateRegion(Right).isEmpty(); }));
    PumpPending();
    // Counts by window from the message log, because PaintRegions does not tell which window
    // painted.
    const auto PaintsOf = [&](HWND Wnd) {
        const std::vector<TRecordedMessage> Paints = Log.Only(WM_PAINT);
        return std::count_if(Paints.begin(), Paints.end(), [&](const TRecordedMessage& M) { return M.Wnd == Wnd; });
    };
    EXPECT_EQ(PaintsOf(Top), 0);
    EXPECT_EQ(GetUpdateRegion(Top), QRegion(0, 0, 60, 60));
    // Looks at the record as it stands. GetWindowSurface would not do here: it gives a surface of
    // client size even for a window that has never been shown.
    EXPECT_TRUE(FindWindowRecord(Top)->Surface.isNull());

    // Uncovers x from 30 to 60 of Top. The point (45, 30) checked below is the middle of that
    // part.
    ShowWindow(Right, SW_HIDE);
    ASSERT_TRUE(PumpUntil([&] { return PaintsOf(Top) == 1; }));
    // Left still covers half of Top, yet the single paint settles the whole region and not just
    // the uncovered half.
    EXPECT_EQ(GetUpdateRegion(Top), QRegion());
    ASSERT_TRUE(PumpUntil([&] {
        const QImage Shown = GetWindowWidget(Top)->grab().toImage();
        return Shown.pixelColor(45, 30) == QColor(0, 0, 255);
    }));
}

TEST_F(TWindowSurface, WhatWasInvalidBeyondAShrunkClientAreaIsNotPaintedUnderTheChildren) {
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 60, 60);
    TTestWindow Child(Log, WS_CHILD | WS_VISIBLE, Top, 0, 0, 60, 60);
    ASSERT_TRUE(PumpUntil([&] { return GetUpdateRegion(Child).isEmpty(); }));
    PumpPending();
    ASSERT_EQ(GetUpdateRegion(Top), QRegion(0, 0, 60, 60));
    // Both shrink; the child still covers all of the window's client area.
    MoveWindow(Top, 0, 0, 50, 40);
    MoveWindow(Child, 0, 0, 50, 40);
    // The owed region is cut to the new client area. If the rest of the old 60 by 60 were kept, it
    // would lie outside the child as well and pass for an uncovered part.
    EXPECT_EQ(GetUpdateRegion(Top), QRegion(0, 0, 50, 40));
    TRect Update;
    GetUpdateRect(Top, &Update, 0);
    EXPECT_EQ(Update, Rect(0, 0, 50, 40));
    UpdateWindow(Top);
    PumpPending();
    const std::vector<TRecordedMessage> Paints = Log.Only(WM_PAINT);
    EXPECT_EQ(std::count_if(Paints.begin(), Paints.end(), [&](const TRecordedMessage& M) { return M.Wnd == HWND(Top); }), 0);
    EXPECT_TRUE(FindWindowRecord(Top)->Surface.isNull());
}

TEST_F(TWindowSurface, SetRedrawOffHoldsPaintingOfTheWindowAndItsChildren) {
    TTestWindow Wnd(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 40, 40);
    TTestWindow Child(Log, WS_CHILD | WS_VISIBLE, Wnd, 5, 5, 10, 10);
    Settle(Wnd);
    // The second call also clears what settling the first window recorded, so both start from
    // empty records.
    Settle(Child);
    SendMessage(Wnd, WM_SETREDRAW, 0, 0);
    const TRect Part = Rect(0, 0, 5, 5);
    InvalidateRect(Wnd, &Part, 0);
    InvalidateRect(Child, nullptr, 0);
    UpdateWindow(Wnd);
    UpdateWindow(Child);
    PumpPending();
    EXPECT_TRUE(PaintRegions.empty());
    // Turning redraw off also turns off Qt's updates for the widget, and turning it on must
    // restore them.
    EXPECT_FALSE(GetWindowWidget(Wnd)->updatesEnabled());
    // Turned on again, what was invalidated meanwhile paints, the child's too.
    SendMessage(Wnd, WM_SETREDRAW, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return PaintRegions.size() == 2; }));
    EXPECT_TRUE(GetWindowWidget(Wnd)->updatesEnabled());
    EXPECT_EQ(GetUpdateRegion(Wnd), QRegion());
    EXPECT_EQ(GetUpdateRegion(Child), QRegion());
}

TEST_F(TWindowSurface, ResizingKeepsTheSurfaceAtClientSize) {
    TTestWindow Wnd(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 40, 30);
    // The last two arguments are the extended style and the class style. A class style of 0 drops
    // the default CS_HREDRAW and CS_VREDRAW.
    TTestWindow Keep(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 40, 30, 0, 0);
    Settle(Wnd);
    Settle(Keep);
    MoveWindow(Wnd, 0, 0, 60, 50);
    MoveWindow(Keep, 0, 0, 60, 50);
    EXPECT_EQ(GetWindowSurface(Wnd)->size(), QSize(60, 50));
    // With CS_HREDRAW/CS_VREDRAW everything is repainted; without, only the new parts.
    EXPECT_EQ(GetUpdateRegion(Wnd), QRegion(QRect(0, 0, 60, 50)));
    // An L shape: 20 by 30 to the right of the old area and 60 by 20 below it. The old pixels are
    // kept, as the next line checks.
    EXPECT_EQ(GetUpdateRegion(Keep), QRegion(QRect(0, 0, 60, 50)) - QRegion(QRect(0, 0, 40, 30)));
    EXPECT_EQ(SurfacePixelAt(Keep, 10, 10), SurfaceBlue);
}

TEST_F(TWindowSurface, AResizeWhileADCIsOpenReachesTheSurfaceAtTheReleaseOrWhenAHiddenWindowIsNextDrawnOn) {
    TTestWindow Shown(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 40, 30);
    TTestWindow Hidden(Log, WS_POPUP, 0, 0, 0, 40, 30);
    Settle(Shown);
    // Gives the hidden window a surface before the resize, so that there is an old size for it to
    // keep.
    ASSERT_EQ(GetWindowSurface(Hidden)->size(), QSize(40, 30));
    for (HWND Wnd : {HWND(Shown), HWND(Hidden)}) {
        const HDC DC = GetDC(Wnd);
        MoveWindow(Wnd, 0, 0, 60, 50);
        // With a DC open the surface keeps its old size, though the window has already grown.
        // Releasing the DC brings the shown window up to date; the hidden one waits until it is
        // shown.
        EXPECT_EQ(FindWindowRecord(Wnd)->Surface.size(), QSize(40, 30));
        EXPECT_EQ(ReleaseDC(Wnd, DC), 1);
    }
    EXPECT_EQ(FindWindowRecord(Shown)->Surface.size(), QSize(60, 50));
    EXPECT_EQ(FindWindowRecord(Hidden)->Surface.size(), QSize(40, 30));
    // Shown, the hidden one gets its new size and is painted whole.
    PaintRegions.clear();
    ShowWindow(Hidden, SW_SHOWNA);
    ASSERT_TRUE(PumpUntil([&] { return !PaintRegions.empty(); }));
    EXPECT_EQ(FindWindowRecord(Hidden)->Surface.size(), QSize(60, 50));
    EXPECT_EQ(PaintRegions.back(), QRegion(QRect(0, 0, 60, 50)));
    EXPECT_EQ(SurfacePixelAt(Hidden, 55, 45), SurfaceBlue);
}

TEST_F(TWindowSurface, ScrollMovesPixelsAndInvalidatesTheUncoveredPart) {
    TTestWindow Wnd(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 50, 50);
    TTestWindow Child(Log, WS_CHILD | WS_VISIBLE, Wnd, 5, 5, 10, 10);
    Settle(Wnd);
    // A red row at y = 20.
    const HDC DC = GetDC(Wnd);
    ASSERT_NE(DC, 0u);
    FillSurfaceThroughDC(DC, Rect(0, 20, 50, 21), SurfaceRed);
    EXPECT_EQ(ReleaseDC(Wnd, DC), 1);
    // The DC was given back by the line above, so a second release reports 0.
    EXPECT_EQ(ReleaseDC(Wnd, DC), 0);
    EXPECT_EQ(SurfacePixelAt(Wnd, 5, 20), SurfaceRed);

    QRegion Uncovered;
    TRect UpdateRect;
    // Scrolling up by 10 moves the red row from y = 20 to y = 10 and uncovers the bottom strip
    // from 40 to 50.
    const int32_t Kind = ScrollWindowEx(Wnd, 0, -10, nullptr, nullptr, &Uncovered, &UpdateRect,
                                        SW_INVALIDATE | SW_SCROLLCHILDREN);
    EXPECT_EQ(Kind, SIMPLEREGION);
    EXPECT_EQ(SurfacePixelAt(Wnd, 5, 10), SurfaceRed);
    EXPECT_EQ(SurfacePixelAt(Wnd, 5, 20), SurfaceBlue);
    EXPECT_EQ(Uncovered, QRegion(QRect(0, 40, 50, 10)));
    EXPECT_EQ(UpdateRect, Rect(0, 40, 50, 50));
    EXPECT_EQ(GetUpdateRegion(Wnd), QRegion(QRect(0, 40, 50, 10)));
    TRect ChildRect;
    GetWindowRect(Child, ChildRect);
    // The child went along, from y = 5 to -5. The parent stands at (0, 0), so screen and parent
    // coordinates agree.
    EXPECT_EQ(ChildRect.TopLeft(), Point(5, -5));

    // Within a scroll rectangle, without children.
    ValidateRect(Wnd, nullptr);
    const TRect Area = Rect(0, 0, 20, 20);
    EXPECT_TRUE(ScrollWindow(Wnd, 5, 0, &Area, nullptr));
    // Moving 5 to the right inside the 20 by 20 area uncovers only its left 5 columns. The child
    // stays where it was.
    EXPECT_EQ(GetUpdateRegion(Wnd), QRegion(QRect(0, 0, 5, 20)));
    GetWindowRect(Child, ChildRect);
    EXPECT_EQ(ChildRect.TopLeft(), Point(5, -5));
}

TEST_F(TWindowSurface, RedrawWindowReachesChildrenAsAsked) {
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 100, 100);
    TTestWindow Child(Log, WS_CHILD | WS_VISIBLE, Top, 10, 10, 20, 20);
    Settle(Top);
    Settle(Child);
    RedrawWindow(Top, nullptr, nullptr, RDW_INVALIDATE);
    // Without RDW_ALLCHILDREN, invalidating a parent that clips its children leaves the child
    // alone.
    EXPECT_TRUE(GetUpdateRegion(Child).isEmpty());
    const TRect Part = Rect(0, 0, 15, 15);
    RedrawWindow(Top, &Part, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The child gets its share, in its own coordinates, and both paint at once.
    std::vector<HWND> Painted;
    for (const auto& M : Log.Only(WM_PAINT))
        Painted.push_back(M.Wnd);
    EXPECT_EQ(Painted, (std::vector<HWND>{Top, Child}));
    ASSERT_EQ(PaintRegions.size(), 2u);
    // The child stands at (10, 10), so the part up to 15 covers 5 by 5 of it, counted from its own
    // corner. Index 1 is the child because Top paints first.
    EXPECT_EQ(PaintRegions[1], QRegion(QRect(0, 0, 5, 5)));
}

TEST_F(TWindowSurface, InvalidatingWhilePaintingAsksForAnotherPaint) {
    TTestWindow Wnd(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 20, 20);
    Settle(Wnd);
    int Frames = 0;
    Log.Handlers[WM_PAINT] = [&](HWND W, TMessage&) {
        PAINTSTRUCT Paint;
        BeginPaint(W, Paint);
        EndPaint(W, Paint);
        // The first two frames each invalidate again from inside the handler and the third does
        // not, so exactly three are expected. The pump below would bring out a fourth.
        if (++Frames < 3)
            InvalidateRect(W, nullptr, 0);
    };
    InvalidateRect(Wnd, nullptr, 0);
    ASSERT_TRUE(PumpUntil([&] { return Frames == 3; }));
    PumpPending();
    EXPECT_EQ(Frames, 3);
    EXPECT_FALSE(GetUpdateRect(Wnd, nullptr, 0));
}

TEST_F(TWindowSurface, PaintHandlerThatThrowsIsReportedAndValidated) {
    TApplicationExceptionHandler Saved = ApplicationExceptionHandler;
    int Reported = 0;
    ApplicationExceptionHandler = [&](const std::exception&) { ++Reported; };
    TTestWindow Wnd(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 20, 20);
    Settle(Wnd);
    // Throws before BeginPaint, so the handler itself validates nothing; the region must be
    // cleared by whoever catches the exception.
    Log.Handlers[WM_PAINT] = [](HWND, TMessage&) { throw std::runtime_error("paint failed"); };
    InvalidateRect(Wnd, nullptr, 0);
    ASSERT_TRUE(PumpUntil([&] { return Reported > 0; }));
    PumpPending();
    // No endless stream of paints for a region nobody painted.
    EXPECT_EQ(Reported, 1);
    EXPECT_FALSE(GetUpdateRect(Wnd, nullptr, 0));
    ApplicationExceptionHandler = Saved;
}

} // namespace
