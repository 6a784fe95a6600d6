// The folder thumbnail walk: order, filter, stop, statuses and the thumbnails' shape.
#include "platform/pix/PixBrowse.h"
#include "PixTestSupport.h"
#include "platform/pix/PixResize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace PixBrowseTests {

namespace {

// Holds what one callback call handed over. Width, Height and Bits stay 0 when no bitmap came with
// the call, so a test can tell a failed file from a thumbnail without touching Copy.
struct TEvent {
    std::string File;
    int32_t Status;
    int32_t Width = 0, Height = 0, Bits = 0;
    TBitmapHandleRecord Copy;  // a copy of the thumbnail (freed by the recorder)
};

// Collects the events of one walk. Browse passes it to the engine as the user pointer, so it must
// live at least as long as the call. Its copies are bitmaps too, which matters to a test that
// compares PixLiveBitmapCount before and after.
struct TRecorder {
    std::vector<TEvent> Events;
    // The number of events after which the callback asks the walk to stop. SIZE_MAX is not reached
    // in practice, so by default the walk runs to its end.
    size_t StopAfter = SIZE_MAX;
    ~TRecorder() {
        for (auto& E : Events) Pix_FreeBitmap(&E.Copy);
    }
    static int32_t Callback(TBitmapHandleRecord* Bitmap, const std::string& FileName, FILEINFO*, int32_t Status,
                            int32_t, void* User) {
        auto* R = static_cast<TRecorder*>(User);
        TEvent E{FileName, Status, 0, 0, 0, {}};
        if (Bitmap) {
            E.Width = Bitmap->Width;
            E.Height = Bitmap->Height;
            E.Bits = Bitmap->BitsPerPixel;
            // The tests look at pixels after Pix_BrowseDir has returned, so the recorder keeps a
            // copy of its own and not the pointer it was handed.
            Pix_CopyBitmap(&E.Copy, Bitmap, PIX_BITMAP_RECORD_SIZE);
        }
        R->Events.push_back(E);
        // The event is stored before the count is compared: with StopAfter = 1 the first call is
        // recorded and then answered with the abort code.
        return R->Events.size() >= R->StopAfter ? PIX_ERROR_USER_ABORT : PIX_SUCCESS;
    }
    // Cuts Root and the slash after it by length alone: with Root "/t/walk" (7 characters),
    // "/t/walk/Sub a/x.png" becomes "Sub a/x.png". Root must therefore be the walked folder as it
    // was given, with no slash at its end.
    std::vector<std::string> Names(const std::string& Root) const {
        std::vector<std::string> N;
        for (const auto& E : Events) N.push_back(E.File.substr(Root.size() + 1));
        return N;
    }
};

// A picture of one colour (0x00BBGGRR).
void WriteSolid(const std::string& FileName, int32_t Width, int32_t Height, uint32_t Color, int32_t Format) {
    // A failing ASSERT leaves only the function it stands in, so the test is marked as failed but
    // the caller goes on. It is also why this helper returns void.
    TBitmapHandleRecord B;
    ASSERT_EQ(Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, 24, ORDER_BGR, nullptr, 0, nullptr, 0),
              PIX_SUCCESS);
    for (int32_t Y = 0; Y < Height; ++Y)
        for (int32_t X = 0; X < Width; ++X) {
            // ORDER_BGR puts blue first, so the colour 0x3060C0 is stored as the bytes 0x30, 0x60,
            // 0xC0.
            uint8_t* P = PixBitmapRow(B, Y) + X * 3;
            P[0] = (Color >> 16) & 0xFF;
            P[1] = (Color >> 8) & 0xFF;
            P[2] = Color & 0xFF;
        }
    ASSERT_EQ(Pix_SaveBitmap(FileName, &B, Format, 24, 0, nullptr), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
}

// A 1600 x 1200 JPEG of gradients with a 200-pixel checkerboard on top.
void WriteTestJpeg(const std::string& FileName) {
    TBitmapHandleRecord B;
    ASSERT_EQ(Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, 1600, 1200, 24, ORDER_BGR, nullptr, 0, nullptr, 0),
              PIX_SUCCESS);
    for (int32_t Y = 0; Y < 1200; ++Y)
        for (int32_t X = 0; X < 1600; ++X) {
            uint8_t* P = PixBitmapRow(B, Y) + X * 3;
            // Squares alternate by the parity of tile column plus tile row: (200, 0) gives 1 and
            // adds 60, (200, 200) gives 2 and adds nothing.
            const int Check = ((X / 200 + Y / 200) & 1) ? 60 : 0;
            // The gradients reach 149 at most, so the largest sum is 149 + 60 = 209; red is 200 or
            // 140. No channel wraps in its byte.
            P[0] = static_cast<uint8_t>(X * 150 / 1600 + Check);
            P[1] = static_cast<uint8_t>(Y * 150 / 1200 + Check);
            P[2] = static_cast<uint8_t>(200 - Check);
        }
    ASSERT_EQ(Pix_SaveBitmap(FileName, &B, FILE_JPEG, 24, 5, nullptr), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
}

// The mean difference of two pictures of one size, per channel.
double MeanDiff(const TBitmapHandleRecord& A, const TBitmapHandleRecord& B) {
    // Walks A's size and reads B at the same places, so the caller has to know that B is not
    // smaller than A.
    double Diff = 0;
    for (int32_t Y = 0; Y < A.Height; ++Y)
        for (int32_t X = 0; X < A.Width; ++X)
            for (int Ch = 0; Ch < 3; ++Ch)
                Diff += std::abs(static_cast<int>((PixTestPixel(A, X, Y) >> (8 * Ch)) & 0xFF) -
                                 static_cast<int>((PixTestPixel(B, X, Y) >> (8 * Ch)) & 0xFF));
    // An empty picture would give 0 / 0, a NaN, which fails each comparison the tests make with
    // the result.
    return Diff / (A.Width * A.Height * 3);
}

// The fields not set here keep the defaults of THUMBOPTIONS, so a test changes just what it is
// about.
THUMBOPTIONS Options(int32_t W = 80, int32_t H = 80) {
    THUMBOPTIONS O;
    O.Width = W;
    O.Height = H;
    return O;
}

// Turns the bools into the -1 and 0 the engine takes as flags. Mind the order: here Sub comes
// before StopOnError, while Pix_BrowseDir takes the stop flag first and the subfolder flag second.
int32_t Browse(const std::string& Dir, TRecorder& R, const THUMBOPTIONS& O, const std::string& Filter = "*.*",
               bool Sub = false, bool StopOnError = false, int32_t MaxDisk = 0, bool Expand = false) {
    return Pix_BrowseDir(Dir, Filter, &O, StopOnError ? -1 : 0, Sub ? -1 : 0, Expand ? -1 : 0, MaxDisk, 0,
                         &TRecorder::Callback, &R);
}

}  // namespace

