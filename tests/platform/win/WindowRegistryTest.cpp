// The window registry: creation, destruction order, tree, Z-order, bounds and mapping, hit
// testing, visibility, enabled state, styles, properties and texts.
#include "platform/win/Window.h"

#include "WindowTestSupport.h"

#include <QRegion>

#include <gtest/gtest.h>

namespace {

// Drives the window layer through its Win32-style calls and compares the outcome with the messages
// recorded in a TMessageLog, the geometry the calls report and, in places, the Qt widget behind a
// handle. Each test makes its own log and windows, parents before children because a parent's
// handle is an argument of the child. A handler in Log.Handlers answers one message id and has to
// be installed before the call that sends the message. Several tests clear Log.Messages after
// setting up, so that creation traffic does not enter the counts or the order being checked.
constexpr DWORD RegistryChildStyle = WS_CHILD | WS_VISIBLE;

TEST(WindowRegistry, CreationFailsForMissingParentAndVetoedCreate) {
    // WS_CHILD needs a live parent: both a zero parent and a handle that belongs to no window make
    // creation return 0.
    EXPECT_EQ(CreateWindowEx(0, "X", "", WS_CHILD, 0, 0, 10, 10, 0), 0u);
    EXPECT_EQ(CreateWindowEx(0, "X", "", WS_CHILD, 0, 0, 10, 10, 0xFFFF), 0u);

    TMessageLog Log;
    // WM_CREATE is sent while the window is being constructed, so the refusing handler must be in
    // the log first. A result of -1 turns into a zero handle for the caller.
    Log.Handlers[WM_CREATE] = [](HWND, TMessage& M) { M.Result = -1; };
    TTestWindow Vetoed(Log, WS_POPUP, 0, 0, 0, 10, 10);
    EXPECT_EQ(Vetoed.Handle, 0u);
    // The window that was being made got WM_DESTROY and is gone.
    ASSERT_FALSE(Log.Only(WM_DESTROY).empty());
    // Vetoed.Handle is already 0 here, so the handle of the half-made window can only be taken
    // from the recorded message.
    EXPECT_FALSE(IsWindow(Log.Only(WM_DESTROY).front().Wnd));
}

TEST(WindowRegistry, CreationSendsCreateMessagesWithParamsAndSize) {
    TMessageLog Log;
    std::string SeenClass;
    Log.Handlers[WM_CREATE] = [&](HWND Wnd, TMessage& M) {
        // The name is copied into a string while the message is being handled, so the later check
        // does not need the creation parameters to outlive the call.
        SeenClass = reinterpret_cast<const TCreateWindowParams*>(M.LParam)->ClassName;
        DefWindowProc(Wnd, M);
    };
    TTestWindow Top(Log, WS_POPUP, 0, 10, 20, 120, 80);
    ASSERT_NE(Top.Handle, 0u);
    EXPECT_EQ(SeenClass, "TTestWindow");
    const std::vector<UINT> Ids = Log.Ids(Top);
    // Stops the test before the indexing below could read past the end of a short list.
    ASSERT_GE(Ids.size(), 3u);
    EXPECT_EQ(Ids[0], WM_NCCREATE);
    EXPECT_EQ(Ids[1], WM_NCCALCSIZE);
    EXPECT_EQ(Ids[2], WM_CREATE);
    const auto Sizes = Log.Only(WM_SIZE);
    // One WM_SIZE is expected for the whole creation. The window has no border, so its client size
    // equals the 120 by 80 it was created with.
    ASSERT_EQ(Sizes.size(), 1u);
    EXPECT_EQ(Sizes[0].LParam, MAKELPARAM(120, 80));
    EXPECT_EQ(GetClassName(Top), "TTestWindow");
}

TEST(WindowRegistry, DestroyTakesChildrenAndOwnedWindowsFirst) {
    TMessageLog Log;
    TTestWindow Top(Log, WS_POPUP, 0, 0, 0, 200, 200);
    TTestWindow Child(Log, RegistryChildStyle, Top, 0, 0, 50, 50);
    TTestWindow GrandChild(Log, RegistryChildStyle, Child, 0, 0, 10, 10);
    TTestWindow Owned(Log, WS_POPUP, Top, 0, 0, 10, 10);
    Log.Messages.clear();

    EXPECT_TRUE(DestroyWindow(Top));
    std::vector<std::pair<HWND, UINT>> Order;
    for (const TRecordedMessage& M : Log.Messages)
        if (M.Msg == WM_DESTROY || M.Msg == WM_NCDESTROY)
            Order.emplace_back(M.Wnd, M.Msg);
    // WM_DESTROY goes down the child tree and WM_NCDESTROY comes back up it. The owned window gets
    // its complete pair after the children are gone, and Top's own WM_NCDESTROY closes the
    // sequence.
    const std::vector<std::pair<HWND, UINT>> Expected = {
        {Top, WM_DESTROY},        {Child, WM_DESTROY},    {GrandChild, WM_DESTROY}, {GrandChild, WM_NCDESTROY},
        {Child, WM_NCDESTROY},    {Owned, WM_DESTROY},    {Owned, WM_NCDESTROY},    {Top, WM_NCDESTROY},
    };
    EXPECT_EQ(Order, Expected);
    for (HWND Wnd : {Top.Handle, Child.Handle, GrandChild.Handle, Owned.Handle})
        EXPECT_FALSE(IsWindow(Wnd));
    // Destroying a handle that is already gone reports failure.
    EXPECT_FALSE(DestroyWindow(Top));
}

TEST(WindowRegistry, CloseDestroysByDefaultAndInsideItsOwnHandler) {
    TMessageLog Log;
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 50, 50);
    // No WM_CLOSE handler is installed, so the default processing does the destroying, and it is
    // finished when SendMessage returns.
    SendMessage(Top, WM_CLOSE);
    EXPECT_FALSE(IsWindow(Top));

