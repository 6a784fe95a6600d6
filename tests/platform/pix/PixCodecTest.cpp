/*
 * Checks that pictures saved through the Pix functions load again with the right pixels, sizes and
 * codes, and that damaged files end in an error without leaking bitmaps. Most tests take a pattern
 * from PixTestBitmap, save it to a temporary file or a string, load that and compare with the
 * pattern; the RoundTrips table drives both the round trip and the damage test through
 * SaveFixture. For JPEG the reference is the file encoded in one strip, whose pixels the files
 * with restart markers must match however they are cut for decoding. The last tests call
 * MagickCore directly to make their input, so they share its process-wide state with the engine.
 */
#include "PixTestSupport.h"
#include "../../support/PixPages.h"

#include "platform/pix/PixFile.h"
#include "platform/pix/PixStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <magick/MagickCore.h>
#include <zlib.h>

namespace {

// One row of the round-trip table. Name is the file extension and Bits the depth of the source
// bitmap. InfoFormat is the code Pix_FileInfo must report, which can differ from the one saved
// with: a FILE_TIFLZW file is reported as FILE_TIF.
struct TRoundTrip {
    const char* Name;
    int32_t Format;
    int32_t Bits;
    int32_t Tolerance;  // per channel; 0 for lossless formats
    int32_t InfoFormat;
};

const TRoundTrip RoundTrips[] = {
    {"png", FILE_PNG, 1, 0, FILE_PNG},   {"png", FILE_PNG, 4, 0, FILE_PNG},     {"png", FILE_PNG, 8, 0, FILE_PNG},
    {"png", FILE_PNG, 24, 0, FILE_PNG},  {"png", FILE_PNG, 32, 0, FILE_PNG},    {"gif", FILE_GIF, 1, 0, FILE_GIF},
    {"gif", FILE_GIF, 4, 0, FILE_GIF},   {"gif", FILE_GIF, 8, 0, FILE_GIF},     {"tif", FILE_TIF, 1, 0, FILE_TIF},
    {"tif", FILE_TIF, 4, 0, FILE_TIF},   {"tif", FILE_TIF, 8, 0, FILE_TIF},     {"tif", FILE_TIF, 24, 0, FILE_TIF},
    {"tif", FILE_TIFLZW, 32, 0, FILE_TIF}, {"tif", FILE_TIFLZW, 8, 0, FILE_TIF}, {"jpg", FILE_JPEG, 24, 24, FILE_JPEG},
    {"pcx", FILE_PCX, 24, 0, FILE_PCX},  {"tga", FILE_TGA, 24, 0, FILE_TGA},    {"tga", FILE_TGA, 32, 0, FILE_TGA},
    {"psd", FILE_PSD, 24, 0, FILE_PSD},  {"ras", FILE_RAS, 24, 0, FILE_RAS},    {"xwd", FILE_XWD, 24, 0, FILE_XWD},
    {"sgi", FILE_SGI, 24, 0, FILE_SGI},  {"xpm", FILE_XPM, 8, 0, FILE_XPM},     {"bmp", FILE_BMP, 1, 0, FILE_BMP},
    {"bmp", FILE_BMP, 4, 0, FILE_BMP},   {"bmp", FILE_BMP, 8, 0, FILE_BMP},     {"bmp", FILE_BMP, 16, 0, FILE_BMP},
    {"bmp", FILE_BMP, 24, 0, FILE_BMP},  {"ico", FILE_ICO, 32, 0, FILE_ICO},    {"cur", FILE_CUR, 24, 0, FILE_CUR},
};

// Saves the test pattern and returns the file's name, which holds depth and format so that the
// rows of the table do not overwrite each other. The depth passed to the saver is 0, so the
// bitmap's own depth counts. A width of 13 fills no whole number of bytes at 1 or 4 bits (13 bits,
// 52 bits), so the ends of rows are tested too. It reports with EXPECT because ASSERT cannot be
// used in a function that returns a value.
std::string SaveFixture(TPixTempDir& Dir, const TRoundTrip& C, int32_t W = 13, int32_t H = 7) {
    TBitmapHandleRecord B = PixTestBitmap(W, H, C.Bits);
    const std::string Name = Dir.Path(std::string("f") + std::to_string(C.Bits) + "_" + std::to_string(C.Format) + "." + C.Name);
    EXPECT_EQ(Pix_SaveBitmap(Name, &B, C.Format, 0, 0, nullptr), PIX_SUCCESS) << C.Name << " " << C.Bits;
    Pix_FreeBitmap(&B);
    return Name;
}

// Shift is in bits, not a channel number: 0, 8 or 16. The result is signed, so that the difference
// of two channels may be negative.
int Channel(uint32_t C, int Shift) { return static_cast<int>((C >> Shift) & 0xFF); }

}  // namespace

