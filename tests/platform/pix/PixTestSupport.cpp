/*
 * Builds bitmaps whose pixels follow a fixed formula and reads them back, so a test can work out
 * what a pixel must be after an operation. PixTestBitmap fills the rows from PixTestColor,
 * directly or through a palette, and the caller frees the result with Pix_FreeBitmap. The
 * temporary folder goes with its object, files and all.
 */
#include "PixTestSupport.h"

#include "platform/pix/PixView.h"

#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

// Each channel mixes X and Y in its own way and wraps at 256, so swapped axes or channels tend to
// show. For (1, 2) red is 59, green 151 and blue 24, giving 0x0018973B.
uint32_t PixTestColor(int32_t X, int32_t Y) {
    uint32_t R = static_cast<uint32_t>((X * 37 + Y * 11) & 0xFF);
    uint32_t G = static_cast<uint32_t>((X * 5 + Y * 73) & 0xFF);
    uint32_t B = static_cast<uint32_t>((X * X + Y * 3 + 17) & 0xFF);
    return R | (G << 8) | (B << 16);
}

TBitmapHandleRecord PixTestBitmap(int32_t Width, int32_t Height, int32_t BitsPerPixel) {
    TBitmapHandleRecord B;
    EXPECT_EQ(Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, BitsPerPixel, ORDER_BGR, nullptr, 0,
                               nullptr, 0), PIX_SUCCESS);
    if (BitsPerPixel <= 8) {
        const int32_t N = 1 << BitsPerPixel;
        TRGBQuad Pal[256];
        for (int32_t I = 0; I < N; ++I) {
            uint32_t C = PixTestColor(I, I * 3);
            Pal[I] = {static_cast<uint8_t>(C >> 16), static_cast<uint8_t>(C >> 8), static_cast<uint8_t>(C), 0};
        }
        if (BitsPerPixel == 1) Pal[0] = {0, 0, 0, 0}, Pal[1] = {255, 255, 255, 0};
        Pix_PutBitmapColors(&B, 0, N, Pal);
        for (int32_t Y = 0; Y < Height; ++Y) {
            uint8_t* Row = PixBitmapRow(B, Y);
            for (int32_t X = 0; X < Width; ++X) {
                uint32_t I = static_cast<uint32_t>((X + Y) % N);
                // Indexes are ORed in, which relies on the new rows being zero. The leftmost pixel
                // takes the highest bits: at one bit per pixel, X = 10 lands in byte 1, bit 5.
                if (BitsPerPixel == 1) Row[X >> 3] |= static_cast<uint8_t>(I << (7 - (X & 7)));
                else if (BitsPerPixel == 4) Row[X >> 1] |= static_cast<uint8_t>(I << ((X & 1) ? 0 : 4));
                else Row[X] = static_cast<uint8_t>(I);
            }
        }
    } else {
        for (int32_t Y = 0; Y < Height; ++Y) {
            uint8_t* Row = PixBitmapRow(B, Y);
            for (int32_t X = 0; X < Width; ++X) {
                uint32_t C = PixTestColor(X, Y);
                if (BitsPerPixel == 16) {
                    // Five bits a channel, blue lowest and red in bits 10 to 14. The low three
                    // bits of each channel are dropped, so a 16-bit pixel holds only an
                    // approximation of PixTestColor.
                    uint16_t V = static_cast<uint16_t>(((C >> 19) & 31) | (((C >> 11) & 31) << 5) | (((C >> 3) & 31) << 10));
                    Row[X * 2] = static_cast<uint8_t>(V);
                    Row[X * 2 + 1] = static_cast<uint8_t>(V >> 8);
                    continue;
                }
                uint8_t* P = Row + X * (BitsPerPixel / 8);
                P[0] = static_cast<uint8_t>(C >> 16);
                P[1] = static_cast<uint8_t>(C >> 8);
                P[2] = static_cast<uint8_t>(C);
                if (BitsPerPixel == 32) P[3] = static_cast<uint8_t>(255 - X);
            }
        }
    }
    return B;
}

uint32_t PixTestPixel(const TBitmapHandleRecord& Bitmap, int32_t X, int32_t Y) {
    Pix_COLORREF C = 0xFFFFFFFF;
    // The row goes before the column in this call, the reverse of this helper's own order.
    EXPECT_EQ(Pix_GetPixelColor(&Bitmap, Y, X, &C), PIX_SUCCESS);
    return C;
}

uint32_t PixTestViewPixel(const TBitmapHandleRecord& Bitmap, int32_t X, int32_t Y) {
    EXPECT_EQ(Pix_PointToBitmap(&Bitmap, TOP_LEFT, &X, &Y), PIX_SUCCESS);
    return PixTestPixel(Bitmap, X, Y);
}

TPixTempDir::TPixTempDir() {
    std::random_device R;
    FDir = std::filesystem::temp_directory_path() / ("pixtest-" + std::to_string(R()) + std::to_string(R()));
    std::filesystem::create_directories(FDir);
    // The user's alone whatever the umask: a hard-linked picture there is saved in place.
    std::filesystem::permissions(FDir, std::filesystem::perms::owner_all);
}

TPixTempDir::~TPixTempDir() {
    std::error_code E;
    // The error code keeps a failed removal from throwing out of the destructor, which would end
    // the program.
    std::filesystem::remove_all(FDir, E);
}

std::string PixReadFile(const std::string& FileName) {
    std::ifstream In(FileName, std::ios::binary);
    std::stringstream S;
    // A file that cannot be opened gives an empty string, just as an empty file does.
    S << In.rdbuf();
    return S.str();
}

void PixWriteFile(const std::string& FileName, const std::string& Data) {
    std::ofstream Out(FileName, std::ios::binary | std::ios::trunc);
    Out.write(Data.data(), static_cast<std::streamsize>(Data.size()));
}
