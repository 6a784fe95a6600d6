/*
 * Converts bitmaps between colour depths, builds the palettes this needs and counts distinct
 * colours. A conversion settles the palette first (the caller's, a fixed one or one drawn from the
 * picture), then takes each source row through BGRA and writes it as direct colour or as palette
 * indexes. TNearest supplies the indexes that need a lookup: TPaletteIndex finds exact matches and
 * PixNearestIndex searches for the others. The result grows in a local record that reaches Dest
 * only at the end, so a failure or an abort leaves Dest as it was.
 */
#include "platform/pix/PixColor.h"

#include "platform/pix/PixCodec.h"
#include "platform/pix/PixRegionMask.h"
#include "platform/pix/PixStatus.h"
#include "platform/pix/PixStorage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace PixColorImpl {

// Entries are written blue, green, red, reserved, so entry 1 is dark red and entry 4 dark blue.
const TRGBQuad Vga16[16] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0}};

// The 216-colour cube (steps of 51), red varying slowest.
void WebCube(TRGBQuad* P) {
    // The index works out as 36 * R + 6 * G + B: steps 1, 2, 3 land at 51 and give red 51, green
    // 102, blue 153. P needs room for 216 entries.
    int I = 0;
    for (int R = 0; R < 6; ++R)
        for (int G = 0; G < 6; ++G)
            for (int B = 0; B < 6; ++B)
                P[I++] = {static_cast<uint8_t>(B * 51), static_cast<uint8_t>(G * 51), static_cast<uint8_t>(R * 51), 0};
}

struct TBox {
    std::vector<uint32_t> Colors;  // 0x00RRGGBB, each with its weight in Weights
    std::vector<uint32_t> Weights;
};

// Median cut over the distinct colours of the picture, weighted by their counts.
void MedianCut(std::vector<std::pair<uint32_t, uint32_t>> Hist, int32_t Wanted, TRGBQuad* Out, int32_t& Count) {
    using TRange = std::pair<size_t, size_t>;
    // A box is a half-open range of Hist. Splitting reorders entries only inside their own range,
    // so the other boxes stay valid.
    std::vector<TRange> Boxes{{0, Hist.size()}};
    auto Channel = [](uint32_t C, int Ch) { return (C >> (16 - 8 * Ch)) & 0xFF; };
    while (static_cast<int32_t>(Boxes.size()) < Wanted) {
        // Split the box with the widest channel range.
        int Best = -1, BestCh = 0;
        uint32_t BestRange = 0;
        for (size_t I = 0; I < Boxes.size(); ++I) {
            // A box of one colour cannot be split, and skipping it guarantees that both halves of
            // a split are non-empty.
            if (Boxes[I].second - Boxes[I].first < 2) continue;
            for (int Ch = 0; Ch < 3; ++Ch) {
                uint32_t Lo = 255, Hi = 0;
                for (size_t K = Boxes[I].first; K < Boxes[I].second; ++K) {
                    uint32_t V = Channel(Hist[K].first, Ch);
                    Lo = std::min(Lo, V);
                    Hi = std::max(Hi, V);
                }
                // On equal ranges the later candidate wins: blue over green over red, and a later
                // box over an earlier one.
                if (Hi - Lo >= BestRange && Hi > Lo) {
                    BestRange = Hi - Lo;
                    Best = static_cast<int>(I);
                    BestCh = Ch;
                }
            }
        }
        // Nothing is left to split: the histogram has fewer colours than Wanted, and Count comes
        // out smaller than asked.
        if (Best < 0) break;
        auto [First, Last] = Boxes[static_cast<size_t>(Best)];
        std::sort(Hist.begin() + static_cast<std::ptrdiff_t>(First), Hist.begin() + static_cast<std::ptrdiff_t>(Last),
                  [&](const auto& A, const auto& B) { return Channel(A.first, BestCh) < Channel(B.first, BestCh); });
        // The cut falls after the first colour at which the running weight reaches half the total.
        // Weights 5, 1, 1, 1 split after the first entry (5 * 2 >= 8). With 1, 1, 1, 5 the half is
        // never reached before the loop ends at Last - 1, so the heavy colour gets the second box
        // to itself.
        uint64_t Total = 0, Half = 0;
        for (size_t K = First; K < Last; ++K) Total += Hist[K].second;
        size_t Split = First + 1;
        for (size_t K = First; K < Last - 1; ++K) {
            Half += Hist[K].second;
            Split = K + 1;
            if (Half * 2 >= Total) break;
        }
        Boxes[static_cast<size_t>(Best)] = {First, Split};
        Boxes.push_back({Split, Last});
    }
    Count = 0;
    for (auto [First, Last] : Boxes) {
        // Each palette entry is the weighted mean of its box, summed in 64 bits because the
        // weights are pixel counts; adding W / 2 rounds to nearest.
        uint64_t W = 0, R = 0, G = 0, B = 0;
        for (size_t K = First; K < Last; ++K) {
            uint64_t N = Hist[K].second;
            W += N;
            R += Channel(Hist[K].first, 0) * N;
            G += Channel(Hist[K].first, 1) * N;
            B += Channel(Hist[K].first, 2) * N;
        }
        // An empty histogram still leaves one empty box, which becomes black instead of a division
        // by zero.
        if (W == 0) W = 1;
        Out[Count++] = {static_cast<uint8_t>((B + W / 2) / W), static_cast<uint8_t>((G + W / 2) / W),
                        static_cast<uint8_t>((R + W / 2) / W), 0};
    }
}

