// The slide show page's picture frame: five colour swatches (a click chooses the colour) and
// three width bars, each bound to one setting of the working show.
#include "app/LumivexM.h"

#include "collections/SlideShowFeature.h"
#include "collections/SlideShowState.h"
#include "ui/CommonDialogs.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsScrollBar.h"

#include <algorithm>

namespace {

// Pointers to members rather than to objects, so one constant table serves the handlers below:
// Form.*S.Edit finds the control and Settings.*S.Color the setting it shows.
struct TSwatch {
    TEdit* TLumivex1::*Edit;
    uint32_t SlideShowSettings::*Color;
    const char* Hint;
};
const TSwatch Swatches[] = {
    {&TLumivex1::SSText0, &SlideShowSettings::FrameColor, "Select Frame Color - Double Click to Select Color"},
    {&TLumivex1::SSText1, &SlideShowSettings::FrameInnerHiliteColor, "Select Inner HighLight Colot"},
    {&TLumivex1::SSText2, &SlideShowSettings::FrameOuterHiliteColor, "Select Outer HighLight Colot"},
    {&TLumivex1::SSText3, &SlideShowSettings::FrameInnerShadowColor, "Select Inner Shadow Color"},
    {&TLumivex1::SSText4, &SlideShowSettings::FrameOuterShadowColor, "Select Outer Shadow Color"},
};

struct TWidthBar {
    TScrollBar* TLumivex1::*Bar;
    int32_t SlideShowSettings::*Width;
    const char* Hint;
};
const TWidthBar WidthBars[] = {
    {&TLumivex1::SSFrameScroll, &SlideShowSettings::FrameThickness, "Select Frame Width - 0 - 20"},
    {&TLumivex1::SSInnerScroll, &SlideShowSettings::FrameInnerThickness, "Select Inner Frame Width - 0 - 20"},
    {&TLumivex1::SSOuterScroll, &SlideShowSettings::FrameOuterThickness, "Select Outer Frame Width - 0 - 20"},
};

// Both the clamp on a stored width and the end of each bar's range; the hints above spell the same
// 20 out as text.
const int32_t MaxFrameWidth = 20;

}  // namespace

// The handlers keep this object's address, so it must live as long as the form's controls can
// still call them. Only the bars get their value here; the swatches' colours are not set.
void TSlideShowFeature::ConnectSlideFrame() {
    for (const TSwatch& S : Swatches) {
        TEdit* Edit = Form.*S.Edit;
        Edit->SetReadOnly(true);
        Edit->SetHint(S.Hint);
        Edit->SetShowHint(true);
        Edit->OnClick = [this](TObject* Sender) { SSTextClick(Sender); };
    }
    for (const TWidthBar& W : WidthBars) {
        TScrollBar* Bar = Form.*W.Bar;
        // A stored width outside the range is shown at the nearer end: 35 puts the bar at 20. The
        // setting itself keeps 35 until the bar moves, because OnChange is connected only after
        // this call.
        Bar->SetParams(std::clamp(SlideShow->Settings.*W.Width, 0, MaxFrameWidth), 0, MaxFrameWidth);
        Bar->SetLargeChange(2);
        Bar->SetHint(W.Hint);
        Bar->SetShowHint(true);
        Bar->OnChange = [this](TObject* Sender) { SSScrollChange(Sender); };
    }
}

void TSlideShowFeature::SSTextClick(TObject* Sender) {
    for (const TSwatch& S : Swatches) {
        TEdit* Edit = Form.*S.Edit;
        // The control's address picks the table row; a sender that is none of the swatches leaves
        // the loop with nothing changed.
        if (Edit != Sender) continue;
        Form.ColorDialog1->SetColor(static_cast<TColor>(SlideShow->Settings.*S.Color));
        // Cancelling returns before both writes, so the setting and the swatch keep showing the
        // same colour.
        if (!Form.ColorDialog1->Execute()) return;
        SlideShow->Settings.*S.Color = static_cast<uint32_t>(Form.ColorDialog1->Color());
        Edit->SetColor(Form.ColorDialog1->Color());
        return;
    }
}

void TSlideShowFeature::SSScrollChange(TObject* Sender) {
    // The position needs no clamp, since ConnectSlideFrame gave the bar its limits.
    for (const TWidthBar& W : WidthBars)
        if (Form.*W.Bar == Sender) SlideShow->Settings.*W.Width = (Form.*W.Bar)->Position();
}
