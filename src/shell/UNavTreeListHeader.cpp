// Sort marks of the list base: the sort column's mark as the header's own sort format, or
// drawn by the list into owner-drawn header sections in one of four placements.
#include "shell/UNavTreeList.h"

#include "platform/win/Gdi.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsObjects.h"

void TNavCustomListView::SetSortColumn(int Value) {
    if (Value == FSortColumn) return;
    FSortColumn = Value;
    // No separate step removes the old mark: UpdateSortMarks rewrites every column, so the
    // previous sort column loses its flag in the same pass.
    if (HeaderExists()) UpdateSortMarks();
}

void TNavCustomListView::SetSortAscending(bool Value) {
    if (Value == FSortAscending) return;
    FSortAscending = Value;
    // Without a sort column the direction shows nowhere, so the header formats can stay as they
    // are.
    if (HeaderExists() && FSortColumn >= 0) UpdateSortMarks();
    Update();
}

void TNavCustomListView::SetHeaderSortDisplayMode(TNavLvHeaderSortDisplayMode Value) {
    if (Value == FHeaderSortDisplayMode) return;
    FHeaderSortDisplayMode = Value;
    UpdateSortMarks();
    if (HandleAllocated()) InvalidateHeader();
}

void TNavCustomListView::SetViewStyle(TViewStyle Value) {
    if (Value == ViewStyle()) return;
    TCustomListView::SetViewStyle(Value);
    // UpdateSortMarks does nothing in the other view styles, so sort changes made there reach the
    // header at this point.
    if (Value == vsReport) UpdateSortMarks();
}

void TNavCustomListView::UpdateSortMarks() {
    // The counter turns away nested calls: writing a header format may send messages, and WndProc
    // itself calls this method for some of them.
    if (!HandleAllocated() || ViewStyle() != vsReport || FSortMarksUpdating > 0) return;
    ++FSortMarksUpdating;
    // Right of the text is where the header puts its own arrows; the other placements are drawn.
    const bool OwnerDraw = FHeaderSortDisplayMode != navlvNone && FHeaderSortDisplayMode != navlvRightOfText;
    for (int I = Columns()->Count() - 1; I >= 0; --I) {
        // Keeps the justification bits alone, which drops any earlier sort or owner-draw flag
        // before the new ones are added.
        int Format = HeaderItemFormat(I) & HDF_JUSTIFYMASK;
        if (OwnerDraw) {
            Format |= HDF_OWNERDRAW;
        } else {
            Format |= HDF_STRING;
            if (I == FSortColumn) Format |= FSortAscending ? HDF_SORTDOWN : HDF_SORTUP;
        }
        // Unchanged sections are not written again.
        if (Format != HeaderItemFormat(I)) SetHeaderItemFormat(I, Format);
    }
    InvalidateHeader();
    --FSortMarksUpdating;
}

// ---- Owner-drawn header sections ------------------------------------------------------------

namespace UNavTreeListHeaderImpl {
// The square the arrow takes at the left of X, centred vertically.
TRect ArrowRect(const TRect& X) {
    // S comes from the vertical midpoint, not the height, so the size fits while the section's top
    // stays near 0. For X from 2 to 18, S is 9, the width 10, Top 4 and Bottom 13.
    const int S = (X.Top + X.Bottom) / 2 - 1;
    TRect A;
    A.Left = X.Left;
    A.Right = X.Left + S + 1;
    A.Top = (X.Top + X.Bottom - S) / 2 - 1;
    A.Bottom = A.Top + S;
    return A;
}
TRect Offset(TRect R, int DX) {
    R.Left += DX;
    R.Right += DX;
    return R;
}
void Triangle(TCanvas& C, const TRect& A, bool Up) {
    const int L = A.Left, Tp = A.Top;
    // Forces an odd height, and W is then even. A rectangle from 4 to 13 gives H = 8 | 1 = 9 and W
    // = 10.
    const int H = (A.Bottom - Tp - 1) | 1;
    const int W = H + 1;
    C.Brush()->SetColor(clBtnFace);
    C.FillRect(TRect(L, Tp, L + W, Tp + H));
    if (Up) {
        C.Pen()->SetColor(clBtnShadow);
        C.Polyline({{L + W / 2 - 1, Tp}, {L, Tp + H - 2}, {L, Tp + H - 1}});
        C.Pen()->SetColor(clBtnHighlight);
        // GDI leaves out the last point of a polyline, so ending at Tp - 1 makes the right edge
        // reach row Tp.
        C.Polyline({{L, Tp + H - 1}, {L + W - 1, Tp + H - 1}, {L + (W - 1) / 2 + 1, Tp - 1}});
    } else {
        C.Pen()->SetColor(clBtnShadow);
        C.Polyline({{L + (W - 1) / 2, Tp + H - 1}, {L, Tp + 1}, {L, Tp}, {L + W - 1, Tp}});
        C.Pen()->SetColor(clBtnHighlight);
        C.MoveTo(L + (W - 1) / 2 + 1, Tp + H - 1);
        C.LineTo(L + W, Tp - 1);
    }
}
} // namespace UNavTreeListHeaderImpl

