/*
 * Checks how CSIDL numbers map to folders below the test home, as paths and as item lists, and
 * what happens for unsupported numbers and missing folders. Both tests change GTestHome, which the
 * whole run shares, so the Desktop folder made in the second one has to be gone again at its end.
 */
#include "ShTestHome.h"

#include "platform/shellns/ShFolder.h"
#include "platform/shellns/ShSpecialFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ShSpecialFolders, TableOfNumbersAndTheFailureForTheRest) {
    // The folders are created first because a special folder that does not exist on disk is a
    // failure, as the second test shows.
    for (const char* Sub : {"Pictures", "Documents", "Music", "Videos", ".config", ".local/share", ".cache"})
        std::filesystem::create_directories(GTestHome + "/" + Sub);
    struct TCase {
        int Folder;
        std::string Path;
    };
    // The desktop entries expect the home folder itself, which holds only while there is no
    // Desktop folder. In the last row 0x8000 has none of the low 7 bits set, so it changes
    // nothing.
    const TCase Cases[] = {
        {CSIDL_DESKTOP, GTestHome},
        {CSIDL_DESKTOPDIRECTORY, GTestHome},
        {CSIDL_PROFILE, GTestHome},
        {CSIDL_PERSONAL, GTestHome + "/Documents"},
        {CSIDL_MYPICTURES, GTestHome + "/Pictures"},
        {CSIDL_MYMUSIC, GTestHome + "/Music"},
        {CSIDL_MYVIDEO, GTestHome + "/Videos"},
        {CSIDL_APPDATA, GTestHome + "/.config"},
        {CSIDL_LOCAL_APPDATA, GTestHome + "/.local/share"},
        {CSIDL_INTERNET_CACHE, GTestHome + "/.cache"},
        {CSIDL_MYPICTURES | 0x8000, GTestHome + "/Pictures"}, // only the low 7 bits count
    };
    for (const auto& C : Cases) {
        std::string Path;
        EXPECT_TRUE(SHGetSpecialFolderPath(C.Folder, Path)) << C.Folder;
        EXPECT_EQ(Path, C.Path) << C.Folder;
    }
    // The desktop is the empty list, Computer one item without a path.
    PItemIDList List = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(CSIDL_DESKTOP, List), S_OK);
    EXPECT_EQ(ILGetSize(List), 2u);
    ILFree(List);
    ASSERT_EQ(SHGetSpecialFolderLocation(CSIDL_DRIVES, List), S_OK);
    EXPECT_EQ(ILGetCount(List), 1);
    std::string Path;
    EXPECT_FALSE(SHGetPathFromIDList(List, Path));
    ILFree(List);
    // Numbers without a Linux counterpart (Send To, Control Panel, Windows, Program Files...).
    for (int Folder : {CSIDL_SENDTO, 3, 4, 10, 36, 38, 50, 127}) {
        // List still holds the pointer freed above on the first pass, so finding null proves that
        // the failing call clears its output. Path is likewise emptied.
        EXPECT_EQ(SHGetSpecialFolderLocation(Folder, List), E_INVALIDARG) << Folder;
        EXPECT_EQ(List, nullptr);
        EXPECT_FALSE(SHGetSpecialFolderPath(Folder, Path));
        EXPECT_EQ(Path, "");
    }
}

TEST(ShSpecialFolders, MissingFolderFailsAndDesktopFolderIsUsedWhenPresent) {
    std::filesystem::remove_all(GTestHome + "/Pictures");
    PItemIDList List = nullptr;
    EXPECT_TRUE(FAILED(SHGetSpecialFolderLocation(CSIDL_MYPICTURES, List)));
    EXPECT_EQ(List, nullptr);
    std::filesystem::create_directories(GTestHome + "/Desktop");
    EXPECT_EQ(ShDesktopDirectory(), GTestHome + "/Desktop");
    std::ofstream(GTestHome + "/Desktop/note.txt") << "x";
    std::string Path;
    ASSERT_TRUE(SHGetSpecialFolderPath(CSIDL_DESKTOP, Path));
    EXPECT_EQ(Path, GTestHome + "/Desktop");
    // The desktop shows the desktop folder's items after Home and Computer.
    std::unique_ptr<IEnumIDList> Enum;
    ASSERT_EQ(ShDesktopFolder()->EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, Enum), S_OK);
    std::vector<std::string> Paths;
    PItemIDList Item = nullptr;
    // The names are kept in the order of enumeration, unsorted, because that order is what the
    // test checks.
    while (Enum->Next(Item) == S_OK) {
        std::string Name;
        ShDesktopFolder()->GetDisplayNameOf(Item, SHGDN_NORMAL, Name);
        Paths.push_back(Name);
        if (Name == "note.txt") {
            ASSERT_TRUE(SHGetPathFromIDList(Item, Path));
            EXPECT_EQ(Path, GTestHome + "/Desktop/note.txt");
        }
        ILFree(Item);
    }
    EXPECT_EQ(Paths, (std::vector<std::string>{"Home", "Computer", "note.txt"}));
    // Leaving the folder behind would change the desktop path and listing that other tests expect.
    std::filesystem::remove_all(GTestHome + "/Desktop");
}
