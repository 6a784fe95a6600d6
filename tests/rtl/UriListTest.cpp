/*
 * Checks how paths become URI lists and copied-files markers and how both are read back. Text from
 * elsewhere is held to strict rules: an entry that does not plainly name a local file yields no
 * path.
 */
#include "rtl/UriList.h"

#include <gtest/gtest.h>

TEST(UriListTest, PathsTravelAsTheirBytes) {
    // The bytes are escaped one by one with no regard to encoding: \xff is not valid UTF-8 yet
    // travels as %FF. The newline must become %0A, or it would split the entry in two.
    const std::vector<std::string> Paths{"/pics/bad\xff.jpg", "/pics/a b%c#d?.jpg", "/pics/caf\xC3\xA9\n.jpg"};
    const std::string List = MakeUriList(Paths);
    EXPECT_EQ(List, "file:///pics/bad%FF.jpg\r\nfile:///pics/a%20b%25c%23d%3F.jpg\r\nfile:///pics/caf%C3%A9%0A.jpg\r\n");
    EXPECT_EQ(ParseUriList(List), Paths);
    bool Cut = false;
    std::vector<std::string> Marked;
    EXPECT_TRUE(ParseCopiedFilesMarker(MakeCopiedFilesMarker(Paths, true), Marked, Cut));
    EXPECT_EQ(Marked, Paths);
    EXPECT_TRUE(Cut);
    EXPECT_TRUE(ParseCopiedFilesMarker("copy\nfile:///a.jpg", Marked, Cut));
    EXPECT_FALSE(Cut);
    EXPECT_FALSE(ParseCopiedFilesMarker("move\nfile:///a.jpg", Marked, Cut));
    // A refused marker also clears the list, which still held /a.jpg from the call before.
    EXPECT_TRUE(Marked.empty());
}

TEST(UriListTest, OnlyCleanLocalFileUrisNameFiles) {
    const struct {
        const char* Uri;
        const char* Path; // "" when refused
    } Cases[] = {
        {"file:///tmp/a.jpg", "/tmp/a.jpg"},
        {"FILE://LocalHost/tmp/a%20b.jpg", "/tmp/a b.jpg"},
        {"file:/tmp/a.jpg", "/tmp/a.jpg"},
        {"file:///tmp//a.jpg", "/tmp//a.jpg"},
        {"file:///tmp/..a/b.", "/tmp/..a/b."},
        {"a.jpg", ""},
        {"/tmp/a.jpg", ""},
        {"file:a.jpg", ""},
        {"file://", ""},
        {"file://evil.example/etc/passwd", ""},
        {"file://localhost.evil/etc/passwd", ""},
        {"file:///tmp/../etc/passwd", ""},
        {"file:///tmp/%2e%2E/etc/passwd", ""},
        {"file:///tmp/./a.jpg", ""},
        {"file:///tmp/..", ""},
        {"file:///tmp/a%00.jpg", ""},
        {"file:///tmp/a%zz.jpg", ""},
        {"file:///tmp/a%2", ""},
        {"file:///tmp/a.jpg?x=1", ""},
        {"file:///tmp/a.jpg#frag", ""},
        {"http://localhost/tmp/a.jpg", ""},
        {"smb://server/share/a.jpg", ""},
    };
    // Dot segments are judged after decoding, so %2e%2E is refused like "..", while "..a" and "b."
    // are ordinary names.
    for (const auto& C : Cases) EXPECT_EQ(PathOfFileUri(C.Uri), C.Path) << C.Uri;
}

TEST(UriListTest, ListsSkipCommentsBlankLinesAndRefusedUris) {
    // Lines may end in \r\n, \n or nothing, and an escaped slash decodes to a separator:
    // /c%2Fd.jpg gives /c/d.jpg.
    EXPECT_EQ(ParseUriList("# made by hand\r\n\r\nfile:///a.jpg\nhttp://x/b.jpg\r\nfile:///c%2Fd.jpg"),
              (std::vector<std::string>{"/a.jpg", "/c/d.jpg"}));
    EXPECT_TRUE(ParseUriList("").empty());
}
