/*
 * Checks the life of a bitmap record and its storage, from describing and allocating it through
 * copying, cropping and combining to freeing it, alone or in a list. A record is a plain struct
 * whose Data names the storage, so a handle copy refers to the same bitmap, while Pix_CopyBitmap
 * makes a separate one whose pixels stay shared until a write. PixBitmapRow is the writing access
 * that ends such sharing; PixBitmapReadRow leaves it in place, so the tests choose between them
 * with care. Storage belongs to whoever holds it last by these rules, and the tests that count
 * live bitmaps compare with a count taken at their start.
 */
#include "PixTestSupport.h"

#include "platform/pix/PixBands.h"
#include "platform/pix/PixBitmapList.h"
#include "platform/pix/PixRegion.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

TEST(PixBitmap, InitDescribesWithoutStorage) {
    TBitmapHandleRecord B;
    // Zero width, height and depth are accepted here: the record gets its size field and stays
    // without storage.
    ASSERT_EQ(Pix_InitBitmap(&B, PIX_BITMAP_RECORD_SIZE, 0, 0, 0), PIX_SUCCESS);
    EXPECT_EQ(B.uStructSize, 164u);
    EXPECT_FALSE(PixBitmapAllocated(B));
    ASSERT_EQ(Pix_InitBitmap(&B, PIX_BITMAP_RECORD_SIZE, 5, 3, 24), PIX_SUCCESS);
    // Five pixels of 24 bits take 15 bytes, and rows are padded to a multiple of four, so 16.
    EXPECT_EQ(B.BytesPerLine, 16);
    EXPECT_EQ(B.ViewPerspective, TOP_LEFT);
    EXPECT_FALSE(PixBitmapAllocated(B));
    // The size argument must match the record: 100 is refused where 164 is accepted. A depth of 12
    // bits has an error code of its own.
    EXPECT_EQ(Pix_InitBitmap(&B, 100, 5, 3, 24), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(Pix_InitBitmap(&B, PIX_BITMAP_RECORD_SIZE, 5, 3, 12), PIX_ERROR_BITPERPIXEL);
}

TEST(PixBitmap, RecordFieldsSitAtTheirOffsets) {
    // The numbers pin the binary layout. A field added, resized or moved ahead of one of these
    // shifts it and fails here, even though code using the field names would still compile.
    EXPECT_EQ(offsetof(TBitmapHandleRecord, Width), 12u);
    EXPECT_EQ(offsetof(TBitmapHandleRecord, Height), 16u);
    EXPECT_EQ(offsetof(TBitmapHandleRecord, BitsPerPixel), 20u);
    EXPECT_EQ(offsetof(TBitmapHandleRecord, BytesPerLine), 24u);
    EXPECT_EQ(offsetof(TBitmapHandleRecord, Flags), 36u);
    EXPECT_EQ(offsetof(TBitmapHandleRecord, nColors), 40u);
    // Only four bytes lie between Palette and the next field, too few for a 64-bit pointer; the
    // tests reach the colours through PixBitmapPalette.
    EXPECT_EQ(offsetof(TBitmapHandleRecord, Palette), 44u);
    EXPECT_EQ(offsetof(TBitmapHandleRecord, ViewPerspective), 48u);
    EXPECT_EQ(offsetof(TBitmapHandleRecord, Order), 52u);
    EXPECT_EQ(offsetof(TBitmapHandleRecord, XResolution), 72u);
    EXPECT_EQ(offsetof(TBitmapHandleRecord, YResolution), 76u);
    EXPECT_EQ(offsetof(TBitmapHandleRecord, Background), 92u);
    EXPECT_EQ(offsetof(TBitmapHandleRecord, Transparent), 96u);
}

TEST(PixBitmap, DeepCopyAndHandleCopy) {
    const size_t Live = PixLiveBitmapCount();
    TBitmapHandleRecord A = PixTestBitmap(7, 5, 24);
    TBitmapHandleRecord Deep, Handle;
    ASSERT_EQ(Pix_CopyBitmap(&Deep, &A, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    ASSERT_EQ(Pix_CopyBitmapHandle(&Handle, &A, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    // Data differs as soon as the deep copy is made, even though the pixels may still be shared;
    // it tells bitmaps apart, not pixel blocks.
    EXPECT_NE(Deep.Data, A.Data);
    EXPECT_EQ(Handle.Data, A.Data);
    // Two more, for A and Deep: the handle copy adds no bitmap.
    EXPECT_EQ(PixLiveBitmapCount(), Live + 2);
    // Byte 3 of a 24-bit row is the first byte of pixel 1, so this changes pixel (1, 2) for A and
    // Handle. The loop further down finds that pixel unchanged in Deep.
    PixBitmapRow(A, 2)[3] = 0x55;
    EXPECT_EQ(PixBitmapRow(Handle, 2)[3], 0x55);
    EXPECT_NE(PixBitmapRow(Deep, 2)[3], 0x55);
    Pix_FreeBitmap(&A);
    EXPECT_FALSE(PixBitmapAllocated(Handle));  // the handle named the freed storage
    EXPECT_EQ(Pix_FreeBitmap(&Handle), PIX_SUCCESS);  // a stale id is harmless
    for (int32_t Y = 0; Y < 5; ++Y)
        for (int32_t X = 0; X < 7; ++X) EXPECT_EQ(PixTestPixel(Deep, X, Y), PixTestColor(X, Y));
    Pix_FreeBitmap(&Deep);
    EXPECT_EQ(PixLiveBitmapCount(), Live);
}

TEST(PixBitmap, CopiesSharePixelsUntilOneIsWritten) {
    // Both directions are needed: whichever side is written must move to its own block, and the
    // side left alone must keep its values.
    for (const bool WriteTheCopy : {false, true}) {
        SCOPED_TRACE(WriteTheCopy ? "the copy written" : "the source written");
        // Eight bits, so that the bitmap has a palette and the test covers shared colours as well
        // as shared pixels.
        TBitmapHandleRecord A = PixTestBitmap(7, 5, 8), B;
        ASSERT_EQ(Pix_CopyBitmap(&B, &A, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
        // Reading either leaves the one block.
        EXPECT_EQ(PixBitmapReadRow(A, 4), PixBitmapReadRow(B, 4));
        TBitmapHandleRecord& Written = WriteTheCopy ? B : A;
        const TBitmapHandleRecord& Kept = WriteTheCopy ? A : B;
        const uint8_t Before = PixBitmapReadRow(Kept, 2)[3];
        // The cast wraps 255 to 0, so the new value differs from the old one whatever the test
        // pattern holds.
        PixBitmapRow(Written, 2)[3] = static_cast<uint8_t>(Before + 1);
        PixBitmapPalette(Written)[0].rgbRed = 77;
        EXPECT_NE(PixBitmapReadRow(A, 4), PixBitmapReadRow(B, 4));
        EXPECT_EQ(PixBitmapReadRow(Written, 2)[3], static_cast<uint8_t>(Before + 1));
        EXPECT_EQ(PixBitmapReadRow(Kept, 2)[3], Before);
        EXPECT_NE(PixBitmapPalette(Kept)[0].rgbRed, 77);
        // The other rows came along with the first write.
        EXPECT_EQ(std::memcmp(PixBitmapReadRow(A, 4), PixBitmapReadRow(B, 4), static_cast<size_t>(A.BytesPerLine)), 0);
        // Freeing one leaves the other whole.
        Pix_FreeBitmap(&Written);
        EXPECT_EQ(PixBitmapReadRow(Kept, 2)[3], Before);
        // Kept is a const reference and freeing needs a record it can change. The plain struct
        // copy names the same storage, so this frees the bitmap itself.
        TBitmapHandleRecord Last = Kept;
        Pix_FreeBitmap(&Last);
    }
}

TEST(PixBitmap, BandsWritingASharedBitmapAtOnceAllReachItsOwnPixels) {
    // The first writes come from several threads together; each row must land in the one block
    // the bitmap keeps, and none in the copy.
    TBitmapHandleRecord A = PixTestBitmap(64, 2048, 8), B;
    ASSERT_EQ(Pix_CopyBitmap(&B, &A, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    std::vector<uint8_t> Before;
    // Read access keeps A and B on one block until the bands start; a writing access here would
    // separate them early and leave the threads nothing to race for.
    for (int32_t Y = 0; Y < A.Height; ++Y) Before.push_back(PixBitmapReadRow(A, Y)[0]);
    // Each band writes only its own rows, First up to but not including Last, so the threads meet
    // only in the step that gives A its own pixels. The call returns after the bands have ended,
    // so the checks below read settled memory.
    PixRunBands(A.Height, 16, [&](int32_t First, int32_t Last) {
        for (int32_t Y = First; Y < Last; ++Y) PixBitmapRow(A, Y)[0] = static_cast<uint8_t>(Before[Y] + 1);
    });
    // Missed counts writes that went to a block A did not keep, Changed those that leaked into the
    // copy. Totals give one failure instead of up to 2048.
    int32_t Missed = 0, Changed = 0;
    for (int32_t Y = 0; Y < A.Height; ++Y) {
        Missed += PixBitmapReadRow(A, Y)[0] != static_cast<uint8_t>(Before[Y] + 1);
        Changed += PixBitmapReadRow(B, Y)[0] != Before[Y];
    }
    EXPECT_EQ(Missed, 0);
    EXPECT_EQ(Changed, 0);
    Pix_FreeBitmap(&A);
    Pix_FreeBitmap(&B);
}

// Pages of a big bitmap in memory: ordinary memory is made ready behind the allocation, untouched
// (whole pieces of it and the rest after them), memory on use only as it is written. A bitmap
// freed while its memory is still being made ready is freed without waiting for the rest.
TEST(PixBitmap, BigBitmapMemoryIsReadySoonAfterOrOnUse) {
    const long Page = sysconf(_SC_PAGESIZE);
    // A row is 2048 * 4 = 8192 bytes, so 2048 rows make exactly 16 MiB and 2600 rows make 20.3125
    // MiB, which leaves an uneven tail.
    for (const int32_t Height : {2048, 2600})
        for (const int32_t Type : {1, PIX_MEMORY_ON_USE}) {
            SCOPED_TRACE(testing::Message() << "height " << Height << ", type " << Type);
            TBitmapHandleRecord B;
            ASSERT_EQ(Pix_InitBitmap(&B, PIX_BITMAP_RECORD_SIZE, 2048, Height, 32), PIX_SUCCESS);
            ASSERT_EQ(Pix_AllocateBitmap(&B, Type), PIX_SUCCESS);
            const uint8_t* First = PixBitmapReadRow(B, 0);
            const size_t Size = size_t(B.BytesPerLine) * B.Height;
            // mincore fills one byte per page, so the vector must have an entry for each: 16 MiB
            // in 4096-byte pages needs 4096 of them.
            std::vector<unsigned char> Resident(Size / Page);
            const auto Ready = [&] {
                // mincore reports on pages without touching them, and fails if the address is not
                // page-aligned, so the first row must start on a page boundary.
                EXPECT_EQ(mincore(const_cast<uint8_t*>(First), Size, Resident.data()), 0);
                // Only the lowest bit says that the page is resident; the others carry no promise.
                return std::count_if(Resident.begin(), Resident.end(), [](unsigned char R) { return R & 1; });
            };
            if (Type == 1) {
                // The pages arrive in the background, so the test polls. The 30 seconds are only a
                // ceiling that keeps a failure from hanging; the check after the loop decides.
                const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                while (Ready() < std::ptrdiff_t(Resident.size()) && std::chrono::steady_clock::now() < Deadline)
                    std::this_thread::yield();
                EXPECT_EQ(Ready(), std::ptrdiff_t(Resident.size()));
            } else {
                EXPECT_EQ(Ready(), 0);
            }
            // This reads the whole block and so brings its pages in, which is why it must come
            // after the residency checks.
            EXPECT_EQ(std::count(First, First + Size, 0), std::ptrdiff_t(Size));  // zero-filled either way
            Pix_FreeBitmap(&B);
        }
    // Freeing right after allocating competes with the memory still being made ready. Repeating it
    // gives the timing more chances to go wrong; a crash or a hang is the failure to look for.
    for (int I = 0; I < 20; ++I) {
        TBitmapHandleRecord B;
        ASSERT_EQ(Pix_InitBitmap(&B, PIX_BITMAP_RECORD_SIZE, 2048, 2600, 32), PIX_SUCCESS);
        ASSERT_EQ(Pix_AllocateBitmap(&B, 1), PIX_SUCCESS);
        PixBitmapRow(B, 0)[0] = 1;
        Pix_FreeBitmap(&B);
    }
}

// A bitmap made like another has its format, palette, order, perspective and attributes, the
// size asked for, zero pixels and no region; the source stays as it was.
TEST(PixBitmap, CreateLikeTakesEverythingButSizePixelsAndRegion) {
    for (int32_t Bits : {1, 4, 8, 24, 32})
        for (int32_t Order : {ORDER_BGR, ORDER_RGB}) {
            SCOPED_TRACE(std::to_string(Bits) + " bits, order " + std::to_string(Order));
            TBitmapHandleRecord Source = PixTestBitmap(9, 5, Bits);
            Source.Order = Order;
            // Differs from the TOP_LEFT that Pix_InitBitmap sets, so a new bitmap left at the
            // default would be noticed. The unequal resolutions likewise reveal a swap of the two.
            Source.ViewPerspective = RIGHT_TOP;
            Source.XResolution = 300;
            Source.YResolution = 150;
            Source.Transparent = 0x123456;
            Source.Flags |= PIX_BITMAP_TRANSPARENCY;
            const TRect Box(1, 1, 4, 3);
            const RGNXFORM X;
            ASSERT_EQ(Pix_SetBitmapRgnRect(&Source, &X, &Box, PIX_RGN_SET), PIX_SUCCESS);
            TBitmapHandleRecord Like;
            ASSERT_EQ(Pix_CreateBitmapLike(&Like, &Source, 3, 7), PIX_SUCCESS);
            EXPECT_EQ(Like.Width, 3);
            EXPECT_EQ(Like.Height, 7);
            // The row length follows the new width, not the source: three pixels take 4 bytes at 1
            // bit and 12 at 24 or 32 bits.
            EXPECT_EQ(Like.BytesPerLine, PixBytesPerLine(3, Bits));
            EXPECT_NE(Like.Data, Source.Data);
            // A braced list in a range loop needs one element type, so these members must share a
            // type; Transparent and Flags are compared on their own.
            for (auto Field : {&TBitmapHandleRecord::BitsPerPixel, &TBitmapHandleRecord::nColors,
                               &TBitmapHandleRecord::Order, &TBitmapHandleRecord::ViewPerspective,
                               &TBitmapHandleRecord::XResolution, &TBitmapHandleRecord::YResolution})
                EXPECT_EQ(Like.*Field, Source.*Field);
            EXPECT_EQ(Like.Transparent, Source.Transparent);
            // The flags match although only the source has a region, so a region must not show in
            // Flags.
            EXPECT_EQ(Like.Flags, Source.Flags);
            EXPECT_FALSE(Pix_BitmapHasRgn(&Like));
            EXPECT_TRUE(Pix_BitmapHasRgn(&Source));
            if (Bits <= 8) {
                EXPECT_EQ(std::memcmp(PixBitmapPalette(Like), PixBitmapPalette(Source), sizeof(TRGBQuad) * Like.nColors), 0);
            }
            for (int32_t Y = 0; Y < Like.Height; ++Y) {
                const uint8_t* Row = PixBitmapReadRow(Like, Y);
                // Counts over BytesPerLine, so the padding after the last pixel must be zero too.
                EXPECT_EQ(std::count(Row, Row + Like.BytesPerLine, 0), Like.BytesPerLine) << Y;
            }
            Pix_FreeBitmap(&Like);
            Pix_FreeBitmap(&Source);
        }
    TBitmapHandleRecord Source = PixTestBitmap(2, 2, 24), Like;
    // Both calls fail and leave Like with nothing to free; only Source is released.
    EXPECT_EQ(Pix_CreateBitmapLike(&Like, &Source, 0, 4), PIX_ERROR_INV_RANGE);
    EXPECT_EQ(Pix_CreateBitmapLike(&Like, nullptr, 4, 4), PIX_ERROR_INV_PARAMETER);
    Pix_FreeBitmap(&Source);
}

TEST(PixBitmap, CopyRectAndCombineConvert) {
    TBitmapHandleRecord A = PixTestBitmap(9, 6, 4);
    TBitmapHandleRecord R;
    // Column 3 at 4 bits starts in the middle of a byte, so the copy has to shift pixels rather
    // than move whole bytes.
    ASSERT_EQ(Pix_CopyBitmapRect(&R, &A, PIX_BITMAP_RECORD_SIZE, 3, 1, 5, 4), PIX_SUCCESS);
    EXPECT_EQ(R.BitsPerPixel, 4);
    for (int32_t Y = 0; Y < 4; ++Y)
        for (int32_t X = 0; X < 5; ++X) EXPECT_EQ(PixTestPixel(R, X, Y), PixTestPixel(A, X + 3, Y + 1));
    TBitmapHandleRecord Bad;
    // Columns 6 to 10 run past the width of 9. The rectangle is refused, not clipped.
    EXPECT_EQ(Pix_CopyBitmapRect(&Bad, &A, PIX_BITMAP_RECORD_SIZE, 6, 0, 5, 1), PIX_ERROR_INV_RANGE);

    TBitmapHandleRecord D = PixTestBitmap(4, 4, 24);
    // Here the rectangle is clipped to both bitmaps and the 4-bit colours become 24-bit.
    // Destination (X, Y) takes source (X - 2, Y - 1): (2, 1) gets (0, 0) and (3, 3) gets (1, 2),
    // while column 1 would need source column -1.
    ASSERT_EQ(Pix_CombineBitmap(&D, 1, 1, 10, 10, &A, -1, 0, CB_OP_COPY), PIX_SUCCESS);
    EXPECT_EQ(PixTestPixel(D, 0, 0), PixTestColor(0, 0));
    EXPECT_EQ(PixTestPixel(D, 2, 1), PixTestPixel(A, 0, 0));
    EXPECT_EQ(PixTestPixel(D, 3, 3), PixTestPixel(A, 1, 2));
    Pix_FreeBitmap(&A);
    Pix_FreeBitmap(&R);
    Pix_FreeBitmap(&D);
}

// Into a destination with a region, only the region's pixels of the copied rectangle change.
TEST(PixBitmap, CombineIntoARegionChangesOnlyTheRegion) {
    TBitmapHandleRecord Src = PixTestBitmap(30, 20, 24);
    for (int32_t Y = 0; Y < 20; ++Y) std::memset(PixBitmapRow(Src, Y), 0xFF, 30 * 3);
    TBitmapHandleRecord D = PixTestBitmap(40, 40, 24), Before;
    const RGNXFORM X;
    const TRect Oval(5, 6, 31, 22);
    ASSERT_EQ(Pix_SetBitmapRgnEllipse(&D, &X, &Oval, PIX_RGN_SET), PIX_SUCCESS);
    // Taken after the region is set and before the combine, so it holds the pixels to compare
    // with.
    ASSERT_EQ(Pix_CopyBitmap(&Before, &D, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    ASSERT_EQ(Pix_CombineBitmap(&D, 3, 4, 30, 20, &Src, 0, 0, CB_OP_COPY), PIX_SUCCESS);
    int Wrong = 0;
    for (int32_t Y = 0; Y < 40; ++Y)
        for (int32_t Px = 0; Px < 40; ++Px) {
            Pix_COLORREF Now = 0, Was = 0;
            // The row comes before the column in this call and in the region test below.
            Pix_GetPixelColor(&D, Y, Px, &Now);
            Pix_GetPixelColor(&Before, Y, Px, &Was);
            const bool Copied = Px >= 3 && Px < 33 && Y >= 4 && Y < 24 && Pix_IsPtInBitmapRgn(&D, Y, Px);
            Wrong += Now != (Copied ? 0xFFFFFFu : Was);
        }
    EXPECT_EQ(Wrong, 0);
    // The centre of the oval, (5 + 31) / 2 = 18 across and (6 + 22) / 2 = 14 down. Without this
    // check an empty region would pass with nothing copied.
    EXPECT_TRUE(Pix_IsPtInBitmapRgn(&D, 14, 18));
    Pix_FreeBitmap(&Src);
    Pix_FreeBitmap(&D);
    Pix_FreeBitmap(&Before);
}

TEST(PixBitmapList, OwnershipRules) {
    const size_t Live = PixLiveBitmapCount();
    HBITMAPLIST L = 0;
    ASSERT_EQ(Pix_CreateBitmapList(&L), PIX_SUCCESS);
    for (int I = 0; I < 3; ++I) {
        TBitmapHandleRecord B = PixTestBitmap(2 + I, 2, 8);
        // Index -1 appends, so the items have widths 2, 3 and 4 in order. B goes out of scope
        // unfreed because freeing it would take the storage from the list.
        ASSERT_EQ(Pix_InsertBitmapListItem(L, -1, &B), PIX_SUCCESS);  // the list owns B's storage now
    }
    uint32_t Count = 0;
    ASSERT_EQ(Pix_GetBitmapListCount(L, &Count), PIX_SUCCESS);
    EXPECT_EQ(Count, 3u);

    // A working handle changed by an operation that replaces storage is stored back.
    TBitmapHandleRecord Work;
    // Work names the item's own storage and must not be freed here; it goes stale once the item is
    // replaced.
    ASSERT_EQ(Pix_GetBitmapListItem(L, 1, &Work, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    EXPECT_EQ(Work.Width, 3);
    TBitmapHandleRecord Bigger;
    ASSERT_EQ(Pix_CopyBitmap(&Bigger, &Work, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    Bigger.XResolution = 300;
    ASSERT_EQ(Pix_SetBitmapListItem(L, 1, &Bigger), PIX_SUCCESS);  // frees the item's old storage
    EXPECT_FALSE(PixBitmapAllocated(Work));
    // Still three: the new storage came in as the old went out.
    EXPECT_EQ(PixLiveBitmapCount(), Live + 3);

    TBitmapHandleRecord Out;
    // The later items move down one place, so the item with resolution 300 is now at index 0,
    // where the copied list is checked for it.
    ASSERT_EQ(Pix_RemoveBitmapListItem(L, 0, &Out), PIX_SUCCESS);  // the caller owns Out now
    ASSERT_EQ(Pix_GetBitmapListCount(L, &Count), PIX_SUCCESS);
    EXPECT_EQ(Count, 2u);
    EXPECT_TRUE(PixBitmapAllocated(Out));

    HBITMAPLIST Copy = 0;
    ASSERT_EQ(Pix_CreateBitmapList(&Copy), PIX_SUCCESS);
    // A count of -1 takes everything from the start index on. Two items here, two in L and Out
    // make the five live bitmaps expected below.
    ASSERT_EQ(Pix_CopyBitmapListItems(Copy, L, 0, -1), PIX_SUCCESS);
    ASSERT_EQ(Pix_GetBitmapListItem(Copy, 0, &Work, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    EXPECT_EQ(Work.XResolution, 300);
    EXPECT_EQ(PixLiveBitmapCount(), Live + 5);

    ASSERT_EQ(Pix_DeleteBitmapListItems(L, 0, 1), PIX_SUCCESS);
    // One item is left, so a request for two is refused.
    EXPECT_EQ(Pix_DeleteBitmapListItems(L, 0, 2), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(Pix_GetBitmapListItem(L, 5, &Work, PIX_BITMAP_RECORD_SIZE), PIX_ERROR_INV_PARAMETER);
    ASSERT_EQ(Pix_DestroyBitmapList(L), PIX_SUCCESS);
    ASSERT_EQ(Pix_DestroyBitmapList(Copy), PIX_SUCCESS);
    // A destroyed list handle is recognised and refused rather than freed again.
    EXPECT_EQ(Pix_DestroyBitmapList(Copy), PIX_ERROR_INV_PARAMETER);
    // Out left the list before it was destroyed, so it is still live and the count returns to its
    // start only after this.
    Pix_FreeBitmap(&Out);
    EXPECT_EQ(PixLiveBitmapCount(), Live);
}
