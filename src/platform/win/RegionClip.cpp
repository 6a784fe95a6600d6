// Regions (over QRegion, device coordinates), region painting and the clip region of a DC.
#include "platform/win/GdiInternal.h"

#include <algorithm>
#include <functional>

namespace RegionClipImpl {

using namespace GdiImpl;

// The kind that the region calls return: no area gives NULLREGION, one rectangle SIMPLEREGION, two
// or more COMPLEXREGION.
int32_t KindOf(const QRegion& R) {
    if (R.isEmpty()) return NULLREGION;
    return R.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// TRect's right and bottom lie just outside the area, while QRect's right() and bottom() are the
// last pixels inside: {0, 0, 10, 5} becomes a QRect with right() 9 and bottom() 4. Corners are not
// put in order here, so callers that accept them swapped sort them first.
QRect ToQRect(const TRect& R) { return R.IsEmpty() ? QRect() : QRect(R.Left, R.Top, R.Width(), R.Height()); }

// Curved and polygon regions are built pixel row by pixel row: larger ones are refused.
constexpr int64_t MaxRegionSide = 1 << 14;

// Rows with the same spans become one rectangle band.
QRegion RegionFromSpans(const std::vector<TSpan>& Spans) {
    std::vector<QRect> Rects;
    size_t I = 0;
    // Rects[PrevStart, PrevEnd) is the band built last, the only one the next row may extend.
    size_t PrevStart = 0, PrevEnd = 0;
    while (I < Spans.size()) {
        size_t J = I;
        while (J < Spans.size() && Spans[J].Y == Spans[I].Y) ++J;
        // PrevEnd > PrevStart keeps the first row from looking into an empty Rects. A gap of even
        // one row starts a new band.
        bool Same = PrevEnd > PrevStart && (PrevEnd - PrevStart) == (J - I) &&
                    Rects[PrevStart].bottom() + 1 == Spans[I].Y;
        // X1 is exclusive and right() inclusive, hence the + 1. Spans 2..5 on rows 7, 8 and 9 end
        // up as one rectangle with left 2, right 4, top 7 and bottom 9.
        for (size_t K = 0; Same && K < J - I; ++K)
            Same = Rects[PrevStart + K].left() == Spans[I + K].X0 && Rects[PrevStart + K].right() + 1 == Spans[I + K].X1;
        if (Same) {
            for (size_t K = PrevStart; K < PrevEnd; ++K) Rects[K].setBottom(Spans[I].Y);
        } else {
            PrevStart = Rects.size();
            for (size_t K = I; K < J; ++K) Rects.push_back(QRect(Spans[K].X0, Spans[K].Y, Spans[K].X1 - Spans[K].X0, 1));
            PrevEnd = Rects.size();
        }
        I = J;
    }
    QRegion R;
    // setRects does not sort or merge: it needs rectangles ordered by row, then by X, without
    // overlaps. Spans must therefore arrive in that order.
    if (!Rects.empty()) R.setRects(Rects.data(), static_cast<int>(Rects.size()));
    return R;
}

// Wraps a copy of R in a new GDI object. Callers in this unit hold the mutex already.
HRGN NewRegion(const QRegion& R) {
    auto O = std::make_unique<TGdiObject>();
    O->Type = OBJ_REGION;
    O->Region = R;
    return AddObject(std::move(O));
}

HRGN ShapeRegion(const TShape& Shape, const TRect& Box) {
    TRect B{std::min(Box.Left, Box.Right), std::min(Box.Top, Box.Bottom), std::max(Box.Left, Box.Right),
            std::max(Box.Top, Box.Bottom)};
    // The sides are measured in 64 bits because the difference of two 32-bit coordinates can
    // overflow. A side of 16384 passes, 16385 gives handle 0.
    if (int64_t(B.Right) - B.Left > MaxRegionSide || int64_t(B.Bottom) - B.Top > MaxRegionSide) return 0;
    return NewRegion(RegionFromSpans(ShapeMask(Shape, B, QRect(B.Left - 1, B.Top - 1, B.Width() + 2, B.Height() + 2)).Spans()));
}

// Points into the object itself, so writing through it changes the region behind the handle. Use
// it only while the mutex is held; it is null when H is no region.
QRegion* RegionOf(HRGN H) {
    TGdiObject* O = FindObject(H, OBJ_REGION);
    return O ? &O->Region : nullptr;
}

// A region given in logical coordinates, in device coordinates.
QRegion RegionToDevice(const TDCState& S, const QRegion& R) {
    // Without scaling a shift is enough: a viewport origin of 10 and a window origin of 3 move the
    // region by 7.
    if (S.MapMode == MM_TEXT) return R.translated(S.ViewportOrg.X - S.WindowOrg.X, S.ViewportOrg.Y - S.WindowOrg.Y);
    QRegion Out;
    // Other modes may scale or flip, so each rectangle is converted by its outer edges and the
    // results are united.
    for (const QRect& Q : R) Out |= ToQRect(ToDeviceRect(S, {Q.left(), Q.top(), Q.right() + 1, Q.bottom() + 1}));
    return Out;
}

// The device area of the DC's surface: the bitmap, or the image seen from the DC's origin.
QRegion DeviceBounds(const TDC& D) {
    // The image's rectangle is moved into the DC's coordinates: an image 100 wide with Origin.X 20
    // covers device columns -20 to 79.
    if (D.External) return QRegion(D.External->rect().translated(-D.Origin.X, -D.Origin.Y));
    TGdiObject* B = FindObject(D.S.Bitmap, OBJ_BITMAP);
    return B ? QRegion(B->Image.rect()) : QRegion();
}

// Where drawing can show: the surface, cut by the system clip and the program's own clip. A clip
// whose flag is off does not limit anything, whereas one that is on but empty hides everything.
QRegion VisibleRegion(const TDC& D) {
    QRegion V = DeviceBounds(D);
    if (D.HasSysClip) V &= D.SysClip;
    if (D.S.HasClip) V &= D.S.Clip;
    return V;
}

// One span for each row of each rectangle, with X1 exclusive again, as PaintSpans takes them.
std::vector<TSpan> RegionSpans(const QRegion& R) {
    std::vector<TSpan> Out;
    for (const QRect& Q : R)
        for (int32_t Y = Q.top(); Y <= Q.bottom(); ++Y) Out.push_back({Y, Q.left(), Q.right() + 1});
    return Out;
}

// The common path of FillRgn, PaintRgn, InvertRgn and FrameRgn. Shape, when given, turns the
// device region into the part to paint.
BOOL PaintRegion(HDC DC, HRGN Region, HBRUSH Brush, int32_t Rop2,
                 const std::function<QRegion(const QRegion&)>& Shape = nullptr) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    QRegion* R = RegionOf(Region);
    if (!D || !R) return 0;
    TTarget T;
    if (!BeginTarget(*D, T)) return 0;
    // A converted copy: neither the mapping nor Shape alters the region behind the handle.
    QRegion Dev = RegionToDevice(D->S, *R);
    if (Shape) Dev = Shape(Dev);
    TPaint Paint;
    QImage Storage;
    // R2_NOT only inverts what is there, so no brush is looked up and InvertRgn can pass 0.
    bool Ok = Rop2 == R2_NOT || BrushPaint(*D, Brush, T.Mono, Paint, Storage);
    // T.Clip is in the target's coordinates; taking off T.Origin brings it to the device
    // coordinates of Dev.
    if (Ok) PaintSpans(T, RegionSpans(Dev & T.Clip.translated(-T.Origin.X, -T.Origin.Y)), Paint, Rop2);
    // Reached when the brush fails too, so a target that was begun is ended either way.
    EndTarget(T);
    return Ok ? 1 : 0;
}

// Sets the flag even for an empty clip, which then hides everything. The result describes what
// remains visible, not Clip itself: a clip wholly outside the surface returns NULLREGION.
int32_t SetClip(TDC& D, const QRegion& Clip) {
    D.S.HasClip = true;
    D.S.Clip = Clip;
    return KindOf(VisibleRegion(D));
}

}  // namespace RegionClipImpl

