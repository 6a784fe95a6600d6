// Tree and list view bases: custom-draw objects turning handler changes into the notification
// result, the framework's own custom-draw events taking precedence, node and item context
// menus (handler moving the point or dropping the menu, the keyboard keys) and the header's
// sort marks.
#include "shell/UNavTreeList.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "ui/Forms.h"
#include "ui/GraphicsObjects.h"
#include "ui/Menus.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UNavTreeListTestImpl {

// Records where the menu would open instead of opening it, so that a test can go on without a user
// closing it. The points are in screen coordinates.
class TRecordingMenu : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    void Popup(int X, int Y) override { Shown.push_back(TPoint(X, Y)); }
    std::vector<TPoint> Shown;
};

// Makes the protected handlers callable, so a test can hand in a draw notification, key or click
// directly and look at the result.
class TTestList : public TNavCustomListView {
public:
    using TNavCustomListView::TNavCustomListView;
    using TNavCustomListView::CustomDrawNotify;
    using TNavCustomListView::KeyDown;
    using TNavCustomListView::RightClick;
};

class TTestTree : public TNavCustomTreeView {
public:
    using TNavCustomTreeView::TNavCustomTreeView;
    using TNavCustomTreeView::CustomDrawNotify;
    using TNavCustomTreeView::KeyDown;
    using TNavCustomTreeView::RightClick;
};

// A DC with known text and background colours.
struct TDrawDC {
    HDC DC = CreateCompatibleDC(0);
    TDrawDC() {
        // All six components differ, so a swap of text and background or of two channels shows up
        // in the comparisons.
        SetTextColor(DC, RGB(1, 2, 3));
        SetBkColor(DC, RGB(4, 5, 6));
    }
    ~TDrawDC() { DeleteDC(DC); }
};

// The sort arrow the header shows on section Index, read from its pixels: 1 pointing up, -1
// pointing down, 0 none.
int ArrowShown(TTestList* List, int Index) {
    auto* H = List->Widget()->findChild<QHeaderView*>();
    // Lets pending layout and painting finish; otherwise the picture could show the header before
    // the latest change.
    QApplication::processEvents();
    const QImage I = H->grab().toImage();
    const int X0 = H->sectionViewportPosition(Index), X1 = X0 + H->sectionSize(Index);
    // One pixel near the section's top left corner stands for the background, so no arrow or text
    // may lie there.
    const int Background = qGray(I.pixel(X0 + 4, 2));
    std::vector<int> Widths; // dark pixels per row, without the header's lines
    for (int Y = 1; Y < I.height() - 1; ++Y) {
        int N = 0;
        // A pixel counts as dark when it is more than 60 grey levels below the background: with a
        // background of 240, anything under 180. Caption text would count too, so the section
        // should have none.
        for (int X = X0 + 2; X < X1 - 2; ++X) N += qGray(I.pixel(X, Y)) < Background - 60;
        // A row dark over half the section or more is a line of the header, not part of the arrow.
        // In a section 80 wide, rows of 1 to 39 dark pixels are kept.
        if (N > 0 && N < (X1 - X0) / 2) Widths.push_back(N);
    }
    // Only the first and last rows matter. Widths of 1, 3, 5 grow downwards, so the arrow points
    // up; 5, 3, 1 means down. A single row or equal ends count as no arrow.
    if (Widths.size() < 2 || Widths.front() == Widths.back()) return 0;
    return Widths.front() < Widths.back() ? 1 : -1;
}

} // namespace UNavTreeListTestImpl

using namespace UNavTreeListTestImpl;

struct TNavTreeListFixture : ::testing::Test {
    // The form is given as owner to the controls below, so they are plain pointers that are valid
    // only as long as it lives.
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    TTestList* List = nullptr;
    TTestTree* Tree = nullptr;
    TRecordingMenu* Menu = nullptr;
    void SetUp() override {
        Form->SetBounds(0, 0, 500, 400);
        List = new TTestList(Form.get());
        List->SetParent(Form.get());
        List->SetBounds(10, 10, 300, 200);
        Tree = new TTestTree(Form.get());
        Tree->SetParent(Form.get());
        Tree->SetBounds(320, 10, 170, 300);
        Menu = new TRecordingMenu(Form.get());
        Form->Show();
        // The window must be laid out before a test asks for item rectangles or screen positions.
        QApplication::processEvents();
    }
    void AddItems(int N) {
        // Columns and header belong to report view. Each call adds another column besides the
        // items, so column 0 is the one made here.
        List->SetViewStyle(vsReport);
        List->Columns()->Add()->SetWidth(120);
        for (int I = 0; I < N; ++I) List->Items()->Add()->SetCaption("item" + std::to_string(I));
        QApplication::processEvents();
    }
};

