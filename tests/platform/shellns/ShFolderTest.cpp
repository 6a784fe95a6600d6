/*
 * Checks the shell folder layer against a real directory tree: paths become item lists, lists are
 * bound to folders, and folders enumerate, compare, rename and describe their items. The helpers
 * chain those steps with non-fatal checks, so a failed call is reported and the test carries on
 * with whatever pointer it got. Raw lists handed back by a call belong to the caller and end up in
 * a TItemIdListPtr or in ILFree. Apart from the desktop test, each test works in its own
 * TShTestFolder; the desktop test instead relies on GTestHome holding no Desktop folder.
 */
#include "ShTestHome.h"

#include "platform/shellns/ShFolder.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace {

// Takes ownership of the raw list in the returned pointer. List starts as null, so a call that
// fails without setting it yields an empty pointer.
TItemIdListPtr Parse(const std::string& Path) {
    PItemIDList List = nullptr;
    EXPECT_EQ(SHParseDisplayName(Path, List), S_OK) << Path;
    return TItemIdListPtr(List);
}

std::string PathOf(PCItemIDList List) {
    std::string Path;
    EXPECT_TRUE(SHGetPathFromIDList(List, Path));
    return Path;
}

// The parsed list is a temporary that lives only until the bind call returns, so the folder must
// not depend on it afterwards.
TShellFolderPtr Bind(const std::string& Path) {
    TShellFolderPtr Folder;
    EXPECT_EQ(SHBindToFolder(Parse(Path).get(), Folder), S_OK) << Path;
    return Folder;
}

// Collects the in-folder names of the items that Flags admit. The result is sorted, so callers
// compare contents and learn nothing about the enumeration order.
std::vector<std::string> Names(IShellFolder& Folder, uint32_t Flags) {
    std::unique_ptr<IEnumIDList> Enum;
    EXPECT_EQ(Folder.EnumObjects(Flags, Enum), S_OK);
    std::vector<std::string> Out;
    PItemIDList Item = nullptr;
    // A failed EnumObjects does not stop the helper, hence the test of Enum before it is used.
    // Every item handed out by Next is freed once its name has been copied.
    while (Enum && Enum->Next(Item) == S_OK) {
        std::string Name;
        Folder.GetDisplayNameOf(Item, SHGDN_INFOLDER, Name);
        Out.push_back(Name);
        ILFree(Item);
    }
    std::sort(Out.begin(), Out.end());
    return Out;
}

// Parses a name relative to the folder, so the list is the item as that folder knows it, ready for
// its GetAttributesOf, CompareIDs or SetNameOf.
TItemIdListPtr Child(IShellFolder& Folder, const std::string& Name) {
    PItemIDList List = nullptr;
    EXPECT_EQ(Folder.ParseDisplayName(Name, List, nullptr), S_OK) << Name;
    return TItemIdListPtr(List);
}

} // namespace

TEST(ShFolder, PathToListToPathRoundTrips) {
    TShTestFolder T;
    // 255 bytes is the longest single file name common Linux file systems accept. Two such levels
    // push the path past 500 bytes, which would expose any short fixed path buffer.
    const std::string LongName(255, 'L');
    const std::string Deep = T.Path() + "/" + LongName + "/" + LongName + "/Bilder – Ärger 日本";
    std::filesystem::create_directories(Deep);
    std::ofstream(Deep + "/é ñ.jpg") << "x";
    for (const std::string& Path : {T.Path(), Deep, Deep + "/é ñ.jpg", std::string("/")}) {
        auto List = Parse(Path);
        EXPECT_EQ(PathOf(List.get()), Path);
    }
    EXPECT_GT(Deep.size(), 500u);
    // Dots, doubled and trailing separators are folded away.
    EXPECT_EQ(PathOf(Parse(T.Path() + "//./" + LongName + "/../" + LongName + "/").get()), T / LongName);
}

TEST(ShFolder, ParsingFailures) {
    TShTestFolder T;
    PItemIDList List = nullptr;
    // The failing calls must leave List null, since nothing here frees it.
    EXPECT_TRUE(FAILED(SHParseDisplayName(T / "missing", List)));
    EXPECT_EQ(List, nullptr);
    EXPECT_TRUE(FAILED(SHParseDisplayName("", List)));
    EXPECT_TRUE(FAILED(SHParseDisplayName("relative/path", List)));
    // Going above the root is an error here, although the kernel itself resolves "/.." to "/".
    EXPECT_TRUE(FAILED(SHParseDisplayName("/..", List)));
}

