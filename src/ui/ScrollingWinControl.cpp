/*
 * Scrolls by moving the child controls: a position is the amount scrolled away, and changing it
 * shifts the unaligned children the opposite way. Bar drags, scroll messages, the wheel and
 * ScrollInView go through SetPosition, which limits the value and passes it to ScrollBarMoved.
 * UpdateScrollBars runs when bounds, alignment, ranges or visibility change; it decides which bars
 * show, places them and then pulls back positions that are too large. ClientRect leaves out the
 * bars shown, so visibility must be settled before anything is measured with it.
 */
#include "ui/ScrollingWinControl.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"

#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace ScrollingImpl {

int BarExtent(TScrollBarKind Kind) { return GetSystemMetrics(Kind == sbHorizontal ? SM_CYHSCROLL : SM_CXVSCROLL); }

}  // namespace ScrollingImpl

// ---- TControlScrollBar ----

void TControlScrollBar::SetPosition(int Value) {
    // Limited before the comparison, so pushing past an end does nothing. With a range of 500 and
    // a client height of 200, a vertical 350 becomes 300.
    Value = std::clamp(Value, 0, MaxPosition());
    if (Value == FPosition) return;
    FControl->ScrollBarMoved(FKind, Value);
}

// With AutoScroll on, the update replaces this value with the extent of the children.
void TControlScrollBar::SetRange(int Value) {
    FRange = std::max(0, Value);
    FControl->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    FControl->UpdateScrollBars();
}

bool TControlScrollBar::IsScrollBarVisible() const {
    // Asks about visibility relative to the parent, so the answer does not turn false merely
    // because the window itself is hidden.
    return FControl->FQtBars[FKind] != nullptr && FControl->FQtBars[FKind]->isVisibleTo(FControl->FQtBars[FKind]->parentWidget());
}

int TControlScrollBar::MaxPosition() const {
    const TRect C = FControl->ClientRect();
    return std::max(0, FRange - (FKind == sbHorizontal ? C.Width() : C.Height()));
}

void TControlScrollBar::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TControlScrollBar*>(Source)) {
        FIncrement = S->FIncrement;
        FVisible = S->FVisible;
        FRange = S->FRange;
        // The bars are updated before the position is set, because MaxPosition depends on the new
        // range and on which bars show.
        FControl->UpdateScrollBars();
        SetPosition(S->FPosition);
        return;
    }
    TPersistent::Assign(Source);
}

// ---- TScrollingWinControl ----

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {}

TScrollingWinControl::~TScrollingWinControl() = default;

TRect TScrollingWinControl::ClientRect() const {
    TRect R = TWinControl::ClientRect();
    if (FHorzScrollBar.IsScrollBarVisible()) R.Bottom -= ScrollingImpl::BarExtent(sbHorizontal);
    if (FVertScrollBar.IsScrollBarVisible()) R.Right -= ScrollingImpl::BarExtent(sbVertical);
    // A control smaller than its bars gets an empty rectangle, not a negative size.
    R.Right = std::max(R.Left, R.Right);
    R.Bottom = std::max(R.Top, R.Bottom);
    return R;
}

void TScrollingWinControl::SetAutoScroll(bool Value) {
    if (FAutoScroll == Value) return;
    FAutoScroll = Value;
    UpdateScrollBars();
}

void TScrollingWinControl::CreateWnd() {
    // The bars of an earlier window went with it.
    FQtBars[0] = FQtBars[1] = nullptr;
    TWinControl::CreateWnd();
}

void TScrollingWinControl::BoundsChanged() {
    TWinControl::BoundsChanged();
    UpdateScrollBars();
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    // The base class aligns first, so the extent is measured from the children's new places.
    TWinControl::AlignControls(AControl, Rect);
    UpdateScrollBars();
}

