#include "rtl/OutcomeLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace OutcomeLinesTestImpl {

size_t LineCount(const std::string& Text) { return static_cast<size_t>(std::count(Text.begin(), Text.end(), '\n')); }

}  // namespace OutcomeLinesTestImpl

using namespace OutcomeLinesTestImpl;

// A short line is shown whole; a long one keeps its start and its end (the reason after the name),
// about OutcomeLineChars characters in all, and is never cut inside a character.
TEST(OutcomeLines, LongLineKeepsItsStartAndItsEnd) {
    EXPECT_EQ(ShownLine("/pictures/a.png cannot be read: it does not exist."),
              "/pictures/a.png cannot be read: it does not exist.");
    const std::string Line = "/" + std::string(131000, 'n') + " cannot be read: it does not exist.";
    const std::string Shown = ShownLine(Line);
    EXPECT_LE(Shown.size(), OutcomeLineChars + 3);
    EXPECT_GE(Shown.size(), OutcomeLineChars);
    EXPECT_EQ(Shown.substr(0, 4), "/nnn");
    EXPECT_NE(Shown.find("nn...nn"), std::string::npos);
    EXPECT_TRUE(Shown.ends_with(" cannot be read: it does not exist."));

    std::string Wide;
    for (int I = 0; I < 1000; ++I) Wide += "\xC3\xA9";  // é, two bytes each
    const std::string WideShown = ShownLine("/" + Wide);
    const size_t Dots = WideShown.find("...");
    ASSERT_NE(Dots, std::string::npos);
    // Whole characters on both sides of the cut: an odd count of bytes after the slash would split one.
    EXPECT_EQ((Dots - 1) % 2, 0u);
    EXPECT_EQ((WideShown.size() - Dots - 3) % 2, 0u);
}

// However many lines there are, a message shows OutcomeLinesShown of them and counts the rest.
TEST(OutcomeLines, ManyLongLinesShowAScreenful) {
    const struct {
        size_t Count;
        size_t Lines;
        const char* Last;
    } Cases[] = {
        {1, 1, "name 0"},
        {OutcomeLinesShown, OutcomeLinesShown, "name 9"},
        {OutcomeLinesShown + 1, OutcomeLinesShown + 1, "... and 1 more"},
        {14, OutcomeLinesShown + 1, "... and 4 more"},
    };
    for (const auto& Case : Cases) {
        std::vector<std::string> Lines;
        for (size_t I = 0; I < Case.Count; ++I) Lines.push_back(std::string(131000, 'x') + " name " + std::to_string(I));
        const std::string Text = OutcomeLines(Lines);
        SCOPED_TRACE(Case.Count);
        EXPECT_EQ(LineCount(Text), Case.Lines);
        EXPECT_TRUE(Text.ends_with(Case.Last)) << Text.substr(Text.size() - 20);
        EXPECT_LE(Text.size(), Case.Lines * (OutcomeLineChars + 4));
    }
    EXPECT_EQ(OutcomeLines({}), "");
}
