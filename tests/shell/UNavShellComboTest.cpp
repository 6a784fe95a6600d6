// The path combo on a real temporary folder tree, alone and linked with a shell tree and a
// shell list: entries and their indents, GoUpLevels, and tree -> list -> combo and
// combo -> tree -> list linking without double fills.
#include "shell/UNavChangeThread.h"
#include "shell/UNavShellCombo.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "ui/Panel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace UNavShellComboTestImpl {
namespace fs = std::filesystem;

// A combo that counts its fills (each fill starts with the desktop level).
class TCountingCombo : public TNavShellCombo {
public:
    using TNavShellCombo::TNavShellCombo;
    int Fills = 0;

protected:
    void AddFolderItems(const TShellFolderPtr& Folder, PCItemIDList ParentAbsoluteList, int Level) override {
        if (Level == -1) ++Fills;
        TNavShellCombo::AddFolderItems(Folder, ParentAbsoluteList, Level);
    }
};

class ShellComboFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Root = Dir.path().toStdString();
        fs::create_directories(Root + "/Alpha/Sub1");
        fs::create_directories(Root + "/Beta");
        Form = std::make_unique<TPanel>(nullptr);
        Form->SetBounds(0, 0, 400, 300);
        Form->Handle();
    }
    // The controls go with their parent; then the device-change relay the tree registered with.
    void TearDown() override {
        Form.reset();
        TNavDeviceChangeHandler::FreeInstance();
    }
    TCountingCombo* MakeCombo() {
        auto* Combo = new TCountingCombo(Form.get());
        Combo->SetParent(Form.get());
        Combo->Handle();
        return Combo;
    }
    // The entry texts from the selected one up to the desktop, as "indent:caption".
    static std::vector<std::string> Chain(TNavCustomShellCombo* Combo) {
        std::vector<std::string> Out;
        int Index = Combo->ItemIndex();
        if (Index < 0) return Out;
        int Indent = Combo->ComboItems(Index)->Indent() + 1;
        for (int I = Index; I >= 0; --I) {
            TNavImageComboItem* Item = Combo->ComboItems(I);
            if (Item->Indent() >= Indent) continue;
            Indent = Item->Indent();
            const std::string Path = NavIdListToPath(Combo->ShComboData(I)->AbsoluteIdList());
            Out.push_back(std::to_string(Indent) + ":" + Path);
        }
        return Out;
    }
    QTemporaryDir Dir;
    std::string Root;
    std::unique_ptr<TPanel> Form; // the parent window of the controls
};

TEST_F(ShellComboFixture, ListsTheChainToTheCurrentFolder) {
    TCountingCombo* Combo = MakeCombo();
    ASSERT_GT(Combo->Items()->Count(), 0);
    // The desktop is the first entry, indent 0, selected for the desktop folder.
    EXPECT_EQ(Combo->ComboItems(0)->Indent(), 0);
    EXPECT_EQ(Combo->ItemIndex(), 0);
    EXPECT_TRUE(ILIsEmpty(Combo->ShComboData(0)->AbsoluteIdList()));

    Combo->Folder()->SetPathName(Root + "/Alpha/Sub1");
    EXPECT_EQ(Combo->Fills, 2);
    const int Selected = Combo->ItemIndex();
    ASSERT_GT(Selected, 0);
    TNavImageComboItem* Item = Combo->ComboItems(Selected);
    EXPECT_EQ(Item->Caption(), "Sub1"); // the current entry is complete at once
    EXPECT_GE(Item->ImageIndex(), 0);
    const auto Up = Chain(Combo);
    ASSERT_GE(Up.size(), 3u);
    EXPECT_EQ(Up[0].substr(Up[0].find(':') + 1), Root + "/Alpha/Sub1");
    EXPECT_EQ(Up[1].substr(Up[1].find(':') + 1), Root + "/Alpha");
    EXPECT_EQ(Up.back(), "0:" + NavIdListToPath(nullptr));
    // Indents grow by one per level along the chain.
    for (size_t I = 1; I < Up.size(); ++I)
        EXPECT_EQ(std::stoi(Up[I - 1]), std::stoi(Up[I]) + 1) << Up[I];
    // Other entries are completed only when drawn.
    int Blank = 0;
    for (int I = 0; I < Combo->Items()->Count(); ++I)
        if (Combo->ComboItems(I)->Caption().empty()) ++Blank;
    EXPECT_GT(Blank, 0);

    Combo->GoUpLevels(1);
    EXPECT_EQ(Combo->Folder()->GetPathName(), Root + "/Alpha");
    EXPECT_EQ(Combo->ComboItems(Combo->ItemIndex())->Caption(), "Alpha");
    Combo->GoUpLevels(100);
    EXPECT_EQ(Combo->ItemIndex(), 0);
}

