// The styled menus: the link to their styler, the popup position, the drawing handlers and the
// MDI window list.
#include "styled/StyMenus.h"

#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "styled/StyMenuDraw.h"
#include "styled/StyMenuHooks.h"
#include "styled/StyMenuUtil.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Forms.h"
#include "ui/GraphicsCanvas.h"

#include <QImage>
#include <QTimer>
#include <QRegion>

#include "StyMenuTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace StyMenus;

// Tests menus that draw themselves with the look of a linked or internal styler. The first group
// checks ownership: which styler a menu uses, when linking refreshes it, and what is left on
// either side once a menu, styler or image list is freed. Later groups call the popup position and
// the window hook directly, drive the MDI window list with messages to the client window, and
// finally show real drop-downs. A shown popup blocks its caller, so those tests queue a timer
// first. The timer callback gathers windows, rectangles and pixels into locals and ends the menu,
// and the checks run after Popup returns.
TEST(StyMenus, VersionReadsFromTheNumberAndIgnoresWrites) {
    TStyMainMenu Main(nullptr);
    TStyPopupMenu Popup(nullptr);
    EXPECT_EQ(Main.Version(), "2.5.2.0");
    EXPECT_EQ(Popup.Version(), "2.5.2.0");
    Popup.SetVersion("9.9");
    EXPECT_EQ(Popup.Version(), "2.5.2.0");
    EXPECT_TRUE(Main.OwnerDraw());
    EXPECT_TRUE(Popup.OwnerDraw());
    EXPECT_TRUE(Popup.ShowNotes());
    EXPECT_FALSE(Popup.IntlKeybShortCuts());
}

TEST(StyMenus, InternalStylerIsOwnedNamedAndBound) {
    TStyMainMenu Main(nullptr);
    TStyPopupMenu Popup(nullptr);
    // CurrentStyler is the styler in effect, MenuStyler only the one linked from outside. A new
    // menu therefore has the first but reports null for the second.
    ASSERT_NE(Main.CurrentStyler(), nullptr);
    EXPECT_EQ(Main.MenuStyler(), nullptr);
    EXPECT_EQ(Main.CurrentStyler()->Name(), "InternalMenuStyler");
    EXPECT_EQ(Main.CurrentStyler()->Owner(), &Main);
    EXPECT_STREQ(Main.CurrentStyler()->ClassName(), "TStyMenuStyler");
    // The two menu kinds create different classes for their internal styler, so code that depends
    // on the class must not expect the main menu's class from a popup.
    EXPECT_STREQ(Popup.CurrentStyler()->ClassName(), "TCustomStyMenuStyler");
    EXPECT_EQ(Popup.CurrentStyler()->Menu(), &Popup);
    EXPECT_EQ(Popup.CurrentStyler()->IconBar()->Menu(), &Popup);
}

TEST(StyMenus, LinkingTwiceRefreshesOnce) {
    TStyPopupMenu Popup(nullptr);
    TStyMenuStyler Shared(nullptr);
    // The spy is created after the menu and the styler, so refreshes made while constructing them
    // are not counted.
    TMenuRefreshSpy Spy;
    Popup.SetMenuStyler(&Shared);
    Popup.SetMenuStyler(&Shared);
    ASSERT_EQ(Spy.Calls.size(), 1u);
    EXPECT_EQ(Spy.Calls[0].first, &Popup);
    // Each recorded call is a pair of the menu and the flag passed with the refresh. Linking a
    // styler passes false.
    EXPECT_FALSE(Spy.Calls[0].second);
    EXPECT_EQ(Popup.CurrentStyler(), &Shared);
    // The popup no longer owns an internal styler after linking, so the default one does not
    // linger beside the shared one.
    EXPECT_EQ(Popup.FindComponent("InternalMenuStyler"), nullptr);
    EXPECT_EQ(Shared.Menu(), &Popup);
}

TEST(StyMenus, SettingNilGivesAFreshDefaultLook) {
    TStyPopupMenu Popup(nullptr);
    TStyMenuStyler Shared(nullptr);
    // A size other than the default 24 shows that the styler created after unlinking starts fresh
    // and takes nothing over from Shared.
    Shared.IconBar()->SetSize(40);
    Popup.SetMenuStyler(&Shared);
    Popup.SetMenuStyler(nullptr);
    ASSERT_NE(Popup.CurrentStyler(), &Shared);
    EXPECT_EQ(Popup.CurrentStyler()->IconBar()->Size(), 24);
    EXPECT_EQ(Popup.CurrentStyler()->Name(), "InternalMenuStyler");
    // The styler the menu let go no longer refers to it.
    EXPECT_EQ(Shared.Menu(), nullptr);
    EXPECT_EQ(Shared.IconBar()->Menu(), nullptr);
}

