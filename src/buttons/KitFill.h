// Fill settings: by brush, bitmap, list bitmap or gradient, with tiling and placement.
#pragma once

#include "buttons/KitAlignment.h"
#include "buttons/KitGradient.h"

#include <cstdint>
#include <memory>

class TBitmap;
class TBrush;

enum TKitFillStyle : uint8_t { sfNone, sfBrushBitmap, sfBrush, sfBitmap, sfBitmapList, sfGradient };
enum TKitTileMode : uint8_t { tmNone, tmCenter, tmStretch, tmTile };
// TKitFillOptions bits.
inline constexpr uint8_t foFillInner = 0x01;
inline constexpr uint8_t foQuickDraw = 0x02;
inline constexpr uint8_t foGrUseBitmap = 0x04;

class TKitShapeFill : public TKitObject {
public:
    TKitShapeFill();
    ~TKitShapeFill() override;
    const char* ClassName() const override { return "TKitShapeFill"; }

    TBitmap* Bitmap() const { return FBitmap.get(); }
    // Copies Value; the change arrives through the bitmap's own notification.
    void SetBitmap(TBitmap* Value);
    TKitGradient* Gradient() const { return FGradient.get(); }
    void SetGradient(TKitGradient* Value);
    TKitFillStyle Style() const { return FStyle; }
    void SetStyle(TKitFillStyle Value) { SetAndNotify(FStyle, Value); }
    TKitTileMode TileMode() const { return FTileMode; }
    void SetTileMode(TKitTileMode Value) { SetAndNotify(FTileMode, Value); }
    // The picture of sfBitmapList; null empties it.
    TBitmap* ListBitmap() const { return FListBitmap.get(); }
    void SetListBitmap(TBitmap* Value);

    void Assign(TPersistent* Source) override;
    // "{Disabled}", "{BitmapBrush}", "{Brush}", "{Bitmap}", "{BitmapList}" or "{Gradient}".
    std::string DescriptionText() const override;

protected:
    TKitFillStyle FStyle = sfBrush;

private:
    std::unique_ptr<TBitmap> FBitmap;
    std::unique_ptr<TKitGradient> FGradient;
    std::unique_ptr<TBitmap> FListBitmap;
    TKitTileMode FTileMode = tmTile;
};

class TKitFillObject : public TKitShapeFill {
public:
    TKitFillObject();
    ~TKitFillObject() override;
    const char* ClassName() const override { return "TKitFillObject"; }

    TKitAlignment Alignment() const { return FAlignment; }
    // These three notify only where they show: sfBitmap or sfBitmapList without tiling.
    void SetAlignment(TKitAlignment Value);
    int32_t OffsetX() const { return FOffsetX; }
    void SetOffsetX(int32_t Value);
    int32_t OffsetY() const { return FOffsetY; }
    void SetOffsetY(int32_t Value);
    uint8_t Options() const { return FOptions; }
    void SetOptions(uint8_t Value) { SetAndNotify(FOptions, Value); }
    TBrush* Brush() const { return FBrush.get(); }
    void SetBrush(TBrush* Value);

    // From another fill object: everything but Alignment and the offsets.
    void Assign(TPersistent* Source) override;

private:
    template <class T>
    void SetPlacement(T& Field, T Value);

    TKitAlignment FAlignment = agTopLeft;
    int32_t FOffsetX = 0;
    int32_t FOffsetY = 0;
    uint8_t FOptions = foFillInner | foGrUseBitmap;
    std::unique_ptr<TBrush> FBrush;
};
