#include "platform/pix/PixEffect.h"

#include "platform/pix/PixEffectOrder.h"
#include "platform/pix/PixErrors.h"
#include "platform/pix/PixPaint.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"

#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <tuple>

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

// The smallest rectangle holding A and B (either may be empty).
TRect Union(const TRect& A, const TRect& B) {
    if (A.IsEmpty()) return B;
    if (B.IsEmpty()) return A;
    return TRect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                 std::max(A.Bottom, B.Bottom));
}

// Where the area lies in a device image drawn on through Map, when every pixel of it may be
// written there directly: a 32-bit image, a plain shift of whole pixels, the area inside the
// image and the clip. A null rectangle otherwise.
QRect DirectPlace(const QImage& Image, const QTransform& Map, const QRegion& Clip, const TRect& Area) {
    const QImage::Format F = Image.format();
    if (F != QImage::Format_RGB32 && F != QImage::Format_ARGB32 && F != QImage::Format_ARGB32_Premultiplied) return {};
    if (Map.type() > QTransform::TxTranslate || Map.dx() != std::floor(Map.dx()) || Map.dy() != std::floor(Map.dy()))
        return {};
    const QRect R(Area.Left + static_cast<int>(Map.dx()), Area.Top + static_cast<int>(Map.dy()), Area.Width(),
                  Area.Height());
    if (!Image.rect().contains(R) || !QRegion(R).subtracted(Clip).isEmpty()) return {};
    return R;
}

}  // namespace PixEffectImpl

TPixEffectPainter::TPixEffectPainter() = default;
TPixEffectPainter::~TPixEffectPainter() {
    if (FFinished.isNull() && !FShape) return;
    // Giving back the memory of a full-screen effect takes milliseconds: a worker does it, so the
    // step that ends the effect stays short (without a thread to be had, it is given back here).
    using THeld = std::tuple<QImage, QImage, std::unique_ptr<TEffectShape>, std::unique_ptr<TEffectOrder>>;
    auto Held = std::make_shared<THeld>(std::move(FFinished), std::move(FBefore), std::move(FShape), std::move(FOrder));
    try {
        std::thread([Held = std::move(Held)]() mutable { Held.reset(); }).detach();
    } catch (const std::system_error&) {
    }
}

int32_t TPixEffectPainter::StartBitmap(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect* Src,
                                       const TRect* SrcClip, const TRect& Dst, const TRect& DstClip, bool Transparent,
                                       Pix_COLORREF TransparentColor) {
    const TRect D(std::min(Dst.Left, Dst.Right), std::min(Dst.Top, Dst.Bottom), std::max(Dst.Left, Dst.Right),
                  std::max(Dst.Top, Dst.Bottom));
    const TRect C(std::max(D.Left, DstClip.Left), std::max(D.Top, DstClip.Top), std::min(D.Right, DstClip.Right),
                  std::min(D.Bottom, DstClip.Bottom));
    FArea = PixEffectImpl::ClippedArea(DC, C);
    Started();
    if (FArea.IsEmpty()) return PIX_SUCCESS;
    const TMemoryDCOwner Image(CreateImageDC(&FFinished, TPoint(-FArea.Left, -FArea.Top)));
    if (!Image) return PIX_ERROR_NO_MEMORY;
    if (Transparent)
        return Pix_PaintTransparentDC(Image, Bitmap, Src, SrcClip, &Dst, &FArea, TransparentColor, PIX_SRCCOPY);
    return Pix_PaintDC(Image, Bitmap, Src, SrcClip, &Dst, &FArea, PIX_SRCCOPY);
}

