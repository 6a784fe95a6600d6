/*
 * Copies a rectangle of one bitmap into another, in view coordinates and within the destination's
 * region. The rectangle is first clipped to both views. Bitmaps of one format stored top-left then
 * go over in runs of bytes; other pairs go pixel by pixel, each position mapped from view to
 * storage and its colour converted where the formats differ.
 */
#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixRegionMask.h"
#include "platform/pix/PixStorage.h"

#include <algorithm>
#include <cstring>

int32_t Pix_CombineBitmap(TBitmapHandleRecord* Dest, int32_t DstX, int32_t DstY, int32_t Width, int32_t Height,
                          const TBitmapHandleRecord* Source, int32_t SrcX, int32_t SrcY, uint32_t Flags) {
    if (!Dest || !Source || Flags != CB_OP_COPY) return PIX_ERROR_INV_PARAMETER;
    if (!PixBitmapAllocated(*Dest) || !PixBitmapAllocated(*Source)) return PIX_ERROR_INV_BITMAP;
    // Clip to both bitmaps' views.
    if (SrcX < 0) { DstX -= SrcX; Width += SrcX; SrcX = 0; }
    if (SrcY < 0) { DstY -= SrcY; Height += SrcY; SrcY = 0; }
    // What is cut off one side moves the start on the other, keeping the pixels paired: DstX -3
    // with Width 10 becomes DstX 0, SrcX three further on and Width 7. Source starts are fixed
    // first; these steps can only raise them, so they stay non-negative.
    if (DstX < 0) { SrcX -= DstX; Width += DstX; DstX = 0; }
    if (DstY < 0) { SrcY -= DstY; Height += DstY; DstY = 0; }
    Width = std::min({Width, PixBitmapViewWidth(*Source) - SrcX, PixBitmapViewWidth(*Dest) - DstX});
    Height = std::min({Height, PixBitmapViewHeight(*Source) - SrcY, PixBitmapViewHeight(*Dest) - DstY});
    // A rectangle wholly outside either view is a success that copies nothing.
    if (Width <= 0 || Height <= 0) return PIX_SUCCESS;
    const TRGBQuad* SrcPal = PixBitmapPalette(*Source);
    const TRGBQuad* DstPal = PixBitmapPalette(*Dest);
    // Indexes can be copied as they are only if the destination has the same colours at every
    // entry the source uses; channel order matters only above 16 bits.
    const bool SameFormat = Source->BitsPerPixel == Dest->BitsPerPixel &&
                            (Source->BitsPerPixel <= 16 || Source->Order == Dest->Order) &&
                            (Source->BitsPerPixel > 8 || std::equal(SrcPal, SrcPal + Source->nColors, DstPal));
    const int32_t DB = Dest->BitsPerPixel;
    // A destination with a region takes the pixels only inside it.
    const auto Mask = PixRegionImpl::MaskOf(*Dest);
    // Both stored as shown, in one format of whole bytes: each row's pixels inside the region go
    // over in runs.
    if (SameFormat && DB >= 8 && Source->ViewPerspective == TOP_LEFT && Dest->ViewPerspective == TOP_LEFT) {
        const size_t Bytes = static_cast<size_t>(DB / 8);
        for (int32_t Y = 0; Y < Height; ++Y) {
            // The destination row is fetched first, as it may take pixels of its own; a source
            // pointer fetched earlier could then be out of date if both are one bitmap.
            uint8_t* D = PixBitmapRow(*Dest, DstY + Y) + static_cast<size_t>(DstX) * Bytes;
            const uint8_t* S = PixBitmapReadRow(*Source, SrcY + Y) + static_cast<size_t>(SrcX) * Bytes;
            const uint8_t* In =
                Mask ? Mask->Bits.data() + static_cast<size_t>(DstY + Y) * static_cast<size_t>(Mask->Width) + DstX : nullptr;
            // With mask bytes 0 0 1 1 1 0 the first run is pixels 2 to 4; the next pass skips to
            // the end and copies nothing. Without a mask the row is one run.
            for (int32_t X = 0; X < Width;) {
                while (In && X < Width && !In[X]) ++X;
                int32_t End = X;
                while (End < Width && (!In || In[End])) ++End;
                // The two runs may overlap when Source and Dest are the same bitmap, which memmove
                // allows.
                std::memmove(D + static_cast<size_t>(X) * Bytes, S + static_cast<size_t>(X) * Bytes,
                             static_cast<size_t>(End - X) * Bytes);
                X = End;
            }
        }
        return PIX_SUCCESS;
    }
    // The stored rows last reached: a view row of an unturned bitmap is one stored row, so each
    // is looked up once per row (the destination first, which may take pixels of its own).
    int32_t LastSY = -1, LastDY = -1;
    const uint8_t* SRow = nullptr;
    uint8_t* DRow = nullptr;
    for (int32_t Y = 0; Y < Height; ++Y)
        for (int32_t X = 0; X < Width; ++X) {
            int32_t SX, SY, DX, DY;
            PixViewToStored(*Source, SrcX + X, SrcY + Y, SX, SY);
            PixViewToStored(*Dest, DstX + X, DstY + Y, DX, DY);
            // The mask is addressed by stored position, so this test has to follow the mapping.
            if (Mask && !Mask->Bits[static_cast<size_t>(DY) * static_cast<size_t>(Mask->Width) + static_cast<size_t>(DX)])
                continue;
            if (DY != LastDY || SY != LastSY) {
                DRow = PixBitmapRow(*Dest, DY);
                SRow = PixBitmapReadRow(*Source, SY);
                LastDY = DY;
                LastSY = SY;
            }
            if (SameFormat && DB <= 8) {
                PixSetPixelIndex(DRow, DB, DX, PixPixelIndex(SRow, DB, SX));
            } else if (SameFormat) {
                // Whole pixels are copied, so at 32 bits the fourth byte goes along.
                std::copy_n(SRow + SX * (DB / 8), DB / 8, DRow + DX * (DB / 8));
            } else {
                uint32_t C = PixPixelColor(*Source, SRow, SrcPal, SX);
                uint8_t R = static_cast<uint8_t>(C), G = static_cast<uint8_t>(C >> 8), B = static_cast<uint8_t>(C >> 16);
                if (DB <= 8) {
                    PixSetPixelIndex(DRow, DB, DX, PixNearestIndex(DstPal, Dest->nColors, R, G, B));
                } else {
                    uint8_t Px[4] = {B, G, R, 255};
                    // The fourth byte survives between 32-bit bitmaps of different channel order;
                    // from other depths it is 255.
                    if (Source->BitsPerPixel == 32) Px[3] = SRow[SX * 4 + 3];
                    // The row converter takes its format and width from a record, so a copy with
                    // Width 1 makes it write just this pixel at the address given.
                    TBitmapHandleRecord One = *Dest;
                    One.Width = 1;
                    PixRowFromBGRA(One, Px, DRow + DX * (DB / 8));
                }
            }
        }
    return PIX_SUCCESS;
}
