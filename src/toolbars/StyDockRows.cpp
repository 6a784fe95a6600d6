/*
 * Lays out the toolbars of a dock panel in rows and moves them within and between those rows.
 * TAlong maps start, length and thickness to Left/Width or Top/Height, so the same row code serves
 * horizontal and vertical docks. LayoutRows is the central step: it gives each row its rectangle,
 * lets the row arrange its toolbars inside it, then sizes the panel from the last row. Changes of
 * membership come back to it, and Arrange refreshes each toolbar's row index after rows shift.
 * Requested moves arrive in reference parameters, which are overwritten with what the rows
 * allowed.
 */
#include "toolbars/StyDockRows.h"

#include "toolbars/StyDockPanel.h"
#include "toolbars/StyToolBar.h"

#include <algorithm>

namespace {

// A toolbar's extent along and across the row, by the dock's orientation.
struct TAlong {
    bool H;
    int Start(TStyCustomToolBar* T) const { return H ? T->Left() : T->Top(); }
    int Length(TStyCustomToolBar* T) const { return H ? T->Width() : T->Height(); }
    int Thickness(TStyCustomToolBar* T) const { return H ? T->Height() : T->Width(); }
    int RowStart(const TRect& R) const { return H ? R.Left : R.Top; }
    int RowEnd(const TRect& R) const { return H ? R.Right : R.Bottom; }
    int RowAcross(const TRect& R) const { return H ? R.Top : R.Left; }
    // Places the toolbar along the row under its positioning flag.
    void Place(TStyCustomToolBar* T, int Start, int Length) const {
        Positioned(T, [&] {
            if (H) T->SetBounds(Start, T->Top(), Length, T->Height());
            else T->SetBounds(T->Left(), Start, T->Width(), Length);
        });
    }
    void PlaceAcross(TStyCustomToolBar* T, int Across) const {
        Positioned(T, [&] {
            if (H) T->SetBounds(T->Left(), Across, T->Width(), T->Height());
            else T->SetBounds(Across, T->Top(), T->Width(), T->Height());
        });
    }
    void Shift(TStyCustomToolBar* T, int By) const { Place(T, Start(T) + By, Length(T)); }
    void Grow(TStyCustomToolBar* T, int By) const { Place(T, Start(T), Length(T) + By); }
    // Lengthens (negative: shortens) towards the row start; the far end stays.
    void GrowBack(TStyCustomToolBar* T, int By) const { Place(T, Start(T) - By, Length(T) + By); }
    // Fixes the length through the constraints: minimum 0, maximum L, minimum L.
    void FixLength(TStyCustomToolBar* T, int L) const {
        Positioned(T, [&] {
            TSizeConstraints& C = T->Constraints();
            if (H) {
                // Clearing the minimum first keeps it from exceeding the new maximum when the row
                // has become shorter than the previously fixed length.
                C.SetMinWidth(0);
                C.SetMaxWidth(L);
                C.SetMinWidth(L);
            } else {
                C.SetMinHeight(0);
                C.SetMaxHeight(L);
                C.SetMinHeight(L);
            }
        });
    }
    template <class F>
    static void Positioned(TStyCustomToolBar* T, F&& Body) {
        // The scope lasts until the body returns or throws. Scopes nest on one toolbar: AddToolBar
        // opens one and Place opens another inside it.
        TDockPositioningScope Scope(T);
        Body();
    }
};

}  // namespace

// ---- TRowCollectionItem ----

TRowCollectionItem::TRowCollectionItem(TCollection* Collection) : TCollectionItem(Collection) {}

TRowCollection* TRowCollectionItem::Rows() const { return static_cast<TRowCollection*>(Collection()); }

TStyCustomToolBar* TRowCollectionItem::ToolBar(int Index) const {
    return static_cast<TStyCustomToolBar*>(FToolBars.Items(Index));
}

int TRowCollectionItem::GetThickness() const {
    const TAlong A{Rows()->IsHorizontal()};
    int Result = 26;
    for (int I = 0; I < FToolBars.Count(); ++I) Result = std::max(Result, A.Thickness(ToolBar(I)));
    return Result;
}

