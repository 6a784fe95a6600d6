// 3-D shapes: the outline of each shape code, then shadow, fill, bands and border.
#include "platform/pix/PixDraw.h"

#include "platform/pix/PixDrawSupport.h"
#include "platform/pix/PixErrors.h"
#include "platform/win/Gdi.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace PixDrawShapeImpl {

// Points given as fractions of the box.
QPainterPath Polygon(const QRectF& R, std::initializer_list<std::pair<double, double>> Points) {
    // In a box at (10, 20) of 40 by 20, the fraction pair {0.75, 0} becomes the point (40, 20).
    // The fractions let one list of corners serve a box of any proportions.
    QPolygonF P;
    for (const auto& [X, Y] : Points)
        P << QPointF(R.left() + X * R.width(), R.top() + Y * R.height());
    QPainterPath Path;
    Path.addPolygon(P);
    // addPolygon leaves the figure open; closing it gives the last side and its corner to the
    // stroked border and bands as well.
    Path.closeSubpath();
    return Path;
}

// A regular polygon (or a star when Inner > 0) of N corners inside the box, the first pointing up.
QPainterPath Regular(const QRectF& R, int N, double Inner) {
    QPolygonF P;
    // A star takes two corners per point, the odd ones pulled in to the Inner fraction of the
    // radius. With N = 5 that is 10 corners, 36 degrees apart.
    const int Corners = Inner > 0 ? 2 * N : N;
    for (int I = 0; I < Corners; ++I) {
        // Y grows downward, so an angle of -90 degrees puts corner 0 at the top.
        const double A = -std::numbers::pi / 2 + I * 2 * std::numbers::pi / Corners;
        const double Radius = (Inner > 0 && I % 2) ? Inner : 1.0;
        // Width and height are scaled separately, so the figure stretches with a box that is not
        // square.
        P << QPointF(R.center().x() + Radius * R.width() / 2 * std::cos(A),
                     R.center().y() + Radius * R.height() / 2 * std::sin(A));
    }
    QPainterPath Path;
    Path.addPolygon(P);
    Path.closeSubpath();
    return Path;
}

// The ellipse in the box, or the listed quarters of it (0 left-top, 1 right-top, 2 right-bottom,
// 3 left-bottom) as pie pieces for the partial variants 1 … 12.
QPainterPath Round(const QRectF& R, int Variant) {
    QPainterPath Path;
    if (Variant == 0) {
        Path.addEllipse(R);
        return Path;
    }
    // Indexed by Variant - 1, in the order of the shape codes: variant 5 reads entry 4, {0, 3},
    // the two left quarters. The index is not checked here; ShapePath refuses variants above 12
    // first.
    static const std::vector<std::vector<int>> Kept = {
        {0}, {3}, {1}, {2}, {0, 3}, {1, 2}, {0, 1}, {2, 3}, {0, 1, 3}, {0, 2, 3}, {0, 1, 2}, {1, 2, 3}};
    // Qt's angles run anticlockwise from three o'clock.
    static constexpr double Start[4] = {90, 0, 270, 180};
    for (int Q : Kept[static_cast<size_t>(Variant - 1)]) {
        QPainterPath Piece;
        Piece.moveTo(R.center());
        Piece.arcTo(R, Start[Q], 90);
        Piece.closeSubpath();
        // Uniting the pieces removes the radius that two neighbouring quarters share, so bands and
        // border follow only the outer edge of the result.
        Path = Path.united(Piece);
    }
    return Path;
}

// In each list the first corner is the tip, or the right angle for variants 8 to 11. Equilateral
// and isosceles triangles share their corners: the equilateral ones differ only because ShapePath
// has already cut the box to the right proportions.
QPainterPath Triangle(const QRectF& R, int Variant) {
    switch (Variant) {
    case 0:
    case 4:
        return Polygon(R, {{0, 0.5}, {1, 0}, {1, 1}});
    case 1:
    case 5:
        return Polygon(R, {{1, 0.5}, {0, 0}, {0, 1}});
    case 2:
    case 6:
        return Polygon(R, {{0.5, 0}, {1, 1}, {0, 1}});
    case 3:
    case 7:
        return Polygon(R, {{0.5, 1}, {0, 0}, {1, 0}});
    case 8:
        return Polygon(R, {{0, 0}, {1, 0}, {0, 1}});
    case 9:
        return Polygon(R, {{0, 1}, {0, 0}, {1, 1}});
    case 10:
        return Polygon(R, {{1, 0}, {1, 1}, {0, 0}});
    default:
        return Polygon(R, {{1, 1}, {0, 1}, {1, 0}});
    }
}

