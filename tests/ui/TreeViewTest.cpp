// Tree view: adding, moving, deleting and sorting nodes with their Data, the view following the
// nodes, selection and expansion vetoes, custom drawing with the default-draw veto, and label
// editing with its veto.
#include "ui/ComCtrlsTreeView.h"
#include "ui/Forms.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/ImgList.h"
#include "ui/Menus.h"

#include "../support/DoubleClick.h"
#include "RowTextCases.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Checks TTreeView from two sides: through its node objects and through the QTreeView behind them,
// which must agree after each operation. The fixture puts a 200 by 200 tree on a form; the tests
// hook events, add nodes and call ShowForm before they rely on the view, on pixel positions or on
// a label editor. Children turns the node structure into one string to compare, and Grab gives the
// picture for counting pixels. Addresses of TvObj elements serve as Data, which shows whether a
// node kept its own through moves and sorts.
struct TTreeViewFixture : ::testing::Test {
    // Owns the tree and the other components constructed with it, so the tests hold plain pointers
    // to them without deleting them at the end.
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    TTreeView* Tree = nullptr;
    void SetUp() override {
        Form->SetBounds(0, 0, 300, 300);
        Tree = new TTreeView(Form.get());
        Tree->SetParent(Form.get());
        Tree->SetBounds(10, 10, 200, 200);
    }
    void ShowForm() {
        Form->Show();
        // Handles the events that showing the form has queued, so that the tests do not read a
        // view still waiting for them.
        QApplication::processEvents();
    }
    QTreeView* View() {
        QWidget* W = Tree->Widget();
        // findChild searches only below a widget, never the widget itself, so the case where the
        // tree's widget is the QTreeView needs its own cast. The result is null when neither way
        // finds one.
        auto* V = qobject_cast<QTreeView*>(W);
        return V ? V : W->findChild<QTreeView*>();
    }
    // The texts of a node's children (the top level for null), in order.
    std::string Children(TTreeNode* Parent) {
        // Every text is followed by a blank and children stand in brackets by recursion, so A with
        // A1 and A2 gives "A(A1 A2 ) ". Expected strings need the blank before the closing bracket
        // and the one at the end.
        std::string S;
        TTreeNode* N = Parent ? Parent->getFirstChild() : Tree->Items()->GetFirstNode();
        for (; N; N = N->getNextSibling())
            S += N->Text() + (N->Count() ? "(" + Children(N) + ")" : "") + " ";
        return S;
    }
    // RGB32 pixels read back as opaque, so they can be compared directly with qRgb values.
    QImage Grab() { return View()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

namespace TreeViewTestData {
// Only the addresses matter; the values are never read. The elements must stay in one array
// because the sorting test subtracts their pointers.
int TvObj[8];
} // namespace TreeViewTestData

TEST_F(TTreeViewFixture, AddingPlacesNodesAndKeepsTheirData) {
    TTreeNodes* Items = Tree->Items();
    // For the Add and Insert calls the first argument is a sibling, for the AddChild calls it is
    // the parent. The top level grows from A to A C, then A B C as B goes in before C, then Z A B
    // C. A2 is added before A1, which still comes first.
    TTreeNode* A = Items->AddObject(nullptr, "A", &TreeViewTestData::TvObj[0]);
    TTreeNode* C = Items->AddObject(A, "C", &TreeViewTestData::TvObj[2]);
    TTreeNode* B = Items->InsertObject(C, "B", &TreeViewTestData::TvObj[1]);
    TTreeNode* Z = Items->AddFirst(A, "Z");
    TTreeNode* A2 = Items->AddChildObject(A, "A2", &TreeViewTestData::TvObj[4]);
    TTreeNode* A1 = Items->AddChildObjectFirst(A, "A1", &TreeViewTestData::TvObj[3]);
    EXPECT_EQ(Children(nullptr), "Z A(A1 A2 ) B C ");
    EXPECT_EQ(Items->Count(), 6);
    EXPECT_EQ(A->Count(), 2);
    EXPECT_TRUE(A->HasChildren());
    EXPECT_FALSE(B->HasChildren());
    EXPECT_EQ(A1->Parent(), A);
    EXPECT_EQ(A1->Level(), 1);
    EXPECT_EQ(A->Level(), 0);
    // Index counts siblings only: Z is 0, A is 1, B is 2. The absolute index of B is 4, because
    // A's two children come before it.
    EXPECT_EQ(B->Index(), 2);
    // Absolute positions count every node in display order.
    const std::vector<TTreeNode*> Order{Z, A, A1, A2, B, C};
    for (int I = 0; I < 6; ++I) {
        EXPECT_EQ(Items->Item(I), Order[static_cast<size_t>(I)]);
        EXPECT_EQ(Order[static_cast<size_t>(I)]->AbsoluteIndex(), I);
    }
    EXPECT_EQ(A1->getNextSibling(), A2);
    EXPECT_EQ(A2->getPrevSibling(), A1);
    // GetNext follows display order across levels: A2 has no child and no later sibling, so the
    // walk leaves A and reaches B. getNextSibling would stay among A's children.
    EXPECT_EQ(A2->GetNext(), B);
    EXPECT_EQ(B->GetPrev(), A2);
    EXPECT_EQ(A->Data(), &TreeViewTestData::TvObj[0]);
    EXPECT_EQ(A2->Data(), &TreeViewTestData::TvObj[4]);
    EXPECT_EQ(Items->GetNode(A1->ItemId()), A1);
    // The view shows the same structure once it exists.
    ShowForm();
    A->Expand(false);
    auto* V = View();
    ASSERT_NE(V, nullptr);
    // Without a parent index the model counts the top level only: Z, A, B and C, which makes A row
    // 1.
    EXPECT_EQ(V->model()->rowCount(), 4);
    EXPECT_EQ(V->model()->index(1, 0).data().toString(), "A");
    EXPECT_EQ(V->model()->rowCount(V->model()->index(1, 0)), 2);
    EXPECT_TRUE(V->isExpanded(V->model()->index(1, 0)));
}

TEST_F(TTreeViewFixture, MoveToPlacesTheNodeWithItsChildrenAndData) {
    struct TCase {
        TNodeAttachMode Mode;
        const char* Target; // text of the destination, or "" for none
        const char* Expected;
    };
    // Each case starts from P(P1) X(X1) Q R and moves X. The add modes without "Child" use the
    // level of the target, or the top level if there is none; the child modes go below the target.
    // naInsert puts X right before the target, so inserting at P1 makes X a child of P.
    const TCase Cases[] = {
        {naAdd, "P", "P(P1 ) Q R X(X1 ) "},      {naAddFirst, "R", "X(X1 ) P(P1 ) Q R "},
        {naAddChild, "P", "P(P1 X(X1 ) ) Q R "}, {naAddChildFirst, "P", "P(X(X1 ) P1 ) Q R "},
        {naInsert, "R", "P(P1 ) Q X(X1 ) R "},   {naInsert, "P1", "P(X(X1 ) P1 ) Q R "},
        {naAdd, "", "P(P1 ) Q R X(X1 ) "},       {naAddFirst, "", "X(X1 ) P(P1 ) Q R "},
    };
    ShowForm();
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Expected);
        // The form is already shown, so clearing and rebuilding happen in a live view, and each
        // case gets the same starting tree.
        Tree->Items()->Clear();
        TTreeNodes* I = Tree->Items();
        TTreeNode* P = I->Add(nullptr, "P");
        I->AddChild(P, "P1");
        TTreeNode* X = I->AddObject(nullptr, "X", &TreeViewTestData::TvObj[5]);
        I->AddChildObject(X, "X1", &TreeViewTestData::TvObj[6]);
        I->Add(nullptr, "Q");
        I->Add(nullptr, "R");
        TTreeNode* Target = nullptr;
        // The search covers nodes at every level, so P1 is found too. No node has an empty text,
        // so "" leaves Target null.
        for (int K = 0; K < I->Count(); ++K)
            if (I->Item(K)->Text() == C.Target) Target = I->Item(K);
        X->MoveTo(Target, C.Mode);
        EXPECT_EQ(Children(nullptr), C.Expected);
        EXPECT_EQ(X->Data(), &TreeViewTestData::TvObj[5]);
        EXPECT_EQ(X->getFirstChild()->Data(), &TreeViewTestData::TvObj[6]);
        EXPECT_EQ(I->Count(), 6);
        // The node can still be found in the view where it now is.
        X->MakeVisible();
        // Some cases put X under P, which nothing has expanded. MakeVisible therefore has to run
        // before the label rectangle is taken, and the hit test below uses its centre.
        const TRect R = X->DisplayRect(true);
        ASSERT_FALSE(R.Width() == 0);
        EXPECT_EQ(Tree->GetNodeAt((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), X);
    }
    // The last case leaves X at the very front, absolute index 0. Index 3 would fit an order such
    // as P(P1) Q X(X1) R, where P, P1 and Q come first.
    TTreeNode* X = Tree->Items()->Item(0)->Text() == "X" ? Tree->Items()->Item(0) : Tree->Items()->Item(3);
    // A node below its own child would form a cycle cut off from the tree, so the move must throw.
    EXPECT_THROW(X->MoveTo(X->getFirstChild(), naAddChild), EInvalidOperation);
}

TEST_F(TTreeViewFixture, DeletingFiresOnDeletionChildrenFirstAndClearsTheSelection) {
    std::vector<std::pair<std::string, void*>> Deleted;
    // The handler reads Text and Data, so both must still be intact when a node's deletion is
    // announced.
    Tree->OnDeletion = [&](TObject*, TTreeNode* N) { Deleted.emplace_back(N->Text(), N->Data()); };
    TTreeNodes* I = Tree->Items();
    TTreeNode* A = I->AddObject(nullptr, "A", &TreeViewTestData::TvObj[0]);
    TTreeNode* A1 = I->AddChildObject(A, "A1", &TreeViewTestData::TvObj[1]);
    I->AddChildObject(A1, "A11", &TreeViewTestData::TvObj[2]);
    TTreeNode* B = I->AddObject(nullptr, "B", &TreeViewTestData::TvObj[3]);
    ShowForm();
    // The selection lies inside the branch about to go, not on the deleted node itself, so
    // deleting an ancestor has to clear it too.
    Tree->SetSelected(A1);
    A->Delete();
    const std::vector<std::pair<std::string, void*>> Expected{{"A11", &TreeViewTestData::TvObj[2]},
                                                              {"A1", &TreeViewTestData::TvObj[1]},
                                                              {"A", &TreeViewTestData::TvObj[0]}};
    EXPECT_EQ(Deleted, Expected);
    EXPECT_EQ(Tree->Selected(), nullptr);
    EXPECT_EQ(I->Count(), 1);
    EXPECT_EQ(I->Item(0), B);
    TTreeNode* C = I->AddChild(B, "C");
    EXPECT_TRUE(B->HasChildren());
    C->Delete();
    EXPECT_FALSE(B->HasChildren());
    // Deleting C was recorded as well; emptying the list leaves B as the one entry that Clear
    // adds.
    Deleted.clear();
    I->Clear();
    EXPECT_EQ(Deleted.size(), 1u);
    EXPECT_EQ(I->Count(), 0);
}

TEST_F(TTreeViewFixture, SortingReordersSiblingsAndKeepsDataExpansionAndSelection) {
    TTreeNodes* I = Tree->Items();
    // The TvObj elements follow alphabetical order while the nodes are added in another, so a sort
    // that left Data behind in the old position would show.
    TTreeNode* C = I->AddObject(nullptr, "cherry", &TreeViewTestData::TvObj[2]);
    TTreeNode* A = I->AddObject(nullptr, "Apple", &TreeViewTestData::TvObj[0]);
    TTreeNode* B = I->AddObject(nullptr, "banana", &TreeViewTestData::TvObj[1]);
    I->AddChild(C, "z");
    I->AddChild(C, "y");
    ShowForm();
    C->Expand(false);
    Tree->SetSelected(B);
    // The true argument sorts the lower levels too: z and y under cherry become y and z.
    Tree->AlphaSort(true);
    EXPECT_EQ(Children(nullptr), "Apple banana cherry(y z ) ");
    EXPECT_EQ(A->Data(), &TreeViewTestData::TvObj[0]);
    EXPECT_EQ(C->Data(), &TreeViewTestData::TvObj[2]);
    EXPECT_TRUE(C->Expanded());
    // A child has a rectangle with a width only while it is displayed, so this confirms that the
    // view, too, kept cherry expanded.
    EXPECT_FALSE(C->getFirstChild()->DisplayRect(false).Width() == 0);
    EXPECT_EQ(Tree->Selected(), B);
    auto* V = View();
    // banana moved from row 2 to row 1, and the view's current row had to move with it.
    EXPECT_EQ(V->currentIndex().data().toString(), "banana");
    // A custom comparison by Data, descending.
    Tree->CustomSort([](TTreeNode* X, TTreeNode* Y,
                        intptr_t) { return static_cast<int*>(Y->Data()) - static_cast<int*>(X->Data()); },
                     0, false);
    // Y minus X puts the higher address first: with cherry at element 2 and Apple at element 0 the
    // result is -2. The false argument leaves the children alone, which have no Data to compare.
    EXPECT_EQ(Children(nullptr), "cherry(y z ) banana Apple ");
    // OnCompare decides AlphaSort; a sorted tree keeps new nodes in order.
    Tree->OnCompare = [](TObject*, TTreeNode* X, TTreeNode* Y, intptr_t, int& R) {
        // A negative R puts X first: Apple with 5 characters against cherry with 6 gives -1. The
        // sizes are converted before subtracting because they are unsigned and would wrap around.
        R = static_cast<int>(X->Text().size()) - static_cast<int>(Y->Text().size());
    };
    Tree->SetSortType(stText); // stable: equal lengths keep their order
    EXPECT_EQ(Children(nullptr), "Apple cherry(y z ) banana ");
    // Add would append, but with 3 characters fig is the shortest and goes to the front.
    I->Add(nullptr, "fig");
    EXPECT_EQ(Children(nullptr), "fig Apple cherry(y z ) banana ");
    // Renaming a node of a sorted tree moves it to its place; its parent stays expanded.
    C->getFirstChild()->SetText("long name");
    // The renamed child was y; with nine characters it now sorts behind z with one.
    EXPECT_EQ(Children(C), "z long name ");
    EXPECT_TRUE(C->Expanded());
    EXPECT_TRUE(V->isExpanded(V->model()->index(C->Index(), 0)));
    // Moving the last child away leaves its parent without an expand button.
    TTreeNode* Z = C->getFirstChild();
    Z->MoveTo(nullptr, naAdd);
    C->getFirstChild()->MoveTo(nullptr, naAdd);
    EXPECT_FALSE(C->HasChildren());
    // Losing the last child also ends the expanded state, although nothing collapsed the node.
    EXPECT_FALSE(C->Expanded());
}

TEST_F(TTreeViewFixture, SelectionAndExpansionCanBeVetoed) {
    TTreeNodes* I = Tree->Items();
    TTreeNode* A = I->Add(nullptr, "A");
    TTreeNode* B = I->Add(nullptr, "B");
    I->AddChild(A, "A1");
    ShowForm();
    // A tree that takes the focus selects its first node, as the system's tree does.
    Tree->SetSelected(A);
    // The handlers are set after A is selected, so that first change does not appear in the log.
    std::vector<std::string> Log;
    Tree->OnChange = [&](TObject*, TTreeNode* N) { Log.push_back("change " + (N ? N->Text() : "")); };
    bool AllowChange = false;
    // The flag is captured by reference, so the same handler refuses or allows depending on what
    // the test sets before each attempt.
    Tree->OnChanging = [&](TObject*, TTreeNode*, bool& Allow) { Allow = AllowChange; };
    Tree->SetSelected(B);
    EXPECT_EQ(Tree->Selected(), A);
    AllowChange = true;
    Tree->SetSelected(B);
    EXPECT_EQ(Tree->Selected(), B);
    // A change made in the view goes through the same veto.
    AllowChange = false;
    auto* V = View();
    V->setCurrentIndex(V->model()->index(0, 0));
    EXPECT_EQ(Tree->Selected(), B);
    // After a veto the view must return to B as well; otherwise its current row and Selected would
    // name different nodes.
    EXPECT_EQ(V->currentIndex().data().toString(), "B");
    AllowChange = true;
    V->setCurrentIndex(V->model()->index(0, 0));
    EXPECT_EQ(Tree->Selected(), A);
    // Four attempts leave two entries: a refused change must not fire OnChange.
    EXPECT_EQ(Log, (std::vector<std::string>{"change B", "change A"}));

    bool AllowExpand = false;
    Tree->OnExpanding = [&](TObject*, TTreeNode*, bool& Allow) { Allow = AllowExpand; };
    int Expanded = 0;
    Tree->OnExpanded = [&](TObject*, TTreeNode*) { ++Expanded; };
    A->Expand(false);
    EXPECT_FALSE(A->Expanded());
    V->expand(V->model()->index(0, 0));
    EXPECT_FALSE(A->Expanded());
    // The view is asked separately, since it could show the branch open while the node reports it
    // closed.
    EXPECT_FALSE(V->isExpanded(V->model()->index(0, 0)));
    AllowExpand = true;
    V->expand(V->model()->index(0, 0));
    EXPECT_TRUE(A->Expanded());
    // Two refused attempts and one allowed, the latter made in the view, give one event.
    EXPECT_EQ(Expanded, 1);
}

TEST_F(TTreeViewFixture, ANodeWithHasChildrenIsFilledWhenItExpands) {
    TTreeNode* A = Tree->Items()->Add(nullptr, "A");
    // Gives the node an expand button while its Count is still 0; without it the user could not
    // open the node and cause it to be filled.
    A->SetHasChildren(true);
    // The flag is left untouched, which lets the expansion go on. The Count test keeps a later
    // expansion from adding the child a second time.
    Tree->OnExpanding = [&](TObject*, TTreeNode* N, bool&) {
        if (N->Count() == 0) Tree->Items()->AddChild(N, "filled");
    };
    ShowForm();
    auto* V = View();
    EXPECT_TRUE(V->model()->hasChildren(V->model()->index(0, 0)));
    V->expand(V->model()->index(0, 0));
    EXPECT_TRUE(A->Expanded());
    ASSERT_EQ(A->Count(), 1);
    EXPECT_EQ(V->model()->index(0, 0, V->model()->index(0, 0)).data().toString(), "filled");
}

TEST_F(TTreeViewFixture, ALeftDoubleClickOnANodeExpandsItAndIsTheControlsDoubleClick) {
    TTreeNode* Parent = Tree->Items()->Add(nullptr, "parent");
    Tree->Items()->AddChild(Parent, "child");
    ShowForm();
    int Clicks = 0;
    Tree->OnDblClick = [&](TObject*) { ++Clicks; };
    // visualRect is in viewport coordinates, so the click is sent to the viewport. Both effects
    // must come from one double click: the event fires once, and the node ends up open.
    DoubleClickAt(View()->viewport(), View()->visualRect(View()->model()->index(0, 0)).center());
    EXPECT_EQ(Clicks, 1);
    EXPECT_TRUE(Parent->Expanded());
}

TEST_F(TTreeViewFixture, CustomDrawItemCanPaintAndVetoTheDefaultDrawing) {
    Tree->Items()->Add(nullptr, "First"); // selected when the tree takes the focus
    TTreeNode* A = Tree->Items()->Add(nullptr, "Some long node text");
    bool Veto = true;
    Tree->OnCustomDrawItem = [&](TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState,
                                 bool& DefaultDraw) {
        // Returning early leaves DefaultDraw as it came, so the other node is drawn normally.
        if (Node != A) return;
        Sender->Canvas()->Brush()->SetColor(clRed);
        // Fills the whole row, while the counting below looks at the label only, where the text
        // would be.
        Sender->Canvas()->FillRect(Node->DisplayRect(false));
        DefaultDraw = !Veto;
    };
    ShowForm();
    const TRect R = A->DisplayRect(true);
    ASSERT_GT(R.Width(), 20);
    auto CountRed = [&](const QImage& Img) {
        int Red = 0, Total = 0;
        // Leaves out one pixel on every side, so that the edges of the label do not affect the
        // count.
        for (int Y = R.Top + 1; Y < R.Bottom - 1; ++Y)
            for (int X = R.Left + 1; X < R.Right - 1; ++X) {
                ++Total;
                if (Img.pixel(X, Y) == qRgb(255, 0, 0)) ++Red;
            }
        return std::pair{Red, Total};
    };
    // Each grab paints again and so runs the handler with the current Veto; the two pictures
    // differ only in the default drawing.
    auto [Red, Total] = CountRed(Grab());
    EXPECT_EQ(Red, Total); // vetoed: only the handler's red, no text over it
    Veto = false;
    auto [Red2, Total2] = CountRed(Grab());
    EXPECT_GT(Red2, Total2 / 2); // the red background stays under the text
    EXPECT_LT(Red2, Total2);     // and the default drawing put the text on it
}

// The tree of a form of its own holding a node of each of Texts, as it is drawn, and its rows'
// heights.
TDrawnRows DrawnTree(const std::vector<std::string>& Texts) {
    // The form lives only for this call, so that each list of texts gets a new tree. The picture
    // and the heights are returned as values that do not depend on it.
    const std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 300, 300);
    auto* Tree = new TTreeView(Form.get());
    Tree->SetParent(Form.get());
    Tree->SetBounds(10, 10, 200, 200);
    std::vector<TTreeNode*> Nodes;
    for (const std::string& Text : Texts)
        Nodes.push_back(Tree->Items()->Add(nullptr, Text));
    Form->Show();
    QApplication::processEvents();
    std::vector<int> Heights;
    // Measured after the form is shown, while its nodes still exist.
    for (TTreeNode* Node : Nodes)
        Heights.push_back(Node->DisplayRect(false).Height());
    QWidget* View = Tree->Widget();
    if (!qobject_cast<QTreeView*>(View)) View = View->findChild<QTreeView*>();
    return {View->grab().toImage().convertToFormat(QImage::Format_RGB32), Heights};
}

