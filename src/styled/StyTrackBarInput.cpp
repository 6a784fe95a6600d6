/*
 * Turns keys, wheel turns and mouse actions into position changes, and runs the small window that
 * shows the value during a drag. The value changes through SetPosition, StepUp or StepDown. The
 * mouse methods share the hot, down and dragging flags: a press sets them, movement and MouseLeft
 * update them, and a release clears them before it steps. A pressed step button also starts a
 * timer whose ticks read the same flags, so clearing a flag ends the repeat. In rating mode the
 * press and move handlers stop early and the release alone picks the value.
 */
#include "styled/StyTrackBar.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "rtl/Math.h"
#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/Timer.h"

#include <algorithm>

// --- hint window ----------------------------------------------------------------------------

void TTrackHintWindow::ActivateHint(TRect Rect, const std::string& AHint) {
    SetCaption(AHint);
    // The font must be on the canvas before the text is measured, or the box is sized for another
    // font.
    Canvas()->Font()->Assign(Font());
    FTextWidth = Canvas()->TextWidth(AHint);
    FTextHeight = Canvas()->TextHeight(AHint);
    // Only the top left corner of the given rectangle counts; the size is rebuilt from the text
    // plus 16 across and 4 down.
    Rect.Right = Rect.Left + FTextWidth + 16;
    Rect.Bottom = Rect.Top + FTextHeight + 4;
    if (TMonitor* M = Screen ? Screen->MonitorFromPoint(Rect.TopLeft()) : nullptr) {
        const TRect Area = M->BoundsRect;
        if (Rect.Right > Area.Right) {
            // Left moves first because the shift is taken from the old Right. With Right 1930 and
            // a monitor edge at 1920, Left moves back by 12 and Right becomes 1918, so the width
            // is kept.
            Rect.Left -= Rect.Right - (Area.Right - 2);
            Rect.Right = Area.Right - 2;
        }
        if (Rect.Bottom > Area.Bottom) {
            Rect.Top -= Rect.Bottom - (Area.Bottom - 2);
            Rect.Bottom = Area.Bottom - 2;
        }
    }
    THintWindow::ActivateHint(Rect, AHint);
}

// Measures the window's caption, not the text passed in, so the caller has to set the caption
// first. The result has no padding; ActivateHint adds it.
TRect TTrackHintWindow::CalcHintRect(int, const std::string&, void*) {
    Canvas()->Font()->Assign(Font());
    return TRect(0, 0, Canvas()->TextWidth(Caption()), Canvas()->TextHeight(Caption()));
}

void TTrackHintWindow::Paint() {
    TCanvas* C = Canvas();
    const TRect R = ClientRect();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->FillRect(R);
    C->Pen()->SetColor(cl3DLight);
    C->Polyline({{R.Left, R.Bottom - 2}, {R.Left, R.Top}, {R.Right - 1, R.Top}});
    C->Pen()->SetColor(cl3DDkShadow);
    // The line runs to one pixel above the top because Polyline leaves out its last pixel; ending
    // at R.Top would leave the corner undrawn.
    C->Polyline({{R.Left, R.Bottom - 1}, {R.Right - 1, R.Bottom - 1}, {R.Right - 1, R.Top - 1}});
    C->Brush()->SetStyle(bsClear);
    TRect Text = R;
    DrawText(C->Handle(), Caption(), &Text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// --- keys, wheel, focus ---------------------------------------------------------------------

void TCustomTrackBar::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    // Asks the dialog manager to send arrow keys here instead of using them to move the focus
    // between controls.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; break;
    case CM_MOUSELEAVE:
        TCustomControl::Dispatch(Message);
        MouseLeft();
        break;
    default: TCustomControl::Dispatch(Message);
    }
}

void TCustomTrackBar::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Shift.Contains(ssShift)) return;
    switch (Key) {
    case VK_PRIOR: SetPosition(FPosition + FPageSize); break;
    case VK_NEXT: SetPosition(FPosition - FPageSize); break;
    // The maximum of a vertical bar is at its top, so End goes to the minimum and Home to the
    // maximum there; a horizontal bar has them the other way round.
    case VK_END: SetPosition(Vertical() ? GetMinPosition() : GetMaxPosition()); break;
    case VK_HOME: SetPosition(Vertical() ? GetMaxPosition() : GetMinPosition()); break;
    case VK_LEFT:
    case VK_DOWN: StepDown(); break;
    case VK_UP:
    case VK_RIGHT: StepUp(); break;
    default: break;
    }
}