    // A window destroying itself from a message that came through its widget.
    TTestWindow Other(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 50, 50);
    Log.Handlers[WM_USER] = [](HWND Wnd, TMessage&) { DestroyWindow(Wnd); };
    // A posted message waits in the queue, unlike the sent one above, so the window disappears
    // only while PumpUntil is running the queue.
    PostMessage(Other, WM_USER);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(Other); }));
}

TEST(WindowRegistry, BoundsClientAreaAndMapping) {
    TMessageLog Log;
    TTestWindow Top(Log, WS_POPUP, 0, 100, 50, 300, 200);
    TTestWindow Child(Log, RegistryChildStyle | WS_BORDER, Top, 10, 20, 50, 40);
    TTestWindow Inner(Log, RegistryChildStyle, Child, 5, 6, 10, 10);

    TRect R;
    ASSERT_TRUE(GetWindowRect(Top, R));
    // Rect takes edges, not a size: 100 + 300 gives the right edge 400 and 50 + 200 the bottom
    // edge 250.
    EXPECT_EQ(R, Rect(100, 50, 400, 250));
    ASSERT_TRUE(GetWindowRect(Child, R));
    // Child coordinates count from the parent's client origin: 100 + 10 and 50 + 20 put the corner
    // at (110, 70).
    EXPECT_EQ(R, Rect(110, 70, 160, 110));
    ASSERT_TRUE(GetClientRect(Child, R));
    // The border takes one pixel on each side, so 50 by 40 leaves 48 by 38, and a client rectangle
    // starts at (0, 0).
    EXPECT_EQ(R, Rect(0, 0, 48, 38));
    // Every level adds up: 110 + 1 + 5 = 116 across and 70 + 1 + 6 = 77 down, where the 1 is the
    // parent's border.
    ASSERT_TRUE(GetWindowRect(Inner, R));
    // Inside the child's one-pixel border.
    EXPECT_EQ(R, Rect(116, 77, 126, 87));

    TPoint P(0, 0);
    ClientToScreen(Child, P);
    EXPECT_EQ(P, Point(111, 71));
    ScreenToClient(Child, P);
    EXPECT_EQ(P, Point(0, 0));

    TPoint Points[2] = {{0, 0}, {3, 4}};
    // Inner's client origin is (116, 77) on the screen and Top's is (100, 50), so each point moves
    // by (16, 27), and (3, 4) becomes (19, 31).
    MapWindowPoints(Inner, Top, Points, 2);
    EXPECT_EQ(Points[0], Point(16, 27));
    EXPECT_EQ(Points[1], Point(19, 31));
    // A zero target means screen coordinates. The count of 1 converts the first point only: (16,
    // 27) + (100, 50) = (116, 77).
    MapWindowPoints(Top, 0, Points, 1);
    EXPECT_EQ(Points[0], Point(116, 77));
}

