// The thumbnail a camera stores in a JPEG's Exif block, and when it may stand in for the picture:
// it must be at least as large as the thumbnail to be made (no enlarging), have the picture's
// proportions (no bars and no cropping), and, where the Exif block records the size of the
// picture it was made with, that size must be the picture's own (an edited picture keeps its
// old stamp). Then the user sees the same picture, only scaled differently.
#include "platform/pix/PixBrowseImpl.h"

#include "rtl/ByteOrder.h"

#include <cstdlib>

namespace PixBrowseImpl {

namespace {

// A TIFF structure inside the Exif block, every read bounds-checked.
struct TTiff {
    const uint8_t* Data;
    size_t Size;
    bool Little;
    bool Has(size_t Offset, size_t Bytes) const { return Offset <= Size && Bytes <= Size - Offset; }
    uint32_t U16(size_t O) const {
        return Little ? GetLE16(Data + O) : static_cast<uint32_t>((Data[O] << 8) | Data[O + 1]);
    }
    uint32_t U32(size_t O) const { return Little ? GetLE32(Data + O) : GetBE32(Data + O); }
    // The value of a SHORT or LONG entry Tag of the directory at Offset; 0 when absent.
    uint32_t Value(size_t Offset, uint32_t Tag) const {
        if (!Has(Offset, 2)) return 0;
        const uint32_t N = U16(Offset);
        for (uint32_t I = 0; I < N && Has(Offset + 2 + I * 12, 12); ++I) {
            const size_t E = Offset + 2 + I * 12;
            if (U16(E) != Tag) continue;
            const uint32_t Type = U16(E + 2);
            return Type == 3 ? U16(E + 8) : Type == 4 ? U32(E + 8) : 0;
        }
        return 0;
    }
    // The offset of the directory after the one at Offset; 0 when none.
    uint32_t Next(size_t Offset) const {
        if (!Has(Offset, 2)) return 0;
        const size_t At = Offset + 2 + static_cast<size_t>(U16(Offset)) * 12;
        return Has(At, 4) ? U32(At) : 0;
    }
};

// The Exif block's TIFF data, found among the markers before the first scan.
bool FindExif(const uint8_t* Data, size_t Size, TTiff& Tiff) {
    size_t P = 2;
    while (P + 4 <= Size && Data[P] == 0xFF) {
        const uint8_t Marker = Data[P + 1];
        if (Marker == 0xDA || Marker == 0xD9) return false;
        const size_t Length = static_cast<size_t>((Data[P + 2] << 8) | Data[P + 3]);
        if (Length < 2 || P + 2 + Length > Size) return false;
        const uint8_t* Segment = Data + P + 4;
        if (Marker == 0xE1 && Length >= 16 && std::equal(Segment, Segment + 6, "Exif\0\0")) {
            Tiff.Data = Segment + 6;
            Tiff.Size = Length - 8;
            if (Tiff.Data[0] == 'I' && Tiff.Data[1] == 'I') Tiff.Little = true;
            else if (Tiff.Data[0] == 'M' && Tiff.Data[1] == 'M') Tiff.Little = false;
            else return false;
            return Tiff.U16(2) == 42;
        }
        P += 2 + Length;
    }
    return false;
}

}  // namespace

int32_t LoadStamp(const uint8_t* Data, size_t Size, const FILEINFO& Info, const THUMBOPTIONS& Options,
                  TBitmapHandleRecord& Stamp) {
    TTiff Tiff{};
    if (Info.Format != FILE_JPEG || !FindExif(Data, Size, Tiff)) return PIX_FAILURE;
    const uint32_t Ifd0 = Tiff.U32(4);
    if (const uint32_t ExifIfd = Tiff.Value(Ifd0, 0x8769)) {
        const uint32_t RecordedW = Tiff.Value(ExifIfd, 0xA002), RecordedH = Tiff.Value(ExifIfd, 0xA003);
        if ((RecordedW && RecordedW != static_cast<uint32_t>(Info.Width)) ||
            (RecordedH && RecordedH != static_cast<uint32_t>(Info.Height)))
            return PIX_FAILURE;
    }
    const uint32_t Ifd1 = Tiff.Next(Ifd0);
    if (!Ifd1) return PIX_FAILURE;
    const uint32_t Offset = Tiff.Value(Ifd1, 0x0201), Length = Tiff.Value(Ifd1, 0x0202);
    if (!Offset || !Length || !Tiff.Has(Offset, Length)) return PIX_FAILURE;
    const uint8_t* Bytes = Tiff.Data + Offset;
    FILEINFO StampInfo;
    StampInfo.uStructSize = sizeof(FILEINFO);
    if (Pix_FileInfoMemory(Bytes, Length, &StampInfo, sizeof(FILEINFO), 0, nullptr) != PIX_SUCCESS ||
        StampInfo.Format != FILE_JPEG)
        return PIX_FAILURE;
    int32_t W, H;
    FitSize(Info.Width, Info.Height, Options, W, H);
    const int64_t SW = StampInfo.Width, SH = StampInfo.Height;
    // Same proportions: the stamp's width is the picture's width at the stamp's height, +-1.
    const bool SameShape = std::llabs(SW * Info.Height - SH * Info.Width) <= std::max<int64_t>(Info.Height, Info.Width);
    if (SW < W || SH < H || !SameShape) return PIX_FAILURE;
    return Pix_LoadMemory(Bytes, Length, &Stamp, PIX_BITMAP_RECORD_SIZE, 24, ORDER_BGR, 0, nullptr, nullptr, nullptr,
                          nullptr);
}

}  // namespace PixBrowseImpl
