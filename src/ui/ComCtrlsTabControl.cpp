#include "ui/ComCtrlsTabControl.h"

#include "platform/win/Gdi.h"
#include "platform/win/WindowSurface.h"
#include "rtl/Lists.h"
#include "ui/GraphicsCanvas.h"
#include "ui/ImgList.h"

#include <algorithm>

namespace {

constexpr int TabPadding = 6;  // text margin on each side of a tab
constexpr int ImageGap = 3;    // between a tab's picture and its text

}  // namespace

TCustomTabControl::TCustomTabControl(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle |= csAcceptsControls;
    FTabStop = true;
    FWidth = 289;
    FHeight = 193;
    FColor = clBtnFace;
    FParentColor = false;
}

TCustomTabControl::~TCustomTabControl() = default;

const std::string& TCustomTabControl::Tab(int Index) const {
    if (Index < 0 || Index >= TabCount()) throw EListError(SListIndexError, {Index});
    return FTabs[static_cast<size_t>(Index)];
}

void TCustomTabControl::InsertTab(int Index, const std::string& Text) {
    if (Index < 0 || Index > TabCount()) throw EListError(SListIndexError, {Index});
    FTabs.insert(FTabs.begin() + Index, Text);
    if (FTabIndex >= Index) ++FTabIndex;
    TabsChanged();
}

void TCustomTabControl::DeleteTab(int Index) {
    Tab(Index);
    FTabs.erase(FTabs.begin() + Index);
    if (FTabIndex == Index) FTabIndex = std::min(Index, TabCount() - 1);
    else if (FTabIndex > Index) --FTabIndex;
    TabsChanged();
}

void TCustomTabControl::SetTab(int Index, const std::string& Text) {
    Tab(Index);
    FTabs[static_cast<size_t>(Index)] = Text;
    TabsChanged();
}

void TCustomTabControl::MoveTab(int CurIndex, int NewIndex) {
    Tab(CurIndex);
    Tab(NewIndex);
    const std::string Text = FTabs[static_cast<size_t>(CurIndex)];
    const bool Selected = FTabIndex == CurIndex;
    FTabs.erase(FTabs.begin() + CurIndex);
    FTabs.insert(FTabs.begin() + NewIndex, Text);
    if (Selected) FTabIndex = NewIndex;
    TabsChanged();
}

void TCustomTabControl::SetTabIndex(int Value) {
    if (Value < -1 || Value >= TabCount()) Value = -1;
    if (FTabIndex == Value) return;
    FTabIndex = Value;
    // Only the tab row shows the selection.
    if (!HandleAllocated()) return;
    const TRect Row(0, 0, Width(), DisplayRect().Top);
    InvalidateRect(Handle(), &Row, 1);
}

void TCustomTabControl::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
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
    FTabHeight = std::max(0, Value);
    TabsChanged();
}

void TCustomTabControl::SetTabWidth(int Value) {
    FTabWidth = std::max(0, Value);
    TabsChanged();
}

void TCustomTabControl::TabsChanged() {
    Realign();
    Invalidate();
}

int TCustomTabControl::RowHeight() {
    if (FTabHeight > 0) return FTabHeight;
    Canvas()->Font()->Assign(Font());
    int H = Canvas()->TextHeight("Wg") + TabPadding;
    if (FImages) H = std::max(H, FImages->Height() + TabPadding);
    return H;
}

TRect TCustomTabControl::TabRect(int Index) {
    if (Index < 0 || Index >= TabCount()) return {};
    const int H = RowHeight();
    int Left = 2;
    for (int I = 0;; ++I) {
        int W = FTabWidth;
        if (W == 0) {
            Canvas()->Font()->Assign(Font());
            W = Canvas()->TextWidth(FTabs[static_cast<size_t>(I)]) + 2 * TabPadding;
            if (FImages && GetImageIndex(I) >= 0) W += FImages->Width() + ImageGap;
        }
        if (I == Index) return Rect(Left, 2, Left + W, 2 + H);
        Left += W;
    }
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
    Rect = ::Rect(Rect.Left + 2, Rect.Top + RowHeight() + 4, Rect.Right - 2, Rect.Bottom - 2);
}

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
    if (Index < 0 || Index == FTabIndex || !CanChange()) return;
    SetTabIndex(Index);
    Change();
}

void TCustomTabControl::Paint() {
    TCanvas* C = Canvas();
    C->Brush()->SetColor(FColor);
    C->FillRect(ClientRect());
    TRect Page = DisplayRect();
    Page = Rect(Page.Left - 2, Page.Top - 2, Page.Right + 2, Page.Bottom + 2);
    DrawEdge(C->Handle(), &Page, EDGE_RAISED, BF_RECT);
    for (int I = 0; I < TabCount(); ++I) {
        const TRect R = TabRect(I);
        const bool Active = I == FTabIndex;
        if (FOwnerDraw) {
            DrawTab(I, R, Active);
            continue;
        }
        TRect Edge = Rect(R.Left, Active ? R.Top - 2 : R.Top, R.Right, R.Bottom + (Active ? 2 : 0));
        C->Brush()->SetColor(FColor);
        C->FillRect(Edge);
        DrawEdge(C->Handle(), &Edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        int X = R.Left + TabPadding;
        if (FImages && GetImageIndex(I) >= 0) {
            FImages->Draw(C, X, R.Top + (R.Height() - FImages->Height()) / 2, GetImageIndex(I));
            X += FImages->Width() + ImageGap;
        }
        C->Font()->Assign(Font());
        C->Brush()->SetStyle(bsClear);
        C->TextOut(X, R.Top + (R.Height() - C->TextHeight(FTabs[static_cast<size_t>(I)])) / 2, FTabs[static_cast<size_t>(I)]);
    }
}

void TCustomTabControl::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == static_cast<TComponent*>(FImages)) SetImages(nullptr);
}
