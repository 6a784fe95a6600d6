/*
 * Lays out, paints and hit-tests rows of tabs along one side of a control. Layout works out
 * lengths, rows and rectangles from the current fields on each call, and painting, clicks and the
 * children's client area draw on its result; no rectangles are cached. What lasts between calls is
 * the tab list, the selected index and the first tab in view. Changes to tabs, pictures or sizes
 * go through TabsChanged, which corrects the first tab and the arrows before the children are
 * realigned. A new selection takes a shorter path, as it reorders rows or scrolls but leaves their
 * number alone.
 */
#include "ui/ComCtrlsTabControl.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/WindowSurface.h"
#include "rtl/Lists.h"
#include "ui/ComCtrlsRange.h"
#include "ui/GraphicsCanvas.h"
#include "ui/ImgList.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int TabPadding = 6;      // text margin on each side of a tab
constexpr int ImageGap = 3;        // between a tab's picture and its text
constexpr int StripMargin = 2;     // between the control's edge and the tabs
constexpr int ScrollerWidth = 34;  // the pair of scroll arrows at the row's end

// A canvas on a memory DC of its own, for measuring text.
struct TMeasuringCanvas : TCanvas {
    const TMemoryDCOwner DC{CreateCompatibleDC(0)};
    explicit TMeasuringCanvas(TFont* Font) {
        SetHandle(DC);
        // The parameter hides the method of the same name, hence this->.
        this->Font()->Assign(Font);
    }
    // Lets go of the DC before the member owning it is destroyed, which happens right after this
    // body. The TCanvas base is destroyed later still and must not be left holding a dead handle.
    ~TMeasuringCanvas() override { SetHandle(0); }
};

// Adds the half-open run [First, Last): with 50, 60, 70 the run (1, 3) gives 130, and an empty run
// gives 0. Bounds are not checked, so callers keep 0 <= First <= Last <= size.
int Sum(const std::vector<int>& Values, int First, int Last) {
    return std::accumulate(Values.begin() + First, Values.begin() + Last, 0);
}

}  // namespace

TCustomTabControl::TCustomTabControl(TComponent* AOwner) : TCustomControl(AOwner) {
    // Fields are assigned directly, so no layout or repaint starts while the control is still
    // being built.
    FControlStyle |= csAcceptsControls;
    FTabStop = true;
    FWidth = 289;
    FHeight = 193;
    FColor = clBtnFace;
    FParentColor = false;
}

TCustomTabControl::~TCustomTabControl() = default;

// Several methods call this just for its range check and drop the text: they rely on EListError
// leaving them before anything has changed.
const std::string& TCustomTabControl::Tab(int Index) const {
    if (Index < 0 || Index >= TabCount()) throw EListError(SListIndexError, {Index});
    return FTabs[static_cast<size_t>(Index)].Text;
}

// Index may equal TabCount, which appends. The selection stays on the same tab: with tab 1
// selected, inserting at 1 makes it tab 2. Without a selection FTabIndex is -1, below any valid
// Index, and stays so.
void TCustomTabControl::InsertTab(int Index, const std::string& Text) {
    if (Index < 0 || Index > TabCount()) throw EListError(SListIndexError, {Index});
    FTabs.insert(FTabs.begin() + Index, TTab{Text});
    if (FTabIndex >= Index) ++FTabIndex;
    TabsChanged();
}

void TCustomTabControl::DeleteTab(int Index) {
    Tab(Index);
    FTabs.erase(FTabs.begin() + Index);
    // Deleting the selected tab selects the one that takes its place, or the new last one: of
    // three tabs with 2 selected, min(2, 1) gives 1. Deleting the sole tab gives -1. No event is
    // fired.
    if (FTabIndex == Index) FTabIndex = std::min(Index, TabCount() - 1);
    else if (FTabIndex > Index) --FTabIndex;
    TabsChanged();
}

void TCustomTabControl::SetTab(int Index, const std::string& Text) {
    Tab(Index);
    FTabs[static_cast<size_t>(Index)].Text = Text;
    TabsChanged();
}

