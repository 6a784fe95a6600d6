// Lines and shapes with GDI's geometry: the pen's outline, the brush's interior and the DC's
// binary raster operation; rectangle fills, frames and inversions; single pixels.
#include "platform/win/GdiInternal.h"

#include <algorithm>
#include <cmath>

namespace GdiImpl {

// Draws lines, shapes and rectangles on a DC and reads or sets single pixels. Calls go through
// WithTarget, which locks, opens the target, runs the drawing and closes the target again; inside,
// logical coordinates become device coordinates before anything is rasterised. Straight boxes are
// painted as rectangles and spans, while curves, polygons and general lines become masks that
// TShape or the rasteriser fills. Pen and brush pixels are kept apart, so that a raster operation
// such as XOR doesn't hit a pixel twice. Lines, polygons, rectangles and ellipses are added to the
// path instead while the DC records one.
bool TShape::InEllipse(double PX, double PY, double L, double T, double R, double B) const {
    const double A = (R - L) / 2, Bv = (B - T) / 2;
    // A box without width or height contains nothing, and the test also avoids dividing by zero.
    if (A <= 0 || Bv <= 0) return false;
    const double DX = (PX - (L + R) / 2) / A, DY = (PY - (T + B) / 2) / Bv;
    return DX * DX + DY * DY <= 1.0;
}

bool TShape::InAngle(double PX, double PY) const {
    if (Full) return true;
    const double TwoPi = 2 * M_PI;
    // Y grows downwards on the device, so it is negated and angles run counter-clockwise as seen.
    double A = std::atan2(CY - PY, PX - CX);
    // Two full turns make the difference positive before fmod, so ranges across the ±π seam work.
    // With Start 3, End -2.5 and A -3, D is about 0.28 and Span about 0.78, so the point is
    // inside.
    double D = std::fmod(A - Start + 2 * TwoPi, TwoPi);
    double Span = std::fmod(End - Start + 2 * TwoPi, TwoPi);
    return D <= Span;
}

bool TShape::Inside(double PX, double PY, double L, double T, double R, double B) const {
    switch (Kind) {
    case TShapeKind::Ellipse: return InEllipse(PX, PY, L, T, R, B);
    case TShapeKind::RoundRect: {
        if (PX < L || PX > R || PY < T || PY > B) return false;
        // Corners are at most half the box, so opposite ones can meet but not overlap.
        const double RX = std::min(CornerW, R - L) / 2, RY = std::min(CornerH, B - T) / 2;
        if (RX <= 0 || RY <= 0) return true;
        // Q is the nearest point of the box formed by the four corner centres. With L = 0, R = 100
        // and RX = 10, PX = 4 gives QX = 10 and DX = -0.6, while PX = 50 gives a distance of 0.
        // Thus only corner areas are held to the ellipse.
        const double QX = PX < L + RX ? L + RX : (PX > R - RX ? R - RX : PX);
        const double QY = PY < T + RY ? T + RY : (PY > B - RY ? B - RY : PY);
        const double DX = (PX - QX) / RX, DY = (PY - QY) / RY;
        return DX * DX + DY * DY <= 1.0;
    }
    case TShapeKind::Pie: return InEllipse(PX, PY, L, T, R, B) && InAngle(PX, PY);
    case TShapeKind::Chord: {
        if (!InEllipse(PX, PY, L, T, R, B)) return false;
        if (Full) return true;
        // Left of the chord from the end point back to the start point (y up).
        const double UX = PX - CX, UY = CY - PY;
        // A cross product tells the side. With the start at (1, 0) and the end at (0, 1) it is UX
        // + UY - 1: the centre gives -1 and is outside, and the piece beyond the chord,
        // counter-clockwise from start to end, is kept.
        return (SX - EX) * (UY - EY) - (SY - EY) * (UX - EX) >= 0;
    }
    }
    return false;
}

TMask ShapeMask(const TShape& S, const TRect& Box, const QRect& Limit) {
    // The area reaches one pixel past the box on each side. TMask::Ring counts pixels outside the
    // area as covered, so without this empty border a shape touching the box's edge would not be
    // eroded there.
    QRect Area = QRect(QPoint(Box.Left - 1, Box.Top - 1), QPoint(Box.Right, Box.Bottom)).intersected(Limit);
    TMask M(Area);
    for (int32_t Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int32_t X = Area.left(); X <= Area.right(); ++X)
            if (S.Inside(X + 0.5, Y + 0.5, Box.Left, Box.Top, Box.Right, Box.Bottom)) M.Set(X, Y);
    return M;
}

}  // namespace GdiImpl

