// Files that are cut, damaged or built to make the engine work without end.
#include "PixTestSupport.h"
#include "../../support/PictureFixtures.h"

#include "platform/pix/PixFile.h"
#include "platform/pix/PixStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

namespace {

void Put16(std::string& S, uint32_t V) {
    S += static_cast<char>(V & 0xFF);
    S += static_cast<char>(V >> 8);
}
void Put32(std::string& S, uint32_t V) {
    Put16(S, V & 0xFFFF);
    Put16(S, V >> 16);
}

// A little-endian TIFF of one 8-bit grey strip; PrivateTag adds an entry libtiff does not know.
std::string GreyTiff(uint32_t W, uint32_t H, bool PrivateTag) {
    struct TEntry {
        uint16_t Tag, Type;
        uint32_t Value;
    };
    std::vector<TEntry> E = {{256, 3, W}, {257, 3, H}, {258, 3, 8},   {259, 3, 1},  {262, 3, 1},
                             {273, 4, 0}, {277, 3, 1}, {278, 3, H},   {279, 4, W * H}};
    if (PrivateTag) E.push_back({65000, 3, 7});
    const uint32_t DataAt = 8 + 2 + static_cast<uint32_t>(E.size()) * 12 + 4;
    E[5].Value = DataAt;
    std::string S = "II*";
    S += '\0';
    Put32(S, 8);
    Put16(S, static_cast<uint32_t>(E.size()));
    for (const TEntry& X : E) {
        Put16(S, X.Tag);
        Put16(S, X.Type);
        Put32(S, 1);
        Put32(S, X.Value);
    }
    Put32(S, 0);
    for (uint32_t I = 0; I < W * H; ++I) S += static_cast<char>(I * 7);
    return S;
}

// A CALS raster of 32 x 16 white pixels: 16 header records of 128 bytes, then Group 4 data (one
// "vertical 0" bit per row and the end-of-block code). MagickCore reads it through its own TIFF
// reader.
std::string CalsFile() {
    std::string S;
    for (const char* Record : {"srcdocid: NONE", "dstdocid: NONE", "txtfilid: NONE", "figid: NONE", "srcgph: NONE",
                               "docls: NONE", "rtype: 1", "rorient: 000,270", "rpelcnt: 000032,000016",
                               "rdensty: 0200", "notes: NONE"}) {
        std::string R = Record;
        R.resize(128, ' ');
        S += R;
    }
    S.resize(2048, ' ');
    for (uint8_t Byte : {0xFF, 0xFF, 0x00, 0x10, 0x01}) S += static_cast<char>(Byte);
    return S;
}

// Loads Data; RowsSeen (when given) receives how far the rows handed out reached.
int32_t Load(const std::string& Data, int32_t* RowsSeen = nullptr) {
    struct TSeen {
        int32_t Rows = 0;
        TBitmapHandleRecord Page;  // the page handed out; the callback owns it from its first band
        static int32_t Count(FILEINFO*, TBitmapHandleRecord* Bitmap, uint8_t*, uint32_t Flags, int32_t Row, int32_t Rows,
                             void* User) {
            auto* S = static_cast<TSeen*>(User);
            if (Flags & FILEREAD_FIRSTROW) S->Page = *Bitmap;
            S->Rows = std::max(S->Rows, Row + Rows);
            return PIX_SUCCESS;
        }
    };
    TSeen Seen;
    TBitmapHandleRecord B;
    const int32_t Code = Pix_LoadMemory(reinterpret_cast<const uint8_t*>(Data.data()), Data.size(), &B,
                                        PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, LOADFILE_ALLOCATE,
                                        RowsSeen ? TSeen::Count : nullptr, &Seen, nullptr, nullptr);
    if (RowsSeen) *RowsSeen = Seen.Rows;
    if (PixBitmapAllocated(Seen.Page)) Pix_FreeBitmap(&Seen.Page);
    else if (!RowsSeen && Code == PIX_SUCCESS) Pix_FreeBitmap(&B);
    return Code;
}

std::string SaveJpeg(int32_t W, int32_t H, int32_t Bits, bool Noise) {
    TBitmapHandleRecord B = PixTestBitmap(W, H, Bits);
    if (Bits == 8) {
        TRGBQuad Grey[256];
        PixFillGrayPalette(Grey, 256);
        Pix_PutBitmapColors(&B, 0, 256, Grey);
    }
    std::mt19937 Random(3);
    if (Noise)
        for (int32_t Y = 0; Y < H; ++Y)
            for (int32_t X = 0; X < B.BytesPerLine; ++X) PixBitmapRow(B, Y)[X] = static_cast<uint8_t>(Random());
    std::string Out;
    EXPECT_EQ(Pix_SaveBitmapMemory(Out, &B, FILE_JPEG, Bits, 0, nullptr), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
    return Out;
}

// A Windows bitmap of W x H at Bits (4 with Rle4) with a grey palette and Pixels as its data.
std::string Bmp(int32_t W, int32_t H, int32_t Bits, bool Rle4, const std::string& Pixels) {
    const uint32_t Colours = 1u << Bits, Offset = 14 + 40 + Colours * 4;
    std::string S = "BM";
    Put32(S, Offset + static_cast<uint32_t>(Pixels.size()));
    Put32(S, 0);
    Put32(S, Offset);
    for (uint32_t V : {40u, static_cast<uint32_t>(W), static_cast<uint32_t>(H)}) Put32(S, V);
    Put16(S, 1);
    Put16(S, static_cast<uint32_t>(Bits));
    for (uint32_t V : {Rle4 ? 2u : 0u, static_cast<uint32_t>(Pixels.size()), 2835u, 2835u, Colours, 0u}) Put32(S, V);
    for (uint32_t I = 0; I < Colours; ++I) Put32(S, (I * 255 / (Colours - 1)) * 0x010101u);
    return S + Pixels;
}

size_t FindMarker(const std::string& S, uint8_t Marker) {
    for (size_t I = 2; I + 1 < S.size(); ++I)
        if (static_cast<uint8_t>(S[I]) == 0xFF && static_cast<uint8_t>(S[I + 1]) == Marker) return I;
    return std::string::npos;
}

}  // namespace

TEST(PixHostileFiles, TiffAfterMagickCoreKeepsItsOwnErrorHandlers) {
    const std::string Plain = GreyTiff(16, 8, false), Warns = GreyTiff(16, 8, true), Cals = CalsFile();
    ASSERT_FALSE(Cals.empty());
    EXPECT_EQ(Load(Plain), PIX_SUCCESS);
    EXPECT_EQ(Load(Cals), PIX_SUCCESS);
    // libtiff warns about the unknown tag; the warning must reach the engine's handler, not a
    // handler MagickCore left behind.
    EXPECT_EQ(Load(Warns), PIX_SUCCESS);
    std::string Cut = Warns.substr(0, Warns.size() - 40);
    EXPECT_EQ(Load(Cut), PIX_ERROR_FILE_READ);
}

TEST(PixHostileFiles, DamagedLzwStripIsAnErrorNotGarbage) {
    // 2-bit grey pages go through libtiff's RGBA reader, which carries on after a strip error.
    TPixTempDir Dir;
    const std::string Name = Dir.Path("two.tif");
    const uint32_t W = 200, H = 100;
    {
        TIFF* T = TIFFOpen(Name.c_str(), "w");
        ASSERT_TRUE(T);
        TIFFSetField(T, TIFFTAG_IMAGEWIDTH, W);
        TIFFSetField(T, TIFFTAG_IMAGELENGTH, H);
        TIFFSetField(T, TIFFTAG_BITSPERSAMPLE, 2);
        TIFFSetField(T, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(T, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(T, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(T, TIFFTAG_ROWSPERSTRIP, H);
        std::mt19937 Random(5);
        std::vector<uint8_t> Row(W / 4);
        for (uint32_t Y = 0; Y < H; ++Y) {
            for (auto& V : Row) V = static_cast<uint8_t>(Random());
            ASSERT_GE(TIFFWriteScanline(T, Row.data(), Y, 0), 0);
        }
        TIFFClose(T);
    }
    std::string Data = PixReadFile(Name);
    ASSERT_EQ(Load(Data), PIX_SUCCESS);
    // The strip starts right after the header; spoil its middle with codes beyond the table.
    for (size_t I = Data.size() / 3; I < Data.size() / 3 + 16; ++I) Data[I] = static_cast<char>(0xFF);
    EXPECT_EQ(Load(Data), PIX_ERROR_FILE_READ);
}

TEST(PixHostileFiles, TinyJpegDeclaringAHugePageIsACutFile) {
    std::string Jpeg = SaveJpeg(8, 8, 8, false);
    ASSERT_LT(Jpeg.size(), 400u);
    const size_t Sof = FindMarker(Jpeg, 0xC0);
    ASSERT_NE(Sof, std::string::npos);
    Jpeg[Sof + 5] = static_cast<char>(11500 >> 8);
    Jpeg[Sof + 6] = static_cast<char>(11500 & 0xFF);
    Jpeg[Sof + 7] = static_cast<char>(16000 >> 8);
    Jpeg[Sof + 8] = static_cast<char>(16000 & 0xFF);
    const size_t Live = PixLiveBitmapCount();
    int32_t Rows = -1;
    // Refused before a page is made or a row decoded; the file information agrees.
    EXPECT_EQ(Load(Jpeg, &Rows), PIX_ERROR_FILE_READ);
    FILEINFO Info;
    EXPECT_EQ(Pix_FileInfoMemory(reinterpret_cast<const uint8_t*>(Jpeg.data()), Jpeg.size(), &Info, sizeof(Info), 0,
                                 nullptr), PIX_ERROR_FILE_READ);
    EXPECT_EQ(Rows, 0);
    EXPECT_EQ(PixLiveBitmapCount(), Live);
}

TEST(PixHostileFiles, TinyPngAndGifDeclaringHugePagesAreCutFiles) {
    TBitmapHandleRecord B = PixTestBitmap(8, 8, 8);
    std::string Png, Gif;
    ASSERT_EQ(Pix_SaveBitmapMemory(Png, &B, FILE_PNG, 8, 0, nullptr), PIX_SUCCESS);
    ASSERT_EQ(Pix_SaveBitmapMemory(Gif, &B, FILE_GIF, 8, 0, nullptr), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
    // PNG: the header's size, and its check sum again.
    auto Be32 = [](std::string& S, size_t At, uint32_t V) {
        for (int I = 0; I < 4; ++I) S[At + I] = static_cast<char>(V >> (24 - 8 * I));
    };
    Be32(Png, 16, 16000);
    Be32(Png, 20, 11500);
    uint32_t Crc = 0xFFFFFFFFu;
    for (size_t I = 12; I < 29; ++I) {
        Crc ^= static_cast<uint8_t>(Png[I]);
        for (int K = 0; K < 8; ++K) Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1)));
    }
    Be32(Png, 29, ~Crc);
    // GIF: the screen and the image descriptor after the graphic control block.
    const size_t Desc = Gif.find("\x21\xF9") + 8;
    ASSERT_EQ(static_cast<uint8_t>(Gif[Desc]), 0x2C);
    for (size_t At : {size_t(6), Desc + 5}) {
        Gif[At] = static_cast<char>(16000 & 0xFF);
        Gif[At + 1] = static_cast<char>(16000 >> 8);
        Gif[At + 2] = static_cast<char>(11500 & 0xFF);
        Gif[At + 3] = static_cast<char>(11500 >> 8);
    }
    for (const std::string* File : {&Png, &Gif}) {
        int32_t Rows = -1;
        EXPECT_EQ(Load(*File, &Rows), PIX_ERROR_FILE_READ);
        EXPECT_EQ(Rows, 0);
        FILEINFO Info;
        EXPECT_EQ(Pix_FileInfoMemory(reinterpret_cast<const uint8_t*>(File->data()), File->size(), &Info, sizeof(Info), 0,
                                     nullptr), PIX_ERROR_FILE_READ);
    }
}

TEST(PixHostileFiles, TinyTgaDeclaringAHugePageIsACutFile) {
    // Run-length true colour, 16 000 x 11 500, then two runs (MagickCore would make the whole page
    // before finding the data short).
    std::string Tga("\0\0\x0A", 3);
    Tga += std::string(9, '\0');
    for (int V : {16000, 11500}) {
        Tga += static_cast<char>(V & 0xFF);
        Tga += static_cast<char>(V >> 8);
    }
    Tga += std::string("\x18\x20\xFF\x10\x20\x30\xFF\x40\x50\x60", 10);
    int32_t Rows = -1;
    EXPECT_EQ(Load(Tga, &Rows), PIX_ERROR_FILE_READ);
    EXPECT_EQ(Rows, 0);
    FILEINFO Info;
    EXPECT_EQ(Pix_FileInfoMemory(reinterpret_cast<const uint8_t*>(Tga.data()), Tga.size(), &Info, sizeof(Info), 0, nullptr),
              PIX_ERROR_FILE_READ);
}

// The engine's fuzz seeds named "-huge": files under 1 KB, one of each format read through
// MagickCore or LibRaw whose header sets the picture's size, declaring 4096 x 4096 or more. The
// load refuses each as cut or damaged before a row; the file information refuses it too, or
// tells a size its bytes could fill (MagickCore's PICT reader, asked for the size only, reads
// another one). The fuzz target's seed replay holds them to its largest allocation.
TEST(PixHostileFiles, SmallFilesDeclaringHugePicturesAreRefusedInEveryReader) {
    std::vector<std::filesystem::path> Seeds;
    for (const auto& Entry : std::filesystem::directory_iterator(LUMIVEX_FUZZ_CORPUS "/PixLoad"))
        if (Entry.path().filename().string().ends_with("-huge")) Seeds.push_back(Entry.path());
    ASSERT_GE(Seeds.size(), 20u);
    for (const std::filesystem::path& Seed : Seeds) {
        const std::string Data = PixReadFile(Seed.string()).substr(2);  // after the fuzz target's two bytes
        ASSERT_LT(Data.size(), 1024u) << Seed;
        FILEINFO Info;
        const int32_t InfoCode = Pix_FileInfoMemory(reinterpret_cast<const uint8_t*>(Data.data()), Data.size(), &Info,
                                                    sizeof(Info), 0, nullptr);
        if (InfoCode == PIX_SUCCESS) {
            EXPECT_LE(uint64_t(Info.Width) * uint64_t(Info.Height), Data.size() * 2048) << Seed;
        }
        int32_t Rows = -1;
        const int32_t LoadCode = Load(Data, &Rows);
        EXPECT_TRUE(LoadCode == PIX_ERROR_FILE_READ || LoadCode == PIX_ERROR_FILE_FORMAT) << Seed << ": " << LoadCode;
        EXPECT_EQ(Rows, 0) << Seed;
    }
}

TEST(PixHostileFiles, JpegScanEndingEarlyStopsDecodingThere) {
    std::string Jpeg = SaveJpeg(64, 512, 24, true);
    const size_t Sos = FindMarker(Jpeg, 0xDA);
    ASSERT_NE(Sos, std::string::npos);
    // An end marker a quarter into the scan; the file keeps its length.
    const size_t At = Sos + (Jpeg.size() - Sos) / 4;
    Jpeg[At] = static_cast<char>(0xFF);
    Jpeg[At + 1] = static_cast<char>(0xD9);
    int32_t Rows = 0;
    EXPECT_EQ(Load(Jpeg, &Rows), PIX_ERROR_FILE_READ);
    EXPECT_LT(Rows, 512 / 2);
}

TEST(PixHostileFiles, DamagedCameraRawFilesGiveErrors) {
    std::mt19937 Random(11);
    for (const std::string& Head :
         {std::string("II\x1A\0\0\0HEAPCCDR", 14), std::string("FUJIFILMCCD-RAW 0201"),
          std::string("IIU\0\x08\0\0\0", 8), std::string("IIRO\x08\0\0\0", 8),
          std::string("\0MRM\0\0\0\x20", 8), std::string("FOVb\0\0\0\0", 8)}) {
        std::string Data = Head;
        for (int I = 0; I < 4000; ++I) Data += static_cast<char>(Random());
        FILEINFO Info;
        const auto* P = reinterpret_cast<const uint8_t*>(Data.data());
        EXPECT_LT(Pix_FileInfoMemory(P, Data.size(), &Info, sizeof(Info), 0, nullptr), 0);
        EXPECT_LT(Load(Data), 0);
    }
}

TEST(PixHostileFiles, RunLengthBitmapsDeclaringMorePixelsThanTheirStreamHoldAreRefused) {
    // Runs of 255 pixels of colour 0x7, each row ended; the end of the bitmap after the last row.
    auto Rows = [](int32_t Count, int32_t Runs) {
        std::string Stream;
        for (int32_t Y = 0; Y < Count; ++Y) {
            for (int32_t R = 0; R < Runs; ++R) Stream += std::string("\xFF\x77", 2);
            Stream += std::string("\0\0", 2);
        }
        return Stream + std::string("\0\x01", 2);
    };
    const struct {
        const char* Name;
        int32_t W, H;
        std::string Stream;
        int32_t Code;
    } Cases[] = {
        {"a 456-byte file of 46 x 16 777 472", 46, 16777472, Rows(84, 1), PIX_ERROR_FILE_FORMAT},
        {"a 377 KB file of 46 x 16 777 472", 46, 16777472, Rows(94300, 1), PIX_ERROR_INV_RANGE},
        {"8192 x 8192 in one end-of-bitmap marker", 8192, 8192, std::string("\0\x01", 2), PIX_ERROR_FILE_FORMAT},
        {"a 262 144 pixel wide row", 262144, 1, Rows(1, 1), PIX_ERROR_FILE_FORMAT},
        {"1020 x 300 in runs", 1020, 300, Rows(300, 4), PIX_SUCCESS},
        {"2048 x 64 of skipped rows", 2048, 64, std::string(128, '\0'), PIX_SUCCESS},
    };
    for (const auto& C : Cases) {
        const std::string File = Bmp(C.W, C.H, 4, true, C.Stream);
        const size_t Live = PixLiveBitmapCount();
        int32_t Rows = -1;
        EXPECT_EQ(Load(File, &Rows), C.Code) << C.Name;
        EXPECT_EQ(Rows, C.Code == PIX_SUCCESS ? C.H : 0) << C.Name;
        EXPECT_EQ(PixLiveBitmapCount(), Live) << C.Name;
        FILEINFO Info;
        EXPECT_EQ(Pix_FileInfoMemory(reinterpret_cast<const uint8_t*>(File.data()), File.size(), &Info, sizeof(Info), 0,
                                     nullptr), C.Code) << C.Name;
    }
}

TEST(PixHostileFiles, PagesBeyondThePixelBudgetAreRefusedWhateverTheirData) {
    // 16 400 x 16 400 at one bit: 33 MB of data, present in full, for more pixels than a page may hold.
    const int32_t Side = 16400;
    const std::string File = Bmp(Side, Side, 1, false, std::string(size_t(Side + 31) / 32 * 4 * Side, '\x55'));
    int32_t Rows = -1;
    EXPECT_EQ(Load(File, &Rows), PIX_ERROR_INV_RANGE);
    EXPECT_EQ(Rows, 0);
    const std::string Within = Bmp(16384, 64, 1, false, std::string(16384 / 8 * 64, '\x55'));
    EXPECT_EQ(Load(Within), PIX_SUCCESS);
}

TEST(PixHostileFiles, AFileShortenedWhileItIsDecodedStillLoadsWhatWasRead) {
    // Another program empties the file at the first band of rows: the rest is decoded from the
    // bytes read when the file was opened.
    const std::string Jpeg = SaveJpeg(64, 1024, 24, true);
    ASSERT_GT(Jpeg.size(), size_t(64) << 10);
    TPixTempDir Dir;
    const std::string Name = Dir.Path("shortened.jpg");
    PixWriteFile(Name, Jpeg);
    struct TCut {
        std::string Name;
        int32_t Rows = 0;
        TBitmapHandleRecord Page;  // the callback's from its first band
        static int32_t Band(FILEINFO*, TBitmapHandleRecord* Bitmap, uint8_t*, uint32_t Flags, int32_t Row, int32_t Rows,
                            void* User) {
            auto* C = static_cast<TCut*>(User);
            if (Flags & FILEREAD_FIRSTROW) C->Page = *Bitmap;
            if (C->Rows == 0 && ::truncate(C->Name.c_str(), 0) != 0) return PIX_ERROR_FILE_WRITE;
            C->Rows = std::max(C->Rows, Row + Rows);
            return PIX_SUCCESS;
        }
    } Cut{Name, 0, {}};
    TBitmapHandleRecord B;
    EXPECT_EQ(Pix_LoadFile(Name, &B, PIX_BITMAP_RECORD_SIZE, 24, ORDER_BGR, LOADFILE_ALLOCATE, TCut::Band, &Cut,
                           nullptr, nullptr),
              PIX_SUCCESS);
    EXPECT_EQ(Cut.Rows, 1024);
    if (PixBitmapAllocated(Cut.Page)) Pix_FreeBitmap(&Cut.Page);
    EXPECT_EQ(PixReadFile(Name).size(), 0u);
}

TEST(PixHostileFiles, FilesBeyondTheByteBudgetAreNotRead) {
    // A sparse file one byte over the budget: refused from its size, before 2 GB are read.
    TPixTempDir Dir;
    const std::string Name = Dir.Path("huge.bmp");
    PixWriteFile(Name, Bmp(8, 8, 8, false, std::string(8 * 8, '\x40')));
    ASSERT_EQ(::truncate(Name.c_str(), static_cast<off_t>(PIX_MAX_BITMAP_BYTES + 1)), 0);
    FILEINFO Info;
    EXPECT_EQ(Pix_FileInfo(Name, &Info, sizeof(Info), 0, nullptr), PIX_ERROR_MEMORY);
    TBitmapHandleRecord B;
    EXPECT_EQ(Pix_LoadFile(Name, &B, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr, nullptr,
                           nullptr), PIX_ERROR_MEMORY);
}

TEST(PixHostileFiles, PipesAndDevicesNamedLikePicturesAreRefusedWithoutWaiting) {
    TPixTempDir Dir;
    const std::string Fifo = Dir.Path("still.jpg"), Zero = Dir.Path("zero.bmp");
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", Zero.c_str()), 0);
    for (const std::string& Name : {Fifo, Zero}) {
        FILEINFO Info;
        EXPECT_EQ(Pix_FileInfo(Name, &Info, sizeof(Info), 0, nullptr), PIX_ERROR_FILE_OPEN) << Name;
        TBitmapHandleRecord B;
        EXPECT_EQ(Pix_LoadFile(Name, &B, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr,
                               nullptr, nullptr), PIX_ERROR_FILE_OPEN) << Name;
    }
}

TEST(PixHostileFiles, GifFramesAndScreensAreReadOnlyAsFarAsTheirDataCanFillThem) {
    const struct {
        const char* Name;
        uint16_t ScreenW, ScreenH, Left, Top, W, H;
        int32_t Code;
        int32_t CanvasW, CanvasH;  // the screen the file information gives, when read
    } Cases[] = {
        {"a frame filling its screen", 16, 8, 0, 0, 16, 8, PIX_SUCCESS, 16, 8},
        {"a screen of 16 x 0 takes its height from the frame", 16, 0, 0, 2, 16, 4, PIX_SUCCESS, 16, 6},
        {"a screen of 0 x 0 takes the frame's extent", 0, 0, 4, 2, 8, 8, PIX_SUCCESS, 12, 10},
        {"a frame wholly outside its screen leaves the screen as it is", 16, 8, 1000, 1000, 16, 8, PIX_SUCCESS, 16, 8},
        {"a 32 768 x 1 frame far outside a 512 x 0 screen", 512, 0, 60000, 60000, 32768, 1, PIX_ERROR_FILE_READ, 0, 0},
        {"a frame of more pixels than its data can give", 16, 8, 0, 0, 32768, 1, PIX_ERROR_FILE_READ, 0, 0},
        {"a 4000 x 4000 screen that its frame's data cannot fill", 4000, 4000, 0, 0, 16, 8, PIX_ERROR_FILE_READ, 0, 0},
        {"a screen beyond the pixel budget", 16385, 16385, 0, 0, 16, 8, PIX_ERROR_FILE_FORMAT, 0, 0},
    };
    for (const auto& C : Cases) {
        const std::string File = OneFrameGif(C.ScreenW, C.ScreenH, C.Left, C.Top, C.W, C.H);
        ASSERT_EQ(File.size(), 44u) << C.Name;
        const size_t Live = PixLiveBitmapCount();
        int32_t Rows = -1;
        // A refused file makes no page and hands out no row: the work stops at its headers.
        EXPECT_EQ(Load(File, &Rows), C.Code) << C.Name;
        EXPECT_EQ(Rows, C.Code == PIX_SUCCESS ? static_cast<int32_t>(C.H) : 0) << C.Name;
        EXPECT_EQ(PixLiveBitmapCount(), Live) << C.Name;
        FILEINFO Info;
        EXPECT_EQ(Pix_FileInfoMemory(reinterpret_cast<const uint8_t*>(File.data()), File.size(), &Info, sizeof(Info), 0,
                                     nullptr), C.Code) << C.Name;
        if (C.Code == PIX_SUCCESS) {
            EXPECT_EQ(Info.GlobalWidth, C.CanvasW) << C.Name;
            EXPECT_EQ(Info.GlobalHeight, C.CanvasH) << C.Name;
        }
    }
}
