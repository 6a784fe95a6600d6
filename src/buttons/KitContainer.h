// List containers: non-visual components that own a list of items and write them to and read
// them from a stream in one compact format; and the image-list interface the buttons draw from.
#pragma once

#include "buttons/KitChangeLink.h"
#include "ui/GraphicsColors.h"

#include <cstdint>
#include <string>
#include <vector>

class TBitmap;
class TCanvas;
class TStream;

enum TKitSavePixelFormat : uint8_t { spfDefault, spfMono, spf4bit, spf8bit, spf16bit };

// Item header flags.
inline constexpr uint8_t kifCompressed = 0x01;
inline constexpr uint8_t kifDescription = 0x02;
inline constexpr uint8_t kifIdent = 0x04;
inline constexpr uint8_t kifData = 0x08;

// The colour count each pixel format is written with (-1: the bitmap's own stream form).
int32_t KitPixelFormatColors(TKitSavePixelFormat Format);

class TKitListItem : public TKitCustomComponent {
public:
    explicit TKitListItem(TComponent* AOwner) : TKitCustomComponent(AOwner) {}
    const char* ClassName() const override { return "TKitListItem"; }

    std::string Description;
    uint16_t Ident = 0;
    bool Compressed = false;
    TKitSavePixelFormat PixelFormat = spfDefault;

    virtual void ClearItem() {}
    virtual bool IsEmptyItem() { return false; }
    // The header, then what the item adds.
    virtual void ReadItem(TStream& Stream);
    virtual void WriteItem(TStream& Stream);
    // The header flags: compression, description, ident and pixel format.
    virtual uint8_t ItemFlags();

    // Runs OnChange, then the container's OnChange with this item as Sender.
    void NotifyChange() override;

protected:
    // Reads the header; returns its flags.
    uint8_t ReadHeader(TStream& Stream);
};

class TKitCustomContainer : public TKitBaseController {
public:
    explicit TKitCustomContainer(TComponent* AOwner) : TKitBaseController(AOwner) {}
    const char* ClassName() const override { return "TKitCustomContainer"; }

    bool DefaultCompressed = false;
    // 0 image list, 1 bitmap list, 2 wave list, 3 string list.
    virtual int ListKind() const = 0;

    virtual int Count() const { return static_cast<int>(FItems.size()); }
    virtual bool IsEmpty() const { return FItems.empty(); }
    virtual TKitListItem* Item(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    // Appends Item (a new item of the list's class when null) and notifies.
    int AddItem(TKitListItem* Item);
    void ClearItems();
    // Appends a copy of every item of Source, then notifies.
    void CopyItems(TKitCustomContainer* Source);
    // From a container of this class (the bases are abstract): clears, copies the settings and
    // the items, and notifies once.
    void Assign(TPersistent* Source) override;
    // The item count, with Indexed each item's absolute stream position, then the items.
    virtual void WriteItems(TStream& Stream, bool Indexed);
    // Reads what WriteItems wrote with the same Indexed; one notification in all.
    virtual void ReadItems(TStream& Stream, bool Indexed);

protected:
    // A new, empty item of the list's class, owned by the container.
    virtual TKitListItem* CreateItem() = 0;
    virtual void AssignSettings(TKitCustomContainer* Source) { DefaultCompressed = Source->DefaultCompressed; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::vector<TKitListItem*> FItems;
};

// What the buttons draw from: lists of equal-sized images (the image list) or single bitmaps
// (the bitmap list), by list index and image index.
class TKitCustomImageList : public TKitCustomContainer {
public:
    using TKitCustomContainer::TKitCustomContainer;
    const char* ClassName() const override { return "TKitCustomImageList"; }

    TKitSavePixelFormat DefaultPixelFormat = spfDefault;

    virtual TCanvas* ListCanvas(int ListIndex) = 0;
    virtual TRect ImageBounds(int ListIndex, int ImageIndex) = 0;
    // Which: 0 width, 1 height.
    virtual int ImageDimension(int ListIndex, int Which) = 0;
    virtual int ImageCount(int ListIndex) = 0;
    virtual bool IsValidImage(int ListIndex, int ImageIndex) = 0;
    virtual void CopyImage(int ListIndex, int ImageIndex, TBitmap* Bitmap) = 0;
    virtual bool IsMaskedList(int ListIndex) = 0;
    virtual HPALETTE ListPalette(int ListIndex) = 0;
    virtual TColor ImageTransparentColor(int ListIndex, int ImageIndex) = 0;
    virtual TColor ImagePixel(const TPoint& P, int ListIndex, int ImageIndex) = 0;
    virtual void DrawImage(TCanvas* Canvas, int X, int Y, int ListIndex, int ImageIndex) = 0;
    virtual void DrawImageInRect(TCanvas* Canvas, const TRect& Rect, TRect& Drawn, int ListIndex, int ImageIndex,
                                 uint32_t Flags) = 0;
    virtual void DrawImageClipped(TCanvas* Canvas, const TRect& Rect, int ListIndex, int ImageIndex, TColor Color,
                                  uint32_t ClipOffset, uint32_t Flags) = 0;

protected:
    void AssignSettings(TKitCustomContainer* Source) override;
};
