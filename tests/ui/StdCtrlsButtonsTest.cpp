// Check boxes, radio buttons, radio groups, combo boxes and scroll bars.
#include "ui/ExtCtrlsRadioGroup.h"
#include "ui/Forms.h"
#include "ui/GraphicsCanvas.h"
#include "ui/StdCtrlsButtons.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsScrollBar.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

TEST(TCheckBox, ProgrammaticChangesClickAndUserClicksCycle) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Box = new TCheckBox(Form.get());
    Box->SetParent(Form.get());
    std::vector<TCheckBoxState> Seen;
    // The handler records the state it finds, so the new state must already be in place when
    // OnClick runs, whether the program or the user made the change.
    Box->OnClick = [&](TObject*) { Seen.push_back(Box->State()); };
    Box->SetChecked(true);
    Box->SetChecked(true); // no change, no click
    Box->SetState(cbGrayed);
    Box->SetChecked(false);
    EXPECT_EQ(Seen, (std::vector<TCheckBoxState>{cbChecked, cbGrayed, cbUnchecked}));

    auto* Widget = Box->Widget()->findChild<QCheckBox*>();
    ASSERT_NE(Widget, nullptr);
    Seen.clear();
    // The box is unchecked here, so three clicks go once round the cycle. Qt's own tristate order
    // visits the partly checked state before the checked one; this control is expected to go to
    // checked first.
    Box->SetAllowGrayed(true);
    for (int I = 0; I < 3; ++I)
        Widget->click();
    EXPECT_EQ(Seen, (std::vector<TCheckBoxState>{cbChecked, cbGrayed, cbUnchecked}));
    EXPECT_EQ(Widget->checkState(), Qt::Unchecked);
}

TEST(TRadioButton, CheckingOneUnchecksItsSiblingsOnly) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    TRadioButton* R[3];
    int Clicks[3] = {};
    for (int I = 0; I < 3; ++I) {
        R[I] = new TRadioButton(Form.get());
        R[I]->SetParent(Form.get());
        // The index is captured by value because the loop variable is gone by the time a handler
        // runs; the counters outlive the loop and are captured by reference.
        R[I]->OnClick = [&Clicks, I](TObject*) { ++Clicks[I]; };
    }
    auto* Other = new TRadioButton(Form.get()); // another parent: another group
    auto* Group = new TGroupBox(Form.get());
    Group->SetParent(Form.get());
    Other->SetParent(Group);
    // Checked before the others, so that a group wrongly spanning both parents would clear it when
    // R[0] or R[2] is checked.
    Other->SetChecked(true);
    R[0]->SetChecked(true);
    R[2]->SetChecked(true);
    EXPECT_FALSE(R[0]->Checked());
    EXPECT_FALSE(R[1]->Checked());
    EXPECT_TRUE(R[2]->Checked());
    EXPECT_TRUE(Other->Checked());
    EXPECT_EQ(Clicks[0], 1); // unchecking does not click
    EXPECT_EQ(Clicks[2], 1);
    // Clearing a button directly is as silent as having it cleared by a sibling.
    R[2]->SetChecked(false);
    EXPECT_EQ(Clicks[2], 1);
}

TEST(TRadioGroup, ItemIndexChecksButtonsAndClicks) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Group = new TRadioGroup(Form.get());
    Group->SetParent(Form.get());
    int Clicks = 0;
    Group->OnClick = [&](TObject*) { ++Clicks; };
    Group->Items()->Add("One");
    Group->Items()->Add("Two");
    EXPECT_EQ(Group->ItemIndex(), -1);
    Group->SetItemIndex(1);
    EXPECT_TRUE(Group->Buttons(1)->Checked());
    EXPECT_EQ(Clicks, 1);
    // The link works both ways: checking a button moves ItemIndex. Two buttons change state here,
    // yet the group reports a single click.
    Group->Buttons(0)->SetChecked(true);
    EXPECT_EQ(Group->ItemIndex(), 0);
    EXPECT_FALSE(Group->Buttons(1)->Checked());
    EXPECT_EQ(Clicks, 2);
    Group->SetItemIndex(-1);
    EXPECT_FALSE(Group->Buttons(0)->Checked());
    EXPECT_EQ(Group->Buttons(1)->Caption(), "Two");
}

