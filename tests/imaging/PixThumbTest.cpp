// TPixThumb: the walk's arguments, the callback's status mapping and the error protocol.
#include "imaging/PixThumb.h"

#include "ImagingTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace PixThumbTests {

namespace {

// One call of the handler. Bitmap is only compared with null or with a known address, never
// followed, so it need not outlive the event.
struct TSeen {
    TBitmapHandleRecord* Bitmap;
    std::string File;
    int Status, Percent;
};

// A thumbnail browser named Thumb1 whose handler records every event and goes on while Go says.
struct TThumbFixture {
    // The handler captures this, so a fixture must stay where it was built and not be copied or
    // moved.
    TThumbFixture() {
        Thumb.SetName("Thumb1");
        Thumb.ThumbnailEvent = [this](TObject* Sender, TBitmapHandleRecord* Bitmap, const std::string& File, int Status,
                                      int Percent) {
            EXPECT_EQ(Sender, &Thumb);
            Seen.push_back({Bitmap, File, Status, Percent});
            // The walk goes on only if the handler sets this during the event. BrowseDir and
            // ThumbCallback report a user abort otherwise.
            Thumb.ContinueBrowse = Go;
        };
    }
    TPixThumb Thumb{nullptr};
    std::vector<TSeen> Seen;
    bool Go = true;
};

void WritePictures(const TTempFolder& Dir, int Count) {
    for (int I = 0; I < Count; ++I) {
        // The index gives each page its own content, and 40 by 30 differs from every thumbnail
        // size used here, so file and thumbnail sizes can't be confused.
        TBitmapHandleRecord B = TestPage(40, 30, I);
        ASSERT_EQ(Pix_SaveBitmap(Dir.Path("p" + std::to_string(I) + ".png"), &B, FILE_PNG, 24, 0, nullptr), PIX_SUCCESS);
        Pix_FreeBitmap(&B);
    }
}

}  // namespace

TEST(PixThumb, Defaults) {
    TPixThumb T(nullptr);
    EXPECT_TRUE(T.EnableMethodErrors);
    EXPECT_FALSE(T.ExpandMultipage);
    EXPECT_EQ(T.Filter, "*.*");
    EXPECT_TRUE(T.ForceSize);
    EXPECT_FALSE(T.IncludeSubDirectories);
    EXPECT_TRUE(T.LoadStamp);
    EXPECT_TRUE(T.MaintainAspect);
    EXPECT_EQ(T.MaxSizeDisk, 0);
    EXPECT_EQ(T.MaxSizeMem, 0);
    EXPECT_TRUE(T.Resample);
    EXPECT_FALSE(T.StopOnError);
    EXPECT_EQ(T.ThumbnailBackgroundColor, 0x808080);
    EXPECT_EQ(T.ThumbnailBitsPerPixel, 24);
    EXPECT_EQ(T.ThumbnailHeight, 80);
    EXPECT_EQ(T.ThumbnailWidth, 80);
    EXPECT_EQ(T.LastError(), PIX_SUCCESS);
    EXPECT_EQ(T.FileInfo().uStructSize, 1144u);
}

TEST(PixThumb, OptionsRecord) {
    TPixThumb T(nullptr);
    T.ThumbnailWidth = 150;
    T.ThumbnailHeight = 120;
    T.MaintainAspect = false;
    T.ThumbnailBackgroundColor = clBtnFace;
    for (int32_t Bits : {1, 8, 24}) {
        T.ThumbnailBitsPerPixel = Bits;
        // The record is built from the properties at the time of the call, so each new depth shows
        // up without further steps.
        const THUMBOPTIONS O = T.ThumbOptions();
        EXPECT_EQ(O.uStructSize, 40u);
        EXPECT_EQ(O.ColorResFlags, 5u);  // whatever the depth
        EXPECT_EQ(O.BitsPerPixel, Bits);
        EXPECT_EQ(O.Width, 150);
        EXPECT_EQ(O.Height, 120);
        EXPECT_EQ(O.MaintainAspect, 0);
        // True flags travel as -1 and false ones as 0, so code that compares with 1 would miss
        // them.
        EXPECT_EQ(O.ForceSize, -1);
        EXPECT_EQ(O.LoadStamp, -1);
        EXPECT_EQ(O.Resample, -1);
        // clBtnFace is a system colour reference. The record needs the real RGB value, so it is
        // resolved before it is stored.
        EXPECT_EQ(O.BackgroundColor, ColorToRGB(clBtnFace));
    }
}