TEST(PixCodec, RoundTripEveryCodec) {
    TPixTempDir Dir;
    for (const auto& C : RoundTrips) {
        SCOPED_TRACE(std::string(C.Name) + " " + std::to_string(C.Bits) + " bits");
        // Taken before the first bitmap of the round, so the check at the end also covers the ones
        // SaveFixture makes.
        const size_t Live = PixLiveBitmapCount();
        const std::string Name = SaveFixture(Dir, C);
        FILEINFO Info;
        ASSERT_EQ(Pix_FileInfo(Name, &Info, sizeof(Info), 1, nullptr), PIX_SUCCESS);
        EXPECT_EQ(Info.Format, C.InfoFormat);
        EXPECT_EQ(Info.Width, 13);
        EXPECT_EQ(Info.Height, 7);
        EXPECT_EQ(Info.TotalPages, 1);
        EXPECT_EQ(Info.SizeDisk, static_cast<int32_t>(std::filesystem::file_size(Name)));
        TBitmapHandleRecord Orig = PixTestBitmap(13, 7, C.Bits);
        TBitmapHandleRecord Got;
        ASSERT_EQ(Pix_LoadFile(Name, &Got, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, LOADFILE_ALLOCATE | LOADFILE_STORE,
                               nullptr, nullptr, nullptr, nullptr), PIX_SUCCESS);
        // Size and pixels are read through the view functions, since the load also uses
        // LOADFILE_STORE.
        ASSERT_EQ(PixBitmapViewWidth(Got), 13);
        ASSERT_EQ(PixBitmapViewHeight(Got), 7);
        // Lossless formats give every pixel back; a lossy one stays close on average.
        int64_t Error = 0;
        for (int32_t Y = 0; Y < 7; ++Y)
            for (int32_t X = 0; X < 13; ++X) {
                uint32_t A = PixTestViewPixel(Got, X, Y), E = PixTestPixel(Orig, X, Y);
                for (int Shift : {0, 8, 16}) {
                    if (C.Tolerance == 0) {
                        ASSERT_EQ(Channel(A, Shift), Channel(E, Shift)) << X << "," << Y;
                    }
                    Error += std::abs(Channel(A, Shift) - Channel(E, Shift));
                }
            }
        // 273 channel values are averaged with whole-number division, so JPEG's tolerance of 24
        // admits any sum below 25 * 273 = 6825. For lossless formats the sum is already 0 here.
        EXPECT_LE(Error / (7 * 13 * 3), C.Tolerance);
        if (C.Bits == 32 && C.Format != FILE_TGA && C.Format != FILE_BMP) {
            ASSERT_EQ(Got.BitsPerPixel, 32);
            // Byte 3 of a 32-bit pixel is its alpha, and the pattern has 255 - 5 = 250 at column
            // 5. Of the 32-bit rows in the table, TGA is left out of this check.
            EXPECT_EQ(PixBitmapRow(Got, 3)[5 * 4 + 3], 255 - 5);  // alpha kept
        }
        Pix_FreeBitmap(&Got);
        Pix_FreeBitmap(&Orig);
        EXPECT_EQ(PixLiveBitmapCount(), Live);
    }
}

// A deep page of many rows is filtered and deflated in bands on several threads; the bands must
// join into one stream that gives every pixel (and alpha) back.
TEST(PixCodec, PngOfManyRowsGivesEveryPixelBack) {
    TPixTempDir Dir;
    for (const int32_t Bits : {24, 32}) {
        SCOPED_TRACE(Bits);
        // 1031 is prime, so no band height above one row divides the page evenly and the last band
        // is shorter than the others.
        const int32_t W = 301, H = 1031;
        const std::string Name = SaveFixture(Dir, {"png", FILE_PNG, Bits, 0, FILE_PNG}, W, H);
        TBitmapHandleRecord Orig = PixTestBitmap(W, H, Bits), Got;
        ASSERT_EQ(Pix_LoadFile(Name, &Got, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, LOADFILE_ALLOCATE | LOADFILE_STORE,
                               nullptr, nullptr, nullptr, nullptr),
                  PIX_SUCCESS);
        ASSERT_EQ(Got.BitsPerPixel, Bits);
        // Wrong pixels are counted, not asserted one by one, so a broken band gives one message
        // and not thousands.
        int32_t Wrong = 0;
        for (int32_t Y = 0; Y < H; ++Y)
            for (int32_t X = 0; X < W; ++X) Wrong += PixTestViewPixel(Got, X, Y) != PixTestPixel(Orig, X, Y);
        EXPECT_EQ(Wrong, 0);
        if (Bits == 32) {
            // The last row belongs to the last band, so this also shows that the end of the joined
            // stream is intact.
            EXPECT_EQ(PixBitmapRow(Got, H - 1)[5 * 4 + 3], 255 - 5);
        }
        Pix_FreeBitmap(&Got);
        Pix_FreeBitmap(&Orig);
    }
}

// The image data of a PNG file inflated: each row's filter type byte, then its bytes.
std::string PngImageData(const std::string& File) {
    std::string Deflated;
    // The first 8 bytes are the PNG signature. A chunk is 4 bytes of length, 4 of type, the data
    // and 4 of checksum, hence the step of 12 + Length; the loop ends when no whole chunk frame is
    // left.
    for (size_t At = 8; At + 12 <= File.size();) {
        // The casts to uint8_t come first because char may be signed: a byte from 0x80 up would
        // otherwise spread ones over the upper bits of the length.
        const size_t Length = (static_cast<uint8_t>(File[At]) << 24u) | (static_cast<uint8_t>(File[At + 1]) << 16u) |
                              (static_cast<uint8_t>(File[At + 2]) << 8u) | static_cast<uint8_t>(File[At + 3]);
        // The IDAT chunks hold one zlib stream cut at arbitrary places, so they are joined before
        // any of it is inflated.
        if (File.compare(At + 4, 4, "IDAT") == 0) Deflated += File.substr(At + 8, Length);
        At += 12 + Length;
    }
    std::string Data;
    z_stream Z{};
    if (inflateInit(&Z) != Z_OK) return {};
    Z.next_in = reinterpret_cast<Bytef*>(Deflated.data());
    Z.avail_in = static_cast<uInt>(Deflated.size());
    char Chunk[1 << 16];
    int Code;
    do {
        Z.next_out = reinterpret_cast<Bytef*>(Chunk);
        Z.avail_out = sizeof Chunk;
        Code = inflate(&Z, Z_NO_FLUSH);
        // What inflate has written is the chunk size less the space it left, so the last, partly
        // filled round adds only its own bytes.
        Data.append(Chunk, sizeof Chunk - Z.avail_out);
    } while (Code == Z_OK);
    inflateEnd(&Z);
    // A stream that breaks off or is damaged ends the loop with another code than Z_STREAM_END and
    // gives an empty string, which the caller's size check then catches.
    return Code == Z_STREAM_END ? Data : std::string();
}

