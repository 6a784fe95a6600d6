// The namespace's menus and verbs in the shell list and tree on real temporary folders: verbs
// by name without regard to case, the key table, the context menu (rename starts editing),
// new-folder naming with its messages, and a list showing "Computer" following volumes.
#include "../support/QtPrinters.h"

#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "shell/UNavShellMenus.h"

#include "platform/shellns/ShSpecialFolders.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "shell/UNavChangeThread.h"
#include "platform/win/Window.h"
#include "ui/Forms.h"
#include "ui/MessageDialogs.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace UNavShellMenusTestImpl {

namespace fs = std::filesystem;

// The using-declarations open the key and menu handlers to the tests, which call them directly
// instead of sending window input.
class TMenuTestList : public TNavShellList {
public:
    using TNavShellList::TNavShellList;
    using TNavShellList::DoItemContextMenu;
    using TNavShellList::KeyDown;
    using TNavShellList::GetItemText;
};

class TMenuTestTree : public TNavShellTree {
public:
    using TNavShellTree::TNavShellTree;
    using TNavShellTree::KeyDown;
    using TNavShellTree::DoNodeContextMenu;
};

// Highlights, then chooses the entry whose caption (without "&") is Caption in the next popup
// menu shown, remembering every caption it offered.
void ChooseInNextMenu(const QString& Caption, QStringList& Offered) {
    // Must be armed before the call that opens the menu: the zero-delay timer fires once events
    // run again, which is while the popup is up. Offered is captured by reference, so the caller's
    // list has to live until then.
    QTimer::singleShot(0, [Caption, &Offered] {
        auto* Shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no popup up, Offered stays empty, so the caller's comparison of captions fails
        // instead of a null menu being used.
        if (!Shown) return;
        QAction* Chosen = nullptr;
        for (QAction* A : Shown->actions()) {
            const QString Text = QString(A->text()).remove('&');
            if (!A->isSeparator()) Offered << Text;
            if (Text == Caption) Chosen = A;
        }
        if (Chosen) {
            // Highlighting comes first because triggering alone does not highlight an entry, and
            // the rename test also expects the hint text of the chosen one.
            Shown->setActiveAction(Chosen);
            Chosen->trigger();
        }
        // Closes the popup even when no caption matched, so a missing entry shows up as a failed
        // check and not as a menu waiting for input.
        Shown->close();
    });
}

} // namespace UNavShellMenusTestImpl

using namespace UNavShellMenusTestImpl;

// Gives each test a fresh temporary folder with three one-byte files and a visible report list
// showing it. Message boxes are answered by a hook, so no test waits for a user.
struct ShellMenusFixture : ::testing::Test {
    QTemporaryDir Temp;
    std::string Dir;
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    TMenuTestList* List = nullptr;
    // Texts of the message boxes in the order they came up. Answer is read anew at each box, so a
    // test can switch between yes and no midway.
    std::vector<std::string> Boxes;
    int Answer = IDYES;

    void SetUp() override {
        ASSERT_TRUE(Temp.isValid());
        Dir = Temp.path().toStdString();
        for (const char* Name : {"a.jpg", "b.jpg", "c.txt"}) std::ofstream(Dir + "/" + Name) << "x";
        SetMessageBoxHook([this](const TMessageBoxRequest& R) {
            Boxes.push_back(R.Text);
            return Answer;
        });
        Form->SetBounds(0, 0, 600, 400);
        List = new TMenuTestList(Form.get());
        List->SetParent(Form.get());
        List->SetBounds(0, 0, 580, 380);
        List->SetViewStyle(vsReport);
        List->SetMultiSelect(true);
        Form->Show();
        // The files are written before this point, so the list shows all three from the start.
        // Files or folders a test adds later need Fill, RefreshItems or an operation that
        // refreshes.
        List->Folder()->SetPathName(Dir);
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to go before the fixture does.
        SetMessageBoxHook(nullptr);
        // The form takes its controls with it, before the device-change handler is freed. The
        // temporary folder is a member and is removed only afterwards.
        Form.reset();
        TNavDeviceChangeHandler::FreeInstance();
    }
    // Compares the text of column 0 exactly and gives nullptr when no item matches. Callers look
    // items up again by name after a refresh rather than keep a pointer.
    TListItem* ItemNamed(const std::string& Name) {
        for (int I = 0; I < List->Items()->Count(); ++I)
            if (List->GetItemText(List->Items()->Item(I), 0) == Name) return List->Items()->Item(I);
        return nullptr;
    }
    // A failed assertion here leaves only this helper; the calling test runs on. Selection and
    // focus are both moved to the item.
    void SelectOnly(const std::string& Name) {
        List->ClearSelection();
        TListItem* Item = ItemNamed(Name);
        ASSERT_NE(Item, nullptr) << Name;
        Item->SetSelected(true);
        List->SetItemFocused(Item);
    }
    // KeyDown takes the key by reference and zeroes it when handled. A result of 0 therefore means
    // the key was used, and the original code means it was passed on.
    WORD Press(WORD Key, TShiftState Shift = {}) {
        List->KeyDown(Key, Shift);
        return Key;
    }
};