void TScrollingWinControl::UpdateScrollBars() {
    // Showing and placing bars can lead back here; such nested calls return at once.
    if (FUpdatingScrollBars) return;
    FUpdatingScrollBars = true;
    if (FAutoScroll) {
        // The content reaches to the far edges of the unaligned children, in unscrolled terms.
        int Right = 0, Bottom = 0;
        for (TControl* C : FControls) {
            if (!C->Visible() || C->Align() != alNone) continue;
            // Adding the position undoes the scrolling: a child 300 wide at Left -50 with position
            // 50 reaches to 300, the same as before it was scrolled.
            Right = std::max(Right, C->Left() + C->Width() + FHorzScrollBar.FPosition);
            Bottom = std::max(Bottom, C->Top() + C->Height() + FVertScrollBar.FPosition);
        }
        FHorzScrollBar.FRange = Right;
        FVertScrollBar.FRange = Bottom;
    }
    // The base class's rectangle is used because the override already subtracts the bars shown
    // until now.
    const TRect Full = TWinControl::ClientRect();
    bool Show[2] = {false, false};
    // Showing one bar narrows the room for the other: settle in two passes.
    for (int Pass = 0; Pass < 2; ++Pass) {
        // For a 200 x 200 area, bars 17 thick and ranges of 190 across and 250 down, the first
        // pass shows only the vertical bar. The second has a width of 183, less than 190, so the
        // horizontal bar shows too.
        const int W = Full.Width() - (Show[sbVertical] ? ScrollingImpl::BarExtent(sbVertical) : 0);
        const int H = Full.Height() - (Show[sbHorizontal] ? ScrollingImpl::BarExtent(sbHorizontal) : 0);
        Show[sbHorizontal] = FHorzScrollBar.FVisible && FHorzScrollBar.FRange > W;
        Show[sbVertical] = FVertScrollBar.FVisible && FVertScrollBar.FRange > H;
    }
    if (FHandle) {
        QWidget* Host = GetWindowWidget(FHandle);
        for (int K = 0; K < 2; ++K) {
            if (Show[K] && !FQtBars[K]) {
                auto* Bar = new QScrollBar(K == sbHorizontal ? Qt::Horizontal : Qt::Vertical, Host);
                // Carries the user's moves of the bar to SetPosition. Bar is also the context
                // object, so the connection ends with it.
                QObject::connect(Bar, &QScrollBar::valueChanged, Bar, [this, K](int Value) {
                    (K == sbHorizontal ? FHorzScrollBar : FVertScrollBar).SetPosition(Value);
                });
                FQtBars[K] = Bar;
            }
            if (FQtBars[K]) FQtBars[K]->setVisible(Show[K]);
        }
        PlaceScrollBars();
    }
    // Cleared before the corrections below, so that updates caused by moving the children are not
    // blocked.
    FUpdatingScrollBars = false;
    // Positions beyond the new ranges scroll back.
    for (TControlScrollBar* B : {&FHorzScrollBar, &FVertScrollBar})
        if (B->FPosition > B->MaxPosition()) ScrollBarMoved(B->FKind, B->MaxPosition());
}

void TScrollingWinControl::PlaceScrollBars() {
    if (!FHandle) return;
    QWidget* Host = GetWindowWidget(FHandle);
    TPoint Origin{0, 0};
    ::ClientToScreen(FHandle, Origin);
    // The client area need not begin at the host widget's corner, so its origin is converted
    // through screen coordinates.
    const QPoint O = Host->mapFromGlobal(QPoint(Origin.X, Origin.Y));
    const TRect Client = ClientRect();
    const TControlScrollBar* Bars[2] = {&FHorzScrollBar, &FVertScrollBar};
    for (int K = 0; K < 2; ++K) {
        QScrollBar* Bar = FQtBars[K];
        if (!Bar || !Bar->isVisibleTo(Host)) continue;
        const int Extent = ScrollingImpl::BarExtent(static_cast<TScrollBarKind>(K));
        if (K == sbHorizontal)
            Bar->setGeometry(O.x(), O.y() + Client.Height(), Client.Width(), Extent);
        else
            Bar->setGeometry(O.x() + Client.Width(), O.y(), Extent, Client.Height());
        // Without the blocker, setting the range or value would call SetPosition halfway through.
        // The range comes before the value because Qt limits the value to it.
        const QSignalBlocker Block(Bar);
        Bar->setRange(0, Bars[K]->MaxPosition());
        Bar->setPageStep(K == sbHorizontal ? Client.Width() : Client.Height());
        Bar->setSingleStep(Bars[K]->FIncrement);
        Bar->setValue(Bars[K]->FPosition);
    }
}

