// The To text taken apart, addresses checked, and the list files' lines.
#include "collections/EMailRecipients.h"
#include "collections/MailFiles.h"

#include <gtest/gtest.h>

// Runs the text functions behind the mail window on fixed inputs, with no window or server.
// Splitting, finding and appending share one form, addresses parted by semicolons, while the line
// functions turn a list file's text into lines and back.
TEST(EMailRecipients, PiecesAreTrimmedAndEmptyOnesSkipped) {
    const struct {
        const char* To;
        std::vector<std::string> Addresses;
    } Cases[] = {{"a@x; b@x;;c@x", {"a@x", "b@x", "c@x"}},
                 {";a@x;", {"a@x"}},
                 {" ; ", {}},
                 {"", {}},
                 {"a@x ;\tb@x", {"a@x", "b@x"}}};
    for (const auto& C : Cases) EXPECT_EQ(SplitRecipients(C.To), C.Addresses) << C.To;
}

// The argument "9999" asks for the number of addresses; other text gives its position counted from
// 1, so "BB" in "a;bb;c" gives 2, or -1 when absent.
TEST(EMailRecipients, ParseToListCountsOrFindsIgnoringCase) {
    const struct {
        const char* To;
        const char* Arg;
        int Result;
    } Cases[] = {{"a;bb;c", "9999", 3}, {"a;bb;c", "BB", 2}, {"a;bb;c", "d", -1},
                 {"a;bb;", "9999", 2},  {"a; bb", " bb ", 2}};
    for (const auto& C : Cases) EXPECT_EQ(ParseToList(C.To, C.Arg), C.Result) << C.To << " " << C.Arg;
    EXPECT_EQ(AppendRecipient(" ", "a@x"), "a@x");
    EXPECT_EQ(AppendRecipient("a@x", "b@x"), "a@x;b@x");
}

TEST(EMailRecipients, OnlyAddressesAServerCanTakeAreValid) {
    for (const char* Good : {"a@x", "ann.lee@example.org", "a+b@x-y.z"}) EXPECT_TRUE(IsMailAddress(Good)) << Good;
    for (const char* Bad : {"", "a", "@x", "a@", "a@@x", "a b@x", "a@x;b@x", "<a@x>", "a@x\r\nRCPT TO:<b@x>", "a@.x",
                            "a@x..y", "a\"@x"})
        EXPECT_FALSE(IsMailAddress(Bad)) << Bad;
    // 250 + 6 = 256 characters, so it is refused for its length alone.
    EXPECT_FALSE(IsMailAddress(std::string(250, 'a') + "@x.org"));
}

TEST(MailFiles, LinesEndWithLfOrCrLfAndAreWrittenWithCrLf) {
    EXPECT_EQ(MailListLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(MailListLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    // The explicit length 5 carries the NUL into the input; the line is cut there, losing "b".
    EXPECT_EQ(MailListLines(std::string("a\0b\nc", 5)), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(MailListLines("").empty());
    EXPECT_EQ(MailListText({"a", "b"}), "a\r\nb\r\n");
    // CR and LF each become "?", which keeps the entry on one line when read back.
    const std::string Logged = EMailLogLine("/p/a\r\nb.jpg", "a@x", 46023.5);
    EXPECT_EQ(Logged.substr(0, 18), "/p/a??b.jpg - a@x ");
    EXPECT_EQ(MailListLines(Logged).size(), 1u);
}
