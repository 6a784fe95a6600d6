/*
 * Keeps equal-sized images side by side in one strip bitmap per item, and draws, replaces and
 * streams them by index. An index leads through its info record to an X position, and that same X
 * addresses the image strip and, in a masked item, the mask strip. The strip may be wider than its
 * used part, because it grows several slots at a time. The list class holds no pixels: it picks an
 * item by list index and forwards the call, with defaults in some queries for an index past the
 * end. Changing the image size discards the stored images, so set it before adding any.
 */
#include "buttons/KitImageList.h"

#include "buttons/KitDraw.h"
#include "buttons/KitStreams.h"
#include "platform/win/Gdi.h"
#include "rtl/Streams.h"
#include "ui/ClassRegistry.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsGraphic.h"

namespace {

constexpr const char* SInvalidImageSize = "Invalid image size";
constexpr const char* STooManyImages = "Too many images";
// The transparent colour passed for an unmasked image: its bottom-left pixel, marked.
constexpr TColor TransparentMark = 0x02000000;

void CopyArea(TBitmap* Dest, int DestX, TBitmap* Source, int SourceX, int Width, int Height) {
    BitBlt(Dest->Canvas()->Handle(), DestX, 0, Width, Height, Source->Canvas()->Handle(), SourceX, 0, SRCCOPY);
}

} // namespace

TKitImageListItem::TKitImageListItem(TComponent* AOwner) : TKitListItem(AOwner) { Init(16, 16); }

TKitImageListItem::TKitImageListItem(TComponent* AOwner, int AWidth, int AHeight) : TKitListItem(AOwner) {
    if (AWidth <= 0 || AHeight <= 0) throw EInvalidGraphicOperation(SInvalidImageSize);
    Init(AWidth, AHeight);
}

TKitImageListItem::~TKitImageListItem() = default;

// The strips begin with a height but no width, and slot requests widen them. With 16-pixel images
// and AllocBy 4, the first request makes the image strip 64 wide and the fifth makes it 128.
void TKitImageListItem::Init(int AWidth, int AHeight) {
    FWidth = AWidth;
    FHeight = AHeight;
    FImageStrip = std::make_unique<TBitmap>();
    FMaskStrip = std::make_unique<TBitmap>();
    FImageStrip->SetHeight(FHeight);
    FMaskStrip->SetHeight(FHeight);
}

void TKitImageListItem::SetWidth(int Value) {
    if (Value == FWidth || Value <= 0) return;
    FWidth = Value;
    ClearImages();
    NotifyChange();
}

void TKitImageListItem::SetHeight(int Value) {
    if (Value == FHeight || Value <= 0) return;
    // Must be stored before ClearImages, which gives the new strips this height.
    FHeight = Value;
    ClearImages();
    NotifyChange();
}

// Lays the slots out from X 0 and resets their mask flags to the item's setting. The strip limit
// keeps a slot's start within 16 bits: the last of 2048 images 16 wide starts at 32752.
void TKitImageListItem::RebuildInfo(size_t Count) {
    FImageInfo.assign(Count, {});
    for (size_t I = 0; I < Count; ++I) FImageInfo[I] = {static_cast<int16_t>(I * FWidth), FMasked ? uint8_t{1} : uint8_t{0}, 0};
}

void TKitImageListItem::SetMasked(bool Value) {
    if (Value == FMasked) return;
    FMasked = Value;
    if (Value) {
        // Takes the image strip's full width, spare slots included, so that one X serves both
        // strips.
        FMaskStrip->SetSize(FImageStrip->Width(), FImageStrip->Height());
        FMaskStrip->SetMonochrome(true);
    } else {
        FMaskStrip->SetWidth(0);
    }
    RebuildInfo(FImageInfo.size());
    NotifyChange();
}

bool TKitImageListItem::CheckImageSize(TBitmap* Bitmap) const {
    if (!Bitmap) return false;
    // In a 16 by 16 item a 48 by 16 bitmap passes and a 40 by 16 one raises. Width 0 would divide
    // evenly, hence the separate test for it.
    if (Bitmap->Height() == FHeight && Bitmap->Width() % FWidth == 0 && Bitmap->Width() > 0) return true;
    throw EInvalidGraphicOperation(SInvalidImageSize);
}

void TKitImageListItem::GrowStrips(int NewWidth) {
    FImageStrip->SetSize(NewWidth, FHeight);
    if (FMasked) FMaskStrip->SetSize(NewWidth, FHeight);
}

