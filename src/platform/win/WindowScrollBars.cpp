// Window scroll bars over QScrollBar.
#include "platform/win/WindowScrollBars.h"

#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "platform/win/WindowRecord.h"
#include "platform/win/WindowWidget.h"

#include <QScrollBar>

#include <algorithm>

namespace WindowScrollBarsImpl {

DWORD StyleBit(int32_t Bar) {
    return Bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
}

// The highest position, where the last page just ends at nMax. With nMin 0, nMax 99 and nPage 10
// it is 99 - 9 = 90; pages of 0 and 1 both give nMax. It never falls below nMin, so it can serve
// as the upper bound of a clamp.
int32_t MaxPos(const SCROLLINFO& Info) {
    const int32_t Page = static_cast<int32_t>(std::min<UINT>(Info.nPage, 0x7FFFFFFF));
    return std::max(Info.nMin, Info.nMax - std::max(Page - 1, 0));
}

// A page that covers the whole range needs no scrolling: on 0..99, nPage 99 still scrolls and
// nPage 100 does not. The sum is 64-bit because nMax - nMin can exceed int32_t.
bool NeedsScrolling(const SCROLLINFO& Info) {
    return Info.nMax > Info.nMin && static_cast<int64_t>(Info.nPage) <= static_cast<int64_t>(Info.nMax) - Info.nMin;
}

// Shows the window's position on the Qt bar.
void SyncBar(TWindowScrollBar& State) {
    if (!State.Bar)
        return;
    // Values set here are not user actions. Unblocked, setSliderPosition could emit
    // actionTriggered and reach OnAction as a thumb move.
    const QSignalBlocker Blocker(State.Bar);
    // The range comes first because Qt clamps the value and the slider position to the range in
    // force.
    State.Bar->setRange(State.Info.nMin, MaxPos(State.Info));
    State.Bar->setPageStep(static_cast<int>(std::max<UINT>(std::min<UINT>(State.Info.nPage, 0x7FFFFFFF), 1)));
    State.Bar->setValue(State.Info.nPos);
    State.Bar->setSliderPosition(State.Info.nPos);
    State.Bar->setEnabled(!State.Disabled);
}

void SendScroll(HWND Wnd, int32_t Bar, WORD Code, int32_t Pos) {
    // The high word holds 16 bits, so position 70000 arrives as 70000 - 65536 = 4464. During a
    // drag the window can read the full value with GetScrollInfo and SIF_TRACKPOS.
    const WPARAM WParam = static_cast<WPARAM>(Code) | (static_cast<WPARAM>(static_cast<uint16_t>(Pos)) << 16);
    SendMessage(Wnd, Bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, WParam, 0);
}

// The user acted on the bar: the window hears of it and decides the position.
void OnAction(HWND Wnd, int32_t Bar, int Action) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || !Rec->ScrollBars[Bar].Bar)
        return;
    QScrollBar* Qt = Rec->ScrollBars[Bar].Bar;
    WORD Code = SB_ENDSCROLL;
    switch (Action) {
    case QAbstractSlider::SliderSingleStepAdd: Code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: Code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: Code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: Code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: Code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: Code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: {
        const int32_t Track = Qt->sliderPosition();
        // Stored before the message goes out, so that the handler can already ask for it. This
        // branch sends no SB_ENDSCROLL; OnReleased does that when the thumb is let go.
        Rec->ScrollBars[Bar].Info.nTrackPos = Track;
        SendScroll(Wnd, Bar, SB_THUMBTRACK, Track);
        return;
    }
    default: return;
    }
    // The handler may destroy the window, so after the messages the record is looked up again
    // instead of reusing Rec or Qt.
    SendScroll(Wnd, Bar, Code, 0);
    SendScroll(Wnd, Bar, SB_ENDSCROLL, 0);
    // The action moved Qt's slider; the bar shows what the window set.
    if ((Rec = FindWindowRecord(Wnd)) && Rec->ScrollBars[Bar].Bar)
        Rec->ScrollBars[Bar].Bar->setSliderPosition(Rec->ScrollBars[Bar].Info.nPos);
}

