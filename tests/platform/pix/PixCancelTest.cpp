// Decodes that run long stop: MagickCore and LibRaw end as cancelled when the thread's stop flag
// is set and as too slow when the time limit has passed, also inside a thumbnail walk. The
// neighbourhood filters and a PNG's encoding end as cancelled at the flag too.
#include "PixTestSupport.h"
#include "../../support/PixPages.h"
#include "../../support/SlowDrawing.h"

#include "platform/pix/PixBrowse.h"
#include "platform/pix/PixCancel.h"
#include "platform/pix/PixFile.h"
#include "platform/pix/PixProcess.h"
#include "platform/pix/PixProcessRows.h"
#include "platform/pix/PixStorage.h"
#include "platform/win/ManualTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>
#include <vector>

namespace {

// The stop flag of the calling thread for the life of the object.
struct TThreadStop {
    std::atomic<bool> Flag{false};
    TThreadStop() { Pix_SetLoadCancelFlag(&Flag); }
    ~TThreadStop() { Pix_SetLoadCancelFlag(nullptr); }
};

// A 24-bit picture MagickCore reads, in Format.
std::string Saved(int32_t Format) {
    TBitmapHandleRecord B = PixTestBitmap(64, 256, 24);
    std::string Out;
    EXPECT_EQ(Pix_SaveBitmapMemory(Out, &B, Format, 24, 0, nullptr), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
    return Out;
}

int32_t LoadCode(const std::string& Data) {
    TBitmapHandleRecord B;
    const int32_t Code = Pix_LoadMemory(reinterpret_cast<const uint8_t*>(Data.data()), Data.size(), &B,
                                        PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr,
                                        nullptr, nullptr);
    if (Code == PIX_SUCCESS) Pix_FreeBitmap(&B);
    return Code;
}

const int32_t MagickFormats[] = {FILE_TGA, FILE_PCX, FILE_SGI, FILE_RAS};

}  // namespace

// With the thread's stop flag set a neighbourhood filter (its bands on several threads) ends as
// cancelled and leaves the picture's pixels; with it clear the filter runs.
TEST(PixCancel, ANeighbourhoodFilterStopsAtItsThreadsFlag) {
    const struct {
        const char* Name;
        int32_t (*Filter)(TBitmapHandleRecord* Bitmap);
    } Filters[] = {
        {"Oilify", [](TBitmapHandleRecord* B) { return Pix_OilifyBitmap(B, 5); }},
        {"Median", [](TBitmapHandleRecord* B) { return Pix_MedianFilterBitmap(B, 5); }},
        {"Average", [](TBitmapHandleRecord* B) { return Pix_AverageFilterBitmap(B, 5); }},
        {"Sharpen", [](TBitmapHandleRecord* B) { return Pix_SharpenBitmap(B, 50); }},
    };
    for (const auto& F : Filters) {
        SCOPED_TRACE(F.Name);
        TBitmapHandleRecord B = PixTestBitmap(64, 8 * PIX_BAND_ROWS, 24);
        TBitmapHandleRecord Before;
        ASSERT_EQ(Pix_CopyBitmap(&Before, &B, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
        {
            TThreadStop Stop;
            Stop.Flag = true;
            EXPECT_EQ(F.Filter(&B), PIX_ERROR_USER_ABORT);
            EXPECT_TRUE(SamePixels(B, Before));
            Stop.Flag = false;
            EXPECT_EQ(F.Filter(&B), PIX_SUCCESS);
            EXPECT_FALSE(SamePixels(B, Before));
        }
        Pix_FreeBitmap(&B);
        Pix_FreeBitmap(&Before);
    }
}

// A 24- or 32-bit PNG, deflated in bands on several threads, ends as cancelled with the writing
// thread's stop flag set, and writes nothing; with it clear the file is written.
TEST(PixCancel, APngsEncodingStopsAtItsThreadsFlag) {
    TPixTempDir Dir;
    for (const int32_t Bits : {24, 32}) {
        SCOPED_TRACE(Bits);
        TBitmapHandleRecord B = PixTestBitmap(64, 8 * PIX_BAND_ROWS, Bits);
        const std::string Name = Dir.Path("stopped.png");
        TThreadStop Stop;
        Stop.Flag = true;
        EXPECT_EQ(Pix_SaveBitmap(Name, &B, FILE_PNG, Bits, 0, nullptr), PIX_ERROR_USER_ABORT);
        EXPECT_FALSE(std::filesystem::exists(Name));
        Stop.Flag = false;
        EXPECT_EQ(Pix_SaveBitmap(Name, &B, FILE_PNG, Bits, 0, nullptr), PIX_SUCCESS);
        EXPECT_TRUE(std::filesystem::exists(Name));
        std::filesystem::remove(Name);
        Pix_FreeBitmap(&B);
    }
}

TEST(PixCancel, ADecodeStopsAtItsThreadsFlagOrAfterTheTimeLimit) {
    TManualTime Time;
    std::atomic<bool> Walk{false}, Caller{false};
    const PixCancel::TScope Scope(&Walk, &Caller);
    const PixCancel::TDecode Decode;
    EXPECT_FALSE(Decode.Stop());
    Time.Advance(PIX_DECODE_TIME_LIMIT_MS - 1);
    EXPECT_FALSE(Decode.Stop());
    Time.Advance(1);
    EXPECT_TRUE(Decode.Stop());
    EXPECT_EQ(Decode.StopCode(), PIX_ERROR_DECODE_TIME_LIMIT);
    for (std::atomic<bool>* Flag : {&Walk, &Caller}) {
        const PixCancel::TDecode Fresh;
        EXPECT_FALSE(Fresh.Stop());
        *Flag = true;
        EXPECT_TRUE(Fresh.Stop());
        EXPECT_EQ(Fresh.StopCode(), PIX_ERROR_USER_ABORT);
        // A stop asked for is the user's, even once the time has run out as well.
        EXPECT_EQ(Decode.StopCode(), PIX_ERROR_USER_ABORT);
        *Flag = false;
    }
}

TEST(PixCancel, MagickCoreReadsEndAsCancelledWhenTheThreadsFlagIsSet) {
    TThreadStop Stop;
    for (int32_t Format : MagickFormats) {
        const std::string File = Saved(Format);
        EXPECT_EQ(LoadCode(File), PIX_SUCCESS) << Format;
        Stop.Flag = true;
        EXPECT_EQ(LoadCode(File), PIX_ERROR_USER_ABORT) << Format;
        Stop.Flag = false;
    }
}

TEST(PixCancel, MagickCoreReadsEndAsTooSlowAfterTheTimeLimit) {
    std::vector<std::string> Files = {SlowMetafile()};
    for (int32_t Format : MagickFormats) Files.push_back(Saved(Format));
    for (const std::string& File : Files) {
        TRunningClock Clock;
        EXPECT_EQ(LoadCode(File), PIX_ERROR_DECODE_TIME_LIMIT) << File.size();
    }
}

TEST(PixCancel, ASlowDrawingStopsWhenItsThreadsFlagIsSetFromAnotherThread) {
    const std::string Drawing = SlowMetafile();
    TManualTime Time;  // the clock stands still: only the flag can stop the drawing
    std::atomic<bool> Flag{false};
    int32_t Code = 0;
    std::thread Loader([&] {
        Pix_SetLoadCancelFlag(&Flag);
        Code = LoadCode(Drawing);
        Pix_SetLoadCancelFlag(nullptr);
    });
    Flag = true;
    Loader.join();
    EXPECT_EQ(Code, PIX_ERROR_USER_ABORT);
}

TEST(PixCancel, LibRawEndsAsCancelledWhenTheThreadsFlagIsSet) {
    std::mt19937 Random(5);
    std::string Raw("FOVb\0\0\0\0", 8);
    for (int I = 0; I < 4000; ++I) Raw += static_cast<char>(Random());
    TThreadStop Stop;
    EXPECT_EQ(LoadCode(Raw), PIX_ERROR_FILE_FORMAT);
    Stop.Flag = true;
    EXPECT_EQ(LoadCode(Raw), PIX_ERROR_USER_ABORT);
}

TEST(PixCancel, AThumbnailWalkStopsWithItsCallersFlag) {
    TPixTempDir Dir;
    for (int32_t I = 0; I < 3; ++I) PixWriteFile(Dir.Path("p" + std::to_string(I) + ".tga"), Saved(FILE_TGA));
    struct TSeen {
        std::vector<int32_t> Statuses;
        static int32_t Record(TBitmapHandleRecord*, const std::string&, FILEINFO*, int32_t Status, int32_t,
                              void* User) {
            static_cast<TSeen*>(User)->Statuses.push_back(Status);
            return PIX_SUCCESS;
        }
    };
    THUMBOPTIONS Options;
    TThreadStop Stop;
    for (bool Stopped : {false, true}) {
        Stop.Flag = Stopped;
        TSeen Seen;
        EXPECT_EQ(Pix_BrowseDir(Dir.Path(""), "*.tga", &Options, 0, 0, 0, 0, 0, TSeen::Record, &Seen), PIX_SUCCESS);
        EXPECT_EQ(Seen.Statuses, std::vector<int32_t>(3, Stopped ? PIX_ERROR_USER_ABORT : PIX_SUCCESS)) << Stopped;
    }
}