// A node's text is drawn on a row of one line, whole, whatever it holds: each line break and other
// control character is a blank, and the rows keep the height of one line also when that node is
// the first (whose height every row takes). Its label still holds the text as it is.
TEST_F(TTreeViewFixture, ANodeOfSeveralLinesIsDrawnAsOneLine) {
    ExpectRowsDrawnOnOneLine(DrawnTree);
    TTreeNode* Node = Tree->Items()->Add(nullptr, "From\r\nSender");
    EXPECT_EQ(Node->Text(), "From\r\nSender");
}

TEST_F(TTreeViewFixture, LabelEditingCanBeRefusedAndTheEditedTextChanged) {
    TTreeNode* A = Tree->Items()->AddObject(nullptr, "old", &TreeViewTestData::TvObj[0]);
    ShowForm();
    bool Allow = false;
    Tree->OnEditing = [&](TObject*, TTreeNode*, bool& AllowEdit) { AllowEdit = Allow; };
    std::vector<std::string> Edited;
    // The text arrives by reference, so what the handler leaves in S becomes the label: typing
    // "new" logs "new" and stores "new!".
    Tree->OnEdited = [&](TObject*, TTreeNode*, std::string& S) {
        Edited.push_back(S);
        S += "!";
    };
    EXPECT_FALSE(A->EditText());
    EXPECT_FALSE(Tree->IsEditing());
    Allow = true;
    ASSERT_TRUE(A->EditText());
    EXPECT_TRUE(Tree->IsEditing());
    // The editor is looked up while the edit is open, and again for the next edit, instead of
    // keeping the pointer across EndEdit.
    auto* Editor = Tree->Widget()->findChild<QLineEdit*>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->text(), "old");
    Editor->setText("new");
    // false accepts the typed text, true cancels the edit.
    A->EndEdit(false);
    EXPECT_FALSE(Tree->IsEditing());
    EXPECT_EQ(Edited, std::vector<std::string>{"new"});
    EXPECT_EQ(A->Text(), "new!");
    EXPECT_EQ(A->Data(), &TreeViewTestData::TvObj[0]);
    // Cancelling keeps the text and reports nothing.
    ASSERT_TRUE(A->EditText());
    Tree->Widget()->findChild<QLineEdit*>()->setText("other");
    A->EndEdit(true);
    EXPECT_EQ(A->Text(), "new!");
    EXPECT_EQ(Edited.size(), 1u);
    Tree->SetReadOnly(true);
    // Allow is still true here, so the refusal comes from the read-only state alone.
    EXPECT_FALSE(A->EditText());
}

