/*
 * Carries out GDI+ calls with Qt. Objects are small records that the create calls allocate through
 * Make and the matching delete or dispose calls free; they hold plain settings, which become Qt
 * pens, brushes and text flags only when something is drawn. Every drawing call goes through
 * Paint, which puts the graphics' quality settings and clip on a painter over its DC before the
 * shape is drawn. Value setters check their arguments before storing them, so a refused call
 * leaves the object as it was. Brushes and regions copy the path they are made from, so that path
 * may be changed or deleted afterwards.
 */
#include "platform/gdiplus/GdipFlat.h"

#include "platform/win/Gdi.h"
#include "platform/win/QtPicture.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace Gdip {

namespace {

constexpr TStatus Ok = TStatus::Ok;
constexpr TStatus Invalid = TStatus::InvalidParameter;

QColor FromARGB(uint32_t ARGB) { return QColor::fromRgba(ARGB); }

// Runs Draw on a painter over the graphics' DC with its quality settings and clip.
// Bounds, when given, holds everything Draw can touch: a drawing outside the clip is skipped.
TStatus Paint(GpGraphics* G, const std::function<void(QPainter&)>& Draw, const std::optional<QRectF>& Bounds = {}) {
    // A skipped drawing still counts as a success: nothing of it would have shown.
    if (Bounds && G->Clip && !G->Clip->boundingRect().intersects(*Bounds)) return Ok;
    const BOOL Painted = PaintOnDC(G->DC, [&](QPainter& P) {
        // Only modes 2 (high quality) and 4 (antialias) smooth shapes here.
        const bool Smooth = G->SmoothingMode == 2 || G->SmoothingMode == 4;
        // Hints 3 to 5 are the antialiased ones; 0 to 2 draw text without smoothing.
        const bool SmoothText = G->TextRenderingHint >= 3;
        P.setRenderHint(QPainter::Antialiasing, Smooth);
        P.setRenderHint(QPainter::TextAntialiasing, SmoothText);
        // Intersecting keeps any clip the painter already has. It is set before Draw runs, so a
        // clip that Draw adds can only narrow it further.
        if (G->Clip) P.setClipPath(*G->Clip, Qt::IntersectClip);
        Draw(P);
    }, Bounds ? &*Bounds : nullptr);
    // The bounds are passed on as a null pointer when the caller does not know them.
    return Painted ? Ok : TStatus::GenericError;
}

// Style 5 is accepted by GdipSetPenDashStyle but has no entry in the table, so the range test here
// draws it as a solid line. Cap and join are set because Qt's own defaults are a square cap and a
// bevel join. A width of 0 gives Qt's cosmetic pen, one pixel wide at any scale.
QPen ToPen(const GpPen& Pen) {
    static const Qt::PenStyle Styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};
    QPen Result(Pen.Color, Pen.Width);
    Result.setStyle(Pen.DashStyle >= 0 && Pen.DashStyle <= 4 ? Styles[Pen.DashStyle] : Qt::SolidLine);
    Result.setCapStyle(Qt::FlatCap);
    Result.setJoinStyle(Qt::MiterJoin);
    return Result;
}

// The mode picks the two corners the colours run between: 0 left to right, 1 top to bottom, 2 from
// top left to bottom right, 3 from top right to bottom left.
QBrush LinearBrush(const GpBrush& B) {
    const QRectF R = B.Rect;
    QLinearGradient Gradient;
    switch (B.Mode) {
    case 1: Gradient = QLinearGradient(R.topLeft(), R.bottomLeft()); break;
    case 2: Gradient = QLinearGradient(R.topLeft(), R.bottomRight()); break;
    case 3: Gradient = QLinearGradient(R.topRight(), R.bottomLeft()); break;
    default: Gradient = QLinearGradient(R.topLeft(), R.topRight()); break;
    }
    Gradient.setColorAt(0, B.Start);
    Gradient.setColorAt(1, B.End);
    // Outside the rectangle the gradient starts over: with a rectangle from x = 10 to 30 and mode
    // 0, x = 30 begins again with the start colour.
    Gradient.setSpread(QGradient::RepeatSpread);
    return QBrush(Gradient);
}