int32_t TPixEffectPainter::StartFill(HDC DC, const TTransitionFill& Fill, const TRect& Rect) {
    FArea = PixEffectImpl::ClippedArea(DC, Rect);
    Started();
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

void TPixEffectPainter::Started() {
    FFinished = QImage(std::max(1, FArea.Width()), std::max(1, FArea.Height()), QImage::Format_ARGB32);
    FFinished.fill(0);
    FBefore = QImage();
    FShown = false;
    if (FEffectSet) BuildShape();
}

void TPixEffectPainter::BuildShape() {
    const int32_t W = FArea.Width(), H = FArea.Height();
    if (FShape && FShapeWidth == W && FShapeHeight == H) return;
    FShape = std::make_unique<TEffectShape>(FSettings, W, H);
    FOrder = FShape->Thresholds().empty() ? nullptr : std::make_unique<TEffectOrder>(FShape->Thresholds());
    FShapeWidth = W;
    FShapeHeight = H;
    FSteps = Pix_EfxStepCount(FSettings, W, H);
}

void TPixEffectPainter::SetEffect(const TEffectSettings& Settings) {
    // Each pass sets its effect: the same one keeps what the last step left.
    if (FEffectSet && Settings == FSettings) return;
    FSettings = Settings;
    FEffectSet = true;
    FWand = PixEffectImpl::Argb(Settings.WandColor);
    FShape.reset();
    FShown = false;
    BuildShape();
}

bool TPixEffectPainter::KeepBefore(HDC DC) {
    const int32_t W = FArea.Width(), H = FArea.Height();
    FBefore = QImage(W, H, QImage::Format_RGB32);
    if (FBefore.isNull()) return false;
    {
        const TMemoryDCOwner BeforeDC(CreateImageDC(&FBefore, TPoint(0, 0)));
        if (!BeforeDC) return false;
        BitBlt(BeforeDC, 0, 0, W, H, DC, FArea.Left, FArea.Top, PIX_SRCCOPY);
    }
    auto* Finished = reinterpret_cast<uint32_t*>(FFinished.bits());
    const auto* Before = reinterpret_cast<const uint32_t*>(FBefore.constBits());
    // Clear where the finished paint leaves the device alone, opaque elsewhere.
    FClear = false;
    for (size_t I = 0, N = static_cast<size_t>(W) * H; I < N; ++I) {
        const bool Clear = !(Finished[I] >> 24);
        Finished[I] = Clear ? Before[I] & 0xFFFFFFu : Finished[I] | 0xFF000000u;
        FClear = FClear || Clear;
    }
    return true;
}

TPixEffectPainter::TPick TPixEffectPainter::Pick() const {
    return {reinterpret_cast<const uint32_t*>(FFinished.constBits()),
            reinterpret_cast<const uint32_t*>(FBefore.constBits()), FWand};
}

void TPixEffectPainter::DrawWhole(const TTarget& Target, double Progress) const {
    const int32_t W = FArea.Width(), H = FArea.Height();
    if (FShape->Moves()) {
        DrawMoving(Target, Progress, TRect(0, 0, W, H));
        return;
    }
    const TPick Pixel = Pick();
    for (int32_t Y = 0; Y < H; ++Y) {
        uint32_t* Out = Target.Origin + Y * Target.Stride;
        const size_t Row = static_cast<size_t>(Y) * W;
        if (!FOrder) {
            for (int32_t X = 0; X < W; ++X) Out[X] = Pixel(TEffectShape::sPicture, Row + X);
            continue;
        }
        const float* T = FShape->Thresholds().data() + Row;
        for (int32_t X = 0; X < W; ++X) Out[X] = Pixel(FShape->AtThreshold(T[X], Progress), Row + X);
    }
}

void TPixEffectPainter::DrawChange(const TTarget& Target, double From, double To) const {
    if (From == To) return;
    if (FShape->Moves()) {
        DrawMoving(Target, To, PixEffectImpl::Union(MovedBox(From), MovedBox(To)));
        return;
    }
    if (!FOrder) return;  // the picture at once: every step shows the same
    // A pixel changes when the progress passes its threshold, or its threshold less the wand.
    const double Lo = std::min(From, To), Hi = std::max(From, To), Wand = FShape->WandFraction();
    auto A = FOrder->Between(Lo, Hi);
    auto B = FOrder->Between(Lo + Wand, Hi + Wand);
    if (B.first <= A.second && A.first <= B.second) {
        A = {std::min(A.first, B.first), std::max(A.second, B.second)};
        B = {0, 0};
    }
    const int32_t W = FArea.Width();
    const size_t Count = static_cast<size_t>(A.second - A.first) + (B.second - B.first);
    // Visiting pixels in threshold order pays only while they are few.
    if (Count > static_cast<size_t>(W) * FArea.Height() / 8) {
        DrawWhole(Target, To);
        return;
    }
    const std::vector<uint32_t>& Pixels = FOrder->Pixels();
    const std::vector<float>& Thresholds = FShape->Thresholds();
    const TPick Pixel = Pick();
    for (const auto& [First, Last] : {A, B})
        for (uint32_t P = First; P < Last; ++P) {
            const uint32_t I = Pixels[P];
            const uint32_t Y = I / static_cast<uint32_t>(W), X = I - Y * static_cast<uint32_t>(W);
            const TEffectShape::TSample Sample = FShape->AtThreshold(Thresholds[I], To);
            Target.Origin[static_cast<ptrdiff_t>(Y) * Target.Stride + X] = Pixel(Sample, I);
        }
}

TRect TPixEffectPainter::MovedBox(double Progress) const {
    // A pixel shows what was there when either axis places it beyond the picture and the wand.
    const auto Reach = [&](int Axis, int32_t N, int32_t& First, int32_t& Last) {
        First = N;
        Last = 0;
        for (int32_t P = 0; P < N; ++P) {
            const int32_t C = FShape->AxisSource(Axis, P, Progress);
            if (FShape->AtSources(Axis == 0 ? C : 0, Axis == 0 ? 0 : C) == TEffectShape::sKeep) continue;
            First = std::min(First, P);
            Last = P + 1;
        }
    };
    TRect Box;
    Reach(0, FArea.Width(), Box.Left, Box.Right);
    Reach(1, FArea.Height(), Box.Top, Box.Bottom);
    if (Box.Right <= Box.Left || Box.Bottom <= Box.Top) return TRect();
    return Box;
}

void TPixEffectPainter::DrawMoving(const TTarget& Target, double Progress, const TRect& Box) const {
    if (Box.IsEmpty()) return;
    // Where each column of the box takes its pixels from at this progress. The picture's columns
    // lie side by side; pushed across (or not moved across) they come from side by side too.
    std::vector<int32_t> Columns(static_cast<size_t>(Box.Width()));
    int32_t First = Box.Right, Last = Box.Left;
    for (int32_t X = Box.Left; X < Box.Right; ++X) {
        const int32_t C = Columns[X - Box.Left] = FShape->AxisSource(0, X, Progress);
        if (C < 0) continue;
        First = std::min(First, X);
        Last = X + 1;
    }
    bool Shifted = !FClear;
    for (int32_t X = First; X < Last && Shifted; ++X)
        Shifted = Columns[X - Box.Left] - X == Columns[First - Box.Left] - First;
    const int32_t W = FArea.Width();
    const auto* Finished = reinterpret_cast<const uint32_t*>(FFinished.constBits());
    const auto* Before = reinterpret_cast<const uint32_t*>(FBefore.constBits());
    for (int32_t Y = Box.Top; Y < Box.Bottom; ++Y) {
        const int32_t SY = FShape->AxisSource(1, Y, Progress);
        uint32_t* Out = Target.Origin + Y * Target.Stride;
        const uint32_t* Kept = Before + static_cast<size_t>(Y) * W;
        // Outside the picture's columns (or row): the wand or what was there.
        const auto Front = [&](int32_t From, int32_t To) {
            for (int32_t X = From; X < To; ++X)
                Out[X] = FShape->AtSources(Columns[X - Box.Left], SY) == TEffectShape::sWand ? FWand : Kept[X];
        };
        if (SY < 0 || First >= Last) {
            Front(Box.Left, Box.Right);
            continue;
        }
        Front(Box.Left, First);
        const uint32_t* Source = Finished + static_cast<size_t>(SY) * W;
        if (Shifted) {
            std::memcpy(Out + First, Source + Columns[First - Box.Left], static_cast<size_t>(Last - First) * 4);
        } else if (!FClear) {
            for (int32_t X = First; X < Last; ++X) Out[X] = Source[Columns[X - Box.Left]];
        } else {
            // Clear where the finished paint leaves the device alone.
            for (int32_t X = First; X < Last; ++X) {
                const uint32_t P = Source[Columns[X - Box.Left]];
                Out[X] = P >> 24 ? P : Kept[X];
            }
        }
        Front(Last, Box.Right);
    }
}

int32_t TPixEffectPainter::Draw(HDC DC, uint32_t Pass, uint32_t Passes, uint32_t Step) {
    if (!FEffectSet || Pass < 1 || Passes < 1 || Pass > Passes) return PIX_ERROR_INV_PARAMETER;
    if (FArea.IsEmpty()) return PIX_SUCCESS;
    const double Progress =
        (Pass - 1 + static_cast<double>(std::min(Step, FSteps)) / FSteps) / static_cast<double>(Passes);
    if (FBefore.isNull() && !KeepBefore(DC)) return PIX_ERROR_NO_MEMORY;
    // Straight into the device's pixels when they can all be written there.
    bool Direct = false;
    WorkOnDCImage(DC, [&](QImage& Image, const QTransform& Map, const QRegion& Clip) {
        const QRect At = PixEffectImpl::DirectPlace(Image, Map, Clip, FArea);
        if (At.isNull()) return;
        // Any drawing on the image since the last step changed its cache key.
        const bool Continues = FShown && Image.cacheKey() == FShownKey && At.topLeft() == FShownAt;
        const qsizetype Line = Image.bytesPerLine();
        const TTarget Target{reinterpret_cast<uint32_t*>(Image.bits() + At.y() * Line) + At.x(), Line / 4};
        if (Continues) DrawChange(Target, FShownProgress, Progress);
        else DrawWhole(Target, Progress);
        FShownKey = Image.cacheKey();
        FShownAt = At.topLeft();
        Direct = true;
    });
    FShown = Direct;
    FShownProgress = Progress;
    if (Direct) return PIX_SUCCESS;
    // Otherwise the whole area through a frame, as the DC's clip allows.
    const int32_t W = FArea.Width(), H = FArea.Height();
    QImage Frame(W, H, QImage::Format_RGB32);
    if (Frame.isNull()) return PIX_ERROR_NO_MEMORY;
    DrawWhole(TTarget{reinterpret_cast<uint32_t*>(Frame.bits()), W}, Progress);
    const TMemoryDCOwner FrameDC(CreateImageDC(&Frame, TPoint(0, 0)));
    if (!FrameDC) return PIX_ERROR_NO_MEMORY;
    const BOOL Done = BitBlt(DC, FArea.Left, FArea.Top, W, H, FrameDC, 0, 0, PIX_SRCCOPY);
    return Done ? PIX_SUCCESS : PIX_FAILURE;
}