void TCustomTabControl::MoveTab(int CurIndex, int NewIndex) {
    Tab(CurIndex);
    Tab(NewIndex);
    // A copy, since the erase below destroys the element.
    const TTab Moved = FTabs[static_cast<size_t>(CurIndex)];
    const bool Selected = FTabIndex == CurIndex;
    // Taking the tab out first makes NewIndex its place in the finished list: moving 0 to 2 in A,
    // B, C gives B, C, A.
    FTabs.erase(FTabs.begin() + CurIndex);
    FTabs.insert(FTabs.begin() + NewIndex, Moved);
    if (Selected) FTabIndex = NewIndex;
    TabsChanged();
}

void TCustomTabControl::SetTabIndex(int Value) {
    // Unlike the methods that take a tab's index, this one does not raise for a bad value but
    // clears the selection.
    if (Value < -1 || Value >= TabCount()) Value = -1;
    const int First = FFirstTab;
    const bool Changed = FTabIndex != Value;
    FTabIndex = Value;
    // Runs for an unchanged index too, so that a selected tab scrolled out of view is brought
    // back. Comparing FFirstTab with First then shows whether a repaint is due although the
    // selection is the same.
    UpdateScroller(true);
    // Only the tabs show the selection (wrapped rows move, scrolled tabs shift).
    if ((!Changed && First == FFirstTab) || !HandleAllocated()) return;
    const TRect Strip = StripRect();
    InvalidateRect(Handle(), &Strip, 1);
}

bool TCustomTabControl::Highlighted(int Index) const {
    Tab(Index);
    return FTabs[static_cast<size_t>(Index)].Highlighted;
}

void TCustomTabControl::SetHighlighted(int Index, bool Value) {
    Tab(Index);
    FTabs[static_cast<size_t>(Index)].Highlighted = Value;
    if (!HandleAllocated()) return;
    const TRect R = TabRect(Index);
    InvalidateRect(Handle(), &R, 1);
}

void TCustomTabControl::SetTabPosition(TTabPosition Value) {
    FTabPosition = Value;
    TabsChanged();
}

void TCustomTabControl::SetMultiLine(bool Value) {
    FMultiLine = Value;
    TabsChanged();
}

void TCustomTabControl::SetRaggedRight(bool Value) {
    FRaggedRight = Value;
    TabsChanged();
}

void TCustomTabControl::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    // The list is owned elsewhere, so the control registers to hear of its destruction;
    // Notification then clears the pointer. The early return keeps a repeated assignment from
    // unregistering and registering the same list.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
    TabsChanged();
}

void TCustomTabControl::SetOwnerDraw(bool Value) {
    FOwnerDraw = Value;
    Invalidate();
}

void TCustomTabControl::SetTabHeight(int Value) {
    // Zero, which negative values become, makes RowHeight measure the font and pictures.
    FTabHeight = std::max(0, Value);
    TabsChanged();
}

void TCustomTabControl::SetTabWidth(int Value) {
    FTabWidth = std::max(0, Value);
    TabsChanged();
}

// The first tab and the arrows are settled first, because the rectangles depend on them. Realign
// is needed since a different number of rows or row height moves the children's area.
void TCustomTabControl::TabsChanged() {
    UpdateScroller(false);
    Realign();
    Invalidate();
}

void TCustomTabControl::Resize() {
    // The tabs may wrap, scroll or stop scrolling: they are laid out and painted anew.
    UpdateScroller(false);
    Invalidate();
    TCustomControl::Resize();
}

int TCustomTabControl::TextWidthIn(TFont* Font, std::string_view Text) {
    return TMeasuringCanvas(Font).TextWidth(Text);
}

int TCustomTabControl::TextHeightIn(TFont* Font, std::string_view Text) {
    return TMeasuringCanvas(Font).TextHeight(Text);
}

int TCustomTabControl::RowHeight() {
    if (FTabHeight > 0) return FTabHeight;
    // Pictures lie upright on vertical tabs too, so there their width counts across the row. With
    // text 13 high and pictures 16, the row is max(19, 22) = 22.
    int H = TextHeightIn(Font(), "Wg") + TabPadding;
    if (FImages) H = std::max(H, (Vertical() ? FImages->Width() : FImages->Height()) + TabPadding);
    return H;
}

int TCustomTabControl::TabLength(int Index) {
    if (FTabWidth > 0) return FTabWidth;
    // Paint places things by the same sums, so both must change together. Text 40 wide gives 6 +
    // 40 + 6 = 52; a picture 16 long adds 16 + 3, making 71.
    int Length = TextWidthIn(Font(), FTabs[static_cast<size_t>(Index)].Text) + 2 * TabPadding;
    if (FImages && GetImageIndex(Index) >= 0) Length += (Vertical() ? FImages->Height() : FImages->Width()) + ImageGap;
    return Length;
}

