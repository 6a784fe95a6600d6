// The engine's process-wide settings for picture formats that are rasterized or come with
// options of their own (PDF, WMF, RTF, PLT, PTK, JBIG2, AutoCAD, DJV, J2K, PDF saving, the 2-D
// view). Each setter keeps a copy and the getter hands it back, so that a caller can swap its own
// values in around a file call and put the previous ones back afterwards. None of these formats
// is read or written here (see the list of formats the engine reads), so the values change no
// picture; they are kept so that callers work unchanged.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct PDFOPTIONS {             // 372 bytes
    uint32_t uStructSize = 372;
    int32_t UseLibFonts = -1;   // -1 True, 0 False
    int32_t XResolution = 96;
    int32_t YResolution = 96;
    int32_t DisplayDepth = 24;
    int32_t TextAlpha = 4;
    int32_t GraphicsAlpha = 1;
    uint8_t Reserved[344] = {};
};
struct RTFOPTIONS {             // 52 bytes: margins and page size in inches
    uint32_t uStructSize = 52;
    double LeftMargin = 1.0, TopMargin = 1.0, RightMargin = 1.25, BottomMargin = 1.25;
    double PageWidth = 8.27, PageHeight = 11.69;
};
struct PLTOPTIONS {             // 68 bytes
    uint32_t uStructSize = 68;
    int32_t PenWidth[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    uint32_t PenColor[8] = {0xFFFFFF, 0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};
};
struct PTKOPTIONS {             // 8 bytes
    uint32_t uStructSize = 8;
    int32_t Resolution = 96;
};
struct DJVOPTIONS {             // 8 bytes
    uint32_t uStructSize = 8;
    int32_t Resolution = 96;
};
struct JBIG2OPTIONS {           // 17 bytes: the generic region's four adaptive template pixels
    uint32_t uStructSize = 17;
    uint32_t Flags = 0;
    uint8_t Template = 0;
    int8_t AdaptivePixel[8] = {3, -1, -3, -1, 2, -2, -2, -2};
};
struct J2KOPTIONS {             // 140 bytes
    uint32_t uStructSize = 140;
    uint8_t Reserved[136] = {};
};
struct PDFSAVEOPTIONS {         // 522 bytes
    uint32_t uStructSize = 522;
    uint8_t Reserved[518] = {};
};
#pragma pack(pop)
static_assert(sizeof(PDFOPTIONS) == 372 && sizeof(RTFOPTIONS) == 52 && sizeof(PLTOPTIONS) == 68 &&
              sizeof(PTKOPTIONS) == 8 && sizeof(DJVOPTIONS) == 8 && sizeof(JBIG2OPTIONS) == 17 &&
              sizeof(J2KOPTIONS) == 140 && sizeof(PDFSAVEOPTIONS) == 522);

// Records are passed with their size; a size that does not match gives -13.
int32_t Pix_GetPDFOptions(PDFOPTIONS* Options, uint32_t StructSize);
int32_t Pix_SetPDFOptions(const PDFOPTIONS* Options);
int32_t Pix_GetRTFOptions(RTFOPTIONS* Options, uint32_t StructSize);
int32_t Pix_SetRTFOptions(const RTFOPTIONS* Options);
int32_t Pix_GetPLTOptions(PLTOPTIONS* Options, uint32_t StructSize);
int32_t Pix_SetPLTOptions(const PLTOPTIONS* Options);
int32_t Pix_GetPTKOptions(PTKOPTIONS* Options, uint32_t StructSize);
int32_t Pix_SetPTKOptions(const PTKOPTIONS* Options);
int32_t Pix_GetDJVOptions(DJVOPTIONS* Options, uint32_t StructSize);
int32_t Pix_SetDJVOptions(const DJVOPTIONS* Options);
int32_t Pix_GetJBIG2Options(JBIG2OPTIONS* Options, uint32_t StructSize);
int32_t Pix_SetJBIG2Options(const JBIG2OPTIONS* Options);
int32_t Pix_GetDefaultJ2KOptions(J2KOPTIONS* Options, uint32_t StructSize);
int32_t Pix_SetJ2KOptions(const J2KOPTIONS* Options);
int32_t Pix_GetPDFSaveOptions(PDFSAVEOPTIONS* Options, uint32_t StructSize);
int32_t Pix_SetPDFSaveOptions(const PDFSAVEOPTIONS* Options);
int32_t Pix_GetWMFResolution(int32_t* XResolution, int32_t* YResolution);
int32_t Pix_SetWMFResolution(int32_t XResolution, int32_t YResolution);
int32_t Pix_GetAutoCADFilesColorScheme(uint32_t* Scheme);
int32_t Pix_SetAutoCADFilesColorScheme(uint32_t Scheme);
// The 2-D view: view mode 0 to 3 and the viewport size.
int32_t Pix_2DGetViewMode(int32_t* Mode);
int32_t Pix_2DSetViewMode(int32_t Mode);
int32_t Pix_2DGetViewport(int32_t* Width, int32_t* Height);
int32_t Pix_2DSetViewport(int32_t Width, int32_t Height);
