/*
 * Checks how an image control takes pictures in, keeps them in its page list and protects them
 * while a command runs. The tests hand over small pages through SetBitmap or a global memory
 * block, then compare single pixels with TestColor for the same page number, so a mixed-up page
 * shows as a wrong colour. The control has a current record and a page list side by side, and some
 * tests read both. OnStatus, called in the middle of a command, serves to cancel that command or
 * to try a second one inside it.
 */
#include "ImagingTestSupport.h"

#include "platform/pix/PixGlobalMemory.h"
#include "platform/pix/PixResize.h"
#include "platform/pix/PixStatus.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A control with pages 0, 1 and 2 (4 x 3 each), showing page 0.
void ThreePages(TPixImage& I) {
    // Page 0 has to go first: SetBitmap gives the control its page list, and the later pages are
    // appended to that list with index -1. A failed ASSERT here leaves this helper but not the
    // test that called it.
    for (int32_t P = 0; P < 3; ++P) {
        TBitmapHandleRecord B = TestPage(4, 3, P);
        if (P > 0) {
            ASSERT_EQ(Pix_InsertBitmapListItem(I.PageList(), -1, &B), PIX_SUCCESS);
        } else {
            ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
            Pix_FreeBitmap(&B);
        }
    }
}

}  // namespace

TEST(PixMainBitmap, AssigningPagesAndNil) {
    TPixImage I(nullptr);
    EXPECT_EQ(I.Bitmap(), nullptr);
    EXPECT_EQ(I.LastError(), 1);
    TBitmapHandleRecord B = TestPage(4, 3, 0);
    int Changes = 0;
    I.OnChange = [&](TObject*) { ++Changes; };
    ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
    EXPECT_GT(Changes, 0);
    ASSERT_NE(I.Bitmap(), nullptr);
    EXPECT_NE(I.Bitmap()->Data, B.Data);  // a copy
    EXPECT_EQ(PixelOf(*I.Bitmap(), 3, 2), TestColor(0, 3, 2));
    Pix_FreeBitmap(&B);
    // Reading the pixel again after the source is freed shows that the control does not depend on
    // the caller's memory.
    EXPECT_EQ(PixelOf(*I.Bitmap(), 3, 2), TestColor(0, 3, 2));

    // Three pages, the first one current: nil removes it and shows the next; the last nil empties the control.
    TPixImage J(nullptr);
    ThreePages(J);
    ASSERT_EQ(J.SetBitmap(nullptr), PIX_SUCCESS);  // removes the current page 0: pages 1, 2 remain
    EXPECT_EQ(J.BitmapListCount(), 2);
    EXPECT_EQ(PixelOf(*J.Bitmap(), 0, 0), TestColor(1, 0, 0));
    ASSERT_EQ(J.SetBitmap(nullptr), PIX_SUCCESS);
    ASSERT_EQ(J.SetBitmap(nullptr), PIX_SUCCESS);
    EXPECT_FALSE(J.ImageAllocated());
    EXPECT_EQ(J.PageList(), 0u);
}

TEST(PixMainBitmap, RefBitmapTakesThePixels) {
    TPixImage I(nullptr);
    I.SetRefBitmap(true);
    TBitmapHandleRecord B = TestPage(4, 3, 1);
    // The handle is saved before the call because SetBitmap zeroes the caller's record in this
    // mode. The control then owns the pixels, so the test must not free B.
    const uint32_t Data = B.Data;
    ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
    const TBitmapHandleRecord Empty{};
    EXPECT_EQ(std::memcmp(&B, &Empty, sizeof(B)), 0);
    EXPECT_EQ(I.Bitmap()->Data, Data);
}

TEST(PixMainBitmap, AFailedCopyKeepsThePicture) {
    TPixImage I(nullptr);
    I.SetName("Image1");
    TBitmapHandleRecord B = TestPage(4, 3, 0);
    ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
    // A record that names pixels that no longer exist cannot be copied.
    TBitmapHandleRecord Stale = TestPage(5, 5, 1);
    TBitmapHandleRecord Alias = Stale;
    Pix_FreeBitmap(&Stale);
    // With method errors off, this failure comes back as a return code, so the test can go on to
    // inspect the picture that was kept.
    I.SetEnableMethodErrors(false);
    EXPECT_NE(I.SetBitmap(&Alias), PIX_SUCCESS);
    ASSERT_TRUE(I.ImageAllocated());
    EXPECT_EQ(I.BitmapListCount(), 1);
    EXPECT_EQ(PixelOf(*I.Bitmap(), 3, 2), TestColor(0, 3, 2));
    Pix_FreeBitmap(&B);
}

