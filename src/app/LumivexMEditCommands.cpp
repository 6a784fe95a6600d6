// The table of the Image menu's edit, effect and filter commands.
#include "app/LumivexMEdit.h"

#include "imaging/PixDlgColor.h"
#include "imaging/PixDlgImage.h"
#include "imaging/PixDlgImgEffect.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixColor.h"
#include "platform/pix/PixProcess.h"

namespace {

using TForm1 = TLumivex1;

// The dialogs' option flags: 12 for most, 28 for rotate, shear and colour resolution.
inline constexpr uint32_t ValueFlags = 12;
// 28 is 12 plus the bit of value 16. Neither constant holds bit 0, which RunEditCommand ORs in
// when no area is selected, so the dialogs then get 13 or 29.
inline constexpr uint32_t ShapeFlags = 28;

// The colour resolution dialog's second option word: every choice offered.
inline constexpr int32_t AllColorResChoices = 0x3FFFFFFF;

// These three accessors return the form's own dialog components, the same objects EditDialog hands
// to RunEditCommand. That is how a row's two halves meet: Show leaves the user's values in the
// component's fields and Apply reads them from there. The pointers are dereferenced unchecked, so
// the components must exist before a command runs.
TPixDlgColor& Color(TForm1& F) { return *F.PixDlgColor1; }
TPixDlgImage& Turn(TForm1& F) { return *F.PixDlgImage1; }
TPixDlgImgEffect& Effect(TForm1& F) { return *F.PixDlgImgEffect1; }

// Resize alone decides the ROTATE_RESIZE bit: the bit is cleared from RotateFlags first, so a
// stale one there cannot override a Resize of false. The other bits pass through unchanged.
uint32_t RotateFlagsOf(const TPixDlgImage& D) {
    return (static_cast<uint32_t>(D.RotateFlags) & ~ROTATE_RESIZE) | (D.Resize ? ROTATE_RESIZE : 0);
}

// The colour resolution the dialog returned, on the selected area alone: the rest of the picture
// keeps its colours (the area takes the picture's format again when it is put back).
void ReduceColors(TForm1& F, TPixImage& Work) {
    TPixDlgColor& D = Color(F);
    const int32_t Count = D.UserPaletteCount();
    // The dialog's palette counts only if its flag is set, the depth is at most 8 bits and it has
    // entries. With the flag set, 16 entries at 8 bits give a count of 16; the same entries at 24
    // bits are ignored and the count passed is 0.
    const bool UserPalette = (D.ColorResPaletteFlags & CRF_USERPALETTE) && D.ColorResBits <= 8 && Count > 0;
    // The entries are stored in Work before ColorRes is called, since that call receives only
    // their number.
    if (UserPalette)
        for (int32_t I = 0; I < Count; ++I) Work.SetUserPalette(I, D.UserPalette(I));
    Work.ColorRes(D.ColorResBits, D.ColorResPaletteFlags, D.ColorResDitherFlags, UserPalette ? Count : 0);
}

// Presets Change (brightness, contrast, saturation) and shows the dialog Show.
template <int32_t (TPixDlgColor::*Show)(HWND)>
int32_t ShowChange(TForm1& F, bool) {
    // Three commands share this one field, so without the reset a dialog would open with the value
    // last used, perhaps by another of them: a brightness of 40 would come up as the starting
    // contrast.
    Color(F).Change = 0;
    return (Color(F).*Show)(F.Handle());
}

// Presets the neighbourhood size of the size filters and shows the dialog Show.
template <int32_t (TPixDlgImgEffect::*Show)(HWND)>
int32_t ShowSize(TForm1& F, bool) {
    // The mosaic, average, median and oilify rows share FilterSize, so each opens at 3 whatever
    // size the previous one ended with.
    Effect(F).FilterSize = 3;
    return (Effect(F).*Show)(F.Handle());
}

// Presets the spatial filter Code and shows the dialog Show.
template <int32_t Code, int32_t (TPixDlgImgEffect::*Show)(HWND)>
int32_t ShowFilter(TForm1& F, bool) {
    // Code is only the starting choice. Apply reads SpatialFilter back after the dialog closes, so
    // a different filter picked there is the one used.
    Effect(F).SpatialFilter = Code;
    return (Effect(F).*Show)(F.Handle());
}

// One function serves all six spatial filter rows, because the chosen code already tells them
// apart.
void ApplySpatialFilter(TForm1& F, TPixImage& W) { W.SpatialFilter(Effect(F).SpatialFilter); }

// ConnectEditCommands stores references to these rows in the click handlers, so the table must
// outlive the form's menus; at namespace scope it does. Name must match a menu component, and the
// toolbar buttons find their row by the same text. Where a row has a dialog, Apply runs only for a
// selected area; otherwise the dialog changes the picture itself.
const TForm1::TEditCommand Commands[] = {
    {"ReverseImage1", TEditDialog::None, 0, nullptr, [](TForm1&, TPixImage& W) { W.Reverse(); },
     EditErrorYourApplication},
    {"FlipImage1", TEditDialog::None, 0, nullptr, [](TForm1&, TPixImage& W) { W.Flip(); }, EditErrorYourApplication},
    {"InvertColor1", TEditDialog::None, 0, nullptr, [](TForm1&, TPixImage& W) { W.Invert(); },
     EditErrorYourApplication},
    {"StretchIntensity1", TEditDialog::None, 0, nullptr, [](TForm1&, TPixImage& W) { W.StretchIntensity(); }},

    {"Brightness1", TEditDialog::Color, ValueFlags, ShowChange<&TPixDlgColor::ShowBrightnessDlg>,
     [](TForm1& F, TPixImage& W) { W.Intensity(Color(F).Change); }},
    {"Contrast1", TEditDialog::Color, ValueFlags, ShowChange<&TPixDlgColor::ShowContrastDlg>,
     [](TForm1& F, TPixImage& W) { W.Contrast(Color(F).Change); }},
    {"Hue1", TEditDialog::Color, ValueFlags,
     [](TForm1& F, bool) {
         Color(F).HueAngle = 0;
         return Color(F).ShowHueDlg(F.Handle());
     },
     [](TForm1& F, TPixImage& W) { W.Hue(Color(F).HueAngle); }, EditErrorImaging},
    {"Saturation1", TEditDialog::Color, ValueFlags, ShowChange<&TPixDlgColor::ShowSaturationDlg>,
     [](TForm1& F, TPixImage& W) { W.Saturation(Color(F).Change); }},
    {"Posterize1", TEditDialog::Color, ValueFlags,
     [](TForm1& F, bool) {
         Color(F).Levels = 2;
         return Color(F).ShowPosterizeDlg(F.Handle());
     },
     [](TForm1& F, TPixImage& W) { W.Posterize(Color(F).Levels); }},
    // The dialog applies its first gamma value to the whole picture; the area takes the same.
    {"GammaCorrect1", TEditDialog::Color, ValueFlags,
     [](TForm1& F, bool Area) {
         const int32_t Start = Area ? 100 : 150;
         // All three values are set together, so none keeps a setting from an earlier use of the
         // dialog.
         Color(F).GammaValue1 = Color(F).GammaValue2 = Color(F).GammaValue3 = Start;
         return Color(F).ShowGammaAdjustmentDlg(F.Handle());
     },
     [](TForm1& F, TPixImage& W) { W.GammaCorrect(Color(F).GammaValue1); }},
    {"IntensityDetect1", TEditDialog::Color, ValueFlags,
     [](TForm1& F, bool) {
         TPixDlgColor& D = Color(F);
         D.IntensityLow = 128;
         D.IntensityHigh = 255;
         D.IntensityInColor = RGB(0, 0, 0);
         D.IntensityOutColor = RGB(255, 255, 255);
         D.IntensityChannel = CHANNEL_MASTER;
         return D.ShowIntensityDetectDlg(F.Handle());
     },
     [](TForm1& F, TPixImage& W) {
         const TPixDlgColor& D = Color(F);
         W.IntensityDetect(D.IntensityLow, D.IntensityHigh, D.IntensityInColor, D.IntensityOutColor,
                           D.IntensityChannel);
     },
     EditErrorImaging},
    {"Resolution1", TEditDialog::Color, ShapeFlags,
     [](TForm1& F, bool Area) {
         Color(F).ColorResFlags = AllColorResChoices;
         // For the whole picture the dialog starts at the picture's present depth, so a 24-bit
         // picture starts at 24. With an area this row leaves ColorResBits as it stands.
         if (!Area) Color(F).ColorResBits = F.Image1->Bitmap()->BitsPerPixel;
         return Color(F).ShowColorResDlg(F.Handle());
     },
     ReduceColors},

    {"Rotate1", TEditDialog::Image, ShapeFlags,
     [](TForm1& F, bool) {
         Turn(F).Angle = 0;
         Turn(F).Resize = true;
         return Turn(F).ShowRotateDlg(F.Handle());
     },
     [](TForm1& F, TPixImage& W) { W.Rotate(Turn(F).Angle, RotateFlagsOf(Turn(F)), Turn(F).FillColor); }},
    {"ShearImage1", TEditDialog::Image, ShapeFlags,
     [](TForm1& F, bool) {
         // Angle is shared with the rotate row, so it is zeroed here too; otherwise a rotation of
         // 90 would become the starting shear.
         Turn(F).Angle = 0;
         Turn(F).Horizontal = true;
         return Turn(F).ShowShearDlg(F.Handle());
     },
     [](TForm1& F, TPixImage& W) { W.Shear(Turn(F).Angle, Turn(F).Horizontal, Turn(F).FillColor); }},

    {"Mosiac1", TEditDialog::ImgEffect, ValueFlags, ShowSize<&TPixDlgImgEffect::ShowMosaicDlg>,
     [](TForm1& F, TPixImage& W) { W.Mosaic(Effect(F).FilterSize); }, EditErrorApplication, "Mosaic"},
    {"Average1", TEditDialog::ImgEffect, ValueFlags, ShowSize<&TPixDlgImgEffect::ShowAverageDlg>,
     [](TForm1& F, TPixImage& W) { W.Average(Effect(F).FilterSize); }},
    {"Median1", TEditDialog::ImgEffect, ValueFlags, ShowSize<&TPixDlgImgEffect::ShowMedianDlg>,
     [](TForm1& F, TPixImage& W) { W.Median(Effect(F).FilterSize); }},
    {"Oilify1", TEditDialog::ImgEffect, ValueFlags, ShowSize<&TPixDlgImgEffect::ShowOilifyDlg>,
     [](TForm1& F, TPixImage& W) { W.Oilify(Effect(F).FilterSize); }},
    {"Sharpen1", TEditDialog::ImgEffect, ValueFlags,
     [](TForm1& F, bool) {
         Effect(F).Sharpness = 0;
         return Effect(F).ShowSharpenDlg(F.Handle());
     },
     [](TForm1& F, TPixImage& W) { W.Sharpen(Effect(F).Sharpness); }},
    {"AddNoise1", TEditDialog::ImgEffect, ValueFlags,
     [](TForm1& F, bool) {
         Effect(F).NoiseRange = 100;
         Effect(F).NoiseChannel = CHANNEL_MASTER;
         return Effect(F).ShowAddNoiseDlg(F.Handle());
     },
     [](TForm1& F, TPixImage& W) { W.AddNoise(Effect(F).NoiseRange, Effect(F).NoiseChannel); }},
    {"Emboss1", TEditDialog::ImgEffect, ValueFlags,
     [](TForm1& F, bool) {
         // Both fields are zeroed before the dialog opens. Apply passes the direction first and
         // the depth second.
         Effect(F).EmbossDepth = 0;
         Effect(F).EmbossDirection = 0;
         return Effect(F).ShowEmbossDlg(F.Handle());
     },
     [](TForm1& F, TPixImage& W) { W.Emboss(Effect(F).EmbossDirection, Effect(F).EmbossDepth); }},
    {"Gradient1", TEditDialog::ImgEffect, ValueFlags,
     ShowFilter<FLT_GRADIENT_N, &TPixDlgImgEffect::ShowGradientFilterDlg>, ApplySpatialFilter},
    {"Laplacian1", TEditDialog::ImgEffect, ValueFlags,
     ShowFilter<FLT_LAPLACE_1, &TPixDlgImgEffect::ShowLaplacianFilterDlg>, ApplySpatialFilter},
    {"Sobel1", TEditDialog::ImgEffect, ValueFlags, ShowFilter<FLT_SOBEL_H, &TPixDlgImgEffect::ShowSobelFilterDlg>,
     ApplySpatialFilter},
    {"Prewitt1", TEditDialog::ImgEffect, ValueFlags,
     ShowFilter<FLT_PREWITT_H, &TPixDlgImgEffect::ShowPrewittFilterDlg>, ApplySpatialFilter},
    {"ShiftandDifference1", TEditDialog::ImgEffect, ValueFlags,
     ShowFilter<FLT_SHIFTDIFF_DIAG, &TPixDlgImgEffect::ShowShiftDifferenceFilterDlg>, ApplySpatialFilter},
    {"LineSegment1", TEditDialog::ImgEffect, ValueFlags,
     ShowFilter<FLT_LINESEG_HORZ, &TPixDlgImgEffect::ShowLineSegmentFilterDlg>, ApplySpatialFilter},
};

}  // namespace

// The span only points at the static table, so it stays valid while the program runs and callers
// may keep references to its rows.
std::span<const TLumivex1::TEditCommand> EditCommands() { return Commands; }

TPixDlgBase* EditDialog(TLumivex1& Form, TEditDialog Dialog) {
    switch (Dialog) {
        case TEditDialog::Color: return Form.PixDlgColor1;
        case TEditDialog::Image: return Form.PixDlgImage1;
        case TEditDialog::ImgEffect: return Form.PixDlgImgEffect1;
        // None leaves the switch for the null return, which RunEditCommand takes as the sign to
        // skip the dialog and call Apply directly. A new dialog kind needs its own case, or its
        // commands would run without asking for values.
        case TEditDialog::None: break;
    }
    return nullptr;
}
