// List boxes: items with objects, sorting, single and multiple selection, owner drawing.
#include "ui/Forms.h"
#include "ui/GraphicsCanvas.h"
#include "ui/StdCtrlsListBox.h"

#include "RowTextCases.h"

#include <QCoreApplication>
#include <QListWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A form of its own with a list box on it.
struct TListBoxForm {
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    TListBox* Box = nullptr;
    TListBoxForm() {
        Form->SetBounds(0, 0, 300, 300);
        Box = new TListBox(Form.get());
        Box->SetParent(Form.get());
        Box->SetBounds(10, 10, 120, 100);
    }
    QListWidget* List() { return Box->Widget()->findChild<QListWidget*>(); }
};

struct TListBoxFixture : ::testing::Test, TListBoxForm {};

namespace {

int Obj[4];

} // namespace

TEST_F(TListBoxFixture, SortedInsertKeepsObjectsAndSelectionFollowsItem) {
    Box->SetSorted(true);
    Box->Items()->AddObject("pear", &Obj[0]);
    Box->Items()->AddObject("Apple", &Obj[1]);
    Box->SetItemIndex(1); // "pear"
    Box->Items()->AddObject("banana", &Obj[2]);
    ASSERT_EQ(Box->Count(), 3);
    EXPECT_EQ(Box->Items()->Get(0), "Apple");
    EXPECT_EQ(Box->Items()->Get(1), "banana");
    EXPECT_EQ(Box->Items()->Get(2), "pear");
    EXPECT_EQ(Box->Items()->Objects(0), &Obj[1]);
    EXPECT_EQ(Box->Items()->Objects(2), &Obj[0]);
    EXPECT_EQ(Box->ItemIndex(), 2);
    EXPECT_TRUE(Box->Selected(2));
    // The widget shows the same.
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->item(1)->text(), "banana");
    EXPECT_EQ(List()->currentRow(), 2);
    // Deleting the current item leaves none current.
    Box->Items()->Delete(2);
    EXPECT_EQ(Box->ItemIndex(), -1);
    Box->SetItemIndex(7);
    EXPECT_EQ(Box->ItemIndex(), -1);
}

TEST_F(TListBoxFixture, SingleSelectionFollowsSelectedAndMultiSelectKeepsSeveral) {
    for (const char* S : {"a", "b", "c", "d"})
        Box->Items()->Add(S);
    Box->SetSelected(1, true);
    EXPECT_EQ(Box->ItemIndex(), 1);
    Box->SetSelected(2, true);
    EXPECT_FALSE(Box->Selected(1));
    EXPECT_EQ(Box->SelCount(), 1);
    Box->SetSelected(2, false);
    EXPECT_EQ(Box->ItemIndex(), -1);

    Box->SetMultiSelect(true);
    Box->SetSelected(0, true);
    Box->SetSelected(3, true);
    EXPECT_EQ(Box->SelCount(), 2);
    EXPECT_TRUE(List()->item(3)->isSelected());
    Box->Items()->Insert(0, "first");
    EXPECT_TRUE(Box->Selected(1));
    EXPECT_TRUE(Box->Selected(4));
    EXPECT_FALSE(Box->Selected(0));
    EXPECT_THROW(Box->Selected(5), EListError);
}

TEST_F(TListBoxFixture, UserSelectionUpdatesItemIndexAndClicks) {
    for (const char* S : {"a", "b", "c"})
        Box->Items()->Add(S);
    int Clicks = 0;
    Box->OnClick = [&](TObject*) { ++Clicks; };
    Box->SetItemIndex(0);
    EXPECT_EQ(Clicks, 0); // the program's change does not click
    List()->setCurrentRow(2);
    EXPECT_EQ(Box->ItemIndex(), 2);
    EXPECT_EQ(Clicks, 1);
}

TEST_F(TListBoxFixture, OwnerDrawCallsOnDrawItemWithRectAndState) {
    Box->SetStyle(lbOwnerDrawFixed);
    Box->SetItemHeight(20);
    for (const char* S : {"a", "b", "c"})
        Box->Items()->Add(S);
    Box->SetItemIndex(1);
    struct TCall {
        int Index;
        TRect Rect;
        TOwnerDrawState State;
    };
    std::vector<TCall> Calls;
    const TColor Colors[] = {clRed, clLime, clBlue};
    Box->OnDrawItem = [&](TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State) {
        Calls.push_back({Index, Rect, State});
        TCanvas* C = static_cast<TListBox*>(Control)->Canvas();
        C->Brush()->SetColor(Colors[Index]);
        C->FillRect(Rect);
        // A mark in the item's top-left corner: coordinates are the list's.
        C->SetPixels(Rect.Left, Rect.Top, clBlack);
    };
    Form->Show();
    List()->doItemsLayout();
    const QImage Image = List()->viewport()->grab().toImage();
    ASSERT_EQ(Calls.size(), 3u);
    const int W = List()->viewport()->width();
    for (const TCall& Call : Calls) {
        EXPECT_EQ(Call.Rect, (TRect{0, Call.Index * 20, W, Call.Index * 20 + 20})) << Call.Index;
        EXPECT_EQ((Call.State & odSelected) != 0, Call.Index == 1) << Call.Index;
    }
    EXPECT_EQ(Image.pixelColor(10, 5), QColor(255, 0, 0));
    EXPECT_EQ(Image.pixelColor(10, 25), QColor(0, 255, 0));
    EXPECT_EQ(Image.pixelColor(10, 45), QColor(0, 0, 255));
    EXPECT_EQ(Image.pixelColor(0, 20), QColor(0, 0, 0));
    EXPECT_EQ(Image.pixelColor(0, 40), QColor(0, 0, 0));
    EXPECT_EQ(Box->ItemAtPos({5, 45}, true), 2);
    EXPECT_EQ(Box->ItemAtPos({5, 95}, true), -1);
    EXPECT_EQ(Box->ItemAtPos({5, 95}, false), 3);
}

// A list box of a form of its own holding an item of each of Texts, as it is drawn, and its items'
// heights.
TDrawnRows DrawnListBox(const std::vector<std::string>& Texts) {
    TListBoxForm Drawn;
    for (const std::string& Text : Texts) Drawn.Box->Items()->Add(Text);
    Drawn.Form->Show();
    QCoreApplication::processEvents();
    std::vector<int> Heights;
    for (int I = 0; I < static_cast<int>(Texts.size()); ++I) Heights.push_back(Drawn.Box->ItemRect(I).Height());
    return {Drawn.List()->grab().toImage().convertToFormat(QImage::Format_RGB32), Heights};
}

// An item is drawn on a row of one line, and the rows keep the height of one line; the list still
// holds the item as it is.
TEST_F(TListBoxFixture, AnItemOfSeveralLinesIsDrawnAsOneLine) {
    ExpectRowsDrawnOnOneLine(DrawnListBox);
    Box->Items()->Add("a\nb");
    EXPECT_EQ(Box->Items()->Get(0), "a\nb");
}
