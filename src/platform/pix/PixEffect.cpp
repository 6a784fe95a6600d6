#include "platform/pix/PixEffect.h"

#include "platform/pix/PixErrors.h"
#include "platform/pix/PixPaint.h"
#include "platform/win/Gdi.h"

#include <algorithm>

namespace PixEffectImpl {

// The device area a paint may touch: Rect cut to the DC's clip box.
TRect ClippedArea(HDC DC, const TRect& Rect) {
    TRect Area(std::min(Rect.Left, Rect.Right), std::min(Rect.Top, Rect.Bottom), std::max(Rect.Left, Rect.Right),
               std::max(Rect.Top, Rect.Bottom));
    TRect Box;
    if (GetClipBox(DC, &Box) > 0)
        Area = TRect(std::max(Area.Left, Box.Left), std::max(Area.Top, Box.Top), std::min(Area.Right, Box.Right),
                     std::min(Area.Bottom, Box.Bottom));
    if (Area.Right < Area.Left) Area.Right = Area.Left;
    if (Area.Bottom < Area.Top) Area.Bottom = Area.Top;
    return Area;
}

uint32_t Argb(Pix_COLORREF C) {
    return 0xFF000000u | ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

}  // namespace PixEffectImpl

int32_t TPixEffectPainter::StartBitmap(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect* Src,
                                       const TRect* SrcClip, const TRect& Dst, const TRect& DstClip, bool Transparent,
                                       Pix_COLORREF TransparentColor) {
    const TRect D(std::min(Dst.Left, Dst.Right), std::min(Dst.Top, Dst.Bottom), std::max(Dst.Left, Dst.Right),
                  std::max(Dst.Top, Dst.Bottom));
    const TRect C(std::max(D.Left, DstClip.Left), std::max(D.Top, DstClip.Top), std::min(D.Right, DstClip.Right),
                  std::min(D.Bottom, DstClip.Bottom));
    FArea = PixEffectImpl::ClippedArea(DC, C);
    FFinished = QImage(std::max(1, FArea.Width()), std::max(1, FArea.Height()), QImage::Format_ARGB32);
    FFinished.fill(0);
    if (FArea.IsEmpty()) return PIX_SUCCESS;
    const HDC Image = CreateImageDC(&FFinished, TPoint(-FArea.Left, -FArea.Top));
    if (!Image) return PIX_ERROR_NO_MEMORY;
    const int32_t Code = Transparent
                             ? Pix_PaintTransparentDC(Image, Bitmap, Src, SrcClip, &Dst, &FArea, TransparentColor, PIX_SRCCOPY)
                             : Pix_PaintDC(Image, Bitmap, Src, SrcClip, &Dst, &FArea, PIX_SRCCOPY);
    DeleteDC(Image);
    return Code;
}

int32_t TPixEffectPainter::StartFill(HDC DC, const TTransitionFill& Fill, const TRect& Rect) {
    FArea = PixEffectImpl::ClippedArea(DC, Rect);
    FFinished = QImage(std::max(1, FArea.Width()), std::max(1, FArea.Height()), QImage::Format_ARGB32);
    FFinished.fill(0);
    for (int32_t Y = FArea.Top; Y < FArea.Bottom; ++Y) {
        auto* Line = reinterpret_cast<uint32_t*>(FFinished.scanLine(Y - FArea.Top));
        for (int32_t X = FArea.Left; X < FArea.Right; ++X) {
            Pix_COLORREF Color;
            // The fill's pattern is laid over the whole rectangle, whatever part of it is drawn.
            if (Pix_EfxFillColor(Fill, X - Rect.Left, Y - Rect.Top, Rect.Width(), Rect.Height(), Color))
                Line[X - FArea.Left] = PixEffectImpl::Argb(Color);
        }
    }
    return PIX_SUCCESS;
}

void TPixEffectPainter::SetEffect(const TEffectSettings& Settings) {
    FSettings = Settings;
    FShape = std::make_unique<TEffectShape>(Settings, FArea.Width(), FArea.Height());
    FSteps = Pix_EfxStepCount(Settings, FArea.Width(), FArea.Height());
}

int32_t TPixEffectPainter::Draw(HDC DC, uint32_t Pass, uint32_t Passes, uint32_t Step) const {
    if (!FShape || Pass < 1 || Passes < 1 || Pass > Passes) return PIX_ERROR_INV_PARAMETER;
    if (FArea.IsEmpty()) return PIX_SUCCESS;
    const double Progress =
        (Pass - 1 + static_cast<double>(std::min(Step, FSteps)) / FSteps) / static_cast<double>(Passes);
    const int32_t W = FArea.Width(), H = FArea.Height();
    // The frame starts as what the device shows; the effect's pixels are laid over it.
    QImage Frame(W, H, QImage::Format_RGB32);
    const HDC FrameDC = CreateImageDC(&Frame, TPoint(0, 0));
    if (!FrameDC) return PIX_ERROR_NO_MEMORY;
    BitBlt(FrameDC, 0, 0, W, H, DC, FArea.Left, FArea.Top, PIX_SRCCOPY);
    const uint32_t Wand = PixEffectImpl::Argb(FSettings.WandColor);
    for (int32_t Y = 0; Y < H; ++Y) {
        auto* Out = reinterpret_cast<uint32_t*>(Frame.scanLine(Y));
        for (int32_t X = 0; X < W; ++X) {
            int32_t SX = X, SY = Y;
            switch (FShape->Sample(X, Y, Progress, SX, SY)) {
            case TEffectShape::sPicture: {
                const uint32_t P = reinterpret_cast<const uint32_t*>(FFinished.constScanLine(SY))[SX];
                if (P >> 24) Out[X] = P;  // clear where the finished paint leaves the device alone
                break;
            }
            case TEffectShape::sWand:
                Out[X] = Wand;
                break;
            case TEffectShape::sKeep:
                break;
            }
        }
    }
    const BOOL Done = BitBlt(DC, FArea.Left, FArea.Top, W, H, FrameDC, 0, 0, PIX_SRCCOPY);
    DeleteDC(FrameDC);
    return Done ? PIX_SUCCESS : PIX_FAILURE;
}