// A page written as fast as PNG allows (ESO_FASTEST, as undo steps are) is deflated at the fastest
// level, which its zlib header names, with the one cheap filter on every row, and gives every
// pixel back; written as usual, the header names the default level.
TEST(PixCodec, PngWrittenFastestIsDeflatedFastestWithOneFilterAndExact) {
    for (const int32_t Bits : {24, 32})
        for (const bool Fastest : {true, false}) {
            SCOPED_TRACE(std::to_string(Bits) + (Fastest ? " fastest" : " as usual"));
            const int32_t W = 301, H = 1031;
            TBitmapHandleRecord B = PixTestBitmap(W, H, Bits), Got;
            SAVEFILEOPTION Options;
            Pix_GetDefaultSaveFileOption(&Options, sizeof(Options));
            // The flag is added to the default options, so the two rounds differ in nothing else.
            if (Fastest) Options.Flags |= ESO_FASTEST;
            std::string File;
            ASSERT_EQ(Pix_SaveBitmapMemory(File, &B, FILE_PNG, Bits, 0, &Options), PIX_SUCCESS);
            // Steps over the four letters of the first IDAT to the zlib header, whose second byte
            // is tested below.
            const size_t Data = File.find("IDAT") + 4;
            ASSERT_LT(Data + 2, File.size());
            // The top two bits of that byte name the level: 0x01 >> 6 is 0, the fastest, and 0x9c
            // >> 6 is 2, the default.
            EXPECT_EQ(static_cast<uint8_t>(File[Data + 1]), Fastest ? 0x01 : 0x9c);
            const std::string Rows = PngImageData(File);
            // A row is its pixel bytes and one byte before them for the filter type: 301 * 24 / 8
            // + 1 = 904, or 1205 at 32 bits.
            const size_t Line = static_cast<size_t>(W * Bits / 8) + 1;
            ASSERT_EQ(Rows.size(), Line * H);
            std::set<int> Filters;
            for (int32_t Y = 0; Y < H; ++Y) Filters.insert(Rows[Line * static_cast<size_t>(Y)]);
            // Filter type 1 predicts each byte from the pixel to its left. Nothing is asserted
            // about the filters of a file written as usual.
            if (Fastest) {
                EXPECT_EQ(Filters, std::set<int>{1});
            }
            ASSERT_EQ(Pix_LoadMemory(reinterpret_cast<const uint8_t*>(File.data()), File.size(), &Got,
                                     PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr, nullptr,
                                     nullptr),
                      PIX_SUCCESS);
            int32_t Wrong = 0;
            for (int32_t Y = 0; Y < H; ++Y)
                for (int32_t X = 0; X < W; ++X) Wrong += PixTestViewPixel(Got, X, Y) != PixTestPixel(B, X, Y);
            EXPECT_EQ(Wrong, 0);
            Pix_FreeBitmap(&Got);
            Pix_FreeBitmap(&B);
        }
}

// Pairs of equal rows, alternating between two noisy rows: a band starting on the second row of a
// pair starts with a filtered row of zeros, which deflate matches against the rows before it; the
// stream must hold those exactly as the decoder will see them. Wide rows make each band deflate
// several runs of rows, prime its dictionary from several rows and write a stream of several
// chunks that cut the bands anywhere.
TEST(PixCodec, PngBandsThatReferToTheRowsBeforeThemDecodeExactly) {
    TPixTempDir Dir;
    for (const auto& [W, H] : {std::pair{301, 1031}, std::pair{3001, 300}}) {
        SCOPED_TRACE(W);
        TBitmapHandleRecord B = PixTestBitmap(W, H, 24), Got;
        // A fixed seed gives the same noise in each run, so a failure can be repeated.
        uint32_t Seed = 12345;
        std::vector<uint8_t> Noise[2];
        // Noise does not compress by itself, so the matches deflate finds come from the repeated
        // rows. The bytes are taken from bit 16 up because the low bits of such a generator repeat
        // after a short period.
        for (auto& Row : Noise)
            for (int32_t I = 0; I < W * 3; ++I)
                Row.push_back(static_cast<uint8_t>((Seed = Seed * 1103515245u + 12345u) >> 16));
        // Y / 2 % 2 gives 0, 0, 1, 1, 0, 0 and so on: each row is written twice, and the pair
        // after it takes the other noise.
        for (int32_t Y = 0; Y < H; ++Y) std::memcpy(PixBitmapRow(B, Y), Noise[Y / 2 % 2].data(), Noise[0].size());
        const std::string Name = Dir.Path("noise.png");
        ASSERT_EQ(Pix_SaveBitmap(Name, &B, FILE_PNG, 0, 0, nullptr), PIX_SUCCESS);
        ASSERT_EQ(Pix_LoadFile(Name, &Got, PIX_BITMAP_RECORD_SIZE, 24, ORDER_BGR, LOADFILE_ALLOCATE | LOADFILE_STORE,
                               nullptr, nullptr, nullptr, nullptr),
                  PIX_SUCCESS);
        int32_t Wrong = 0;
        for (int32_t Y = 0; Y < H; ++Y)
            for (int32_t X = 0; X < W; ++X) Wrong += PixTestViewPixel(Got, X, Y) != PixTestPixel(B, X, Y);
        EXPECT_EQ(Wrong, 0);
        Pix_FreeBitmap(&Got);
        Pix_FreeBitmap(&B);
    }
}

