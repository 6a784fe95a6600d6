#include "imaging/PixDlgSaveFormats.h"

#include "platform/pix/PixFile.h"

#include <algorithm>

namespace PixDlgSaveFormatsImpl {

const TPixSaveFormat Candidates[] = {
    {"JPEG", FILE_JPEG, "jpg", true},          {"PNG", FILE_PNG, "png", false},
    {"GIF", FILE_GIF, "gif", false},           {"TIFF", FILE_TIF, "tif", false},
    {"TIFF (LZW)", FILE_TIFLZW, "tif", false}, {"Windows bitmap", FILE_BMP, "bmp", false},
    {"Icon", FILE_ICO, "ico", false},          {"Cursor", FILE_CUR, "cur", false},
    {"PCX", FILE_PCX, "pcx", false},           {"Targa", FILE_TGA, "tga", false},
    {"Photoshop", FILE_PSD, "psd", false},     {"X pixmap", FILE_XPM, "xpm", false},
    {"Sun raster", FILE_RAS, "ras", false},    {"X window dump", FILE_XWD, "xwd", false},
    {"SGI", FILE_SGI, "sgi", false},
};

}  // namespace PixDlgSaveFormatsImpl

using namespace PixDlgSaveFormatsImpl;

const std::vector<TPixSaveFormat>& PixSaveFormats() {
    static const std::vector<TPixSaveFormat> List = [] {
        std::vector<TPixSaveFormat> L;
        for (const TPixSaveFormat& F : Candidates)
            if (!Pix_SaveBitsPerPixelList(F.Format).empty()) L.push_back(F);
        return L;
    }();
    return List;
}

const TPixSaveFormat* PixSaveFormatOf(int32_t Format) {
    const auto& L = PixSaveFormats();
    const auto It = std::find_if(L.begin(), L.end(), [Format](const TPixSaveFormat& F) { return F.Format == Format; });
    return It == L.end() ? nullptr : &*It;
}

int32_t PixQualityOfQFactor(int32_t QFactor) { return PixJpegQuality(QFactor); }

int32_t PixQFactorOfQuality(int32_t Quality) { return 100 - std::clamp(Quality, 1, 100); }
