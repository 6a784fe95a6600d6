// Menus: handles and items, drop-downs the owner measures and paints, item rectangles, the
// keyboard and the mouse in the menu loop, the filter hook, and the menu bar.
#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"

#include "WindowTestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

// An owner that measures its owner-drawn items by command (width 100 + command, height 10 +
// command) and paints each in a colour of its own (red when selected), recording every call.
struct TRecordingOwner {
    TMessageLog Log;
    TTestWindow Window{Log, WS_OVERLAPPED | WS_VISIBLE, 0, 0, 0, 400, 300};
    std::vector<UINT> Measured;
    struct TDraw {
        UINT Id;
        UINT State;
        TRect Rect;
    };
    std::vector<TDraw> Drawn;
    std::vector<std::pair<UINT, WPARAM>> Selections;  // (item, flags) of WM_MENUSELECT
    std::vector<HMENU> Opened;                        // WM_INITMENUPOPUP

    TRecordingOwner() {
        Log.Handlers[WM_MEASUREITEM] = [this](HWND, TMessage& M) {
            auto* Measure = reinterpret_cast<MEASUREITEMSTRUCT*>(M.LParam);
            Measured.push_back(Measure->itemID);
            Measure->itemWidth = 100 + Measure->itemID;
            Measure->itemHeight = 10 + Measure->itemID;
            M.Result = 1;
        };
        Log.Handlers[WM_DRAWITEM] = [this](HWND, TMessage& M) {
            const auto* Draw = reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam);
            EXPECT_EQ(Draw->CtlType, ODT_MENU);
            Drawn.push_back({Draw->itemID, Draw->itemState, Draw->rcItem});
            const COLORREF Color = (Draw->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 0, 10 * Draw->itemID);
            const HBRUSH Brush = CreateSolidBrush(Color);
            FillRect(Draw->hDC, Draw->rcItem, Brush);
            DeleteObject(Brush);
        };
        Log.Handlers[WM_MENUSELECT] = [this](HWND, TMessage& M) {
            Selections.emplace_back(LOWORD(M.WParam), HIWORD(M.WParam));
        };
        Log.Handlers[WM_INITMENUPOPUP] = [this](HWND, TMessage& M) { Opened.push_back(static_cast<HMENU>(M.WParam)); };
    }
    operator HWND() const { return Window; }
    void Post(UINT Msg, WPARAM WParam, LPARAM LParam = 0) { PostMessage(Window, Msg, WParam, LParam); }
    void Keys(const std::vector<UINT>& Vks) {
        for (UINT Vk : Vks) Post(WM_KEYDOWN, Vk);
    }
    std::vector<UINT> DrawnIds() const {
        std::vector<UINT> Ids;
        for (const TDraw& D : Drawn) Ids.push_back(D.Id);
        return Ids;
    }
};

UINT Append(HMENU Menu, UINT Id, const std::string& Text, UINT Type = MFT_OWNERDRAW, HMENU Sub = 0, UINT State = 0) {
    MENUITEMINFO Info;
    Info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU | MIIM_STATE;
    Info.fType = Type;
    Info.wID = Id;
    Info.dwTypeData = Text;
    Info.hSubMenu = Sub;
    Info.fState = State;
    EXPECT_TRUE(InsertMenuItem(Menu, static_cast<UINT>(GetMenuItemCount(Menu)), 1, Info));
    return Id;
}

// The drop-down windows on the screen.
std::vector<HWND> DropDowns() {
    std::vector<HWND> Result;
    for (HWND W : GetTopLevelWindows())
        if (GetClassName(W) == "#32768" && IsWindowVisible(W)) Result.push_back(W);
    return Result;
}

// Runs Step inside the menu loop, once it is waiting for input.
void InsideLoop(std::function<void()> Step) { QTimer::singleShot(0, std::move(Step)); }