int TKitImageListItem::AllocImageSlot() {
    const int NewUsed = FUsedWidth + FWidth;
    if (FImageStrip->Width() < NewUsed) {
        // Growth is at least one image even when AllocBy is zero or negative, so the new slot
        // fits. The limit applies to this grown width, not to the used width.
        const int NewWidth = FImageStrip->Width() + std::max(AllocBy, 1) * FWidth;
        if (NewWidth > KitMaxStripWidth) throw EInvalidGraphicOperation(STooManyImages);
        GrowStrips(NewWidth);
    }
    FUsedWidth = NewUsed;
    const int Index = ImageCount();
    FImageInfo.push_back({static_cast<int16_t>(FWidth * Index), 0, 0});
    return Index;
}

int TKitImageListItem::AddImage(TBitmap* Image, TBitmap* Mask) {
    if (!Image && !Mask) return AllocImageSlot();
    try {
        // Checked before a slot is taken, so a refused bitmap leaves no empty slot behind. A mask
        // without an image is refused too, and an unmasked item ignores the mask.
        if (!CheckImageSize(Image) || (FMasked && Mask && !CheckImageSize(Mask))) return -1;
    } catch (const EInvalidGraphicOperation&) {
        return -1;
    }
    const int Index = AllocImageSlot();
    ReplaceImage(Index, Image, Mask);
    return Index;
}

// Does nothing when Image is null or a size check fails, but an index out of range still throws
// from SlotX.
void TKitImageListItem::ReplaceImage(int Index, TBitmap* Image, TBitmap* Mask) {
    try {
        if (!CheckImageSize(Image) || (FMasked && Mask && !CheckImageSize(Mask))) return;
    } catch (const EInvalidGraphicOperation&) {
        return;
    }
    const int X = SlotX(Index);
    // Copies just the first FWidth columns, so a 48-pixel bitmap given to a 16-pixel item supplies
    // one image, not three.
    CopyArea(FImageStrip.get(), X, Image, 0, FWidth, FHeight);
    if (FMasked) {
        FImageInfo[static_cast<size_t>(Index)].HasMask = Mask ? 1 : 0;
        if (Mask) {
            FMaskStrip->SetMonochrome(true);
            CopyArea(FMaskStrip.get(), X, Mask, 0, FWidth, FHeight);
        } else {
            // Black means opaque, so an image without a mask shows whole. This also wipes the mask
            // of the slot's previous image.
            PatBlt(FMaskStrip->Canvas()->Handle(), X, 0, FWidth, FHeight, BLACKNESS);
        }
    }
    NotifyChange();
}

void TKitImageListItem::ReplaceImageKeyed(int Index, TBitmap* Bitmap, TColor TransparentColor) {
    // Unlike in ReplaceImage, a size error reaches the caller here.
    if (!CheckImageSize(Bitmap)) return;
    if (!FMasked) {
        ReplaceImage(Index, Bitmap, nullptr);
        return;
    }
    TBitmap Image, Mask;
    KitMakeMask(Bitmap, &Mask, TransparentColor, &Image);
    ReplaceImage(Index, &Image, &Mask);
}

TRect TKitImageListItem::ImageBounds(int Index) const {
    const int X = SlotX(Index);
    return {X, 0, X + FWidth, FHeight};
}

TColor TKitImageListItem::ImageTransparentColor(int Index) const {
    return FImageStrip->Canvas()->Pixels(SlotX(Index), FHeight - 1);
}

TColor TKitImageListItem::ImagePixel(int Index, const TPoint& P) const {
    return FImageStrip->Canvas()->Pixels(SlotX(Index) + P.X, P.Y);
}

// Resizes Bitmap to one image and copies the pixels without the mask.
void TKitImageListItem::CopyImage(int Index, TBitmap* Bitmap) const {
    if (!Bitmap) return;
    Bitmap->SetSize(FWidth, FHeight);
    CopyArea(Bitmap, 0, FImageStrip.get(), SlotX(Index), FWidth, FHeight);
}

// Replaces the strip bitmaps instead of emptying them, so pointers obtained earlier from
// ImageStrip or MaskStrip become invalid.
void TKitImageListItem::ClearImages() {
    BeginChange();
    FImageStrip = std::make_unique<TBitmap>();
    FImageStrip->SetHeight(FHeight);
    FMaskStrip = std::make_unique<TBitmap>();
    if (FMasked) {
        FMaskStrip->SetMonochrome(true);
        FMaskStrip->SetHeight(FHeight);
    }
    FUsedWidth = 0;
    FImageInfo.clear();
    EndChange(false);
}