void TNavCustomListView::DrawHeaderItem(int Index, HDC DC, const TRect& Rect) {
    // Drawing changes the font, the background mode and the clip region of a device context the
    // list does not own. The saved state brings them all back, also when drawing throws, and the
    // long-lived canvas lets go of the handle first.
    const int32_t Saved = SaveDC(DC);
    FHeaderCanvas->SetHandle(DC);
    try {
        DrawHeaderItemOn(Index, Rect);
    } catch (...) {
        FHeaderCanvas->SetHandle(0);
        RestoreDC(DC, Saved);
        throw;
    }
    FHeaderCanvas->SetHandle(0);
    RestoreDC(DC, Saved);
}

void TNavCustomListView::DrawCaption(int Index, const TRect& T) {
    const TListColumn* Col = Columns()->Items(Index);
    const UINT Align = Col->Alignment() == taRightJustify ? DT_RIGHT
                       : Col->Alignment() == taCenter     ? DT_CENTER
                                                          : DT_LEFT;
    const HDC DC = FHeaderCanvas->Handle();
    SetBkMode(DC, TRANSPARENT);
    TRect Box = T;
    DrawText(DC, Col->Caption(), &Box, Align | DT_END_ELLIPSIS | DT_SINGLELINE);
}

void TNavCustomListView::DrawSortArrow(int Index, const TRect& A) {
    // The mark needs a column more than twice its own width: an arrow 10 wide is left out at a
    // column width of 20 and drawn at 21.
    if (Index != FSortColumn || 2 * (A.Right - A.Left) >= Columns()->Items(Index)->Width()) return;
    UNavTreeListHeaderImpl::Triangle(*FHeaderCanvas, A, FSortAscending);
}

void TNavCustomListView::DrawHeaderItemOn(int Index, const TRect& R) {
    using UNavTreeListHeaderImpl::ArrowRect;
    using UNavTreeListHeaderImpl::Offset;
    TCanvas& C = *FHeaderCanvas;
    C.Font()->Assign(Font());
    C.Brush()->SetColor(clBtnFace);
    // The background is filled before FDrawHeaderItems is tested, so a section left blank still
    // gets its face colour.
    C.FillRect(R);
    const TRect D(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    if (!FDrawHeaderItems) return;
    TRect T(D.Left + 4, D.Top, D.Right - 4, D.Bottom);
    // Keeps the caption and the arrow inside the two-pixel margin when the column is narrow.
    IntersectClipRect(C.Handle(), D.Left, D.Top, D.Right, D.Bottom);
    const TListColumn* Col = Columns()->Items(Index);
    switch (FHeaderSortDisplayMode) {
    // Right of the text, the header draws its own arrow (the section is not owner-drawn).
    case navlvNone:
    case navlvRightOfText: DrawCaption(Index, T); break;
    case navlvLeftAlign:
        if (Index == FSortColumn && Col->Width() > 15) {
            const TRect A = ArrowRect(T);
            DrawSortArrow(Index, A);
            T.Left = A.Right + 5;
        }
        DrawCaption(Index, T);
        break;
    case navlvRightAlign: {
        TRect A = ArrowRect(T);
        // Moves the arrow to 5 pixels from the right end of T. In a section 100 wide and 20 high,
        // T runs from 6 to 94 and the arrow from 6 to 16; the shift is 88 - 10 - 5 = 73, so it
        // lands at 79 to 89 and the caption ends at 75.
        A = Offset(A, (T.Right - T.Left) - (A.Right - A.Left) - 5);
        DrawSortArrow(Index, A);
        if (Index == FSortColumn) T.Right = A.Left - 4;
        DrawCaption(Index, T);
        break;
    }
    }
}