TEST(StyMenus, FreeingASharedStylerGivesEachMenuItsOwn) {
    TStyPopupMenu A(nullptr);
    TStyMainMenu B(nullptr);
    // Allocated on the heap because Free has to destroy it while both menus are still alive. Its
    // Menu property names a single menu, yet both linked menus have to drop it.
    auto* Shared = new TStyMenuStyler(nullptr);
    A.SetMenuStyler(Shared);
    B.SetMenuStyler(Shared);
    Shared->Free();
    EXPECT_EQ(A.MenuStyler(), nullptr);
    EXPECT_EQ(B.MenuStyler(), nullptr);
    ASSERT_NE(A.CurrentStyler(), nullptr);
    ASSERT_NE(B.CurrentStyler(), nullptr);
    // The replacements must be separate objects, each owned by its menu; a common one would leave
    // one menu dangling when the other is destroyed.
    EXPECT_NE(A.CurrentStyler(), B.CurrentStyler());
    EXPECT_EQ(A.CurrentStyler()->Owner(), &A);
    EXPECT_EQ(B.CurrentStyler()->Owner(), &B);
}

// A styler outlives the last menu bound to it without keeping a reference to that menu.
TEST(StyMenus, FreeingTheBoundMenuClearsTheStylersReference) {
    TStyMenuStyler Shared(nullptr);
    {
        // The inner block destroys the popup first while Shared lives on, which is the reverse of
        // the usual order in which a menu loses its styler.
        TStyPopupMenu Popup(nullptr);
        Popup.SetMenuStyler(&Shared);
    }
    EXPECT_EQ(Shared.Menu(), nullptr);
    TMenuRefreshSpy Spy;
    Shared.SetUseSystemFont(false);  // would refresh a freed menu before
    EXPECT_TRUE(Spy.Calls.empty());
}

TEST(StyMenus, DisabledImagesClearedWhenTheListGoes) {
    TStyPopupMenu Popup(nullptr);
    // The menu does not own the image list. It must notice the list being freed and reset its
    // property, or later drawing would use a dead pointer.
    auto* List = new TImageList(16, 16, nullptr);
    Popup.SetDisabledImages(List);
    EXPECT_EQ(Popup.DisabledImages(), List);
    List->Free();
    EXPECT_EQ(Popup.DisabledImages(), nullptr);
}

TEST(StyMenus, ItemsGetTheDrawingHandlersUnlessTheyHaveTheirOwn) {
    TStyPopupMenu Popup(nullptr);
    auto* Own = new TMenuItem(&Popup);
    bool OwnMeasured = false;
    // Own sets only a measure handler and Drawn only a draw handler. Each event is filled in
    // separately: Own still gets the engine's drawing, and Drawn keeps its own drawing but gains a
    // measure handler.
    Own->OnMeasureItem = [&](TObject*, TCanvas*, int&, int&) { OwnMeasured = true; };
    auto* Drawn = new TMenuItem(&Popup);
    Drawn->OnDrawItem = [](TObject*, TCanvas*, TRect, bool) {};
    Popup.Items()->Add(Own);
    Popup.Items()->Add(Drawn);
    TMenuItem* Plain = AddMenuItem(Popup, nullptr, "Plain");
    TMenuItem* Sub = AddMenuItem(Popup, Plain, "Sub");
    EXPECT_TRUE(HasEngineDrawHandler(Plain));
    EXPECT_TRUE(HasEngineDrawHandler(Sub));
    EXPECT_TRUE(HasEngineDrawHandler(Own));
    EXPECT_FALSE(HasEngineDrawHandler(Drawn));
    EXPECT_TRUE(Drawn->OnMeasureItem);
    TBitmap B(10, 10);
    int W = 0, H = 0;
    // Measuring is called directly on a bitmap canvas, with no window needed, to show that the
    // item's own handler was kept and not replaced.
    Own->MeasureItem(B.Canvas(), W, H);
    EXPECT_TRUE(OwnMeasured);
}

// ---- Popup position ----