TEST(TComboBox, ItemIndexMinusOneAndTextPerStyle) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Combo = new TComboBox(Form.get());
    Combo->SetParent(Form.get());
    // Only the address of this variable matters: it is the object attached to "alpha", read back
    // further down.
    int Obj = 0;
    Combo->Items()->AddObject("alpha", &Obj);
    Combo->Items()->Add("beta");
    int Changes = 0, Selects = 0;
    Combo->OnChange = [&](TObject*) { ++Changes; };
    Combo->OnSelect = [&](TObject*) { ++Selects; };

    struct TCase {
        TComboBoxStyle Style;
        const char* SetText;
        int ItemIndex;
        const char* Text;
    };
    // "gamma" is not among the items. A style with an edit field keeps it as free text with no
    // item chosen, while csDropDownList can show only its items and ends up empty.
    const TCase Cases[] = {
        {csDropDown, "beta", 1, "beta"},         {csDropDown, "gamma", -1, "gamma"},
        {csDropDownList, "beta", 1, "beta"},     {csDropDownList, "gamma", -1, ""},
        {csOwnerDrawFixed, "alpha", 0, "alpha"},
    };
    for (const TCase& C : Cases) {
        // The style comes first because it decides what SetText may do. One combo runs through all
        // the cases, so each also starts from the text the previous one left.
        Combo->SetStyle(C.Style);
        Combo->SetText(C.SetText);
        EXPECT_EQ(Combo->ItemIndex(), C.ItemIndex) << C.Style << C.SetText;
        EXPECT_EQ(Combo->Text(), C.Text) << C.Style << C.SetText;
    }
    Combo->SetStyle(csDropDown);
    Combo->SetItemIndex(0);
    EXPECT_EQ(Combo->Text(), "alpha");
    EXPECT_EQ(Combo->Items()->Objects(0), &Obj);
    Combo->SetItemIndex(-1);
    EXPECT_EQ(Combo->Text(), "");
    // There are two items, so 5 is past the end: the choice stays empty and nothing is thrown.
    Combo->SetItemIndex(5);
    EXPECT_EQ(Combo->ItemIndex(), -1);
    EXPECT_EQ(Changes, 0); // the program's changes fire nothing
    EXPECT_EQ(Selects, 0);

    // The user's choice and typing.
    auto* Widget = Combo->Widget()->findChild<QComboBox*>();
    ASSERT_NE(Widget, nullptr);
    Widget->setCurrentIndex(1);
    // Qt emits activated only when the user picks an item, so the test has to send it after
    // setting the index. The two steps together must count as one OnSelect and one OnChange.
    emit Widget->activated(1);
    EXPECT_EQ(Combo->ItemIndex(), 1);
    EXPECT_EQ(Selects, 1);
    EXPECT_EQ(Changes, 1);
    // With everything selected, the insertion replaces "beta" instead of adding to it. The result
    // matches no item, so the choice is dropped.
    Widget->lineEdit()->selectAll();
    Widget->lineEdit()->insert("typed");
    EXPECT_EQ(Combo->Text(), "typed");
    EXPECT_EQ(Combo->ItemIndex(), -1);
    EXPECT_EQ(Changes, 2);
    // Deleting the chosen item leaves nothing chosen.
    Combo->SetItemIndex(1);
    Combo->Items()->Delete(1);
    EXPECT_EQ(Combo->ItemIndex(), -1);
}

// MaxLength bounds what is typed; an item longer than it, chosen by the program or the user,
// is shown whole.
TEST(TComboBox, AChosenItemLongerThanMaxLengthIsShownWhole) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Combo = new TComboBox(Form.get());
    Combo->SetParent(Form.get());
    const std::string Long = "JPEG and Pix Compressed (JPG and CMP)";
    Combo->Items()->Add("short");
    Combo->Items()->Add(Long);
    Combo->SetMaxLength(10);
    auto* Widget = Combo->Widget()->findChild<QComboBox*>();
    ASSERT_NE(Widget, nullptr);
    QLineEdit* Edit = Widget->lineEdit();

    Combo->SetItemIndex(1);
    EXPECT_EQ(Edit->text().toStdString(), Long);
    // Going back to the short item makes the user's choice below a real change of index.
    Combo->SetItemIndex(0);
    Widget->setCurrentIndex(1);
    emit Widget->activated(1);
    EXPECT_EQ(Edit->text().toStdString(), Long);
    EXPECT_EQ(Combo->Text(), Long);

    // Once it is deleted, typing is held to MaxLength again.
    Edit->selectAll();
    Edit->del();
    // Thirteen characters go in and the first ten stay.
    Edit->insert("0123456789abc");
    EXPECT_EQ(Combo->Text(), "0123456789");
}