TEST(PixMainBitmap, OCXBitmapAcceptsOnlyOurOwnBlocks) {
    TPixImage Source(nullptr);
    TBitmapHandleRecord B = TestPage(4, 3, 2);
    Source.SetBitmap(&B);
    Pix_FreeBitmap(&B);
    const uint32_t Block = Source.OCXBitmap();
    ASSERT_NE(Block, 0u);
    EXPECT_EQ(Source.OCXBitmap(), Block);  // made once

    TPixImage I(nullptr);
    I.SetName("Image1");
    ASSERT_EQ(I.SetOCXBitmap(Block), PIX_SUCCESS);
    EXPECT_EQ(PixelOf(*I.Bitmap(), 1, 1), TestColor(2, 1, 1));

    // A "pixl" header naming the record's block.
    TPixImage K(nullptr);
    const uint32_t Header = Pix_GlobalAlloc(sizeof(TPixExchangeHeader));
    TPixExchangeHeader H;
    H.RecordBlock = Block;
    // The header is written between lock and unlock. SetOCXBitmap leaves the header block with the
    // caller, which is why it can be refilled below and is freed by the test.
    std::memcpy(Pix_GlobalLock(Header), &H, sizeof(H));
    Pix_GlobalUnlock(Header);
    ASSERT_EQ(K.SetOCXBitmap(Header), PIX_SUCCESS);
    EXPECT_EQ(PixelOf(*K.Bitmap(), 3, 2), TestColor(2, 3, 2));

    // A header naming a block that does not exist, and a handle we never made, are refused.
    H.RecordBlock = 0x7FFFFFF0u;
    std::memcpy(Pix_GlobalLock(Header), &H, sizeof(H));
    Pix_GlobalUnlock(Header);
    TPixImage L(nullptr);
    L.SetName("Image1");
    L.SetEnableMethodErrors(false);
    EXPECT_EQ(L.SetOCXBitmap(Header), PIX_ERROR_INV_BITMAP);
    EXPECT_EQ(L.SetOCXBitmap(0x7FFFFFF1u), PIX_ERROR_INV_BITMAP);
    EXPECT_FALSE(L.ImageAllocated());
    L.SetEnableMethodErrors(true);
    EXPECT_THROW(L.SetOCXBitmap(0x7FFFFFF1u), EPixImageError);
    Pix_GlobalFree(Header);
    EXPECT_EQ(Source.SetOCXBitmap(0), PIX_SUCCESS);  // frees the block
    EXPECT_EQ(Pix_GlobalLock(Block), nullptr);
}