TCustomTabControl::TLayout TCustomTabControl::Layout() {
    TLayout L;
    const int Count = TabCount();
    for (int I = 0; I < Count; ++I) L.Lengths.push_back(TabLength(I));
    const int Extent = (Vertical() ? Height() : Width()) - 2 * StripMargin;
    L.Room = Extent;
    // Rows as [first, last) runs of tabs, the row farthest from the page first.
    std::vector<std::pair<int, int>> Rows;
    const bool Wrap = FMultiLine || Vertical();
    if (!Wrap) {
        Rows.emplace_back(0, Count);
        if (Count > 1 && Sum(L.Lengths, 0, Count) > Extent) {
            L.Scrolls = true;
            L.Room = std::max(0, Extent - ScrollerWidth);
            // Walks back from the last tab while the tail still fits. Lengths 50, 60, 70, 80 in an
            // Extent of 200 leave a Room of 166: the last two take 150 and fit, the last three
            // take 210 and do not, so MaxFirst is 2.
            L.MaxFirst = Count - 1;
            while (L.MaxFirst > 0 && Sum(L.Lengths, L.MaxFirst - 1, Count) <= L.Room) --L.MaxFirst;
        }
    } else {
        for (int First = 0; First < Count;) {
            // A row takes its first tab however long it is, so First advances and the loop ends.
            // With an Extent of 200, lengths 90, 80, 60 give the rows [0, 2) and [2, 3).
            int Last = First + 1, Used = L.Lengths[static_cast<size_t>(First)];
            while (Last < Count && Used + L.Lengths[static_cast<size_t>(Last)] <= Extent)
                Used += L.Lengths[static_cast<size_t>(Last++)];
            Rows.emplace_back(First, Last);
            First = Last;
        }
        // The selected tab's row moves next to the page, the rows keeping their round order.
        for (size_t K = 0; K < Rows.size(); ++K)
            if (FTabIndex >= Rows[K].first && FTabIndex < Rows[K].second) {
                // The last row is the one beside the page: with the selection in row 0, rows 0, 1,
                // 2 become 1, 2, 0. Only the rows' places change; the tab indexes in them stay.
                std::rotate(Rows.begin(), Rows.begin() + static_cast<long>(K) + 1, Rows.end());
                break;
            }
    }
    L.Rows = std::max<int>(1, static_cast<int>(Rows.size()));
    L.Rects.resize(static_cast<size_t>(Count));
    const int Thick = RowHeight();
    for (size_t K = 0; K < Rows.size(); ++K) {
        const auto [First, Last] = Rows[K];
        const int Spare = Wrap && !FRaggedRight && Rows.size() > 1 ? Extent - Sum(L.Lengths, First, Last) : 0;
        const int Across = StripMargin + static_cast<int>(K) * Thick;
        // Tabs before the first one in view get positions left of the margin, so Rects stays
        // indexed by tab. The min covers an FFirstTab not yet corrected after lengths or width
        // changed.
        int Pos = StripMargin - (L.Scrolls ? Sum(L.Lengths, 0, std::min(FFirstTab, L.MaxFirst)) : 0);
        for (int I = First; I < Last; ++I) {
            const int N = Last - First, J = I - First;
            // The remainder goes out one pixel at a time from the row's start: lengths 60, 60, 60
            // in 200 leave 20, giving 67, 67, 66. A lone tab longer than a filled row has a
            // negative Spare, which cuts it to Extent.
            const int Length = L.Lengths[static_cast<size_t>(I)] + Spare / N + (J < Spare % N ? 1 : 0);
            TRect& R = L.Rects[static_cast<size_t>(I)];
            switch (FTabPosition) {
                case tpTop: R = Rect(Pos, Across, Pos + Length, Across + Thick); break;
                case tpBottom: R = Rect(Pos, Height() - Across - Thick, Pos + Length, Height() - Across); break;
                case tpLeft: R = Rect(Across, Pos, Across + Thick, Pos + Length); break;
                case tpRight: R = Rect(Width() - Across - Thick, Pos, Width() - Across, Pos + Length); break;
            }
            Pos += Length;
        }
    }
    return L;
}