namespace GdiShapesImpl {

using namespace GdiImpl;

// The defaults describe a null pen, which PenOf returns both for a missing pen object and for
// PS_NULL.
struct TPenUse {
    bool Null = true;
    int32_t Style = PS_SOLID;
    int32_t Width = 1;  // device pixels
    uint32_t Color = 0;
};

TPenUse PenOf(const TDC& DC, bool Mono) {
    TPenUse P;
    TGdiObject* O = FindObject(DC.S.Pen, OBJ_PEN);
    if (!O || O->Pen.lopnStyle == static_cast<UINT>(PS_NULL)) return P;
    P.Null = false;
    P.Style = static_cast<int32_t>(O->Pen.lopnStyle);
    // A width that scales down to 0 still draws one pixel.
    P.Width = std::max(1, DeviceLengthX(DC.S, O->Pen.lopnWidth.X));
    P.Color = ResolveColor(DC, O->Pen.lopnColor, Mono);
    return P;
}

// On/off run lengths of the styled cosmetic pens, in pixels.
const std::vector<int32_t>& StyleRuns(int32_t Style) {
    // Runs at even positions are on, at odd ones off. Each list has an even length, so the pattern
    // repeats with an on run.
    static const std::vector<int32_t> Dash{18, 6}, Dot{3, 3}, DashDot{9, 6, 3, 6}, DashDotDot{9, 3, 3, 3, 3, 3},
        Alternate{1, 1}, None;
    switch (Style) {
    case PS_ALTERNATE: return Alternate;
    case PS_DASH: return Dash;
    case PS_DOT: return Dot;
    case PS_DASHDOT: return DashDot;
    case PS_DASHDOTDOT: return DashDotDot;
    default: return None;
    }
}

// Pts must not be empty. The QRect corners are inclusive, so the box holds the outermost points
// themselves.
QRect PointsBounds(const std::vector<TPoint>& Pts, int32_t Margin) {
    int32_t X0 = Pts[0].X, X1 = Pts[0].X, Y0 = Pts[0].Y, Y1 = Pts[0].Y;
    for (const TPoint& P : Pts) {
        X0 = std::min(X0, P.X);
        X1 = std::max(X1, P.X);
        Y0 = std::min(Y0, P.Y);
        Y1 = std::max(Y1, P.Y);
    }
    return QRect(QPoint(X0 - Margin, Y0 - Margin), QPoint(X1 + Margin, Y1 + Margin));
}

// Pixels of a pen along device points (the last point excluded unless Closed): On for the
// pen colour, Off for the gaps of a styled pen.
void StrokeMasks(const TTarget& T, const TPenUse& Pen, const std::vector<TPoint>& Pts, bool Closed, TMask& On,
                 TMask& Off) {
    if (Pts.empty()) return;
    // Points farther than the pen's width from the visible area leave no pixels in it.
    const QRect Area = PointsBounds(Pts, Pen.Width + 1).intersected(DeviceWorkArea(T, Pen.Width + 1));
    const QRect Visible = DeviceWorkArea(T, 0);
    // The masks cover just the visible part, but the line is followed through the larger Area: a
    // wide pen whose centre is outside can still reach in.
    On = TMask(Area.intersected(Visible));
    Off = TMask(Area.intersected(Visible));
    if (Area.isEmpty()) return;
    // The points along the path with their step number from the path's start, which the
    // styled pens' dash pattern follows.
    std::vector<std::pair<TPoint, int64_t>> Line, Segment;
    int64_t Phase = 0;
    // Each segment leaves out its end, which is the next one's start, so joints come up once.
    // Phase grows by the full step count, including clipped steps, so the dashes don't shift with
    // the clip.
    auto AddSegment = [&](TPoint A, TPoint B) {
        Segment.clear();
        const int64_t Steps = LinePoints(A, B, false, Area, Segment);
        for (auto& [P, K] : Segment) Line.push_back({P, Phase + K});
        Phase += Steps;
    };
    for (size_t I = 0; I + 1 < Pts.size(); ++I) AddSegment(Pts[I], Pts[I + 1]);
    if (Closed && Pts.size() > 1) AddSegment(Pts.back(), Pts.front());
    // A closed figure whose points all coincide has no steps, but still gets a single dot.
    if (Line.empty() && Closed && Phase == 0) LinePoints(Pts[0], Pts[0], true, Area, Line);
    if (Pen.Width <= 1) {
        const std::vector<int32_t>& Runs = StyleRuns(Pen.Style);
        int64_t Cycle = 0;
        for (int32_t R : Runs) Cycle += R;
        for (const auto& [P, K] : Line) {
            bool IsOn = true;
            if (Cycle > 0) {
                // For PS_DASH the cycle is 24. Step 20 passes the run of 18, leaving 2 in the
                // second run, so it is a gap; step 25 gives 1 and is on. At is less than Cycle, so
                // Run stays within the list.
                int64_t At = K % Cycle;
                size_t Run = 0;
                while (At >= Runs[Run]) At -= Runs[Run++];
                IsOn = Run % 2 == 0;
            }
            if (IsOn)
                On.Set(P.X, P.Y);
            else
                Off.Set(P.X, P.Y);
        }
        return;
    }
    // Wide pens: a disc of the pen's width at every point (round caps and joins).
    const double C = (Pen.Width - 1) / 2.0, R2 = (Pen.Width / 2.0) * (Pen.Width / 2.0);
    // Width 4 gives C = 1.5, R2 = 4 and Lo = 1, so the disc covers offsets -1 to 2. Its corners,
    // at squared distance 4.5, are left out.
    const int32_t Lo = static_cast<int32_t>(std::floor(C));
    for (const auto& [P, K] : Line) {
        // Only the offsets that land inside the mask.
        const QRect& M = On.Area;
        // With the mask starting at 10, P.X = 8 and Lo = 1, KX starts at 3, which lands on column
        // 10.
        const int32_t KX0 = std::max(0, M.left() - P.X + Lo), KX1 = std::min(Pen.Width - 1, M.right() - P.X + Lo);
        const int32_t KY0 = std::max(0, M.top() - P.Y + Lo), KY1 = std::min(Pen.Width - 1, M.bottom() - P.Y + Lo);
        for (int32_t KY = KY0; KY <= KY1; ++KY)
            for (int32_t KX = KX0; KX <= KX1; ++KX)
                if ((KX - C) * (KX - C) + (KY - C) * (KY - C) <= R2) On.Set(P.X + KX - Lo, P.Y + KY - Lo);
    }
}

void PaintStroke(const TDC& DC, TTarget& T, const TPenUse& Pen, const TMask& On, const TMask& Off) {
    TPaint Paint;
    Paint.Solid = Pen.Color;
    // Painting from a mask touches a pixel once, however often the line crosses it, so an XOR pen
    // doesn't erase itself at crossings.
    PaintSpans(T, On.Spans(), Paint, DC.S.Rop2);
    if (DC.S.BkMode == OPAQUE) {
        Paint.Solid = ResolveColor(DC, DC.S.BkColor, T.Mono);
        PaintSpans(T, Off.Spans(), Paint, DC.S.Rop2);
    }
}

// Runs Draw on DC's target with the DC locked; false when there is nothing to draw on.
template <class TDraw>
BOOL WithTarget(HDC DC, const TDraw& Draw) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    TTarget T;
    if (!BeginTarget(*D, T)) return 0;
    // A return inside Draw leaves just the lambda, so EndTarget still runs and the call counts as
    // a success.
    Draw(*D, T);
    EndTarget(T);
    return 1;
}

