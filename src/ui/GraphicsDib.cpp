/*
 * Converts both ways between a TDibImage, whose rows run from the top down, and GDI bitmaps.
 * NewDibSection describes the image in a BITMAPINFO, lets GDI allocate the pixels and copies the
 * rows in; the caller must delete the bitmap. DibOfBitmap goes the other way through GetDIBits.
 * When GDI fails, the first returns 0 and the second throws EInvalidGraphic.
 */
#include "ui/GraphicsDib.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "ui/GraphicsGraphic.h"

#include <cstring>
#include <memory>

HBITMAP NewDibSection(const TDibImage& Image, uint8_t** Bits) {
    auto Info = std::make_unique<BITMAPINFO>();
    BITMAPINFOHEADER& H = Info->bmiHeader;
    H.biWidth = Image.Width;
    H.biHeight = Image.Height;
    H.biBitCount = Image.BitCount;
    H.biClrUsed = static_cast<DWORD>(Image.BitCount <= 8 ? Image.Palette.size() : 0);
    // Plain BI_RGB already means 5-5-5 at 16 bits and red in 0x00FF0000 at 32 bits, so other
    // layouts need explicit masks, such as 16-bit 5-6-5 with red 0xF800. A zero red mask at 32
    // bits counts as the plain layout.
    const bool Bitfields = (Image.BitCount == 16 && !(Image.RedMask == 0x7C00 && Image.GreenMask == 0x03E0)) ||
                           (Image.BitCount == 32 && Image.RedMask != 0x00FF0000 && Image.RedMask != 0);
    if (Bitfields) {
        H.biCompression = BI_BITFIELDS;
        SetDibColorMask(*Info, 0, Image.RedMask);
        SetDibColorMask(*Info, 1, Image.GreenMask);
        SetDibColorMask(*Info, 2, Image.BlueMask);
    } else {
        for (size_t I = 0; I < Image.Palette.size() && I < 256 && Image.BitCount <= 8; ++I) {
            const uint32_t E = Image.Palette[I];
            Info->bmiColors[I] = RGBQUAD{static_cast<BYTE>(E), static_cast<BYTE>(E >> 8), static_cast<BYTE>(E >> 16),
                                         static_cast<BYTE>(E >> 24)};
        }
    }
    void* Memory = nullptr;
    HBITMAP Bitmap = CreateDIBSection(0, Info.get(), DIB_RGB_COLORS, &Memory);
    if (Bitmap == 0 || Memory == nullptr) {
        if (Bitmap != 0)
            DeleteObject(Bitmap);
        return 0;
    }
    const int32_t Stride = Image.RowBytes();
    auto* Dst = static_cast<uint8_t*>(Memory);
    // A positive biHeight puts the bottom row first in memory, so rows are written in reverse:
    // with Height 3, row 0 lands at 2 * Stride.
    if (!Image.Bits.empty())
        for (int32_t Y = 0; Y < Image.Height; ++Y)
            std::memcpy(Dst + static_cast<size_t>(Image.Height - 1 - Y) * Stride, Image.ScanLine(Y), Stride);
    *Bits = Dst;
    return Bitmap;
}

TDibImage DibOfBitmap(HBITMAP Bitmap) {
    BITMAP Bm;
    if (GetObject(Bitmap, sizeof Bm, &Bm) == 0)
        throw EInvalidGraphic("Invalid bitmap handle");
    uint16_t Depth = Bm.bmBitsPixel;
    if (Depth != 1 && Depth != 4 && Depth != 8 && Depth != 24)
        Depth = 32;
    TDibImage Image = NewDibImage(Bm.bmWidth, Bm.bmHeight, Depth);
    auto Info = std::make_unique<BITMAPINFO>();
    Info->bmiHeader.biWidth = Image.Width;
    Info->bmiHeader.biHeight = -Image.Height;   // top-down, as TDibImage keeps its rows
    Info->bmiHeader.biBitCount = Depth;
    const TMemoryDCOwner DC(CreateCompatibleDC(0));
    const int32_t Lines = GetDIBits(DC, Bitmap, 0, static_cast<UINT>(Image.Height), Image.Bits.data(), Info.get(),
                                    DIB_RGB_COLORS);
    // GetDIBits returns the number of rows copied, so a partial read is refused too.
    if (Lines != Image.Height)
        throw EInvalidGraphic("Cannot read the pixels of a bitmap");
    for (size_t I = 0; I < Image.Palette.size(); ++I) {
        // Packed as 0x00RRGGBB, the byte order NewDibSection unpacks.
        const RGBQUAD& Q = Info->bmiColors[I];
        Image.Palette[I] = Q.rgbBlue | (Q.rgbGreen << 8) | (uint32_t(Q.rgbRed) << 16);
    }
    return Image;
}
