/*
 * Checks the text form of a slide show, in memory and on disk. The text is one comma-separated
 * header line, then one path per line; the header's 14th field, AudioIndex, is the number of the
 * first path line that belongs to Media, and the lines before it are Pictures. The TEST cases
 * format and parse strings directly, while the TEST_F cases go through files in a temporary
 * folder. The runner's reader cuts both lists at fixed limits, and the builder's reader keeps them
 * whole.
 */
#include "collections/SlideShowFile.h"

#include "rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// The 32 header fields of a new show without a line end, so that tests can add it themselves. The
// 14th field is 1 because with no pictures the first path line is already a medium.
const std::string NewShowHeader = "1,0,10,10,1000,5,10,10,0,2,1,5000,256,1,32768,32768,0,255,16711680,255,16711680,"
                                  "255,32768,16711680,8421504,16777215,0,0,0,FALSE,FALSE,FALSE";

std::string ReadBytes(const std::string& Path) {
    // Binary mode keeps "\r\n" as two bytes. A file that can't be opened reads as an empty string.
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
}

void WriteBytes(const std::string& Path, const std::string& Bytes) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test reads it.
    std::ofstream(Path, std::ios::binary) << Bytes;
}

// GoogleTest builds a new fixture for each test, so no test sees another's files; the folder is
// deleted with Dir. Path only joins the names and creates nothing.
class SlideShowFileTest : public ::testing::Test {
protected:
    std::string Path(const char* Name) const { return Dir.filePath(Name).toStdString(); }
    QTemporaryDir Dir;
};

TEST(SlideShowFileFormat, ExactBytes) {
    struct TCase {
        const char* Name;
        SlideShowFile Show;
        std::string Bytes;
    };
    SlideShowFile Empty{SlideShowSettings::NewShow(), {}, {}};
    SlideShowFile Five{SlideShowSettings::NewShow(), {"/p/a.jpg", "/p/b c.png", "/p/é.gif"}, {"/m/1.mp3", "/m/2.ogg"}};
    Five.Settings.AudioIndex = 77;  // the writer counts the pictures itself
    SlideShowFile Bytes;
    Bytes.Settings.TransitionStyle = 255;
    Bytes.Settings.PatternStyle = 0;
    Bytes.Settings.FrameColor = 0x80000005;  // a system colour, as a signed number
    Bytes.Settings.OmitFrame = true;
    Bytes.Settings.MultipleEffects = true;
    const TCase Cases[] = {
        {"empty show", Empty, NewShowHeader + "\r\n"},
        {"three pictures and two songs", Five,
         "1,0,10,10,1000,5,10,10,0,2,1,5000,256,4,32768,32768,0,255,16711680,255,16711680,255,32768,16711680,"
         "8421504,16777215,0,0,0,FALSE,FALSE,FALSE\r\n/p/a.jpg\r\n/p/b c.png\r\n/p/é.gif\r\n/m/1.mp3\r\n/m/2.ogg\r\n"},
        {"byte fields 255 and 0, flags", Bytes,
         "1,1000,10,10,1000,5,10,10,255,2,0,1000,256,1,32768,32768,0,255,16711680,255,16711680,-2147483643,"
         "16777215,16711680,8421504,0,2,1,3,TRUE,FALSE,TRUE\r\n"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Both directions are checked against the same literal bytes, so a matching mistake in
        // writer and reader can't cancel out.
        EXPECT_EQ(FormatSlideShow(Case.Show), Case.Bytes);
        SlideShowFile Back;
        ParseSlideShow(Case.Bytes, Back, SIZE_MAX, SIZE_MAX);
        EXPECT_EQ(Back.Pictures, Case.Show.Pictures);
        EXPECT_EQ(Back.Media, Case.Show.Media);
        // Settings are compared through their header text. Written needs the counted AudioIndex
        // first: for the three pictures it is 3 + 1 = 4, the number read back, and not the 77 set
        // above.
        SlideShowSettings Written = Case.Show.Settings;
        Written.AudioIndex = static_cast<int32_t>(Case.Show.Pictures.size() + 1);
        EXPECT_EQ(FormatSlideShowHeader(Back.Settings), FormatSlideShowHeader(Written));
    }
}

TEST(SlideShowFileFormat, HeaderFieldsTable) {
    struct TCase {
        const char* Name;
        std::string Line;
        // What a few fields hold afterwards, read over the runner's defaults.
        int32_t PaintPasses, SecondsPerPicture;
        uint8_t TransitionStyle;
        int32_t FrameThickness;
        bool OmitFrame, PaintTransparency, MultipleEffects;
    };
    const TCase Cases[] = {
        {"31 fields keep the last default", "7,1,1,1,1,1,1,1,2,9,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,5,TRUE,TRUE", 7, 9, 2,
         5, true, true, false},
        {"33 fields ignore the last", "7,1,1,1,1,1,1,1,2,9,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,5,TRUE,TRUE,TRUE,junk", 7, 9,
         2, 5, true, true, true},
        {"\"true\" is true, \"yes\" is not", "7,1,1,1,1,1,1,1,2,9,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,5,true,yes,True", 7,
         9, 2, 5, true, false, true},
        {"a non-numeric field keeps its value", "x7,1,1,1,1,1,1,1,2,,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,5,FALSE", 1, 2, 2,
         5, false, false, false},
        {"an empty line changes nothing", "", 1, 2, 0, 3, false, false, false},
        {"one field", "12", 12, 2, 0, 3, false, false, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Parsing changes only what the line supplies, so the starting defaults show through. In
        // the "x7" case PaintPasses stays 1 and the empty tenth field leaves SecondsPerPicture at
        // 2, yet the ninth field still sets TransitionStyle to 2.
        SlideShowSettings Settings = SlideShowSettings::RunnerDefaults();
        ParseSlideShowHeader(Case.Line, Settings);
        EXPECT_EQ(Settings.PaintPasses, Case.PaintPasses);
        EXPECT_EQ(Settings.SecondsPerPicture, Case.SecondsPerPicture);
        EXPECT_EQ(Settings.TransitionStyle, Case.TransitionStyle);
        EXPECT_EQ(Settings.FrameThickness, Case.FrameThickness);
        EXPECT_EQ(Settings.OmitFrame, Case.OmitFrame);
        EXPECT_EQ(Settings.PaintTransparency, Case.PaintTransparency);
        EXPECT_EQ(Settings.MultipleEffects, Case.MultipleEffects);
    }
}

TEST(SlideShowFileFormat, EveryByteValueReadsBack) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int Value = 0; Value <= 255; ++Value) {
        SlideShowSettings Settings;
        Settings.TransitionStyle = static_cast<uint8_t>(Value);
        // The two fields never hold the same number, as their sum is odd, so swapping them would
        // be noticed.
        Settings.PatternStyle = static_cast<uint8_t>(255 - Value);
        SlideShowSettings Back;
        ParseSlideShowHeader(FormatSlideShowHeader(Settings), Back);
        ASSERT_EQ(Back.TransitionStyle, Value);
        ASSERT_EQ(Back.PatternStyle, 255 - Value);
    }
}

