// The shell tree on a real temporary folder tree: filling, expanding and collapsing, hidden
// folders, symbolic links, differential refresh, path selection and volume arrival.
#include "platform/shellns/ShTypes.h"
#include "platform/win/Messages.h"
#include "shell/UNavChangeThread.h"
#include "shell/UNavShellControlsTree.h"
#include "shell/UNavShellUtils.h"
#include "ui/Forms.h"
#include "ui/MessageDialogs.h"
#include "ui/Panel.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace UNavShellTreeTestImpl {
namespace fs = std::filesystem;

// Runs the event loop until Done holds (at most 10 s, so a fault fails instead of hanging).
template <class F>
bool PumpTreeEvents(F Done) {
    QElapsedTimer Timer;
    Timer.start();
    while (!Done() && Timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return Done();
}

std::vector<std::string> ChildTexts(TTreeNode* Node) {
    std::vector<std::string> Out;
    for (int I = 0; I < Node->Count(); ++I) Out.push_back(Node->Item(I)->Text());
    return Out;
}

TTreeNode* ChildNamed(TTreeNode* Node, const std::string& Text) {
    for (int I = 0; I < Node->Count(); ++I)
        if (Node->Item(I)->Text() == Text) return Node->Item(I);
    return nullptr;
}

// root/{.hidden, Alpha/{Sub1}, beta, Gamma, loop -> root, file.txt}
class ShellTreeFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Root = Dir.path().toStdString();
        fs::create_directories(Root + "/Alpha/Sub1");
        fs::create_directory(Root + "/beta");
        fs::create_directory(Root + "/Gamma");
        fs::create_directory(Root + "/.hidden");
        fs::create_directory_symlink(Root, Root + "/loop");
        std::ofstream(Root + "/file.txt") << "x";
    }
    // The device-change relay lives until the program ends; the trees of a test are gone here.
    void TearDown() override { TNavDeviceChangeHandler::FreeInstance(); }
    // A tree based on the temporary folder (filled at once: AutoFill).
    std::unique_ptr<TNavShellTree> MakeTree(TNavShellTreeOptions Options = NavDefaultShellTreeOptions) {
        auto Tree = std::make_unique<TNavShellTree>(nullptr);
        Tree->SetOptions(Options);
        Tree->BaseFolder()->SetPathName(Root);
        return Tree;
    }
    QTemporaryDir Dir;
    std::string Root;
};

TEST_F(ShellTreeFixture, FillsRootAndFirstLevelInCaseInsensitiveOrder) {
    auto Tree = MakeTree();
    TTreeNode* Top = Tree->Items()->GetFirstNode();
    ASSERT_NE(Top, nullptr);
    EXPECT_EQ(Top->Text(), fs::path(Root).filename().string());
    EXPECT_TRUE(Top->Expanded());
    EXPECT_EQ(ChildTexts(Top), (std::vector<std::string>{".hidden", "Alpha", "beta", "Gamma", "loop"}));
    EXPECT_EQ(Tree->Selected(), Top);
    EXPECT_EQ(Tree->SelectedPath(), Root);
    // Only the first level is filled; Alpha shows an expand button, Gamma (no sub-folders) none.
    TTreeNode* Alpha = ChildNamed(Top, "Alpha");
    EXPECT_EQ(Alpha->Count(), 0);
    EXPECT_TRUE(Alpha->HasChildren());
    EXPECT_FALSE(ChildNamed(Top, "Gamma")->HasChildren());
    EXPECT_TRUE(ChildNamed(Top, ".hidden")->Cut());
    EXPECT_FALSE(Alpha->Cut());
    ASSERT_NE(Tree->GetShTreeData(Alpha), nullptr);
    EXPECT_EQ(Tree->GetShTreeData(Alpha)->GetPathName(), Root + "/Alpha");
}

TEST_F(ShellTreeFixture, ExpandFillsOnceAndCollapseKeepsChildren) {
    auto Tree = MakeTree();
    int Fills = 0;
    Tree->OnFillStart = [&](TObject*) { ++Fills; };
    TTreeNode* Alpha = ChildNamed(Tree->Items()->GetFirstNode(), "Alpha");
    Alpha->Expand(false);
    EXPECT_TRUE(Alpha->Expanded());
    EXPECT_EQ(ChildTexts(Alpha), (std::vector<std::string>{"Sub1"}));
    EXPECT_EQ(Fills, 1);
    Alpha->Collapse(false);
    EXPECT_FALSE(Alpha->Expanded());
    Alpha->Expand(false);
    EXPECT_EQ(ChildTexts(Alpha), (std::vector<std::string>{"Sub1"}));
    EXPECT_EQ(Fills, 1);
    // A folder without sub-folders: expanding adds nothing.
    TTreeNode* Sub1 = Alpha->Item(0);
    EXPECT_FALSE(Sub1->HasChildren());
    Sub1->Expand(false);
    EXPECT_EQ(Sub1->Count(), 0);
}