// Adds the device points of a figure to the path DC records (continuing the last figure when
// it ends where this one starts); false when DC is not recording.
bool RecordFigure(HDC DC, const TPoint* Points, int32_t Count, bool Closed) {
    QPainterPath* Path = RecordingPath(DC);
    if (!Path) return false;
    // RecordingPath has just found this DC under the caller's lock, so the lookup can't give null.
    const TDC& D = *FindDC(DC);
    const TPoint First = ToDevice(D.S, Points[0]);
    // An empty path reports (0, 0) as its position, hence the separate element count test. A
    // closed figure starts a subpath of its own, so that closeSubpath joins its own first point.
    if (Path->elementCount() == 0 || Closed || Path->currentPosition() != QPointF(First.X, First.Y))
        Path->moveTo(First.X, First.Y);
    for (int32_t I = 1; I < Count; ++I) {
        const TPoint P = ToDevice(D.S, Points[I]);
        Path->lineTo(P.X, P.Y);
    }
    if (Closed) Path->closeSubpath();
    return true;
}

TRect ClipToWork(const TTarget& T, const TRect& R);

BOOL StrokeLogical(HDC DC, const TPoint* Points, int32_t Count, bool Closed) {
    if (Count < 1 || !Points) return 0;
    // RecordFigure needs this lock, and WithTarget below takes the same mutex again, so it must
    // allow nested locking by one thread.
    TGuard G(Mutex());
    if (RecordFigure(DC, Points, Count, Closed)) return 1;
    const TDC* D = FindDC(DC);
    if (!D) return 0;
    std::vector<TPoint> Pts;
    Pts.reserve(static_cast<size_t>(Count));
    for (int32_t I = 0; I < Count; ++I) Pts.push_back(ToDevice(D->S, Points[I]));
    // A line wholly outside the clip costs no target set-up.
    if (ClippedAway(*D, PointsBounds(Pts, PenOf(*D, false).Width + 1))) return 1;
    return WithTarget(DC, [&](TDC& Target, TTarget& T) {
        // The pen is looked up again because its colour depends on T.Mono, known only once the
        // target is open.
        TPenUse Pen = PenOf(Target, T.Mono);
        if (Pen.Null) return;
        // Two equal points pass this test too; AxisLineBox then returns a box without area, in
        // keeping with the excluded end point.
        if (Count == 2 && !Closed && Pen.Width <= 1 && StyleRuns(Pen.Style).empty() &&
            (Pts[0].X == Pts[1].X || Pts[0].Y == Pts[1].Y)) {
            // A thin solid line along an axis: its pixels are one box.
            const TRect Box = AxisLineBox(Pts[0], Pts[1]);
            TPaint Paint;
            Paint.Solid = Pen.Color;
            PaintRect(T, ClipToWork(T, Box), Paint, Target.S.Rop2);
            return;
        }
        TMask On, Off;
        StrokeMasks(T, Pen, Pts, Closed, On, Off);
        PaintStroke(Target, T, Pen, On, Off);
    });
}

