// TPixImage: repairing the windows that overlap a transparent control, and finding them.
#include "imaging/PixMain.h"

#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"

#include <algorithm>
#include <vector>

namespace PixMainPaintImpl {
extern int PaintDepth;
}

namespace PixMainOverlapImpl {

constexpr UINT RedrawParent = RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_FRAME;  // 0x545
constexpr UINT RedrawBelow = RDW_VALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;               // 0x588
constexpr UINT RedrawAbove = RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;             // 0x581

TRect Intersection(const TRect& A, const TRect& B) {
    return TRect(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                 std::min(A.Bottom, B.Bottom));
}

bool Meets(const TRect& A, const TRect& B) {
    const TRect R = Intersection(A, B);
    return R.Width() > 0 && R.Height() > 0;
}

// Redraws the part of screen rectangle Area that window Wnd covers, in Wnd's client coordinates.
void RedrawPart(HWND Wnd, const TRect& Area, UINT Flags) {
    TRect W;
    if (!GetWindowRect(Wnd, W) || !Meets(W, Area)) return;
    TRect R = Intersection(W, Area);
    if (!TPixImage::ScreenToClientRect(Wnd, R)) return;
    RedrawWindow(Wnd, &R, nullptr, Flags);
}

// The sibling windows, topmost first, and where this control's window stands among them (-1 when
// the parent has at most one control or this control's window is not among them).
int OwnPlace(TPixImage& Self, std::vector<HWND>& Siblings) {
    TWinControl* P = Self.Parent();
    if (!P || P->ControlCount() <= 1 || !P->HandleAllocated() || !Self.HandleAllocated()) return -1;
    Siblings = GetChildWindows(P->Handle());
    const auto It = std::find(Siblings.begin(), Siblings.end(), Self.Handle());
    return It == Siblings.end() ? -1 : static_cast<int>(It - Siblings.begin());
}

}  // namespace PixMainOverlapImpl

int32_t TPixImage::RedrawOverlapping(int Flags, const TRect* Rect, HDC DC) {
    using PixMainOverlapImpl::RedrawAbove;
    using PixMainOverlapImpl::RedrawBelow;
    using PixMainOverlapImpl::RedrawParent;
    using PixMainOverlapImpl::RedrawPart;
    (void)DC;
    if (!HandleAllocated()) return PIX_SUCCESS;
    TRect Area = Rect ? *Rect : ClientRect();
    ClientToScreenRect(Handle(), Area);
    const bool Shallow = PixMainPaintImpl::PaintDepth < 2;
    if ((Flags & 8) && Shallow && Parent() && Parent()->HandleAllocated()) {
        TRect R = Area;
        if (ScreenToClientRect(Parent()->Handle(), R)) RedrawWindow(Parent()->Handle(), &R, nullptr, RedrawParent);
    }
    std::vector<HWND> Siblings;
    const int Place = Shallow ? PixMainOverlapImpl::OwnPlace(*this, Siblings) : -1;
    if ((Flags & 2) && Place >= 0)
        for (int I = static_cast<int>(Siblings.size()) - 1; I > Place; --I) RedrawPart(Siblings[I], Area, RedrawBelow);
    if (Flags & 4) {
        const std::vector<HWND> Children = GetChildWindows(Handle());
        for (auto It = Children.rbegin(); It != Children.rend(); ++It) RedrawPart(*It, Area, RedrawAbove);
    }
    if ((Flags & 1) && Place >= 0)
        for (int I = Place - 1; I >= 0; --I) RedrawPart(Siblings[I], Area, RedrawAbove);
    return PIX_SUCCESS;
}

bool TPixImage::OverlapsTransparentAbove(const TRect& Rect) {
    std::vector<HWND> Siblings;
    const int Place = PixMainOverlapImpl::OwnPlace(*this, Siblings);
    if (Place < 0) return false;
    TRect Area = Rect;
    ClientToScreenRect(Handle(), Area);
    for (int I = Place; I >= 0; --I) {
        TRect W;
        if (IsWindowTransparent(Siblings[I]) && GetWindowRect(Siblings[I], W) && PixMainOverlapImpl::Meets(W, Area))
            return true;
    }
    return false;
}

bool TPixImage::OverlapsTransparentChild(const TRect& Rect) {
    if (!HandleAllocated()) return false;
    TRect Area = Rect;
    ClientToScreenRect(Handle(), Area);
    for (int I = 0; I < ControlCount(); ++I) {
        auto* Child = dynamic_cast<TPixImage*>(Controls(I));
        TRect W;
        if (Child && Child->Transparent() && Child->HandleAllocated() && GetWindowRect(Child->Handle(), W) &&
            PixMainOverlapImpl::Meets(W, Area))
            return true;
    }
    return false;
}
