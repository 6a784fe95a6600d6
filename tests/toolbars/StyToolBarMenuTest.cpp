// A toolbar as a form's menu bar: menu buttons built from a main menu, dropping an item's
// submenu as a styled popup menu, moving the drop-down by keys and by mouse, the keyboard mode
// and the menu button's own press and looks.
#include "DockTestSupport.h"

#include "platform/win/Input.h"
#include "platform/win/ManualTime.h"
#include "platform/win/Menu.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowSurface.h"
#include "styled/StyMenus.h"
#include "toolbars/StyToolBarMenuButton.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Form.h"
#include "ui/Menus.h"
#include "ui/Screen.h"

#include <QCoreApplication>
#include <QImage>
#include <QMetaObject>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A step of a scripted session waits before its action: for nothing, until another menu has
// dropped (and its loop runs), or until the open menu has closed.
enum TWait { Now, Drop, Closed };
struct TStep {
    TWait Wait;
    std::function<void()> Action;
};

// Runs the steps one after the other from the event loop (also inside the nested loops they
// start), each once the messages the step before it posted have been handled. Drops counts the
// menus dropped so far.
void RunSteps(std::deque<TStep> Steps, const std::vector<std::string>& Drops) {
    struct TState {
        std::deque<TStep> Steps;
        const std::vector<std::string>* Drops;
        size_t Seen = 0;
        int Waited = 0;
        std::function<void()> Next;
    };
    auto State = std::make_shared<TState>();
    State->Steps = std::move(Steps);
    State->Drops = &Drops;
    State->Seen = Drops.size();
    State->Next = [Raw = State.get()] {
        if (Raw->Steps.empty()) return;
        const TWait Wait = Raw->Steps.front().Wait;
        const bool Ready = Wait == Now || (Wait == Drop && Raw->Drops->size() > Raw->Seen && IsMenuLoopActive()) ||
                           (Wait == Closed && !IsMenuLoopActive());
        if (Ready || ++Raw->Waited > 2000) {
            Raw->Waited = 0;
            Raw->Seen = Raw->Drops->size();
            const std::function<void()> Action = std::move(Raw->Steps.front().Action);
            Raw->Steps.pop_front();
            Action();
        }
        QMetaObject::invokeMethod(qApp, [Raw] { Raw->Next(); }, Qt::QueuedConnection);
    };
    // Kept until the last step ran.
    static std::vector<std::shared_ptr<TState>> Running;
    Running.push_back(State);
    QMetaObject::invokeMethod(qApp, [Raw = State.get()] { Raw->Next(); }, Qt::QueuedConnection);
}

// A key as the keyboard delivers it to whatever window; the open menu or the keyboard mode
// takes it from there.
void PostKey(HWND Wnd, UINT Key) { PostMessage(Wnd, WM_KEYDOWN, Key, 0); }

class ToolBarMenu : public DockTest {
protected:
    TForm* Form = nullptr;
    TStyToolBar* Bar = nullptr;
    TMainMenu* Menu = nullptr;
    TMenuItem *File = nullptr, *Hidden = nullptr, *Disabled = nullptr, *Edit = nullptr, *Help = nullptr;
    TMenuItem *New = nullptr, *Recent = nullptr, *Cut = nullptr;
    // The top-level items in the order their menus dropped (each drop clicks its item first).
    std::vector<std::string> Dropped;
    std::vector<std::string> Chosen;

    TMenuItem* Add(TMenuItem* Parent, const std::string& Caption) {
        auto* I = new TMenuItem(Root.get());
        I->SetCaption(Caption);
        Parent->Add(I);
        return I;
    }
    TMenuItem* AddTop(const std::string& Caption) {
        TMenuItem* I = Add(Menu->Items(), Caption);
        I->OnClick = [this, Caption](TObject*) { Dropped.push_back(StripHotkey(Caption)); };
        return I;
    }
    TMenuItem* AddChoice(TMenuItem* Parent, const std::string& Caption) {
        TMenuItem* I = Add(Parent, Caption);
        I->OnClick = [this, Caption](TObject*) { Chosen.push_back(Caption); };
        return I;
    }