// The same 24-bit file is loaded at each depth, so the loop covers both reduction to fewer bits
// and widening to 32.
TEST(PixCodec, LoadToAskedDepthAndOrder) {
    TPixTempDir Dir;
    const std::string Name = SaveFixture(Dir, {"png", FILE_PNG, 24, 0, FILE_PNG});
    for (int32_t Bits : {1, 4, 8, 16, 24, 32}) {
        TBitmapHandleRecord Got;
        ASSERT_EQ(Pix_LoadFile(Name, &Got, PIX_BITMAP_RECORD_SIZE, Bits, ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr,
                               nullptr, nullptr), PIX_SUCCESS);
        EXPECT_EQ(Got.BitsPerPixel, Bits);
        Pix_FreeBitmap(&Got);
    }
    TBitmapHandleRecord Rgb;
    ASSERT_EQ(Pix_LoadFile(Name, &Rgb, PIX_BITMAP_RECORD_SIZE, 24, ORDER_RGB, LOADFILE_ALLOCATE, nullptr, nullptr, nullptr,
                           nullptr), PIX_SUCCESS);
    EXPECT_EQ(Rgb.Order, ORDER_RGB);
    // Column 3 starts at byte 9. The low byte of a test colour is red, and in RGB order it must
    // come first in memory.
    EXPECT_EQ(PixBitmapRow(Rgb, 2)[3 * 3], static_cast<uint8_t>(PixTestColor(3, 2)));  // red first
    // PixTestPixel follows the bitmap's Order, so the colour reads the same although the bytes are
    // swapped.
    EXPECT_EQ(PixTestPixel(Rgb, 3, 2), PixTestColor(3, 2));
    Pix_FreeBitmap(&Rgb);
}

TEST(PixCodec, JpegScaledDecoding) {
    TPixTempDir Dir;
    // 64 and 40 divide by 8, so each reduced size is exact (8 x 5 at 1/8) and the test does not
    // depend on how a remainder is rounded.
    const std::string Name = SaveFixture(Dir, {"jpg", FILE_JPEG, 24, 24, FILE_JPEG}, 64, 40);
    for (int32_t Denom : {1, 2, 4, 8}) {
        LOADFILEOPTION O;
        Pix_GetDefaultLoadFileOption(&O, sizeof(O));
        O.ScaleDenom = Denom;
        TBitmapHandleRecord Got;
        ASSERT_EQ(Pix_LoadFile(Name, &Got, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr, &O,
                               nullptr), PIX_SUCCESS);
        EXPECT_EQ(Got.Width, 64 / Denom);
        EXPECT_EQ(Got.Height, 40 / Denom);
        Pix_FreeBitmap(&Got);
    }
}

// Decodes a JPEG held in memory; false when it does not load.
bool DecodeJpeg(const std::string& Jpeg, TBitmapHandleRecord& Out) {
    // Out holds a bitmap the caller must free only when the result is true.
    return Pix_LoadMemory(reinterpret_cast<const uint8_t*>(Jpeg.data()), Jpeg.size(), &Out, PIX_BITMAP_RECORD_SIZE, 0,
                          ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr, nullptr, nullptr) == PIX_SUCCESS;
}

// Restart markers in a JPEG's data (a 0xFF byte in the data is followed by 0).
int RestartMarkers(const std::string& Jpeg) {
    int Count = 0;
    // Restart markers are FF D0 to FF D7: masking with 0xF8 drops the number, so 0xD5 gives 0xD0
    // while 0xD8 stays apart. I + 1 < size keeps an empty string from wrapping below zero.
    for (size_t I = 0; I + 1 < Jpeg.size(); ++I)
        if (static_cast<uint8_t>(Jpeg[I]) == 0xFF && (static_cast<uint8_t>(Jpeg[I + 1]) & 0xF8) == 0xD0) ++Count;
    return Count;
}

TEST(PixCodec, JpegInStripsDecodesToTheOnePassPixels) {
    // Strips is the number expected. 1043 colour rows are 66 MCU rows; shared among at most 12
    // strips that is 6 each, which makes 11 strips. 777 grey rows are 98 MCU rows, 9 to a strip,
    // again 11. The page of 17 rows has just 2 MCU rows, so 8 strips become 2.
    struct TCase {
        int32_t Width, Height, Bits, MaxStrips, Strips;
    };
    // Sizes that are no whole number of MCUs; 12 strips number their restart markers round past 7.
    // Grey is 8 rows to the MCU, colour 16; a strip holds as many whole MCU rows as the count allows.
    const TCase Cases[] = {{1001, 1043, 24, 2, 2}, {1001, 1043, 24, 3, 3}, {1001, 1043, 24, 12, 11},
                           {523, 777, 8, 12, 11}, {40, 17, 24, 8, 2}};
    for (const TCase& C : Cases) {
        TBitmapHandleRecord Page = PixTestBitmap(C.Width, C.Height, C.Bits);
        std::string OnePass, Strips;
        ASSERT_EQ(PixJpegEncodeInStrips(OnePass, Page, 0, 1), PIX_SUCCESS);
        ASSERT_EQ(PixJpegEncodeInStrips(Strips, Page, 0, C.MaxStrips), PIX_SUCCESS);
        // A single strip writes no restart marker, which makes this file the reference.
        EXPECT_EQ(RestartMarkers(OnePass), 0);
        // A marker stands between two strips and none after the last, hence one fewer than the
        // strips.
        EXPECT_EQ(RestartMarkers(Strips), C.Strips - 1) << C.Width << " x " << C.Height << " in " << C.MaxStrips;
        TBitmapHandleRecord A, B;
        ASSERT_TRUE(DecodeJpeg(OnePass, A));
        ASSERT_TRUE(DecodeJpeg(Strips, B));
        EXPECT_TRUE(SamePixels(A, B)) << C.Width << " x " << C.Height << " in " << C.MaxStrips;
        for (auto* Each : {&Page, &A, &B}) Pix_FreeBitmap(Each);
    }
    // The saver takes the strips for a page of a megapixel on a machine of several processors.
    TBitmapHandleRecord Page = PixTestBitmap(1200, 900, 24);
    std::string Saved, OnePass;
    ASSERT_EQ(Pix_SaveBitmapMemory(Saved, &Page, FILE_JPEG, 24, 0, nullptr), PIX_SUCCESS);
    ASSERT_EQ(PixJpegEncodeInStrips(OnePass, Page, 0, 1), PIX_SUCCESS);
    // hardware_concurrency may answer 0 when it does not know, and clamp makes that 1. The page
    // has 57 MCU rows, and for each count from 1 to 8 rounding up the share gives exactly that
    // many strips: with 8, strips of 8 rows, the last one of a single row.
    const int Processors = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    EXPECT_EQ(RestartMarkers(Saved), Processors - 1);
    TBitmapHandleRecord A, B;
    ASSERT_TRUE(DecodeJpeg(Saved, A));
    ASSERT_TRUE(DecodeJpeg(OnePass, B));
    EXPECT_TRUE(SamePixels(A, B));
    for (auto* Each : {&Page, &A, &B}) Pix_FreeBitmap(Each);
}

