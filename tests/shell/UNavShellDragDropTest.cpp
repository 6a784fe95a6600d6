// Drag and drop in the shell list and tree on real temporary folders: the data a drag of items
// carries and the effects they allow, drops on a folder item or on the folder shown, the tree
// refusing its root, and a node the cursor rests on opening after the hover time.
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"

#include "platform/shellns/ShIdListArray.h"
#include "platform/win/Input.h"
#include "platform/win/ManualTime.h"
#include "shell/UNavShConsts.h"
#include "shell/UNavShellDragDrop.h"
#include "ui/Forms.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace UNavShellDragDropTestImpl {

namespace fs = std::filesystem;

// Makes GetItemText callable from the tests, which find items by the caption in column 0.
class TDragTestList : public TNavShellList {
public:
    using TNavShellList::TNavShellList;
    using TNavShellList::GetItemText;
};

TPoint Centre(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

} // namespace UNavShellDragDropTestImpl

using namespace UNavShellDragDropTestImpl;

// Gives each test a shown form, a folder with three files and a nested subfolder, and a second
// folder that no control displays. Dragged files come from that second folder, so a file turning
// up in Dir can only have arrived by a drop.
struct ShellDragDropFixture : ::testing::Test {
    QTemporaryDir Temp, Outside;
    std::string Dir;
    // Declared last so that the form and the controls it owns are destroyed before the temporary
    // folders are removed.
    std::unique_ptr<TForm> Form{new TForm(nullptr)};

    void SetUp() override {
        ASSERT_TRUE(Temp.isValid() && Outside.isValid());
        Dir = Temp.path().toStdString();
        for (const char* Name : {"a.jpg", "b.jpg", "c.jpg"}) std::ofstream(Dir + "/" + Name) << Name;
        // The inner folder gives "sub" exactly one child, which the tree test looks for after the
        // node has opened.
        fs::create_directories(Dir + "/sub/deeper");
        Form->SetBounds(0, 0, 600, 400);
        Form->Show();
    }
    // Data of a file made outside the shown folders, as another program would drag it.
    TDragData OutsideFile(const std::string& Name) {
        const std::string Path = Outside.path().toStdString() + "/" + Name;
        std::ofstream(Path) << Name;
        TDragData Data;
        Data.SetFiles({Path});
        return Data;
    }
};

// The same selection is checked in both forms a drag carries: as file paths and as a shell id list
// array, whose parent list must lead back to the shown folder.
TEST_F(ShellDragDropFixture, ListDragCarriesTheSelectionInOrder) {
    auto* List = new TDragTestList(Form.get());
    List->SetParent(Form.get());
    List->SetBounds(0, 0, 580, 380);
    List->SetViewStyle(vsReport);
    List->SetMultiSelect(true);
    List->Folder()->SetPathName(Dir);
    EXPECT_EQ(List->SelectionDropEffects(), DROPEFFECT_NONE); // nothing selected
    for (int I = 0; I < List->Items()->Count(); ++I)
        if (List->GetItemText(List->Items()->Item(I), 0) != "sub") List->Items()->Item(I)->SetSelected(true);
    const TDragData Data = List->SelectionDragData();
    EXPECT_EQ(Data.Files(), (std::vector<std::string>{Dir + "/a.jpg", Dir + "/b.jpg", Dir + "/c.jpg"}));
    const std::string Bytes = Data.GetFormat(NavShellIdListFormat());
    PItemIDList Parent = nullptr;
    std::vector<PItemIDList> Items;
    // On success the parent list and the item lists belong to the caller, hence the ILFree calls
    // below.
    ASSERT_TRUE(ShParseIdListArray(Bytes.data(), Bytes.size(), Parent, Items));
    EXPECT_EQ(Items.size(), 3u);
    std::string ParentPath;
    EXPECT_TRUE(SHGetPathFromIDList(Parent, ParentPath));
    EXPECT_EQ(ParentPath, Dir);
    ILFree(Parent);
    for (PItemIDList I : Items) ILFree(I);
    const DWORD All = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    EXPECT_EQ(List->SelectionDropEffects(), All);
    EXPECT_EQ(NavAllowedDropEffects(Data), All);
    EXPECT_EQ(NavAllowedDropEffects(TDragData()), All); // nothing to read: no limit
}