// Packs the top five bits of each channel into a 15-bit number, red highest: 0xFF8040 has 31, 16
// and 8, giving 31 * 1024 + 16 * 32 + 8 = 32264.
uint32_t Cell(uint32_t Rgb) { return ((Rgb >> 9) & 0x7C00) | ((Rgb >> 6) & 0x3E0) | ((Rgb >> 3) & 0x1F); }

// The palette entry holding a colour exactly (the lowest such index), found through chains of the
// entries that share a 32 x 32 x 32 cell.
class TPaletteIndex {
public:
    // Entries go in from last to first and each is put at the head of its chain, so Find meets the
    // lowest index first when the palette repeats a colour. Colors may be at most 256, the size of
    // the arrays.
    TPaletteIndex(const TRGBQuad* Palette, int32_t Colors) {
        FHead.fill(-1);
        for (int32_t I = Colors - 1; I >= 0; --I) {
            FRgb[I] = (uint32_t(Palette[I].rgbRed) << 16) | (uint32_t(Palette[I].rgbGreen) << 8) | Palette[I].rgbBlue;
            FNext[I] = FHead[Cell(FRgb[I])];
            FHead[Cell(FRgb[I])] = static_cast<int16_t>(I);
        }
    }
    // -1 when no entry holds 0x00RRGGBB.
    int32_t Find(uint32_t Rgb) const {
        for (int32_t I = FHead[Cell(Rgb)]; I >= 0; I = FNext[I])
            if (FRgb[I] == Rgb) return I;
        return -1;
    }

private:
    std::array<int16_t, 32768> FHead;
    std::array<int16_t, 256> FNext{};
    std::array<uint32_t, 256> FRgb{};
};