// A menu: 1 "&Alpha", separator, 2 "&Beta" (opens a submenu of 4 "&Gamma" and 5 "&Delta"),
// 3 "Ep&silon" in a new column, and a disabled 6 "&Zeta".
struct TSampleMenu {
    HMENU Menu = CreatePopupMenu();
    HMENU Sub = CreatePopupMenu();
    TSampleMenu() {
        Append(Sub, 4, "&Gamma");
        Append(Sub, 5, "&Delta");
        Append(Menu, 1, "&Alpha");
        Append(Menu, 0, "", MFT_SEPARATOR);
        Append(Menu, 2, "&Beta", MFT_OWNERDRAW, Sub);
        Append(Menu, 3, "Ep&silon", MFT_OWNERDRAW | MFT_MENUBREAK);
        Append(Menu, 6, "&Zeta", MFT_OWNERDRAW, 0, MFS_GRAYED);
    }
    ~TSampleMenu() { DestroyMenu(Menu); }
};

}  // namespace

TEST(Menus, HandlesKeepTheirItems) {
    TSampleMenu M;
    EXPECT_TRUE(IsMenu(M.Menu));
    EXPECT_EQ(GetMenuItemCount(M.Menu), 5);
    EXPECT_EQ(GetMenuItemID(M.Menu, 0), 1u);
    EXPECT_EQ(GetMenuItemID(M.Menu, 2), 0xFFFFFFFFu);  // a submenu
    EXPECT_EQ(GetSubMenu(M.Menu, 2), M.Sub);
    MENUITEMINFO Info;
    ASSERT_TRUE(GetMenuItemInfo(M.Menu, 3, 0, Info));  // by command
    EXPECT_EQ(Info.dwTypeData, "Ep&silon");
    EXPECT_EQ(Info.fType, MFT_OWNERDRAW | MFT_MENUBREAK);
    // Removing keeps the submenu; deleting destroys it.
    const HMENU Other = CreatePopupMenu();
    Append(M.Menu, 7, "Seven", MFT_STRING, Other);
    EXPECT_TRUE(RemoveMenu(M.Menu, 5, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(Other));
    EXPECT_TRUE(DeleteMenu(M.Menu, 2, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(M.Sub));
    EXPECT_EQ(GetMenuItemCount(M.Menu), 4);
    DestroyMenu(Other);
    EXPECT_EQ(GetMenuItemCount(Other), -1);
    // Not shown: no item rectangle.
    TRect R;
    EXPECT_FALSE(GetMenuItemRect(0, M.Menu, 0, R));
}

TEST(Menus, OwnerMeasuresAndPaintsEachItemOnce) {
    TRecordingOwner Owner;
    TSampleMenu M;
    std::vector<TRect> Rects;
    QImage Shown;
    InsideLoop([&] {
        const std::vector<HWND> Windows = DropDowns();
        ASSERT_EQ(Windows.size(), 1u);
        for (int I = 0; I < 5; ++I) {
            TRect R;
            EXPECT_TRUE(GetMenuItemRect(0, M.Menu, static_cast<UINT>(I), R));
            Rects.push_back(R);
        }
        Shown = GetWindowSurface(Windows[0])->copy();
        EndMenu();
    });
    EXPECT_EQ(TrackPopupMenu(M.Menu, TPM_RETURNCMD, 100, 50, Owner), 0);
    // Every owner-drawn item is measured and painted once; the separator is the system's.
    EXPECT_EQ(Owner.Measured, (std::vector<UINT>{1, 2, 3, 6}));
    EXPECT_EQ(Owner.DrawnIds(), (std::vector<UINT>{1, 2, 3, 6}));
    EXPECT_EQ(Owner.Drawn[3].State, ODS_DISABLED | ODS_GRAYED);
    EXPECT_EQ(Owner.Opened, (std::vector<HMENU>{M.Menu}));
    // Item rectangles on the screen: a column of the widest width (Beta's 102), the separator
    // in between, Epsilon and Zeta in a second column of their widest width (106).
    ASSERT_EQ(Rects.size(), 5u);
    const int Frame = 3;
    EXPECT_EQ(Rects[0], Bounds(100 + Frame, 50 + Frame, 102, 11));
    EXPECT_EQ(Rects[1].Top, Rects[0].Bottom);
    EXPECT_EQ(Rects[2], Bounds(100 + Frame, Rects[1].Bottom, 102, 12));
    EXPECT_EQ(Rects[3], Bounds(Rects[0].Right, 50 + Frame, 106, 13));
    EXPECT_EQ(Rects[4], Bounds(Rects[0].Right, Rects[3].Bottom, 106, 16));
    // Each item shows its owner's paint, at its place in the window.
    ASSERT_FALSE(Shown.isNull());
    auto ColorAt = [&](const TRect& R) { return Shown.pixelColor(R.Left - 100 + 5, R.Top - 50 + 3); };
    EXPECT_EQ(ColorAt(Rects[0]), QColor(0, 0, 10));
    EXPECT_EQ(ColorAt(Rects[2]), QColor(0, 0, 20));
    EXPECT_EQ(ColorAt(Rects[3]), QColor(0, 0, 30));
    // The loop is over: no window, no capture, no grab; the owner heard the end.
    EXPECT_TRUE(DropDowns().empty());
    EXPECT_EQ(GetCapture(), 0u);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(IsMenuLoopActive());
    ASSERT_FALSE(Owner.Selections.empty());
    EXPECT_EQ(Owner.Selections.back(), (std::pair<UINT, WPARAM>{0, 0xFFFF}));
    EXPECT_EQ(Owner.Log.Only(WM_ENTERMENULOOP).size(), 1u);
    EXPECT_EQ(Owner.Log.Only(WM_EXITMENULOOP).size(), 1u);
    TRect R;
    EXPECT_FALSE(GetMenuItemRect(0, M.Menu, 0, R));
}

// A closed drop-down window is kept to show a later menu of its size: the later menu shows its
// own items only (no highlight left over), a menu of another size gets a window of its own size,
// a kept window destroyed meanwhile is never shown again, and the kept windows stay few.
TEST(Menus, ALaterDropDownShowsItsOwnMenuOnly) {
    TRecordingOwner Owner;
    struct TShown {
        HWND Wnd = 0;
        TRect Bounds;
        QImage Face;
    };
    // Pops up a menu of the given commands, presses Keys, and records the drop-down as shown.
    auto Show = [&](const std::vector<UINT>& Ids, const std::vector<UINT>& Keys) {
        const HMENU Menu = CreatePopupMenu();
        for (UINT Id : Ids) Append(Menu, Id, "Item");
        TShown Shown;
        Owner.Keys(Keys);
        InsideLoop([&] {
            const std::vector<HWND> Windows = DropDowns();
            if (Windows.size() == 1) {
                Shown.Wnd = Windows[0];
                GetWindowRect(Shown.Wnd, Shown.Bounds);
                Shown.Face = GetWindowSurface(Shown.Wnd)->copy();
            }
            EndMenu();
        });
        TrackPopupMenu(Menu, TPM_RETURNCMD, 100, 50, Owner);
        DestroyMenu(Menu);
        return Shown;
    };
    const int Frame = 3;
    // The colour of the item of command Id at the top of a drop-down (the first item's place).
    auto FirstItemColor = [&](const TShown& Shown) { return Shown.Face.pixelColor(Frame + 5, Frame + 3); };

    const TShown Selected = Show({1, 2, 3}, {VK_DOWN});
    ASSERT_NE(Selected.Wnd, 0u);
    EXPECT_EQ(FirstItemColor(Selected), QColor(255, 0, 0));
    const TShown Again = Show({1, 2, 3}, {});
    EXPECT_EQ(Again.Wnd, Selected.Wnd);
    EXPECT_EQ(Again.Bounds, Selected.Bounds);
    EXPECT_EQ(FirstItemColor(Again), QColor(0, 0, 10));

    const TShown Other = Show({4, 5}, {});
    EXPECT_EQ(Other.Bounds, Bounds(100, 50, 105 + 2 * Frame, 14 + 15 + 2 * Frame));
    EXPECT_EQ(Other.Face.size(), QSize(Other.Bounds.Width(), Other.Bounds.Height()));
    EXPECT_EQ(FirstItemColor(Other), QColor(0, 0, 40));
    EXPECT_EQ(Other.Face.pixelColor(Frame + 5, Frame + 14 + 3), QColor(0, 0, 50));

    std::vector<HWND> Destroyed;
    for (HWND W : GetTopLevelWindows())
        if (GetClassName(W) == "#32768" && DestroyWindow(W)) Destroyed.push_back(W);
    EXPECT_FALSE(Destroyed.empty());
    const TShown Fresh = Show({1, 2, 3}, {});
    ASSERT_NE(Fresh.Wnd, 0u);
    EXPECT_TRUE(std::find(Destroyed.begin(), Destroyed.end(), Fresh.Wnd) == Destroyed.end());
    EXPECT_EQ(FirstItemColor(Fresh), QColor(0, 0, 10));

    for (UINT Id = 1; Id <= 8; ++Id) Show({Id}, {});
    size_t Kept = 0;
    for (HWND W : GetTopLevelWindows())
        if (GetClassName(W) == "#32768") ++Kept;
    EXPECT_LT(Kept, 8u);
}

TEST(Menus, KeyboardWalksTheItemsAndSubmenus) {
    TRecordingOwner Owner;
    TSampleMenu M;
    // Down selects Alpha, Down skips the separator to Beta, Right opens Beta's submenu on its
    // first item, Down moves to Delta, Left closes the submenu, Up goes back to Alpha, and
    // Escape closes the popup.
    Owner.Keys({VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN});
    size_t SubWindows = 0;
    InsideLoop([&] {
        SubWindows = DropDowns().size();
        Owner.Keys({VK_LEFT, VK_UP, VK_ESCAPE});
    });
    EXPECT_EQ(TrackPopupMenu(M.Menu, TPM_RETURNCMD, 100, 50, Owner), 0);
    EXPECT_EQ(SubWindows, 2u);
    const std::vector<std::pair<UINT, WPARAM>> Expected = {
        {1, MF_HILITE | MF_OWNERDRAW},
        {2, MF_HILITE | MF_POPUP | MF_OWNERDRAW},  // a submenu item tells its position
        {4, MF_HILITE | MF_OWNERDRAW},
        {5, MF_HILITE | MF_OWNERDRAW},
        {1, MF_HILITE | MF_OWNERDRAW},
        {0, 0xFFFF},
    };
    EXPECT_EQ(Owner.Selections, Expected);
    EXPECT_EQ(Owner.Opened, (std::vector<HMENU>{M.Menu, M.Sub}));
    // Only the items whose selection changed are painted again, in their new state.
    const std::vector<UINT> Ids = Owner.DrawnIds();
    EXPECT_EQ(std::count(Ids.begin(), Ids.end(), 3u), 1);
    ASSERT_GE(Owner.Drawn.size(), 5u);
    EXPECT_EQ(Owner.Drawn[4].Id, 1u);
    EXPECT_EQ(Owner.Drawn[4].State, ODS_SELECTED);
    EXPECT_TRUE(DropDowns().empty());
    EXPECT_EQ(GetCapture(), 0u);
}

// A change of selection, either way, paints the item left before the one selected.
TEST(Menus, TheItemLeftIsPaintedBeforeTheOneSelected) {
    TRecordingOwner Owner;
    TSampleMenu M;
    Owner.Keys({VK_DOWN, VK_DOWN, VK_UP});
    InsideLoop([&] { Owner.Keys({VK_ESCAPE}); });
    TrackPopupMenu(M.Menu, TPM_RETURNCMD, 100, 50, Owner);
    ASSERT_GE(Owner.Drawn.size(), 4u);
    const std::vector<TRecordingOwner::TDraw> Last(Owner.Drawn.end() - 4, Owner.Drawn.end());
    const std::vector<std::pair<UINT, UINT>> Expected = {{1, 0}, {2, ODS_SELECTED}, {2, 0}, {1, ODS_SELECTED}};
    for (size_t I = 0; I < Expected.size(); ++I) {
        EXPECT_EQ(Last[I].Id, Expected[I].first) << I;
        EXPECT_EQ(Last[I].State, Expected[I].second) << I;
    }
}

TEST(Menus, EnterAndMnemonicsChoose) {
    struct TCase {
        std::vector<UINT> Keys;
        UINT Chosen;
    };
    const TCase Cases[] = {
        {{VK_DOWN, VK_RETURN}, 1},
        {{'S'}, 3},                   // Ep&silon
        {{'B', 'D'}, 5},              // &Beta opens, then &Delta
        {{VK_UP, VK_RETURN}, 0},      // Zeta is disabled: nothing chosen, the menu stays open
        {{VK_UP, VK_UP, VK_RETURN}, 3},
    };
    for (const TCase& C : Cases) {
        TRecordingOwner Owner;
        TSampleMenu M;
        Owner.Keys(C.Keys);
        if (C.Chosen == 0) InsideLoop([&] { Owner.Keys({VK_ESCAPE}); });
        EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(M.Menu, TPM_RETURNCMD, 100, 50, Owner)), C.Chosen);
        EXPECT_TRUE(DropDowns().empty());
    }
}