TEST_F(ShellMenusFixture, VerbsRunWhateverTheirCase) {
    EXPECT_EQ(List->InvokeVerb("delete"), E_FAIL); // nothing selected
    SelectOnly("a.jpg");
    EXPECT_EQ(List->InvokeVerb("Delete"), S_OK);
    EXPECT_FALSE(fs::exists(Dir + "/a.jpg"));
    List->RefreshItems();
    SelectOnly("b.jpg");
    EXPECT_EQ(List->InvokeVerb("delete"), S_OK);
    EXPECT_FALSE(fs::exists(Dir + "/b.jpg"));
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0], "Are you sure you want to move 'a.jpg' to the Trash?");
    // A verb the item's menu lacks runs nothing (rather than its first command).
    List->RefreshItems();
    SelectOnly("c.txt");
    // A file's menu holds no Paste, so the result is E_INVALIDARG, distinct from the E_FAIL of an
    // empty selection.
    EXPECT_EQ(List->InvokeVerb("paste"), E_INVALIDARG);
    EXPECT_TRUE(fs::exists(Dir + "/c.txt"));
}

TEST_F(ShellMenusFixture, KeyTableSelectsCopiesPastesAndDeletes) {
    EXPECT_EQ(Press('A', {ssCtrl}), 0);
    EXPECT_EQ(List->SelCount(), 3);

    SelectOnly("c.txt");
    EXPECT_EQ(Press('C', {ssCtrl}), 0);
    EXPECT_EQ(Press('V', {ssCtrl}), 0); // pasted next to itself, refreshed at once
    // The name c.txt is taken, so the copy gets its number before the extension: "c (2).txt".
    EXPECT_TRUE(fs::exists(Dir + "/c (2).txt"));
    EXPECT_NE(ItemNamed("c (2).txt"), nullptr);

    SelectOnly("a.jpg");
    Answer = IDNO;
    // Answering no keeps the file, yet the key still counts as handled and comes back as 0.
    EXPECT_EQ(Press(VK_DELETE, {ssShift}), 0);
    EXPECT_TRUE(fs::exists(Dir + "/a.jpg"));
    Answer = IDYES;
    EXPECT_EQ(Press(VK_DELETE), 0);
    EXPECT_FALSE(fs::exists(Dir + "/a.jpg"));
    EXPECT_EQ(ItemNamed("a.jpg"), nullptr);

    EXPECT_EQ(Press('Q', {ssCtrl}), 'Q'); // in no entry: given back

    List->SetOptions(List->Options() & ~NavListOption(navsloDefaultKeyHandling));
    // Starts from an empty selection, so the count of 0 below shows that Ctrl+A selected nothing.
    List->ClearSelection();
    EXPECT_EQ(Press('A', {ssCtrl}), 'A');
    EXPECT_EQ(List->SelCount(), 0);
}

TEST_F(ShellMenusFixture, EnterOnAFolderAndTheEditorsKeysAreTheLists) {
    fs::create_directory(Dir + "/sub");
    List->Fill();
    // A nonzero answer means the list wants the key for itself, before the form uses it for its
    // default or cancel button.
    const auto Wants = [&](WORD Key) { return List->Perform(CM_WANTSPECIALKEY, Key) != 0; };
    SelectOnly("sub");
    EXPECT_TRUE(Wants(VK_RETURN)); // it opens the folder: not the form's default button
    EXPECT_FALSE(Wants(VK_ESCAPE));
    SelectOnly("a.jpg");
    EXPECT_FALSE(Wants(VK_RETURN));
    // The same file item refused Enter a moment ago; only the open caption editor makes both keys
    // the list's.
    ASSERT_TRUE(ItemNamed("a.jpg")->EditCaption());
    EXPECT_TRUE(Wants(VK_RETURN));
    EXPECT_TRUE(Wants(VK_ESCAPE));
}