bool TCustomTrackBar::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    const bool Handled = TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos);
    // A wheel event without a vertical turn (a sideways tilt) is no step.
    if (WheelDelta == 0) return Handled;
    const bool Away = WheelDelta > 0;
    // Turning away from the user steps a vertical bar up but a horizontal bar down, and turning
    // back does the reverse. One event makes one step, however large WheelDelta is.
    if (Away != Vertical()) StepDown();
    else StepUp();
    return true;
}

void TCustomTrackBar::DoEnter() {
    TCustomControl::DoEnter();
    Invalidate();
}

void TCustomTrackBar::DoExit() {
    TCustomControl::DoExit();
    Invalidate();
}

// Dropping the down flags along with the hot ones means that a later release makes no step and the
// repeat timer finds nothing left to repeat. The thumb is spared during a drag, which goes on
// outside the control.
void TCustomTrackBar::MouseLeft() {
    if (FMinHot || FMinDown) {
        FMinHot = FMinDown = false;
        PaintMinButton();
    }
    if (FMaxHot || FMaxDown) {
        FMaxHot = FMaxDown = false;
        PaintMaxButton();
    }
    if ((FThumbHot || FThumbDown) && !FDragging) {
        FThumbHot = FThumbDown = false;
        PaintThumb();
    }
}

// --- mouse ----------------------------------------------------------------------------------

void TCustomTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!Focused() && CanFocus()) SetFocus();
    if (Button != mbLeft || RatingMode()) return;
    const TPoint P{X, Y};
    if (GetThumbRect().Contains(P)) {
        if (CanDragThumb()) {
            FDragging = FThumbDown = true;
            PaintThumb();
        }
        return;
    }
    const TRect T = GetTrackRect();
    if (T.Contains(P) && CanClickTrack()) {
        if (Vertical()) {
            // Edge is where the current position lies on the track. Values grow upwards, so a
            // click above it, with a smaller Y, pages up; the horizontal branch measures from the
            // left and pages down before the edge.
            const int32_t Edge = T.Bottom - TickOffset(FPosition, T.Height());
            SetPosition(Y < Edge ? FPosition + FPageSize : FPosition - FPageSize);
        } else {
            const int32_t Edge = T.Left + TickOffset(FPosition, T.Width());
            SetPosition(X < Edge ? FPosition - FPageSize : FPosition + FPageSize);
        }
        return;
    }
    if (!FButtons->Visible()) return;
    // Marks a button as pressed and starts its repeat, but makes no step itself: MouseUp steps on
    // release and RepeatTimerTick while the button is held.
    auto Press = [&](const TRect& Button, bool& Down, void (TCustomTrackBar::*Repaint)()) {
        if (!Button.Contains(P) || Down) return;
        Down = true;
        (this->*Repaint)();
        if (!FButtons->RepeatClick()) return;
        if (!FRepeatTimer) {
            FRepeatTimer = std::make_unique<TTimer>(nullptr);
            FRepeatTimer->OnTimer = [this](TObject* Sender) { RepeatTimerTick(Sender); };
        }
        FRepeatTimer->SetEnabled(false);
        // The first wait uses InitRepeatPause, and the tick then switches to RepeatPause. A
        // negative pause is raised to 0, since the cast to unsigned would make it huge.
        FRepeatTimer->SetInterval(static_cast<unsigned>(std::max(FButtons->InitRepeatPause(), 0)));
        FRepeatTimer->SetEnabled(true);
    };
    Press(GetMinButtonRect(), FMinDown, &TCustomTrackBar::PaintMinButton);
    Press(GetMaxButtonRect(), FMaxDown, &TCustomTrackBar::PaintMaxButton);
}

// Maps a mouse point to a value so that the thumb's centre follows the pointer. With a track 105
// wide, a thumb 10 wide and a range of 0 to 10, Half is 5 and Length 100; a pointer 55 from the
// left gives 50 / 100 * 10 = 5.
int32_t TCustomTrackBar::DragValue(int X, int Y) {
    const TRect T = GetTrackRect();
    const int32_t Half = FThumb->Width() / 2;
    const double Length = (Vertical() ? T.Height() : T.Width()) - Half;
    // A bar too small to drag along keeps its position.
    if (Length <= 0) return FPosition;
    const double Along = Vertical() ? T.Bottom - Half - Y : X - T.Left - Half;
    const double Range = static_cast<double>(FMax) - FMin;
    const double Value = Along / Length * Range + FMin;
    // The clamp keeps the number within what int64_t can hold while still lying outside the
    // int32_t range, so the next line can pull it to FMin or FMax.
    int64_t V = Round(std::clamp(Value, -4.0e9, 4.0e9));
    V = std::max<int64_t>(std::min<int64_t>(V, FMax), FMin);
    const int32_t Result = static_cast<int32_t>(V);
    return IsValidPosition(Result) ? Result : FPosition;
}

