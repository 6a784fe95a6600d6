// Whether a button shows one of the program's glyph files.
#pragma once

#include "app/LumivexMParts.h"
#include "ui/GraphicsBitmap.h"

inline bool GlyphIs(TBitmap* Glyph, const char* File) {
    const auto Expected = LoadBmpsFile(File);
    if (Glyph->Width() != Expected->Width() || Glyph->Height() != Expected->Height()) return false;
    for (int Y = 0; Y < Glyph->Height(); ++Y)
        for (int X = 0; X < Glyph->Width(); ++X)
            if (Glyph->Canvas()->Pixels(X, Y) != Expected->Canvas()->Pixels(X, Y)) return false;
    return true;
}
