/*
 * Finds a code's sentence by binary search, so the table's ranges must ascend and not overlap.
 */
#include "platform/pix/PixErrors.h"

#include "platform/pix/PixErrorTable.h"

#include <algorithm>

void PixErrorText(int32_t Code, std::string& Text) {
    const TPixErrorEntry* End = PixErrorTable + PixErrorTableCount;
    const TPixErrorEntry* It = std::lower_bound(PixErrorTable, End, Code,
        [](const TPixErrorEntry& E, int32_t C) { return E.Last < C; });
    // The range found ends at or after Code but may begin above it, when Code lies in a gap.
    if (It != End && It->First <= Code && Code <= It->Last)
        Text = It->Text;
    else
        Text = "Undefined Error: " + std::to_string(Code);
}

std::string PixErrorText(int32_t Code) {
    std::string Text;
    PixErrorText(Code, Text);
    return Text;
}
