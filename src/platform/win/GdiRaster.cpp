// The rasteriser: binary raster operations per pixel, span painting through the clip region,
// brush patterns, coverage masks, lines and polygon scan conversion.
#include "platform/win/GdiInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace GdiImpl {

// Turns brushes, lines and polygons into pixels of a 32-bit image. BrushPaint makes a brush into a
// TPaint, while LinePoints and PolygonSpans turn geometry into device pixels, and TMask holds a
// pixel set that can be combined before it becomes spans again. PaintSpans and PaintRect come
// last: they shift by the target's Origin, cut to its Clip, combine with the image and extend
// Dirty. Spans and masks use device coordinates with an exclusive right end, but Clip and Dirty
// use image coordinates, so the two must not be mixed.
uint32_t ApplyRop2(int32_t Rop2, uint32_t P, uint32_t D) {
    // Bit (2·pen + destination) of Rop2 - 1 is the result for that pair of input bits.
    const uint32_t T = static_cast<uint32_t>(Rop2 - 1);
    // R2_COPYPEN is 13, so T is 12 (binary 1100) and the last two terms add up to P. R2_NOT is 6,
    // so T is 5 (0101) and the result is ~D whatever the pen.
    uint32_t R = 0;
    if (T & 1u) R |= ~P & ~D;
    if (T & 2u) R |= ~P & D;
    if (T & 4u) R |= P & ~D;
    if (T & 8u) R |= P & D;
    // The bitwise terms work on the alpha byte too and may clear it, so it is set to opaque again.
    return R | 0xFF000000u;
}

namespace {

// 8×8 hatch patterns: true where the hatch line passes.
bool HatchBit(int32_t Hatch, int32_t X, int32_t Y) {
    switch (Hatch) {
    case HS_HORIZONTAL: return Y == 0;
    case HS_VERTICAL: return X == 0;
    case HS_FDIAGONAL: return X == Y;
    case HS_BDIAGONAL: return X + Y == 7;
    case HS_CROSS: return X == 0 || Y == 0;
    case HS_DIAGCROSS: return X == Y || X + Y == 7;
    default: return false;
    }
}

// The % operator keeps the sign of V, so -3 % 8 is -3 and becomes 5 here, which continues a
// pattern seamlessly left of and above its origin. N must be positive.
int32_t Wrap(int32_t V, int32_t N) {
    int32_t R = V % N;
    return R < 0 ? R + N : R;
}

}  // namespace

// False means there is nothing to paint with. On success Paint.Pattern may point to Storage or to
// the brush's own image, so both must outlive the use of Paint.
bool BrushPaint(const TDC& DC, HBRUSH Brush, bool Mono, TPaint& Paint, QImage& Storage) {
    TGdiObject* B = FindObject(Brush, OBJ_BRUSH);
    if (!B) return false;
    Paint.Org = DC.S.BrushOrg;
    switch (B->Brush.lbStyle) {
    case BS_SOLID:
        Paint.Solid = ResolveColor(DC, B->Brush.lbColor, Mono);
        Paint.Pattern = nullptr;
        return true;
    case BS_HATCHED: {
        const uint32_t Fore = ResolveColor(DC, B->Brush.lbColor, Mono);
        // In transparent mode the gaps get alpha 0, which PaintSpans skips, so the destination
        // shows through between the hatch lines.
        const uint32_t Back = DC.S.BkMode == OPAQUE ? ResolveColor(DC, DC.S.BkColor, Mono) : 0u;
        Storage = QImage(8, 8, QImage::Format_ARGB32);
        for (int32_t Y = 0; Y < 8; ++Y)
            for (int32_t X = 0; X < 8; ++X)
                Storage.setPixel(X, Y, HatchBit(static_cast<int32_t>(B->Brush.lbHatch), X, Y) ? Fore : Back);
        Paint.Pattern = &Storage;
        return true;
    }
    case BS_PATTERN: {
        if (B->Pattern.isNull()) return false;
        // A colour pattern on a colour target needs no translation and is used without a copy.
        if (!B->PatternMono && !Mono) {
            Paint.Pattern = &B->Pattern;
            return true;
        }
        // The colours depend on the DC, so they are put into a converted copy and the brush keeps
        // its own bitmap for other DCs.
        Storage = B->Pattern.convertToFormat(QImage::Format_ARGB32);
        const uint32_t Text = ResolveColor(DC, DC.S.TextColor, Mono);
        const uint32_t Back = ResolveColor(DC, DC.S.BkColor, Mono);
        for (int32_t Y = 0; Y < Storage.height(); ++Y) {
            auto* Row = reinterpret_cast<uint32_t*>(Storage.scanLine(Y));
            for (int32_t X = 0; X < Storage.width(); ++X) {
                // In a monochrome pattern, black pixels take the DC's text colour and others its
                // background colour. A colour pattern gets here for a mono target, and each of its
                // pixels is resolved for that.
                if (B->PatternMono)
                    Row[X] = (Row[X] & 0xFFFFFF) ? Back : Text;
                else
                    Row[X] = ResolveColor(DC, ColorRefOf(Row[X]), true);
            }
        }
        Paint.Pattern = &Storage;
        return true;
    }
    default:
        return false;
    }
}