void TCustomTrackBar::ShowDragHint(int32_t Value) {
    FLastHintValue = Value;
    std::string Text = std::to_string(Value);
    if (OnGetTrackHint) OnGetTrackHint(this, Value, Text);
    // CalcHintRect reads the caption, so it has to be set before the call.
    FHintWindow->SetCaption(Text);
    TRect R = FHintWindow->CalcHintRect(100, Text, nullptr);
    FHintWindow->SetColor(clInfoBk);
    TPoint Cursor;
    GetCursorPos(Cursor);
    R = TRect(R.Left + Cursor.X + 10, R.Top + Cursor.Y, R.Right + Cursor.X + 10, R.Bottom + Cursor.Y);
    FHintWindow->ActivateHint(R, Text);
    FHintShown = true;
}

void TCustomTrackBar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (RatingMode()) return;
    const TPoint P{X, Y};
    if (FDragging) {
        const int32_t V = DragValue(X, Y);
        // The hint is shown before SetPosition runs; afterwards V could already equal FPosition
        // and the test would fail. FLastHintValue avoids showing the same value twice in a row.
        if (V != FPosition && FTrackHint && V != FLastHintValue) ShowDragHint(V);
        SetPosition(V);
        return;
    }
    if (FButtons->Visible()) {
        auto Hover = [&](const TRect& Button, bool& Hot, bool& Down, void (TCustomTrackBar::*Repaint)()) {
            if (Button.Contains(P)) {
                if (!Hot) {
                    Hot = true;
                    (this->*Repaint)();
                }
            } else if (Hot) {
                // Sliding off a hot button also releases it, so letting go elsewhere makes no
                // step.
                Hot = Down = false;
                (this->*Repaint)();
            }
        };
        Hover(GetMinButtonRect(), FMinHot, FMinDown, &TCustomTrackBar::PaintMinButton);
        Hover(GetMaxButtonRect(), FMaxHot, FMaxDown, &TCustomTrackBar::PaintMaxButton);
    }
    if (GetThumbRect().Contains(P) && CanDragThumb()) {
        if (!FThumbHot) {
            FThumbHot = true;
            PaintThumb();
        }
    } else if (FThumbHot) {
        FThumbHot = FThumbDown = false;
        PaintThumb();
    }
}

void TCustomTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
    if (Button != mbLeft) return;
    const TPoint P{X, Y};
    if (RatingMode()) {
        const int32_t V = RatingValueAt(P);
        if (V >= 0) {
            SetPosition(V);
            return;
        }
        const TRect First = GetRatingRect(FMin + 1);
        // A strip 4 pixels wide to the left of the first item selects the minimum: with First.Left
        // at 20, X from 16 to 19 counts.
        if (First != NoRect && X >= First.Left - 4 && X < First.Left && Y >= First.Top && Y <= First.Bottom)
            SetPosition(FMin);
        return;
    }
    if (FHintShown) {
        FHintWindow->ReleaseHandle();
        FHintShown = false;
    }
    FDragging = false;
    FThumbDown = false;
    if (FThumbHot && !GetThumbRect().Contains(P)) FThumbHot = false;
    PaintThumb();
    if (!FButtons->Visible()) return;
    if (FMinDown && GetMinButtonRect().Contains(P)) {
        // The flag is cleared and the button repainted before the step, so it already looks
        // released while the position changes.
        FMinDown = false;
        PaintMinButton();
        StepDown();
    }
    if (FMaxDown && GetMaxButtonRect().Contains(P)) {
        FMaxDown = false;
        PaintMaxButton();
        StepUp();
    }
}

void TCustomTrackBar::RepeatTimerTick(TObject*) {
    FRepeatTimer->SetInterval(static_cast<unsigned>(std::max(FButtons->RepeatPause(), 0)));
    // Without the mouse capture the tick makes no step, but the timer keeps running.
    if (!HandleAllocated() || GetCapture() != Handle()) return;
    try {
        if (FMinDown) StepDown();
        else if (FMaxDown) StepUp();
        else FRepeatTimer->SetEnabled(false);
    } catch (...) {
        // Stops the timer before passing the exception on, so that a failing step is not tried
        // again on each tick.
        FRepeatTimer->SetEnabled(false);
        throw;
    }
}
