// Glyph files of the resource folder, named the way the forms write them: "\Bmps\Name.Bmp",
// or the same after the resource folder (any case, "\" or "/" between the parts).
#pragma once

#include <string>

// The file Name stands for under the resource folder, its parts matched without regard to case.
// Raises EFOpenError ("Cannot open file ...") when there is no such file.
std::string KitGlyphFileName(const std::string& Name);
