/*
 * Checks the texts and icons shown for shell items, using real files and folders. The detail texts
 * are asked for by path and attribute flags, either together or one at a time. Icons go through an
 * index: a path is parsed to an ID list, the list gives an index, and the index gives the icon.
 * The last test runs in child processes, because a plug-in once loaded would spoil the check.
 */
#include "ShTestHome.h"

#include "../../support/LibraryLoaded.h"

#include "platform/shellns/ShFileInfo.h"
#include "platform/shellns/ShFolder.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <QPixmap>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

TEST(ShFileInfo, SizeTextRoundsUpToKilobytes) {
    // The separator is a global setting, so it is fixed here to make "1,500KB" hold under any
    // locale.
    FormatSettings.ThousandSeparator = ",";
    struct TCase {
        int64_t Bytes;
        const char* Text;
    };
    // A started kilobyte counts as a whole one: 1025 bytes give 2KB, while 1024 stay at 1KB.
    // 1536000 / 1024 is exactly 1500.
    const TCase Cases[] = {{0, "0KB"}, {1, "1KB"}, {1024, "1KB"}, {1025, "2KB"}, {1536000, "1,500KB"}};
    for (const auto& C : Cases) EXPECT_EQ(ShSizeText(C.Bytes), C.Text) << C.Bytes;
}

TEST(ShFileInfo, DetailTexts) {
    TShTestFolder T;
    T.MakeFile("a.png", 1);
    T.MakeFolder("sub");
    const auto File = ShDetailTexts(T / "a.png", SFGAO_FILESYSTEM, false);
    EXPECT_EQ(File.Size, "1KB");
    EXPECT_FALSE(File.Modified.empty());
    EXPECT_FALSE(File.Type.empty());
    const auto Folder = ShDetailTexts(T / "sub", SFGAO_FILESYSTEM | SFGAO_FOLDER, false);
    EXPECT_EQ(Folder.Size, "");
    EXPECT_FALSE(Folder.Modified.empty());
    // The last argument marks a volume root, which shows neither size nor date although it is a
    // real folder.
    const auto Root = ShDetailTexts("/", SFGAO_FILESYSTEM | SFGAO_FOLDER, true);
    EXPECT_EQ(Root.Size, "");
    EXPECT_EQ(Root.Modified, "");
    const auto Virtual = ShDetailTexts("", SFGAO_FOLDER, false);
    EXPECT_EQ(Virtual.Type, "System Folder");
    // A short path is an ordinary file: only a volume root hides its texts.
    const std::filesystem::path Saved = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is put back straight after the one
    // call that needs the relative path.
    std::filesystem::current_path(T / "");
    T.MakeFile("a.b", 1);
    const auto Short = ShDetailTexts("a.b", SFGAO_FILESYSTEM, false);
    std::filesystem::current_path(Saved);
    EXPECT_EQ(Short.Size, "1KB");
    EXPECT_FALSE(Short.Modified.empty());
    // A file that does not exist gives empty texts instead of a zero size or a made-up date.
    const auto Missing = ShDetailTexts(T / "missing.txt", SFGAO_FILESYSTEM, false);
    EXPECT_EQ(Missing.Size, "");
    EXPECT_EQ(Missing.Modified, "");
}

TEST(ShFileInfo, EachDetailTextAloneIsTheSameAsAmongAll) {
    TShTestFolder T;
    T.MakeFile("a.png", 1);
    T.MakeFolder("sub");
    const std::pair<std::string, uint32_t> Items[] = {{T / "a.png", SFGAO_FILESYSTEM},
                                                      {T / "sub", SFGAO_FILESYSTEM | SFGAO_FOLDER},
                                                      {"", SFGAO_FOLDER}};
    for (const auto& [Path, Attributes] : Items) {
        const auto All = ShDetailTexts(Path, Attributes, false);
        const auto Size = ShDetailTexts(Path, Attributes, false, SHDT_SIZE);
        const auto Type = ShDetailTexts(Path, Attributes, false, SHDT_TYPE);
        const auto Modified = ShDetailTexts(Path, Attributes, false, SHDT_MODIFIED);
        EXPECT_EQ(Size.Size, All.Size) << Path;
        EXPECT_EQ(Type.Type, All.Type) << Path;
        EXPECT_EQ(Modified.Modified, All.Modified) << Path;
        // Joins the six texts that were not asked for; the result is empty only if each of them
        // is.
        EXPECT_EQ(Size.Type + Size.Modified + Type.Size + Type.Modified + Modified.Size + Modified.Type, "") << Path;
    }
}

TEST(ShFileInfo, IconIndicesAreStablePerKind) {
    TShTestFolder T;
    T.MakeFile("a.png");
    T.MakeFile("b.png");
    T.MakeFolder("sub");
    // Parses the path and frees the list again, since only the number is needed for the
    // comparisons.
    auto Index = [&](const std::string& Path, uint32_t Flags = SHGFI_SMALLICON) {
        PItemIDList List = nullptr;
        EXPECT_EQ(SHParseDisplayName(Path, List), S_OK);
        const int Result = SHGetIconIndex(List, Flags);
        ILFree(List);
        return Result;
    };
    // Two files of one kind share an index, while a folder, and the same folder shown open, each
    // have another.
    EXPECT_EQ(Index(T / "a.png"), Index(T / "b.png"));
    EXPECT_NE(Index(T / "sub"), Index(T / "a.png"));
    EXPECT_NE(Index(T / "sub", SHGFI_SMALLICON | SHGFI_OPENICON), Index(T / "sub"));
    EXPECT_NE(SHGetIconIndex(nullptr, 0), Index(T / "sub"));
    // Valid indices lie below the count, so the count itself is the first one without an icon.
    EXPECT_LT(Index(T / "sub"), ShIconCount());
    EXPECT_TRUE(ShIconOf(ShIconCount()).isNull());
    EXPECT_TRUE(ShOverlayIcon(3).isNull());
}

// Without an icon theme the style's file and folder icons stand in, in the sizes the image lists
// draw, also when their images were read ahead on another thread (as the start does); making them
// opens no image-format plug-in (checked in a process of its own, where no image was read before).
TEST(ShFileInfo, TheStandInIconsOpenNoImagePlugin) {
    // In this style the child starts the program afresh instead of continuing a fork, so it does
    // not inherit libraries that earlier tests loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each way gets its own child, so images read ahead in one run cannot help the other.
    for (const bool ReadAhead : {false, true})
        EXPECT_EXIT(
            {
                bool Whole = !LibraryLoaded("/imageformats/");
                if (ReadAhead) std::thread(ShReadStyleImages).join();
                {
                    TShTestFolder T;
                    T.MakeFile("a.unknown-kind");
                    T.MakeFolder("sub");
                    for (const std::string& Name : {"a.unknown-kind", "sub"}) {
                        PItemIDList List = nullptr;
                        Whole = Whole && SHParseDisplayName(T / Name, List) == S_OK;
                        const QIcon Icon = ShIconOf(SHGetIconIndex(List, SHGFI_SMALLICON));
                        ILFree(List);
                        // Qt may return a smaller pixmap than asked for, so both the drawn size
                        // and the listed sizes are checked.
                        for (const int Size : {16, 32})
                            Whole = Whole && Icon.pixmap(Size).size() == QSize(Size, Size) &&
                                    Icon.availableSizes().contains(QSize(Size, Size));
                    }
                }
                Whole = Whole && !LibraryLoaded("/imageformats/");
                // This run of the program made a home folder of its own, which its main would remove.
                std::filesystem::remove_all(GTestHome);
                std::exit(Whole ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << (ReadAhead ? "read ahead" : "read on demand");
}
