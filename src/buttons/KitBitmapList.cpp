/*
 * Keeps one bitmap per list item, saves and loads it, and serves it through the index-based image
 * operations of an image list. List methods fetch the item by list index and hand its bitmap to a
 * canvas or to the shared drawing helpers. The size, count, palette and colour queries check the
 * index first and return a neutral value when it is out of range. The canvas, bounds, copy and
 * draw methods make no such check of their own.
 */
#include "buttons/KitBitmapList.h"

#include "buttons/KitDraw.h"
#include "buttons/KitStreams.h"
#include "ui/ClassRegistry.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"

TKitBitmapListItem::TKitBitmapListItem(TComponent* AOwner)
    : TKitListItem(AOwner), FBitmap(std::make_unique<TBitmap>()) {}

TKitBitmapListItem::~TKitBitmapListItem() = default;

void TKitBitmapListItem::SetBitmap(TBitmap* Value) {
    FBitmap->Assign(Value);
    // Notifies after the copy, so a handler that reads the bitmap sees the new picture.
    NotifyChange();
}

// kifData tells ReadItem whether bitmap data follows the header. WriteItem tests the same
// condition, so the two must change together.
uint8_t TKitBitmapListItem::ItemFlags() {
    uint8_t Flags = TKitListItem::ItemFlags();
    if (!FBitmap->Empty()) Flags |= kifData;
    return Flags;
}

void TKitBitmapListItem::WriteItem(TStream& Stream) {
    TKitListItem::WriteItem(Stream);
    if (!FBitmap->Empty()) WriteBitmap(Stream, FBitmap.get(), Compressed, KitPixelFormatColors(PixelFormat));
}

void TKitBitmapListItem::ReadItem(TStream& Stream) {
    // The header must be read first, since the bitmap data comes after it. An item stored without
    // a bitmap gets a fresh empty one, so no earlier picture survives the read.
    if (ReadHeader(Stream) & kifData)
        ReadBitmap(Stream, FBitmap.get(), Compressed);
    else
        FBitmap = std::make_unique<TBitmap>();
}

void TKitBitmapListItem::ClearItem() { FBitmap = std::make_unique<TBitmap>(); }

bool TKitBitmapListItem::IsEmptyItem() { return FBitmap->Empty(); }

void TKitBitmapListItem::Assign(TPersistent* Source) {
    auto* Other = dynamic_cast<TKitBitmapListItem*>(Source);
    if (!Other) {
        TKitListItem::Assign(Source);
        return;
    }
    // The plain fields go first because SetBitmap notifies, and by then the item should be
    // complete.
    Compressed = Other->Compressed;
    Description = Other->Description;
    Ident = Other->Ident;
    PixelFormat = Other->PixelFormat;
    SetBitmap(Other->FBitmap.get());
}

TKitBitmapList::TKitBitmapList(TComponent* AOwner) : TKitCustomImageList(AOwner) {
    RegisterClass<TKitBitmapListItem>("TKitBitmapListItem");
}

TCanvas* TKitBitmapList::ListCanvas(int ListIndex) { return ListItem(ListIndex)->Bitmap()->Canvas(); }

TRect TKitBitmapList::ImageBounds(int ListIndex, int) {
    TBitmap* Bitmap = ListItem(ListIndex)->Bitmap();
    return {0, 0, Bitmap->Width(), Bitmap->Height()};
}

// Which selects 0 for width and 1 for height; another value gives 0.
int TKitBitmapList::ImageDimension(int ListIndex, int Which) {
    if (!InRange(ListIndex)) return 0;
    if (Which == 0) return ListItem(ListIndex)->Bitmap()->Width();
    if (Which == 1) return ListItem(ListIndex)->Bitmap()->Height();
    return 0;
}

int TKitBitmapList::ImageCount(int ListIndex) {
    return InRange(ListIndex) && !ListItem(ListIndex)->IsEmptyItem() ? 1 : 0;
}

// The image index plays no part: for a filled item, index 5 is as valid as index 0.
bool TKitBitmapList::IsValidImage(int ListIndex, int) { return ImageCount(ListIndex) == 1; }

void TKitBitmapList::CopyImage(int ListIndex, int, TBitmap* Bitmap) {
    if (Bitmap) Bitmap->Assign(ListItem(ListIndex)->Bitmap());
}

HPALETTE TKitBitmapList::ListPalette(int ListIndex) {
    return InRange(ListIndex) ? ListItem(ListIndex)->Bitmap()->Palette() : 0;
}

TColor TKitBitmapList::ImageTransparentColor(int ListIndex, int) {
    return InRange(ListIndex) ? ListItem(ListIndex)->Bitmap()->TransparentColor() : clWhite;
}

TColor TKitBitmapList::ImagePixel(const TPoint& P, int ListIndex, int) {
    return InRange(ListIndex) ? ListItem(ListIndex)->Bitmap()->Canvas()->Pixels(P.X, P.Y) : clWhite;
}

void TKitBitmapList::DrawImage(TCanvas* Canvas, int X, int Y, int ListIndex, int) {
    TBitmap* Bitmap = ListItem(ListIndex)->Bitmap();
    TRect Covered;
    // The target has the bitmap's own size: a 16 by 16 bitmap at X 10, Y 20 gets {10, 20, 26, 36}.
    // The covered area is not passed on.
    KitDrawBitmapTo(Canvas, {X, Y, X + Bitmap->Width(), Y + Bitmap->Height()}, Bitmap, Covered, 0, 0);
}

void TKitBitmapList::DrawImageInRect(TCanvas* Canvas, const TRect& Rect, TRect& Drawn, int ListIndex, int,
                                     uint32_t Flags) {
    TBitmap* Bitmap = ListItem(ListIndex)->Bitmap();
    // Unlike DrawImage, this passes the bitmap's transparent colour and reports the drawn area to
    // the caller.
    KitDrawBitmapTo(Canvas, Rect, Bitmap, Drawn, Bitmap->TransparentColor(), Flags);
}

void TKitBitmapList::DrawImageClipped(TCanvas* Canvas, const TRect& Rect, int ListIndex, int, TColor Color,
                                      uint32_t ClipOffset, uint32_t Flags) {
    KitDrawBitmap(Canvas, Rect, ListItem(ListIndex)->Bitmap(), Color, ClipOffset, Flags);
}