// Drives the drop target methods directly, in the order a real drag calls them. Effect goes in as
// the effects the source allows and comes out as the one chosen, so it has to be set again before
// each call; otherwise the previous answer would narrow the next one.
TEST_F(ShellDragDropFixture, ListDropsIntoFolderItemsAndIntoItsFolder) {
    auto* List = new TDragTestList(Form.get());
    List->SetParent(Form.get());
    List->SetBounds(0, 0, 580, 380);
    List->SetViewStyle(vsReport);
    List->Folder()->SetPathName(Dir);
    TListItem* Sub = nullptr;
    TListItem* File = nullptr;
    for (int I = 0; I < List->Items()->Count(); ++I) {
        TListItem* Item = List->Items()->Item(I);
        if (List->GetItemText(Item, 0) == "sub") Sub = Item;
        if (List->GetItemText(Item, 0) == "a.jpg") File = Item;
    }
    ASSERT_TRUE(Sub && File);
    // The drag methods take screen coordinates, as a drop target gets them from the system, so the
    // client points are converted first.
    const TPoint OnSub = List->ClientToScreen(Centre(Sub->DisplayRect(drBounds)));
    const TPoint OnFile = List->ClientToScreen(Centre(File->DisplayRect(drBounds)));
    // Well below the four rows of the list but still inside its 380 pixels of height.
    const TPoint Empty = List->ClientToScreen({300, 360});
    const DWORD All = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

    // Onto the folder item: highlighted, and the file lands in that folder.
    TDragData Data = OutsideFile("x.png");
    DWORD Effect = All;
    List->OleDragEnter(Data, MK_LBUTTON | MK_CONTROL, OnSub, Effect);
    EXPECT_EQ(Effect, DROPEFFECT_COPY);
    EXPECT_TRUE(Sub->DropTarget());
    Effect = All;
    List->OleDragOver(MK_LBUTTON | MK_CONTROL, OnFile, Effect); // a file: its folder takes it
    EXPECT_EQ(Effect, DROPEFFECT_COPY);
    // Moving off the folder item must take its highlight away, although the effect stays the same.
    EXPECT_FALSE(Sub->DropTarget());
    Effect = All;
    // The mouse button is up by the time of a drop, so only the Ctrl key is passed.
    List->OleDrop(Data, MK_CONTROL, OnSub, Effect);
    EXPECT_EQ(Effect, DROPEFFECT_COPY);
    EXPECT_TRUE(fs::exists(Dir + "/sub/x.png"));
    // A copy leaves the source in place; the move further down has to remove it.
    EXPECT_TRUE(fs::exists(Data.Files()[0]));
    EXPECT_FALSE(Sub->DropTarget());

    // Onto empty space: into the folder shown, and the list shows it at once.
    Data = OutsideFile("y.png");
    Effect = All;
    List->OleDragEnter(Data, MK_LBUTTON, Empty, Effect);
    EXPECT_NE(Effect, DROPEFFECT_NONE);
    // Move is the only effect allowed and no key is held, so the result does not depend on how a
    // default between copy and move is chosen.
    Effect = DROPEFFECT_MOVE;
    List->OleDrop(Data, 0, Empty, Effect);
    EXPECT_EQ(Effect, DROPEFFECT_MOVE);
    EXPECT_FALSE(fs::exists(Data.Files()[0]));
    bool Shown = false;
    // No events are processed between the drop and this search, so the drop itself must have
    // refreshed the list.
    for (int I = 0; I < List->Items()->Count(); ++I) Shown |= List->GetItemText(List->Items()->Item(I), 0) == "y.png";
    EXPECT_TRUE(Shown);

    // The list's window has its drop target while navsloOleDrop is set, and only then.
    TNavShellDropTarget Other(*List);
    // A window takes one drop target at a time, so the refusal shows that the list has registered
    // its own. Once the option is cleared, the same call succeeds.
    EXPECT_FALSE(RegisterDragDrop(List->Handle(), &Other));
    List->SetOptions(List->Options() & ~NavListOption(navsloOleDrop));
    EXPECT_TRUE(RegisterDragDrop(List->Handle(), &Other));
    // Other is a local object and must not stay registered on a window that outlives it.
    RevokeDragDrop(List->Handle());
}

TEST_F(ShellDragDropFixture, TreeDropsIntoNodesButNotTheRootAndOpensARestingNode) {
    auto* Tree = new TNavShellTree(Form.get());
    Tree->SetParent(Form.get());
    Tree->SetBounds(0, 0, 300, 380);
    Tree->BaseFolder()->SetPathName(Dir);
    TTreeNode* Root = Tree->Items()->GetFirstNode();
    ASSERT_NE(Root, nullptr);
    // Child nodes are made when a node is opened, so the root has to be expanded before "sub" can
    // be found.
    Root->Expand(false);
    TTreeNode* Sub = Root->Count() > 0 ? Root->Item(0) : nullptr;
    ASSERT_NE(Sub, nullptr);
    ASSERT_EQ(Sub->Text(), "sub");
    ASSERT_EQ(Sub->Count(), 0); // never opened yet
    const TPoint OnRoot = Tree->ClientToScreen(Centre(Root->DisplayRect(true)));
    const TPoint OnSub = Tree->ClientToScreen(Centre(Sub->DisplayRect(true)));
    const DWORD All = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

    // From here on time moves only through Advance, which makes the hover checks exact and
    // independent of the machine's speed.
    TManualTime Time;
    TDragData Data = OutsideFile("z.png");
    DWORD Effect = All;
    Tree->OleDragEnter(Data, MK_LBUTTON, OnRoot, Effect);
    // The root refuses the drop even though all effects were offered.
    EXPECT_EQ(Effect, DROPEFFECT_NONE);
    Effect = All;
    Tree->OleDragEnter(Data, MK_LBUTTON | MK_CONTROL, OnSub, Effect);
    EXPECT_EQ(Effect, DROPEFFECT_COPY);
    EXPECT_EQ(Tree->DropTarget(), Sub);

    // Resting on the node for longer than the hover time opens it, once.
    Effect = All;
    Tree->OleDragOver(MK_LBUTTON | MK_CONTROL, OnSub, Effect);
    EXPECT_EQ(Sub->Count(), 0);
    Time.Advance(GetMouseHoverTime() / 2);
    Tree->OleDragOver(MK_LBUTTON | MK_CONTROL, OnSub, Effect);
    EXPECT_EQ(Sub->Count(), 0) << "rested for less than the hover time";
    // Together with the first advance the cursor has now rested for one and a half hover times
    // plus 1 ms. The half alone must not have opened the node.
    Time.Advance(GetMouseHoverTime() + 1);
    Tree->OleDragOver(MK_LBUTTON | MK_CONTROL, OnSub, Effect);
    // The one child is "deeper"; the files in the folders are not shown as nodes.
    EXPECT_EQ(Sub->Count(), 1);

    Effect = All;
    Tree->OleDrop(Data, MK_CONTROL, OnSub, Effect);
    EXPECT_EQ(Effect, DROPEFFECT_COPY);
    EXPECT_TRUE(fs::exists(Dir + "/sub/z.png"));
    EXPECT_EQ(Tree->DropTarget(), nullptr);

    // A drag of a node carries its path; the root is never dragged.
    EXPECT_EQ(Tree->NodeDragData(Sub).Files(), std::vector<std::string>{Dir + "/sub"});
    EXPECT_TRUE(Tree->NodeDragData(Root).Files().empty());
    EXPECT_EQ(Tree->GetDragEffects(Sub), All);
}

