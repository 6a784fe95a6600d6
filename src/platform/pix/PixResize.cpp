#include "platform/pix/PixResize.h"

#include "platform/pix/PixRegion.h"
#include "platform/pix/PixStatus.h"
#include "platform/pix/PixStorage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace PixResizeImpl {

// One output pixel's source taps and weights along one axis.
struct TTaps {
    std::vector<int32_t> First;
    std::vector<std::vector<float>> Weights;
};

TTaps BoxTaps(int32_t Src, int32_t Dst) {
    TTaps T;
    const double Scale = static_cast<double>(Src) / Dst;
    for (int32_t I = 0; I < Dst; ++I) {
        double A = I * Scale, B = (I + 1) * Scale;
        int32_t F = static_cast<int32_t>(std::floor(A));
        int32_t L = std::min(Src, static_cast<int32_t>(std::ceil(B)));
        if (L <= F) L = F + 1;
        std::vector<float> W;
        for (int32_t K = F; K < L; ++K) {
            double Lo = std::max(A, static_cast<double>(K)), Hi = std::min(B, static_cast<double>(K + 1));
            W.push_back(static_cast<float>(std::max(0.0, Hi - Lo) / (B - A)));
        }
        T.First.push_back(F);
        T.Weights.push_back(std::move(W));
    }
    return T;
}

double Cubic(double X) {
    X = std::fabs(X);
    const double A = -0.5;
    if (X < 1) return (A + 2) * X * X * X - (A + 3) * X * X + 1;
    if (X < 2) return A * X * X * X - 5 * A * X * X + 8 * A * X - 4 * A;
    return 0;
}

TTaps CubicTaps(int32_t Src, int32_t Dst) {
    TTaps T;
    const double Scale = static_cast<double>(Src) / Dst;
    const double Support = Scale > 1 ? 2 * Scale : 2;
    for (int32_t I = 0; I < Dst; ++I) {
        double Center = (I + 0.5) * Scale - 0.5;
        int32_t F = static_cast<int32_t>(std::floor(Center - Support + 1));
        int32_t L = static_cast<int32_t>(std::floor(Center + Support));
        std::vector<float> W;
        double Sum = 0;
        for (int32_t K = F; K <= L; ++K) {
            double V = Cubic((K - Center) / (Scale > 1 ? Scale : 1));
            W.push_back(static_cast<float>(V));
            Sum += V;
        }
        for (auto& V : W) V = static_cast<float>(V / Sum);
        T.First.push_back(F);
        T.Weights.push_back(std::move(W));
    }
    return T;
}

}  // namespace PixResizeImpl

