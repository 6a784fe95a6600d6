#include "platform/pix/PixResize.h"

#include "platform/pix/PixBands.h"
#include "platform/pix/PixProcessRows.h"
#include "platform/pix/PixRegion.h"
#include "platform/pix/PixStatus.h"
#include "platform/pix/PixStorage.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace PixResizeImpl {

// The source taps and weights of every output pixel along one axis, laid out flat: output I
// reads the source pixels First[I], First[I] + 1, ... with the weights Weights[Start[I]] up to
// (not including) Weights[Start[I + 1]].
struct TTaps {
    std::vector<int32_t> First;
    std::vector<int32_t> Start{0};
    std::vector<float> Weights;
    void Add(int32_t F, const std::vector<float>& W) {
        First.push_back(F);
        Weights.insert(Weights.end(), W.begin(), W.end());
        Start.push_back(static_cast<int32_t>(Weights.size()));
    }
};

TTaps BoxTaps(int32_t Src, int32_t Dst) {
    TTaps T;
    const double Scale = static_cast<double>(Src) / Dst;
    std::vector<float> W;
    for (int32_t I = 0; I < Dst; ++I) {
        double A = I * Scale, B = (I + 1) * Scale;
        int32_t F = static_cast<int32_t>(std::floor(A));
        int32_t L = std::min(Src, static_cast<int32_t>(std::ceil(B)));
        if (L <= F) L = F + 1;
        W.clear();
        for (int32_t K = F; K < L; ++K) {
            double Lo = std::max(A, static_cast<double>(K)), Hi = std::min(B, static_cast<double>(K + 1));
            W.push_back(static_cast<float>(std::max(0.0, Hi - Lo) / (B - A)));
        }
        T.Add(F, W);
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
    std::vector<float> W;
    for (int32_t I = 0; I < Dst; ++I) {
        double Center = (I + 0.5) * Scale - 0.5;
        int32_t F = static_cast<int32_t>(std::floor(Center - Support + 1));
        int32_t L = static_cast<int32_t>(std::floor(Center + Support));
        W.clear();
        double Sum = 0;
        for (int32_t K = F; K <= L; ++K) {
            double V = Cubic((K - Center) / (Scale > 1 ? Scale : 1));
            W.push_back(static_cast<float>(V));
            Sum += V;
        }
        for (auto& V : W) V = static_cast<float>(V / Sum);
        T.Add(F, W);
    }
    return T;
}

// Reports the progress of the band First .. Last - 1 at row Y; false when the work is to stop.
bool BandGoesOn(int32_t Y, int32_t First, int32_t Last) {
    return PixReportStatus(static_cast<int32_t>((int64_t(Y - First) + 1) * 100 / (Last - First))) == PIX_SUCCESS;
}

// Fills Out (allocated, Width x Height) from Src through the taps: each source row is first
// resampled across (in floats, B, G, R, A), then the output rows down. The output rows run in
// bands on several threads, each band resampling across only the source rows it reads. The
// calling thread's band reports the progress; an abort there stops every band.
int32_t Resample(const TBitmapHandleRecord& Src, TBitmapHandleRecord& Out, const TTaps& XT, const TTaps& YT) {
    const int32_t SrcW = Src.Width, SrcH = Src.Height, Width = Out.Width, Height = Out.Height;
    const TRGBQuad* SrcPal = PixBitmapPalette(Src);
    const size_t RowFloats = static_cast<size_t>(Width) * 4;
    std::atomic<bool> Aborted{false};
    PixRunBands(Height, PIX_BAND_ROWS, [&](int32_t First, int32_t Last) {
        const bool Reports = First == 0;
        std::vector<std::vector<float>> Rows(static_cast<size_t>(SrcH));
        std::vector<uint8_t> Bgra(static_cast<size_t>(SrcW) * 4);
        auto Across = [&](int32_t SY) -> const float* {
            SY = std::clamp(SY, 0, SrcH - 1);
            auto& R = Rows[static_cast<size_t>(SY)];
            if (R.empty()) {
                PixRowToBGRA(Src, PixBitmapReadRow(Src, SY), SrcPal, Bgra.data());
                R.assign(RowFloats, 0.f);
                float* D = R.data();
                for (int32_t X = 0; X < Width; ++X, D += 4) {
                    float B = 0, G = 0, Rd = 0, A = 0;
                    for (int32_t K = XT.Start[X]; K < XT.Start[X + 1]; ++K) {
                        const int32_t SX = std::clamp(XT.First[X] + (K - XT.Start[X]), 0, SrcW - 1);
                        const uint8_t* P = Bgra.data() + static_cast<size_t>(SX) * 4;
                        const float Wt = XT.Weights[K];
                        B += Wt * P[0];
                        G += Wt * P[1];
                        Rd += Wt * P[2];
                        A += Wt * P[3];
                    }
                    D[0] = B, D[1] = G, D[2] = Rd, D[3] = A;
                }
            }
            return R.data();
        };
        std::vector<float> Acc(RowFloats);
        std::vector<uint8_t> OutBgra(RowFloats);
        int32_t Released = 0;
        for (int32_t Y = First; Y < Last && !Aborted; ++Y) {
            std::fill(Acc.begin(), Acc.end(), 0.f);
            for (int32_t K = YT.Start[Y]; K < YT.Start[Y + 1]; ++K) {
                const float* R = Across(YT.First[Y] + (K - YT.Start[Y]));
                const float Wt = YT.Weights[K];
                for (size_t I = 0; I < RowFloats; ++I) Acc[I] += Wt * R[I];
            }
            for (size_t I = 0; I < RowFloats; ++I)
                OutBgra[I] = static_cast<uint8_t>(std::clamp(Acc[I] + 0.5f, 0.f, 255.f));
            PixRowFromBGRA(Out, OutBgra.data(), PixBitmapRow(Out, Y));
            // Rows above the next output row's first tap are no longer needed.
            const int32_t Keep = Y + 1 < Last ? std::clamp(YT.First[Y + 1], 0, SrcH) : SrcH;
            for (; Released < Keep; ++Released) std::vector<float>().swap(Rows[static_cast<size_t>(Released)]);
            if (Reports && !BandGoesOn(Y, First, Last)) Aborted = true;
        }
    });
    return Aborted ? PIX_ERROR_USER_ABORT : PIX_SUCCESS;
}

// Box resampling by whole factors that are powers of two (halving above all) has each output
// pixel the mean of an FX x FY block, and the taps' weights 1 / FX and 1 / FY are exact in
// floats: Resample would give each channel's sum over the block divided by FX * FY, rounded
// half up. AverageBlocks gives that, bit for bit, summing in integers without the float rows.
bool PowerOfTwoBlocks(int32_t SrcW, int32_t SrcH, int32_t Width, int32_t Height, int32_t& FX, int32_t& FY) {
    if (SrcW % Width != 0 || SrcH % Height != 0) return false;
    FX = SrcW / Width;
    FY = SrcH / Height;
    // The sums stay exact in a float's 24 bits while 255 * FX * FY does.
    return std::has_single_bit(static_cast<uint32_t>(FX)) && std::has_single_bit(static_cast<uint32_t>(FY)) &&
           static_cast<int64_t>(FX) * FY <= 1 << 16;
}

int32_t AverageBlocks(const TBitmapHandleRecord& Src, TBitmapHandleRecord& Out, int32_t FX, int32_t FY) {
    const int32_t SrcW = Src.Width, Width = Out.Width, Height = Out.Height;
    const TRGBQuad* SrcPal = PixBitmapPalette(Src);
    const size_t RowBytes = static_cast<size_t>(Width) * 4;
    const int Shift = std::countr_zero(static_cast<uint32_t>(FX * FY));  // FX * FY is a power of two
    const uint32_t Half = (1u << Shift) >> 1;
    std::atomic<bool> Aborted{false};
    PixRunBands(Height, PIX_BAND_ROWS, [&](int32_t First, int32_t Last) {
        const bool Reports = First == 0;
        std::vector<uint8_t> Bgra(static_cast<size_t>(SrcW) * 4);
        std::vector<uint32_t> Sum(RowBytes);
        std::vector<uint8_t> OutBgra(RowBytes);
        for (int32_t Y = First; Y < Last && !Aborted; ++Y) {
            std::fill(Sum.begin(), Sum.end(), 0u);
            for (int32_t K = 0; K < FY; ++K) {
                PixRowToBGRA(Src, PixBitmapReadRow(Src, Y * FY + K), SrcPal, Bgra.data());
                const uint8_t* P = Bgra.data();
                for (size_t I = 0; I < RowBytes; I += 4)
                    for (int32_t J = 0; J < FX; ++J, P += 4) {
                        Sum[I] += P[0];
                        Sum[I + 1] += P[1];
                        Sum[I + 2] += P[2];
                        Sum[I + 3] += P[3];
                    }
            }
            for (size_t I = 0; I < RowBytes; ++I) OutBgra[I] = static_cast<uint8_t>((Sum[I] + Half) >> Shift);
            PixRowFromBGRA(Out, OutBgra.data(), PixBitmapRow(Out, Y));
            if (Reports && !BandGoesOn(Y, First, Last)) Aborted = true;
        }
    });
    return Aborted ? PIX_ERROR_USER_ABORT : PIX_SUCCESS;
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
    TBitmapHandleRecord Out =
        PixUnallocatedLike(*Bitmap, Width, Height, Filtered && Bitmap->BitsPerPixel <= 16 ? 24 : Bitmap->BitsPerPixel);
    Out.nColors = Out.BitsPerPixel <= 8 ? 1 << Out.BitsPerPixel : 0;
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
        int32_t FX = 0, FY = 0;
        if (!(Flags & SIZE_BICUBIC) && PowerOfTwoBlocks(SrcW, SrcH, Width, Height, FX, FY))
            Code = AverageBlocks(*Bitmap, Out, FX, FY);
        else {
            const TTaps XT = (Flags & SIZE_BICUBIC) ? CubicTaps(SrcW, Width) : BoxTaps(SrcW, Width);
            const TTaps YT = (Flags & SIZE_BICUBIC) ? CubicTaps(SrcH, Height) : BoxTaps(SrcH, Height);
            Code = Resample(*Bitmap, Out, XT, YT);
        }
        if (Code != PIX_SUCCESS) {
            Pix_FreeBitmap(&Out);
            return PIX_ERROR_USER_ABORT;
        }
    }
    if (Pix_BitmapHasRgn(Bitmap)) {
        // The region is scaled with the pixels: a pixel of the result belongs to it when its
        // centre lies in the scaled region.
        RGNXFORM Scale;
        Scale.nXScalarNum = Width;
        Scale.nXScalarDen = SrcW;
        Scale.nYScalarNum = Height;
        Scale.nYScalarDen = SrcH;
        HRGN Scaled = 0;
        if (Pix_GetBitmapRgnHandle(Bitmap, &Scale, &Scaled) == PIX_SUCCESS) {
            const TGdiObjectOwner ScaledOwner(Scaled);
            const RGNXFORM Same;
            Pix_SetBitmapRgnHandle(&Out, &Same, Scaled, PIX_RGN_SET);
        }
    }
    PixFreeStorageId(Bitmap->Data);
    PixFreeRegionId(Bitmap->Region);
    *Bitmap = Out;
    return PIX_SUCCESS;
}