// Root lies inside the temporary folder and is not created here; a test that uses it makes it
// first. What a test puts beside it, such as stamp.jpg or the folder "alone", stays out of the
// walk.
class PixBrowse : public ::testing::Test {
protected:
    // A fixed number of workers, so that order and stopping are tested with several of them
    // whatever the machine has.
    void SetUp() override { Pix_SetBrowseThreads(4); }
    // The setting is not tied to the fixture object, so it is set to 0 again for the tests that
    // follow.
    void TearDown() override { Pix_SetBrowseThreads(0); }
    std::string Root() const { return Dir.Path("walk"); }
    TPixTempDir Dir;
};


// The suite has its own name because GoogleTest does not let TEST and TEST_F share one. "_x" goes
// before "B" because B compares as b (0x62), which lies after the underscore (0x5F); as B (0x42)
// it would come first. "file10" precedes "file9" since digits compare as characters, not as
// numbers. Equal names must give false, as a sort needs from its ordering. The last two names are
// not valid UTF-8 and fall back to byte values.
TEST(PixBrowseNameOrder, CaseInsensitiveThenUpperFirstThenBytes) {
    struct TCase {
        const char* A;
        const char* B;
        bool Less;
    } Cases[] = {
        {"a.jpg", "B.jpg", true},   {"B.jpg", "a.jpg", false}, {"A.jpg", "a.jpg", true}, {"a.jpg", "A.jpg", false},
        {"abc", "ABD", true},       {"file10", "file9", true}, {"_x", "B", true},        {"ä", "Äb", true},
        {"Ä", "ä", true},           {"a", "a", false},         {"a", "ab", true},        {"\xff", "\xfe", false},
        {"\xfe", "\xff", true},
    };
    for (const auto& C : Cases) EXPECT_EQ(PixBrowseNameLess(C.A, C.B), C.Less) << C.A << " < " << C.B;
}

