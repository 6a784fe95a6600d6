// The one table of the picture formats the program knows: the engine's code for each, the names
// it shows, which part of the engine reads it and the depths it saves, and the file extensions
// that stand for them. The engine's MagickCore reader and writer, the save code, the save dialog,
// the file kinds, the file-type map and the "All Picture Files" lists all read it; the program's
// other fixed filter lists are checked against it by the tests.
#pragma once

#include "platform/pix/PixFileFormats.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace PixCodec {
// Depths an encoder writes, one bit a depth.
inline constexpr uint32_t DEPTH_1 = 1, DEPTH_4 = 2, DEPTH_8 = 4, DEPTH_16 = 8, DEPTH_24 = 16, DEPTH_32 = 32;
}

// Which part of the engine reads a format.
enum class TPixReader : uint8_t {
    None,    // the program knows the format's files but the engine does not read them
    Engine,  // one of the engine's own codecs (PixCodecs.cpp)
    Magick,  // MagickCore, through the allow-list of PixMagick.cpp
};

struct TPixFormat {
    int32_t Code;                  // FILE_*
    std::string_view Name;         // the short name the save dialog shows
    std::string_view Extension;    // lower case, without the dot: the one files are saved with
    std::string_view Description;  // the open dialog's caption of the format's own filter
    TPixReader Reader;
    std::string_view Magick;       // MagickCore's coder name, where MagickCore reads or writes it
    uint32_t Saves = 0;            // DEPTH_* bits of the depths the engine saves it in; 0: not saved
    bool ClearAsAlpha = false;     // holds a clear pixel only as alpha
    bool Quality = false;          // the save quality factor applies
};