void TKitImageListItem::AppendImages(TKitImageListItem* Source) {
    if (Source->FWidth != FWidth || Source->FHeight != FHeight) throw EInvalidGraphicOperation(SInvalidImageSize);
    if (Source->FImageInfo.empty()) return;
    BeginChange();
    const int NewUsed = Source->ImageCount() * FWidth + FUsedWidth;
    if (NewUsed > KitMaxStripWidth) {
        // Closes the change opened above before throwing, so that the two calls stay paired.
        EndChange(false);
        throw EInvalidGraphicOperation(STooManyImages);
    }
    // Grows to the exact width needed, with no spare slots.
    if (FImageStrip->Width() < NewUsed) GrowStrips(NewUsed);
    const int Width = Source->ImageCount() * FWidth;
    CopyArea(FImageStrip.get(), FUsedWidth, Source->FImageStrip.get(), 0, Width, FHeight);
    if (FMasked && Source->FMasked) CopyArea(FMaskStrip.get(), FUsedWidth, Source->FMaskStrip.get(), 0, Width, FHeight);
    // Positions are worked out afresh, not taken from Source: after three 16-pixel images the
    // first appended one starts at 48.
    for (const TImageInfo& Info : Source->FImageInfo)
        FImageInfo.push_back({static_cast<int16_t>(ImageCount() * FWidth), Info.HasMask, Info.Extra});
    FUsedWidth = NewUsed;
    EndChange(true);
}

void TKitImageListItem::Assign(TPersistent* Source) {
    auto* Other = dynamic_cast<TKitImageListItem*>(Source);
    if (!Other) {
        TKitListItem::Assign(Source);
        return;
    }
    Compressed = Other->Compressed;
    Description = Other->Description;
    PixelFormat = Other->PixelFormat;
    Ident = Other->Ident;
    AllocBy = Other->AllocBy;
    FHeight = Other->FHeight;
    FMasked = Other->FMasked;
    FWidth = Other->FWidth;
    // Size and mask setting are copied before this, because ClearImages builds the strips from
    // them and AppendImages rejects a source of another size.
    ClearImages();
    AppendImages(Other);
}

void TKitImageListItem::DrawImage(TCanvas* Canvas, int X, int Y, int Index) {
    const int SX = SlotX(Index);
    if (!FMasked) {
        BitBlt(Canvas->Handle(), X, Y, FWidth, FHeight, FImageStrip->Canvas()->Handle(), SX, 0, Canvas->CopyMode());
        return;
    }
    HDC DC = Canvas->Handle();
    // A monochrome source takes the target's text colour for 0 bits and its background colour for
    // 1 bits. With black and white set, the AND clears the opaque pixels and keeps the rest, and
    // the OR then adds the image, which must be black wherever it is transparent.
    const COLORREF OldBack = SetBkColor(DC, 0xFFFFFF);
    const COLORREF OldText = SetTextColor(DC, 0);
    BitBlt(DC, X, Y, FWidth, FHeight, FMaskStrip->Canvas()->Handle(), SX, 0, SRCAND);
    BitBlt(DC, X, Y, FWidth, FHeight, FImageStrip->Canvas()->Handle(), SX, 0, SRCPAINT);
    SetBkColor(DC, OldBack);
    SetTextColor(DC, OldText);
}

// In a masked item the mask strip decides what shows and Color is dropped; otherwise Color is
// passed on.
void TKitImageListItem::DrawThrough(TCanvas* Canvas, const TRect& Rect, TRect& Drawn, int Index, TColor Color,
                                    uint32_t Flags) {
    if (FMasked)
        KitDrawBitmapEx(Canvas, Rect, FImageStrip->Canvas(), Drawn, FMaskStrip.get(), 0, 0, Flags | kdoMask,
                        ImageBounds(Index));
    else
        KitDrawBitmapEx(Canvas, Rect, FImageStrip->Canvas(), Drawn, nullptr, 0, Color, Flags, ImageBounds(Index));
}

void TKitImageListItem::DrawImageInRect(TCanvas* Canvas, const TRect& Rect, TRect& Drawn, int Index, uint32_t Flags) {
    DrawThrough(Canvas, Rect, Drawn, Index, ImageTransparentColor(Index) | TransparentMark, Flags);
}

void TKitImageListItem::DrawImageClipped(TCanvas* Canvas, const TRect& Rect, int Index, TColor Color,
                                         uint32_t ClipOffset, uint32_t Flags) {
    KitClipped(Canvas, Rect, ClipOffset, Flags, [&] {
        TRect Drawn;
        DrawThrough(Canvas, Rect, Drawn, Index, Color, Flags);
    });
}

void TKitImageListItem::WriteItem(TStream& Stream) {
    TKitListItem::WriteItem(Stream);
    const int K = ImageCount();
    // Cuts the spare slots off the live strip before saving: five 16-pixel images in a 128-pixel
    // strip leave 80. The next added image makes it grow again.
    if (FImageStrip->Width() > K * FWidth) FImageStrip->SetWidth(K * FWidth);
    FUsedWidth = K * FWidth;
    WriteInt32(Stream, FHeight);
    WriteInt32(Stream, FWidth);
    WriteInt32(Stream, AllocBy);
    WriteByte(Stream, FMasked ? 1 : 0);
    WriteInt32(Stream, K);
    // ReadItem likewise expects no strips after a zero count.
    if (K == 0) return;
    WriteBitmap(Stream, FImageStrip.get(), Compressed, KitPixelFormatColors(PixelFormat));
    if (FMasked) WriteBitmap(Stream, FMaskStrip.get(), Compressed, 2);
}