int TRowCollectionItem::GetSpace(TStyCustomToolBar* A, TStyCustomToolBar* B) const {
    const TAlong G{Rows()->IsHorizontal()};
    const int S = Rows()->ToolBarSpacing();
    // The spacing is already taken off, so 0 means correctly spaced, not touching. With spacing 2,
    // A at 10 of length 20 and B at 40 leave 40 - 10 - 20 - 2 = 8.
    if (A && B) return G.Start(B) - G.Start(A) - G.Length(A) - S;
    if (A) return G.RowEnd(FRect) - G.Start(A) - G.Length(A) - S;
    if (B) return G.Start(B) - G.RowStart(FRect) - S;
    return 0;
}

bool TRowCollectionItem::CanAccept(TStyCustomToolBar* T) const {
    // Checking the first toolbar is enough, because a full-size toolbar is only accepted into an
    // empty row and then blocks further ones.
    if (FToolBars.Count() > 0 && ToolBar(0)->FullSize()) return false;
    return !T->FullSize() || FToolBars.Count() == 0;
}

int TRowCollectionItem::AddToolBar(TStyCustomToolBar* T) {
    if (FToolBars.IndexOf(T) >= 0 || !CanAccept(T)) return -1;
    const TAlong G{Rows()->IsHorizontal()};
    const int S = Rows()->ToolBarSpacing();
    const int Index = FToolBars.Add(T);
    TAlong::Positioned(T, [&] {
        TStyCustomToolBar* Prev = Index > 0 ? ToolBar(Index - 1) : nullptr;
        if (T->FullSize()) {
            // Leaves one spacing free at each end: a row from 1 to 201 with spacing 2 gives 201 -
            // (1 + 4) = 196, which Arrange places from 3 to 199.
            const int L = G.RowEnd(FRect) - (G.RowStart(FRect) + 2 * S);
            G.FixLength(T, L);
            G.Place(T, G.Start(T), L);
        } else if (G.H) {
            G.Place(T, (Prev ? Prev->Left() + Prev->Width() : FRect.Left) + S, T->Width());
        } else {
            // On a vertical dock the first toolbar starts at the bottom end of the row, while
            // later ones go below their predecessor and may overrun the end until the layout pulls
            // them back.
            G.Place(T, Prev ? Prev->Top() + Prev->Height() + S : FRect.Bottom - S - T->Height(), T->Height());
        }
    });
    // The row index is set before the layout runs, and the layout covers all rows because the new
    // toolbar may make this one thicker.
    T->SetRowIndex(this->Index());
    Rows()->LayoutRows();
    return FToolBars.IndexOf(T);
}

void TRowCollectionItem::RemoveToolBar(TStyCustomToolBar* T, bool DeleteIfEmpty) {
    if (FToolBars.IndexOf(T) < 0) return;
    FToolBars.Remove(T);
    if (Rows()->DockPanel()->HasState(csDestroying)) return;  // nothing to arrange any more
    Arrange();
    // This can delete the row itself, so it has to stay the last statement; nothing may use the
    // row afterwards.
    if (DeleteIfEmpty) Rows()->DeleteIfEmpty(this);
}

