// Bitmaps: device bitmaps (monochrome and 32-bit), DIB sections with their own bits in the
// Windows layout, and the DIB row conversions GetDIBits/SetDIBits share with them.
#include "platform/win/GdiInternal.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace GdiImpl {

namespace {

// Counts the zero bits below the mask's lowest set bit: 0x03E0 gives 5. A zero mask ends the loop
// at once and gives 0.
int32_t MaskShift(DWORD Mask) {
    int32_t S = 0;
    while (Mask && !(Mask & 1u)) {
        Mask >>= 1;
        ++S;
    }
    return S;
}

// Scales a channel's field to 0..255 with rounding; Max is the largest value the field can hold.
// Under mask 0x7C00 a field of 16 gives (16 * 255 + 15) / 31 = 132. A zero mask is answered first,
// because Max would be 0 and the division would fail.
uint32_t MaskToByte(uint32_t Value, DWORD Mask) {
    if (!Mask) return 0;
    DWORD Max = Mask >> MaskShift(Mask);
    return static_cast<uint32_t>((static_cast<uint64_t>((Value & Mask) >> MaskShift(Mask)) * 255 + Max / 2) / Max);
}

// The inverse of MaskToByte: 132 under mask 0x7C00 gives (132 * 31 + 127) / 255 = 16, which is
// shifted up to 0x4000. The product is formed in 64 bits because a wide mask makes Max too large
// for 32.
uint32_t ByteToMask(uint32_t Byte, DWORD Mask) {
    if (!Mask) return 0;
    DWORD Max = Mask >> MaskShift(Mask);
    return static_cast<uint32_t>((static_cast<uint64_t>(Byte) * Max + 127) / 255) << MaskShift(Mask);
}

// Nearest colour table entry by squared distance; exact matches are looked up first.
class TNearest {
public:
    // Keeps a reference, not a copy: the table must outlive this object, and must not change while
    // it is used, since cached answers would go stale.
    explicit TNearest(const std::vector<uint32_t>& Table) : FTable(Table) {}
    uint32_t Index(uint32_t Pixel) {
        // Alpha takes no part in the match, so it is forced to one value and pixels that differ
        // only in alpha share a cache entry.
        Pixel |= 0xFF000000u;
        auto It = FCache.find(Pixel);
        if (It != FCache.end()) return It->second;
        uint32_t Best = 0;
        int64_t BestD = INT64_MAX;
        for (size_t I = 0; I < FTable.size(); ++I) {
            int64_t DR = int64_t((Pixel >> 16) & 0xFF) - int64_t((FTable[I] >> 16) & 0xFF);
            int64_t DG = int64_t((Pixel >> 8) & 0xFF) - int64_t((FTable[I] >> 8) & 0xFF);
            int64_t DB = int64_t(Pixel & 0xFF) - int64_t(FTable[I] & 0xFF);
            int64_t D = DR * DR + DG * DG + DB * DB;
            // The strict comparison lets the first of several equally near entries win. With an
            // empty table the loop never runs and the index stays 0.
            if (D < BestD) {
                BestD = D;
                Best = static_cast<uint32_t>(I);
            }
        }
        FCache.emplace(Pixel, Best);
        return Best;
    }

private:
    const std::vector<uint32_t>& FTable;
    std::unordered_map<uint32_t, uint32_t> FCache;
};

// The colour table of a monochrome device bitmap: 0 black, 1 white.
std::vector<uint32_t> MonoTable() { return {0xFF000000u, 0xFFFFFFFFu}; }

// Monochrome bitmaps are held in the same 32-bit image as colour ones, as opaque black and white
// pixels; BitsPixel is what tells the two apart. The fill makes a new bitmap opaque black.
std::unique_ptr<TGdiObject> NewBitmapObject(int32_t Width, int32_t Height, int32_t BitsPixel) {
    auto O = std::make_unique<TGdiObject>();
    O->Type = OBJ_BITMAP;
    O->BitsPixel = BitsPixel;
    O->Image = QImage(Width, Height, QImage::Format_RGB32);
    O->Image.fill(0xFF000000u);
    return O;
}

// The product is taken in 64 bits so that huge sizes cannot wrap past the test. The limit of 2^28
// pixels keeps a 32-bit image within 2^30 bytes, which still fits the int32_t sizes computed
// elsewhere.
bool SizeAcceptable(int32_t Width, int32_t Height) {
    return Width > 0 && Height > 0 && static_cast<int64_t>(Width) * Height <= (int64_t(1) << 28);
}

}  // namespace

