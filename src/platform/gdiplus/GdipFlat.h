// The GDI+ flat interface over Qt: native objects and one function per call, each returning a
// status. The object layer (GdipObjects.h) is the only user. A null object argument gives
// InvalidParameter, as GDI+ does.
#pragma once

#include "platform/win/WinTypes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Gdip {

// The GDI+ status numbers.
enum class TStatus : int32_t {
    Ok = 0,
    // Returned when painting on the DC did not succeed.
    GenericError = 1,
    InvalidParameter = 2,
    // Also the answer to a null DC in GdipCreateFromHDC and to a path too short for a path
    // gradient.
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    // No installed family has the wanted name once it has been mapped.
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

// Drawing state that lasts between calls. Each drawing call applies it to a painter anew, so a
// change affects only later drawings.
struct GpGraphics {
    HDC DC = 0;
    int32_t SmoothingMode = 0;
    int32_t TextRenderingHint = 0;
    // Without a value drawing is not clipped, while an empty path lets nothing through. The two
    // must be kept apart.
    std::optional<QPainterPath> Clip;
};

// Dash styles 0 to 4 are solid, dash, dot, dash-dot and dash-dot-dot.
struct GpPen {
    QColor Color;
    float Width = 1;
    int32_t DashStyle = 0;
};

// One record for three kinds of brush. Kind tells which fields count, and the path gradient calls
// refuse a brush of another kind.
struct GpBrush {
    enum class TKind { Solid, Linear, PathGradient } Kind = TKind::Solid;
    QColor Color;  // solid colour; the path gradient's centre colour
    QRectF Rect;   // linear gradient rectangle
    // The linear gradient's colours at the beginning and end of its run.
    QColor Start, End;
    int32_t Mode = 0;  // LinearGradientMode
    // The path gradient's own copy of its path: its bounds shape the gradient, and rectangle fills
    // are clipped to it.
    QPainterPath Path;
    // Edge colours, of which drawing uses the first.
    std::vector<QColor> Surround;
    // Where the centre colour lies, in the same coordinates as the path.
    QPointF CenterPoint;
};

struct GpPath {
    QPainterPath Path;
};

// An area kept as a path, so regions of any shape can be combined with each other and with paths.
struct GpRegion {
    QPainterPath Path;
};

// The name as installed, which can differ in case from the one asked for.
struct GpFontFamily {
    QString Name;
};

// Holds its size in pixels, already converted from the unit it was created with.
struct GpFont {
    QFont Font;
};

// Drawing and measuring accept a null format, which means wrapped text with no trimming.
struct GpStringFormat {
    int32_t Flags = 0;
    int32_t Alignment = 0;      // 0 near, 1 centre, 2 far
    int32_t LineAlignment = 0;
    // Values from 3 up ask for an ellipsis, which is applied only together with
    // StringFormatFlagsNoWrap.
    int32_t Trimming = 1;       // StringTrimmingCharacter
    int32_t HotkeyPrefix = 0;   // 0 none, 1 show, 2 hide
};

struct GpImage {
    QImage Image;
    std::string RawFormat;  // the reader's format name
};

// Keeps text from wrapping at the layout's width. It is a bit to be tested within Flags, beside
// any others.
inline constexpr int32_t StringFormatFlagsNoWrap = 0x00001000;

TStatus GdipCreateFromHDC(HDC DC, GpGraphics** Graphics);
TStatus GdipDeleteGraphics(GpGraphics* Graphics);
TStatus GdipSetSmoothingMode(GpGraphics* Graphics, int32_t Mode);
TStatus GdipSetTextRenderingHint(GpGraphics* Graphics, int32_t Hint);
TStatus GdipDrawPath(GpGraphics* Graphics, GpPen* Pen, GpPath* Path);
TStatus GdipFillRectangle(GpGraphics* Graphics, GpBrush* Brush, float X, float Y, float W, float H);
TStatus GdipDrawRectangle(GpGraphics* Graphics, GpPen* Pen, float X, float Y, float W, float H);
// Length is in UTF-16 units, or negative for text up to the first NUL. A layout width or height of
// 0 sets no limit on that side.
TStatus GdipDrawString(GpGraphics* Graphics, const std::u16string& Text, int32_t Length, GpFont* Font,
                       const QRectF& Layout, GpStringFormat* Format, GpBrush* Brush);
// Needs no brush. The three results are written only when the status is Ok.
TStatus GdipMeasureString(GpGraphics* Graphics, const std::u16string& Text, int32_t Length, GpFont* Font,
                          const QRectF& Layout, GpStringFormat* Format, QRectF& Bounds,
                          int32_t& CodepointsFitted, int32_t& LinesFilled);
TStatus GdipDrawImageRect(GpGraphics* Graphics, GpImage* Image, float X, float Y, float W, float H);
// Combines the region into the current clip, and the graphics keeps its own copy, so the region
// may be deleted afterwards.
TStatus GdipSetClipRegion(GpGraphics* Graphics, GpRegion* Region, int32_t CombineMode);
TStatus GdipResetClip(GpGraphics* Graphics);

TStatus GdipCreatePen1(uint32_t ARGB, float Width, int32_t Unit, GpPen** Pen);
TStatus GdipDeletePen(GpPen* Pen);
TStatus GdipSetPenDashStyle(GpPen* Pen, int32_t DashStyle);

TStatus GdipCreateSolidFill(uint32_t ARGB, GpBrush** Brush);
TStatus GdipCreateLineBrushFromRect(const QRectF& Rect, uint32_t Start, uint32_t End, int32_t Mode,
                                    int32_t WrapMode, GpBrush** Brush);
TStatus GdipCreatePathGradientFromPath(GpPath* Path, GpBrush** Brush);
TStatus GdipDeleteBrush(GpBrush* Brush);
TStatus GdipSetPathGradientCenterColor(GpBrush* Brush, uint32_t ARGB);
TStatus GdipGetPathGradientPointCount(GpBrush* Brush, int32_t* Count);
// Count is read and not written back. It must lie between 1 and the number from
// GdipGetPathGradientPointCount.
TStatus GdipSetPathGradientSurroundColorsWithCount(GpBrush* Brush, const uint32_t* Colors, int32_t* Count);
TStatus GdipSetPathGradientCenterPointI(GpBrush* Brush, int32_t X, int32_t Y);

TStatus GdipCreatePath(int32_t FillMode, GpPath** Path);
TStatus GdipDeletePath(GpPath* Path);
// Joins the line to the end of the current figure when the two points differ.
TStatus GdipAddPathLine(GpPath* Path, float X1, float Y1, float X2, float Y2);
// Angles are in degrees, clockwise on screen from the right-hand side. Width and height must be
// above 0.
TStatus GdipAddPathArc(GpPath* Path, float X, float Y, float W, float H, float Start, float Sweep);
TStatus GdipAddPathEllipse(GpPath* Path, float X, float Y, float W, float H);
TStatus GdipClosePathFigure(GpPath* Path);

TStatus GdipCreateRegionRect(const QRectF& Rect, GpRegion** Region);
TStatus GdipCreateRegionPath(GpPath* Path, GpRegion** Region);
TStatus GdipDeleteRegion(GpRegion* Region);
TStatus GdipCombineRegionPath(GpRegion* Region, GpPath* Path, int32_t CombineMode);
TStatus GdipCombineRegionRegion(GpRegion* Region, GpRegion* Other, int32_t CombineMode);

// Collection is ignored: the search covers the families Qt knows.
TStatus GdipCreateFontFamilyFromName(const std::u16string& Name, void* Collection, GpFontFamily** Family);
TStatus GdipDeleteFontFamily(GpFontFamily* Family);
// Unit runs from 0 to 6 and EmSize must be above 0. The family is needed only during the call.
TStatus GdipCreateFont(GpFontFamily* Family, float EmSize, int32_t Style, int32_t Unit, GpFont** Font);
TStatus GdipDeleteFont(GpFont* Font);

TStatus GdipCreateStringFormat(int32_t Flags, uint16_t Language, GpStringFormat** Format);
TStatus GdipDeleteStringFormat(GpStringFormat* Format);
TStatus GdipSetStringFormatAlign(GpStringFormat* Format, int32_t Align);
TStatus GdipSetStringFormatLineAlign(GpStringFormat* Format, int32_t Align);
TStatus GdipSetStringFormatTrimming(GpStringFormat* Format, int32_t Trimming);
TStatus GdipSetStringFormatHotkeyPrefix(GpStringFormat* Format, int32_t Prefix);

// Reads a picture of any format Qt reads from Size bytes; UnknownImageFormat when they hold none, or
// one larger than they could fill (platform/win/QtPicture.h).
TStatus GdipLoadImageFromBytes(const void* Data, int64_t Size, GpImage** Image);
// Frees the picture; a format name read from it earlier is a copy and stays usable.
TStatus GdipDisposeImage(GpImage* Image);
TStatus GdipGetImageRawFormat(GpImage* Image, std::string* Format);
TStatus GdipGetImageWidth(GpImage* Image, uint32_t* Width);
TStatus GdipGetImageHeight(GpImage* Image, uint32_t* Height);

}  // namespace Gdip
