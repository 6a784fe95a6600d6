// Image list items: size checks, strip growth and its limit, masks, drawing, and the container
// stream with golden header bytes.
#include "buttons/KitImageList.h"

#include "buttons/KitDraw.h"
#include "rtl/Exceptions.h"
#include "rtl/Streams.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsGraphic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The bitmap starts without a size and gets it from the rectangle passed to the fill. The caller
// owns the result.
std::unique_ptr<TBitmap> Solid(int W, int H, TColor Color) {
    auto Bitmap = std::make_unique<TBitmap>();
    KitFillBitmap(Bitmap.get(), {0, 0, W, H}, Color);
    return Bitmap;
}

// Runs the action and gives back the message of its EInvalidGraphicOperation, or an empty string
// if nothing was thrown. Exceptions of other types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const EInvalidGraphicOperation& E) {
        return E.Message();
    }
    return {};
}

// An item made without sizes takes 16x16 images. A bitmap that is wider is accepted and cut to its
// left part, one that is too low is refused.
TEST(KitImageListItem, SizeChecks) {
    TKitImageListItem Item(nullptr);
    auto Wide = Solid(32, 16, clRed);
    // This is the first pixel of the right half. If that half were taken, image pixel (0, 0) would
    // be blue.
    Wide->Canvas()->SetPixels(16, 0, clBlue);
    EXPECT_EQ(Item.AddImage(Wide.get(), nullptr), 0);
    EXPECT_EQ(Item.ImagePixel(0, {0, 0}), clRed);  // the left half
    EXPECT_EQ(Item.ImageCount(), 1);
    auto Short = Solid(16, 15, clRed);
    EXPECT_EQ(ErrorOf([&] { Item.CheckImageSize(Short.get()); }), "Invalid image size");
    // The same bitmap makes CheckImageSize throw, while AddImage answers -1, so a caller of
    // AddImage has to look at the index.
    EXPECT_EQ(Item.AddImage(Short.get(), nullptr), -1);
    // The constructor refuses a width of 0, so no item with empty images comes into being.
    EXPECT_EQ(ErrorOf([] { TKitImageListItem Bad(nullptr, 0, 16); }), "Invalid image size");
}

TEST(KitImageListItem, StripGrowsByAllocByImages) {
    TKitImageListItem Item(nullptr);
    std::vector<int> Widths;
    for (int I = 0; I < 5; ++I) {
        Item.AllocImageSlot();
        Widths.push_back(Item.ImageStrip()->Width());
    }
    // The strip grows four images at a time: 4 * 16 = 64 holds the first four, and the fifth makes
    // it 8 * 16 = 128.
    EXPECT_EQ(Widths, (std::vector<int>{64, 64, 64, 64, 128}));
    // The used width counts the five slots handed out, 5 * 16 = 80, and not the 128 pixels
    // allocated.
    EXPECT_EQ(Item.UsedWidth(), 80);
}

TEST(KitImageListItem, TooManyImagesLeavesTheItemAsItWas) {
    TKitImageListItem Item(nullptr, 1024, 2);
    // 32 images of 1024 fill the strip to its limit of 32768, so the next slot would not fit.
    for (int I = 0; I < 32; ++I) Item.AllocImageSlot();
    EXPECT_EQ(Item.ImageStrip()->Width(), 32768);
    EXPECT_EQ(ErrorOf([&] { Item.AllocImageSlot(); }), "Too many images");
    EXPECT_EQ(Item.UsedWidth(), 32768);
    EXPECT_EQ(Item.ImageCount(), 32);
    // A second failing call shows that the first one did not advance the used width or the count
    // before it threw.
    EXPECT_EQ(ErrorOf([&] { Item.AllocImageSlot(); }), "Too many images");
    EXPECT_EQ(Item.UsedWidth(), 32768);
}