int32_t Pix_SizeBitmap(TBitmapHandleRecord* Bitmap, int32_t Width, int32_t Height, uint32_t Flags) {
    using namespace PixResizeImpl;
    if (!Bitmap) return PIX_ERROR_INV_PARAMETER;
    if (!PixBitmapAllocated(*Bitmap)) return PIX_ERROR_INV_BITMAP;
    if (Width <= 0 || Height <= 0 || Width > PIX_MAX_DIMENSION || Height > PIX_MAX_DIMENSION)
        return PIX_ERROR_INV_RANGE;
    const bool Filtered = (Flags & (SIZE_RESAMPLE | SIZE_BICUBIC)) != 0;
    const int32_t SrcW = Bitmap->Width, SrcH = Bitmap->Height;
    TBitmapHandleRecord Out = *Bitmap;
    Out.Data = 0;
    Out.Palette = 0;
    Out.Region = 0;
    Out.Flags &= ~PIX_BITMAP_ALLOCATED;
    Out.Width = Width;
    Out.Height = Height;
    if (Filtered && Bitmap->BitsPerPixel <= 16) Out.BitsPerPixel = 24;
    Out.nColors = Out.BitsPerPixel <= 8 ? 1 << Out.BitsPerPixel : 0;
    Out.BytesPerLine = PixBytesPerLine(Width, Out.BitsPerPixel);
    int32_t Code = Pix_AllocateBitmap(&Out, 1);
    if (Code != PIX_SUCCESS) return Code;
    const TRGBQuad* SrcPal = PixBitmapPalette(*Bitmap);
    if (Out.nColors > 0) std::memcpy(PixBitmapPalette(Out), SrcPal, sizeof(TRGBQuad) * 256);

    auto Abort = [&](int32_t Y) {
        if (PixReportStatus(static_cast<int32_t>((static_cast<int64_t>(Y) + 1) * 100 / Height)) == PIX_SUCCESS)
            return false;
        Pix_FreeBitmap(&Out);
        return true;
    };

    if (!Filtered) {
        const int32_t Bits = Bitmap->BitsPerPixel, Bytes = Bits / 8;
        const bool FavorBlack = (Flags & SIZE_FAVORBLACK) && Bits == 1;
        for (int32_t Y = 0; Y < Height; ++Y) {
            int32_t SY = static_cast<int32_t>(static_cast<int64_t>(Y) * SrcH / Height);
            int32_t SY2 = std::max(SY + 1, static_cast<int32_t>((static_cast<int64_t>(Y) + 1) * SrcH / Height));
            const uint8_t* S = PixBitmapReadRow(*Bitmap, SY);
            uint8_t* D = PixBitmapRow(Out, Y);
            for (int32_t X = 0; X < Width; ++X) {
                int32_t SX = static_cast<int32_t>(static_cast<int64_t>(X) * SrcW / Width);
                if (FavorBlack) {
                    // A black pixel anywhere in the covered block wins (black is the darker entry).
                    const uint32_t Black = SrcPal[0].rgbRed + SrcPal[0].rgbGreen + SrcPal[0].rgbBlue <=
                                                   SrcPal[1].rgbRed + SrcPal[1].rgbGreen + SrcPal[1].rgbBlue
                                               ? 0u : 1u;
                    int32_t SX2 = std::max(SX + 1, static_cast<int32_t>((static_cast<int64_t>(X) + 1) * SrcW / Width));
                    uint32_t V = 1u - Black;
                    for (int32_t YY = SY; YY < std::min(SY2, SrcH) && V != Black; ++YY)
                        for (int32_t XX = SX; XX < std::min(SX2, SrcW); ++XX)
                            if (PixPixelIndex(PixBitmapReadRow(*Bitmap, YY), 1, XX) == Black) {
                                V = Black;
                                break;
                            }
                    PixSetPixelIndex(D, 1, X, V);
                } else if (Bits >= 8) {
                    std::memcpy(D + static_cast<size_t>(X) * Bytes, S + static_cast<size_t>(SX) * Bytes, Bytes);
                } else {
                    PixSetPixelIndex(D, Bits, X, PixPixelIndex(S, Bits, SX));
                }
            }
            if (Abort(Y)) return PIX_ERROR_USER_ABORT;
        }
    } else {
        const TTaps XT = (Flags & SIZE_BICUBIC) ? CubicTaps(SrcW, Width) : BoxTaps(SrcW, Width);
        const TTaps YT = (Flags & SIZE_BICUBIC) ? CubicTaps(SrcH, Height) : BoxTaps(SrcH, Height);
        // Horizontal pass per source row on demand, cached by row.
        std::vector<std::vector<float>> Rows(static_cast<size_t>(SrcH));
        std::vector<uint8_t> Bgra(static_cast<size_t>(SrcW) * 4);
        auto HRow = [&](int32_t SY) -> const std::vector<float>& {
            SY = std::clamp(SY, 0, SrcH - 1);
            auto& R = Rows[static_cast<size_t>(SY)];
            if (R.empty()) {
                PixRowToBGRA(*Bitmap, PixBitmapReadRow(*Bitmap, SY), SrcPal, Bgra.data());
                R.assign(static_cast<size_t>(Width) * 4, 0.f);
                for (int32_t X = 0; X < Width; ++X)
                    for (size_t K = 0; K < XT.Weights[X].size(); ++K) {
                        int32_t SX = std::clamp(XT.First[X] + static_cast<int32_t>(K), 0, SrcW - 1);
                        for (int C = 0; C < 4; ++C) R[X * 4 + C] += XT.Weights[X][K] * Bgra[SX * 4 + C];
                    }
            }
            return R;
        };
        std::vector<float> Acc(static_cast<size_t>(Width) * 4);
        std::vector<uint8_t> OutBgra(static_cast<size_t>(Width) * 4);
        int32_t Released = 0;
        for (int32_t Y = 0; Y < Height; ++Y) {
            std::fill(Acc.begin(), Acc.end(), 0.f);
            for (size_t K = 0; K < YT.Weights[Y].size(); ++K) {
                const auto& R = HRow(YT.First[Y] + static_cast<int32_t>(K));
                const float Wt = YT.Weights[Y][K];
                for (size_t I = 0; I < Acc.size(); ++I) Acc[I] += Wt * R[I];
            }
            for (size_t I = 0; I < Acc.size(); ++I)
                OutBgra[I] = static_cast<uint8_t>(std::clamp(std::lround(Acc[I]), 0L, 255L));
            PixRowFromBGRA(Out, OutBgra.data(), PixBitmapRow(Out, Y));
            // Rows above the next output row's first tap are no longer needed.
            int32_t Keep = Y + 1 < Height ? std::clamp(YT.First[Y + 1], 0, SrcH) : SrcH;
            for (; Released < Keep; ++Released) std::vector<float>().swap(Rows[static_cast<size_t>(Released)]);
            if (Abort(Y)) return PIX_ERROR_USER_ABORT;
        }
    }
    PixFreeStorageId(Bitmap->Data);
    PixFreeRegionId(Bitmap->Region);
    *Bitmap = Out;
    return PIX_SUCCESS;
}