TEST_F(ShellTreeFixture, SymlinkedFolderShowsAsLinkAndIsNeverEntered) {
    auto Tree = MakeTree();
    TTreeNode* Loop = ChildNamed(Tree->Items()->GetFirstNode(), "loop");
    ASSERT_NE(Loop, nullptr);
    EXPECT_EQ(Loop->OverlayIndex(), 1);
    EXPECT_FALSE(Loop->HasChildren());
    Loop->Expand(false);
    EXPECT_EQ(Loop->Count(), 0);
    EXPECT_EQ(ChildNamed(Tree->Items()->GetFirstNode(), "Alpha")->OverlayIndex(), -1);
}

TEST_F(ShellTreeFixture, OptionsDecideHiddenFoldersAndFiles) {
    struct TCase {
        TNavShellTreeOption Off;
        TNavShellTreeOption On;
        std::vector<std::string> Expected;
    };
    const std::vector<TCase> Cases = {
        {navstoShowHidden, navstoAutoFill, {"Alpha", "beta", "Gamma", "loop"}},
        {navstoDynamicRefresh, navstoIncludeNonFolders, {".hidden", "Alpha", "beta", "Gamma", "file.txt", "loop"}},
    };
    for (const auto& C : Cases) {
        TNavShellTreeOptions Options = NavDefaultShellTreeOptions;
        Options.Exclude(C.Off).Include(C.On);
        auto Tree = MakeTree(Options);
        EXPECT_EQ(ChildTexts(Tree->Items()->GetFirstNode()), C.Expected);
    }
    // With files included every folder shows an expand button.
    auto Tree = MakeTree(TNavShellTreeOptions(NavDefaultShellTreeOptions).Include(navstoIncludeNonFolders));
    EXPECT_TRUE(ChildNamed(Tree->Items()->GetFirstNode(), "Gamma")->HasChildren());
}

TEST_F(ShellTreeFixture, RefreshKeepsUnchangedNodesAndFollowsTheDisk) {
    auto Tree = MakeTree();
    TTreeNode* Top = Tree->Items()->GetFirstNode();
    TTreeNode* Alpha = ChildNamed(Top, "Alpha");
    Alpha->Expand(false);
    TTreeNode* Sub1 = Alpha->Item(0);
    Tree->SetSelected(ChildNamed(Top, "beta"));
    std::vector<std::string> Deleted;
    Tree->OnDeleteItem = [&](TObject*, TTreeNode* Node, TNavShTreeData* Data) {
        EXPECT_NE(Data, nullptr);
        Deleted.push_back(Node->Text());
    };
    fs::create_directory(Root + "/Alpha/sub0");
    fs::remove(Root + "/beta");
    fs::create_directory(Root + "/Delta");
    Tree->RefreshItems();
    EXPECT_EQ(ChildTexts(Top), (std::vector<std::string>{".hidden", "Alpha", "Delta", "Gamma", "loop"}));
    EXPECT_EQ(ChildNamed(Top, "Alpha"), Alpha);
    EXPECT_EQ(ChildTexts(Alpha), (std::vector<std::string>{"sub0", "Sub1"}));
    EXPECT_EQ(Alpha->Item(1), Sub1);
    EXPECT_TRUE(Alpha->Expanded());
    EXPECT_EQ(Deleted, (std::vector<std::string>{"beta"}));
    // The selection went with the vanished folder to its parent.
    EXPECT_EQ(Tree->Selected(), Top);
    EXPECT_EQ(Tree->Folder()->GetPathName(), Root);
    // The link back to the root is refreshed as it is shown: never entered.
    EXPECT_EQ(ChildNamed(Top, "loop")->Count(), 0);
}

// Removes the folder named Vanishing from the disk between the tree's listing of its parent and
// the look at its attributes, as another program can at any moment.
class TVanishingTree : public TNavShellTree {
public:
    TVanishingTree(std::string Parent, std::string Vanishing)
        : TNavShellTree(nullptr), FParent(std::move(Parent)), FVanishing(std::move(Vanishing)) {}

protected:
    HRESULT AddShellItem(IShellFolder* Folder, PCItemIDList ParentAbsoluteList, PCItemIDList ItemList,
                         TTreeNode* ParentNode) override {
        if (NavGetDisplayName(Folder, ItemList, dnkInFolder) == FVanishing) fs::remove(FParent + "/" + FVanishing);
        return TNavShellTree::AddShellItem(Folder, ParentAbsoluteList, ItemList, ParentNode);
    }

private:
    std::string FParent, FVanishing;
};

