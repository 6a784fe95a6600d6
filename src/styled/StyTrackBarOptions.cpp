/*
 * Connects each appearance group to its pictures and fonts, and copies one group into another. The
 * constructors hook the owned objects so that a change in one of them runs Changed or the group's
 * PictureChanged, which first takes sizes from the picture. While a main picture is set, the thumb
 * and the buttons refuse sizes from their setters. The Assign methods therefore copy pictures
 * before they call those setters, and that order has to stay. OnChange and TrackBar are not
 * copied, so a target stays tied to its own track bar.
 */
#include "styled/StyTrackBarOptions.h"

#include "styled/StyTrackBar.h"

using namespace StyTrackBar;

namespace {

// The name is set before the handler is attached, so this first change is not reported. Report
// captures the owning group, which also owns the font.
void WatchFont(TFont* Font, const std::function<void()>& Report) {
    Font->SetName("Tahoma");
    Font->OnChange = [Report](TObject*) { Report(); };
}

}  // namespace

// Without a track bar a group counts as horizontal.
bool TTrackBarOptions::Vertical() const { return TrackBar && TrackBar->Orientation() == trVertical; }

// --- thumb ----------------------------------------------------------------------------------

TTrackBarThumb::TTrackBarThumb() {
    // Each of the four pictures runs PictureChanged, though only Picture supplies the sizes. The
    // cast to a base member pointer holds because the handler is called on this same thumb.
    for (TGDIPPicture* P : {Picture(), PictureHot(), PictureDown(), PictureDisabled()})
        WatchPicture(P, static_cast<void (TTrackBarOptions::*)()>(&TTrackBarThumb::PictureChanged));
}

void TTrackBarThumb::SetSize(int32_t Value) {
    if (Picture()->Empty()) SetValue(FSize, Value);
}

void TTrackBarThumb::SetWidth(int32_t Value) {
    if (Picture()->Empty()) SetValue(FWidth, Value);
}

// Writes the fields directly because SetWidth and SetSize refuse values while Picture is set. For
// a picture 30 wide and 12 high, a horizontal bar gets Width 30 and Size 12, a vertical one Width
// 12 and Size 30. Without a track bar the sizes stay as they are and only the report is made.
void TTrackBarThumb::PictureChanged() {
    if (!Picture()->Empty() && TrackBar) {
        Picture()->GetImageSizes();
        FWidth = Vertical() ? Picture()->Height() : Picture()->Width();
        FSize = Vertical() ? Picture()->Width() : Picture()->Height();
    }
    Changed();
}

void TTrackBarThumb::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TTrackBarThumb*>(Source);
    if (!S) return;
    // These fields are copied without a report of their own; the setters further down report when
    // their value differs.
    FBorderColor = S->FBorderColor;
    FBorderColorHot = S->FBorderColorHot;
    FBorderColorDown = S->FBorderColorDown;
    FBorderColorDisabled = S->FBorderColorDisabled;
    FColor = S->FColor;
    FColorTo = S->FColorTo;
    FColorHot = S->FColorHot;
    FColorHotTo = S->FColorHotTo;
    FColorDown = S->FColorDown;
    FColorDownTo = S->FColorDownTo;
    FColorDisabled = S->FColorDisabled;
    FColorDisabledTo = S->FColorDisabledTo;
    FColorMirror = S->FColorMirror;
    FColorMirrorTo = S->FColorMirrorTo;
    FColorMirrorHot = S->FColorMirrorHot;
    FColorMirrorHotTo = S->FColorMirrorHotTo;
    FColorMirrorDown = S->FColorMirrorDown;
    FColorMirrorDownTo = S->FColorMirrorDownTo;
    FColorMirrorDisabled = S->FColorMirrorDisabled;
    FColorMirrorDisabledTo = S->FColorMirrorDisabledTo;
    FGradientSteps = S->FGradientSteps;
    FGradient = S->FGradient;
    FGradientMirror = S->FGradientMirror;
    Picture()->Assign(S->Picture());
    PictureHot()->Assign(S->PictureHot());
    PictureDown()->Assign(S->PictureDown());
    PictureDisabled()->Assign(S->PictureDisabled());
    // Has an effect only if Picture is empty after the copy above. Otherwise the width comes from
    // the picture, read for this bar's own orientation.
    SetWidth(S->Width());
    SetShape(S->Shape());
    SetDrawStyle(S->DrawStyle());
    SetSize(S->Size());
}

// --- slider ---------------------------------------------------------------------------------

TTrackBarSlider::TTrackBarSlider() {
    for (TGDIPPicture* P : {Picture(), PictureDisabled(), PictureCompleted(), PictureCompletedDisabled()})
        WatchPicture(P, static_cast<void (TTrackBarOptions::*)()>(&TTrackBarSlider::PictureChanged));
}

// Clearing Picture leaves the size and border colour as they were. Size is measured across the
// bar, so a picture 100 wide and 8 high gives 8 on a horizontal bar.
void TTrackBarSlider::PictureChanged() {
    if (Picture()->Empty()) return;
    Picture()->GetImageSizes();
    FSize = Vertical() ? Picture()->Width() : Picture()->Height();
    SetBorderColor(clNone);
}