// A path gradient as an elliptical radial gradient over the path's bounds, from the centre
// colour at the centre point to the first surround colour at the edge.
QBrush PathGradientBrush(const GpBrush& B) {
    const QRectF Bounds = B.Path.boundingRect();
    const QPointF Centre = Bounds.center();
    // Half a pixel is the least radius, so a flat path does not lead to a division by zero below.
    const qreal RX = std::max<qreal>(Bounds.width() / 2, 0.5);
    const qreal RY = std::max<qreal>(Bounds.height() / 2, 0.5);
    // The centre point is expressed in the unit circle that the transform below stretches to the
    // bounds. With bounds of 100 by 50 at the origin and a centre point of (75, 25), the radii are
    // 50 and 25 and the focal point is (0.5, 0).
    const QPointF Focal((B.CenterPoint.x() - Centre.x()) / RX, (B.CenterPoint.y() - Centre.y()) / RY);
    QRadialGradient Gradient(QPointF(0, 0), 1, Focal);
    Gradient.setColorAt(0, B.Color);
    // Only the first surround colour is drawn, however many are stored.
    Gradient.setColorAt(1, B.Surround.empty() ? QColor(Qt::white) : B.Surround.front());
    QBrush Result(Gradient);
    // Scales the unit circle by the two radii and moves it to the middle of the bounds, which
    // makes the circular gradient elliptical.
    Result.setTransform(QTransform(RX, 0, 0, RY, Centre.x(), Centre.y()));
    return Result;
}

QBrush ToBrush(const GpBrush& B) {
    switch (B.Kind) {
    case GpBrush::TKind::Linear: return LinearBrush(B);
    case GpBrush::TKind::PathGradient: return PathGradientBrush(B);
    default: return QBrush(B.Color);
    }
}

// A negative length means text that ends at the first NUL, or at the string's end when it has
// none; other lengths count UTF-16 units and stop at the string's end. The text "ab", NUL, "c"
// gives "ab" for -1 and all four units for 4.
QString ToText(const std::u16string& Text, int32_t Length) {
    std::u16string_view View(Text);
    if (Length < 0) View = View.substr(0, View.find(u'\0'));
    else View = View.substr(0, static_cast<size_t>(Length));
    return QString(reinterpret_cast<const QChar*>(View.data()), static_cast<qsizetype>(View.size()));
}

// Qt's text flags and the (possibly elided) text for a string format in a layout rectangle.
int TextFlags(const GpStringFormat* Format) {
    // Both tables are indexed by the GDI+ alignment: 0 near, 1 centre, 2 far.
    static const int Horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const int Vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    int Flags = 0;
    // Without a format the text wraps, and Qt places it at the left and top.
    if (!Format) return Qt::TextWordWrap;
    Flags |= Horizontal[std::clamp(Format->Alignment, 0, 2)] | Vertical[std::clamp(Format->LineAlignment, 0, 2)];
    if (!(Format->Flags & StringFormatFlagsNoWrap)) Flags |= Qt::TextWordWrap;
    if (Format->HotkeyPrefix == 1) Flags |= Qt::TextShowMnemonic;
    if (Format->HotkeyPrefix == 2) Flags |= Qt::TextHideMnemonic;
    return Flags;
}

// A side of zero or less means no limit in that direction. Qt would take it as a real size, so a
// very large one stands in for it; the position is kept.
QRectF LayoutRect(const QRectF& Layout) {
    QRectF R = Layout;
    if (R.width() <= 0) R.setWidth(1e6);
    if (R.height() <= 0) R.setHeight(1e6);
    return R;
}

