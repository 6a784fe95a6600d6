// Which colours a glow button paints with: the state's set from its appearance, blended by the
// hover and press fades while they run.
#pragma once

#include "styled/StyGlowAppearance.h"

#include <cstdint>

namespace StyGlowButton {

enum TStyButtonStyle : uint8_t { bsButton, bsCheck };
enum TFocusType : uint8_t { ftBorder, ftHot, ftHotBorder, ftNone };
// The run-time state that drives the colour choice.
enum TGlowState : uint8_t { stUp, stDisabled, stDown, stChecked };

struct TGlowColorInputs {
    TGlowState State = stUp;
    TStyButtonStyle Style = bsButton;
    bool Grouped = false;
    bool Enabled = true;
    bool ShowDisabled = true;
    bool Hot = false;         // the mouse is over the button
    bool HotLook = false;     // drives the checked fade
    bool Pressed = false;     // left button or Enter/Space held
    bool Transparent = false;
    bool Focused = false;
    TFocusType FocusType = ftBorder;
    bool Fading = false;      // the fade timer exists
    int32_t HotPercentage = 0;
    int32_t DownPercentage = 0;
};

struct TGlowColors {
    TGlowColorSet Set;
    bool Highlighted = false;  // hot or down colours chosen
};

TGlowColors SelectGlowColors(const TGlowButtonAppearance& Appearance, const TGlowColorInputs& In);

}  // namespace StyGlowButton
