// The program's icon for the desktop: the splash window's picture, written as PNG files into a
// freedesktop icon theme folder (<root>/hicolor/<n>x<n>/apps/lumivex.png), one per size.
#pragma once

#include "GlyphMaker.h"

#include <filesystem>
#include <string>

inline constexpr int ProgramIconSizes[] = {16, 22, 24, 32, 48, 64};

// The icon file of Size pixels under Root.
std::filesystem::path ProgramIconFile(const std::filesystem::path& Root, int Size);

// Writes the icon Expression describes (see GlyphMaker.h), with its alpha, at every size of
// ProgramIconSizes under Root. Raises std::runtime_error when a file cannot be written.
void WriteProgramIcons(const TIconTheme& Theme, const std::string& Expression, const std::filesystem::path& Root);