TEST_F(ShellTreeFixture, AFolderRemovedWhileListedIsLeftOutOfFillAndRefresh) {
    TVanishingTree Tree(Root, "beta");
    Tree.SetOptions(NavDefaultShellTreeOptions);
    ASSERT_NO_THROW(Tree.BaseFolder()->SetPathName(Root));
    TTreeNode* Top = Tree.Items()->GetFirstNode();
    ASSERT_NE(Top, nullptr);
    EXPECT_EQ(ChildTexts(Top), (std::vector<std::string>{".hidden", "Alpha", "Gamma", "loop"}));

    fs::create_directory(Root + "/beta");
    fs::create_directory(Root + "/Delta");
    ASSERT_NO_THROW(Tree.RefreshItems());
    EXPECT_EQ(ChildTexts(Top), (std::vector<std::string>{".hidden", "Alpha", "Delta", "Gamma", "loop"}));
}

TEST_F(ShellTreeFixture, FolderSelectsThePathAndGoUpWalksBack) {
    auto Tree = MakeTree();
    Tree->Folder()->SetPathName(Root + "/Alpha/Sub1");
    ASSERT_NE(Tree->Selected(), nullptr);
    EXPECT_EQ(Tree->Selected()->Text(), "Sub1");
    EXPECT_EQ(Tree->SelectedPath(), Root + "/Alpha/Sub1");
    EXPECT_TRUE(Tree->Selected()->Parent()->Expanded());
    Tree->GoUp(1);
    EXPECT_EQ(Tree->SelectedPath(), Root + "/Alpha");
    EXPECT_EQ(Tree->Folder()->GetPathName(), Root + "/Alpha");
    Tree->GoUp(5); // never past the root
    EXPECT_EQ(Tree->Selected(), Tree->Items()->GetFirstNode());
    // A hidden folder that the tree does not list is still reached by its path.
    auto NoHidden = MakeTree(TNavShellTreeOptions(NavDefaultShellTreeOptions).Exclude(navstoShowHidden));
    NoHidden->Folder()->SetPathName(Root + "/.hidden");
    EXPECT_EQ(NoHidden->SelectedPath(), Root + "/.hidden");
}

// Ends label editing with a typed text, as the tree's editor does.
class TRenameTree : public TNavShellTree {
public:
    using TNavShellTree::TNavShellTree;
    void EndEditWith(TTreeNode* Node, std::string& Text) {
        Edit(Node, Text);
        Node->SetText(Text);
    }
};

TEST_F(ShellTreeFixture, RenameTrimsAndNeverReplacesAnExistingFolder) {
    TRenameTree Tree(nullptr);
    Tree.BaseFolder()->SetPathName(Root);
    TTreeNode* Top = Tree.Items()->GetFirstNode();
    TTreeNode* Gamma = ChildNamed(Top, "Gamma");
    struct TCase {
        std::string Typed;
        std::string Shown; // what the node shows afterwards
        std::string OnDisk;
    };
    const std::vector<TCase> Cases = {
        {"  Omega  ", "Omega", "Omega"}, // trimmed
        {"Alpha", "Omega", "Omega"},     // taken: refused, old name kept
        {"a/b", "Omega", "Omega"},       // not a name
    };
    for (const auto& C : Cases) {
        std::string Text = C.Typed;
        Tree.EndEditWith(Gamma, Text);
        EXPECT_EQ(Text, C.Shown) << C.Typed;
        EXPECT_TRUE(fs::is_directory(Root + "/" + C.OnDisk)) << C.Typed;
        EXPECT_EQ(Tree.GetShTreeData(Gamma)->GetPathName(), Root + "/" + C.OnDisk) << C.Typed;
    }
    EXPECT_FALSE(fs::exists(Root + "/Gamma"));
    EXPECT_TRUE(fs::is_directory(Root + "/Alpha/Sub1"));
}

