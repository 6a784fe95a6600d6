/*
 * Checks bitmaps, brings them to at least 24 bits and runs neighbourhood filters over them. A
 * filter reads the source rows while the bands write into a second bitmap of the same size, and
 * the record takes over the new pixels once the bands are done. A stop or a failed allocation
 * therefore leaves the picture unfiltered, though it may already have been turned into a 24-bit
 * one.
 */
#include "platform/pix/PixProcessRows.h"

#include "platform/pix/PixBands.h"
#include "platform/pix/PixCancel.h"
#include "platform/pix/PixColor.h"
#include "platform/pix/PixStorage.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

int32_t PixCheckBitmap(const TBitmapHandleRecord* Bitmap) {
    if (!Bitmap) return PIX_ERROR_INV_PARAMETER;
    return PixBitmapAllocated(*Bitmap) ? PIX_SUCCESS : PIX_ERROR_INV_BITMAP;
}

int32_t PixMakeTrueColor(TBitmapHandleRecord* Bitmap) {
    int32_t Code = PixCheckBitmap(Bitmap);
    if (Code != PIX_SUCCESS || Bitmap->BitsPerPixel >= 24) return Code;
    return Pix_ColorResBitmap(Bitmap, Bitmap, PIX_BITMAP_RECORD_SIZE, 24, CRF_NODITHERING, nullptr, nullptr, 0,
                              nullptr, nullptr);
}

// Out must hold (Width + 2 * Pad) * Step bytes, and the bitmap needs at least one pixel. With
// Width 3 and Pad 2 the row a b c becomes a a a b c c c.
void PixPaddedRow(const TBitmapHandleRecord& Bitmap, int32_t Y, int32_t Pad, uint8_t* Out) {
    const int32_t Step = PixPixelBytes(Bitmap), W = Bitmap.Width;
    const uint8_t* Row = PixBitmapReadRow(Bitmap, std::clamp(Y, 0, Bitmap.Height - 1));
    for (int32_t P = 0; P < Pad; ++P) {
        std::memcpy(Out + static_cast<size_t>(P) * Step, Row, Step);
        std::memcpy(Out + static_cast<size_t>(Pad + W + P) * Step, Row + static_cast<size_t>(W - 1) * Step, Step);
    }
    std::memcpy(Out + static_cast<size_t>(Pad) * Step, Row, static_cast<size_t>(W) * Step);
}

void PixTakePixels(TBitmapHandleRecord* Bitmap, TBitmapHandleRecord& Out) {
    PixFreeStorageId(Bitmap->Data);
    // The whole record is about to be overwritten, so the region id is put aside first. Clearing
    // Out at the end leaves the pixels with one owner.
    const Pix_HRGN Region = Bitmap->Region;
    *Bitmap = Out;
    Bitmap->Region = Region;
    Out = TBitmapHandleRecord{};
}

void PixKeepAlpha(const uint8_t* Source, uint8_t* Dest, int32_t Width) {
    for (int32_t X = 0; X < Width; ++X) Dest[X * 4 + 3] = Source[X * 4 + 3];
}

int32_t PixFilterRows(TBitmapHandleRecord* Bitmap, int32_t Above, int32_t Below, int32_t Pad, TPixRowFilter Row,
                      const void* Args) {
    int32_t Code = PixMakeTrueColor(Bitmap);
    if (Code != PIX_SUCCESS) return Code;
    TBitmapHandleRecord Out;
    if ((Code = Pix_CreateBitmapLike(&Out, Bitmap, Bitmap->Width, Bitmap->Height)) != PIX_SUCCESS) return Code;
    const TBitmapHandleRecord& Src = *Bitmap;
    const int32_t Step = PixPixelBytes(Src), W = Src.Width, Span = Above + 1 + Below;
    const size_t PaddedBytes = static_cast<size_t>(W + 2 * Pad) * Step;
    // The calling thread's stop flag, which every band watches row by row.
    const std::atomic<bool>* Stop = PixCancel::ThreadFlag();
    auto Stopped = [Stop] { return Stop && Stop->load(std::memory_order_relaxed); };
    PixRunBands(Src.Height, PIX_BAND_ROWS, [&](int32_t First, int32_t Last) {
        // A ring of source rows: source row Y lives in slot Y mod Span.
        std::vector<uint8_t> Ring(PaddedBytes * Span);
        std::vector<const uint8_t*> Rows(Span);
        auto Slot = [&](int32_t Y) { return Ring.data() + PaddedBytes * static_cast<size_t>(((Y % Span) + Span) % Span); };
        // Loads Span - 1 rows; the loop below adds row Y + Below in the slot of the row that has
        // just left the window. With Above and Below 1, row -1 sits in slot 2 and is replaced by
        // row 2 when Y reaches 1.
        for (int32_t Y = First - Above; Y < First + Below; ++Y) PixPaddedRow(Src, Y, Pad, Slot(Y));
        for (int32_t Y = First; Y < Last && !Stopped(); ++Y) {
            PixPaddedRow(Src, Y + Below, Pad, Slot(Y + Below));
            for (int32_t K = 0; K < Span; ++K) Rows[K] = Slot(Y - Above + K);
            uint8_t* D = PixBitmapRow(Out, Y);
            Row(Rows.data(), D, W, Step, Args);
            // Runs after the filter, so whatever Row wrote into the fourth bytes is replaced.
            if (Step == 4) PixKeepAlpha(PixBitmapReadRow(Src, Y), D, W);
        }
    });
    if (Stopped()) {
        Pix_FreeBitmap(&Out);
        return PIX_ERROR_USER_ABORT;
    }
    PixTakePixels(Bitmap, Out);
    return PIX_SUCCESS;
}
