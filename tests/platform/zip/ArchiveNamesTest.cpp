/*
 * Checks how names are chosen around archives: the path of a new zip, and the fresh folder an
 * archive unpacks into. The first is a table of path strings. The second works in a scratch folder
 * rebuilt for each row, because the answer depends on what already stands beside the archive.
 */
#include "platform/zip/ArchiveNames.h"

#include "ZipTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

using namespace ZipTest;

namespace {

TEST(ArchiveNamesTest, DistributionZipNameFollowsTheChosenFolderAndTheFirstFile) {
    struct TCase {
        const char* Location;
        const char* Chosen;
        const char* First;
        const char* Expected;
    };
    // The location changes only when it equals the chosen folder, has no zip ending, and the first
    // file has both a folder and an extension. Only the last extension goes: my.trip.jpeg gives
    // my.trip.ZIP.
    for (const TCase& C :
         {TCase{"/out", "/out", "/cam/IMG_0042.JPG", "/out/IMG_0042.ZIP"},
          TCase{"/out", "/out", "/cam/my.trip.jpeg", "/out/my.trip.ZIP"},
          TCase{"/out/pack.zip", "/out/pack.zip", "/cam/a.jpg", "/out/pack.zip"},
          TCase{"/out/pack.Zip", "/other", "/cam/a.jpg", "/out/pack.Zip"},
          TCase{"/out/pack", "/out", "/cam/a.jpg", "/out/pack"}, TCase{"/out", "/out", "/cam/README", "/out"},
          TCase{"/out", "/out", "a.jpg", "/out"}, TCase{"/typed", "", "/cam/a.jpg", "/typed"}}) {
        SCOPED_TRACE(C.Location + std::string(" ") + C.First);
        EXPECT_EQ(DistributionZipName(C.Location, C.Chosen, C.First), C.Expected);
    }
}

class UnpackFolderTest : public TScratch {};

TEST_F(UnpackFolderTest, AFreshFolderNamedUpToTheFirstDotIsMadeBesideTheArchive) {
    struct TCase {
        const char* Archive;
        std::vector<std::string> Existing; // files, or folders (ending in "/") holding a file
        const char* Expected;
    };
    // Numbering starts at 2 and only when the plain name is taken, by a file or a folder. For
    // ".zip" the archive itself takes the name.
    for (const TCase& C :
         {TCase{"pics.2024.zip", {}, "pics"}, TCase{"x.ZIP", {}, "x"},
          TCase{"pics.zip", {"pics"}, "pics (2)"}, TCase{"taken.zip", {"taken/", "taken (2)/"}, "taken (3)"},
          TCase{"both.zip", {"both (2)/"}, "both"}, TCase{".hidden.zip", {}, ".hidden"},
          TCase{".zip", {}, ".zip (2)"}}) {
        SCOPED_TRACE(C.Archive);
        fs::remove_all(Outer);
        fs::create_directory(Outer);
        WriteFile(Outer / C.Archive, "PK");
        for (const std::string& Name : C.Existing) {
            const bool Folder = Name.back() == '/';
            if (Folder) fs::create_directory(Outer / Name);
            // The file inside an existing folder lets the emptiness check below catch its reuse.
            WriteFile(Folder ? Outer / Name / "mine.txt" : Outer / Name, "mine");
        }
        const std::string Made = MakeUnpackFolder((Outer / C.Archive).string());
        EXPECT_EQ(Made, (Outer / C.Expected).string());
        EXPECT_TRUE(fs::is_directory(Made) && fs::is_empty(Made));
    }
}

TEST_F(UnpackFolderTest, NoFolderWhereNoneCanBeMade) {
    EXPECT_EQ(MakeUnpackFolder((Outer / "missing" / "a.zip").string()), "");
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