// Shortens only text that may not wrap and whose trimming asks for an ellipsis: 3 and 4 cut at the
// right, 5 in the middle. All other text is returned as it is. Drawing and measuring both call
// this, so they work on the same shortened text.
QString Trimmed(const QString& Text, const QFont& Font, const QRectF& Layout, const GpStringFormat* Format) {
    if (!Format || !(Format->Flags & StringFormatFlagsNoWrap) || Format->Trimming < 3) return Text;
    const Qt::TextElideMode Mode = Format->Trimming == 5 ? Qt::ElideMiddle : Qt::ElideRight;
    return QFontMetricsF(Font).elidedText(Text, Mode, LayoutRect(Layout).width());
}

// The modes are those of GDI+: replace, intersect, union, exclusive or, exclude and complement.
// The last two differ only in order: 4 keeps what is in Target but not in Other, 5 what is in
// Other but not in Target. An unknown mode leaves Target unchanged.
TStatus Combine(QPainterPath& Target, const QPainterPath& Other, int32_t Mode) {
    switch (Mode) {
    case 0: Target = Other; break;
    case 1: Target = Target.intersected(Other); break;
    case 2: Target = Target.united(Other); break;
    case 3: Target = Target.united(Other).subtracted(Target.intersected(Other)); break;
    case 4: Target = Target.subtracted(Other); break;
    case 5: Target = Other.subtracted(Target); break;
    default: return Invalid;
    }
    return Ok;
}

// Moves the value to the heap and hands it to the caller, who owns it until the matching delete
// call. The out pointer is written only on success, so a failed create call leaves the caller's
// variable as it was.
template <class T> TStatus Make(T** Out, T Value) {
    if (!Out) return Invalid;
    *Out = new T(std::move(Value));
    return Ok;
}

// The caller's pointer is not cleared and must not be used again.
template <class T> TStatus Delete(T* Object) {
    if (!Object) return Invalid;
    delete Object;
    return Ok;
}

}  // namespace

// The DC is only remembered here, so it has to stay valid for as long as the graphics draws on it.
TStatus GdipCreateFromHDC(HDC DC, GpGraphics** Graphics) {
    if (!DC) return TStatus::OutOfMemory;
    GpGraphics G;
    G.DC = DC;
    return Make(Graphics, G);
}
// Frees the record alone; the DC stays with the caller.
TStatus GdipDeleteGraphics(GpGraphics* Graphics) { return Delete(Graphics); }

TStatus GdipSetSmoothingMode(GpGraphics* Graphics, int32_t Mode) {
    if (!Graphics || Mode < 0 || Mode > 5) return Invalid;
    Graphics->SmoothingMode = Mode;
    return Ok;
}

TStatus GdipSetTextRenderingHint(GpGraphics* Graphics, int32_t Hint) {
    if (!Graphics || Hint < 0 || Hint > 5) return Invalid;
    Graphics->TextRenderingHint = Hint;
    return Ok;
}

TStatus GdipDrawPath(GpGraphics* Graphics, GpPen* Pen, GpPath* Path) {
    if (!Graphics || !Pen || !Path) return Invalid;
    const qreal W = Pen->Width;
    // The control points' box holds the curves and is cheaper than their exact bounds. It is
    // widened by the pen's width because the stroke reaches outside the path.
    return Paint(Graphics, [&](QPainter& P) { P.strokePath(Path->Path, ToPen(*Pen)); },
                 Path->Path.controlPointRect().adjusted(-W, -W, W, W));
}

TStatus GdipFillRectangle(GpGraphics* Graphics, GpBrush* Brush, float X, float Y, float W, float H) {
    if (!Graphics || !Brush) return Invalid;
    return Paint(Graphics, [&](QPainter& P) {
        // A path gradient colours only the inside of its path, so the part of the rectangle
        // outside the path is left untouched.
        if (Brush->Kind == GpBrush::TKind::PathGradient) P.setClipPath(Brush->Path, Qt::IntersectClip);
        // Normalized bounds turn a negative width or height into a positive one, so the clip test
        // compares a proper rectangle.
        P.fillRect(QRectF(X, Y, W, H), ToBrush(*Brush));
    }, QRectF(X, Y, W, H).normalized());
}

