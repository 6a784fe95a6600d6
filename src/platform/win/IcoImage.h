// Icon and cursor entries as pictures: the one place their images become pixels, for icons,
// image lists and cursors alike.
#pragma once

#include "platform/win/IcoFormat.h"

#include <QImage>

// The largest side an icon or cursor image can have.
inline constexpr int IconMaxSide = 256;

// The entry as a QImage::Format_ARGB32 picture: a DIB entry through IconEntryToArgb32, a PNG
// entry through Qt's PNG reader. Raises EReadError when a PNG entry cannot be read or is larger
// than IconMaxSide on a side.
QImage IconEntryImage(const TIconEntry& Entry);