TEST_F(TTreeViewFixture, ACtrlKeyOfAMenuGoesToTheMenuBeforeTheTreeTakesIt) {
    auto* Menu = new TMainMenu(Form.get());
    auto* Show = new TMenuItem(Form.get());
    Show->SetCaption("&Show");
    Menu->Items()->Add(Show);
    auto* Run = new TMenuItem(Form.get());
    Run->SetCaption("Run");
    Run->SetShortCut(TextToShortCut("Ctrl+A"));
    Show->Add(Run);
    int Runs = 0;
    Run->OnClick = [&](TObject*) { ++Runs; };
    Tree->Items()->Add(nullptr, "one");
    ShowForm();
    // Qt's tree takes Ctrl+A (select all) for itself; the menu's shortcut comes first.
    const auto Press = [this](Qt::KeyboardModifiers Modifiers, const QString& Text) {
        QKeyEvent Event(QEvent::KeyPress, Qt::Key_A, Modifiers, Text);
        QCoreApplication::sendEvent(View(), &Event);
        return Event.isAccepted();
    };
    // "\x01" is the control character that Ctrl+A produces as text.
    EXPECT_TRUE(Press(Qt::ControlModifier, "\x01"));
    EXPECT_EQ(Runs, 1);
    // The same key without Ctrl does not match the shortcut, so the count stays at 1.
    Press(Qt::NoModifier, "a");
    EXPECT_EQ(Runs, 1);
    // The tree's key event still sees the key first and can keep it from the menu.
    Tree->OnKeyDown = [](TObject*, WORD& Key, TShiftState) {
        // Key holds a virtual key code, which for a letter is its capital. Setting it to 0 marks
        // the key as used up, so the menu never gets it.
        if (Key == 'A') Key = 0;
    };
    Press(Qt::ControlModifier, "\x01");
    EXPECT_EQ(Runs, 1);
}