void TCustomTabControl::UpdateScroller(bool ShowSelected) {
    // Stays usable while FFirstTab changes below, since lengths, Room and MaxFirst do not depend
    // on it; the rectangles do, and are not used here.
    TLayout L = Layout();
    if (L.Scrolls && ShowSelected) {
        // The selected tab in view: not before the first tab, and its end before the arrows.
        if (FTabIndex >= 0 && FTabIndex < FFirstTab) FFirstTab = FTabIndex;
        while (FTabIndex > FFirstTab && Sum(L.Lengths, FFirstTab, FTabIndex + 1) > L.Room) ++FFirstTab;
    }
    // MaxFirst is 0 when nothing scrolls, so this also returns the row to its start once the tabs
    // fit again.
    FFirstTab = std::clamp(FFirstTab, 0, L.MaxFirst);
    if (!L.Scrolls) {
        if (FScroller) FScroller->SetVisible(false);
        return;
    }
    if (!FScroller) {
        // Made on first need, owned by this control, and afterwards hidden and shown rather than
        // recreated.
        FScroller = new TUpDown(this);
        FScroller->SetOrientation(udHorizontal);
        FScroller->SetTabStop(false);
        FScroller->OnClick = [this](TObject*, TUDBtnType) {
            // TabsChanged updates the scroller without ShowSelected, so the arrows can scroll the
            // selected tab out of view.
            FFirstTab = FScroller->Position();
            TabsChanged();
        };
        FScroller->SetParent(this);
    }
    const int Thick = RowHeight();
    // The arrows are 2 pixels shorter than the row, and the gap is left on the page's side in both
    // positions.
    const int Y = FTabPosition == tpBottom ? Height() - StripMargin - Thick + 2 : StripMargin;
    FScroller->SetBounds(Width() - ScrollerWidth - 1, Y, ScrollerWidth, Thick - 2);
    FScroller->SetMax(L.MaxFirst);
    FScroller->SetPosition(FFirstTab);
    FScroller->SetVisible(true);
}

TRect TCustomTabControl::TabRect(int Index) {
    if (Index < 0 || Index >= TabCount()) return {};
    return Layout().Rects[static_cast<size_t>(Index)];
}

// Reaches up to the display area and so takes in the page's 2-pixel edge, which the selected tab
// paints over; a repaint of the strip has to cover it.
TRect TCustomTabControl::StripRect() {
    const TRect D = DisplayRect();
    switch (FTabPosition) {
        case tpBottom: return Rect(0, D.Bottom, Width(), Height());
        case tpLeft: return Rect(0, 0, D.Left, Height());
        case tpRight: return Rect(D.Right, 0, Width(), Height());
        case tpTop: break;
    }
    return Rect(0, 0, Width(), D.Top);
}

int TCustomTabControl::IndexOfTabAt(int X, int Y) {
    for (int I = 0; I < TabCount(); ++I)
        if (TabRect(I).Contains(TPoint(X, Y))) return I;
    return -1;
}

TRect TCustomTabControl::DisplayRect() {
    TRect R = ClientRect();
    AdjustClientRect(R);
    return R;
}

void TCustomTabControl::AdjustClientRect(TRect& Rect) {
    // An empty control still reserves one row. A row of 19 makes Strip 19 + 4 = 23; the tabs'
    // side, already moved in by 2 below, moves by the other 21, while the remaining sides keep 2
    // for the page's edge.
    const int Strip = (TabCount() > 0 ? Layout().Rows : 1) * RowHeight() + 2 * StripMargin;
    Rect = ::Rect(Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2);
    switch (FTabPosition) {
        case tpTop: Rect.Top += Strip - 2; break;
        case tpBottom: Rect.Bottom -= Strip - 2; break;
        case tpLeft: Rect.Left += Strip - 2; break;
        case tpRight: Rect.Right -= Strip - 2; break;
    }
}

// A negative result means no picture: TabLength then reserves no room and Paint draws none.
int TCustomTabControl::GetImageIndex(int TabIndex) {
    int Index = TabIndex;
    if (OnGetImageIndex) OnGetImageIndex(this, TabIndex, Index);
    return Index;
}

bool TCustomTabControl::CanChange() {
    bool Allow = true;
    if (OnChanging) OnChanging(this, Allow);
    return Allow;
}

void TCustomTabControl::Change() {
    if (OnChange) OnChange(this);
}

