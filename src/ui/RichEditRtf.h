// A small reader of rich text (RTF) into a QTextDocument: groups, the font and colour tables,
// bold, italic, underline, strike-out, colour, font and size, paragraphs, line breaks, tabs,
// alignment, hexadecimal and Unicode characters; destinations it does not know are skipped.
#pragma once

#include <string_view>

class QTextDocument;

// True when Text starts like rich text ("{\rtf").
bool IsRtfText(std::string_view Text);
// Replaces Document's contents with the rich text. Returns false (leaving Document untouched)
// when Text is not rich text or its groups do not balance.
bool ReadRtfDocument(std::string_view Text, QTextDocument& Document);