TEST(PixCodec, JpegInStripsRefusesWhatOnePassRefuses) {
    // Taller than JPEG holds: each strip alone would fit.
    TBitmapHandleRecord Page = PixTestBitmap(8, 65501, 8);
    std::string Out;
    EXPECT_NE(PixJpegEncodeInStrips(Out, Page, 0, 1), PIX_SUCCESS);
    // Each of the four strips would have at most 2047 MCU rows, 16376 pixel rows, so the refusal
    // has to come from the height of the whole page.
    EXPECT_NE(PixJpegEncodeInStrips(Out, Page, 0, 4), PIX_SUCCESS);
    Pix_FreeBitmap(&Page);
}

TEST(PixCodec, JpegCutAtItsRestartMarkersDecodesToTheOnePassPixels) {
    // Strips is what the encoder is asked for, MaxBands what the cutter may return. Bands and
    // Intervals are the expected results; an Intervals of 0 means the file is not to be decoded
    // interval by interval.
    struct TCase {
        int32_t Width, Height, Bits, Strips, MaxBands, Bands, Intervals;
    };
    // The strips written (of whole MCU rows: 16 pixel rows in colour, 8 in grey) are where the file
    // can be cut; 11 strips number their restarts round past 7, 66 restart at every MCU row. The
    // last two hold enough MCUs in each interval to be decoded interval by interval.
    const TCase Cases[] = {{1001, 1043, 24, 12, 4, 4, 0},  {523, 777, 8, 12, 3, 3, 0},
                           {1001, 1043, 24, 3, 8, 3, 0},   {1001, 1043, 24, 66, 8, 8, 0},
                           {2048, 1030, 24, 4, 8, 4, 4}, {1024, 1021, 8, 4, 8, 4, 4}};
    const int32_t Processors = static_cast<int32_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Width) + " x " + std::to_string(C.Height) + " at " + std::to_string(C.Bits) +
                     " bits in " + std::to_string(C.Strips) + " strips");
        TBitmapHandleRecord Page = PixTestBitmap(C.Width, C.Height, C.Bits);
        std::string Jpeg, NoRestarts;
        ASSERT_EQ(PixJpegEncodeInStrips(Jpeg, Page, 0, C.Strips), PIX_SUCCESS);
        ASSERT_EQ(PixJpegEncodeInStrips(NoRestarts, Page, 0, 1), PIX_SUCCESS);
        const auto* Data = reinterpret_cast<const uint8_t*>(Jpeg.data());
        const std::vector<TPixJpegBand> Bands = PixJpegBands(Data, Jpeg.size(), C.MaxBands);
        ASSERT_EQ(static_cast<int32_t>(Bands.size()), C.Bands);
        // The bands must lie one after the other from row 0 with no gap or overlap, and the last
        // must end at the page's height.
        int32_t Next = 0;
        for (const TPixJpegBand& Band : Bands) {
            EXPECT_EQ(Band.FirstRow, Next);
            Next = Band.FirstRow + Band.Rows;
        }
        EXPECT_EQ(Next, C.Height);
        // 2048 is the least number of MCUs an interval must hold. The 2048 x 1030 page has 128
        // MCUs in a row and 17 rows to a strip, 2176 in all, which is enough. The 1001 wide page
        // in 3 strips has 63 * 22 = 1386, so it gives none.
        EXPECT_EQ(static_cast<int32_t>(PixJpegIntervals(Data, Jpeg.size(), 2048).size()), C.Intervals);
        // Whether the file is cut in one band per processor (at most 8, on as many threads, when
        // the load asks for bands) or interval by interval (a reduced page), the page has the
        // pixels of the file that has no restarts, and reaches the reader as one band.
        for (int32_t Scale : {1, 2, 4, 8}) {
            LOADFILEOPTION Options;
            Options.ScaleDenom = Scale;
            struct TSeen {
                int Bands = 0;
                int32_t Rows = 0;
            };
            // Stands in for a reader that takes the page piece by piece: it counts the calls and
            // adds up their rows. It captures nothing, so it converts to the plain function
            // pointer the loader takes, and its counters come through the last argument.
            const auto Count = [](FILEINFO*, TBitmapHandleRecord*, uint8_t*, uint32_t, int32_t, int32_t Rows,
                                  void* Data) {
                auto* S = static_cast<TSeen*>(Data);
                ++S->Bands;
                S->Rows += Rows;
                return PIX_SUCCESS;
            };
            // Loaded at the same scale from the file without restarts, so the comparison holds for
            // reduced pages too.
            TBitmapHandleRecord OnePass;
            ASSERT_EQ(Pix_LoadMemory(reinterpret_cast<const uint8_t*>(NoRestarts.data()), NoRestarts.size(), &OnePass,
                                     PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, LOADFILE_ALLOCATE | LOADFILE_STORE, nullptr,
                                     nullptr, &Options, nullptr),
                      PIX_SUCCESS);
            for (const uint32_t Extra : {LOADFILE_IN_BANDS, 0u}) {
                // When bands are asked for, the page comes as one band if there are several
                // processors or long enough intervals. In a plain load that takes a reduced page
                // with such intervals. In the other cases the number of calls is left open, and
                // only rows and pixels are checked.
                const bool OneBand = Extra ? Processors > 1 || C.Intervals : Scale > 1 && C.Intervals;
                TSeen Seen;
                TBitmapHandleRecord Cut;
                ASSERT_EQ(Pix_LoadMemory(Data, Jpeg.size(), &Cut, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR,
                                         LOADFILE_ALLOCATE | LOADFILE_STORE | Extra, Count, &Seen, &Options, nullptr),
                          PIX_SUCCESS);
                const std::string What = std::string(Extra ? "in bands" : "plain") + " at 1/" + std::to_string(Scale);
                if (OneBand) {
                    EXPECT_EQ(Seen.Bands, 1) << What;
                }
                EXPECT_EQ(Seen.Rows, OnePass.Height) << What;
                EXPECT_TRUE(SamePixels(Cut, OnePass)) << What;
                Pix_FreeBitmap(&Cut);
            }
            Pix_FreeBitmap(&OnePass);
        }
        Pix_FreeBitmap(&Page);
    }
}

