// The namespace's context menus and drop targets on real folders: which commands items get,
// their verbs, open through the hook, cut/copy and paste through the clipboard (never
// replacing), delete asking first, the files of drag data, and the effects a drop chooses.
#include "ShTestHome.h"
#include "../../support/SystemTestSupport.h"

#include "platform/shellns/ShContextMenu.h"
#include "platform/shellns/ShFileOperation.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Raw repeats the pointers of Lists in the same order, in the plain array form that GetUIObjectOf
// takes. Lists owns them, so Raw is good only as long as Lists is.
struct TItems {
    TShellFolderPtr Folder;
    std::vector<TItemIdListPtr> Lists;
    std::vector<PCItemIDList> Raw;
};

// The items Names of the folder at Path.
TItems ItemsOf(const std::string& Path, const std::vector<std::string>& Names) {
    TItems Out;
    PItemIDList Absolute = nullptr;
    EXPECT_EQ(SHParseDisplayName(Path, Absolute), S_OK);
    EXPECT_EQ(SHBindToFolder(Absolute, Out.Folder), S_OK);
    // The absolute list serves only to reach the folder; the items below are parsed relative to
    // that folder.
    ILFree(Absolute);
    for (const std::string& Name : Names) {
        PItemIDList List = nullptr;
        EXPECT_EQ(Out.Folder->ParseDisplayName(Name, List, nullptr), S_OK) << Name;
        Out.Lists.emplace_back(List);
        Out.Raw.push_back(List);
    }
    return Out;
}

// Asks for one menu over the whole selection, not one per item. A refusal is recorded as a test
// failure and leaves the returned pointer null.
std::unique_ptr<IContextMenu> MenuOf(TItems& Items) {
    std::unique_ptr<IContextMenu> Menu;
    EXPECT_EQ(Items.Folder->GetUIObjectOf(static_cast<int>(Items.Raw.size()), Items.Raw.data(), Menu), S_OK);
    return Menu;
}

// "verb" per command, "-" per separator; a trailing "*" marks the default, "!" a disabled one.
std::string Describe(IContextMenu& Menu, uint32_t Flags) {
    std::vector<TShMenuEntry> Entries;
    EXPECT_EQ(Menu.QueryContextMenu(Flags, Entries), S_OK);
    std::string Out;
    // A separator is known by its caption "-" and has no verb to ask for. An enabled default
    // "open", a separator and an enabled "cut" come out as "open* - cut".
    for (const TShMenuEntry& E : Entries) {
        std::string Verb = "-";
        if (E.Caption != "-") {
            EXPECT_EQ(Menu.GetCommandString(E.Offset, GCS_VERBA, Verb), S_OK);
        }
        Out += (Out.empty() ? "" : " ") + Verb + (E.Default ? "*" : "") + (E.Enabled ? "" : "!");
    }
    return Out;
}

// Offset is the command's number, such as ShCmdCopy; the other fields of the call keep their
// defaults.
HRESULT Invoke(IContextMenu& Menu, uint32_t Offset) {
    TCMInvokeCommandInfo Info;
    Info.Offset = Offset;
    return Menu.InvokeCommand(Info);
}

// The clipboard and the two hooks outlive a single test. An empty clipboard at the start makes
// paste begin disabled, and the hooks must be dropped at the end because the tests' lambdas refer
// to their local variables.
struct ShContextMenuTest : ::testing::Test {
    TShTestFolder Dir;
    void SetUp() override { QApplication::clipboard()->clear(); }
    void TearDown() override {
        ShSetOpenHook(nullptr);
        ShSetConfirmHook(nullptr);
    }
};