TStatus GdipDrawRectangle(GpGraphics* Graphics, GpPen* Pen, float X, float Y, float W, float H) {
    if (!Graphics || !Pen) return Invalid;
    return Paint(Graphics, [&](QPainter& P) {
        P.setPen(ToPen(*Pen));
        P.setBrush(Qt::NoBrush);
        P.drawRect(QRectF(X, Y, W, H));
    });
}

TStatus GdipDrawString(GpGraphics* Graphics, const std::u16string& Text, int32_t Length, GpFont* Font,
                       const QRectF& Layout, GpStringFormat* Format, GpBrush* Brush) {
    if (!Graphics || !Font || !Brush) return Invalid;
    return Paint(Graphics, [&](QPainter& P) {
        P.setFont(Font->Font);
        // Qt draws text with the pen, so the brush is put into one; this lets text take a gradient
        // as well.
        P.setPen(QPen(ToBrush(*Brush), 1));
        P.drawText(LayoutRect(Layout), TextFlags(Format), Trimmed(ToText(Text, Length), Font->Font, Layout, Format));
    });
}

TStatus GdipMeasureString(GpGraphics* Graphics, const std::u16string& Text, int32_t Length, GpFont* Font,
                          const QRectF& Layout, GpStringFormat* Format, QRectF& Bounds,
                          int32_t& CodepointsFitted, int32_t& LinesFilled) {
    if (!Graphics || !Font) return Invalid;
    const QString S = Trimmed(ToText(Text, Length), Font->Font, Layout, Format);
    const QFontMetricsF Metrics(Font->Font);
    Bounds = Metrics.boundingRect(LayoutRect(Layout), TextFlags(Format), S);
    // Only the size comes from the metrics: the box is reported at the layout's own corner,
    // whatever the alignment.
    Bounds.moveTopLeft(Layout.topLeft());
    CodepointsFitted = static_cast<int32_t>(S.size());
    // The line count is the height in line spacings, rounded: a height of 30 with a spacing of 15
    // gives 2. Text that is not empty counts as one line at least.
    LinesFilled = S.isEmpty() ? 0 : std::max(1, static_cast<int32_t>(std::lround(Bounds.height() / Metrics.lineSpacing())));
    return Ok;
}

TStatus GdipDrawImageRect(GpGraphics* Graphics, GpImage* Image, float X, float Y, float W, float H) {
    if (!Graphics || !Image) return Invalid;
    return Paint(Graphics, [&](QPainter& P) {
        // A picture drawn at another size is interpolated, whatever the graphics' smoothing mode.
        P.setRenderHint(QPainter::SmoothPixmapTransform);
        P.drawImage(QRectF(X, Y, W, H), Image->Image);
    });
}

TStatus GdipSetClipRegion(GpGraphics* Graphics, GpRegion* Region, int32_t CombineMode) {
    if (!Graphics || !Region) return Invalid;
    if (!Graphics->Clip) {
        // No clip is an unbounded one.
        Graphics->Clip.emplace();
        // The square has to be real for the modes that build on the old clip: excluding a region
        // from it leaves everything but that region, while excluding from an empty path would
        // leave nothing.
        Graphics->Clip->addRect(QRectF(-1e7, -1e7, 2e7, 2e7));
    }
    return Combine(*Graphics->Clip, Region->Path, CombineMode);
}

TStatus GdipResetClip(GpGraphics* Graphics) {
    if (!Graphics) return Invalid;
    Graphics->Clip.reset();
    return Ok;
}

// The unit is ignored: the width is used as it stands. A new pen is solid.
TStatus GdipCreatePen1(uint32_t ARGB, float Width, int32_t, GpPen** Pen) {
    if (Width < 0) return Invalid;
    return Make(Pen, GpPen{FromARGB(ARGB), Width, 0});
}
TStatus GdipDeletePen(GpPen* Pen) { return Delete(Pen); }