TEST_F(TNavTreeListFixture, ListCustomDrawAsksForItemsAndAppliesHandlerChanges) {
    TDrawDC D;
    AddItems(2);
    std::vector<std::string> Log;
    // This handler also hears about the control as a whole, where Item is null; hence the log
    // entry "ex 1" without a caption.
    List->OnCustomDrawListItemEx = [&](TObject*, TNavCustomDraw* CD, TListItem* Item) {
        Log.push_back("ex " + std::to_string(CD->DrawStage()) + (Item ? " " + Item->Caption() : ""));
    };
    List->OnCustomDrawListItem = [&](TObject*, TNavCustomDraw* CD, TListItem* Item) {
        Log.push_back("item " + Item->Caption());
        // Font and brush start out with the colours found in the DC, so a handler sees what would
        // be drawn without it.
        EXPECT_EQ(CD->Font()->Color(), static_cast<TColor>(RGB(1, 2, 3)));
        EXPECT_EQ(CD->Brush()->Color(), static_cast<TColor>(RGB(4, 5, 6)));
        if (Item->Index() == 0) {
            CD->Brush()->SetColor(clLime);
            CD->Font()->SetColor(clRed);
        } else {
            CD->SetSkipDefault(true);
        }
    };
    NMLVCUSTOMDRAW Info;
    Info.nmcd.hdc = D.DC;
    Info.nmcd.dwDrawStage = CDDS_PREPAINT;
    // The answer to the first stage must ask for item notifications, or the control would never
    // send the item stages that follow.
    EXPECT_EQ(List->CustomDrawNotify(Info), CDRF_NOTIFYITEMDRAW);

    // A changed font is announced with CDRF_NEWFONT and may be left selected in the DC, so the
    // former one is remembered and put back afterwards.
    const HGDIOBJ OldFont = GetCurrentObject(D.DC, OBJ_FONT);
    Info.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    Info.nmcd.dwItemSpec = 0;
    EXPECT_EQ(List->CustomDrawNotify(Info), CDRF_NEWFONT | CDRF_NOTIFYITEMDRAW);
    // The handler changed only the brush and font objects; their colours have to arrive in the
    // notification structure, as that is what the control paints with.
    EXPECT_EQ(Info.clrTextBk, ColorToRGB(clLime));
    EXPECT_EQ(Info.clrText, ColorToRGB(clRed));
    SelectObject(D.DC, OldFont);

    Info.nmcd.dwItemSpec = 1;
    // Item 1 changes no colour and sets SkipDefault, so the skip flag replaces the new-font flag.
    EXPECT_EQ(List->CustomDrawNotify(Info), CDRF_SKIPDEFAULT | CDRF_NOTIFYITEMDRAW);

    Info.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
    // Item 1 is still set. After painting only the Ex handler runs, which is why the log ends with
    // "ex 5 item1" and has no second "item item1".
    EXPECT_EQ(List->CustomDrawNotify(Info), CDRF_DODEFAULT);
    const std::vector<std::string> Want{"ex 1",           "ex 4 item0", "item item0", "ex 4 item1",
                                        "item item1",     "ex 5 item1"};
    EXPECT_EQ(Log, Want);
}

TEST_F(TNavTreeListFixture, FrameworkCustomDrawEventsTakePrecedence) {
    TDrawDC D;
    AddItems(1);
    int Ours = 0, Framework = 0;
    // Both handlers are set at once; the count of 0 below shows that the framework's event shuts
    // this one out altogether.
    List->OnCustomDrawListItemEx = [&](TObject*, TNavCustomDraw*, TListItem*) { ++Ours; };
    List->OnCustomDraw = [&](TCustomListView*, const TRect&, bool&) { ++Framework; };
    NMLVCUSTOMDRAW Info;
    Info.nmcd.hdc = D.DC;
    Info.nmcd.dwDrawStage = CDDS_PREPAINT;
    List->CustomDrawNotify(Info);
    EXPECT_EQ(Framework, 1);
    EXPECT_EQ(Ours, 0);
}

