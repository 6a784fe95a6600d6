/*
 * Keeps an ordered list of sheets, shows the active one and draws the tabs above it. A sheet joins
 * or leaves through SetPageControl, where InsertPage and RemovePage keep the list and the sheet's
 * back pointer in step. Clicks and SelectNextPage go through ChangeActivePage, which asks and
 * reports, and end in SetActivePage, which does the switch. Tab positions are not stored: TabRect
 * measures the captions anew for painting and hit testing, so a new caption or order needs just a
 * repaint.
 */
#include "ui/ComCtrlsPageControl.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "ui/GraphicsCanvas.h"

#include <algorithm>

// ---- TTabSheet ----

TTabSheet::TTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    FVisible = false;
    SetAlign(alClient);
}

TTabSheet::~TTabSheet() {
    if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* APageControl) {
    if (FPageControl == APageControl) return;
    if (FPageControl) FPageControl->RemovePage(this);
    // The parent is set before InsertPage because that call may activate the sheet at once, and
    // the sheet should have its parent by the time it is shown and OnShow runs.
    SetParent(APageControl);
    if (APageControl) APageControl->InsertPage(this);
}

int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    auto& P = FPageControl->FPages;
    return static_cast<int>(std::find(P.begin(), P.end(), this) - P.begin());
}

void TTabSheet::SetPageIndex(int Value) {
    if (!FPageControl) return;
    auto& P = FPageControl->FPages;
    P.erase(std::find(P.begin(), P.end(), this));
    // The upper bound is the size after the erase, so a large Value means the last place: with A,
    // B, C, moving A to 5 clamps to 2 and gives B, C, A.
    P.insert(P.begin() + std::clamp(Value, 0, static_cast<int>(P.size())), this);
    FPageControl->Invalidate();
}

void TTabSheet::SetTabVisible(bool Value) {
    FTabVisible = Value;
    if (FPageControl) FPageControl->Invalidate();
}

int TTabSheet::TabIndex() const {
    if (!FPageControl || !FTabVisible) return -1;
    int N = 0;
    for (TTabSheet* S : FPageControl->FPages) {
        if (S == this) return N;
        if (S->FTabVisible) ++N;
    }
    return -1;
}

void TTabSheet::SetTextValue(const std::string& Value) {
    TCustomControl::SetTextValue(Value);
    if (FPageControl) FPageControl->Invalidate();
}

// ---- TPageControl ----

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks;
    FWidth = 289;
    FHeight = 193;
    FColor = clBtnFace;
    FParentColor = false;
    FTabStop = true;
}

TPageControl::~TPageControl() {
    // Cuts the back pointers so that a sheet destroyed later does not call RemovePage on a control
    // that is gone.
    for (TTabSheet* S : FPages) S->FPageControl = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
    if (Index < 0 || Index >= PageCount()) throw EListError(SListIndexError, {Index});
    return FPages[static_cast<size_t>(Index)];
}

void TPageControl::InsertPage(TTabSheet* Page) {
    FPages.push_back(Page);
    // Must come before the activation, as SetActivePage ignores a page whose back pointer is not
    // this control.
    Page->FPageControl = this;
    if (!FActivePage) SetActivePage(Page);
    Invalidate();
}

void TPageControl::RemovePage(TTabSheet* Page) {
    if (FActivePage == Page) {
        // The successor is looked up while Page is still in the list, since its position is the
        // starting point. A lone page gets itself back from the wrap-around, which means no page
        // is left to show.
        TTabSheet* Next = FindNextPage(Page, true, false);
        SetActivePage(Next != Page ? Next : nullptr);
    }
    FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
    Page->FPageControl = nullptr;
    Invalidate();
}

void TPageControl::SetActivePage(TTabSheet* Page) {
    if (Page && Page->FPageControl != this) return;
    if (Page == FActivePage) return;
    TTabSheet* Old = FActivePage;
    FActivePage = Page;
    // Nothing is told while the form goes.
    const bool Notify = !HasState(csDestroying);
    if (Page) {
        // The new page is shown before the old one is hidden, so OnShow comes before OnHide, and
        // FActivePage has already changed when they run.
        Page->BringToFront();
        Page->SetVisible(true);
        if (Notify && Page->OnShow) Page->OnShow(Page);
    }
    if (Old) {
        Old->SetVisible(false);
        if (Notify && !Old->HasState(csDestroying) && Old->OnHide) Old->OnHide(Old);
    }
    Realign();
    Invalidate();
}