TStatus GdipSetPenDashStyle(GpPen* Pen, int32_t DashStyle) {
    if (!Pen || DashStyle < 0 || DashStyle > 5) return Invalid;
    Pen->DashStyle = DashStyle;
    return Ok;
}

TStatus GdipCreateSolidFill(uint32_t ARGB, GpBrush** Brush) {
    GpBrush B;
    B.Color = FromARGB(ARGB);
    return Make(Brush, B);
}

TStatus GdipCreateLineBrushFromRect(const QRectF& Rect, uint32_t Start, uint32_t End, int32_t Mode,
                                    int32_t, GpBrush** Brush) {
    // An empty rectangle is refused, since the gradient needs a distance to run over. The wrap
    // mode is ignored, as LinearBrush always repeats.
    if (Mode < 0 || Mode > 3 || Rect.width() <= 0 || Rect.height() <= 0) return Invalid;
    GpBrush B;
    B.Kind = GpBrush::TKind::Linear;
    B.Rect = Rect;
    B.Start = FromARGB(Start);
    B.End = FromARGB(End);
    B.Mode = Mode;
    return Make(Brush, B);
}

TStatus GdipCreatePathGradientFromPath(GpPath* Path, GpBrush** Brush) {
    // A missing path gives the same status as one with fewer than two elements, not
    // InvalidParameter.
    if (!Path || Path->Path.elementCount() < 2) return TStatus::OutOfMemory;
    GpBrush B;
    B.Kind = GpBrush::TKind::PathGradient;
    B.Path = Path->Path;
    // Until the setters change them, the colours run from black at the middle of the path's bounds
    // to white at the edge.
    B.Color = Qt::black;
    B.Surround = {QColor(Qt::white)};
    B.CenterPoint = Path->Path.boundingRect().center();
    return Make(Brush, B);
}
TStatus GdipDeleteBrush(GpBrush* Brush) { return Delete(Brush); }

TStatus GdipSetPathGradientCenterColor(GpBrush* Brush, uint32_t ARGB) {
    if (!Brush || Brush->Kind != GpBrush::TKind::PathGradient) return Invalid;
    Brush->Color = FromARGB(ARGB);
    return Ok;
}

// Counts Qt's path elements, which include moves and the control points of curves. This number is
// also the most colours that GdipSetPathGradientSurroundColorsWithCount accepts.
TStatus GdipGetPathGradientPointCount(GpBrush* Brush, int32_t* Count) {
    if (!Brush || !Count || Brush->Kind != GpBrush::TKind::PathGradient) return Invalid;
    *Count = static_cast<int32_t>(Brush->Path.elementCount());
    return Ok;
}

TStatus GdipSetPathGradientSurroundColorsWithCount(GpBrush* Brush, const uint32_t* Colors, int32_t* Count) {
    if (!Brush || !Colors || !Count || Brush->Kind != GpBrush::TKind::PathGradient || *Count < 1 ||
        *Count > Brush->Path.elementCount())
        return Invalid;
    // The new colours replace the whole old list. The count was checked against 1 first, so the
    // list is not left empty.
    Brush->Surround.clear();
    for (int32_t I = 0; I < *Count; ++I) Brush->Surround.push_back(FromARGB(Colors[I]));
    return Ok;
}

TStatus GdipSetPathGradientCenterPointI(GpBrush* Brush, int32_t X, int32_t Y) {
    if (!Brush || Brush->Kind != GpBrush::TKind::PathGradient) return Invalid;
    Brush->CenterPoint = QPointF(X, Y);
    return Ok;
}

// Fill mode 0 is alternate and 1 is winding, which decides whether overlapping parts of the path
// are filled.
TStatus GdipCreatePath(int32_t FillMode, GpPath** Path) {
    if (FillMode < 0 || FillMode > 1) return Invalid;
    GpPath P;
    P.Path.setFillRule(FillMode == 0 ? Qt::OddEvenFill : Qt::WindingFill);
    return Make(Path, P);
}
TStatus GdipDeletePath(GpPath* Path) { return Delete(Path); }