TEST(WindowRegistry, SetWindowPosReportsMoveAndSizeOnce) {
    TMessageLog Log;
    TTestWindow Top(Log, WS_POPUP, 0, 0, 0, 300, 200);
    TTestWindow Child(Log, RegistryChildStyle | WS_BORDER, Top, 0, 0, 50, 40);
    Log.Messages.clear();

    // SWP_NOZORDER makes the zero insert-after handle irrelevant. With the border, the new bounds
    // give a client origin of (7 + 1, 8 + 1) and a client size of 60 - 2 by 30 - 2.
    ASSERT_TRUE(SetWindowPos(Child, 0, 7, 8, 60, 30, SWP_NOZORDER));
    auto Moves = Log.Only(WM_MOVE);
    auto Sizes = Log.Only(WM_SIZE);
    ASSERT_EQ(Moves.size(), 1u);
    ASSERT_EQ(Sizes.size(), 1u);
    // WM_MOVE gives the client area's origin, WM_SIZE the client size.
    EXPECT_EQ(Moves[0].LParam, MAKELPARAM(8, 9));
    EXPECT_EQ(Sizes[0].LParam, MAKELPARAM(58, 28));
    EXPECT_EQ(Sizes[0].WParam, SIZE_RESTORED);

    Log.Messages.clear();
    MoveWindow(Child, 7, 8, 60, 30);
    // The bounds were already these, so nothing may be reported. Pumping first lets a late, queued
    // message show up before its absence is checked.
    PumpPending();
    EXPECT_TRUE(Log.Only(WM_SIZE).empty());
    EXPECT_TRUE(Log.Only(WM_MOVE).empty());

    // The window can change the new bounds while they are being set.
    Log.Handlers[WM_WINDOWPOSCHANGING] = [](HWND, TMessage& M) {
        reinterpret_cast<WINDOWPOS*>(M.LParam)->cx = 99;
    };
    // Asks for 10 by 10; the handler rewrites only the width, so the window ends up 99 by 10.
    SetWindowPos(Child, 0, 0, 0, 10, 10, SWP_NOZORDER | SWP_NOMOVE);
    TRect R;
    GetWindowRect(Child, R);
    EXPECT_EQ(R.Width(), 99);
    EXPECT_EQ(R.Height(), 10);
}

