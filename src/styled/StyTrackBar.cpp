/*
 * Builds the track bar's parts, keeps its position within its range and works out where the parts
 * lie. Rectangles are computed anew on each call: the inner rectangle gives the track, the track
 * gives the tick strips, slider and thumb, and each later strip starts where the one before it
 * ends. SetPosition asks for the thumb before and after a change, invalidates what differs and
 * then calls OnChange. Rating items are laid out in rows over the same track rectangle. The tick
 * text's size is stored, so it has to be measured again when the tick font changes.
 */
#include "styled/StyTrackBar.h"

#include "platform/win/WindowSurface.h"
#include "rtl/Format.h"
#include "rtl/Math.h"
#include "ui/Graphics.h"
#include "ui/ImgList.h"
#include "ui/Timer.h"

#include <QRegion>

#include <algorithm>

using namespace StyTrackBar;
using ComCtrls::tmBoth;
using ComCtrls::tmBottomRight;
using ComCtrls::tmTopLeft;
using ComCtrls::tsNone;

namespace {

bool IsTopLabel(TLabelPosition P) { return P == lpTopCenter || P == lpTopLeft || P == lpTopRight; }
// The centre positions are neither left nor right, so alignment code handles them in its last
// branch.
bool IsLeftLabel(TLabelPosition P) { return P == lpTopLeft || P == lpBottomLeft; }
bool IsRightLabel(TLabelPosition P) { return P == lpTopRight || P == lpBottomRight; }

}  // namespace

TCustomTrackBar::TCustomTrackBar(TComponent* AOwner) : TCustomControl(AOwner) {
    FBackGround = std::make_unique<TGDIPPicture>();
    FBackGroundDisabled = std::make_unique<TGDIPPicture>();
    FThumb = std::make_unique<TTrackBarThumb>();
    FSlider = CreateSlider();
    FTickMark = std::make_unique<TTrackBarTick>();
    FRateActive = std::make_unique<TGDIPPicture>();
    FRateInActive = std::make_unique<TGDIPPicture>();
    FButtons = std::make_unique<TTrackBarButtons>();
    FTrackLabel = std::make_unique<TTrackBarLabel>();
    FHintWindow = new TTrackHintWindow(this);

    const TNotifyEvent Repaint = [this](TObject*) { OptionsChanged(); };
    for (TGDIPPicture* P : {FBackGround.get(), FBackGroundDisabled.get(), FRateActive.get(), FRateInActive.get()})
        P->OnChange = Repaint;
    for (TTrackBarOptions* O : std::initializer_list<TTrackBarOptions*>{FThumb.get(), FSlider.get(), FTickMark.get(),
                                                                        FButtons.get(), FTrackLabel.get()}) {
        O->TrackBar = this;
        O->OnChange = Repaint;
    }
    // Replaces the handler set in the loop above, so it must come after it. A new tick font
    // changes FTickTextSize, which the tick rectangles use, hence the measuring before the
    // repaint.
    FTickMark->OnChange = [this](TObject*) {
        MeasureTickText();
        OptionsChanged();
    };

    SetParentColor(false);
    // The qualified call runs TControl's own setter and passes by any override.
    TControl::SetColor(clNone);
    SetBounds(Left(), Top(), 150, 26);
    SetTabStop(true);
    SetDoubleBuffered(true);
    SetControlStyle(ControlStyle() & ~static_cast<TControlStyle>(csDoubleClicks));
    FTrackHint = ShowHint();
}

// Defaulted here, where the part classes are complete, as their smart pointers need to delete
// them.
TCustomTrackBar::~TCustomTrackBar() = default;

void TCustomTrackBar::OptionsChanged() {
    // Counts changes made through the option objects and pictures; SetMin, SetMax and SetEnabled
    // repaint without raising it.
    ++FLookGeneration;
    Invalidate();
}