// Two names are there to be left out: c.txt fails the filter, and .hidden.png matches it but is
// still passed over. a.PNG shows that the filter ignores case. The same tree is walked flat and
// deep, so the deep list must begin with the whole flat one.
TEST_F(PixBrowse, WalksFilesByNameThenSubFoldersDepthFirst) {
    namespace fs = std::filesystem;
    fs::create_directories(Root() + "/sub B/deeper");
    fs::create_directories(Root() + "/Sub a");
    const char* Files[] = {"b.png", "A.png", "a.PNG", "c.txt", ".hidden.png", "Sub a/x.png", "sub B/y.png",
                           "sub B/deeper/z.png", "B.png", "10.png", "9.png"};
    for (const char* F : Files) WriteSolid(Root() + "/" + F, 8, 8, 0x00FF00, FILE_PNG);
    // If the link were followed, the deep list would also hold link/x.png.
    fs::create_directory_symlink(Root() + "/Sub a", Root() + "/link");  // not entered: no loops
    TRecorder Flat, Deep;
    EXPECT_EQ(Browse(Root(), Flat, Options(), "*.png"), PIX_SUCCESS);
    EXPECT_EQ(Flat.Names(Root()), (std::vector<std::string>{"10.png", "9.png", "A.png", "a.PNG", "B.png", "b.png"}));
    EXPECT_EQ(Browse(Root(), Deep, Options(), "*.png", true), PIX_SUCCESS);
    EXPECT_EQ(Deep.Names(Root()), (std::vector<std::string>{"10.png", "9.png", "A.png", "a.PNG", "B.png", "b.png",
                                                            "Sub a/x.png", "sub B/y.png", "sub B/deeper/z.png"}));
}

TEST_F(PixBrowse, HandsManyThumbnailsOverInWalkOrder) {
    std::filesystem::create_directories(Root());
    std::vector<std::string> Expected;
    // Sizes fall from 400 x 300 to 105 x 64. The colour factor is at most 4, and 0x102030 * 4 =
    // 0x4080C0 carries nothing from one channel into the next.
    for (int I = 0; I < 60; ++I) {
        char Name[16];
        // The number is padded to three digits so that name order is number order; without it
        // p10.jpg would come before p9.jpg.
        std::snprintf(Name, sizeof Name, "p%03d.jpg", I);
        // Bigger pictures first, so later files would be ready before earlier ones.
        WriteSolid(Root() + "/" + Name, 400 - I * 5, 300 - I * 4, 0x102030u * (I % 5), FILE_JPEG);
        Expected.push_back(Name);
    }
    TRecorder R;
    EXPECT_EQ(Browse(Root(), R, Options()), PIX_SUCCESS);
    EXPECT_EQ(R.Names(Root()), Expected);
    for (const auto& E : R.Events) EXPECT_EQ(E.Status, PIX_SUCCESS);
}

