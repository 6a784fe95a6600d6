// Geometric transforms: flip, reverse, rotate, shear and turns of the view perspective.
#include "platform/pix/PixBands.h"
#include "platform/pix/PixProcess.h"
#include "platform/pix/PixProcessRows.h"
#include "platform/pix/PixRegionMask.h"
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
    // Red is the lowest byte of a colour value: 0x00112233 gives R 0x33, G 0x22 and Bl 0x11,
    // stored as 11 22 33 FF unless the order is ORDER_RGB. Callers copy only as many bytes as a
    // pixel has, so the 255 reaches four-byte pixels alone.
    const uint8_t R = Fill & 0xFF, G = (Fill >> 8) & 0xFF, Bl = (Fill >> 16) & 0xFF;
    return B.Order == ORDER_RGB ? std::array<uint8_t, 4>{R, G, Bl, 255} : std::array<uint8_t, 4>{Bl, G, R, 255};
}

// Cosine and sine of hundredths of a degree, exact for the quarter turns.
void CosSin(int32_t Angle, double& C, double& S) {
    // The remainder keeps the sign of a negative angle, so 36000 is added and the remainder taken
    // again: -9000 becomes 27000. The library functions would give a tiny value instead of 0 for a
    // quarter turn.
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
    // XX, XY is the screen direction of a step along stored x, and YX, YY that of a step along
    // stored y, with y pointing down.
    int32_t XX, XY, YX, YY;
    friend constexpr bool operator==(const TAxes&, const TAxes&) = default;
};
// The index is the perspective's number less 1. A quarter turn of one entry gives another entry of
// the table, which Pix_RotateBitmapViewPerspective relies on when it looks up its result.
constexpr std::array<TAxes, 8> Perspectives{{
    {1, 0, 0, 1}, {-1, 0, 0, 1}, {-1, 0, 0, -1}, {1, 0, 0, -1},
    {0, 1, 1, 0}, {0, 1, -1, 0}, {0, -1, -1, 0}, {0, -1, 1, 0},
}};

// The X (0 … N) for which Lo <= S0 + X * D <= Hi.
void Inside(double S0, double D, double Lo, double Hi, int32_t N, int32_t& A, int32_t& B) {
    // With almost no change along the row the division below would blow up. The coordinate is then
    // the same for the whole row, so either all N pixels are inside or the range is empty.
    if (std::fabs(D) < 1e-12) {
        A = 0;
        B = S0 >= Lo && S0 <= Hi ? N : 0;
        return;
    }
    // The result is the half-open range A … B - 1. For S0 = -2, D = 0.5, Lo = -0.5, Hi = 9.5 and N
    // = 10, T1 is 3 and T2 is 23, so A = 3 and B = 10. A negative D swaps the two ends.
    double T1 = (Lo - S0) / D, T2 = (Hi - S0) / D;
    if (T1 > T2) std::swap(T1, T2);
    // Clamping happens before the cast, because a small D can give values beyond the range of
    // int32_t.
    A = static_cast<int32_t>(std::clamp(std::ceil(T1), 0.0, static_cast<double>(N)));
    B = static_cast<int32_t>(std::clamp(std::floor(T2) + 1, static_cast<double>(A), static_cast<double>(N)));
}

// What the rows of one turn share, read-only. CX, CY is the centre of the source and NCX, NCY that
// of the output. Base and Fill are borrowed, so the source pixels and the fill bytes must outlive
// the row loops.
struct TRotateRows {
    const uint8_t* Base;
    size_t Stride;
    int32_t W, H;
    double C, S, CX, CY, NCX, NCY;
    const uint8_t* Fill;
};

