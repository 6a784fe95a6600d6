/*
 * Wraps the flat GDI+ calls in objects for drawing on a device context: pens, brushes, paths,
 * regions, fonts, string formats and images are built first, then handed to a TGPGraphics that
 * draws, measures or clips with them. Constructors record their result through Created, since they
 * have no return value, so LastStatus is where a caller learns that creation failed. Later
 * operations go through Check, which keeps a failure across following successes; most return their
 * own call's status, while two setters of the path gradient brush return the kept one. Arguments
 * are turned into native handles by the small helpers at the top, and each destructor hands its
 * own handle back.
 */
#include "platform/gdiplus/GdipObjects.h"

#include "rtl/Streams.h"

#include <QRectF>
#include <QString>

using namespace Gdip;

namespace {

// Carries position and size over, not two corners; widening float to double loses nothing.
QRectF ToRect(const TGPFloatRect& R) { return QRectF(R.X, R.Y, R.Width, R.Height); }

// Turns a missing wrapper into a null handle, so callers can pass optional objects without testing
// them. N appears only in the return type and cannot be deduced, which is why each use names both
// types.
template <class T, class N> N* NativeOf(const T* Object) { return Object ? Object->Native() : nullptr; }

GpPen* PenOf(const TGPPen* Pen) { return NativeOf<TGPPen, GpPen>(Pen); }
// Takes the base class, so solid, linear gradient and path gradient brushes all pass through here.
GpBrush* BrushOf(const TGPBrush* Brush) { return NativeOf<TGPBrush, GpBrush>(Brush); }
GpPath* PathOf(const TGPGraphicsPath* Path) { return NativeOf<TGPGraphicsPath, GpPath>(Path); }
GpFont* FontOf(const TGPFont* Font) { return NativeOf<TGPFont, GpFont>(Font); }
GpStringFormat* FormatOf(const TGPStringFormat* Format) { return NativeOf<TGPStringFormat, GpStringFormat>(Format); }

}  // namespace

// ------------------------------------------------------------------------------------------

TGPGraphics::TGPGraphics(HDC DC) { Created(GdipCreateFromHDC(DC, &FNative)); }
// FNative starts as null and stays so if creation never filled it, in which case null is what gets
// passed on. The DC given to the constructor is not released here and remains the caller's.
TGPGraphics::~TGPGraphics() { GdipDeleteGraphics(FNative); }

TStatus TGPGraphics::SetSmoothingMode(int32_t Mode) { return Check(GdipSetSmoothingMode(FNative, Mode)); }

TStatus TGPGraphics::SetTextRenderingHint(int32_t Hint) { return Check(GdipSetTextRenderingHint(FNative, Hint)); }

TStatus TGPGraphics::DrawPath(const TGPPen* Pen, const TGPGraphicsPath* Path) {
    return Check(GdipDrawPath(FNative, PenOf(Pen), PathOf(Path)));
}

TStatus TGPGraphics::FillRectangle(const TGPBrush* Brush, float X, float Y, float Width, float Height) {
    return Check(GdipFillRectangle(FNative, BrushOf(Brush), X, Y, Width, Height));
}