// Limits how far masks extend past the visible area and how many erosion passes an outline can
// take.
constexpr int32_t MaxRingMargin = 512;

// The box the pen's outline runs around: wide pens straddle the box's edge unless inside-frame.
TRect PenBox(const TRect& Box, const TPenUse& Pen) {
    if (Pen.Style == PS_INSIDEFRAME || Pen.Width <= 1) return Box;
    // Even widths put the extra pixel on the right and bottom. A box from 10 to 20 with width 4
    // has Lo = 1 and Hi = 2 and becomes 9 to 22.
    const int32_t Lo = (Pen.Width - 1) / 2, Hi = (Pen.Width - 1) - Lo;
    return {Box.Left - Lo, Box.Top - Lo, Box.Right + Hi, Box.Bottom + Hi};
}

void FillMaskWithBrush(const TDC& D, TTarget& T, const TMask& M) {
    TPaint Paint;
    // Storage may hold the pattern that Paint points to, so it has to live until the spans are
    // painted.
    QImage Storage;
    if (BrushPaint(D, D.S.Brush, T.Mono, Paint, Storage)) PaintSpans(T, M.Spans(), Paint, D.S.Rop2);
}

// A closed curved shape: the brush fills the interior, the pen draws the outline ring. With a
// null pen the filled box is one pixel smaller on the right and bottom, as in GDI.
BOOL DrawShape(HDC DC, const TRect& Logical, TShape Shape, bool Fill, bool ArcOnly) {
    return WithTarget(DC, [&](TDC& D, TTarget& T) {
        TRect Box = ToDeviceRect(D.S, Logical);
        TPenUse Pen = PenOf(D, T.Mono);
        if (Shape.Kind == TShapeKind::RoundRect) {
            // Corner sizes arrive in logical units and are scaled here with the box. The other
            // shapes' centre and angles come from Radial in device units already.
            Shape.CornerW = DeviceLengthX(D.S, static_cast<int32_t>(Shape.CornerW));
            Shape.CornerH = DeviceLengthY(D.S, static_cast<int32_t>(Shape.CornerH));
        }
        if (Pen.Null) {
            if (ArcOnly || !Fill) return;
            TRect Small{Box.Left, Box.Top, Box.Right - 1, Box.Bottom - 1};
            FillMaskWithBrush(D, T, ShapeMask(Shape, Small, DeviceWorkArea(T, 1)));
            return;
        }
        TRect Outer = PenBox(Box, Pen);
        TShape Whole = Shape;
        // An arc is cut from the outline of the full ellipse. Eroding the pie itself would also
        // outline its two straight sides.
        if (ArcOnly) Whole.Kind = TShapeKind::Ellipse;
        // The outline is found by eroding the shape: the mask reaches past the visible area by
        // the pen's width (bounded, so that absurd widths stay cheap).
        TMask Region = ShapeMask(Whole, Outer, DeviceWorkArea(T, std::min(Pen.Width + 1, MaxRingMargin)));
        TMask Ring = Region;
        // Width 511 is the last one found by erosion; from 512 on the mask's margin is too small
        // for it.
        if (Pen.Width + 1 <= MaxRingMargin) {
            Ring = Region.Ring(Pen.Width);
        } else {
            // Wider than the mask's margin: the inside is the shape of the box shrunk by the width.
            const TRect InnerBox{Outer.Left + Pen.Width, Outer.Top + Pen.Width, Outer.Right - Pen.Width, Outer.Bottom - Pen.Width};
            Ring.Subtract(ShapeMask(Whole, InnerBox, Region.Area));
        }
        if (ArcOnly) {
            // Keeps the ring pixels whose centre is within the arc's angles, as measured from the
            // centre of the box.
            TMask Arc(Ring.Area);
            for (int32_t Y = Ring.Area.top(); Y <= Ring.Area.bottom(); ++Y)
                for (int32_t X = Ring.Area.left(); X <= Ring.Area.right(); ++X)
                    if (Ring.Get(X, Y) && Shape.InAngle(X + 0.5, Y + 0.5)) Arc.Set(X, Y);
            Ring = std::move(Arc);
        } else if (Fill) {
            // The brush fills just what the ring leaves, so no pixel gets the raster operation
            // from both pen and brush.
            Region.Subtract(Ring);
            FillMaskWithBrush(D, T, Region);
        }
        PaintStroke(D, T, Pen, Ring, TMask());
    });
}

