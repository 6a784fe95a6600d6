/*
 * Reads and writes single pixels and whole rows of a bitmap at its different depths. Palette
 * pixels go through index access, while deeper ones are turned into B, G, R, A bytes, edited there
 * and packed again. The caller passes a pointer to the start of a row, and nothing here checks X
 * against the width.
 */
#include "platform/pix/PixStorage.h"

// The leftmost pixel sits in the highest bits. At 1 bit, X = 10 reads byte 1, shifted right by 5;
// at 4 bits, an even X is the high half of its byte.
uint32_t PixPixelIndex(const uint8_t* Row, int32_t BitsPerPixel, int32_t X) {
    switch (BitsPerPixel) {
        case 1: return (Row[X >> 3] >> (7 - (X & 7))) & 1u;
        case 4: return (Row[X >> 1] >> ((X & 1) ? 0 : 4)) & 0xFu;
        default: return Row[X];
    }
}

void PixSetPixelIndex(uint8_t* Row, int32_t BitsPerPixel, int32_t X, uint32_t Index) {
    switch (BitsPerPixel) {
        case 1: {
            uint8_t Mask = static_cast<uint8_t>(0x80u >> (X & 7));
            // Only the pixel's own bit is replaced, since the other seven belong to its
            // neighbours.
            Row[X >> 3] = static_cast<uint8_t>((Row[X >> 3] & ~Mask) | ((Index & 1u) ? Mask : 0));
            break;
        }
        case 4: {
            int Shift = (X & 1) ? 0 : 4;
            Row[X >> 1] = static_cast<uint8_t>((Row[X >> 1] & ~(0xF << Shift)) | ((Index & 0xFu) << Shift));
            break;
        }
        default: Row[X] = static_cast<uint8_t>(Index);
    }
}

uint32_t PixPixelColor(const TBitmapHandleRecord& Bitmap, const uint8_t* Row, const TRGBQuad* Palette, int32_t X) {
    uint8_t R, G, B;
    switch (Bitmap.BitsPerPixel) {
        case 16: {
            // Low byte first, 5 bits per channel with blue lowest. Adding 15 before dividing by 31
            // rounds to nearest: 31 gives 255 and 16 gives 132.
            uint16_t V = static_cast<uint16_t>(Row[X * 2] | (Row[X * 2 + 1] << 8));
            B = static_cast<uint8_t>(((V & 0x1F) * 255 + 15) / 31);
            G = static_cast<uint8_t>((((V >> 5) & 0x1F) * 255 + 15) / 31);
            R = static_cast<uint8_t>((((V >> 10) & 0x1F) * 255 + 15) / 31);
            break;
        }
        case 24:
        case 32: {
            const uint8_t* P = Row + X * (Bitmap.BitsPerPixel / 8);
            if (Bitmap.Order == ORDER_RGB) { R = P[0]; G = P[1]; B = P[2]; }
            else { B = P[0]; G = P[1]; R = P[2]; }
            break;
        }
        default: {
            uint32_t I = PixPixelIndex(Row, Bitmap.BitsPerPixel, X);
            TRGBQuad Q = Palette ? Palette[I] : TRGBQuad{};
            R = Q.rgbRed; G = Q.rgbGreen; B = Q.rgbBlue;
        }
    }
    // Red ends up in the low byte, so pure red is 0x000000FF; PixRowToBGRA unpacks it in that
    // order.
    return static_cast<uint32_t>(R) | (static_cast<uint32_t>(G) << 8) | (static_cast<uint32_t>(B) << 16);
}

void PixRowToBGRA(const TBitmapHandleRecord& Bitmap, const uint8_t* Row, const TRGBQuad* Palette, uint8_t* Out) {
    const int32_t W = Bitmap.Width;
    if (Bitmap.BitsPerPixel >= 24) {
        const int32_t Step = Bitmap.BitsPerPixel / 8;
        const bool Rgb = Bitmap.Order == ORDER_RGB;
        for (int32_t X = 0; X < W; ++X, Row += Step, Out += 4) {
            Out[0] = Rgb ? Row[2] : Row[0];
            Out[1] = Row[1];
            Out[2] = Rgb ? Row[0] : Row[2];
            Out[3] = Step == 4 ? Row[3] : 255;
        }
        return;
    }
    for (int32_t X = 0; X < W; ++X, Out += 4) {
        uint32_t C = PixPixelColor(Bitmap, Row, Palette, X);
        Out[0] = static_cast<uint8_t>(C >> 16);
        Out[1] = static_cast<uint8_t>(C >> 8);
        Out[2] = static_cast<uint8_t>(C);
        Out[3] = 255;
    }
}

// Meant for rows of 16, 24 or 32 bits; palette rows need PixSetPixelIndex instead. The whole width
// is written, so In must hold every pixel of the row.
void PixRowFromBGRA(const TBitmapHandleRecord& Bitmap, const uint8_t* In, uint8_t* Row) {
    const int32_t W = Bitmap.Width;
    if (Bitmap.BitsPerPixel == 16) {
        for (int32_t X = 0; X < W; ++X, In += 4) {
            // Dropping the low 3 bits undoes the widening done on reading: 132 becomes 16 again,
            // and so does each of the 32 levels return to itself. Bit 15 is written as 0.
            uint16_t V = static_cast<uint16_t>((In[0] >> 3) | ((In[1] >> 3) << 5) | ((In[2] >> 3) << 10));
            Row[X * 2] = static_cast<uint8_t>(V);
            Row[X * 2 + 1] = static_cast<uint8_t>(V >> 8);
        }
        return;
    }
    const int32_t Step = Bitmap.BitsPerPixel / 8;
    const bool Rgb = Bitmap.Order == ORDER_RGB;
    for (int32_t X = 0; X < W; ++X, In += 4, Row += Step) {
        Row[0] = Rgb ? In[2] : In[0];
        Row[1] = In[1];
        Row[2] = Rgb ? In[0] : In[2];
        if (Step == 4) Row[3] = In[3];
    }
}