    void SetUp() override {
        Form = new TForm(Root.get());
        Form->SetBounds(0, 0, 500, 200);
        Bar = new TStyToolBar(Root.get());
        Bar->SetParent(Form);
        Form->Show();
        Menu = new TStyMainMenu(Root.get());
        File = AddTop("&File");
        New = AddChoice(File, "New");
        AddChoice(File, "Open");
        Recent = Add(File, "Recent");
        AddChoice(Recent, "First");
        Hidden = AddTop("&Hidden");
        AddChoice(Hidden, "Secret");
        Hidden->SetVisible(false);
        Disabled = AddTop("&Disabled");
        AddChoice(Disabled, "Grey");
        Disabled->SetEnabled(false);
        Edit = AddTop("&Edit");
        Cut = AddChoice(Edit, "Cut");
        AddChoice(Edit, "Copy");
        Help = AddTop("He&lp");
        AddChoice(Help, "About");
    }
    void TearDown() override { QCoreApplication::processEvents(); }

    TStyCustomToolBarButton* ButtonOf(TMenuItem* Item) const {
        for (int I = 0; I < Bar->ToolBarControlCount(); ++I)
            if (auto* B = dynamic_cast<TStyCustomToolBarButton*>(Bar->ToolBarControl(I)); B && B->MenuItem() == Item)
                return B;
        return nullptr;
    }
    std::string HotCaption() const {
        return Bar->HotButton() ? StripHotkey(Bar->HotButton()->Caption()) : std::string("none");
    }
    void Press(TStyCustomToolBarButton* B) {
        Bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(B->Left() + 2, B->Top() + 2));
    }
    TPoint CentreOf(TStyCustomToolBarButton* B) const {
        return B->ClientToScreen({B->Width() / 2, B->Height() / 2});
    }
    // Enters the keyboard mode as Alt released alone does (the form offers the key menu to its
    // controls first), and returns when it has ended.
    void Alt() { Form->Perform(WM_SYSCOMMAND, SC_KEYMENU, 0); }
    HWND Wnd() const { return Form->Handle(); }
};

TEST_F(ToolBarMenu, MenuMakesOneButtonPerItemAfterTheButtonsPlacedByHand) {
    auto* Own = new TStyToolBarButton(Root.get());
    Own->SetStyToolBar(Bar);
    File->SetChecked(true);
    Bar->SetMenu(Menu);
    ASSERT_EQ(Bar->ToolBarControlCount(), 6);
    EXPECT_EQ(Bar->ToolBarControl(0), Own);
    const std::vector<TMenuItem*> Items{File, Hidden, Disabled, Edit, Help};
    for (int I = 0; I < 5; ++I) {
        auto* B = dynamic_cast<TStyToolBarMenuButton*>(Bar->ToolBarControl(I + 1));
        ASSERT_NE(B, nullptr);
        EXPECT_EQ(B->MenuItem(), Items[static_cast<size_t>(I)]);
        EXPECT_EQ(B->Caption(), Items[static_cast<size_t>(I)]->Caption());
        EXPECT_TRUE(B->ShowCaption());
    }
    // A checked item without an action gives a button that is not down.
    EXPECT_FALSE(ButtonOf(File)->Down());
    EXPECT_FALSE(ButtonOf(Hidden)->Visible());
    EXPECT_FALSE(ButtonOf(Disabled)->Enabled());

    // The same menu again changes nothing; another one replaces the menu's buttons only.
    TStyCustomToolBarButton* FileButton = ButtonOf(File);
    Bar->SetMenu(Menu);
    EXPECT_EQ(ButtonOf(File), FileButton);
    TMainMenu Other(nullptr);
    auto* Only = new TMenuItem(&Other);
    Only->SetCaption("&Only");
    Other.Items()->Add(Only);
    Bar->SetMenu(&Other);
    ASSERT_EQ(Bar->ToolBarControlCount(), 2);
    EXPECT_EQ(Bar->ToolBarControl(0), Own);
    EXPECT_EQ(Bar->ToolBarControl(1)->Caption(), "&Only");
    Bar->SetMenu(nullptr);
    EXPECT_EQ(Bar->ToolBarControlCount(), 1);
}

