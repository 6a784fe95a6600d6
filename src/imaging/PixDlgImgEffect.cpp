/*
 * Turns each filter of the engine into a dialog by giving RunValuesDialog the fields to show and a
 * callback that runs the filter on a bitmap with the values entered. Filters that take one size go
 * through RunSizeFilter, and those chosen by a filter code go through RunSpatialFilter; noise,
 * sharpen and emboss have fields of their own and call RunValuesDialog directly. The callbacks
 * capture no reference to the object and read V by field position, so a field list and its
 * callback must change together.
 */
#include "imaging/PixDlgImgEffect.h"

#include "imaging/PixErr.h"
#include "platform/pix/PixProcess.h"

namespace PixDlgImgEffectImpl {

// The values run on from 13, after the 11 and 12 of the rotate and shear dialogs. A name inserted
// in the middle renumbers those behind it: idMosaic is 20 and idLineSegment 25.
enum : uint32_t {
    idAverage = 13, idMedian, idAddNoise, idSharpen, idShiftDifference, idEmboss, idOilify, idMosaic, idGradient,
    idLaplacian, idSobel, idPrewitt, idLineSegment
};

// Clockwise from north, counted from 0. The emboss dialog uses these values as they are, while the
// gradient dialog shifts them to its own codes.
const TPixDlgChoices FilterCompass = {{"North", 0}, {"North-east", 1}, {"East", 2}, {"South-east", 3},
                                {"South", 4}, {"South-west", 5}, {"West", 6}, {"North-west", 7}};

// FilterCompass choices whose values start at First.
TPixDlgChoices FilterCompassFrom(int32_t First) {
    // Works on a copy, so the shared table stays zero-based for the emboss dialog. With First =
    // 100, East would go from 2 to 102; this needs the eight codes of a filter family to be
    // consecutive and in compass order.
    TPixDlgChoices C = FilterCompass;
    for (auto& [Caption, Value] : C) Value += First;
    return C;
}

}  // namespace PixDlgImgEffectImpl

using namespace PixDlgImgEffectImpl;

void TPixDlgImgEffect::ThrowError(const std::string& Message) const { throw EPixDlgImgEffectError(Message); }

int32_t TPixDlgImgEffect::RunSizeFilter(const std::string& Operation, uint32_t DialogID, const std::string& Caption,
                                        int32_t Max, int32_t (*Filter)(TBitmapHandleRecord*, int32_t)) {
    // The smallest size depends on which engine function was passed: a mosaic may have tiles of 1,
    // the other filters start at 2. A new filter gets 2 unless it is named here.
    const int32_t Min = Filter == Pix_MosaicBitmap ? 1 : 2;
    // The function pointer is captured by value, so the callback does not refer back to this
    // call's parameters.
    return RunValuesDialog(Operation, DialogID, Caption, {NumberField("Size", FilterSize, Min, Max)},
                           [Filter](TBitmapHandleRecord* B, const TPixDlgValues& V) { return Filter(B, V[0]); });
}

int32_t TPixDlgImgEffect::RunSpatialFilter(const std::string& Operation, uint32_t DialogID,
                                           const std::string& Caption, const TPixDlgChoices& Filters) {
    // The values of the choices are the engine's own filter codes, so V[0] goes to the engine
    // without any mapping. A caller only has to supply captions paired with codes.
    return RunValuesDialog(Operation, DialogID, Caption, {ChoiceField("Filter", SpatialFilter, Filters)},
                           [](TBitmapHandleRecord* B, const TPixDlgValues& V) {
                               return Pix_SpatialFilterBitmap(B, V[0]);
                           });
}

int32_t TPixDlgImgEffect::ShowAverageDlg(HWND) {
    return RunSizeFilter("ShowAverageDlg", idAverage, "Average", PIX_MAX_FILTER_DIM, Pix_AverageFilterBitmap);
}

int32_t TPixDlgImgEffect::ShowMedianDlg(HWND) {
    return RunSizeFilter("ShowMedianDlg", idMedian, "Median", PIX_MAX_FILTER_DIM, Pix_MedianFilterBitmap);
}

int32_t TPixDlgImgEffect::ShowOilifyDlg(HWND) {
    return RunSizeFilter("ShowOilifyDlg", idOilify, "Oilify", PIX_MAX_FILTER_DIM, Pix_OilifyBitmap);
}

