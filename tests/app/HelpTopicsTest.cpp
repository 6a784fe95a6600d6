/*
 * Checks the help index: finding a title from typed letters, and finding a page's file whatever
 * the case of its name. The second matters on file systems where "A.htm" and "a.htm" are different
 * files.
 */
#include "app/HelpTopics.h"

#include "AppTestSupport.h"

#include <QTemporaryDir>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Titles() {
    std::vector<std::string> Result;
    for (const THelpTopic& Topic : HelpTopics()) Result.emplace_back(Topic.Title);
    return Result;
}

int IndexOf(const std::string& Title) {
    const auto Items = Titles();
    for (size_t I = 0; I < Items.size(); ++I)
        if (Items[I] == Title) return static_cast<int>(I);
    return -1;
}

TEST(HelpTopics, IndexSearchTakesTheFirstTitleStartingWithTheTextIgnoringCase) {
    const auto Items = Titles();
    struct TCase {
        const char* Text;
        int Current;
        int Expected;
    };
    // Text that no title starts with keeps the current row: "zz" stays at 7, and so does text
    // longer than the title it begins with, at 3. Empty text matches the first title, row 0.
    const TCase Cases[] = {
        {"sl", 5, IndexOf("Slide Show Creation")},
        {"SL", 5, IndexOf("Slide Show Creation")},
        {"zz", 7, 7},
        {"", 7, 0},
        {"lan", 0, IndexOf("LAN")},
        {"Zoom Image View and more", 3, 3},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(MatchTopic(Items, Case.Text, Case.Current), Case.Expected) << Case.Text;
}

TEST(HelpTopics, EveryIndexPageIsFoundAmongTheHelpPagesIgnoringCase) {
    const std::string Folder = std::string(LUMIVEX_SOURCE_HELP_FOLDER);
    for (const THelpTopic& Topic : HelpTopics()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(FindHelpFile(Folder + "/" + Topic.Page))) << Topic.Page;
    }
}

TEST(HelpTopics, PageFileIsLookedUpWithoutRegardToCase) {
    QTemporaryDir Dir;
    const std::string Folder = Dir.path().toStdString();
    WriteBytes(Folder + "/File Properties.htm", "<p>x</p>");
    EXPECT_EQ(FindHelpFile(Folder + "/file properties.HTM"), Folder + "/File Properties.htm");
    EXPECT_EQ(FindHelpFile(Folder + "/File Properties.htm"), Folder + "/File Properties.htm");
    // When nothing matches, the path comes back as it was asked for, so the caller must still be
    // ready for a file that does not exist.
    EXPECT_EQ(FindHelpFile(Folder + "/missing.htm"), Folder + "/missing.htm");
}

}  // namespace
