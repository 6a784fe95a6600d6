/*
 * Cuts long lines down by their byte count and joins a list's first lines, each cut so, into one
 * text.
 */
#include "rtl/OutcomeLines.h"

namespace {

// Whether Byte continues a character of UTF-8 begun before it.
bool Continues(char Byte) { return (static_cast<unsigned char>(Byte) & 0xC0) == 0x80; }

}  // namespace

std::string ShownLine(std::string_view Line) {
    if (Line.size() <= OutcomeLineChars) return std::string(Line);
    size_t Head = OutcomeLineChars / 2;
    while (Head > 0 && Continues(Line[Head])) --Head;
    // Past 200 bytes, Tail starts beyond Head, so the parts never overlap: 250 ASCII bytes give
    // 100 + 3 + 100 = 203.
    size_t Tail = Line.size() - OutcomeLineChars / 2;
    while (Tail < Line.size() && Continues(Line[Tail])) ++Tail;
    std::string Shown;
    Shown.reserve(Head + 3 + Line.size() - Tail);
    Shown.append(Line.substr(0, Head)).append("...").append(Line.substr(Tail));
    return Shown;
}

std::string OutcomeLines(const std::vector<std::string>& Lines) {
    std::string Text;
    for (size_t I = 0; I < Lines.size() && I < OutcomeLinesShown; ++I) Text += "\n" + ShownLine(Lines[I]);
    // Eleven lines end in "... and 1 more"; no lines give an empty text.
    if (Lines.size() > OutcomeLinesShown) Text += "\n... and " + std::to_string(Lines.size() - OutcomeLinesShown) + " more";
    return Text;
}