// Properties are streamed in one by one, so sizes that depend on fonts and pictures are taken
// again here, once all have their final values.
void TCustomTrackBar::Loaded() {
    TCustomControl::Loaded();
    MeasureTickText();
    FButtons->PictureChanged();
    FThumb->PictureChanged();
}

void TCustomTrackBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    // The image list is not owned and may be freed first; dropping the pointer here keeps later
    // painting from using a dead list.
    if (Operation == opRemove && AComponent == FTickImages) {
        FTickImages = nullptr;
        if (!HasState(csDestroying)) Invalidate();
    }
}

void TCustomTrackBar::SetTickImages(TCustomImageList* Value) {
    if (FTickImages == Value) return;
    if (FTickImages) FTickImages->RemoveFreeNotification(this);
    FTickImages = Value;
    // Asks the list to report its destruction to Notification even if it belongs to another owner.
    // The old list was released above, so that its end no longer concerns this control.
    if (Value) Value->FreeNotification(this);
    Invalidate();
}

void TCustomTrackBar::SetEnabled(bool Value) {
    TCustomControl::SetEnabled(Value);
    Invalidate();
}

// Without a canvas the previous size stays. The canvas font is borrowed for measuring and put
// back, as painting uses the same canvas.
void TCustomTrackBar::MeasureTickText() {
    TCanvas* C = Canvas();
    if (!C) return;
    TFont Saved;
    Saved.Assign(C->Font());
    C->Font()->Assign(FTickMark->Font());
    // "gh" has both an ascender and a descender, and the gap is added on both sides of the text.
    FTickTextSize = C->TextHeight("gh") + 2 * TickTextGap;
    C->Font()->Assign(&Saved);
}

// --- model ----------------------------------------------------------------------------------

void TCustomTrackBar::SetMin(int32_t Value) {
    if (FMin == Value) return;
    FMin = Value;
    // FMin has to be stored first because SetPosition clamps against it. Raising Min from 0 to 5
    // with the position at 3 moves it to 5 and calls OnChange.
    if (FPosition < Value) SetPosition(Value);
    Invalidate();
}

void TCustomTrackBar::SetMax(int32_t Value) {
    if (FMax == Value) return;
    FMax = Value;
    if (Value < FPosition) SetPosition(Value);
    Invalidate();
}

void TCustomTrackBar::SetOrientation(TTrackBarOrientation Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    // Swaps the sides, so 150 x 26 becomes 26 x 150. While loading, the streamed bounds already
    // belong to the streamed orientation and must not be swapped.
    if (!HasState(csLoading)) SetBounds(Left(), Top(), Height(), Width());
    if (HandleAllocated()) RecreateWnd();
}

void TCustomTrackBar::SetFrameWidth(int32_t Value) { SetAndRepaint(FFrameWidth, Value); }

void TCustomTrackBar::SetPosition(int32_t Value) {
    if (Value == FPosition) return;
    // The outer min wins, so the result never exceeds Max, even if Min lies above it.
    Value = std::min(std::max(Value, FMin), FMax);
    const int32_t Old = FPosition;
    // Must be read before FPosition changes, as GetThumbRect works from that field.
    const TRect OldThumb = GetThumbRect();
    FPosition = Value;
    const TRect NewThumb = GetThumbRect();
    if (RatingMode()) {
        // Items between the two values change their look: going from 2 to 5 repaints items 2 to 5.
        for (int32_t V = std::min(Old, Value); V <= std::max(Old, Value); ++V) PaintRatingItem(V);
    } else {
        InvalidatePositionChange(OldThumb, NewThumb);
    }
    DoChange();
}

