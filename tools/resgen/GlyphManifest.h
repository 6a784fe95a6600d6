// The table of glyph and menu bitmaps the resource folder's Bmps folder holds: one row per file,
// naming the theme icon it is made from and its size in pixels.
#pragma once

#include <string>
#include <vector>

struct TGlyphRow {
    std::string FileName;   // name inside Bmps, as the forms spell it
    std::string Icon;       // icon expression (see GlyphMaker.h)
    int Size = 0;           // width and height in pixels
};

// Reads the manifest: one row per line, three fields separated by blanks (file, icon, size);
// "#" starts a comment that runs to the end of the line, and blank lines are skipped. Raises
// std::runtime_error naming the file and line of the first bad row.
std::vector<TGlyphRow> ReadGlyphManifest(const std::string& FileName);
