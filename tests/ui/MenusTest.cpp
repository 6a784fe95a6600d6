/*
 * Tests the menu classes, from the text forms of shortcuts and hotkeys, through the item tree, to
 * the native menu that Handle() builds from that tree. Most tests build items with NewItem, then
 * check them through their own methods or by reading the HMENU back. Popup returns only after its
 * menu has closed, so whatever must happen while the menu is up is queued beforehand, as posted
 * keys or a zero timer, and runs inside the menu's loop. Item handlers write to counters and logs
 * local to the test, which are compared afterwards.
 */
#include "TestControls.h"

#include "platform/win/Window.h"
#include "ui/Application.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Menus.h"

#include "platform/win/Gdi.h"
#include "platform/win/Menu.h"
#include "platform/win/WindowSurface.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Owner decides who frees the item, and Parent decides where it stands in the tree; the two are
// often different objects. The item is added last among its siblings, so the order of calls is the
// order in the menu. Callers must not delete the result while its owner lives, except through
// Free.
TMenuItem* NewItem(TComponent* Owner, TMenuItem* Parent, const std::string& Caption,
                   TShortCut Keys = scNone) {
    auto* Item = new TMenuItem(Owner);
    Item->SetCaption(Caption);
    Item->SetShortCut(Keys);
    Parent->Add(Item);
    return Item;
}

} // namespace

TEST(MenuShortCuts, TextAndValueBothWays) {
    struct TCase {
        const char* Text;
        TShortCut Value;
    };
    // The table is checked in both directions, so each text has to be the exact spelling
    // ShortCutToText writes, with modifiers in the order Shift, Ctrl, Alt. Spellings that can only
    // be read belong in the checks after the loop.
    const TCase Cases[] = {
        {"Ctrl+Z", static_cast<TShortCut>(scCtrl | 'Z')},
        {"Ctrl+O", static_cast<TShortCut>(scCtrl | 'O')},
        {"F3", VK_F3},
        {"F12", VK_F12},
        {"Shift+Ctrl+F3", static_cast<TShortCut>(scShift | scCtrl | VK_F3)},
        {"Alt+Enter", static_cast<TShortCut>(scAlt | VK_RETURN)},
        {"Del", VK_DELETE},
        {"Ctrl+1", static_cast<TShortCut>(scCtrl | '1')},
        {"Shift+Ctrl+Alt+PgDn", static_cast<TShortCut>(scShift | scCtrl | scAlt | VK_NEXT)},
        {"Num 5", static_cast<TShortCut>(VK_NUMPAD0 + 5)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Text);
        EXPECT_EQ(TextToShortCut(C.Text), C.Value);
        EXPECT_EQ(ShortCutToText(C.Value), C.Text);
    }
    // Reading is lenient: any case, any modifier order, aliases; "Ctrl++" names the plus key.
    EXPECT_EQ(TextToShortCut("ctrl+z"), ShortCut('Z', {ssCtrl}));
    // ShortCutToText would write this one with Shift first.
    EXPECT_EQ(TextToShortCut("Ctrl+Shift+A"), ShortCut('A', {ssCtrl, ssShift}));
    EXPECT_EQ(TextToShortCut("Delete"), VK_DELETE);
    // The first plus separates and the second is the key's name, so splitting at every plus would
    // lose the key.
    EXPECT_EQ(TextToShortCut("Ctrl++"), static_cast<TShortCut>(scCtrl | 0xBB));
    // A modifier without a key, an unknown key name, an unknown modifier and two letters run
    // together all give scNone. A modifier that was understood is not kept on its own.
    for (const char* Bad : {"", "Ctrl+", "Ctrl+Foo", "Hyper+A", "AB"})
        EXPECT_EQ(TextToShortCut(Bad), scNone) << Bad;
    EXPECT_EQ(ShortCutToText(scNone), "");

    WORD Key = 0;
    TShiftState Shift;
    // The key and the modifiers come back through the two reference arguments. The comparison is
    // with a whole set, so an extra modifier would fail as surely as a missing one.
    ShortCutToKey(TextToShortCut("Shift+Ctrl+S"), Key, Shift);
    EXPECT_EQ(Key, 'S');
    EXPECT_EQ(Shift, (TShiftState{ssShift, ssCtrl}));
    // Every key with a name reads back as itself.
    for (WORD K = 1; K < 256; ++K) {
        const std::string Text = ShortCutToText(static_cast<TShortCut>(scCtrl | K));
        if (!Text.empty()) {
            EXPECT_EQ(TextToShortCut(Text), static_cast<TShortCut>(scCtrl | K)) << Text;
        }
    }
}