TEST(StyMenus, PopupPositionNearTheDesktopEdges) {
    TStyPopupMenu Popup(nullptr);
    struct TCase {
        TPopupAlignment Alignment;
        int X, FirstWidth;
        int Expected;
    };
    const int Desktop = 1000;
    // The shift is 17 pixels, halved to 8 for centred menus, and the result is capped at Desktop -
    // 1. So 900 gives 917 and centred 500 gives 508, while 990 + 17 = 1007 is cut to 999.
    const TCase Cases[] = {
        {paRight, 30, 50, 30},      // too close to the left edge: not shifted
        {paRight, 500, 50, 517},    // room on the left
        {paLeft, 100, 50, 100},     // room on the right
        {paLeft, 900, 50, 917},     // near the right edge
        {paLeft, 990, 50, 999},     // never beyond the last column
        {paCenter, 500, 50, 508},
        {paCenter, 999, 50, 999},
    };
    for (const TCase& C : Cases) {
        Popup.SetAlignment(C.Alignment);
        EXPECT_EQ(Popup.PopupPosition(C.X, 40, C.FirstWidth, Desktop).X, C.Expected)
            << "alignment " << int(C.Alignment) << " at " << C.X;
        // Only the horizontal position is adjusted; the Y passed in comes back unchanged.
        EXPECT_EQ(Popup.PopupPosition(C.X, 40, C.FirstWidth, Desktop).Y, 40);
    }
}

TEST(StyMenus, PopupWithoutItemsDoesNotPopUp) {
    TStyPopupMenu Popup(nullptr);
    bool Popped = false;
    // OnPopup is the sign that a popup started, so an empty menu must return before firing it.
    Popup.OnPopup = [&](TObject*) { Popped = true; };
    Popup.Popup(100, 100);
    EXPECT_FALSE(Popped);
}

// ---- Drop-down window hook ----