// Spans should not overlap when Rop2 reads the destination: a pixel inverted twice is back where
// it began. The clip's own rectangles are disjoint, so they cause no double painting.
void PaintSpans(TTarget& T, const std::vector<TSpan>& Spans, const TPaint& Paint, int32_t Rop2) {
    if (Spans.empty() || Rop2 == R2_NOP) return;
    // The clip's rectangles come in bands sorted from the top: a row meets only the rectangles
    // of its band, found by a binary search.
    const QRect* const ClipBegin = T.Clip.begin();
    const QRect* const ClipEnd = T.Clip.end();
    const int32_t PW = Paint.Pattern ? Paint.Pattern->width() : 0;
    const int32_t PH = Paint.Pattern ? Paint.Pattern->height() : 0;
    // The rows are reached from the first one (scanLine would check for sharing every time),
    // and what was painted is added to Dirty once.
    uchar* Bits = T.Image->bits();
    const qsizetype Stride = T.Image->bytesPerLine();
    // The box starts inside out, so DX0 < DX1 at the end holds only if some pixels were within the
    // clip.
    int32_t DX0 = INT32_MAX, DY0 = INT32_MAX, DX1 = INT32_MIN, DY1 = INT32_MIN;
    for (const TSpan& S : Spans) {
        const int32_t Y = S.Y + T.Origin.Y;
        const QRect* Band = std::partition_point(ClipBegin, ClipEnd, [Y](const QRect& C) { return C.bottom() < Y; });
        for (const QRect* It = Band; It != ClipEnd && It->top() <= Y; ++It) {
            const QRect& C = *It;
            // Spans end before X1, but QRect::right() is the last column inside, hence the + 1: a
            // clip rectangle at 10 with width 5 has right() 14 and limits X1 to 15.
            const int32_t X0 = std::max(S.X0 + T.Origin.X, C.left());
            const int32_t X1 = std::min(S.X1 + T.Origin.X, C.right() + 1);
            if (X0 >= X1) continue;
            DX0 = std::min(DX0, X0);
            DX1 = std::max(DX1, X1);
            DY0 = std::min(DY0, Y);
            DY1 = std::max(DY1, Y + 1);
            auto* Row = reinterpret_cast<uint32_t*>(Bits + Y * Stride);
            if (!Paint.Pattern) {
                // A plain copy doesn't depend on the old pixels, so the run is filled without
                // reading them.
                if (Rop2 == R2_COPYPEN)
                    FillPixels(Row + X0, X1 - X0, Paint.Solid);
                else
                    for (int32_t X = X0; X < X1; ++X) Row[X] = ApplyRop2(Rop2, Paint.Solid, Row[X]);
                continue;
            }
            // The pattern is anchored at the brush origin in device coordinates, so the target's
            // Origin is taken off first. With Origin 0, brush origin 6 and height 8, row 5 gives
            // -1 and wraps to pattern row 7.
            const auto* PRow = reinterpret_cast<const uint32_t*>(
                Paint.Pattern->constScanLine(Wrap(Y - T.Origin.Y - Paint.Org.Y, PH)));
            for (int32_t X = X0; X < X1; ++X) {
                uint32_t P = PRow[Wrap(X - T.Origin.X - Paint.Org.X, PW)];
                if ((P >> 24) == 0) continue;
                Row[X] = ApplyRop2(Rop2, P, Row[X]);
            }
        }
    }
    if (DX0 < DX1) T.Dirty |= QRect(DX0, DY0, DX1 - DX0, DY1 - DY0);
}