TEST(MenuShortCuts, HotkeysInCaptions) {
    // The columns are the caption, the caption without its marks, and the hotkey, where 0 means
    // none. Hotkeys are reported in upper case: "&&Not &this" has a literal ampersand first, so
    // the mark is the one before the t and the result is 'T'. An ampersand at the very end marks
    // nothing and is dropped.
    const std::tuple<const char*, const char*, char> Cases[] = {
        {"&File", "File", 'F'},
        {"E&Mail", "EMail", 'M'},
        {"Copy && Paste", "Copy & Paste", 0},
        {"&&Not &this", "&Not this", 'T'},
        {"Plain", "Plain", 0},
        {"End&", "End", 0},
    };
    for (const auto& [Caption, Stripped, Hotkey] : Cases) {
        EXPECT_EQ(StripHotkey(Caption), Stripped) << Caption;
        EXPECT_EQ(GetHotkey(Caption), Hotkey) << Caption;
    }
}

TEST(MenuItems, TreeOperations) {
    TPopupMenu Menu(nullptr);
    TMenuItem* Root = Menu.Items();
    TMenuItem* A = NewItem(&Menu, Root, "&Alpha");
    TMenuItem* C = NewItem(&Menu, Root, "Gamma");
    auto* B = new TMenuItem(&Menu);
    B->SetCaption("Beta");
    // Index 1 puts Beta between the two items already there, giving Alpha, Beta, Gamma.
    Root->Insert(1, B);
    ASSERT_EQ(Root->Count(), 3);
    EXPECT_EQ(Root->Items(1), B);
    EXPECT_EQ(B->MenuIndex(), 1);
    EXPECT_EQ(B->Parent(), Root);
    EXPECT_EQ(B->GetParentMenu(), &Menu);
    // Find ignores both the hotkey mark and the case, so "alpha" matches "&Alpha".
    EXPECT_EQ(Root->Find("alpha"), A);
    EXPECT_EQ(Root->Find("Delta"), nullptr);
    EXPECT_THROW(Root->Add(B), EMenuError); // already in a menu
    // The refused item still belongs to Menu, which frees it later. It also stays in the menu's
    // component count, which is why the count further down is compared with an earlier reading and
    // not with a fixed number.
    EXPECT_THROW(Root->Insert(9, new TMenuItem(&Menu)), EMenuError);
    // Moves Gamma to the front: Gamma, Alpha, Beta.
    C->SetMenuIndex(0);
    EXPECT_EQ(Root->IndexOf(C), 0);
    // Delete only detaches the item. Gamma stays alive without a parent, so it can be added again
    // below.
    Root->Delete(0);
    EXPECT_EQ(C->Parent(), nullptr);
    EXPECT_EQ(C->GetParentMenu(), nullptr);
    Root->Add(C);

    // Sub-items go with their parent; freeing an item takes it out of its parent.
    TMenuItem* Sub = NewItem(&Menu, A, "Sub");
    EXPECT_EQ(Sub->GetParentMenu(), &Menu);
    // Beta leaves the tree by being freed, and Alpha and Gamma remain.
    B->Free();
    EXPECT_EQ(Root->Count(), 2);
    const int Before = Menu.ComponentCount();
    A->Free(); // frees Sub too
    EXPECT_EQ(Menu.ComponentCount(), Before - 2);
    // A caption of a single dash is what makes an item a separator.
    EXPECT_TRUE(NewItem(&Menu, Root, "-")->IsLine());
}

TEST(MenuItems, RadioItemsOfAGroup) {
    TPopupMenu Menu(nullptr);
    TMenuItem* Items[4];
    for (int I = 0; I < 4; ++I) {
        Items[I] = NewItem(&Menu, Menu.Items(), "Item" + std::to_string(I));
        // Items 0 to 2 are radio items and item 3 is not. Items 0 and 1 form group 1, items 2 and
        // 3 group 2.
        Items[I]->SetRadioItem(I < 3);
        Items[I]->SetGroupIndex(I < 2 ? 1 : 2);
    }
    Items[0]->SetChecked(true);
    Items[2]->SetChecked(true);
    // Item 3 shares group 2 with item 2, but as it is no radio item, checking it leaves item 2
    // checked.
    Items[3]->SetChecked(true);
    Items[1]->SetChecked(true); // unchecks 0 only: 2 is in another group, 3 is no radio item
    EXPECT_FALSE(Items[0]->Checked());
    EXPECT_TRUE(Items[1]->Checked());
    EXPECT_TRUE(Items[2]->Checked());
    EXPECT_TRUE(Items[3]->Checked());
}