// DIB rows are padded to whole 32-bit words. Five pixels at 24 bits are 120 bits: (120 + 31) / 32
// = 4 words, so 16 bytes.
int32_t DibRowBytes(int32_t Width, int32_t BitCount) {
    return static_cast<int32_t>(((static_cast<int64_t>(Width) * BitCount + 31) / 32) * 4);
}

// Turns a BITMAPINFO into the form the row converters read: a table for up to 8 bits, channel
// masks for 16 and 32, nothing extra for 24. False means an unsupported depth or compression, and
// Format may then be partly filled.
bool DibFormatOf(const BITMAPINFO& Info, TDibFormat& Format) {
    const BITMAPINFOHEADER& H = Info.bmiHeader;
    Format = TDibFormat();
    Format.BitCount = H.biBitCount;
    switch (H.biBitCount) {
    case 1:
    case 4:
    case 8: {
        if (H.biCompression != BI_RGB) return false;
        // A biClrUsed of 0 stands for the full table, 16 entries at 4 bits. A larger count than
        // the depth can index is cut to that size, which also bounds the read from bmiColors.
        uint32_t Count = H.biClrUsed ? H.biClrUsed : (1u << H.biBitCount);
        if (Count > (1u << H.biBitCount)) Count = 1u << H.biBitCount;
        for (uint32_t I = 0; I < Count; ++I) {
            const RGBQUAD& Q = Info.bmiColors[I];
            Format.Table.push_back(0xFF000000u | (uint32_t(Q.rgbRed) << 16) | (uint32_t(Q.rgbGreen) << 8) | Q.rgbBlue);
        }
        return true;
    }
    case 16:
    case 32:
        if (H.biCompression == BI_BITFIELDS) {
            for (int I = 0; I < 3; ++I) Format.Masks[I] = DibColorMask(Info, I);
            if (!Format.Masks[0] || !Format.Masks[1] || !Format.Masks[2]) return false;
            // With explicit masks the pixel words may order their channels differently from the
            // image, so the row converters must go through the masks instead of copying words.
            Format.Alpha32 = false;
        } else if (H.biCompression == BI_RGB) {
            if (H.biBitCount == 16) {
                Format.Masks[0] = 0x7C00;
                Format.Masks[1] = 0x03E0;
                Format.Masks[2] = 0x001F;
            } else {
                Format.Masks[0] = 0x00FF0000;
                Format.Masks[1] = 0x0000FF00;
                Format.Masks[2] = 0x000000FF;
            }
        } else {
            return false;
        }
        return true;
    case 24:
        return H.biCompression == BI_RGB;
    default:
        return false;
    }
}

// Converts the pixels From..Width-1 of one row. Src and Dst both point at the row's start and X is
// absolute in each, so Dst entries before From keep their values.
void DibRowToPixels(const uint8_t* Src, uint32_t* Dst, int32_t Width, const TDibFormat& F, int32_t From) {
    // A pixel index beyond a short colour table reads as black rather than past the table's end.
    auto FromTable = [&](uint32_t Index) { return Index < F.Table.size() ? F.Table[Index] : 0xFF000000u; };
    switch (F.BitCount) {
    case 1:
        // The leftmost pixel sits in the highest bit. X = 10 reads byte 1 and shifts it right by 7
        // - 2 = 5.
        for (int32_t X = From; X < Width; ++X) Dst[X] = FromTable((Src[X >> 3] >> (7 - (X & 7))) & 1u);
        break;
    case 4:
        for (int32_t X = From; X < Width; ++X) Dst[X] = FromTable((X & 1) ? (Src[X >> 1] & 0x0Fu) : (Src[X >> 1] >> 4));
        break;
    case 8:
        for (int32_t X = From; X < Width; ++X) Dst[X] = FromTable(Src[X]);
        break;
    case 16:
        for (int32_t X = From; X < Width; ++X) {
            uint32_t V = uint32_t(Src[2 * X]) | (uint32_t(Src[2 * X + 1]) << 8);
            Dst[X] = 0xFF000000u | (MaskToByte(V, F.Masks[0]) << 16) | (MaskToByte(V, F.Masks[1]) << 8) |
                     MaskToByte(V, F.Masks[2]);
        }
        break;
    case 24:
        for (int32_t X = From; X < Width; ++X)
            Dst[X] = 0xFF000000u | (uint32_t(Src[3 * X + 2]) << 16) | (uint32_t(Src[3 * X + 1]) << 8) | Src[3 * X];
        break;
    case 32:
        if (F.Alpha32) {
            // The word already has the image's channel layout, so the bytes are copied whole and
            // the alpha byte comes along. The masked path below makes pixels opaque instead.
            std::memcpy(Dst + From, Src + 4 * size_t(From), static_cast<size_t>(Width - From) * 4);
        } else {
            for (int32_t X = From; X < Width; ++X) {
                uint32_t V;
                std::memcpy(&V, Src + 4 * X, 4);
                Dst[X] = 0xFF000000u | (MaskToByte(V, F.Masks[0]) << 16) | (MaskToByte(V, F.Masks[1]) << 8) |
                         MaskToByte(V, F.Masks[2]);
            }
        }
        break;
    default:
        break;
    }
}