// One worker reads every file into the same buffer: a shorter file after a longer one, or a cut
// copy after the whole file, gives what it gives when browsed alone.
TEST_F(PixBrowse, AWorkerBuffersEachFileAsIfItWereTheFirst) {
    std::filesystem::create_directories(Root());
    WriteTestJpeg(Root() + "/a.jpg");
    const std::string Whole = PixReadFile(Root() + "/a.jpg");
    // Half of the file, under a name that sorts right after the whole one, so the single worker
    // reads it while the buffer has just held all of those bytes.
    PixWriteFile(Root() + "/b.jpg", Whole.substr(0, Whole.size() / 2));
    WriteSolid(Root() + "/c.jpg", 120, 90, 0x3060C0, FILE_JPEG);
    PixWriteFile(Root() + "/d.jpg", Whole);
    Pix_SetBrowseThreads(1);
    TRecorder Together;
    ASSERT_EQ(Browse(Root(), Together, Options(160, 120)), PIX_SUCCESS);
    ASSERT_EQ(Together.Events.size(), 4u);
    // Events come in name order, so index 1 is b.jpg, the cut copy, and errors are negative.
    EXPECT_LT(Together.Events[1].Status, 0);
    for (const TEvent& E : Together.Events) {
        SCOPED_TRACE(E.File);
        const std::string Alone = Dir.Path("alone");
        // Emptied in each round because copy_file fails when x.jpg is already there. In the first
        // round the folder does not exist yet, which remove_all accepts.
        std::filesystem::remove_all(Alone);
        std::filesystem::create_directories(Alone);
        std::filesystem::copy_file(E.File, Alone + "/x.jpg");
        TRecorder R;
        ASSERT_EQ(Browse(Alone, R, Options(160, 120)), PIX_SUCCESS);
        ASSERT_EQ(R.Events.size(), 1u);
        EXPECT_EQ(R.Events[0].Status, E.Status);
        ASSERT_EQ(R.Events[0].Width, E.Width);
        ASSERT_EQ(R.Events[0].Height, E.Height);
        if (E.Status == PIX_SUCCESS) {
            // The same bytes went through the same decoder, so the difference has to be exactly
            // zero and needs no tolerance. For a file that failed, only status and size are
            // compared.
            EXPECT_EQ(MeanDiff(R.Events[0].Copy, E.Copy), 0.0);
        }
    }
}

TEST_F(PixBrowse, StopAfterTheFirstEventCancelsTheRest) {
    std::filesystem::create_directories(Root());
    // Starting at 100 gives each name three digits, so f100.jpg is the first in walk order.
    for (int I = 0; I < 40; ++I) WriteSolid(Root() + "/f" + std::to_string(100 + I) + ".jpg", 600, 400, 0x808080, FILE_JPEG);
    // Taken after the files are written, when WriteSolid has freed its own bitmaps.
    const size_t Live = PixLiveBitmapCount();
    {
        // The block ends the recorder's life before the count is compared; its copy of the first
        // thumbnail would otherwise look like a leak.
        TRecorder R;
        R.StopAfter = 1;
        EXPECT_EQ(Browse(Root(), R, Options()), PIX_ERROR_USER_ABORT);
        ASSERT_EQ(R.Events.size(), 1u);
        EXPECT_EQ(R.Names(Root())[0], "f100.jpg");
    }
    EXPECT_EQ(PixLiveBitmapCount(), Live);  // nothing decoded ahead is left behind
}

TEST_F(PixBrowse, FilesThatCannotBeReadReportTheirCode) {
    std::filesystem::create_directories(Root());
    WriteSolid(Root() + "/a.png", 8, 8, 0, FILE_PNG);
    PixWriteFile(Root() + "/b.png", "not a picture");
    WriteSolid(Root() + "/c.png", 8, 8, 0, FILE_PNG);
    TRecorder Going, Stopping;
    // A file that fails is an event like the others: the walk goes on to c.png and itself returns
    // success.
    EXPECT_EQ(Browse(Root(), Going, Options()), PIX_SUCCESS);
    ASSERT_EQ(Going.Events.size(), 3u);
    EXPECT_EQ(Going.Events[1].Status, PIX_ERROR_FILE_FORMAT);
    EXPECT_EQ(Going.Events[1].Width, 0);
    EXPECT_EQ(Going.Events[2].Status, PIX_SUCCESS);
    // With the stop flag the walk returns the failing file's code. That file is still reported,
    // hence two events, a.png and b.png, and c.png is not reached.
    EXPECT_EQ(Browse(Root(), Stopping, Options(), "*.*", false, true), PIX_ERROR_FILE_FORMAT);
    EXPECT_EQ(Stopping.Events.size(), 2u);
}

