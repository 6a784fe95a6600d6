/*
 * Checks how the text of a quick folder entry splits into folder and filter index.
 */
#include "app/QuickFolder.h"

#include <gtest/gtest.h>

namespace {

struct TQuickCase {
    const char* Text;
    bool Parsed;
    const char* Folder;
    int32_t FilterIndex;
};

// Row two loses only its last two parts, 31 and the filter name, so the earlier " - " stays in the
// folder. An index of abc still parses, as -1.
const TQuickCase QuickCases[] = {
    {"/home/ann/Pictures - BMP Formats - 2", true, "/home/ann/Pictures", 2},
    {"/home/ann/Trip - Rome - 2024 - All Picture Files - 31", true, "/home/ann/Trip - Rome - 2024", 31},
    {"/srv/a - b - *.JPG;*.PNG - -1", true, "/srv/a - b", -1},
    {"/srv/music - 29", true, "/srv/music", 29},
    {"/srv/x - Zip - 7 ", true, "/srv/x", 7},
    {"/srv/x - Zip - abc", true, "/srv/x", -1},
    {"/srv/no-separator-here", false, "", -1},
    {"", false, "", -1},
};

TEST(QuickFolder, EntriesAreParsedFromTheRight) {
    for (const TQuickCase& Case : QuickCases) {
        SCOPED_TRACE(Case.Text);
        const auto Entry = ParseQuickFolder(Case.Text);
        ASSERT_EQ(Entry.has_value(), Case.Parsed);
        // Unparsed rows stop here; their last two columns are never compared.
        if (!Entry) continue;
        EXPECT_EQ(Entry->Folder, Case.Folder);
        EXPECT_EQ(Entry->FilterIndex, Case.FilterIndex);
    }
}

}  // namespace