// A new menu styler makes the menu buttons measure their captions again in its root item's font;
// other buttons keep their size.
TEST_F(ToolBarMenu, MenuStylerChangeMeasuresTheMenuButtonsAgain) {
    auto* Own = new TStyToolBarButton(Root.get());
    Own->SetCaption("Plain");
    Own->SetShowCaption(true);
    Own->SetStyToolBar(Bar);
    Bar->SetMenu(Menu);
    const int FileWidth = ButtonOf(File)->Width(), OwnWidth = Own->Width();
    auto* Big = new TStyMenuStyler(Root.get());
    Big->RootItem()->SetUseSystemFont(false);
    Big->RootItem()->Font()->SetSize(Big->RootItem()->Font()->Size() * 2);
    Bar->CurrentStyler()->SetStyMenuStyler(Big);
    EXPECT_GT(ButtonOf(File)->Width(), FileWidth + 10);
    EXPECT_EQ(Own->Width(), OwnWidth);
}

TEST_F(ToolBarMenu, FreedItemLeavesItsButtonWithItsCaption) {
    Bar->SetMenu(Menu);
    TStyCustomToolBarButton* B = ButtonOf(Help);
    delete Help;
    EXPECT_EQ(B->MenuItem(), nullptr);
    EXPECT_EQ(B->Caption(), "He&lp");
}

TEST_F(ToolBarMenu, PressDropsTheSubmenuAsAStyledPopupAndGivesTheItemsBack) {
    Bar->SetMenu(Menu);
    TStyCustomToolBarButton* B = ButtonOf(File);
    TPopupMenu* Shown = nullptr;
    int ShownItems = 0, LeftInFile = -1;
    TRect First;
    RunSteps({{Drop,
               [&] {
                   Shown = Bar->TempMenu();
                   ShownItems = Shown->Items()->Count();
                   LeftInFile = File->Count();
                   GetMenuItemRect(0, Shown->Handle(), 0, First);
                   EXPECT_TRUE(Bar->MenuPopped());
                   EXPECT_EQ(B->State(), tbsDropped);
               }},
              // The first item is selected as the menu opens: Enter chooses it.
              {Now, [&] { PostKey(Wnd(), VK_RETURN); }}},
             Dropped);
    Press(B);
    auto* Styled = dynamic_cast<TStyPopupMenu*>(Shown);
    ASSERT_NE(Styled, nullptr);
    EXPECT_EQ(Styled->MenuStyler(), Bar->CurrentStyler()->CurrentMenuStyler());
    EXPECT_EQ(ShownItems, 3);
    EXPECT_EQ(LeftInFile, 0);
    // Below the button.
    const TPoint Bottom = B->ClientToScreen({0, B->Height()});
    EXPECT_GE(First.Top, Bottom.Y);
    EXPECT_LT(First.Top, Bottom.Y + 10);
    EXPECT_EQ(B->State(), tbsUp);
    QCoreApplication::processEvents();
    EXPECT_EQ(Dropped, std::vector<std::string>{"File"});
    EXPECT_EQ(Chosen, std::vector<std::string>{"New"});
    EXPECT_EQ(File->Count(), 3);
    EXPECT_EQ(File->Items(0), New);
    EXPECT_EQ(Bar->TempMenu(), nullptr);
    EXPECT_FALSE(Bar->MenuPopped());
}