namespace PixFormatTableImpl {
using namespace PixCodec;
inline constexpr uint32_t Colour = DEPTH_24 | DEPTH_32;
// MagickCore's XPM writer keeps at most 256 colours (and a clear one): it takes palette pages only.
inline constexpr uint32_t Palette = DEPTH_1 | DEPTH_4 | DEPTH_8;
inline constexpr uint32_t Wide = DEPTH_1 | DEPTH_4 | DEPTH_8 | DEPTH_24 | DEPTH_32;
using enum TPixReader;

// The formats; the save dialog lists the saved ones in this order.
inline constexpr TPixFormat PixFormats[] = {
    // clang-format off
    {FILE_JPEG,   "JPEG",           "jpg", "JPEG (JPG)",                                Engine, "",     DEPTH_8 | DEPTH_24, false, true},
    {FILE_PNG,    "PNG",            "png", "Portable Network Graphics Format (PNG)",    Engine, "",     Wide},
    {FILE_GIF,    "GIF",            "gif", "Graphic Interchange Format (GIF)",          Engine, "",     Palette},
    {FILE_TIF,    "TIFF",           "tif", "TIFF Formats",                              Engine, "",     Wide},
    {FILE_TIFLZW, "TIFF (LZW)",     "tif", "TIFF Formats (LZW)",                        None,   "",     Wide},
    {FILE_BMP,    "Windows bitmap", "bmp", "BMP Formats",                               Engine, "",     Wide | DEPTH_16},
    {FILE_ICO,    "Icon",           "ico", "Icons (ICO)",                               Engine, "",     Colour, true},
    {FILE_CUR,    "Cursor",         "cur", "Cursors (CUR)",                             Engine, "",     Colour, true},
    {FILE_PCX,    "PCX",            "pcx", "PCX Formats",                               Magick, "PCX",  Colour},
    {FILE_TGA,    "Targa",          "tga", "Truevision TARGA Format (TGA)",             Magick, "TGA",  Colour, true},
    {FILE_PSD,    "Photoshop",      "psd", "Photoshop 3.0 Format (PSD)",                Magick, "PSD",  Colour, true},
    {FILE_XPM,    "X pixmap",       "xpm", "XPicMap (XPM)",                             Magick, "XPM",  Palette},
    {FILE_RAS,    "Sun raster",     "ras", "SUN Raster Format (RAS)",                   Magick, "SUN",  Colour},
    {FILE_XWD,    "X window dump",  "xwd", "X Window Dump (XWD)",                       Magick, "XWD",  Colour},
    {FILE_SGI,    "SGI",            "sgi", "Silicon Graphics Image (SGI)",              Magick, "SGI",  Colour, true},
    {FILE_PNM,    "PNM",            "pbm", "Portable Bitmap Utilities (PBM, PGM, PPM)", Magick, "PNM"},
    {FILE_PCD,    "PCD",            "pcd", "Kodak Photo CD (PCD)",                      Magick, "PCD"},
    {FILE_PCT,    "PICT",           "pct", "Macintosh Pict Format (PCT)",               Magick, "PICT"},
    {FILE_XBM,    "XBM",            "xbm", "X Bitmap (XBM)",                            Magick, "XBM"},
    {FILE_CALS,   "CALS",           "cal", "CALS Raster (CAL)",                         Magick, "CALS"},
    {FILE_DICOM,  "DICOM",          "dcm", "DICOM (DCM, DIC)",                          Magick, "DCM"},
    {FILE_FIT,    "FITS",           "fit", "Flexible Image Transport System (FIT)",     Magick, "FITS"},
    {FILE_WPG,    "WPG",            "wpg", "WorkPerfect Format (WPG)",                  Magick, "WPG"},
    {FILE_WMF,    "WMF",            "wmf", "Windows MetaFile (WMF)",                    Magick, "WMF"},
    {FILE_SCT,    "Scitex",         "sct", "Scitex Continuous Tone (SCT)",              Magick, "SCT"},
    {FILE_MAC,    "MacPaint",       "mac", "MacPaint (MAC)",                            Magick, "MAC"},
    {FILE_CUT,    "Dr.Halo",        "cut", "Dr.Halo (CUT)",                             Magick, "CUT"},
    {FILE_CRW,    "Canon raw",      "crw", "Canon Camera Raw (CRW)",                    Engine, ""},
    {FILE_RAW,    "Camera raw",     "raw", "Camera Raw (RAW)",                          Engine, ""},
    {FILE_CMP,    "Pix compressed", "cmp", "Pix Compressed (CMP)",                      None,   ""},
    {FILE_EPS,    "EPS",            "eps", "Encapsulated PostScript (EPS)",             None,   ""},
    {FILE_IMG,    "GEM",            "img", "GEM Image (IMG)",                           None,   ""},
    {FILE_MSP,    "MSP",            "msp", "Microsoft Paint (MSP)",                     None,   ""},
    {FILE_DXF,    "DXF",            "dxf", "AutoCAD Drawing Exchange (DXF)",            None,   ""},
    {FILE_FLI,    "FLI",            "fli", "Flic Animation (FLI)",                      None,   ""},
    {FILE_CGM,    "CGM",            "cgm", "Computer Graphics Metafile (CGM)",          None,   ""},
    {FILE_FAX,    "FAX",            "fax", "Raw Fax Format (FAX)",                      None,   ""},
    {FILE_ICA,    "IOCA",           "ica", "IBM IOCA (ICA)",                            None,   ""},
    {FILE_FPX,    "FlashPix",       "fpx", "Kodak FlashPix (FPX)",                      None,   ""},
    {FILE_AWD,    "AWD",            "awd", "Microsoft Fax Format (AWD)",                None,   ""},
    {FILE_IFF,    "IFF",            "iff", "Interchange Format (IFF)",                  None,   ""},
    {FILE_CLP,    "CLP",            "clp", "Microsoft Windows Clipboard (CLP)",         None,   ""},
    {FILE_JBIG,   "JBIG",           "jbg", "JBIG (JBG)",                                None,   ""},
    {FILE_EMF,    "EMF",            "emf", "Enhanced MetaFile (EMF)",                   None,   ""},
    {FILE_ANI,    "ANI",            "ani", "Windows Animated Cursor (ANI)",             None,   ""},
    {FILE_ITG,    "ITG",            "itg", "Intergraph (ITG)",                          None,   ""},
    {FILE_DGN,    "DGN",            "dgn", "MicroStation Design (DGN)",                 None,   ""},
    {FILE_FLC,    "FLC",            "flc", "Flic Animation (FLC)",                      None,   ""},
    {FILE_DRW,    "DRW",            "drw", "Micrografx Draw (DRW)",                     None,   ""},
    {FILE_PLT,    "PLT",            "plt", "HPGL Plot (PLT)",                           None,   ""},
    {FILE_SMP,    "SMP",            "smp", "Xerox SMP (SMP)",                           None,   ""},
    {FILE_PSP,    "PSP",            "psp", "Paint Shop Pro (PSP)",                      None,   ""},
    // clang-format on
};
}  // namespace PixFormatTableImpl