// Pie and chord geometry from the radial points, relative to the box's centre.
TShape Radial(TShapeKind Kind, HDC DC, const TRect& Logical, int32_t XS, int32_t YS, int32_t XE, int32_t YE) {
    TShape S;
    S.Kind = Kind;
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    // The default shape returned here is never drawn, as DrawShape fails on the same unknown DC.
    if (!D) return S;
    TRect Box = ToDeviceRect(D->S, Logical);
    TPoint PS = ToDevice(D->S, {XS, YS}), PE = ToDevice(D->S, {XE, YE});
    S.CX = (Box.Left + Box.Right) / 2.0;
    S.CY = (Box.Top + Box.Bottom) / 2.0;
    // The lower bound keeps the divisions in OnEllipse valid for a box without width or height.
    const double A = std::max(0.5, Box.Width() / 2.0), B = std::max(0.5, Box.Height() / 2.0);
    auto OnEllipse = [&](double DX, double DY, double& OX, double& OY) {
        // Scales a direction until it meets the ellipse. With A = 10 and B = 5, the point (20, 0)
        // gives K = 0.5 and lands on (10, 0).
        const double K = 1.0 / std::sqrt((DX / A) * (DX / A) + (DY / B) * (DY / B));
        OX = DX * K;
        OY = DY * K;
    };
    const double SDX = PS.X - S.CX, SDY = S.CY - PS.Y, EDX = PE.X - S.CX, EDY = S.CY - PE.Y;
    // A radial point on the centre has no direction and would divide by zero in OnEllipse, so the
    // whole ellipse is taken.
    if ((SDX == 0 && SDY == 0) || (EDX == 0 && EDY == 0)) {
        S.Full = true;
        return S;
    }
    S.Start = std::atan2(SDY, SDX);
    S.End = std::atan2(EDY, EDX);
    // Equal angles mean the full ellipse; InAngle would otherwise see a span of 0.
    S.Full = S.Start == S.End;
    OnEllipse(SDX, SDY, S.SX, S.SY);
    OnEllipse(EDX, EDY, S.EX, S.EY);
    return S;
}

// Spans of Outer minus Inner (Inner inside Outer or empty), within Visible.
std::vector<TSpan> FrameSpans(const TRect& Outer, const TRect& Inner, const TRect& Visible) {
    std::vector<TSpan> Out;
    auto Add = [&](int32_t Y, int32_t X0, int32_t X1) {
        X0 = std::max(X0, Visible.Left);
        X1 = std::min(X1, Visible.Right);
        if (X0 < X1) Out.push_back({Y, X0, X1});
    };
    const int32_t Top = std::max(Outer.Top, Visible.Top), Bottom = std::min(Outer.Bottom, Visible.Bottom);
    for (int32_t Y = Top; Y < Bottom; ++Y) {
        // Rows above and below the hole run the full width and the others give a left and a right
        // piece, so no pixel is in two spans.
        if (Inner.IsEmpty() || Y < Inner.Top || Y >= Inner.Bottom) {
            Add(Y, Outer.Left, Outer.Right);
            continue;
        }
        if (Inner.Left > Outer.Left) Add(Y, Outer.Left, Inner.Left);
        if (Outer.Right > Inner.Right) Add(Y, Inner.Right, Outer.Right);
    }
    return Out;
}

// The part of R worth rasterising (large rectangles are cut to the work area first).
TRect ClipToWork(const TTarget& T, const TRect& R) {
    // QRect's right and bottom are inclusive while TRect's are exclusive, hence the + 1 on those
    // two edges.
    QRect W = DeviceWorkArea(T, 1);
    return {std::max(R.Left, W.left()), std::max(R.Top, W.top()), std::min(R.Right, W.right() + 1),
            std::min(R.Bottom, W.bottom() + 1)};
}

BOOL FillRectWith(HDC DC, const TRect& Rect, HBRUSH Brush, int32_t Rop2, bool Frame) {
    return WithTarget(DC, [&](TDC& D, TTarget& T) {
        TRect R = ToDeviceRect(D.S, Rect);
        TPaint Paint;
        QImage Storage;
        // R2_NOT gives the same result for any pen colour, so no brush is looked up and InvertRect
        // can pass 0.
        if (Rop2 == R2_NOT)
            Paint.Solid = 0;
        else if (!BrushPaint(D, BrushHandle(Brush), T.Mono, Paint, Storage))
            return;
        if (Frame) {
            // The hole is taken off after the conversion to device units, so the frame is one
            // pixel wide at any scale. A rectangle at most two pixels wide or high leaves no hole
            // and is filled.
            PaintSpans(T, FrameSpans(R, {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1}, ClipToWork(T, R)), Paint, Rop2);
            return;
        }
        PaintRect(T, ClipToWork(T, R), Paint, Rop2);
    });
}

}  // namespace GdiShapesImpl

using namespace GdiImpl;
using namespace GdiShapesImpl;

BOOL MoveToEx(HDC DC, int32_t X, int32_t Y, TPoint* Old) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    if (Old) *Old = D->S.CurPos;
    // The position is kept in logical units and converted when a line is drawn, so a mapping
    // changed in between applies to it.
    D->S.CurPos = {X, Y};
    return 1;
}