TEST_F(ToolBarMenu, ArrowsInADroppedMenuMoveToTheNeighbouringMenus) {
    Bar->SetMenu(Menu);
    // Right on an item without a submenu drops the next menu (the hidden and the disabled one
    // are passed); Left on a top-level item drops the one before, wrapping to the last; Right
    // on an item with a submenu opens it, and Right on its item goes on to the next menu.
    const HWND W = Wnd();
    RunSteps({{Drop, [W] { PostKey(W, VK_RIGHT); }},
              {Drop, [W] { PostKey(W, VK_LEFT); }},
              {Drop, [W] { PostKey(W, VK_UP); }},
              {Now, [W] { PostKey(W, VK_RIGHT); }},
              {Now, [W] { PostKey(W, VK_RIGHT); }},
              {Drop, [W] { PostKey(W, VK_LEFT); }},
              {Drop, [W] { PostKey(W, VK_LEFT); }},
              {Drop, [W] { PostKey(W, VK_ESCAPE); }}},
             Dropped);
    Press(ButtonOf(File));
    for (int I = 0; I < 200 && (Dropped.size() < 6 || IsMenuLoopActive() || Bar->MenuPopped()); ++I)
        QCoreApplication::processEvents();
    EXPECT_EQ(Dropped, (std::vector<std::string>{"File", "Edit", "File", "Edit", "File", "Help"}));
    EXPECT_TRUE(Chosen.empty());
    EXPECT_FALSE(Bar->MenuPopped());
    EXPECT_FALSE(Bar->MenuBarMode());
    EXPECT_EQ(File->Count(), 3);
    EXPECT_EQ(Edit->Count(), 2);
    EXPECT_EQ(Help->Count(), 1);
}

TEST_F(ToolBarMenu, MouseOverAnotherMenuButtonDropsItsMenu) {
    Bar->SetMenu(Menu);
    TManualTime Time;
    TStyCustomToolBarButton* FileButton = ButtonOf(File);
    TStyCustomToolBarButton* EditButton = ButtonOf(Edit);
    Time.SetCursorPos(CentreOf(FileButton));
    const HWND W = Wnd();
    auto Move = [W] { PostMessage(W, WM_MOUSEMOVE, 0, 0); };
    RunSteps({// Moving within the File button changes nothing.
              {Drop, [&] { Time.SetCursorPos(TPoint{CentreOf(FileButton).X + 3, CentreOf(FileButton).Y}); }},
              {Now, Move},
              // Over the disabled button neither.
              {Now, [&] { Time.SetCursorPos(CentreOf(ButtonOf(Disabled))); }},
              {Now, Move},
              {Now, [&] { Time.SetCursorPos(CentreOf(EditButton)); }},
              {Now, Move},
              {Drop, [&] { EXPECT_EQ(Bar->TempMenu()->Items()->Items(0), Cut); }},
              {Now, [W] { PostKey(W, VK_ESCAPE); }}},
             Dropped);
    Press(FileButton);
    for (int I = 0; I < 200 && (Dropped.size() < 2 || IsMenuLoopActive() || Bar->MenuPopped()); ++I)
        QCoreApplication::processEvents();
    EXPECT_EQ(Dropped, (std::vector<std::string>{"File", "Edit"}));
    EXPECT_FALSE(Bar->MenuPopped());
    EXPECT_EQ(File->Count(), 3);
    EXPECT_EQ(Edit->Count(), 2);
    EXPECT_EQ(EditButton->State(), tbsUp);
    // The menu left for another one is closed: the next press on its button drops it again.
    RunSteps({{Drop, [] { EndMenu(); }}}, Dropped);
    Press(FileButton);
    EXPECT_EQ(Dropped, (std::vector<std::string>{"File", "Edit", "File"}));
}

TEST_F(ToolBarMenu, ClickOnTheOpenMenusButtonClosesItForGood) {
    Bar->SetMenu(Menu);
    TManualTime Time;
    TStyCustomToolBarButton* B = ButtonOf(File);
    Time.SetCursorPos(CentreOf(B));
    const TPoint At = Bar->ScreenToClient(CentreOf(B));
    const HWND BarWnd = Bar->Handle();
    RunSteps({{Drop, [&] { PostMessage(BarWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(At.X, At.Y)); }}}, Dropped);
    Press(B);
    for (int I = 0; I < 20; ++I) QCoreApplication::processEvents();
    EXPECT_EQ(Dropped, std::vector<std::string>{"File"});
    EXPECT_FALSE(Bar->MenuPopped());
    // The next press opens it again.
    RunSteps({{Drop, [&] { EndMenu(); }}}, Dropped);
    Press(B);
    EXPECT_EQ(Dropped, (std::vector<std::string>{"File", "File"}));
}