// Ends a thumb drag. SyncBar then puts the thumb at the stored nPos, so it jumps back if the
// window ignored SB_THUMBPOSITION.
void OnReleased(HWND Wnd, int32_t Bar) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || !Rec->ScrollBars[Bar].Bar)
        return;
    SendScroll(Wnd, Bar, SB_THUMBPOSITION, Rec->ScrollBars[Bar].Bar->sliderPosition());
    SendScroll(Wnd, Bar, SB_ENDSCROLL, 0);
    if ((Rec = FindWindowRecord(Wnd)))
        SyncBar(Rec->ScrollBars[Bar]);
}

// The bar is a child of the window's widget. The lambdas capture the handle, not the record, so a
// signal that comes after the record is gone ends at the failed lookup.
QScrollBar* MakeBar(TWindowRecord& Rec, int32_t Bar) {
    auto* Qt = new QScrollBar(Bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, Rec.Widget);
    Qt->setFocusPolicy(Qt::NoFocus);
    const HWND Wnd = Rec.Handle;
    QObject::connect(Qt, &QAbstractSlider::actionTriggered, Qt, [Wnd, Bar](int Action) {
        // Window code runs inside this slot, and Qt does not support exceptions thrown through its
        // signal delivery, so they stop here.
        try {
            OnAction(Wnd, Bar, Action);
        } catch (...) {
            HandleDispatchException();
        }
    });
    QObject::connect(Qt, &QAbstractSlider::sliderReleased, Qt, [Wnd, Bar] {
        try {
            OnReleased(Wnd, Bar);
        } catch (...) {
            HandleDispatchException();
        }
    });
    return Qt;
}

// Shows or hides the bar through the window's style, as the system does.
void SetBarShown(HWND Wnd, int32_t Bar, bool Show) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return;
    const DWORD Bit = StyleBit(Bar);
    if (((Rec->Style & Bit) != 0) == Show)
        return;
    const DWORD Style = Show ? (Rec->Style | Bit) : (Rec->Style & ~Bit);
    SetWindowLong(Wnd, GWL_STYLE, static_cast<intptr_t>(Style));
}

} // namespace WindowScrollBarsImpl

