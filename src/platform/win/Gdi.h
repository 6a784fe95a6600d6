// Device contexts and GDI over QImage: GDI objects (pens, brushes, fonts, bitmaps, regions,
// palettes) and icons with small integer handles, device contexts on window surfaces and on
// bitmaps, GDI's drawing rules to the pixel (rectangles exclude their right and bottom edges,
// lines skip their end point, the sixteen binary raster operations, ternary raster codes for
// blits), text, regions and clipping, coordinate spaces, the fixed system colour and metric
// tables.
//
// Colours are COLORREF (0x00BBGGRR). Coordinates passed to drawing functions are logical
// coordinates of the DC; regions are in device coordinates, as in GDI. Text is UTF-8.
// Every function may be called from any thread; calls are serialised by one lock.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

class QFont;
class QImage;
class QPainter;
class QRectF;
class QRegion;
class QTransform;

// ---------------------------------------------------------------------------------------------
// Device contexts on images (the window layer builds GetDC/GetWindowDC/BeginPaint on these)
// ---------------------------------------------------------------------------------------------

// Makes a device context that draws into Target, an image in Format_RGB32, Format_ARGB32 or
// Format_ARGB32_Premultiplied (a window surface). Origin is where the DC's device point (0, 0)
// lies inside the image (a window's client origin within its surface). Clip, when given, limits
// every drawing to that region, in the DC's device coordinates (relative to Origin), as the
// invalid region of BeginPaint does; the image bounds always limit drawing too.
// The caller keeps Target alive and unmoved until DeleteDC(the DC); the window layer's
// ReleaseDC and EndPaint end the DC with DeleteDC. Returns 0 when Target is null or in another
// format.
HDC CreateImageDC(QImage* Target, TPoint Origin, const QRegion* Clip = nullptr);
// Whether any drawing through DC has reached what it draws on since the DC was made (a drawing
// wholly clipped away may count).
BOOL DCDrawnOn(HDC DC);

// Paints with Qt on what DC draws on (a window surface, a bitmap, a page): Paint gets a painter
// whose coordinates are the DC's logical ones (its origins, and the scaling of its mapping mode)
// and whose clip is the DC's clip region within the target. It is the seam for drawing layers
// over QPainter (anti-aliasing, gradient and path brushes, string formats, images). Paint must
// not draw through DC's GDI calls meanwhile. Returns FALSE (Paint not called) for a DC with
// nothing to draw on; screen DCs refuse drawing.
// Bounds (logical coordinates), when given, holds everything Paint can touch: a paint wholly
// outside the DC's clip is skipped without setting up a painter.
BOOL PaintOnDC(HDC DC, const std::function<void(QPainter& Painter)>& Paint, const QRectF* Bounds = nullptr);
// Works on the pixels DC draws on without a painter: Work gets the image, the transform from
// DC's logical coordinates to the image's, and DC's clip in image coordinates, and must change
// no pixel outside that clip. Returns FALSE (Work not called) as PaintOnDC does.
BOOL WorkOnDCImage(HDC DC, const std::function<void(QImage& Image, const QTransform& Map, const QRegion& Clip)>& Work);
// Sets Count 32-bit pixels from Pixels on to Pixel (for code working on a DC's image directly).
// Inline, as its callers fill many short runs (a frame's or a gradient's column is a run of one
// pixel in each row). A long run copies its own filled start forward in doubling blocks (a pixel
// pattern has no byte fill of its own).
inline void FillPixels(uint32_t* Pixels, int32_t Count, uint32_t Pixel) {
    constexpr int32_t Seed = 16;
    const int32_t First = Count < Seed ? Count : Seed;
    for (int32_t X = 0; X < First; ++X) Pixels[X] = Pixel;
    for (int32_t Done = First; Done < Count;) {
        const int32_t Block = Done < Count - Done ? Done : Count - Done;
        std::memcpy(Pixels + Done, Pixels, static_cast<size_t>(Block) * 4);
        Done += Block;
    }
}
// Replaces the system clip of a DC made by CreateImageDC (null: the whole image).
void SetImageDCClip(HDC DC, const QRegion* Clip);

// What a printer DC reports through GetDeviceCaps: its resolution in dots per inch, the printable
// area (the page image the DC draws into covers it), the whole paper and the printable area's
// offset from the paper's corner, all in dots.
struct TPrinterCaps {
    int32_t DpiX = 96;
    int32_t DpiY = 96;
    int32_t PageWidth = 0;
    int32_t PageHeight = 0;
    int32_t PaperWidth = 0;
    int32_t PaperHeight = 0;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
};
// A printer DC drawing into Page (same formats and lifetime rules as CreateImageDC; device (0, 0)
// is the printable area's top-left corner). Returns 0 when Page is null or in another format.
HDC CreatePrinterImageDC(QImage* Page, const TPrinterCaps& Caps);

// The screen DC: reading from it (BitBlt and the other blits as a source, GetPixel) gives what the
// program's own visible windows show at those screen coordinates, composed from their surfaces
// (children included, the topmost window in front; the rest shows the desktop colour). The
// non-client parts the window layer paints itself (child borders, scroll bars) are not part of
// the surfaces and show what lies under them. Drawing into it is refused (FALSE / 0): the screen
// belongs to the windows. GetDC(0) hands out the same kind of DC; end it with DeleteDC or
// ReleaseDC(0, DC). Reading it composes the windows afresh each time, on the main thread (the
// window layer's thread).
HDC CreateScreenDC();
// CreateDC for the "DISPLAY" driver (compared without regard to ASCII case): a screen DC.
// Returns 0 for any other driver.
HDC CreateDC(std::string_view Driver);
// Whether DC is a screen DC.
bool IsScreenDC(HDC DC);

// Memory DCs: a DC compatible with DC (or with the screen when DC is 0) with a 1×1 monochrome
// bitmap selected until the caller selects its own.
HDC CreateCompatibleDC(HDC DC);
// Ends a DC made by CreateCompatibleDC or CreateImageDC; objects selected into it are released.
BOOL DeleteDC(HDC DC);

int32_t SaveDC(HDC DC);
// Restores the state saved by the SaveDC that returned Saved; a negative Saved counts back
// from the most recent (-1: the last one).
BOOL RestoreDC(HDC DC, int32_t Saved);

// ---------------------------------------------------------------------------------------------
// GDI objects
// ---------------------------------------------------------------------------------------------

