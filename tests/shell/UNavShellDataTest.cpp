/*
 * Checks the data objects behind list items and tree nodes, the details provider and the allowed
 * drop effects against real temporary folders. The list tests give the data an owner that supplies
 * the folder, its id list and optionally a provider, and the answers are computed through that
 * owner. Tree data gets its folder and path through its parent node instead, so the order of
 * renaming and Reset calls matters there.
 */
#include "shell/UNavShellData.h"
#include "shell/UNavShellUtils.h"
#include "platform/shellns/ShIdListArray.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A stand-in for the shell list: a folder, its list and its details provider.
class TDataOwner : public INavShListDataOwner {
public:
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed step
    // is only recorded and the later ones still run.
    TDataOwner(const std::string& Path, bool WithProvider) {
        EXPECT_EQ(NavPathToIdList(Path, FList), S_OK);
        EXPECT_EQ(NavBindToIdList(FList, FFolder), S_OK);
        if (WithProvider) FProvider = NavGetDetailsProvider(FFolder);
    }
    ~TDataOwner() override { ILFree(FList); }
    PCItemIDList ShFolderIdList() override { return FList; }
    IShellFolder* ShFolder() override { return FFolder.get(); }
    TShellFolder2ToShellDetailsAdapter* ShDetailsProvider() override { return FProvider.get(); }
    bool ShFilesCanBeFolders() override { return true; }

    // Returns an id list relative to FFolder, not an absolute one. The result is either handed
    // straight to SetRelativeIdList or held in a TItemIdListPtr; the owner does not keep track of
    // it.
    PItemIDList Item(const std::string& Name) {
        PItemIDList List = nullptr;
        EXPECT_EQ(FFolder->ParseDisplayName(Name, List, nullptr), S_OK) << Name;
        return List;
    }

private:
    PItemIDList FList = nullptr;
    TShellFolderPtr FFolder;
    TNavDetailsProviderPtr FProvider;
};

} // namespace

TEST(NavShellData, ListItemDataAnswersFromItsFolder) {
    QTemporaryDir Dir;
    const std::string Path = Dir.path().toStdString();
    // One byte more than 1024, so that the size column shows whether it rounds up: 1025 bytes must
    // read as "2KB".
    std::ofstream(Path + "/pic.jpg") << std::string(1025, 'x');
    std::filesystem::create_directories(Path + "/sub");
    ASSERT_EQ(symlink("sub", (Path + "/link").c_str()), 0);
    // Without a provider and with one, the item data must give the same column texts; the owner is
    // built anew for each pass.
    for (bool WithProvider : {false, true}) {
        TDataOwner Owner(Path, WithProvider);
        // Declared after Owner and therefore destroyed before it, since these objects are
        // constructed with a pointer to it.
        TNavShListData Pic(&Owner), Sub(&Owner), Link(&Owner);
        Pic.SetRelativeIdList(Owner.Item("pic.jpg"));
        Sub.SetRelativeIdList(Owner.Item("sub"));
        Link.SetRelativeIdList(Owner.Item("link"));
        EXPECT_EQ(Pic.GetPathName(), Path + "/pic.jpg");
        EXPECT_EQ(Pic.DisplayName(), "pic.jpg");
        EXPECT_FALSE(Pic.IsFolder());
        EXPECT_TRUE(Sub.IsFolder());
        // The link points at a folder but must still count as a link and not as a folder.
        EXPECT_FALSE(Link.IsFolder());
        EXPECT_TRUE(Link.IsLink());
        EXPECT_FALSE(Pic.IsLink());
        EXPECT_TRUE(Pic.CanRename());
        // The name column gives no text here; the name comes from DisplayName.
        EXPECT_EQ(Pic.ColumnText(0), "");
        EXPECT_EQ(Pic.ColumnText(1), "2KB") << WithProvider;
        EXPECT_FALSE(Pic.ColumnText(2).empty());
        EXPECT_FALSE(Pic.ColumnText(3).empty());
        EXPECT_EQ(Sub.ColumnText(1), "");
        // A column index past the existing ones yields an empty text instead of failing.
        EXPECT_EQ(Pic.ColumnText(7), "");
    }
}

TEST(NavShellData, RenamedItemShowsItsNewName) {
    QTemporaryDir Dir;
    const std::string Path = Dir.path().toStdString();
    std::ofstream(Path + "/old.txt") << "x";
    TDataOwner Owner(Path, false);
    TNavShListData Data(&Owner);
    Data.SetRelativeIdList(Owner.Item("old.txt"));
    // Reading the name and size before the rename matters: anything the data object keeps from
    // these calls must be dropped when it gets the new id list.
    EXPECT_EQ(Data.DisplayName(), "old.txt");
    EXPECT_EQ(Data.ColumnText(1), "1KB");
    PItemIDList NewList = nullptr;
    ASSERT_EQ(Owner.ShFolder()->SetNameOf(Data.RelativeIdList(), "new.txt", 0, &NewList), S_OK);
    // Appending 2000 bytes to the one already there makes 2001, which rounds up from "1KB" to
    // "2KB", so a stale size would show.
    std::ofstream(Path + "/new.txt", std::ios::app) << std::string(2000, 'y');
    Data.SetRelativeIdList(NewList);
    EXPECT_EQ(Data.DisplayName(), "new.txt");
    EXPECT_EQ(Data.GetPathName(), Path + "/new.txt");
    EXPECT_EQ(Data.ColumnText(1), "2KB");
}