// Sends real Qt events instead of calling the drop target methods, to cover the path from the
// widget to the list's drop target.
TEST_F(ShellDragDropFixture, PlatformDragEventsReachTheListsDropTarget) {
    auto* List = new TDragTestList(Form.get());
    List->SetParent(Form.get());
    List->SetBounds(0, 0, 580, 380);
    List->SetViewStyle(vsReport);
    List->Folder()->SetPathName(Dir);
    TDragData Data = OutsideFile("w.png");
    // Must outlive both events, which hold only a plain pointer to it.
    const std::unique_ptr<QMimeData> Mime = Data.ToMimeData();
    auto* View = List->Widget()->findChild<QAbstractScrollArea*>();
    ASSERT_NE(View, nullptr);
    // A scroll area receives its drag events on the viewport, not on the outer widget.
    QWidget* Port = View->viewport();
    const QPoint At(300, 300);
    QDragEnterEvent Enter(At, Qt::CopyAction | Qt::MoveAction, Mime.get(), Qt::LeftButton, Qt::ControlModifier);
    // The enter event comes first, as in a real drag, and the drop relies on it having been
    // accepted.
    QApplication::sendEvent(Port, &Enter);
    EXPECT_TRUE(Enter.isAccepted());
    QDropEvent Drop(QPointF(At), Qt::CopyAction | Qt::MoveAction, Mime.get(), Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(Port, &Drop);
    EXPECT_TRUE(fs::exists(Dir + "/w.png"));
}

TEST_F(ShellDragDropFixture, DragNearAnEdgeScrollsOneStepAtATime) {
    // Enough rows to overflow a list 200 pixels high; without a scroll range the test would prove
    // nothing.
    for (int I = 0; I < 80; ++I) std::ofstream(Dir + "/f" + std::to_string(I) + ".txt") << I;
    auto* List = new TDragTestList(Form.get());
    List->SetParent(Form.get());
    List->SetBounds(0, 0, 300, 200);
    List->SetViewStyle(vsReport);
    List->Folder()->SetPathName(Dir);
    // Lets the view lay itself out, so that the scroll bar has its range before it is checked.
    QApplication::processEvents();
    auto* View = List->Widget()->findChild<QAbstractScrollArea*>();
    ASSERT_NE(View, nullptr);
    QScrollBar* Bar = View->verticalScrollBar();
    ASSERT_GT(Bar->maximum(), 0);
    TDragData Data = OutsideFile("v.png");
    DWORD Effect = DROPEFFECT_COPY;
    // Five pixels above the lower edge of the client area, close enough to ask for scrolling.
    const TPoint NearBottom = List->ClientToScreen({150, List->ClientHeight() - 5});
    TManualTime Time;
    List->OleDragEnter(Data, MK_LBUTTON, NearBottom, Effect);
    // With the interval as T, the drag enters at 0 and the first step is due at T. The call at 2T
    // - 1 must not scroll, and the one at 2T must scroll again.
    Time.Advance(NavDragScrollInterval);
    List->OleDragOver(MK_LBUTTON, NearBottom, Effect);
    const int Once = Bar->value();
    EXPECT_GT(Once, 0);
    Time.Advance(NavDragScrollInterval - 1);
    List->OleDragOver(MK_LBUTTON, NearBottom, Effect); // within the interval: no second step
    EXPECT_EQ(Bar->value(), Once);
    Time.Advance(1);
    List->OleDragOver(MK_LBUTTON, NearBottom, Effect);
    EXPECT_GT(Bar->value(), Once);
    List->OleDragLeave();
}
