// Filters that pick rather than weigh: median, oilify (the most common brightness) and mosaic.
#include "platform/pix/PixBands.h"
#include "platform/pix/PixProcess.h"
#include "platform/pix/PixProcessRows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Sixteen bytes handled at once by the same code that handles one.
using TBytes16 = uint8_t __attribute__((vector_size(16)));

// Copying through memcpy lets T be read from any address; a direct TBytes16 access would need
// 16-byte alignment.
template <typename T>
T Load(const uint8_t* P) {
    T V;
    std::memcpy(&V, P, sizeof V);
    return V;
}
template <typename T>
void Store(uint8_t* P, T V) {
    std::memcpy(P, &V, sizeof V);
}
// On a TBytes16 the comparison and the choice work byte by byte, so the sixteen lanes never mix.
template <typename T>
T Min(T A, T B) {
    return A < B ? A : B;
}
template <typename T>
T Max(T A, T B) {
    return A < B ? B : A;
}
// For 5, 9 and 7 the inner results are 5 and min(9, 7) = 7, and the larger, 7, is the median.
template <typename T>
T Median3(T A, T B, T C) {
    return Max(Min(A, B), Min(Max(A, B), C));
}

// Fn(Unit, I) for I = 0 … Count − 1: sixteen bytes at a time (Unit a TBytes16), the rest one by one.
template <typename F>
void Bytewise(size_t Count, F Fn) {
    // Unit carries only a type; its value is not meant to be used. A Count of 40 gives blocks at 0
    // and 16, then single bytes 32 to 39, so no block reaches past Count.
    size_t I = 0;
    for (; I + sizeof(TBytes16) <= Count; I += sizeof(TBytes16)) Fn(TBytes16{}, I);
    for (; I < Count; ++I) Fn(uint8_t{}, I);
}

// Median of the 3 x 3 neighbourhood on every byte of the row: each column of three is sorted once
// (Low, Middle, High), and the median is the median of the largest Low, the median Middle and the
// smallest High of the three columns around the byte.
void Median3Row(const uint8_t* const* Rows, uint8_t* Out, int32_t Width, int32_t Step, const void*) {
    const size_t S = static_cast<size_t>(Step), Padded = (static_cast<size_t>(Width) + 2) * S;
    thread_local std::vector<uint8_t> Sorted;
    // The buffer is kept per thread and only grows, which saves an allocation per row. Old
    // contents do no harm, as the first pass fills all three planes before the second reads them.
    if (Sorted.size() < 3 * Padded) Sorted.resize(3 * Padded);
    uint8_t* const Low = Sorted.data();
    uint8_t* const Middle = Low + Padded;
    uint8_t* const High = Middle + Padded;
    Bytewise(Padded, [&](auto Unit, size_t I) {
        using T = decltype(Unit);
        const T A = Load<T>(Rows[0] + I), B = Load<T>(Rows[1] + I), C = Load<T>(Rows[2] + I);
        // Two comparisons order A and B, and C is then slotted in: 9, 2, 5 gives L 2 and H 9, then
        // stores 2, 5 and 9.
        const T L = Min(A, B), H = Max(A, B);
        Store(Low + I, Min(L, C));
        Store(Middle + I, Max(L, Min(H, C)));
        Store(High + I, Max(H, C));
    });
    Bytewise(static_cast<size_t>(Width) * S, [&](auto Unit, size_t I) {
        using T = decltype(Unit);
        // The planes start one padding pixel early, so I, I + S and I + 2 * S are the columns left
        // of, at and right of output byte I. Columns 1-2-3, 4-5-6 and 7-8-9 give L 7, M 5 and H 3,
        // whose median is 5.
        const T L = Max(Max(Load<T>(Low + I), Load<T>(Low + I + S)), Load<T>(Low + I + 2 * S));
        const T M = Median3(Load<T>(Middle + I), Load<T>(Middle + I + S), Load<T>(Middle + I + 2 * S));
        const T H = Min(Min(Load<T>(High + I), Load<T>(High + I + S)), Load<T>(High + I + 2 * S));
        Store(Out + I, Median3(L, M, H));
    });
}

// Reaches the row functions as an untyped pointer that they cast back, so the type passed and the
// type read must agree.
struct TDim {
    int32_t Dim;
};

// Median of Dim x Dim pixels: a histogram per channel slides along the row.
void MedianRow(const uint8_t* const* Rows, uint8_t* Out, int32_t Width, int32_t Step, const void* Args) {
    // Start is 0 for an odd Dim and 1 for an even one, because the padding of Dim / 2 is then one
    // pixel more than the window's reach to the left.
    const int32_t Dim = static_cast<const TDim*>(Args)->Dim, Start = Dim / 2 - (Dim - 1) / 2;
    // The rank wanted, counted from 1: 13 of 25 for Dim 5, and 8 of 16 for Dim 4, the lower of the
    // two middle values.
    const int32_t Half = (Dim * Dim + 1) / 2;
    // A bin can reach Dim * Dim, so 16 bits are enough up to a Dim of 255.
    std::vector<std::array<uint16_t, 256>> Hist(static_cast<size_t>(Step));
    for (auto& H : Hist) H.fill(0);
    auto Column = [&](int32_t PX, int32_t Delta) {
        for (int32_t K = 0; K < Dim; ++K)
            for (int32_t C = 0; C < Step; ++C) Hist[C][Rows[K][PX * Step + C]] += Delta;
    };
    for (int32_t J = 0; J < Dim; ++J) Column(Start + J, 1);
    for (int32_t X = 0; X < Width; ++X) {
        for (int32_t C = 0; C < Step; ++C) {
            // The search needs no upper bound on V: each histogram always totals Dim * Dim, which
            // is at least Half.
            int32_t Count = 0, V = 0;
            while ((Count += Hist[C][V]) < Half) ++V;
            Out[X * Step + C] = static_cast<uint8_t>(V);
        }
        // After the last pixel there is no further column to add; reading one would run past the
        // padded row.
        if (X + 1 < Width) {
            Column(Start + X, -1);
            Column(Start + X + Dim, 1);
        }
    }
}

