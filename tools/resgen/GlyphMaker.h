// Glyphs made from a freedesktop icon theme (PNG folders named "<n>x<n>", one folder per icon
// context) and written as 24-bit bitmaps whose transparent pixels carry the key colour, which
// the buttons and menus read from the bottom-left pixel.
//
// An icon expression is a base icon, optionally changed, optionally with a badge:
//     base[@change...][+badge]
// base and badge name theme icons ("go-up", "image-x-generic"); "tick" as the base is a check
// mark, which the theme lacks. The changes are
//     grey    faded grey, the "off" face of a two-state button
//     flip    upside down
//     invert  colours inverted, a negative
//     tiles   four half-size copies, many small items
// The badge is drawn at five eighths of the size in the bottom-right corner.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

// The key colour (magenta) that marks transparent pixels, as 0xAARRGGBB.
inline constexpr uint32_t GlyphKeyColor = 0xFFFF00FF;

class TIconTheme {
public:
    // Root: the theme folder, e.g. /usr/share/icons/Tango. Raises std::runtime_error when it
    // holds no size folders.
    explicit TIconTheme(std::string Root);
    // The icon at Size pixels, taken from the smallest size folder not smaller than Size (else
    // the largest) and scaled when it differs. Raises std::runtime_error when no size holds it.
    QImage Load(const std::string& Name, int Size) const;

private:
    std::string FRoot;
    std::vector<int> FSizes;   // ascending
};

// The glyph Expression describes, Size by Size pixels, with its alpha (Format_ARGB32).
QImage ComposeGlyph(const TIconTheme& Theme, const std::string& Expression, int Size);

// Glyph's pixels as 0xFFRRGGBB, top row first: mostly transparent pixels become the key colour,
// the others are laid onto a light button face; no visible pixel keeps the key colour, and the
// bottom-left pixel always carries it.
std::vector<uint32_t> FlattenGlyph(const QImage& Glyph);

// Writes the flattened glyph as a 24-bit .bmp file (atomically).
void WriteGlyphBmp(const QImage& Glyph, const std::string& FileName);
