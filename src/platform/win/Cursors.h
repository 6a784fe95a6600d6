// Mouse cursors: the component framework's cursor ids, the cursor table behind them (which also
// takes cursors loaded from files), and the cursor shown on the screen.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

class QCursor;

using TCursor = int16_t;

inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSize = -22;
inline constexpr TCursor crSizeAll = -22;

// The cursor handle for an id: the built-in shapes for the ids above, or what SetCursorForId put
// there; unknown ids give the arrow (crDefault's handle).
HCURSOR GetCursorForId(TCursor Id);
// Puts a cursor (e.g. from LoadCursorFromFile) under an id of the application's own.
void SetCursorForId(TCursor Id, HCURSOR Cursor);
// Loads a .cur file (its image and hot spot). Animated (.ani) files and files that cannot be read
// give the arrow cursor's handle, never 0.
HCURSOR LoadCursorFromFile(const std::string& FileName);
// Frees a cursor loaded from a file; the built-in ones stay.
BOOL DestroyCursor(HCURSOR Cursor);
// Shows Cursor over the window that has the mouse (or the capture); returns the cursor shown before.
// 0 hides the cursor.
HCURSOR SetCursor(HCURSOR Cursor);
HCURSOR GetCursor();
// The Qt cursor for a handle (the arrow for an unknown one).
QCursor CursorToQt(HCURSOR Cursor);
