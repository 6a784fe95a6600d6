// The bitmap list: items holding one bitmap of any size each, drawn through the image-list
// operations with the image index ignored.
#pragma once

#include "buttons/KitContainer.h"

#include <memory>

class TKitBitmapListItem : public TKitListItem {
public:
    explicit TKitBitmapListItem(TComponent* AOwner);
    ~TKitBitmapListItem() override;
    const char* ClassName() const override { return "TKitBitmapListItem"; }

    // The item keeps ownership. ReadItem and ClearItem can replace the object, so fetch the
    // pointer again after either instead of holding on to it.
    TBitmap* Bitmap() const { return FBitmap.get(); }
    // Copies Value into the item's own bitmap.
    void SetBitmap(TBitmap* Value);

    uint8_t ItemFlags() override;
    void WriteItem(TStream& Stream) override;
    void ReadItem(TStream& Stream) override;
    void ClearItem() override;
    bool IsEmptyItem() override;
    void Assign(TPersistent* Source) override;

private:
    // Created in the constructor and replaced only by another new bitmap, so it is not null and
    // the methods use it without a test. "No picture" is an empty bitmap.
    std::unique_ptr<TBitmap> FBitmap;
};

class TKitBitmapList : public TKitCustomImageList {
public:
    explicit TKitBitmapList(TComponent* AOwner);
    const char* ClassName() const override { return "TKitBitmapList"; }
    int ListKind() const override { return 1; }
    // The cast is unchecked and relies on CreateItem making items of this class.
    TKitBitmapListItem* ListItem(int Index) const { return static_cast<TKitBitmapListItem*>(Item(Index)); }

    TCanvas* ListCanvas(int ListIndex) override;
    TRect ImageBounds(int ListIndex, int ImageIndex) override;
    int ImageDimension(int ListIndex, int Which) override;
    int ImageCount(int ListIndex) override;
    bool IsValidImage(int ListIndex, int ImageIndex) override;
    void CopyImage(int ListIndex, int ImageIndex, TBitmap* Bitmap) override;
    // Transparency comes from a colour of the bitmap, not from a mask.
    bool IsMaskedList(int) override { return false; }
    HPALETTE ListPalette(int ListIndex) override;
    TColor ImageTransparentColor(int ListIndex, int ImageIndex) override;
    TColor ImagePixel(const TPoint& P, int ListIndex, int ImageIndex) override;
    void DrawImage(TCanvas* Canvas, int X, int Y, int ListIndex, int ImageIndex) override;
    void DrawImageInRect(TCanvas* Canvas, const TRect& Rect, TRect& Drawn, int ListIndex, int ImageIndex,
                         uint32_t Flags) override;
    void DrawImageClipped(TCanvas* Canvas, const TRect& Rect, int ListIndex, int ImageIndex, TColor Color,
                          uint32_t ClipOffset, uint32_t Flags) override;

protected:
    // Passes the list as the new item's owner. The type created here must stay in step with the
    // cast in ListItem.
    TKitListItem* CreateItem() override { return new TKitBitmapListItem(this); }

private:
    // With 3 items, 0 to 2 pass while -1 and 3 fail; an empty list rejects every index.
    bool InRange(int ListIndex) const { return ListIndex >= 0 && ListIndex < Count(); }
};