// Writes pixels From..To-1 of one row back in DIB form, To being exclusive and cut to Width. Below
// 8 bits the range grows to byte boundaries, so Src must hold the right colours for those
// neighbours too: their bits are rebuilt from it.
void PixelsToDibRow(const uint32_t* Src, uint8_t* Dst, int32_t Width, const TDibFormat& F, int32_t From, int32_t To) {
    To = std::min(To, Width);
    switch (F.BitCount) {
    case 1:
    case 4:
    case 8: {
        // Packed pixels share their bytes: the part is widened to whole bytes, and the row's
        // padding is cleared when the part reaches the row's end.
        const int32_t PerByte = 8 / F.BitCount;
        From -= From % PerByte;
        To = std::min(Width, (To + PerByte - 1) / PerByte * PerByte);
        // For 10 pixels at 1 bit with From = 8, To becomes 10, the row's end, so bytes 1 to 3 are
        // cleared, padding included. Ending at pixel 8 instead would stop at byte 1.
        const int32_t EndByte = To == Width ? DibRowBytes(Width, F.BitCount) : To / PerByte;
        // The bytes must be zero before the loop, because 1-bit and 4-bit pixels are put in with
        // OR and old bits would show through.
        std::memset(Dst + From / PerByte, 0, static_cast<size_t>(EndByte - From / PerByte));
        TNearest Near(F.Table);
        // Neighbouring pixels mostly share their colour: the last one's index is kept at hand.
        uint32_t Last = 0, I = 0;
        for (int32_t X = From; X < To; ++X) {
            if (X == From || Src[X] != Last) {
                Last = Src[X];
                I = F.Table.empty() ? 0 : Near.Index(Last);
            }
            if (F.BitCount == 1)
                Dst[X >> 3] |= static_cast<uint8_t>((I & 1u) << (7 - (X & 7)));
            else if (F.BitCount == 4)
                Dst[X >> 1] |= static_cast<uint8_t>((X & 1) ? (I & 0x0Fu) : ((I & 0x0Fu) << 4));
            else
                Dst[X] = static_cast<uint8_t>(I);
        }
        break;
    }
    case 16:
        for (int32_t X = From; X < To; ++X) {
            uint32_t P = Src[X];
            uint32_t V = ByteToMask((P >> 16) & 0xFF, F.Masks[0]) | ByteToMask((P >> 8) & 0xFF, F.Masks[1]) |
                         ByteToMask(P & 0xFF, F.Masks[2]);
            Dst[2 * X] = static_cast<uint8_t>(V);
            Dst[2 * X + 1] = static_cast<uint8_t>(V >> 8);
        }
        break;
    case 24:
        for (int32_t X = From; X < To; ++X) {
            Dst[3 * X] = static_cast<uint8_t>(Src[X]);
            Dst[3 * X + 1] = static_cast<uint8_t>(Src[X] >> 8);
            Dst[3 * X + 2] = static_cast<uint8_t>(Src[X] >> 16);
        }
        break;
    case 32:
        if (F.Alpha32) {
            std::memcpy(Dst + 4 * size_t(From), Src + From, static_cast<size_t>(To - From) * 4);
        } else {
            for (int32_t X = From; X < To; ++X) {
                uint32_t P = Src[X];
                uint32_t V = ByteToMask((P >> 16) & 0xFF, F.Masks[0]) | ByteToMask((P >> 8) & 0xFF, F.Masks[1]) |
                             ByteToMask(P & 0xFF, F.Masks[2]);
                std::memcpy(Dst + 4 * X, &V, 4);
            }
        }
        break;
    default:
        break;
    }
}