TEST(PixThumb, SizeBoundsAndEmptyPath) {
    TTempFolder Dir;
    // Both sides accept 16 to 400 inclusive. Each limit is tried with its neighbour outside, 15
    // and 401, while the other side stays at 80. The last row has a good size and fails for its
    // empty path alone.
    struct TCase {
        std::string Path;
        int32_t W, H, Code;
    } Cases[] = {
        {Dir.Path(""), 15, 80, PIX_ERROR_INV_PARAMETER},  {Dir.Path(""), 16, 80, PIX_SUCCESS},
        {Dir.Path(""), 400, 80, PIX_SUCCESS},             {Dir.Path(""), 401, 80, PIX_ERROR_INV_PARAMETER},
        {Dir.Path(""), 80, 15, PIX_ERROR_INV_PARAMETER},  {Dir.Path(""), 80, 16, PIX_SUCCESS},
        {Dir.Path(""), 80, 400, PIX_SUCCESS},             {Dir.Path(""), 80, 401, PIX_ERROR_INV_PARAMETER},
        {"", 80, 80, PIX_ERROR_INV_PARAMETER},
    };
    for (const auto& C : Cases) {
        TPixThumb T(nullptr);
        T.EnableMethodErrors = false;
        // Set to true beforehand so that the check below proves BrowseDir clears it, on refused
        // arguments as well as on an empty folder.
        T.ContinueBrowse = true;
        T.ThumbnailWidth = C.W;
        T.ThumbnailHeight = C.H;
        EXPECT_EQ(T.BrowseDir(C.Path), C.Code) << C.W << "x" << C.H;
        EXPECT_EQ(T.LastError(), C.Code);
        EXPECT_FALSE(T.ContinueBrowse);
    }
}

