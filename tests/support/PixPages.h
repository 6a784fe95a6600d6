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

inline bool SamePixels(const TBitmapHandleRecord& A, const TBitmapHandleRecord& B) {
    if (A.Width != B.Width || A.Height != B.Height || A.BytesPerLine != B.BytesPerLine) return false;
    for (int32_t Y = 0; Y < A.Height; ++Y)
        if (std::memcmp(PixBitmapReadRow(A, Y), PixBitmapReadRow(B, Y),
                        static_cast<size_t>(A.BytesPerLine)) != 0)
            return false;
    return true;
}
