// Putting a bitmap onto a canvas (placed, centred, stretched or tiled; opaque, with a
// transparent colour or through a mask), making masks, filling bitmaps, and colour ramps and
// palettes.
#pragma once

#include "ui/GraphicsColors.h"

#include <cstdint>
#include <functional>
#include <vector>

class TBitmap;
class TCanvas;

// KitDrawBitmapEx options.
inline constexpr uint32_t kdoClip = 0x01;
inline constexpr uint32_t kdoCenter = 0x08;
inline constexpr uint32_t kdoStretch = 0x10;
inline constexpr uint32_t kdoTile = 0x20;
inline constexpr uint32_t kdoMaskColor = 0x40;
inline constexpr uint32_t kdoBrushCopy = 0x80;
inline constexpr uint32_t kdoMask = 0x100;
// With kdoStretch: the width follows the height / the height follows the width.
inline constexpr uint32_t kdoAspectWidth = 0x200;
inline constexpr uint32_t kdoAspectHeight = 0x400;
inline constexpr uint32_t kdoPalette = 0x1000;

// The bitmap takes Rect's size, filled with Color; nothing for a null bitmap or empty Rect.
void KitFillBitmap(TBitmap* Bitmap, const TRect& Rect, TColor Color);
// Image receives Source's rectangle, black where its colour is TransparentColor; Mask is white
// there and black elsewhere. Nothing unless both bitmaps exist.
void KitMakeMask(TCanvas* Source, const TRect& SourceRect, TBitmap* Mask, TColor TransparentColor, TBitmap* Image);
void KitMakeMask(TBitmap* Source, TBitmap* Mask, TColor TransparentColor, TBitmap* Image);

// Draws SourceRect of Source into DestRect as Options say; Covered receives the rectangle of
// the single copy (the first tile), or DestRect when that copy is empty. MaskOrSource is the
// mask (kdoMask) or the bitmap (kdoBrushCopy). An empty source rectangle draws nothing.
void KitDrawBitmapEx(TCanvas* Dest, const TRect& DestRect, TCanvas* Source, TRect& Covered, TBitmap* MaskOrSource,
                     HPALETTE Palette, TColor Color, uint32_t Options, const TRect& SourceRect);
// Draws the whole bitmap; kdoClip clips to DestRect, moved by (low word, high word) of
// ClipOffset when that is not 0.
void KitDrawBitmap(TCanvas* Dest, const TRect& DestRect, TBitmap* Bitmap, TColor Color, uint32_t ClipOffset,
                   uint32_t Options);
void KitDrawBitmapTo(TCanvas* Dest, const TRect& DestRect, TBitmap* Bitmap, TRect& Covered, TColor Color,
                     uint32_t Options);

// The clip step: with kdoClip, Draw runs clipped to Rect, moved by (low word, high word) of
// ClipOffset when that is not 0; the clipping is removed afterwards, also when Draw raises.
void KitClipped(TCanvas* Dest, const TRect& Rect, uint32_t ClipOffset, uint32_t Options,
                const std::function<void()>& Draw);

// Each channel c1 + Step x (c2 - c1) / Steps, truncated.
TColor KitBlendColor(TColor Color1, TColor Color2, int Step, int Steps);
// Appends Count colours from Color1 to Color2 (without Clear the first is left out); a count
// of 1 gives Color1.
void KitGradientColors(TColor Color1, TColor Color2, int Count, bool Clear, std::vector<TColor>* List);
// A palette with one entry per colour (PC_NOCOLLAPSE), owned by the caller; 0 for none.
HPALETTE KitCreateGradientPalette(const std::vector<TColor>* List);