// Refreshes the image from a section's own bits, which the caller can write directly through the
// pointer from CreateDIBSection. An empty Area means the whole bitmap; an Area wholly outside it
// converts nothing.
void LoadDib(TGdiObject& B, const QRect& Area) {
    // A wrapping image uses the DIB memory itself, so there is nothing to convert in either
    // direction.
    if (!B.IsDib || B.WrapsBits) return;
    const int32_t W = B.Image.width(), H = B.Image.height(), Row = DibRowBytes(W, B.BitsPixel);
    // A blit reads a glyph's cell of a long strip: only that part is converted.
    const QRect Part = Area.isEmpty() ? B.Image.rect() : Area.intersected(B.Image.rect());
    if (Part.isEmpty()) return;
    // The rows are reached from the first one (scanLine would check for sharing every time).
    uchar* Pixels = B.Image.bits();
    const qsizetype Stride = B.Image.bytesPerLine();
    for (int32_t Y = Part.top(); Y <= Part.bottom(); ++Y) {
        // Bottom-up sections store the last image row first: with H = 10, image row 0 lies in DIB
        // row 9.
        int32_t SrcRow = B.TopDown ? Y : H - 1 - Y;
        DibRowToPixels(B.DibBits.get() + static_cast<size_t>(SrcRow) * Row, reinterpret_cast<uint32_t*>(Pixels + Y * Stride),
                       Part.right() + 1, B.Dib, Part.left());
    }
}

// The counterpart of LoadDib: after the image has been drawn on, it brings the section's bits up
// to date. Without it the next LoadDib would overwrite the drawing with the old bits.
void StoreDib(TGdiObject& B, const QRect& Area) {
    if (!B.IsDib || B.WrapsBits) return;
    const int32_t W = B.Image.width(), H = B.Image.height(), Row = DibRowBytes(W, B.BitsPixel);
    const QRect Rows = Area.isEmpty() ? B.Image.rect() : Area.intersected(B.Image.rect());
    // A blit writes a glyph's cell of a long strip: only those columns are converted back.
    for (int32_t Y = Rows.top(); Y <= Rows.bottom(); ++Y) {
        int32_t DstRow = B.TopDown ? Y : H - 1 - Y;
        PixelsToDibRow(reinterpret_cast<const uint32_t*>(B.Image.constScanLine(Y)),
                       B.DibBits.get() + static_cast<size_t>(DstRow) * Row, W, B.Dib, Rows.left(), Rows.right() + 1);
    }
}