TEST_F(PixBrowse, FilesOverTheDiskLimitArePassedOverWithStatus3) {
    std::filesystem::create_directories(Root());
    WriteSolid(Root() + "/a.bmp", 64, 64, 0, FILE_BMP);
    TRecorder R;
    // The pixels of a 64 x 64 picture at 24 bits alone take 64 * 64 * 3 = 12288 bytes, far over
    // the limit of 100. Status 3 is positive, so being passed over is no error and the walk
    // succeeds.
    EXPECT_EQ(Browse(Root(), R, Options(), "*.*", false, false, 100), PIX_SUCCESS);
    ASSERT_EQ(R.Events.size(), 1u);
    EXPECT_EQ(R.Events[0].Status, 3);
}

TEST_F(PixBrowse, ArgumentsAndMissingFolder) {
    TRecorder R;
    THUMBOPTIONS O = Options();
    EXPECT_EQ(Browse(Dir.Path("none"), R, O), PIX_ERROR_FILENOTFOUND);
    O.uStructSize = 36;
    // The folder given is the temporary one itself, not a missing one, so the code returned comes
    // from the options. O is built anew before each further case, so that just one field is wrong
    // at a time.
    EXPECT_EQ(Browse(Dir.Path(""), R, O), PIX_ERROR_INV_PARAMETER);
    O = Options(0, 80);
    EXPECT_EQ(Browse(Dir.Path(""), R, O), PIX_ERROR_INV_PARAMETER);
    O = Options();
    O.BitsPerPixel = 7;
    EXPECT_EQ(Browse(Dir.Path(""), R, O), PIX_ERROR_BITPERPIXEL);
    // One recorder serves all the calls: none of them may reach the callback before the arguments
    // are refused.
    EXPECT_TRUE(R.Events.empty());
}

// A 200 x 100 red picture (or 40 x 20) in an 80 x 80 box.
TEST_F(PixBrowse, ThumbnailSizeAspectAndBackground) {
    // Expected values follow from the box: 200 x 100 scales by 80 / 200 to 80 x 40, and a forced
    // size centres it with (80 - 40) / 2 = 20 background rows above. The 40 x 20 picture keeps its
    // size and gets (80 - 20) / 2 = 30 rows above and (80 - 40) / 2 = 20 columns to the left.
    struct TCase {
        int32_t SrcW, SrcH;
        bool Maintain, Force;
        int32_t W, H;      // thumbnail size
        int32_t Top, Rows; // rows of picture (the rest is background)
        int32_t Left, Cols;
    } Cases[] = {
        {200, 100, true, true, 80, 80, 20, 40, 0, 80},
        {200, 100, true, false, 80, 40, 0, 40, 0, 80},
        {200, 100, false, true, 80, 80, 0, 80, 0, 80},
        {100, 200, true, true, 80, 80, 0, 80, 20, 40},
        {40, 20, true, true, 80, 80, 30, 20, 20, 40},  // small pictures are not enlarged
        {40, 20, true, false, 40, 20, 0, 20, 0, 40},
    };
    const uint32_t Red = 0x0000FF, Back = 0xFF0000;
    for (const auto& C : Cases) {
        // A folder for each case, so that the walk finds exactly one file.
        TPixTempDir D;
        std::filesystem::create_directories(D.Path("w"));
        WriteSolid(D.Path("w/p.png"), C.SrcW, C.SrcH, Red, FILE_PNG);
        THUMBOPTIONS O = Options();
        O.MaintainAspect = C.Maintain ? -1 : 0;
        O.ForceSize = C.Force ? -1 : 0;
        O.BackgroundColor = Back;
        TRecorder R;
        ASSERT_EQ(Browse(D.Path("w"), R, O), PIX_SUCCESS);
        ASSERT_EQ(R.Events.size(), 1u);
        const TBitmapHandleRecord& T = R.Events[0].Copy;
        SCOPED_TRACE(testing::Message() << C.SrcW << "x" << C.SrcH << " " << C.Maintain << C.Force);
        ASSERT_EQ(T.Width, C.W);
        ASSERT_EQ(T.Height, C.H);
        EXPECT_EQ(T.BitsPerPixel, 24);
        for (int32_t Y = 0; Y < T.Height; ++Y)
            for (int32_t X = 0; X < T.Width; ++X) {
                const bool In = Y >= C.Top && Y < C.Top + C.Rows && X >= C.Left && X < C.Left + C.Cols;
                // The colour must match exactly, up to the border of the picture: scaling may not
                // blend the background into its edge. PNG is lossless, so the source adds no
                // error.
                ASSERT_EQ(PixTestPixel(T, X, Y), In ? Red : Back) << X << "," << Y;
            }
    }
}

