// Convolution filters: 3 x 3 kernels (sharpen, emboss, the spatial filters) and the box average.
#include "platform/pix/PixProcess.h"
#include "platform/pix/PixProcessRows.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// out = clamp(sum(Weight * pixel) / Divisor + Bias), row-major taps from the top-left.
struct TKernel3 {
    std::array<int32_t, 9> Weight{};
    float Divisor = 1;
    float Bias = 0;
};

void KernelRow(const uint8_t* const* Rows, uint8_t* Out, int32_t Width, int32_t Step, const void* Args) {
    const TKernel3& K = *static_cast<const TKernel3*>(Args);
    const int32_t N = Width * Step;
    const float Scale = 1.0f / K.Divisor, Bias = K.Bias + 0.5f;
    const int32_t W0 = K.Weight[0], W1 = K.Weight[1], W2 = K.Weight[2], W3 = K.Weight[3], W4 = K.Weight[4],
                  W5 = K.Weight[5], W6 = K.Weight[6], W7 = K.Weight[7], W8 = K.Weight[8];
    const uint8_t* A = Rows[0] + Step;
    const uint8_t* B = Rows[1] + Step;
    const uint8_t* C = Rows[2] + Step;
    for (int32_t I = 0; I < N; ++I) {
        const int32_t Sum = W0 * A[I - Step] + W1 * A[I] + W2 * A[I + Step] + W3 * B[I - Step] + W4 * B[I] +
                            W5 * B[I + Step] + W6 * C[I - Step] + W7 * C[I] + W8 * C[I + Step];
        Out[I] = static_cast<uint8_t>(std::clamp(static_cast<float>(Sum) * Scale + Bias, 0.0f, 255.0f));
    }
}

int32_t ApplyKernel(TBitmapHandleRecord* Bitmap, const TKernel3& Kernel) {
    return PixFilterRows(Bitmap, 1, 1, 1, &KernelRow, &Kernel);
}

// The eight neighbours clockwise from the top-left, as kernel tap indexes.
constexpr std::array<int32_t, 8> Ring{0, 1, 2, 5, 8, 7, 6, 3};

// The compass gradient pointing north, turned by Turns eighths clockwise.
TKernel3 Compass(int32_t Turns) {
    const std::array<int32_t, 8> North{1, 1, 1, 1, -1, -1, -1, 1};
    TKernel3 K;
    for (int32_t I = 0; I < 8; ++I) K.Weight[Ring[(I + Turns) % 8]] = North[I];
    K.Weight[4] = -2;
    return K;
}

bool SpatialKernel(int32_t Filter, TKernel3& K) {
    if (Filter >= FLT_GRADIENT_N && Filter <= FLT_GRADIENT_NW) {
        K = Compass(Filter - FLT_GRADIENT_N);
        return true;
    }
    switch (Filter) {
    case FLT_LAPLACE_1: K.Weight = {0, -1, 0, -1, 4, -1, 0, -1, 0}; return true;
    case FLT_LAPLACE_2: K.Weight = {-1, -1, -1, -1, 8, -1, -1, -1, -1}; return true;
    case FLT_LAPLACE_3: K.Weight = {1, -2, 1, -2, 4, -2, 1, -2, 1}; return true;
    case FLT_SOBEL_H: K.Weight = {-1, -2, -1, 0, 0, 0, 1, 2, 1}; return true;
    case FLT_SOBEL_V: K.Weight = {-1, 0, 1, -2, 0, 2, -1, 0, 1}; return true;
    case FLT_PREWITT_H: K.Weight = {-1, -1, -1, 0, 0, 0, 1, 1, 1}; return true;
    case FLT_PREWITT_V: K.Weight = {-1, 0, 1, -1, 0, 1, -1, 0, 1}; return true;
    case FLT_SHIFTDIFF_DIAG: K.Weight = {-1, 0, 0, 0, 1, 0, 0, 0, 0}; return true;
    case FLT_SHIFTDIFF_HORZ: K.Weight = {0, 0, 0, -1, 1, 0, 0, 0, 0}; return true;
    case FLT_SHIFTDIFF_VERT: K.Weight = {0, -1, 0, 0, 1, 0, 0, 0, 0}; return true;
    case FLT_LINESEG_HORZ: K.Weight = {-1, -1, -1, 2, 2, 2, -1, -1, -1}; return true;
    case FLT_LINESEG_VERT: K.Weight = {-1, 2, -1, -1, 2, -1, -1, 2, -1}; return true;
    case FLT_LINESEG_LTOR: K.Weight = {2, -1, -1, -1, 2, -1, -1, -1, 2}; return true;
    case FLT_LINESEG_RTOL: K.Weight = {-1, -1, 2, -1, 2, -1, 2, -1, -1}; return true;
    default: return false;
    }
}