TEST(SlideShowFileFormat, PathLinesTable) {
    struct TCase {
        const char* Name;
        std::string Text;
        std::vector<std::string> Pictures, Media;
    };
    const TCase Cases[] = {
        {"LF line ends, no end on the last line", "1,1,1,1,1,1,1,1,1,1,1,1,1,3\n/a\n/b\n/c", {"/a", "/b"}, {"/c"}},
        {"lines that are no path are counted, not kept", "1,1,1,1,1,1,1,1,1,1,1,1,1,4\r\n/a\r\n\r\n/x\ry\r\n/s\r\n",
         {"/a"}, {"/s"}},
        {"an empty header keeps AudioIndex: every line is a medium", "\r\n/a\r\n/b\r\n", {}, {"/a", "/b"}},
        {"an overlong line is skipped", "1,1,1,1,1,1,1,1,1,1,1,1,1,2\r\n/" + std::string(70000, 'x') + "\r\n/b\r\n", {},
         {"/b"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        SlideShowFile Show;
        // An old entry shows that parsing replaces the list and doesn't append to it.
        Show.Pictures = {"/old"};
        const SlideShowLeftOut LeftOut = ParseSlideShow(Case.Text, Show, SIZE_MAX, SIZE_MAX);
        EXPECT_EQ(Show.Pictures, Case.Pictures);
        EXPECT_EQ(Show.Media, Case.Media);
        // Lines skipped as unusable are not reported; LeftOut counts what exceeds the limits,
        // which are out of reach here.
        EXPECT_FALSE(LeftOut.Any());
    }
}

TEST(SlideShowFileFormat, PathsThatFit) {
    EXPECT_TRUE(SlideShowPathFits("/pics/a b.jpg"));
    EXPECT_FALSE(SlideShowPathFits(""));
    EXPECT_FALSE(SlideShowPathFits("/pics/a\nb.jpg"));
    EXPECT_FALSE(SlideShowPathFits("/pics/a\rb.jpg"));
    // The explicit length of 13 keeps the NUL and what follows; built from the literal alone, the
    // string would end at "/pics/a".
    EXPECT_FALSE(SlideShowPathFits(std::string("/pics/a\0b.jpg", 13)));
    // With the slash this is one byte more than SlideShowMaxPathBytes.
    EXPECT_FALSE(SlideShowPathFits("/" + std::string(SlideShowMaxPathBytes, 'x')));
}

TEST_F(SlideShowFileTest, RunnerTablesAreBoundedAndFresh) {
    // One entry more than the runner takes in each list: pictures 0 to 1501 against a limit of
    // 1501, media 0 to 301 against 301.
    SlideShowFile Long{SlideShowSettings::NewShow(), {}, {}};
    for (int I = 0; I < 1502; ++I) Long.Pictures.push_back("/p/" + std::to_string(I) + ".jpg");
    for (int I = 0; I < 302; ++I) Long.Media.push_back("/m/" + std::to_string(I) + ".mp3");
    WriteSlideShowFile(Path("long.sls"), Long);
    WriteSlideShowFile(Path("one.sls"), {SlideShowSettings::NewShow(), {"/p/x.jpg"}, {"/m/x.mp3"}});

    SlideShowFile Show;
    SlideShowLeftOut LeftOut = ReadSlideShowForRun(Path("long.sls"), Show);
    ASSERT_EQ(Show.Pictures.size(), 1501u);
    ASSERT_EQ(Show.Media.size(), 301u);
    EXPECT_EQ(Show.Pictures.back(), "/p/1500.jpg");
    // The picture over the limit is dropped and doesn't slide into Media, which still starts with
    // its own first entry.
    EXPECT_EQ(Show.Media.front(), "/m/0.mp3");
    EXPECT_EQ(Show.Media.back(), "/m/300.mp3");
    EXPECT_EQ(LeftOut.Pictures, 1u);
    EXPECT_EQ(LeftOut.Media, 1u);
    EXPECT_NE(SlideShowLeftOutNotice(LeftOut).find("1501"), std::string::npos);

    // Only the settings are put back. The lists still hold 1501 and 301 entries, so the
    // comparisons below prove that a second read leaves nothing of the first.
    Show.Settings = SlideShowSettings::RunnerDefaults();
    LeftOut = ReadSlideShowForRun(Path("one.sls"), Show);
    EXPECT_FALSE(LeftOut.Any());
    EXPECT_EQ(Show.Pictures, std::vector<std::string>{"/p/x.jpg"});
    EXPECT_EQ(Show.Media, std::vector<std::string>{"/m/x.mp3"});

    // The builder's reader keeps everything.
    ReadSlideShowForBuilder(Path("long.sls"), Show);
    EXPECT_EQ(Show.Pictures, Long.Pictures);
    EXPECT_EQ(Show.Media, Long.Media);
}

TEST_F(SlideShowFileTest, RefusedWriteKeepsTheOldFile) {
    WriteBytes(Path("show.sls"), "old\r\n");
    SlideShowFile Broken{SlideShowSettings::NewShow(), {"/p/a\nb.jpg"}, {}};
    EXPECT_THROW(WriteSlideShowFile(Path("show.sls"), Broken), EInOutError);
    EXPECT_EQ(ReadBytes(Path("show.sls")), "old\r\n");
    // Hidden files are counted too, so a temporary file left behind by the refused write would
    // make this 2.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A valid show does replace the existing file, and with both lists empty the header line is
    // all that is written.
    WriteSlideShowFile(Path("show.sls"), {SlideShowSettings::NewShow(), {}, {}});
    EXPECT_EQ(ReadBytes(Path("show.sls")), NewShowHeader + "\r\n");
}

TEST_F(SlideShowFileTest, MissingFileRaises) {
    SlideShowFile Show;
    EXPECT_THROW(ReadSlideShowForRun(Path("none.sls"), Show), EInOutError);
    // The folder itself is passed as the file name: a path that exists but is no file raises the
    // same exception.
    EXPECT_THROW(ReadSlideShowForBuilder(Dir.path().toStdString(), Show), EInOutError);
}

}  // namespace