TEST(PixCodec, JpegIsNotCutWhereItsRestartsDoNotAllowIt) {
    TBitmapHandleRecord Page = PixTestBitmap(640, 480, 24);
    std::string OnePass, Strips;
    ASSERT_EQ(PixJpegEncodeInStrips(OnePass, Page, 0, 1), PIX_SUCCESS);
    ASSERT_EQ(PixJpegEncodeInStrips(Strips, Page, 0, 4), PIX_SUCCESS);
    const size_t FirstRestart = Strips.find("\xFF\xD0");
    ASSERT_NE(FirstRestart, std::string::npos);
    // Three quarters of the file keeps the header and some restart markers but loses the end of
    // the data.
    std::string Renumbered = Strips, Cut = Strips.substr(0, Strips.size() * 3 / 4);
    // The first marker carries number 0. As 3 it breaks the sequence, so the places to cut can no
    // longer be relied on.
    Renumbered[FirstRestart + 1] = '\xD3';
    const struct {
        const char* Name;
        const std::string& Jpeg;
        int32_t MaxBands;
    } Cases[] = {{"no restarts", OnePass, 4}, {"one band asked for", Strips, 1},
                 {"restarts out of order", Renumbered, 4}, {"cut short", Cut, 4}};
    // An empty result means the file is not to be cut. It has to come back also when the caller
    // allows one band only.
    for (const auto& C : Cases)
        EXPECT_TRUE(PixJpegBands(reinterpret_cast<const uint8_t*>(C.Jpeg.data()), C.Jpeg.size(), C.MaxBands).empty())
            << C.Name;
    // A file cut short still loads as the one-pass decoder reports it.
    TBitmapHandleRecord B;
    // The load asks for bands, gets no usable cut and falls back. It fails, so B holds nothing to
    // free.
    EXPECT_EQ(Pix_LoadMemory(reinterpret_cast<const uint8_t*>(Cut.data()), Cut.size(), &B, PIX_BITMAP_RECORD_SIZE, 0,
                             ORDER_BGR, LOADFILE_ALLOCATE | LOADFILE_IN_BANDS, nullptr, nullptr, nullptr, nullptr),
              PIX_ERROR_FILE_READ);
    Pix_FreeBitmap(&Page);
}

TEST(PixCodec, JpegInStripsStopsWhenTheStatusSaysSo) {
    TBitmapHandleRecord Page = PixTestBitmap(600, 640, 24);
    STATUSCALLBACK OldCallback;
    void* OldData;
    // Success below 30 percent lets the encoding begin, so the abort arrives while strips are
    // being written and not before the start. The callback in place until now is handed back
    // through the last two arguments.
    Pix_SetStatusCallBack([](int32_t Percent, void*) { return Percent < 30 ? PIX_SUCCESS : PIX_ERROR_USER_ABORT; },
                          nullptr, &OldCallback, &OldData);
    std::string Out;
    EXPECT_EQ(PixJpegEncodeInStrips(Out, Page, 0, 4), PIX_ERROR_USER_ABORT);
    // The strips finished before the stop must not be left behind as half a file.
    EXPECT_TRUE(Out.empty());
    // Without this the aborting callback would stay installed and could stop later saves.
    Pix_SetStatusCallBack(OldCallback, OldData, nullptr, nullptr);
    Pix_FreeBitmap(&Page);
}

TEST(PixCodec, UnknownFormatsAreInvalid) {
    TPixTempDir Dir;
    const std::string Text = Dir.Path("a.txt");
    PixWriteFile(Text, "just some words, no picture at all");
    FILEINFO Info;
    EXPECT_EQ(Pix_FileInfo(Text, &Info, sizeof(Info), 0, nullptr), PIX_ERROR_FILE_FORMAT);
    TBitmapHandleRecord B;
    EXPECT_EQ(Pix_LoadFile(Text, &B, PIX_BITMAP_RECORD_SIZE, 0, 1, 0, nullptr, nullptr, nullptr, nullptr), PIX_ERROR_FILE_FORMAT);
    EXPECT_EQ(Pix_LoadFile(Dir.Path("missing.png"), &B, PIX_BITMAP_RECORD_SIZE, 0, 1, 0, nullptr, nullptr, nullptr, nullptr),
              PIX_ERROR_FILENOTFOUND);
    PixWriteFile(Dir.Path("empty.png"), "");
    // An empty file exists and can be opened, so the code is the one for an unknown format and not
    // the one for a missing file.
    EXPECT_EQ(Pix_FileInfo(Dir.Path("empty.png"), &Info, sizeof(Info), 0, nullptr), PIX_ERROR_FILE_FORMAT);
    TBitmapHandleRecord P = PixTestBitmap(4, 4, 24);
    EXPECT_EQ(Pix_SaveBitmap(Dir.Path("x.wmf"), &P, FILE_WMF, 0, 0, nullptr), PIX_ERROR_FILE_FORMAT);
    // GIF holds at most 256 colours, so 24 bits is refused as a depth although the format itself
    // can be written.
    EXPECT_EQ(Pix_SaveBitmap(Dir.Path("x.gif"), &P, FILE_GIF, 24, 0, nullptr), PIX_ERROR_BITPERPIXEL);
    EXPECT_FALSE(std::filesystem::exists(Dir.Path("x.wmf")));
    Pix_FreeBitmap(&P);
}