using PixFormatTableImpl::PixFormats;

struct TPixExtension {
    std::string_view Name;  // upper case, without the dot
    int32_t Code;           // the format files of it are saved as (SetFileType); 0: none named
    bool Picture;           // the program opens it as a picture (the file kinds' picture band)
};

// The extensions named by hand: every extension the program has always taken for a picture, in the
// order of the file kinds' picture band (whose row numbers stay as they are), then the other names
// of the formats. A format added to PixFormats needs no row here: its own extension follows.
inline constexpr TPixExtension PixNamedExtensions[] = {
    {"JPG", FILE_JPEG, true}, {"JPE", FILE_JPEG, true}, {"JPEG", FILE_JPEG, true}, {"CMP", FILE_CMP, true},
    {"TIFF", FILE_TIF, true}, {"TIF", FILE_TIF, true},  {"MPT", 0, true},          {"BMP", FILE_BMP, true},
    {"ICO", FILE_ICO, true},  {"CUR", FILE_CUR, true},  {"PCX", FILE_PCX, true},   {"DCX", FILE_PCX, true},
    {"PCD", FILE_PCD, true},  {"FPX", FILE_FPX, true},  {"AWD", FILE_AWD, true},   {"WMF", FILE_WMF, true},
    {"EMF", FILE_EMF, true},  {"FAX", FILE_FAX, true},  {"XPM", FILE_XPM, true},   {"IFF", FILE_IFF, true},
    {"PBM", FILE_PNM, true},  {"CUT", FILE_CUT, true},  {"PSD", FILE_PSD, true},   {"PNG", FILE_PNG, true},
    {"TGA", FILE_TGA, true},  {"EPS", FILE_EPS, true},  {"JBG", FILE_JBIG, true},  {"RAS", FILE_RAS, true},
    {"WPG", FILE_WPG, true},  {"PCT", FILE_PCT, true},  {"CLP", FILE_CLP, true},   {"XWD", FILE_XWD, true},
    {"FLC", FILE_FLC, true},  {"ANI", FILE_ANI, true},  {"SGI", FILE_SGI, true},   {"ICA", FILE_ICA, true},
    {"CAL", FILE_CALS, true}, {"MAC", FILE_MAC, true},  {"IMG", FILE_IMG, true},   {"MSP", FILE_MSP, true},
    {"GIF", FILE_GIF, true},  {"ABC", 0, true},         {"AFP", 0, true},          {"CRW", 0, true},
    {"XBM", FILE_XBM, true},  {"FIT", 0, true},         {"PTK", 0, true},          {"SCT", 0, true},
    {"SFF", 0, true},         {"SMP", FILE_SMP, true},  {"WFX", 0, true},          {"RAW", 0, true},
    {"PGM", FILE_PNM, true},  {"PPM", FILE_PNM, true},
    {"DIB", FILE_BMP, false}, {"RLE", FILE_BMP, false}, {"JIF", FILE_JPEG, false}, {"DXF", FILE_DXF, false},
    {"FLI", FILE_FLI, false}, {"DIC", FILE_DICOM, false}, {"DCM", FILE_DICOM, false}, {"CGM", FILE_CGM, false},
    {"ITG", FILE_ITG, false}, {"DGN", FILE_DGN, false}, {"DRW", FILE_DRW, false},  {"PLT", FILE_PLT, false},
    {"PSP", FILE_PSP, false},
};

