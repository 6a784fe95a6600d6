// The text of a message's HTML: the spans of its tables are left out however the HTML spells
// them, as Qt's reader would read them, so that the table holds only the cells written; the rest
// of the HTML, text that merely looks like a span included, reads as before.
#include "collections/EMailHtmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A table of a row that would span three columns over a row of three cells. Kept, the span makes
// the rows one grid of three columns; left out, the first row is padded with two empty cells.
std::string Table(const std::string& Cell) {
    return "<table><tr>" + Cell + "a</td></tr><tr><td>b</td><td>c</td><td>d</td></tr></table>";
}

const std::string Spanless = "\na\n\n\nb\nc\nd\n";

}  // namespace

TEST(EMailHtmlText, TablesAreReadWithoutTheirSpansHoweverTheyAreSpelled) {
    for (const char* Cell : {"<td colspan=3>", "<TD ColSpan = \"3\" class=x>", "<td col&#115;pan=3>", "<td \"colspan\"=3>",
                             "<td\vcolspan=3>", "<td a='1'colspan='3'>", "< td rowspan=1 colspan=3>"})
        EXPECT_EQ(EMailHtmlText(Table(Cell)), Spanless) << Cell;
    // What only looks like a span stays: in a value, in a comment, in the text, past a tag's end.
    EXPECT_EQ(EMailHtmlText("<p title=\"colspan=3 >\">colspan=3</p><!-- <td colspan=3> -->x"), "colspan=3\nx");
    // A tag whose attributes end at an empty name ends at its next '>', as the reader ends it.
    EXPECT_EQ(EMailHtmlText("<p \"\" x=\">" + Table("<td colspan=3>") + "\">"), Spanless + "\">");
}