void LayoutWindowScrollBars(TWindowRecord& Rec) {
    using namespace WindowScrollBarsImpl;
    if (!Rec.Widget)
        return;
    QMargins Border;
    {
        // A temporary record with both scroll styles cleared yields the margins without bars; the
        // bars are then placed inside them.
        TWindowRecord Plain;
        Plain.Style = Rec.Style & ~(WS_HSCROLL | WS_VSCROLL);
        Plain.ExStyle = Rec.ExStyle;
        Border = WindowNonClientMargins(Plain);
    }
    const QRect Inner = Rec.Widget->rect().marginsRemoved(Border);
    const int32_t VWidth = (Rec.Style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int32_t HHeight = (Rec.Style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    for (int32_t Bar : {SB_HORZ, SB_VERT}) {
        TWindowScrollBar& State = Rec.ScrollBars[Bar];
        const bool Shown = (Rec.Style & StyleBit(Bar)) != 0;
        if (!Shown) {
            if (State.Bar)
                State.Bar->hide();
            continue;
        }
        if (!State.Bar)
            State.Bar = MakeBar(Rec, Bar);
        // QRect::right() and bottom() name the last pixel inside, hence the + 1. With a 200 x 100
        // Inner at (0, 0) and both bars 17 thick, the vertical bar gets x 183 and height 83, the
        // horizontal one y 83 and width 183; the corner between them stays free.
        if (Bar == SB_VERT)
            State.Bar->setGeometry(Inner.right() + 1 - VWidth, Inner.top(), VWidth, std::max(0, Inner.height() - HHeight));
        else
            State.Bar->setGeometry(Inner.left(), Inner.bottom() + 1 - HHeight, std::max(0, Inner.width() - VWidth), HHeight);
        SyncBar(State);
        State.Bar->raise();
        State.Bar->show();
    }
}

int32_t SetScrollInfo(HWND Wnd, int32_t Bar, const SCROLLINFO& Info, BOOL Redraw) {
    using namespace WindowScrollBarsImpl;
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || (Bar != SB_HORZ && Bar != SB_VERT))
        return 0;
    TWindowScrollBar& State = Rec->ScrollBars[Bar];
    if (Info.fMask & SIF_RANGE) {
        State.Info.nMin = Info.nMin;
        State.Info.nMax = std::max(Info.nMin, Info.nMax);
    }
    // The page is limited by the range just stored: 500 on 0..99 becomes 100, which leaves 0 as
    // the only position.
    if (Info.fMask & SIF_PAGE)
        State.Info.nPage = std::min<UINT>(Info.nPage, static_cast<UINT>(State.Info.nMax - State.Info.nMin + 1));
    if (Info.fMask & SIF_POS)
        State.Info.nPos = Info.nPos;
    // Runs whatever the mask says, because a new range or page can push the old position out: at
    // 95 in 0..99, setting nPage 10 moves it to 90.
    State.Info.nPos = std::clamp(State.Info.nPos, State.Info.nMin, MaxPos(State.Info));
    // Kept for the return value, since the style change below may run window code that alters or
    // removes the record.
    const int32_t Pos = State.Info.nPos;
    if (Info.fMask & (SIF_RANGE | SIF_PAGE)) {
        const bool Needed = NeedsScrolling(State.Info);
        State.Disabled = !Needed;
        if (Needed || !(Info.fMask & SIF_DISABLENOSCROLL))
            SetBarShown(Wnd, Bar, Needed);
        else
            SetBarShown(Wnd, Bar, true);
    }
    if ((Rec = FindWindowRecord(Wnd))) {
        SyncBar(Rec->ScrollBars[Bar]);
        if (Redraw && Rec->ScrollBars[Bar].Bar)
            Rec->ScrollBars[Bar].Bar->update();
    }
    return Pos;
}

BOOL GetScrollInfo(HWND Wnd, int32_t Bar, SCROLLINFO& Info) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || (Bar != SB_HORZ && Bar != SB_VERT))
        return 0;
    const SCROLLINFO& State = Rec->ScrollBars[Bar].Info;
    if (Info.fMask & SIF_RANGE) {
        Info.nMin = State.nMin;
        Info.nMax = State.nMax;
    }
    if (Info.fMask & SIF_PAGE)
        Info.nPage = State.nPage;
    if (Info.fMask & SIF_POS)
        Info.nPos = State.nPos;
    if (Info.fMask & SIF_TRACKPOS)
        Info.nTrackPos = State.nTrackPos;
    return 1;
}

int32_t SetScrollPos(HWND Wnd, int32_t Bar, int32_t Pos, BOOL Redraw) {
    const int32_t Previous = GetScrollPos(Wnd, Bar);
    SCROLLINFO Info;
    Info.fMask = SIF_POS;
    Info.nPos = Pos;
    SetScrollInfo(Wnd, Bar, Info, Redraw);
    return Previous;
}

int32_t GetScrollPos(HWND Wnd, int32_t Bar) {
    SCROLLINFO Info;
    Info.fMask = SIF_POS;
    // A failed lookup also gives 0, so the result alone does not tell it from position 0.
    return GetScrollInfo(Wnd, Bar, Info) ? Info.nPos : 0;
}

BOOL GetScrollRange(HWND Wnd, int32_t Bar, int32_t* Min, int32_t* Max) {
    SCROLLINFO Info;
    Info.fMask = SIF_RANGE;
    if (!GetScrollInfo(Wnd, Bar, Info))
        return 0;
    if (Min)
        *Min = Info.nMin;
    if (Max)
        *Max = Info.nMax;
    return 1;
}

BOOL ShowScrollBar(HWND Wnd, int32_t Bar, BOOL Show) {
    if (!IsWindow(Wnd))
        return 0;
    if (Bar == SB_BOTH || Bar == SB_HORZ)
        WindowScrollBarsImpl::SetBarShown(Wnd, SB_HORZ, Show != 0);
    if (Bar == SB_BOTH || Bar == SB_VERT)
        WindowScrollBarsImpl::SetBarShown(Wnd, SB_VERT, Show != 0);
    return 1;
}
