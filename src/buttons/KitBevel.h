// TKitBevel: a property object describing a control border (custom inner and outer bevels, a
// standard frame style, an edge, or the platform's border) that keeps the border's total width
// up to date for its owner.
#pragma once

#include "buttons/KitDrawFace.h"
#include "buttons/KitObject.h"
#include "ui/GraphicsColors.h"

#include <cstdint>
#include <string>

// The bevel styles share their names with the panel's bevels.
namespace KitBevel {
enum TKitBevelStyle : uint8_t { bvNone, bvLowered, bvRaised, bvFrameLowered, bvFrameRaised, bvNormal, bvShadow };
}  // namespace KitBevel

enum TKitBevelMode : uint8_t { bmCustom, bmStandard, bmEdge, bmWindows };
enum TKitEdgeStyle : uint8_t {
    etRaisedInner, etRaisedOuter, etSunkenInner, etSunkenOuter, etBump, etEtched, etRaised, etSunken
};
enum TKitFrameSide : uint8_t { fsBottom, fsLeft, fsRight, fsTop };
using TKitFrameSides = uint8_t;  // bits 1 << TKitFrameSide
inline constexpr TKitFrameSides KitAllFrameSides = 0x0F;

class TKitBevel : public TKitObject {
public:
    using TKitBevelStyle = KitBevel::TKitBevelStyle;

    TKitBevel();
    const char* ClassName() const override { return "TKitBevel"; }
    void Assign(TPersistent* Source) override;
    std::string DescriptionText() const override;
    // Recomputes the bevel width and the outer extent, then notifies the owner.
    void NotifyChange() override;

    TKitBevelStyle StyleInner() const { return FStyleInner; }
    void SetStyleInner(TKitBevelStyle Value);
    TKitBevelStyle StyleOuter() const { return FStyleOuter; }
    void SetStyleOuter(TKitBevelStyle Value);
    // 0..50.
    int32_t WidthInner() const { return FWidthInner; }
    void SetWidthInner(int32_t Value) { SetAndNotify(FWidthInner, Value); }
    int32_t WidthOuter() const { return FWidthOuter; }
    void SetWidthOuter(int32_t Value) { SetAndNotify(FWidthOuter, Value); }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { SetAndNotify(FBorderColor, Value); }
    // 0..255.
    int32_t BorderInnerWidth() const { return FBorderInnerWidth; }
    void SetBorderInnerWidth(int32_t Value) { SetAndNotify(FBorderInnerWidth, Value); }
    int32_t BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int32_t Value) { SetAndNotify(FBorderWidth, Value); }
    TKitFrameSides BorderSides() const { return FBorderSides; }
    void SetBorderSides(TKitFrameSides Value) { SetAndNotify(FBorderSides, Value); }
    TKitEdgeStyle EdgeStyle() const { return FEdgeStyle; }
    void SetEdgeStyle(TKitEdgeStyle Value) { SetAndNotify(FEdgeStyle, Value); }
    TColor LightColor() const { return FLightColor; }
    void SetLightColor(TColor Value) { SetAndNotify(FLightColor, Value); }
    TKitBevelMode Mode() const { return FMode; }
    void SetMode(TKitBevelMode Value) { SetAndNotify(FMode, Value); }
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value) { SetAndNotify(FShadowColor, Value); }
    // Takes effect (notifies) only in bmStandard.
    TKitBorderStyle StandardStyle() const { return FStandardStyle; }
    void SetStandardStyle(TKitBorderStyle Value);

    // The total width of the border, and how far it reaches outside.
    int32_t BevelWidth() const { return FBevelWidth; }
    int32_t OuterExtent() const { return FOuterExtent; }

private:
    int32_t CalcBevelWidth() const;

    TKitBevelStyle FStyleInner = KitBevel::bvNone;
    TKitBevelStyle FStyleOuter = KitBevel::bvNone;
    int32_t FWidthInner = 1;
    int32_t FWidthOuter = 1;
    TColor FBorderColor = clBtnFace;
    int32_t FBorderInnerWidth = 0;
    int32_t FBorderWidth = 0;
    TKitFrameSides FBorderSides = KitAllFrameSides;
    TKitEdgeStyle FEdgeStyle = etEtched;
    TColor FLightColor = clBtnHighlight;
    TKitBevelMode FMode = bmCustom;
    TColor FShadowColor = clBtnShadow;
    TKitBorderStyle FStandardStyle = lsSingleLowered;
    bool FPlatformBorder = false;
    int32_t FBevelWidth = 0;
    int32_t FOuterExtent = 0;
};