inline constexpr int32_t PS_SOLID = 0;
inline constexpr int32_t PS_DASH = 1;
inline constexpr int32_t PS_DOT = 2;
inline constexpr int32_t PS_DASHDOT = 3;
inline constexpr int32_t PS_DASHDOTDOT = 4;
inline constexpr int32_t PS_NULL = 5;
inline constexpr int32_t PS_INSIDEFRAME = 6;
inline constexpr int32_t PS_ALTERNATE = 8;  // every other pixel (cosmetic pens of ExtCreatePen)
inline constexpr int32_t PS_STYLE_MASK = 0x0F;
inline constexpr int32_t PS_COSMETIC = 0x00000000;
inline constexpr int32_t PS_GEOMETRIC = 0x00010000;
inline constexpr int32_t PS_TYPE_MASK = 0x000F0000;

inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr UINT BS_PATTERN = 3;

inline constexpr int32_t HS_HORIZONTAL = 0;  // -----
inline constexpr int32_t HS_VERTICAL = 1;    // |||||
inline constexpr int32_t HS_FDIAGONAL = 2;   // \\\\\ (top left to bottom right)
inline constexpr int32_t HS_BDIAGONAL = 3;   // ///// (bottom left to top right)
inline constexpr int32_t HS_CROSS = 4;       // +++++
inline constexpr int32_t HS_DIAGCROSS = 5;   // xxxxx

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    TPoint lopnWidth;  // X is the width; Y is unused
    COLORREF lopnColor = 0;
};

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    uintptr_t lbHatch = 0;  // HS_* for BS_HATCHED, the HBITMAP for BS_PATTERN
};

inline constexpr int32_t LF_FACESIZE = 32;
inline constexpr int32_t FW_DONTCARE = 0;
inline constexpr int32_t FW_THIN = 100;
inline constexpr int32_t FW_LIGHT = 300;
inline constexpr int32_t FW_NORMAL = 400;
inline constexpr int32_t FW_MEDIUM = 500;
inline constexpr int32_t FW_SEMIBOLD = 600;
inline constexpr int32_t FW_BOLD = 700;
inline constexpr int32_t FW_HEAVY = 900;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE OEM_CHARSET = 255;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
inline constexpr BYTE FF_SCRIPT = 0x40;
inline constexpr BYTE FF_DECORATIVE = 0x50;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;

// lfHeight < 0: the character height (em size) in pixels; > 0: the cell height (ascent plus
// descent); 0: the default size. lfEscapement: the text angle in tenths of a degree,
// counter-clockwise. lfFaceName: a UTF-8 face name; Windows face names map to installed
// families through MapFaceName.
struct LOGFONT {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = DEFAULT_CHARSET;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = DEFAULT_QUALITY;
    BYTE lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    char lfFaceName[LF_FACESIZE] = {};
};

// BITMAP as GetObject returns it; bmBits is set for DIB sections only.
struct BITMAP {
    int32_t bmType = 0;
    int32_t bmWidth = 0;
    int32_t bmHeight = 0;
    int32_t bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr;
};

inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_BITFIELDS = 3;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT DIB_PAL_COLORS = 1;

struct BITMAPINFOHEADER {
    DWORD biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // > 0: bottom-up rows; < 0: top-down rows
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = BI_RGB;
    DWORD biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};

struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

// The header and room for a full 8-bit colour table. For BI_BITFIELDS (16 and 32 bits) the
// first three entries hold the red, green and blue masks as DWORDs (read with DibColorMask).
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};
// The I-th (0 red, 1 green, 2 blue) BI_BITFIELDS mask of Info.
DWORD DibColorMask(const BITMAPINFO& Info, int32_t I);
void SetDibColorMask(BITMAPINFO& Info, int32_t I, DWORD Mask);

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3] = {};
    HANDLE dshSection = 0;
    DWORD dsOffset = 0;
};

struct PALETTEENTRY {
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
};

struct LOGPALETTE {
    WORD palVersion = 0x300;
    WORD palNumEntries = 0;
    PALETTEENTRY palPalEntry[256];
};

HPEN CreatePen(int32_t Style, int32_t Width, COLORREF Color);
HPEN CreatePenIndirect(const LOGPEN& Pen);
// A pen of a brush's colour: cosmetic pens are one pixel wide and may be PS_ALTERNATE (every
// other pixel set); geometric pens take Width. User styles (StyleCount) are not supported.
HPEN ExtCreatePen(DWORD Style, DWORD Width, const LOGBRUSH& Brush, DWORD StyleCount, const DWORD* StyleArray);
HBRUSH CreateSolidBrush(COLORREF Color);
HBRUSH CreateHatchBrush(int32_t Hatch, COLORREF Color);
// The brush keeps its own copy of the bitmap and tiles all of it from the brush origin. A
// monochrome pattern draws its 0 bits in the DC's text colour and its 1 bits in the background
// colour.
HBRUSH CreatePatternBrush(HBITMAP Bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH& Brush);
HFONT CreateFontIndirect(const LOGFONT& Font);
HFONT CreateFont(int32_t Height, int32_t Width, int32_t Escapement, int32_t Orientation, int32_t Weight,
                 DWORD Italic, DWORD Underline, DWORD StrikeOut, DWORD CharSet, DWORD OutPrecision,
                 DWORD ClipPrecision, DWORD Quality, DWORD PitchAndFamily, const char* FaceName);

inline constexpr int32_t WHITE_BRUSH = 0;
inline constexpr int32_t LTGRAY_BRUSH = 1;
inline constexpr int32_t GRAY_BRUSH = 2;
inline constexpr int32_t DKGRAY_BRUSH = 3;
inline constexpr int32_t BLACK_BRUSH = 4;
inline constexpr int32_t NULL_BRUSH = 5;
inline constexpr int32_t HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int32_t WHITE_PEN = 6;
inline constexpr int32_t BLACK_PEN = 7;
inline constexpr int32_t NULL_PEN = 8;
inline constexpr int32_t OEM_FIXED_FONT = 10;
inline constexpr int32_t ANSI_FIXED_FONT = 11;
inline constexpr int32_t ANSI_VAR_FONT = 12;
inline constexpr int32_t SYSTEM_FONT = 13;
inline constexpr int32_t DEVICE_DEFAULT_FONT = 14;
inline constexpr int32_t DEFAULT_PALETTE = 15;
inline constexpr int32_t SYSTEM_FIXED_FONT = 16;
inline constexpr int32_t DEFAULT_GUI_FONT = 17;
// Stock objects are never freed: DeleteObject on them succeeds and changes nothing.
HGDIOBJ GetStockObject(int32_t Index);

inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_DC = 3;
inline constexpr UINT OBJ_PAL = 5;
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;
inline constexpr UINT OBJ_REGION = 8;
inline constexpr UINT OBJ_MEMDC = 10;
UINT GetObjectType(HGDIOBJ Object);

// Selects a pen, brush, font or bitmap and returns the one it replaces (0 on failure: a bitmap
// already selected into another DC, or an unknown handle). Selecting a region sets the clip
// region (a copy) and returns the region kind.
HGDIOBJ SelectObject(HDC DC, HGDIOBJ Object);
HGDIOBJ GetCurrentObject(HDC DC, UINT ObjectType);
// Frees an object. An object still selected into a DC is freed when it is deselected.
BOOL DeleteObject(HGDIOBJ Object);
// Copies the object's description into Buffer: LOGPEN, LOGBRUSH, LOGFONT, BITMAP (or
// DIBSECTION when Size allows and the bitmap is a DIB section), or a WORD entry count for a
// palette. With a null Buffer returns the size needed. Returns the bytes written, 0 on failure.
int32_t GetObject(HGDIOBJ Object, int32_t Size, void* Buffer);

// The installed font family that stands for a Windows face name ("MS Sans Serif", "Tahoma",
// "Segoe UI", "Arial", "Courier New", "Times New Roman", ...), from one table; other names are
// returned as they are.
std::string MapFaceName(const std::string& FaceName);

// ---------------------------------------------------------------------------------------------
// Bitmaps
// ---------------------------------------------------------------------------------------------

// A device bitmap: 1 bit per pixel (monochrome) or 32 bits; Bits (optional) holds rows of
// word-aligned (2-byte) scanlines, top row first, as CreateBitmap expects.
HBITMAP CreateBitmap(int32_t Width, int32_t Height, UINT Planes, UINT BitsPerPixel, const void* Bits);
// A bitmap of the depth of the bitmap selected into DC (monochrome for a fresh memory DC,
// 32 bits for window DCs and screen-compatible DCs).
HBITMAP CreateCompatibleBitmap(HDC DC, int32_t Width, int32_t Height);
// A DIB section of 1, 4, 8, 16, 24 or 32 bits per pixel. Its pixels stay in the Windows layout
// in memory owned by the bitmap (bottom-up unless biHeight < 0, rows padded to 4 bytes);
// *Bits receives their address, valid until the bitmap is deleted. The caller may change the
// pixels directly between GDI calls. 1/4/8 bits take their colour table from Info (usage
// DIB_RGB_COLORS). Returns 0 for an unsupported depth, compression or size.
HBITMAP CreateDIBSection(HDC DC, const BITMAPINFO* Info, UINT Usage, void** Bits, HANDLE Section = 0,
                         DWORD Offset = 0);
// Reads Lines scanlines starting at StartScan (counted from the bottom row for a bottom-up
// Info) of Bitmap into Bits in the format Info describes (1/4/8/16/24/32 bits, BI_RGB or
// BI_BITFIELDS). For 1/4/8 bits the colour table of a DIB section (or a grey/black-white table
// for device bitmaps) is written to Info. With a null Bits, fills Info's header with the
// bitmap's size and depth (when biBitCount is 0) or biSizeImage. Returns the lines copied.
int32_t GetDIBits(HDC DC, HBITMAP Bitmap, UINT StartScan, UINT Lines, void* Bits, BITMAPINFO* Info, UINT Usage);
// Writes scanlines from Bits (format of Info) into Bitmap. Returns the lines copied.
int32_t SetDIBits(HDC DC, HBITMAP Bitmap, UINT StartScan, UINT Lines, const void* Bits, const BITMAPINFO* Info,
                  UINT Usage);
// Lumivex additions for the canvas and picture layers: a 32-bit copy of a bitmap
// (Format_ARGB32 for 32-bit BI_RGB DIB sections, Format_RGB32 otherwise), and a 32-bit device bitmap
// made from any image.
QImage GetBitmapImage(HBITMAP Bitmap);

// ---------------------------------------------------------------------------------------------
// DC attributes
// ---------------------------------------------------------------------------------------------

inline constexpr int32_t TRANSPARENT = 1;
inline constexpr int32_t OPAQUE = 2;

inline constexpr int32_t R2_BLACK = 1;
inline constexpr int32_t R2_NOTMERGEPEN = 2;
inline constexpr int32_t R2_MASKNOTPEN = 3;
inline constexpr int32_t R2_NOTCOPYPEN = 4;
inline constexpr int32_t R2_MASKPENNOT = 5;
inline constexpr int32_t R2_NOT = 6;
inline constexpr int32_t R2_XORPEN = 7;
inline constexpr int32_t R2_NOTMASKPEN = 8;
inline constexpr int32_t R2_MASKPEN = 9;
inline constexpr int32_t R2_NOTXORPEN = 10;
inline constexpr int32_t R2_NOP = 11;
inline constexpr int32_t R2_MERGENOTPEN = 12;
inline constexpr int32_t R2_COPYPEN = 13;
inline constexpr int32_t R2_MERGEPENNOT = 14;
inline constexpr int32_t R2_MERGEPEN = 15;
inline constexpr int32_t R2_WHITE = 16;

inline constexpr int32_t ALTERNATE = 1;
inline constexpr int32_t WINDING = 2;

inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;

inline constexpr int32_t BLACKONWHITE = 1;
inline constexpr int32_t WHITEONBLACK = 2;
inline constexpr int32_t COLORONCOLOR = 3;
inline constexpr int32_t HALFTONE = 4;
inline constexpr int32_t STRETCH_ANDSCANS = BLACKONWHITE;
inline constexpr int32_t STRETCH_ORSCANS = WHITEONBLACK;
inline constexpr int32_t STRETCH_DELETESCANS = COLORONCOLOR;
inline constexpr int32_t STRETCH_HALFTONE = HALFTONE;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Each setter returns the previous value (CLR_INVALID / 0 for an unknown DC).
COLORREF SetTextColor(HDC DC, COLORREF Color);
COLORREF GetTextColor(HDC DC);
COLORREF SetBkColor(HDC DC, COLORREF Color);
COLORREF GetBkColor(HDC DC);
int32_t SetBkMode(HDC DC, int32_t Mode);
int32_t SetROP2(HDC DC, int32_t Rop2);
int32_t SetPolyFillMode(HDC DC, int32_t Mode);
UINT SetTextAlign(HDC DC, UINT Align);
int32_t SetStretchBltMode(HDC DC, int32_t Mode);
// The brush origin, in device coordinates: pattern and hatch pixel (0, 0) lands there.
BOOL SetBrushOrgEx(HDC DC, int32_t X, int32_t Y, TPoint* Old);

