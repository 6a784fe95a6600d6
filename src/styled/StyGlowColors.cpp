/*
 * Picks the colour set for one paint in three layers, where a later layer overrides an earlier
 * one. The state first chooses a base set from the appearance, a running fade then blends two sets
 * over it, and the disabled or focused look finally replaces the result. Nothing is kept between
 * calls: the fade percentages come in with the inputs.
 */
#include "styled/StyGlowColors.h"

#include "platform/gdiplus/GdipColors.h"

using GdipColors::MixColors;

namespace StyGlowButton {

namespace {

// The body of Into becomes the mix of A and B; with Border, the border too.
void Blend(TGlowColorSet& Into, const TGlowColorSet& A, const TGlowColorSet& B, int32_t Percent, bool Border) {
    // Fields not named here, such as the gradients, keep what the base set gave them.
    Into.Color = MixColors(A.Color, B.Color, Percent);
    Into.ColorTo = MixColors(A.ColorTo, B.ColorTo, Percent);
    Into.ColorMirror = MixColors(A.ColorMirror, B.ColorMirror, Percent);
    Into.ColorMirrorTo = MixColors(A.ColorMirrorTo, B.ColorMirrorTo, Percent);
    if (Border) Into.BorderColor = MixColors(A.BorderColor, B.BorderColor, Percent);
}

}  // namespace

TGlowColors SelectGlowColors(const TGlowButtonAppearance& A, const TGlowColorInputs& In) {
    TGlowColors R;
    const bool CheckedLook = In.State == stChecked || (In.State == stDown && In.Style == bsCheck);
    // With ShowDisabled off, a disabled button takes the enabled path and gets its state's
    // colours.
    if ((In.Enabled && In.State != stDisabled) || !In.ShowDisabled) {
        if (In.State == stDown && In.Style == bsButton) {
            R.Set = A.Set(gvDown);
            R.Highlighted = true;
        } else if (CheckedLook) {
            // Highlighted stays false for this look, so DrawBody does not split the body.
            R.Set = A.Set(gvChecked);
            if (In.Fading && (In.HotLook || (In.Style != bsCheck && (!In.Grouped || In.State == stDown))))
                Blend(R.Set, A.Set(gvChecked), A.Set(gvDown), In.DownPercentage, false);
        } else if (In.Hot) {
            R.Set = A.Set(gvHot);
            R.Highlighted = true;
        } else {
            R.Set = A.Set(gvNormal);
        }
    } else {
        R.Set = A.Set(gvDisabled);
    }
    if (In.Fading) {
        // These cases keep the hover fade out, since it would paint over the pressed or checked
        // look.
        if (In.Pressed || In.Transparent || CheckedLook) {
            if (In.Pressed && In.Style == bsCheck)
                Blend(R.Set, A.Set(gvDown), A.Set(gvChecked), In.DownPercentage, false);
            else if (In.Pressed && In.State != stChecked)
                Blend(R.Set, A.Set(gvDown), A.Set(gvHot), In.DownPercentage, true);
        } else {
            Blend(R.Set, A.Set(gvHot), A.Set(gvNormal), In.HotPercentage, true);
        }
    }
    // Comes after the fades, so one still running cannot tint a disabled button.
    if (!In.Enabled && In.ShowDisabled) {
        R.Set = A.Set(gvDisabled);
        R.Highlighted = false;
    } else if (In.Focused && (In.FocusType == ftHot || In.FocusType == ftHotBorder) && !In.Pressed) {
        R.Set = A.Set(gvHot);
        R.Highlighted = true;
    }
    return R;
}

}  // namespace StyGlowButton