TEST_F(PixBrowse, ThumbnailsTakeTheDepthAsked) {
    std::filesystem::create_directories(Root());
    WriteSolid(Root() + "/a.png", 50, 50, 0x00FFFF, FILE_PNG);
    // 24 bits is missing here because the size test above already checks it as the default.
    for (int32_t Bits : {1, 4, 8, 16, 32}) {
        THUMBOPTIONS O = Options();
        O.BitsPerPixel = Bits;
        TRecorder R;
        ASSERT_EQ(Browse(Root(), R, O), PIX_SUCCESS);
        ASSERT_EQ(R.Events.size(), 1u);
        EXPECT_EQ(R.Events[0].Bits, Bits);
    }
}

TEST_F(PixBrowse, MultiPageFilesGiveEveryPageWhenExpanded) {
    std::filesystem::create_directories(Root());
    for (int32_t Page = 1; Page <= 3; ++Page) {
        TBitmapHandleRecord B = PixTestBitmap(30, 20, 24);
        SAVEFILEOPTION S;
        Pix_GetDefaultSaveFileOption(&S, sizeof S);
        // The three saves go to one file name with rising page numbers, and each adds a page. The
        // expanded walk below would give fewer than 3 events if a save replaced the file.
        S.PageNumber = Page;
        ASSERT_EQ(Pix_SaveBitmap(Root() + "/m.tif", &B, FILE_TIF, 24, 0, &S), PIX_SUCCESS);
        Pix_FreeBitmap(&B);
    }
    TRecorder One, All;
    EXPECT_EQ(Browse(Root(), One, Options()), PIX_SUCCESS);
    EXPECT_EQ(One.Events.size(), 1u);
    EXPECT_EQ(Browse(Root(), All, Options(), "*.*", false, false, 0, true), PIX_SUCCESS);
    EXPECT_EQ(All.Events.size(), 3u);
}

// A large JPEG decoded reduced in its DCT looks like the full decode scaled down.
TEST_F(PixBrowse, ShrinkOnLoadMatchesTheFullDecode) {
    std::filesystem::create_directories(Root());
    WriteTestJpeg(Root() + "/big.jpg");
    TRecorder Shrunk;
    ASSERT_EQ(Browse(Root(), Shrunk, Options(160, 120)), PIX_SUCCESS);
    TBitmapHandleRecord Full;
    ASSERT_EQ(Pix_LoadFile(Root() + "/big.jpg", &Full, PIX_BITMAP_RECORD_SIZE, 24, ORDER_BGR, 0, nullptr, nullptr,
                           nullptr, nullptr),
              PIX_SUCCESS);
    // 1600 x 1200 to 160 x 120 is an even 1 / 10 in both directions, so the thumbnail has no
    // background bars to disturb the comparison.
    ASSERT_EQ(Pix_SizeBitmap(&Full, 160, 120, SIZE_RESAMPLE), PIX_SUCCESS);
    // The two ways average the pixels differently, so the test allows a mean difference below 4 of
    // 255.
    EXPECT_LT(MeanDiff(Shrunk.Events.at(0).Copy, Full), 4.0);
    Pix_FreeBitmap(&Full);
}

