// One picture decodes to the same pixels whatever format holds it; saved pictures keep what the
// format can hold.
#include "PixTestSupport.h"

#include "platform/pix/PixColor.h"
#include "platform/pix/PixFile.h"
#include "platform/pix/PixStorage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <png.h>
#include <tiffio.h>

namespace {

// 16-bit samples and their 8-bit values, rounded (dropping the low byte would give 0, 1 and 1
// for 129, 386 and 511).
const uint16_t Wide[] = {0, 128, 129, 385, 386, 511, 32896, 65535};
// Each value is the sample divided by 257, to the nearest whole number: 128 / 257 = 0.498 gives 0
// and 129 / 257 = 0.502 gives 1, while 385 and 386 lie on either side of 1.5. The order must match
// Wide, since the test pairs the two by index.
const uint8_t Narrow[] = {0, 0, 1, 1, 2, 2, 128, 255};
// Serves as the length of both arrays and as the width of the pictures, so it has to change with
// them.
constexpr int32_t Count = 8;

// Writes the samples as a one-row, 16-bit PNG. The colour version repeats each sample in all three
// channels, so grey and colour files share the same expected values.
std::string WidePng(const std::string& Name, bool Rgb) {
    FILE* F = std::fopen(Name.c_str(), "wb");
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop Info = png_create_info_struct(Png);
    png_init_io(Png, F);
    png_set_IHDR(Png, Info, Count, 1, 16, Rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(Png, Info);
    std::vector<uint8_t> Row;
    for (uint16_t V : Wide)
        for (int C = 0; C < (Rgb ? 3 : 1); ++C) {
            // PNG stores 16-bit samples high byte first: 385 goes out as 0x01, 0x81.
            Row.push_back(static_cast<uint8_t>(V >> 8));
            Row.push_back(static_cast<uint8_t>(V));
        }
    png_write_row(Png, Row.data());
    png_write_end(Png, Info);
    png_destroy_write_struct(&Png, &Info);
    std::fclose(F);
    return Name;
}

// The TIFF twin of WidePng. The samples stay whole uint16_t values here because libtiff takes them
// in the machine's own byte order.
std::string WideTiff(const std::string& Name, bool Rgb) {
    TIFF* T = TIFFOpen(Name.c_str(), "w");
    TIFFSetField(T, TIFFTAG_IMAGEWIDTH, Count);
    TIFFSetField(T, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(T, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(T, TIFFTAG_SAMPLESPERPIXEL, Rgb ? 3 : 1);
    TIFFSetField(T, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(T, TIFFTAG_PHOTOMETRIC, Rgb ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    std::vector<uint16_t> Row;
    for (uint16_t V : Wide)
        for (int C = 0; C < (Rgb ? 3 : 1); ++C) Row.push_back(V);
    // The size and layout tags must be set before this, as libtiff works out the length of a
    // scanline from them.
    TIFFWriteScanline(T, Row.data(), 0, 0);
    TIFFClose(T);
    return Name;
}

// A maximum value above 255 makes binary PNM use two bytes per sample, high byte first, so 65535
// in the header and the byte pairs below belong together.
std::string WidePnm(const std::string& Name, bool Rgb) {
    std::string S = std::string(Rgb ? "P6" : "P5") + "\n" + std::to_string(Count) + " 1\n65535\n";
    for (uint16_t V : Wide)
        for (int C = 0; C < (Rgb ? 3 : 1); ++C) {
            S += static_cast<char>(V >> 8);
            S += static_cast<char>(V);
        }
    PixWriteFile(Name, S);
    return Name;
}

}  // namespace

TEST(PixFidelity, SixteenBitSamplesRoundTheSameInEveryFormat) {
    TPixTempDir Dir;
    const struct {
        const char* Name;
        std::function<std::string(const std::string&, bool)> Make;
        bool Rgb;
    } Cases[] = {{"g.png", WidePng, false}, {"c.png", WidePng, true}, {"g.tif", WideTiff, false},
                 {"c.tif", WideTiff, true}, {"g.pgm", WidePnm, false}, {"c.ppm", WidePnm, true}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Name = C.Make(Dir.Path(C.Name), C.Rgb);
        TBitmapHandleRecord B;
        // Asking for 24 bits makes grey files load as three equal channels, so one check serves
        // all six cases.
        ASSERT_EQ(Pix_LoadFile(Name, &B, PIX_BITMAP_RECORD_SIZE, 24, ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr,
                               nullptr, nullptr), PIX_SUCCESS);
        for (int32_t X = 0; X < Count; ++X) {
            const uint32_t V = Narrow[X];
            // With the same level in all three bytes the channel order cannot matter: sample 386
            // must give 0x020202.
            EXPECT_EQ(PixTestPixel(B, X, 0), V | (V << 8) | (V << 16)) << "sample " << Wide[X];
        }
        Pix_FreeBitmap(&B);
    }
}

// Row 0 holds the ramp and the first four pixels of row 1 hold the colours. With a palette of 256
// greys, a pixel's index is its level, so the converted rows can be compared directly with the
// numbers.
TEST(PixFidelity, GreyConversionTakesLumaWithEveryLevel) {
    // A ramp of 256 greys and a few colours with known luma.
    TBitmapHandleRecord B;
    ASSERT_EQ(Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, 256, 2, 24, ORDER_BGR, nullptr, 0, nullptr, 0), PIX_SUCCESS);
    for (int32_t X = 0; X < 256; ++X) {
        uint8_t* P = PixBitmapRow(B, 0) + X * 3;
        P[0] = P[1] = P[2] = static_cast<uint8_t>(X);
    }
    const struct {
        // Luma is 0.299 R + 0.587 G + 0.114 B, rounded. The last colour gives 29.9 + 117.4 + 4.56
        // = 151.86, so 152.
        uint8_t B, G, R, Luma;
    } Colours[] = {{0, 0, 255, 76}, {0, 255, 0, 150}, {255, 0, 0, 29}, {40, 200, 100, 152}};
    for (int32_t I = 0; I < 4; ++I) {
        uint8_t* P = PixBitmapRow(B, 1) + I * 3;
        P[0] = Colours[I].B;
        P[1] = Colours[I].G;
        P[2] = Colours[I].R;
    }
    TRGBQuad Grey[256];
    PixFillGrayPalette(Grey, 256);
    TBitmapHandleRecord G;
    // Dithering is requested, yet each grey has an exact palette entry, so the ramp must come
    // through without any noise.
    ASSERT_EQ(Pix_ColorResBitmap(&B, &G, PIX_BITMAP_RECORD_SIZE, 8, CRF_USERPALETTE | CRF_FLOYDSTEINDITHERING, Grey,
                                 nullptr, 256, nullptr, nullptr), PIX_SUCCESS);
    for (int32_t X = 0; X < 256; ++X) ASSERT_EQ(PixBitmapRow(G, 0)[X], X);
    for (int32_t I = 0; I < 4; ++I) EXPECT_EQ(PixBitmapRow(G, 1)[I], Colours[I].Luma) << I;
    Pix_FreeBitmap(&G);
    // An 8-bit JPEG of the ramp keeps (nearly) every level.
    std::string Jpeg;
    ASSERT_EQ(Pix_SaveBitmapMemory(Jpeg, &B, FILE_JPEG, 8, 0, nullptr), PIX_SUCCESS);
    TBitmapHandleRecord J;
    ASSERT_EQ(Pix_LoadMemory(reinterpret_cast<const uint8_t*>(Jpeg.data()), Jpeg.size(), &J, PIX_BITMAP_RECORD_SIZE, 8,
                             ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr, nullptr, nullptr), PIX_SUCCESS);
    int32_t Far = 0;
    // JPEG is lossy, so a level may drift by up to 4; only larger differences are counted.
    for (int32_t X = 0; X < 256; ++X) Far += std::abs(PixBitmapRow(J, 0)[X] - X) > 4;
    EXPECT_EQ(Far, 0);
    Pix_FreeBitmap(&J);
    Pix_FreeBitmap(&B);
}

// A file that ends too early must still load, and the information call must succeed on the same
// bytes and count only the complete frames.
TEST(PixFidelity, CutAnimatedGifInformationAgreesWithLoading) {
    HBITMAPLIST List;
    ASSERT_EQ(Pix_CreateBitmapList(&List), PIX_SUCCESS);
    for (int32_t I = 0; I < 3; ++I) {
        TBitmapHandleRecord Frame = PixTestBitmap(40, 30, 8);
        Pix_InsertBitmapListItem(List, -1, &Frame);
    }
    TPixTempDir Dir;
    const std::string Name = Dir.Path("a.gif");
    ASSERT_EQ(Pix_SaveBitmapList(Name, List, FILE_GIF, 8, 0, nullptr), PIX_SUCCESS);
    Pix_DestroyBitmapList(List);
    const std::string Whole = PixReadFile(Name);
    // Cut inside the last frame.
    const std::string Cut = Whole.substr(0, Whole.size() - 200);
    // Both calls read the same shortened bytes. The 200 bytes removed must stay fewer than the
    // last frame takes up, or the second frame would be damaged as well and the page count would
    // change.
    const auto* Data = reinterpret_cast<const uint8_t*>(Cut.data());
    TBitmapHandleRecord B;
    ASSERT_EQ(Pix_LoadMemory(Data, Cut.size(), &B, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, LOADFILE_ALLOCATE, nullptr,
                             nullptr, nullptr, nullptr), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
    FILEINFO Info;
    ASSERT_EQ(Pix_FileInfoMemory(Data, Cut.size(), &Info, sizeof(Info), 0, nullptr), PIX_SUCCESS);
    EXPECT_EQ(Info.Width, 40);
    // Three frames were saved; the one that was cut does not count.
    EXPECT_EQ(Info.TotalPages, 2);
}

// The reported depth is that of the file's own pixels: channels times bits per sample, so 3 x 16 =
// 48 for wide colour, and 8 for the three-colour XPM, whose pixels are palette entries.
TEST(PixFidelity, BitsPerPixelOfMagickCoreFilesFollowTheFile) {
    TPixTempDir Dir;
    TBitmapHandleRecord Colour = PixTestBitmap(8, 4, 24);
    std::string Sun;
    ASSERT_EQ(Pix_SaveBitmapMemory(Sun, &Colour, FILE_RAS, 24, 0, nullptr), PIX_SUCCESS);
    Pix_FreeBitmap(&Colour);
    const struct {
        const char* Name;
        std::string Data;
        int32_t Bits;
    } Cases[] = {
        {"bilevel", std::string("P4\n8 2\n") + '\x5A' + '\xA5', 1},
        {"grey", std::string("P5\n2 1\n255\n") + '\x10' + '\x20', 8},
        {"grey 16", PixReadFile(WidePnm(Dir.Path("g.pgm"), false)), 16},
        {"colour", std::string("P6\n1 1\n255\n") + "abc", 24},
        {"colour 16", PixReadFile(WidePnm(Dir.Path("c.ppm"), true)), 48},
        {"palette", "/* XPM */\nstatic char *x[] = {\n\"3 1 3 1\",\n\"a c #FF0000\",\n\"b c #00FF00\",\n\"c c #0000FF\",\n\"abc\"};\n", 8},
        {"sun raster", Sun, 24},
    };
    for (const auto& C : Cases) {
        FILEINFO Info;
        ASSERT_EQ(Pix_FileInfoMemory(reinterpret_cast<const uint8_t*>(C.Data.data()), C.Data.size(), &Info, sizeof(Info), 0,
                                     nullptr), PIX_SUCCESS) << C.Name;
        EXPECT_EQ(Info.BitsPerPixel, C.Bits) << C.Name;
    }
}

TEST(PixFidelity, TransparentColourStaysClearInFormatsWithAlpha) {
    TBitmapHandleRecord Page = PixTestBitmap(13, 7, 8);
    Page.Flags |= PIX_BITMAP_TRANSPARENCY;
    // The low byte selects palette index 5, and the high byte 0x01 is the COLORREF form for a
    // palette index. The checks below expect that index where X + Y is 5, a diagonal of six pixels
    // from (5, 0) to (0, 5).
    Page.Transparent = 0x01000000u | 5;
    for (int32_t Format : {FILE_ICO, FILE_CUR, FILE_TGA, FILE_PSD, FILE_SGI, FILE_XPM}) {
        SCOPED_TRACE(Format);
        std::string Data;
        ASSERT_EQ(Pix_SaveBitmapMemory(Data, &Page, Format, 0, 0, nullptr), PIX_SUCCESS);
        TBitmapHandleRecord Got;
        ASSERT_EQ(Pix_LoadMemory(reinterpret_cast<const uint8_t*>(Data.data()), Data.size(), &Got, PIX_BITMAP_RECORD_SIZE,
                                 32, ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr, nullptr, nullptr), PIX_SUCCESS);
        for (int32_t Y = 0; Y < 7; ++Y)
            for (int32_t X = 0; X < 13; ++X) {
                int32_t SX, SY;
                // Rows may be stored in another order than they are viewed, so the position is
                // converted before the raw bytes are read.
                PixViewToStored(Got, X, Y, SX, SY);
                const uint8_t Alpha = PixBitmapRow(Got, SY)[SX * 4 + 3];
                ASSERT_EQ(Alpha, (X + Y) % 256 == 5 ? 0 : 255) << X << "," << Y;
                // The colour under a clear pixel is not compared; only its alpha has to survive.
                if (Alpha) {
                    ASSERT_EQ(PixTestViewPixel(Got, X, Y), PixTestPixel(Page, X, Y)) << X << "," << Y;
                }
            }
        Pix_FreeBitmap(&Got);
    }
    Pix_FreeBitmap(&Page);
}

TEST(PixFidelity, ClearPixelsStayClearInXpm) {
    TBitmapHandleRecord Page = PixTestBitmap(13, 7, 32);
    // Makes one pixel per row nearly clear, at X = Y + 2, so columns 2 to 8 over the seven rows.
    // XPM knows only clear or opaque, so alpha 10 must come back as 0 and the other pixels as 255.
    for (int32_t Y = 0; Y < 7; ++Y) PixBitmapRow(Page, Y)[(Y + 2) * 4 + 3] = 10;
    std::string Xpm;
    ASSERT_EQ(Pix_SaveBitmapMemory(Xpm, &Page, FILE_XPM, 0, 0, nullptr), PIX_SUCCESS);
    TBitmapHandleRecord Got;
    ASSERT_EQ(Pix_LoadMemory(reinterpret_cast<const uint8_t*>(Xpm.data()), Xpm.size(), &Got, PIX_BITMAP_RECORD_SIZE, 32,
                             ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr, nullptr, nullptr), PIX_SUCCESS);
    for (int32_t Y = 0; Y < 7; ++Y)
        for (int32_t X = 0; X < 13; ++X) EXPECT_EQ(PixBitmapRow(Got, Y)[X * 4 + 3], X == Y + 2 ? 0 : 255) << X << "," << Y;
    Pix_FreeBitmap(&Got);
    Pix_FreeBitmap(&Page);
}

TEST(PixFidelity, PartlyClearPsdReadsBackAsWritten) {
    TBitmapHandleRecord Page = PixTestBitmap(13, 7, 32);
    std::string Psd;
    ASSERT_EQ(Pix_SaveBitmapMemory(Psd, &Page, FILE_PSD, 32, 0, nullptr), PIX_SUCCESS);
    TBitmapHandleRecord Got;
    ASSERT_EQ(Pix_LoadMemory(reinterpret_cast<const uint8_t*>(Psd.data()), Psd.size(), &Got, PIX_BITMAP_RECORD_SIZE, 32,
                             ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr, nullptr, nullptr), PIX_SUCCESS);
    // Alpha exactly; colours as they show over any background (weighted by alpha) within a level.
    int32_t Off = 0;
    for (int32_t Y = 0; Y < 7; ++Y)
        for (int32_t X = 0; X < 13; ++X) {
            const uint8_t* A = PixBitmapRow(Got, Y) + X * 4;
            const uint8_t* E = PixBitmapRow(Page, Y) + X * 4;
            Off += A[3] != E[3];
            // The limit is 382 in integer arithmetic. At alpha 255 a difference of 1 passes (255)
            // and 2 fails (510); at alpha 100 a difference of 3 still passes (300); at alpha 0 any
            // colour passes.
            for (int C = 0; C < 3; ++C) Off += std::abs(A[C] - E[C]) * E[3] > 255 * 3 / 2;
        }
    EXPECT_EQ(Off, 0);
    Pix_FreeBitmap(&Got);
    Pix_FreeBitmap(&Page);
}

// An explicit 24 bits is refused, while depth 0 lets the same 24-bit picture be saved, and the
// result reports 8 bits.
TEST(PixFidelity, XpmTakesOnlyTheDepthsItKeeps) {
    TBitmapHandleRecord Page = PixTestBitmap(40, 30, 24);
    std::string Data;
    EXPECT_EQ(Pix_SaveBitmapMemory(Data, &Page, FILE_XPM, 24, 0, nullptr), PIX_ERROR_BITPERPIXEL);
    ASSERT_EQ(Pix_SaveBitmapMemory(Data, &Page, FILE_XPM, 0, 0, nullptr), PIX_SUCCESS);
    // The saved bytes in Data stand on their own, so the picture can go before they are examined.
    Pix_FreeBitmap(&Page);
    FILEINFO Info;
    ASSERT_EQ(Pix_FileInfoMemory(reinterpret_cast<const uint8_t*>(Data.data()), Data.size(), &Info, sizeof(Info), 0,
                                 nullptr), PIX_SUCCESS);
    EXPECT_EQ(Info.BitsPerPixel, 8);
}
