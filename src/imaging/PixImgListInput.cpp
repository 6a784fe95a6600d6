// TPixImgList: layout and scrolling, and selection by mouse and keyboard.
#include "imaging/PixImgList.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowScrollBars.h"
#include "platform/win/WindowSurface.h"

#include <algorithm>

// To be called after the client size or the number of items changes. The grid is filled first,
// because MaxPos, the bar and the clamp all compute from it.
void TPixImgList::Relayout() {
    const TRect Client = ClientRect();
    FGrid.ClientWidth = Client.Width();
    FGrid.ClientHeight = Client.Height();
    FGrid.Count = static_cast<int32_t>(FItems.size());
    FScrollPos = std::clamp(FScrollPos, 0, FGrid.MaxPos());
    UpdateScrollBar();
}

void TPixImgList::UpdateScrollBar() {
    if (!HandleAllocated()) return;
    SCROLLINFO Info;
    Info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The bar's maximum is inclusive and its last reachable position is nMax - nPage + 1. An
    // extent of 605 with a page of 365 gives 604 - 365 + 1 = 240, the same as MaxPos.
    Info.nMax = FGrid.Extent() - 1;
    Info.nPage = static_cast<UINT>(std::max(0, FGrid.Page()));
    Info.nPos = FScrollPos;
    SetScrollInfo(Handle(), FGrid.Vertical() ? SB_VERT : SB_HORZ, Info, true);
}

// Callers may pass positions out of range, as the line and page steps do. An unchanged position
// returns early without a repaint, so a caller that changed something else must invalidate itself.
void TPixImgList::ScrollTo(int32_t Pos) {
    Pos = std::clamp(Pos, 0, FGrid.MaxPos());
    if (Pos == FScrollPos) return;
    FScrollPos = Pos;
    UpdateScrollBar();
    Invalidate();
}

void TPixImgList::ScrollMessage(int Code, int32_t ThumbPos) {
    const int32_t Line = FGrid.Pitch(), Page = std::max(1, FGrid.Page());
    switch (Code) {
        case SB_LINEUP: ScrollTo(FScrollPos - Line); break;
        case SB_LINEDOWN: ScrollTo(FScrollPos + Line); break;
        case SB_PAGEUP: ScrollTo(FScrollPos - Page); break;
        case SB_PAGEDOWN: ScrollTo(FScrollPos + Page); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: {
            // The message carries 16 bits of the position; the bar keeps all 32.
            SCROLLINFO Info;
            Info.fMask = SIF_TRACKPOS;
            const bool Read = GetScrollInfo(Handle(), FGrid.Vertical() ? SB_VERT : SB_HORZ, Info);
            ScrollTo(Read ? Info.nTrackPos : ThumbPos);
            break;
        }
        case SB_TOP: ScrollTo(0); break;
        case SB_BOTTOM: ScrollTo(FGrid.MaxPos()); break;
        default: break;
    }
}

// An index that matches no item, such as -1, clears the whole selection.
void TPixImgList::SelectOnly(int32_t Index) {
    for (int32_t I = 0; I < static_cast<int32_t>(FItems.size()); ++I) FItems[I].Selected = I == Index;
}

// Index must be valid, since multiple selection (2) uses it unchecked. With a selection mode other
// than 1 or 2 only the current item moves.
void TPixImgList::Choose(int32_t Index, TShiftState Shift) {
    if (FAllowSelection == 1) SelectOnly(Index);
    if (FAllowSelection == 2) {
        if (Shift.Contains(ssShift) && ValidIndex(FAnchor)) {
            // The anchor stays put, so ranges pivot on it: from anchor 3, Shift with 6 selects 3
            // to 6, then Shift with 1 selects 1 to 3. Low and High are references to FAnchor and
            // Index, so neither may change before the loop ends. Ctrl as well keeps what was
            // selected.
            const auto [Low, High] = std::minmax(FAnchor, Index);
            if (!Shift.Contains(ssCtrl)) SelectOnly(-1);
            for (int32_t I = Low; I <= High; ++I) FItems[I].Selected = true;
        } else if (Shift.Contains(ssCtrl)) {
            FItems[Index].Selected = !FItems[Index].Selected;
            FAnchor = Index;
        } else {
            SelectOnly(Index);
            FAnchor = Index;
        }
    }
    FCurrent = Index;
    ScrollTo(FGrid.PosShowing(Index, FScrollPos));
    Invalidate();
    // Fired last, when selection, current item and scroll position are settled; choosing the
    // current item again fires it too.
    if (!HasState(csDesigning) && OnItemSelected) OnItemSelected(this, Index);
}

void TPixImgList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        if (CanFocus()) SetFocus();
        const int32_t Index = FGrid.IndexAt(TPoint(X, Y), FScrollPos);
        // A click on spacing or an empty place leaves the selection as it is.
        if (Index >= 0) Choose(Index, Shift);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TPixImgList::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // The inherited handling runs first and can use up the key by setting it to 0.
    if (!FEnableKeyboard || Key == 0) return;
    if (Key == VK_SPACE && FAllowSelection == 2 && ValidIndex(FCurrent)) {
        // Space acts as a Ctrl click on the current item: it toggles the item and makes it the
        // anchor.
        Choose(FCurrent, TShiftState{ssCtrl});
        return;
    }
    // Before any item is current the page keys scroll from where the list shows.
    if (!ValidIndex(FCurrent) && (Key == VK_NEXT || Key == VK_PRIOR)) {
        ScrollMessage(Key == VK_NEXT ? SB_PAGEDOWN : SB_PAGEUP, 0);
        if (!HasState(csDesigning) && OnScroll) OnScroll(this);
        return;
    }
    const int32_t Target = FGrid.Neighbour(FCurrent, Key);
    // Ctrl is taken out so that moving selects the target instead of toggling it; Shift stays and
    // extends the range. A key that leads nowhere fires no event.
    if (Target >= 0 && Target != FCurrent) Choose(Target, Shift - TShiftState{ssCtrl});
}

bool TPixImgList::WantsKey(WORD Key) {
    return (FEnableKeyboard && Key >= VK_PRIOR && Key <= VK_DOWN) || TCustomControl::WantsKey(Key);
}

// The product is formed before the division, so part of a notch counts: a delta of 30 with pitch
// 120 scrolls 30 pixels. A positive delta scrolls back towards the start.
bool TPixImgList::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // One line of cells for each notch.
    ScrollTo(FScrollPos - WheelDelta * FGrid.Pitch() / WHEEL_DELTA);
    if (!HasState(csDesigning) && OnScroll) OnScroll(this);
    return true;
}