TEST_F(TNavTreeListFixture, TreeCustomDrawFindsTheNodeAndHonoursKeepResult) {
    TDrawDC D;
    TTreeNode* Node = Tree->Items()->Add(nullptr, "root");
    NMTVCUSTOMDRAW Info;
    Info.nmcd.hdc = D.DC;
    Info.nmcd.dwDrawStage = CDDS_PREPAINT;
    // Without handlers the tree asks for nothing.
    EXPECT_EQ(Tree->CustomDrawNotify(Info), CDRF_DODEFAULT);

    TTreeNode* Seen = nullptr;
    // The handler gives an answer of its own and also asks for a skip, so the test can tell which
    // of the two wins.
    Tree->OnCustomDrawNode = [&](TObject*, TNavCustomDraw* CD, TTreeNode* N) {
        Seen = N;
        *CD->Result() = CDRF_NOTIFYPOSTPAINT;
        CD->SetKeepResult(true);
        CD->SetSkipDefault(true);
    };
    // A node handler alone makes the tree ask for item stages. It is not called for the whole
    // control, or its own answer would appear here.
    EXPECT_EQ(Tree->CustomDrawNotify(Info), CDRF_NOTIFYITEMDRAW);
    Info.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    // The notification carries only the item's handle; the tree has to find the node from it.
    Info.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(Node->ItemId());
    // KeepResult: the handler's own answer stays, the skip is not added.
    EXPECT_EQ(Tree->CustomDrawNotify(Info), CDRF_NOTIFYPOSTPAINT | CDRF_NOTIFYITEMDRAW);
    EXPECT_EQ(Seen, Node);
}

TEST_F(TNavTreeListFixture, RightClickOnEmptySpaceOpensTheFocusedItemsMenuAtItsIcon) {
    AddItems(3);
    List->SetPopupMenu(Menu);
    TListItem* Item = List->Items()->Item(1);
    Item->SetSelected(true);
    Item->SetFocused(true);
    TListItem* Got = nullptr;
    TPoint Point;
    List->OnItemContextMenu = [&](TObject*, TListItem* I, TPoint& P, TPopupMenu*&) {
        Got = I;
        Point = P;
    };
    // The point is inside the 300 by 200 list but right of the 120 wide column and below the three
    // rows, so it hits no item.
    List->RightClick(TPoint(250, 190));
    const TRect R = Item->DisplayRect(drIcon);
    EXPECT_EQ(Got, Item);
    // The handler gets the point in client coordinates, at the centre of the icon and not where
    // the click was.
    EXPECT_EQ(Point, TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    ASSERT_EQ(Menu->Shown.size(), 1u);
    EXPECT_EQ(Menu->Shown[0], List->ClientToScreen(Point));
    // The context request that follows the click is not answered again.
    List->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Menu->Shown.size(), 1u);
}

TEST_F(TNavTreeListFixture, ItemMenuHandlerMayMoveThePointOrDropTheMenu) {
    AddItems(2);
    List->SetPopupMenu(Menu);
    List->Items()->Item(0)->SetSelected(true);
    List->Items()->Item(0)->SetFocused(true);
    TPopupMenu* Replace = Menu;
    // Point and menu are passed by reference, so what the handler writes decides where and whether
    // a menu opens.
    List->OnItemContextMenu = [&](TObject*, TListItem*, TPoint& P, TPopupMenu*& M) {
        P = TPoint(7, 9);
        M = Replace;
    };
    // Shift+F10 is consumed and opens the menu.
    WORD Key = VK_F10;
    List->KeyDown(Key, TShiftState{ssShift});
    // The key is passed by reference as well, and 0 marks it as dealt with.
    EXPECT_EQ(Key, 0);
    ASSERT_EQ(Menu->Shown.size(), 1u);
    EXPECT_EQ(Menu->Shown[0], List->ClientToScreen(TPoint(7, 9)));
    List->Perform(WM_RBUTTONUP, 0, 0);

    // The handler holds Replace by reference, so from here on it returns no menu. The key is
    // consumed all the same.
    Replace = nullptr;
    Key = VK_APPS;
    List->KeyDown(Key, TShiftState());
    EXPECT_EQ(Key, 0);
    EXPECT_EQ(Menu->Shown.size(), 1u);
    // F10 without Shift is an ordinary key.
    Key = VK_F10;
    List->KeyDown(Key, TShiftState());
    EXPECT_EQ(Key, VK_F10);
}

