// Glyph files of the program folder, named the way the forms write them: the program folder
// followed by "\Bmps\Name.Bmp" (any case, "\" or "/" between the parts).
#pragma once

#include <string>

// The file Name stands for under the program folder, its parts matched without regard to case.
// Raises EFOpenError ("Cannot open file ...") when there is no such file.
std::string KitGlyphFileName(const std::string& Name);