TEST(TComboBox, DropDownEventsAroundTheList) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 300, 200);
    auto* Combo = new TComboBox(Form.get());
    Combo->SetParent(Form.get());
    Combo->Items()->Add("a");
    std::vector<std::string> Events;
    Combo->OnDropDown = [&](TObject*) {
        Events.push_back("drop");
        // OnDropDown must run before the list is laid out, so that a handler can still set its
        // size; the 3 is looked for in the Qt widget at the end.
        Combo->SetDropDownCount(3);
    };
    Combo->OnCloseUp = [&](TObject*) { Events.push_back("close"); };
    Form->Show();
    Combo->SetDroppedDown(true);
    Combo->SetDroppedDown(false);
    EXPECT_EQ(Events, (std::vector<std::string>{"drop", "close"}));
    EXPECT_EQ(Combo->Widget()->findChild<QComboBox*>()->maxVisibleItems(), 3);
}

TEST(TScrollBar, PositionStaysInRangeAndChangesFire) {
    TScrollBar Bar(nullptr);
    std::vector<int> Seen;
    Bar.OnChange = [&](TObject*) { Seen.push_back(Bar.Position()); };
    struct TCase {
        int Min, Max, PageSize, Position, Expected;
    };
    // With a page size the highest position is Max - PageSize + 1, so 100 - 10 + 1 = 91; with a
    // page size of 0 it is Max itself.
    const TCase Cases[] = {
        {0, 100, 0, 50, 50},   {0, 100, 0, 150, 100}, {10, 20, 0, 5, 10},
        {0, 100, 10, 100, 91}, {0, 100, 10, -3, 0},
    };
    for (const TCase& C : Cases) {
        // Passing the current position back changes only the range, so an entry in Seen at this
        // step comes from the position being forced into it.
        Bar.SetParams(Bar.Position(), C.Min, C.Max);
        Bar.SetPageSize(C.PageSize);
        Bar.SetPosition(C.Position);
        EXPECT_EQ(Bar.Position(), C.Expected) << C.Position;
    }
    // Narrowing the range moves the position into it too (100 -> 20).
    EXPECT_EQ(Seen, (std::vector<int>{50, 100, 20, 10, 91, 0}));
    // The arguments are position, minimum and maximum: a maximum of 5 below a minimum of 10 is
    // refused.
    EXPECT_THROW(Bar.SetParams(0, 10, 5), EInvalidOperation);
}

TEST(TComboBox, OwnerDrawnFieldDrawsTheChosenItem) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 300, 200);
    auto* Combo = new TComboBox(Form.get());
    Combo->SetParent(Form.get());
    Combo->SetStyle(csOwnerDrawFixed);
    Combo->Items()->Add("a");
    Combo->Items()->Add("b");
    Combo->SetItemIndex(1);
    std::vector<std::pair<int, TOwnerDrawState>> Calls;
    Combo->OnDrawItem = [&](TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State) {
        Calls.emplace_back(Index, State);
        TCanvas* C = static_cast<TComboBox*>(Control)->Canvas();
        C->Brush()->SetColor(clRed);
        C->FillRect(Rect);
    };
    Form->Show();
    auto* Widget = Combo->Widget()->findChild<QComboBox*>();
    ASSERT_NE(Widget, nullptr);
    // Grabbing renders the widget at once, so the handler has run by the next line without waiting
    // for a paint event.
    const QImage Image = Widget->grab().toImage();
    ASSERT_FALSE(Calls.empty());
    EXPECT_EQ(Calls.back().first, 1);
    // This flag tells the handler that it is drawing the combo's field and not a row of the list.
    EXPECT_TRUE(Calls.back().second & odComboBoxEdit);
    // Counts red pixels along the middle row. A third of the width is enough, as the frame and the
    // arrow may cover the rest.
    int Red = 0;
    for (int X = 0; X < Image.width(); ++X)
        if (Image.pixelColor(X, Image.height() / 2) == QColor(255, 0, 0)) ++Red;
    EXPECT_GT(Red, Image.width() / 3);
}

