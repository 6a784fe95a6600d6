// Small routines of the button library: paths, rectangles, blank tests and the two encodings
// of stored values (a running-key scrambling and a 6-bit text form).
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

enum TKitPathPrefix : uint8_t { ppWindows, ppSystem, ppProgram, ppFixed };

// The user's writable folder (the settings files named with ppProgram live there), ending in
// the path delimiter.
std::string AppDirectory();
// The user's settings folder, where the system kept its own settings.
std::string WindowsFolder();
// The system-wide settings folder.
std::string SystemFolder();
// The folder of Prefix, with or without a trailing delimiter; empty for ppFixed.
std::string PathPrefix(TKitPathPrefix Prefix, bool WithSlash);

// Empty or only spaces (other white space is not blank).
bool IsBlank(std::string_view Text);
// Paths on this system are delimited by "/", which these add and remove where the system's
// own code wrote "\".
std::string AddBackslash(std::string_view Text);
std::string RemoveBackslash(std::string_view Text);

TSize RectSize(const TRect& Rect);
// Source's size scaled by the smaller factor that fits it into Dest, at Dest's top-left.
TRect ScaleRectToFit(const TRect& Source, const TRect& Dest);
// The size of the bounding box of Rect turned by Angle degrees about its centre, at (0, 0);
// nothing for angle 0.
void RotatedBounds(TRect& Rect, double Angle);
int MaxOfInts(std::initializer_list<int> Values);
int MinOfInts(std::initializer_list<int> Values);
long double MinOfFloats(std::initializer_list<long double> Values);

// XOR with a 16-bit running key advanced by each scrambled byte; Unscramble inverts Scramble
// with the same key. The result has the length of Text.
std::string ScrambleText(std::string_view Text, uint16_t Key);
std::string UnscrambleText(std::string_view Text, uint16_t Key);
// "<length>:" followed by four characters "0".."o" per three bytes of Text (padded with spaces).
std::string Encode6Bit(std::string_view Text);
// The inverse of Encode6Bit. Bad input never reads or writes outside the texts: a missing or
// malformed length gives an empty text, an incomplete last group counts its missing characters
// as 0, each character gives its low six bits, and the result is at most as long as decoded.
std::string Decode6Bit(std::string_view Text);