TEST_F(ToolBarMenu, KeyboardModeMovesTheHighlightOverEligibleButtonsAndDropsMenus) {
    Bar->SetMenu(Menu);
    const HWND W = Wnd();
    std::vector<std::string> Hot;
    auto Note = [&] { Hot.push_back(HotCaption()); };
    RunSteps({{Now, Note},
              {Now, [W] { PostKey(W, VK_RIGHT); }},
              {Now, Note},
              {Now, [W] { PostKey(W, VK_RIGHT); }},
              {Now, Note},
              {Now, [W] { PostKey(W, VK_RIGHT); }},
              {Now, Note},
              {Now, [W] { PostKey(W, VK_LEFT); }},
              {Now, Note},
              {Now, [W] { PostKey(W, VK_DOWN); }},
              // Escape in the dropped menu goes back to the highlight.
              {Drop, [W] { PostKey(W, VK_ESCAPE); }},
              {Closed, Note},
              {Now, [W] { PostKey(W, VK_LEFT); }},
              {Now, [W] { PostKey(W, VK_RETURN); }},
              {Drop, [W] { PostKey(W, VK_ESCAPE); }},
              {Closed, Note},
              {Now, [W] { PostKey(W, VK_ESCAPE); }}},
             Dropped);
    Alt();
    EXPECT_EQ(Hot, (std::vector<std::string>{"File", "Edit", "Help", "File", "Help", "Help", "Edit"}));
    EXPECT_EQ(Dropped, (std::vector<std::string>{"Help", "Edit"}));
    EXPECT_FALSE(Bar->MenuBarMode());
    EXPECT_EQ(Bar->HotButton(), nullptr);
    EXPECT_EQ(GetCapture(), 0u);
    QCoreApplication::processEvents();
    EXPECT_EQ(Edit->Count(), 2);
}

TEST_F(ToolBarMenu, AltReleasedAloneEntersTheModeAndAltAgainLeavesIt) {
    Bar->SetMenu(Menu);
    const HWND W = Wnd();
    std::vector<std::string> Hot;
    bool ModeAfterAlt = true;
    PostMessage(W, WM_SYSKEYDOWN, VK_MENU, 0);
    PostMessage(W, WM_SYSKEYUP, VK_MENU, 0);
    RunSteps({{Now, [&] { Hot.push_back(HotCaption()); }},
              {Now, [W] { PostMessage(W, WM_SYSKEYDOWN, VK_MENU, 0); }},
              {Now, [W] { PostMessage(W, WM_SYSKEYUP, VK_MENU, 0); }},
              {Now, [&] { ModeAfterAlt = Bar->MenuBarMode(); }},
              // Ends a mode that Alt might have started again.
              {Now, [W] { PostKey(W, VK_ESCAPE); }}},
             Dropped);
    for (int I = 0; I < 10; ++I) QCoreApplication::processEvents();
    EXPECT_EQ(Hot, std::vector<std::string>{"File"});
    EXPECT_FALSE(ModeAfterAlt);
    EXPECT_FALSE(Bar->MenuBarMode());
    EXPECT_EQ(Bar->HotButton(), nullptr);
}

TEST_F(ToolBarMenu, AltWithAnAcceleratorDropsThatMenuAtOnce) {
    Bar->SetMenu(Menu);
    const HWND W = Wnd();
    RunSteps({{Drop, [W] { PostKey(W, VK_ESCAPE); }}, {Now, [W] { PostKey(W, VK_ESCAPE); }}}, Dropped);
    EXPECT_EQ(Bar->Perform(WM_SYSCOMMAND, SC_KEYMENU, 'e'), 1);
    EXPECT_EQ(Dropped, std::vector<std::string>{"Edit"});
    EXPECT_FALSE(Bar->MenuBarMode());
    // Letters no button has, space and '-' are left to the system.
    for (LPARAM Key : {LPARAM('q'), LPARAM(' '), LPARAM('-')}) EXPECT_EQ(Bar->Perform(WM_SYSCOMMAND, SC_KEYMENU, Key), 0);
    EXPECT_EQ(Dropped.size(), 1u);
    // A choice in the menu ends the mode with it.
    RunSteps({{Drop, [W] { PostKey(W, VK_RETURN); }}}, Dropped);
    EXPECT_EQ(Bar->Perform(WM_SYSCOMMAND, SC_KEYMENU, 'e'), 1);
    EXPECT_FALSE(Bar->MenuBarMode());
    EXPECT_EQ(GetCapture(), 0u);
    QCoreApplication::processEvents();
    EXPECT_EQ(Chosen, std::vector<std::string>{"Cut"});
    EXPECT_EQ(Edit->Count(), 2);
}