TEST(WindowRegistry, ZOrderFollowsCreationAndSetWindowPos) {
    TMessageLog Log;
    TTestWindow Top(Log, WS_POPUP, 0, 0, 0, 100, 100);
    TTestWindow A(Log, RegistryChildStyle, Top, 0, 0, 10, 10);
    TTestWindow B(Log, RegistryChildStyle, Top, 0, 0, 10, 10);
    TTestWindow C(Log, RegistryChildStyle, Top, 0, 0, 10, 10);
    // Walks the siblings from the topmost child downwards until GW_HWNDNEXT returns 0, so the list
    // runs front to back.
    auto Order = [&] {
        std::vector<HWND> Result;
        for (HWND W = GetWindow(Top, GW_CHILD); W; W = GetWindow(W, GW_HWNDNEXT))
            Result.push_back(W);
        return Result;
    };
    // New children go below their older siblings.
    EXPECT_EQ(Order(), (std::vector<HWND>{A, B, C}));
    SetWindowPos(C, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(Order(), (std::vector<HWND>{C, A, B}));
    SetWindowPos(C, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(Order(), (std::vector<HWND>{A, B, C}));
    // An ordinary handle as the second argument means "directly below this window": A leaves the
    // top and lands between B and C.
    SetWindowPos(A, B, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(Order(), (std::vector<HWND>{B, A, C}));
    EXPECT_EQ(GetWindow(A, GW_HWNDPREV), B.Handle);
    EXPECT_EQ(GetWindow(A, GW_HWNDFIRST), B.Handle);
    EXPECT_EQ(GetWindow(A, GW_HWNDLAST), C.Handle);
    EXPECT_EQ(GetParent(A), Top.Handle);
    EXPECT_TRUE(IsChild(Top, A));
    EXPECT_EQ(GetAncestorTopLevel(A), Top.Handle);
    // The widgets are stacked the same way: the topmost child is painted last.
    QWidget* TopWidget = GetWindowWidget(Top);
    // Qt keeps sibling widgets in stacking order in the children list, with the front one at the
    // end, so B, now topmost, has the last index.
    const QObjectList& Kids = TopWidget->children();
    EXPECT_EQ(Kids.indexOf(GetWindowWidget(B)), Kids.size() - 1);
}

TEST(WindowRegistry, TopmostWindowsAndOwner) {
    TMessageLog Log;
    TTestWindow Owner(Log, WS_POPUP, 0, 0, 0, 100, 100);
    TTestWindow Owned(Log, WS_POPUP, Owner, 0, 0, 10, 10);
    // For a WS_POPUP window the handle passed as parent becomes its owner, and GetParent answers
    // that owner too.
    EXPECT_EQ(GetWindow(Owned, GW_OWNER), Owner.Handle);
    EXPECT_EQ(GetParent(Owned), Owner.Handle);
    SetWindowPos(Owned, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The topmost state has to appear both in the extended style and in the widget's flags.
    EXPECT_TRUE(GetWindowLong(Owned, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowWidget(Owned)->windowFlags() & Qt::WindowStaysOnTopHint);
    SetWindowPos(Owned, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(GetWindowLong(Owned, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST(WindowRegistry, HitTestingSkipsHiddenDisabledAndOutsideTheShape) {
    TMessageLog Log;
    // Placing Top at (1000, 1000) keeps screen and client coordinates apart: WindowFromPoint takes
    // the former, ChildWindowFromPoint the latter.
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 1000, 1000, 200, 200);
    TTestWindow Back(Log, RegistryChildStyle, Top, 0, 0, 100, 100);
    TTestWindow Front(Log, RegistryChildStyle, Top, 0, 0, 50, 50);
    // Front was created after Back and so starts beneath it. Without this raise, Back would cover
    // it entirely and take the first hit.
    SetWindowPos(Front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    EXPECT_EQ(WindowFromPoint(Point(1010, 1010)), Front.Handle);
    EXPECT_EQ(WindowFromPoint(Point(1070, 1070)), Back.Handle);
    EXPECT_EQ(WindowFromPoint(Point(1150, 1150)), Top.Handle);
    EXPECT_EQ(WindowFromPoint(Point(999, 1000)), 0u);
    EXPECT_EQ(ChildWindowFromPoint(Top, Point(10, 10)), Front.Handle);
    // A point inside the parent but on no child gives the parent itself; a point outside the
    // parent, as in the next check, gives 0.
    EXPECT_EQ(ChildWindowFromPoint(Top, Point(150, 150)), Top.Handle);
    EXPECT_EQ(ChildWindowFromPoint(Top, Point(250, 10)), 0u);

    // Outside the window's shape the window beneath is hit.
    SetWindowRegion(Front, QRegion(QRect(20, 20, 30, 30)), 0);
    // The region is relative to the window and covers 20 to 49 on both axes. Screen point 1010 is
    // offset 10, outside it; 1030 is offset 30, inside.
    EXPECT_EQ(WindowFromPoint(Point(1010, 1010)), Back.Handle);
    EXPECT_EQ(WindowFromPoint(Point(1030, 1030)), Front.Handle);
    EXPECT_EQ(GetWindowRegion(Front), QRegion(QRect(20, 20, 30, 30)));
    SetWindowRegion(Front, QRegion(), 0);

    ShowWindow(Front, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(Point(1010, 1010)), Back.Handle);
    // ChildWindowFromPoint still counts hidden children, while WindowFromPoint passes over them;
    // CWP_SKIPINVISIBLE makes the child search do the same.
    EXPECT_EQ(ChildWindowFromPoint(Top, Point(10, 10)), Front.Handle);
    EXPECT_EQ(ChildWindowFromPointEx(Top, Point(10, 10), CWP_SKIPINVISIBLE), Back.Handle);
    EnableWindow(Back, 0);
    // A disabled child leaves the point to its parent.
    EXPECT_EQ(WindowFromPoint(Point(1010, 1010)), Top.Handle);
}

TEST(WindowRegistry, VisibilityAndEnabledState) {
    TMessageLog Log;
    TTestWindow Top(Log, WS_POPUP, 0, 0, 0, 100, 100);
    TTestWindow Child(Log, RegistryChildStyle, Top, 0, 0, 10, 10);
    // The child has WS_VISIBLE itself, but a window counts as visible only while its parent is
    // visible as well.
    EXPECT_FALSE(IsWindowVisible(Child));
    // ShowWindow returns the previous visibility, not success: false for the hidden Top, true for
    // the child hidden below.
    EXPECT_FALSE(ShowWindow(Top, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(Child));
    Log.Messages.clear();
    EXPECT_TRUE(ShowWindow(Child, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(Child));
    ASSERT_EQ(Log.Only(WM_SHOWWINDOW).size(), 1u);
    EXPECT_EQ(Log.Only(WM_SHOWWINDOW)[0].WParam, 0u);
    EXPECT_FALSE(GetWindowLong(Child, GWL_STYLE) & WS_VISIBLE);
    // Writing WS_VISIBLE into the style is enough to show the window again, without ShowWindow.
    SetWindowLong(Child, GWL_STYLE, GetWindowLong(Child, GWL_STYLE) | WS_VISIBLE);
    EXPECT_TRUE(IsWindowVisible(Child));

    // EnableWindow returns whether the window was disabled before the call, hence false, then true
    // for the repeated disable, then true for the enable.
    EXPECT_FALSE(EnableWindow(Child, 0));
    EXPECT_FALSE(IsWindowEnabled(Child));
    EXPECT_TRUE(EnableWindow(Child, 0));
    EXPECT_TRUE(EnableWindow(Child, 1));
    EXPECT_TRUE(IsWindowEnabled(Child));
    const auto Enables = Log.Only(WM_ENABLE);
    // Three calls give two messages, because disabling an already disabled window changes nothing.
    ASSERT_EQ(Enables.size(), 2u);
    EXPECT_EQ(Enables[0].WParam, 0u);
    EXPECT_EQ(Enables[1].WParam, 1u);
}

TEST(WindowRegistry, PropertiesLongsTextsAndParent) {
    TMessageLog Log;
    TTestWindow Top(Log, WS_POPUP, 0, 0, 0, 100, 100);
    TTestWindow Other(Log, WS_POPUP, 0, 0, 0, 100, 100);
    TTestWindow Child(Log, RegistryChildStyle | WS_BORDER, Top, 5, 5, 10, 10);

    EXPECT_TRUE(SetProp(Child, "Hook", 42));
    EXPECT_EQ(GetProp(Child, "Hook"), 42u);
    // An unknown property name reads as 0, and RemoveProp hands back the value it takes out.
    EXPECT_EQ(GetProp(Child, "Other"), 0u);
    EXPECT_EQ(RemoveProp(Child, "Hook"), 42u);
    EXPECT_EQ(GetProp(Child, "Hook"), 0u);

    // SetWindowLong returns the previous value, which is 0 for user data not set before.
    EXPECT_EQ(SetWindowLong(Child, GWL_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLong(Child, GWL_USERDATA), 1234);
    SetWindowLong(Child, GWL_ID, 7);
    EXPECT_EQ(GetWindowLong(Child, GWL_ID), 7);
    EXPECT_TRUE(GetWindowLong(Child, GWL_STYLE) & WS_CHILD);

    // Dropping the border grows the client area.
    SetWindowLong(Child, GWL_STYLE, GetWindowLong(Child, GWL_STYLE) & ~static_cast<intptr_t>(WS_BORDER));
    TRect R;
    GetClientRect(Child, R);
    EXPECT_EQ(R, Rect(0, 0, 10, 10));

    EXPECT_TRUE(SetWindowText(Child, "Caption"));
    EXPECT_EQ(GetWindowText(Child), "Caption");
    char Buffer[4];
    // The size includes the terminator, so four bytes hold "Cap" and a zero. The result counts the
    // three characters copied, while WM_GETTEXTLENGTH reports the full seven.
    EXPECT_EQ(SendMessage(Child, WM_GETTEXT, sizeof(Buffer), reinterpret_cast<LPARAM>(Buffer)), 3);
    EXPECT_STREQ(Buffer, "Cap");
    EXPECT_EQ(SendMessage(Child, WM_GETTEXTLENGTH), 7);

    // The return value is the former parent. Afterwards the child must be gone from Top's list and
    // present in Other's.
    EXPECT_EQ(SetParent(Child, Other), Top.Handle);
    EXPECT_EQ(GetParent(Child), Other.Handle);
    EXPECT_EQ(GetWindow(Top, GW_CHILD), 0u);
    EXPECT_EQ(GetWindow(Other, GW_CHILD), Child.Handle);
    // The child keeps its offset (5, 5) under the new parent, whose origin is (0, 0).
    GetWindowRect(Child, R);
    EXPECT_EQ(R, Rect(5, 5, 15, 15));
    // A window cannot go below its own descendant.
    EXPECT_EQ(SetParent(Other, Child), 0u);
}

} // namespace