TEST(MenuItems, ShortCutGoesToTheFirstItemThatCarriesIt) {
    TMainMenu Menu(nullptr);
    TMenuItem* File = NewItem(&Menu, Menu.Items(), "&File");
    TMenuItem* Utility = NewItem(&Menu, Menu.Items(), "&Utility");
    TMenuItem* Close = NewItem(&Menu, File, "&Close", TextToShortCut("Ctrl+Z"));
    TMenuItem* Colors = NewItem(&Menu, Utility, "Set Application Colors", TextToShortCut("Ctrl+Z"));
    TMenuItem* Hidden = NewItem(&Menu, Utility, "Hidden", TextToShortCut("F4"));
    Hidden->SetVisible(false);
    std::vector<std::string> Log;
    for (TMenuItem* I : {Close, Colors, Hidden})
        I->OnClick = [&Log](TObject* Sender) { Log.push_back(static_cast<TMenuItem*>(Sender)->Caption()); };

    // Close and Colors carry the same keys; Close wins because its parent File stands before
    // Utility.
    EXPECT_EQ(Menu.FindItem(TextToShortCut("Ctrl+Z"), TMenu::fkShortCut), Close);
    // A search by command still reaches Colors, whose shortcut Close hides.
    EXPECT_EQ(Menu.FindItem(Colors->Command(), TMenu::fkCommand), Colors);
    // IsShortCut is more than a question: when it finds an enabled item it also clicks it, as the
    // log shows.
    EXPECT_TRUE(Menu.IsShortCut('Z', {ssCtrl}));
    EXPECT_TRUE(Menu.IsShortCut(VK_F4, {})); // hidden items keep their shortcuts
    // The modifiers must match exactly; an extra Shift makes it another shortcut.
    EXPECT_FALSE(Menu.IsShortCut('Z', {ssCtrl, ssShift}));
    EXPECT_EQ(Log, (std::vector<std::string>{"&Close", "Hidden"}));
    // A disabled item (or one under a disabled parent) lets the key go.
    Close->SetEnabled(false);
    // Colors is enabled and has the same keys, yet it does not get them: the search ends at the
    // first carrier, even a disabled one.
    EXPECT_FALSE(Menu.IsShortCut('Z', {ssCtrl}));
    Close->SetEnabled(true);
    File->SetEnabled(false);
    EXPECT_FALSE(Menu.IsShortCut('Z', {ssCtrl}));
    EXPECT_EQ(Log.size(), 2u);
}

TEST(MenuItems, ShortCutsDispatchedFromTheForm) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Box = new TTestBox(Form.get());
    Box->SetParent(Form.get());
    Box->SetBounds(8, 8, 100, 20);
    // Owning the menus is all that ties them to the form here. The shortcuts of the popup menu
    // work too, although it is not attached to any control.
    auto* Menu = new TMainMenu(Form.get());
    TMenuItem* Edit = NewItem(Form.get(), Menu->Items(), "&Edit");
    TMenuItem* Undo = NewItem(Form.get(), Edit, "Undo", TextToShortCut("Ctrl+U"));
    auto* Popup = new TPopupMenu(Form.get());
    TMenuItem* Copy = NewItem(Form.get(), Popup->Items(), "Copy", TextToShortCut("Ctrl+C"));
    int Undone = 0, Copied = 0, Typed = 0;
    Undo->OnClick = [&](TObject*) { ++Undone; };
    Copy->OnClick = [&](TObject*) { ++Copied; };
    Box->OnKeyPress = [&](TObject*, char&) { ++Typed; };
    Form->Show();
    // The counts below mean something only if Box has the focus, so the test stops here otherwise.
    ASSERT_EQ(GetFocus(), Box->Handle());

    // The third argument is the character the keystroke would type, here the control character for
    // Ctrl+U. Had the menu not taken the key, it could have shown up in Typed.
    SendKey(Qt::Key_U, Qt::ControlModifier, "\x15");
    SendKey(Qt::Key_C, Qt::ControlModifier, "\x03");
    SendKey(Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(Undone, 1);
    EXPECT_EQ(Copied, 1);
    EXPECT_EQ(Typed, 1); // only the plain key reached the control as a character

    // The control sees the key first and can keep it from the menu.
    Box->OnKeyDown = [](TObject*, WORD& Key, TShiftState) {
        // A key set to 0 counts as handled, so the shortcut search is not reached and Undone stays
        // at 1.
        if (Key == 'U') Key = 0;
    };
    SendKey(Qt::Key_U, Qt::ControlModifier, "\x15");
    EXPECT_EQ(Undone, 1);
    // Calling the dispatcher directly goes past OnKeyDown, so Undo is clicked although the handler
    // is still in place. The result tells whether an item took the key.
    EXPECT_TRUE(DispatchMenuShortCut(Box, 'U', {ssCtrl}));
    EXPECT_EQ(Undone, 2);
    EXPECT_FALSE(DispatchMenuShortCut(Box, 'Q', {ssCtrl}));
}

