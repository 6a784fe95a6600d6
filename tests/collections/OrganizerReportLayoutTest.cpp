// Where the album report puts pictures and text, and how long texts wrap.
#include "collections/OrganizerReportLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace OrganizerReportLayout;

// One unit a character: a line of width 10 holds ten characters.
double Chars(std::string_view S) { return static_cast<double>(S.size()); }

std::string Joined(const std::vector<std::string>& Lines) {
    std::string Out;
    for (const std::string& L : Lines) Out += (Out.empty() ? "" : " ") + L;
    return Out;
}

TEST(OrganizerReportLayout, PicturesFitTheirSlotKeepingTheirProportions) {
    struct TCase {
        double W, H, MaxWidth, PrintedW, PrintedH, TextLeft;
    };
    const TCase Cases[] = {
        {6, 4, 5, 4.5, 3, 4.8},          // landscape: three inches high, the text beside it
        {2, 2, 5, 2, 2, 4.35},           // small: its own size
        {12, 2, 5, 5, 5.0 / 6, 5.3},     // panorama: as wide as the slot, not past it
        {3, 9, 5, 1, 3, 4.35},           // portrait
        {0, 0, 5, 3, 3, 4.35},           // no picture: the slot's size
    };
    for (const TCase& C : Cases) {
        const TPictureSize S = FitPicture(C.W, C.H, C.MaxWidth);
        EXPECT_NEAR(S.Width, C.PrintedW, 1e-9) << C.W << "x" << C.H;
        EXPECT_NEAR(S.Height, C.PrintedH, 1e-9) << C.W << "x" << C.H;
        EXPECT_NEAR(TextColumnLeft(S.Width), C.TextLeft, 1e-9) << C.W << "x" << C.H;
    }
    // The widest picture leaves three inches of text on the page.
    EXPECT_NEAR(PictureMaxWidth(8.5), 5.2, 1e-9);
}

TEST(OrganizerReportLayout, WrappingKeepsEveryWord) {
    struct TCase {
        const char* Text;
        std::vector<std::string> Lines;
    };
    const TCase Cases[] = {
        {"one two three four", {"one two", "three four"}},
        {"  spaced   out  ", {"spaced out"}},
        {"abcdefghijklmnopqrstuvwxy z", {"abcdefghij", "klmnopqrst", "uvwxy z"}},
        {"", {}},
    };
    for (const TCase& C : Cases) EXPECT_EQ(WrapText(C.Text, 10, Chars), C.Lines) << C.Text;
    // A word is never cut inside a UTF-8 character.
    const std::vector<std::string> Umlauts = WrapText("\xC3\xA4\xC3\xB6\xC3\xBC", 3, Chars);
    EXPECT_EQ(Umlauts, (std::vector<std::string>{"\xC3\xA4", "\xC3\xB6", "\xC3\xBC"}));

    // The longest description the entry field takes loses nothing.
    std::string Long;
    for (int I = 0; Long.size() < 250; ++I) Long += "word" + std::to_string(I) + " ";
    Long.resize(250);
    while (Long.back() == ' ') Long.pop_back();
    const std::vector<std::string> Lines = WrapText(Long, 40, Chars);
    EXPECT_GT(Lines.size(), 5u);
    for (const std::string& L : Lines) EXPECT_LE(L.size(), 40u) << L;
    EXPECT_EQ(Joined(Lines), Long);
}

TEST(OrganizerReportLayout, ShortDescriptionsTakeOneLowerLine) {
    const std::string Forty(40, 'x');
    const TDescriptionLines One = DescriptionLines(Forty, 100, Chars);
    EXPECT_EQ(One.Lines.size(), 1u);
    EXPECT_DOUBLE_EQ(One.FirstOffset, 0.35);
    const TDescriptionLines Longer = DescriptionLines(Forty + " y", 100, Chars);
    EXPECT_EQ(Longer.Lines.size(), 1u);
    EXPECT_DOUBLE_EQ(Longer.FirstOffset, 0.22);
    // A short one that does not fit wraps as a long one does.
    const TDescriptionLines Narrow = DescriptionLines("short words here", 8, Chars);
    EXPECT_EQ(Narrow.Lines.size(), 3u);
    EXPECT_DOUBLE_EQ(Narrow.FirstOffset, 0.22);
}

TEST(OrganizerReportLayout, DashRulesStopAtTheEdge) {
    EXPECT_EQ(DashRule(154, 200, Chars).size(), 154u);
    EXPECT_EQ(DashRule(154, 100, Chars).size(), 100u);
}

}  // namespace