namespace PixFormatTableImpl {
constexpr char Upper(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C; }

// True when Name (upper case) is F's save extension.
constexpr bool IsOwnExtension(std::string_view Name, const TPixFormat& F) {
    bool Same = Name.size() == F.Extension.size();
    for (size_t I = 0; Same && I < Name.size(); ++I) Same = Name[I] == Upper(F.Extension[I]);
    return Same;
}

// True when the format's own extension is not among the named ones: a format the engine reads
// then takes its extension as a picture.
constexpr bool TakesOwnExtension(const TPixFormat& F) {
    if (F.Reader == TPixReader::None) return false;
    for (const TPixExtension& E : PixNamedExtensions)
        if (IsOwnExtension(E.Name, F)) return false;
    return true;
}

constexpr size_t OwnExtensionCount() {
    size_t Count = 0;
    for (const TPixFormat& F : PixFormats) Count += TakesOwnExtension(F);
    return Count;
}

struct TUpperName {
    char Text[8] = {};
    size_t Size = 0;
    int32_t Code = 0;
};

// The own extensions, upper case.
inline constexpr std::array<TUpperName, OwnExtensionCount()> OwnExtensions = [] {
    std::array<TUpperName, OwnExtensionCount()> Names{};
    size_t N = 0;
    for (const TPixFormat& F : PixFormats) {
        if (!TakesOwnExtension(F)) continue;
        if (F.Extension.size() >= sizeof(TUpperName::Text)) throw "a save extension longer than seven letters";
        for (size_t I = 0; I < F.Extension.size(); ++I) Names[N].Text[I] = Upper(F.Extension[I]);
        Names[N].Size = F.Extension.size();
        Names[N++].Code = F.Code;
    }
    return Names;
}();
}  // namespace PixFormatTableImpl

// Every extension the program takes: the named ones, then the own extension of each format read
// that they do not name, a picture's (the picture band grows at its end).
inline constexpr auto PixExtensions = [] {
    using namespace PixFormatTableImpl;
    std::array<TPixExtension, std::size(PixNamedExtensions) + OwnExtensions.size()> All{};
    size_t N = 0;
    for (const TPixExtension& E : PixNamedExtensions) All[N++] = E;
    for (const TUpperName& Own : OwnExtensions) All[N++] = {std::string_view(Own.Text, Own.Size), Own.Code, true};
    return All;
}();

// The row of Code, or null.
constexpr const TPixFormat* PixFormatOf(int32_t Code) {
    for (const TPixFormat& F : PixFormats)
        if (F.Code == Code) return &F;
    return nullptr;
}

// The description of Code ("" for a code the table does not hold).
constexpr std::string_view PixFormatDescription(int32_t Code) {
    const TPixFormat* F = PixFormatOf(Code);
    return F ? F->Description : std::string_view();
}

// The row of the extension Name (upper case, without the dot), or null.
constexpr const TPixExtension* PixExtensionOf(std::string_view Name) {
    for (const TPixExtension& E : PixExtensions)
        if (E.Name == Name) return &E;
    return nullptr;
}

// The row of F's own extension (the one it is saved with, upper case).
constexpr const TPixExtension& PixOwnExtension(const TPixFormat& F) {
    for (const TPixExtension& E : PixExtensions)
        if (PixFormatTableImpl::IsOwnExtension(E.Name, F)) return E;
    throw "a format the engine does not read needs its extension among PixNamedExtensions";
}

static_assert([] {
    for (const TPixFormat& F : PixFormats) (void)PixOwnExtension(F);
    return true;
}());
