// The geometry of the image list's grid: cells of one size with spacing between them, filled
// row by row and scrolled down (scroll style 0), or column by column and scrolled across
// (scroll style 1). Positions along the scrolling direction are in pixels from the start of the
// content; nothing here depends on the number of items beyond the count.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>

struct TPixImgListGrid {
    int32_t ItemWidth = 115, ItemHeight = 115;
    int32_t HorzSpacing = 5, VertSpacing = 5;
    int32_t ScrollStyle = 0;  // 0 rows scrolled down, 1 columns scrolled across
    int32_t ClientWidth = 0, ClientHeight = 0;
    int32_t Count = 0;

    bool Vertical() const { return ScrollStyle == 0; }
    // Cells across the direction that does not scroll (at least 1).
    int32_t CellsAcross() const;
    // Cell pitch along the scrolling direction.
    int32_t Pitch() const { return Vertical() ? ItemHeight + VertSpacing : ItemWidth + HorzSpacing; }
    // The client extent along the scrolling direction (the scroll page).
    int32_t Page() const { return Vertical() ? ClientHeight : ClientWidth; }
    // Length of the content along the scrolling direction.
    int32_t Extent() const;
    // The largest scroll position.
    int32_t MaxPos() const;
    // The cell of Index in client coordinates at scroll position Pos.
    TRect CellRect(int32_t Index, int32_t Pos) const;
    // The item under the client point, or -1 (spacing and empty places hit nothing).
    int32_t IndexAt(TPoint P, int32_t Pos) const;
    // The items whose cells show at Pos: First up to, not including, Last.
    void VisibleRange(int32_t Pos, int32_t& First, int32_t& Last) const;
    // The scroll position nearest to Pos at which the cell of Index shows whole with the
    // spacing around it (or starts at the top or left when that is larger than the client).
    int32_t PosShowing(int32_t Index, int32_t Pos) const;
    // The item a navigation key moves to from Index (Index itself when none; -1 when empty).
    int32_t Neighbour(int32_t Index, UINT Key) const;
};