void PaintRect(TTarget& T, const TRect& R, const TPaint& Paint, int32_t Rop2) {
    if (R.IsEmpty() || Rop2 == R2_NOP) return;
    // Patterns and other raster operations need the per-pixel work of PaintSpans, so the rectangle
    // is handed over as one span for each row.
    if (Paint.Pattern || Rop2 != R2_COPYPEN) {
        std::vector<TSpan> Rows;
        Rows.reserve(static_cast<size_t>(R.Height()));
        for (int32_t Y = R.Top; Y < R.Bottom; ++Y) Rows.push_back({Y, R.Left, R.Right});
        PaintSpans(T, Rows, Paint, Rop2);
        return;
    }
    // A solid copy fills the rectangle's part in each clip rectangle, from the first band
    // that reaches it down to the last.
    const QRect Box(R.Left + T.Origin.X, R.Top + T.Origin.Y, R.Width(), R.Height());
    const QRect* It = std::partition_point(T.Clip.begin(), T.Clip.end(), [&](const QRect& C) { return C.bottom() < Box.top(); });
    uchar* Bits = T.Image->bits();
    const qsizetype Stride = T.Image->bytesPerLine();
    for (; It != T.Clip.end() && It->top() <= Box.bottom(); ++It) {
        const QRect C = *It & Box;
        if (C.isEmpty()) continue;
        T.Dirty |= C;
        for (int32_t Y = C.top(); Y <= C.bottom(); ++Y)
            FillPixels(reinterpret_cast<uint32_t*>(Bits + Y * Stride) + C.left(), C.width(), Paint.Solid);
    }
}

// One byte per pixel, row by row. The size_t cast keeps the product of large sides from
// overflowing int.
TMask::TMask(const QRect& AArea) : Area(AArea), Bits(AArea.isEmpty() ? 0 : size_t(AArea.width()) * AArea.height(), 0) {}

bool TMask::Get(int32_t X, int32_t Y) const {
    if (!Area.contains(X, Y)) return false;
    return Bits[size_t(Y - Area.top()) * Area.width() + (X - Area.left())] != 0;
}

// Pixels outside Area are ignored, so callers may draw past the edge without clipping first.
void TMask::Set(int32_t X, int32_t Y) {
    if (!Area.contains(X, Y)) return;
    Bits[size_t(Y - Area.top()) * Area.width() + (X - Area.left())] = 1;
}

void TMask::Subtract(const TMask& Other) {
    for (int32_t Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int32_t X = Area.left(); X <= Area.right(); ++X)
            if (Other.Get(X, Y)) Bits[size_t(Y - Area.top()) * Area.width() + (X - Area.left())] = 0;
}

