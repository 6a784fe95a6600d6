// The 3-D frame band and gradient fills of a rectangle.
#include "platform/pix/PixDraw.h"

#include "platform/pix/PixDrawSupport.h"
#include "platform/pix/PixErrors.h"
#include "platform/pix/PixTransitionFill.h"
#include "platform/win/Gdi.h"

#include <QPainter>

// One rectangle, Edge, shrinks as the three parts are painted from the edge inward, so their order
// fixes where each lies. In a box from 0 to 20 with OuterThickness 2, Thickness 3 and
// InnerThickness 1, the outer band covers 0 to 2, the plain frame 2 to 5 and the inner band 5 to 6
// on the left and top sides.
int32_t Pix_EfxDrawFrame(HDC DC, const TRect& Rect, uint32_t Flags, uint32_t Thickness, Pix_COLORREF Color,
                         uint32_t InnerThickness, Pix_COLORREF InnerShadow, Pix_COLORREF InnerHilite,
                         uint32_t OuterThickness, Pix_COLORREF OuterShadow, Pix_COLORREF OuterHilite) {
    // Summed in 64 bits: three large 32-bit thicknesses could otherwise wrap round and pass the
    // limit below.
    const uint64_t Width = uint64_t(Thickness) + InnerThickness + OuterThickness;
    if (!DC || !PixDraw::AreaOk(Rect) || (Flags & ~(FRAME_INNER_RAISED | FRAME_OUTER_RAISED)) ||
        Width > uint64_t(PIX_MAX_DIMENSION))
        return PIX_ERROR_INV_PARAMETER;
    const BOOL Done = PaintOnDC(DC, [&](QPainter& P) {
        QRectF Edge(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
        auto Outline = [&] {
            QPainterPath Path;
            Path.addRect(Edge);
            return Path;
        };
        PixDraw::DrawBand(P, Outline(), OuterThickness, true, Flags & FRAME_OUTER_RAISED,
                          PixDraw::ColorOf(OuterHilite), PixDraw::ColorOf(OuterShadow));
        // The thicknesses are unsigned, so they are converted to double before the minus sign;
        // negating them directly would wrap to a huge positive number.
        Edge.adjust(OuterThickness, OuterThickness, -double(OuterThickness), -double(OuterThickness));
        if (Thickness > 0 && Edge.isValid()) {
            QPainterPath Inside;
            Inside.addRect(Edge.adjusted(Thickness, Thickness, -double(Thickness), -double(Thickness)));
            P.fillPath(Outline().subtracted(Inside), PixDraw::ColorOf(Color));
        }
        Edge.adjust(Thickness, Thickness, -double(Thickness), -double(Thickness));
        // The limit on Width does not depend on the size of Rect, so Edge may have been used up by
        // now; then there is no room for an inner band.
        if (Edge.isValid())
            PixDraw::DrawBand(P, Outline(), InnerThickness, true, Flags & FRAME_INNER_RAISED,
                              PixDraw::ColorOf(InnerHilite), PixDraw::ColorOf(InnerShadow));
    });
    return Done ? PIX_SUCCESS : PIX_FAILURE;
}

int32_t Pix_EfxGradientFillRect(HDC DC, const TRect& Rect, uint32_t Style, Pix_COLORREF Start,
                                Pix_COLORREF End, uint32_t Steps) {
    if (!DC || !PixDraw::AreaOk(Rect) || !Pix_EfxIsValidGradientStyle(Style) || Steps < 2 || Steps > 265)
        return PIX_ERROR_INV_PARAMETER;
    const int32_t W = Rect.Right - Rect.Left, H = Rect.Bottom - Rect.Top;
    QImage Image(W, H, QImage::Format_RGB32);
    if (Image.isNull()) return PIX_ERROR_NO_MEMORY;
    const TTransitionFill Fill{true, Style, Start, End, Steps};
    for (int32_t Y = 0; Y < H; ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int32_t X = 0; X < W; ++X) {
            // Pix_EfxFillColor receives C by reference, so C gets a defined colour first.
            Pix_COLORREF C = Start;
            Pix_EfxFillColor(Fill, X, Y, W, H, C);
            Line[X] = PixDraw::ColorOf(C).rgb();
        }
    }
    // The picture has one pixel per logical unit of Rect, so the painter's transform also scales
    // the gradient.
    const BOOL Done = PaintOnDC(DC, [&](QPainter& P) { P.drawImage(Rect.Left, Rect.Top, Image); });
    return Done ? PIX_SUCCESS : PIX_FAILURE;
}
