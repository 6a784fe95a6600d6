// Filters that pick rather than weigh: median, oilify (the most common brightness) and mosaic.
#include "platform/pix/PixBands.h"
#include "platform/pix/PixProcess.h"
#include "platform/pix/PixProcessRows.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

inline void Order(uint8_t& A, uint8_t& B) {
    const uint8_t L = std::min(A, B), H = std::max(A, B);
    A = L;
    B = H;
}

// Median of the 3 x 3 neighbourhood by a 19-exchange network on every byte of the row.
void Median3Row(const uint8_t* const* Rows, uint8_t* Out, int32_t Width, int32_t Step, const void*) {
    const int32_t N = Width * Step;
    const uint8_t* A = Rows[0] + Step;
    const uint8_t* B = Rows[1] + Step;
    const uint8_t* C = Rows[2] + Step;
    for (int32_t I = 0; I < N; ++I) {
        uint8_t P0 = A[I - Step], P1 = A[I], P2 = A[I + Step], P3 = B[I - Step], P4 = B[I], P5 = B[I + Step],
                P6 = C[I - Step], P7 = C[I], P8 = C[I + Step];
        Order(P1, P2); Order(P4, P5); Order(P7, P8);
        Order(P0, P1); Order(P3, P4); Order(P6, P7);
        Order(P1, P2); Order(P4, P5); Order(P7, P8);
        Order(P0, P3); Order(P5, P8); Order(P4, P7);
        Order(P3, P6); Order(P1, P4); Order(P2, P5);
        Order(P4, P7); Order(P4, P2); Order(P6, P4);
        Order(P4, P2);
        Out[I] = P4;
    }
}

struct TDim {
    int32_t Dim;
};

// Median of Dim x Dim pixels: a histogram per channel slides along the row.
void MedianRow(const uint8_t* const* Rows, uint8_t* Out, int32_t Width, int32_t Step, const void* Args) {
    const int32_t Dim = static_cast<const TDim*>(Args)->Dim, Start = Dim / 2 - (Dim - 1) / 2;
    const int32_t Half = (Dim * Dim + 1) / 2;
    std::vector<std::array<uint16_t, 256>> Hist(static_cast<size_t>(Step));
    for (auto& H : Hist) H.fill(0);
    auto Column = [&](int32_t PX, int32_t Delta) {
        for (int32_t K = 0; K < Dim; ++K)
            for (int32_t C = 0; C < Step; ++C) Hist[C][Rows[K][PX * Step + C]] += Delta;
    };
    for (int32_t J = 0; J < Dim; ++J) Column(Start + J, 1);
    for (int32_t X = 0; X < Width; ++X) {
        for (int32_t C = 0; C < Step; ++C) {
            int32_t Count = 0, V = 0;
            while ((Count += Hist[C][V]) < Half) ++V;
            Out[X * Step + C] = static_cast<uint8_t>(V);
        }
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
                const int32_t Bin = (P[0] * 29 + P[1] * 150 + P[2] * 77) >> 11;
                ++Count[Bin];
                for (int32_t C = 0; C < 3; ++C) Sum[Bin][C] += P[C];
            }
        const int32_t Best = static_cast<int32_t>(std::max_element(Count.begin(), Count.end()) - Count.begin());
        for (int32_t C = 0; C < 3; ++C)
            Out[X * Step + C] = static_cast<uint8_t>((Sum[Best][C] + Count[Best] / 2) / Count[Best]);
    }
}

}  // namespace

int32_t Pix_MedianFilterBitmap(TBitmapHandleRecord* Bitmap, int32_t Dim) {
    if (Dim < 2 || Dim > PIX_MAX_FILTER_DIM) return PIX_ERROR_INV_PARAMETER;
    if (Dim == 3) return PixFilterRows(Bitmap, 1, 1, 1, &Median3Row, nullptr);
    const TDim Args{Dim};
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
    const int32_t Step = PixPixelBytes(B), Blocks = (B.Height + Dim - 1) / Dim;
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
                const uint64_t N = static_cast<uint64_t>(Y1 - Y0) * (X1 - X0);
                for (int32_t Y = Y0; Y < Y1; ++Y) {
                    uint8_t* R = PixBitmapRow(B, Y);
                    for (int32_t I = X0 * Step; I < X1 * Step; ++I)
                        R[I] = static_cast<uint8_t>((Sum[I % Step] + N / 2) / N);
                }
            }
        }
    });
    return PIX_SUCCESS;
}