TEST(Menus, KeysOfQtWidgetsReachTheLoop) {
    TRecordingOwner Owner;
    TSampleMenu M;
    // A plain Qt widget (a standard control's) gets its keys from Qt, not from the queue.
    QLineEdit Edit;
    InsideLoop([&Edit] {
        for (int Key : {Qt::Key_Down, Qt::Key_A, Qt::Key_Return}) {
            QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier, Key == Qt::Key_A ? "a" : "");
            QCoreApplication::sendEvent(&Edit, &Press);
        }
    });
    // Down selects Alpha, "a" (its mnemonic) chooses it; the widget saw none of the keys.
    EXPECT_EQ(TrackPopupMenu(M.Menu, TPM_RETURNCMD, 100, 50, Owner), 1);
    EXPECT_TRUE(Edit.text().isEmpty());
}

TEST(Menus, MouseChoosesAndAClickOutsideCloses) {
    TRecordingOwner Owner;
    TSampleMenu M;
    // A move onto Beta opens its submenu; a click on Delta chooses it: WM_COMMAND is posted.
    InsideLoop([&M] {
        TRect Beta;
        ASSERT_TRUE(GetMenuItemRect(0, M.Menu, 2, Beta));
        const HWND Top = DropDowns().front();
        TPoint P(Beta.Left + 5, Beta.Top + 2);
        ScreenToClient(Top, P);
        PostMessage(Top, WM_MOUSEMOVE, 0, MAKELPARAM(P.X, P.Y));
        InsideLoop([&M, Top] {
            TRect Delta;
            ASSERT_TRUE(GetMenuItemRect(0, M.Sub, 1, Delta));
            TPoint Q(Delta.Left + 5, Delta.Top + 2);
            ScreenToClient(Top, Q);
            PostMessage(Top, WM_MOUSEMOVE, 0, MAKELPARAM(Q.X, Q.Y));
            PostMessage(Top, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Q.X, Q.Y));
            PostMessage(Top, WM_LBUTTONUP, 0, MAKELPARAM(Q.X, Q.Y));
        });
    });
    EXPECT_TRUE(TrackPopupMenu(M.Menu, 0, 100, 50, Owner));
    EXPECT_TRUE(Owner.Log.Only(WM_COMMAND).empty());
    PumpPending();
    const auto Commands = Owner.Log.Only(WM_COMMAND);
    ASSERT_EQ(Commands.size(), 1u);
    EXPECT_EQ(Commands[0].WParam, 5u);
    EXPECT_NE(Owner.Selections[0].second & MF_MOUSESELECT, 0u);

    // A press anywhere else ends the loop without a choice and leaves no grab behind.
    TRecordingOwner Other;
    InsideLoop([&] { Other.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(390, 290)); });
    EXPECT_EQ(TrackPopupMenu(M.Menu, TPM_RETURNCMD, 0, 0, Other), 0);
    EXPECT_TRUE(DropDowns().empty());
    EXPECT_EQ(GetCapture(), 0u);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Losing the capture ends it too.
    InsideLoop([&] { ReleaseCapture(); });
    EXPECT_EQ(TrackPopupMenu(M.Menu, TPM_RETURNCMD, 0, 0, Other), 0);
    EXPECT_TRUE(DropDowns().empty());
}