// Brings the pixels of Area back to pure black or white, the two values a monochrome image may
// hold. The channel sum is compared with 384, about half of 765: grey 128 gives 384 and turns
// white, grey 127 gives 381 and turns black.
void NormaliseMono(QImage& Image, const QRect& Area) {
    QRect A = Area.intersected(Image.rect());
    for (int32_t Y = A.top(); Y <= A.bottom(); ++Y) {
        auto* Row = reinterpret_cast<uint32_t*>(Image.scanLine(Y));
        for (int32_t X = A.left(); X <= A.right(); ++X) {
            uint32_t P = Row[X];
            uint32_t Sum = ((P >> 16) & 0xFF) + ((P >> 8) & 0xFF) + (P & 0xFF);
            Row[X] = Sum >= 384 ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
}

}  // namespace GdiImpl

using namespace GdiImpl;

// With BI_BITFIELDS the space of the colour table holds DWORD masks, I = 0 to 2 being red, green
// and blue. Copying the bytes reads one without treating an RGBQUAD as a DWORD.
DWORD DibColorMask(const BITMAPINFO& Info, int32_t I) {
    DWORD M = 0;
    std::memcpy(&M, &Info.bmiColors[I], sizeof(M));
    return M;
}

void SetDibColorMask(BITMAPINFO& Info, int32_t I, DWORD Mask) {
    std::memcpy(static_cast<void*>(&Info.bmiColors[I]), &Mask, sizeof(Mask));
}

// Makes a device bitmap, monochrome for a depth of 1 and 32-bit for other depths. Initial bits are
// accepted only at 1 or 32 bits per pixel; without bits the bitmap starts black.
HBITMAP CreateBitmap(int32_t Width, int32_t Height, UINT Planes, UINT BitsPerPixel, const void* Bits) {
    TGuard G(Mutex());
    if (!SizeAcceptable(Width, Height) || Planes != 1) return 0;
    if (Bits && BitsPerPixel != 1 && BitsPerPixel != 32) return 0;
    auto O = NewBitmapObject(Width, Height, BitsPerPixel == 1 ? 1 : 32);
    if (Bits) {
        const auto* Src = static_cast<const uint8_t*>(Bits);
        if (BitsPerPixel == 1) {
            // Rows passed to CreateBitmap are padded to 16 bits, not to 32 as in a DIB: 10 pixels
            // take 2 bytes here, where DibRowBytes would say 4.
            const int32_t Row = ((Width + 15) / 16) * 2;
            TDibFormat F;
            F.BitCount = 1;
            F.Table = MonoTable();
            for (int32_t Y = 0; Y < Height; ++Y)
                DibRowToPixels(Src + static_cast<size_t>(Y) * Row, reinterpret_cast<uint32_t*>(O->Image.scanLine(Y)), Width, F);
        } else {
            for (int32_t Y = 0; Y < Height; ++Y) {
                auto* Row = reinterpret_cast<uint32_t*>(O->Image.scanLine(Y));
                std::memcpy(Row, Src + static_cast<size_t>(Y) * Width * 4, static_cast<size_t>(Width) * 4);
                for (int32_t X = 0; X < Width; ++X) Row[X] |= 0xFF000000u;
            }
        }
    }
    return AddObject(std::move(O));
}

HBITMAP CreateCompatibleBitmap(HDC DC, int32_t Width, int32_t Height) {
    TGuard G(Mutex());
    int32_t Bpp = 32;
    if (DC != 0) {
        TDC* D = FindDC(DC);
        if (!D) return 0;
        // An External DC gets 32 bits without a look at its bitmap. For other DCs, a monochrome
        // bitmap selected into them makes the new one monochrome too.
        if (!D->External) {
            TGdiObject* B = FindObject(D->S.Bitmap, OBJ_BITMAP);
            if (B && B->BitsPixel == 1) Bpp = 1;
        }
    }
    if (Width == 0 || Height == 0) {
        // As GDI does: a zero size gives a 1×1 monochrome bitmap.
        Width = Height = 1;
        Bpp = 1;
    }
    // CreateBitmap takes the same lock again while it is held here, so Mutex() has to be
    // recursive. Negative sizes are turned down there.
    return CreateBitmap(Width, Height, 1, static_cast<UINT>(Bpp), nullptr);
}

// Creates a bitmap whose pixels live in DibBits, in the caller's DIB format, with an Image beside
// them for drawing. LoadDib and StoreDib keep the two in step unless the image can use the bits
// directly.
HBITMAP CreateDIBSection(HDC, const BITMAPINFO* Info, UINT Usage, void** Bits, HANDLE Section, DWORD) {
    TGuard G(Mutex());
    // Cleared before the checks, so that a failed call leaves the caller a null pointer.
    if (Bits) *Bits = nullptr;
    if (!Info || Usage != DIB_RGB_COLORS || Section != 0) return 0;
    const BITMAPINFOHEADER& H = Info->bmiHeader;
    int32_t Height = H.biHeight < 0 ? -H.biHeight : H.biHeight;
    if (!SizeAcceptable(H.biWidth, Height) || H.biPlanes != 1) return 0;
    auto O = std::make_unique<TGdiObject>();
    if (!DibFormatOf(*Info, O->Dib)) return 0;
    O->Type = OBJ_BITMAP;
    O->IsDib = true;
    O->BitsPixel = H.biBitCount;
    O->TopDown = H.biHeight < 0;
    O->DibHeader = H;
    O->DibHeader.biSizeImage = static_cast<DWORD>(DibRowBytes(H.biWidth, H.biBitCount) * Height);
    // The table is filled up with black to its full 2, 16 or 256 entries, so each index a pixel
    // can hold has a colour. Above 8 bits the comparison is with 0 and nothing is added.
    if (O->Dib.Table.size() < (H.biBitCount <= 8 ? (1u << H.biBitCount) : 0u)) O->Dib.Table.resize(1u << H.biBitCount, 0xFF000000u);
    O->DibSize = O->DibHeader.biSizeImage;
    // Black, as GDI's are; calloc leaves memory fresh from the system untouched until the caller
    // writes its picture there.
    O->DibBits.reset(static_cast<uint8_t*>(std::calloc(O->DibSize, 1)));
    if (!O->DibBits) return 0;
    // Only this layout matches the image's own: 32-bit words in the same channel order, first row
    // on top. The image then wraps DibBits, and drawing and the caller's writes meet in the same
    // memory.
    if (O->BitsPixel == 32 && O->TopDown && O->Dib.Alpha32) {
        O->Image = QImage(O->DibBits.get(), H.biWidth, Height, DibRowBytes(H.biWidth, 32), QImage::Format_ARGB32);
        O->WrapsBits = true;
    } else {
        // Not filled here: every use loads it from the bits first.
        O->Image = QImage(H.biWidth, Height, O->BitsPixel == 32 && O->Dib.Alpha32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    if (Bits) *Bits = O->DibBits.get();
    return AddObject(std::move(O));
}

namespace {

// The colour table GetDIBits reports for a bitmap read at BitCount bits per pixel.
std::vector<uint32_t> TableFor(const TGdiObject& B, int32_t BitCount) {
    // A section read at its own depth reports its own colours. Otherwise 1 bit gives black and
    // white, and other depths an even grey ramp: at 4 bits, entry 5 is 5 * 255 / 15 = 85.
    if (B.IsDib && B.BitsPixel == BitCount) return B.Dib.Table;
    if (BitCount == 1) return MonoTable();
    std::vector<uint32_t> T;
    const uint32_t N = 1u << BitCount;
    for (uint32_t I = 0; I < N; ++I) {
        uint32_t V = I * 255 / (N - 1);
        T.push_back(0xFF000000u | (V << 16) | (V << 8) | V);
    }
    return T;
}

}  // namespace

// Works in three ways: with no buffer and a zero biBitCount it describes the bitmap, with no
// buffer and a depth it fills in the table and image size, and with a buffer it copies rows and
// returns how many.
int32_t GetDIBits(HDC, HBITMAP Bitmap, UINT StartScan, UINT Lines, void* Bits, BITMAPINFO* Info, UINT Usage) {
    TGuard G(Mutex());
    TGdiObject* B = FindObject(Bitmap, OBJ_BITMAP);
    if (!B || !Info || Usage != DIB_RGB_COLORS) return 0;
    BITMAPINFOHEADER& H = Info->bmiHeader;
    const int32_t W = B->Image.width(), BH = B->Image.height();
    if (!Bits && H.biBitCount == 0) {
        H.biWidth = W;
        H.biHeight = BH;
        H.biPlanes = 1;
        H.biBitCount = static_cast<WORD>(B->BitsPixel);
        H.biCompression = BI_RGB;
        H.biSizeImage = static_cast<DWORD>(DibRowBytes(W, B->BitsPixel) * BH);
        H.biClrUsed = 0;
        return 1;
    }
    // The reported table goes into Info before DibFormatOf reads Info back, so pixels are matched
    // against the very colours the caller receives. A biClrUsed of 0 makes that read cover the
    // full table.
    if (H.biBitCount <= 8 && H.biBitCount != 0) {
        std::vector<uint32_t> T = TableFor(*B, H.biBitCount);
        H.biClrUsed = 0;
        H.biCompression = BI_RGB;
        for (size_t I = 0; I < T.size() && I < 256; ++I) {
            Info->bmiColors[I].rgbRed = static_cast<BYTE>(T[I] >> 16);
            Info->bmiColors[I].rgbGreen = static_cast<BYTE>(T[I] >> 8);
            Info->bmiColors[I].rgbBlue = static_cast<BYTE>(T[I]);
            Info->bmiColors[I].rgbReserved = 0;
        }
    }
    TDibFormat F;
    if (!DibFormatOf(*Info, F)) return 0;
    const int32_t Height = H.biHeight < 0 ? -H.biHeight : H.biHeight;
    const bool TopDown = H.biHeight < 0;
    const int32_t Row = DibRowBytes(W, F.BitCount);
    if (!Bits) {
        H.biSizeImage = static_cast<DWORD>(Row * Height);
        return 1;
    }
    if (H.biWidth != W || Height != BH) return 0;
    LoadDib(*B);
    QImage Src = B->Image.format() == QImage::Format_ARGB32 ? B->Image : B->Image.convertToFormat(QImage::Format_RGB32);
    auto* Out = static_cast<uint8_t*>(Bits);
    int32_t Copied = 0;
    for (UINT L = 0; L < Lines; ++L) {
        // Added in 64 bits, so a large StartScan cannot wrap round and pass the test below.
        int64_t Scan = static_cast<int64_t>(StartScan) + L;  // in DIB order
        if (Scan >= Height) break;
        int32_t Y = TopDown ? static_cast<int32_t>(Scan) : Height - 1 - static_cast<int32_t>(Scan);
        // The output row is L, not Scan: the caller's buffer begins with the row StartScan names.
        PixelsToDibRow(reinterpret_cast<const uint32_t*>(Src.constScanLine(Y)), Out + static_cast<size_t>(L) * Row, W, F);
        ++Copied;
    }
    return Copied;
}

// Replaces whole rows of a bitmap from DIB data of exactly its size and returns the number of rows
// taken, which is smaller than Lines when the scans run out.
int32_t SetDIBits(HDC, HBITMAP Bitmap, UINT StartScan, UINT Lines, const void* Bits, const BITMAPINFO* Info,
                  UINT Usage) {
    TGuard G(Mutex());
    TGdiObject* B = FindObject(Bitmap, OBJ_BITMAP);
    if (!B || !Info || !Bits || Usage != DIB_RGB_COLORS) return 0;
    TDibFormat F;
    if (!DibFormatOf(*Info, F)) return 0;
    const BITMAPINFOHEADER& H = Info->bmiHeader;
    const int32_t W = B->Image.width(), BH = B->Image.height();
    const int32_t Height = H.biHeight < 0 ? -H.biHeight : H.biHeight;
    if (H.biWidth != W || Height != BH) return 0;
    // An image without alpha must not take over the fourth byte of each pixel; clearing the flag
    // sends the row through the masks, which sets it to 0xFF.
    if (F.BitCount == 32 && B->Image.format() != QImage::Format_ARGB32) F.Alpha32 = false;
    const bool TopDown = H.biHeight < 0;
    const int32_t Row = DibRowBytes(W, F.BitCount);
    // StoreDib below writes the whole image back, so rows this call does not replace must first be
    // current, or the caller's own changes to them would be lost.
    LoadDib(*B);
    const auto* In = static_cast<const uint8_t*>(Bits);
    int32_t Copied = 0;
    for (UINT L = 0; L < Lines; ++L) {
        int64_t Scan = static_cast<int64_t>(StartScan) + L;
        if (Scan >= Height) break;
        int32_t Y = TopDown ? static_cast<int32_t>(Scan) : Height - 1 - static_cast<int32_t>(Scan);
        auto* Dst = reinterpret_cast<uint32_t*>(B->Image.scanLine(Y));
        DibRowToPixels(In + static_cast<size_t>(L) * Row, Dst, W, F);
        if (F.BitCount == 32 && !F.Alpha32)
            for (int32_t X = 0; X < W; ++X) Dst[X] |= 0xFF000000u;
        ++Copied;
    }
    // A monochrome device bitmap may have been given colours. Sections are left out, because
    // StoreDib matches them to their own table.
    if (B->BitsPixel == 1 && !B->IsDib) NormaliseMono(B->Image, B->Image.rect());
    StoreDib(*B);
    return Copied;
}

QImage GetBitmapImage(HBITMAP Bitmap) {
    TGuard G(Mutex());
    TGdiObject* B = FindObject(Bitmap, OBJ_BITMAP);
    if (!B) return QImage();
    LoadDib(*B);
    // A deep copy, so the result does not depend on the bitmap's memory, which for a wrapping
    // section is the DIB bits themselves.
    return B->Image.copy();
}