// Peels Depth layers off a copy and returns what was peeled. A 5×5 block amid empty pixels leaves
// a 3×3 block after one step, so its ring of depth 1 has 16 pixels.
TMask TMask::Ring(int32_t Depth) const {
    TMask Inner = *this;
    const int32_t W = Area.width(), H = Area.height();
    for (int32_t Step = 0; Step < Depth; ++Step) {
        // Each step reads Inner and writes Next. Clearing pixels in place would expose their
        // neighbours within the same pass and eat through the whole shape.
        TMask Next = Inner;
        bool Changed = false;
        // Outside the area counts as covered: the area may cut through the shape.
        auto At = [&](int32_t X, int32_t Y) {
            return X < 0 || Y < 0 || X >= W || Y >= H || Inner.Bits[size_t(Y) * W + X] != 0;
        };
        for (int32_t Y = 0; Y < H; ++Y)
            for (int32_t X = 0; X < W; ++X)
                if (Inner.Bits[size_t(Y) * W + X] && (!At(X - 1, Y) || !At(X + 1, Y) || !At(X, Y - 1) || !At(X, Y + 1)))
                {
                    Next.Bits[size_t(Y) * W + X] = 0;
                    Changed = true;
                }
        Inner = std::move(Next);
        // Once nothing changes, further steps can't either, so a depth beyond the shape's size
        // costs no extra passes.
        if (!Changed) break;
    }
    TMask Result = *this;
    Result.Subtract(Inner);
    return Result;
}

std::vector<TSpan> TMask::Spans() const {
    std::vector<TSpan> Out;
    const int32_t W = Area.width();
    for (int32_t Y = 0; Y < Area.height(); ++Y) {
        const uint8_t* Row = Bits.data() + size_t(Y) * W;
        int32_t X = 0;
        while (X < W) {
            while (X < W && !Row[X]) ++X;
            int32_t Start = X;
            while (X < W && Row[X]) ++X;
            // The end is exclusive: set columns 2 to 4 in an area starting at 10 give the span
            // from 12 to 15.
            if (X > Start) Out.push_back({Y + Area.top(), Start + Area.left(), X + Area.left()});
        }
    }
    return Out;
}

void AddSpansToMask(const std::vector<TSpan>& Spans, TMask& Mask) {
    for (const TSpan& S : Spans)
        for (int32_t X = S.X0; X < S.X1; ++X) Mask.Set(X, S.Y);
}

// The clip is in image coordinates; taking off Origin gives device coordinates, the ones that
// masks and line points use.
QRect DeviceWorkArea(const TTarget& T, int32_t Margin) {
    QRect R = T.Clip.boundingRect().translated(-T.Origin.X, -T.Origin.Y);
    return R.adjusted(-Margin, -Margin, Margin, Margin);
}

// Appends the line's pixels within Limit, each with its step number from A. The return value
// counts the steps of the whole line, clipped or not, so that a dash pattern can go on correctly
// in the next segment.
int64_t LinePoints(TPoint A, TPoint B, bool IncludeEnd, const QRect& Limit, std::vector<std::pair<TPoint, int64_t>>& Points) {
    const int64_t DX = int64_t(B.X) - A.X, DY = int64_t(B.Y) - A.Y;
    const int64_t AX = std::abs(DX), AY = std::abs(DY);
    const int64_t N = std::max(AX, AY);
    const int64_t Last = IncludeEnd ? N : N - 1;
    // A line without length whose end is excluded has no pixels.
    if (Last < 0) return 0;
    if (N == 0) {
        if (Limit.contains(A.X, A.Y)) Points.push_back({A, 0});
        return 1;
    }
    const int32_t SX = DX < 0 ? -1 : 1, SY = DY < 0 ? -1 : 1;
    const bool XMajor = AX >= AY;
    // Steps whose major coordinate lies within Limit.
    const int64_t Start = XMajor ? A.X : A.Y, Step = XMajor ? SX : SY;
    const int64_t Lo = XMajor ? Limit.left() : Limit.top(), Hi = XMajor ? Limit.right() : Limit.bottom();
    // Solving for the step numbers skips the invisible part of a long line. Going left from 100
    // with Limit 0 to 50, K runs from 50 to 100.
    int64_t K0 = Step > 0 ? Lo - Start : Start - Hi;
    int64_t K1 = Step > 0 ? Hi - Start : Start - Lo;
    K0 = std::max<int64_t>(K0, 0);
    K1 = std::min<int64_t>(K1, Last);
    const int64_t Minor = XMajor ? AY : AX;
    for (int64_t K = K0; K <= K1; ++K) {
        // The minor coordinate rounds to the nearest pixel, halves away from the start.
        const int64_t M = (2 * K * Minor + N) / (2 * N);
        // From (0, 0) to (4, 2), N is 4 and Minor 2, so M is 0, 1, 1, 2 for K = 0 to 3 and the
        // pixels are (0, 0), (1, 1), (2, 1) and (3, 2).
        const TPoint P = XMajor ? TPoint{static_cast<int32_t>(A.X + SX * K), static_cast<int32_t>(A.Y + SY * M)}
                                : TPoint{static_cast<int32_t>(A.X + SX * M), static_cast<int32_t>(A.Y + SY * K)};
        if (Limit.contains(P.X, P.Y)) Points.push_back({P, K});
    }
    return Last + 1;
}

