/*
 * Runs the id-list helpers against real directories, symbolic links and hand-made bytes. A typical
 * test creates a directory under a temporary root, parses its path into an id list and then checks
 * what the helpers derive from that list; the directory has to exist first, because parsing a
 * missing path fails. The helpers hand out raw list pointers, which the tests put into
 * TItemIdListPtr as owner. The remaining tests need no disk and cover the sorted list, positional
 * formatting and system errors.
 */
#include "shell/UNavShConsts.h"
#include "shell/UNavShellUtils.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

TItemIdListPtr UtilsParse(const std::string& Path) {
    // A fatal assertion cannot stand in a function that returns a value, so a failed parse is
    // recorded with its path and the test carries on.
    PItemIDList List = nullptr;
    EXPECT_EQ(NavPathToIdList(Path, List), S_OK) << Path;
    return TItemIdListPtr(List);
}

// Nothing is appended to the bytes, so the caller has to include the two zero bytes that end a
// list. The memory comes from the shell allocator, like that of the lists the helpers return.
TItemIdListPtr UtilsBytes(std::initializer_list<uint8_t> B) {
    auto* P = static_cast<uint8_t*>(SHGetMalloc()->Alloc(B.size()));
    std::copy(B.begin(), B.end(), P);
    return TItemIdListPtr(reinterpret_cast<PItemIDList>(P));
}

struct TUtilsTemp {
    // Dir has to stay ahead of Path, whose initializer reads it. The directory is deleted with its
    // contents when the object goes out of scope.
    QTemporaryDir Dir;
    std::string Path = Dir.path().toStdString();
    std::string operator/(const std::string& Name) const { return Path + "/" + Name; }
};

} // namespace

TEST(NavShellUtils, IdListPrimitiveTable) {
    TUtilsTemp T;
    std::filesystem::create_directories(T / "a/b");
    auto Empty = TItemIdListPtr(ILClone(nullptr));
    auto A = UtilsParse(T / "a");
    auto AB = UtilsParse(T / "a/b");
    auto A2 = UtilsParse(T / "a");
    struct TCase {
        PCItemIDList X, Y;
        int Expected;
    };
    // An empty list against a non-empty one gives -1 in both directions, so for such pairs the
    // sign does not tell an order, only that they differ.
    const TCase Cases[] = {
        {nullptr, nullptr, 0},
        {nullptr, Empty.get(), -1}, // both mean the desktop, yet they are not the same list
        {Empty.get(), nullptr, -1},
        {Empty.get(), Empty.get(), 0},
        {Empty.get(), A.get(), -1},
        {A.get(), Empty.get(), -1},
        {A.get(), A2.get(), 0},
    };
    for (const auto& C : Cases) EXPECT_EQ(NavCompareIdLists(C.X, C.Y), C.Expected);
    // Here the sign does carry an order: a parent sorts before its child, whichever way round they
    // are passed.
    EXPECT_LT(NavCompareIdLists(A.get(), AB.get()), 0);
    EXPECT_GT(NavCompareIdLists(AB.get(), A.get()), 0);
    // A list the namespace does not know never compares equal, not even to itself.
    auto Foreign = UtilsBytes({4, 0, 99, 'x', 0, 0});
    // The first item is four bytes long: its size (4, low byte first), 99 and 'x'. The two zeros
    // after it end the list.
    EXPECT_EQ(NavCompareIdLists(Foreign.get(), Foreign.get()), NavCompareFailed);
    // Size, copy and join.
    EXPECT_EQ(ILGetSize(nullptr), 0u);
    // An empty list is just its two-byte end mark, while a null pointer has size 0. Cloning null
    // gives the former, so the clone is never null here.
    EXPECT_EQ(ILGetSize(Empty.get()), 2u);
    auto Copy = TItemIdListPtr(ILClone(nullptr));
    EXPECT_EQ(ILGetSize(Copy.get()), 2u);
    TShellFolderPtr Parent;
    PItemIDList ParentList = nullptr, Last = nullptr;
    // The split creates two lists that the caller must free, hence the two owners below. The
    // assertion is fatal because Parent is dereferenced afterwards.
    ASSERT_EQ(NavSplitIdList(AB.get(), Parent, ParentList, Last), S_OK);
    TItemIdListPtr OwnParent(ParentList), OwnLast(Last);
    EXPECT_EQ(Parent->Path(), T / "a");
    auto Joined = TItemIdListPtr(ILCombine(ParentList, Last));
    EXPECT_TRUE(ILIsEqualBytes(Joined.get(), AB.get()));
}