// Output rows First … Last - 1 of a turn: each output pixel centre maps back into the source;
// the part of the row that lands outside it gets the fill.
template <int32_t Step, bool Resample>
void RotateRows(const TRotateRows& J, TBitmapHandleRecord& Out, int32_t First, int32_t Last) {
    const int32_t NW = Out.Width;
    for (int32_t Y = First; Y < Last; ++Y) {
        const double DX = 0.5 - J.NCX, DY = Y + 0.5 - J.NCY;
        // Turns the centre of output pixel (0, Y) back about the two centres. The last -0.5 goes
        // from centre positions to pixel indexes. For a 4 x 2 source turned by 90 degrees into 2 x
        // 4, row 0 starts at SX0 = 0, SY0 = 1, so the bottom-left source pixel lands top left:
        // positive angles turn clockwise.
        const double SX0 = DX * J.C + DY * J.S + J.CX - 0.5, SY0 = -DX * J.S + DY * J.C + J.CY - 0.5;
        int32_t A1, B1, A2, B2;
        // In index coordinates the source reaches from half a pixel before index 0 to half a pixel
        // after the last index.
        Inside(SX0, J.C, -0.5, J.W - 0.5, NW, A1, B1);
        Inside(SY0, -J.S, -0.5, J.H - 0.5, NW, A2, B2);
        // A pixel must be inside in both directions. Where the two ranges do not meet, B is raised
        // to A and the whole row gets the fill.
        const int32_t A = std::max(A1, A2), B = std::max(A, std::min(B1, B2));
        uint8_t* D = PixBitmapRow(Out, Y);
        for (int32_t X = 0; X < NW; ++X)
            if (X < A || X >= B) std::memcpy(D + static_cast<size_t>(X) * Step, J.Fill, Step);
        for (int32_t X = A; X < B; ++X) {
            // Computed from the start of the row each time, so rounding errors do not add up.
            // Rounding to float can still step slightly over the edge, which is why the indexes
            // below are clamped.
            const float SX = static_cast<float>(SX0 + X * J.C), SY = static_cast<float>(SY0 - X * J.S);
            uint8_t* P = D + static_cast<size_t>(X) * Step;
            if constexpr (!Resample) {
                const int32_t IX = std::clamp(static_cast<int32_t>(SX + 0.5f), 0, J.W - 1);
                const int32_t IY = std::clamp(static_cast<int32_t>(SY + 0.5f), 0, J.H - 1);
                std::memcpy(P, J.Base + IY * J.Stride + static_cast<size_t>(IX) * Step, Step);
            } else {
                // The cast cuts towards zero, so 1 is added first and taken off afterwards to
                // round down: -0.3 gives FX = -1 and AX = 179. X0 and X1 then both clamp to 0, so
                // the edge pixel is repeated instead of mixed with the fill.
                const int32_t FX = static_cast<int32_t>(SX + 1.0f) - 1, FY = static_cast<int32_t>(SY + 1.0f) - 1;
                const int32_t AX = static_cast<int32_t>((SX - FX) * 256), AY = static_cast<int32_t>((SY - FY) * 256);
                const int32_t X0 = std::clamp(FX, 0, J.W - 1), X1 = std::min(std::max(FX + 1, 0), J.W - 1);
                const int32_t Y0 = std::clamp(FY, 0, J.H - 1), Y1 = std::min(std::max(FY + 1, 0), J.H - 1);
                const uint8_t* R0 = J.Base + Y0 * J.Stride;
                const uint8_t* R1 = J.Base + Y1 * J.Stride;
                for (int32_t K = 0; K < Step; ++K) {
                    // The weights of each direction add up to 256, those of all four pixels to
                    // 65536. Adding 32768 before the shift rounds to nearest, and the largest sum,
                    // 255 * 65536 + 32768, fits in int32_t.
                    const int32_t Top = R0[X0 * Step + K] * (256 - AX) + R0[X1 * Step + K] * AX;
                    const int32_t Bottom = R1[X0 * Step + K] * (256 - AX) + R1[X1 * Step + K] * AX;
                    P[K] = static_cast<uint8_t>((Top * (256 - AY) + Bottom * AY + 32768) >> 16);
                }
            }
        }
    }
}

// The region of a turn: each output pixel is inside when the source pixel nearest to where it
// maps back is (as the turn without resampling takes it); what lands outside the source is not.
PixRegionImpl::TMask RotateMask(const PixRegionImpl::TMask& M, const TRotateRows& J, int32_t NW, int32_t NH) {
    // One byte per pixel, rows without padding. Starting from 0 leaves everything outside A … B -
    // 1 out of the region.
    PixRegionImpl::TMask Out{NW, NH, std::vector<uint8_t>(static_cast<size_t>(NW) * static_cast<size_t>(NH), 0), {}};
    for (int32_t Y = 0; Y < NH; ++Y) {
        const double DX = 0.5 - J.NCX, DY = Y + 0.5 - J.NCY;
        // This must stay the same arithmetic as in RotateRows without resampling, or the region's
        // edge would move away from the pixels it belongs to.
        const double SX0 = DX * J.C + DY * J.S + J.CX - 0.5, SY0 = -DX * J.S + DY * J.C + J.CY - 0.5;
        int32_t A1, B1, A2, B2;
        Inside(SX0, J.C, -0.5, J.W - 0.5, NW, A1, B1);
        Inside(SY0, -J.S, -0.5, J.H - 0.5, NW, A2, B2);
        const int32_t A = std::max(A1, A2), B = std::max(A, std::min(B1, B2));
        uint8_t* D = Out.Bits.data() + static_cast<size_t>(Y) * static_cast<size_t>(NW);
        for (int32_t X = A; X < B; ++X) {
            const float SX = static_cast<float>(SX0 + X * J.C), SY = static_cast<float>(SY0 - X * J.S);
            const int32_t IX = std::clamp(static_cast<int32_t>(SX + 0.5f), 0, J.W - 1);
            const int32_t IY = std::clamp(static_cast<int32_t>(SY + 0.5f), 0, J.H - 1);
            // The indexes are clamped to the size in J, so the mask must have the size of the
            // source picture.
            D[X] = M.Bits[static_cast<size_t>(IY) * static_cast<size_t>(M.Width) + static_cast<size_t>(IX)];
        }
    }
    return Out;
}

}  // namespace

