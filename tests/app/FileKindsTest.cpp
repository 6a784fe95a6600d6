/*
 * Checks the one table behind the file kinds and the open-dialog filters, and the flags derived
 * from an extension. The table must be filled with FillExtTables before use, which Filled does for
 * every test. It is divided into bands of rows for picture, media and text extensions, filter
 * captions and filter patterns, with empty rows between them. ClassifyFile leaves its answer in
 * flags on the object, so the outcome of one call can still be seen after the next.
 */
#include "app/FileKinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Returns a table ready for reading. A TFileKinds that has only been constructed must not be used
// for lookups.
TFileKinds Filled() {
    TFileKinds Kinds;
    Kinds.FillExtTables();
    return Kinds;
}

TEST(FileKinds, TableRowsAndBandEnds) {
    const TFileKinds Kinds = Filled();
    // The picture band keeps the rows it has always had; a format added to the table grows it.
    EXPECT_GE(Kinds.PictExtLast, 53);
    // The picture band may grow, but it must end before the first media row, or the two kinds
    // would overlap.
    EXPECT_LT(Kinds.PictExtLast, MediaExtFirst);
    // These two are offsets within their bands, not table rows: the media band runs from 71 to 71
    // + 34 = 105 and the text band from 142 to 142 + 22 = 164.
    EXPECT_EQ(Kinds.MediaExtLast, 34);
    EXPECT_EQ(Kinds.TextExtLast, 22);
    // Samples the first and last rows of the fixed bands together with the empty rows next to
    // them, such as 212 before the captions and 251 after them. A band shifted by one row
    // therefore fails here.
    const struct {
        int Row;
        const char* Value;
    } Rows[] = {
        {0, "JPG"},   {3, "CMP"},   {7, "BMP"},   {23, "PNG"},  {40, "GIF"},   {51, "RAW"},  {52, "PGM"},
        {53, "PPM"},
        {70, ""},     {71, "WAV"},  {79, "MP3"},  {80, "M3U"},  {81, "AVI"},   {88, "WMA"},  {95, "VOB"},
        {96, "MP4"},  {105, "AAC"}, {106, ""},     {141, ""},    {142, "TXT"}, {155, "DOC"}, {163, "PDF"},  {164, "DAT"}, {165, ""},
        {212, ""},    {213, "JPEG and Pix Compressed (JPG and CMP)"},
        {243, "Miscellaneous 1 bit (MAC,IMG,MSP,ICA,CAL) "},     {250, "All Files (*.*)"},
        {251, ""},    {263, ""},    {264, "*.JPG;*.JPE;*.JPEG;*.CMP"},   {271, "*.GIF;*.TIF;*.TIFF"},
        {290, "*.SND;*.WAV"},       {298, "*.TXT;*.RTF;*.INI;*.LOG;*.BAT;*.BAK;*.DOS;*.SYS;*.DOC;*.WPS;*.WDB;*.WRI;"
                                           "*.LST;*.HTM;*.HTML;*.SHTM;*.SHTML;*.ASP;*.URL;*.MSG;*.PDF;*.PHP"},
        {301, "*.*"}, {302, ""},    {314, ""},
    };
    for (const auto& R : Rows)
        EXPECT_EQ(Kinds.ExtTable[R.Row], R.Value) << "row " << R.Row;

    // Only the five bands hold anything, and each of their rows is filled.
    auto InBand = [&Kinds](int Row) {
        // Only the end of the picture band is read from the object. The other limits are written
        // out, so changing the layout means changing them here too.
        return Row <= Kinds.PictExtLast || (Row >= 71 && Row <= 105) || (Row >= 142 && Row <= 164) || (Row >= 213 && Row <= 250) ||
               (Row >= 264 && Row <= 301);
    };
    // A set keeps one copy of equal strings, so a repeated extension makes it smaller than the
    // number of filled rows: the pictures plus 35 media and 23 text rows.
    std::set<std::string> Extensions;
    for (int Row = 0; Row < ExtTableSize; ++Row) {
        EXPECT_EQ(Kinds.ExtTable[Row].empty(), !InBand(Row)) << "row " << Row;
        // Rows from 213 on hold captions and patterns, which are not extensions and stay out of
        // the count.
        if (Row < 213 && InBand(Row)) Extensions.insert(Kinds.ExtTable[Row]);
    }
    EXPECT_EQ(Extensions.size(), size_t(Kinds.PictExtLast + 1) + 35u + 23u) << "an extension is listed twice";
}