TEST(PixCodec, TruncatedOrCorruptedFilesGiveErrors) {
    TPixTempDir Dir;
    // A fixed seed, so that the same bytes are damaged in each run and a failure can be repeated.
    std::mt19937 Random(7);
    for (const auto& C : RoundTrips) {
        SCOPED_TRACE(std::string(C.Name) + " " + std::to_string(C.Bits) + " bits");
        const std::string Name = SaveFixture(Dir, C, 40, 30);
        const std::string Whole = PixReadFile(Name);
        // SaveFixture has freed its bitmap by now, so each load below must bring the count back to
        // this value, whether it succeeds or fails.
        const size_t Live = PixLiveBitmapCount();
        // Cuts at a half, three quarters and seven eighths: a file of 800 bytes is cut to 400, 600
        // and 700. Each must end in an error, not in a picture with its lower part missing.
        for (size_t Cut : {Whole.size() / 2, Whole.size() * 3 / 4, Whole.size() - Whole.size() / 8}) {
            const std::string Part = Whole.substr(0, Cut);
            TBitmapHandleRecord B;
            int32_t Code = Pix_LoadMemory(reinterpret_cast<const uint8_t*>(Part.data()), Part.size(), &B,
                                          PIX_BITMAP_RECORD_SIZE, 0, 1, LOADFILE_ALLOCATE, nullptr, nullptr, nullptr, nullptr);
            EXPECT_LT(Code, 0) << "cut at " << Cut << " of " << Whole.size();
            // Reached only after the check above has failed; freeing here keeps that one failure
            // from showing up as a leak as well.
            if (Code == PIX_SUCCESS) Pix_FreeBitmap(&B);
        }
        // Bytes changed anywhere: any code, but never a crash or a leak.
        for (int I = 0; I < 60; ++I) {
            std::string Bad = Whole;
            for (int K = 0; K < 4; ++K) Bad[Random() % Bad.size()] = static_cast<char>(Random());
            TBitmapHandleRecord B;
            FILEINFO Info;
            // The code is ignored: reading the header of a damaged file just has to return, and
            // the load after it runs on the same bytes.
            Pix_FileInfoMemory(reinterpret_cast<const uint8_t*>(Bad.data()), Bad.size(), &Info, sizeof(Info), 1, nullptr);
            if (Pix_LoadMemory(reinterpret_cast<const uint8_t*>(Bad.data()), Bad.size(), &B, PIX_BITMAP_RECORD_SIZE, 0, 1,
                               LOADFILE_ALLOCATE, nullptr, nullptr, nullptr, nullptr) == PIX_SUCCESS)
                Pix_FreeBitmap(&B);
        }
        EXPECT_EQ(PixLiveBitmapCount(), Live);
    }
}

TEST(PixCodec, OtherFormatsReadThroughMagickCore) {
    // Files of each format as MagickCore itself writes them.
    std::vector<unsigned char> Pixels(40 * 30 * 3);
    for (size_t I = 0; I < Pixels.size(); ++I) Pixels[I] = static_cast<unsigned char>(I * 7);
    // Several of MagickCore's names can share one format code here: PGM and PBM are both FILE_PNM,
    // and DCX counts as FILE_PCX.
    const struct {
        const char* Magick;
        int32_t Format;
    } Cases[] = {{"PICT", FILE_PCT}, {"XBM", FILE_XBM}, {"CALS", FILE_CALS}, {"DCX", FILE_PCX},
                 {"PGM", FILE_PNM},  {"PBM", FILE_PNM}, {"PCD", FILE_PCD},  {"FITS", FILE_FIT}};
    // The test calls MagickCore itself and so has to start it first. MagickFalse leaves the signal
    // handlers of the test program alone.
    MagickCoreGenesis(nullptr, MagickFalse);
    FILEINFO Info;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Magick);
        ExceptionInfo* Ex = AcquireExceptionInfo();
        Image* Img = ConstituteImage(40, 30, "RGB", CharPixel, Pixels.data(), Ex);
        ImageInfo* ImgInfo = AcquireImageInfo();
        const std::string Name = std::string(C.Magick) + ":";
        // The format is named twice, in the magick field and as a prefix such as "PICT:" in the
        // file names, so that ImageToBlob picks this writer.
        CopyMagickString(ImgInfo->magick, C.Magick, MaxTextExtent);
        CopyMagickString(ImgInfo->filename, Name.c_str(), MaxTextExtent);
        CopyMagickString(Img->filename, Name.c_str(), MaxTextExtent);
        size_t Length = 0;
        void* Blob = ImageToBlob(ImgInfo, Img, &Length, Ex);
        ASSERT_TRUE(Blob);
        EXPECT_EQ(Pix_FileInfoMemory(static_cast<const uint8_t*>(Blob), Length, &Info, sizeof(Info), 1, nullptr), PIX_SUCCESS);
        EXPECT_EQ(Info.Format, C.Format);
        TBitmapHandleRecord B;
        ASSERT_EQ(Pix_LoadMemory(static_cast<const uint8_t*>(Blob), Length, &B, PIX_BITMAP_RECORD_SIZE, 0, 1, 3, nullptr,
                                 nullptr, nullptr, nullptr), PIX_SUCCESS);
        // Only a lower bound, because a format may store a page wider than the 40 pixels it was
        // given.
        EXPECT_GE(B.Width, 40);
        Pix_FreeBitmap(&B);
        // The blob comes from MagickCore's allocator and must go back to it; the image, its info
        // and the exception each have their own destroy function.
        RelinquishMagickMemory(Blob);
        DestroyImage(Img);
        DestroyImageInfo(ImgInfo);
        DestroyExceptionInfo(Ex);
    }
}