// Swaps rows from both ends towards the middle through a one-row buffer. With 5 rows, 0 and 4 and
// then 1 and 3 change places, and row 2 stays. Whole rows are copied, so the pixel depth does not
// matter.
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
        // The row is read from a copy, since its second half would otherwise read pixels already
        // overwritten by the first. Each band has its own buffer and touches only its own rows.
        std::vector<uint8_t> Temp(static_cast<size_t>(B.BytesPerLine));
        for (int32_t Y = First; Y < Last; ++Y) {
            uint8_t* R = PixBitmapRow(B, Y);
            std::memcpy(Temp.data(), R, Temp.size());
            for (int32_t X = 0; X < W; ++X) {
                // Below 8 bits several pixels share a byte and Step is 0, so those go through the
                // index functions.
                if (Bits >= 8)
                    std::memcpy(R + static_cast<size_t>(X) * Step, Temp.data() + static_cast<size_t>(W - 1 - X) * Step, Step);
                else
                    PixSetPixelIndex(R, Bits, X, PixPixelIndex(Temp.data(), Bits, W - 1 - X));
            }
        }
    });
    return PIX_SUCCESS;
}

// Moves no pixels: only the stored perspective number changes. Angle is in whole degrees here, not
// in hundredths as in Pix_RotateBitmap, and must be a multiple of 90.
int32_t Pix_RotateBitmapViewPerspective(TBitmapHandleRecord* Bitmap, int32_t Angle) {
    int32_t Code = PixCheckBitmap(Bitmap);
    if (Code != PIX_SUCCESS) return Code;
    if (Angle % 90 != 0) return PIX_ERROR_INV_PARAMETER;
    // A number outside the known range counts as TOP_LEFT, which also keeps the table index valid.
    const int32_t View = Bitmap->ViewPerspective >= TOP_LEFT && Bitmap->ViewPerspective <= LEFT_BOTTOM
                             ? Bitmap->ViewPerspective : TOP_LEFT;
    TAxes A = Perspectives[View - 1];
    // A quarter turn clockwise on screen (y down) sends (x, y) to (-y, x).
    for (int32_t Turn = ((Angle / 90) % 4 + 4) % 4; Turn > 0; --Turn) A = {-A.XY, A.XX, -A.YY, A.YX};
    // From perspective 1, an Angle of 90 turns {1, 0, 0, 1} into {0, 1, -1, 0}, found at index 5,
    // so the result is 6. An Angle of -90 is taken as three turns and gives 8.
    Bitmap->ViewPerspective =
        static_cast<int32_t>(std::find(Perspectives.begin(), Perspectives.end(), A) - Perspectives.begin()) + 1;
    return PIX_SUCCESS;
}

// Turns the pixels about the picture's centre by Angle hundredths of a degree. A new bitmap is
// filled from the old one band by band, then takes its place, and the region follows.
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
        // The box around the turned picture: 100 x 50 at 45 degrees needs 106.07 each way, so 107.
        // The small deduction stops a rounding error from adding an empty row or column. Without
        // ROTATE_RESIZE the size stays and what turns out of it is cut off.
        NW = static_cast<int32_t>(std::ceil(std::fabs(W * C) + std::fabs(H * S) - 1e-6));
        NH = static_cast<int32_t>(std::ceil(std::fabs(W * S) + std::fabs(H * C) - 1e-6));
    }
    TBitmapHandleRecord Out;
    if ((Code = Pix_CreateBitmapLike(&Out, &Src, NW, NH)) != PIX_SUCCESS) return Code;
    const auto FillBytes = FillPixel(Src, Fill);
    // The halves are floating point so that odd sizes keep their true centre: 5 pixels have it at
    // 2.5.
    const TRotateRows Job{PixBitmapReadRow(Src, 0), static_cast<size_t>(Src.BytesPerLine), W, H, C, S,
                          W / 2.0, H / 2.0, NW / 2.0, NH / 2.0, FillBytes.data()};
    // Pixel size and resampling are template arguments, chosen once here instead of tested for
    // each pixel.
    void (*Rows)(const TRotateRows&, TBitmapHandleRecord&, int32_t, int32_t) =
        (Flags & ROTATE_RESAMPLE) ? (Src.BitsPerPixel == 24 ? &RotateRows<3, true> : &RotateRows<4, true>)
                                  : (Src.BitsPerPixel == 24 ? &RotateRows<3, false> : &RotateRows<4, false>);
    PixRunBands(NH, PIX_BAND_ROWS, [&](int32_t First, int32_t Last) { Rows(Job, Out, First, Last); });
    // The region turns with the pixels.
    const auto Mask = PixRegionImpl::MaskOf(Src);
    // Src refers to *Bitmap, so the mask is fetched before the pixels are replaced. RotateMask can
    // still use Job afterwards: it reads the copied sizes and centres but not Base.
    PixTakePixels(Bitmap, Out);
    if (Mask) PixRegionImpl::Replace(*Bitmap, RotateMask(*Mask, Job, NW, NH));
    return PIX_SUCCESS;
}