TEST(PixThumb, FailureRaisesWithTheComponentsName) {
    TPixThumb T(nullptr);
    T.SetName("Thumb1");
    // One past the upper limit, so the call fails on its arguments before the folder matters.
    T.ThumbnailWidth = 401;
    try {
        T.BrowseDir("/tmp");
        FAIL() << "no exception";
    } catch (const EPixThumbError& E) {
        // The message is built from the component's name, the code, the method and the error text.
        // The space before the first line break and the one at the end belong to it.
        EXPECT_EQ(std::string(E.Message()), "Thumb1 \nError code: -13\nBrowseDir: Invalid parameter passed. ");
    }
    EXPECT_EQ(T.LastError(), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(T.ErrorText(), "Invalid parameter passed.");
}

TEST(PixThumb, HandlerThatDoesNotGoOnGetsOneEventAndTheWalkEndsWithAbort) {
    TTempFolder Dir;
    WritePictures(Dir, 5);
    TThumbFixture F;
    // Five files are waiting, but the first event leaves ContinueBrowse false, so exactly one
    // event arrives and the walk returns the abort code.
    F.Go = false;
    F.Thumb.EnableMethodErrors = false;
    EXPECT_EQ(F.Thumb.BrowseDir(Dir.Path("")), PIX_ERROR_USER_ABORT);
    ASSERT_EQ(F.Seen.size(), 1u);
    EXPECT_EQ(F.Seen[0].Status, 0);
    EXPECT_NE(F.Seen[0].Bitmap, nullptr);
    EXPECT_EQ(F.Thumb.ErrorText(), "User has aborted operation.");
    // The same abort raises once method errors are on: a stop asked for by the handler is treated
    // like other failures.
    F.Thumb.EnableMethodErrors = true;
    EXPECT_THROW(F.Thumb.BrowseDir(Dir.Path("")), EPixThumbError);
}

TEST(PixThumb, WalkGivesEveryThumbnailInOrderWithItsFileInformation) {
    TTempFolder Dir;
    // Twelve files are needed to get two digit numbers, which tell order by text from order by
    // value.
    WritePictures(Dir, 12);
    TThumbFixture F;
    F.Thumb.ThumbnailWidth = 20;
    F.Thumb.ThumbnailHeight = 20;
    EXPECT_EQ(F.Thumb.BrowseDir(Dir.Path("")), PIX_SUCCESS);
    ASSERT_EQ(F.Seen.size(), 12u);
    // Names are compared as text, so p10 and p11 come between p1 and p2.
    const char* Order[] = {"p0", "p1", "p10", "p11", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"};
    for (size_t I = 0; I < 12; ++I) EXPECT_EQ(F.Seen[I].File, Dir.Path(std::string(Order[I]) + ".png"));
    EXPECT_EQ(F.Thumb.FileInfo().Width, 40);   // the file, not the thumbnail
    EXPECT_EQ(F.Thumb.FileInfo().Format, FILE_PNG);
}

TEST(PixThumb, CallbackStatusMapping) {
    // Status and Percent go into the callback; nStatus and nPercent are what the handler must see.
    // Status 1 becomes 0 and is the one case that carries the bitmap. Only status 2 keeps its
    // percentage: 2 with 40 arrives as 2 and 40, 3 with 40 as 3 and 0. Other codes pass through
    // unchanged, except -100, which raises no event.
    struct TCase {
        int32_t Status, Percent;
        bool Event;
        int nStatus, nPercent;
        bool WithBitmap;
    } Cases[] = {
        {1, 50, true, 0, 0, true},      {2, 40, true, 2, 40, false}, {3, 40, true, 3, 0, false},
        {-9, 7, true, -9, 0, false},    {-100, 0, false, 0, 0, false},
    };
    for (const auto& C : Cases)
        for (bool Go : {false, true}) {
            TThumbFixture F;
            F.Go = Go;
            TBitmapHandleRecord Bitmap;
            FILEINFO Info;
            Info.Width = 77;
            // Called directly, without a walk, since the callback finds its component through the
            // last argument. That makes statuses testable which a folder of good pictures would
            // not produce.
            const int32_t Result = TPixThumb::ThumbCallback(&Bitmap, "/x/a.jpg", &Info, C.Status, C.Percent, &F.Thumb);
            SCOPED_TRACE(C.Status);
            ASSERT_EQ(F.Seen.size(), C.Event ? 1u : 0u);
            // Without an event nobody can ask to go on, so -100 aborts even when Go is true.
            EXPECT_EQ(Result, C.Event && Go ? PIX_SUCCESS : PIX_ERROR_USER_ABORT);
            // The file information is taken over for status 1 alone. For the others the component
            // keeps its initial width of 0, although Info holds 77.
            EXPECT_EQ(F.Thumb.FileInfo().Width, C.Status == 1 ? 77 : 0);
            if (!C.Event) continue;
            EXPECT_EQ(F.Seen[0].File, "/x/a.jpg");
            EXPECT_EQ(F.Seen[0].Status, C.nStatus);
            EXPECT_EQ(F.Seen[0].Percent, C.nPercent);
            EXPECT_EQ(F.Seen[0].Bitmap, C.WithBitmap ? &Bitmap : nullptr);
        }
}

TEST(PixThumb, WithoutHandlerTheWalkStopsAfterTheFirstFile) {
    TPixThumb T(nullptr);
    T.EnableMethodErrors = false;
    TBitmapHandleRecord Bitmap;
    // With no handler nothing sets ContinueBrowse, so even a good thumbnail, status 1, answers
    // with abort. The file information may be null here.
    EXPECT_EQ(TPixThumb::ThumbCallback(&Bitmap, "a", nullptr, 1, 0, &T), PIX_ERROR_USER_ABORT);
}

}  // namespace PixThumbTests