// Finds the nearest palette entry: colours the palette holds exactly at once, others through a
// cache of 32 x 32 x 32 cells (or exactly, when FExact is set).
class TNearest {
public:
    // Keeps the palette pointer but copies the colours into FIndex, so the palette must outlive
    // this object and stay unchanged while it is in use.
    TNearest(const TRGBQuad* Palette, int32_t Colors) : FPalette(Palette), FColors(Colors), FIndex(Palette, Colors) {
        FCache.fill(-1);
    }
    uint32_t operator()(int R, int G, int B) {
        // Dithering pushes channels outside 0..255; without the clamp the packed colour and the
        // cache key would be wrong.
        R = std::clamp(R, 0, 255);
        G = std::clamp(G, 0, 255);
        B = std::clamp(B, 0, 255);
        const int32_t Hit = FIndex.Find((uint32_t(R) << 16) | (uint32_t(G) << 8) | uint32_t(B));
        if (Hit >= 0) return static_cast<uint32_t>(Hit);
        if (FExact) return PixNearestIndex(FPalette, FColors, static_cast<uint8_t>(R), static_cast<uint8_t>(G), static_cast<uint8_t>(B));
        size_t Key = (static_cast<size_t>(R >> 3) << 10) | (static_cast<size_t>(G >> 3) << 5) | static_cast<size_t>(B >> 3);
        // The cell's centre is looked up, not the colour asked for, so the answer for a cell does
        // not depend on which of its colours came first. A red of 203 is looked up as 204, the
        // centre of 200..207.
        int32_t& C = FCache[Key];
        if (C < 0)
            C = static_cast<int32_t>(PixNearestIndex(FPalette, FColors, static_cast<uint8_t>((R & ~7) | 4),
                                                     static_cast<uint8_t>((G & ~7) | 4), static_cast<uint8_t>((B & ~7) | 4)));
        return static_cast<uint32_t>(C);
    }
    int32_t Exactly(uint32_t Rgb) const { return FIndex.Find(Rgb); }
    // Set, it bypasses the cache and searches the palette for the very colour, at the price of a
    // full scan for each colour the palette lacks.
    bool FExact = false;

private:
    const TRGBQuad* FPalette;
    int32_t FColors;
    TPaletteIndex FIndex;
    std::array<int32_t, 32768> FCache;
};