TEST_F(ShellTreeFixture, VolumeArrivalRefreshesTheTree) {
    auto Tree = MakeTree();
    TTreeNode* Top = Tree->Items()->GetFirstNode();
    fs::create_directory(Root + "/Mounted");
    EXPECT_EQ(ChildNamed(Top, "Mounted"), nullptr);
    // What the mount watcher reports reaches the relay as WM_DEVICECHANGE.
    PostMessage(TNavDeviceChangeHandler::Instance()->Handle(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
    EXPECT_TRUE(PumpTreeEvents([&] { return ChildNamed(Top, "Mounted") != nullptr; }));
    fs::remove(Root + "/Mounted");
    PostMessage(TNavDeviceChangeHandler::Instance()->Handle(), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
    EXPECT_TRUE(PumpTreeEvents([&] { return ChildNamed(Top, "Mounted") == nullptr; }));
    // Other device events are ignored.
    fs::create_directory(Root + "/Other");
    Tree->DeviceChange(0x0007);
    EXPECT_EQ(ChildNamed(Top, "Other"), nullptr);
}

TEST_F(ShellTreeFixture, ChangeOnDiskRefreshesAWindowedTree) {
    TPanel Parent(nullptr);
    Parent.SetBounds(0, 0, 300, 300);
    Parent.Handle();
    auto* Tree = new TNavShellTree(&Parent);
    Tree->SetParent(&Parent);
    Tree->BaseFolder()->SetPathName(Root);
    Tree->Handle(); // the window starts watching the filled folders
    TTreeNode* Top = Tree->Items()->GetFirstNode();
    ASSERT_NE(Top, nullptr);
    fs::create_directory(Root + "/Fresh");
    EXPECT_TRUE(PumpTreeEvents([&] { return ChildNamed(Top, "Fresh") != nullptr; }));
    // Switching dynamic refresh off stops watching.
    Tree->SetOptions(TNavShellTreeOptions(NavDefaultShellTreeOptions).Exclude(navstoDynamicRefresh));
    fs::create_directory(Root + "/Unseen");
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    Tree->FlushPendingRefresh(false);
    EXPECT_EQ(ChildNamed(Top, "Unseen"), nullptr);
}

TEST_F(ShellTreeFixture, ABurstOfChangeNoticesEndsInOneRefreshAfterTheDelay) {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 400, 300);
    auto* Tree = new TNavShellTree(&Form);
    Tree->SetParent(&Form);
    Tree->SetBounds(0, 0, 200, 300);
    auto* Other = new TEdit(&Form); // takes the focus away from the tree
    Other->SetParent(&Form);
    Other->SetBounds(210, 0, 100, 20);
    Tree->SetOptions(TNavShellTreeOptions(NavDefaultShellTreeOptions).Exclude(navstoDynamicRefresh));
    Tree->BaseFolder()->SetPathName(Root);
    Form.Show();
    QCoreApplication::processEvents();
    TTimer* Timer = nullptr;
    for (int I = 0; I < Tree->ComponentCount(); ++I)
        if (auto* T = dynamic_cast<TTimer*>(Tree->Components(I))) Timer = T;
    ASSERT_NE(Timer, nullptr);
    int Refreshes = 0;
    Tree->OnFillStart = [&](TObject*) { ++Refreshes; };
    TTreeNode* Top = Tree->Items()->GetFirstNode();
    for (const bool Focus : {false, true}) {
        if (Focus)
            Tree->SetFocus();
        else
            Other->SetFocus();
        ASSERT_EQ(Tree->Focused(), Focus);
        const std::string Name = Focus ? "BurstB" : "BurstA";
        for (int I = 0; I < 10; ++I) {
            fs::create_directory(Root + "/" + Name + std::to_string(I));
            SendMessage(Tree->Handle(), NAVWM_CHANGENOTIFY, 0, 0);
        }
        EXPECT_TRUE(Timer->Enabled());
        EXPECT_EQ(Timer->Interval(), Focus ? 400u : 2000u);
        EXPECT_EQ(Refreshes, 0);
        Tree->FlushPendingRefresh(false); // the delay is over
        EXPECT_EQ(Refreshes, 1);
        EXPECT_NE(ChildNamed(Top, Name + "9"), nullptr);
        Refreshes = 0;
    }
}

TEST_F(ShellTreeFixture, WatchesOnlyShownFoldersAndRefreshesUnwatchedOnesOnExpand) {
    fs::create_directories(Root + "/Delta/Inner");
    std::vector<std::string> Boxes;
    SetMessageBoxHook([&](const TMessageBoxRequest& R) {
        Boxes.push_back(R.Text);
        return IDOK;
    });
    SetChangeNotificationWatchLimit(2); // as if the system allowed two watched folders
    TPanel Parent(nullptr);
    Parent.SetBounds(0, 0, 300, 300);
    Parent.Handle();
    auto* Tree = new TNavShellTree(&Parent);
    Tree->SetParent(&Parent);
    Tree->BaseFolder()->SetPathName(Root);
    Tree->Handle();
    TTreeNode* Top = Tree->Items()->GetFirstNode();
    ASSERT_NE(Top, nullptr);
    TTreeNode* Alpha = ChildNamed(Top, "Alpha");
    TTreeNode* Delta = ChildNamed(Top, "Delta");
    Alpha->Expand(false); // the root and Alpha: the limit
    EXPECT_TRUE(Boxes.empty());
    Delta->Expand(false);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "The folder tree cannot follow more folders: the system allows 2 watched folders "
                        "(fs.inotify.max_user_watches). Folders that are not followed are brought up to date "
                        "when you open them.");
    // Collapsing Alpha drops its watch: Delta, shown, takes it and is followed.
    Alpha->Collapse(false);
    fs::create_directory(Root + "/Delta/Fresh");
    EXPECT_TRUE(PumpTreeEvents([&] {
        Tree->FlushPendingRefresh(false);
        return ChildNamed(Delta, "Fresh") != nullptr;
    }));
    // Alpha changed while it was not followed: expanding it brings it up to date at once, and
    // the limit is not announced again.
    fs::create_directory(Root + "/Alpha/Later");
    Alpha->Expand(false);
    EXPECT_NE(ChildNamed(Alpha, "Later"), nullptr);
    EXPECT_EQ(Boxes.size(), 1u);
    SetChangeNotificationWatchLimit(0);
    SetMessageBoxHook(nullptr);
}

TEST_F(ShellTreeFixture, AWatchedRefreshListsCollapsedFoldersButLeavesTheirSubtreesToExpanding) {
    fs::create_directory(Root + "/Alpha/Sub1/Deep");
    TPanel Parent(nullptr);
    Parent.SetBounds(0, 0, 300, 300);
    Parent.Handle();
    auto* Tree = new TNavShellTree(&Parent);
    Tree->SetParent(&Parent);
    Tree->BaseFolder()->SetPathName(Root);
    Tree->Handle(); // watching
    TTreeNode* Top = Tree->Items()->GetFirstNode();
    ASSERT_NE(Top, nullptr);
    TTreeNode* Alpha = ChildNamed(Top, "Alpha");
    Alpha->Expand(false);
    TTreeNode* Sub1 = ChildNamed(Alpha, "Sub1");
    ASSERT_NE(Sub1, nullptr);
    Sub1->Expand(false);
    ASSERT_NE(ChildNamed(Sub1, "Deep"), nullptr);
    Alpha->Collapse(false);
    TTreeNode* Beta = ChildNamed(Top, "beta");
    ASSERT_FALSE(Beta->HasChildren());

    fs::create_directory(Root + "/Fresh");
    fs::remove(Root + "/Gamma");
    fs::create_directory(Root + "/Alpha/Added");      // a child of a collapsed folder
    fs::create_directory(Root + "/Alpha/Sub1/Below"); // inside a collapsed folder's subtree
    fs::remove(Root + "/Alpha/Sub1/Deep");
    fs::create_directories(Root + "/beta/Kid/Grandkid"); // a folder without children gets one
    Tree->RefreshItems();

    EXPECT_EQ(ChildTexts(Top), (std::vector<std::string>{".hidden", "Alpha", "beta", "Fresh", "loop"}));
    EXPECT_EQ(ChildTexts(Alpha), (std::vector<std::string>{"Added", "Sub1"}));
    EXPECT_TRUE(Beta->HasChildren());
    ASSERT_NE(ChildNamed(Beta, "Kid"), nullptr);
    EXPECT_EQ(ChildNamed(Beta, "Kid")->Count(), 0); // not entered: filled when opened
    // The collapsed folder's subtree is not listed again until it is opened.
    EXPECT_EQ(ChildTexts(Sub1), (std::vector<std::string>{"Deep"}));
    Alpha->Expand(false);
    EXPECT_EQ(ChildTexts(Sub1), (std::vector<std::string>{"Below"}));
    // A selection hidden in a collapsed subtree is followed: its folder gone, its parent is
    // selected.
    Tree->SetSelected(ChildNamed(Sub1, "Below"));
    Alpha->Collapse(false);
    ASSERT_FALSE(Alpha->Expanded());
    ASSERT_EQ(Tree->Selected(), ChildNamed(Sub1, "Below"));
    fs::remove(Root + "/Alpha/Sub1/Below");
    Tree->RefreshItems();
    EXPECT_EQ(Tree->Selected(), Sub1);
    EXPECT_TRUE(ChildTexts(Sub1).empty());
}

} // namespace UNavShellTreeTestImpl
