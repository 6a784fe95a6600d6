/*
 * Checks loading, saving and feeding of image files through TPixImage, with one page or several.
 * The tests write small files into a temporary folder, run a command on a control and identify the
 * resulting pages by the colour of their first pixel, which differs from page to page. PageColors
 * reads the pages from a control's list, and FilePageColors does so for a file by loading it into
 * a second control. Further tests abort or cut short an operation and check which pages, files and
 * error codes remain.
 */
#include "ImagingTestSupport.h"

#include "platform/pix/PixFile.h"
#include "platform/pix/PixStatus.h"

#include <gtest/gtest.h>

namespace {

// The pages the control holds, by their first pixel's page colour.
std::vector<uint32_t> PageColors(TPixImage& I) {
    std::vector<uint32_t> Out;
    // A control without a page list counts as having no pages.
    if (!I.PageList()) return Out;
    uint32_t Count = 0;
    Pix_GetBitmapListCount(I.PageList(), &Count);
    for (uint32_t K = 0; K < Count; ++K) {
        TBitmapHandleRecord B;
        // The record still belongs to the list and so isn't freed here; the list can be read again
        // afterwards.
        Pix_GetBitmapListItem(I.PageList(), static_cast<int32_t>(K), &B, PIX_BITMAP_RECORD_SIZE);
        Out.push_back(PixelOf(B, 0, 0));
    }
    return Out;
}

std::vector<uint32_t> FilePageColors(const std::string& FileName) {
    TPixImage I(nullptr);
    // From page 1 with a count of -1, so every page of the file is loaded.
    EXPECT_EQ(I.Load(FileName, 0, 1, -1), PIX_SUCCESS);
    return PageColors(I);
}

}  // namespace

TEST(PixMainFile, LoadThreePageTiffWithRangesAndCounts) {
    TTempFolder T;
    const std::string File = T.Path("three.tif");
    WriteTestTiff(File, 3, 4, 3);
    const uint32_t P0 = TestColor(0, 0, 0), P1 = TestColor(1, 0, 0), P2 = TestColor(2, 0, 0);
    // Page counts from 1, and a count of -1 takes everything from there on. A count beyond the end
    // takes what is left: page 2 with 5 gives two pages. A count of 0 succeeds and leaves the
    // control empty.
    const struct { int32_t Page, Count; std::vector<uint32_t> Pages; } Cases[] = {
        {1, -1, {P0, P1, P2}}, {1, 1, {P0}}, {1, 2, {P0, P1}}, {2, -1, {P1, P2}},
        {3, 1, {P2}},          {2, 5, {P1, P2}}, {1, 0, {}},
    };
    for (const auto& C : Cases) {
        TPixImage I(nullptr);
        int Changes = 0;
        I.OnChange = [&](TObject*) { ++Changes; };
        EXPECT_EQ(I.Load(File, 0, C.Page, C.Count), PIX_SUCCESS) << C.Page << "/" << C.Count;
        EXPECT_EQ(PageColors(I), C.Pages) << C.Page << "/" << C.Count;
        EXPECT_EQ(I.ImageAllocated(), !C.Pages.empty());
        if (!C.Pages.empty()) {
            // The index refers to the loaded list and starts at 0, even when loading began at page
            // 2 or 3 of the file.
            EXPECT_EQ(I.PageIndex(), 0);
            ASSERT_NE(I.Bitmap(), nullptr);
            EXPECT_EQ(PixelOf(*I.Bitmap(), 0, 0), C.Pages[0]);
            EXPECT_EQ(I.BitmapListCount(), static_cast<int32_t>(C.Pages.size()));
            EXPECT_EQ(I.FileName(), File);
            // The file information describes the whole file, however few pages were loaded.
            EXPECT_EQ(I.FileInfoTotalPages(), 3);
            EXPECT_EQ(I.FileInfoWidth(), 4);
            EXPECT_EQ(I.BitmapWidth(), 4);
            EXPECT_EQ(I.BitmapHeight(), 3);
        }
        // Also holds for the load of no pages: the control changed, as it was emptied.
        EXPECT_GT(Changes, 0);
    }
    // A depth asked for converts every page.
    {
        TPixImage I(nullptr);
        ASSERT_EQ(I.Load(File, 8, 1, -1), PIX_SUCCESS);
        EXPECT_EQ(I.BitmapListCount(), 3);
        EXPECT_EQ(I.Bitmap()->BitsPerPixel, 8);
    }
    // A missing file leaves the control empty and reports its code without raising.
    TPixImage I(nullptr);
    EXPECT_NE(I.Load(T.Path("missing.tif"), 0, 1, -1), PIX_SUCCESS);
    EXPECT_FALSE(I.ImageAllocated());
    EXPECT_EQ(I.PageList(), 0u);
}