// A picture larger than the memory MagickCore may use (a system's policy may hold it far below the
// engine's budget) is too large for memory, not a damaged file.
TEST(PixCodec, APictureBeyondMagickCoresMemoryIsTooLargeNotDamaged) {
    MagickCoreGenesis(nullptr, MagickFalse);
    ExceptionInfo* Ex = AcquireExceptionInfo();
    Image* Img = ConstituteImage(1, 1, "RGB", CharPixel, "\x10\x20\x30", Ex);
    ASSERT_TRUE(Img);
    // The single pixel is enlarged by repetition, which gives a page of 400 x 300 without a buffer
    // of that size in the test.
    Image* Large = ResizeImage(Img, 400, 300, PointFilter, 1.0, Ex);
    ImageInfo* ImgInfo = AcquireImageInfo();
    CopyMagickString(ImgInfo->magick, "SGI", MaxTextExtent);
    CopyMagickString(Large->filename, "SGI:", MaxTextExtent);
    size_t Length = 0;
    void* Blob = ImageToBlob(ImgInfo, Large, &Length, Ex);
    ASSERT_TRUE(Blob);
    const auto* Data = static_cast<const uint8_t*>(Blob);
    // The engine starts its MagickCore session, whose limits it sets once, at the first file.
    FILEINFO Info;
    ASSERT_EQ(Pix_FileInfoMemory(Data, Length, &Info, sizeof(Info), 1, nullptr), PIX_SUCCESS);
    // Read after the call above, so that these are the limits the engine itself has set and they
    // can be put back exactly.
    const MagickSizeType Memory = GetMagickResourceLimit(MemoryResource), Map = GetMagickResourceLimit(MapResource);
    // 120000 pixels need more than 65536 bytes even at one byte each. The map limit is lowered
    // too, since MagickCore can keep pixels in mapped memory when the heap limit refuses them.
    SetMagickResourceLimit(MemoryResource, 64 * 1024);
    SetMagickResourceLimit(MapResource, 64 * 1024);
    TBitmapHandleRecord B;
    const int32_t Held = Pix_LoadMemory(Data, Length, &B, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, LOADFILE_ALLOCATE,
                                        nullptr, nullptr, nullptr, nullptr);
    // The limits hold for the whole process, so they are restored before the result is looked at
    // and before the second load.
    SetMagickResourceLimit(MemoryResource, Memory);
    SetMagickResourceLimit(MapResource, Map);
    EXPECT_EQ(Held, PIX_ERROR_NO_MEMORY);
    // The same bytes load once the limits are back, which shows that the failure came from the
    // limits and not from the file.
    ASSERT_EQ(Pix_LoadMemory(Data, Length, &B, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr,
                             nullptr, nullptr), PIX_SUCCESS);
    EXPECT_EQ(B.Width, 400);
    Pix_FreeBitmap(&B);
    RelinquishMagickMemory(Blob);
    DestroyImage(Large);
    DestroyImage(Img);
    DestroyImageInfo(ImgInfo);
    DestroyExceptionInfo(Ex);
}

TEST(PixCodec, FormatsWithoutAWriterReadThroughMagickCore) {
    // Dr. Halo: 4 x 2, each line a run of four pixels. MacPaint: a zero header, then 720 lines of
    // 72 bytes, each one packed run.
    std::string Cut("\x04\x00\x02\x00\x00\x00\x03\x00\x84\x05\x00\x03\x00\x84\x07\x00", 16);
    // 0xB9 is -71 as a signed byte, which in this packing means 72 copies of the byte after it. 72
    // bytes are 576 pixels of one bit, the width expected below. The length 2 is given so that the
    // string takes exactly the pair.
    std::string Mac(512, '\0');
    for (int I = 0; I < 720; ++I) Mac += std::string("\xB9\x0F", 2);
    // The data is held by reference, so Cut and Mac must stay unchanged while the table is in use.
    const struct {
        const char* Name;
        const std::string& Data;
        int32_t Format, Width;
    } Cases[] = {{"CUT", Cut, FILE_CUT, 4}, {"MacPaint", Mac, FILE_MAC, 576}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const auto* Data = reinterpret_cast<const uint8_t*>(C.Data.data());
        FILEINFO Info;
        ASSERT_EQ(Pix_FileInfoMemory(Data, C.Data.size(), &Info, sizeof(Info), 0, nullptr), PIX_SUCCESS);
        EXPECT_EQ(Info.Format, C.Format);
        EXPECT_EQ(Info.Width, C.Width);
        TBitmapHandleRecord B;
        ASSERT_EQ(Pix_LoadMemory(Data, C.Data.size(), &B, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, LOADFILE_ALLOCATE, nullptr,
                                 nullptr, nullptr, nullptr), PIX_SUCCESS);
        Pix_FreeBitmap(&B);
    }
}

TEST(PixCodecDeathTest, MagickCoreStartsOnlyForAFileThatNeedsIt) {
    // In a fresh process (the threadsafe style starts the test program again), where no other test
    // has started MagickCore.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only when MagickCore was still down after a JPEG had been saved and
    // loaded, and was up after the PGM header had been read. The first state has to be stored
    // before the PGM is touched. The result travels as the exit code because an EXPECT failing in
    // the child would not reach the parent.
    EXPECT_EXIT(
        {
            TBitmapHandleRecord B = PixTestBitmap(16, 16, 24);
            std::string Jpeg;
            Pix_SaveBitmapMemory(Jpeg, &B, FILE_JPEG, 24, 0, nullptr);
            Pix_FreeBitmap(&B);
            Pix_LoadMemory(reinterpret_cast<const uint8_t*>(Jpeg.data()), Jpeg.size(), &B, PIX_BITMAP_RECORD_SIZE, 0,
                           ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr, nullptr, nullptr);
            Pix_FreeBitmap(&B);
            const bool AfterJpeg = IsMagickCoreInstantiated();
            const std::string Pgm = std::string("P5\n1 1\n255\n") + '\x40';
            FILEINFO Info;
            Pix_FileInfoMemory(reinterpret_cast<const uint8_t*>(Pgm.data()), Pgm.size(), &Info, sizeof(Info), 0, nullptr);
            std::exit(!AfterJpeg && IsMagickCoreInstantiated() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