TEST(StyMenus, DropDownWindowIsShapedMovedFramedAndReleased) {
    TStyPopupMenu Popup(nullptr);
    TMenuItem* Item = AddMenuItem(Popup, nullptr, "Open");
    // A TColor keeps red in its low byte, so this is pure red and reads as 0xFF0000 in the surface
    // pixels below.
    Popup.CurrentStyler()->SetMenuBorderColor(0x0000FF);
    TCreateWindowParams Params;
    // This is the window class Windows itself uses for drop-down menus. It lets the test stand in
    // for a real menu window without running a menu loop.
    Params.ClassName = "#32768";
    Params.Style = WS_POPUP;
    Params.X = 200;
    Params.Y = 100;
    Params.Width = 120;
    Params.Height = 40;
    const HWND Wnd = CreateWindowEx(Params);
    ASSERT_TRUE(IsWindow(Wnd));
    ShowWindow(Wnd, SW_SHOWNA);
    const HDC DC = GetDC(Wnd);
    TCanvas Canvas;
    // The hook receives only the item and a canvas, so the canvas has to carry the DC of the
    // window to be hooked.
    Canvas.SetHandle(DC);
    HookMenuWindow(Item, &Canvas);
    HookMenuWindow(Item, &Canvas);  // moves only once
    // The canvas gives up the DC before it is released, so it never holds a handle that is no
    // longer valid.
    Canvas.SetHandle(0);
    ReleaseDC(Wnd, DC);
    EXPECT_TRUE(IsMenuWindowHooked(Wnd));
    TRect R;
    GetWindowRect(Wnd, R);
    // One move takes the window from (200, 100) to (199, 98). Had the second hook call moved it
    // again, it would be at (198, 96).
    EXPECT_EQ(R.Left, 199);
    EXPECT_EQ(R.Top, 98);
    const QRegion Shape = GetWindowRegion(Wnd);
    // The shape drops one pixel on each side and 17 more on the right: 120 - 2 - 17 = 101 columns,
    // running from 1 to 101. Column 101 is also where the right border is read below.
    EXPECT_EQ(Shape.boundingRect(), QRect(1, 1, 120 - 2 - 17, 40 - 2));
    // The border in MenuBorderColor, the row inside it in the background colour.
    const QImage* Surface = GetWindowSurface(Wnd);
    ASSERT_NE(Surface, nullptr);
    EXPECT_EQ(Surface->pixel(1, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Surface->pixel(2, 20) & 0xFFFFFF, 0xFDFAFFu);
    EXPECT_EQ(Surface->pixel(120 - 17 - 2, 20) & 0xFFFFFF, 0xFF0000u);
    // Hiding the window is enough to undo the hook and its region, even before the window is
    // destroyed.
    ShowWindow(Wnd, SW_HIDE);
    EXPECT_FALSE(IsMenuWindowHooked(Wnd));
    EXPECT_TRUE(GetWindowRegion(Wnd).isEmpty());
    DestroyWindow(Wnd);
}

// ---- MDI window list ----

TEST(StyMenus, WindowListOfThreeChildrenSortedWithTheActiveOneChecked) {
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    Main->SetFormStyle(fsMDIForm);
    auto* Menu = new TStyMainMenu(Main);
    TMenuItem* Window = AddMenuItem(*Menu, nullptr, "&Window");
    AddMenuItem(*Menu, Window, "&Tile");
    Menu->SetWindowMenu(Window);
    Main->SetMenu(Menu);
    Main->Show();
    ASSERT_NE(Main->ClientHandle(), 0u);
    std::vector<TForm*> Children;
    // Unsorted captions with a duplicate show that the list is sorted and that equal captions
    // still get one entry per child.
    for (const char* Caption : {"B", "A", "A"}) {
        auto* Child = new TForm(Application);
        Child->SetFormStyle(fsMDIChild);
        Child->SetCaption(Caption);
        Child->AfterConstruction();
        Children.push_back(Child);
    }
    ASSERT_EQ(Main->MDIChildCount(), 3);
    RefreshMenu(Menu, false);
    // The refresh has to tie the menu to the client window before the messages below are sent
    // there.
    ASSERT_EQ(MDIClientOf(Menu), Main->ClientHandle());
    auto Captions = [&] {
        std::vector<std::string> List;
        for (int I = 0; I < Window->Count(); ++I) List.push_back(Window->Items(I)->Caption());
        return List;
    };
    // The second round shows that a refresh replaces the old list. Appending would give nine items
    // instead of five.
    for (int Round = 0; Round < 2; ++Round) {
        EXPECT_NE(SendMessage(Main->ClientHandle(), WM_MDIREFRESHMENU, 0, 0), 0);
        ASSERT_EQ(Captions(), (std::vector<std::string>{"&Tile", "-", "1 A", "2 A", "3 B"})) << "round " << Round;
        // The separator carries a special shortcut as the mark of where the generated entries
        // begin, so a later refresh can find and remove them.
        EXPECT_EQ(Window->Items(1)->GetShortCut(), WindowListMark);
        TCustomForm* Active = Main->ActiveMDIChild();
        for (int I = 2; I < 5; ++I) {
            TMenuItem* Item = Window->Items(I);
            EXPECT_TRUE(Item->RadioItem());
            EXPECT_EQ(Item->GroupIndex(), WindowListGroup);
            // Tag holds the child's window handle, which links an entry to its form. With no
            // active child, no entry may be checked.
            EXPECT_EQ(Item->Checked(), Active && static_cast<HWND>(Item->Tag()) == Active->Handle());
            EXPECT_TRUE(HasEngineDrawHandler(Item));
        }
    }
    // The menu's handle lists the children once, in owner-drawn entries (not in the framework's
    // plain ones as well).
    Menu->Handle();
    ASSERT_NE(Window->Handle(), 0u);
    EXPECT_EQ(GetMenuItemCount(Window->Handle()), 5);
    for (int I = 0; I < GetMenuItemCount(Window->Handle()); ++I) {
        MENUITEMINFO Info;
        Info.fMask = MIIM_FTYPE;
        ASSERT_TRUE(GetMenuItemInfo(Window->Handle(), static_cast<UINT>(I), 1, Info));
        EXPECT_TRUE(Info.fType & MFT_OWNERDRAW) << I;
    }
    // Choosing an entry activates its child.
    TMenuItem* First = Window->Items(2);
    // Saved before the click, so the comparison does not read the item after its handler has run.
    const auto Target = static_cast<HWND>(First->Tag());
    First->Click();
    ASSERT_NE(Main->ActiveMDIChild(), nullptr);
    EXPECT_EQ(Main->ActiveMDIChild()->Handle(), Target);
    // A separator whose caption changed is not taken for the mark.
    Window->Items(1)->SetCaption("Other");
    SendMessage(Main->ClientHandle(), WM_MDIREFRESHMENU, 0, 0);
    // The old five items stay, because the renamed separator no longer counts as the mark, and a
    // new separator with three entries follows: 5 + 1 + 3 = 9.
    EXPECT_EQ(Window->Count(), 2 + 1 + 3 + 3);
    // The children were created with Application as owner, not Main, so they are freed here
    // explicitly.
    for (TForm* Child : Children) Child->Free();
    Main->Free();
}

TEST(StyMenus, WindowListMessageOnAPlainFormChangesNothing) {
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    Main->SetFormStyle(fsMDIForm);
    auto* Menu = new TStyMainMenu(Main);
    Main->SetMenu(Menu);
    Main->Show();
    RefreshMenu(Menu, false);
    // No WindowMenu: the message answers 0.
    EXPECT_EQ(SendMessage(Main->ClientHandle(), WM_MDIREFRESHMENU, 0, 0), 0);
    EXPECT_EQ(Menu->Items()->Count(), 0);
    Main->Free();
}

// ---- A shown drop-down ----

namespace {

// A colour as a QImage pixel (0xRRGGBB).
uint32_t ImagePixel(TColor Color) {
    // ColorToRGB resolves system colours first. Red and blue then swap places: 0x0000F0 becomes
    // 0xF00000.
    const COLORREF C = ColorToRGB(Color);
    return (uint32_t(GetRValue(C)) << 16) | (uint32_t(GetGValue(C)) << 8) | GetBValue(C);
}

// Finds the open drop-downs by the menu window class. Hidden windows are skipped, so the count
// equals the number of menu levels on screen.
std::vector<HWND> DropDowns() {
    std::vector<HWND> Result;
    for (HWND W : GetTopLevelWindows())
        if (GetClassName(W) == "#32768" && IsWindowVisible(W)) Result.push_back(W);
    return Result;
}

}  // namespace

TEST(StyMenus, ShownDropDownIsHookedAndPaintsOneIconBarGradient) {
    TStyPopupMenu Popup(nullptr);
    for (const char* Caption : {"One", "Two", "-", "Four"}) AddMenuItem(Popup, nullptr, Caption);
    TCustomStyMenuStyler* S = Popup.CurrentStyler();
    S->IconBar()->SetColor(0x0000F0);
    S->IconBar()->SetColorTo(0x00F000);
    S->IconBar()->SetGradientDirection(gdVertical);
    bool Hooked = false;
    QRect Shape;
    std::vector<TRect> Rects;
    QImage Shown;
    // Queued before Popup, the callback runs inside the menu's own message loop, the only time the
    // drop-down exists.
    QTimer::singleShot(0, [&] {
        const std::vector<HWND> Windows = DropDowns();
        ASSERT_EQ(Windows.size(), 1u);
        Hooked = IsMenuWindowHooked(Windows[0]);
        Shape = GetWindowRegion(Windows[0]).boundingRect();
        for (UINT I = 0; I < 4; ++I) {
            TRect R;
            if (GetMenuItemRect(0, Popup.Handle(), I, R)) {
                TPoint Corners[2] = {R.TopLeft(), R.BottomRight()};
                // Item rectangles come back in screen coordinates and are mapped to the window, so
                // they can index pixels of its surface.
                MapWindowPoints(0, Windows[0], Corners, 2);
                Rects.push_back(TRect(Corners[0], Corners[1]));
            }
        }
        // A deep copy is needed because the pixels are compared after the menu has closed.
        Shown = GetWindowSurface(Windows[0])->copy();
        EndMenu();
    });
    Popup.Popup(100, 100);
    EXPECT_TRUE(Hooked);
    ASSERT_EQ(Rects.size(), 4u);
    ASSERT_FALSE(Shown.isNull());
    // Framed in MenuBorderColor, the background colour inside it.
    EXPECT_EQ(Shown.pixel(1, Rects[1].Top) & 0xFFFFFF, ImagePixel(S->MenuBorderColor()));
    EXPECT_EQ(Shown.pixel(2, Rects[1].Top) & 0xFFFFFF, ImagePixel(S->Background()->Color()));
    // The shape leaves out the hidden strip on the right.
    EXPECT_EQ(Shape.right() + 1, Shown.width() - 1 - 17);
    // The icon bar: one vertical gradient over the items' union (its last 17 columns left out).
    const int Top = Rects[0].Top, Bottom = Rects[3].Bottom;

    // The bitmap reaches down to Bottom so that its rows have the same numbers as the window's.
    // Since the reference gradient is drawn once from Top to Bottom, a bar that restarted its
    // gradient at each item would differ from it.
    TBitmap Expected(10, Bottom);
    FillGradient(Expected.Canvas(), TRect(0, Top, 10, Bottom), gdVertical, 0x0000F0, 0x00F000);
    for (int Y = Top; Y < Bottom; ++Y)
        EXPECT_EQ(Shown.pixel(Rects[0].Left + 2, Y) & 0xFFFFFF, ImagePixel(Expected.Canvas()->Pixels(5, Y))) << "row " << Y;
}

// A submenu is framed at the edge of its shape, as the first level is: its items' rows reach the
// border and no frame line crosses them.
TEST(StyMenus, SubmenuIsFramedAtTheEdgeOfItsShape) {
    TStyPopupMenu Popup(nullptr);
    TMenuItem* Parent = AddMenuItem(Popup, nullptr, "Select Image Area");
    AddMenuItem(Popup, Parent, "Select Rounded Rectangular Area");
    // The second item makes the outer menu taller than the one-item submenu, and the callback
    // tells the two windows apart by height.
    AddMenuItem(Popup, nullptr, "Other");
    Popup.CurrentStyler()->SetMenuBorderColor(0x0000FF);
    QImage Shown;
    QRect Shape;
    QTimer::singleShot(0, [&] {
        // Down selects the first item and Right opens its submenu, passed through the message hook
        // as if typed.
        for (WPARAM Key : {WPARAM(VK_DOWN), WPARAM(VK_RIGHT)}) {
            TMessage Message{WM_KEYDOWN, Key, 0, 0};
            MessageQueueHook(0, Message);
        }
        // A second timer lets the message loop run between opening the submenu and copying its
        // surface.
        QTimer::singleShot(0, [&] {
            const std::vector<HWND> Windows = DropDowns();
            // Without exactly two windows Shown stays null and the assertion after Popup fails,
            // but EndMenu still runs and the test does not hang.
            if (Windows.size() == 2) {
                TRect A, B;
                GetWindowRect(Windows[0], A);
                GetWindowRect(Windows[1], B);
                const HWND Inner = A.Height() < B.Height() ? Windows[0] : Windows[1];
                Shown = GetWindowSurface(Inner)->copy();
                Shape = GetWindowRegion(Inner).boundingRect();
            }
            EndMenu();
        });
    });
    Popup.Popup(100, 100);
    ASSERT_FALSE(Shown.isNull());
    const int Middle = Shown.height() / 2;
    EXPECT_EQ(Shown.pixel(Shape.right(), Middle) & 0xFFFFFF, 0xFF0000u);
    // Only the columns strictly between the two borders are scanned; red in one of them would be a
    // frame line crossing the item's row.
    for (int X = Shape.left() + 1; X < Shape.right(); ++X)
        EXPECT_NE(Shown.pixel(X, Middle) & 0xFFFFFF, 0xFF0000u) << "column " << X;
}

// A submenu opening to the right of its parent moves 14 pixels left, over the parent's hidden
// strip; both windows are hooked and the submenu keeps its size.
TEST(StyMenus, SubmenuOpeningRightMovesOverTheHiddenStrip) {
    TStyPopupMenu Popup(nullptr);
    TMenuItem* Parent = AddMenuItem(Popup, nullptr, "More");
    AddMenuItem(Popup, Parent, "Inner");
    AddMenuItem(Popup, nullptr, "Other");
    TRect Outer, Inner;
    bool BothHooked = false;
    QTimer::singleShot(0, [&] {
        for (WPARAM Key : {WPARAM(VK_DOWN), WPARAM(VK_RIGHT)}) {
            TMessage Message{WM_KEYDOWN, Key, 0, 0};
            MessageQueueHook(0, Message);
        }
        const std::vector<HWND> Windows = DropDowns();
        if (Windows.size() == 2) {
            // The submenu is the one made last, shown over the first.
            TRect A, B;
            GetWindowRect(Windows[0], A);
            GetWindowRect(Windows[1], B);
            // The order of the windows is not relied on: the outer menu has two items and is
            // therefore the taller one.
            const bool FirstIsOuter = GetMenuItemCount(Popup.Handle()) == 2 && A.Height() > B.Height();
            Outer = FirstIsOuter ? A : B;
            Inner = FirstIsOuter ? B : A;
            BothHooked = IsMenuWindowHooked(Windows[0]) && IsMenuWindowHooked(Windows[1]);
        }
        EndMenu();
    });
    Popup.Popup(100, 100);
    // The flag also stays false when two windows were not found, so this guards the rectangles
    // used below.
    ASSERT_TRUE(BothHooked);
    // The platform opens it 3 pixels inside the parent's right edge; the hook moves it 14 left.
    EXPECT_EQ(Inner.Left, Outer.Right - 3 - 14);
}