TEST(PixMainFile, UserAbortOfALoadIsNoSuccess) {
    TTempFolder T;
    const std::string File = T.Path("three.tif");
    WriteTestTiff(File, 3, 40, 30);
    TPixImage I(nullptr);
    I.SetEnableProgressEvent(true);
    int Calls = 0;
    I.OnStatus = [&](TObject*, int) {
        // Switching the progress event off inside OnStatus is how a running command is cancelled.
        if (++Calls == 2) I.SetEnableProgressEvent(false);  // the user cancels while page 1 arrives
    };
    const int32_t Code = I.Load(File, 0, 1, -1);
    EXPECT_NE(Code, PIX_SUCCESS);
    EXPECT_EQ(Code, I.LastError());
    // Pages that had already arrived are dropped as well; an aborted load leaves neither a page
    // nor a list.
    EXPECT_FALSE(I.ImageAllocated());
    EXPECT_EQ(I.PageList(), 0u);
    EXPECT_TRUE(TPixImage::OperationAborted());
}

TEST(PixMainFile, AnimatedFileRule) {
    const struct { int32_t Format, Pages; bool Animated; } Cases[] = {
        {FILE_GIF, 2, true}, {FILE_GIF, 1, false}, {FILE_GIF, 0, true}, {59, 1, true},   {FILE_FLI, 1, true},
        {FILE_ANI, 1, true}, {FILE_FLC, 3, true},  {FILE_TIF, 3, false}, {FILE_JPEG, 1, false}, {FILE_PNG, 2, false},
    };
    // For a GIF the page count decides: 1 is not animated, while 0 and 2 are. The other animated
    // formats in the table qualify with a single page, and TIFF and PNG don't even with several.
    for (const auto& C : Cases)
        EXPECT_EQ(TPixImage::IsAnimatedFormat(C.Format, C.Pages), C.Animated) << C.Format << "/" << C.Pages;

    // Through the file information: a one-page GIF is not animated, a two-page one is.
    TTempFolder T;
    TPixImage I(nullptr);
    TBitmapHandleRecord B = TestPage(4, 4);
    I.SetBitmap(&B);
    Pix_FreeBitmap(&B);
    ASSERT_EQ(I.Save(T.Path("one.gif"), FILE_GIF, 8, 0, 0), PIX_SUCCESS);
    ASSERT_EQ(I.GetFileInfo(T.Path("one.gif"), 1), PIX_SUCCESS);
    EXPECT_FALSE(I.IsAnimatedFile());
    // Loading the file gives the control a page list, to which the second page can then be added.
    ASSERT_EQ(I.Load(T.Path("one.gif"), 0, 1, -1), PIX_SUCCESS);
    B = TestPage(4, 4, 1);
    // Position -1 appends. As the list now owns the bitmap, there is no Pix_FreeBitmap for it
    // here.
    Pix_InsertBitmapListItem(I.PageList(), -1, &B);  // the list takes the page
    ASSERT_EQ(I.Save(T.Path("two.gif"), FILE_GIF, 8, 0, 0), PIX_SUCCESS);
    ASSERT_EQ(I.GetFileInfo(T.Path("two.gif"), 1), PIX_SUCCESS);
    EXPECT_TRUE(I.IsAnimatedFile());
    EXPECT_EQ(I.FileInfoTotalPages(), 2);
    // Loading it with AutoAnimate off gives an ordinary two-page control.
    ASSERT_EQ(I.Load(T.Path("two.gif"), 0, 1, -1), PIX_SUCCESS);
    EXPECT_EQ(I.BitmapListCount(), 2);
    EXPECT_TRUE(I.IsAnimatedFile());
}

