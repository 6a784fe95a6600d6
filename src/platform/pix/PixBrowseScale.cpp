// Scaling a decoded picture to its thumbnail size: an area average over whole source pixels
// (each thumbnail pixel averages the block of source pixels it covers), or the nearest pixel.
#include "platform/pix/PixBrowseImpl.h"

#include "platform/pix/PixView.h"

#include <algorithm>
#include <vector>

namespace PixBrowseImpl {

namespace {

// Source span [First[I], First[I + 1]) of output pixel I along an axis of Src pixels; every
// span holds at least one pixel.
std::vector<int32_t> Spans(int32_t Src, int32_t Dst) {
    std::vector<int32_t> First(static_cast<size_t>(Dst) + 1);
    for (int32_t I = 0; I <= Dst; ++I) First[I] = static_cast<int32_t>(static_cast<int64_t>(I) * Src / Dst);
    return First;
}

int32_t SpanEnd(const std::vector<int32_t>& First, int32_t I) { return std::max(First[I + 1], First[I] + 1); }

// Adds Count bytes to as many sums, in blocks of 16 the compiler turns into vector code.
void AddRow(uint32_t* __restrict Sums, const uint8_t* __restrict Row, size_t Count) {
    size_t I = 0;
    for (; I + 16 <= Count; I += 16)
        for (size_t K = 0; K < 16; ++K) Sums[I + K] += Row[I + K];
    for (; I < Count; ++I) Sums[I] += Row[I];
}

// Rounded mean of a block of N samples from their sum, by a multiplication: with M = ceil(2^40 / N)
// the quotient is exact for every sum below 256 * N while N <= 2^16; larger blocks divide.
class TMean {
public:
    explicit TMean(uint32_t N) : FN(N), FM(N <= (1u << 16) ? ((uint64_t(1) << 40) + N - 1) / N : 0) {}
    uint32_t Count() const { return FN; }
    uint8_t operator()(uint32_t Sum) const {
        const uint32_t X = Sum + FN / 2;
        return static_cast<uint8_t>(FM ? static_cast<uint32_t>((X * FM) >> 40) : X / FN);
    }

private:
    uint32_t FN;
    uint64_t FM;
};

}  // namespace

void FitSize(int32_t Width, int32_t Height, const THUMBOPTIONS& Options, int32_t& OutWidth, int32_t& OutHeight) {
    OutWidth = Options.Width;
    OutHeight = Options.Height;
    if (!Options.MaintainAspect || Width <= 0 || Height <= 0) return;
    // Fit inside the box without enlarging; the longer side touches the box.
    if (Width <= Options.Width && Height <= Options.Height) {
        OutWidth = Width;
        OutHeight = Height;
    } else if (static_cast<int64_t>(Width) * Options.Height >= static_cast<int64_t>(Height) * Options.Width) {
        OutWidth = Options.Width;
        OutHeight = static_cast<int32_t>((static_cast<int64_t>(Height) * Options.Width + Width / 2) / Width);
    } else {
        OutHeight = Options.Height;
        OutWidth = static_cast<int32_t>((static_cast<int64_t>(Width) * Options.Height + Height / 2) / Height);
    }
    OutWidth = std::max(OutWidth, 1);
    OutHeight = std::max(OutHeight, 1);
}

int32_t ScaleInto(const TBitmapHandleRecord& Source, TBitmapHandleRecord& Dest, int32_t Width, int32_t Height,
                  bool Resample) {
    if (Source.BitsPerPixel != 24) return PIX_ERROR_BITPERPIXEL;
    const bool Rotated = PixViewPerspectiveRotated(Source.ViewPerspective);
    // Scale the stored pixels to the stored size of the result, then turn the result upright.
    const int32_t StoredW = Rotated ? Height : Width, StoredH = Rotated ? Width : Height;
    int32_t Code = Pix_CreateBitmap(&Dest, PIX_BITMAP_RECORD_SIZE, 1, StoredW, StoredH, 24, Source.Order, nullptr,
                                    Source.ViewPerspective ? Source.ViewPerspective : TOP_LEFT, nullptr, 0);
    if (Code != PIX_SUCCESS) return Code;
    const std::vector<int32_t> XS = Spans(Source.Width, StoredW), YS = Spans(Source.Height, StoredH);
    // Rows are reached from the first one: one look-up of each bitmap, not one per row.
    const uint8_t* const SourceBase = PixBitmapReadRow(Source, 0);
    uint8_t* const DestBase = PixBitmapRow(Dest, 0);
    const size_t SourceStride = static_cast<size_t>(Source.BytesPerLine);
    const size_t DestStride = static_cast<size_t>(Dest.BytesPerLine);
    const size_t RowBytes = static_cast<size_t>(Source.Width) * 3;
    std::vector<uint32_t> Columns(RowBytes);
    for (int32_t Y = 0; Y < StoredH; ++Y) {
        uint8_t* Out = DestBase + static_cast<size_t>(Y) * DestStride;
        if (!Resample) {
            const uint8_t* Row = SourceBase + static_cast<size_t>((YS[Y] + SpanEnd(YS, Y) - 1) / 2) * SourceStride;
            for (int32_t X = 0; X < StoredW; ++X) {
                const uint8_t* P = Row + static_cast<size_t>((XS[X] + SpanEnd(XS, X) - 1) / 2) * 3;
                std::copy(P, P + 3, Out + static_cast<size_t>(X) * 3);
            }
            continue;
        }
        // Column sums over the rows this output row covers, then sums over each column block.
        const int32_t Y0 = YS[Y], Y1 = SpanEnd(YS, Y);
        uint32_t* const Sums = Columns.data();
        std::fill(Columns.begin(), Columns.end(), 0u);
        for (int32_t SY = Y0; SY < Y1; ++SY) AddRow(Sums, SourceBase + static_cast<size_t>(SY) * SourceStride, RowBytes);
        TMean Mean(1);
        for (int32_t X = 0; X < StoredW; ++X) {
            const int32_t X0 = XS[X], X1 = SpanEnd(XS, X);
            uint32_t S[3] = {0, 0, 0};
            for (int32_t SX = X0; SX < X1; ++SX)
                for (int C = 0; C < 3; ++C) S[C] += Sums[static_cast<size_t>(SX) * 3 + C];
            const uint32_t N = static_cast<uint32_t>((X1 - X0) * (Y1 - Y0));
            if (N != Mean.Count()) Mean = TMean(N);
            for (int C = 0; C < 3; ++C) Out[static_cast<size_t>(X) * 3 + C] = Mean(S[C]);
        }
    }
    Dest.XResolution = Source.XResolution;
    Dest.YResolution = Source.YResolution;
    if (Dest.ViewPerspective != TOP_LEFT) {
        Code = Pix_ChangeBitmapViewPerspective(nullptr, &Dest, PIX_BITMAP_RECORD_SIZE, TOP_LEFT);
        if (Code != PIX_SUCCESS) Pix_FreeBitmap(&Dest);
    }
    return Code;
}

int32_t PlaceOnBackground(TBitmapHandleRecord& Thumb, const THUMBOPTIONS& Options) {
    if (!Options.ForceSize || (Thumb.Width == Options.Width && Thumb.Height == Options.Height)) return PIX_SUCCESS;
    TBitmapHandleRecord Box;
    int32_t Code = Pix_CreateBitmap(&Box, PIX_BITMAP_RECORD_SIZE, 1, Options.Width, Options.Height, 24, Thumb.Order,
                                    nullptr, TOP_LEFT, nullptr, 0);
    if (Code != PIX_SUCCESS) return Code;
    const uint32_t C = Options.BackgroundColor;
    const uint8_t Red = C & 0xFF, Green = (C >> 8) & 0xFF, Blue = (C >> 16) & 0xFF;
    const uint8_t Px[3] = {Thumb.Order == ORDER_RGB ? Red : Blue, Green, Thumb.Order == ORDER_RGB ? Blue : Red};
    for (int32_t Y = 0; Y < Box.Height; ++Y) {
        uint8_t* Row = PixBitmapRow(Box, Y);
        for (int32_t X = 0; X < Box.Width; ++X) std::copy(Px, Px + 3, Row + static_cast<size_t>(X) * 3);
    }
    const int32_t Left = (Box.Width - Thumb.Width) / 2, Top = (Box.Height - Thumb.Height) / 2;
    for (int32_t Y = 0; Y < Thumb.Height; ++Y) {
        const uint8_t* From = PixBitmapReadRow(Thumb, Y);
        std::copy(From, From + static_cast<size_t>(Thumb.Width) * 3,
                  PixBitmapRow(Box, Top + Y) + static_cast<size_t>(Left) * 3);
    }
    Box.XResolution = Thumb.XResolution;
    Box.YResolution = Thumb.YResolution;
    Pix_FreeBitmap(&Thumb);
    Thumb = Box;
    return PIX_SUCCESS;
}

}  // namespace PixBrowseImpl