void TTrackBarSlider::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TTrackBarSlider*>(Source);
    if (!S) return TPersistent::Assign(Source);
    FBorderColor = S->FBorderColor;
    FBorderColorDisabled = S->FBorderColorDisabled;
    FColor = S->FColor;
    FColorTo = S->FColorTo;
    FColorDisabled = S->FColorDisabled;
    FColorDisabledTo = S->FColorDisabledTo;
    FColorCompleted = S->FColorCompleted;
    FColorCompletedTo = S->FColorCompletedTo;
    FColorCompletedDisabled = S->FColorCompletedDisabled;
    FColorCompletedDisabledTo = S->FColorCompletedDisabledTo;
    FSize = S->FSize;
    FRounded = S->FRounded;
    FPictureStretched = S->FPictureStretched;
    // Copied after the border colour and size, so that PictureChanged has the last word on both
    // when the new picture reports its change.
    Picture()->Assign(S->Picture());
    PictureDisabled()->Assign(S->PictureDisabled());
    PictureCompleted()->Assign(S->PictureCompleted());
    PictureCompletedDisabled()->Assign(S->PictureCompletedDisabled());
    SetBorder3D(S->Border3D());
    SetVisible(S->Visible());
    SetOffset(S->Offset());
}

// --- tick marks -----------------------------------------------------------------------------

TTrackBarTick::TTrackBarTick() {
    WatchFont(Font(), [this] { Changed(); });
    // Tick pictures do not affect Size, so they only report. Changed is protected in the base and
    // has to be named through this class to form the pointer.
    for (TGDIPPicture* P : {Picture(), PictureDisabled()})
        WatchPicture(P, static_cast<void (TTrackBarOptions::*)()>(&TTrackBarTick::Changed));
}

void TTrackBarTick::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TTrackBarTick*>(Source);
    if (!S) return TPersistent::Assign(Source);
    // Each setter reports separately, so one Assign can raise OnChange several times.
    SetColor(S->Color());
    SetColorDisabled(S->ColorDisabled());
    SetSize(S->Size());
    SetPosition(S->Position());
    SetStyle(S->Style());
    SetShowText(S->ShowText());
    SetLine3D(S->Line3D());
    SetSpacing(S->Spacing());
    FShowImageAtThumbOnly = S->FShowImageAtThumbOnly;
    FShowImageAtSteps = S->FShowImageAtSteps;
    Picture()->Assign(S->Picture());
    PictureDisabled()->Assign(S->PictureDisabled());
    Font()->Assign(S->Font());
}

// --- step buttons ---------------------------------------------------------------------------

TTrackBarButtons::TTrackBarButtons() {
    // Only these two pictures determine the button size; the hot and down ones below just report
    // the change.
    for (TGDIPPicture* P : {MinPicture(), MaxPicture()})
        WatchPicture(P, static_cast<void (TTrackBarOptions::*)()>(&TTrackBarButtons::PictureChanged));
    for (TGDIPPicture* P : {MinPictureHot(), MinPictureDown(), MaxPictureHot(), MaxPictureDown()})
        WatchPicture(P, static_cast<void (TTrackBarOptions::*)()>(&TTrackBarButtons::Changed));
}

// A single picture on either button is enough to lock the size, because both buttons share it.
void TTrackBarButtons::SetSize(int32_t Value) {
    if (MinPicture()->Empty() && MaxPicture()->Empty()) SetValue(FSize, Value);
}

void TTrackBarButtons::PictureChanged() {
    if ((!MinPicture()->Empty() || !MaxPicture()->Empty()) && TrackBar) {
        // MinPicture wins when both are set. Size runs along the bar here, so a picture 16 wide
        // and 20 high gives 16 on a horizontal bar and 20 on a vertical one.
        TGDIPPicture* P = MinPicture()->Empty() ? MaxPicture() : MinPicture();
        P->GetImageSizes();
        FSize = Vertical() ? P->Height() : P->Width();
    }
    Changed();
}

void TTrackBarButtons::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TTrackBarButtons*>(Source);
    if (!S) return TPersistent::Assign(Source);
    SetBorderColor(S->BorderColor());
    SetBorderColorHot(S->BorderColorHot());
    SetBorderColorDown(S->BorderColorDown());
    SetColor(S->Color());
    SetColorTo(S->ColorTo());
    SetColorHot(S->ColorHot());
    SetColorHotTo(S->ColorHotTo());
    SetColorDown(S->ColorDown());
    SetColorDownTo(S->ColorDownTo());
    FColorMirror = S->FColorMirror;
    FColorMirrorTo = S->FColorMirrorTo;
    FColorMirrorHot = S->FColorMirrorHot;
    FColorMirrorHotTo = S->FColorMirrorHotTo;
    FColorMirrorDown = S->FColorMirrorDown;
    FColorMirrorDownTo = S->FColorMirrorDownTo;
    FRepeatClick = S->FRepeatClick;
    FRepeatPause = S->FRepeatPause;
    FInitRepeatPause = S->FInitRepeatPause;
    MinPicture()->Assign(S->MinPicture());
    MinPictureHot()->Assign(S->MinPictureHot());
    MinPictureDown()->Assign(S->MinPictureDown());
    MaxPicture()->Assign(S->MaxPicture());
    MaxPictureHot()->Assign(S->MaxPictureHot());
    MaxPictureDown()->Assign(S->MaxPictureDown());
    SetVisible(S->Visible());
    // Follows the pictures for the same reason as in the thumb: it is ignored if either main
    // picture is set.
    SetSize(S->Size());
    SetShape(S->Shape());
    SetRotateText(S->RotateText());
    SetSpacing(S->Spacing());
}

// --- position label -------------------------------------------------------------------------

TTrackBarLabel::TTrackBarLabel() { WatchFont(Font(), [this] { Changed(); }); }

void TTrackBarLabel::Assign(TPersistent* Source) {
    // A source of another type gives null here and is passed to the base class, whereas the thumb
    // ignores it.
    auto* S = dynamic_cast<TTrackBarLabel*>(Source);
    if (!S) return TPersistent::Assign(Source);
    SetPosition(S->Position());
    FVisible = S->FVisible;
    FFormat = S->FFormat;
    Font()->Assign(S->Font());
}
