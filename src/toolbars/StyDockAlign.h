// The edge of a form a dock panel sits on, which is also the dock position of a toolbar: top
// and bottom docks are horizontal (rows run left to right), left and right docks vertical.
#pragma once

#include <cstdint>

enum TDockAlign : uint8_t { daLeft, daTop, daRight, daBottom };
// Dock positions a toolbar accepts: bits 1 << TDockAlign.
using TDockableTo = uint8_t;
inline constexpr TDockableTo DockAlignBit(TDockAlign A) { return static_cast<TDockableTo>(1u << A); }
inline constexpr TDockableTo AllDockAligns =
    DockAlignBit(daLeft) | DockAlignBit(daTop) | DockAlignBit(daRight) | DockAlignBit(daBottom);

inline constexpr bool IsHorizontalDock(TDockAlign A) { return A == daTop || A == daBottom; }