void TCustomTrackBar::InvalidatePositionChange(const TRect& OldThumb, const TRect& NewThumb) {
    if (!HandleAllocated()) return;
    // One pixel more on each side of the thumb.
    auto Grown = [](const TRect& R) { return QRect(R.Left - 1, R.Top - 1, R.Width() + 2, R.Height() + 2); };
    QRegion Region = QRegion(Grown(OldThumb)).united(Grown(NewThumb));
    // With a completed colour or picture, more of the slider than the thumb's spot depends on the
    // position, so all of it is repainted.
    if (FSlider->ColorCompleted() != clNone || !FSlider->PictureCompleted()->Empty()) {
        const TRect S = GetSliderRect();
        Region = Region.united(QRect(S.Left, S.Top, S.Width(), S.Height()));
    }
    if (FTickMark->ShowImageAtThumbOnly()) {
        const TRect T = GetTrackRect();
        // Strips across the track's full depth at the old and new thumb, to reach the ticks on
        // either side.
        for (const TRect& Thumb : {OldThumb, NewThumb}) {
            const QRect Strip = Vertical() ? QRect(T.Left, Thumb.Top, T.Width(), Thumb.Height())
                                           : QRect(Thumb.Left, T.Top, Thumb.Width(), T.Height());
            Region = Region.united(Strip);
        }
    }
    InvalidateRegion(Handle(), Region, true);
    if (FTrackLabel->Visible()) {
        // FPosition is already the new one, so this measures the new text; the margins added below
        // leave room for an old text that was slightly longer, as when 100 becomes 99.
        TRect L = GetLabelRect(true);
        // Aligned labels on a vertical bar have Top below Bottom, hence the min and max.
        if (Vertical()) L = TRect(L.Left, std::min(L.Top, L.Bottom) - 10, L.Right, std::max(L.Top, L.Bottom) + 10);
        else L = TRect(L.Left - 5, L.Top, L.Right + 5, L.Bottom);
        InvalidateRect(Handle(), &L, true);
    }
}

void TCustomTrackBar::DoChange() {
    if (OnChange) OnChange(this);
}

void TCustomTrackBar::StepDown() {
    // The test keeps a step at Min away from SetPosition, which would clamp the value and still
    // call OnChange.
    if (FPosition > FMin) SetPosition(FPosition - 1);
}

void TCustomTrackBar::StepUp() {
    if (FPosition < FMax) SetPosition(FPosition + 1);
}

void TCustomTrackBar::GetLabelText(std::string& Text) { Text = Format(FTrackLabel->Format(), {FPosition}); }

// --- geometry -------------------------------------------------------------------------------

TRect TCustomTrackBar::GetInnerRect() const {
    const int32_t M = FFrameWidth + InnerMargin;
    const TRect C = ClientRect();
    return TRect(C.Left + M, C.Top + M, C.Right - M, C.Bottom - M);
}

// Min is at the left end, or at the bottom of a vertical bar; the max button takes the opposite
// end.
TRect TCustomTrackBar::GetMinButtonRect() const {
    TRect R = GetInnerRect();
    if (Vertical()) R.Top = R.Bottom - FButtons->Size();
    else R.Right = R.Left + FButtons->Size();
    return R;
}

TRect TCustomTrackBar::GetMaxButtonRect() const {
    TRect R = GetInnerRect();
    if (Vertical()) R.Bottom = R.Top + FButtons->Size();
    else R.Left = R.Right - FButtons->Size();
    return R;
}

TRect TCustomTrackBar::GetTrackRect() {
    TRect R = GetInnerRect();
    int32_t Near = FSlider->Offset();
    if (FTrackLabel->Visible() && IsTopLabel(FTrackLabel->Position())) {
        // A top label is placed from the inner rectangle alone. It must stay so: were it to ask
        // for the track, the two methods would call each other without end.
        const TRect L = GetLabelRect(false);
        // One free pixel follows the label: inner top 2, offset 4 and label depth 16 put the label
        // at 6 to 22 and the track at 23.
        Near += (Vertical() ? L.Width() : L.Height()) + 1;
    }
    if (Vertical()) R.Left += Near;
    else R.Top += Near;
    if (FButtons->Visible()) {
        if (Vertical()) {
            R.Bottom = GetMinButtonRect().Top - FButtons->Spacing();
            R.Top = GetMaxButtonRect().Bottom + FButtons->Spacing();
        } else {
            R.Left = GetMinButtonRect().Right + FButtons->Spacing();
            R.Right = GetMaxButtonRect().Left - FButtons->Spacing();
        }
    }
    return R;
}