TStatus GdipAddPathLine(GpPath* Path, float X1, float Y1, float X2, float Y2) {
    if (!Path) return Invalid;
    QPainterPath& P = Path->Path;
    // A line that starts where the path stands just continues it. Otherwise a path that ends in a
    // bare move has that move replaced, and a path with a drawn end gets a joining line to the new
    // start, as GDI+ connects the pieces of a figure.
    if (P.elementCount() == 0 || P.currentPosition() != QPointF(X1, Y1)) {
        if (P.elementCount() == 0 || P.elementAt(P.elementCount() - 1).isMoveTo()) P.moveTo(X1, Y1);
        else P.lineTo(X1, Y1);
    }
    P.lineTo(X2, Y2);
    return Ok;
}

TStatus GdipAddPathArc(GpPath* Path, float X, float Y, float W, float H, float Start, float Sweep) {
    if (!Path || W <= 0 || H <= 0) return Invalid;
    // GDI+ angles run clockwise on screen; Qt's run counter-clockwise.
    QPainterPath Arc;
    // A scratch path works out where the arc starts, so that the real path can be brought there
    // first.
    Arc.arcMoveTo(QRectF(X, Y, W, H), -Start);
    QPainterPath& P = Path->Path;
    if (P.elementCount() == 0) P.moveTo(Arc.currentPosition());
    else P.lineTo(Arc.currentPosition());
    // Both angles change sign: start 0 and sweep 90 go to Qt as 0 and -90, from the right of the
    // ellipse down to its bottom.
    P.arcTo(QRectF(X, Y, W, H), -Start, -Sweep);
    return Ok;
}

TStatus GdipAddPathEllipse(GpPath* Path, float X, float Y, float W, float H) {
    if (!Path) return Invalid;
    Path->Path.addEllipse(QRectF(X, Y, W, H));
    return Ok;
}

TStatus GdipClosePathFigure(GpPath* Path) {
    if (!Path) return Invalid;
    Path->Path.closeSubpath();
    return Ok;
}

TStatus GdipCreateRegionRect(const QRectF& Rect, GpRegion** Region) {
    GpRegion R;
    R.Path.addRect(Rect);
    return Make(Region, R);
}

TStatus GdipCreateRegionPath(GpPath* Path, GpRegion** Region) {
    if (!Path) return Invalid;
    return Make(Region, GpRegion{Path->Path});
}
TStatus GdipDeleteRegion(GpRegion* Region) { return Delete(Region); }


TStatus GdipCombineRegionPath(GpRegion* Region, GpPath* Path, int32_t CombineMode) {
    // The path is only read; the result is stored in the region.
    if (!Region || !Path) return Invalid;
    return Combine(Region->Path, Path->Path, CombineMode);
}

TStatus GdipCombineRegionRegion(GpRegion* Region, GpRegion* Other, int32_t CombineMode) {
    if (!Region || !Other) return Invalid;
    return Combine(Region->Path, Other->Path, CombineMode);
}

TStatus GdipCreateFontFamilyFromName(const std::u16string& Name, void*, GpFontFamily** Family) {
    // The wanted name goes through MapFaceName before the search, so the family found may have
    // another name than the one asked for. The comparison ignores case, and the installed spelling
    // is the one kept.
    const QString Wanted = QString::fromStdString(MapFaceName(QString::fromStdU16String(Name).toStdString()));
    for (const QString& Installed : QFontDatabase::families())
        if (Installed.compare(Wanted, Qt::CaseInsensitive) == 0) return Make(Family, GpFontFamily{Installed});
    return TStatus::FontFamilyNotFound;
}
TStatus GdipDeleteFontFamily(GpFontFamily* Family) { return Delete(Family); }