namespace {

// Low byte first, to suit the "II" byte order in the header: 0x8769 is written as 69 87.
void Put16(std::string& S, uint32_t V) {
    S += static_cast<char>(V & 0xFF);
    S += static_cast<char>((V >> 8) & 0xFF);
}
void Put32(std::string& S, uint32_t V) {
    Put16(S, V & 0xFFFF);
    Put16(S, V >> 16);
}
// One directory entry of 12 bytes: tag, type, count and value. A single LONG fits the value field,
// so Value stands in the entry itself; for a directory or the stamp it is an offset.
void Entry(std::string& S, uint32_t Tag, uint32_t Value) {
    Put16(S, Tag);
    Put16(S, 4);  // LONG
    Put32(S, 1);
    Put32(S, Value);
}

// Jpeg with an Exif block holding Stamp as its thumbnail and the recorded picture size.
std::string WithStamp(const std::string& Jpeg, const std::string& Stamp, uint32_t RecordedW, uint32_t RecordedH,
                      uint32_t StampLength = 0) {
    // Offsets count from this "II", not from the start of the JPEG. The header takes 8 bytes. IFD0
    // has 2 + 12 + 4 = 18 bytes and ends at 26; the Exif directory has 2 + 24 + 4 = 30 and ends at
    // 56; IFD1 has 30 and ends at 86, where the stamp starts. An entry added to one of them moves
    // all the later offsets.
    std::string T = "II*";
    // Appended on its own, since a string built from a literal ends at the first zero byte.
    T += '\0';
    Put32(T, 8);
    Put16(T, 1);  // IFD0 at 8: the Exif directory, then IFD1
    Entry(T, 0x8769, 26);
    Put32(T, 56);
    Put16(T, 2);  // Exif directory at 26
    Entry(T, 0xA002, RecordedW);
    Entry(T, 0xA003, RecordedH);
    Put32(T, 0);
    Put16(T, 2);  // IFD1 at 56
    Entry(T, 0x0201, 86);
    // A StampLength other than 0 replaces the true length, so a test can record a stamp that runs
    // past its block.
    Entry(T, 0x0202, StampLength ? StampLength : static_cast<uint32_t>(Stamp.size()));
    Put32(T, 0);
    T += Stamp;
    // The segment length counts its own 2 bytes and the 6 of "Exif\0\0". It is written in 16 bits,
    // so T may have at most 65527 bytes.
    const size_t Length = T.size() + 8;
    std::string App1 = "\xFF\xE1";
    App1 += static_cast<char>(Length >> 8);
    App1 += static_cast<char>(Length & 0xFF);
    App1 += std::string("Exif\0\0", 6) + T;
    // The segment goes right after the first two bytes, the start marker of the JPEG.
    return Jpeg.substr(0, 2) + App1 + Jpeg.substr(2);
}

// Each call overwrites the same stamp.jpg, which lies beside Root and so is not walked.
std::string SolidJpeg(const TPixTempDir& D, int32_t W, int32_t H, uint32_t Color) {
    WriteSolid(D.Path("stamp.jpg"), W, H, Color, FILE_JPEG);
    return PixReadFile(D.Path("stamp.jpg"));
}

// The mean is cut to a whole number. The picture must not be empty, as the division is by its
// pixel count.
uint32_t Mean(const TBitmapHandleRecord& B, int Channel) {
    uint64_t Sum = 0;
    for (int32_t Y = 0; Y < B.Height; ++Y)
        for (int32_t X = 0; X < B.Width; ++X) Sum += (PixTestPixel(B, X, Y) >> (8 * Channel)) & 0xFF;
    return static_cast<uint32_t>(Sum / (static_cast<uint64_t>(B.Width) * B.Height));
}

}  // namespace

