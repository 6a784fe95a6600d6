// File and folder list boxes.
#include "ui/FileCtrl.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(TFileListBox, MaskFiltersWithoutChangingTheCurrentFolder) {
    QTemporaryDir Dir;
    const std::filesystem::path Root = Dir.path().toStdString();
    // The names differ in case, one is hidden, and the folder made below has a name that fits
    // *.jpg, so mask and file type can be told apart.
    for (const char* Name : {"b.JPG", "a.jpg", "c.png", "notes.txt", ".hidden.jpg"})
        std::ofstream(Root / Name) << "x";
    std::filesystem::create_directory(Root / "sub.jpg");
    const auto Cwd = std::filesystem::current_path();

    TFileListBox Files(nullptr);
    Files.SetDirectory(Root.string());
    EXPECT_EQ(std::filesystem::current_path(), Cwd);
    EXPECT_EQ(Files.Items()->Text(), "a.jpg\r\nb.JPG\r\nc.png\r\nnotes.txt\r\n");

    struct TCase {
        const char* Mask;
        const char* Expected;
    };
    // Masks ignore case and a semicolon separates alternatives. \"?.*\" wants exactly one
    // character before the dot, which leaves out notes.txt.
    const TCase Cases[] = {
        {"*.jpg", "a.jpg\r\nb.JPG\r\n"},
        {"*.png;*.TXT", "c.png\r\nnotes.txt\r\n"},
        {"?.*", "a.jpg\r\nb.JPG\r\nc.png\r\n"},
        {"*.gif", ""},
    };
    for (const TCase& C : Cases) {
        Files.SetMask(C.Mask);
        EXPECT_EQ(Files.Items()->Text(), C.Expected) << C.Mask;
    }
    Files.SetMask("*.jpg");
    Files.SetFileType(ftNormal | ftHidden | ftDirectory);
    // Sorted as the framework compares text ("[" after the letters, without regard to case).
    EXPECT_EQ(Files.Items()->Text(), ".hidden.jpg\r\na.jpg\r\nb.JPG\r\n[sub.jpg]\r\n");
    Files.SetFileType(ftNormal);
    // With hidden files and folders off again the list is a.jpg, b.JPG, so index 1 is the second.
    Files.SetItemIndex(1);
    EXPECT_EQ(Files.FileName(), (Root / "b.JPG").string());

    EXPECT_THROW(Files.SetDirectory((Root / "missing").string()), EInOutError);
    // After a failed change the list is empty rather than still showing the previous folder's
    // files.
    EXPECT_EQ(Files.Count(), 0);
    EXPECT_EQ(std::filesystem::current_path(), Cwd);
}

TEST(TDirectoryListBox, ListsTheChainAndSubfolders) {
    QTemporaryDir Dir;
    const std::filesystem::path Root = Dir.path().toStdString();
    std::filesystem::create_directories(Root / "Zeta");
    std::filesystem::create_directories(Root / "alpha");
    std::filesystem::create_directories(Root / ".hidden");
    std::ofstream(Root / "file.txt") << "x";
    TDirectoryListBox Folders(nullptr);
    TFileListBox Files(nullptr);
    // Linked before the folder is set, so that the file list follows the change.
    Folders.SetFileList(&Files);
    Folders.SetDirectory(Root.string());
    // The rows run from \"/\" down to Root, then its visible subfolders. For a Root of /tmp/x that
    // makes 5 rows: Root is row 2 (N - 3), alpha row 3 and Zeta row 4. The depth of the temporary
    // folder varies, so rows are counted from the end.
    const int N = Folders.Count();
    ASSERT_GE(N, 3);
    EXPECT_EQ(Folders.Items()->Get(0), "/");
    EXPECT_EQ(Folders.Items()->Get(N - 2), "alpha");
    EXPECT_EQ(Folders.Items()->Get(N - 1), "Zeta");
    EXPECT_EQ(Folders.GetItemPath(N - 1), (Root / "Zeta").string());
    EXPECT_EQ(Folders.GetItemPath(N - 3), Root.string());
    EXPECT_EQ(Folders.GetItemPath(0), "/");
    EXPECT_EQ(Folders.ItemIndex(), N - 3);
    EXPECT_EQ(Files.Directory(), Root.string());
    EXPECT_EQ(Files.Items()->Text(), "file.txt\r\n");
}
