// Geometric transforms: flip, reverse, rotate, shear and turns of the view perspective.
#include "platform/pix/PixBands.h"
#include "platform/pix/PixProcess.h"
#include "platform/pix/PixProcessRows.h"
#include "platform/pix/PixStorage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

// The fill colour as the bytes of one stored pixel.
std::array<uint8_t, 4> FillPixel(const TBitmapHandleRecord& B, Pix_COLORREF Fill) {
    const uint8_t R = Fill & 0xFF, G = (Fill >> 8) & 0xFF, Bl = (Fill >> 16) & 0xFF;
    return B.Order == ORDER_RGB ? std::array<uint8_t, 4>{R, G, Bl, 255} : std::array<uint8_t, 4>{Bl, G, R, 255};
}

// Cosine and sine of hundredths of a degree, exact for the quarter turns.
void CosSin(int32_t Angle, double& C, double& S) {
    switch (((Angle % 36000) + 36000) % 36000) {
    case 0: C = 1; S = 0; return;
    case 9000: C = 0; S = 1; return;
    case 18000: C = -1; S = 0; return;
    case 27000: C = 0; S = -1; return;
    default: {
        const double A = Angle / 100.0 * std::numbers::pi / 180;
        C = std::cos(A);
        S = std::sin(A);
    }
    }
}

// Where a view perspective sends the stored x and y axes on screen.
struct TAxes {
    int32_t XX, XY, YX, YY;
    friend constexpr bool operator==(const TAxes&, const TAxes&) = default;
};
constexpr std::array<TAxes, 8> Perspectives{{
    {1, 0, 0, 1}, {-1, 0, 0, 1}, {-1, 0, 0, -1}, {1, 0, 0, -1},
    {0, 1, 1, 0}, {0, 1, -1, 0}, {0, -1, -1, 0}, {0, -1, 1, 0},
}};

}  // namespace

int32_t Pix_FlipBitmap(TBitmapHandleRecord* Bitmap) {
    int32_t Code = PixCheckBitmap(Bitmap);
    if (Code != PIX_SUCCESS) return Code;
    std::vector<uint8_t> Temp(static_cast<size_t>(Bitmap->BytesPerLine));
    for (int32_t Y = 0, Z = Bitmap->Height - 1; Y < Z; ++Y, --Z) {
        uint8_t* A = PixBitmapRow(*Bitmap, Y);
        uint8_t* B = PixBitmapRow(*Bitmap, Z);
        std::memcpy(Temp.data(), A, Temp.size());
        std::memcpy(A, B, Temp.size());
        std::memcpy(B, Temp.data(), Temp.size());
    }
    return PIX_SUCCESS;
}

int32_t Pix_ReverseBitmap(TBitmapHandleRecord* Bitmap) {
    int32_t Code = PixCheckBitmap(Bitmap);
    if (Code != PIX_SUCCESS) return Code;
    const TBitmapHandleRecord& B = *Bitmap;
    const int32_t Bits = B.BitsPerPixel, Step = Bits / 8, W = B.Width;
    PixRunBands(B.Height, PIX_BAND_ROWS, [&](int32_t First, int32_t Last) {
        std::vector<uint8_t> Temp(static_cast<size_t>(B.BytesPerLine));
        for (int32_t Y = First; Y < Last; ++Y) {
            uint8_t* R = PixBitmapRow(B, Y);
            std::memcpy(Temp.data(), R, Temp.size());
            for (int32_t X = 0; X < W; ++X) {
                if (Bits >= 8)
                    std::memcpy(R + static_cast<size_t>(X) * Step, Temp.data() + static_cast<size_t>(W - 1 - X) * Step, Step);
                else
                    PixSetPixelIndex(R, Bits, X, PixPixelIndex(Temp.data(), Bits, W - 1 - X));
            }
        }
    });
    return PIX_SUCCESS;
}

int32_t Pix_RotateBitmapViewPerspective(TBitmapHandleRecord* Bitmap, int32_t Angle) {
    int32_t Code = PixCheckBitmap(Bitmap);
    if (Code != PIX_SUCCESS) return Code;
    if (Angle % 90 != 0) return PIX_ERROR_INV_PARAMETER;
    const int32_t View = Bitmap->ViewPerspective >= TOP_LEFT && Bitmap->ViewPerspective <= LEFT_BOTTOM
                             ? Bitmap->ViewPerspective : TOP_LEFT;
    TAxes A = Perspectives[View - 1];
    // A quarter turn clockwise on screen (y down) sends (x, y) to (-y, x).
    for (int32_t Turn = ((Angle / 90) % 4 + 4) % 4; Turn > 0; --Turn) A = {-A.XY, A.XX, -A.YY, A.YX};
    Bitmap->ViewPerspective =
        static_cast<int32_t>(std::find(Perspectives.begin(), Perspectives.end(), A) - Perspectives.begin()) + 1;
    return PIX_SUCCESS;
}