TEST_F(ShContextMenuTest, CommandsFollowTheItemsAndTheFlags) {
    Dir.MakeFile("a.jpg");
    Dir.MakeFile("b.jpg");
    Dir.MakeFolder("sub");
    // Rename needs both its flag and a single item, so two files with CMF_CANRENAME still lack it.
    // Paste appears only for a folder, and is disabled here because the clipboard is empty.
    struct {
        std::vector<std::string> Names;
        uint32_t Flags;
        const char* Expected;
    } Cases[] = {
        {{"a.jpg"}, CMF_EXPLORE, "open* - cut copy - delete"},
        {{"a.jpg"}, CMF_EXPLORE | CMF_CANRENAME, "open* - cut copy - delete rename"},
        {{"a.jpg", "b.jpg"}, CMF_EXPLORE | CMF_CANRENAME, "open* - cut copy - delete"},
        {{"sub"}, CMF_EXPLORE, "open* - cut copy paste! - delete"},
        {{"a.jpg"}, CMF_DEFAULTONLY, "open*"},
    };
    for (const auto& C : Cases) {
        TItems Items = ItemsOf(Dir.Path(), C.Names);
        auto Menu = MenuOf(Items);
        ASSERT_TRUE(Menu);
        EXPECT_EQ(Describe(*Menu, C.Flags), C.Expected) << C.Names[0] << " " << C.Flags;
    }
    TItems One = ItemsOf(Dir.Path(), {"a.jpg"});
    auto Menu = MenuOf(One);
    std::string Text;
    EXPECT_EQ(Menu->GetCommandString(ShCmdDelete, GCS_HELPTEXTA, Text), S_OK);
    EXPECT_EQ(Text, "Deletes the selected items.");
    EXPECT_EQ(Menu->GetCommandString(ShCmdPaste, GCS_VERBA, Text), E_INVALIDARG); // not a folder
    EXPECT_EQ(Invoke(*Menu, ShCmdPaste), E_INVALIDARG);
}

// The computer item is no file or folder on disk, so asking for its menu gives E_NOTIMPL and
// leaves the pointer null. An empty selection is a different error, E_INVALIDARG.
TEST_F(ShContextMenuTest, VirtualItemsHaveNoMenu) {
    TShellFolderPtr Desktop = ShDesktopFolder();
    PItemIDList Computer = nullptr;
    ASSERT_EQ(Desktop->ParseDisplayName("computer:///", Computer, nullptr), S_OK);
    TItemIdListPtr Owned(Computer);
    PCItemIDList Raw = Computer;
    std::unique_ptr<IContextMenu> Menu;
    EXPECT_EQ(Desktop->GetUIObjectOf(1, &Raw, Menu), E_NOTIMPL);
    EXPECT_FALSE(Menu);
    EXPECT_EQ(Desktop->GetUIObjectOf(0, nullptr, Menu), E_INVALIDARG);
}

TEST_F(ShContextMenuTest, OpenHandsEveryItemToTheDesktop) {
    Dir.MakeFile("a.jpg");
    Dir.MakeFile("b.txt");
    std::vector<std::string> Opened;
    // The hook takes the place of the real opening and records the paths, so the test can check
    // that each item arrives once and in the order of the selection.
    ShSetOpenHook([&](const std::string& Path) {
        Opened.push_back(Path);
        return true;
    });
    TItems Items = ItemsOf(Dir.Path(), {"a.jpg", "b.txt"});
    EXPECT_EQ(Invoke(*MenuOf(Items), ShCmdOpen), S_OK);
    EXPECT_EQ(Opened, (std::vector<std::string>{Dir / "a.jpg", Dir / "b.txt"}));
}

TEST_F(ShContextMenuTest, CopyAndPasteNeverReplaceAndCutMoves) {
    Dir.MakeFolder("to");
    // The sizes tell the two files of the same name apart: 3 bytes for the source, 7 for the one
    // already in the target.
    Dir.MakeFile("a.jpg", 3);
    Dir.MakeFile("to/a.jpg", 7);
    TItems Source = ItemsOf(Dir.Path(), {"a.jpg"});
    TItems Target = ItemsOf(Dir.Path(), {"to"});
    auto SourceMenu = MenuOf(Source);
    auto TargetMenu = MenuOf(Target);

    ASSERT_EQ(Invoke(*SourceMenu, ShCmdCopy), S_OK);
    // The same menu object now shows paste enabled, so the state is taken from the clipboard at
    // each query and not kept from when the menu was made.
    EXPECT_EQ(Describe(*TargetMenu, CMF_EXPLORE), "open* - cut copy paste - delete");
    ASSERT_EQ(Invoke(*TargetMenu, ShCmdPaste), S_OK);
    // The existing file keeps its 7 bytes and the copy takes the next free name, "a (2).jpg".
    EXPECT_EQ(fs::file_size(Dir / "to/a.jpg"), 7u);
    EXPECT_EQ(fs::file_size(Dir / "to/a (2).jpg"), 3u);
    EXPECT_TRUE(fs::exists(Dir / "a.jpg"));

    // Both "a.jpg" and "a (2).jpg" are taken by now, so the moved file becomes "a (3).jpg".
    ASSERT_EQ(Invoke(*SourceMenu, ShCmdCut), S_OK);
    ASSERT_EQ(Invoke(*TargetMenu, ShCmdPaste), S_OK);
    EXPECT_FALSE(fs::exists(Dir / "a.jpg"));
    EXPECT_EQ(fs::file_size(Dir / "to/a (3).jpg"), 3u);
    // What was cut is gone from the clipboard: a second paste does nothing.
    EXPECT_EQ(Invoke(*TargetMenu, ShCmdPaste), S_FALSE);
}