TEST_F(TTreeViewFixture, AnEditOpenOnANodeThatIsNotSelectedEndsThere) {
    TTreeNode* A = Tree->Items()->Add(nullptr, "a");
    TTreeNode* B = Tree->Items()->Add(nullptr, "b");
    ShowForm();
    // The selected node and the edited one differ on purpose: the new text must go to B, where the
    // edit was opened, and not to the selection.
    A->SetSelected(true);
    ASSERT_TRUE(B->EditText());
    Tree->Widget()->findChild<QLineEdit*>()->setText("b2");
    B->EndEdit(false);
    EXPECT_FALSE(Tree->IsEditing());
    EXPECT_EQ(B->Text(), "b2");
    EXPECT_EQ(A->Text(), "a");
}

TEST_F(TTreeViewFixture, HitTestsAndImageListsSharedAndFreed) {
    auto* Images = new TImageList(16, 16, Form.get());
    TBitmap Bmp(16, 16);
    Images->Add(&Bmp, nullptr);
    Tree->SetImages(Images);
    TTreeNode* A = Tree->Items()->Add(nullptr, "A");
    Tree->Items()->AddChild(A, "A1");
    int Asked = 0;
    // The event comes while nodes are painted, hence the repaint and the grab before the count is
    // checked.
    Tree->OnGetImageIndex = [&](TObject*, TTreeNode*) { ++Asked; };
    ShowForm();
    Tree->Repaint();
    QApplication::processEvents();
    (void)Grab();
    EXPECT_GT(Asked, 0);
    const TRect Row = A->DisplayRect(false);
    const TRect Label = A->DisplayRect(true);
    EXPECT_TRUE(Tree->GetHitTestInfoAt(Label.Left + 2, Label.Top + 2).Contains(htOnLabel));
    // The 16-pixel image stands directly left of the label, so 8 pixels to the left lands on it.
    EXPECT_TRUE(Tree->GetHitTestInfoAt(Label.Left - 8, Label.Top + 2).Contains(htOnIcon));
    EXPECT_TRUE(Tree->GetHitTestInfoAt(Row.Right - 2, Row.Top + 2).Contains(htOnRight));
    // A is collapsed, so its single row ends far above 190 and the point meets empty space.
    EXPECT_TRUE(Tree->GetHitTestInfoAt(5, 190).Contains(htNowhere));
    EXPECT_EQ(Tree->GetNodeAt(5, 190), nullptr);
    // The form owns the list, yet it is freed early here; the tree has to drop its pointer, or the
    // next painting would use a freed object.
    Images->Free();
    EXPECT_EQ(Tree->Images(), nullptr);
    (void)Grab(); // paints without the list
}