// Thresholds 0..63, each once; less 32 they spread over -32..31, so the shifts across an 8 x 8
// tile nearly cancel out.
const int Bayer8[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26},
                          {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
                          {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
                          {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};

// Distinct colours of Bitmap's pixels; with Mask only of the pixels it holds.
uint32_t CountColors(const TBitmapHandleRecord& Bitmap, const PixRegionImpl::TMask* Mask) {
    const TRGBQuad* Pal = PixBitmapPalette(Bitmap);
    // One byte for each 24-bit colour, 16 MiB per call, which makes the test for a repeat a single
    // lookup.
    std::vector<uint8_t> Seen(1u << 24, 0);
    uint32_t N = 0;
    for (int32_t Y = 0; Y < Bitmap.Height; ++Y) {
        const uint8_t* Row = PixBitmapReadRow(Bitmap, Y);
        // The mask has one byte per pixel and is addressed by stored row and column, as the
        // bitmap's rows are here, so no view mapping is needed.
        const uint8_t* In = Mask ? Mask->Bits.data() + static_cast<size_t>(Y) * static_cast<size_t>(Mask->Width) : nullptr;
        for (int32_t X = 0; X < Bitmap.Width; ++X) {
            if (In && !In[X]) continue;
            const uint32_t C = PixPixelColor(Bitmap, Row, Pal, X);
            if (!Seen[C]) {
                Seen[C] = 1;
                ++N;
            }
        }
    }
    return N;
}

}  // namespace PixColorImpl

// Squared distance with weights 3, 4 and 2: a difference of 10 costs 300 in red, 400 in green and
// 200 in blue. Ties keep the lowest index, and a palette with no entries gives 0.
uint32_t PixNearestIndex(const TRGBQuad* Palette, int32_t Colors, uint8_t R, uint8_t G, uint8_t B) {
    uint32_t Best = 0;
    int32_t BestD = INT32_MAX;
    for (int32_t I = 0; I < Colors; ++I) {
        int32_t DR = Palette[I].rgbRed - R, DG = Palette[I].rgbGreen - G, DB = Palette[I].rgbBlue - B;
        int32_t D = DR * DR * 3 + DG * DG * 4 + DB * DB * 2;
        if (D < BestD) {
            BestD = D;
            Best = static_cast<uint32_t>(I);
            if (D == 0) break;
        }
    }
    return Best;
}

int32_t Pix_GetFixedPalette(TRGBQuad* Palette, int32_t BitsPerPixel) {
    using namespace PixColorImpl;
    if (!Palette) return PIX_ERROR_INV_PARAMETER;
    switch (BitsPerPixel) {
        case 1: Palette[0] = {0, 0, 0, 0}; Palette[1] = {255, 255, 255, 0}; return PIX_SUCCESS;
        case 4: std::copy(Vga16, Vga16 + 16, Palette); return PIX_SUCCESS;
        case 8:
            WebCube(Palette);
            // The 40 entries after the cube are greys from 6 to 248. Their steps miss the cube's
            // own greys (0, 51, 102, 153, 204, 255), so no entry is repeated.
            for (int I = 0; I < 40; ++I) {
                uint8_t V = static_cast<uint8_t>((I + 1) * 255 / 41);
                Palette[216 + I] = {V, V, V, 0};
            }
            return PIX_SUCCESS;
        default: return PIX_ERROR_BITPERPIXEL;
    }
}

int32_t Pix_GetBitmapColorCount(const TBitmapHandleRecord* Bitmap, uint32_t* Count) {
    if (!Bitmap || !Count) return PIX_ERROR_INV_PARAMETER;
    if (!PixBitmapAllocated(*Bitmap)) return PIX_ERROR_INV_BITMAP;
    *Count = PixColorImpl::CountColors(*Bitmap, nullptr);
    return PIX_SUCCESS;
}

// The mask MaskOf returns is a temporary that lives until the counting call ends, so the raw
// pointer passed on stays valid for it.
int32_t Pix_GetBitmapRgnColorCount(const TBitmapHandleRecord* Bitmap, uint32_t* Count) {
    if (!Bitmap || !Count) return PIX_ERROR_INV_PARAMETER;
    if (!PixBitmapAllocated(*Bitmap)) return PIX_ERROR_INV_BITMAP;
    *Count = PixColorImpl::CountColors(*Bitmap, PixRegionImpl::MaskOf(*Bitmap).get());
    return PIX_SUCCESS;
}

int32_t Pix_ColorResBitmap(TBitmapHandleRecord* Source, TBitmapHandleRecord* Dest, uint32_t StructSize,
                           int32_t BitsPerPixel, uint32_t Flags, const TRGBQuad* Palette, void* /*PaletteHandle*/,
                           int32_t Colors, COLORRESCALLBACK Callback, void* UserData) {
    using namespace PixColorImpl;
    if (!Source || !Dest || StructSize != PIX_BITMAP_RECORD_SIZE) return PIX_ERROR_INV_PARAMETER;
    if (!PixBitmapAllocated(*Source)) return PIX_ERROR_INV_BITMAP;
    if (BitsPerPixel != 1 && BitsPerPixel != 4 && BitsPerPixel != 8 && BitsPerPixel != 16 && BitsPerPixel != 24 &&
        BitsPerPixel != 32)
        return PIX_ERROR_BITPERPIXEL;
    const int32_t MaxColors = BitsPerPixel <= 8 ? (1 << BitsPerPixel) : 0;
    // A count out of range, like 0, means the full palette. With CRF_USERPALETTE that many entries
    // are read from Palette, so at 8 bits a Colors of 0 needs 256 of them.
    if (Colors < 0 || Colors > MaxColors) Colors = MaxColors;
    if (Colors == 0) Colors = MaxColors;
    if ((Flags & CRF_USERPALETTE) && BitsPerPixel <= 8 && !Palette) return PIX_ERROR_INV_PARAMETER;

    TBitmapHandleRecord Out;
    int32_t Code = Pix_InitBitmap(&Out, StructSize, Source->Width, Source->Height, BitsPerPixel);
    if (Code != PIX_SUCCESS) return Code;
    Out.ViewPerspective = Source->ViewPerspective;
    // Only 24 and 32 bits can keep the source's RGB order; every other case becomes BGR.
    Out.Order = BitsPerPixel >= 24 ? Source->Order == ORDER_RGB ? ORDER_RGB : ORDER_BGR : ORDER_BGR;
    Out.XResolution = Source->XResolution;
    Out.YResolution = Source->YResolution;
    Out.Background = Source->Background;
    Out.Transparent = Source->Transparent;
    Out.Left = Source->Left;
    Out.Top = Source->Top;
    Out.Delay = Source->Delay;
    Out.Disposal = Source->Disposal;
    Out.PaintContrast = Source->PaintContrast;
    Out.PaintIntensity = Source->PaintIntensity;
    Out.PaintGamma = Source->PaintGamma;
    Out.Flags = Source->Flags & (PIX_BITMAP_TRANSPARENCY | PIX_BITMAP_USE_LUT);
    // Colours that name a palette entry become plain colours when the result has no palette.
    const TRGBQuad* SourcePalette = PixBitmapPalette(*Source);
    // A top byte of 1 marks the low byte as a palette index. If entry 5 is red 128, green 0, blue
    // 128, then 0x01000005 becomes 0x00800080, with red in the low byte. An index beyond the
    // source's palette is left alone.
    for (Pix_COLORREF* C : {&Out.Background, &Out.Transparent})
        if ((*C >> 24) == 1 && BitsPerPixel > 8 && SourcePalette && static_cast<int32_t>(*C & 0xFF) < Source->nColors) {
            const TRGBQuad& Q = SourcePalette[*C & 0xFF];
            *C = Q.rgbRed | (uint32_t(Q.rgbGreen) << 8) | (uint32_t(Q.rgbBlue) << 16);
        }
    Code = Pix_AllocateBitmap(&Out, 1);
    if (Code != PIX_SUCCESS) return Code;

    const TRGBQuad* SrcPal = PixBitmapPalette(*Source);
    const int32_t W = Source->Width, H = Source->Height;
    // Starts all black, so slots past PalCount hold a defined colour in the stored palette.
    TRGBQuad Pal[256] = {};
    int32_t PalCount = Colors;
    bool Exact = false;
    if (BitsPerPixel <= 8) {
        // The flags are tried in this order and the first that applies wins. The web palette needs
        // 8 bits; asked for at 1 or 4 bits it falls through to the optimised one.
        if (Flags & CRF_USERPALETTE) {
            std::copy(Palette, Palette + Colors, Pal);
        } else if (Flags & CRF_FIXEDPALETTE) {
            Pix_GetFixedPalette(Pal, BitsPerPixel);
            PalCount = MaxColors;
        } else if ((Flags & CRF_NETSCAPEPALETTE) && BitsPerPixel == 8) {
            WebCube(Pal);
            PalCount = 216;
        } else {
            // Optimised: the picture's own colours when they fit, else a median cut of them.
            std::vector<uint32_t> Distinct;
            std::vector<std::pair<uint32_t, uint32_t>> Hist;
            {
                // One pass gathers both possible answers: the distinct colours, in case they fit
                // the palette, and pixel counts per cell, in case they do not.
                std::vector<uint32_t> Cells(1u << 15, 0);
                std::vector<uint64_t> Seen(std::size_t(1) << 18, 0);  // one bit per 24-bit colour
                std::vector<uint8_t> Bgra(static_cast<size_t>(W) * 4);
                for (int32_t Y = 0; Y < H; ++Y) {
                    PixRowToBGRA(*Source, PixBitmapReadRow(*Source, Y), SrcPal, Bgra.data());
                    for (int32_t X = 0; X < W; ++X) {
                        const uint8_t* P = &Bgra[static_cast<size_t>(X) * 4];
                        uint32_t C = (uint32_t(P[2]) << 16) | (uint32_t(P[1]) << 8) | P[0];
                        // The upper 18 bits of the colour choose the word and the lower 6 the bit
                        // in it.
                        uint64_t& Word = Seen[C >> 6];
                        // Collecting stops at Colors + 1 entries, which is enough to prove the
                        // picture does not fit and keeps the list short for photographs.
                        if (!(Word >> (C & 63) & 1) && Distinct.size() <= static_cast<size_t>(Colors)) {
                            Word |= uint64_t(1) << (C & 63);
                            Distinct.push_back(C);
                        }
                        ++Cells[Cell(C)];
                    }
                }
                if (Distinct.size() <= static_cast<size_t>(Colors)) {
                    std::vector<uint32_t> Sorted = std::move(Distinct);
                    // Sorting makes the palette depend on the colours alone, not on where they
                    // first appear in the picture.
                    std::sort(Sorted.begin(), Sorted.end());
                    PalCount = static_cast<int32_t>(Sorted.size());
                    for (int32_t I = 0; I < PalCount; ++I)
                        Pal[I] = {static_cast<uint8_t>(Sorted[I]), static_cast<uint8_t>(Sorted[I] >> 8),
                                  static_cast<uint8_t>(Sorted[I] >> 16), 0};
                    Exact = true;
                } else {
                    // Each cell in use enters the histogram as its centre, the same point TNearest
                    // looks up: cell 32264 becomes red 252, green 132, blue 68. That caps the
                    // input of MedianCut at 32768 colours, however many the picture has.
                    for (uint32_t K = 0; K < Cells.size(); ++K)
                        if (Cells[K])
                            Hist.push_back({(((K >> 10) & 31) << 19 | 0x40000) | (((K >> 5) & 31) << 11 | 0x400) |
                                                ((K & 31) << 3 | 4),
                                            Cells[K]});
                    MedianCut(std::move(Hist), Colors, Pal, PalCount);
                }
            }
        }
        // The stored count is the depth's full size even when fewer colours were chosen; the
        // lookups below stop at PalCount, so they never pick the padding. All 256 entries are
        // copied whatever the depth.
        Out.nColors = MaxColors;
        std::copy(Pal, Pal + 256, PixBitmapPalette(Out));
    }

    // A full grey ramp takes each colour's luma (BT.601 weights), all 256 levels of it.
    const bool Luma = BitsPerPixel == 8 && PalCount == 256 && PixCodec::IsGrayPalette(Pal, 256);
    // With every grey level present the luma is itself the index, so there is no error to spread.
    const uint32_t Dither = Luma ? CRF_NODITHERING : Flags & CRF_DITHER_MASK;
    // The masked value must equal one dither flag exactly; anything else means no dithering. An
    // exact palette needs none either.
    const bool Diffuse = BitsPerPixel <= 8 && !Exact && Dither == CRF_FLOYDSTEINDITHERING;
    const bool Ordered = BitsPerPixel <= 8 && !Exact && Dither == CRF_ORDEREDDITHERING;
    // Heap-held: the lookup tables are too large for a thread's stack.
    auto Nearest = std::make_unique<TNearest>(Pal, PalCount);
    // A small palette is cheap to scan in full, and answers for a cell's centre could differ from
    // those for the colour itself. Above 8 bits PalCount is 0 and the lookup is never asked.
    Nearest->FExact = Exact || PalCount <= 16;
    std::vector<uint8_t> Bgra(static_cast<size_t>(W) * 4);
    // Pixel X owns slot X + 1, three channels each. The spare slot at either end takes the error
    // sent past the row's edges, so the loop needs no edge tests. Values are in sixteenths.
    std::vector<int32_t> ErrCur(static_cast<size_t>(W + 2) * 3, 0), ErrNext(static_cast<size_t>(W + 2) * 3, 0);
    int32_t LastPercent = -1;
    for (int32_t Y = 0; Y < H; ++Y) {
        PixRowToBGRA(*Source, PixBitmapReadRow(*Source, Y), SrcPal, Bgra.data());
        uint8_t* Row = PixBitmapRow(Out, Y);
        if (BitsPerPixel > 8) {
            PixRowFromBGRA(Out, Bgra.data(), Row);
        } else {
            // After the swap this buffer holds the errors the previous row already used; left in
            // place, they would be added again.
            std::fill(ErrNext.begin(), ErrNext.end(), 0);
            for (int32_t X = 0; X < W; ++X) {
                const uint8_t* P = &Bgra[static_cast<size_t>(X) * 4];
                int R = P[2], G = P[1], B = P[0];
                if (Luma) {
                    // The weights add up to 1000 and the 500 rounds: pure red gives (76245 + 500)
                    // / 1000 = 76. Greys keep their own value.
                    Row[X] = static_cast<uint8_t>((R * 299 + G * 587 + B * 114 + 500) / 1000);
                    continue;
                }
                // Colours the palette holds exactly are kept as they are, without dithering.
                if (Ordered) {
                    // Tested before the threshold is added, which would otherwise shift the colour
                    // off its entry and speckle flat areas.
                    const int32_t Hit = Nearest->Exactly((uint32_t(R) << 16) | (uint32_t(G) << 8) | uint32_t(B));
                    if (Hit >= 0) {
                        PixSetPixelIndex(Row, BitsPerPixel, X, static_cast<uint32_t>(Hit));
                        continue;
                    }
                }
                if (Diffuse) {
                    R += ErrCur[(X + 1) * 3] / 16;
                    G += ErrCur[(X + 1) * 3 + 1] / 16;
                    B += ErrCur[(X + 1) * 3 + 2] / 16;
                } else if (Ordered) {
                    // The shift is wider for coarser palettes: the lowest threshold gives -127 at
                    // 1 bit, -64 at 4 bits and -25 at 8, where 51 is the step of the web cube.
                    int Spread = BitsPerPixel == 1 ? 255 : BitsPerPixel == 4 ? 128 : 51;
                    int T = (Bayer8[Y & 7][X & 7] - 32) * Spread / 64;
                    R += T;
                    G += T;
                    B += T;
                }
                uint32_t I = (*Nearest)(R, G, B);
                PixSetPixelIndex(Row, BitsPerPixel, X, I);
                if (Diffuse) {
                    // The error is measured from the clamped value, so what no palette entry could
                    // show is dropped: a red of 300 matched to 255 passes on 0, not 45. Otherwise
                    // errors would pile up and smear across bright or dark areas.
                    int E[3] = {std::clamp(R, 0, 255) - Pal[I].rgbRed, std::clamp(G, 0, 255) - Pal[I].rgbGreen,
                                std::clamp(B, 0, 255) - Pal[I].rgbBlue};
                    // Floyd-Steinberg shares: 7 to the right, then 3, 5 and 1 below left, below
                    // and below right. They add up to 16, which the division on reading takes out
                    // again, so an error of 16 is passed on as 7, 3, 5 and 1.
                    for (int C = 0; C < 3; ++C) {
                        ErrCur[(X + 2) * 3 + C] += E[C] * 7;
                        ErrNext[X * 3 + C] += E[C] * 3;
                        ErrNext[(X + 1) * 3 + C] += E[C] * 5;
                        ErrNext[(X + 2) * 3 + C] += E[C];
                    }
                }
            }
            std::swap(ErrCur, ErrNext);
        }
        int32_t Go = Callback ? Callback(&Out, Row, 1, UserData) : PIX_SUCCESS;
        // Widened to 64 bits before the multiplication. Status goes out only when the percentage
        // changes: with 1000 rows, the first row reports 0 and the tenth reports 1.
        int32_t Percent = static_cast<int32_t>((static_cast<int64_t>(Y) + 1) * 100 / H);
        if (Go == PIX_SUCCESS && Percent != LastPercent) {
            LastPercent = Percent;
            Go = PixReportStatus(Percent);
        }
        // Any other answer, from the row callback or the status report, ends as a user abort, and
        // the unfinished bitmap is freed here because nobody else holds it.
        if (Go != PIX_SUCCESS) {
            Pix_FreeBitmap(&Out);
            return PIX_ERROR_USER_ABORT;
        }
    }
    // The region must be copied before an in-place conversion frees Source, and Source must be
    // freed before its record is overwritten, or its storage would be lost. Out is not freed: Dest
    // takes over its storage.
    PixCopyRegion(&Out, Source);
    if (Dest == Source) Pix_FreeBitmap(Source);
    *Dest = Out;
    return PIX_SUCCESS;
}