BOOL GetCurrentPositionEx(HDC DC, TPoint* Pos) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D || !Pos) return 0;
    *Pos = D->S.CurPos;
    return 1;
}

BOOL LineTo(HDC DC, int32_t X, int32_t Y) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    // The old position must be copied before the next line overwrites it.
    TPoint Pts[2] = {D->S.CurPos, {X, Y}};
    D->S.CurPos = {X, Y};
    // The result is ignored: the position has moved, so the call succeeds even when there was
    // nothing to draw on.
    StrokeLogical(DC, Pts, 2, false);
    return 1;
}

BOOL Polyline(HDC DC, const TPoint* Points, int32_t Count) {
    if (Count < 2) return 0;
    return StrokeLogical(DC, Points, Count, false);
}

BOOL PolylineTo(HDC DC, const TPoint* Points, int32_t Count) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D || Count < 1 || !Points) return 0;
    // The current position becomes the first point, so Count points make Count segments and a
    // single point is enough.
    std::vector<TPoint> Pts{D->S.CurPos};
    Pts.insert(Pts.end(), Points, Points + Count);
    D->S.CurPos = Points[Count - 1];
    // The last point is drawn by the next call in GDI's continuing path; here it is excluded
    // like LineTo's end point.
    StrokeLogical(DC, Pts.data(), static_cast<int32_t>(Pts.size()), false);
    return 1;
}

BOOL PolyPolygon(HDC DC, const TPoint* Points, const int32_t* Counts, int32_t Polygons) {
    if (!Points || !Counts || Polygons < 1) return 0;
    // The counts are checked before any figure is recorded or painted, so a bad one leaves nothing
    // half done.
    for (int32_t I = 0; I < Polygons; ++I)
        if (Counts[I] < 2) return 0;
    {
        TGuard G(Mutex());
        if (RecordingPath(DC)) {
            const TPoint* P = Points;
            // The step adds the count of the figure just recorded and then advances I, so P stays
            // at the first point of polygon I.
            for (int32_t I = 0; I < Polygons; P += Counts[I++]) RecordFigure(DC, P, Counts[I], true);
            return 1;
        }
    }
    return WithTarget(DC, [&](TDC& D, TTarget& T) {
        TPenUse Pen = PenOf(D, T.Mono);
        std::vector<std::vector<QPointF>> Polys;
        std::vector<std::vector<TPoint>> DevPolys;
        const TPoint* P = Points;
        for (int32_t I = 0; I < Polygons; ++I) {
            std::vector<QPointF> Poly;
            std::vector<TPoint> Dev;
            for (int32_t K = 0; K < Counts[I]; ++K) {
                TPoint Q = ToDevice(D.S, P[K]);
                Dev.push_back(Q);
                Poly.push_back(QPointF(Q.X, Q.Y));
            }
            P += Counts[I];
            Polys.push_back(std::move(Poly));
            DevPolys.push_back(std::move(Dev));
        }
        std::vector<TPoint> All;
        for (const auto& Dev : DevPolys) All.insert(All.end(), Dev.begin(), Dev.end());
        QRect Area = PointsBounds(All, Pen.Width + 1).intersected(DeviceWorkArea(T, 1));
        // The fill and outline masks share one area, where the polygons are merged before anything
        // is painted.
        TMask Fill(Area);
        AddSpansToMask(PolygonSpans(Polys, D.S.PolyFillMode, Area), Fill);
        TMask On(Area), Off(Area);
        if (!Pen.Null) {
            for (const auto& Dev : DevPolys) {
                // StrokeMasks replaces the masks it is given, so each polygon gets its own pair.
                // Merging them makes an edge shared by two polygons be painted once.
                TMask PartOn, PartOff;
                StrokeMasks(T, Pen, Dev, true, PartOn, PartOff);
                AddSpansToMask(PartOn.Spans(), On);
                AddSpansToMask(PartOff.Spans(), Off);
            }
            Fill.Subtract(On);
            // The gaps of a styled pen are cut from the fill as well. In transparent mode they
            // therefore show the old destination, not the brush.
            Fill.Subtract(Off);
        }
        FillMaskWithBrush(D, T, Fill);
        if (!Pen.Null) PaintStroke(D, T, Pen, On, Off);
    });
}

BOOL Polygon(HDC DC, const TPoint* Points, int32_t Count) { return PolyPolygon(DC, Points, &Count, 1); }

