// The derived looks of a glyph: the four-level grey image of an uncoloured glyph and the
// embossed image of a disabled one.
#pragma once

#include <cstdint>

class TBitmap;

// Dest receives a grey rendering of Source (white, button highlight, button shadow, black);
// pixels of Source's top-left colour keep it.
void KitGreyGlyph(TBitmap* Dest, TBitmap* Source);
// Dest (already sized) receives the embossed disabled look of Source at (X, Y): filled with the
// source's transparent colour, the glyph's black pixels in button highlight one pixel right and
// down and in button shadow on top.
void KitDisabledGlyph(TBitmap* Dest, TBitmap* Source, int32_t X, int32_t Y);
