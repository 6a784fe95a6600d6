// Internals shared by the GDI implementation files: the object and DC registries, the drawing
// target of a DC, colour conversion and the span painter. Not for use outside src/platform/win.
#pragma once

#include "platform/win/Gdi.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRegion>
#include <QStaticText>

#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace GdiImpl {

// Every GDI entry point holds this lock for its whole call.
std::recursive_mutex& Mutex();
using TGuard = std::lock_guard<std::recursive_mutex>;

// 0xAARRGGBB pixel of a COLORREF, opaque.
constexpr uint32_t PixelOf(COLORREF C) {
    return 0xFF000000u | ((C & 0xFFu) << 16) | (C & 0xFF00u) | ((C >> 16) & 0xFFu);
}
constexpr COLORREF ColorRefOf(uint32_t Pixel) {
    return ((Pixel >> 16) & 0xFFu) | (Pixel & 0xFF00u) | ((Pixel & 0xFFu) << 16);
}

// The layout of DIB pixels: depth, channel masks for 16/32 bits, colour table (0xAARRGGBB with
// opaque alpha) for 1/4/8 bits. Alpha32 marks BI_RGB 32-bit rows whose fourth byte is alpha.
struct TDibFormat {
    int32_t BitCount = 32;
    DWORD Masks[3] = {0, 0, 0};
    std::vector<uint32_t> Table;
    bool Alpha32 = true;
};
// Reads the format of Info (checks depth and compression); false when unsupported.
bool DibFormatOf(const BITMAPINFO& Info, TDibFormat& Format);
int32_t DibRowBytes(int32_t Width, int32_t BitCount);
// Converts the pixels [From, Width) of a DIB row into Dst (the whole row's pixels).
void DibRowToPixels(const uint8_t* Src, uint32_t* Dst, int32_t Width, const TDibFormat& Format, int32_t From = 0);
// Converts the pixels [From, To) of Src, a row of Width pixels, into the DIB row Dst. Pixels packed
// into shared bytes are converted in whole bytes; the row's padding is cleared when the part
// reaches the row's end.
void PixelsToDibRow(const uint32_t* Src, uint8_t* Dst, int32_t Width, const TDibFormat& Format, int32_t From = 0,
                    int32_t To = INT32_MAX);

struct TGdiObject {
    UINT Type = 0;         // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION, OBJ_PAL
    bool Stock = false;
    int32_t RefCount = 0;  // selections (current and saved DC states)
    bool DeletePending = false;
    // Pen
    LOGPEN Pen;
    // Brush: LogBrush.lbHatch is not used for patterns; Pattern holds the tiled pixels.
    LOGBRUSH Brush;
    QImage Pattern;
    bool PatternMono = false;
    // Font
    LOGFONT Font;
    // Bitmap: Image is the 32-bit working copy (wrapping DibBits for top-down 32-bit DIBs). A
    // DIB section's copy is filled from DibBits at each use (LoadDib), its first one included.
    QImage Image;
    int32_t BitsPixel = 32;
    bool IsDib = false;
    bool TopDown = false;
    bool WrapsBits = false;
    TDibFormat Dib;
    BITMAPINFOHEADER DibHeader;
    struct TFreeBits {
        void operator()(uint8_t* Bits) const { std::free(Bits); }
    };
    std::unique_ptr<uint8_t[], TFreeBits> DibBits;  // from calloc
    size_t DibSize = 0;
    HDC SelectedIn = 0;
    // Region
    QRegion Region;
    // Palette
    std::vector<PALETTEENTRY> Palette;
};

// What was found last for each of Slots slots of a handle's low bits, asked before a table
// search: drawing looks up the same few objects and DCs call after call. The owner forgets a
// handle when its entry goes, and everything before its table is destroyed.
template <class TValue, HANDLE Slots>
class TRecentHandles {
public:
    TValue* Find(HANDLE Handle) const {
        const TSlot& S = FSlots[Handle % Slots];
        return S.Handle == Handle ? S.Value : nullptr;
    }
    void Remember(HANDLE Handle, TValue* Value) { FSlots[Handle % Slots] = {Handle, Value}; }
    void Forget(HANDLE Handle) {
        TSlot& S = FSlots[Handle % Slots];
        if (S.Handle == Handle) S = {};
    }
    void Clear() { FSlots.fill({}); }

private:
    struct TSlot {
        HANDLE Handle = 0;
        TValue* Value = nullptr;
    };
    std::array<TSlot, Slots> FSlots{};
};

TGdiObject* FindObject(HGDIOBJ Handle, UINT Type = 0);
HGDIOBJ AddObject(std::unique_ptr<TGdiObject> Object);
void AddRef(HGDIOBJ Handle);
void Release(HGDIOBJ Handle);
// A brush argument that may be a system colour index + 1 (as FillRect accepts) as a brush.
HBRUSH BrushHandle(HBRUSH Brush);
// Handles are unique across objects, DCs and icons.
HANDLE NewHandle();

