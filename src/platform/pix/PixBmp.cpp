// Windows bitmaps over the framework's reader and writer (BmpFormat): one page in the file's
// own depth (16 bits with other masks and 32 bits without alpha become 24 bits).
#include "platform/pix/PixCodec.h"
#include "platform/pix/PixStatus.h"
#include "platform/pix/PixStorage.h"

#include "platform/win/BmpFormat.h"
#include "rtl/Exceptions.h"
#include "rtl/Streams.h"

#include <cstring>

namespace PixBmpImpl {

// The casts to uint32_t come before the shifts, so a high top byte is not shifted into the sign
// bit of an int.
uint32_t Le32(const uint8_t* D) { return D[0] | (uint32_t(D[1]) << 8) | (uint32_t(D[2]) << 16) | (uint32_t(D[3]) << 24); }

// The size is tested first, so the signature bytes are read only when they exist.
bool BmpProbe(const uint8_t* Data, size_t Size) { return Size >= 26 && Data[0] == 'B' && Data[1] == 'M'; }

// A cut file is a read error; anything else the reader refuses is not a bitmap it knows.
int32_t BmpFailure(const uint8_t* Data, size_t Size) {
    // Bytes 2 to 5 hold the file size the header claims. A claim of 1000 with 600 bytes present is
    // a cut file; a claim of 600 or less gives a format error.
    return Size >= 6 && Le32(Data + 2) > Size ? PIX_ERROR_FILE_READ : PIX_ERROR_FILE_FORMAT;
}

bool DefaultMasks(const TDibImage& D) {
    if (D.BitCount == 16) return D.RedMask == 0x7C00 && D.GreenMask == 0x03E0 && D.BlueMask == 0x001F;
    return D.RedMask == 0xFF0000 && D.GreenMask == 0xFF00 && D.BlueMask == 0xFF && D.AlphaMask == 0;
}

void BmpLayout(const TDibImage& D, PixCodec::TPageLayout& L) {
    L.Width = D.Width;
    L.Height = D.Height;
    L.FileBitsPerPixel = D.BitCount;
    // A 16-bit file with 5-5-5 masks stays at 16, while one with the 5-6-5 green mask 0x07E0 fails
    // DefaultMasks and becomes 24. A 32-bit file stays at 32 only with an alpha mask.
    L.BitsPerPixel = D.BitCount == 16 && !DefaultMasks(D) ? 24 : D.BitCount == 32 && D.AlphaMask == 0 ? 24 : D.BitCount;
    if (D.BitCount <= 8) {
        // The count follows the depth, not the palette's length: a 4-bit file has nColors 16 even
        // if it stores fewer entries.
        L.nColors = 1 << D.BitCount;
        for (size_t I = 0; I < D.Palette.size() && I < 256; ++I) {
            uint32_t C = D.Palette[I];
            // A palette entry is 0x00RRGGBB, so its low byte is blue and goes first.
            L.Palette[I] = {static_cast<uint8_t>(C), static_cast<uint8_t>(C >> 8), static_cast<uint8_t>(C >> 16), 0};
        }
    }
    L.XResolution = PixCodec::DotsPerInch(D.XPelsPerMeter, 0.0254);
    L.YResolution = PixCodec::DotsPerInch(D.YPelsPerMeter, 0.0254);
    L.Compression = D.Compression == BmpCompressionRLE8 || D.Compression == BmpCompressionRLE4 ? "RLE"
                    : D.Compression == BmpCompressionBitfields ? "Bitfields" : "Uncompressed";
}

// The file's headers checked and laid out, its page within the pixel budget; nothing decoded.
int32_t BmpHeader(const uint8_t* Data, size_t Size, PixCodec::TPageLayout& L) {
    try {
        BmpLayout(ReadBmpHeader(Data, Size), L);
    } catch (const Exception&) {
        return BmpFailure(Data, Size);
    }
    // The budget is checked with the depth of the page to be made, which can differ from the
    // file's own.
    return PixCodec::CheckDimensions(L.Width, L.Height, L.BitsPerPixel);
}

int32_t BmpInfo(const uint8_t* Data, size_t Size, int32_t PageIndex, PixCodec::TFileFacts& Facts, PixCodec::TPageLayout& L) {
    const int32_t Code = BmpHeader(Data, Size, L);
    if (Code != PIX_SUCCESS) return Code;
    Facts.Format = FILE_BMP;
    // Facts and layout are filled in even when the page asked for is not the single page 0.
    return PageIndex == 0 ? PIX_SUCCESS : PIX_ERROR_PAGE_NOT_FOUND;
}

int32_t BmpDecode(const uint8_t* Data, size_t Size, PixCodec::TPageSink& Sink) {
    PixCodec::TPageLayout L;
    // The header pass runs first, so an oversized picture is refused before ReadBmp decodes its
    // pixels.
    int32_t Code = BmpHeader(Data, Size, L);
    if (Code != PIX_SUCCESS) return Code;
    TDibImage D;
    try {
        D = ReadBmp(Data, Size);
    } catch (const Exception&) {
        return BmpFailure(Data, Size);
    }
    PixCodec::TFileFacts Facts;
    Facts.Format = FILE_BMP;
    TBitmapHandleRecord* Page = nullptr;
    Code = Sink.BeginPage(0, Facts, L, Page);
    // With only one page to offer, an abort answer from BeginPage means the wanted page is not in
    // this file.
    if (Code != PIX_SUCCESS) return Code == PIX_SUCCESS_ABORT ? PIX_ERROR_PAGE_NOT_FOUND : Code;
    for (int32_t Y = 0; Y < D.Height; ++Y) {
        uint8_t* Row = PixBitmapRow(*Page, Y);
        if (L.BitsPerPixel == D.BitCount) {
            // The shorter of the two row lengths is copied, so neither buffer is overrun when
            // their padding differs.
            std::memcpy(Row, D.ScanLine(Y), static_cast<size_t>(std::min(D.RowBytes(), Page->BytesPerLine)));
        } else {
            for (int32_t X = 0; X < D.Width; ++X) {
                // The depths differ only when the page is 24 bits, so three bytes are written per
                // pixel, the low byte first.
                uint32_t C = DibPixelArgb(D, X, Y, false);
                Row[X * 3] = static_cast<uint8_t>(C);
                Row[X * 3 + 1] = static_cast<uint8_t>(C >> 8);
                Row[X * 3 + 2] = static_cast<uint8_t>(C >> 16);
            }
        }
    }
    if ((Code = Sink.Band(0, D.Height, 0)) != PIX_SUCCESS) return Code;
    return Sink.EndPage();
}

// Little-endian 32-bit field at Offset of a file being written.
void PutField(std::vector<uint8_t>& File, size_t Offset, uint32_t Value) {
    for (int I = 0; I < 4; ++I) File[Offset + I] = static_cast<uint8_t>(Value >> (8 * I));
}

// Writes the file of B through Put(Bytes, Count), headers first, then the rows bottom row first.
// The headers are those of a one-row image of the picture's width, depth, masks and palette, with
// the picture's height and sizes put in; the rows go out straight from the picture.
template <typename TPut>
int32_t BmpWrite(const TBitmapHandleRecord& B, TPut Put) {
    try {
        TDibImage D = NewDibImage(B.Width, 1, static_cast<uint16_t>(B.BitsPerPixel));
        if (B.BitsPerPixel == 32) {
            D.RedMask = 0x00FF0000;
            D.GreenMask = 0x0000FF00;
            D.BlueMask = 0x000000FF;
            // BmpLayout reads a 32-bit file without an alpha mask as 24 bits, so the mask is
            // needed to keep the fourth channel.
            D.AlphaMask = 0xFF000000;
        }
        if (B.BitsPerPixel <= 8) {
            const TRGBQuad* P = PixBitmapPalette(B);
            for (size_t I = 0; I < D.Palette.size(); ++I)
                D.Palette[I] = (uint32_t(P[I].rgbRed) << 16) | (uint32_t(P[I].rgbGreen) << 8) | P[I].rgbBlue;
        }
        // Dots per inch become pixels per metre, rounded to nearest: 96 / 0.0254 is 3779.53,
        // stored as 3780.
        D.XPelsPerMeter = static_cast<int32_t>(B.XResolution / 0.0254 + 0.5);
        D.YPelsPerMeter = static_cast<int32_t>(B.YResolution / 0.0254 + 0.5);
        std::vector<uint8_t> Headers = WriteBmp(D);
        const size_t Stride = static_cast<size_t>(D.RowBytes());
        // WriteBmp's result ends with the one pixel row; cutting it off leaves the headers and any
        // palette.
        Headers.resize(Headers.size() - Stride);
        // Summed in 64 bits so the test below can catch a size the 32-bit field cannot hold.
        // Headers of 54 bytes, a Stride of 12 and 10 rows give 174.
        const uint64_t Total = Headers.size() + Stride * static_cast<uint64_t>(B.Height);
        if (Total > 0xFFFFFFFFu) return PIX_ERROR_FILE_WRITE;
        PutField(Headers, 2, static_cast<uint32_t>(Total));               // file size
        PutField(Headers, 22, static_cast<uint32_t>(B.Height));           // height, bottom-up
        PutField(Headers, 34, static_cast<uint32_t>(Stride * B.Height));  // image size
        Put(Headers.data(), Headers.size(), Total);
        const bool Swap = B.BitsPerPixel >= 24 && B.Order == ORDER_RGB;
        const size_t Step = static_cast<size_t>(B.BitsPerPixel / 8);
        std::vector<uint8_t> Swapped(Swap ? Stride : 0);
        for (int32_t Y = B.Height - 1; Y >= 0; --Y) {
            const uint8_t* R = PixBitmapReadRow(B, Y);
            if (Swap) {
                // The swap is done in a scratch row because the picture is read-only here. Bytes
                // 10 20 30 become 30 20 10, and a fourth byte stays in place.
                std::memcpy(Swapped.data(), R, Stride);
                for (int32_t X = 0; X < B.Width; ++X) std::swap(Swapped[X * Step], Swapped[X * Step + 2]);
                R = Swapped.data();
            }
            Put(R, Stride, Total);
        }
    } catch (const Exception&) {
        return PIX_ERROR_FILE_WRITE;
    }
    // The last progress report can still turn the result into a user abort, although every byte
    // has been put out by then.
    return PixReportStatus(100) == PIX_SUCCESS ? PIX_SUCCESS : PIX_ERROR_USER_ABORT;
}

int32_t BmpEncode(std::string& Out, const std::vector<const TBitmapHandleRecord*>& Pages, int32_t, int32_t,
                  const SAVEFILEOPTION&) {
    if (Pages.size() != 1) return PIX_ERROR_FEATURE_NOT_SUPPORTED;
    Out.clear();
    return BmpWrite(*Pages[0], [&Out](const uint8_t* Bytes, size_t Count, uint64_t Total) {
        // Out is empty only at the first call, which brings the headers, so the whole file's size
        // is reserved once.
        if (Out.empty()) Out.reserve(static_cast<size_t>(Total));
        Out.append(reinterpret_cast<const char*>(Bytes), Count);
    });
}

int32_t BmpEncodeTo(TStream& Out, const TBitmapHandleRecord& Page) {
    // Rows go to the stream one at a time, without the file being built in memory. An Exception
    // raised by the stream is caught in BmpWrite and becomes PIX_ERROR_FILE_WRITE.
    return BmpWrite(Page, [&Out](const uint8_t* Bytes, size_t Count, uint64_t) {
        Out.WriteBuffer(Bytes, static_cast<int64_t>(Count));
    });
}

}  // namespace PixBmpImpl

namespace PixCodec {
// Filled by position, so the entries must keep the order of TCodec's members.
const TCodec BmpCodec = {"BMP", FILE_BMP, PixBmpImpl::BmpProbe, PixBmpImpl::BmpInfo, PixBmpImpl::BmpDecode,
                         PixBmpImpl::BmpEncode, false, DEPTH_1 | DEPTH_4 | DEPTH_8 | DEPTH_16 | DEPTH_24 | DEPTH_32,
                         false, PixBmpImpl::BmpEncodeTo};
}