BOOL PolyBezier(HDC DC, const TPoint* Points, int32_t Count) {
    // The first curve takes four points and each further one three more, starting where the last
    // ended: 4, 7, 10 and so on.
    if (!Points || Count < 4 || (Count - 1) % 3 != 0) return 0;
    std::vector<TPoint> Flat{Points[0]};
    for (int32_t I = 0; I + 3 < Count; I += 3) {
        const TPoint &P0 = Points[I], &P1 = Points[I + 1], &P2 = Points[I + 2], &P3 = Points[I + 3];
        const double Len = std::hypot(P1.X - P0.X, P1.Y - P0.Y) + std::hypot(P2.X - P1.X, P2.Y - P1.Y) +
                           std::hypot(P3.X - P2.X, P3.Y - P2.Y);
        // About one step for every four units of the control polygon, which is never shorter than
        // the curve. A length of 100 gives 25 steps, 10 gives the minimum of 4 and 5000 the
        // maximum of 256.
        const int32_t Steps = std::clamp(static_cast<int32_t>(Len / 4), 4, 256);
        for (int32_t S = 1; S <= Steps; ++S) {
            const double T = double(S) / Steps, U = 1 - T;
            const double X = U * U * U * P0.X + 3 * U * U * T * P1.X + 3 * U * T * T * P2.X + T * T * T * P3.X;
            const double Y = U * U * U * P0.Y + 3 * U * U * T * P1.Y + 3 * U * T * T * P2.Y + T * T * T * P3.Y;
            TPoint Q{static_cast<int32_t>(std::lround(X)), static_cast<int32_t>(std::lround(Y))};
            // Rounding can repeat a point on short curves, and repeats add no pixels.
            if (!(Q == Flat.back())) Flat.push_back(Q);
        }
    }
    // The whole curve fell on one point, which draws nothing since the end is excluded.
    if (Flat.size() < 2) return 1;
    return StrokeLogical(DC, Flat.data(), static_cast<int32_t>(Flat.size()), false);
}

BOOL Rectangle(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    {
        TGuard G(Mutex());
        if (QPainterPath* Path = RecordingPath(DC)) {
            const TRect Box = ToDeviceRect(FindDC(DC)->S, {Left, Top, Right, Bottom});
            Path->addRect(Box.Left, Box.Top, Box.Width(), Box.Height());
            return 1;
        }
    }
    return WithTarget(DC, [&](TDC& D, TTarget& T) {
        TRect Box = ToDeviceRect(D.S, {Left, Top, Right, Bottom});
        TPenUse Pen = PenOf(D, T.Mono);
        TPaint Paint;
        QImage Storage;
        const bool HasBrush = BrushPaint(D, D.S.Brush, T.Mono, Paint, Storage);
        if (Pen.Null) {
            // Without a pen the filled box loses its last column and row, as DrawShape does for
            // curves.
            if (HasBrush) PaintRect(T, ClipToWork(T, {Box.Left, Box.Top, Box.Right - 1, Box.Bottom - 1}), Paint, D.S.Rop2);
            return;
        }
        if (!StyleRuns(Pen.Style).empty() && Pen.Width <= 1) {
            // Styled outline: the path around the box's outer pixels.
            if (HasBrush)
                PaintRect(T, ClipToWork(T, {Box.Left + 1, Box.Top + 1, Box.Right - 1, Box.Bottom - 1}), Paint,
                           D.S.Rop2);
            // The right and bottom edges are exclusive, so the outline runs through Right - 1 and
            // Bottom - 1. StrokeMasks closes it back to the first corner.
            std::vector<TPoint> Path{{Box.Left, Box.Top}, {Box.Right - 1, Box.Top}, {Box.Right - 1, Box.Bottom - 1},
                                     {Box.Left, Box.Bottom - 1}};
            TMask On, Off;
            StrokeMasks(T, Pen, Path, true, On, Off);
            PaintStroke(D, T, Pen, On, Off);
            return;
        }
        TRect Outer = PenBox(Box, Pen);
        // A box from 10 to 30 with width 3 has Outer 9 to 31 and Inner 12 to 28, so the pen covers
        // columns 9 to 11 and 28 to 30, centred on the edge pixels 10 and 29.
        TRect Inner{Outer.Left + Pen.Width, Outer.Top + Pen.Width, Outer.Right - Pen.Width, Outer.Bottom - Pen.Width};
        if (HasBrush) PaintRect(T, ClipToWork(T, Inner), Paint, D.S.Rop2);
        TPaint PenPaint;
        PenPaint.Solid = Pen.Color;
        PaintSpans(T, FrameSpans(Outer, Inner, ClipToWork(T, Outer)), PenPaint, D.S.Rop2);
    });
}

BOOL Ellipse(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    {
        TGuard G(Mutex());
        if (QPainterPath* Path = RecordingPath(DC)) {
            const TRect Box = ToDeviceRect(FindDC(DC)->S, {Left, Top, Right, Bottom});
            Path->addEllipse(Box.Left, Box.Top, Box.Width(), Box.Height());
            return 1;
        }
    }
    return DrawShape(DC, {Left, Top, Right, Bottom}, TShape(), true, false);
}

BOOL RoundRect(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t Width, int32_t Height) {
    TShape S;
    S.Kind = TShapeKind::RoundRect;
    // The sign of the corner sizes doesn't matter. They are still logical here, and DrawShape
    // scales them.
    S.CornerW = std::abs(Width);
    S.CornerH = std::abs(Height);
    return DrawShape(DC, {Left, Top, Right, Bottom}, S, true, false);
}