// Works in two passes. The first visits each toolbar in order, sharing out the space after it or
// absorbing an overlap, then lets it grow back into gaps before it. The second pushes apart
// whatever still overlaps and pulls an overrun of the row end back in. A toolbar at its size
// limits is left as it is, so a row that is too short can still overflow.
void TRowCollectionItem::Arrange() {
    const TAlong G{Rows()->IsHorizontal()};
    const int S = Rows()->ToolBarSpacing();
    const int N = FToolBars.Count();
    auto T = [this](int K) { return ToolBar(K); };
    auto Before = [&](int J) { return GetSpace(J > 0 ? T(J - 1) : nullptr, T(J)); };
    auto After = [&](int J) { return GetSpace(T(J), J + 1 < N ? T(J + 1) : nullptr); };
    auto ShiftRange = [&](int From, int To, int By) {
        for (int I = From; I <= To; ++I) G.Shift(T(I), By);
    };
    // An overlap of -A after t[K]: slide back into free space, then shorten, nearest first.
    auto Absorb = [&](int K, int A) {
        // Sliding costs no length, so it is tried first. With an overlap of 10 and a gap of 6
        // before t[K], the toolbar slides back 6 and only 4 remain to be gained by shortening.
        for (int J = K; J >= 0 && A < 0; --J) {
            const int D = std::min(Before(J), -A);
            if (D > 0) {
                ShiftRange(J, K, -D);
                A += D;
            }
        }
        // Each shortening pulls the toolbars between it and t[K] back by the same amount, keeping
        // their spacing. Passes repeat until the overlap is gone or a whole pass gains nothing,
        // which is what ends the loop.
        for (bool Progress = true; A < 0 && Progress;) {
            Progress = false;
            for (int J = K; J >= 0 && A < 0; --J) {
                const int C = std::min(T(J)->GetShrinkSpace(), -A);
                if (C > 0) {
                    G.Grow(T(J), -C);
                    ShiftRange(J + 1, K, -C);
                    A += C;
                    Progress = true;
                }
            }
        }
    };
    for (int K = 0; K < N; ++K) {
        TStyCustomToolBar* Cur = T(K);
        G.PlaceAcross(Cur, G.RowAcross(FRect));
        // Inserting or deleting a row renumbers those behind it; this brings the index kept by
        // each toolbar back in line.
        if (Cur->RowIndex() != Index()) Cur->SetRowIndex(Index());
        if (K == 0 && Cur->FullSize()) {
            const int L = G.RowEnd(FRect) - (G.RowStart(FRect) + 2 * S);
            G.FixLength(Cur, L);
            G.Place(Cur, G.RowStart(FRect) + S, L);
            // A full-size toolbar is alone in its row and now sits one spacing from both ends, so
            // the second pass finds nothing to correct.
            break;
        }
        int A = After(K);
        if (A > 0) {
            // The nearest toolbar takes the free space first; when an earlier one grows, those
            // between it and the gap move along by the same amount.
            for (int J = K; J >= 0 && A > 0; --J) {
                const int C = std::min(T(J)->GetGrowSpace(), A);
                if (C > 0) {
                    G.Grow(T(J), C);
                    ShiftRange(J + 1, K, C);
                    A -= C;
                }
            }
            // Later toolbars take what is left without being moved yet. One that now overlaps its
            // successor is slid back into the gap before it when the outer loop reaches it.
            if (G.H) {
                for (int J = K + 1; J < N && A > 0; ++J) {
                    const int C = std::min(T(J)->GetGrowSpace(), A);
                    if (C > 0) {
                        G.Grow(T(J), C);
                        A -= C;
                    }
                }
            }
        } else if (A < 0) {
            Absorb(K, A);
        }
        // Uses up gaps that remain before this toolbar. For a gap further back, the toolbars in
        // between slide towards the row start, and this one lengthens into the space they free
        // while its far end stays put.
        for (int J = K, Gain = Cur->GetGrowSpace(); J >= 0 && Gain > 0; --J) {
            const int D = std::min(Before(J), Gain);
            if (D > 0) {
                ShiftRange(J, K - 1, -D);
                G.GrowBack(Cur, D);
                Gain -= D;
            }
        }
    }
    for (int L = 0; L < N; ++L) {
        if (L == 0 && Before(0) < 0) G.Shift(T(0), -Before(0));
        if (L == N - 1) {
            if (const int A = After(L); A < 0) Absorb(L, A);
        } else if (const int Gap = GetSpace(T(L), T(L + 1)); Gap < 0) {
            // Pushes the next toolbar on by the overlap. This can cascade to the last one, whose
            // overrun of the row end is then absorbed backwards.
            G.Shift(T(L + 1), -Gap);
        }
    }
}

// Does nothing on a vertical dock, leaving the requested values as they were; MoveToolBarVert is
// the counterpart.
void TRowCollectionItem::MoveToolBarHorz(TStyCustomToolBar* T, int& Left, int& Width) {
    if (!Rows()->IsHorizontal()) return;
    MoveInRow(T, Left, Width);
}