TEST(ShFolder, DesktopAndComputer) {
    std::string Path;
    // A null list stands for the desktop, so it has a path even though it holds no items.
    EXPECT_TRUE(SHGetPathFromIDList(nullptr, Path));
    EXPECT_EQ(Path, GTestHome); // no Desktop folder: the home folder stands in
    auto Desktop = ShDesktopFolder();
    const auto Top = Names(*Desktop, SHCONTF_FOLDERS);
    // Computer comes first only because Names sorts; the folder itself hands out Home before
    // Computer.
    EXPECT_EQ(Top, (std::vector<std::string>{"Computer", "Home"}));
    PItemIDList Computer = nullptr;
    ASSERT_EQ(Desktop->ParseDisplayName("computer:///", Computer, nullptr), S_OK);
    // Takes over the raw list so that it is released even when a later ASSERT leaves the test
    // early.
    TItemIdListPtr Own(Computer);
    EXPECT_FALSE(SHGetPathFromIDList(Computer, Path));
    TShellFolderPtr ComputerFolder;
    ASSERT_EQ(Desktop->BindToObject(Computer, ComputerFolder), S_OK);
    const auto Volumes = Names(*ComputerFolder, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
    // Only the root volume is looked for, because the other volumes depend on the machine running
    // the test.
    EXPECT_NE(std::find(Volumes.begin(), Volumes.end(), "File System"), Volumes.end());
    // Attributes goes in as the set being asked about and comes out holding those that apply.
    // Computer loses SFGAO_FILESYSTEM because it has no path of its own, yet it stays an ancestor
    // of file system items.
    uint32_t Attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR;
    PCItemIDList Lists[] = {Computer};
    ASSERT_EQ(Desktop->GetAttributesOf(1, Lists, Attributes), S_OK);
    EXPECT_EQ(Attributes, SFGAO_FOLDER | SFGAO_FILESYSANCESTOR);
}

TEST(ShFolder, AttributesOfFilesFoldersLinksAndHiddenItems) {
    TShTestFolder T;
    T.MakeFile("plain.txt");
    T.MakeFile(".hidden");
    T.MakeFolder("empty");
    T.MakeFolder("parent/child");
    // A relative link target is resolved from the folder that holds the link, so "parent" means
    // the sibling folder.
    ASSERT_EQ(symlink("parent", (T / "link").c_str()), 0);
    ASSERT_EQ(symlink("plain.txt", (T / "filelink").c_str()), 0);
    auto Folder = Bind(T.Path());
    // The comparison below is exact, so bits that no case expects matter too: SFGAO_READONLY is
    // asked for and must be cleared for these writable items.
    const uint32_t Mask = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER |
                          SFGAO_LINK | SFGAO_HIDDEN | SFGAO_STREAM | SFGAO_CANRENAME | SFGAO_READONLY;
    const uint32_t FsFile = SFGAO_FILESYSTEM | SFGAO_STREAM | SFGAO_CANRENAME;
    const uint32_t FsFolder = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_CANRENAME;
    struct TCase {
        const char* Name;
        uint32_t Expected;
    };
    const TCase Cases[] = {
        {"plain.txt", FsFile},
        {".hidden", FsFile | SFGAO_HIDDEN},
        {"empty", FsFolder},
        {"parent", FsFolder | SFGAO_HASSUBFOLDER},
        {"link", SFGAO_FILESYSTEM | SFGAO_LINK | SFGAO_STREAM | SFGAO_CANRENAME}, // never a folder
        {"filelink", SFGAO_FILESYSTEM | SFGAO_LINK | SFGAO_STREAM | SFGAO_CANRENAME},
    };
    for (const auto& C : Cases) {
        auto Item = Child(*Folder, C.Name);
        PCItemIDList Lists[] = {Item.get()};
        // The mask is set again for each case because the call overwrites it with the answer.
        uint32_t Attributes = Mask;
        ASSERT_EQ(Folder->GetAttributesOf(1, Lists, Attributes), S_OK) << C.Name;
        EXPECT_EQ(Attributes, C.Expected) << C.Name;
    }
    // Two items share only the attributes both have.
    auto A = Child(*Folder, "plain.txt"), B = Child(*Folder, "empty");
    // The file offers FILESYSTEM, STREAM and CANRENAME, the folder FOLDER, FILESYSTEM,
    // FILESYSANCESTOR and CANRENAME. Their intersection is FILESYSTEM and CANRENAME.
    PCItemIDList Both[] = {A.get(), B.get()};
    uint32_t Shared = Mask;
    ASSERT_EQ(Folder->GetAttributesOf(2, Both, Shared), S_OK);
    EXPECT_EQ(Shared, SFGAO_FILESYSTEM | SFGAO_CANRENAME);
}

TEST(ShFolder, SubFolderTestCountsOnlyRealSubFolders) {
    TShTestFolder T;
    T.MakeFolder("files");
    // Many plain files and one link to a folder must still give "no subfolder", so neither the
    // number of entries nor a link's target may decide the answer.
    for (int I = 0; I < 50; ++I) T.MakeFile("files/f" + std::to_string(I));
    T.MakeFolder("target");
    ASSERT_EQ(symlink("../target", (T / "files/link").c_str()), 0);
    // The inner folder's name starts with a dot, and it counts as a subfolder all the same.
    T.MakeFolder("hidden/.inner");
    // The subfolder is created and removed again, so the answer has to reflect the present
    // contents.
    T.MakeFolder("emptied/gone");
    std::filesystem::remove(T / "emptied/gone");
    // A folder that cannot be read has none to show (root reads every folder).
    T.MakeFolder("locked/inner");
    // Mode 0300 keeps write and search permission but drops read, so the folder can be entered but
    // not listed. Root bypasses the mode, which is why the expected value depends on geteuid.
    ASSERT_EQ(chmod((T / "locked").c_str(), 0300), 0);
    auto Folder = Bind(T.Path());
    const std::pair<const char*, bool> Cases[] = {
        {"files", false}, {"hidden", true}, {"emptied", false}, {"target", false}, {"locked", geteuid() == 0}};
    for (const auto& [Name, HasSub] : Cases) {
        auto Item = Child(*Folder, Name);
        PCItemIDList Lists[] = {Item.get()};
        uint32_t Attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
        ASSERT_EQ(Folder->GetAttributesOf(1, Lists, Attributes), S_OK) << Name;
        EXPECT_EQ((Attributes & SFGAO_HASSUBFOLDER) != 0, HasSub) << Name;
    }
    // Read permission has to return before T is destroyed, because remove_all must list the folder
    // to delete what is inside it.
    chmod((T / "locked").c_str(), 0700);
}

TEST(ShFolder, ListedKindAnswersUntilAValidationLooksAtTheFile) {
    TShTestFolder T;
    T.MakeFile("gone.txt");
    T.MakeFile("became");
    auto Folder = Bind(T.Path());
    // Both items are parsed while the names are still plain files, so the lists record the kind
    // "file". The disk is then changed underneath them.
    auto Gone = Child(*Folder, "gone.txt"), Became = Child(*Folder, "became");
    std::filesystem::remove(T / "gone.txt");
    std::filesystem::remove(T / "became");
    T.MakeFolder("became");
    const uint32_t Kind = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_LINK | SFGAO_STREAM;
    PCItemIDList GoneList[] = {Gone.get()}, BecameList[] = {Became.get()};
    uint32_t Attributes = Kind;
    // Without SFGAO_VALIDATE the kind recorded in the list answers, so the call succeeds for a
    // file that no longer exists.
    ASSERT_EQ(Folder->GetAttributesOf(1, GoneList, Attributes), S_OK);
    EXPECT_EQ(Attributes, SFGAO_FILESYSTEM | SFGAO_STREAM);
    Attributes = Kind | SFGAO_VALIDATE;
    EXPECT_TRUE(FAILED(Folder->GetAttributesOf(1, GoneList, Attributes)));
    // The mask is rebuilt because the previous call may have changed it.
    Attributes = Kind | SFGAO_VALIDATE;
    ASSERT_EQ(Folder->GetAttributesOf(1, BecameList, Attributes), S_OK);
    // Validation finds the folder that took the file's place. Masking with Kind keeps the
    // SFGAO_VALIDATE bit out of the comparison.
    EXPECT_EQ(Attributes & Kind, SFGAO_FOLDER | SFGAO_FILESYSTEM);
}

TEST(ShFolder, EnumerationFlagsAndLinks) {
    TShTestFolder T;
    T.MakeFile("a.txt");
    T.MakeFile(".dot");
    T.MakeFolder("sub");
    // A link to "." makes the folder contain itself, so code that followed links while walking
    // would never finish. It is listed as a non-folder.
    ASSERT_EQ(symlink(".", (T / "loop").c_str()), 0);
    auto Folder = Bind(T.Path());
    EXPECT_EQ(Names(*Folder, SHCONTF_FOLDERS), (std::vector<std::string>{"sub"}));
    EXPECT_EQ(Names(*Folder, SHCONTF_NONFOLDERS), (std::vector<std::string>{"a.txt", "loop"}));
    EXPECT_EQ(Names(*Folder, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN),
              (std::vector<std::string>{".dot", "a.txt", "loop", "sub"}));
    // A path through a link still parses and binds.
    auto Through = Bind(T.Path() + "/loop/sub");
    // The path keeps the link's name as given; resolving it would turn "/loop/sub" into "/sub".
    EXPECT_EQ(Through->Path(), T.Path() + "/loop/sub");
    TShellFolderPtr NotAFolder;
    EXPECT_TRUE(FAILED(Folder->BindToObject(Child(*Folder, "a.txt").get(), NotAFolder)));
    EXPECT_EQ(NotAFolder, nullptr);
}

TEST(ShFolder, CompareOrdersFoldersFirstIgnoringCaseButNeverEqualsDistinctItems) {
    TShTestFolder T;
    T.MakeFile("b.txt", 10);
    T.MakeFile("B.TXT", 5);
    T.MakeFile("a.txt", 20);
    T.MakeFolder("z");
    auto Folder = Bind(T.Path());
    // The order travels in the low 16 bits of a successful HRESULT. ShortFromResult reads them as
    // a signed number, so a negative order is not mistaken for a failure.
    auto Cmp = [&](const char* X, const char* Y, int Column = SHCOL_NAME) {
        const HRESULT Hr = Folder->CompareIDs(Column, Child(*Folder, X).get(), Child(*Folder, Y).get());
        EXPECT_TRUE(SUCCEEDED(Hr));
        return ShortFromResult(Hr);
    };
    EXPECT_LT(Cmp("z", "a.txt"), 0);
    EXPECT_LT(Cmp("a.txt", "b.txt"), 0);
    // Ignoring case makes these names tie, so a further rule has to separate them, or two
    // different files would pass for the same item. The next check demands that swapping the
    // arguments exactly flips the sign.
    EXPECT_NE(Cmp("b.txt", "B.TXT"), 0);
    EXPECT_EQ(Cmp("b.txt", "B.TXT"), -Cmp("B.TXT", "b.txt"));
    EXPECT_EQ(Cmp("a.txt", "a.txt"), 0);
    // By size the order is 5 before 10, and then 20 after 10, which is the reverse of the name
    // order of "a.txt" and "b.txt".
    EXPECT_LT(Cmp("B.TXT", "b.txt", SHCOL_SIZE), 0);
    EXPECT_GT(Cmp("a.txt", "b.txt", SHCOL_SIZE), 0);
    // Absolute lists through the desktop: a parent before its child.
    auto Desktop = ShDesktopFolder();
    EXPECT_LT(ShortFromResult(Desktop->CompareIDs(0, Parse(T.Path()).get(), Parse(T / "z").get())), 0);
    // Lists that are not items of the folder fail instead of comparing equal.
    TItemIdListPtr Computer(ILCreateItem(TShItemKind::Computer, {}));
    EXPECT_TRUE(FAILED(Folder->CompareIDs(0, Computer.get(), Child(*Folder, "z").get())));
    // Column 9 lies outside the table of columns and fails even when an item is compared with
    // itself.
    EXPECT_TRUE(FAILED(Folder->CompareIDs(9, Child(*Folder, "z").get(), Child(*Folder, "z").get())));
}

TEST(ShFolder, RenameNeverReplacesAndRefusesBadNames) {
    TShTestFolder T;
    T.MakeFile("one.txt", 1);
    T.MakeFile("two.txt", 2);
    auto Folder = Bind(T.Path());
    auto One = Child(*Folder, "one.txt");
    PItemIDList NewList = nullptr;
    // A plain POSIX rename would silently replace the target. The sizes 1 and 2 tell the files
    // apart, so finding 2 bytes in "two.txt" afterwards shows that it survived.
    EXPECT_EQ(Folder->SetNameOf(One.get(), "two.txt", 0, &NewList), HResultFromErrno(EEXIST));
    EXPECT_EQ(NewList, nullptr);
    EXPECT_EQ(std::filesystem::file_size(T / "two.txt"), 2u);
    for (const char* Bad : {"", ".", "..", "a/b", "/"})
        EXPECT_EQ(Folder->SetNameOf(One.get(), Bad, 0, nullptr), E_INVALIDARG) << Bad;
    // The refused attempts left "one.txt" in place, so the same item can still be renamed. The new
    // item comes back through NewList and is the caller's to free.
    ASSERT_EQ(Folder->SetNameOf(One.get(), "three ü.txt", 0, &NewList), S_OK);
    TItemIdListPtr Own(NewList);
    std::string Name;
    Folder->GetDisplayNameOf(NewList, SHGDN_INFOLDER | SHGDN_FOREDITING, Name);
    EXPECT_EQ(Name, "three ü.txt");
    EXPECT_TRUE(std::filesystem::exists(T / "three ü.txt"));
    EXPECT_FALSE(std::filesystem::exists(T / "one.txt"));
}

TEST(ShFolder, DisplayNamesAndDetails) {
    TShTestFolder T;
    T.MakeFile("pic.png", 1536000);
    T.MakeFolder("sub");
    auto Folder = Bind(T.Path());
    auto Pic = Child(*Folder, "pic.png");
    std::string Name;
    struct TCase {
        uint32_t Flags;
        std::string Expected;
    };
    const TCase Cases[] = {{SHGDN_NORMAL, "pic.png"},
                           {SHGDN_INFOLDER, "pic.png"},
                           {SHGDN_FORPARSING, T / "pic.png"},
                           {SHGDN_INFOLDER | SHGDN_FOREDITING, "pic.png"}};
    for (const auto& C : Cases) {
        ASSERT_EQ(Folder->GetDisplayNameOf(Pic.get(), C.Flags, Name), S_OK);
        EXPECT_EQ(Name, C.Expected);
    }
    // The size text expected below contains a comma, so the separator is set here instead of being
    // left to the locale.
    FormatSettings.ThousandSeparator = ",";
    TShellDetails Details;
    const char* Headers[] = {"Name", "Size", "Type", "Modified"};
    for (int Column = 0; Column < SHCOL_COUNT; ++Column) {
        // With no item the call returns the column's heading.
        ASSERT_EQ(Folder->GetDetailsOf(nullptr, Column, Details), S_OK);
        EXPECT_EQ(Details.Text, Headers[Column]);
        uint32_t State = 0;
        ASSERT_EQ(Folder->GetDefaultColumnState(Column, State), S_OK);
        EXPECT_EQ(State, SHCOLSTATE_ONBYDEFAULT);
    }
    EXPECT_EQ(Folder->GetDetailsOf(nullptr, SHCOL_COUNT, Details), E_INVALIDARG);
    ASSERT_EQ(Folder->GetDetailsOf(Pic.get(), SHCOL_SIZE, Details), S_OK);
    // 1536000 / 1024 = 1500, shown with the thousands separator and right-aligned.
    EXPECT_EQ(Details.Text, "1,500KB");
    EXPECT_EQ(Details.Fmt, LVCFMT_RIGHT);
    ASSERT_EQ(Folder->GetDetailsOf(Child(*Folder, "sub").get(), SHCOL_SIZE, Details), S_OK);
    EXPECT_EQ(Details.Text, "");
    ASSERT_EQ(Folder->GetDetailsOf(Pic.get(), SHCOL_MODIFIED, Details), S_OK);
    // The text depends on the time of the run and the date format, so only its presence is
    // checked.
    EXPECT_FALSE(Details.Text.empty());
}
