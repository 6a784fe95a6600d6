// The measures of the picture-printing window's page: the preview page stands for a page of
// 8.0 x 10.5 inches, the scroll bars size or move the picture on it, and the description is
// wrapped into lines that fit the printed page.
#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The page the preview stands for, in inches.
inline constexpr float PageModelWidth = 8.0f;
inline constexpr float PageModelHeight = 10.5f;

// Where Box of a PreviewWidth x PreviewHeight preview page lands on a printer of DpiX x DpiY
// dots per inch: its inches on the page model (in single precision), rounded to dots.
TRect PrintedBox(const TRect& Box, int PreviewWidth, int PreviewHeight, int DpiX, int DpiY);

// What a scroll bar of Length pixels at Position (0..100) sets: the integer part of
// Length x Position / 100, less Offset.
int ScrollBarValue(int Length, int Position, int Offset);

// Lines (the description's, one a paragraph) broken at spaces into lines whose Measure is at most
// Width; a word wider than Width alone is broken between characters. An empty line stays.
std::vector<std::string> WrapLines(const std::vector<std::string>& Lines, int Width,
                                   const std::function<int(std::string_view)>& Measure);