TStatus TGPGraphics::FillRectangleF(const TGPBrush* Brush, const TGPFloatRect& Rect) {
    // Reports through FillRectangle, which already runs Check, so the status is not recorded a
    // second time.
    return FillRectangle(Brush, Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

TStatus TGPGraphics::DrawRectangle(const TGPPen* Pen, float X, float Y, float Width, float Height) {
    return Check(GdipDrawRectangle(FNative, PenOf(Pen), X, Y, Width, Height));
}

TStatus TGPGraphics::DrawString(const std::u16string& Text, int32_t Length, const TGPFont* Font,
                                const TGPFloatRect& Layout, const TGPStringFormat* Format, const TGPBrush* Brush) {
    return Check(GdipDrawString(FNative, Text, Length, FontOf(Font), ToRect(Layout), FormatOf(Format), BrushOf(Brush)));
}

// Length counts bytes of the UTF-8 text, unlike in DrawString, where it goes with UTF-16 text; a
// negative one takes the whole string.
TStatus TGPGraphics::DrawAnsiString(const std::string& Text, int32_t Length, const TGPFont* Font,
                                    const TGPFloatRect& Layout, const TGPStringFormat* Format,
                                    const TGPBrush* Brush) {
    // A Length past the end is held to the text: 50 on a 10-byte string gives 10.
    const size_t Bytes = Length < 0 ? Text.size() : std::min(Text.size(), static_cast<size_t>(Length));
    const std::u16string Wide = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Bytes)).toStdU16String();
    // The length must be counted again after conversion, because bytes and UTF-16 units differ:
    // "é" is two bytes but one unit, so passing the old Length on would overrun Wide.
    return DrawString(Wide, static_cast<int32_t>(Wide.size()), Font, Layout, Format, Brush);
}

TStatus TGPGraphics::MeasureString(const std::u16string& Text, int32_t Length, const TGPFont* Font,
                                   const TGPFloatRect& Layout, const TGPStringFormat* Format, TGPFloatRect& Bounds,
                                   int32_t* CodepointsFitted, int32_t* LinesFilled) {
    // The results land in locals first, so a failed call leaves Bounds and both optional counters
    // as the caller had them.
    QRectF Measured;
    int32_t Fitted = 0;
    int32_t Lines = 0;
    const TStatus Status =
        Check(GdipMeasureString(FNative, Text, Length, FontOf(Font), ToRect(Layout), FormatOf(Format), Measured, Fitted, Lines));
    // Tests this call's own status, not FLastStatus, so an earlier failure on the same object does
    // not hold back a good measurement.
    if (Status == TStatus::Ok) {
        Bounds = MakeFloatRect(static_cast<float>(Measured.x()), static_cast<float>(Measured.y()),
                               static_cast<float>(Measured.width()), static_cast<float>(Measured.height()));
        if (CodepointsFitted) *CodepointsFitted = Fitted;
        if (LinesFilled) *LinesFilled = Lines;
    }
    return Status;
}

// Takes whole numbers but draws through the float call; float holds integers exactly up to
// 16777216, far beyond usual drawing coordinates.
TStatus TGPGraphics::DrawImageRect(const TGPImage* Image, int32_t X, int32_t Y, int32_t Width, int32_t Height) {
    return Check(GdipDrawImageRect(FNative, NativeOf<TGPImage, GpImage>(Image), static_cast<float>(X),
                                   static_cast<float>(Y), static_cast<float>(Width), static_cast<float>(Height)));
}

TStatus TGPGraphics::SetClip(const TGPRegion* Region, int32_t CombineMode) {
    return Check(GdipSetClipRegion(FNative, NativeOf<TGPRegion, GpRegion>(Region), CombineMode));
}

TStatus TGPGraphics::ResetClip() { return Check(GdipResetClip(FNative)); }

// ------------------------------------------------------------------------------------------

TGPPen::TGPPen(uint32_t Color, float Width) { Created(GdipCreatePen1(Color, Width, 0, &FNative)); }
TGPPen::~TGPPen() { GdipDeletePen(FNative); }
TStatus TGPPen::SetDashStyle(int32_t DashStyle) { return Check(GdipSetPenDashStyle(FNative, DashStyle)); }

// Frees the handle for the derived brushes as well, which only fill FNative in their constructors.
// It is not virtual, so a brush made with new must be deleted through its own type.
TGPBrush::~TGPBrush() { GdipDeleteBrush(FNative); }

TGPSolidBrush::TGPSolidBrush(uint32_t Color) { Created(GdipCreateSolidFill(Color, &FNative)); }

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPFloatRect& Rect, uint32_t Color1, uint32_t Color2,
                                               int32_t Mode) {
    Created(GdipCreateLineBrushFromRect(ToRect(Rect), Color1, Color2, Mode, 0, &FNative));
}