TEST(MenuItems, OwnerDrawHooksMeasureAndDrawEachItem) {
    TPopupMenu Menu(nullptr);
    Menu.SetOwnerDraw(true);
    TMenuItem* Plain = NewItem(&Menu, Menu.Items(), "Plain");
    TMenuItem* Checked = NewItem(&Menu, Menu.Items(), "Checked");
    Checked->SetChecked(true);
    TMenuItem* Disabled = NewItem(&Menu, Menu.Items(), "Disabled");
    Disabled->SetEnabled(false);
    TMenuItem* Default = NewItem(&Menu, Menu.Items(), "Default");
    Default->SetDefault(true);
    std::map<TObject*, int> Measures, Draws;
    // Each draw overwrites the last, so this holds the state of an item's final draw, not of its
    // first.
    std::map<TObject*, TOwnerDrawState> States;
    std::map<TObject*, TRect> Rects;
    for (TMenuItem* I : {Plain, Checked, Disabled, Default}) {
        I->OnMeasureItem = [&](TObject* Sender, TCanvas* Canvas, int& W, int& H) {
            EXPECT_NE(Canvas, nullptr);
            ++Measures[Sender];
            W = 123;
            H = 31;
        };
        I->OnAdvancedDrawItem = [&](TObject* Sender, TCanvas* Canvas, TRect R, TOwnerDrawState State) {
            ++Draws[Sender];
            States[Sender] = State;
            Rects[Sender] = R;
            // The colour records the selection, so the picture taken later shows which item was
            // selected.
            Canvas->Brush()->SetColor((State & odSelected) ? clRed : clLime);
            Canvas->FillRect(R);
        };
    }
    // Down twice selects Checked; inside the loop the items are where they were measured.
    std::vector<TRect> Shown;
    QImage Face;
    // Queued before Popup, because nothing after that call runs until the menu has closed. The
    // item rectangles can be read only while the menu is up.
    QTimer::singleShot(0, [&] {
        for (UINT I = 0; I < 4; ++I) {
            TRect R;
            EXPECT_TRUE(GetMenuItemRect(0, Menu.Handle(), I, R));
            Shown.push_back(R);
        }
        // The keys are posted, not sent, so the menu loop handles them after this function
        // returns. The inner timer is queued behind them and is meant to see the finished
        // selection.
        PostMessage(PopupList().Window(), WM_KEYDOWN, VK_DOWN, 0);
        PostMessage(PopupList().Window(), WM_KEYDOWN, VK_DOWN, 0);
        QTimer::singleShot(0, [&] {
            // Menu windows have the class name "#32768". The surface is copied because the menu
            // window closes with EndMenu, while the picture is examined after Popup returns.
            for (HWND W : GetTopLevelWindows())
                if (GetClassName(W) == "#32768") Face = GetWindowSurface(W)->copy();
            EndMenu();
        });
    });
    Menu.Popup(100, 100);
    for (TMenuItem* I : {Plain, Checked, Disabled, Default}) EXPECT_EQ(Measures[I], 1);
    EXPECT_EQ(Draws[Plain], 3);      // shown, selected, left
    EXPECT_EQ(Draws[Checked], 2);    // shown, selected
    EXPECT_EQ(Draws[Disabled], 1);
    // Plain was selected by the first Down and left by the second, so its last draw has no flags.
    EXPECT_EQ(States[Plain], 0u);
    EXPECT_EQ(States[Checked], odChecked | odSelected);
    EXPECT_EQ(States[Disabled], odDisabled | odGrayed);
    EXPECT_EQ(States[Default], odDefault);
    ASSERT_EQ(Shown.size(), 4u);
    EXPECT_EQ(Shown[0].Width(), 123);
    EXPECT_EQ(Shown[0].Height(), 31);
    EXPECT_EQ(Shown[1].Top, Shown[0].Bottom);
    EXPECT_EQ(Rects[Checked].Width(), 123);
    ASSERT_FALSE(Face.isNull());
    // The point lies 60 across and 15 down in an item of 123 by 31, well away from its edges.
    // Plain is lime again after losing the selection, and Checked is red.
    EXPECT_EQ(Face.pixelColor(Rects[Plain].Left + 60, Rects[Plain].Top + 15), QColor(0, 255, 0));
    EXPECT_EQ(Face.pixelColor(Rects[Checked].Left + 60, Rects[Checked].Top + 15), QColor(255, 0, 0));

    // Without handlers the item measures and draws itself.
    TBitmap B(200, 24);
    int W = 0, H = 0;
    Plain->OnMeasureItem = nullptr;
    Plain->MeasureItem(B.Canvas(), W, H);
    EXPECT_GT(W, B.Canvas()->TextWidth("Plain"));
    EXPECT_GT(H, 0);
    Plain->OnAdvancedDrawItem = nullptr;
    Plain->AdvancedDrawItem(B.Canvas(), TRect(0, 0, 200, 24), odSelected, false);
    // This is the top right pixel of the 200 by 24 area, so the highlight must cover the full
    // width and not just the text.
    EXPECT_EQ(B.Canvas()->Pixels(199, 0), ColorToRGB(clHighlight));
}

