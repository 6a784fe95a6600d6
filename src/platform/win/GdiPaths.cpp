// Paths: figures recorded instead of drawn between BeginPath and EndPath, then stroked, filled
// or made into a region.
#include "platform/win/GdiInternal.h"

#include <QPainter>

namespace GdiImpl {

// Keeps one path per DC, whose state is two flags: PathOpen while figures are recorded, PathClosed
// once EndPath has run. Drawing calls ask RecordingPath first and add their device points to the
// path it returns; on null they paint as usual. RenderPath and PathToRegion take just an ended
// path and drop it, so using it again needs a new BeginPath and EndPath. RecordingPath takes no
// lock itself and points into the TDC, so its caller holds the mutex while using the result.
QPainterPath* RecordingPath(HDC DC) {
    TDC* D = FindDC(DC);
    return D && D->PathOpen ? &D->Path : nullptr;
}

}  // namespace GdiImpl

namespace GdiPathsImpl {

using namespace GdiImpl;

// The ended path of DC (null when there is none), used up by the caller.
TDC* EndedPath(HDC DC) {
    TDC* D = FindDC(DC);
    return D && D->PathClosed ? D : nullptr;
}

void DropPath(TDC& D) {
    D.PathOpen = D.PathClosed = false;
    D.Path = QPainterPath();
}

BOOL RenderPath(HDC DC, bool Stroke, bool Fill) {
    TGuard G(Mutex());
    TDC* D = EndedPath(DC);
    if (!D) return 0;
    TTarget T;
    if (BeginTarget(*D, T)) {
        QPainterPath Path = D->Path;
        Path.setFillRule(D->S.PolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        QPainter Painter(T.Image);
        Painter.setClipRegion(T.Clip);
        // The recorded points are device coordinates, so shifting by the target's origin is the
        // whole mapping to the image.
        Painter.translate(T.Origin.X, T.Origin.Y);
        Painter.setPen(Qt::NoPen);
        const TGdiObject* Brush = FindObject(BrushHandle(D->S.Brush), OBJ_BRUSH);
        if (Fill && Brush && Brush->Brush.lbStyle == BS_SOLID)
            Painter.fillPath(Path, QColor::fromRgb(ResolveColor(*D, Brush->Brush.lbColor, T.Mono)));
        const TGdiObject* Pen = FindObject(D->S.Pen, OBJ_PEN);
        if (Stroke && Pen && Pen->Pen.lopnStyle != static_cast<UINT>(PS_NULL)) {
            QPen QtPen(QColor::fromRgb(ResolveColor(*D, Pen->Pen.lopnColor, T.Mono)));
            QtPen.setWidth(std::max(1, DeviceLengthX(D->S, Pen->Pen.lopnWidth.X)));
            QtPen.setJoinStyle(Qt::RoundJoin);
            Painter.strokePath(Path, QtPen);
        }
        Painter.end();
        T.Dirty |= T.Clip.boundingRect();
        EndTarget(T);
    }
    // The path is used up even when BeginTarget found nothing to draw on, and the call still
    // succeeds.
    DropPath(*D);
    return 1;
}

}  // namespace GdiPathsImpl

using namespace GdiImpl;
using namespace GdiPathsImpl;

BOOL BeginPath(HDC DC) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    // Starting again discards an earlier path, whether still open or already ended.
    DropPath(*D);
    D->PathOpen = true;
    return 1;
}

BOOL EndPath(HDC DC) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D || !D->PathOpen) return 0;
    D->PathOpen = false;
    D->PathClosed = true;
    return 1;
}

BOOL AbortPath(HDC DC) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    DropPath(*D);
    return 1;
}

BOOL StrokePath(HDC DC) { return RenderPath(DC, true, false); }

BOOL FillPath(HDC DC) { return RenderPath(DC, false, true); }

BOOL StrokeAndFillPath(HDC DC) { return RenderPath(DC, true, true); }

HRGN PathToRegion(HDC DC) {
    TGuard G(Mutex());
    TDC* D = EndedPath(DC);
    if (!D) return 0;
    const Qt::FillRule Rule = D->S.PolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    QRegion Region;
    for (const QPolygonF& Figure : D->Path.toFillPolygons()) {
        const QRegion Part(Figure.toPolygon(), Rule);
        // Two polygons sharing an area keep it when winding, but cancel there in alternate mode,
        // which leaves a hole.
        Region = Rule == Qt::WindingFill ? Region.united(Part) : Region.xored(Part);
    }
    DropPath(*D);
    return CreateRegionFromQRegion(Region);
}