// Slants the picture by moving each row sideways, or each column down, by a whole number of
// pixels. Angle is in hundredths of a degree and limited because the tangent grows without bound
// towards 90 degrees.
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
    // Room for the largest shift. Rounding up keeps it at least as large as any rounded Shift, so
    // no line is written past the end: a Slope of 0.25 over 10 lines gives 2.25, so Grow is 3
    // while the last line moves by 2.
    const int32_t Grow = static_cast<int32_t>(std::ceil(std::fabs(Slope) * (Lines - 1) - 1e-9));
    auto Shift = [&](int32_t Line) {
        return static_cast<int32_t>(std::lround(Slope >= 0 ? Slope * Line : -Slope * (Lines - 1 - Line)));
    };
    TBitmapHandleRecord Out;
    if ((Code = Pix_CreateBitmapLike(&Out, &Src, Horizontal ? W + Grow : W, Horizontal ? H : H + Grow)) != PIX_SUCCESS)
        return Code;
    const auto FillBytes = FillPixel(Src, Fill);
    // The moved lines cover only part of the larger bitmap, so all of it gets the fill first.
    for (int32_t Y = 0; Y < Out.Height; ++Y) {
        uint8_t* D = PixBitmapRow(Out, Y);
        for (int32_t X = 0; X < Out.Width; ++X) std::memcpy(D + static_cast<size_t>(X) * Step, FillBytes.data(), Step);
    }
    uint8_t* DstBase = PixBitmapRow(Out, 0);
    const uint8_t* SrcBase = PixBitmapReadRow(Src, 0);
    // The region slants with the pixels.
    const auto Mask = PixRegionImpl::MaskOf(Src);
    // Without a region Bits stays empty and is not touched below.
    PixRegionImpl::TMask Slanted{Out.Width, Out.Height, {}, {}};
    if (Mask) Slanted.Bits.assign(static_cast<size_t>(Out.Width) * static_cast<size_t>(Out.Height), 0);
    for (int32_t L = 0; L < Lines; ++L) {
        const int32_t Offset = Shift(L);
        if (Horizontal) {
            // A row lies in one piece and moves with a single copy; the mask row uses the same
            // Offset but counts in pixels, not bytes.
            std::memcpy(PixBitmapRow(Out, L) + static_cast<size_t>(Offset) * Step, PixBitmapReadRow(Src, L),
                        static_cast<size_t>(W) * Step);
            if (Mask)
                std::memcpy(Slanted.Bits.data() + static_cast<size_t>(L) * Out.Width + Offset,
                            Mask->Bits.data() + static_cast<size_t>(L) * W, static_cast<size_t>(W));
            continue;
        }
        // The pixels of a column lie a whole row apart, so they are copied one at a time: row P of
        // column L goes to row P + Offset.
        for (int32_t P = 0; P < Along; ++P) {
            std::memcpy(DstBase + static_cast<size_t>(P + Offset) * Out.BytesPerLine + static_cast<size_t>(L) * Step,
                        SrcBase + static_cast<size_t>(P) * Src.BytesPerLine + static_cast<size_t>(L) * Step, Step);
            if (Mask)
                Slanted.Bits[static_cast<size_t>(P + Offset) * Out.Width + L] =
                    Mask->Bits[static_cast<size_t>(P) * W + L];
        }
    }
    PixTakePixels(Bitmap, Out);
    if (Mask) PixRegionImpl::Replace(*Bitmap, std::move(Slanted));
    return PIX_SUCCESS;
}