TStatus GdipCreateFont(GpFontFamily* Family, float EmSize, int32_t Style, int32_t Unit, GpFont** Font) {
    if (!Family || EmSize <= 0) return Invalid;
    // Pixels per unit at 96 dots per inch: world, display, pixel, point, inch, document, mm.
    static const double PixelsPer[] = {1, 1, 1, 96.0 / 72, 96, 96.0 / 300, 96 / 25.4};
    if (Unit < 0 || Unit > 6) return Invalid;
    QFont F(Family->Name);
    // 12 points are 12 × 96 / 72 = 16 pixels. Qt takes whole pixels here and refuses 0, hence the
    // rounding and the least size of 1.
    F.setPixelSize(std::max(1, static_cast<int>(std::lround(EmSize * PixelsPer[Unit]))));
    // The style is a set of bits, so 3 is bold and italic together.
    F.setBold(Style & 1);
    F.setItalic(Style & 2);
    F.setUnderline(Style & 4);
    F.setStrikeOut(Style & 8);
    return Make(Font, GpFont{F});
}
TStatus GdipDeleteFont(GpFont* Font) { return Delete(Font); }

// The language is ignored. Alignment, trimming and hotkey prefix start with the defaults of
// GpStringFormat.
TStatus GdipCreateStringFormat(int32_t Flags, uint16_t, GpStringFormat** Format) {
    GpStringFormat F;
    F.Flags = Flags;
    return Make(Format, F);
}
TStatus GdipDeleteStringFormat(GpStringFormat* Format) { return Delete(Format); }

namespace {
// The range check shared by the format setters: Field says which member to write, and Value must
// lie from 0 to Max inclusive.
TStatus SetFormatValue(GpStringFormat* Format, int32_t GpStringFormat::*Field, int32_t Value, int32_t Max) {
    if (!Format || Value < 0 || Value > Max) return Invalid;
    Format->*Field = Value;
    return Ok;
}
}  // namespace

TStatus GdipSetStringFormatAlign(GpStringFormat* Format, int32_t Align) {
    return SetFormatValue(Format, &GpStringFormat::Alignment, Align, 2);
}
TStatus GdipSetStringFormatLineAlign(GpStringFormat* Format, int32_t Align) {
    return SetFormatValue(Format, &GpStringFormat::LineAlignment, Align, 2);
}
TStatus GdipSetStringFormatTrimming(GpStringFormat* Format, int32_t Trimming) {
    return SetFormatValue(Format, &GpStringFormat::Trimming, Trimming, 5);
}
TStatus GdipSetStringFormatHotkeyPrefix(GpStringFormat* Format, int32_t Prefix) {
    return SetFormatValue(Format, &GpStringFormat::HotkeyPrefix, Prefix, 2);
}

TStatus GdipLoadImageFromBytes(const void* Data, int64_t Size, GpImage** Image) {
    // The out pointer is tested before the bytes are read, so a call that could not return its
    // picture does not decode it.
    if (!Data || Size <= 0 || !Image) return Invalid;
    // Held to what the bytes could fill, as every picture Qt reads.
    TQtPicture Read = ReadQtPicture(QByteArray(static_cast<const char*>(Data), static_cast<qsizetype>(Size)));
    if (Read.Image.isNull()) return TStatus::UnknownImageFormat;
    GpImage Result;
    Result.RawFormat = Read.Format.toStdString();
    Result.Image = std::move(Read.Image);
    // Moved rather than copied, and the picture no longer depends on the caller's bytes.
    return Make(Image, std::move(Result));
}
TStatus GdipDisposeImage(GpImage* Image) { return Delete(Image); }

TStatus GdipGetImageRawFormat(GpImage* Image, std::string* Format) {
    if (!Image || !Format) return Invalid;
    *Format = Image->RawFormat;
    return Ok;
}

TStatus GdipGetImageWidth(GpImage* Image, uint32_t* Width) {
    if (!Image || !Width) return Invalid;
    *Width = static_cast<uint32_t>(Image->Image.width());
    return Ok;
}

TStatus GdipGetImageHeight(GpImage* Image, uint32_t* Height) {
    if (!Image || !Height) return Invalid;
    *Height = static_cast<uint32_t>(Image->Image.height());
    return Ok;
}

}  // namespace Gdip
