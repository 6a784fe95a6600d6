#include "TestControls.h"

#include "platform/win/Window.h"
#include "ui/Application.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <memory>

namespace {

TMenuItem* NewItem(TComponent* Owner, TMenuItem* Parent, const std::string& Caption,
                   TShortCut Keys = scNone) {
    auto* Item = new TMenuItem(Owner);
    Item->SetCaption(Caption);
    Item->SetShortCut(Keys);
    Parent->Add(Item);
    return Item;
}

void SendKeyToFocus(int QtKey, Qt::KeyboardModifiers Modifiers, const QString& Text) {
    HWND Focus = GetFocus();
    ASSERT_NE(Focus, 0u);
    QWidget* W = GetWindowWidget(Focus);
    QKeyEvent Press(QEvent::KeyPress, QtKey, Modifiers, Text);
    QCoreApplication::sendEvent(W, &Press);
    QKeyEvent Release(QEvent::KeyRelease, QtKey, Modifiers, Text);
    QCoreApplication::sendEvent(W, &Release);
}

} // namespace

TEST(MenuShortCuts, TextAndValueBothWays) {
    struct TCase {
        const char* Text;
        TShortCut Value;
    };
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
    EXPECT_EQ(TextToShortCut("Ctrl+Shift+A"), ShortCut('A', {ssCtrl, ssShift}));
    EXPECT_EQ(TextToShortCut("Delete"), VK_DELETE);
    EXPECT_EQ(TextToShortCut("Ctrl++"), static_cast<TShortCut>(scCtrl | 0xBB));
    for (const char* Bad : {"", "Ctrl+", "Ctrl+Foo", "Hyper+A", "AB"})
        EXPECT_EQ(TextToShortCut(Bad), scNone) << Bad;
    EXPECT_EQ(ShortCutToText(scNone), "");

    WORD Key = 0;
    TShiftState Shift;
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
    Root->Insert(1, B);
    ASSERT_EQ(Root->Count(), 3);
    EXPECT_EQ(Root->Items(1), B);
    EXPECT_EQ(B->MenuIndex(), 1);
    EXPECT_EQ(B->Parent(), Root);
    EXPECT_EQ(B->GetParentMenu(), &Menu);
    EXPECT_EQ(Root->Find("alpha"), A);
    EXPECT_EQ(Root->Find("Delta"), nullptr);
    EXPECT_THROW(Root->Add(B), EMenuError); // already in a menu
    EXPECT_THROW(Root->Insert(9, new TMenuItem(&Menu)), EMenuError);
    C->SetMenuIndex(0);
    EXPECT_EQ(Root->IndexOf(C), 0);
    Root->Delete(0);
    EXPECT_EQ(C->Parent(), nullptr);
    EXPECT_EQ(C->GetParentMenu(), nullptr);
    Root->Add(C);

    // Sub-items go with their parent; freeing an item takes it out of its parent.
    TMenuItem* Sub = NewItem(&Menu, A, "Sub");
    EXPECT_EQ(Sub->GetParentMenu(), &Menu);
    B->Free();
    EXPECT_EQ(Root->Count(), 2);
    const int Before = Menu.ComponentCount();
    A->Free(); // frees Sub too
    EXPECT_EQ(Menu.ComponentCount(), Before - 2);
    EXPECT_TRUE(NewItem(&Menu, Root, "-")->IsLine());
}

