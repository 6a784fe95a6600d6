#include "TestControls.h"

#include "platform/win/Window.h"
#include "ui/Application.h"
#include "ui/Menus.h"

#include "platform/win/Input.h"
#include "platform/win/Menu.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace FormMenuTestImpl {

TMenuItem* AddItem(TComponent* Owner, TMenuItem* Parent, const std::string& Caption, TShortCut Keys = scNone) {
    auto* Item = new TMenuItem(Owner);
    Item->SetCaption(Caption);
    Item->SetShortCut(Keys);
    Parent->Add(Item);
    return Item;
}

// A form 300 x 200 with a client-aligned box and a main menu: "&File" (with "&Open" on Ctrl+O)
// and "&Help" (an item of the bar itself).
struct TMenuForm {
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    TTestBox* Box = nullptr;
    TMainMenu* Menu = nullptr;
    TMenuItem* Open = nullptr;
    TMenuItem* Help = nullptr;
    int Opens = 0, Helps = 0;

    explicit TMenuForm(TComponent* MenuOwner = nullptr) {
        Form->SetBounds(0, 0, 300, 200);
        Box = new TTestBox(Form.get());
        Box->SetParent(Form.get());
        Box->SetAlign(alClient);
        Menu = new TMainMenu(MenuOwner ? MenuOwner : Form.get());
        TMenuItem* File = AddItem(Menu, Menu->Items(), "&File");
        Open = AddItem(Menu, File, "&Open", TextToShortCut("Ctrl+O"));
        Help = AddItem(Menu, Menu->Items(), "&Help");
        Open->OnClick = [this](TObject*) { ++Opens; };
        Help->OnClick = [this](TObject*) { ++Helps; };
        Form->Show();
    }
    // The texts of the bar's items (of the drop-down of bar item Index when given).
    std::vector<std::string> Texts(int Index = -1) const {
        HMENU Menu = GetMenu(Form->Handle());
        if (Index >= 0) Menu = GetSubMenu(Menu, Index);
        std::vector<std::string> Result;
        for (int I = 0; I < GetMenuItemCount(Menu); ++I) {
            MENUITEMINFO Info;
            GetMenuItemInfo(Menu, static_cast<UINT>(I), 1, Info);
            Result.push_back((Info.fState & MFS_GRAYED) ? "(" + Info.dwTypeData + ")" : Info.dwTypeData);
        }
        return Result;
    }
};

// Closes the popup menu that is about to run its loop.
void CloseNextPopup() {
    QTimer::singleShot(0, [] { EndMenu(); });
}

}  // namespace FormMenuTestImpl

using namespace FormMenuTestImpl;

