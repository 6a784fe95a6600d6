#include "platform/pix/PixFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

// A large JPEG is decoded in bands on several threads, each band skipping the rows above it. Its
// pixels must be exactly those of one decompressor reading the file from top to bottom, whatever
// the sampling, the restart markers or a size that is no multiple of the blocks.
namespace {

struct TJpegCase {
    const char* Name;
    int Components;
    int HSampling, VSampling;  // of the first component
    unsigned Restart;          // restart interval in blocks, 0 for none
    int Width, Height;         // over 4 megapixels
};

std::string EncodeJpeg(const TJpegCase& C) {
    jpeg_compress_struct Info;
    jpeg_error_mgr Err;
    Info.err = jpeg_std_error(&Err);
    jpeg_create_compress(&Info);
    unsigned char* Out = nullptr;
    unsigned long Size = 0;
    jpeg_mem_dest(&Info, &Out, &Size);
    Info.image_width = static_cast<JDIMENSION>(C.Width);
    Info.image_height = static_cast<JDIMENSION>(C.Height);
    Info.input_components = C.Components;
    Info.in_color_space = C.Components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, 90, TRUE);
    Info.comp_info[0].h_samp_factor = C.HSampling;
    Info.comp_info[0].v_samp_factor = C.VSampling;
    Info.restart_interval = C.Restart;
    jpeg_start_compress(&Info, TRUE);
    // Gradients with noise, so that every block has coefficients to decode.
    std::mt19937 Noise(static_cast<unsigned>(C.Width));
    std::vector<uint8_t> Row(static_cast<size_t>(C.Width) * C.Components);
    while (Info.next_scanline < Info.image_height) {
        const int Y = static_cast<int>(Info.next_scanline);
        for (int X = 0; X < C.Width; ++X)
            for (int Ch = 0; Ch < C.Components; ++Ch)
                Row[size_t(X) * C.Components + Ch] = static_cast<uint8_t>(X / 9 + Y / 7 + Ch * 80 + Noise() % 24);
        JSAMPROW R = Row.data();
        jpeg_write_scanlines(&Info, &R, 1);
    }
    jpeg_finish_compress(&Info);
    std::string Jpeg(reinterpret_cast<const char*>(Out), Size);
    jpeg_destroy_compress(&Info);
    std::free(Out);
    return Jpeg;
}

// The file's rows as blue, green, red bytes, read by one decompressor.
std::vector<uint8_t> DecodeTopToBottom(const std::string& Jpeg) {
    jpeg_decompress_struct Info;
    jpeg_error_mgr Err;
    Info.err = jpeg_std_error(&Err);
    jpeg_create_decompress(&Info);
    jpeg_mem_src(&Info, reinterpret_cast<const unsigned char*>(Jpeg.data()), Jpeg.size());
    jpeg_read_header(&Info, TRUE);
    Info.out_color_space = JCS_EXT_BGR;
    Info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&Info);
    const size_t Stride = size_t(Info.output_width) * 3;
    std::vector<uint8_t> Pixels(Stride * Info.output_height);
    while (Info.output_scanline < Info.output_height) {
        JSAMPROW R = Pixels.data() + Info.output_scanline * Stride;
        jpeg_read_scanlines(&Info, &R, 1);
    }
    jpeg_finish_decompress(&Info);
    jpeg_destroy_decompress(&Info);
    return Pixels;
}

int32_t Load(const std::string& Jpeg, TBitmapHandleRecord& Page) {
    return Pix_LoadMemory(reinterpret_cast<const uint8_t*>(Jpeg.data()), Jpeg.size(), &Page, PIX_BITMAP_RECORD_SIZE, 24,
                          ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

TEST(PixJpegBands, LargePicturesDecodeToTheRowsOfOneDecompressor) {
    const TJpegCase Cases[] = {
        {"4:2:0, height no multiple of 16", 3, 2, 2, 0, 2304, 1832},
        {"4:2:2 with restart markers, odd size", 3, 2, 1, 5, 2051, 2047},
        {"grey", 1, 1, 1, 0, 2048, 2050},
    };
    for (const TJpegCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Jpeg = EncodeJpeg(C);
        const std::vector<uint8_t> Expected = DecodeTopToBottom(Jpeg);
        TBitmapHandleRecord Page;
        ASSERT_EQ(Load(Jpeg, Page), PIX_SUCCESS);
        ASSERT_EQ(Page.Width, C.Width);
        ASSERT_EQ(Page.Height, C.Height);
        const size_t Stride = size_t(C.Width) * 3;
        int32_t FirstDifferent = -1;
        for (int32_t Y = 0; Y < C.Height && FirstDifferent < 0; ++Y)
            if (std::memcmp(PixBitmapReadRow(Page, Y), Expected.data() + Y * Stride, Stride) != 0) FirstDifferent = Y;
        EXPECT_EQ(FirstDifferent, -1);
        Pix_FreeBitmap(&Page);
    }
}

// A file cut short is a read error, as it is for one decompressor, wherever the bands fall.
TEST(PixJpegBands, ALargeFileCutShortIsAReadError) {
    const std::string Jpeg = EncodeJpeg({"4:2:0", 3, 2, 2, 0, 2304, 1832});
    const size_t Live = PixLiveBitmapCount();
    for (const double Kept : {0.3, 0.9}) {
        SCOPED_TRACE(Kept);
        TBitmapHandleRecord Page;
        EXPECT_EQ(Load(Jpeg.substr(0, size_t(double(Jpeg.size()) * Kept)), Page), PIX_ERROR_FILE_READ);
    }
    EXPECT_EQ(PixLiveBitmapCount(), Live);
}