TEST(PixMainFile, SaveInEachPageMode) {
    TTempFolder T;
    const std::string File = T.Path("pages.tif");
    WriteTestTiff(File, 2, 4, 3);
    const uint32_t P0 = TestColor(0, 0, 0), P1 = TestColor(1, 0, 0), P5 = TestColor(5, 0, 0);
    TPixImage I(nullptr);
    // Page 5 doesn't occur in the file, so its place among the colours shows where the save put
    // it.
    TBitmapHandleRecord B = TestPage(4, 3, 5);
    I.SetBitmap(&B);
    Pix_FreeBitmap(&B);
    const struct { int32_t Mode; std::vector<uint32_t> Pages; } Cases[] = {
        {1, {P0, P1, P5}},   // append
        {-1, {P0, P1, P5}},  // append
        {2, {P5, P0, P1}},   // insert before the first page
        {3, {P5, P1}},       // replace the first page
        {0, {P5}},           // overwrite
    };
    for (const auto& C : Cases) {
        // Written anew for each mode, because the previous save changed the file.
        WriteTestTiff(File, 2, 4, 3);
        ASSERT_EQ(I.Save(File, FILE_TIF, 24, 0, C.Mode), PIX_SUCCESS) << C.Mode;
        EXPECT_EQ(FilePageColors(File), C.Pages) << C.Mode;
    }
}

TEST(PixMainFile, AbortedSaveLeavesTheOriginalIntact) {
    TTempFolder T;
    for (const int32_t Mode : {0, 1, 2, 3}) {
        const std::string File = T.Path("keep.tif");
        WriteTestTiff(File, 2, 8, 8);
        // The whole file is compared byte for byte, as an unchanged page list could still hide a
        // rewritten file.
        const std::string Before = ReadBytes(File);
        TPixImage I(nullptr);
        I.SetName("Image1");
        TBitmapHandleRecord B = TestPage(64, 64, 3);
        I.SetBitmap(&B);
        Pix_FreeBitmap(&B);
        // With method errors off the abort is returned as a code and can be checked without an
        // exception.
        I.SetEnableMethodErrors(false);
        // The user switches progress off in OnStatus: the running save stops.
        I.SetEnableProgressEvent(true);
        // The first status report already cancels the save, before it can finish in any of the
        // modes.
        I.OnStatus = [&](TObject*, int) { I.SetEnableProgressEvent(false); };
        const int32_t Code = I.Save(File, FILE_TIF, 24, 0, Mode);
        EXPECT_NE(Code, PIX_SUCCESS) << Mode;
        EXPECT_EQ(I.LastError(), Code);
        EXPECT_EQ(ReadBytes(File), Before) << Mode;
        EXPECT_TRUE(I.ImageAllocated());
        // The control that was working must be deregistered after an abort too.
        EXPECT_EQ(TPixImage::CurrentImageControl(), nullptr);
        // Nothing but the target is left in the folder.
        int Files = 0;
        // The folder holds one entry per file, so a leftover working copy would make the count 2.
        for (const auto& E : std::filesystem::directory_iterator(std::filesystem::path(File).parent_path())) {
            (void)E;
            ++Files;
        }
        EXPECT_EQ(Files, 1) << Mode;
    }
}

// Saving with layers writes the first page and the others after it, in order, and leaves the
// control's page list as it was; a format of one image refuses the layers and keeps the list too.
TEST(PixMainFile, SaveWithLayersWritesEveryPageAndKeepsTheList) {
    TTempFolder T;
    const std::string File = T.Path("layers.tif");
    WriteTestTiff(File, 3, 4, 3);
    TPixImage I(nullptr);
    ASSERT_EQ(I.Load(File, 0, 1, -1), PIX_SUCCESS);
    const std::vector<uint32_t> Pages = {TestColor(0, 0, 0), TestColor(1, 0, 0), TestColor(2, 0, 0)};
    ASSERT_EQ(PageColors(I), Pages);
    const std::string Out = T.Path("out.tif");
    EXPECT_EQ(I.SaveWithLayers(Out, FILE_TIF, 24, 0, nullptr), PIX_SUCCESS);
    EXPECT_EQ(FilePageColors(Out), Pages);
    EXPECT_EQ(PageColors(I), Pages);
    // BMP holds a single image, so the layers are refused with a code; the three pages must still
    // be in the list afterwards.
    EXPECT_EQ(I.SaveWithLayers(T.Path("out.bmp"), FILE_BMP, 24, 0, nullptr), PIX_ERROR_FEATURE_NOT_SUPPORTED);
    EXPECT_EQ(PageColors(I), Pages);
    EXPECT_EQ(PixelOf(*I.Bitmap(), 1, 1), TestColor(0, 1, 1));
}

TEST(PixMainFile, SaveWithoutAPictureRaises) {
    TPixImage I(nullptr);
    I.SetName("Image1");
    // Switching method errors off has no effect on this check: a save without a picture raises all
    // the same.
    I.SetEnableMethodErrors(false);
    try {
        I.Save("/tmp/none.bmp", FILE_BMP, 24, 0, 0);
        FAIL() << "no exception";
    } catch (const EPixImageError& E) {
        EXPECT_EQ(E.Message(), "Image1 \nSave: Image not allocated.");
    }
    EXPECT_EQ(I.LastError(), -2);
}