TEST_F(ShellComboFixture, TreeDrivesListAndComboOnceEach) {
    auto* Tree = new TNavShellTree(Form.get());
    Tree->SetParent(Form.get());
    auto* List = new TNavShellList(Form.get());
    List->SetParent(Form.get());
    List->Handle();
    TCountingCombo* Combo = MakeCombo();
    Tree->SetShellList(List);
    Combo->SetShellTree(Tree);
    EXPECT_EQ(Tree->ShellCombo(), Combo);
    Combo->SetShellList(List); // refused while a tree is linked
    EXPECT_EQ(Combo->ShellList(), nullptr);
    Tree->BaseFolder()->SetPathName(Root);
    Tree->FlushPendingRefresh(true);

    int ListFills = 0;
    List->OnFillStart = [&](TObject*) { ++ListFills; };
    Combo->Fills = 0;

    // A click (or any path selection) moves list and combo at once, each filled once.
    Tree->Folder()->SetPathName(Root + "/Alpha");
    EXPECT_EQ(Tree->SelectedPath(), Root + "/Alpha");
    EXPECT_EQ(List->Folder()->GetPathName(), Root + "/Alpha");
    EXPECT_EQ(Combo->Folder()->GetPathName(), Root + "/Alpha");
    EXPECT_EQ(ListFills, 1);
    EXPECT_EQ(Combo->Fills, 1);

    // A keyboard move waits for the pause before the list and combo follow.
    Tree->Selected()->Expand(false);
    TTreeNode* Sub1 = Tree->Selected()->getFirstChild();
    ASSERT_NE(Sub1, nullptr);
    Tree->SetSelected(Sub1);
    EXPECT_EQ(List->Folder()->GetPathName(), Root + "/Alpha");
    EXPECT_EQ(ListFills, 1);
    Tree->FlushPendingRefresh(false);
    EXPECT_EQ(List->Folder()->GetPathName(), Root + "/Alpha/Sub1");
    EXPECT_EQ(Combo->Folder()->GetPathName(), Root + "/Alpha/Sub1");
    EXPECT_EQ(ListFills, 2);
    EXPECT_EQ(Combo->Fills, 2);

    // The combo's path drives the tree, which drives the list.
    Combo->Folder()->SetPathName(Root + "/Beta");
    EXPECT_EQ(Tree->SelectedPath(), Root + "/Beta");
    EXPECT_EQ(List->Folder()->GetPathName(), Root + "/Beta");
    EXPECT_EQ(ListFills, 3);
    EXPECT_EQ(Combo->Fills, 3);
    EXPECT_EQ(Combo->ComboItems(Combo->ItemIndex())->Caption(), "Beta");
    Combo->GoUpLevels(1);
    EXPECT_EQ(Tree->SelectedPath(), Root);
    EXPECT_EQ(List->Folder()->GetPathName(), Root);
    EXPECT_EQ(ListFills, 4);
    EXPECT_EQ(Combo->Fills, 4);
}

TEST_F(ShellComboFixture, ComboWithoutTreeDrivesTheList) {
    auto* List = new TNavShellList(Form.get());
    List->SetParent(Form.get());
    List->Handle();
    TCountingCombo* Combo = MakeCombo();
    Combo->SetShellList(List);
    EXPECT_EQ(Combo->ShellList(), List);
    Combo->Folder()->SetPathName(Root + "/Alpha");
    EXPECT_EQ(List->Folder()->GetPathName(), Root + "/Alpha");
    // A freed list is unlinked.
    delete List;
    EXPECT_EQ(Combo->ShellList(), nullptr);
    Combo->Folder()->SetPathName(Root);
    EXPECT_EQ(Combo->ComboItems(Combo->ItemIndex())->Caption(), fs::path(Root).filename().string());
}

} // namespace UNavShellComboTestImpl