TEST(NavShellUtils, IdListArray) {
    TUtilsTemp T;
    std::filesystem::create_directories(T / "a");
    auto A = UtilsParse(T / "a");
    const int N = ILGetCount(A.get());
    TNavIdListArray Array(A.get());
    EXPECT_EQ(Array.Count(), N);
    // The argument counts levels upwards: 1 drops the last item and leaves N - 1. Going further up
    // than the list has items gives null.
    EXPECT_EQ(ILGetCount(Array.GetAncestorIdList(1)), N - 1);
    EXPECT_EQ(Array.GetAncestorIdList(N + 1), nullptr);
    // Items are numbered from 0 to N - 1 and each comes back as a list of its own with one item.
    EXPECT_EQ(ILGetCount(Array.GetItem(N - 1)), 1);
    EXPECT_EQ(Array.GetItem(N), nullptr);
    EXPECT_EQ(Array.GetItem(-1), nullptr);
    auto One = TItemIdListPtr(ILCloneFirst(A.get()));
    TNavIdListArray OneArray(One.get());
    EXPECT_EQ(ILGetSize(OneArray.GetAncestorIdList(1)), 2u); // the empty list
    auto Empty = TItemIdListPtr(ILClone(nullptr));
    TNavIdListArray EmptyArray(Empty.get());
    EXPECT_EQ(EmptyArray.GetAncestorIdList(1), nullptr);
    // Item 0 of an empty list is its bare end mark, two bytes, not null. An ancestor does not
    // exist, since there is nothing above it.
    EXPECT_EQ(ILGetSize(EmptyArray.GetItem(0)), 2u);
    TNavIdListArray NoneArray(nullptr);
    EXPECT_EQ(NoneArray.Count(), 0);
}

TEST(NavShellUtils, PidlListDuplicatesModes) {
    // Each call allocates a new list, so two items named "b" are different pointers with equal
    // bytes.
    auto Item = [](const char* Name) { return ILCreateItem(TShItemKind::File, Name); };
    struct TCase {
        uint8_t Mode;
        bool Raises;
        int CountAfter;
    };
    const TCase Cases[] = {{TNavPidlList::dupIgnore, false, 2},
                           {TNavPidlList::dupAccept, false, 3},
                           {TNavPidlList::dupError, true, 2}};
    for (const auto& C : Cases) {
        TNavPidlList List;
        List.SetItemAllocator(SHGetMalloc());
        List.SetDuplicates(C.Mode);
        List.SetSorted(true);
        EXPECT_EQ(List.Add(Item("b")), 0);
        // In a sorted list Add returns the position taken: "a" goes in at 0 and pushes "b" to 1.
        EXPECT_EQ(List.Add(Item("a")), 0);
        PItemIDList Again = Item("b");
        if (C.Raises) {
            try {
                List.Add(Again);
                ADD_FAILURE() << "no exception";
            } catch (const EListError& E) {
                EXPECT_EQ(E.Message(), SNavDuplicatePidl);
            }
            // The raising Add has not taken the list over, so it still belongs to the test.
            ILFree(Again);
        } else {
            const int Index = List.Add(Again);
            // With dupIgnore this is the position of the "b" already held; with dupAccept the new
            // one goes in at 1 and the old one follows at 2.
            EXPECT_EQ(Index, 1);
            if (C.Mode == TNavPidlList::dupIgnore) ILFree(Again); // not taken
        }
        EXPECT_EQ(List.Count(), C.CountAfter) << int(C.Mode);
        auto Probe = TItemIdListPtr(Item("b"));
        // The probe is a separate allocation, so it can only be found by content.
        EXPECT_EQ(List.IndexOf(Probe.get()), 1);
        auto Missing = TItemIdListPtr(Item("zz"));
        EXPECT_EQ(List.IndexOf(Missing.get()), -1);
    }
}

TEST(NavShellUtils, PidlListByteOrderSortingAndDeletion) {
    TNavPidlList List; // no allocator: lists stay the caller's
    auto A = TItemIdListPtr(ILCreateItem(TShItemKind::File, "ab"));
    auto B = TItemIdListPtr(ILCreateItem(TShItemKind::File, "a"));
    auto C = TItemIdListPtr(ILCreateItem(TShItemKind::Folder, "zz"));
    int Tag = 7;
    List.AddObject(A.get(), &Tag);
    List.Add(B.get());
    List.Add(C.get());
    EXPECT_EQ(List.IndexOf(B.get()), 1); // linear while unsorted
    // Switching sorting on reorders what is already there. The attached object travels with its
    // list, so Tag moves from position 0 to 2.
    List.SetSorted(true);
    // Raw bytes: the first differing byte decides (B's length 4 before 5; then C's kind byte
    // 5 before A's 6).
    EXPECT_EQ(List.IdList(0), B.get());
    EXPECT_EQ(List.IdList(1), C.get());
    EXPECT_EQ(List.IdList(2), A.get());
    EXPECT_EQ(List.Data(2), &Tag);
    EXPECT_LT(TNavPidlList::CompareBytes(B.get(), A.get()), 0);
    List.Delete(0);
    EXPECT_EQ(List.Count(), 2);
    EXPECT_THROW(List.Delete(5), EListError);
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
}

