// The sent log is added to as every file the program writes is followed: through the user's own
// link, but never into what is not a file, through a link that leads nowhere or another user's
// link where others write, nor into a file that took the log's name after it was looked at.
#include "collections/MailFiles.h"
#include "rtl/FileUtils.h"

#include <gtest/gtest.h>

#include "../support/ScratchFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(MailFiles, TheLogIsAddedToOnlyAsTheRuleForWritingAllows) {
    const struct {
        const char* Name;
        // Makes the log (as "log", in "shared", a folder every user may write) before it is added
        // to; false when it cannot be made so here (another user's link needs root).
        std::function<bool(const TScratchFolder&)> Make;
        // Run just before the log is opened.
        std::function<void(const TScratchFolder&)> Meanwhile;
        std::string Refusal;  // empty: added to
    } Cases[] = {
        {"the user's own link to it",
         [](const TScratchFolder& F) { return F.Put("mine", "old\r\n"), fs::create_symlink(F.Path("mine"), F.Path("shared/log")), true; },
         nullptr, ""},
        {"a link that leads nowhere",
         [](const TScratchFolder& F) { return fs::create_symlink(F.Path("mine"), F.Path("shared/log")), true; }, nullptr,
         "shared/log is a link that leads nowhere, not a file"},
        {"a named pipe", [](const TScratchFolder& F) { return ::mkfifo(F.Path("shared/log").c_str(), 0600) == 0; }, nullptr,
         "shared/log is a named pipe, not a file"},
        {"another user's link",
         [](const TScratchFolder& F) {
             F.Put("mine", "old\r\n");
             fs::create_symlink(F.Path("mine"), F.Path("shared/log"));
             return ::lchown(F.Path("shared/log").c_str(), 65534, 65534) == 0;
         },
         nullptr, "shared/log is a link of another user's, not followed"},
        {"a file put in its place after it was looked at",
         [](const TScratchFolder& F) { return F.Put("shared/log", "old\r\n"), true; },
         [](const TScratchFolder& F) { F.Put("theirs", "theirs"), fs::rename(F.Path("theirs"), F.Path("shared/log")); },
         "shared/log changed while it was written. Nothing was written there."},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TScratchFolder F;
        fs::create_directory(F.Path("shared"));
        ::chmod(F.Path("shared").c_str(), 0777);
        if (!Case.Make(F)) {
            std::cout << "[ SKIPPED  ] " << Case.Name << ": lchown needs root\n";
            continue;
        }
        ReplaceSeam = [&](const std::string&) {
            if (Case.Meanwhile) Case.Meanwhile(F);
        };
        std::string Error;
        const bool Added = AppendMailListFile(F.Path("shared/log"), {"new"}, Error);
        ReplaceSeam = nullptr;
        if (Case.Refusal.empty()) {
            EXPECT_TRUE(Added) << Error;
            EXPECT_EQ(F.Read("mine"), "old\r\nnew\r\n");
            EXPECT_TRUE(fs::is_symlink(F.Path("shared/log")));
            continue;
        }
        EXPECT_FALSE(Added);
        EXPECT_EQ(Error, F.Path(Case.Refusal));
        if (fs::exists(F.Path("mine"))) { EXPECT_EQ(F.Read("mine"), "old\r\n"); }
        else EXPECT_FALSE(fs::exists(fs::symlink_status(F.Path("mine"))));
        if (fs::is_regular_file(fs::symlink_status(F.Path("shared/log")))) { EXPECT_EQ(F.Read("shared/log"), "theirs"); }
    }
}

}  // namespace