// Brings a DIB section's working image up to date with its bits within Area (all of it when
// Area is empty), and writes the rows of Area (all rows when Area is empty) back to the bits.
void LoadDib(TGdiObject& Bitmap, const QRect& Area = QRect());
void StoreDib(TGdiObject& Bitmap, const QRect& Area = QRect());
// Forces monochrome bitmap pixels to black or white (after drawing with colours).
void NormaliseMono(QImage& Image, const QRect& Area);

struct TDCState {
    HPEN Pen = 0;
    HBRUSH Brush = 0;
    HFONT Font = 0;
    HBITMAP Bitmap = 0;
    HPALETTE Palette = 0;
    COLORREF TextColor = 0;
    COLORREF BkColor = 0xFFFFFF;
    int32_t BkMode = OPAQUE;
    int32_t Rop2 = R2_COPYPEN;
    int32_t PolyFillMode = ALTERNATE;
    UINT TextAlign = 0;
    int32_t CharExtra = 0;  // logical units added to each character's advance
    int32_t StretchMode = BLACKONWHITE;
    TPoint BrushOrg;
    TPoint CurPos;
    int32_t MapMode = MM_TEXT;
    TPoint WindowOrg;
    TPoint ViewportOrg;
    TSize WindowExt{1, 1};
    TSize ViewportExt{1, 1};
    bool HasClip = false;
    QRegion Clip;  // device coordinates
};

enum class TDCKind { Image, Memory, Printer, Screen };

struct TDC {
    TDCKind Kind = TDCKind::Memory;
    QImage* External = nullptr;  // window surface, page or composed screen; null for memory DCs
    std::unique_ptr<QImage> Owned;  // the composed screen of a screen DC
    TPrinterCaps Printer;           // printer DCs
    TPoint Origin;
    bool HasSysClip = false;
    QRegion SysClip;  // device coordinates
    TDCState S;
    std::vector<TDCState> Saved;
    // The path: recorded (device coordinates) between BeginPath and EndPath, then kept for
    // StrokePath, FillPath or PathToRegion.
    bool PathOpen = false;
    bool PathClosed = false;
    QPainterPath Path;
    // The clip the last drawing worked with (image coordinates) and what it was made from:
    // copies of the regions, which compare equal at once while they share their data.
    struct TClipMemo {
        bool Valid = false;
        QSize ImageSize;
        TPoint Origin;
        bool HasSysClip = false;
        QRegion SysClip;
        bool HasClip = false;
        QRegion Clip;
        QRegion Result;
    };
    TClipMemo ClipMemo;
    // Set by the first drawing that reached what the DC draws on.
    bool DrawnOn = false;
};

TDC* FindDC(HDC Handle);
// The path DC is recording into, or null when it is drawing.
QPainterPath* RecordingPath(HDC DC);

// The image a DC draws into, with the effective clip in image coordinates.
struct TTarget {
    QImage* Image = nullptr;
    TGdiObject* Bitmap = nullptr;  // for memory DCs
    TPoint Origin;                 // device (0,0) in image coordinates
    QRegion Clip;                  // image coordinates
    bool Mono = false;
    QRect Dirty;                   // image coordinates touched, for DIB write-back
};
// Prepares drawing on DC (loads DIB bits); false when the DC has nothing to draw on or refuses
// drawing (screen DCs).
bool BeginTarget(TDC& DC, TTarget& Target);
// Whether drawing confined to the device rectangle Box would leave no pixel inside DC's clip, so
// it can be skipped before any set-up (a repaint of a small area draws much outside it).
bool ClippedAway(const TDC& DC, const QRect& Box);
// Prepares reading from DC as a blit source: as BeginTarget, and a screen DC composes the
// windows first. Only the device rectangle Area (all of the image when empty) is read, so a
// DIB section brings only that part up to date.
bool BeginSource(TDC& DC, TTarget& Target, const QRect& Area = QRect());
// Draws what the program's visible windows show into Screen (screen coordinates).
void ComposeScreen(QImage& Screen);
// Registers a DC on an image of the given kind.
HDC NewImageDC(TDCKind Kind, QImage* Image, TPoint Origin, const QRegion* Clip);
// Ends drawing: writes DIB bits back, keeps monochrome bitmaps black and white.
void EndTarget(TTarget& Target);
// The DC's colour as it will be stored: palette indices resolved, and black or white on a
// monochrome target.
uint32_t ResolveColor(const TDC& DC, COLORREF Color, bool Mono);