TEST(Menus, FilterHookSeesTheLoopAndCanSwallowInput) {
    TRecordingOwner Owner;
    TSampleMenu M;
    std::vector<UINT> Seen;
    HHOOK Hook = 0;
    Hook = SetWindowsHookEx(WH_MSGFILTER, [&](int32_t Code, WPARAM WParam, LPARAM LParam) -> LRESULT {
        auto* Msg = reinterpret_cast<MSG*>(LParam);
        if (Code == MSGF_MENU) Seen.push_back(Msg->message);
        // The hook turns Down into Up and swallows Escape.
        if (Msg->message == WM_KEYDOWN && Msg->wParam == VK_DOWN) Msg->wParam = VK_UP;
        if (Msg->message == WM_KEYDOWN && Msg->wParam == VK_ESCAPE) return 1;
        return CallNextHookEx(Hook, Code, WParam, LParam);
    });
    ASSERT_NE(Hook, 0u);
    Owner.Keys({VK_ESCAPE, VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(TrackPopupMenu(M.Menu, TPM_RETURNCMD, 100, 50, Owner), 3);  // Up twice: Zeta, Epsilon
    EXPECT_TRUE(UnhookWindowsHookEx(Hook));
    EXPECT_EQ(std::count(Seen.begin(), Seen.end(), WM_KEYDOWN), 4);
    EXPECT_EQ(Seen.back(), WM_MENUSELECT);  // the close notice
}

TEST(Menus, GetMessageHookMayTakeAQueuedMessageToAnotherWindow) {
    TMessageLog Log;
    TTestWindow From{Log, WS_OVERLAPPED | WS_VISIBLE, 0, 0, 0, 100, 100};
    TTestWindow To{Log, WS_OVERLAPPED | WS_VISIBLE, 0, 0, 0, 100, 100};
    int Filtered = 0;
    // A filter hook is a hook of another kind: the get-message hook's chain passes it by.
    const HHOOK Filter = SetWindowsHookEx(WH_MSGFILTER, [&](int32_t, WPARAM, LPARAM) -> LRESULT { return ++Filtered, 0; });
    HHOOK Hook = 0;
    Hook = SetWindowsHookEx(WH_GETMESSAGE, [&](int32_t Code, WPARAM WParam, LPARAM LParam) -> LRESULT {
        auto* Msg = reinterpret_cast<MSG*>(LParam);
        EXPECT_EQ(Code, HC_ACTION);
        if (Msg->message == WM_KEYDOWN) Msg->hwnd = To;
        return CallNextHookEx(Hook, Code, WParam, LParam);
    });
    ASSERT_NE(Hook, 0u);
    PostMessage(From, WM_KEYDOWN, 'A', 0);
    PostMessage(From, WM_USER, 1, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(UnhookWindowsHookEx(Hook));
    PostMessage(From, WM_KEYDOWN, 'B', 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(UnhookWindowsHookEx(Filter));
    const std::vector<TRecordedMessage> Keys = Log.Only(WM_KEYDOWN);
    ASSERT_EQ(Keys.size(), 2u);
    EXPECT_EQ(Keys[0].Wnd, To.Handle);
    EXPECT_EQ(Keys[0].WParam, WPARAM('A'));
    EXPECT_EQ(Keys[1].Wnd, From.Handle);
    ASSERT_EQ(Log.Only(WM_USER).size(), 1u);
    EXPECT_EQ(Log.Only(WM_USER)[0].Wnd, From.Handle);
    EXPECT_EQ(Filtered, 0);
}

TEST(Menus, MenuBarMeasuresItsItemsAndOpensWithAltAndMnemonics) {
    TRecordingOwner Owner;
    const HMENU Bar = CreateMenu();
    const HMENU File = CreatePopupMenu();
    Append(File, 11, "&Open");
    Append(File, 12, "&Close");
    const HMENU View = CreatePopupMenu();
    Append(View, 21, "&Zoom");
    Append(Bar, 1, "&File", MFT_OWNERDRAW, File);
    Append(Bar, 2, "&View", MFT_OWNERDRAW, View);
    Append(Bar, 3, "&Help", MFT_STRING);
    ASSERT_TRUE(SetMenu(Owner, Bar));
    EXPECT_EQ(GetMenu(Owner), Bar);
    const HWND BarWindow = GetMenuBarWindow(Owner);
    ASSERT_NE(BarWindow, 0u);
    EXPECT_EQ(GetParent(BarWindow), static_cast<HWND>(Owner));
    EXPECT_EQ(GetMenuBarHeight(Owner), 19);  // the system's bar height; the owner's items are lower
    TRect FileRect, ViewRect, HelpRect;
    ASSERT_TRUE(GetMenuItemRect(Owner, Bar, 0, FileRect));
    ASSERT_TRUE(GetMenuItemRect(Owner, Bar, 1, ViewRect));
    ASSERT_TRUE(GetMenuItemRect(Owner, Bar, 2, HelpRect));
    TPoint Origin(0, 0);
    ClientToScreen(Owner, Origin);
    // The owner's width and a check mark's width less one (13 - 1).
    EXPECT_EQ(FileRect, Bounds(Origin.X, Origin.Y, 101 + 12, 19));
    EXPECT_EQ(ViewRect.Left, FileRect.Right);
    EXPECT_EQ(ViewRect.Width(), 102 + 12);
    EXPECT_EQ(HelpRect.Left, ViewRect.Right);
    EXPECT_EQ(std::count(Owner.Measured.begin(), Owner.Measured.end(), 1u), 1);

    // Alt pressed and released alone: keyboard mode on File; Right to View; Down opens it on
    // Zoom; Left moves to File's drop-down (on Open); Escape closes it, Escape ends the mode.
    size_t Open = 0;
    Owner.Post(WM_SYSKEYDOWN, VK_MENU);
    Owner.Post(WM_SYSKEYUP, VK_MENU);
    Owner.Keys({VK_RIGHT, VK_DOWN, VK_LEFT});
    InsideLoop([&] {
        Open = DropDowns().size();
        Owner.Keys({VK_ESCAPE, VK_ESCAPE});
    });
    ASSERT_TRUE(PumpUntil([&] { return !Owner.Log.Only(WM_EXITMENULOOP).empty(); }));
    EXPECT_EQ(Open, 1u);
    EXPECT_EQ(Owner.Log.Only(WM_SYSCOMMAND).size(), 1u);
    std::vector<UINT> Items;
    for (const auto& S : Owner.Selections) Items.push_back(S.first);
    EXPECT_EQ(Items, (std::vector<UINT>{0, 1, 21, 0, 11, 0}));
    EXPECT_EQ(Owner.Opened, (std::vector<HMENU>{View, File}));
    EXPECT_EQ(GetCapture(), 0u);

    // Alt with a mnemonic opens that drop-down at once; Enter chooses.
    Owner.Post(WM_SYSCHAR, 'v');
    Owner.Post(WM_KEYDOWN, VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !Owner.Log.Only(WM_COMMAND).empty(); }));
    EXPECT_EQ(Owner.Log.Only(WM_COMMAND)[0].WParam, 21u);
    EXPECT_TRUE(DropDowns().empty());

    ASSERT_TRUE(SetMenu(Owner, 0));
    EXPECT_EQ(GetMenuBarWindow(Owner), 0u);
    DestroyMenu(Bar);
}
