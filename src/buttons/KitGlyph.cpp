/*
 * Turns a glyph strip into one image per button state on demand and keeps those images in lists
 * shared by glyphs of equal image size. Drawing asks StateImage for an index; SlotOf decides which
 * states share an image, and the first request builds it and stores it in a list from the cache.
 * Changing the bitmap, the count or the colouring releases the images, so the next request
 * rebuilds them. The cache is made with the first image and goes when a dying glyph leaves it
 * empty.
 */
#include "buttons/KitGlyph.h"

#include "buttons/KitButtonStyles.h"
#include "buttons/KitGlyphImages.h"
#include "buttons/KitGlyphLayout.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"

#include <algorithm>

// ---- The shared lists ----

TKitGlyphList::TKitGlyphList(int32_t AWidth, int32_t AHeight) : TKitImageListItem(nullptr, AWidth, AHeight) {
    SetMasked(true);
}

// The index is the position of the first false in FUsed, or the size of FUsed when all are taken:
// {true, false, true} gives 1, which reuses the hole without growing the strip.
int32_t TKitGlyphList::AddImage(TBitmap* Image, TColor TransparentColor) {
    const auto Free = std::find(FUsed.begin(), FUsed.end(), false);
    const int32_t Index = static_cast<int32_t>(Free - FUsed.begin());
    if (Index >= ImageCount()) {
        // Every glyph's state images of one size share the strip: it doubles as it grows (within
        // the strip's limit), so that each image is copied a few times rather than once per
        // four images added after it.
        AllocBy = std::max(4, std::min(ImageCount(), (KitMaxStripWidth - ImageStrip()->Width()) / Width()));
        TKitImageListItem::AddImage(nullptr, nullptr);
    }
    if (Free == FUsed.end()) FUsed.push_back(true);
    else *Free = true;
    ReplaceImageKeyed(Index, Image, TransparentColor);
    ++FCount;
    return Index;
}

// Out-of-range and already free indices are ignored, so FCount drops once per image; ReleaseList
// depends on that count.
void TKitGlyphList::FreeIndex(int32_t Index) {
    if (Index < 0 || Index >= static_cast<int32_t>(FUsed.size()) || !FUsed[Index]) return;
    FUsed[Index] = false;
    --FCount;
}

TKitGlyphList* TKitGlyphCache::GetList(int32_t AWidth, int32_t AHeight) {
    for (const auto& L : FLists)
        if (L->Width() == AWidth && L->Height() == AHeight) return L.get();
    FLists.push_back(std::make_unique<TKitGlyphList>(AWidth, AHeight));
    return FLists.back().get();
}

void TKitGlyphCache::ReleaseList(TKitGlyphList* List) {
    if (!List || List->Count() != 0) return;
    std::erase_if(FLists, [List](const auto& L) { return L.get() == List; });
}

namespace {

std::unique_ptr<TKitGlyphCache>& CacheSlot() {
    static std::unique_ptr<TKitGlyphCache> Cache;
    return Cache;
}

}  // namespace

TKitGlyphCache* KitGlyphCache() { return CacheSlot().get(); }

// ---- The glyph ----

TKitGlyph::TKitGlyph() : FBitmap(std::make_unique<TBitmap>()) {
    FSlots.fill(-1);
    FBitmap->OnChange = [this](TObject* Sender) { GlyphChanged(Sender); };
}

TKitGlyph::~TKitGlyph() {
    // The handler captures this, so it is detached before the members go.
    FBitmap->OnChange = nullptr;
    ReleaseImages();
    if (CacheSlot() && CacheSlot()->IsEmpty()) CacheSlot().reset();
}

void TKitGlyph::GlyphChanged(TObject* Sender) {
    (void)Sender;
    FTransparentColor = FBitmap->TransparentColor();
    ReleaseImages();
    if (OnChange) OnChange(nullptr);
}

