/*
 * Turns an item number into a cell rectangle and a point back into an item number, from sizes and
 * a count that the list fills in beforehand. An item number splits into a line along the scrolling
 * direction and a place within that line; CellsAcross, the length of a line, underlies both ways.
 * Nothing is cached, so a new size or count takes effect at the next call.
 */
#include "imaging/PixImgListGrid.h"

#include "platform/win/Input.h"

#include <algorithm>

int32_t TPixImgListGrid::CellsAcross() const {
    const int32_t Room = Vertical() ? ClientWidth - HorzSpacing : ClientHeight - VertSpacing;
    const int32_t Step = Vertical() ? ItemWidth + HorzSpacing : ItemHeight + VertSpacing;
    // One spacing leads and each cell brings another: a client 365 wide holds (365 - 5) / 120 = 3
    // default cells. The floor of 1 keeps divisions by this result valid in a narrow window.
    return std::max(1, Room / std::max(1, Step));
}

int32_t TPixImgListGrid::Extent() const {
    const int32_t Lines = (Count + CellsAcross() - 1) / CellsAcross();
    return Lines * Pitch() + (Vertical() ? VertSpacing : HorzSpacing);
}

int32_t TPixImgListGrid::MaxPos() const { return std::max(0, Extent() - Page()); }

TRect TPixImgListGrid::CellRect(int32_t Index, int32_t Pos) const {
    const int32_t Line = Index / CellsAcross(), Place = Index % CellsAcross();
    int32_t X = HorzSpacing + (ItemWidth + HorzSpacing) * (Vertical() ? Place : Line);
    int32_t Y = VertSpacing + (ItemHeight + VertSpacing) * (Vertical() ? Line : Place);
    (Vertical() ? Y : X) -= Pos;
    return TRect(X, Y, X + ItemWidth, Y + ItemHeight);
}

int32_t TPixImgListGrid::IndexAt(TPoint P, int32_t Pos) const {
    (Vertical() ? P.Y : P.X) += Pos;
    const int32_t Col = (P.X - HorzSpacing) / (ItemWidth + HorzSpacing);
    const int32_t Row = (P.Y - VertSpacing) / (ItemHeight + VertSpacing);
    // Division rounds towards zero, so a point in the leading spacing, (3 - 5) / 120, would pass
    // as column 0.
    if (P.X < HorzSpacing || P.Y < VertSpacing) return -1;
    // A place past the line's end would otherwise count as an item of the next line.
    if (Vertical() ? Col >= CellsAcross() : Row >= CellsAcross()) return -1;
    const int32_t Index = Vertical() ? Row * CellsAcross() + Col : Col * CellsAcross() + Row;
    if (Index >= Count || !CellRect(Index, 0).Contains(P)) return -1;
    return Index;
}

void TPixImgListGrid::VisibleRange(int32_t Pos, int32_t& First, int32_t& Last) const {
    const int32_t Pad = Vertical() ? VertSpacing : HorzSpacing;
    // Line L covers Pad + L * Pitch up to, not including, Pad + L * Pitch + the cell's size.
    const int32_t Hidden = Pos - Pad - (Pitch() - Pad);
    const int32_t FirstLine = Hidden < 0 ? 0 : Hidden / Pitch() + 1;
    const int32_t LastLine = std::max(0, (Pos + Page() - Pad + Pitch() - 1) / Pitch());
    First = std::min(Count, FirstLine * CellsAcross());
    Last = std::min(Count, LastLine * CellsAcross());
}

int32_t TPixImgListGrid::PosShowing(int32_t Index, int32_t Pos) const {
    // The cell with the spacing on both sides of it.
    const TRect Cell = CellRect(Index, 0);
    const int32_t Pad = Vertical() ? VertSpacing : HorzSpacing;
    const int32_t Start = (Vertical() ? Cell.Top : Cell.Left) - Pad, End = (Vertical() ? Cell.Bottom : Cell.Right) + Pad;
    if (Start < Pos || End - Start > Page()) return std::min(Start, MaxPos());
    // Scrolls just far enough: a cell ending at 485 in a page of 300 gives 185.
    if (End > Pos + Page()) return End - Page();
    return Pos;
}

int32_t TPixImgListGrid::Neighbour(int32_t Index, UINT Key) const {
    if (Count == 0) return -1;
    const int32_t Across = CellsAcross();
    // Steps of the arrows: along a line is 1 item, across lines is a whole line.
    const int32_t Right = Vertical() ? 1 : Across, Down = Vertical() ? Across : 1;
    const int32_t PageItems = std::max(1, Page() / Pitch()) * Across;
    int32_t Target = Index;
    switch (Key) {
        case VK_LEFT: Target = Index - Right; break;
        case VK_RIGHT: Target = Index + Right; break;
        case VK_UP: Target = Index - Down; break;
        case VK_DOWN: Target = Index + Down; break;
        // Stops in the first line at the same place: from item 4 with 3 across, a page of 6 items
        // leads to item 1, not -2.
        case VK_PRIOR: Target = std::max(Index - PageItems, Index % Across); break;
        case VK_NEXT: Target = std::min(Index + PageItems, Count - 1); break;
        case VK_HOME: return 0;
        case VK_END: return Count - 1;
        default: return Index;
    }
    // Without a current item the arrow and page keys start at the first item; Home, End and other
    // keys have returned already.
    if (Index < 0) return 0;
    return Target >= 0 && Target < Count ? Target : Index;
}
