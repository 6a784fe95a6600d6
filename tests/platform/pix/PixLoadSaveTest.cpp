/*
 * Writes small files with libtiff, giflib, libpng and the engine itself, then checks what the
 * engine reads back and what a refused or aborted save leaves on disk. The tests work in a
 * temporary directory and recognise pages by width and pixels by a value computed from their
 * position. For loads driven page by page, LoadPages sets up a TPageCollector and the engine calls
 * Collect, which fills the list and ends the load through its return code. Some tests compare the
 * live bitmap count before and after, so a list has to be destroyed before the final count is
 * read.
 */
#include "PixTestSupport.h"

#include "platform/pix/PixFile.h"
#include "platform/pix/PixStatus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

namespace {

// A 3-page TIFF written with libtiff itself: page N (0-based) is (10 + N) x 4, grey level 40 * (N + 1).
std::string MakeThreePageTiff(TPixTempDir& Dir) {
    const std::string Name = Dir.Path("three.tif");
    TIFF* T = TIFFOpen(Name.c_str(), "w");
    for (int N = 0; N < 3; ++N) {
        const uint32_t W = 10 + static_cast<uint32_t>(N);
        TIFFSetField(T, TIFFTAG_IMAGEWIDTH, W);
        TIFFSetField(T, TIFFTAG_IMAGELENGTH, 4u);
        TIFFSetField(T, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(T, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(T, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        // The middle page uses another compression than its neighbours, so a reader cannot carry
        // the first page's settings over to the next.
        TIFFSetField(T, TIFFTAG_COMPRESSION, N == 1 ? COMPRESSION_PACKBITS : COMPRESSION_LZW);
        TIFFSetField(T, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        std::vector<uint8_t> Row(W, static_cast<uint8_t>(40 * (N + 1)));
        for (uint32_t Y = 0; Y < 4; ++Y) TIFFWriteScanline(T, Row.data(), Y, 0);
        // Ends the current page; the fields set in the next round belong to a new directory.
        TIFFWriteDirectory(T);
    }
    TIFFClose(T);
    return Name;
}

// The image control's way of loading: each page is taken into a list as its first rows arrive,
// and the load is stopped with -29 once PageLimit pages are done.
struct TPageCollector {
    // Created before the load starts and destroyed by the test. It owns the pages Collect puts
    // into it.
    HBITMAPLIST List = 0;
    uint32_t PageLimit = 0;
    // Raised when a page is complete, so while a page is loading this is its 0-based index within
    // the load.
    uint32_t PagesDone = 0;
    int AbortAtPage = -1;  // return 0 (user abort) at the first rows of this page
};

// The return code steers the load: PIX_SUCCESS goes on, 0 makes it end with PIX_ERROR_USER_ABORT,
// and PIX_ERROR_LOAD_ABORT ends it once enough pages are in. The limit is tested first, so it
// takes effect at the call after the last wanted page. If the file ends with that page, no such
// call comes and the load succeeds.
int32_t Collect(FILEINFO*, TBitmapHandleRecord* Bitmap, uint8_t*, uint32_t Flags, int32_t, int32_t, void* User) {
    auto* C = static_cast<TPageCollector*>(User);
    if (C->PagesDone >= C->PageLimit) return PIX_ERROR_LOAD_ABORT;
    // Both bits must be set, not just one of them. The test for 10 below is separate, so one call
    // can both start and finish a page.
    if ((Flags & 5) == 5) {
        if (static_cast<int>(C->PagesDone) == C->AbortAtPage) return 0;
        TBitmapHandleRecord Page;
        // Only the handle record is copied, and the list then takes the page over. That is why
        // LoadPages never frees its Local.
        Pix_CopyBitmapHandle(&Page, Bitmap, PIX_BITMAP_RECORD_SIZE);
        EXPECT_EQ(Pix_InsertBitmapListItem(C->List, -1, &Page), PIX_SUCCESS);
    }
    if ((Flags & 10) == 10) ++C->PagesDone;
    return PIX_SUCCESS;
}

// Loads Count pages from Page (1-based) the way the control does; returns the load code.
int32_t LoadPages(const std::string& Name, int32_t Page, int32_t Count, TPageCollector& C) {
    FILEINFO Info;
    LOADFILEOPTION O;
    Pix_GetDefaultLoadFileOption(&O, sizeof(O));
    O.PageNumber = Page;
    EXPECT_EQ(Pix_FileInfo(Name, &Info, sizeof(Info), 1, &O), PIX_SUCCESS);
    Pix_CreateBitmapList(&C.List);
    // -1 stands for the file's total, not for the pages left after Page. From page 2 of 3 the
    // limit is 3 but only two pages arrive, so the end of the file stops the load. A count of 5
    // ends the same way.
    C.PageLimit = Count == -1 ? static_cast<uint32_t>(Info.TotalPages) : static_cast<uint32_t>(Count);
    // Returns after the list exists, so the caller can count and destroy an empty list as in the
    // other cases.
    if (Count == 0) return PIX_SUCCESS;
    TBitmapHandleRecord Local;
    // A single page is loaded with 3; more than one needs the additional bit 16, which gives 19.
    return Pix_LoadFile(Name, &Local, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGRORGRAY,
                        C.PageLimit == 1 ? 3u : 19u, Collect, &C, &O, &Info);
}

uint32_t ListCount(HBITMAPLIST L) {
    uint32_t N = 0;
    Pix_GetBitmapListCount(L, &N);
    return N;
}

int32_t PageWidth(HBITMAPLIST L, int32_t I) {
    TBitmapHandleRecord B;
    EXPECT_EQ(Pix_GetBitmapListItem(L, I, &B, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    return B.Width;
}

}  // namespace

// Each case gives a 1-based start page, a count and the widths expected in the list, including an
// empty range and a count that runs past the last page.
TEST(PixLoad, ThreePageTiffRangesAndCounts) {
    TPixTempDir Dir;
    const std::string Name = MakeThreePageTiff(Dir);
    FILEINFO Info;
    ASSERT_EQ(Pix_FileInfo(Name, &Info, sizeof(Info), 1, nullptr), PIX_SUCCESS);
    EXPECT_EQ(Info.TotalPages, 3);
    EXPECT_EQ(Info.Format, FILE_TIF);
    EXPECT_EQ(Info.Width, 10);
    EXPECT_EQ(Info.BitsPerPixel, 8);
    const struct {
        int32_t Page, Count;
        std::vector<int32_t> Widths;
    } Cases[] = {{1, -1, {10, 11, 12}}, {1, 0, {}}, {1, 1, {10}}, {2, 1, {11}}, {2, -1, {11, 12}},
                 {1, 2, {10, 11}},      {3, 1, {12}}, {2, 5, {11, 12}}};
    const size_t Live = PixLiveBitmapCount();
    for (const auto& C : Cases) {
        SCOPED_TRACE("page " + std::to_string(C.Page) + " count " + std::to_string(C.Count));
        TPageCollector Pages;
        int32_t Code = LoadPages(Name, C.Page, C.Count, Pages);
        // Both codes are right. Pages 1 to 2 can stop at the limit when page 3 begins, while pages
        // 1 to 3 reach the end of the file first.
        EXPECT_TRUE(Code == PIX_SUCCESS || Code == PIX_ERROR_LOAD_ABORT) << Code;
        ASSERT_EQ(ListCount(Pages.List), C.Widths.size());
        for (size_t I = 0; I < C.Widths.size(); ++I) {
            EXPECT_EQ(PageWidth(Pages.List, static_cast<int32_t>(I)), C.Widths[I]);
            TBitmapHandleRecord B;
            Pix_GetBitmapListItem(Pages.List, static_cast<int32_t>(I), &B, PIX_BITMAP_RECORD_SIZE);
            // Width is 10 + N and the level 40 * (N + 1), so the level follows from the width: 11
            // gives 40 * 2 = 80, seen as 0x505050. This ties each list entry to the pixels of its
            // own page.
            const uint8_t Level = static_cast<uint8_t>(40 * (C.Widths[I] - 9));
            EXPECT_EQ(PixTestPixel(B, 3, 2), Level | (Level << 8) | (Level << 16));
        }
        Pix_DestroyBitmapList(Pages.List);
    }
    // Holds only if the list freed every page and the loads left nothing of their own.
    EXPECT_EQ(PixLiveBitmapCount(), Live);
    LOADFILEOPTION O;
    Pix_GetDefaultLoadFileOption(&O, sizeof(O));
    O.PageNumber = 4;
    EXPECT_EQ(Pix_FileInfo(Name, &Info, sizeof(Info), 1, &O), PIX_ERROR_PAGE_NOT_FOUND);
}

TEST(PixLoad, UserAbortIsNotSuccess) {
    TPixTempDir Dir;
    const std::string Name = MakeThreePageTiff(Dir);
    const size_t Live = PixLiveBitmapCount();
    TPageCollector Pages;
    // 0-based, so the load is refused at the second of the three pages.
    Pages.AbortAtPage = 1;
    EXPECT_EQ(LoadPages(Name, 1, -1, Pages), PIX_ERROR_USER_ABORT);
    EXPECT_EQ(ListCount(Pages.List), 1u);  // the first page stays the caller's; the refused one was freed
    EXPECT_EQ(PixLiveBitmapCount(), Live + 1);
    Pix_DestroyBitmapList(Pages.List);
}

TEST(PixLoad, BitmapListAndFeedLoad) {
    TPixTempDir Dir;
    const std::string Name = MakeThreePageTiff(Dir);
    HBITMAPLIST L = 0;
    ASSERT_EQ(Pix_LoadBitmapList(Name, &L, 0, ORDER_BGR, -1, nullptr), PIX_SUCCESS);
    EXPECT_EQ(ListCount(L), 3u);
    Pix_DestroyBitmapList(L);

    const std::string Data = PixReadFile(Name);
    // The second round ends 40 bytes early. Every piece is still accepted, and the damage shows
    // only in the code from Pix_StopFeedLoad.
    for (size_t Cut : {Data.size(), Data.size() - 40}) {
        TPageCollector Pages;
        Pix_CreateBitmapList(&Pages.List);
        // More than the file holds, so Collect never stops the load and the result comes from the
        // data alone.
        Pages.PageLimit = 100;
        TBitmapHandleRecord Local;
        Pix_HANDLE Feed = 0;
        ASSERT_EQ(Pix_StartFeedLoad(&Local, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, 19, Collect, &Pages, &Feed, nullptr,
                                    nullptr), PIX_SUCCESS);
        // Pieces of 7 bytes split headers and values at arbitrary places; the last piece is
        // whatever remains before Cut.
        for (size_t At = 0; At < Cut; At += 7)
            ASSERT_EQ(Pix_FeedLoad(Feed, reinterpret_cast<const uint8_t*>(Data.data()) + At,
                                   static_cast<uint32_t>(std::min<size_t>(7, Cut - At))), PIX_SUCCESS);
        int32_t Code = Pix_StopFeedLoad(Feed);
        if (Cut == Data.size()) {
            EXPECT_EQ(Code, PIX_SUCCESS);
            EXPECT_EQ(ListCount(Pages.List), 3u);
        } else {
            EXPECT_LT(Code, 0);
        }
        // Stopping ends the handle's life, so further data for it is refused.
        EXPECT_EQ(Pix_FeedLoad(Feed, reinterpret_cast<const uint8_t*>(Data.data()), 1), PIX_ERROR_INV_PARAMETER);
        Pix_DestroyBitmapList(Pages.List);
    }
}

TEST(PixLoad, GifFramesTransparencyLoopAndInterlace) {
    TPixTempDir Dir;
    // Two frames saved by the engine with a loop count, delays and a transparent entry.
    HBITMAPLIST L = 0;
    ASSERT_EQ(Pix_CreateBitmapList(&L), PIX_SUCCESS);
    for (int I = 0; I < 2; ++I) {
        // The frames differ in width (6 and 7) and in offset (0 and 2), so reading back the second
        // one shows that each frame keeps its own values.
        TBitmapHandleRecord B = PixTestBitmap(6 + I, 5, 8);
        B.Left = I * 2;
        B.Delay = 120;
        B.Disposal = 2;
        B.Flags |= PIX_BITMAP_TRANSPARENCY;
        B.Transparent = 0x01000003;
        Pix_InsertBitmapListItem(L, -1, &B);
    }
    SAVEFILEOPTION O;
    Pix_GetDefaultSaveFileOption(&O, sizeof(O));
    // The flag is checked on reading as well as the count, since a loop count of 0 is a value of
    // its own: in a GIF it means repeat without end.
    O.Flags |= ESO_GLOBALLOOP;
    O.LoopCount = 0;
    // Larger than either frame needs: the second ends at column 9 and both are 5 rows high. The
    // size read back must therefore come from the file's screen size, not from the frames.
    O.GlobalWidth = 20;
    O.GlobalHeight = 9;
    const std::string Name = Dir.Path("anim.gif");
    ASSERT_EQ(Pix_SaveBitmapList(Name, L, FILE_GIF, 8, 0, &O), PIX_SUCCESS);
    Pix_DestroyBitmapList(L);
    FILEINFO Info;
    ASSERT_EQ(Pix_FileInfo(Name, &Info, sizeof(Info), 1, nullptr), PIX_SUCCESS);
    EXPECT_EQ(Info.TotalPages, 2);
    EXPECT_EQ(Info.GlobalWidth, 20);
    EXPECT_EQ(Info.GlobalHeight, 9);
    EXPECT_TRUE(Info.Flags & FILEINFO_GLOBALLOOP);
    EXPECT_EQ(Info.LoopCount, 0);
    ASSERT_EQ(Pix_LoadBitmapList(Name, &L, 0, ORDER_BGR, -1, nullptr), PIX_SUCCESS);
    ASSERT_EQ(ListCount(L), 2u);
    TBitmapHandleRecord F;
    Pix_GetBitmapListItem(L, 1, &F, PIX_BITMAP_RECORD_SIZE);
    EXPECT_EQ(F.Width, 7);
    EXPECT_EQ(F.Left, 2);
    EXPECT_EQ(F.Delay, 120);
    EXPECT_EQ(F.Disposal, 2);
    EXPECT_TRUE(F.Flags & PIX_BITMAP_TRANSPARENCY);
    EXPECT_EQ(F.Transparent, 0x01000003u);
    Pix_DestroyBitmapList(L);

    // An interlaced frame written with giflib: rows go out in the four passes.
    const std::string Inter = Dir.Path("inter.gif");
    int Err = 0;
    GifFileType* G = EGifOpenFileName(Inter.c_str(), false, &Err);
    ASSERT_TRUE(G);
    GifColorType Colors[256];
    for (int I = 0; I < 256; ++I) Colors[I] = {static_cast<GifByteType>(I), static_cast<GifByteType>(255 - I), 7};
    ColorMapObject* Map = GifMakeMapObject(256, Colors);
    EGifPutScreenDesc(G, 3, 11, 8, 0, Map);
    EGifPutImageDesc(G, 0, 0, 3, 11, true, nullptr);
    // giflib writes lines in the order they are given, so the interlace order is made here. For 11
    // rows the passes are 0, 8; then 4; then 2, 6, 10; then 1, 3, 5, 7, 9.
    const int Offsets[4] = {0, 4, 2, 1}, Steps[4] = {8, 8, 4, 2};
    for (int Pass = 0; Pass < 4; ++Pass)
        for (int Y = Offsets[Pass]; Y < 11; Y += Steps[Pass]) {
            // Each row carries its own number; the largest value, 10 * 10 + 1 = 101, still fits a
            // byte.
            GifPixelType Row[3] = {static_cast<GifPixelType>(Y * 10), static_cast<GifPixelType>(Y * 10 + 1), 0};
            EGifPutLine(G, Row, 3);
        }
    EGifCloseFile(G, &Err);
    // EGifPutScreenDesc made its own copy of the map, so this one is still ours to free.
    GifFreeMapObject(Map);
    TBitmapHandleRecord B;
    ASSERT_EQ(Pix_LoadFile(Inter, &B, PIX_BITMAP_RECORD_SIZE, 0, 1, 3, nullptr, nullptr, nullptr, nullptr), PIX_SUCCESS);
    // A row left in file order would fail here: the second line written is row 8 and holds 81,
    // where row 1 must hold 11.
    for (int Y = 0; Y < 11; ++Y) EXPECT_EQ(PixBitmapRow(B, Y)[1], Y * 10 + 1) << Y;
    Pix_FreeBitmap(&B);
}

TEST(PixLoad, PngDepthsAlphaAndInterlace) {
    TPixTempDir Dir;
    const struct {
        int ColorType, Depth, Interlace;
        // Depth expected after loading: grey becomes 8 bits whatever its depth in the file, 16-bit
        // colour is reduced to 24, and an alpha channel gives 32 even for grey.
        int32_t Bits;
    } Cases[] = {{PNG_COLOR_TYPE_GRAY, 16, PNG_INTERLACE_ADAM7, 8}, {PNG_COLOR_TYPE_GRAY, 2, PNG_INTERLACE_NONE, 8},
                 {PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_ADAM7, 32}, {PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE, 24},
                 {PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7, 32}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.ColorType) + "/" + std::to_string(C.Depth));
        const std::string Name = Dir.Path("d.png");
        FILE* F = fopen(Name.c_str(), "wb");
        png_structp P = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop I = png_create_info_struct(P);
        png_init_io(P, F);
        const int W = 9, H = 7;
        png_set_IHDR(P, I, W, H, C.Depth, C.ColorType, C.Interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(P, I);
        const int Channels = C.ColorType == PNG_COLOR_TYPE_GRAY ? 1 : C.ColorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                             : C.ColorType == PNG_COLOR_TYPE_RGB ? 3 : 4;
        // Sized for two bytes per sample, the deepest case; shallower ones use only the front of
        // each row.
        std::vector<std::vector<uint8_t>> Rows(H, std::vector<uint8_t>(W * Channels * 2, 0));
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X) {
                const int Level = C.Depth == 2 ? (X + Y) % 4 : (X * 20 + Y) & 0xFF;
                // PNG packs four 2-bit pixels into a byte, leftmost in the highest bits. Pixel 5
                // goes into byte 1, shifted by 6 - 2 * 1 = 4.
                if (C.Depth == 2) Rows[Y][X / 4] |= static_cast<uint8_t>(Level << (6 - 2 * (X % 4)));
                else
                    for (int K = 0; K < Channels; ++K) {
                        // 16-bit PNG samples have their high byte first. Only that byte is set and
                        // the low one stays 0, so the reduction to 8 bits must give Level itself.
                        const size_t At = static_cast<size_t>((X * Channels + K) * (C.Depth / 8));
                        Rows[Y][At] = static_cast<uint8_t>(K == Channels - 1 && (Channels == 2 || Channels == 4) ? 200 : Level);
                    }
            }
        std::vector<png_bytep> Ptrs;
        for (auto& R : Rows) Ptrs.push_back(R.data());
        // Takes whole rows and makes the Adam7 passes itself, so the interlaced cases need no
        // separate loop.
        png_write_image(P, Ptrs.data());
        png_write_end(P, nullptr);
        png_destroy_write_struct(&P, &I);
        fclose(F);
        TBitmapHandleRecord B;
        ASSERT_EQ(Pix_LoadFile(Name, &B, PIX_BITMAP_RECORD_SIZE, 0, 1, 3, nullptr, nullptr, nullptr, nullptr), PIX_SUCCESS);
        EXPECT_EQ(B.BitsPerPixel, C.Bits);
        const int X = 5, Y = 3;
        // 2-bit levels 0 to 3 spread over 0 to 255 in steps of 85. The other depths keep their
        // value, here 5 * 20 + 3 = 103.
        const int Level = C.Depth == 2 ? ((X + Y) % 4) * 85 : (X * 20 + Y) & 0xFF;
        // One byte is enough, because the colour channels of a pixel were all written with the
        // same level.
        EXPECT_EQ(PixTestPixel(B, X, Y) & 0xFF, static_cast<uint32_t>(Level));
        if (C.Bits == 32) {
            EXPECT_EQ(PixBitmapRow(B, Y)[X * 4 + 3], 200);
        }
        Pix_FreeBitmap(&B);
    }
}

namespace {
// Returning 0 stops the save, 1 lets it go on. User points to the percentage from which to stop,
// so 0 stops at the first report.
int32_t AbortWhenAsked(int32_t Percent, void* User) { return Percent >= *static_cast<int*>(User) ? 0 : 1; }
}  // namespace

TEST(PixSave, PageModesAndAbortedSaves) {
    TPixTempDir Dir;
    for (int32_t Format : {FILE_TIF, FILE_GIF}) {
        SCOPED_TRACE(Format);
        const std::string Name = Dir.Path(Format == FILE_TIF ? "pages.tif" : "pages.gif");
        // What Page means depends on Flags: without a mode flag 1 starts the file anew and 2
        // appends, otherwise it names the page to insert before or to replace. Each call uses a
        // new width, so the list of widths shows which page went where.
        auto SavePage = [&](int32_t Width, uint32_t Flags, int32_t Page) {
            TBitmapHandleRecord B = PixTestBitmap(Width, 3, 8);
            SAVEFILEOPTION O;
            Pix_GetDefaultSaveFileOption(&O, sizeof(O));
            O.Flags |= Flags;
            O.PageNumber = Page;
            int32_t Code = Pix_SaveBitmap(Name, &B, Format, 0, 0, &O);
            Pix_FreeBitmap(&B);
            return Code;
        };
        // Reads the whole file again, so the page order is checked from disk and not from anything
        // the save kept.
        auto Widths = [&] {
            HBITMAPLIST L = 0;
            std::vector<int32_t> W;
            EXPECT_EQ(Pix_LoadBitmapList(Name, &L, 0, ORDER_BGR, -1, nullptr), PIX_SUCCESS);
            for (uint32_t I = 0; I < ListCount(L); ++I) W.push_back(PageWidth(L, static_cast<int32_t>(I)));
            Pix_DestroyBitmapList(L);
            return W;
        };
        ASSERT_EQ(SavePage(4, 0, 1), PIX_SUCCESS);                    // replace the file
        EXPECT_EQ(Widths(), (std::vector<int32_t>{4}));
        ASSERT_EQ(SavePage(5, 0, 2), PIX_SUCCESS);                    // append
        EXPECT_EQ(Widths(), (std::vector<int32_t>{4, 5}));
        ASSERT_EQ(SavePage(6, ESO_INSERTPAGE, 0), PIX_SUCCESS);       // insert before the first
        EXPECT_EQ(Widths(), (std::vector<int32_t>{6, 4, 5}));
        ASSERT_EQ(SavePage(7, ESO_INSERTPAGE, 3), PIX_SUCCESS);       // insert before page 3
        EXPECT_EQ(Widths(), (std::vector<int32_t>{6, 4, 7, 5}));
        ASSERT_EQ(SavePage(8, ESO_REPLACEPAGE, 2), PIX_SUCCESS);      // replace page 2
        EXPECT_EQ(Widths(), (std::vector<int32_t>{6, 8, 7, 5}));
        const std::string Before = PixReadFile(Name);
        // The file has four pages at this point, so page 9 does not exist, and the refusal must
        // not change a byte.
        EXPECT_EQ(SavePage(9, ESO_REPLACEPAGE, 9), PIX_ERROR_PAGE_NOT_FOUND);
        EXPECT_EQ(PixReadFile(Name), Before);
        // An abort from the status callback in any page mode leaves the file as it was.
        for (uint32_t Flags : {0u, ESO_INSERTPAGE, ESO_REPLACEPAGE}) {
            int At = 0;
            STATUSCALLBACK Old = nullptr;
            void* OldUser = nullptr;
            // The callback stays set beyond this save. The old one is kept and put back below, or
            // the later saves would be aborted too.
            Pix_SetStatusCallBack(AbortWhenAsked, &At, &Old, &OldUser);
            // With no flag the page is 2, to abort an append; the two flagged modes work on page
            // 1.
            EXPECT_EQ(SavePage(10, Flags, Flags ? 1 : 2), PIX_ERROR_USER_ABORT);
            Pix_SetStatusCallBack(Old, OldUser, nullptr, nullptr);
            EXPECT_EQ(PixReadFile(Name), Before);
        }
    }
    // A single-page format refuses the page modes and keeps the file.
    const std::string Jpeg = Dir.Path("one.jpg");
    TBitmapHandleRecord B = PixTestBitmap(8, 8, 24);
    ASSERT_EQ(Pix_SaveBitmap(Jpeg, &B, FILE_JPEG, 24, 10, nullptr), PIX_SUCCESS);
    const std::string Before = PixReadFile(Jpeg);
    SAVEFILEOPTION O;
    Pix_GetDefaultSaveFileOption(&O, sizeof(O));
    O.PageNumber = 2;
    EXPECT_EQ(Pix_SaveBitmap(Jpeg, &B, FILE_JPEG, 24, 10, &O), PIX_ERROR_FEATURE_NOT_SUPPORTED);
    EXPECT_EQ(PixReadFile(Jpeg), Before);
    // No temporary file is left behind by any of this.
    size_t Files = 0;
    for (const auto& E : std::filesystem::directory_iterator(std::filesystem::path(Jpeg).parent_path())) {
        ++Files;
        EXPECT_NE(E.path().filename().string()[0], '.') << E.path();
    }
    // pages.tif, pages.gif and one.jpg. The count also catches a left-over whose name does not
    // begin with a dot.
    EXPECT_EQ(Files, 3u);
    Pix_FreeBitmap(&B);
}

namespace {
struct TRowSource {
    // Rows that may still be handed out before GiveRows refuses.
    int RowsLeft;
};
// Fills Buffer with Rows rows starting at Row, each BytesPerLine after the one before.
int32_t GiveRows(TBitmapHandleRecord* Bitmap, uint8_t* Buffer, int32_t Row, int32_t Rows, void* User) {
    auto* S = static_cast<TRowSource*>(User);
    for (int32_t I = 0; I < Rows; ++I) {
        // The budget is tested for each row, so the refusal can fall in the middle of a request.
        // With 4 left, rows 0 to 3 are given and row 4 returns 0.
        if (S->RowsLeft-- <= 0) return 0;
        Pix_GetBitmapRow(Bitmap, Buffer + I * Bitmap->BytesPerLine, Row + I, static_cast<uint32_t>(Bitmap->BytesPerLine));
    }
    return PIX_SUCCESS;
}
}  // namespace

TEST(PixSave, RowCallbackSaveAndItsAbort) {
    TPixTempDir Dir;
    const std::string Name = Dir.Path("rows.png");
    TBitmapHandleRecord B = PixTestBitmap(12, 9, 24);
    TRowSource All{100};
    ASSERT_EQ(Pix_SaveFile(Name, &B, FILE_PNG, 0, 0, 2, GiveRows, &All, nullptr), PIX_SUCCESS);
    TBitmapHandleRecord Got;
    ASSERT_EQ(Pix_LoadFile(Name, &Got, PIX_BITMAP_RECORD_SIZE, 0, 1, 3, nullptr, nullptr, nullptr, nullptr), PIX_SUCCESS);
    // The last pixel of the last row, so the rows must have arrived to the very end.
    EXPECT_EQ(PixTestPixel(Got, 11, 8), PixTestColor(11, 8));
    Pix_FreeBitmap(&Got);
    const std::string Before = PixReadFile(Name);
    TRowSource Some{4};
    // The earlier picture is already under this name, and the aborted save must leave it whole.
    EXPECT_EQ(Pix_SaveFile(Name, &B, FILE_PNG, 0, 0, 2, GiveRows, &Some, nullptr), PIX_ERROR_USER_ABORT);
    EXPECT_EQ(PixReadFile(Name), Before);
    Pix_FreeBitmap(&B);
}

TEST(PixSave, RotatedPagesAreWrittenAsSeen) {
    TPixTempDir Dir;
    TBitmapHandleRecord B = PixTestBitmap(5, 3, 24);
    // Changes only how the pixels are to be viewed, not the pixels: stored as 5 x 3, the picture
    // is seen as 3 x 5.
    B.ViewPerspective = RIGHT_TOP;
    for (int32_t Format : {FILE_PNG, FILE_BMP, FILE_TIF}) {
        // The name has no extension, so the load has to recognise the format from the content.
        const std::string Name = Dir.Path("turned" + std::to_string(Format));
        ASSERT_EQ(Pix_SaveBitmap(Name, &B, Format, 0, 0, nullptr), PIX_SUCCESS);
        TBitmapHandleRecord Got;
        ASSERT_EQ(Pix_LoadFile(Name, &Got, PIX_BITMAP_RECORD_SIZE, 0, 1, 3, nullptr, nullptr, nullptr, nullptr), PIX_SUCCESS);
        ASSERT_EQ(PixBitmapViewWidth(Got), 3);
        ASSERT_EQ(PixBitmapViewHeight(Got), 5);
        // Both sides are read in view coordinates, so the test holds whether a format stores
        // turned pixels or keeps the orientation beside them.
        for (int32_t Y = 0; Y < 5; ++Y)
            for (int32_t X = 0; X < 3; ++X) EXPECT_EQ(PixTestViewPixel(Got, X, Y), PixTestViewPixel(B, X, Y)) << Format;
        Pix_FreeBitmap(&Got);
    }
    Pix_FreeBitmap(&B);
}

TEST(PixLoad, InformationHandedOutWithALoad) {
    TPixTempDir Dir;
    HBITMAPLIST L = 0;
    ASSERT_EQ(Pix_CreateBitmapList(&L), PIX_SUCCESS);
    for (int I = 0; I < 3; ++I) {
        TBitmapHandleRecord B = PixTestBitmap(4, 4, 8);
        Pix_InsertBitmapListItem(L, -1, &B);
    }
    const std::string Name = Dir.Path("three.gif");
    ASSERT_EQ(Pix_SaveBitmapList(Name, L, FILE_GIF, 8, 0, nullptr), PIX_SUCCESS);
    Pix_DestroyBitmapList(L);
    FILEINFO Info;
    // Pix_LoadFile has no argument for the size of Info, so the record carries it in and it must
    // be set before the call.
    Info.uStructSize = sizeof(Info);
    TBitmapHandleRecord B;
    ASSERT_EQ(Pix_LoadFile(Name, &B, PIX_BITMAP_RECORD_SIZE, 24, ORDER_BGR, 3, nullptr, nullptr, nullptr, &Info), PIX_SUCCESS);
    EXPECT_EQ(Info.TotalPages, 3);
    EXPECT_EQ(Info.Format, FILE_GIF);
    // The size of the one page as loaded, not as stored: 4 pixels of 3 bytes make a 12-byte row,
    // times 4 rows is 48. TotalPages still counts all three.
    EXPECT_EQ(Info.SizeMem, 4 * 3 * 4);
    EXPECT_EQ(B.BitsPerPixel, 24);
    Pix_FreeBitmap(&B);
    int32_t Pcd[6];
    EXPECT_EQ(Pix_GetPCDResolution(Name, Pcd), PIX_ERROR_FILE_FORMAT);
    // Pcd was not initialised, so the 0 comes from the call, which clears the entry even when it
    // refuses the file.
    EXPECT_EQ(Pcd[0], 0);
}