void TKitGlyph::SetGlyph(TBitmap* Value) {
    ReleaseImages();
    FBitmap->Assign(Value);
    if (!Value || FBitmap->Height() <= 0) return;
    FTransparentColor = FBitmap->TransparentColor();
    const int32_t W = FBitmap->Width(), H = FBitmap->Height();
    // A 64 by 16 bitmap gives 4 and a 96 by 16 one gives 1; a width that is no multiple of the
    // height, such as 40 by 16, leaves the count as it was.
    if (W % H == 0) {
        // A strip of six or more squares is one glyph; an empty strip still counts as one.
        const int32_t N = W / H;
        FNumGlyphs = static_cast<uint8_t>(N >= 1 && N < 6 ? N : 1);
    }
}

void TKitGlyph::SetNumGlyphs(uint8_t Value) {
    // Zero is refused because StateImage divides the strip's width by this count.
    if (Value == 0 || Value == FNumGlyphs) return;
    ReleaseImages();
    FNumGlyphs = Value;
}

void TKitGlyph::SetUncoloured(bool Value) {
    if (Value == FUncoloured) return;
    ReleaseImages();
    FUncoloured = Value;
}

// The slots are freed before the list is offered back, since ReleaseList keeps a list that still
// counts images.
void TKitGlyph::ReleaseImages() {
    for (int32_t& Slot : FSlots) {
        if (Slot >= 0 && FList) FList->FreeIndex(Slot);
        Slot = -1;
    }
    if (FList && CacheSlot()) CacheSlot()->ReleaseList(FList);
    FList = nullptr;
}

int32_t TKitGlyph::SlotOf(uint8_t State) const {
    if (State == KitStateDisabled || State == KitStateDisabledDown) return 1;
    if (State < FNumGlyphs) return State;
    if (FUncoloured) return State == KitStateDropped ? 4 : 2;
    return 0;
}

int32_t TKitGlyph::StateImage(uint8_t State) {
    const int32_t Slot = SlotOf(State);
    if (FSlots[Slot] >= 0) return FSlots[Slot];
    if (FBitmap->Empty()) return -1;
    if (Slot >= 5) return -1;
    const int32_t W = FBitmap->Width() / FNumGlyphs, H = FBitmap->Height();
    if (W <= 0) return -1;
    if (!FList) {
        if (!CacheSlot()) CacheSlot() = std::make_unique<TKitGlyphCache>();
        FList = CacheSlot()->GetList(W, H);
    }
    TBitmap Image(W, H);
    auto CopySubImage = [&](TBitmap* Dest, int32_t Index) {
        Dest->Canvas()->CopyRect(Rect(0, 0, W, H), FBitmap->Canvas(), Bounds(Index * W, 0, W, H));
    };
    // A picture present in the strip is copied as it is, except slot 0 of an uncoloured glyph,
    // which becomes the grey version of the first picture. A missing slot 1 becomes the embossed
    // look, and other missing slots repeat the first picture in colour.
    if (Slot < FNumGlyphs && !(FUncoloured && Slot == 0)) {
        CopySubImage(&Image, Slot);
    } else {
        TBitmap First(W, H);
        CopySubImage(&First, 0);
        // KitDisabledGlyph fills its background with the source's transparent colour, so the
        // cut-out must carry the one kept for the whole strip.
        First.SetTransparentColor(FTransparentColor);
        if (Slot == 0) KitGreyGlyph(&Image, &First);
        else if (Slot == 1) KitDisabledGlyph(&Image, &First, 0, 0);
        else Image.Assign(&First);
    }
    FSlots[Slot] = FList->AddImage(&Image, FTransparentColor);
    return FSlots[Slot];
}

void TKitGlyph::Draw(TCanvas* Canvas, const std::string& Text, uint32_t TextFlags, bool MultiLine, uint32_t Options,
                     TKitGlyphTextLayout* Layout, uint8_t State, TRect& Rect, TKit3DCaption* Effect) {
    TKitLayoutResult Result;
    const int32_t Index = StateImage(State);
    if (Index < 0) {
        KitDrawGlyphAndText(Canvas, Text, Effect, Result, TextFlags, Options, false, true, MultiLine, Layout, clNone,
                            nullptr, TRect(), nullptr, Rect);
        return;
    }
    KitDrawGlyphAndText(Canvas, Text, Effect, Result, TextFlags, Options, true, true, MultiLine, Layout,
                        FTransparentColor, FList->MaskStrip(), FList->ImageBounds(Index),
                        FList->ImageStrip()->Canvas(), Rect);
}
