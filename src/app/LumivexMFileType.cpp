// The imaging engine's format code for a file extension.
#include "app/LumivexM.h"

#include "platform/pix/PixFileFormats.h"

#include <string_view>
#include <utility>

int32_t TLumivex1::SetFileType(const std::string& Extension) const {
    static constexpr std::pair<std::string_view, int32_t> Types[] = {
        {"PCX", FILE_PCX}, {"DCX", FILE_PCX},  {"GIF", FILE_GIF},  {"TIF", FILE_TIF},   {"TIFF", FILE_TIF},
        {"TGA", FILE_TGA}, {"CMP", FILE_CMP},  {"BMP", FILE_BMP},  {"DIB", FILE_BMP},   {"RLE", FILE_BMP},
        {"JPG", FILE_JPEG}, {"JPE", FILE_JPEG}, {"JPEG", FILE_JPEG}, {"JIF", FILE_JPEG}, {"WMF", FILE_WMF},
        {"EPS", FILE_EPS}, {"MAC", FILE_MAC},  {"IMG", FILE_IMG},  {"MSP", FILE_MSP},   {"WPG", FILE_WPG},
        {"RAS", FILE_RAS}, {"PCT", FILE_PCT},  {"PCD", FILE_PCD},  {"DXF", FILE_DXF},   {"FLI", FILE_FLI}, {"DIC", FILE_DICOM},
        {"CGM", FILE_CGM}, {"FAX", FILE_FAX},  {"ICA", FILE_ICA},  {"PNG", FILE_PNG},   {"PSD", FILE_PSD},
        {"FPX", FILE_FPX}, {"DCM", FILE_DICOM}, {"ICO", FILE_ICO}, {"CUR", FILE_CUR},   {"AWD", FILE_AWD},
        {"CUT", FILE_CUT}, {"XPM", FILE_XPM},  {"XBM", FILE_XBM},  {"IFF", FILE_IFF},   {"XWD", FILE_XWD},
        {"CLP", FILE_CLP}, {"JBG", FILE_JBIG}, {"EMF", FILE_EMF},  {"ANI", FILE_ANI},   {"ITG", FILE_ITG},
        {"DGN", FILE_DGN}, {"CAL", FILE_CALS}, {"FLC", FILE_FLC},  {"DRW", FILE_DRW},   {"PLT", FILE_PLT},
        {"SGI", FILE_SGI}, {"PBM", FILE_PNM},  {"PGM", FILE_PNM},  {"PPM", FILE_PNM},   {"SMP", FILE_SMP},
        {"PSP", FILE_PSP},
    };
    for (const auto& [Name, Code] : Types)
        if (Name == Extension) return Code;
    return 0;
}
