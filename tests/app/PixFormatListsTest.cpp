// The program's fixed lists of picture files (the open dialog's filters, Find's choices) name only
// extensions the format table knows, and their "All Picture Files" patterns name every format the
// engine reads, a format added to PixFormatTable.h too.
#include "app/FileKinds.h"
#include "app/FindFile.h"
#include "platform/pix/PixFormatTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// The extensions of a ";"-separated pattern of "*.EXT" items.
std::vector<std::string> PatternExtensions(std::string_view Pattern) {
    std::vector<std::string> Out;
    size_t Start = 0;
    while (Start < Pattern.size()) {
        size_t End = Pattern.find(';', Start);
        if (End == std::string_view::npos) End = Pattern.size();
        const std::string_view Item = Pattern.substr(Start, End - Start);
        if (Item.starts_with("*.")) Out.emplace_back(Item.substr(2));
        Start = End + 1;
    }
    return Out;
}

// The open dialog's picture filters and Find's picture choices.
constexpr int32_t PictureFilters[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                      14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31};
constexpr int32_t AllPicturesFilter = 31;
constexpr int32_t PictureChoices[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                      15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 31, 32};
constexpr int32_t AllPicturesChoice = 32;

TFileKinds FilledKinds() {
    TFileKinds Kinds;
    Kinds.FillExtTables();
    return Kinds;
}

TEST(PixFormatLists, ThePictureBandIsTheTablesPictureExtensions) {
    const TFileKinds Kinds = FilledKinds();
    std::vector<std::string> Expected, Band;
    for (const TPixExtension& E : PixExtensions)
        if (E.Picture) Expected.emplace_back(E.Name);
    for (int32_t Row = 0; Row <= Kinds.PictExtLast; ++Row) Band.push_back(Kinds.ExtTable[Row]);
    EXPECT_EQ(Band, Expected);
}

TEST(PixFormatLists, ThePictureListsNameOnlyTheTablesExtensions) {
    const TFileKinds Kinds = FilledKinds();
    for (int32_t Filter : PictureFilters)
        for (const std::string& Ext : PatternExtensions(Kinds.FilterPattern(Filter)))
            EXPECT_NE(PixExtensionOf(Ext), nullptr)
                << Ext << " of the filter \"" << Kinds.FilterCaption(Filter)
                << "\" (src/app/FileKinds.cpp) has no row in PixExtensions (PixFormatTable.h)";
    for (int32_t Choice : PictureChoices)
        for (const std::string& Ext : PatternExtensions(TFindFile1::ChoicePattern(Choice)))
            EXPECT_NE(PixExtensionOf(Ext), nullptr)
                << Ext << " of Find's choice " << Choice
                << " (src/app/FindFile.cpp) has no row in PixExtensions (PixFormatTable.h)";
}

// The extensions of a format: its save extension and every extension the table gives its code.
std::set<std::string> FormatExtensions(const TPixFormat& F) {
    std::set<std::string> Out;
    std::string Save(F.Extension);
    for (char& C : Save) C = static_cast<char>(C - ('a' <= C && C <= 'z' ? 'a' - 'A' : 0));
    Out.insert(Save);
    for (const TPixExtension& E : PixExtensions)
        if (E.Code == F.Code) Out.emplace(E.Name);
    return Out;
}

TEST(PixFormatLists, EveryFormatReadIsAmongAllPictureFiles) {
    const TFileKinds Kinds = FilledKinds();
    const std::vector<std::string> Filter = PatternExtensions(Kinds.FilterPattern(AllPicturesFilter));
    const std::vector<std::string> Find = PatternExtensions(TFindFile1::ChoicePattern(AllPicturesChoice));
    auto Names = [](const std::vector<std::string>& List, const std::set<std::string>& Extensions) {
        for (const std::string& Ext : List)
            if (Extensions.count(Ext)) return true;
        return false;
    };
    for (const TPixFormat& F : PixFormats) {
        if (F.Reader == TPixReader::None) continue;
        const std::set<std::string> Extensions = FormatExtensions(F);
        EXPECT_TRUE(Names(Filter, Extensions)) << F.Name << ": the open dialog's \"All Picture Files\" does not name it";
        EXPECT_TRUE(Names(Find, Extensions)) << F.Name << ": Find's \"Any or All Picture Files\" does not name it";
    }
}

// A list of all pictures keeps its own items in their order and gains the own extension of each
// format read that it names by none of the format's extensions, once.
TEST(PixFormatLists, AListOfAllPicturesGainsOnlyTheFormatsItMisses) {
    size_t Read = 0;
    for (const TPixFormat& F : PixFormats) Read += F.Reader != TPixReader::None;
    const std::vector<std::string> FromNothing = PatternExtensions(WithEveryPictureRead(""));
    EXPECT_EQ(FromNothing.size(), Read);
    EXPECT_EQ(std::set<std::string>(FromNothing.begin(), FromNothing.end()).size(), Read) << "a format added twice";

    const struct {
        const char* Pattern;
        const char* Missing;  // an extension that must be added
        const char* Named;    // an extension not added, as the pattern names its format
    } Cases[] = {
        {"*.PGM", "JPG", "PBM"},         // PNM by another of its extensions
        {"*.FIT;", "GIF", "FIT"},        // a format whose extension names no code, by its own
        {"*.JPGX;*.XJPG", "JPG", "JPE"}, // items are whole names: JPGX is not JPG
        {"*.DIC", "XBM", "DCM"},         // DICOM by its other extension
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Pattern);
        const std::string Pattern = WithEveryPictureRead(C.Pattern);
        EXPECT_TRUE(Pattern.starts_with(std::string(C.Pattern) + (std::string_view(C.Pattern).ends_with(";") ? "" : ";")));
        const std::vector<std::string> Items = PatternExtensions(Pattern);
        EXPECT_EQ(std::count(Items.begin(), Items.end(), C.Missing), 1);
        const std::vector<std::string> Own = PatternExtensions(C.Pattern);
        EXPECT_EQ(std::count(Items.begin(), Items.end(), C.Named), std::count(Own.begin(), Own.end(), C.Named));
    }
}

}  // namespace