void TRowCollectionItem::MoveToolBarVert(TStyCustomToolBar* T, int& Top, int& Height) {
    if (Rows()->IsHorizontal()) return;
    MoveInRow(T, Top, Height);
}

// The position is compared first, so a request that changes both position and length is handled as
// a move. Result then replaces both values with the toolbar's actual bounds. The exception is the
// first toolbar moved back: its position is only clamped and its length passes through.
void TRowCollectionItem::MoveInRow(TStyCustomToolBar* Moved, int& P, int& W) {
    const int Cur = FToolBars.IndexOf(Moved);
    if (Cur < 0) throw Exception("Invalid ToolBar Index");
    const TAlong G{Rows()->IsHorizontal()};
    const int S = Rows()->ToolBarSpacing();
    const int N = FToolBars.Count();
    auto T = [this](int K) { return ToolBar(K); };
    auto Before = [&](int J) { return GetSpace(J > 0 ? T(J - 1) : nullptr, T(J)); };
    auto After = [&](int J) { return GetSpace(T(J), J + 1 < N ? T(J + 1) : nullptr); };
    auto ShiftRange = [&](int From, int To, int By) {
        for (int I = From; I <= To; ++I) G.Shift(T(I), By);
    };
    auto TotalSpare = [&](int From, int To) {
        int Sum = 0;
        for (int I = From; I <= To; ++I) Sum += std::max(0, T(I)->GetGrowSpace());
        return Sum;
    };
    auto SpaceBeforeUpTo = [&](int To) {
        int Sum = 0;
        for (int I = 0; I <= To; ++I) Sum += Before(I);
        return Sum;
    };
    auto Result = [&] {
        P = G.Start(Moved);
        W = G.Length(Moved);
    };
    const int Start = G.Start(Moved);
    if (P < Start) {
        P = std::max(P, G.RowStart(FRect) + S);
        if (Cur == 0) return;
        int D = Start - P;
        // Gaps before the toolbar are consumed nearest first. To move back 10 with gaps of 4 and
        // then 8, it slides 4 alone, then 6 together with its predecessor.
        for (int J = Cur; J >= 0 && D > 0; --J) {
            if (const int Gap = Before(J); Gap > 0) {
                const int M = std::min(Gap, D);
                D -= M;
                ShiftRange(J, Cur, -M);
            }
        }
        // Only when the row has no free space at its end do earlier toolbars shorten. The amount
        // is capped by what the moved toolbar and its followers can grow, so every unit given up
        // is taken up again and the row stays filled.
        if (D > 0 && After(N - 1) <= 0) {
            for (int J = Cur - 1; J >= 0 && D > 0; --J) {
                const int C = std::min({D, T(J)->GetShrinkSpace(), TotalSpare(Cur, N - 1)});
                D -= std::max(C, 0);
                if (C <= 0) continue;
                G.Grow(T(J), -C);
                ShiftRange(J + 1, Cur - 1, -C);
                for (int I = Cur, Left = C; I < N && Left > 0; ++I) {
                    const int B = std::min(T(I)->GetGrowSpace(), Left);
                    if (B <= 0) continue;
                    G.GrowBack(T(I), B);
                    ShiftRange(Cur, I - 1, -B);
                    Left -= B;
                }
            }
        }
        // What could not be gained by sliding or shortening becomes a swap once the request comes
        // within 5 of the predecessor's start: with that at 40, a position of 45 or less swaps.
        // Both toolbars then begin near the same place, and Arrange separates them in the new
        // order. A toolbar still loading is not reordered.
        if (D > 0 && !Moved->HasState(csLoading) && P <= G.Start(T(Cur - 1)) + 5) {
            const int FormerStart = G.Start(T(Cur - 1));
            FToolBars.Exchange(Cur, Cur - 1);
            G.Place(Moved, FormerStart, G.Length(Moved));
            Arrange();
        }
        Result();
    } else if (P > Start) {
        int D = P - Start;
        for (int J = Cur; J < N && D > 0; ++J) {
            if (const int Gap = After(J); Gap > 0) {
                const int M = std::min(Gap, D);
                D -= M;
                ShiftRange(Cur, J, M);
            }
        }
        // A slide made just above opens a gap before the toolbar and counts here, so this step is
        // for a row without free space ahead. Followers give up length at their near end and
        // predecessors grow by as much. For the first toolbar the spare sum is 0, so it stays.
        if (D > 0 && SpaceBeforeUpTo(Cur) <= 0) {
            D = std::min(D, TotalSpare(0, Cur - 1));
            for (int J = N - 1; J >= Cur && D > 0; --J) {
                const int C = std::min(D, T(J)->GetShrinkSpace());
                D -= std::max(C, 0);
                if (C <= 0) continue;
                G.GrowBack(T(J), -C);
                ShiftRange(Cur, J - 1, C);
                for (int I = Cur - 1, Left = C; I >= 0 && Left > 0; --I) {
                    const int B = std::min(T(I)->GetGrowSpace(), Left);
                    if (B <= 0) continue;
                    G.Grow(T(I), B);
                    ShiftRange(I + 1, Cur - 1, B);
                    Left -= B;
                }
            }
        }
        Result();
    } else if (W < G.Length(Moved)) {
        // A lone toolbar on a horizontal dock gets the length Arrange gives it; in other cases the
        // shorter length is accepted as requested.
        if (G.H && N == 1) {
            Arrange();
            W = G.Length(Moved);
        }
    } else if (W > G.Length(Moved)) {
        int E = W - G.Length(Moved);
        for (int J = Cur; J < N && E > 0; ++J) {
            if (const int Gap = After(J); Gap > 0) {
                const int M = std::min(Gap, E);
                E -= M;
                // Followers up to the gap move on first, then the toolbar lengthens into the space
                // they leave.
                ShiftRange(Cur + 1, J, M);
                G.Grow(Moved, M);
            }
        }
        // Space still wanted is taken from the gaps before the toolbar, which moves its start
        // back; that is why Result returns the position as well as the length.
        if (E > 0 && (!G.H || SpaceBeforeUpTo(Cur) > 0)) {
            for (int J = Cur; J >= 0 && E > 0; --J) {
                if (const int Gap = Before(J); Gap > 0) {
                    const int M = std::min(Gap, E);
                    E -= M;
                    ShiftRange(J, Cur - 1, -M);
                    G.GrowBack(Moved, M);
                }
            }
        }
        Result();
    }
}