struct TBox {
    int32_t Dim;
};

// Box mean of Dim x Dim pixels: column sums, then a sliding sum along the row.
void BoxRow(const uint8_t* const* Rows, uint8_t* Out, int32_t Width, int32_t Step, const void* Args) {
    const int32_t Dim = static_cast<const TBox*>(Args)->Dim, Lo = (Dim - 1) / 2, Pad = Dim / 2;
    const int32_t N = (Width + 2 * Pad) * Step;
    std::vector<uint32_t> Column(static_cast<size_t>(N), 0);
    for (int32_t K = 0; K < Dim; ++K)
        for (int32_t I = 0; I < N; ++I) Column[I] += Rows[K][I];
    const float Scale = 1.0f / static_cast<float>(Dim * Dim);
    for (int32_t C = 0; C < Step; ++C) {
        uint32_t Sum = 0;
        const int32_t Start = Pad - Lo;
        for (int32_t J = 0; J < Dim; ++J) Sum += Column[(Start + J) * Step + C];
        for (int32_t X = 0; X < Width; ++X) {
            Out[X * Step + C] = static_cast<uint8_t>(static_cast<float>(Sum) * Scale + 0.5f);
            if (X + 1 < Width) Sum += Column[(Start + X + Dim) * Step + C] - Column[(Start + X) * Step + C];
        }
    }
}

}  // namespace

int32_t Pix_SharpenBitmap(TBitmapHandleRecord* Bitmap, int32_t Sharpness) {
    if (Sharpness < -PIX_MAX_CHANGE || Sharpness > PIX_MAX_CHANGE) return PIX_ERROR_INV_PARAMETER;
    // Positive: p + S/100 (p - mean); negative: p moves toward the 3 x 3 mean, all of the way at -1000.
    TKernel3 K;
    K.Weight.fill(-Sharpness);
    K.Weight[4] = (Sharpness >= 0 ? 900 : 9000) + 8 * Sharpness;
    K.Divisor = Sharpness >= 0 ? 900.0f : 9000.0f;
    return ApplyKernel(Bitmap, K);
}

int32_t Pix_EmbossBitmap(TBitmapHandleRecord* Bitmap, int32_t Direction, int32_t Depth) {
    if (Direction < EMBOSS_N || Direction > EMBOSS_NW || Depth < 0 || Depth > PIX_MAX_EMBOSS_DEPTH)
        return PIX_ERROR_INV_PARAMETER;
    // Light from Direction: the neighbour on that side minus the one opposite, around mid grey.
    // Ring starts at the top-left, so north is one step along it.
    TKernel3 K;
    K.Weight[Ring[(Direction + 1) % 8]] = Depth;
    K.Weight[Ring[(Direction + 5) % 8]] = -Depth;
    K.Divisor = 100;
    K.Bias = 128;
    return ApplyKernel(Bitmap, K);
}

int32_t Pix_SpatialFilterBitmap(TBitmapHandleRecord* Bitmap, int32_t Filter) {
    TKernel3 K;
    if (!SpatialKernel(Filter, K)) return PIX_ERROR_INV_PARAMETER;
    return ApplyKernel(Bitmap, K);
}

int32_t Pix_AverageFilterBitmap(TBitmapHandleRecord* Bitmap, int32_t Dim) {
    if (Dim < 2 || Dim > PIX_MAX_FILTER_DIM) return PIX_ERROR_INV_PARAMETER;
    const TBox Box{Dim};
    return PixFilterRows(Bitmap, (Dim - 1) / 2, Dim / 2, Dim / 2, &BoxRow, &Box);
}