TEST(MenuItems, HandleFollowsTheItems) {
    TPopupMenu Menu(nullptr);
    TMenuItem* Open = NewItem(&Menu, Menu.Items(), "&Open", TextToShortCut("Ctrl+O"));
    NewItem(&Menu, Menu.Items(), "-");
    TMenuItem* Sub = NewItem(&Menu, Menu.Items(), "&More");
    TMenuItem* Deep = NewItem(&Menu, Sub, "Deep");
    TMenuItem* Next = NewItem(&Menu, Sub, "Next");
    Next->SetBreak(mbBarBreak);
    // A hidden item is left out of the native menu, so four items in the tree give a count of 3.
    NewItem(&Menu, Menu.Items(), "Gone")->SetVisible(false);
    Open->SetEnabled(false);
    Deep->SetChecked(true);
    int Deeps = 0;
    Deep->OnClick = [&](TObject*) { ++Deeps; };
    const HMENU H = Menu.Handle();
    ASSERT_EQ(GetMenuItemCount(H), 3);
    MENUITEMINFO Info;
    ASSERT_TRUE(GetMenuItemInfo(H, 0, 1, Info));
    // The native text is the caption and the shortcut joined by a tab.
    EXPECT_EQ(Info.dwTypeData, "&Open\tCtrl+O");
    EXPECT_EQ(Info.fState, MFS_GRAYED);
    // The command number links the two sides: a WM_COMMAND with this number leads back to the
    // item.
    EXPECT_EQ(Info.wID, Open->Command());
    ASSERT_TRUE(GetMenuItemInfo(H, 1, 1, Info));
    EXPECT_EQ(Info.fType, MFT_SEPARATOR);
    EXPECT_EQ(GetSubMenu(H, 2), Sub->Handle());
    EXPECT_EQ(Menu.FindItem(Sub->Handle(), TMenu::fkHandle), Sub);
    ASSERT_TRUE(GetMenuItemInfo(Sub->Handle(), 0, 1, Info));
    EXPECT_EQ(Info.fState, MFS_CHECKED);
    ASSERT_TRUE(GetMenuItemInfo(Sub->Handle(), 1, 1, Info));
    EXPECT_EQ(Info.fType, MFT_MENUBARBREAK);
    // The popup list's window clicks the item a command names.
    SendMessage(PopupList().Window(), WM_COMMAND, Deep->Command(), 0);
    EXPECT_EQ(Deeps, 1);
    // A change makes the handle again.
    Open->SetCaption("&Load");
    // Handle() has to be called again, since the change destroyed the menu behind H. An HMENU must
    // not be kept across changes to the items.
    ASSERT_TRUE(GetMenuItemInfo(Menu.Handle(), 0, 1, Info));
    EXPECT_EQ(Info.dwTypeData, "&Load\tCtrl+O");
    EXPECT_FALSE(IsMenu(H));
}