using namespace GdiImpl;
using namespace RegionClipImpl;

HRGN CreateRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    TGuard G(Mutex());
    // Corners may come in either order.
    return NewRegion(QRegion(ToQRect({std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right),
                                      std::max(Top, Bottom)})));
}

HRGN CreateRectRgnIndirect(const TRect& Rect) { return CreateRectRgn(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }

HRGN CreateRoundRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t Width, int32_t Height) {
    TGuard G(Mutex());
    TShape S;
    S.Kind = TShapeKind::RoundRect;
    S.CornerW = std::abs(Width);
    S.CornerH = std::abs(Height);
    return ShapeRegion(S, {Left, Top, Right, Bottom});
}

HRGN CreateEllipticRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    TGuard G(Mutex());
    // No Kind is set, so this depends on the default TShape being the ellipse.
    return ShapeRegion(TShape(), {Left, Top, Right, Bottom});
}

HRGN CreateEllipticRgnIndirect(const TRect& Rect) { return CreateEllipticRgn(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }

HRGN CreatePolygonRgn(const TPoint* Points, int32_t Count, int32_t FillMode) {
    TGuard G(Mutex());
    if (!Points || Count < 0) return 0;
    std::vector<std::vector<QPointF>> Polys(1);
    // Reversed extremes, so that the first point sets all four bounds.
    int32_t X0 = INT32_MAX, Y0 = INT32_MAX, X1 = INT32_MIN, Y1 = INT32_MIN;
    for (int32_t I = 0; I < Count; ++I) {
        Polys[0].push_back(QPointF(Points[I].X, Points[I].Y));
        X0 = std::min(X0, Points[I].X);
        Y0 = std::min(Y0, Points[I].Y);
        X1 = std::max(X1, Points[I].X);
        Y1 = std::max(Y1, Points[I].Y);
    }
    // Too few points to enclose an area still give a valid handle, to an empty region. Leaving
    // here also keeps the starting extremes of Count 0 out of the arithmetic below.
    if (Count < 3) return NewRegion(QRegion());
    if (int64_t(X1) - X0 > MaxRegionSide || int64_t(Y1) - Y0 > MaxRegionSide) return 0;
    // This QRect constructor takes both corners as inside, so the area has a margin of one pixel
    // around the points.
    QRect Area(QPoint(X0 - 1, Y0 - 1), QPoint(X1 + 1, Y1 + 1));
    return NewRegion(RegionFromSpans(PolygonSpans(Polys, FillMode == WINDING ? WINDING : ALTERNATE, Area)));
}

int32_t CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int32_t Mode) {
    TGuard G(Mutex());
    QRegion* D = RegionOf(Dest);
    QRegion* A = RegionOf(Src1);
    // A copy has no second source; standing A in for it lets Src2 be 0 or invalid.
    QRegion* B = Mode == RGN_COPY ? A : RegionOf(Src2);
    if (!D || !A || !B) return RGN_ERROR;
    // Worked out apart from Dest, which may be one of the sources, and which stays unchanged when
    // Mode is unknown.
    QRegion R;
    switch (Mode) {
    case RGN_AND: R = *A & *B; break;
    case RGN_OR: R = *A | *B; break;
    case RGN_XOR: R = *A ^ *B; break;
    case RGN_DIFF: R = *A - *B; break;
    case RGN_COPY: R = *A; break;
    default: return RGN_ERROR;
    }
    *D = R;
    return KindOf(*D);
}

