// Where the organizer reports put things: positions and sizes in inches from the top-left corner
// of the printable area, the picture slot of the album report and the wrapping of long texts.
// Pure functions, so that the print thread and the tests share them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace OrganizerReportLayout {

// The page header: both reports' headers end here.
inline constexpr double HeaderEnd = 1.25;
// A list report row starts a new page when it would begin this far above the printable bottom.
inline constexpr double BottomMargin = 1.5;
// The album report: each picture at most this high, one slot per entry this far apart.
inline constexpr double PictureMaxHeight = 3.0;
inline constexpr double SlotHeight = 3.3;
inline constexpr double PictureLeft = 0.3;
// The text column beside a picture narrower than NarrowPicture starts at NarrowTextLeft.
inline constexpr double NarrowPicture = 4.15;
inline constexpr double NarrowTextLeft = 4.35;
// Room kept for the name and description right of the widest picture.
inline constexpr double TextRoom = 3.0;
// Descriptions of at most this many characters print on one line, lower than wrapped ones.
inline constexpr size_t OneLineDescription = 40;
inline constexpr double OneLineOffset = 0.35;
inline constexpr double LineStep = 0.22;
// The list report's columns: names by level, description, path.
inline constexpr double HeadingLeft = 0.5, ListLeft = 0.7, EntryLeft = 1.0;
inline constexpr double DescriptionLeft = 2.8, PathLeft = 5.3;
// The gap kept before the next column or the printable area's right edge.
inline constexpr double ColumnGap = 0.1;

// A picture's printed size in inches.
struct TPictureSize {
    double Width = PictureMaxHeight;
    double Height = PictureMaxHeight;
};

// The printed size of a picture of Width x Height inches: its own size, made smaller (keeping
// its proportions) to fit the slot: at most 3 inches high and at most MaxWidth wide.
TPictureSize FitPicture(double Width, double Height, double MaxWidth);
// The widest picture a page of PageWidth inches takes, leaving room for the text beside it.
double PictureMaxWidth(double PageWidth);
// Where the name and description start beside a picture PictureWidth inches wide.
double TextColumnLeft(double PictureWidth);

// Text broken into lines of at most MaxWidth (as Measure gives widths): at spaces where it can,
// a word wider than a line by characters (never inside a UTF-8 character). Every character but
// the spaces at the breaks is kept, in order.
std::vector<std::string> WrapText(std::string_view Text, double MaxWidth,
                                  const std::function<double(std::string_view)>& Measure);

// The album report's description lines with the offset of the first below the name: a short one
// (at most 40 characters) that fits on one line at 0.35 inch, a longer one wrapped to MaxWidth at
// 0.22 inch, its lines 0.22 inch apart.
struct TDescriptionLines {
    std::vector<std::string> Lines;
    double FirstOffset = OneLineOffset;
};
TDescriptionLines DescriptionLines(std::string_view Description, double MaxWidth,
                                   const std::function<double(std::string_view)>& Measure);

// As many dashes as Count, or fewer so that they fit into MaxWidth.
std::string DashRule(size_t Count, double MaxWidth, const std::function<double(std::string_view)>& Measure);

}  // namespace OrganizerReportLayout
