// A picture file read whole by the engine, and pixel-for-pixel comparison of two pages, for
// tests that check a load against the plain one.
#pragma once

#include "platform/pix/PixFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

inline TBitmapHandleRecord LoadWhole(const std::string& File) {
    TBitmapHandleRecord B;
    EXPECT_EQ(Pix_LoadFile(File, &B, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGRORGRAY,
                           LOADFILE_ALLOCATE | LOADFILE_STORE, nullptr, nullptr, nullptr, nullptr),
              PIX_SUCCESS);
    return B;
}

// Same size and depth, and the same pixels in every row (the rows' padding is not compared).
inline bool SamePixels(const TBitmapHandleRecord& A, const TBitmapHandleRecord& B) {
    if (A.Width != B.Width || A.Height != B.Height || A.BitsPerPixel != B.BitsPerPixel) return false;
    const size_t Bytes = (static_cast<size_t>(A.Width) * A.BitsPerPixel + 7) / 8;
    for (int32_t Y = 0; Y < A.Height; ++Y)
        if (std::memcmp(PixBitmapReadRow(A, Y), PixBitmapReadRow(B, Y), Bytes) != 0) return false;
    return true;
}
