// Drawing shared by the forms' outside controls: bevels by style number and a caption.
#pragma once

#include "platform/win/WinTypes.h"
#include "ui/GraphicsColors.h"

#include <string>

class TCanvas;

// Draws Width one-pixel rings inside Rect for bevel style Style (0 flat: nothing, 1 lowered,
// 2 raised) and shrinks Rect by what was drawn.
void OcxBevel(TCanvas& Canvas, TRect& Rect, int Style, int Width);
// Draws Text centred in Rect (one line, no background; "&" accelerator marks are left out); a
// text wider than Rect is cut at its end, with "...".
void OcxCentredText(TCanvas& Canvas, const TRect& Rect, const std::string& Text);