void TKitImageListItem::ReadItem(TStream& Stream) {
    TKitListItem::ReadItem(Stream);
    // The order of these reads must match WriteItem. The size test below multiplies in 64 bits,
    // since a count of 300 million at width 16 would overflow 32.
    const int32_t H = ReadInt32(Stream), W = ReadInt32(Stream), Alloc = ReadInt32(Stream);
    const bool IsMasked = ReadByte(Stream) != 0;
    const int32_t K = ReadInt32(Stream);
    // Sizes no writer gives: refused before anything is allocated.
    if (H <= 0 || W <= 0 || W > KitMaxStripWidth || H > KitMaxStripWidth || K < 0 ||
        static_cast<int64_t>(K) * W > KitMaxStripWidth)
        throw EReadError(SReadError);
    FHeight = H;
    FWidth = W;
    AllocBy = Alloc;
    FMasked = IsMasked;
    ClearImages();
    if (K > 0) {
        ReadBitmap(Stream, FImageStrip.get(), Compressed);
        if (FMasked) ReadBitmap(Stream, FMaskStrip.get(), Compressed);
    }
    FUsedWidth = FImageStrip->Width();
    // The stream holds no flags per image, so the slots take the item's mask setting.
    RebuildInfo(static_cast<size_t>(K));
}

TKitImageList::TKitImageList(TComponent* AOwner) : TKitCustomImageList(AOwner) {
    // Runs for each list constructed, so registering has to tolerate repeats.
    RegisterClass<TKitImageListItem>("TKitImageListItem");
}

TCanvas* TKitImageList::ListCanvas(int ListIndex) { return ListItem(ListIndex)->ImageStrip()->Canvas(); }

TRect TKitImageList::ImageBounds(int ListIndex, int ImageIndex) { return ListItem(ListIndex)->ImageBounds(ImageIndex); }

// Which selects the width with 0 and the height with 1.
int TKitImageList::ImageDimension(int ListIndex, int Which) {
    if (ListIndex >= Count()) return 0;
    if (Which == 0) return ListItem(ListIndex)->Width();
    if (Which == 1) return ListItem(ListIndex)->Height();
    return 0;
}

// The -1 tells a missing list from an empty one, which gives 0.
int TKitImageList::ImageCount(int ListIndex) { return ListIndex < Count() ? ListItem(ListIndex)->ImageCount() : -1; }

// Tests both ends of both indexes, so call it before methods such as CopyImage that go straight to
// the item.
bool TKitImageList::IsValidImage(int ListIndex, int ImageIndex) {
    return ListIndex >= 0 && ListIndex < Count() && ImageIndex >= 0 && ImageIndex < ListItem(ListIndex)->ImageCount();
}

void TKitImageList::CopyImage(int ListIndex, int ImageIndex, TBitmap* Bitmap) {
    ListItem(ListIndex)->CopyImage(ImageIndex, Bitmap);
}

bool TKitImageList::IsMaskedList(int ListIndex) { return ListItem(ListIndex)->Masked(); }

HPALETTE TKitImageList::ListPalette(int ListIndex) {
    return ListIndex < Count() ? ListItem(ListIndex)->ImageStrip()->Palette() : 0;
}

TColor TKitImageList::ImageTransparentColor(int ListIndex, int ImageIndex) {
    // White covers only a list index past the end; a bad image index still throws from SlotX.
    return ListIndex < Count() ? ListItem(ListIndex)->ImageTransparentColor(ImageIndex) : clWhite;
}

TColor TKitImageList::ImagePixel(const TPoint& P, int ListIndex, int ImageIndex) {
    return ListIndex < Count() ? ListItem(ListIndex)->ImagePixel(ImageIndex, P) : clWhite;
}

void TKitImageList::DrawImage(TCanvas* Canvas, int X, int Y, int ListIndex, int ImageIndex) {
    ListItem(ListIndex)->DrawImage(Canvas, X, Y, ImageIndex);
}

void TKitImageList::DrawImageInRect(TCanvas* Canvas, const TRect& Rect, TRect& Drawn, int ListIndex, int ImageIndex,
                                    uint32_t Flags) {
    ListItem(ListIndex)->DrawImageInRect(Canvas, Rect, Drawn, ImageIndex, Flags);
}

void TKitImageList::DrawImageClipped(TCanvas* Canvas, const TRect& Rect, int ListIndex, int ImageIndex, TColor Color,
                                     uint32_t ClipOffset, uint32_t Flags) {
    ListItem(ListIndex)->DrawImageClipped(Canvas, Rect, ImageIndex, Color, ClipOffset, Flags);
}
