// Texts of several lines as a row of a list or a tree gets them (a received message's sender kept
// as written, a file name holding a line break), and the one line the row shows for each; and the
// check that a control draws each of them as it draws that line.
#pragma once

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct TRowTextCase {
    const char* Text;
    const char* Shown;
};

inline constexpr TRowTextCase RowTextCases[] = {
    {"From\r\n Sender <a@b>", "From   Sender <a@b>"},
    {"From\nSender", "From Sender"},
    {"From\xE2\x80\xA8Sender\xE2\x80\xA9Name", "From Sender Name"},
    {"From\x0B\x0C\tSender\x7F", "From   Sender "},
};

// A control drawn holding rows of the texts given, and each row's height.
using TDrawnRows = std::pair<QImage, std::vector<int>>;

// Each case as the first of three rows is drawn, and its rows are as high, as with its one line in
// its place.
inline void ExpectRowsDrawnOnOneLine(const std::function<TDrawnRows(const std::vector<std::string>& Texts)>& Draw) {
    for (const TRowTextCase& Case : RowTextCases) {
        SCOPED_TRACE(Case.Shown);
        const auto [Image, Heights] = Draw({Case.Text, "Second", "Third"});
        const auto [Expected, OneLine] = Draw({Case.Shown, "Second", "Third"});
        EXPECT_EQ(Heights, OneLine);
        EXPECT_TRUE(Image == Expected) << "the rows are drawn otherwise than with their text on one line";
    }
}
