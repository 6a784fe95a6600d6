/*
 * Checks picking a numbered field out of a process's stat line, first on a made-up line and then
 * on the test's own under /proc.
 */
#include "rtl/SystemFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

TEST(SystemFiles, ProcStatFieldCountsFromTheLastBracketOfTheName) {
    // A name holding blanks and brackets, as a program may call itself.
    const std::string Stat = "4242 (my) prog (x) 1) S 1 4242 4242 0 -1 4194560 100 0 0 0 1 2 0 0 20 0 3 0 98765 "
                             "1000 200\n";
    // Field 3 is the first after the last ")", and 24 is the last, given without its line feed.
    // Numbers outside that span, here 2 and 25, give an empty text.
    const struct {
        int Number;
        const char* Field;
    } Cases[] = {{3, "S"}, {4, "1"}, {20, "3"}, {22, "98765"}, {24, "200"}, {25, ""}, {2, ""}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Number);
        EXPECT_EQ(ProcStatField(Stat, C.Number), C.Field);
    }
    EXPECT_EQ(ProcStatField("no bracket at all", 3), "");
}

TEST(SystemFiles, ReadsTheSystemsFilesAndNothingForAMissingOne) {
    EXPECT_EQ(ProcStatField(ReadSystemFile("/proc/self/stat"), 3).size(), 1u);
    // Field 4 is the parent's process id, so getppid gives an independent answer to compare with.
    EXPECT_EQ(std::stol(std::string(ProcStatField(ReadSystemFile("/proc/self/stat"), 4))), getppid());
    EXPECT_EQ(ReadSystemFile("/proc/no such file"), "");
}

}  // namespace