// An index above 37 is treated as 37, the last filter, so 1000 gives "*.*". Anything below zero
// becomes -1, which reads as an empty string, so callers need not check for a missing choice
// first.
TEST(FileKinds, FiltersAreReadThroughAClampedIndex) {
    const TFileKinds Kinds = Filled();
    EXPECT_EQ(Kinds.FilterCaption(2), "BMP Formats");
    EXPECT_EQ(Kinds.FilterPattern(36), "*.ZIP");
    EXPECT_EQ(Kinds.FilterPattern(-1), "");
    EXPECT_EQ(Kinds.FilterCaption(-1), "");
    EXPECT_EQ(Kinds.FilterPattern(1000), "*.*");
    EXPECT_EQ(Kinds.FilterPattern(-1000), "");

    const std::pair<int32_t, int32_t> Clamped[] = {{0, 0},     {37, 37},   {38, 37},  {-1, -1},
                                                   {-2, -1},   {INT32_MAX, 37}, {INT32_MIN, -1}};
    for (auto [In, Out] : Clamped)
        EXPECT_EQ(ClampFilterIndex(In), Out) << In;
}

// Whether the ";"-separated Pattern lists Item.
bool Lists(const std::string& Pattern, const std::string& Item) {
    // Separators are put round both strings so that only whole items match: "*.MPE" is not found
    // in "*.MPEG;*.MOV", and the first and last items need no special case.
    return (";" + Pattern + ";").find(";" + Item + ";") != std::string::npos;
}

TEST(FileKinds, TheFiltersListTheirKinds) {
    const TFileKinds Kinds = Filled();
    // Filter 28 covers video and 29 audio, and each must leave out the other's extensions. Filter
    // 33 mixes pictures, sound and video but still omits "*.M3U" and "*.VOB".
    const struct {
        int32_t Filter;
        std::vector<std::string> Listed, NotListed;
    } Cases[] = {
        {12, {"*.PBM", "*.PGM", "*.PPM"}, {"*.PNG"}},
        {31, {"*.PBM", "*.PGM", "*.PPM", "*.PNG"}, {"*.WAV"}},
        {28, {"*.AVI", "*.MPG", "*.MPEG", "*.MOV", "*.ASF", "*.ASX", "*.WMV", "*.MP2", "*.MP4", "*.M4V", "*.MKV",
              "*.WEBM", "*.OGV"},
         {"*.MP3", "*.OGG", "*.FLAC"}},
        {29, {"*.MID", "*.RMI", "*.MP3", "*.M3U", "*.WMA", "*.OGG", "*.OPUS", "*.FLAC", "*.M4A", "*.AAC"},
         {"*.AVI", "*.MP4"}},
        {33, {"*.JPG", "*.SGI", "*.WAV", "*.MID", "*.RMI", "*.AVI", "*.MPG", "*.MPEG", "*.MOV", "*.MP3", "*.MP4",
              "*.M4V", "*.MKV", "*.WEBM", "*.OGV", "*.OGG", "*.OPUS", "*.FLAC", "*.M4A", "*.AAC"},
         {"*.M3U", "*.VOB"}},
    };
    for (const auto& C : Cases) {
        const std::string& Pattern = Kinds.FilterPattern(C.Filter);
        SCOPED_TRACE(Pattern);
        // A doubled or trailing separator would mean an empty item in the pattern. The back() call
        // relies on the pattern not being empty.
        EXPECT_EQ(Pattern.find(";;"), std::string::npos);
        EXPECT_NE(Pattern.back(), ';');
        for (const std::string& Item : C.Listed) EXPECT_TRUE(Lists(Pattern, Item)) << Item;
        for (const std::string& Item : C.NotListed) EXPECT_FALSE(Lists(Pattern, Item)) << Item;
    }
}