// ---- TRowCollection ----

TRowCollection::TRowCollection(TStyDockPanel* DockPanel)
    : TCollection(&NewCollectionItem<TRowCollectionItem>), FDockPanel(DockPanel) {}

TRowCollectionItem* TRowCollection::Add() {
    auto* Row = static_cast<TRowCollectionItem*>(TCollection::Add());
    // The new row needs its rectangle now, since AddToolBar places a toolbar relative to it.
    LayoutRows();
    return Row;
}

TRowCollectionItem* TRowCollection::Insert(int Index) {
    auto* Row = static_cast<TRowCollectionItem*>(TCollection::Insert(Index));
    LayoutRows();
    return Row;
}

TRowCollectionItem* TRowCollection::Items(int Index) const {
    return static_cast<TRowCollectionItem*>(TCollection::Items(Index));
}

TPersistent* TRowCollection::GetOwner() { return FDockPanel; }

bool TRowCollection::IsHorizontal() const { return IsHorizontalDock(FDockPanel->DockAlign()); }

bool TRowCollection::MayChangeRows() const {
    // The lock applies only once the panel has loaded, so rows can still be built during loading.
    return !FDockPanel->LockHeight() || !FDockPanel->IsLoaded();
}

int TRowCollection::IndexOfToolBar(const void* ToolBar) const {
    for (int I = 0; I < Count(); ++I)
        if (Items(I)->IndexOf(ToolBar) >= 0) return I;
    return -1;
}

