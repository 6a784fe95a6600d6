// The save dialog's formats, as the format table lists the saved ones: the captions, extensions
// and order the user has always seen.
#include "imaging/PixDlgSaveFormats.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(PixDlgSaveFormats, TheListKeepsItsCaptionsExtensionsAndOrder) {
    const std::vector<std::pair<std::string, std::string>> Expected = {
        {"JPEG", "jpg"},      {"PNG", "png"},        {"GIF", "gif"},       {"TIFF", "tif"},
        {"TIFF (LZW)", "tif"}, {"Windows bitmap", "bmp"}, {"Icon", "ico"},  {"Cursor", "cur"},
        {"PCX", "pcx"},       {"Targa", "tga"},      {"Photoshop", "psd"}, {"X pixmap", "xpm"},
        {"Sun raster", "ras"}, {"X window dump", "xwd"}, {"SGI", "sgi"},
    };
    std::vector<std::pair<std::string, std::string>> Listed;
    for (const TPixSaveFormat& F : PixSaveFormats()) Listed.emplace_back(F.Caption, F.Extension);
    EXPECT_EQ(Listed, Expected);
}

}  // namespace
