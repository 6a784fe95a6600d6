// The distribution list's rules without a window: which files the list takes and with which
// picture, how the location splits into folder and base name, and Rename's sequence numbers.
#include "app/FileKinds.h"
#include "collections/DistributionRules.h"

#include <gtest/gtest.h>

#include <string>

namespace DistributionRulesTest {

// Table-driven checks of functions that turn literal paths into an image index or a target path;
// the tests create none of the files they name. The first test looks up kinds in one shared
// TFileKinds, filled before the loop. The others pass an operation letter, 'R', 'C' or 'M', which
// decides how the location is read.
TEST(DistributionRules, TheListTakesFilesByKind) {
    TFileKinds Kinds;
    Kinds.FillExtTables();
    const struct {
        const char* Path;
        bool Converting;
        // The expected picture, or -1 where the list does not take the file.
        int Image;
    } Cases[] = {
        {"/a/x.jpg", false, DistributeImagePicture},
        {"/a/x.JPG", true, DistributeImagePicture},
        {"/a/song.mp3", false, DistributeImageMedia},
        {"/a/clip.mp4", false, DistributeImageMedia},
        {"/a/song.flac", false, DistributeImageMedia},
        {"/a/notes.txt", false, DistributeImageText},
        {"/a/data.xyz", false, DistributeImageOther},
        {"/a/Pack.zip", false, DistributeImageOther},
        {"/a/README", false, -1},            // no extension
        {"/a.d/README", false, -1},          // a dot in the folder is no extension
        {"/a/notes.txt", true, -1},          // Convert takes pictures only
        {"/a/song.mp3", true, -1},
    };
    for (const auto& C : Cases) {
        // Some paths occur in two rows, so the trace also tells which mode failed.
        SCOPED_TRACE(std::string(C.Path) + (C.Converting ? " converting" : ""));
        EXPECT_EQ(DistributionImage(Kinds, C.Path, C.Converting), C.Image);
    }
}

// The width comes from Count, not from the number itself: Index 6 gives 07 of 12, 7 of 9 and 007
// of 100. The source's extension is kept with its case, and from the first dot in archive.tar.gz.
TEST(DistributionRules, RenameNumbersArePaddedToTheDigitsOfTheCount) {
    const struct {
        const char* Location;
        // Zero-based: the number written is Index + 1.
        size_t Index;
        size_t Count;
        const char* Source;
        const char* Target;
    } Cases[] = {
        {"/Trip/Holiday*", 6, 12, "/Cam/IMG_0042.JPG", "/Trip/Holiday07.JPG"},
        {"/Trip/Holiday*", 6, 9, "/Cam/IMG_0042.JPG", "/Trip/Holiday7.JPG"},
        {"/Trip/Holiday*", 6, 100, "/Cam/IMG_0042.JPG", "/Trip/Holiday007.JPG"},
        {"/Trip/Holiday*", 99, 100, "/Cam/a.jpg", "/Trip/Holiday100.jpg"},
        {"/Out/Pic", 9, 10, "/Cam/a.png", "/Out/Pic10.png"},
        {"/Out/Pic", 0, 10, "/Cam/a.png", "/Out/Pic01.png"},
        {"/Out/Pic", 0, 3, "/Cam/archive.tar.gz", "/Out/Pic1.tar.gz"},
        {"/Out/Pic", 1, 3, "/Cam/README", "/Out/Pic2"},
        {"/Out/", 2, 3, "/Cam/a.jpg", "/Out/3.jpg"},  // no base name: the number alone
        {"/Out/A*B*", 0, 1, "/Cam/a.jpg", "/Out/AB*1.jpg"},  // only the first "*" goes
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Target);
        // The location goes through DistributeLocation first, so each row checks both steps
        // together.
        EXPECT_EQ(DistributeTarget('R', DistributeLocation('R', C.Location), C.Index, C.Count, C.Source), C.Target);
    }
}

TEST(DistributionRules, CopyAndMoveKeepTheNameInTheLocationFolder) {
    for (const char* L : {"/Out", "/Out/"}) {
        SCOPED_TRACE(L);
        for (char Op : {'C', 'M'}) {
            // Index 4 and Count 9 must leave no trace in the name.
            EXPECT_EQ(DistributeTarget(Op, DistributeLocation(Op, L), 4, 9, "/Cam/a b.tar.gz"), "/Out/a b.tar.gz");
            EXPECT_EQ(DistributeFolder(Op, L), "/Out");
        }
    }
    // For 'R' the part after the last slash is the base name, so the same call drops it.
    EXPECT_EQ(DistributeFolder('R', "/Out/Pic"), "/Out");
    EXPECT_EQ(DistributeFolder('R', "/Out/"), "/Out");
    // Directly under the root the slash itself stays, not an empty folder.
    EXPECT_EQ(DistributeFolder('R', "/Pic"), "/");
}

}  // namespace DistributionRulesTest
