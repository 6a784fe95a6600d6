// The image list: items that keep equal-sized images side by side in one strip bitmap, with an
// optional monochrome mask strip (black where an image is opaque, white where transparent).
#pragma once

#include "buttons/KitContainer.h"

#include <memory>
#include <vector>

// The strip never grows past this many pixels.
inline constexpr int KitMaxStripWidth = 32768;

class TKitImageListItem : public TKitListItem {
public:
    // 16 by 16 images.
    explicit TKitImageListItem(TComponent* AOwner);
    // AWidth by AHeight images; raises EInvalidGraphicOperation "Invalid image size" when either
    // is not positive.
    TKitImageListItem(TComponent* AOwner, int AWidth, int AHeight);
    ~TKitImageListItem() override;
    const char* ClassName() const override { return "TKitImageListItem"; }

    int AllocBy = 4;
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Ignored when unchanged or not positive; clears the images.
    void SetWidth(int Value);
    void SetHeight(int Value);
    bool Masked() const { return FMasked; }
    // Makes or empties the mask strip; every image keeps its place and takes the new has-mask.
    void SetMasked(bool Value);
    int UsedWidth() const { return FUsedWidth; }
    TBitmap* ImageStrip() const { return FImageStrip.get(); }
    TBitmap* MaskStrip() const { return FMaskStrip.get(); }
    int ImageCount() const { return static_cast<int>(FImageInfo.size()); }
    bool ImageHasMask(int Index) const { return FImageInfo.at(static_cast<size_t>(Index)).HasMask != 0; }

    // False for null; true for Height rows and a multiple of Width columns; otherwise raises
    // "Invalid image size".
    bool CheckImageSize(TBitmap* Bitmap) const;
    // Takes the next slot, growing the strips by AllocBy images; raises "Too many images" past
    // the strip's limit, leaving the item as it was.
    int AllocImageSlot();
    // An empty slot when both are null; -1 when a size check fails.
    int AddImage(TBitmap* Image, TBitmap* Mask);
    void ReplaceImage(int Index, TBitmap* Image, TBitmap* Mask);
    // Splits Bitmap on TransparentColor into image and mask for a masked list.
    void ReplaceImageKeyed(int Index, TBitmap* Bitmap, TColor TransparentColor);
    TRect ImageBounds(int Index) const;
    // The image's bottom-left pixel.
    TColor ImageTransparentColor(int Index) const;
    TColor ImagePixel(int Index, const TPoint& P) const;
    void CopyImage(int Index, TBitmap* Bitmap) const;
    void ClearImages();
    // Appends Source's images (same size required).
    void AppendImages(TKitImageListItem* Source);
    void Assign(TPersistent* Source) override;

    void DrawImage(TCanvas* Canvas, int X, int Y, int Index);
    void DrawImageInRect(TCanvas* Canvas, const TRect& Rect, TRect& Drawn, int Index, uint32_t Flags);
    void DrawImageClipped(TCanvas* Canvas, const TRect& Rect, int Index, TColor Color, uint32_t ClipOffset,
                          uint32_t Flags);

    void ClearItem() override { ClearImages(); }
    bool IsEmptyItem() override { return FImageInfo.empty(); }
    void ReadItem(TStream& Stream) override;
    void WriteItem(TStream& Stream) override;

private:
    struct TImageInfo {
        int16_t X = 0;
        uint8_t HasMask = 0;
        uint8_t Extra = 0;
    };
    void Init(int AWidth, int AHeight);
    // The strips' width becomes Width, keeping what fits.
    void GrowStrips(int NewWidth);
    void RebuildInfo(size_t Count);
    int SlotX(int Index) const { return FImageInfo.at(static_cast<size_t>(Index)).X; }
    void DrawThrough(TCanvas* Canvas, const TRect& Rect, TRect& Drawn, int Index, TColor Color, uint32_t Flags);

    int FWidth = 16;
    int FHeight = 16;
    bool FMasked = false;
    int FUsedWidth = 0;
    std::unique_ptr<TBitmap> FImageStrip;
    std::unique_ptr<TBitmap> FMaskStrip;
    std::vector<TImageInfo> FImageInfo;
};

class TKitImageList : public TKitCustomImageList {
public:
    explicit TKitImageList(TComponent* AOwner);
    const char* ClassName() const override { return "TKitImageList"; }
    int ListKind() const override { return 0; }
    TKitImageListItem* ListItem(int Index) const { return static_cast<TKitImageListItem*>(Item(Index)); }

    TCanvas* ListCanvas(int ListIndex) override;
    TRect ImageBounds(int ListIndex, int ImageIndex) override;
    int ImageDimension(int ListIndex, int Which) override;
    int ImageCount(int ListIndex) override;
    bool IsValidImage(int ListIndex, int ImageIndex) override;
    void CopyImage(int ListIndex, int ImageIndex, TBitmap* Bitmap) override;
    bool IsMaskedList(int ListIndex) override;
    HPALETTE ListPalette(int ListIndex) override;
    TColor ImageTransparentColor(int ListIndex, int ImageIndex) override;
    TColor ImagePixel(const TPoint& P, int ListIndex, int ImageIndex) override;
    void DrawImage(TCanvas* Canvas, int X, int Y, int ListIndex, int ImageIndex) override;
    void DrawImageInRect(TCanvas* Canvas, const TRect& Rect, TRect& Drawn, int ListIndex, int ImageIndex,
                         uint32_t Flags) override;
    void DrawImageClipped(TCanvas* Canvas, const TRect& Rect, int ListIndex, int ImageIndex, TColor Color,
                          uint32_t ClipOffset, uint32_t Flags) override;

protected:
    TKitListItem* CreateItem() override { return new TKitImageListItem(this); }
};