TEST(PixMainFile, FeedLoadKeepsThePagesThatArrived) {
    TTempFolder T;
    const std::string File = T.Path("feed.tif");
    WriteTestTiff(File, 2, 4, 3);
    const std::string Data = ReadBytes(File);
    TPixImage I(nullptr);
    I.SetName("Image1");
    // Feeding needs a started feed. Without StartFeedLoad the call raises and doesn't return a
    // code.
    EXPECT_THROW(I.FeedLoad(Data.data(), 4), EInvalidOperation);
    ASSERT_EQ(I.StartFeedLoad(0, 1, -1), PIX_SUCCESS);
    // The file is split in the middle, so the decoder has to carry its state over from one call to
    // the next.
    ASSERT_EQ(I.FeedLoad(Data.data(), static_cast<int32_t>(Data.size() / 2)), PIX_SUCCESS);
    ASSERT_EQ(I.FeedLoad(Data.data() + Data.size() / 2, static_cast<int32_t>(Data.size() - Data.size() / 2)), PIX_SUCCESS);
    ASSERT_EQ(I.StopFeedLoad(), PIX_SUCCESS);
    EXPECT_EQ(PageColors(I), (std::vector<uint32_t>{TestColor(0, 0, 0), TestColor(1, 0, 0)}));
    EXPECT_TRUE(I.ImageAllocated());
    // The first stop ended the feed, so a second one is as invalid as feeding before the start.
    EXPECT_THROW(I.StopFeedLoad(), EInvalidOperation);
}

TEST(PixMainFile, TruncatedFeedKeepsTheFirstFrameAndReportsTheEarlyEnd) {
    TTempFolder T;
    const std::string File = T.Path("two.gif");
    WriteTestGif(File, 2, 16, 16);
    const std::string Data = ReadBytes(File);
    const size_t Cut = Data.size() - 20;  // inside the second frame's data
    TPixImage I(nullptr);
    I.SetName("Image1");
    // A command cancelled before leaves nothing behind for the load.
    TBitmapHandleRecord B = TestPage(4, 3);
    ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
    I.SetEnableProgressEvent(true);
    I.OnStatus = [&](TObject*, int) { I.SetEnableProgressEvent(false); };
    // The first report runs OnStatus, which switches the event off, and the second finds the
    // command cancelled. The flag stays set although the command returns success, and the load
    // that follows must not take it for its own.
    I.ProcessCommand("Cancelled", 0, [](TBitmapHandleRecord*) {
        PixReportStatus(10);
        PixReportStatus(20);
        return PIX_SUCCESS;
    });
    ASSERT_TRUE(TPixImage::OperationAborted());
    // Without its handler, the control can't cancel the load below.
    I.OnStatus = nullptr;
    ASSERT_EQ(I.StartFeedLoad(0, 1, -1), PIX_SUCCESS);
    // Pieces of 64 bytes, the last one shorter: a Cut of 150 would be fed as 64, 64 and 22. Each
    // piece succeeds, since the missing end shows only when the feed is stopped.
    for (size_t At = 0; At < Cut; At += 64)
        ASSERT_EQ(I.FeedLoad(Data.data() + At, static_cast<int32_t>(std::min<size_t>(64, Cut - At))), PIX_SUCCESS);
    try {
        I.StopFeedLoad();
        ADD_FAILURE() << "the early end was not reported";
    } catch (const EPixImageError& E) {
        EXPECT_NE(E.Message().find("Error code: -7\nStopFeedLoad: "), std::string::npos) << E.Message();
    }
    EXPECT_EQ(I.LastError(), PIX_ERROR_FILE_READ);
    // The error doesn't empty the control: the frame that arrived in full stays usable.
    ASSERT_TRUE(I.ImageAllocated());
    EXPECT_EQ(I.PageIndex(), 0);
    const std::vector<uint32_t> Pages = PageColors(I);
    // At least one page, because the damaged second frame may or may not count as a page.
    ASSERT_GE(Pages.size(), 1u);
    EXPECT_EQ(Pages[0], TestColor(0, 0, 0));
    // The last pixel of the first frame, which shows that it was decoded to its end.
    EXPECT_EQ(PixelOf(*I.Bitmap(), 15, 15), TestColor(0, 15, 15));
}