TGPPathGradientBrush::TGPPathGradientBrush(const TGPGraphicsPath* Path) {
    Created(GdipCreatePathGradientFromPath(PathOf(Path), &FNative));
}

TStatus TGPPathGradientBrush::SetCenterColor(uint32_t Color) {
    Check(GdipSetPathGradientCenterColor(FNative, Color));
    // Gives the kept status, not this call's: after an earlier failure on this brush the result is
    // still that failure, even if the colour was set.
    return FLastStatus;
}

int32_t TGPPathGradientBrush::GetPointCount() {
    // Zero is the answer when the call fails without writing a count; SetSurroundColors relies on
    // this to refuse such a brush.
    int32_t Count = 0;
    Check(GdipGetPathGradientPointCount(FNative, &Count));
    return Count;
}

TStatus TGPPathGradientBrush::SetSurroundColors(const uint32_t* Colors, int32_t& Count) {
    if (!Colors) return FLastStatus = TStatus::InvalidParameter;
    const int32_t Points = GetPointCount();
    // A brush takes at most one colour for each point: with 8 points, 9 colours are refused before
    // the native call and Count stays 9.
    if (Count > Points || Points <= 0) return FLastStatus = TStatus::InvalidParameter;
    // The native call both reads and writes its count, so it works on a copy; Count changes only
    // when the kept status is Ok.
    int32_t Taken = Count;
    Check(GdipSetPathGradientSurroundColorsWithCount(FNative, Colors, &Taken));
    if (FLastStatus == TStatus::Ok) Count = Taken;
    return FLastStatus;
}

TStatus TGPPathGradientBrush::SetCenterPoint(const TGPIntPoint& Point) {
    return Check(GdipSetPathGradientCenterPointI(FNative, Point.X, Point.Y));
}

// ------------------------------------------------------------------------------------------

TGPGraphicsPath::TGPGraphicsPath(int32_t FillMode) { Created(GdipCreatePath(FillMode, &FNative)); }
TGPGraphicsPath::~TGPGraphicsPath() { GdipDeletePath(FNative); }

TStatus TGPGraphicsPath::AddLine(float X1, float Y1, float X2, float Y2) {
    return Check(GdipAddPathLine(FNative, X1, Y1, X2, Y2));
}

TStatus TGPGraphicsPath::AddArc(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle) {
    return Check(GdipAddPathArc(FNative, X, Y, Width, Height, StartAngle, SweepAngle));
}

TStatus TGPGraphicsPath::AddEllipse(float X, float Y, float Width, float Height) {
    return Check(GdipAddPathEllipse(FNative, X, Y, Width, Height));
}

TStatus TGPGraphicsPath::CloseFigure() { return Check(GdipClosePathFigure(FNative)); }

// ------------------------------------------------------------------------------------------

TGPRegion::TGPRegion(const TGPFloatRect& Rect) { Created(GdipCreateRegionRect(ToRect(Rect), &FNative)); }
TGPRegion::TGPRegion(const TGPGraphicsPath* Path) { Created(GdipCreateRegionPath(PathOf(Path), &FNative)); }
TGPRegion::~TGPRegion() { GdipDeleteRegion(FNative); }

// The 4 is GDI+'s CombineModeExclude, from the same numbering as CombineModeReplace (0) and
// CombineModeIntersect (1). The path's area is taken out of this region in place; the path itself
// is only read.
TStatus TGPRegion::Exclude(const TGPGraphicsPath* Path) { return Check(GdipCombineRegionPath(FNative, PathOf(Path), 4)); }

TStatus TGPRegion::Union(const TGPRegion* Region) {
    // The 2 is CombineModeUnion in that numbering; the result is kept in this region, not in the
    // argument.
    return Check(GdipCombineRegionRegion(FNative, NativeOf<TGPRegion, GpRegion>(Region), 2));
}