// ---------------------------------------------------------------------------------------------
// Coordinate spaces
// ---------------------------------------------------------------------------------------------

inline constexpr int32_t MM_TEXT = 1;
inline constexpr int32_t MM_LOMETRIC = 2;
inline constexpr int32_t MM_HIMETRIC = 3;
inline constexpr int32_t MM_LOENGLISH = 4;
inline constexpr int32_t MM_HIENGLISH = 5;
inline constexpr int32_t MM_TWIPS = 6;
inline constexpr int32_t MM_ISOTROPIC = 7;
inline constexpr int32_t MM_ANISOTROPIC = 8;

int32_t SetMapMode(HDC DC, int32_t Mode);
BOOL SetViewportOrgEx(HDC DC, int32_t X, int32_t Y, TPoint* Old);
BOOL OffsetViewportOrgEx(HDC DC, int32_t DX, int32_t DY, TPoint* Old);
BOOL SetWindowOrgEx(HDC DC, int32_t X, int32_t Y, TPoint* Old);
BOOL OffsetWindowOrgEx(HDC DC, int32_t DX, int32_t DY, TPoint* Old);
// Extents change only in MM_ISOTROPIC and MM_ANISOTROPIC (FALSE otherwise, as GDI ignores
// them); isotropic mode shrinks the viewport extent so that both axes use the same scale.
BOOL SetViewportExtEx(HDC DC, int32_t X, int32_t Y, TSize* Old);
BOOL GetViewportExtEx(HDC DC, TSize* Ext);
BOOL SetWindowExtEx(HDC DC, int32_t X, int32_t Y, TSize* Old);
BOOL GetWindowExtEx(HDC DC, TSize* Ext);
BOOL DPtoLP(HDC DC, TPoint* Points, int32_t Count);
BOOL LPtoDP(HDC DC, TPoint* Points, int32_t Count);

// ---------------------------------------------------------------------------------------------
// Lines and shapes (pen outlines, brush interiors, the DC's binary raster operation)
// ---------------------------------------------------------------------------------------------