int32_t Pix_RotateBitmap(TBitmapHandleRecord* Bitmap, int32_t Angle, uint32_t Flags, Pix_COLORREF Fill) {
    if (Flags & ~(ROTATE_RESIZE | ROTATE_RESAMPLE)) return PIX_ERROR_INV_PARAMETER;
    int32_t Code = PixMakeTrueColor(Bitmap);
    if (Code != PIX_SUCCESS) return Code;
    const TBitmapHandleRecord& Src = *Bitmap;
    double C, S;
    CosSin(Angle, C, S);
    const int32_t W = Src.Width, H = Src.Height;
    int32_t NW = W, NH = H;
    if (Flags & ROTATE_RESIZE) {
        NW = static_cast<int32_t>(std::ceil(std::fabs(W * C) + std::fabs(H * S) - 1e-6));
        NH = static_cast<int32_t>(std::ceil(std::fabs(W * S) + std::fabs(H * C) - 1e-6));
    }
    TBitmapHandleRecord Out;
    if ((Code = PixAllocateLike(Src, NW, NH, Out)) != PIX_SUCCESS) return Code;
    const auto FillBytes = FillPixel(Src, Fill);
    const int32_t Step = PixPixelBytes(Src);
    const bool Resample = (Flags & ROTATE_RESAMPLE) != 0;
    const double CX = W / 2.0, CY = H / 2.0, NCX = NW / 2.0, NCY = NH / 2.0;
    PixRunBands(NH, PIX_BAND_ROWS, [&](int32_t First, int32_t Last) {
        for (int32_t Y = First; Y < Last; ++Y) {
            // Source position (in pixel-centre coordinates) of the row's first pixel, then steps.
            const double DX = 0.5 - NCX, DY = Y + 0.5 - NCY;
            double SX = DX * C + DY * S + CX - 0.5, SY = -DX * S + DY * C + CY - 0.5;
            uint8_t* D = PixBitmapRow(Out, Y);
            for (int32_t X = 0; X < NW; ++X, SX += C, SY -= S, D += Step) {
                if (SX < -0.5 || SY < -0.5 || SX > W - 0.5 || SY > H - 0.5) {
                    std::memcpy(D, FillBytes.data(), Step);
                } else if (!Resample) {
                    const int32_t IX = std::min(W - 1, static_cast<int32_t>(SX + 0.5));
                    const int32_t IY = std::min(H - 1, static_cast<int32_t>(SY + 0.5));
                    std::memcpy(D, PixBitmapRow(Src, IY) + static_cast<size_t>(IX) * Step, Step);
                } else {
                    const double FX = std::floor(SX), FY = std::floor(SY), AX = SX - FX, AY = SY - FY;
                    const int32_t X0 = std::clamp(static_cast<int32_t>(FX), 0, W - 1), X1 = std::min(X0 + 1, W - 1);
                    const int32_t Y0 = std::clamp(static_cast<int32_t>(FY), 0, H - 1), Y1 = std::min(Y0 + 1, H - 1);
                    const uint8_t* R0 = PixBitmapRow(Src, Y0);
                    const uint8_t* R1 = PixBitmapRow(Src, Y1);
                    for (int32_t K = 0; K < Step; ++K) {
                        const double Top = R0[X0 * Step + K] + (R0[X1 * Step + K] - R0[X0 * Step + K]) * AX;
                        const double Bottom = R1[X0 * Step + K] + (R1[X1 * Step + K] - R1[X0 * Step + K]) * AX;
                        D[K] = static_cast<uint8_t>(Top + (Bottom - Top) * AY + 0.5);
                    }
                }
            }
        }
    });
    PixTakePixels(Bitmap, Out);
    return PIX_SUCCESS;
}

int32_t Pix_ShearBitmap(TBitmapHandleRecord* Bitmap, int32_t Angle, int32_t Horizontal, Pix_COLORREF Fill) {
    if (Angle < -PIX_MAX_SHEAR_ANGLE || Angle > PIX_MAX_SHEAR_ANGLE) return PIX_ERROR_INV_PARAMETER;
    int32_t Code = PixMakeTrueColor(Bitmap);
    if (Code != PIX_SUCCESS) return Code;
    const TBitmapHandleRecord& Src = *Bitmap;
    const double Slope = std::tan(Angle / 100.0 * std::numbers::pi / 180);
    const int32_t W = Src.Width, H = Src.Height, Step = PixPixelBytes(Src);
    // Each row (or column) moves along by Slope per row (column), the first one not at all for a
    // positive angle, the last one not at all for a negative one.
    const int32_t Lines = Horizontal ? H : W, Along = Horizontal ? W : H;
    const int32_t Grow = static_cast<int32_t>(std::ceil(std::fabs(Slope) * (Lines - 1) - 1e-9));
    auto Shift = [&](int32_t Line) {
        return static_cast<int32_t>(std::lround(Slope >= 0 ? Slope * Line : -Slope * (Lines - 1 - Line)));
    };
    TBitmapHandleRecord Out;
    if ((Code = PixAllocateLike(Src, Horizontal ? W + Grow : W, Horizontal ? H : H + Grow, Out)) != PIX_SUCCESS)
        return Code;
    const auto FillBytes = FillPixel(Src, Fill);
    for (int32_t Y = 0; Y < Out.Height; ++Y) {
        uint8_t* D = PixBitmapRow(Out, Y);
        for (int32_t X = 0; X < Out.Width; ++X) std::memcpy(D + static_cast<size_t>(X) * Step, FillBytes.data(), Step);
    }
    for (int32_t L = 0; L < Lines; ++L) {
        const int32_t Offset = Shift(L);
        for (int32_t P = 0; P < Along; ++P) {
            const int32_t SX = Horizontal ? P : L, SY = Horizontal ? L : P;
            const int32_t DX = Horizontal ? P + Offset : L, DY = Horizontal ? L : P + Offset;
            std::memcpy(PixBitmapRow(Out, DY) + static_cast<size_t>(DX) * Step,
                        PixBitmapRow(Src, SY) + static_cast<size_t>(SX) * Step, Step);
        }
    }
    PixTakePixels(Bitmap, Out);
    return PIX_SUCCESS;
}
