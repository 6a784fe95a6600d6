/*
 * Checks that an MDI main form and its client window agree on which child is active. Each test
 * starts from the same fixture, a shown main form with three children of which the last made is
 * active, and the expected values rest on that start. Children are activated by messages to the
 * client window, then compared with what the form's own methods, the client window or the window
 * menu report. The other tests put a hook before the client window and follow children joining and
 * leaving the menu.
 */
#include "TestControls.h"

#include "platform/win/Window.h"
#include "ui/Application.h"
#include "ui/Menus.h"

#include "platform/win/Menu.h"

#include <gtest/gtest.h>

namespace FormMdiTestImpl {

// An MDI main form with three children "A", "B" and "C", made in that order.
struct TMdiForms {
    TForm* Main = nullptr;
    TForm* Children[3] = {};

    TMdiForms() {
        Application->CreateForm(Main);
        Main->SetFormStyle(fsMDIForm);
        Main->SetBounds(0, 0, 400, 300);
        Main->Show();
        for (int I = 0; I < 3; ++I) {
            Children[I] = new TForm(Application);
            Children[I]->SetFormStyle(fsMDIChild);
            Children[I]->SetCaption(std::string(1, static_cast<char>('A' + I)));
            // Called by hand once style and caption are set, as a plain new does not do it.
            Children[I]->AfterConstruction();
        }
    }
    ~TMdiForms() {
        // The children go before the main form whose client window holds them.
        for (TForm* C : Children) C->Free();
        Main->Free();
    }
    HWND GetActive() const { return static_cast<HWND>(SendMessage(Main->ClientHandle(), WM_MDIGETACTIVE)); }
    void Activate(HWND Child) const { EXPECT_EQ(SendMessage(Main->ClientHandle(), WM_MDIACTIVATE, Child), 0); }
};

}  // namespace FormMdiTestImpl

using namespace FormMdiTestImpl;

TEST(FormMdi, ChildrenAndTheActiveOneThroughTheClientWindow) {
    TMdiForms F;
    ASSERT_NE(F.Main->ClientHandle(), 0u);
    ASSERT_EQ(F.Main->MDIChildCount(), 3);
    // The last child shown is the active one.
    EXPECT_EQ(F.Main->ActiveMDIChild(), F.Children[2]);
    EXPECT_EQ(F.GetActive(), F.Children[2]->Handle());

    struct TCase { int Activate; int Expected; };
    // The steps go back to a child that was active before, and end on C, which the checks further
    // down start from.
    for (const TCase C : {TCase{0, 0}, TCase{1, 1}, TCase{0, 0}, TCase{2, 2}}) {
        F.Activate(F.Children[C.Activate]->Handle());
        EXPECT_EQ(F.Main->ActiveMDIChild(), F.Children[C.Expected]);
        EXPECT_EQ(F.GetActive(), F.Children[C.Expected]->Handle());
    }
    // The list keeps the order the children were made in.
    for (int I = 0; I < 3; ++I) EXPECT_EQ(F.Main->MDIChildren(I), F.Children[I]);
    // Valid indexes are 0 to 2.
    EXPECT_THROW(F.Main->MDIChildren(3), EListError);

    // A window that is no child of the form changes nothing; a hidden child shows.
    F.Activate(F.Main->Handle());
    EXPECT_EQ(F.Main->ActiveMDIChild(), F.Children[2]);
    F.Children[2]->Hide();
    EXPECT_NE(F.Main->ActiveMDIChild(), F.Children[2]);
    F.Activate(F.Children[2]->Handle());
    EXPECT_TRUE(F.Children[2]->Visible());
    EXPECT_EQ(F.Main->ActiveMDIChild(), F.Children[2]);
}

TEST(FormMdi, ClientWindowHookedInFrontStillGetsTheAnswers) {
    TMdiForms F;
    const HWND Client = F.Main->ClientHandle();
    int Seen = 0;
    // Fetched before hooking so that the lambda can hold it by value. The hook only counts; the
    // answer comes from the previous procedure, which has to be called with the same message.
    TWndProc Previous = GetWindowProc(Client);
    SubclassWindow(Client, [&Seen, Previous](TMessage& Message) {
        if (Message.Msg == WM_MDIGETACTIVE) ++Seen;
        Previous(Message);
    });
    EXPECT_EQ(F.GetActive(), F.Children[2]->Handle());
    EXPECT_EQ(Seen, 1);
}

TEST(FormMdi, MenuBarSitsAboveTheClientWindowAndListsTheChildren) {
    TMdiForms F;
    auto* Menu = new TMainMenu(F.Main);
    auto* Window = new TMenuItem(Menu);
    Window->SetCaption("&Window");
    Menu->Items()->Add(Window);
    auto* Arrange = new TMenuItem(Menu);
    Arrange->SetCaption("&Arrange");
    Window->Add(Arrange);
    Menu->SetWindowMenu(Window);
    F.Main->SetMenu(Menu);
    ASSERT_NE(F.Main->MenuBar(), 0u);
    const int BarHeight = GetMenuBarHeight(F.Main->Handle());
    TRect ClientWindow;
    GetWindowRect(F.Main->ClientHandle(), ClientWindow);
    TPoint Origin{0, 0};
    ClientToScreen(F.Main->Handle(), Origin);
    // Origin is the top left of the form's client area on the screen, so the difference is the
    // room left for the bar.
    EXPECT_EQ(ClientWindow.Top - Origin.Y, BarHeight);

    // Looked up at each call instead of kept, so a menu rebuilt as children come and go is not
    // read through an old handle.
    auto WindowList = [&F] { return GetSubMenu(GetMenu(F.Main->Handle()), 0); };
    auto CheckedEntry = [&]() -> std::string {
        for (int I = 0; I < GetMenuItemCount(WindowList()); ++I) {
            MENUITEMINFO Info;
            GetMenuItemInfo(WindowList(), static_cast<UINT>(I), 1, Info);
            if (Info.fState & MFS_CHECKED) return Info.dwTypeData;
        }
        return "";
    };
    // An entry is the child's number in order of making, as its access key, then its caption: C is
    // the third, hence \"&3 C\".
    EXPECT_EQ(CheckedEntry(), "&3 C");
    F.Activate(F.Children[0]->Handle());
    EXPECT_EQ(CheckedEntry(), "&1 A");
    // A new child joins the list as the active one; a freed one leaves it.
    auto* Extra = new TForm(Application);
    Extra->SetFormStyle(fsMDIChild);
    Extra->SetCaption("D");
    Extra->AfterConstruction();
    EXPECT_EQ(CheckedEntry(), "&4 D");
    // The fixture frees only its own three children, so this one is freed here.
    Extra->Free();
    EXPECT_EQ(GetMenuItemCount(WindowList()), 5);  // Arrange, line, A, B, C
}
