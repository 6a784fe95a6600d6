// The toolbar's own mouse handling outside its controls: hot and pressed states of the right
// handle, of the caption strip's option button and of a floating toolbar's caption buttons, and
// the press that starts a drag.
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarButton.h"

#include "styled/StyGlowButton.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Screen.h"

namespace {

using StyGlowButton::FadeStep;

// Sets Flag to Value; true when it changed.
bool Follow(bool& Flag, bool Value) {
    // The result lets several flags be updated in a row and the toolbar be repainted once, only if
    // one of them changed.
    if (Flag == Value) return false;
    Flag = Value;
    return true;
}

}  // namespace

TRect TStyCustomToolBar::GetCloseButtonRect() const {
    // The empty rectangle makes the hit test fail without a separate check for a missing button.
    if (FToolBarState != tsFloating || !FShowClose) return {0, 0, 0, 0};
    const TRect C = GetCaptionRect();
    // The button is as wide as the caption is high. With C.Right 200 and a caption height of 18 it
    // runs from 181 to 199.
    return {C.Right - FCaptionHeight - 1, C.Top + 1, C.Right - 1, C.Bottom - 1};
}

TRect TStyCustomToolBar::GetOptionButtonRect() const {
    if (FToolBarState != tsFloating || !FShowOptionIndicator) return {0, 0, 0, 0};
    if (FShowClose) {
        const TRect Close = GetCloseButtonRect();
        // The option button sits left of the close button with a gap of two pixels. If the close
        // button starts at 181 and the height is 18, it runs from 161 to 179; without a close
        // button it takes that button's place.
        return {Close.Left - 2 - FCaptionHeight, Close.Top, Close.Left - 2, Close.Bottom};
    }
    const TRect C = GetCaptionRect();
    return {C.Right - 1 - FCaptionHeight, C.Top + 1, C.Right - 1, C.Bottom - 1};
}

TRect TStyCustomToolBar::GetCaptionOptionRect() const {
    // A visible right handle already reacts to the option click, so the caption strip has its own
    // button only when that handle is off.
    if (!FShowOptionIndicator || FShowRightHandle || FToolBarState == tsFloating || !FShowCaption || !IsHorizontal())
        return {-1, -1, -1, -1};
    const TRect C = GetCaptionRect();
    return {C.Right - FCaptionHeight + 1, C.Top + 2, C.Right - 1, C.Bottom - 1};
}

bool TStyCustomToolBar::PtInGrip(int X, int Y) const {
    if (FToolBarState == tsFloating || FCurrentStyler->DragGripStyle() == StyToolBar::dsNone) return false;
    // The grip lies at the left end of a horizontal toolbar and at the top of a vertical one,
    // across its full thickness.
    const TRect Grip = IsHorizontal() ? TRect{0, 0, FGripLength, Height()} : TRect{0, 0, Width(), FGripLength};
    return Grip.Contains({X, Y});
}

bool TStyCustomToolBar::PtInRightHandle(int X, int Y) const {
    // The handle reacts only when it has something to offer: the option indicator or controls that
    // did not fit.
    if (!FShowRightHandle || (!FShowOptionIndicator && FHiddenControls.Count() == 0)) return false;
    const TRect Handle = IsHorizontal() ? TRect{Width() - FRightHandleLength, 0, Width(), Height()}
                                        : TRect{0, Height() - FRightHandleLength, Width(), Height()};
    return Handle.Contains({X, Y});
}

bool TStyCustomToolBar::PtInCaptionBar(int X, int Y) const {
    if (FToolBarState != tsFloating) return false;
    TRect Bar = GetCaptionRect();
    // The bar that starts a drag ends where the buttons begin. The option button is the leftmost,
    // so its edge is enough when both are shown.
    if (FShowOptionIndicator) Bar.Right = GetOptionButtonRect().Left;
    else if (FShowClose) Bar.Right = GetCloseButtonRect().Left;
    return Bar.Contains({X, Y});
}

bool TStyCustomToolBar::PtInCloseButton(int X, int Y) const {
    return FToolBarState == tsFloating && GetCloseButtonRect().Contains({X, Y});
}

bool TStyCustomToolBar::PtInOptionButton(int X, int Y) const {
    return FToolBarState == tsFloating && GetOptionButtonRect().Contains({X, Y});
}

TStyCustomToolBarButton* TStyCustomToolBar::ButtonAt(int X, int Y) const {
    for (int I = 0; I < FToolBarControls.Count(); ++I) {
        auto* B = dynamic_cast<TStyCustomToolBarButton*>(ToolBarControl(I));
        if (!B || !B->Visible() || !B->Enabled()) continue;
        // A hidden control may still have bounds from an earlier layout, so it is skipped while
        // docked.
        if (FToolBarState == tsDocked && FHiddenControls.IndexOf(B) >= 0) continue;
        // Both edges count as inside. With one button from 0 to 20 and the next starting at 20, X
        // = 20 goes to the one that comes first in the list.
        if (X >= B->Left() && X <= B->Left() + B->Width() && Y >= B->Top() && Y <= B->Top() + B->Height()) return B;
    }
    return nullptr;
}

void TStyCustomToolBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (FMoving) return;
    if (FToolBarState == tsDocked) {
        if (PtInGrip(X, Y)) {
            // The lock stops only the drag by the grip; the press still counts as one on the grip
            // and goes no further in this chain.
            if (!FLocked) StartMoving(Shift, X, Y);
        } else if (PtInRightHandle(X, Y)) {
            FHandleDown = true;
            Invalidate();
            OptionIndicatorClick();
        }
        MDIMouseDown(X, Y);
    } else if (FToolBarState == tsFloating) {
        if (PtInCaptionBar(X, Y)) {
            if (Screen->Cursor() != crSizeAll) Screen->SetCursor(crSizeAll);
            StartMoving(Shift, X, Y);
        } else if (PtInOptionButton(X, Y) && !FOptionDown) {
            FOptionDown = true;
            Invalidate();
            OptionIndicatorClick();
        } else if (PtInCloseButton(X, Y) && !FCloseDown) {
            // The close acts on release.
            FCloseDown = true;
            Invalidate();
        }
    }
    // The caption strip is tested apart from the chain above, and a press that has just started a
    // drag must not open the options as well.
    if (FMoving || FToolBarState == tsFloating || !GetCaptionOptionRect().Contains({X, Y})) return;
    FCaptionOptionDown = true;
    // Slot 1 carries the fade of the press and slot 0 that of the pointer; a positive step fades
    // in, a negative one out.
    StartCaptionOptionFade(1, FadeStep);
    Invalidate();
    DoOptionClick();
}

void TStyCustomToolBar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FMoving) return;
    // With the left button down or the toolbar locked no drag can start from here, so the cursor
    // is left alone.
    if (!Shift.Contains(ssLeft) && !FLocked) {
        if (PtInGrip(X, Y)) SetCursor(crSizeAll);
        else if (Cursor() == crSizeAll) SetCursor(FSavedCursor);
    }
    bool Repaint = Follow(FHandleHot, PtInRightHandle(X, Y));
    // Follow stands last in the condition, so a floating toolbar never touches this flag and
    // starts no fade.
    if (FToolBarState != tsFloating && Follow(FCaptionOptionHot, GetCaptionOptionRect().Contains({X, Y}))) {
        Repaint = true;
        StartCaptionOptionFade(0, FCaptionOptionHot ? FadeStep : -FadeStep);
    }
    if (FToolBarState != tsFloating) MDIMouseMove(X, Y);
    if (FToolBarState == tsFloating) {
        // The operator evaluates its right side even when Repaint is already true, so both flags
        // keep up with the pointer.
        Repaint |= Follow(FOptionHot, PtInOptionButton(X, Y));
        Repaint |= Follow(FCloseHot, PtInCloseButton(X, Y));
    }
    if (Repaint) Invalidate();
}

void TStyCustomToolBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (FMoving) return;
    bool Repaint = Follow(FHandleDown, false);
    if (FToolBarState != tsFloating) MDIMouseUp(X, Y);
    if (FToolBarState != tsFloating && Follow(FCaptionOptionDown, false)) {
        Repaint = true;
        StartCaptionOptionFade(1, -FadeStep);
    }
    if (FToolBarState == tsFloating) {
        Repaint |= Follow(FOptionDown, false);
        // The release closes wherever the pointer is.
        if (FCloseDown) {
            // The pressed and hot states are cleared before the close, and the method returns
            // right after it, so nothing here touches the toolbar once CloseFloating has run.
            FCloseDown = false;
            FCloseHot = false;
            Invalidate();
            CloseFloating();
            return;
        }
    }
    if (Repaint) Invalidate();
}

void TStyCustomToolBar::CMMouseLeave(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // The pointer may leave straight from the grip, with no further move over the toolbar to
    // restore the cursor.
    if (!FMoving && Cursor() == crSizeAll) SetCursor(FSavedCursor);
    // Every flag is cleared, so none of the calls may be skipped.
    bool Repaint = Follow(FHandleHot, false);
    Repaint |= Follow(FHandleDown, false);
    if (FToolBarState == tsFloating) {
        Repaint |= Follow(FOptionHot, false);
        Repaint |= Follow(FOptionDown, false);
        Repaint |= Follow(FCloseHot, false);
        Repaint |= Follow(FCloseDown, false);
    } else {
        MDIMouseLeave();
        bool CaptionOption = Follow(FCaptionOptionHot, false);
        CaptionOption |= Follow(FCaptionOptionDown, false);
        // Hot and pressed are cleared together, but one fade is started for both, in the pointer's
        // slot.
        if (CaptionOption) {
            Repaint = true;
            StartCaptionOptionFade(0, -FadeStep);
        }
    }
    if (Repaint) Invalidate();
}