BOOL MoveToEx(HDC DC, int32_t X, int32_t Y, TPoint* Old);
BOOL GetCurrentPositionEx(HDC DC, TPoint* Pos);
// Draws from the current position to (X, Y), not including (X, Y), and moves there.
BOOL LineTo(HDC DC, int32_t X, int32_t Y);
BOOL Polyline(HDC DC, const TPoint* Points, int32_t Count);
BOOL PolylineTo(HDC DC, const TPoint* Points, int32_t Count);
BOOL Polygon(HDC DC, const TPoint* Points, int32_t Count);
// Paths: between BeginPath and EndPath, LineTo, Polyline, PolylineTo, Polygon, PolyPolygon,
// Rectangle, Ellipse, TextOut / ExtTextOut and DrawText add figures (text as glyph outlines) to
// the DC's path instead of drawing. StrokePath outlines the path with the current pen, FillPath
// fills it with the current brush by the polygon fill mode, StrokeAndFillPath does both, and
// PathToRegion makes it a region (device coordinates); each uses the path up. AbortPath drops it.
// They fail without a path ended by EndPath.
BOOL BeginPath(HDC DC);
BOOL EndPath(HDC DC);
BOOL AbortPath(HDC DC);
BOOL StrokePath(HDC DC);
BOOL FillPath(HDC DC);
BOOL StrokeAndFillPath(HDC DC);
HRGN PathToRegion(HDC DC);
BOOL PolyPolygon(HDC DC, const TPoint* Points, const int32_t* Counts, int32_t Polygons);
// Cubic Béziers: 1 + 3n points (start, then control, control, end for each curve).
BOOL PolyBezier(HDC DC, const TPoint* Points, int32_t Count);
BOOL Rectangle(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
BOOL Ellipse(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
BOOL RoundRect(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t Width, int32_t Height);
// Arc, Pie and Chord run counter-clockwise from the radial through (XStart, YStart) to the
// radial through (XEnd, YEnd) on the ellipse of the bounding box.
BOOL Arc(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t XStart, int32_t YStart,
         int32_t XEnd, int32_t YEnd);
BOOL Pie(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t XStart, int32_t YStart,
         int32_t XEnd, int32_t YEnd);
BOOL Chord(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t XStart, int32_t YStart,
           int32_t XEnd, int32_t YEnd);
// The brush of FillRect, FrameRect, FillRgn and FrameRgn may also be a system colour index + 1
// (COLOR_BTNFACE + 1). FillRect and FrameRect ignore the raster operation and the pen; FrameRect draws a one-pixel
// border inside Rect. InvertRect inverts the pixels of Rect.
int32_t FillRect(HDC DC, const TRect& Rect, HBRUSH Brush);
int32_t FrameRect(HDC DC, const TRect& Rect, HBRUSH Brush);
BOOL InvertRect(HDC DC, const TRect& Rect);
COLORREF SetPixel(HDC DC, int32_t X, int32_t Y, COLORREF Color);
// Fills each Rects[I] (Right and Bottom excluded) in the solid Colors[I], in order, with one
// set-up of the target: a painter's many small solid boxes and pixels at the cost of one call.
// Ignores the pen, the brush and the raster operation.
BOOL FillSolidRects(HDC DC, const TRect* Rects, const COLORREF* Colors, int32_t Count);
// The pixels a thin solid pen sets on a line from A along a row or a column to B (B left out),
// as a box; empty when A is B.
TRect AxisLineBox(TPoint A, TPoint B);
// CLR_INVALID outside the bitmap or the clip region.
COLORREF GetPixel(HDC DC, int32_t X, int32_t Y);

// ---------------------------------------------------------------------------------------------
// Regions and clipping
// ---------------------------------------------------------------------------------------------

inline constexpr int32_t RGN_ERROR = 0;
inline constexpr int32_t NULLREGION = 1;
inline constexpr int32_t SIMPLEREGION = 2;
inline constexpr int32_t COMPLEXREGION = 3;

inline constexpr int32_t RGN_AND = 1;
inline constexpr int32_t RGN_OR = 2;
inline constexpr int32_t RGN_XOR = 3;
inline constexpr int32_t RGN_DIFF = 4;
inline constexpr int32_t RGN_COPY = 5;

// Rounded, elliptic and polygon regions are built per pixel row: they return 0 when their
// bounding box is wider or taller than 16384 pixels.
HRGN CreateRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
HRGN CreateRectRgnIndirect(const TRect& Rect);
// The region RoundRect fills (with a pen) for the same arguments.
HRGN CreateRoundRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t Width, int32_t Height);
// The region Ellipse covers (with a pen) for the same bounding box.
HRGN CreateEllipticRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
HRGN CreateEllipticRgnIndirect(const TRect& Rect);
// The pixels a Polygon fill covers (top-left rule) with the fill mode ALTERNATE or WINDING.
HRGN CreatePolygonRgn(const TPoint* Points, int32_t Count, int32_t FillMode);
// Dest = Src1 op Src2 (Src2 unused for RGN_COPY); returns the kind of the result.
int32_t CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int32_t Mode);
int32_t OffsetRgn(HRGN Region, int32_t DX, int32_t DY);
BOOL SetRectRgn(HRGN Region, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
BOOL PtInRegion(HRGN Region, int32_t X, int32_t Y);
BOOL RectInRegion(HRGN Region, const TRect& Rect);
int32_t GetRgnBox(HRGN Region, TRect* Box);
BOOL EqualRgn(HRGN A, HRGN B);
// Region drawing: coordinates of the region are logical coordinates here (as GDI maps them).
BOOL FillRgn(HDC DC, HRGN Region, HBRUSH Brush);
BOOL FrameRgn(HDC DC, HRGN Region, HBRUSH Brush, int32_t Width, int32_t Height);
BOOL PaintRgn(HDC DC, HRGN Region);
BOOL InvertRgn(HDC DC, HRGN Region);
// The region as a QRegion (device coordinates), for the window layer and the canvas.
QRegion GetRegionData(HRGN Region);
HRGN CreateRegionFromQRegion(const QRegion& Region);

// Clip regions are in device coordinates; a null Region removes the clip region.
int32_t SelectClipRgn(HDC DC, HRGN Region);
int32_t ExtSelectClipRgn(HDC DC, HRGN Region, int32_t Mode);
// Rectangles in logical coordinates.
int32_t IntersectClipRect(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
int32_t ExcludeClipRect(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
// The bounding box of the visible drawing area in logical coordinates; returns its kind.
int32_t GetClipBox(HDC DC, TRect* Box);
// 1 and a copy in Region when the DC has a clip region, 0 when it has none, -1 on error.
int32_t GetClipRgn(HDC DC, HRGN Region);
BOOL PtVisible(HDC DC, int32_t X, int32_t Y);
BOOL RectVisible(HDC DC, const TRect& Rect);

// ---------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------

struct TEXTMETRIC {
    int32_t tmHeight = 0;
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
    int32_t tmWeight = 0;
    int32_t tmOverhang = 0;
    int32_t tmDigitizedAspectX = 96;
    int32_t tmDigitizedAspectY = 96;
    char32_t tmFirstChar = 0x20;
    char32_t tmLastChar = 0xFFFF;
    char32_t tmDefaultChar = '?';
    char32_t tmBreakChar = ' ';
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;  // bit 0 set for variable pitch (TMPF_FIXED_PITCH, despite the name)
    BYTE tmCharSet = DEFAULT_CHARSET;
};
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;

inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

BOOL TextOut(HDC DC, int32_t X, int32_t Y, std::string_view Text);
// Dx (optional): the advance after each character (code point), in logical units.
BOOL ExtTextOut(HDC DC, int32_t X, int32_t Y, UINT Options, const TRect* Rect, std::string_view Text,
                const int32_t* Dx = nullptr);
BOOL GetTextMetrics(HDC DC, TEXTMETRIC* Metrics);
// Extra space (logical units) after each character of TextOut, ExtTextOut (without explicit
// advances) and DrawText, counted in the text extents too. Returns the previous value
// (0x80000000 on failure).
int32_t SetTextCharacterExtra(HDC DC, int32_t Extra);
int32_t GetTextCharacterExtra(HDC DC);
BOOL GetTextExtentPoint32(HDC DC, std::string_view Text, TSize* Size);
// The font selected into DC as Qt draws it, sized in device pixels (a default font for no DC).
QFont GetDCFont(HDC DC);
// Advance widths of the characters First..Last (Unicode code points).
BOOL GetCharWidth(HDC DC, UINT First, UINT Last, int32_t* Widths);
std::string GetTextFace(HDC DC);

inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_TABSTOP = 0x00000080;
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_INTERNAL = 0x00001000;
inline constexpr UINT DT_EDITCONTROL = 0x00002000;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_MODIFYSTRING = 0x00010000;
inline constexpr UINT DT_RTLREADING = 0x00020000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;
inline constexpr UINT DT_PREFIXONLY = 0x00200000;

struct DRAWTEXTPARAMS {
    UINT cbSize = sizeof(DRAWTEXTPARAMS);
    int32_t iTabLength = 8;  // in average character widths
    int32_t iLeftMargin = 0;
    int32_t iRightMargin = 0;
    UINT uiLengthDrawn = 0;  // out: code points processed
};

// Draws Text formatted in Rect (logical coordinates) and returns the height of the text
// (0 on failure). With DT_CALCRECT draws nothing and sets Rect's right and bottom to the
// extent of the text (for DT_SINGLELINE or one line, the right edge; with DT_WORDBREAK the
// width stays and the bottom grows). Without DT_NOPREFIX "&" underlines the next character and
// "&&" draws one "&".
int32_t DrawText(HDC DC, std::string_view Text, TRect* Rect, UINT Format);
int32_t DrawTextEx(HDC DC, std::string_view Text, TRect* Rect, UINT Format, DRAWTEXTPARAMS* Params);

// ---------------------------------------------------------------------------------------------
// Bit blits
// ---------------------------------------------------------------------------------------------

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;
// Destination = Source ? Pattern : Destination (source 1 bits take the brush).
inline constexpr DWORD ROP_DSPDxax = 0x00E20746;
constexpr DWORD MAKEROP4(DWORD Fore, DWORD Back) { return ((Back << 8) & 0xFF000000) | Fore; }

// Raster codes combine pattern (the destination DC's brush), source and destination bit by bit
// through the code's truth table (bits 16..23). Monochrome sources drawn on colour use the
// destination DC's text colour for 0 bits and background colour for 1 bits; colour sources
// drawn on monochrome give 1 where the pixel equals the source DC's background colour.
BOOL BitBlt(HDC Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height, HDC Src, int32_t XSrc, int32_t YSrc,
            DWORD Rop);
// Negative widths or heights mirror. HALFTONE averages; the other modes pick pixels.
BOOL StretchBlt(HDC Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height, HDC Src, int32_t XSrc, int32_t YSrc,
                int32_t SrcWidth, int32_t SrcHeight, DWORD Rop);
BOOL PatBlt(HDC DC, int32_t X, int32_t Y, int32_t Width, int32_t Height, DWORD Rop);
// Where Mask (monochrome) has 1 bits the foreground code of Rop4 applies, elsewhere the
// background code (MAKEROP4). A null Mask uses the foreground code everywhere.
BOOL MaskBlt(HDC Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height, HDC Src, int32_t XSrc, int32_t YSrc,
             HBITMAP Mask, int32_t XMask, int32_t YMask, DWORD Rop4);
// Copies (stretching) every source pixel that differs from Transparent.
BOOL TransparentBlt(HDC Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height, HDC Src, int32_t XSrc,
                    int32_t YSrc, int32_t SrcWidth, int32_t SrcHeight, UINT Transparent);

inline constexpr BYTE AC_SRC_OVER = 0x00;
inline constexpr BYTE AC_SRC_ALPHA = 0x01;
struct BLENDFUNCTION {
    BYTE BlendOp = AC_SRC_OVER;
    BYTE BlendFlags = 0;
    BYTE SourceConstantAlpha = 255;
    BYTE AlphaFormat = 0;  // AC_SRC_ALPHA: the source has premultiplied per-pixel alpha
};
BOOL AlphaBlend(HDC Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height, HDC Src, int32_t XSrc, int32_t YSrc,
                int32_t SrcWidth, int32_t SrcHeight, BLENDFUNCTION Blend);

// ---------------------------------------------------------------------------------------------
// Edges, frame controls, focus rectangles, icons
// ---------------------------------------------------------------------------------------------

inline constexpr UINT BDR_RAISEDOUTER = 0x0001;
inline constexpr UINT BDR_SUNKENOUTER = 0x0002;
inline constexpr UINT BDR_RAISEDINNER = 0x0004;
inline constexpr UINT BDR_SUNKENINNER = 0x0008;
inline constexpr UINT BDR_OUTER = 0x0003;
inline constexpr UINT BDR_INNER = 0x000C;
inline constexpr UINT BDR_RAISED = 0x0005;
inline constexpr UINT BDR_SUNKEN = 0x000A;
inline constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;

inline constexpr UINT BF_LEFT = 0x0001;
inline constexpr UINT BF_TOP = 0x0002;
inline constexpr UINT BF_RIGHT = 0x0004;
inline constexpr UINT BF_BOTTOM = 0x0008;
inline constexpr UINT BF_TOPLEFT = BF_TOP | BF_LEFT;
inline constexpr UINT BF_TOPRIGHT = BF_TOP | BF_RIGHT;
inline constexpr UINT BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT;
inline constexpr UINT BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
inline constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr UINT BF_MIDDLE = 0x0800;
inline constexpr UINT BF_SOFT = 0x1000;
inline constexpr UINT BF_ADJUST = 0x2000;
inline constexpr UINT BF_FLAT = 0x4000;
inline constexpr UINT BF_MONO = 0x8000;

// Draws the edges of Rect in the classic three-dimensional colours: the top-left colour covers
// the top row and left column, the bottom-right colour the bottom row and right column
// (including the bottom-left and top-right corners). Raised outer: 3D light / 3D dark shadow;
// raised inner: button highlight / button shadow; sunken outer: button shadow / button
// highlight; sunken inner: 3D dark shadow / 3D light. BF_SOFT swaps the top-left colours of
// the outer and inner edges; BF_FLAT draws button shadow outer and button face inner; BF_MONO the
// window frame and window colours. BF_MIDDLE fills the rest with the button face (window for
// BF_FLAT and BF_MONO); BF_ADJUST shrinks Rect by the edges drawn. Diagonal edges are not
// drawn (FALSE).
BOOL DrawEdge(HDC DC, TRect* Rect, UINT Edge, UINT Flags);
// XORs a dotted (every other pixel) one-pixel frame inside Rect; drawing it twice removes it.
BOOL DrawFocusRect(HDC DC, const TRect& Rect);

inline constexpr UINT DFC_CAPTION = 1;
inline constexpr UINT DFC_MENU = 2;
inline constexpr UINT DFC_SCROLL = 3;
inline constexpr UINT DFC_BUTTON = 4;
inline constexpr UINT DFCS_CAPTIONCLOSE = 0x0000;
inline constexpr UINT DFCS_CAPTIONMIN = 0x0001;
inline constexpr UINT DFCS_CAPTIONMAX = 0x0002;
inline constexpr UINT DFCS_CAPTIONRESTORE = 0x0003;
inline constexpr UINT DFCS_CAPTIONHELP = 0x0004;
inline constexpr UINT DFCS_MENUARROW = 0x0000;
inline constexpr UINT DFCS_MENUCHECK = 0x0001;
inline constexpr UINT DFCS_MENUBULLET = 0x0002;
inline constexpr UINT DFCS_MENUARROWRIGHT = 0x0004;
inline constexpr UINT DFCS_SCROLLUP = 0x0000;
inline constexpr UINT DFCS_SCROLLDOWN = 0x0001;
inline constexpr UINT DFCS_SCROLLLEFT = 0x0002;
inline constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
inline constexpr UINT DFCS_SCROLLCOMBOBOX = 0x0005;
inline constexpr UINT DFCS_SCROLLSIZEGRIP = 0x0008;
inline constexpr UINT DFCS_BUTTONCHECK = 0x0000;
inline constexpr UINT DFCS_BUTTONRADIOIMAGE = 0x0001;
inline constexpr UINT DFCS_BUTTONRADIOMASK = 0x0002;
inline constexpr UINT DFCS_BUTTONRADIO = 0x0004;
inline constexpr UINT DFCS_BUTTON3STATE = 0x0008;
inline constexpr UINT DFCS_BUTTONPUSH = 0x0010;
inline constexpr UINT DFCS_INACTIVE = 0x0100;
inline constexpr UINT DFCS_PUSHED = 0x0200;
inline constexpr UINT DFCS_CHECKED = 0x0400;
inline constexpr UINT DFCS_TRANSPARENT = 0x0800;
inline constexpr UINT DFCS_HOT = 0x1000;
inline constexpr UINT DFCS_ADJUSTRECT = 0x2000;
inline constexpr UINT DFCS_FLAT = 0x4000;
inline constexpr UINT DFCS_MONO = 0x8000;
BOOL DrawFrameControl(HDC DC, TRect* Rect, UINT Type, UINT State);

// Icons and cursors: a colour bitmap and a monochrome mask (AND mask: 1 keeps the
// destination). A 32-bit colour bitmap with any non-zero alpha is drawn with its per-pixel
// alpha instead of the mask.
struct ICONINFO {
    BOOL fIcon = 1;
    DWORD xHotspot = 0;
    DWORD yHotspot = 0;
    HBITMAP hbmMask = 0;
    HBITMAP hbmColor = 0;  // 0 for a monochrome icon whose mask holds the AND and XOR halves
};
inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
// The icon keeps copies of the bitmaps.
HICON CreateIconIndirect(const ICONINFO& Info);
// Fills Info with new copies of the icon's bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON Icon, ICONINFO* Info);
HICON CopyIcon(HICON Icon);
BOOL DestroyIcon(HICON Icon);
BOOL DrawIcon(HDC DC, int32_t X, int32_t Y, HICON Icon);
// Width/Height 0: the icon's own size. A non-zero Background brush draws the icon over that
// brush first (flicker-free drawing); Step is ignored (no animated cursors).
BOOL DrawIconEx(HDC DC, int32_t X, int32_t Y, HICON Icon, int32_t Width, int32_t Height, UINT Step,
                HBRUSH Background, UINT Flags);

// ---------------------------------------------------------------------------------------------
// Device capabilities, system colours and metrics, palettes
// ---------------------------------------------------------------------------------------------

inline constexpr int32_t TECHNOLOGY = 2;
inline constexpr int32_t HORZSIZE = 4;
inline constexpr int32_t VERTSIZE = 6;
inline constexpr int32_t HORZRES = 8;
inline constexpr int32_t VERTRES = 10;
inline constexpr int32_t BITSPIXEL = 12;
inline constexpr int32_t PLANES = 14;
inline constexpr int32_t NUMCOLORS = 24;
inline constexpr int32_t RASTERCAPS = 38;
inline constexpr int32_t LOGPIXELSX = 88;
inline constexpr int32_t LOGPIXELSY = 90;
inline constexpr int32_t SIZEPALETTE = 104;
inline constexpr int32_t PHYSICALWIDTH = 110;
inline constexpr int32_t PHYSICALHEIGHT = 111;
inline constexpr int32_t PHYSICALOFFSETX = 112;
inline constexpr int32_t PHYSICALOFFSETY = 113;
inline constexpr int32_t DT_RASDISPLAY = 1;
inline constexpr int32_t DT_RASPRINTER = 2;
inline constexpr int32_t RC_BITBLT = 0x0001;
inline constexpr int32_t RC_BITMAP64 = 0x0008;
inline constexpr int32_t RC_DI_BITMAP = 0x0080;
inline constexpr int32_t RC_DIBTODEV = 0x0200;
inline constexpr int32_t RC_STRETCHBLT = 0x0800;
inline constexpr int32_t RC_STRETCHDIB = 0x2000;
// Answers from the DC. Screen, window and bitmap DCs: TECHNOLOGY DT_RASDISPLAY, 96 pixels per
// inch, 32 bits (1 for monochrome bitmaps), 1 plane, NUMCOLORS -1 (2 for monochrome bitmaps);
// HORZRES/VERTRES: the size of the image of a window DC, the screen's size (GetSystemMetrics) for
// screen and memory DCs; PHYSICALWIDTH/HEIGHT and PHYSICALOFFSETX/Y 0. Printer DCs: TECHNOLOGY
// DT_RASPRINTER, the printer's resolution, HORZRES/VERTRES the printable area,
// PHYSICALWIDTH/HEIGHT the paper, PHYSICALOFFSETX/Y the printable area's offset. HORZSIZE and
// VERTSIZE give HORZRES/VERTRES in millimetres at the DC's resolution. Unknown indices give 0.
int32_t GetDeviceCaps(HDC DC, int32_t Index);

inline constexpr int32_t COLOR_SCROLLBAR = 0;
inline constexpr int32_t COLOR_BACKGROUND = 1;
inline constexpr int32_t COLOR_DESKTOP = COLOR_BACKGROUND;
inline constexpr int32_t COLOR_ACTIVECAPTION = 2;
inline constexpr int32_t COLOR_INACTIVECAPTION = 3;
inline constexpr int32_t COLOR_MENU = 4;
inline constexpr int32_t COLOR_WINDOW = 5;
inline constexpr int32_t COLOR_WINDOWFRAME = 6;
inline constexpr int32_t COLOR_MENUTEXT = 7;
inline constexpr int32_t COLOR_WINDOWTEXT = 8;
inline constexpr int32_t COLOR_CAPTIONTEXT = 9;
inline constexpr int32_t COLOR_ACTIVEBORDER = 10;
inline constexpr int32_t COLOR_INACTIVEBORDER = 11;
inline constexpr int32_t COLOR_APPWORKSPACE = 12;
inline constexpr int32_t COLOR_HIGHLIGHT = 13;
inline constexpr int32_t COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int32_t COLOR_BTNFACE = 15;
inline constexpr int32_t COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int32_t COLOR_BTNSHADOW = 16;
inline constexpr int32_t COLOR_3DSHADOW = COLOR_BTNSHADOW;
inline constexpr int32_t COLOR_GRAYTEXT = 17;
inline constexpr int32_t COLOR_BTNTEXT = 18;
inline constexpr int32_t COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int32_t COLOR_BTNHIGHLIGHT = 20;
inline constexpr int32_t COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr int32_t COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr int32_t COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr int32_t COLOR_3DDKSHADOW = 21;
inline constexpr int32_t COLOR_3DLIGHT = 22;
inline constexpr int32_t COLOR_INFOTEXT = 23;
inline constexpr int32_t COLOR_INFOBK = 24;
inline constexpr int32_t COLOR_HOTLIGHT = 26;
inline constexpr int32_t COLOR_GRADIENTACTIVECAPTION = 27;
inline constexpr int32_t COLOR_GRADIENTINACTIVECAPTION = 28;
inline constexpr int32_t COLOR_MENUHILIGHT = 29;
inline constexpr int32_t COLOR_MENUBAR = 30;
inline constexpr int32_t COLOR_ENDCOLORS = COLOR_MENUBAR;
// The classic Windows colour scheme, fixed; 0 for an index outside the table.
COLORREF GetSysColor(int32_t Index);
// A stock brush of GetSysColor(Index) (never freed); 0 outside the table.
HBRUSH GetSysColorBrush(int32_t Index);

inline constexpr int32_t SM_CXSCREEN = 0;
inline constexpr int32_t SM_CYSCREEN = 1;
inline constexpr int32_t SM_CXVSCROLL = 2;
inline constexpr int32_t SM_CYHSCROLL = 3;
inline constexpr int32_t SM_CYCAPTION = 4;
inline constexpr int32_t SM_CXBORDER = 5;
inline constexpr int32_t SM_CYBORDER = 6;
inline constexpr int32_t SM_CXDLGFRAME = 7;
inline constexpr int32_t SM_CXFIXEDFRAME = SM_CXDLGFRAME;
inline constexpr int32_t SM_CYDLGFRAME = 8;
inline constexpr int32_t SM_CYFIXEDFRAME = SM_CYDLGFRAME;
inline constexpr int32_t SM_CYVTHUMB = 9;
inline constexpr int32_t SM_CXHTHUMB = 10;
inline constexpr int32_t SM_CXICON = 11;
inline constexpr int32_t SM_CYICON = 12;
inline constexpr int32_t SM_CXCURSOR = 13;
inline constexpr int32_t SM_CYCURSOR = 14;
inline constexpr int32_t SM_CYMENU = 15;
inline constexpr int32_t SM_CXFULLSCREEN = 16;
inline constexpr int32_t SM_CYFULLSCREEN = 17;
inline constexpr int32_t SM_MOUSEPRESENT = 19;
inline constexpr int32_t SM_CYVSCROLL = 20;
inline constexpr int32_t SM_CXHSCROLL = 21;
inline constexpr int32_t SM_SWAPBUTTON = 23;
inline constexpr int32_t SM_CXMIN = 28;
inline constexpr int32_t SM_CYMIN = 29;
inline constexpr int32_t SM_CXSIZE = 30;
inline constexpr int32_t SM_CYSIZE = 31;
inline constexpr int32_t SM_CXFRAME = 32;
inline constexpr int32_t SM_CXSIZEFRAME = SM_CXFRAME;
inline constexpr int32_t SM_CYFRAME = 33;
inline constexpr int32_t SM_CYSIZEFRAME = SM_CYFRAME;
inline constexpr int32_t SM_CXMINTRACK = 34;
inline constexpr int32_t SM_CYMINTRACK = 35;
inline constexpr int32_t SM_CXDOUBLECLK = 36;
inline constexpr int32_t SM_CYDOUBLECLK = 37;
inline constexpr int32_t SM_CXICONSPACING = 38;
inline constexpr int32_t SM_CYICONSPACING = 39;
inline constexpr int32_t SM_MENUDROPALIGNMENT = 40;
inline constexpr int32_t SM_CMOUSEBUTTONS = 43;
inline constexpr int32_t SM_CXEDGE = 45;
inline constexpr int32_t SM_CYEDGE = 46;
inline constexpr int32_t SM_CXSMICON = 49;
inline constexpr int32_t SM_CYSMICON = 50;
inline constexpr int32_t SM_CYSMCAPTION = 51;
inline constexpr int32_t SM_CXSMSIZE = 52;
inline constexpr int32_t SM_CYSMSIZE = 53;
inline constexpr int32_t SM_CXMENUSIZE = 54;
inline constexpr int32_t SM_CYMENUSIZE = 55;
inline constexpr int32_t SM_CXMAXIMIZED = 61;
inline constexpr int32_t SM_CYMAXIMIZED = 62;
inline constexpr int32_t SM_CXDRAG = 68;
inline constexpr int32_t SM_CYDRAG = 69;
inline constexpr int32_t SM_CXMENUCHECK = 71;
inline constexpr int32_t SM_CYMENUCHECK = 72;
inline constexpr int32_t SM_MOUSEWHEELPRESENT = 75;
inline constexpr int32_t SM_XVIRTUALSCREEN = 76;
inline constexpr int32_t SM_YVIRTUALSCREEN = 77;
inline constexpr int32_t SM_CXVIRTUALSCREEN = 78;
inline constexpr int32_t SM_CYVIRTUALSCREEN = 79;
inline constexpr int32_t SM_CMONITORS = 80;
inline constexpr int32_t SM_CXFOCUSBORDER = 83;
inline constexpr int32_t SM_CYFOCUSBORDER = 84;
// The classic metrics, from one fixed table (a 1024×768 screen); 0 for unknown indices.
int32_t GetSystemMetrics(int32_t Index);

// System settings. SPI_GETNONCLIENTMETRICS fills a NONCLIENTMETRICS (the classic sizes and the
// fonts of captions, menus, the status bar and message boxes); SPI_GET/SETMENUANIMATION read a
// BOOL through Param / take the new value as Param (our menus never animate; the setting is
// kept for whoever reads it back). Unknown actions answer 0.
inline constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
inline constexpr UINT SPI_GETMENUANIMATION = 0x1002;
inline constexpr UINT SPI_SETMENUANIMATION = 0x1003;
inline constexpr UINT SPIF_UPDATEINIFILE = 0x0001;
inline constexpr UINT SPIF_SENDCHANGE = 0x0002;
struct NONCLIENTMETRICS {
    UINT cbSize = sizeof(NONCLIENTMETRICS);
    int32_t iBorderWidth = 0;
    int32_t iScrollWidth = 0;
    int32_t iScrollHeight = 0;
    int32_t iCaptionWidth = 0;
    int32_t iCaptionHeight = 0;
    LOGFONT lfCaptionFont;
    int32_t iSmCaptionWidth = 0;
    int32_t iSmCaptionHeight = 0;
    LOGFONT lfSmCaptionFont;
    int32_t iMenuWidth = 0;
    int32_t iMenuHeight = 0;
    LOGFONT lfMenuFont;
    LOGFONT lfStatusFont;
    LOGFONT lfMessageFont;
};
BOOL SystemParametersInfo(UINT Action, UINT UiParam, void* Param, UINT WinIni);

// Palettes change nothing on 32-bit surfaces; they keep their entries for the callers that
// read them back.
HPALETTE CreatePalette(const LOGPALETTE& Palette);
HPALETTE SelectPalette(HDC DC, HPALETTE Palette, BOOL ForceBackground);
UINT RealizePalette(HDC DC);
UINT GetPaletteEntries(HPALETTE Palette, UINT Start, UINT Count, PALETTEENTRY* Entries);
UINT GetNearestPaletteIndex(HPALETTE Palette, COLORREF Color);