void TPageControl::SetActivePageIndex(int Value) {
    SetActivePage(Value >= 0 && Value < PageCount() ? FPages[static_cast<size_t>(Value)] : nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
    const int N = PageCount();
    if (N == 0) return nullptr;
    auto It = std::find(FPages.begin(), FPages.end(), CurPage);
    // A null or unknown CurPage starts at the far end, so the first step lands on page 0 going
    // forward and on the last page going backward.
    int I = It == FPages.end() ? (GoForward ? N - 1 : 0) : static_cast<int>(It - FPages.begin());
    for (int Step = 0; Step < N; ++Step) {
        // Adding N keeps the remainder from going negative: with three pages, back from 0 is (0 +
        // 3 - 1) % 3 = 2. The Nth step is CurPage itself, returned if no other page qualifies but
        // it does.
        I = GoForward ? (I + 1) % N : (I + N - 1) % N;
        TTabSheet* S = FPages[static_cast<size_t>(I)];
        if (!CheckTabVisible || S->FTabVisible) return S;
    }
    return nullptr;
}

bool TPageControl::CanChange() {
    bool Allow = true;
    if (OnChanging) OnChanging(this, Allow);
    return Allow;
}

void TPageControl::Change() {
    if (OnChange) OnChange(this);
}

void TPageControl::ChangeActivePage(TTabSheet* Page) {
    if (!Page || Page == FActivePage || !CanChange()) return;
    SetActivePage(Page);
    Change();
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible) {
    ChangeActivePage(FindNextPage(FActivePage, GoForward, CheckTabVisible));
}

void TPageControl::SetTabHeight(int Value) {
    FTabHeight = std::max(1, Value);
    Realign();
    Invalidate();
}

TRect TPageControl::TabRect(int PageIndex) {
    if (PageIndex < 0 || PageIndex >= PageCount() || !FPages[static_cast<size_t>(PageIndex)]->FTabVisible) return {};
    // Measured on a memory DC with the control's font, so it works outside painting too.
    const TMemoryDCOwner DC(CreateCompatibleDC(0));
    const TObjectSelection FontSelected(DC, Font()->Handle());
    auto TabWidth = [&](int I) {
        TSize S{};
        GetTextExtentPoint32(DC, FPages[static_cast<size_t>(I)]->Caption(), &S);
        return S.cx + 12;
    };
    // Tabs stand side by side and hidden ones take no room. Captions 30 and 40 pixels wide make
    // tabs of 42 and 52, so the second runs from 44 to 96.
    int X = 2;
    for (int I = 0; I < PageIndex; ++I)
        if (FPages[static_cast<size_t>(I)]->FTabVisible) X += TabWidth(I);
    const int W = TabWidth(PageIndex);
    return {X, 2, X + W, FTabHeight};
}

TTabSheet* TPageControl::PageAtTab(TPoint P) {
    for (int I = 0; I < PageCount(); ++I)
        if (TabRect(I).Contains(P)) return FPages[static_cast<size_t>(I)];
    return nullptr;
}

void TPageControl::AdjustClientRect(TRect& Rect) {
    // At the default size and tab height, a rectangle of 0, 0, 289, 193 becomes 4, 24, 285, 189.
    // The max calls keep a very small control from getting an inverted rectangle.
    Rect = {Rect.Left + 4, Rect.Top + FTabHeight + 4, std::max(Rect.Left + 4, Rect.Right - 4),
            std::max(Rect.Top + FTabHeight + 4, Rect.Bottom - 4)};
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft) ChangeActivePage(PageAtTab({X, Y}));
}

void TPageControl::Paint() {
    TCanvas& C = *Canvas();
    const TRect Client = ClientRect();
    C.Brush()->SetColor(FColor);
    C.FillRect(Client);
    TRect Body{Client.Left, Client.Top + FTabHeight, Client.Right, Client.Bottom};
    DrawEdge(C.Handle(), &Body, EDGE_RAISED, BF_RECT);
    for (int I = 0; I < PageCount(); ++I) {
        TRect R = TabRect(I);
        if (R.IsEmpty()) continue;
        const bool Active = FPages[static_cast<size_t>(I)] == FActivePage;
        // The active tab grows over its neighbours and one row into the body. The body's edge is
        // drawn earlier, so the fill wipes that row and the tab looks joined to its page.
        if (Active) R = {R.Left - 2, R.Top - 2, R.Right + 2, R.Bottom + 1};
        C.Brush()->SetColor(FColor);
        C.FillRect(R);
        DrawEdge(C.Handle(), &R, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        C.Brush()->SetStyle(bsClear);
        C.TextOut(R.Left + 6, R.Top + (R.Height() - C.TextHeight("0")) / 2, FPages[static_cast<size_t>(I)]->Caption());
        C.Brush()->SetStyle(bsSolid);
    }
}
