// The glow button's painter: the two-part gradient body, the border of stand-alone and joined
// buttons, the focus frame, glyph and caption in eight layouts and the drop-down part. The same
// painter measures the content for auto-size and the docking toolbars.
#pragma once

#include "platform/gdiplus/GdipObjects.h"
#include "styled/StyGlowColors.h"
#include "ui/Graphics.h"

#include <string>

class TCustomImageList;
class TGDIPPicture;

namespace StyGlowButton {

enum TButtonLayout : uint8_t {
    blGlyphLeft, blGlyphTop, blGlyphRight, blGlyphBottom,
    blGlyphLeftAdjusted, blGlyphRightAdjusted, blGlyphTopAdjusted, blGlyphBottomAdjusted
};
enum TButtonPosition : uint8_t { bpStandalone, bpLeft, bpMiddle, bpRight };
enum TDropDownPosition : uint8_t { dpRight, dpBottom };
enum TDropDownDirection : uint8_t { ddDown, ddRight };

// The width of the drop-down area at the right or bottom edge.
inline constexpr int32_t DropDownSize = 13;

// One painter call's inputs, taken from the button at that moment.
struct TGlowPaint {
    TRect Client;
    TGlowColors Colors;
    std::string Caption;
    TFont* Font = nullptr;
    // A second text under the caption, in its own font; with notes the glyph sits at the left
    // edge and the caption follows it (blGlyphLeftAdjusted).
    std::string Notes;
    TFont* NotesFont = nullptr;
    TCustomImageList* Images = nullptr;
    int32_t ImageIndex = -1;
    bool ImageEnabled = true;
    TGDIPPicture* Picture = nullptr;
    TSize ForcedGlyph{0, 0};  // 16 x 16 in the small presentations, else none
    TButtonLayout Layout = blGlyphLeft;
    int32_t Spacing = 2;
    bool WordWrap = true;
    StringTrimming Trimming = StringTrimmingNone;
    TAntiAlias AntiAlias = TAntiAlias::aaClearType;
    bool Rounded = true;
    TButtonPosition Position = bpStandalone;
    bool HasBorder = true;
    bool DropDownButton = false;
    TDropDownPosition DropDownPosition = dpRight;
    TDropDownDirection DropDownDirection = ddDown;
    bool DropDownSplit = true;
    int32_t DropDownState = 0;  // 0 no hot look, 1 hot look, 2 mouse over the drop-down part
    bool FocusFrame = false;
    bool Enabled = true;
    bool SkipBody = false;
    bool MouseInside = false;
    bool Down = false;
};

// Draws the button on Canvas, or with Measure only measures; returns the content's extent
// (glyph and caption with their spacing).
TSize DrawGlowButton(TCanvas* Canvas, const TGlowPaint& P, bool Measure);

// The size a button needs for its content's Extent.
TSize GlowButtonSize(TSize Extent, int32_t Spacing, int32_t MarginHorz, int32_t MarginVert, bool DropDownButton,
                     TDropDownPosition DropDownPosition);

}  // namespace StyGlowButton
