/*
 * Holds the settings of a border and derives two widths from them, the total width and the outer
 * extent. Changes that affect the border pass through NotifyChange, which recomputes both before
 * the base class tells the owner, so the owner never reads stale widths. The inner and outer
 * setters also keep the shadow style paired: both sides have it or neither does.
 */
#include "buttons/KitBevel.h"

using namespace KitBevel;

TKitBevel::TKitBevel() {
    // Computed directly, since there is no change to report during construction. The defaults give
    // 0: custom mode, no bevels and no border widths.
    FBevelWidth = CalcBevelWidth();
    FOuterExtent = FBevelWidth;
}

void TKitBevel::SetStyleInner(TKitBevelStyle Value) {
    if (Value == FStyleInner) return;
    // Leaving the shadow style releases the other side as well. With both at bvShadow, setting the
    // inner style to bvRaised leaves the outer one at bvNone.
    if (FStyleInner == bvShadow) FStyleOuter = bvNone;
    FStyleInner = Value;
    if (Value == bvShadow) FStyleOuter = bvShadow;
    NotifyChange();
}

void TKitBevel::SetStyleOuter(TKitBevelStyle Value) {
    if (Value == FStyleOuter) return;
    if (FStyleOuter == bvShadow) FStyleInner = bvNone;
    FStyleOuter = Value;
    if (Value == bvShadow) FStyleInner = bvShadow;
    NotifyChange();
}

void TKitBevel::SetStandardStyle(TKitBorderStyle Value) {
    if (Value == FStandardStyle) return;
    FStandardStyle = Value;
    // In other modes the value is only stored; the width does not depend on it there.
    if (FMode == bmStandard) NotifyChange();
}

int32_t TKitBevel::CalcBevelWidth() const {
    switch (FMode) {
    case bmCustom: {
        // A shadow leaves out the outer width and the border width. Inner width 2 and border inner
        // width 3 give 5, while with outer width 4 the outer extent is 2 + 4 + 3 = 9.
        if (FStyleInner == bvShadow) return FWidthInner + FBorderInnerWidth;
        int32_t Width = FBorderWidth + FBorderInnerWidth;
        if (FStyleInner == bvNone && FStyleOuter == bvNone) return Width;
        auto IsFrame = [](TKitBevelStyle S) { return S == bvFrameLowered || S == bvFrameRaised; };
        // A frame style takes one pixel more than its width. Border width 2, a raised outer bevel
        // of 1 and a lowered inner frame of 1 give 2 + 1 + 2 = 5.
        if (FStyleOuter != bvNone) Width += FWidthOuter + (IsFrame(FStyleOuter) ? 1 : 0);
        if (FStyleInner != bvNone) Width += FWidthInner + (IsFrame(FStyleInner) ? 1 : 0);
        return Width;
    }
    case bmStandard: return KitBorderWidth(FStandardStyle) + FBorderInnerWidth;
    case bmEdge: return (FBorderSides != 0 ? 2 : 0) + FBorderInnerWidth;
    case bmWindows: return FPlatformBorder ? 0 : FBorderInnerWidth + 2;
    }
    return 0;
}

void TKitBevel::NotifyChange() {
    FBevelWidth = CalcBevelWidth();
    FOuterExtent = FMode == bmCustom && FStyleOuter == bvShadow ? FWidthInner + FWidthOuter + FBorderInnerWidth
                                                                 : FBevelWidth;
    TKitObject::NotifyChange();
}

void TKitBevel::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TKitBevel*>(Source);
    if (!S) {
        TKitObject::Assign(Source);
        return;
    }
    // The fields are copied directly, not through the setters, so the owner is notified once, with
    // the complete state, and the shadow pairing does not alter styles halfway.
    FStyleInner = S->FStyleInner;
    FStyleOuter = S->FStyleOuter;
    FWidthInner = S->FWidthInner;
    FWidthOuter = S->FWidthOuter;
    FBorderColor = S->FBorderColor;
    FBorderInnerWidth = S->FBorderInnerWidth;
    FBorderWidth = S->FBorderWidth;
    FBorderSides = S->FBorderSides;
    FEdgeStyle = S->FEdgeStyle;
    FLightColor = S->FLightColor;
    FMode = S->FMode;
    FShadowColor = S->FShadowColor;
    FStandardStyle = S->FStandardStyle;
    FPlatformBorder = S->FPlatformBorder;
    NotifyChange();
}

std::string TKitBevel::DescriptionText() const {
    // Indexed by the mode, so the order must follow TKitBevelMode.
    static const char* const Names[] = {"Custom style", "Standard style", "Edged style", "Windows style"};
    return std::string("{") + Names[FMode] + "}";
}