namespace {
// Half the thumb's width, so that the first and last ticks stand at the thumb's centre in its end
// positions: a width of 11 gives 5.
int32_t TickInset(const TTrackBarThumb& Thumb) { return Thumb.Width() > 0 ? Thumb.Width() / 2 : 0; }
}  // namespace

TRect TCustomTrackBar::GetTopLeftTickRect() {
    const ComCtrls::TTickMark P = FTickMark->Position();
    // NoRect tells the callers that this strip takes no room, so the slider then starts at the
    // track's edge.
    if (FTickMark->Style() == tsNone || (P != tmTopLeft && P != tmBoth)) return NoRect;
    const TRect T = GetTrackRect();
    const int32_t Inset = TickInset(*FThumb);
    const int32_t Depth = FTickMark->Size() + (FTickMark->ShowText() ? FTickTextSize : 0);
    if (Vertical()) return TRect(T.Left, T.Top + Inset, T.Left + Depth, T.Bottom - Inset);
    return TRect(T.Left + Inset, T.Top, T.Right - Inset, T.Top + Depth);
}

TRect TCustomTrackBar::GetSliderRect() {
    if (!FSlider->Visible() || FSlider->Size() <= 0) return NoRect;
    const TRect T = GetTrackRect();
    const TRect TL = GetTopLeftTickRect();
    const bool HasTL = TL != NoRect;
    if (Vertical()) {
        const int32_t L = HasTL ? TL.Right + FTickMark->Spacing() : T.Left;
        return TRect(L, T.Top, L + FSlider->Size(), T.Bottom);
    }
    const int32_t Top = HasTL ? TL.Bottom + FTickMark->Spacing() : T.Top;
    return TRect(T.Left, Top, T.Right, Top + FSlider->Size());
}

TRect TCustomTrackBar::GetBottomRightTickRect() {
    const ComCtrls::TTickMark P = FTickMark->Position();
    if (FTickMark->Style() == tsNone || (P != tmBottomRight && P != tmBoth)) return NoRect;
    const TRect T = GetTrackRect();
    const TRect S = GetSliderRect();
    const TRect TL = GetTopLeftTickRect();
    const int32_t Spacing = FTickMark->Spacing();
    int32_t Start;
    // A 3D border pulls the strip one pixel back: slider bottom 20 and spacing 3 give 22, not 23.
    // Without a slider the strip follows the upper ticks, or else starts at the track's edge.
    if (S != NoRect) Start = (Vertical() ? S.Right : S.Bottom) - (FSlider->Border3D() ? 1 : 0) + Spacing;
    else if (TL != NoRect) Start = (Vertical() ? TL.Right : TL.Bottom) + 2 * Spacing;
    else Start = Vertical() ? T.Left : T.Top;
    const int32_t Inset = TickInset(*FThumb);
    const int32_t Depth = FTickMark->Size() + (FTickMark->ShowText() ? FTickTextSize : 0);
    if (Vertical()) return TRect(Start, T.Top + Inset, Start + Depth, T.Bottom - Inset);
    return TRect(T.Left + Inset, Start, T.Right - Inset, Start + Depth);
}