TEST(KitImageListItem, MaskedSwitchKeepsImagesAndSetsTheirFlags) {
    TKitImageListItem Item(nullptr);
    auto Image = Solid(16, 16, clRed);
    Item.AddImage(Image.get(), nullptr);
    Item.AddImage(Image.get(), nullptr);
    // Switched on after two images were added without masks: the images must survive and get their
    // mask flags now.
    Item.SetMasked(true);
    EXPECT_EQ(Item.ImageCount(), 2);
    EXPECT_TRUE(Item.ImageHasMask(1));
    EXPECT_TRUE(Item.MaskStrip()->Monochrome());
    // Switching back drops the flags but again keeps the images.
    Item.SetMasked(false);
    EXPECT_EQ(Item.ImageCount(), 2);
    EXPECT_FALSE(Item.ImageHasMask(0));
}

TEST(KitImageListItem, KeyedMaskedImageDrawsThroughItsMask) {
    TKitImageListItem Item(nullptr, 4, 4);
    Item.SetMasked(true);
    auto Image = Solid(4, 4, clLime);
    // The bottom-left pixel carries the key colour. Drawn at (1, 1), it falls on (1, 4) of the
    // target, which must stay blue.
    Image->Canvas()->SetPixels(0, 3, clFuchsia);
    Item.ReplaceImageKeyed(Item.AllocImageSlot(), Image.get(), clFuchsia);
    auto Dest = Solid(6, 6, clBlue);
    // Set explicitly so that the check after the draw has a known value: drawing through a mask
    // must hand the canvas back with the copy mode it came with.
    Dest->Canvas()->SetCopyMode(cmSrcCopy);
    // The 4x4 image covers pixels 1 to 4 of the 6x6 target, so (0, 0) lies outside it and keeps
    // its colour.
    Item.DrawImage(Dest->Canvas(), 1, 1, 0);
    EXPECT_EQ(Dest->Canvas()->CopyMode(), cmSrcCopy);
    EXPECT_EQ(Dest->Canvas()->Pixels(1, 4), clBlue);  // transparent: left alone
    EXPECT_EQ(Dest->Canvas()->Pixels(2, 2), clLime);
    EXPECT_EQ(Dest->Canvas()->Pixels(0, 0), clBlue);
}

// Queries for an item that does not exist return a neutral value instead of throwing. An image
// count of -1 means that there is no such item, while 0 below means an item without images.
TEST(KitImageList, OperationsAnswerForIndicesPastTheEnd) {
    TKitImageList List(nullptr);
    EXPECT_EQ(List.ImageCount(0), -1);
    EXPECT_EQ(List.ImageDimension(0, 0), 0);
    EXPECT_FALSE(List.IsValidImage(0, 0));
    EXPECT_EQ(List.ImageTransparentColor(3, 0), clWhite);
    EXPECT_EQ(List.ListPalette(1), 0u);
    List.AddItem(nullptr);
    EXPECT_EQ(List.ImageDimension(0, 1), 16);
    // Dimension 1 is one of the image's sizes; 2 names none and answers 0.
    EXPECT_EQ(List.ImageDimension(0, 2), 0);
    EXPECT_EQ(List.ImageCount(0), 0);
}

std::string Written(TKitCustomContainer& List, bool Indexed) {
    TStringStream Stream;
    List.WriteItems(Stream, Indexed);
    return Stream.DataString();
}

// Pins the exact bytes, so a change here means that streams written earlier can no longer be read.
// The s suffix matters: without it the strings would end at their first zero byte. Numbers are
// four bytes, lowest byte first, except for the one-byte header and the one-byte masked flag.
TEST(KitImageList, StreamHeadersGolden) {
    using namespace std::string_literals;
    TKitImageList List(nullptr);
    auto* Item = static_cast<TKitImageListItem*>(List.Item(List.AddItem(nullptr)));
    // An empty item: a header of one byte, then height, width, alloc-by, masked, count.
    const std::string Empty = "\x01\0\0\0"s "\0"s "\x10\0\0\0\x10\0\0\0\x04\0\0\0\0\0\0\0\0"s;
    EXPECT_EQ(Written(List, false), Empty);
    // The indexed form adds four bytes after the item count, holding the position where the item
    // starts: 4 for the count plus 4 for this number gives 8.
    EXPECT_EQ(Written(List, true), "\x01\0\0\0\x08\0\0\0"s "\0"s "\x10\0\0\0\x10\0\0\0\x04\0\0\0\0\0\0\0\0"s);
    Item->Description = "Glyphs";
    Item->Ident = 7;
    Item->PixelFormat = spf8bit;
    // Skips the four bytes of the item count. The 12 bytes compared are the header byte, the
    // length 6, the six letters and the four-byte Ident.
    EXPECT_EQ(Written(List, false).substr(4, 12), "\x46\x06Glyphs\x07\0\0\0"s);
}