TEST(TComboBox, TheListDropsBelowTheComboAndAboveItWhereTheScreenEnds) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    const QRect Room = QGuiApplication::primaryScreen()->availableGeometry();
    // The form nearly fills the usable screen, so a combo at its bottom edge has no room below for
    // three items.
    Form->SetBounds(Room.left() + 10, Room.top() + 10, 300, Room.height() - 20);
    auto* Combo = new TComboBox(Form.get());
    Combo->SetParent(Form.get());
    Combo->SetStyle(csDropDownList);
    for (const char* S : {"one", "two", "three"}) Combo->Items()->Add(S);
    Combo->SetItemIndex(2);
    Form->Show();
    auto* Widget = Combo->Widget()->findChild<QComboBox*>();
    for (int Top : {40, Form->ClientHeight() - Combo->Height() - 2}) {
        SCOPED_TRACE(Top);
        Combo->SetTop(Top);
        Combo->SetDroppedDown(true);
        // The view sits inside a popup window whose geometry is in screen coordinates, so the
        // combo's corner is mapped to the screen before the two are compared.
        const QRect List = Widget->view()->window()->geometry();
        const QRect Box(Widget->mapToGlobal(QPoint(0, 0)), Widget->size());
        if (Top == 40)
            EXPECT_EQ(List.top(), Box.bottom() + 1);
        else
            EXPECT_EQ(List.bottom(), Box.top() - 1);
        Combo->SetDroppedDown(false);
    }
}

TEST(TComboBox, ListIsMadeAtFirstDropDownAndDrawsOwnerDrawnItems) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 300, 200);
    auto* Edit = new TComboBox(Form.get());
    Edit->SetParent(Form.get());
    auto* Drawn = new TComboBox(Form.get());
    Drawn->SetParent(Form.get());
    Drawn->SetTop(40);
    Drawn->SetStyle(csOwnerDrawFixed);
    Drawn->Items()->Add("a");
    Drawn->Items()->Add("b");
    std::vector<int> ListItems;
    Drawn->OnDrawItem = [&](TWinControl*, int Index, TRect, TOwnerDrawState State) {
        // The field is painted through the same event; leaving it out keeps only the rows of the
        // list.
        if (!(State & odComboBoxEdit)) ListItems.push_back(Index);
    };
    Form->Show();
    Form->Hide();
    Form->Show();
    for (TComboBox* Combo : {Edit, Drawn}) {
        // The font changes while there is no list yet, so the list has to pick it up when it is
        // made; its pixel size of 21 is checked after the drop.
        Combo->Font()->SetHeight(-21);
        auto* Widget = Combo->Widget()->findChild<QComboBox*>();
        // The list is searched for with findChild because QComboBox::view() would create it just
        // by being asked.
        EXPECT_EQ(Widget->findChild<QAbstractItemView*>(), nullptr) << Combo->Style();
        EXPECT_FALSE(Combo->DroppedDown());
    }
    EXPECT_NE(Edit->Widget()->findChild<QLineEdit*>(), nullptr);

    Drawn->SetDroppedDown(true);
    EXPECT_TRUE(Drawn->DroppedDown());
    auto* View = Drawn->Widget()->findChild<QComboBox*>()->view();
    EXPECT_EQ(View->font().pixelSize(), 21);
    View->grab();
    // A row may be painted more than once and in any order. Sorting comes first because
    // std::unique removes only equal neighbours.
    std::sort(ListItems.begin(), ListItems.end());
    ListItems.erase(std::unique(ListItems.begin(), ListItems.end()), ListItems.end());
    EXPECT_EQ(ListItems, (std::vector<int>{0, 1}));
    Drawn->SetDroppedDown(false);
    EXPECT_FALSE(Drawn->DroppedDown());
}