TRect TCustomTrackBar::GetThumbRect() {
    const TRect T = GetTrackRect();
    const int32_t Length = Vertical() ? T.Height() : T.Width();
    // 64-bit product; a bar with Max = Min keeps its thumb at the track's start.
    const int64_t Range = static_cast<int64_t>(FMax) - FMin;
    // The thumb travels the track's length less its own width. Length 110, width 10, range 0 to
    // 100 and position 25 give offset 25; position 100 gives 100, where the thumb ends flush with
    // the track.
    const int32_t Offset =
        Range == 0 ? 0
                   : static_cast<int32_t>(static_cast<int64_t>(std::max(Length - FThumb->Width(), 0)) *
                                          (static_cast<int64_t>(FPosition) - FMin) / Range);
    TRect R;
    if (Vertical()) {
        // Vertical offsets count up from the bottom, where Min is.
        R.Bottom = T.Bottom - Offset;
        R.Top = R.Bottom - FThumb->Width();
    } else {
        R.Left = T.Left + Offset;
        R.Right = R.Left + FThumb->Width();
    }
    int32_t Near;
    const TRect S = GetSliderRect();
    if (S != NoRect) {
        // Centred across the slider: a slider from 10 to 18 and a thumb size of 20 give 4 to 24.
        Near = Vertical() ? S.Left + S.Width() / 2 - FThumb->Size() / 2 : S.Top + S.Height() / 2 - FThumb->Size() / 2;
    } else if (FTickMark->Style() == tsNone) {
        Near = Vertical() ? T.Left : T.Top;
    } else if (FTickMark->Position() == tmBottomRight) {
        const TRect BR = GetBottomRightTickRect();
        Near = Vertical() ? BR.Left : BR.Top;
    } else {
        // Reached for tmTopLeft and tmBoth, where the upper strip exists.
        const TRect TL = GetTopLeftTickRect();
        Near = (Vertical() ? TL.Left : TL.Top) + FTickMark->Spacing() - FThumb->Size() / 2;
    }
    if (Vertical()) {
        R.Left = Near;
        R.Right = Near + FThumb->Size();
    } else {
        R.Top = Near;
        R.Bottom = Near + FThumb->Size();
    }
    // A line thumb without a picture spans the bar's depth inside the frame; its place along the
    // track stays as computed.
    if (FThumb->Shape() == tsLine && FThumb->Picture()->Empty()) {
        const TRect I = GetInnerRect();
        if (Vertical()) {
            R.Left = I.Left;
            R.Right = Width() - FFrameWidth;
        } else {
            R.Top = I.Top;
            R.Bottom = Height() - FFrameWidth;
        }
    }
    return R;
}

// TrackLength is the full track, not the inset tick strip. The result matches the thumb's offset
// for the same value: length 110, width 10, range 0 to 40 and value 15 give 37. Added to the start
// of the inset strip, it marks the thumb's centre.
int32_t TCustomTrackBar::TickOffset(int32_t Value, int32_t TrackLength) const {
    const double Range = static_cast<double>(FMax) - FMin;
    if (Range == 0) return 0;
    const double Room = std::max(TrackLength - FThumb->Width(), 0);
    return static_cast<int32_t>(Trunc((static_cast<double>(Value) - FMin) * (Room / Range)));
}