// Logical to device coordinates and back, and (unsigned) lengths along each axis.
TPoint ToDevice(const TDCState& S, TPoint P);
TPoint ToLogical(const TDCState& S, TPoint P);
TRect ToDeviceRect(const TDCState& S, const TRect& R);  // normalised
int32_t DeviceLengthX(const TDCState& S, int32_t Length);
int32_t DeviceLengthY(const TDCState& S, int32_t Length);

// One row of pixels [X0, X1) at Y, device coordinates.
struct TSpan {
    int32_t Y;
    int32_t X0;
    int32_t X1;
};

// What a span is painted with: a solid pixel, or a brush pattern tiled from Org (device
// coordinates) whose pixels with alpha 0 are skipped.
struct TPaint {
    uint32_t Solid = 0;
    const QImage* Pattern = nullptr;
    TPoint Org;
};
// Builds the paint of a brush for DC (hatches take the background colour when opaque; mono
// patterns take the text and background colours). Storage keeps a made pattern alive.
bool BrushPaint(const TDC& DC, HBRUSH Brush, bool Mono, TPaint& Paint, QImage& Storage);
// Paints spans through the clip with the binary raster operation Rop2.
void PaintSpans(TTarget& Target, const std::vector<TSpan>& Spans, const TPaint& Paint, int32_t Rop2);
// Paints the device rectangle R as PaintSpans would paint its rows.
void PaintRect(TTarget& Target, const TRect& R, const TPaint& Paint, int32_t Rop2);
// Combines one pixel: P pen/brush, D destination, with a binary raster operation.
uint32_t ApplyRop2(int32_t Rop2, uint32_t P, uint32_t D);

// A coverage mask over a rectangle of device pixels.
struct TMask {
    QRect Area;
    std::vector<uint8_t> Bits;
    explicit TMask(const QRect& AArea = QRect());
    bool Get(int32_t X, int32_t Y) const;
    void Set(int32_t X, int32_t Y);
    void Subtract(const TMask& Other);
    // Pixels set here but with an unset 4-neighbour, Depth times over (a ring Depth wide).
    TMask Ring(int32_t Depth) const;
    std::vector<TSpan> Spans() const;
};

// The curved shapes as a test on pixel centres within a bounding box (device coordinates).
enum class TShapeKind { Ellipse, RoundRect, Pie, Chord };
struct TShape {
    TShapeKind Kind = TShapeKind::Ellipse;
    double CornerW = 0, CornerH = 0;  // RoundRect: the corner ellipse's size
    // Pie and chord: the centre of the box, the radial angles (radians, y up) and the chord's
    // end points relative to the centre (y up). Full: the whole ellipse.
    double CX = 0, CY = 0, Start = 0, End = 0;
    double SX = 0, SY = 0, EX = 0, EY = 0;
    bool Full = false;
    bool InEllipse(double PX, double PY, double L, double T, double R, double B) const;
    bool InAngle(double PX, double PY) const;
    bool Inside(double PX, double PY, double L, double T, double R, double B) const;
};
// The pixels of Shape in Box, within Limit.
TMask ShapeMask(const TShape& Shape, const TRect& Box, const QRect& Limit);

// The device rectangle of the DC's target (with a margin) that is worth rasterising.
QRect DeviceWorkArea(const TTarget& Target, int32_t Margin);

// The points of a line from A to B (B included when IncludeEnd) that lie within Limit, each
// with its step number from A; the line's pixel count (steps) is returned. Long lines cost
// only their part inside Limit.
int64_t LinePoints(TPoint A, TPoint B, bool IncludeEnd, const QRect& Limit, std::vector<std::pair<TPoint, int64_t>>& Points);
// Spans of a polygon set (pixel centres inside; ALTERNATE or WINDING) within Area.
std::vector<TSpan> PolygonSpans(const std::vector<std::vector<QPointF>>& Polygons, int32_t FillMode,
                                const QRect& Area);
void AddSpansToMask(const std::vector<TSpan>& Spans, TMask& Mask);

// The text layer's QFont for a font object, scaled for the DC's mapping.
QFont FontOf(const TDC& DC);
// The advance of Text in Font (as QFontMetrics::horizontalAdvance), measured once per font and
// text.
int32_t TextAdvance(const QFont& Font, const QString& Text);
// Text laid out in Font as plain text, once per font and text, for QPainter::drawStaticText
// (which places the top of the line at the given point).
QStaticText TextLayout(const QFont& Font, const QString& Text);
// What GetTextMetrics reads of a font, found once per font.
struct TFontFigures {
    int32_t Ascent = 0, Descent = 0, Leading = 0, AverageWidth = 0, MaxWidth = 0;
    bool FixedPitch = false, Outline = false;
};
TFontFigures FontFigures(const QFont& Font);

}  // namespace GdiImpl