int32_t OffsetRgn(HRGN Region, int32_t DX, int32_t DY) {
    TGuard G(Mutex());
    QRegion* R = RegionOf(Region);
    if (!R) return RGN_ERROR;
    R->translate(DX, DY);
    return KindOf(*R);
}

BOOL SetRectRgn(HRGN Region, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    TGuard G(Mutex());
    QRegion* R = RegionOf(Region);
    if (!R) return 0;
    *R = QRegion(ToQRect({std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)}));
    return 1;
}

BOOL PtInRegion(HRGN Region, int32_t X, int32_t Y) {
    TGuard G(Mutex());
    QRegion* R = RegionOf(Region);
    return R && R->contains(QPoint(X, Y)) ? 1 : 0;
}

BOOL RectInRegion(HRGN Region, const TRect& Rect) {
    TGuard G(Mutex());
    QRegion* R = RegionOf(Region);
    TRect N{std::min(Rect.Left, Rect.Right), std::min(Rect.Top, Rect.Bottom), std::max(Rect.Left, Rect.Right),
            std::max(Rect.Top, Rect.Bottom)};
    // An empty rectangle touches nothing, so it is ruled out before Qt is asked.
    return R && !N.IsEmpty() && R->intersects(ToQRect(N)) ? 1 : 0;
}