TEST_F(ShContextMenuTest, DeleteAsksFirstAndSendsToTheTrash) {
    Dir.MakeFile("a.jpg");
    Dir.MakeFolder("sub");
    std::vector<std::string> Questions;
    // The hook reads this by reference, so changing it later changes the answer to the next
    // question.
    bool Answer = false;
    ShSetConfirmHook([&](const std::string& Text, const std::string&) {
        Questions.push_back(Text);
        return Answer;
    });
    TItems Items = ItemsOf(Dir.Path(), {"a.jpg", "sub"});
    auto Menu = MenuOf(Items);
    // A refusal ends the command with E_ABORT before anything is touched.
    EXPECT_EQ(Invoke(*Menu, ShCmdDelete), E_ABORT);
    EXPECT_TRUE(fs::exists(Dir / "a.jpg"));
    Answer = true;
    EXPECT_EQ(Invoke(*Menu, ShCmdDelete), S_OK);
    EXPECT_FALSE(fs::exists(Dir / "a.jpg"));
    EXPECT_FALSE(fs::exists(Dir / "sub"));
    // Two attempts gave one question each; the two items of the selection share a question.
    ASSERT_EQ(Questions.size(), 2u);
    EXPECT_EQ(Questions[0], "Are you sure you want to move these 2 items to the Trash?");
    EXPECT_TRUE(fs::exists(GTestHome + "/.local/share/Trash/files/a.jpg"));
}

TEST_F(ShContextMenuTest, DataFilesComeFromUrisOrIdLists) {
    Dir.MakeFile("a.jpg");
    Dir.MakeFile("b.jpg");
    const std::vector<std::string> Paths{Dir / "a.jpg", Dir / "b.jpg"};
    for (const bool Cut : {false, true}) {
        std::unique_ptr<QMimeData> Data(ShMakeFilesData(Paths, Cut));
        // Starts as the opposite of the expected value, so the check below fails if the call
        // leaves it unwritten.
        bool WasCut = !Cut;
        EXPECT_EQ(ShDataFiles(*Data, &WasCut), Paths);
        EXPECT_EQ(WasCut, Cut);
        // Without the URI list the ID-list array still names the files.
        QMimeData IdsOnly;
        IdsOnly.setData(ShIdListArrayMimeType, Data->data(ShIdListArrayMimeType));
        EXPECT_EQ(ShDataFiles(IdsOnly), Paths);
    }
    // A URL that is not a local file gives no path, even though its last part looks like a file
    // name.
    QMimeData Remote;
    Remote.setUrls({QUrl("https://example.invalid/a.jpg")});
    EXPECT_TRUE(ShDataFiles(Remote).empty());
}