// Records the right-click hook a descendant overrides.
class TRightClickTree : public TTreeView {
public:
    using TTreeView::TTreeView;
    std::vector<TPoint> Clicks;

protected:
    // Does not call the inherited method; the context request must arrive all the same.
    void RightClick(TPoint ClientPos) override { Clicks.push_back(ClientPos); }
};

TEST(TreeViewContextMenu, RightClickReportsTheClientPointThenTheContextRequest) {
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    Form->SetBounds(0, 0, 300, 300);
    auto* Tree = new TRightClickTree(Form.get());
    Tree->SetParent(Form.get());
    Tree->SetBounds(10, 10, 200, 200);
    Tree->Items()->Add(nullptr, "A");
    TTreeNode* B = Tree->Items()->Add(nullptr, "B");
    Form->Show();
    QApplication::processEvents();
    std::vector<std::string> Log;
    Tree->OnContextPopup = [&](TObject*, TPoint, bool& Handled) {
        Log.push_back("popup");
        Handled = true;
    };
    QWidget* W = Tree->Widget();
    auto* V = qobject_cast<QTreeView*>(W) ? qobject_cast<QTreeView*>(W) : W->findChild<QTreeView*>();
    const TRect R = B->DisplayRect(true);
    // DisplayRect counts from the tree's client area and the event from the viewport, so the
    // viewport's offset is taken off.
    const QPoint InViewport = QPoint(R.Left + 3, R.Top + 3) - V->viewport()->pos();
    QContextMenuEvent Mouse(QContextMenuEvent::Mouse, InViewport, V->viewport()->mapToGlobal(InViewport));
    QApplication::sendEvent(V->viewport(), &Mouse);
    ASSERT_EQ(Tree->Clicks.size(), 1u);
    // Looking the point up again finds B only if RightClick received client coordinates and not
    // those of the viewport or screen.
    EXPECT_EQ(Tree->GetNodeAt(Tree->Clicks[0].X, Tree->Clicks[0].Y), B);
    EXPECT_EQ(Log, std::vector<std::string>{"popup"});
    // From the keyboard: no right click, only the request.
    QContextMenuEvent Key(QContextMenuEvent::Keyboard, QPoint(0, 0),
                          V->viewport()->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(V->viewport(), &Key);
    EXPECT_EQ(Tree->Clicks.size(), 1u);
    EXPECT_EQ(Log.size(), 2u);
}