// An arrow pointing along one direction (0 left, 1 right, 2 top, 3 bottom) from the box's centre.
QPainterPath Arrow(const QRectF& R, int Direction) {
    // Only the left arrow is spelled out, its tip on the left edge and its shaft ending at the
    // centre; the other directions are this one turned.
    const QPainterPath Left =
        Polygon(R, {{0, 0.5}, {0.3, 0.15}, {0.3, 0.35}, {0.5, 0.35}, {0.5, 0.65}, {0.3, 0.65}, {0.3, 0.85}});
    // Calls on a QTransform act on the points in reverse order: the centre moves to the origin,
    // then come the scaling and the turn, and last the move back.
    QTransform T;
    T.translate(R.center().x(), R.center().y());
    // With Y downward a positive angle turns clockwise, so 90 degrees takes the left tip to the
    // top and 270 to the bottom.
    static constexpr double Turn[4] = {0, 180, 90, 270};
    T.rotate(Turn[Direction]);
    // A quarter turn swaps the arrow's length and breadth, so both are scaled beforehand to fit
    // the box again. In a box of 40 by 20 the tip lies 20 left of the centre, is scaled to 10 and,
    // turned, lands on the top edge.
    if (Direction >= 2) T.scale(R.height() / std::max(1.0, R.width()), R.width() / std::max(1.0, R.height()));
    T.translate(-R.center().x(), -R.center().y());
    return T.map(Left);
}

// The union makes one outline of the arrows, without inner edges where they overlap. For left and
// top, the shafts leave the part from 0.5 to 0.65 in both directions uncovered; the centre square
// fills that corner.
QPainterPath Arrows(const QRectF& R, std::initializer_list<int> Directions) {
    QPainterPath Path;
    for (int D : Directions)
        Path = Path.united(Arrow(R, D));
    // The shafts meet in a square at the centre.
    if (Directions.size() > 1)
        Path = Path.united(Polygon(R, {{0.35, 0.35}, {0.65, 0.35}, {0.65, 0.65}, {0.35, 0.65}}));
    return Path;
}

// Arm is the thickness of the bars as a fraction of the box: 0.5 gives A = 0.25 and B = 0.75, so
// each bar covers the middle half.
QPainterPath Cross(const QRectF& R, double Arm) {
    const double A = 0.5 - Arm / 2, B = 0.5 + Arm / 2;
    return Polygon(
        R, {{A, 0}, {B, 0}, {B, A}, {1, A}, {1, B}, {B, B}, {B, 1}, {A, 1}, {A, B}, {0, B}, {0, A}, {A, A}});
}