TEST_F(ToolBarMenu, AcceleratorLetterInTheKeyboardModeDropsItsMenu) {
    Bar->SetMenu(Menu);
    const HWND W = Wnd();
    RunSteps({{Now, [W] { PostMessage(W, WM_CHAR, 'l', 0); }},
              {Drop, [W] { PostKey(W, VK_ESCAPE); }},
              {Now, [W] { PostKey(W, VK_ESCAPE); }}},
             Dropped);
    Alt();
    EXPECT_EQ(Dropped, std::vector<std::string>{"Help"});
    EXPECT_FALSE(Bar->MenuBarMode());
}

TEST_F(ToolBarMenu, RightToLeftMenuExchangesOnlyTheArrowKeys) {
    Menu->SetBiDiMode(TMenu::bdRightToLeft);
    Bar->SetMenu(Menu);
    // A hook installed before sees what the toolbar's hook passed on.
    std::vector<std::pair<UINT, WPARAM>> Seen;
    const HHOOK Hook = SetWindowsHookEx(WH_MSGFILTER, [&](int32_t, WPARAM, LPARAM LParam) -> LRESULT {
        const MSG& Msg = *reinterpret_cast<MSG*>(LParam);
        if (Msg.message == WM_MOUSEMOVE || Msg.message == WM_KEYDOWN)
            Seen.emplace_back(Msg.message, Msg.wParam);
        return 0;
    });
    const HWND W = Wnd();
    // Mouse flags that happen to equal VK_LEFT stay as they are.
    RunSteps({{Drop, [W] { PostMessage(W, WM_MOUSEMOVE, VK_LEFT, 0); }},
              {Now, [W] { PostKey(W, VK_LEFT); }},
              {Drop, [W] { PostKey(W, VK_ESCAPE); }}},
             Dropped);
    Press(ButtonOf(File));
    for (int I = 0; I < 200 && (Dropped.size() < 2 || IsMenuLoopActive() || Bar->MenuPopped()); ++I)
        QCoreApplication::processEvents();
    UnhookWindowsHookEx(Hook);
    EXPECT_EQ(Dropped, (std::vector<std::string>{"File", "Edit"}));
    EXPECT_NE(std::find(Seen.begin(), Seen.end(), std::make_pair(UINT(WM_MOUSEMOVE), WPARAM(VK_LEFT))), Seen.end());
    EXPECT_NE(std::find(Seen.begin(), Seen.end(), std::make_pair(UINT(WM_KEYDOWN), WPARAM(VK_RIGHT))), Seen.end());
}

TEST_F(ToolBarMenu, MainMenuKeepsItsItemsWhenTheToolBarGoesWithAMenuDropped) {
    Bar->SetMenu(Menu);
    RunSteps({{Drop, [] { EndMenu(); }}}, Dropped);
    Press(ButtonOf(File));
    // The closing notice is still on its way: the items are in the toolbar's popup menu.
    ASSERT_EQ(File->Count(), 0);
    delete Bar;
    Bar = nullptr;
    EXPECT_EQ(File->Count(), 3);
    EXPECT_EQ(File->Items(0), New);
    QCoreApplication::processEvents();
}

TEST_F(ToolBarMenu, DroppedMenuOpensUpwardsAtTheBottomOfTheScreen) {
    Bar->SetMenu(Menu);
    const TRect Area = Screen->MonitorFromPoint({0, 0})->BoundsRect;
    Form->SetBounds(0, Area.Bottom - 60, 500, 60);
    TStyCustomToolBarButton* B = ButtonOf(File);
    TRect First;
    RunSteps({{Drop,
               [&] {
                   GetMenuItemRect(0, Bar->TempMenu()->Handle(), 0, First);
                   EndMenu();
               }}},
             Dropped);
    Press(B);
    EXPECT_LT(First.Top, B->ClientToScreen({0, 0}).Y);
}