void TRowCollection::MoveToolBar(TStyCustomToolBar* ToolBar, int Index) {
    if (Index < 0 || Index >= Count()) throw Exception("Invalid Row Index");
    if (!ToolBar || ToolBar->RowIndex() == Index || !Items(Index)->CanAccept(ToolBar)) return;
    TAlong::Positioned(ToolBar, [&] {
        const int Old = ToolBar->RowIndex();
        TRowCollectionItem* OldRow = Old >= 0 && Old < Count() ? Items(Old) : nullptr;
        // The emptied row is kept for now: deleting it here would renumber the rows and could make
        // Index point at the wrong one. If row 0 is deleted afterwards, a toolbar moved to row 1
        // ends up with row index 0.
        if (OldRow) OldRow->RemoveToolBar(ToolBar, false);
        Items(Index)->AddToolBar(ToolBar);
        if (OldRow) DeleteIfEmpty(OldRow);
    });
}

void TRowCollection::DeleteIfEmpty(TRowCollectionItem* Row) {
    if (Row->ToolBarCount() > 0 || !MayChangeRows()) return;
    Delete(Row->Index());
    LayoutRows();
}

void TRowCollection::LayoutRows() {
    const bool H = IsHorizontal();
    const int Side = FDockPanel->SideMargin();
    // Each rectangle includes the gap that follows it, so rows adjoin. With a gap of 1 and two
    // rows 26 thick, the first spans 1 to 28 and the second 28 to 55.
    int Pos = FRowGap;
    for (int I = 0; I < Count(); ++I) {
        TRowCollectionItem* Row = Items(I);
        const int Thick = Row->GetThickness();
        if (H) Row->SetRect(TRect(Side, Pos, FDockPanel->Width() - Side, Pos + Thick + FRowGap));
        else Row->SetRect(TRect(Pos, Side, Pos + Thick + FRowGap, FDockPanel->Height() - Side));
        Row->Arrange();
        // The thickness is read again because Arrange sets toolbar bounds and may have changed it.
        Pos += Row->GetThickness() + FRowGap;
    }
    AdjustDockSize();
}

void TRowCollection::AdjustDockSize() {
    TStyDockPanel* P = FDockPanel;
    if (!MayChangeRows()) return;
    const bool H = IsHorizontal();
    int Size = P->MinimumSize();
    if (Count() > 0) {
        const TRect Last = Items(Count() - 1)->GetRect();
        Size = H ? Last.Bottom + P->EndMargin() : Last.Right + P->SideMargin();
    }
    switch (P->DockAlign()) {
        case daTop: P->SetHeight(Size); break;
        case daLeft: P->SetWidth(Size); break;
        case daBottom:
            // Growing moves the top up so that the bottom edge stays in place: top 500 and height
            // 28 growing to 55 gives top 473, with the bottom still at 528. The right dock does
            // the same with its left edge.
            if (P->Height() < Size) P->SetBounds(P->Left(), P->Top() + P->Height() - Size, P->Width(), Size);
            else P->SetHeight(Size);
            break;
        case daRight:
            if (P->Width() < Size) P->SetBounds(P->Left() + P->Width() - Size, P->Top(), Size, P->Height());
            else P->SetWidth(Size);
            break;
    }
}

void TRowCollection::PlaceFullSize(TStyCustomToolBar* ToolBar) {
    if (!ToolBar || ToolBar->RowIndex() < 0 || ToolBar->RowIndex() >= Count()) return;
    TAlong::Positioned(ToolBar, [&] {
        const int Old = ToolBar->RowIndex();
        Items(Old)->RemoveToolBar(ToolBar, true);
        // If the old row was deleted, the new one takes its place; otherwise the new one goes in
        // front and the remaining toolbars move one row down.
        TRowCollectionItem* Row = Insert(Old);
        Row->AddToolBar(ToolBar);
        Row->Arrange();
    });
}

void TRowCollection::NewRowAt(TStyCustomToolBar* ToolBar, int Index) {
    if (!MayChangeRows()) return;
    TAlong::Positioned(ToolBar, [&] {
        const int Old = ToolBar->RowIndex();
        if (Old >= 0 && Old < Count()) Items(Old)->RemoveToolBar(ToolBar, true);
        // Count is read after the removal, which may have deleted a row, so an index that now lies
        // past the end appends instead.
        TRowCollectionItem* Row = Index < Count() ? Insert(Index) : Add();
        Row->AddToolBar(ToolBar);
    });
}