TEST(PixMainBitmap, ProcessingRestoresThePictureAfterAnException) {
    TPixImage I(nullptr);
    I.SetName("Image1");
    TBitmapHandleRecord B = TestPage(4, 3, 0);
    I.SetBitmap(&B);
    Pix_FreeBitmap(&B);
    int Changes = 0;
    I.OnChange = [&](TObject*) { ++Changes; };
    I.SetEnableProgressEvent(true);
    // Switching progress events off from inside the callback is the cancel signal. The report of
    // 10 delivers it, and the next report, 20, is where the running command notices.
    I.OnStatus = [&](TObject*, int) { I.SetEnableProgressEvent(false); };  // the user cancels
    EXPECT_THROW(I.ProcessCommand("Test", 0,
                                  [&](TBitmapHandleRecord* Target) -> int32_t {
                                      PixBitmapRow(*Target, 0)[0] = 0x11;  // the command changes the page
                                      PixReportStatus(10);                 // OnStatus cancels
                                      PixReportStatus(20);                 // the abort is acted on
                                      throw Exception("failed inside the command");
                                  }),
                 Exception);
    EXPECT_FALSE(I.Processing());
    EXPECT_TRUE(TPixImage::OperationAborted());
    EXPECT_EQ(TPixImage::CurrentImageControl(), nullptr);
    // The cancelled command is rolled back, so listeners hear of no change.
    EXPECT_EQ(Changes, 0);
    ASSERT_NE(I.Bitmap(), nullptr);
    EXPECT_EQ(PixelOf(*I.Bitmap(), 0, 0), TestColor(0, 0, 0));
    // The page list entry is checked as well as the current record, since a rollback that reached
    // just one of them would leave the two disagreeing.
    TBitmapHandleRecord Stored;
    ASSERT_EQ(Pix_GetBitmapListItem(I.PageList(), 0, &Stored, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    EXPECT_EQ(PixelOf(Stored, 0, 0), TestColor(0, 0, 0));

    // An exception without an abort keeps the change, and the control is free for the next command.
    I.OnStatus = nullptr;
    EXPECT_THROW(I.ProcessCommand("Test", 0,
                                  [&](TBitmapHandleRecord* Target) -> int32_t {
                                      PixBitmapRow(*Target, 0)[0] = 0x11;
                                      throw Exception("failed");
                                  }),
                 Exception);
    EXPECT_FALSE(I.Processing());
    EXPECT_EQ(PixBitmapRow(*I.Bitmap(), 0)[0], 0x11);
    EXPECT_EQ(I.Size(8, 6, SIZE_NORMAL), PIX_SUCCESS);
    EXPECT_EQ(I.BitmapWidth(), 8);
    // The count runs from the start of the test. The cancelled command added nothing, so both
    // notifications come from what ran after it.
    EXPECT_EQ(Changes, 2);
}

TEST(PixMainBitmap, CommandsInsideCommandsAreRefused) {
    TPixImage I(nullptr);
    I.SetName("Image1");
    TBitmapHandleRecord B = TestPage(40, 30, 0);
    I.SetBitmap(&B);
    Pix_FreeBitmap(&B);
    I.SetEnableProgressEvent(true);
    std::string Message;
    I.OnStatus = [&](TObject*, int) {
        // Once the first refusal is recorded, later status calls return at once. The exception is
        // caught inside the callback, so the outer Size carries on and still ends at width 20.
        if (!Message.empty()) return;
        try {
            I.Size(10, 10, SIZE_NORMAL);
        } catch (const EPixImageError& E) {
            Message = E.Message();
        }
    };
    EXPECT_EQ(I.Size(20, 15, SIZE_NORMAL), PIX_SUCCESS);
    EXPECT_EQ(Message, "Image1 \nError code: 0\nProcessing Not allowed: Function not successful. ");
    EXPECT_EQ(I.BitmapWidth(), 20);
    // While a bitmap DC is out, the record is readable but commands are refused.
    const HDC DC = I.GetBitmapDC();
    ASSERT_NE(DC, 0u);
    EXPECT_NE(I.Bitmap(), nullptr);
    EXPECT_THROW(I.Size(5, 5, SIZE_NORMAL), EPixImageError);
    I.ReleaseBitmapDC();
    EXPECT_EQ(I.Size(5, 5, SIZE_NORMAL), PIX_SUCCESS);
}

TEST(PixMainBitmap, PageAttributes) {
    TPixImage I(nullptr);
    I.SetName("Image1");
    I.SetEnableMethodErrors(false);
    // Without a picture: UseLUT raises always, the others report -2.
    EXPECT_THROW(I.SetUseLUT(true), EPixImageError);
    EXPECT_EQ(I.LastError(), -2);
    I.SetBitmapTransparentColor(clRed);
    EXPECT_EQ(I.LastError(), -2);
    EXPECT_EQ(I.ColorCount(), 0);
    EXPECT_THROW(I.GetBitmapDC(), EPixImageError);

    TBitmapHandleRecord B = TestPage(4, 3, 0);
    I.SetBitmap(&B);
    Pix_FreeBitmap(&B);
    I.SetBitmapTransparentColor(clRed);
    EXPECT_EQ(I.LastError(), 1);
    I.SetBitmapEnableTransparency(true);
    TBitmapHandleRecord Stored;
    // Reading the page from the list, not from the current record, shows that the setters update
    // the stored page too.
    ASSERT_EQ(Pix_GetBitmapListItem(I.PageList(), 0, &Stored, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    EXPECT_EQ(Stored.Transparent, 0x0000FFu);
    EXPECT_NE(Stored.Flags & PIX_BITMAP_TRANSPARENCY, 0u);
    I.SetUseLUT(true);
    EXPECT_NE(I.Bitmap()->Flags & PIX_BITMAP_USE_LUT, 0u);
    // The page has 4 x 3 = 12 pixels, each with its own colour, so the count is 12.
    EXPECT_EQ(I.ColorCount(), 12);
    // DeletePage takes nothing out while the record holds the page.
    I.DeletePage();
    EXPECT_EQ(I.LastError(), 1);
    EXPECT_EQ(I.BitmapListCount(), 1);
}
