// TKitGlyph: a button's glyph bitmap and the images it derives from it, one per button state,
// kept in lists shared by every glyph of the same image size (the glyph cache).
#pragma once

#include "buttons/KitImageList.h"
#include "platform/win/WinTypes.h"
#include "rtl/Object.h"
#include "ui/GraphicsColors.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBitmap;
class TCanvas;
class TKit3DCaption;
class TKitGlyphTextLayout;

// The image list item of one image size, with a count of images in use; freed indices are
// reused and the strip never shrinks.
class TKitGlyphList : public TKitImageListItem {
public:
    TKitGlyphList(int32_t AWidth, int32_t AHeight);
    const char* ClassName() const override { return "TKitGlyphList"; }
    // Stores Image (mask made from TransparentColor) at the first free index.
    int32_t AddImage(TBitmap* Image, TColor TransparentColor);
    void FreeIndex(int32_t Index);
    // Images in use.
    int32_t Count() const { return FCount; }

private:
    std::vector<bool> FUsed;
    int32_t FCount = 0;
};

class TKitGlyphCache {
public:
    // The list of this image size, made when there is none.
    TKitGlyphList* GetList(int32_t AWidth, int32_t AHeight);
    // Frees List when none of its images is in use.
    void ReleaseList(TKitGlyphList* List);
    bool IsEmpty() const { return FLists.empty(); }
    int32_t ListCount() const { return static_cast<int32_t>(FLists.size()); }

private:
    std::vector<std::unique_ptr<TKitGlyphList>> FLists;
};

// The cache all glyphs share while any glyph holds a list (null otherwise).
TKitGlyphCache* KitGlyphCache();

class TKitGlyph {
public:
    TKitGlyph();
    ~TKitGlyph();
    TKitGlyph(const TKitGlyph&) = delete;
    TKitGlyph& operator=(const TKitGlyph&) = delete;

    // The source strip, owned; loading into it in place rebuilds the state images.
    TBitmap* Glyph() const { return FBitmap.get(); }
    // Takes a copy of Value (null empties) and derives NumGlyphs from a strip of squares.
    void SetGlyph(TBitmap* Value);
    uint8_t NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(uint8_t Value);
    bool Uncoloured() const { return FUncoloured; }
    void SetUncoloured(bool Value);

    // The index of the state's image in the shared list, built on first use; -1 when none.
    int32_t StateImage(uint8_t State);
    // Returns every derived image to the shared list.
    void ReleaseImages();
    // Draws the state's image with the caption through the layout engine.
    void Draw(TCanvas* Canvas, const std::string& Text, uint32_t TextFlags, bool MultiLine, uint32_t Options,
              TKitGlyphTextLayout* Layout, uint8_t State, TRect& Rect, TKit3DCaption* Effect);
    // The shared list of this glyph's size (null until an image was built).
    TKitGlyphList* List() const { return FList; }

    TNotifyEvent OnChange;

private:
    void GlyphChanged(TObject* Sender);
    int32_t SlotOf(uint8_t State) const;

    std::unique_ptr<TBitmap> FBitmap;
    std::array<int32_t, 9> FSlots;
    TKitGlyphList* FList = nullptr;
    uint8_t FNumGlyphs = 1;
    bool FUncoloured = false;
    TColor FTransparentColor = clNone;
};
