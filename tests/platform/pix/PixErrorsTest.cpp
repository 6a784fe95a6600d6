/*
 * Checks the texts that PixErrorText gives for status codes, through both of its forms: the one
 * that fills a string and the one that returns it. One test compares chosen codes with their exact
 * wording, the other scans a range and counts the codes that have a text of their own. Both rely
 * on the fallback "Undefined Error: " plus the number, which marks a code without an entry.
 */
#include "platform/pix/PixErrors.h"

#include <gtest/gtest.h>

// Texts are compared character for character, down to the trailing blank of code 6.
TEST(PixErrors, TextTable) {
    const struct {
        int32_t Code;
        const char* Text;
    } Cases[] = {
        {1, "Function successful."},
        {-1, "Not enough memory available."},
        {-3, "Not enough memory available."},
        {-2, "Invalid bitmap handle."},
        {6, "Function successful. Ignore this marker and all remaining markers "},
        {0, "Function not successful."},
        {-9, "Invalid file format."},
        {-99, "The picture took too long to decode."},
        {-100, "User has aborted operation."},
        {-29, "Escape key pressed = - or user aborted operation."},
        {-45, "Internal error = - call support."},
        {-62, "Internal error = - call support."},
        {-30, "Internal error = - call support."},
        {-76, "premature end= -of= -line code."},
        {-1360, "Signed image data not supported"},
        {-1321, "Non= -implemented feature."},
        {-285, "connection was reset = - socket might be unusable."},
        {-474, "Indicates that the content is not entirely secure.  Some of the content being viewed may have come from unsecured servers"},
        {-1285, "Item wasn`t inserted into the User dictionary."},
        {-1200, "OCR libraries are not loaded."},
        {-902, "You must initialize PixDlg using Pix_DlgInit."},
        {-901, "The PixDlgRes DLL is not loaded."},
        {-807, "PixClr DLL is missing."},
        {-724, "PixCmp is required for this function."},
        {-723, "PixFax is required for this function."},
        {-353, "The PixVec DLL is needed to use this function."},
        {100, "The \"OK\" button was pressed, and the dialog exited successfully."},
        {104, "The dialog exits successfully after selecting exit and export option, dialog parameters will have the resulting bitmap allocated."},
        {-20, "Undefined Error: -20"},
        {8, "Undefined Error: 8"},
        {105, "Undefined Error: 105"},
        {-1361, "Undefined Error: -1361"},
        {-1228, "Undefined Error: -1228"},
    };
    for (const auto& C : Cases) {
        // The starting value proves that the call replaces the string, for unknown codes too.
        std::string Text = "unchanged";
        PixErrorText(C.Code, Text);
        EXPECT_EQ(Text, C.Text) << C.Code;
        EXPECT_EQ(PixErrorText(C.Code), C.Text) << C.Code;
    }
}

TEST(PixErrors, TableHolds660Codes) {
    int Known = 0;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // -20 is skipped, 1 is counted.
    for (int32_t Code = -1400; Code <= 200; ++Code)
        if (PixErrorText(Code).rfind("Undefined Error: ", 0) != 0) ++Known;
    // A text added or removed within the scanned range changes this total.
    EXPECT_EQ(Known, 660);
}
