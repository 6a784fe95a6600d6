// Button faces: KitDrawButtonFace draws the face of every button of the library (themed through
// the visual-styles service, the blue Office look, or one of the classic 3-D faces) and answers
// the rectangle left for the content; with it the frame styles, the drop-down arrow and the
// TrueType font test.
#pragma once

#include "buttons/KitButtonStyles.h"
#include "platform/win/Themes.h"
#include "platform/win/WinTypes.h"
#include "ui/GraphicsColors.h"

#include <cstdint>

class TCanvas;
class TFont;

enum TKitBorderStyle : uint8_t {
    lsNone, lsSingle, lsLowered, lsRaised, lsRaisedspb, lsLoweredspb, lsRaisedExt, lsLoweredExt, lsFrameInset,
    lsFrameOffset, lsWindowBorder, lsSingleRaised, lsSingleLowered, lsDoubleRaised, lsDoubleLowered
};

// The Office faces' colours.
inline constexpr TColor KitOfficeBorder = 0xC66931;
inline constexpr TColor KitOfficeHot = 0xEFD3C6;
inline constexpr TColor KitOfficePressed = 0xF7DFD6;
inline constexpr TColor KitOfficeHotDown = 0xE0A88D;

// Draws the face of Style in State with the KitFace* option bits into Rect, which then holds the
// content area. Themed when Options has KitFaceThemed and Theme is not 0. Answers false for
// the Office faces, true otherwise.
bool KitDrawButtonFace(HWND Parent, TCanvas* Canvas, bool Hot, HTHEME Theme, TColor FaceColor, uint32_t Options,
                       uint8_t State, TKitUserButtonStyle Style, TRect& Rect);
// Draws a 3-D frame of Style on the given sides (BF_ flags, 15 = all) and shrinks Rect by it.
void KitDrawFrame(TCanvas* Canvas, TRect& Rect, TKitBorderStyle Style, uint32_t Sides);
// The frame width of a border style: 0 for lsNone, 1 for the single styles, 2 for the others.
int32_t KitBorderWidth(TKitBorderStyle Style);
// A triangle arrow of Size (2..15; others draw nothing) pointing down (Down) or up, its
// top-left corner at (X, Y); disabled arrows are drawn embossed.
void KitDrawArrow(TCanvas* Canvas, int32_t X, int32_t Y, bool Enabled, bool Down, TColor Color, int32_t Size);
// Whether the font (or the canvas's font) is a TrueType font.
bool KitIsTrueTypeFont(TFont* Font);
bool KitIsTrueTypeFont(TCanvas* Canvas);