void TScrollingWinControl::ScrollBarMoved(TScrollBarKind Kind, int NewPosition) {
    TControlScrollBar& B = Kind == sbHorizontal ? FHorzScrollBar : FVertScrollBar;
    const int Delta = B.FPosition - NewPosition;
    // Stored before the children move, so an update set off by the move adds the right position.
    // Going from 100 to 140 moves them by -40.
    B.FPosition = NewPosition;
    if (Kind == sbHorizontal)
        ScrollBy(Delta, 0);
    else
        ScrollBy(0, Delta);
    if (QScrollBar* Bar = FQtBars[Kind]) {
        const QSignalBlocker Block(Bar);
        Bar->setValue(NewPosition);
    }
}

void TScrollingWinControl::ScrollBy(int DeltaX, int DeltaY) {
    if (!DeltaX && !DeltaY) return;
    DisableAlign();
    // Loops over a copy, so a change to FControls during SetBounds does not upset the iteration.
    for (TControl* C : std::vector<TControl*>(FControls))
        if (C->Align() == alNone) C->SetBounds(C->Left() + DeltaX, C->Top() + DeltaY, C->Width(), C->Height());
    // Drops any alignment request left by the moves, so EnableAlign does not lay the children out
    // again for a mere scroll.
    FControlState &= ~csAlignmentNeeded;
    EnableAlign();
    Invalidate();
}

void TScrollingWinControl::ScrollInView(TControl* AControl) {
    if (!AControl || !ContainsControl(AControl)) return;
    // Going through screen coordinates also works for controls nested deeper than direct children.
    TPoint P = AControl->ClientToScreen({0, 0});
    P = ScreenToClient(P);
    const TRect R = Bounds(P.X, P.Y, AControl->Width(), AControl->Height());
    const TRect C = ClientRect();
    // A control too large to fit shows its near edge: with a client of 0..100 and a control at
    // 150..400, the smaller of 300 and 150 is scrolled.
    if (R.Left < C.Left)
        FHorzScrollBar.SetPosition(FHorzScrollBar.FPosition + R.Left - C.Left);
    else if (R.Right > C.Right)
        FHorzScrollBar.SetPosition(FHorzScrollBar.FPosition + std::min(R.Right - C.Right, R.Left - C.Left));
    if (R.Top < C.Top)
        FVertScrollBar.SetPosition(FVertScrollBar.FPosition + R.Top - C.Top);
    else if (R.Bottom > C.Bottom)
        FVertScrollBar.SetPosition(FVertScrollBar.FPosition + std::min(R.Bottom - C.Bottom, R.Top - C.Top));
}

void TScrollingWinControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_HSCROLL:
        case WM_VSCROLL: {
            TControlScrollBar& B = Message.Msg == WM_HSCROLL ? FHorzScrollBar : FVertScrollBar;
            const int Page = B.FKind == sbHorizontal ? ClientWidth() : ClientHeight();
            switch (LOWORD(Message.WParam)) {
                case SB_LINEUP: B.SetPosition(B.FPosition - B.FIncrement); break;
                case SB_LINEDOWN: B.SetPosition(B.FPosition + B.FIncrement); break;
                case SB_PAGEUP: B.SetPosition(B.FPosition - Page); break;
                case SB_PAGEDOWN: B.SetPosition(B.FPosition + Page); break;
                case SB_THUMBPOSITION:
                case SB_THUMBTRACK: B.SetPosition(static_cast<int16_t>(HIWORD(Message.WParam))); break;
                case SB_TOP: B.SetPosition(0); break;
                case SB_BOTTOM: B.SetPosition(B.MaxPosition()); break;
                default: break;
            }
            break;
        }
        case WM_MOUSEWHEEL: {
            const int Delta = static_cast<int16_t>(HIWORD(Message.WParam));
            // Counts as handled if DoMouseWheel takes it or the vertical bar scrolls; otherwise it
            // is reset and the default handler gets the message.
            Message.Result = 1;
            if (DoMouseWheel(KeysToShiftState(LOWORD(Message.WParam)), Delta,
                             {GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)}))
                break;
            if (FVertScrollBar.IsScrollBarVisible()) {
                // Whole notches count: a Delta of -120 with 3 lines and an increment of 8 moves
                // the position by +24.
                FVertScrollBar.SetPosition(FVertScrollBar.FPosition - Delta / WHEEL_DELTA *
                                           static_cast<int>(GetWheelScrollLines()) * FVertScrollBar.FIncrement);
                break;
            }
            Message.Result = 0;
            DefaultHandler(Message);
            break;
        }
        default: TWinControl::Dispatch(Message);
    }
}