// Unaligned, the label is a band along the whole inner rectangle, of which GetTrackRect needs just
// the depth. Aligned, the band is cut to the text's length plus 5 pixels.
TRect TCustomTrackBar::GetLabelRect(bool Aligned) {
    if (!FTrackLabel->Visible()) return NoRect;
    std::string Text;
    GetLabelText(Text);
    int32_t Wt = 0, Ht = 0;
    if (TCanvas* C = Canvas()) {
        TFont Saved;
        Saved.Assign(C->Font());
        C->Font()->Assign(FTrackLabel->Font());
        Wt = C->TextWidth(Text);
        Ht = C->TextHeight(Text);
        C->Font()->Assign(&Saved);
    }
    const TRect I = GetInnerRect();
    TRect R = I;
    const TLabelPosition P = FTrackLabel->Position();
    const int32_t Depth = Ht + FTrackLabel->Spacing();
    if (IsTopLabel(P)) {
        if (Vertical()) {
            R.Left = I.Left + FSlider->Offset();
            R.Right = R.Left + Depth;
        } else {
            R.Top = I.Top + FSlider->Offset();
            R.Bottom = R.Top + Depth;
        }
    } else {
        // This leads to GetTrackRect, which asks for the label only when it is at the top, so the
        // calls end.
        const TRect BR = GetBottomRightTickRect();
        if (Vertical()) {
            R.Left = BR.Right + 1;
            R.Right = R.Left + Depth;
        } else {
            R.Top = BR.Bottom + 1;
            R.Bottom = R.Top + Depth;
        }
    }
    if (!Aligned) return R;
    if (!Vertical()) {
        if (IsLeftLabel(P)) {
            R.Right = R.Left + Wt + 5;
        } else if (IsRightLabel(P)) {
            R.Left = R.Right - Wt - 5;
        } else {
            // An inner width of 140 and a text of 40 move Left by 50 and make the label 45 wide.
            R.Left += (R.Width() - Wt) / 2;
            R.Right = R.Left + Wt + 5;
        }
    } else if (IsLeftLabel(P)) {
        R.Top = I.Bottom;
        R.Bottom = I.Bottom - Wt - 5;
    } else if (IsRightLabel(P)) {
        R.Bottom = I.Top;
        R.Top = I.Top + Wt + 5;
    } else {
        R.Bottom = I.Top + (I.Height() - Wt) / 2;
        R.Top = R.Bottom + Wt + 5;
    }
    return R;
}

TSize TCustomTrackBar::GetRatingItemSize() {
    FRateActive->GetImageSizes();
    FRateInActive->GetImageSizes();
    // The larger side of either picture, so an item keeps its place whichever is shown: 16 x 16
    // and 20 x 12 give 20 x 16.
    return TSize{std::max(FRateActive->Width(), FRateInActive->Width()),
                 std::max(FRateActive->Height(), FRateInActive->Height())};
}

TRect TCustomTrackBar::GetRatingRect(int32_t Value) {
    // Min itself has no item: a range of 0 to 5 has five, for the values 1 to 5.
    if (Value <= FMin || Value > FMax) return NoRect;
    const TSize Item = GetRatingItemSize();
    if (Item.cx <= 0 || Item.cy <= 0) return NoRect;
    const TRect T = GetTrackRect();
    int32_t X = T.Left, Y = T.Top;
    for (int64_t V = static_cast<int64_t>(FMin) + 1; V < Value; ++V) {
        X += Item.cx;
        // Starts a new row when the next item would not fit: with a track from 0 to 50 and items
        // 20 wide, the third would end at 60 and goes below the first.
        if (X + Item.cx > T.Right) {
            X = T.Left;
            Y += Item.cy;
        }
        // Rows starting below the track have no rectangle; leaving here also cuts short the walk
        // over a huge range.
        if (Y > T.Bottom) return NoRect;
    }
    if (Y > T.Bottom) return NoRect;
    return TRect(X, Y, X + Item.cx, Y + Item.cy);
}

int32_t TCustomTrackBar::RatingValueAt(TPoint P) {
    const TSize Item = GetRatingItemSize();
    if (Item.cx <= 0 || Item.cy <= 0) return -1;
    const TRect T = GetTrackRect();
    int32_t X = T.Left, Y = T.Top;
    // The same walk as in GetRatingRect, so both must change together or clicks miss the drawn
    // items. The 64-bit counter can pass the largest Max without overflowing.
    for (int64_t V = static_cast<int64_t>(FMin) + 1; V <= FMax && Y <= T.Bottom; ++V) {
        if (TRect(X, Y, X + Item.cx, Y + Item.cy).Contains(P)) return static_cast<int32_t>(V);
        X += Item.cx;
        if (X + Item.cx > T.Right) {
            X = T.Left;
            Y += Item.cy;
        }
    }
    return -1;
}
