// The track bar's colour presets (the component-style interface).
#include "styled/StyTrackBar.h"

#include "ui/Graphics.h"

using namespace StyTrackBar;

namespace {

// Thumb or button colours of one state group, written through the option objects' writers.
struct TNormalSet {
    TColor Color, ColorTo, Mirror, MirrorTo, Border;
};

struct THotDownSet {
    TColor Hot, HotTo, MirrorHot, MirrorHotTo, BorderHot, Down, DownTo, MirrorDown, MirrorDownTo, BorderDown;
};

// The values follow the field order of THotDownSet. SetA and SetB differ only in Hot and
// MirrorHotTo.
constexpr THotDownSet SetA{13432063, 11332863, 5888767, 9556223, 10079963, 7778289, 4296947, 946929, 5021693, 4548219};
constexpr THotDownSet SetB{15465983, 11332863, 5888767, 10807807, 10079963, 7778289, 4296947, 946929, 5021693, 4548219};
// Start, end and mirror colours are equal within each state, so hot and down faces come out flat.
const THotDownSet SetXP{15717318, 15717318, 15717318, 15717318, clHighlight,
                        11899524, 11899524, 11899524, 11899524, clHighlight};

struct TPreset {
    TNormalSet Thumb;
    TColor Slider;
};

// By ordinal; 8 (custom) and 10 (Office XP) have none.
const TPreset Presets[10] = {
    {{15653832, 16178633, 15586496, 16245200, 14727579}, 12752500},
    {{15586496, 15128792, 15586496, 13152947, 9598070}, 9598070},
    {{13627626, 13627626, 13627626, 9224369, 9224369}, 9224369},
    {{16777215, 13226453, 16777215, 13226453, 0}, 9598070},
    {{15653832, 16178633, 15586496, 16245200, 14727579}, 12752500},
    {{14671574, 15000283, 14144974, 15197664, 12631218}, 12631218},
    {{16777215, 12179676, 12179676, 12179676, 12179676}, 9598070},
    {{16777215, 14675440, 14675440, 14675440, 10070188}, 9598070},
    {},
    {{15987697, 16119283, 15657703, 16316406, 13421257}, 13421257},
};

// Replaces the thumb colours on the buttons for style 0 only; the other presets give thumb and
// buttons the same normal colours.
const TNormalSet BlueButtons{16706781, 16374724, 16706781, 14854529, 10248507};

// A template because thumb and buttons are separate types that share these writer names. Normal
// and disabled colours are not touched.
template <class T> void WriteHotDown(T& O, const THotDownSet& S) {
    O.SetColorHot(S.Hot);
    O.SetColorHotTo(S.HotTo);
    O.SetColorMirrorHot(S.MirrorHot);
    O.SetColorMirrorHotTo(S.MirrorHotTo);
    O.SetBorderColorHot(S.BorderHot);
    O.SetColorDown(S.Down);
    O.SetColorDownTo(S.DownTo);
    O.SetColorMirrorDown(S.MirrorDown);
    O.SetColorMirrorDownTo(S.MirrorDownTo);
    O.SetBorderColorDown(S.BorderDown);
}

// Sets both gradient directions as well, so every preset with colours ends up with vertical
// gradients.
template <class T> void WriteNormal(T& O, const TNormalSet& S) {
    O.SetColor(S.Color);
    O.SetColorTo(S.ColorTo);
    O.SetColorMirror(S.Mirror);
    O.SetColorMirrorTo(S.MirrorTo);
    O.SetBorderColor(S.Border);
    O.SetGradient(ggVertical);
    O.SetGradientMirror(ggVertical);
}

// Null means no set from here: styles 0, 1, 2 and 7 get SetA in ApplyStyle instead, so each preset
// with colours receives exactly one hot and down set.
const THotDownSet* SecondHotDownSet(TStylePreset Style) {
    switch (Style) {
    case 3:
    case 4:
    case 5:
    case 9: return &SetB;
    case 6: return &SetXP;
    default: return nullptr;
    }
}

}  // namespace

// The resets at the top and the final Invalidate run for every style, also for those without
// colours, which keep the colours they had.
void TCustomTrackBar::ApplyStyle(TStylePreset Style) {
    FSlider->SetOffset(10);
    // PaintSlider and DrawThumbFace prefer a picture that is not empty to the colours, so one left
    // in place would hide the preset.
    for (TGDIPPicture* P : {FSlider->Picture(), FSlider->PictureCompleted(), FSlider->PictureDisabled(),
                            FSlider->PictureCompletedDisabled(), FTickMark->Picture(), FTickMark->PictureDisabled(),
                            FThumb->Picture(), FThumb->PictureDown(), FThumb->PictureHot(), FThumb->PictureDisabled()})
        P->Assign(nullptr);
    FSlider->SetPictureStretched(false);
    FTickMark->SetPosition(ComCtrls::tmBottomRight);
    FThumb->SetShape(tsPointer);
    FButtons->SetSpacing(2);

    // Presets has 10 rows, so the bound protects the index, and the custom row holds no colours to
    // write.
    if (Style < 10 && Style != StylePresetCustom) {
        if (Style <= 2 || Style == 7) {
            FThumb->SetGradient(ggVertical);
            FThumb->SetGradientMirror(ggVertical);
            FButtons->SetGradient(ggVertical);
            FButtons->SetGradientMirror(ggVertical);
            WriteHotDown(*FThumb, SetA);
            WriteHotDown(*FButtons, SetA);
        }
        const TPreset& P = Presets[Style];
        const THotDownSet* Second = SecondHotDownSet(Style);
        WriteNormal(*FThumb, P.Thumb);
        if (Second) WriteHotDown(*FThumb, *Second);
        WriteNormal(*FButtons, Style == 0 ? BlueButtons : P.Thumb);
        if (Second) WriteHotDown(*FButtons, *Second);
        FSlider->SetBorderColor(P.Slider);
        // Reads back the border colour written just above, so ticks and slider outline match; the
        // order of the two lines matters.
        FTickMark->SetColor(FSlider->BorderColor());
    }
    Invalidate();
}