// ------------------------------------------------------------------------------------------

TGPFontFamily::TGPFontFamily(const std::u16string& Name) {
    Created(GdipCreateFontFamilyFromName(Name, nullptr, &FNative));
}
TGPFontFamily::~TGPFontFamily() { GdipDeleteFontFamily(FNative); }

// EmSize is measured in Unit, so 12 means twelve points with UnitPoint but twelve pixels with
// UnitPixel.
TGPFont::TGPFont(const TGPFontFamily* Family, float EmSize, int32_t Style, int32_t Unit) {
    Created(GdipCreateFont(NativeOf<TGPFontFamily, GpFontFamily>(Family), EmSize, Style, Unit, &FNative));
}
TGPFont::~TGPFont() { GdipDeleteFont(FNative); }

TGPStringFormat::TGPStringFormat(int32_t Flags, uint16_t Language) {
    Created(GdipCreateStringFormat(Flags, Language, &FNative));
}
TGPStringFormat::~TGPStringFormat() { GdipDeleteStringFormat(FNative); }

TStatus TGPStringFormat::SetAlignment(int32_t Align) { return Check(GdipSetStringFormatAlign(FNative, Align)); }
TStatus TGPStringFormat::SetLineAlignment(int32_t Align) { return Check(GdipSetStringFormatLineAlign(FNative, Align)); }
TStatus TGPStringFormat::SetTrimming(StringTrimming Trimming) {
    return Check(GdipSetStringFormatTrimming(FNative, Trimming));
}
TStatus TGPStringFormat::SetHotkeyPrefix(int32_t Prefix) {
    return Check(GdipSetStringFormatHotkeyPrefix(FNative, Prefix));
}

// ------------------------------------------------------------------------------------------

TGPImage::TGPImage(TStream* Stream, bool) {
    if (!Stream) {
        // Without a stream FNative stays null, and LastStatus is the sign that there is no image.
        Created(TStatus::InvalidParameter);
        return;
    }
    std::string Bytes(static_cast<size_t>(Stream->Size()), '\0');
    Stream->Seek(0, soFromBeginning);
    // Shrinks the buffer to what was really read, so a short read does not hand padding zeros to
    // the decoder: a Size of 1000 with 600 bytes read decodes 600.
    Bytes.resize(static_cast<size_t>(Stream->Read(Bytes.data(), static_cast<int64_t>(Bytes.size()))));
    Created(GdipLoadImageFromBytes(Bytes.data(), static_cast<int64_t>(Bytes.size()), &FNative));
}

TGPImage::~TGPImage() { GdipDisposeImage(FNative); }

int32_t TGPImage::GetFormat() {
    // The raw formats in GDI+'s published order; "memorybmp" and "exif" are never reported by a
    // reader and stay unmatched.
    static const char* const Formats[] = {"memorybmp", "bmp", "emf", "wmf", "jpeg", "png", "gif", "tiff", "exif", "ico"};
    std::string Raw;
    if (Check(GdipGetImageRawFormat(FNative, &Raw)) != TStatus::Ok) return ifUnknown;
    // The bound must match the length of Formats, and the table's order must match TGPImageFormat,
    // which has ifUnknown in front; hence the added one: "png" is at index 5 and returns 6, ifPNG.
    for (int32_t I = 0; I < 10; ++I)
        if (Raw == Formats[I]) return I + 1;
    return ifUnknown;
}

uint32_t TGPImage::GetWidth() {
    // Starts at zero so that a failed call that writes nothing yields 0 rather than an undefined
    // value; LastStatus tells the failure apart.
    uint32_t Width = 0;
    Check(GdipGetImageWidth(FNative, &Width));
    return Width;
}

uint32_t TGPImage::GetHeight() {
    uint32_t Height = 0;
    Check(GdipGetImageHeight(FNative, &Height));
    return Height;
}