// The outline of Shape in R; false for an unknown code.
bool ShapePath(int32_t Shape, QRectF R, QPainterPath& Path) {
    // Code 5009 splits into class 5, variant 9. A negative code gives a class of zero or below and
    // ends in the default branch. R is a copy, so the cases may resize it without touching the
    // caller's box.
    const int Class = Shape / 1000, V = Shape % 1000;
    const double Radius = std::min(R.width(), R.height()) / 5;
    switch (Class) {
    case 1:
    case 2:
        if (V > 1) return false;
        // setSize keeps the left-top corner, so the square sits at the left-top of a longer box
        // and is not centred. The circles and equilateral triangles behave the same way.
        if (Class == 1) R.setSize(QSizeF(std::min(R.width(), R.height()), std::min(R.width(), R.height())));
        if (V == 0)
            Path.addRect(R);
        else
            Path.addRoundedRect(R, Radius, Radius);
        return true;
    case 3:
        switch (V) {
        case 0:
            Path = Polygon(R, {{0, 0}, {0.75, 0}, {1, 1}, {0.25, 1}});
            return true;
        case 1:
            Path = Polygon(R, {{0.25, 0}, {1, 0}, {0.75, 1}, {0, 1}});
            return true;
        case 2:
            Path = Polygon(R, {{0, 0}, {1, 0.25}, {1, 1}, {0, 0.75}});
            return true;
        case 3:
            Path = Polygon(R, {{0, 0.25}, {1, 0}, {1, 0.75}, {0, 1}});
            return true;
        default:
            return false;
        }
    case 4:
        switch (V) {
        case 0:
            Path = Polygon(R, {{0, 0.25}, {1, 0}, {1, 1}, {0, 0.75}});
            return true;
        case 1:
            Path = Polygon(R, {{0, 0}, {1, 0.25}, {1, 0.75}, {0, 1}});
            return true;
        case 2:
            Path = Polygon(R, {{0.25, 0}, {0.75, 0}, {1, 1}, {0, 1}});
            return true;
        case 3:
            Path = Polygon(R, {{0, 0}, {1, 0}, {0.75, 1}, {0.25, 1}});
            return true;
        default:
            return false;
        }
    case 5:
        if (V > 11) return false;
        if (V < 4) {
            // Equilateral: the side across the point's direction is the box's, the height follows.
            const bool Across = V >= 2;
            // The side is as long as the box allows in both directions. Pointing up in a box of
            // 100 by 50, Side is min(100, 57.7) = 57.7 and Height is 50; in a box of 50 by 100,
            // Side is 50 and Height 43.3.
            const double Side = Across ? std::min(R.width(), R.height() * 2 / std::sqrt(3.0))
                                       : std::min(R.height(), R.width() * 2 / std::sqrt(3.0));
            const double Height = Side * std::sqrt(3.0) / 2;
            R.setSize(Across ? QSizeF(Side, Height) : QSizeF(Height, Side));
        }
        Path = Triangle(R, V);
        return true;
    case 6:
        switch (V) {
        case 0:
            Path =
                Polygon(R, {{0.3, 0}, {0.7, 0}, {1, 0.3}, {1, 0.7}, {0.7, 1}, {0.3, 1}, {0, 0.7}, {0, 0.3}});
            return true;
        case 1:
            Path = Polygon(R, {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}});
            return true;
        case 2:
            Path = Regular(R, 5, 0);
            return true;
        case 3:
            Path = Polygon(R, {{0.25, 0}, {0.75, 0}, {1, 0.5}, {0.75, 1}, {0.25, 1}, {0, 0.5}});
            return true;
        case 4:
            // The line is a closed bar a tenth of the box high, so fill, bands and border treat it
            // like the other shapes.
            Path = Polygon(R, {{0, 0.45}, {1, 0.45}, {1, 0.55}, {0, 0.55}});
            return true;
        case 5:
            Path.addRoundedRect(R, R.width() / 3, R.height() / 3);
            return true;
        default:
            return false;
        }
    case 7:
    case 8:
        if (V > 12) return false;
        if (Class == 7) R.setSize(QSizeF(std::min(R.width(), R.height()), std::min(R.width(), R.height())));
        Path = Round(R, V);
        return true;
    case 9: {
        static constexpr int Points[6] = {4, 5, 8, 16, 24, 36};
        if (V > 5) return false;
        // The inner radius is 0.4 for 4 and 5 points and 0.6 from 8 points on, which makes the
        // notches of the many-pointed stars shallower.
        Path = Regular(R, Points[V], Points[V] <= 5 ? 0.4 : 0.6);
        return true;
    }
    case 10: {
        static constexpr double Arms[3] = {0.2, 1.0 / 3, 0.5};
        if (V > 2) return false;
        Path = Cross(R, Arms[V]);
        return true;
    }
    case 11:
        switch (V) {
        case 0:
        case 1:
        case 2:
        case 3:
            Path = Arrow(R, V);
            return true;
        case 4:
            Path = Arrows(R, {0, 1});
            return true;
        case 5:
            Path = Arrows(R, {2, 3});
            return true;
        case 6:
            Path = Arrows(R, {0, 2});
            return true;
        case 7:
            Path = Arrows(R, {0, 3});
            return true;
        case 8:
            Path = Arrows(R, {1, 2});
            return true;
        case 9:
            Path = Arrows(R, {1, 3});
            return true;
        case 10:
            Path = Arrows(R, {0, 2, 1});
            return true;
        case 11:
            Path = Arrows(R, {2, 1, 3});
            return true;
        case 12:
            Path = Arrows(R, {0, 3, 1});
            return true;
        case 13:
            Path = Arrows(R, {0, 2, 3});
            return true;
        case 14:
            Path = Arrows(R, {0, 1, 2, 3});
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

bool BandOk(const T3dShapeBand& B) {
    return B.Style >= SHAPE_BAND_NONE && B.Style <= SHAPE_BAND_RAISED && B.Thickness >= 0 &&
           B.Thickness <= PIX_MAX_DIMENSION;
}

// The limits on PatternStyle and BorderStyle also keep the table lookups in Hatch and Border in
// range, so a new style needs both the limit and the table changed. BackgroundRect counts only
// when a picture is to be tiled. The shape code is not checked here; ShapePath does that.
bool ArgumentsOk(const T3dShape& S) {
    return PixDraw::AreaOk(S.Rect) && S.BackgroundStyle >= SHAPE_BACK_TRANSPARENT &&
           S.BackgroundStyle <= SHAPE_BACK_TRANSLUCENT_TILED && S.PatternStyle >= 0 && S.PatternStyle <= 7 &&
           S.BorderStyle >= SHAPE_BORDER_TRANSPARENT && S.BorderStyle <= SHAPE_BORDER_DASHDOTDOT &&
           S.BorderThickness >= 0 && S.BorderThickness <= PIX_MAX_DIMENSION && BandOk(S.Inner) &&
           BandOk(S.Outer) && std::abs(S.ShadowX) <= PIX_MAX_DIMENSION &&
           std::abs(S.ShadowY) <= PIX_MAX_DIMENSION &&
           ((S.BackgroundStyle != SHAPE_BACK_TILED && S.BackgroundStyle != SHAPE_BACK_TRANSLUCENT_TILED) ||
            !S.Background || PixDraw::AreaOk(S.BackgroundRect));
}

// An 8 x 8 tile of hatch Style (2 … 7) in Color, transparent between the lines.
QImage Hatch(int32_t Style, const QColor& Color) {
    QImage Tile(8, 8, QImage::Format_ARGB32_Premultiplied);
    Tile.fill(Qt::transparent);
    for (int Y = 0; Y < 8; ++Y)
        for (int X = 0; X < 8; ++X) {
            // The diagonals run from corner to corner of the tile, so they continue unbroken into
            // the next tile. Pixel (2, 5) has the sum 7 and belongs to the upward line.
            const bool Horz = Y == 0, Vert = X == 0, Down = X == Y, Up = X + Y == 7;
            // The position in this table is the pattern code. The first two entries stay false
            // because Fill handles solid and transparent without a tile.
            const bool On[8] = {false, false, Horz, Vert, Down, Up, Horz || Vert, Down || Up};
            if (On[Style]) Tile.setPixelColor(X, Y, Color);
        }
    return Tile;
}

// The background goes down first and the pattern over it, so a hatch shows the back colour or the
// picture between its lines. A translucent background without a picture adds no layer of its own;
// it only halves the opacity of the pattern.
void Fill(QPainter& P, const QPainterPath& Path, const T3dShape& S) {
    const bool Tiled =
        S.BackgroundStyle == SHAPE_BACK_TILED || S.BackgroundStyle == SHAPE_BACK_TRANSLUCENT_TILED;
    const bool Translucent =
        S.BackgroundStyle == SHAPE_BACK_TRANSLUCENT || S.BackgroundStyle == SHAPE_BACK_TRANSLUCENT_TILED;
    // Saved so that the half opacity ends with this function; the bands and the border that follow
    // are drawn at full strength.
    P.save();
    if (Translucent) P.setOpacity(0.5);
    // Grab also returns a null picture when there is no Background or the copy fails; a solid
    // pattern then fills the shape with its colour instead.
    const QImage Picture = Tiled ? PixDraw::Grab(S.Background, S.BackgroundRect) : QImage();
    if (!Picture.isNull()) {
        QBrush Brush(Picture);
        // Brush tiles start at the painter's origin unless moved; this lines the first tile up
        // with the left-top of the shape's bounds.
        Brush.setTransform(QTransform::fromTranslate(S.Rect.Left, S.Rect.Top));
        P.fillPath(Path, Brush);
    } else if (S.BackgroundStyle == SHAPE_BACK_OPAQUE) {
        P.fillPath(Path, PixDraw::ColorOf(S.BackColor));
    }
    if (S.PatternStyle == SHAPE_PATTERN_SOLID) {
        // A solid pattern would cover the picture completely, so it is left out when there is one.
        if (Picture.isNull()) P.fillPath(Path, PixDraw::ColorOf(S.PatternColor));
    } else if (S.PatternStyle != 1) {
        QBrush Brush(Hatch(S.PatternStyle, PixDraw::ColorOf(S.PatternColor)));
        Brush.setTransform(QTransform::fromTranslate(S.Rect.Left, S.Rect.Top));
        P.fillPath(Path, Brush);
    }
    P.restore();
}

// Per is the number of logical units in one device pixel; it turns the thickness into the
// painter's units.
void Band(QPainter& P, const QPainterPath& Path, const T3dShapeBand& B, double Per, bool Inside) {
    if (B.Style == SHAPE_BAND_NONE) return;
    PixDraw::DrawBand(P, Path, B.Thickness * Per, Inside, B.Style == SHAPE_BAND_RAISED,
                      PixDraw::ColorOf(B.Hilite), PixDraw::ColorOf(B.Shadow));
}

void Border(QPainter& P, const QPainterPath& Path, const T3dShape& S, double Per) {
    if (S.BorderStyle == SHAPE_BORDER_TRANSPARENT || S.BorderThickness <= 0) return;
    // Indexed by BorderStyle, in the order of the border codes; ArgumentsOk has limited it to 0 to
    // 5.
    static constexpr Qt::PenStyle Styles[6] = {Qt::NoPen,   Qt::SolidLine,   Qt::DashLine,
                                               Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    // The border lies inside the outline (a pen twice as wide, clipped), so the shape keeps its bounds.
    const QPen Pen(PixDraw::ColorOf(S.BorderColor), 2.0 * S.BorderThickness * Per, Styles[S.BorderStyle],
                   Qt::FlatCap, Qt::MiterJoin);
    P.save();
    // IntersectClip narrows a clip that is already set instead of replacing it, and the restore
    // below brings that clip back.
    P.setClipPath(Path, Qt::IntersectClip);
    P.strokePath(Path, Pen);
    P.restore();
}

} // namespace PixDrawShapeImpl

// Builds the outline in a trial box and discards it, so the valid codes are defined in one place,
// ShapePath.
bool Pix_EfxIsValidShape(int32_t Shape) {
    QPainterPath Path;
    return PixDrawShapeImpl::ShapePath(Shape, QRectF(0, 0, 10, 10), Path);
}

int32_t Pix_EfxDraw3dShape(HDC DC, const T3dShape& S) {
    using namespace PixDrawShapeImpl;
    if (!DC || !ArgumentsOk(S)) return PIX_ERROR_INV_PARAMETER;
    QPainterPath Path;
    const QRectF Box(S.Rect.Left, S.Rect.Top, S.Rect.Right - S.Rect.Left, S.Rect.Bottom - S.Rect.Top);
    if (!ShapePath(S.Shape, Box, Path)) return PIX_ERROR_INV_PARAMETER;
    // Must follow ShapePath, which may assign a whole new path along with its fill rule. With the
    // winding rule, parts that overlap in the same direction stay filled instead of cancelling
    // out.
    Path.setFillRule(Qt::WindingFill);
    const BOOL Done = PaintOnDC(DC, [&](QPainter& P) {
        P.setRenderHint(QPainter::Antialiasing);
        // Thicknesses and shadow offsets are device pixels; the painter draws in logical units.
        const double SX = std::fabs(P.worldTransform().m11()), SY = std::fabs(P.worldTransform().m22());
        // At 2 device pixels per logical unit, PerX is 0.5 and a thickness of 4 pixels becomes 2
        // units. A scale of 0 falls back to 1 to avoid dividing by zero. Bands and border have one
        // thickness for both directions, hence the average Per.
        const double PerX = SX > 0 ? 1 / SX : 1, PerY = SY > 0 ? 1 / SY : 1, Per = (PerX + PerY) / 2;
        // The shape itself is cut out of its shadow, so the shadow does not show through a
        // transparent or translucent fill.
        if (S.ShadowX || S.ShadowY)
            P.fillPath(Path.translated(S.ShadowX * PerX, S.ShadowY * PerY).subtracted(Path),
                       PixDraw::ColorOf(S.ShadowColor));
        // The order decides what stays visible: the outer band covers the shadow next to the
        // outline, and the border, which shares the inside of the outline with the inner band, is
        // painted over it.
        Fill(P, Path, S);
        Band(P, Path, S.Outer, Per, false);
        Band(P, Path, S.Inner, Per, true);
        Border(P, Path, S, Per);
    });
    return Done ? PIX_SUCCESS : PIX_FAILURE;
}