TEST(NavShellData, TreeDataBuildsListsAndFoldersLazily) {
    QTemporaryDir Dir;
    const std::string Path = Dir.path().toStdString();
    std::filesystem::create_directories(Path + "/root/child");
    PItemIDList RootList = nullptr;
    ASSERT_EQ(NavPathToIdList(Path + "/root", RootList), S_OK);
    TItemIdListPtr OwnRoot(RootList);
    TNavShTreeData Root;
    Root.Initialise(nullptr, RootList);
    // The root was given an absolute list, but its relative list holds just the last item; the
    // items before it lead to the parent folder.
    EXPECT_EQ(ILGetCount(Root.RelativeIdList()), 1);
    EXPECT_EQ(Root.GetPathName(), Path + "/root");
    ASSERT_NE(Root.ParentFolder(), nullptr);
    EXPECT_EQ(Root.ParentFolder()->Path(), Path);
    ASSERT_NE(Root.OwnFolder(), nullptr);
    EXPECT_EQ(Root.OwnFolder()->Path(), Path + "/root");
    EXPECT_TRUE(Root.CanRename());

    PItemIDList ChildItem = nullptr;
    ASSERT_EQ(Root.OwnFolder()->ParseDisplayName("child", ChildItem, nullptr), S_OK);
    TItemIdListPtr OwnChild(ChildItem);
    TNavShTreeData Child;
    Child.Initialise(&Root, ChildItem);
    EXPECT_EQ(Child.GetPathName(), Path + "/root/child");
    // Compares pointers: the child must use the very folder object its parent node holds, not a
    // second one bound to the same path.
    EXPECT_EQ(Child.ParentFolder(), Root.OwnFolder());
    ASSERT_NE(Child.OwnFolder(), nullptr);

    // Renaming the root replaces only its last item.
    ASSERT_EQ(std::rename((Path + "/root").c_str(), (Path + "/renamed").c_str()), 0);
    PItemIDList NewItem = ILCreateItem(TShItemKind::Folder, "renamed");
    TItemIdListPtr OwnNew(NewItem);
    // The folder was renamed on disk behind the node's back, so the node learns the new name only
    // from this item.
    Root.SetRelativeIdList(NewItem);
    EXPECT_EQ(Root.GetPathName(), Path + "/renamed");
    // The child's path was already read under the old root name; Reset makes it build the path
    // again from its parent's present list.
    Child.Reset();
    EXPECT_EQ(Child.GetPathName(), Path + "/renamed/child");
    // Resetting the root must not bring the old name back, so the replaced item has to survive a
    // Reset.
    Root.Reset();
    EXPECT_EQ(Root.GetPathName(), Path + "/renamed");

    TNavShTreeData Desktop;
    // No parent and no list stand for the desktop, which has a folder of its own but cannot be
    // renamed.
    Desktop.Initialise(nullptr, nullptr);
    EXPECT_EQ(Desktop.OwnFolder(), NavDesktopFolder().get());
    EXPECT_FALSE(Desktop.CanRename());
}

TEST(NavShellData, DetailsProviderShowsDefaultColumns) {
    QTemporaryDir Dir;
    TShellFolderPtr Folder;
    PItemIDList List = nullptr;
    ASSERT_EQ(NavPathToIdList(Dir.path().toStdString(), List), S_OK);
    TItemIdListPtr Own(List);
    ASSERT_EQ(NavBindToIdList(List, Folder), S_OK);
    auto Provider = NavGetDetailsProvider(Folder);
    ASSERT_NE(Provider, nullptr);
    // With a null item the provider describes the column itself, so counting up to the first
    // failure gives the number of columns.
    int Columns = 0;
    TShellDetails Details;
    while (SUCCEEDED(Provider->GetDetailsOf(nullptr, Columns, Details))) ++Columns;
    EXPECT_EQ(Columns, SHCOL_COUNT);
    EXPECT_EQ(Provider->ColumnClick(0), E_NOTIMPL);
    EXPECT_EQ(NavGetDetailsProvider(nullptr), nullptr);
}

TEST(NavShellData, AllowedDropEffectsOfDraggedItems) {
    QTemporaryDir Dir;
    const std::string Path = Dir.path().toStdString();
    std::ofstream(Path + "/a.txt") << "x";
    std::ofstream(Path + "/b.txt") << "y";
    TDataOwner Owner(Path, false);
    TItemIdListPtr A(Owner.Item("a.txt")), B(Owner.Item("b.txt"));
    const std::string Data = ShMakeIdListArray(Owner.ShFolderIdList(), {A.get(), B.get()});
    // 7 is copy (1), move (2) and link (4) together.
    EXPECT_EQ(NavAllowedDropEffects(Data), 7u);
    // Items of Computer can be linked only.
    TItemIdListPtr Computer(ILCreateItem(TShItemKind::Computer, {}));
    TItemIdListPtr Root(ILCreateItem(TShItemKind::Root, {}));
    EXPECT_EQ(NavAllowedDropEffects(ShMakeIdListArray(Computer.get(), {Root.get()})), 4u);
    // Data that cannot be read as an id list array sets no limit, so all three effects remain.
    EXPECT_EQ(NavAllowedDropEffects("garbage"), 7u);
}