// Each pixel takes the mean colour of the most common brightness (in 32 bins) around it.
void OilifyRow(const uint8_t* const* Rows, uint8_t* Out, int32_t Width, int32_t Step, const void* Args) {
    const int32_t Dim = static_cast<const TDim*>(Args)->Dim, Start = Dim / 2 - (Dim - 1) / 2;
    std::array<int32_t, 32> Count;
    std::array<std::array<int32_t, 3>, 32> Sum;
    for (int32_t X = 0; X < Width; ++X) {
        Count.fill(0);
        for (auto& S : Sum) S.fill(0);
        for (int32_t K = 0; K < Dim; ++K)
            for (int32_t J = 0; J < Dim; ++J) {
                const uint8_t* P = Rows[K] + (Start + X + J) * Step;
                // Brightness is at most 65280 before the shift, so the highest bin is 65280 >> 11
                // = 31, the last one.
                const int32_t Bin = (P[0] * 29 + P[1] * 150 + P[2] * 77) >> 11;
                ++Count[Bin];
                for (int32_t C = 0; C < 3; ++C) Sum[Bin][C] += P[C];
            }
        // On a tie the first, darkest bin wins. The window is never empty, so Count[Best] is at
        // least 1 and can be divided by.
        const int32_t Best = static_cast<int32_t>(std::max_element(Count.begin(), Count.end()) - Count.begin());
        for (int32_t C = 0; C < 3; ++C)
            Out[X * Step + C] = static_cast<uint8_t>((Sum[Best][C] + Count[Best] / 2) / Count[Best]);
    }
}

}  // namespace

int32_t Pix_MedianFilterBitmap(TBitmapHandleRecord* Bitmap, int32_t Dim) {
    if (Dim < 2 || Dim > PIX_MAX_FILTER_DIM) return PIX_ERROR_INV_PARAMETER;
    // Gives the same fifth of nine values as MedianRow would, without keeping histograms.
    if (Dim == 3) return PixFilterRows(Bitmap, 1, 1, 1, &Median3Row, nullptr);
    const TDim Args{Dim};
    // An even window cannot be centred: Dim 4 reaches one pixel to one side and two to the other.
    return PixFilterRows(Bitmap, (Dim - 1) / 2, Dim / 2, Dim / 2, &MedianRow, &Args);
}

int32_t Pix_OilifyBitmap(TBitmapHandleRecord* Bitmap, int32_t Dim) {
    if (Dim < 2 || Dim > PIX_MAX_FILTER_DIM) return PIX_ERROR_INV_PARAMETER;
    const TDim Args{Dim};
    return PixFilterRows(Bitmap, (Dim - 1) / 2, Dim / 2, Dim / 2, &OilifyRow, &Args);
}

int32_t Pix_MosaicBitmap(TBitmapHandleRecord* Bitmap, int32_t Dim) {
    if (Dim < 1 || Dim > PIX_MAX_MOSAIC_DIM) return PIX_ERROR_INV_PARAMETER;
    int32_t Code = PixMakeTrueColor(Bitmap);
    if (Code != PIX_SUCCESS) return Code;
    const TBitmapHandleRecord& B = *Bitmap;
    // Rounds up so that a partial last block row counts: a Height of 100 with Dim 16 gives 7, the
    // last one 4 rows high.
    const int32_t Step = PixPixelBytes(B), Blocks = (B.Height + Dim - 1) / Dim;
    // Bands are counted in block rows, so no block is split between threads and each can be
    // averaged in place.
    PixRunBands(Blocks, 4, [&](int32_t First, int32_t Last) {
        std::vector<uint64_t> Sum(static_cast<size_t>(Step));
        for (int32_t BY = First; BY < Last; ++BY) {
            const int32_t Y0 = BY * Dim, Y1 = std::min(B.Height, Y0 + Dim);
            for (int32_t X0 = 0; X0 < B.Width; X0 += Dim) {
                const int32_t X1 = std::min(B.Width, X0 + Dim);
                std::fill(Sum.begin(), Sum.end(), 0);
                for (int32_t Y = Y0; Y < Y1; ++Y) {
                    const uint8_t* R = PixBitmapRow(B, Y);
                    for (int32_t I = X0 * Step; I < X1 * Step; ++I) Sum[I % Step] += R[I];
                }
                // Blocks cut off by the right or bottom edge divide by the pixels they really
                // have.
                const uint64_t N = static_cast<uint64_t>(Y1 - Y0) * (X1 - X0);
                for (int32_t Y = Y0; Y < Y1; ++Y) {
                    uint8_t* R = PixBitmapRow(B, Y);
                    // Adding N / 2 rounds to nearest: a sum of 10 over 4 pixels gives 3. The block
                    // is fully summed before this overwrites it.
                    for (int32_t I = X0 * Step; I < X1 * Step; ++I)
                        R[I] = static_cast<uint8_t>((Sum[I % Step] + N / 2) / N);
                }
            }
        }
    });
    return PIX_SUCCESS;
}