TEST_F(ToolBarMenu, DroppedMenuOpensBesideAToolBarOnASideEdge) {
    for (TDockAlign Align : {daLeft, daRight}) {
        SCOPED_TRACE(Align);
        auto* Panel = new TStyDockPanel(Root.get());
        Panel->SetDockAlign(Align);
        Panel->SetParent(Form);
        Bar->SetParent(Panel);
        ASSERT_EQ(Bar->Position(), Align);
        Bar->SetMenu(Menu);
        TStyCustomToolBarButton* B = ButtonOf(File);
        TRect First;
        RunSteps({{Drop,
                   [&] {
                       GetMenuItemRect(0, Bar->TempMenu()->Handle(), 0, First);
                       EndMenu();
                   }}},
                 Dropped);
        Press(B);
        QCoreApplication::processEvents();
        const TPoint TopLeft = B->ClientToScreen({0, 0});
        if (Align == daLeft) {
            EXPECT_GE(First.Left, TopLeft.X + B->Width());
        } else {
            EXPECT_LE(First.Right, TopLeft.X + 3);
            EXPECT_GT(First.Right, TopLeft.X - 30);
        }
        EXPECT_GE(First.Top, TopLeft.Y);
        EXPECT_LT(First.Top, TopLeft.Y + 10);
        Bar->SetMenu(nullptr);
        Bar->SetParent(Form);
        delete Panel;
    }
}

TEST(MenuDropDown, OpensUpwardsByTheBottomEdgeOfItsMonitor) {
    struct TCase {
        TRect Monitor;
        int Y;
        bool Upwards;
    };
    // 5 items of 20: 100 high, and a margin of 10.
    const TCase Cases[] = {
        {{0, 0, 800, 600}, 480, false},         {{0, 0, 800, 600}, 491, true},
        // A monitor below another: its height is not its bottom edge.
        {{0, 1080, 1920, 2160}, 1200, false},   {{0, 1080, 1920, 2160}, 2051, true},
        {{0, -768, 1024, 0}, -300, false},      {{0, -768, 1024, 0}, -100, true},
    };
    for (const TCase& C : Cases) EXPECT_EQ(MenuOpensUpwards(C.Monitor, C.Y, 100), C.Upwards) << C.Y;
}

TEST_F(ToolBarMenu, ArrowToAMenuWithoutSubmenuHighlightsItsButtonInTheKeyboardMode) {
    TMenuItem* Quit = AddTop("&Quit");
    Bar->SetMenu(Menu);
    TManualTime Time;
    const HWND W = Wnd();
    std::vector<std::string> Hot;
    auto Note = [&] { Hot.push_back(HotCaption()); };
    // Left on File's first item goes to the last menu, Quit, which has nothing to drop: the
    // menu closes and Quit is highlighted a tick later.
    RunSteps({{Now, [W] { PostKey(W, VK_DOWN); }},
              {Drop, [W] { PostKey(W, VK_LEFT); }},
              {Closed, Note},
              {Now, [&] { Time.Advance(1); }},
              {Now, Note},
              {Now, [W] { PostKey(W, VK_ESCAPE); }}},
             Dropped);
    Alt();
    EXPECT_EQ(Hot, (std::vector<std::string>{"File", "Quit"}));
    EXPECT_EQ(Dropped, std::vector<std::string>{"File"});
    EXPECT_FALSE(Bar->MenuBarMode());
    EXPECT_FALSE(ButtonOf(Quit)->GetHot());

    // From a menu dropped by the mouse, the keyboard mode starts with Quit lit.
    Hot.clear();
    bool Mode = false;
    RunSteps({{Drop, [W] { PostKey(W, VK_LEFT); }},
              // Posted: the tick's loop runs the steps that follow.
              {Closed, [&] { QMetaObject::invokeMethod(qApp, [&] { Time.Advance(1); }, Qt::QueuedConnection); }},
              {Now, [&] { Mode = Bar->MenuBarMode(); }},
              {Now, Note},
              {Now, [W] { PostKey(W, VK_ESCAPE); }}},
             Dropped);
    Press(ButtonOf(File));
    for (int I = 0; I < 200 && Hot.empty(); ++I) QCoreApplication::processEvents();
    EXPECT_TRUE(Mode);
    EXPECT_EQ(Hot, std::vector<std::string>{"Quit"});
    EXPECT_FALSE(Bar->MenuBarMode());
    EXPECT_EQ(std::count(Dropped.begin(), Dropped.end(), "Quit"), 0);
}