void TRowCollection::MoveToolBarByTop(TStyCustomToolBar* ToolBar, int& Top, int& Height) {
    if (IsHorizontal()) MoveToolBarAcross(ToolBar, Top, Height);
}

void TRowCollection::MoveToolBarByLeft(TStyCustomToolBar* ToolBar, int& Left, int& Width) {
    if (!IsHorizontal()) MoveToolBarAcross(ToolBar, Left, Width);
}

// Small offsets from the row start S split the toolbar off into a new row, larger ones move it to
// another row. For rows at 1, 28 and 55, a toolbar in the middle one gets its own row before at 23
// to 25 or after at 31 to 33, joins the first at 1 to 21 and the last from 34 up to 81. From 26 to
// 30 it stays.
void TRowCollection::MoveToolBarAcross(TStyCustomToolBar* ToolBar, int& P, int& Thickness) {
    const TAlong G{IsHorizontal()};
    const int I = ToolBar->RowIndex();
    if (I < 0 || I >= Count()) return;
    TRowCollectionItem* R = Items(I);
    const int S = G.RowAcross(R->GetRect());
    const int N = Count();
    auto RowStartOf = [&](int M) { return G.RowAcross(Items(M)->GetRect()); };
    auto RowEndOf = [&](int M) { return G.H ? Items(M)->GetRect().Bottom : Items(M)->GetRect().Right; };
    if (P >= S - 5 && P <= S - 3 && R->ToolBarCount() > 1) {
        NewRowAt(ToolBar, I);
    } else if (P < S - 6 && I > 0) {
        const int Last = G.H ? N - 1 : I - 1;
        for (int M = 0; M <= Last; ++M) {
            if (M == I || !(RowStartOf(M) <= P && P < RowEndOf(M))) continue;
            if (Items(M)->CanAccept(ToolBar)) MoveToolBar(ToolBar, M);
            else NewRowAt(ToolBar, M);
            // The move may have added or deleted rows, so the count and row numbers used by the
            // loop no longer hold.
            break;
        }
    } else if (P >= S + 3 && P <= S + 5 && R->ToolBarCount() > 1) {
        NewRowAt(ToolBar, I + 1);
    } else if (P > S + 5 && I < N - 1) {
        for (int M = I + 1; M < N; ++M) {
            if (RowEndOf(M) <= P) continue;
            if (Items(M)->CanAccept(ToolBar)) MoveToolBar(ToolBar, M);
            else NewRowAt(ToolBar, M + 1);
            break;
        }
    }
    const int Now = ToolBar->RowIndex();
    // The position snaps to the row the toolbar is in now, whether or not it changed rows.
    if (Now >= 0 && Now < Count()) P = G.RowAcross(Items(Now)->GetRect());
    if (Thickness != G.Thickness(ToolBar)) {
        TAlong::Positioned(ToolBar, [&] {
            if (G.H) ToolBar->SetHeight(Thickness);
            else ToolBar->SetWidth(Thickness);
        });
        // A different thickness can change the row's own, which shifts the rows behind it and the
        // panel size.
        LayoutRows();
    }
}

void TRowCollection::ToolBarVisibilityChanged(TStyCustomToolBar* ToolBar) {
    if (!ToolBar) return;
    if (ToolBar->Visible() && IndexOfToolBar(ToolBar) < 0) {
        TAlong::Positioned(ToolBar, [&] {
            // With the height locked the toolbar joins the last row instead of adding one; a panel
            // without rows still gets its first.
            if (FDockPanel->LockHeight() && Count() > 0) Items(Count() - 1)->AddToolBar(ToolBar);
            else Add()->AddToolBar(ToolBar);
        });
    } else if (const int Row = IndexOfToolBar(ToolBar); !ToolBar->Visible() && Row >= 0) {
        Items(Row)->RemoveToolBar(ToolBar, true);  // the row that lists it, whatever its row index
    }
}