TEST_F(ShellMenusFixture, ContextMenuReplacesTheFormsMenuAndRenameEditsInPlace) {
    SelectOnly("b.jpg");
    QStringList Offered;
    std::string Hint = "none";
    List->OnPopupHint = [&](TObject*, const std::string& Text) { Hint = Text; };
    ChooseInNextMenu("Rename", Offered);
    TPopupMenu* Menu = reinterpret_cast<TPopupMenu*>(List); // any non-null menu
    TPoint P(5, 5);
    List->DoItemContextMenu(ItemNamed("b.jpg"), P, Menu);
    // The null written back tells the caller that the menu has already been shown and the form's
    // own must not follow.
    EXPECT_EQ(Menu, nullptr);
    EXPECT_EQ(Offered, (QStringList{"Open", "Cut", "Copy", "Delete", "Rename"}));
    EXPECT_TRUE(List->IsEditing());
    EXPECT_EQ(Hint, "Renames the selected item.");

    // No chooser is armed for this second call, since with the option off no popup is expected and
    // the menu passed in must survive.
    List->SetOptions(List->Options() & ~NavListOption(navsloContextMenus));
    Menu = reinterpret_cast<TPopupMenu*>(List);
    List->DoItemContextMenu(ItemNamed("b.jpg"), P, Menu);
    EXPECT_NE(Menu, nullptr);
}

// Open in the menu does what a double click does: a folder is shown in the list; a file goes to
// the owner's open event first, and to the desktop only when the owner left it.
TEST_F(ShellMenusFixture, OpenInTheMenuDoesWhatADoubleClickDoes) {
    fs::create_directory(Dir + "/sub");
    List->Fill();
    std::vector<std::string> ToTheDesktop;
    // Records the path and reports success, so no real program is started.
    ShSetOpenHook([&](const std::string& Path) {
        ToTheDesktop.push_back(Path);
        return true;
    });
    int Asked = 0;
    bool Take = true;
    List->OnDblClickOpen = [&](TObject*, bool& Handled) {
        ++Asked;
        Handled = Take;
    };
    const auto ChooseOpen = [&](const std::string& Name) {
        SelectOnly(Name);
        QStringList Offered;
        ChooseInNextMenu("Open", Offered);
        TPopupMenu* Menu = nullptr;
        TPoint P(5, 5);
        List->DoItemContextMenu(ItemNamed(Name), P, Menu);
    };
    ChooseOpen("a.jpg");
    EXPECT_EQ(Asked, 1);
    EXPECT_TRUE(ToTheDesktop.empty());
    Take = false;
    ChooseOpen("a.jpg");
    EXPECT_EQ(Asked, 2);
    EXPECT_EQ(ToTheDesktop, std::vector<std::string>{Dir + "/a.jpg"});
    ChooseOpen("sub");
    // The hook refers to locals of this test, so it is cleared before they go out of scope.
    ShSetOpenHook(nullptr);
    EXPECT_EQ(List->Folder()->GetPathName(), Dir + "/sub");
    EXPECT_EQ(ToTheDesktop.size(), 1u);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(ShellMenusFixture, NewFolderNamesCountUpThenSwitchPattern) {
    std::string Name;
    ASSERT_TRUE(NavCreateNewFolder(Dir, Name));
    EXPECT_EQ(Name, "New Folder");
    // The trailing slash names the same folder, so the plain name is now taken and the count
    // starts at 2.
    ASSERT_TRUE(NavCreateNewFolder(Dir + "/", Name));
    EXPECT_EQ(Name, "New Folder (2)");
    // Together with the two folders already made, this takes "New Folder" and its numbers 2 to 50,
    // which forces the second pattern.
    for (int N = 3; N <= 50; ++N) fs::create_directory(Dir + "/New Folder (" + std::to_string(N) + ")");
    ASSERT_TRUE(NavCreateNewFolder(Dir, Name));
    EXPECT_EQ(Name, "fldr");
    ASSERT_TRUE(NavCreateNewFolder(Dir, Name));
    EXPECT_EQ(Name, "fldr2");
    EXPECT_TRUE(Boxes.empty());

    // Below a file nothing can be made: one message with the real reason, nothing else tried.
    EXPECT_FALSE(NavCreateNewFolder(Dir + "/c.txt", Name));
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Unable to create the folder 'New Folder'\n\n" +
                                               ShellErrorText(HResultFromErrno(ENOTDIR))}));
    // No folder on disk: refused with a message; nothing is made in the working folder.
    Boxes.clear();
    const fs::path Saved = fs::current_path();
    // Moves the working folder to the test folder, so a directory made from the empty path would
    // show up there; the next free name is "fldr3", which is checked below.
    fs::current_path(Dir);
    EXPECT_FALSE(NavCreateNewFolder("", Name));
    fs::current_path(Saved);
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Select a folder on disk to make the new folder in."}));
    EXPECT_FALSE(fs::exists(Dir + "/fldr3"));
    // Every name taken: the closing message alone.
    for (int N = 3; N <= 50; ++N) fs::create_directory(Dir + "/fldr" + std::to_string(N));
    Boxes.clear();
    EXPECT_FALSE(NavCreateNewFolder(Dir, Name));
    // The message names 'New Folder' although the names tried last follow the other pattern.
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Unable to create the folder 'New Folder'\n\n" +
                                               ShellErrorText(HResultFromErrno(EEXIST))}));
}