// ---- The menu button ----

TEST(MenuButton, PressOffAToolBarDropsNothing) {
    TComponent Root(nullptr);
    auto* Form = new TForm(&Root);
    Form->Show();
    auto* B = new TStyToolBarMenuButton(&Root);
    B->SetParent(Form);
    auto* Popup = new TStyPopupMenu(&Root);
    auto* Item = new TMenuItem(&Root);
    Item->SetCaption("Item");
    Popup->Items()->Add(Item);
    B->SetDropDownMenu(Popup);
    int Popups = 0;
    Popup->OnPopup = [&](TObject*) { ++Popups; };
    B->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    B->Perform(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(Popups, 0);
    EXPECT_FALSE(B->CheckMenuDropdown());
}

// A popup menu that only notes its showing.
class TNotingMenu : public TStyPopupMenu {
public:
    using TStyPopupMenu::TStyPopupMenu;
    void Popup(int, int) override {
        if (During) During();
    }
    std::function<void()> During;
};

TEST_F(ToolBarMenu, MenuButtonWithItsDropDownPartOpenLosesTheHover) {
    TManualTime Time;
    auto* B = new TStyToolBarMenuButton(Root.get());
    B->SetStyToolBar(Bar);
    auto* Popup = new TNotingMenu(Root.get());
    B->SetDropDownMenu(Popup);
    B->SetDropDownButton(true);
    Time.SetCursorPos(B->ClientToScreen({2, 2}));
    B->Perform(CM_MOUSEENTER);
    bool HotWhileOpen = true;
    Popup->During = [&] {
        B->SetHot(true);
        Time.Advance(1);
        HotWhileOpen = B->GetHot();
    };
    B->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(B->Width() - 3, 2));
    EXPECT_FALSE(HotWhileOpen);
    // Closed, the cursor over the button keeps it lit.
    B->Perform(CM_MOUSEENTER);
    Time.Advance(5);
    EXPECT_TRUE(B->GetHot());
}

TEST_F(ToolBarMenu, MenuButtonPaintsTheRootItemLooksInTheMenuBar) {
    Bar->SetMenu(Menu);
    StyMenus::TRootItem* RI = Bar->CurrentStyler()->CurrentMenuStyler()->RootItem();
    RI->SetHoverColor(0, 0x0000FF);
    RI->SetHoverColor(1, 0x0000FF);
    RI->SetHoverBorderColor(0x00FF00);
    TStyCustomToolBarButton* B = ButtonOf(Edit);
    B->SetHot(true);
    auto Pixel = [&](int X, int Y) {
        QCoreApplication::processEvents();
        Bar->Repaint();
        return At(GetWindowSurface(Bar->Handle())->copy(B->Left(), B->Top(), B->Width(), B->Height()), X, Y);
    };
    EXPECT_EQ(Pixel(B->Width() / 2, 2), TColor(0x0000FF));
    EXPECT_EQ(Pixel(0, B->Height() / 2), TColor(0x00FF00));
    // With its own styling the button takes its own appearance's hot colours.
    B->SetParentStyler(false);
    B->Appearance()->SetColorHot(0xFF0000);
    B->Appearance()->SetColorHotTo(0xFF0000);
    B->SetHot(true);
    EXPECT_EQ(Pixel(B->Width() / 2, 2), TColor(0xFF0000));
}

}  // namespace