TEST_F(TNavTreeListFixture, TreeRightClickOnANodeAsksTheHandler) {
    TTreeNode* Node = Tree->Items()->Add(nullptr, "root");
    QApplication::processEvents();
    Tree->SetPopupMenu(Menu);
    const TRect R = Node->DisplayRect(true);
    // An empty rectangle would put the click below at a meaningless point, so the test stops here.
    ASSERT_LT(R.Left, R.Right);
    TTreeNode* Got = nullptr;
    Tree->OnNodeContextMenu = [&](TObject*, TTreeNode* N, TPoint& P, TPopupMenu*& M) {
        Got = N;
        // The shift by 3 proves that the handler's point is used, not the original one.
        P.X += 3;
        if (N == nullptr) M = nullptr;
    };
    const TPoint At((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    Tree->RightClick(At);
    EXPECT_EQ(Got, Node);
    ASSERT_EQ(Menu->Shown.size(), 1u);
    EXPECT_EQ(Menu->Shown[0], Tree->ClientToScreen(TPoint(At.X + 3, At.Y)));
    // The request that follows the click does not open the automatic popup.
    Tree->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(400, 100));
    EXPECT_EQ(Menu->Shown.size(), 1u);

    // Apps with a selected node: the menu at the centre of its text.
    Tree->SetSelected(Node);
    WORD Key = VK_APPS;
    Tree->KeyDown(Key, TShiftState());
    EXPECT_EQ(Key, 0);
    // The count grows from 1 to 2: the swallowed request after the click does not block the
    // keyboard.
    ASSERT_EQ(Menu->Shown.size(), 2u);
    const TRect T = Node->DisplayRect(true);
    EXPECT_EQ(Menu->Shown[1], Tree->ClientToScreen(TPoint((T.Left + T.Right) / 2 + 3, (T.Top + T.Bottom) / 2)));
}

TEST_F(TNavTreeListFixture, SortMarksFollowColumnDirectionAndMode) {
    AddItems(1);
    List->Columns()->Add()->SetWidth(80);
    List->Columns()->Items(1)->SetAlignment(taRightJustify);
    List->Columns()->Add()->SetWidth(80);
    List->UpdateSortMarks();
    List->SetSortColumn(1);
    List->SetSortAscending(true);
    // Right of the text: the header's own arrow, which the user sees pointing up for ascending.
    EXPECT_EQ(ArrowShown(List, 1), 1);
    EXPECT_EQ(ArrowShown(List, 0), 0);
    // The format bit and the picture run opposite ways: ascending is stored as HDF_SORTDOWN while
    // the arrow points up. Changing one side means checking the other.
    EXPECT_EQ(List->HeaderItemFormat(1), HDF_RIGHT | HDF_STRING | HDF_SORTDOWN);
    EXPECT_EQ(List->HeaderItemFormat(0), HDF_STRING);
    List->SetSortAscending(false);
    EXPECT_EQ(ArrowShown(List, 1), -1);
    EXPECT_EQ(List->HeaderItemFormat(1), HDF_RIGHT | HDF_STRING | HDF_SORTUP);
    List->SetSortColumn(2);
    // Moving the sort to column 2 must also take the mark off column 1, leaving its alignment
    // alone. The direction stays descending.
    EXPECT_EQ(List->HeaderItemFormat(1), HDF_RIGHT | HDF_STRING);
    EXPECT_EQ(List->HeaderItemFormat(2), HDF_STRING | HDF_SORTUP);
    // The drawn placements owner-draw every section; navlvNone keeps the format on the column.
    List->SetHeaderSortDisplayMode(navlvLeftAlign);
    // The alignment bits are masked out because column 1 is right-justified and the others are
    // not. What is left contains neither text nor sort bits.
    for (int I = 0; I < 3; ++I) EXPECT_EQ(List->HeaderItemFormat(I) & ~HDF_JUSTIFYMASK, HDF_OWNERDRAW);
    List->SetHeaderSortDisplayMode(navlvNone);
    EXPECT_EQ(List->HeaderItemFormat(2), HDF_STRING | HDF_SORTUP);
    // Leaving and re-entering report view keeps the marks.
    List->SetViewStyle(vsList);
    List->SetViewStyle(vsReport);
    EXPECT_EQ(List->HeaderItemFormat(2), HDF_STRING | HDF_SORTUP);
}