// The flags expected after ClassifyFile. In the cases below BrowserDoc is set only together with
// Text, and Audio or Video only together with Media.
struct TKindCase {
    const char* Extension;
    bool Picture, Media, Text, BrowserDoc, Audio, Video;
};

TEST(FileKinds, ClassifierCases) {
    // Matching needs the leading dot, capital letters and the whole extension, so ".jpg", "JPG"
    // and ".JPGX" belong to no kind. An empty string or a lone dot must not match the table's
    // empty rows. ".WMA" counts as video here, although audio filter 29 lists it.
    const TKindCase Cases[] = {
        {".JPG", true, false, false, false, false, false},
        {".jpg", false, false, false, false, false, false},
        {".RAW", true, false, false, false, false, false},
        {".PBM", true, false, false, false, false, false},
        {".PGM", true, false, false, false, false, false},
        {".PPM", true, false, false, false, false, false},
        {".WMA", false, true, false, false, false, true},
        {".MP3", false, true, false, false, true, false},
        {".WAV", false, true, false, false, true, false},
        {".M3U", false, true, false, false, true, false},
        {".AVI", false, true, false, false, false, true},
        {".VOB", false, true, false, false, false, true},
        {".MP4", false, true, false, false, false, true},
        {".M4V", false, true, false, false, false, true},
        {".MKV", false, true, false, false, false, true},
        {".WEBM", false, true, false, false, false, true},
        {".MOV", false, true, false, false, false, true},
        {".OGV", false, true, false, false, false, true},
        {".OGG", false, true, false, false, true, false},
        {".OPUS", false, true, false, false, true, false},
        {".FLAC", false, true, false, false, true, false},
        {".M4A", false, true, false, false, true, false},
        {".AAC", false, true, false, false, true, false},
        {".DAT", false, false, true, false, false, false},
        {".PDF", false, false, true, true, false, false},
        {".HTM", false, false, true, true, false, false},
        {".DOC", false, false, true, true, false, false},
        {".WPS", false, false, true, false, false, false},
        {".TXT", false, false, true, false, false, false},
        {".ZIP", false, false, false, false, false, false},
        {".COM", false, false, false, false, false, false},
        {"", false, false, false, false, false, false},
        {".", false, false, false, false, false, false},
        {"JPG", false, false, false, false, false, false},
        {".JPGX", false, false, false, false, false, false},
    };
    for (const TKindCase& C : Cases) {
        // A fresh object for each case, because the audio and video flags can survive a later
        // call.
        TFileKinds Kinds = Filled();
        // Set beforehand so that the last expectation proves ClassifyFile clears it, whatever the
        // extension.
        Kinds.MciActive = true;
        Kinds.ClassifyFile(C.Extension);
        SCOPED_TRACE(C.Extension);
        EXPECT_EQ(Kinds.IsPicture, C.Picture);
        EXPECT_EQ(Kinds.IsMedia, C.Media);
        EXPECT_EQ(Kinds.IsText, C.Text);
        EXPECT_EQ(Kinds.IsBrowserDoc, C.BrowserDoc);
        EXPECT_EQ(Kinds.IsAudio, C.Audio);
        EXPECT_EQ(Kinds.IsVideo, C.Video);
        EXPECT_FALSE(Kinds.MciActive);
    }
}

// After ".AVI" and then ".PNG", IsVideo is still true while IsMedia is false. IsAudio and IsVideo
// therefore say something about the current file only when IsMedia is set.
TEST(FileKinds, APictureKeepsTheLastMediaKindAndTheNextClassificationClearsIt) {
    TFileKinds Kinds = Filled();
    Kinds.ClassifyFile(".AVI");
    Kinds.ClassifyFile(".PNG");
    EXPECT_TRUE(Kinds.IsPicture);
    EXPECT_FALSE(Kinds.IsMedia);
    EXPECT_TRUE(Kinds.IsVideo);
    Kinds.ClassifyFile(".TXT");
    EXPECT_FALSE(Kinds.IsPicture);
    EXPECT_FALSE(Kinds.IsVideo);
    EXPECT_FALSE(Kinds.IsAudio);
}

} // namespace