int32_t GetRgnBox(HRGN Region, TRect* Box) {
    TGuard G(Mutex());
    QRegion* R = RegionOf(Region);
    if (!R || !Box) return RGN_ERROR;
    // Qt's box has inclusive edges; the + 1 below makes right and bottom exclusive again.
    QRect B = R->boundingRect();
    *Box = R->isEmpty() ? TRect() : TRect{B.left(), B.top(), B.right() + 1, B.bottom() + 1};
    return KindOf(*R);
}

BOOL EqualRgn(HRGN A, HRGN B) {
    TGuard G(Mutex());
    QRegion* RA = RegionOf(A);
    QRegion* RB = RegionOf(B);
    if (!RA || !RB) return 0;
    // Compares the areas covered: no pixel may belong to just one of the two, however each is cut
    // into rectangles.
    return (*RA ^ *RB).isEmpty() ? 1 : 0;
}

// Paints with R2_COPYPEN whatever raster operation the DC has set; PaintRgn is the one that
// follows the DC's.
BOOL FillRgn(HDC DC, HRGN Region, HBRUSH Brush) { return PaintRegion(DC, Region, BrushHandle(Brush), R2_COPYPEN); }

BOOL PaintRgn(HDC DC, HRGN Region) {
    // PaintRegion takes the same mutex again, so it must be one that a thread can lock repeatedly.
    // Holding it here keeps D valid while its brush is read.
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    return PaintRegion(DC, Region, D->S.Brush, D->S.Rop2);
}

BOOL InvertRgn(HDC DC, HRGN Region) { return PaintRegion(DC, Region, 0, R2_NOT); }

BOOL FrameRgn(HDC DC, HRGN Region, HBRUSH Brush, int32_t Width, int32_t Height) {
    if (Width < 1 || Height < 1) return 0;
    return PaintRegion(DC, Region, BrushHandle(Brush), R2_COPYPEN, [&](const QRegion& R) {
        // The frame is what does not survive shrinking the region by Width and Height.
        QRegion Inner = R & R.translated(Width, 0) & R.translated(-Width, 0) & R.translated(0, Height) &
                        R.translated(0, -Height);
        // For a 10 x 10 region at 0, 0 with Width 2 and Height 1, Inner keeps columns 2 to 7 and
        // rows 1 to 8; the rest is the frame. Both are device pixels, since the region was
        // converted before.
        return R - Inner;
    });
}

QRegion GetRegionData(HRGN Region) {
    TGuard G(Mutex());
    QRegion* R = RegionOf(Region);
    // A copy, which stays usable after the lock is released. A bad handle looks the same as an
    // empty region.
    return R ? *R : QRegion();
}