// A stamp of another colour shows when the engine took it: it is taken only when it is large
// enough, has the picture's proportions and was made from a picture of this size.
TEST_F(PixBrowse, ExifStampStandsInOnlyForTheSamePicture) {
    struct TCase {
        int32_t StampW, StampH, RecordedW, RecordedH, BoxW, BoxH;
        bool LoadStamp, Used;
        uint32_t StampLength;
    } Cases[] = {
        {160, 120, 1600, 1200, 160, 120, true, true, 0},
        {160, 120, 0, 0, 160, 120, true, true, 0},           // no recorded size
        {160, 120, 1600, 1200, 160, 120, false, false, 0},   // stamps not asked for
        {160, 90, 1600, 1200, 160, 120, true, false, 0},     // other proportions (bars)
        {80, 60, 1600, 1200, 160, 120, true, false, 0},      // would be enlarged
        {80, 60, 1600, 1200, 80, 60, true, true, 0},
        {160, 120, 2000, 1500, 160, 120, true, false, 0},    // the picture was edited since
        {160, 120, 1600, 1200, 160, 120, true, false, 1u << 30},  // stamp beyond the block
    };
    std::filesystem::create_directories(Root());
    WriteSolid(Root() + "/main.jpg", 1600, 1200, 0x0000FF, FILE_JPEG);
    // Read once, before the loop writes to the file, so each case puts its stamp into the plain
    // picture and not on top of the stamp before.
    const std::string Main = PixReadFile(Root() + "/main.jpg");
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.StampW << "x" << C.StampH << " recorded " << C.RecordedW);
        PixWriteFile(Root() + "/main.jpg", WithStamp(Main, SolidJpeg(Dir, C.StampW, C.StampH, 0xFF0000), C.RecordedW,
                                                     C.RecordedH, C.StampLength));
        THUMBOPTIONS O = Options(C.BoxW, C.BoxH);
        O.LoadStamp = C.LoadStamp ? -1 : 0;
        TRecorder R;
        ASSERT_EQ(Browse(Root(), R, O, "main.jpg"), PIX_SUCCESS);
        const TBitmapHandleRecord& T = R.Events.at(0).Copy;
        ASSERT_EQ(T.Width, C.BoxW);
        ASSERT_EQ(T.Height, C.BoxH);
        // Blue is near 255 with the stamp and near 0 with the picture. JPEG shifts the values a
        // little, so the halfway point decides.
        EXPECT_EQ(Mean(T, 2) > 128, C.Used);  // blue from the stamp, red from the picture
    }
}

// A true stamp (the picture made small) gives the thumbnail the full decode gives, up to scaling.
TEST_F(PixBrowse, ExifStampDoesNotChangeWhatIsShown) {
    std::filesystem::create_directories(Root());
    WriteTestJpeg(Root() + "/main.jpg");
    // The stamp: the engine's own thumbnail of the picture, saved as a small JPEG.
    TRecorder Plain;
    THUMBOPTIONS O = Options(160, 120);
    // The stamp has to come from the picture's own pixels; the file has none yet, and the option
    // is off as well.
    O.LoadStamp = 0;
    ASSERT_EQ(Browse(Root(), Plain, O), PIX_SUCCESS);
    ASSERT_EQ(Pix_SaveBitmap(Dir.Path("stamp.jpg"), &Plain.Events.at(0).Copy, FILE_JPEG, 24, 5, nullptr), PIX_SUCCESS);
    PixWriteFile(Root() + "/main.jpg",
                 WithStamp(PixReadFile(Root() + "/main.jpg"), PixReadFile(Dir.Path("stamp.jpg")), 1600, 1200));
    // The first box is the size of the stamp. The second makes the engine scale it down, and its
    // other proportions bring the aspect handling in.
    for (auto Box : {std::pair{160, 120}, std::pair{100, 100}}) {
        TRecorder WithIt, Without;
        O = Options(Box.first, Box.second);
        ASSERT_EQ(Browse(Root(), WithIt, O), PIX_SUCCESS);
        O.LoadStamp = 0;
        ASSERT_EQ(Browse(Root(), Without, O), PIX_SUCCESS);
        const TBitmapHandleRecord &A = WithIt.Events.at(0).Copy, &B = Without.Events.at(0).Copy;
        ASSERT_EQ(A.Width, B.Width);
        ASSERT_EQ(A.Height, B.Height);
        EXPECT_LT(MeanDiff(A, B), 4.0) << Box.first;
    }
}

}  // namespace PixBrowseTests