TEST(MenuItems, PopupFiresOnPopupAndClicksTheChoice) {
    TPopupMenu Menu(nullptr);
    TMenuItem* First = NewItem(&Menu, Menu.Items(), "First");
    NewItem(&Menu, Menu.Items(), "&Second");
    int Popups = 0, Clicks = 0;
    Menu.OnPopup = [&](TObject*) { ++Popups; };
    First->OnClick = [&](TObject*) { ++Clicks; };
    // Both keys wait in the queue until the menu's loop takes them: Down selects First and Return
    // chooses it.
    PostMessage(PopupList().Window(), WM_KEYDOWN, VK_DOWN, 0);
    PostMessage(PopupList().Window(), WM_KEYDOWN, VK_RETURN, 0);
    Menu.Popup(100, 100);
    EXPECT_EQ(Popups, 1);
    // The click may still be a queued message when Popup returns, so events are processed before
    // Clicks is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(GetCapture(), 0u);
    // Aligned right, the menu ends at the point.
    TRect R;
    QTimer::singleShot(0, [&] {
        GetMenuItemRect(0, Menu.Handle(), 0, R);
        EndMenu();
    });
    Menu.SetAlignment(paRight);
    Menu.Popup(300, 100);
    // The item lies inside the menu's frame, so its right edge falls a few pixels short of 300,
    // anywhere from 291 to 299.
    EXPECT_LT(R.Right, 300);
    EXPECT_GT(R.Right, 290);
}

TEST(MenuItems, ScreenMenuFontIsTheSystemMenuFont) {
    NONCLIENTMETRICS Metrics;
    // Reads the system's own values for comparison, so the test does not depend on a particular
    // font being set.
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(Metrics), &Metrics, 0));
    TFont* Font = Screen->MenuFont();
    EXPECT_EQ(Font->Name(), Metrics.lfMenuFont.lfFaceName);
    EXPECT_EQ(Font->Height(), Metrics.lfMenuFont.lfHeight);
    EXPECT_GT(Metrics.iMenuHeight, 0);
}

TEST(MenuItems, WindowMenuListsTheMdiChildren) {
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    Main->SetFormStyle(fsMDIForm);
    Main->Show();
    auto* Menu = new TMainMenu(Main);
    TMenuItem* Window = NewItem(Main, Menu->Items(), "&Window");
    NewItem(Main, Window, "&Cascade");
    Menu->SetWindowMenu(Window);
    TForm* Children[2];
    for (int I = 0; I < 2; ++I) {
        Children[I] = new TForm(Application);
        Children[I]->SetFormStyle(fsMDIChild);
        Children[I]->SetCaption(I == 0 ? "Pictures" : "Help");
        Children[I]->AfterConstruction();
    }
    const HMENU H = Menu->Handle();
    ASSERT_NE(H, 0u);
    // One item of its own, a separator and two children make 4. The children are appended behind
    // the items the menu already has.
    ASSERT_EQ(GetMenuItemCount(Window->Handle()), 4);
    std::vector<MENUITEMINFO> A(4);
    for (UINT I = 0; I < 4; ++I) GetMenuItemInfo(Window->Handle(), I, 1, A[I]);
    EXPECT_EQ(A[0].dwTypeData, "&Cascade");
    EXPECT_EQ(A[1].fType, MFT_SEPARATOR);
    EXPECT_EQ(A[2].dwTypeData, "&1 Pictures");
    EXPECT_EQ(A[3].dwTypeData, "&2 Help");
    const TCustomForm* Active = Main->ActiveMDIChild();
    // The check mark is compared with whichever child is active, so the test does not assume which
    // one that is.
    EXPECT_EQ((A[2].fState & MFS_CHECKED) != 0, Active == Children[0]);
    EXPECT_EQ((A[3].fState & MFS_CHECKED) != 0, Active == Children[1]);
    // Choosing an entry brings its child to the front.
    TMessage Choose{WM_COMMAND, A[2].wID, 0, 0};
    Menu->DispatchMenuMessage(Choose);
    EXPECT_EQ(Main->ActiveMDIChild(), Children[0]);
    Window->Free();
    // Freeing the item must also clear the menu's reference to it, or WindowMenu would point to a
    // dead object.
    EXPECT_EQ(Menu->WindowMenu(), nullptr);
    // The children belong to Application and not to Main, so they are freed separately, and before
    // their MDI parent.
    for (TForm* C : Children)
        C->Free();
    Main->Free();
}