HRGN CreateRegionFromQRegion(const QRegion& Region) {
    TGuard G(Mutex());
    return NewRegion(Region);
}

int32_t SelectClipRgn(HDC DC, HRGN Region) { return ExtSelectClipRgn(DC, Region, RGN_COPY); }

int32_t ExtSelectClipRgn(HDC DC, HRGN Region, int32_t Mode) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return RGN_ERROR;
    QRegion* R = RegionOf(Region);
    if (!R) {
        // Handle 0 with RGN_COPY removes the clip. A handle that is no region, or 0 with another
        // mode, is an error and leaves the clip alone.
        if (Region != 0 || Mode != RGN_COPY) return RGN_ERROR;
        D->S.HasClip = false;
        D->S.Clip = QRegion();
        return KindOf(VisibleRegion(*D));
    }
    // Without a clip, combining starts from the whole surface: RGN_DIFF on an unclipped bitmap
    // leaves the bitmap less the region. The region is taken as device coordinates and is not
    // mapped.
    const QRegion Current = D->S.HasClip ? D->S.Clip : DeviceBounds(*D);
    switch (Mode) {
    case RGN_COPY: return SetClip(*D, *R);
    case RGN_AND: return SetClip(*D, Current & *R);
    case RGN_OR: return SetClip(*D, Current | *R);
    case RGN_XOR: return SetClip(*D, Current ^ *R);
    case RGN_DIFF: return SetClip(*D, Current - *R);
    default: return RGN_ERROR;
    }
}

int32_t IntersectClipRect(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return RGN_ERROR;
    // Unlike ExtSelectClipRgn, the rectangle comes in logical coordinates and is mapped first.
    QRegion R(ToQRect(ToDeviceRect(D->S, {Left, Top, Right, Bottom})));
    return SetClip(*D, (D->S.HasClip ? D->S.Clip : DeviceBounds(*D)) & R);
}

int32_t ExcludeClipRect(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return RGN_ERROR;
    QRegion R(ToQRect(ToDeviceRect(D->S, {Left, Top, Right, Bottom})));
    return SetClip(*D, (D->S.HasClip ? D->S.Clip : DeviceBounds(*D)) - R);
}

int32_t GetClipBox(HDC DC, TRect* Box) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D || !Box) return RGN_ERROR;
    QRegion V = VisibleRegion(*D);
    if (V.isEmpty()) {
        *Box = TRect();
        return NULLREGION;
    }
    QRect B = V.boundingRect();
    // Both corners are mapped back to logical coordinates and then sorted, because a mapping that
    // flips an axis swaps them.
    TPoint A = ToLogical(D->S, {B.left(), B.top()}), C = ToLogical(D->S, {B.right() + 1, B.bottom() + 1});
    *Box = {std::min(A.X, C.X), std::min(A.Y, C.Y), std::max(A.X, C.X), std::max(A.Y, C.Y)};
    return KindOf(V);
}

int32_t GetClipRgn(HDC DC, HRGN Region) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    QRegion* R = RegionOf(Region);
    // Three results: -1 for a bad handle, 0 when no clip is set (Region stays as it was), 1 when
    // the clip was copied into Region.
    if (!D || !R) return -1;
    if (!D->S.HasClip) return 0;
    *R = D->S.Clip;
    return 1;
}

BOOL PtVisible(HDC DC, int32_t X, int32_t Y) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    TPoint P = ToDevice(D->S, {X, Y});
    return VisibleRegion(*D).contains(QPoint(P.X, P.Y)) ? 1 : 0;
}

BOOL RectVisible(HDC DC, const TRect& Rect) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    // The mapped rectangle counts as visible when any part of it meets the visible region.
    TRect R = ToDeviceRect(D->S, Rect);
    return !R.IsEmpty() && VisibleRegion(*D).intersects(ToQRect(R)) ? 1 : 0;
}