TEST(KitImageList, RoundTripOfImagesMasksAndHeaders) {
    for (bool Compressed : {false, true}) {
        TKitImageList List(nullptr);
        auto* Item = static_cast<TKitImageListItem*>(List.Item(List.AddItem(nullptr)));
        Item->Compressed = Compressed;
        Item->Description = "Arrows";
        // 300 does not fit into one byte, so a reader that kept just the lowest byte would show
        // up.
        Item->Ident = 300;
        Item->SetMasked(true);
        auto Red = Solid(16, 16, clRed), Blue = Solid(16, 16, clBlue);
        Red->Canvas()->SetPixels(0, 15, clFuchsia);
        Item->ReplaceImageKeyed(Item->AllocImageSlot(), Red.get(), clFuchsia);
        // An image without a mask of its own in a masked item, beside the keyed one, so both kinds
        // go through the stream.
        Item->AddImage(Blue.get(), nullptr);
        TStringStream Stream;
        List.WriteItems(Stream, true);

        TKitImageList Back(nullptr);
        int Notified = 0;
        Back.OnChange = [&](TObject*) { ++Notified; };
        // Writing leaves the position at the end, so reading has to start from the front again.
        Stream.SetPosition(0);
        Back.ReadItems(Stream, true);
        // Reading an item with two images counts as one change of the list, not one for each part
        // read.
        EXPECT_EQ(Notified, 1);
        ASSERT_EQ(Back.Count(), 1);
        TKitImageListItem* Read = Back.ListItem(0);
        EXPECT_EQ(Read->Description, "Arrows");
        EXPECT_EQ(Read->Ident, 300);
        EXPECT_EQ(Read->Compressed, Compressed);
        EXPECT_EQ(Read->ImageCount(), 2);
        EXPECT_EQ(Read->UsedWidth(), 32);
        EXPECT_EQ(Read->ImagePixel(1, {5, 5}), clBlue);
        // In the mask, white marks the pixel that had the key colour and black marks a pixel of
        // the image.
        EXPECT_EQ(Read->MaskStrip()->Canvas()->Pixels(0, 15), clWhite);
        EXPECT_EQ(Read->MaskStrip()->Canvas()->Pixels(1, 15), clBlack);
    }
}

TEST(KitImageList, IndexedFlagMustMatch) {
    TKitImageList List(nullptr);
    List.AddItem(nullptr);
    TStringStream Stream;
    List.WriteItems(Stream, false);
    Stream.SetPosition(0);
    TKitImageList Back(nullptr);
    // The stream was written without the item positions. A reader that expects them must raise a
    // read error instead of taking item bytes for a position.
    EXPECT_THROW(Back.ReadItems(Stream, true), EReadError);
}

TEST(KitImageList, AssignCopiesItemsAndSettings) {
    TKitImageList Source(nullptr), Dest(nullptr);
    Source.DefaultCompressed = true;
    Source.DefaultPixelFormat = spf4bit;
    auto* Item = static_cast<TKitImageListItem*>(Source.Item(Source.AddItem(nullptr)));
    auto Red = Solid(16, 16, clRed);
    Item->AddImage(Red.get(), nullptr);
    // Two items already in the target show that Assign replaces the items and does not append: one
    // is left afterwards.
    Dest.AddItem(nullptr);
    Dest.AddItem(nullptr);
    Dest.Assign(&Source);
    ASSERT_EQ(Dest.Count(), 1);
    EXPECT_TRUE(Dest.DefaultCompressed);
    EXPECT_EQ(Dest.DefaultPixelFormat, spf4bit);
    EXPECT_EQ(Dest.ListItem(0)->ImagePixel(0, {3, 3}), clRed);
    // A bitmap is no source that the list can convert from, so Assign throws.
    EXPECT_THROW(Dest.Assign(Red.get()), EConvertError);
}

} // namespace
