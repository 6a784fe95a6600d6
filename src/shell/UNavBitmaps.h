// The bitmap resources of the shell dialogs, drawn by this program: each is 32 x 16 pixels at
// 8 bits per pixel, two 16 x 16 glyphs side by side (normal, then disabled), on a magenta
// background that the buttons show transparent.
#pragma once

#include "rtl/Exceptions.h"

#include <string_view>

class TBitmap;

LUMIVEX_EXCEPTION(EResNotFound, Exception);

inline constexpr const char* NavResNewFolder = "navscp_newfolder16_8bpp";
inline constexpr const char* NavResDelete = "navscp_delete16_8bpp";

// Loads the resource Name (compared without regard to case) into Bitmap; raises EResNotFound
// "Resource %s not found" for another name.
void NavLoadBitmapResource(TBitmap* Bitmap, std::string_view Name);