TEST_F(ShContextMenuTest, DropChoosesTheEffectAndCarriesItOut) {
    Dir.MakeFolder("to");
    Dir.MakeFolder("src");
    Dir.MakeFile("src/a.jpg", 2);
    TItems Target = ItemsOf(Dir.Path(), {"to"});
    std::unique_ptr<IDropTarget> Drop;
    ASSERT_EQ(Target.Folder->GetUIObjectOf(1, Target.Raw.data(), Drop), S_OK);
    std::unique_ptr<QMimeData> Data(ShMakeFilesData({Dir / "src/a.jpg"}, false));
    const uint32_t All = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    // With everything allowed, Ctrl asks for a copy, Shift for a move, and Alt or Ctrl with Shift
    // for a link. A plain drag moves within one file system, but falls back to a copy when that is
    // the only effect allowed.
    struct {
        uint32_t Keys, Allowed, Expected;
    } Cases[] = {
        {MK_LBUTTON, All, DROPEFFECT_MOVE}, // same file system
        {MK_LBUTTON | MK_CONTROL, All, DROPEFFECT_COPY},
        {MK_LBUTTON | MK_SHIFT, All, DROPEFFECT_MOVE},
        {MK_LBUTTON | MK_CONTROL | MK_SHIFT, All, DROPEFFECT_LINK},
        {MK_LBUTTON | MK_ALT, All, DROPEFFECT_LINK},
        {MK_LBUTTON, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {MK_LBUTTON | MK_ALT, DROPEFFECT_NONE, DROPEFFECT_NONE},
    };
    for (const auto& C : Cases) {
        // Effect carries the allowed effects in and the chosen one out, so it has to be filled
        // again before each call.
        uint32_t Effect = C.Allowed;
        EXPECT_EQ(Drop->DragEnter(*Data, C.Keys, Effect), S_OK);
        EXPECT_EQ(Effect, C.Expected) << C.Keys << " " << C.Allowed;
        Effect = C.Allowed;
        EXPECT_EQ(Drop->DragOver(C.Keys, Effect), S_OK);
        EXPECT_EQ(Effect, C.Expected);
    }
    EXPECT_EQ(Drop->DragLeave(), S_OK);

    // A folder never takes itself or its parent's move onto the same place.
    TItems Src = ItemsOf(Dir.Path(), {"src"});
    std::unique_ptr<IDropTarget> Into;
    ASSERT_EQ(Src.Folder->GetUIObjectOf(1, Src.Raw.data(), Into), S_OK);
    std::unique_ptr<QMimeData> Itself(ShMakeFilesData({Dir / "src"}, false));
    uint32_t Effect = All;
    // Ctrl asks for a copy, which rules out the move as the reason: a folder is refused as its own
    // target whatever the effect.
    Into->DragEnter(*Itself, MK_LBUTTON | MK_CONTROL, Effect);
    EXPECT_EQ(Effect, DROPEFFECT_NONE);
    Effect = All;
    // The data names src/a.jpg, which already lies in src, so the plain drop would move it to
    // where it is.
    Into->DragEnter(*Data, MK_LBUTTON, Effect);
    EXPECT_EQ(Effect, DROPEFFECT_NONE);

    // The move comes last because it takes the source away. The three drops leave "a.jpg" as the
    // copy, "a (2).jpg" as the link and "a (3).jpg" as the moved file.
    Effect = All;
    EXPECT_EQ(Drop->Drop(*Data, MK_LBUTTON | MK_CONTROL, Effect), S_OK);
    EXPECT_EQ(Effect, DROPEFFECT_COPY);
    EXPECT_TRUE(fs::exists(Dir / "to/a.jpg"));
    Effect = All;
    EXPECT_EQ(Drop->Drop(*Data, MK_LBUTTON | MK_ALT, Effect), S_OK);
    EXPECT_EQ(Effect, DROPEFFECT_LINK);
    EXPECT_TRUE(fs::is_symlink(Dir / "to/a (2).jpg"));
    Effect = All;
    EXPECT_EQ(Drop->Drop(*Data, MK_LBUTTON, Effect), S_OK);
    EXPECT_EQ(Effect, DROPEFFECT_MOVE);
    EXPECT_FALSE(fs::exists(Dir / "src/a.jpg"));
    EXPECT_EQ(fs::file_size(Dir / "to/a (3).jpg"), 2u);

    // A file is no drop target.
    TItems File = ItemsOf(Dir.Path(), {"to/a.jpg"});
    std::unique_ptr<IDropTarget> None;
    EXPECT_EQ(File.Folder->GetUIObjectOf(1, File.Raw.data(), None), E_NOINTERFACE);
}

// File names are bytes: a name that is not UTF-8 travels through the clipboard unchanged, and
// pasting what was cut moves that very file.
TEST_F(ShContextMenuTest, NamesThatAreNotUtf8SurviveCutAndPaste) {
    // The byte 0xFF cannot occur in UTF-8. A conversion to text would put the replacement
    // character there, whose three bytes make up the second name. That file exists too, so a
    // mangled name would find a real but wrong file, and the sizes 3 and 5 show which one moved.
    const std::string Bad = "bad\xff.jpg";
    const std::string Lookalike = "bad\xEF\xBF\xBD.jpg"; // what a detour through text makes of it
    Dir.MakeFolder("to");
    Dir.MakeFile(Bad, 3);
    Dir.MakeFile(Lookalike, 5);
    TItems Source = ItemsOf(Dir.Path(), {Bad});
    TItems Target = ItemsOf(Dir.Path(), {"to"});
    ASSERT_EQ(Invoke(*MenuOf(Source), ShCmdCut), S_OK);
    bool Cut = false;
    EXPECT_EQ(ShDataFiles(*QApplication::clipboard()->mimeData(), &Cut), std::vector<std::string>{Dir / Bad});
    EXPECT_TRUE(Cut);
    ASSERT_EQ(Invoke(*MenuOf(Target), ShCmdPaste), S_OK);
    EXPECT_EQ(fs::file_size(Dir / ("to/" + Bad)), 3u);
    EXPECT_FALSE(fs::exists(Dir / Bad));
    EXPECT_EQ(fs::file_size(Dir / Lookalike), 5u);
    // The URL keeps the raw byte as %FF, which is how the name gets through unchanged.
    EXPECT_EQ(ShFileUrl(Dir / Bad).toEncoded().toStdString(), "file://" + Dir.Path() + "/bad%FF.jpg");
}

TEST_F(ShContextMenuTest, HostileUriListsNameNoFiles) {
    // These fail for different reasons: a relative path, a foreign host, dot segments both plain
    // and percent-encoded, an encoded zero byte, and schemes other than file.
    const char* Lists[] = {
        "a.jpg\r\n",
        "file:a.jpg\r\n",
        "file://evil.example/etc/passwd\r\n",
        "file:///tmp/../etc/passwd\r\n",
        "file:///tmp/%2E%2E/etc/passwd\r\n",
        "file:///tmp/./a.jpg\r\n",
        "file:///tmp/a%00.jpg\r\n",
        "http://localhost/tmp/a.jpg\r\n",
        "smb://server/share/a.jpg\r\n",
    };
    for (const char* List : Lists) {
        QMimeData Data;
        Data.setData("text/uri-list", List);
        EXPECT_TRUE(ShDataFiles(Data).empty()) << List;
    }
    // Comment lines are skipped, "localhost" counts as this machine, %20 becomes a space, and a
    // line may end with or without the carriage return.
    QMimeData Good;
    Good.setData("text/uri-list", "# a comment\r\nfile://localhost/tmp/a%20b.jpg\r\nfile:///tmp/c.jpg\n");
    EXPECT_EQ(ShDataFiles(Good), (std::vector<std::string>{"/tmp/a b.jpg", "/tmp/c.jpg"}));
}

// An item the trash refuses, a dangling link included, is offered for deleting for good.
TEST_F(ShContextMenuTest, WhatTheTrashRefusesCanBeDeletedForGood) {
    SKIP_UNLESS_ROOT();
    // A mount of its own is a separate file system, so the item's trash is the folder at the top
    // of that volume and not the one in the home folder.
    const TTmpfsMount Volume(Dir.Path());
    if (!Volume.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    // The volume's trash folder is named after the user's number. It is made beforehand and given
    // to another user, which makes the trash refuse the item.
    const std::string Planted = Volume.Path() + "/.Trash-" + std::to_string(::geteuid());
    fs::create_directory(Planted);
    ::chown(Planted.c_str(), OtherUid, OtherGid);
    fs::create_symlink(Volume.Path() + "/nowhere", Volume.Path() + "/dangling");
    std::vector<std::string> Questions;
    ShSetConfirmHook([&](const std::string& Text, const std::string&) {
        Questions.push_back(Text);
        return true;
    });
    TItems Items = ItemsOf(Volume.Path(), {"dangling"});
    EXPECT_EQ(Invoke(*MenuOf(Items), ShCmdDelete), S_OK);
    // symlink_status looks at the link itself. Following it would report a missing file even if
    // the link were still there, since its target does not exist.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Volume.Path() + "/dangling")));
    // The first question offers the trash; the second follows the refusal and offers permanent
    // deletion.
    ASSERT_EQ(Questions.size(), 2u);
    EXPECT_EQ(Questions[1], "'dangling' cannot be moved to the Trash. Do you want to delete it permanently?");
    // The refused folder must not have received anything on the way.
    EXPECT_TRUE(fs::is_empty(Planted));
}

} // namespace
