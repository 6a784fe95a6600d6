// The toolbar's caption-strip settings and its size and position switches.
#include "toolbars/StyToolBar.h"

#include "toolbars/StyDockPanel.h"

void TStyCustomToolBar::SetShowCaption(bool Value) {
    if (Value == FShowCaption) return;
    FShowCaption = Value;
    SetToolBarSize(true);
    Invalidate();
}

void TStyCustomToolBar::SetCaptionPosition(TCaptionPosition Value) {
    if (Value == FCaptionPosition) return;
    FCaptionPosition = Value;
    // The position is kept for when the caption is shown.
    if (!FShowCaption) return;
    // The caption adds the same thickness in any position, so the controls are placed again
    // without a new size.
    SetToolBarSize(false);
    Invalidate();
}

void TStyCustomToolBar::SetCaptionAlignment(TAlignment Value) {
    if (Value == FCaptionAlignment) return;
    FCaptionAlignment = Value;
    Invalidate();
}

bool TStyCustomToolBar::MaySwitchSizingOff() const {
    return FToolBarState == tsOtherParent && !dynamic_cast<TStyDockPanel*>(Parent());
}

void TStyCustomToolBar::SetAutoSize(bool Value) {
    // Switching off is ignored while the toolbar floats or sits in a dock panel.
    if (Value == AutoSize() || (!Value && !MaySwitchSizingOff())) return;
    TCustomControl::SetAutoSize(Value);
    // Follows the switch because UpdateSize checks AutoSize before it sets any limits.
    SetToolBarSize(true);
    if (Value) return;
    TSizeConstraints& C = Constraints();
    // Zero means no limit; the limits left by UpdateSize would otherwise still restrict resizing
    // by hand.
    C.SetMinWidth(0);
    C.SetMaxWidth(0);
    C.SetMinHeight(0);
    C.SetMaxHeight(0);
}

void TStyCustomToolBar::SetAutoPositionControls(bool Value) {
    if (Value == FAutoPositionControls || (!Value && !MaySwitchSizingOff())) return;
    // Stored first, so that SetAutoSize(false) finds positioning off and leaves the controls where
    // they are.
    FAutoPositionControls = Value;
    if (Value) SetToolBarSize(true);
    else SetAutoSize(false);
}

std::string TStyCustomToolBar::Version() {
    constexpr uint32_t Packed = 0x03000901;
    return std::to_string(Packed >> 24) + "." + std::to_string((Packed >> 16) & 0xFF) + "." +
           std::to_string((Packed >> 8) & 0xFF) + "." + std::to_string(Packed & 0xFF);
}