// Has its own upper limit, PIX_MAX_MOSAIC_DIM, where the other size filters use
// PIX_MAX_FILTER_DIM.
int32_t TPixDlgImgEffect::ShowMosaicDlg(HWND) {
    return RunSizeFilter("ShowMosaicDlg", idMosaic, "Mosaic", PIX_MAX_MOSAIC_DIM, Pix_MosaicBitmap);
}

int32_t TPixDlgImgEffect::ShowAddNoiseDlg(HWND) {
    return RunValuesDialog("ShowAddNoiseDlg", idAddNoise, "Add Noise",
                           {NumberField("Range", NoiseRange, 0, 1000), ChoiceField("Channel", NoiseChannel, PixDlgChannels())},
                           [](TBitmapHandleRecord* B, const TPixDlgValues& V) {
                               return Pix_AddBitmapNoise(B, V[0], V[1]);
                           });
}

// The range is symmetric about 0, so negative values can be entered as well.
int32_t TPixDlgImgEffect::ShowSharpenDlg(HWND) {
    return RunValuesDialog("ShowSharpenDlg", idSharpen, "Sharpen",
                           {NumberField("Sharpness", Sharpness, -PIX_MAX_CHANGE, PIX_MAX_CHANGE)},
                           [](TBitmapHandleRecord* B, const TPixDlgValues& V) { return Pix_SharpenBitmap(B, V[0]); });
}

int32_t TPixDlgImgEffect::ShowEmbossDlg(HWND) {
    return RunValuesDialog("ShowEmbossDlg", idEmboss, "Emboss",
                           {NumberField("Depth", EmbossDepth, 0, PIX_MAX_EMBOSS_DEPTH),
                            ChoiceField("Direction", EmbossDirection, FilterCompass)},
                           [](TBitmapHandleRecord* B, const TPixDlgValues& V) {
                               // The engine takes the direction before the depth, while the dialog
                               // lists the depth first, hence V[1] ahead of V[0].
                               return Pix_EmbossBitmap(B, V[1], V[0]);
                           });
}

int32_t TPixDlgImgEffect::ShowGradientFilterDlg(HWND) {
    // Each direction is sent as FLT_GRADIENT_N plus its compass position, so South, position 4,
    // becomes FLT_GRADIENT_N + 4.
    return RunSpatialFilter("ShowGradientFilterDlg", idGradient, "Gradient Filter", FilterCompassFrom(FLT_GRADIENT_N));
}

int32_t TPixDlgImgEffect::ShowLaplacianFilterDlg(HWND) {
    return RunSpatialFilter("ShowLaplacianFilterDlg", idLaplacian, "Laplacian Filter",
                            {{"4 neighbours", FLT_LAPLACE_1}, {"8 neighbours", FLT_LAPLACE_2},
                             {"Diagonal weighted", FLT_LAPLACE_3}});
}

int32_t TPixDlgImgEffect::ShowSobelFilterDlg(HWND) {
    return RunSpatialFilter("ShowSobelFilterDlg", idSobel, "Sobel Filter",
                            {{"Horizontal", FLT_SOBEL_H}, {"Vertical", FLT_SOBEL_V}});
}

int32_t TPixDlgImgEffect::ShowPrewittFilterDlg(HWND) {
    return RunSpatialFilter("ShowPrewittFilterDlg", idPrewitt, "Prewitt Filter",
                            {{"Horizontal", FLT_PREWITT_H}, {"Vertical", FLT_PREWITT_V}});
}

int32_t TPixDlgImgEffect::ShowShiftDifferenceFilterDlg(HWND) {
    return RunSpatialFilter("ShowShiftDifferenceFilterDlg", idShiftDifference, "Shift Difference Filter",
                            {{"Diagonal", FLT_SHIFTDIFF_DIAG}, {"Horizontal", FLT_SHIFTDIFF_HORZ},
                             {"Vertical", FLT_SHIFTDIFF_VERT}});
}

int32_t TPixDlgImgEffect::ShowLineSegmentFilterDlg(HWND) {
    return RunSpatialFilter("ShowLineSegmentFilterDlg", idLineSegment, "Line Segment Filter",
                            {{"Horizontal", FLT_LINESEG_HORZ}, {"Vertical", FLT_LINESEG_VERT},
                             {"Left to right", FLT_LINESEG_LTOR}, {"Right to left", FLT_LINESEG_RTOL}});
}