TEST(FormMenu, BarShowsTheItemsAndClicksThem) {
    TMenuForm F;
    EXPECT_EQ(F.Form->MenuBar(), 0u);
    F.Form->SetMenu(F.Menu);
    ASSERT_NE(F.Form->MenuBar(), 0u);
    EXPECT_EQ(GetParent(F.Form->MenuBar()), F.Form->Handle());
    EXPECT_EQ(F.Texts(), (std::vector<std::string>{"&File", "&Help"}));
    EXPECT_EQ(F.Texts(0), (std::vector<std::string>{"&Open\tCtrl+O"}));
    // The form passes the menu's commands to its items.
    SendMessage(F.Form->Handle(), WM_COMMAND, F.Open->Command(), 0);
    EXPECT_EQ(F.Opens, 1);
    // A click on File opens its drop-down; Down and Enter choose Open. A click on Help chooses it.
    TRect File, Help;
    ASSERT_TRUE(GetMenuItemRect(F.Form->Handle(), GetMenu(F.Form->Handle()), 0, File));
    ASSERT_TRUE(GetMenuItemRect(F.Form->Handle(), GetMenu(F.Form->Handle()), 1, Help));
    const HWND Bar = F.Form->MenuBar();
    auto ClickAt = [Bar](const TRect& R) {
        TPoint P(R.Left + 3, R.Top + 3);
        ScreenToClient(Bar, P);
        PostMessage(Bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(P.X, P.Y));
        PostMessage(Bar, WM_LBUTTONUP, 0, MAKELPARAM(P.X, P.Y));
    };
    ClickAt(File);
    PostMessage(F.Form->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    PostMessage(F.Form->Handle(), WM_KEYDOWN, VK_RETURN, 0);
    for (int I = 0; I < 5; ++I) QCoreApplication::processEvents();
    EXPECT_EQ(F.Opens, 2);
    ClickAt(Help);
    for (int I = 0; I < 5; ++I) QCoreApplication::processEvents();
    EXPECT_EQ(F.Helps, 1);
    EXPECT_EQ(GetCapture(), 0u);
}

TEST(FormMenu, AltOrF10FromAControlOpensTheBar) {
    TMenuForm F;
    F.Form->SetMenu(F.Menu);
    for (int I = 0; I < 5; ++I) QCoreApplication::processEvents();
    F.Box->SetFocus();
    for (int I = 0; I < 5; ++I) QCoreApplication::processEvents();
    ASSERT_EQ(GetFocus(), F.Box->Handle());
    // Alt pressed and released alone: File is highlighted; Down opens it on Open; Enter.
    PostMessage(F.Box->Handle(), WM_SYSKEYDOWN, VK_MENU, 0);
    PostMessage(F.Box->Handle(), WM_SYSKEYUP, VK_MENU, 0);
    PostMessage(F.Box->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    PostMessage(F.Box->Handle(), WM_KEYDOWN, VK_RETURN, 0);
    for (int I = 0; I < 5; ++I) QCoreApplication::processEvents();
    EXPECT_EQ(F.Opens, 1);
    EXPECT_EQ(GetFocus(), F.Box->Handle());
    // F10, then Right to Help and Enter chooses it; the focus stays where it was.
    PostMessage(F.Box->Handle(), WM_SYSKEYDOWN, VK_F10, 0);
    PostMessage(F.Box->Handle(), WM_SYSKEYUP, VK_F10, 0);
    PostMessage(F.Box->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
    PostMessage(F.Box->Handle(), WM_KEYDOWN, VK_RETURN, 0);
    for (int I = 0; I < 5; ++I) QCoreApplication::processEvents();
    EXPECT_EQ(F.Helps, 1);
    EXPECT_EQ(GetFocus(), F.Box->Handle());
    EXPECT_EQ(GetCapture(), 0u);
}

TEST(FormMenu, ClientAreaStartsBelowTheBar) {
    TMenuForm F;
    const int FullHeight = F.Form->ClientHeight();
    EXPECT_EQ(F.Box->Top(), 0);
    F.Form->SetMenu(F.Menu);
    const int BarHeight = GetMenuBarHeight(F.Form->Handle());
    ASSERT_GT(BarHeight, 0);
    EXPECT_EQ(F.Form->ClientRect().Top, BarHeight);
    EXPECT_EQ(F.Form->ClientHeight(), FullHeight - BarHeight);
    EXPECT_EQ(F.Box->Top(), BarHeight);
    EXPECT_EQ(F.Box->Height(), F.Form->ClientHeight());
    TRect Bar;
    GetWindowRect(F.Form->MenuBar(), Bar);
    TPoint Origin(0, 0);
    ClientToScreen(F.Form->Handle(), Origin);
    EXPECT_EQ(Bar.TopLeft(), Origin);
    // Setting the client height keeps the bar out of it; the bar follows the width.
    F.Form->SetClientHeight(120);
    EXPECT_EQ(F.Form->ClientHeight(), 120);
    EXPECT_EQ(F.Box->Height(), 120);
    F.Form->SetWidth(260);
    GetWindowRect(F.Form->MenuBar(), Bar);
    EXPECT_EQ(Bar.Width(), F.Form->ClientWidth());
    // Without the menu the client area is whole again.
    F.Form->SetMenu(nullptr);
    EXPECT_EQ(F.Form->MenuBar(), 0u);
    EXPECT_EQ(F.Box->Top(), 0);
    EXPECT_EQ(F.Form->ClientHeight(), 120 + BarHeight);
}

TEST(FormMenu, BarFollowsTheMenuAndItsRemoval) {
    TMenuForm F;
    F.Form->SetMenu(F.Menu);
    AddItem(F.Menu, F.Menu->Items(), "&View");
    EXPECT_EQ(F.Texts(), (std::vector<std::string>{"&File", "&Help", "&View"}));
    F.Help->SetCaption("&About");
    EXPECT_EQ(F.Texts(), (std::vector<std::string>{"&File", "&About", "&View"}));
    F.Help->SetVisible(false);
    EXPECT_EQ(F.Texts(), (std::vector<std::string>{"&File", "&View"}));
    // A handler that changes the menu while its command runs.
    F.Open->OnClick = [&](TObject*) { F.Open->SetEnabled(false); };
    SendMessage(F.Form->Handle(), WM_COMMAND, F.Open->Command(), 0);
    EXPECT_EQ(F.Texts(0), (std::vector<std::string>{"(&Open\tCtrl+O)"}));
    // Freeing the menu clears the form's Menu.
    F.Menu->Free();
    EXPECT_EQ(F.Form->Menu(), nullptr);
    EXPECT_EQ(F.Form->MenuBar(), 0u);
    EXPECT_EQ(F.Box->Top(), 0);
}

TEST(FormMenu, MenuOfAnotherOwnerTakesShortCutsAndOutlivesTheForm) {
    TComponent Owner(nullptr);
    auto F = std::make_unique<TMenuForm>(&Owner);
    F->Form->SetMenu(F->Menu);
    EXPECT_TRUE(DispatchMenuShortCut(F->Box, 'O', TShiftState().Include(ssCtrl)));
    EXPECT_EQ(F->Opens, 1);
    EXPECT_FALSE(DispatchMenuShortCut(F->Box, 'P', TShiftState().Include(ssCtrl)));
    // The form goes first: the menu forgets it, and changes no longer reach it.
    TMainMenu* Menu = F->Menu;
    F->Form.reset();
    AddItem(Menu, Menu->Items(), "&Tools");
    EXPECT_EQ(Menu->Items()->Count(), 3);
}

TEST(ControlPopup, RightClickShowsThePopupMenuWhenAutoPopupIsSet) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 200, 100);
    auto* Box = new TTestBox(Form.get());
    Box->SetParent(Form.get());
    Box->SetBounds(10, 10, 50, 50);
    auto* Shape = new TTestShape(Form.get());
    Shape->SetParent(Form.get());
    Shape->SetBounds(100, 10, 50, 50);
    auto* Popup = new TPopupMenu(Form.get());
    AddItem(Popup, Popup->Items(), "Copy");
    Box->SetPopupMenu(Popup);
    Shape->SetPopupMenu(Popup);
    Form->Show();
    std::vector<TComponent*> Shown;
    Popup->OnPopup = [&](TObject*) { Shown.push_back(Popup->PopupComponent()); CloseNextPopup(); };

    // A right button release on the windowed control, and one on the graphic control (its
    // parent's window gets the click).
    SendMessage(Box->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessage(Form->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(110, 20));
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[0], Box);
    EXPECT_EQ(Shown[1], Shape);
    // The keyboard's request (-1, -1) too.
    SendMessage(Box->Handle(), WM_CONTEXTMENU, Box->Handle(), MAKELPARAM(0xFFFF, 0xFFFF));
    EXPECT_EQ(Shown.size(), 3u);

    Popup->SetAutoPopup(false);
    SendMessage(Box->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Shown.size(), 3u);
    // Freeing the menu leaves the controls without one.
    Popup->SetAutoPopup(true);
    Popup->Free();
    EXPECT_EQ(Box->PopupMenu(), nullptr);
    EXPECT_EQ(Shape->PopupMenu(), nullptr);
    SendMessage(Box->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
}

TEST(FormMenu, SelectedItemsLongHintBecomesTheApplicationHint) {
    TMenuForm F;
    F.Form->SetMenu(F.Menu);
    F.Menu->Items()->Items(0)->SetHint("File|File commands");
    F.Open->SetHint("Open|Opens a picture");
    for (int I = 0; I < 5; ++I) QCoreApplication::processEvents();
    F.Box->SetFocus();
    std::vector<std::string> Hints;
    Application->OnHint = [&Hints](TObject*) { Hints.push_back(Application->Hint()); };
    // Alt highlights File, Down opens it on Open, Escape twice leaves the menu, which clears the hint.
    PostMessage(F.Box->Handle(), WM_SYSKEYDOWN, VK_MENU, 0);
    PostMessage(F.Box->Handle(), WM_SYSKEYUP, VK_MENU, 0);
    PostMessage(F.Box->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    PostMessage(F.Box->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessage(F.Box->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    for (int I = 0; I < 5; ++I) QCoreApplication::processEvents();
    Application->OnHint = nullptr;
    EXPECT_EQ(Hints, (std::vector<std::string>{"File commands", "Opens a picture", ""}));
    EXPECT_EQ(Application->Hint(), "");
    EXPECT_EQ(GetCapture(), 0u);
}