TEST_F(ShellMenusFixture, TreeMakesANewFolderAndEditsItsName) {
    fs::create_directory(Dir + "/sub");
    auto* Tree = new TMenuTestTree(Form.get());
    Tree->SetParent(Form.get());
    Tree->SetBounds(0, 0, 200, 300);
    // The base folder is set first, so that "sub" can then be selected as a node beneath it.
    Tree->BaseFolder()->SetPathName(Dir);
    Tree->Folder()->SetPathName(Dir + "/sub");
    ASSERT_EQ(Tree->SelectedPath(), Dir + "/sub");
    ASSERT_TRUE(Tree->CreateNewFolder());
    EXPECT_TRUE(fs::is_directory(Dir + "/sub/New Folder"));
    // The selection stays on the parent while the new child's name is edited, so this node serves
    // for the checks that follow.
    TTreeNode* Sub = Tree->Selected();
    ASSERT_EQ(Sub->Count(), 1);
    EXPECT_EQ(Sub->Item(0)->Text(), "New Folder");
    EXPECT_TRUE(Sub->Expanded());
    EXPECT_TRUE(Tree->IsEditing());
    WORD Key = VK_ESCAPE;
    Tree->KeyDown(Key, {});
    // The node's menu: the namespace's commands; rename edits the node in place.
    QStringList Offered;
    ChooseInNextMenu("Rename", Offered);
    TPopupMenu* Menu = reinterpret_cast<TPopupMenu*>(Tree); // any non-null menu
    TPoint P(5, 5);
    Tree->DoNodeContextMenu(Sub->Item(0), P, Menu);
    EXPECT_EQ(Menu, nullptr);
    // A folder node offers Paste as well, unlike the file items in the list.
    EXPECT_EQ(Offered, (QStringList{"Open", "Cut", "Copy", "Paste", "Delete", "Rename"}));
    EXPECT_TRUE(Tree->IsEditing());
    Key = VK_ESCAPE;
    Tree->KeyDown(Key, {});
    // Delete through the key table: the folder goes and the tree follows.
    Tree->Folder()->SetPathName(Dir + "/sub/New Folder");
    Key = VK_DELETE;
    // Answer is still IDYES, so a confirmation box lets the deletion proceed. The selection then
    // falls back to the parent, "sub".
    Tree->KeyDown(Key, {});
    EXPECT_EQ(Key, 0);
    EXPECT_FALSE(fs::exists(Dir + "/sub/New Folder"));
    EXPECT_EQ(Tree->Selected()->Text(), "sub");
    EXPECT_EQ(Tree->Selected()->Count(), 0);
}

TEST_F(ShellMenusFixture, ListShowingComputerRefillsWhenAVolumeArrives) {
    int Fills = 0;
    List->OnFillStart = [&](TObject*) { ++Fills; };
    const auto Arrive = [] {
        // SendMessage returns after the handler has run; processing events afterwards lets queued
        // work finish before the fills are counted.
        SendMessage(TNavDeviceChangeHandler::Instance()->Handle(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
        QApplication::processEvents();
    };
    Arrive();
    EXPECT_EQ(Fills, 0); // a file-system folder is not refilled
    PItemIDList Computer = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(CSIDL_DRIVES, Computer), S_OK);
    List->Folder()->SetIdList(Computer);
    ILFree(Computer);
    // Counting restarts here, so a fill caused by switching to Computer is not mistaken for one
    // caused by the volume.
    Fills = 0;
    Arrive();
    EXPECT_EQ(Fills, 1);
}