TEST(NavShellUtils, PathListPathRoundTripsAndNames) {
    TUtilsTemp T;
    // Two names of 250 characters make a path well past 500, while each name stays below the usual
    // file system limit of 255 bytes.
    const std::string Long(250, 'x');
    const std::string Path = T / (Long + "/" + Long + "/Ünïcødé 写真");
    std::filesystem::create_directories(Path);
    auto List = UtilsParse(Path);
    EXPECT_EQ(NavIdListToPath(List.get()), Path);
    EXPECT_EQ(NavGetInFolderName(List.get()), "Ünïcødé 写真");
    EXPECT_EQ(NavIdListToPath(nullptr), NavIdListToPath(TItemIdListPtr(ILClone(nullptr)).get()));
    PItemIDList Bad = nullptr;
    EXPECT_TRUE(FAILED(NavPathToIdList(T / "missing", Bad)));
    // An empty string gets no delimiter, as it would otherwise turn into the root directory.
    EXPECT_EQ(NavAddTrailingDelimiter("", '/'), "");
    EXPECT_EQ(NavAddTrailingDelimiter("a", '/'), "a/");
    EXPECT_EQ(NavAddTrailingDelimiter("a/", '/'), "a/");
    EXPECT_EQ(NavGetDisplayName(nullptr, nullptr, dnkNormal), "Desktop");
}

TEST(NavShellUtils, SpecialFolderNumbers) {
    auto Empty = TItemIdListPtr(ILClone(nullptr));
    EXPECT_EQ(NavGetSpecialFolderNumber(Empty.get()), 0);
    PItemIDList Drives = nullptr;
    ASSERT_EQ(NavGetSpecialFolderLocation(CSIDL_DRIVES, Drives), S_OK);
    TItemIdListPtr Own(Drives);
    EXPECT_EQ(NavGetSpecialFolderNumber(Drives), CSIDL_DRIVES);
    TUtilsTemp T;
    // An ordinary directory is no special folder and gives 50 instead of an error.
    EXPECT_EQ(NavGetSpecialFolderNumber(UtilsParse(T.Path).get()), 50);
    EXPECT_EQ(NavGetSpecialFolderPath(CSIDL_SENDTO), "");
}

TEST(NavShellUtils, ResolveLink) {
    TUtilsTemp T;
    std::filesystem::create_directories(T / "target");
    ASSERT_EQ(symlink((T / "target").c_str(), (T / "to-folder").c_str()), 0);
    // The link names a target that does not exist, and the next one points to itself; both must
    // fail rather than hang.
    ASSERT_EQ(symlink("nowhere", (T / "dangling").c_str()), 0);
    ASSERT_EQ(symlink("loop", (T / "loop").c_str()), 0);
    TLinkData Link;
    ASSERT_EQ(NavResolveLink(T / "to-folder", Link, true), S_OK);
    // The target list is taken over before the same Link is passed to further calls.
    TItemIdListPtr Target(Link.TargetIdList);
    EXPECT_TRUE(Link.TargetIsFolder);
    EXPECT_EQ(Link.ValidFields, 63u);
    // The temporary directory may itself lie behind a link, so the expected path is resolved as
    // well.
    EXPECT_EQ(NavIdListToPath(Target.get()), std::filesystem::canonical(T / "target").string());
    EXPECT_TRUE(FAILED(NavResolveLink(T / "dangling", Link, false)));
    EXPECT_TRUE(FAILED(NavResolveLink(T / "loop", Link, false)));
    // An existing path that is not a link is refused with a code of its own.
    EXPECT_EQ(NavResolveLink(T / "target", Link, false), E_INVALIDARG);
}

TEST(NavShellUtils, FormatStrPos) {
    struct TCase {
        const char* Format;
        std::vector<std::string> Strings;
        const char* Expected;
    };
    const TCase Cases[] = {
        {"", {"a"}, ""},
        {"%2 before %1", {"one", "two"}, "two before one"},
        {SNavCannotCreateFolder, {"You have no permission for it.", "New Folder"},
         "Unable to create the folder 'New Folder'\n\nYou have no permission for it."},
        {"100%% %1!s!", {"done"}, "100% done"},
        {"%3", {"a"}, ""}, // names a string that is not there
        {"a%0b", {}, "a"},
    };
    for (const auto& C : Cases) EXPECT_EQ(FormatStrPos(C.Format, C.Strings), C.Expected) << C.Format;
    // Fifty strings are the limit: 51 raise even though the format uses only the first.
    EXPECT_THROW(FormatStrPos("%1", std::vector<std::string>(51, "x")), Exception);
    EXPECT_EQ(FormatStrPos("%1", std::vector<std::string>(50, "x")), "x");
}

TEST(NavShellUtils, SystemErrorsSayWhyInTheProgramsWords) {
    try {
        NavRaiseSystemError(HResultFromErrno(ENOENT));
        FAIL();
    } catch (const EOleSysError& E) {
        EXPECT_EQ(E.Message(), "It does not exist.");
        EXPECT_EQ(E.ErrorCode(), HResultFromErrno(ENOENT));
    }
    // S_FALSE is not zero but still a success code, so the check must let it pass.
    EXPECT_NO_THROW(NavOleCheck(S_FALSE));
}