std::vector<TSpan> PolygonSpans(const std::vector<std::vector<QPointF>>& Polygons, int32_t FillMode, const QRect& Area) {
    struct TEdge {
        double X0, Y0, X1, Y1;
        int32_t Dir;
    };
    std::vector<TEdge> Edges;
    double MinY = 1e300, MaxY = -1e300;
    for (const auto& Poly : Polygons) {
        const size_t N = Poly.size();
        for (size_t I = 0; I < N; ++I) {
            QPointF A = Poly[I], B = Poly[(I + 1) % N];
            // A horizontal edge can't cross a row's centre line between its ends, and it would
            // divide by zero in the crossing formula below.
            if (A.y() == B.y()) continue;
            if (A.y() < B.y())
                Edges.push_back({A.x(), A.y(), B.x(), B.y(), 1});
            else
                Edges.push_back({B.x(), B.y(), A.x(), A.y(), -1});
            MinY = std::min(MinY, std::min(A.y(), B.y()));
            MaxY = std::max(MaxY, std::max(A.y(), B.y()));
        }
    }
    std::vector<TSpan> Out;
    if (Edges.empty()) return Out;
    const int32_t Y0 = std::max<int32_t>(Area.top(), static_cast<int32_t>(std::floor(MinY)) - 1);
    const int32_t Y1 = std::min<int32_t>(Area.bottom(), static_cast<int32_t>(std::ceil(MaxY)) + 1);
    std::vector<std::pair<double, int32_t>> Cross;
    for (int32_t Y = Y0; Y <= Y1; ++Y) {
        const double PY = Y + 0.5;
        Cross.clear();
        // Rows are sampled at their centre. An edge includes its top end but not its bottom one,
        // so a vertex shared by two edges running on downwards counts once.
        for (const TEdge& E : Edges)
            if (E.Y0 <= PY && PY < E.Y1) Cross.push_back({E.X0 + (PY - E.Y0) * (E.X1 - E.X0) / (E.Y1 - E.Y0), E.Dir});
        std::sort(Cross.begin(), Cross.end());
        int32_t Wind = 0;
        for (size_t I = 0; I + 1 < Cross.size(); ++I) {
            // Winding adds the edge directions, +1 down and -1 up, and is inside while the sum
            // isn't 0; alternate mode counts crossings and is inside after an odd number.
            Wind += FillMode == WINDING ? Cross[I].second : 1;
            const bool Inside = FillMode == WINDING ? Wind != 0 : (Wind & 1) != 0;
            if (!Inside) continue;
            // Pixel X is inside when its centre X + 0.5 lies in [XA, XB).
            int64_t XA = static_cast<int64_t>(std::ceil(Cross[I].first - 0.5));
            // Crossings at 1.2 and 4.5 give XA = 1 and XB = 4: centres 1.5 to 3.5 are inside and
            // 4.5 is not. Neighbouring intervals round their common crossing alike, so their spans
            // touch but don't overlap.
            int64_t XB = static_cast<int64_t>(std::ceil(Cross[I + 1].first - 0.5));
            XA = std::max<int64_t>(XA, Area.left());
            XB = std::min<int64_t>(XB, int64_t(Area.right()) + 1);
            if (XA < XB) Out.push_back({Y, static_cast<int32_t>(XA), static_cast<int32_t>(XB)});
        }
    }
    return Out;
}

}  // namespace GdiImpl
