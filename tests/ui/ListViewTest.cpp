// List view: adding, deleting and sorting items with their Data and selection, additions held
// out of the view until shown, owner-data mode asking only for the items it shows, selection
// between control and view, custom drawing with the default-draw veto, label editing with its
// veto, and the header's sort formats.
#include "ui/ComCtrlsListView.h"
#include "ui/Forms.h"
#include "ui/GraphicsCanvas.h"

#include "../support/DoubleClick.h"
#include "../support/TextContrast.h"
#include "RowTextCases.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ListViewTestData {
int LvObj[8];
} // namespace ListViewTestData

// A form of its own with a list view on it.
struct TListViewForm {
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    TListView* List = nullptr;
    TListViewForm() {
        Form->SetBounds(0, 0, 400, 300);
        List = new TListView(Form.get());
        List->SetParent(Form.get());
        List->SetBounds(10, 10, 300, 200);
    }
    void Report(int Columns) {
        List->SetViewStyle(vsReport);
        for (int I = 0; I < Columns; ++I) {
            TListColumn* C = List->Columns()->Add();
            C->SetCaption("Col" + std::to_string(I));
            C->SetWidth(50);
        }
    }
    void ShowForm() {
        Form->Show();
        QApplication::processEvents();
    }
    QAbstractItemView* View() {
        QWidget* W = List->Widget();
        auto* V = qobject_cast<QAbstractItemView*>(W);
        return V ? V : W->findChild<QAbstractItemView*>();
    }
    QImage Grab() { return View()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    std::string Captions() {
        std::string S;
        for (int I = 0; I < List->Items()->Count(); ++I)
            S += List->Items()->Item(I)->Caption() + " ";
        return S;
    }
};

struct TListViewFixture : ::testing::Test, TListViewForm {};

TEST_F(TListViewFixture, AddingInsertingAndDeletingKeepIndexAndData) {
    Report(2);
    std::vector<std::string> Log;
    List->OnInsert = [&](TObject*, TListItem* I) { Log.push_back("insert " + std::to_string(I->Index())); };
    List->OnDeletion = [&](TObject*, TListItem* I) { Log.push_back("delete " + I->Caption()); };
    ShowForm();
    TListItems* Items = List->Items();
    for (int I = 0; I < 3; ++I) {
        TListItem* It = Items->Add();
        It->SetCaption(std::string(1, static_cast<char>('a' + I)));
        It->SubItems()->Add("sub" + std::to_string(I));
        It->SetData(&ListViewTestData::LvObj[I]);
    }
    TListItem* X = Items->Insert(1);
    X->SetCaption("x");
    X->SetData(&ListViewTestData::LvObj[5]);
    EXPECT_EQ(Captions(), "a x b c ");
    EXPECT_EQ(Items->Item(2)->Index(), 2);
    EXPECT_EQ(Items->Item(2)->Data(), &ListViewTestData::LvObj[1]);
    EXPECT_EQ(Items->IndexOf(X), 1);
    auto* M = View()->model();
    EXPECT_EQ(M->rowCount(), 4);
    EXPECT_EQ(M->columnCount(), 2);
    EXPECT_EQ(M->index(2, 1).data().toString(), "sub1");
    EXPECT_EQ(M->index(1, 0).data().toString(), "x");
    Items->Item(0)->Delete();
    EXPECT_EQ(Captions(), "x b c ");
    EXPECT_EQ(X->Index(), 0);
    EXPECT_EQ(M->rowCount(), 3);
    Items->Clear();
    EXPECT_EQ(Items->Count(), 0);
    EXPECT_EQ(Log, (std::vector<std::string>{"insert 0", "insert 1", "insert 2", "insert 1", "delete a",
                                             "delete c", "delete b", "delete x"}));
}

TEST_F(TListViewFixture, HeldAdditionsReachTheViewWhenShownWithTheirSelection) {
    Report(1);
    List->SetMultiSelect(true);
    ShowForm();
    TListItems* Items = List->Items();
    auto* M = View()->model();
    const auto AddNamed = [&](const std::string& Name) { Items->Add()->SetCaption(Name); };
    AddNamed("a");
    AddNamed("b");
    Items->HoldAdditions(true);
    AddNamed("c");
    AddNamed("d");
    AddNamed("e");
    // The list has them; the view does not yet.
    EXPECT_EQ(Items->Count(), 5);
    EXPECT_EQ(Items->Shown(), 2);
    EXPECT_EQ(M->rowCount(), 2);
    // An item put in among those shown goes straight to the view; a held one can go again.
    Items->Insert(1)->SetCaption("x");
    EXPECT_EQ(M->rowCount(), 3);
    EXPECT_EQ(M->index(1, 0).data().toString(), "x");
    Items->Item(5)->Delete(); // e
    EXPECT_EQ(Items->Shown(), 3);
    EXPECT_EQ(M->rowCount(), 3);
    // Selected and focused while held: the view shows both once the item is in.
    Items->Item(4)->SetSelected(true); // d
    Items->Item(4)->SetFocused(true);
    Items->Item(0)->SetSelected(true); // a
    EXPECT_TRUE(View()->selectionModel()->isRowSelected(0, {}));
    Items->ShowHeld();
    EXPECT_EQ(M->rowCount(), 5);
    EXPECT_EQ(M->index(4, 0).data().toString(), "d");
    EXPECT_TRUE(View()->selectionModel()->isRowSelected(4, {}));
    EXPECT_TRUE(View()->selectionModel()->isRowSelected(0, {}));
    EXPECT_EQ(View()->currentIndex().row(), 4);
    // Still held after showing; sorting and an update each show everything.
    AddNamed("0");
    EXPECT_EQ(M->rowCount(), 5);
    List->AlphaSort();
    EXPECT_EQ(M->rowCount(), 6);
    EXPECT_EQ(M->index(0, 0).data().toString(), "0");
    AddNamed("f");
    Items->BeginUpdate();
    Items->EndUpdate();
    EXPECT_EQ(M->rowCount(), 7);
    // Once the hold ends, items go to the view as they are added.
    AddNamed("g");
    Items->HoldAdditions(false);
    EXPECT_EQ(M->rowCount(), 8);
    AddNamed("h");
    EXPECT_EQ(M->rowCount(), 9);
    EXPECT_EQ(Items->Shown(), Items->Count());
}

TEST_F(TListViewFixture, SortingKeepsDataAndSelection) {
    Report(1);
    List->SetMultiSelect(true);
    const char* Names[] = {"pear", "Apple", "fig", "banana"};
    for (int I = 0; I < 4; ++I) {
        TListItem* It = List->Items()->Add();
        It->SetCaption(Names[I]);
        It->SetData(&ListViewTestData::LvObj[I]);
    }
    ShowForm();
    List->Items()->Item(0)->SetSelected(true); // pear
    List->Items()->Item(2)->SetSelected(true); // fig
    List->AlphaSort();
    EXPECT_EQ(Captions(), "Apple banana fig pear ");
    EXPECT_EQ(List->Items()->Item(0)->Data(), &ListViewTestData::LvObj[1]);
    EXPECT_EQ(List->Items()->Item(3)->Data(), &ListViewTestData::LvObj[0]);
    EXPECT_EQ(List->SelCount(), 2);
    EXPECT_TRUE(List->Items()->Item(2)->Selected());
    EXPECT_TRUE(List->Items()->Item(3)->Selected());
    auto* Sel = View()->selectionModel();
    EXPECT_TRUE(Sel->isRowSelected(2, {}));
    EXPECT_TRUE(Sel->isRowSelected(3, {}));
    EXPECT_FALSE(Sel->isRowSelected(0, {}));
    EXPECT_EQ(View()->model()->index(3, 0).data().toString(), "pear");
    // By Data, descending; then by OnCompare (length, stable).
    List->CustomSort(
        [](TListItem* A, TListItem* B, intptr_t) {
            return static_cast<int>(static_cast<int*>(B->Data()) - static_cast<int*>(A->Data()));
        },
        0);
    EXPECT_EQ(Captions(), "banana fig Apple pear ");
    List->OnCompare = [](TObject*, TListItem* A, TListItem* B, intptr_t, int& R) {
        R = static_cast<int>(A->Caption().size()) - static_cast<int>(B->Caption().size());
    };
    List->AlphaSort();
    EXPECT_EQ(Captions(), "fig pear Apple banana ");
    EXPECT_EQ(List->Selected()->Caption(), "fig");
}

TEST_F(TListViewFixture, OwnerDataAsksOnlyForTheItemsItShows) {
    Report(5);
    List->SetOwnerData(true);
    std::vector<int> Asked;
    List->OnData = [&](TObject*, TListItem* Item) {
        Asked.push_back(Item->Index());
        Item->SetCaption("Item " + std::to_string(Item->Index()));
        for (int C = 1; C < 5; ++C)
            Item->SubItems()->Add("s" + std::to_string(C));
        Item->SetData(&ListViewTestData::LvObj[Item->Index() % 8]);
    };
    List->SetBounds(10, 10, 300, 120);
    List->Items()->SetCount(10000);
    ShowForm();
    (void)Grab();
    EXPECT_EQ(List->Items()->Count(), 10000);
    ASSERT_FALSE(Asked.empty());
    const int Rows = List->VisibleRowCount();
    EXPECT_GT(Rows, 0);
    EXPECT_LT(Rows, 20);
    // Only items near the top were asked for, a few times each at most.
    for (int I : Asked)
        EXPECT_LE(I, Rows + 1);
    EXPECT_LT(Asked.size(), static_cast<size_t>(10 * (Rows + 2)));
    // Items come from OnData on demand, with their index.
    Asked.clear();
    TListItem* It = List->Items()->Item(9876);
    EXPECT_EQ(It->Caption(), "Item 9876");
    EXPECT_EQ(It->Data(), &ListViewTestData::LvObj[9876 % 8]);
    EXPECT_EQ(Asked, std::vector<int>{9876});
    // Selection state is kept per index without items.
    List->Items()->Item(9000)->SetSelected(true);
    EXPECT_EQ(List->SelCount(), 1);
    EXPECT_EQ(List->Selected()->Index(), 9000);
    // Scrolling shows later items, which are asked for when drawn.
    const int RowHeight = List->Items()->Item(1)->DisplayRect(drBounds).Height();
    Asked.clear();
    List->Scroll(0, RowHeight * 500);
    (void)Grab();
    EXPECT_EQ(List->TopItem()->Index(), 500);
    ASSERT_FALSE(Asked.empty());
    for (int I : Asked)
        EXPECT_GE(I, 499);
    List->Scroll(0, -RowHeight * 500);
    EXPECT_EQ(List->TopItem()->Index(), 0);
    // The item under a point is asked for by its index.
    const TRect R = List->Items()->Item(1)->DisplayRect(drBounds);
    EXPECT_EQ(List->GetItemAt(R.Left + 5, R.Top + 2)->Index(), 1);
}

TEST_F(TListViewFixture, SelectionFollowsTheViewAndTheControl) {
    Report(1);
    List->SetMultiSelect(true);
    for (int I = 0; I < 5; ++I)
        List->Items()->Add()->SetCaption(std::to_string(I));
    ShowForm();
    std::vector<std::string> Log;
    List->OnSelectItem = [&](TObject*, TListItem* I, bool S) {
        Log.push_back(I->Caption() + (S ? "+" : "-"));
    };
    View()->selectionModel()->select(View()->model()->index(3, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(List->Items()->Item(3)->Selected());
    List->SelectAll();
    EXPECT_EQ(List->SelCount(), 5);
    List->ClearSelection();
    EXPECT_EQ(List->SelCount(), 0);
    EXPECT_EQ(View()->selectionModel()->selectedRows().size(), 0);
    List->Items()->Item(1)->SetSelected(true);
    List->Items()->Item(4)->SetSelected(true);
    EXPECT_EQ(List->GetNextItem(nullptr, sdAll, {isSelected})->Index(), 1);
    EXPECT_EQ(List->GetNextItem(List->Items()->Item(1), sdAll, {isSelected})->Index(), 4);
    EXPECT_EQ(List->GetNextItem(List->Items()->Item(4), sdAbove, {isSelected})->Index(), 1);
    EXPECT_EQ(List->GetNextItem(List->Items()->Item(4), sdAll, {isSelected}), nullptr);
    EXPECT_EQ(Log.front(), "3+");
    EXPECT_EQ(Log.back(), "4+");
    // Without multi-select one selected item replaces the other.
    List->SetMultiSelect(false);
    List->SetSelected(List->Items()->Item(2));
    EXPECT_EQ(List->SelCount(), 1);
    List->Items()->Item(0)->SetSelected(true);
    EXPECT_EQ(List->SelCount(), 1);
    EXPECT_EQ(List->Selected()->Index(), 0);
    List->Items()->Item(0)->SetFocused(true);
    EXPECT_EQ(List->ItemFocused()->Index(), 0);
    EXPECT_EQ(View()->currentIndex().row(), 0);
}

TEST_F(TListViewFixture, ALeftDoubleClickOnTheViewIsTheControlsDoubleClick) {
    Report(1);
    List->Items()->Add()->SetCaption("a");
    ShowForm();
    int Clicks = 0;
    List->OnDblClick = [&](TObject*) { ++Clicks; };
    QWidget* Viewport = View()->viewport();
    DoubleClickAt(Viewport, View()->visualRect(View()->model()->index(0, 0)).center());
    EXPECT_EQ(Clicks, 1);
    EXPECT_TRUE(List->Items()->Item(0)->Selected());
    DoubleClickAt(Viewport, QPoint(5, Viewport->height() - 5)); // below the items, as a window
    EXPECT_EQ(Clicks, 2);
    DoubleClickAt(Viewport, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(Clicks, 2);
}

TEST_F(TListViewFixture, CustomDrawItemCanPaintAndVetoTheDefaultDrawing) {
    Report(2);
    for (const char* S : {"first", "second item text"}) {
        TListItem* It = List->Items()->Add();
        It->SetCaption(S);
        It->SubItems()->Add("more text");
    }
    bool Veto = true;
    List->OnCustomDrawItem = [&](TCustomListView* Sender, TListItem* Item, TCustomDrawState,
                                 bool& DefaultDraw) {
        if (Item->Index() != 1) return;
        Sender->Canvas()->Brush()->SetColor(clLime);
        Sender->Canvas()->FillRect(Item->DisplayRect(drBounds));
        DefaultDraw = !Veto;
    };
    ShowForm();
    const TRect R = List->Items()->Item(1)->DisplayRect(drBounds);
    ASSERT_GT(R.Width(), 60);
    auto CountLime = [&](const QImage& Img) {
        int Lime = 0, Total = 0;
        for (int Y = R.Top + 1; Y < R.Bottom - 1; ++Y)
            for (int X = R.Left + 1; X < R.Right - 1; ++X) {
                ++Total;
                if (Img.pixel(X, Y) == qRgb(0, 255, 0)) ++Lime;
            }
        return std::pair{Lime, Total};
    };
    auto [Lime, Total] = CountLime(Grab());
    EXPECT_EQ(Lime, Total);
    Veto = false;
    auto [Lime2, Total2] = CountLime(Grab());
    EXPECT_GT(Lime2, Total2 / 2);
    EXPECT_LT(Lime2, Total2);
}

TEST_F(TListViewFixture, CustomDrawOfTheWholeControlShowsBelowTheItems) {
    Report(1);
    List->Items()->Add()->SetCaption("first");
    bool DefaultItems = true;
    List->OnCustomDraw = [&](TCustomListView* Sender, const TRect& Area, bool& DefaultDraw) {
        Sender->Canvas()->Brush()->SetColor(clLime);
        Sender->Canvas()->FillRect(Area);
        DefaultDraw = DefaultItems;
    };
    ShowForm();
    const TRect Row = List->Items()->Item(0)->DisplayRect(drBounds);
    const QImage Drawn = Grab();
    // Below the last row the control's own drawing shows; the row is drawn over it.
    EXPECT_EQ(Drawn.pixel(Row.Left + 4, Drawn.height() - 4), qRgb(0, 255, 0));
    EXPECT_NE(Drawn.pixel(Row.Left + 2, Row.Top + Row.Height() / 2), qRgb(0, 255, 0));
    DefaultItems = false;
    EXPECT_EQ(Grab().pixel(Row.Left + 2, Row.Top + Row.Height() / 2), qRgb(0, 255, 0));
}

TEST_F(TListViewFixture, LabelEditingCanBeRefusedAndTheEditedTextChanged) {
    Report(1);
    TListItem* It = List->Items()->Add();
    It->SetCaption("old");
    It->SetData(&ListViewTestData::LvObj[0]);
    ShowForm();
    bool Allow = false;
    List->OnEditing = [&](TObject*, TListItem*, bool& A) { A = Allow; };
    int Edited = 0;
    List->OnEdited = [&](TObject*, TListItem*, std::string& S) {
        ++Edited;
        EXPECT_EQ(S, "new");
        S = "NEW";
    };
    EXPECT_FALSE(It->EditCaption());
    EXPECT_FALSE(List->IsEditing());
    Allow = true;
    ASSERT_TRUE(It->EditCaption());
    auto* Editor = List->Widget()->findChild<QLineEdit*>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->text(), "old");
    Editor->setText("new");
    // The editor commits its text and closes, as Enter does.
    emit View()->itemDelegate()->commitData(Editor);
    emit View()->itemDelegate()->closeEditor(Editor);
    EXPECT_EQ(Edited, 1);
    EXPECT_EQ(It->Caption(), "NEW");
    EXPECT_EQ(It->Data(), &ListViewTestData::LvObj[0]);
    ASSERT_TRUE(It->EditCaption());
    It->CancelEdit();
    EXPECT_EQ(Edited, 1);
    EXPECT_EQ(It->Caption(), "NEW");
}

TEST_F(TListViewFixture, HeaderFormatsCarrySortMarksAndColumnsFollowTheView) {
    Report(3);
    List->Columns()->Items(1)->SetAlignment(taRightJustify);
    ShowForm();
    EXPECT_TRUE(List->HeaderExists());
    EXPECT_EQ(List->HeaderItemFormat(1), HDF_RIGHT);
    List->SetHeaderItemFormat(2, HDF_STRING | HDF_SORTUP);
    EXPECT_EQ(List->HeaderItemFormat(2), HDF_STRING | HDF_SORTUP);
    auto* H = static_cast<QTreeView*>(View())->header();
    EXPECT_TRUE(H->isSortIndicatorShown());
    EXPECT_EQ(H->sortIndicatorSection(), 2);
    const TRect R = List->HeaderItemRect(1);
    EXPECT_EQ(R.Left, 50);
    EXPECT_EQ(R.Width(), 50);
    std::vector<int> Clicked;
    List->OnColumnClick = [&](TObject*, TListColumn* C) { Clicked.push_back(C->Index()); };
    emit H->sectionClicked(1);
    EXPECT_EQ(Clicked, std::vector<int>{1});
    H->resizeSection(0, 80);
    EXPECT_EQ(List->Columns()->Items(0)->Width(), 80);
    // Owner-drawn sections are painted by DrawHeaderItem.
    List->SetHeaderItemFormat(0, HDF_OWNERDRAW);
    const QImage Img = H->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const COLORREF Face = ColorToRGB(clBtnFace);
    EXPECT_EQ(Img.pixel(3, 3), qRgb(GetRValue(Face), GetGValue(Face), GetBValue(Face)));
}

// Columns added while the items are updating reach the header only when the update ends; the
// header must never be asked about sections it does not have yet.
TEST_F(TListViewFixture, ColumnsAddedDuringAnItemUpdateGetTheirWidths) {
    Report(1);
    ShowForm();
    List->Items()->BeginUpdate();
    for (int I = 1; I < 4; ++I) {
        TListColumn* C = List->Columns()->Add();
        C->SetCaption("Col" + std::to_string(I));
        C->SetWidth(30 + 10 * I);
    }
    List->Items()->Add()->SetCaption("a");
    List->Items()->EndUpdate();
    auto* H = static_cast<QTreeView*>(View())->header();
    ASSERT_EQ(H->count(), 4);
    for (int I = 1; I < 4; ++I) EXPECT_EQ(H->sectionSize(I), 30 + 10 * I) << I;
}

// A selected item's caption reads well on its highlight, in each view style, with the list
// focused or not.
TEST_F(TListViewFixture, ASelectedCaptionStandsOutFromItsHighlight) {
    for (TViewStyle Style : {vsReport, vsList, vsSmallIcon, vsIcon}) {
        SCOPED_TRACE(static_cast<int>(Style));
        List->Items()->Clear();
        List->SetViewStyle(Style);
        if (Style == vsReport && List->Columns()->Count() == 0) Report(1);
        List->SetRowSelect(true);
        List->SetHideSelection(false);
        List->Items()->Add()->SetCaption("Selected caption");
        List->Items()->Item(0)->SetSelected(true);
        ShowForm();
        for (QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive}) {
            const QPalette P = View()->palette();
            EXPECT_GE(ContrastRatio(P.color(Group, QPalette::Highlight).rgb(),
                                    P.color(Group, QPalette::HighlightedText).rgb()),
                      LegibleContrast);
        }
        const QRect Row = View()->visualRect(View()->model()->index(0, 0));
        ASSERT_FALSE(Row.isEmpty());
        EXPECT_GE(TextContrast(Grab(), Row.translated(View()->viewport()->pos())), LegibleContrast);
    }
}

// A list view of a form of its own in the style given, holding an item of each of Texts, as it is
// drawn, and its items' heights.
TDrawnRows DrawnList(TViewStyle Style, const std::vector<std::string>& Texts) {
    TListViewForm Drawn;
    Drawn.List->SetViewStyle(Style);
    if (Style == vsReport) Drawn.List->Columns()->Add()->SetWidth(200);
    std::vector<TListItem*> Items;
    for (const std::string& Text : Texts) {
        Items.push_back(Drawn.List->Items()->Add());
        Items.back()->SetCaption(Text);
    }
    Drawn.ShowForm();
    std::vector<int> Heights;
    for (TListItem* Item : Items) Heights.push_back(Item->DisplayRect(drBounds).Height());
    return {Drawn.Grab(), Heights};
}

// An item's caption is drawn on a row of one line in every style (a file name may hold a line
// break), and the rows keep the height of one line; the item still holds its caption as it is.
TEST_F(TListViewFixture, AnItemOfSeveralLinesIsDrawnAsOneLine) {
    for (const TViewStyle Style : {vsReport, vsList, vsSmallIcon}) {
        SCOPED_TRACE(int(Style));
        ExpectRowsDrawnOnOneLine([Style](const std::vector<std::string>& Texts) { return DrawnList(Style, Texts); });
    }
    TListItem* Item = List->Items()->Add();
    Item->SetCaption("a\nb.jpg");
    EXPECT_EQ(Item->Caption(), "a\nb.jpg");
}
