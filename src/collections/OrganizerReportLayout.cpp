/*
 * Works out picture sizes, text positions and line breaks for a report without touching a printer.
 * Text widths come from the caller's Measure function, so MaxWidth must be in the same unit. Words
 * are packed into a line until the next one no longer fits.
 */
#include "collections/OrganizerReportLayout.h"

#include <algorithm>

namespace OrganizerReportLayout {

namespace {

// The length of the UTF-8 character starting Text.
size_t CharLength(std::string_view Text) {
    // Bytes of the form 10xxxxxx continue a character. The count starts at 1, so malformed text
    // still moves on by a byte.
    size_t N = 1;
    while (N < Text.size() && (static_cast<unsigned char>(Text[N]) & 0xC0) == 0x80) ++N;
    return N;
}

// The words of Text: what stands between runs of blanks.
std::vector<std::string_view> Words(std::string_view Text) {
    std::vector<std::string_view> Out;
    size_t I = 0;
    auto Blank = [](char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; };
    while (I < Text.size()) {
        while (I < Text.size() && Blank(Text[I])) ++I;
        const size_t Start = I;
        while (I < Text.size() && !Blank(Text[I])) ++I;
        if (I > Start) Out.push_back(Text.substr(Start, I - Start));
    }
    return Out;
}

}  // namespace

TPictureSize FitPicture(double Width, double Height, double MaxWidth) {
    if (Width <= 0 || Height <= 0) return {};
    // The 1.0 keeps small pictures from being enlarged, and one scale for both sides keeps the
    // proportions: 400 by 200 with a MaxWidth of 100 becomes 100 by 50 if the height limit allows
    // it.
    const double Scale = std::min({1.0, PictureMaxHeight / Height, MaxWidth / Width});
    return {Width * Scale, Height * Scale};
}

// A picture this wide, unless it counts as narrow, puts the text column at PageWidth - TextRoom.
// The floor of 1 keeps the width positive on a very small page.
double PictureMaxWidth(double PageWidth) { return std::max(1.0, PageWidth - PictureLeft - TextRoom); }

double TextColumnLeft(double PictureWidth) {
    return PictureWidth < NarrowPicture ? NarrowTextLeft : PictureWidth + PictureLeft;
}

std::vector<std::string> WrapText(std::string_view Text, double MaxWidth,
                                  const std::function<double(std::string_view)>& Measure) {
    std::vector<std::string> Lines;
    std::string Line;
    for (std::string_view Word : Words(Text)) {
        const std::string Joined = Line.empty() ? std::string(Word) : Line + " " + std::string(Word);
        if (Measure(Joined) <= MaxWidth) {
            Line = Joined;
            continue;
        }
        if (!Line.empty()) Lines.push_back(std::move(Line));
        // A moved-from string has no specified value, so it is cleared before it is used again.
        Line.clear();
        // A word wider than a line goes by characters, at least one a line.
        while (Measure(Word) > MaxWidth) {
            // Starting with one whole character, even one that is too wide, shortens Word on each
            // pass and so ends the loop.
            size_t Fit = CharLength(Word);
            while (Fit < Word.size()) {
                const size_t Next = Fit + CharLength(Word.substr(Fit));
                if (Measure(Word.substr(0, Next)) > MaxWidth) break;
                Fit = Next;
            }
            Lines.emplace_back(Word.substr(0, Fit));
            Word.remove_prefix(Fit);
            if (Word.empty()) break;
        }
        // The rest of a cut word opens the next line and later words may join it: at four
        // characters a line, "abcdefghij" gives "abcd" and "efgh", and "ij" is carried on.
        Line = std::string(Word);
    }
    if (!Line.empty()) Lines.push_back(std::move(Line));
    return Lines;
}

TDescriptionLines DescriptionLines(std::string_view Description, double MaxWidth,
                                   const std::function<double(std::string_view)>& Measure) {
    TDescriptionLines Out;
    Out.Lines = WrapText(Description, MaxWidth, Measure);
    // The size is in bytes, so accented text reaches the limit with fewer characters.
    if (Description.size() > OneLineDescription || Out.Lines.size() > 1) Out.FirstOffset = LineStep;
    return Out;
}

std::string DashRule(size_t Count, double MaxWidth, const std::function<double(std::string_view)>& Measure) {
    std::string Rule(Count, '-');
    const double Dash = Measure("-");
    // Keeps only the dashes that fit: 100 dashes of width 2 in a MaxWidth of 150 become 75. A dash
    // of no width is left out of the division, and a negative MaxWidth gives an empty rule.
    if (Dash > 0 && static_cast<double>(Count) * Dash > MaxWidth)
        Rule.resize(static_cast<size_t>(std::max(0.0, MaxWidth / Dash)));
    return Rule;
}

}  // namespace OrganizerReportLayout