void TCustomTabControl::DrawTab(int TabIndex, const TRect& Rect, bool Active) {
    if (OnDrawTab) OnDrawTab(this, TabIndex, Rect, Active);
}

void TCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const int Index = IndexOfTabAt(X, Y);
    // CanChange comes last, so OnChanging is not asked for clicks beside the tabs or on the
    // selected one. SetTabIndex fires nothing itself; Change follows once the new index is in
    // place.
    if (Index < 0 || Index == FTabIndex || !CanChange()) return;
    SetTabIndex(Index);
    Change();
}

void TCustomTabControl::Paint() {
    TCanvas* C = Canvas();
    C->Brush()->SetColor(FColor);
    C->FillRect(ClientRect());
    TRect Page = DisplayRect();
    // Takes back the 2-pixel inset of AdjustClientRect to get the page's outline.
    Page = Rect(Page.Left - 2, Page.Top - 2, Page.Right + 2, Page.Bottom + 2);
    DrawEdge(C->Handle(), &Page, EDGE_RAISED, BF_RECT);
    for (int I = 0; I < TabCount(); ++I) {
        const TRect R = TabRect(I);
        const bool Active = I == FTabIndex;
        if (FOwnerDraw) {
            DrawTab(I, R, Active);
            continue;
        }
        // The selected tab stands 2 pixels out on every side but the page's.
        const int Out = Active ? 2 : 0;
        // A selected top tab spanning 2 to 21 is painted from 0 to 23, over the page's edge at 21
        // to 23. The page must therefore be drawn before the tabs.
        TRect Edge = Vertical() ? Rect(R.Left - Out, R.Top, R.Right + Out, R.Bottom)
                                : Rect(R.Left, R.Top - Out, R.Right, R.Bottom + Out);
        // Indexed by FTabPosition, so the order has to follow TTabPosition: the side facing the
        // page gets no edge.
        static constexpr UINT OpenSide[] = {BF_BOTTOM, BF_TOP, BF_RIGHT, BF_LEFT};
        const bool Lit = FTabs[static_cast<size_t>(I)].Highlighted;
        C->Brush()->SetColor(Lit ? clHighlight : FColor);
        C->FillRect(Edge);
        DrawEdge(C->Handle(), &Edge, EDGE_RAISED, BF_RECT & ~OpenSide[FTabPosition]);
        const std::string& Text = FTabs[static_cast<size_t>(I)].Text;
        // Starts again from the control's font, as the colour and orientation set below belong to
        // a single tab.
        C->Font()->Assign(Font());
        if (Lit) C->Font()->SetColor(clHighlightText);
        C->Brush()->SetStyle(bsClear);
        // The spare thickness, halved below to centre the text. It is measured before the font is
        // turned.
        const int Across = (Vertical() ? R.Width() : R.Height()) - C->TextHeight(Text);
        int Along = TabPadding;
        if (FImages && GetImageIndex(I) >= 0) {
            // Before the text as it reads: from the bottom on the left.
            if (FTabPosition == tpLeft)
                FImages->Draw(C, R.Left + (R.Width() - FImages->Width()) / 2, R.Bottom - Along - FImages->Height(),
                              GetImageIndex(I));
            else if (FTabPosition == tpRight)
                FImages->Draw(C, R.Left + (R.Width() - FImages->Width()) / 2, R.Top + Along, GetImageIndex(I));
            else FImages->Draw(C, R.Left + Along, R.Top + (R.Height() - FImages->Height()) / 2, GetImageIndex(I));
            Along += (Vertical() ? FImages->Height() : FImages->Width()) + ImageGap;
        }
        // Text on the left reads upwards, on the right downwards.
        switch (FTabPosition) {
            case tpTop:
            case tpBottom: C->TextOut(R.Left + Along, R.Top + Across / 2, Text); break;
            case tpLeft:
                // Orientation counts tenths of a degree counterclockwise, so the text starts at
                // the tab's bottom.
                C->Font()->SetOrientation(900);
                C->TextOut(R.Left + Across / 2, R.Bottom - Along, Text);
                break;
            case tpRight:
                C->Font()->SetOrientation(-900);
                // Turned clockwise, letters extend to the left of the starting point, hence the
                // offset from the right edge.
                C->TextOut(R.Right - Across / 2, R.Top + Along, Text);
                break;
        }
    }
}

void TCustomTabControl::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == static_cast<TComponent*>(FImages)) SetImages(nullptr);
}