TEST(MenuItems, RadioItemsOfAGroup) {
    TPopupMenu Menu(nullptr);
    TMenuItem* Items[4];
    for (int I = 0; I < 4; ++I) {
        Items[I] = NewItem(&Menu, Menu.Items(), "Item" + std::to_string(I));
        Items[I]->SetRadioItem(I < 3);
        Items[I]->SetGroupIndex(I < 2 ? 1 : 2);
    }
    Items[0]->SetChecked(true);
    Items[2]->SetChecked(true);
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

    EXPECT_EQ(Menu.FindItem(TextToShortCut("Ctrl+Z"), TMenu::fkShortCut), Close);
    EXPECT_EQ(Menu.FindItem(Colors->Command(), TMenu::fkCommand), Colors);
    EXPECT_TRUE(Menu.IsShortCut('Z', {ssCtrl}));
    EXPECT_TRUE(Menu.IsShortCut(VK_F4, {})); // hidden items keep their shortcuts
    EXPECT_FALSE(Menu.IsShortCut('Z', {ssCtrl, ssShift}));
    EXPECT_EQ(Log, (std::vector<std::string>{"&Close", "Hidden"}));
    // A disabled item (or one under a disabled parent) lets the key go.
    Close->SetEnabled(false);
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
    ASSERT_EQ(GetFocus(), Box->Handle());

    SendKeyToFocus(Qt::Key_U, Qt::ControlModifier, "\x15");
    SendKeyToFocus(Qt::Key_C, Qt::ControlModifier, "\x03");
    SendKeyToFocus(Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(Undone, 1);
    EXPECT_EQ(Copied, 1);
    EXPECT_EQ(Typed, 1); // only the plain key reached the control as a character

    // The control sees the key first and can keep it from the menu.
    Box->OnKeyDown = [](TObject*, WORD& Key, TShiftState) {
        if (Key == 'U') Key = 0;
    };
    SendKeyToFocus(Qt::Key_U, Qt::ControlModifier, "\x15");
    EXPECT_EQ(Undone, 1);
    EXPECT_TRUE(DispatchMenuShortCut(Box, 'U', {ssCtrl}));
    EXPECT_EQ(Undone, 2);
    EXPECT_FALSE(DispatchMenuShortCut(Box, 'Q', {ssCtrl}));
}

TEST(MenuItems, OwnerDrawHooksGetSizeAndState) {
    TPopupMenu Menu(nullptr);
    Menu.SetOwnerDraw(true);
    TMenuItem* Plain = NewItem(&Menu, Menu.Items(), "Plain");
    TMenuItem* Checked = NewItem(&Menu, Menu.Items(), "Checked");
    Checked->SetChecked(true);
    TMenuItem* Disabled = NewItem(&Menu, Menu.Items(), "Disabled");
    Disabled->SetEnabled(false);
    TMenuItem* Default = NewItem(&Menu, Menu.Items(), "Default");
    Default->SetDefault(true);
    std::map<TObject*, TOwnerDrawState> States;
    std::map<TObject*, TRect> Rects;
    for (TMenuItem* I : {Plain, Checked, Disabled, Default}) {
        I->OnMeasureItem = [](TObject*, TCanvas* Canvas, int& W, int& H) {
            EXPECT_NE(Canvas, nullptr);
            W = 123;
            H = 31;
        };
        I->OnAdvancedDrawItem = [&](TObject* Sender, TCanvas* Canvas, TRect R, TOwnerDrawState State) {
            States[Sender] = State;
            Rects[Sender] = R;
            Canvas->Brush()->SetColor(clRed);
            Canvas->FillRect(R);
        };
    }
    std::unique_ptr<QMenu> Q(Menu.BuildQtMenu());
    ASSERT_EQ(Q->actions().size(), 4);
    std::vector<QWidget*> Widgets;
    for (QAction* A : Q->actions()) {
        auto* WA = qobject_cast<QWidgetAction*>(A);
        ASSERT_NE(WA, nullptr);
        Widgets.push_back(WA->defaultWidget());
        EXPECT_EQ(Widgets.back()->sizeHint(), QSize(123, 31));
        Widgets.back()->resize(123, 31);
    }
    for (QWidget* W : Widgets) {
        const QImage Face = W->grab().toImage();
        EXPECT_EQ(Face.pixelColor(60, 15), QColor(Qt::red));
    }
    EXPECT_EQ(States[Plain], 0u);
    EXPECT_EQ(States[Checked], odChecked);
    EXPECT_EQ(States[Disabled], odDisabled | odGrayed);
    EXPECT_EQ(States[Default], odDefault);
    EXPECT_EQ(Rects[Plain], TRect(0, 0, 123, 31));
    // The entry under the mouse is drawn selected.
    QEvent Enter(QEvent::Enter);
    QCoreApplication::sendEvent(Widgets[1], &Enter);
    Widgets[1]->grab();
    EXPECT_EQ(States[Checked], odChecked | odSelected);
    QEvent Leave(QEvent::Leave);
    QCoreApplication::sendEvent(Widgets[1], &Leave);
    Widgets[1]->grab();
    EXPECT_EQ(States[Checked], odChecked);

    // Without handlers the item measures and draws itself.
    TBitmap B(200, 24);
    int W = 0, H = 0;
    Plain->OnMeasureItem = nullptr;
    Plain->MeasureItem(B.Canvas(), W, H);
    EXPECT_GT(W, B.Canvas()->TextWidth("Plain"));
    EXPECT_GT(H, 0);
    Plain->OnAdvancedDrawItem = nullptr;
    Plain->AdvancedDrawItem(B.Canvas(), TRect(0, 0, 200, 24), odSelected, false);
    EXPECT_EQ(B.Canvas()->Pixels(199, 0), ColorToRGB(clHighlight));
}

TEST(MenuItems, QtMenuFollowsTheItems) {
    TPopupMenu Menu(nullptr);
    TMenuItem* Open = NewItem(&Menu, Menu.Items(), "&Open", TextToShortCut("Ctrl+O"));
    NewItem(&Menu, Menu.Items(), "-");
    TMenuItem* Sub = NewItem(&Menu, Menu.Items(), "&More");
    TMenuItem* Deep = NewItem(&Menu, Sub, "Deep");
    NewItem(&Menu, Menu.Items(), "Gone")->SetVisible(false);
    Open->SetEnabled(false);
    Deep->SetChecked(true);
    int Deeps = 0;
    Deep->OnClick = [&](TObject*) { ++Deeps; };
    std::unique_ptr<QMenu> Q(Menu.BuildQtMenu());
    const QList<QAction*> A = Q->actions();
    ASSERT_EQ(A.size(), 3);
    EXPECT_EQ(A[0]->text(), "&Open\tCtrl+O");
    EXPECT_FALSE(A[0]->isEnabled());
    EXPECT_TRUE(A[1]->isSeparator());
    ASSERT_NE(A[2]->menu(), nullptr);
    QAction* DeepAction = A[2]->menu()->actions().value(0);
    ASSERT_NE(DeepAction, nullptr);
    EXPECT_TRUE(DeepAction->isChecked());
    DeepAction->trigger();
    EXPECT_EQ(Deeps, 1);
}

TEST(MenuItems, PopupFiresOnPopupAndClicksTheChoice) {
    TPopupMenu Menu(nullptr);
    TMenuItem* First = NewItem(&Menu, Menu.Items(), "First");
    int Popups = 0, Clicks = 0;
    Menu.OnPopup = [&](TObject*) { ++Popups; };
    First->OnClick = [&](TObject*) { ++Clicks; };
    QTimer::singleShot(0, [] {
        auto* Shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(Shown, nullptr);
        Shown->actions().value(0)->trigger();
        Shown->close();
    });
    Menu.Popup(100, 100);
    EXPECT_EQ(Popups, 1);
    EXPECT_EQ(Clicks, 1);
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
    std::unique_ptr<QMenu> Q(Menu->BuildQtMenu(Window));
    QList<QAction*> A = Q->actions();
    ASSERT_EQ(A.size(), 4);
    EXPECT_EQ(A[0]->text(), "&Cascade");
    EXPECT_TRUE(A[1]->isSeparator());
    EXPECT_EQ(A[2]->text(), "&1 Pictures");
    EXPECT_EQ(A[3]->text(), "&2 Help");
    const TCustomForm* Active = Main->ActiveMDIChild();
    EXPECT_EQ(A[2]->isChecked(), Active == Children[0]);
    EXPECT_EQ(A[3]->isChecked(), Active == Children[1]);
    Window->Free();
    EXPECT_EQ(Menu->WindowMenu(), nullptr);
    for (TForm* C : Children)
        C->Free();
    Main->Free();
}