BOOL Arc(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t XStart, int32_t YStart, int32_t XEnd,
         int32_t YEnd) {
    TRect R{Left, Top, Right, Bottom};
    // The Pie kind just carries the angles: with ArcOnly set, DrawShape outlines a full ellipse
    // and cuts it with InAngle.
    return DrawShape(DC, R, Radial(TShapeKind::Pie, DC, R, XStart, YStart, XEnd, YEnd), false, true);
}

BOOL Pie(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t XStart, int32_t YStart, int32_t XEnd,
         int32_t YEnd) {
    TRect R{Left, Top, Right, Bottom};
    // The outline follows the two straight sides too, since the ring is eroded from the sector
    // itself.
    return DrawShape(DC, R, Radial(TShapeKind::Pie, DC, R, XStart, YStart, XEnd, YEnd), true, false);
}

BOOL Chord(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t XStart, int32_t YStart,
           int32_t XEnd, int32_t YEnd) {
    TRect R{Left, Top, Right, Bottom};
    return DrawShape(DC, R, Radial(TShapeKind::Chord, DC, R, XStart, YStart, XEnd, YEnd), true, false);
}

// Rectangle fills and frames copy the brush whatever raster operation the DC has set.
int32_t FillRect(HDC DC, const TRect& Rect, HBRUSH Brush) { return FillRectWith(DC, Rect, Brush, R2_COPYPEN, false); }

int32_t FrameRect(HDC DC, const TRect& Rect, HBRUSH Brush) { return FillRectWith(DC, Rect, Brush, R2_COPYPEN, true); }

BOOL InvertRect(HDC DC, const TRect& Rect) { return FillRectWith(DC, Rect, 0, R2_NOT, false); }

// The points must share X or Y. From (5, 2) to (2, 2) the box spans 3 to 6, which is pixels 5, 4
// and 3 without the end point, just as LinePoints would give.
TRect AxisLineBox(TPoint A, TPoint B) {
    if (A.X == B.X && A.Y == B.Y) return {A.X, A.Y, A.X, A.Y};
    // From the start up to, not including, the end.
    auto Along = [](int32_t From, int32_t To, int32_t& Lo, int32_t& Hi) {
        Lo = To > From ? From : To + 1;
        Hi = To > From ? To : From + 1;
    };
    TRect Box{A.X, A.Y, A.X + 1, A.Y + 1};
    if (A.Y == B.Y) Along(A.X, B.X, Box.Left, Box.Right);
    else Along(A.Y, B.Y, Box.Top, Box.Bottom);
    return Box;
}

BOOL FillSolidRects(HDC DC, const TRect* Rects, const COLORREF* Colors, int32_t Count) {
    if (Count <= 0 || !Rects || !Colors) return 0;
    // One target set-up serves the whole batch. Rectangles are painted in order, so a later one
    // covers an earlier one where they overlap.
    return WithTarget(DC, [&](TDC& D, TTarget& T) {
        TPaint Paint;
        for (int32_t I = 0; I < Count; ++I) {
            Paint.Solid = ResolveColor(D, Colors[I], T.Mono);
            PaintRect(T, ClipToWork(T, ToDeviceRect(D.S, Rects[I])), Paint, R2_COPYPEN);
        }
    });
}

COLORREF SetPixel(HDC DC, int32_t X, int32_t Y, COLORREF Color) {
    COLORREF Result = CLR_INVALID;
    WithTarget(DC, [&](TDC& D, TTarget& T) {
        TPoint P = ToDevice(D.S, {X, Y});
        TPaint Paint;
        Paint.Solid = ResolveColor(D, Color, T.Mono);
        // The clip is in image coordinates, so Origin is added for the test, while the span below
        // stays in device coordinates. A clipped pixel leaves the result at CLR_INVALID.
        if (!T.Clip.contains(QPoint(P.X + T.Origin.X, P.Y + T.Origin.Y))) return;
        PaintSpans(T, {{P.Y, P.X, P.X + 1}}, Paint, R2_COPYPEN);
        // Returns the colour resolved for this target, which may differ from the one asked for.
        Result = ColorRefOf(Paint.Solid);
    });
    return Result;
}

COLORREF GetPixel(HDC DC, int32_t X, int32_t Y) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    TTarget T;
    if (!D || !BeginSource(*D, T)) return CLR_INVALID;
    COLORREF Result = CLR_INVALID;
    const TPoint P = ToDevice(D->S, {X, Y});
    const QPoint Q(P.X + T.Origin.X, P.Y + T.Origin.Y);
    // The clip is tested before the read, so a point outside it gives CLR_INVALID and no pixel is
    // fetched.
    if (T.Clip.contains(Q)) Result = ColorRefOf(reinterpret_cast<const uint32_t*>(T.Image->constScanLine(Q.y()))[Q.x()]);
    EndTarget(T);
    return Result;
}
