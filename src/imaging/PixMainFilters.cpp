// TPixImage: the filter, colour and combine commands, each one engine call on the page under the
// processing protocol, reported under the command's name; the filters and colour changes (not
// Fill and Combine, which the area's work uses to make and put back its picture) run through
// RunPageWork.
#include "imaging/PixMain.h"

#include "platform/pix/PixProcess.h"

// The engine call has to work on T, the record ProcessFilter hands to the lambda, and not on
// FBitmap by name. The arguments are captured by value, so the lambda holds its own copies and
// leans on no local of this method. Dim reaches the engine as given, neither clamped nor converted
// here.
int32_t TPixImage::Oilify(int32_t Dim) {
    return ProcessFilter("Oilify", [=](TBitmapHandleRecord* T) { return Pix_OilifyBitmap(T, Dim); });
}

int32_t TPixImage::AddNoise(int32_t Range, int32_t Channel) {
    return ProcessFilter("AddNoise", [=](TBitmapHandleRecord* T) { return Pix_AddBitmapNoise(T, Range, Channel); });
}

int32_t TPixImage::Average(int32_t Dim) {
    return ProcessFilter("Average", [=](TBitmapHandleRecord* T) { return Pix_AverageFilterBitmap(T, Dim); });
}

int32_t TPixImage::Contrast(int32_t Change) {
    return ProcessFilter("Contrast", [=](TBitmapHandleRecord* T) { return Pix_ChangeBitmapContrast(T, Change); });
}

int32_t TPixImage::Emboss(int32_t Direction, int32_t Depth) {
    return ProcessFilter("Emboss", [=](TBitmapHandleRecord* T) { return Pix_EmbossBitmap(T, Direction, Depth); });
}

// Goes through ProcessCommand and not ProcessFilter, so that the area's work can call it while it
// prepares its picture. The cast changes only the type of Color: a system colour constant is not
// turned into its RGB value here.
int32_t TPixImage::Fill(TColor Color) {
    return ProcessCommand("Fill", 0, [=](TBitmapHandleRecord* T) { return Pix_FillBitmap(T, static_cast<Pix_COLORREF>(Color)); });
}

int32_t TPixImage::GammaCorrect(int32_t Gamma) {
    return ProcessFilter("GammaCorrect", [=](TBitmapHandleRecord* T) { return Pix_GammaCorrectBitmap(T, Gamma); });
}

int32_t TPixImage::Hue(int32_t Angle) {
    return ProcessFilter("Hue", [=](TBitmapHandleRecord* T) { return Pix_ChangeBitmapHue(T, Angle); });
}

int32_t TPixImage::Intensity(int32_t Change) {
    return ProcessFilter("Intensity", [=](TBitmapHandleRecord* T) { return Pix_ChangeBitmapIntensity(T, Change); });
}

int32_t TPixImage::Invert() {
    return ProcessFilter("Invert", [](TBitmapHandleRecord* T) { return Pix_InvertBitmap(T); });
}

int32_t TPixImage::Median(int32_t Dim) {
    return ProcessFilter("Median", [=](TBitmapHandleRecord* T) { return Pix_MedianFilterBitmap(T, Dim); });
}

int32_t TPixImage::Mosaic(int32_t Dim) {
    return ProcessFilter("Mosaic", [=](TBitmapHandleRecord* T) { return Pix_MosaicBitmap(T, Dim); });
}

int32_t TPixImage::Posterize(int32_t Levels) {
    return ProcessFilter("Posterize", [=](TBitmapHandleRecord* T) { return Pix_PosterizeBitmap(T, Levels); });
}

int32_t TPixImage::Saturation(int32_t Change) {
    return ProcessFilter("Saturation", [=](TBitmapHandleRecord* T) { return Pix_ChangeBitmapSaturation(T, Change); });
}

int32_t TPixImage::Sharpen(int32_t Sharpness) {
    return ProcessFilter("Sharpen", [=](TBitmapHandleRecord* T) { return Pix_SharpenBitmap(T, Sharpness); });
}

int32_t TPixImage::SpatialFilter(int32_t Filter) {
    return ProcessFilter("SpatialFilter", [=](TBitmapHandleRecord* T) { return Pix_SpatialFilterBitmap(T, Filter); });
}

int32_t TPixImage::StretchIntensity() {
    return ProcessFilter("StretchIntensity", [](TBitmapHandleRecord* T) { return Pix_StretchBitmapIntensity(T); });
}

// Reported as "Binary" and not under the method's name, so code that tells commands apart by the
// reported name has to look for that string.
int32_t TPixImage::IntensityDetect(int32_t Low, int32_t High, TColor InColor, TColor OutColor, int32_t Channel) {
    return ProcessFilter("Binary", [=](TBitmapHandleRecord* T) {
        return Pix_IntensityDetectBitmap(T, Low, High, static_cast<Pix_COLORREF>(InColor),
                                         static_cast<Pix_COLORREF>(OutColor), Channel);
    });
}

// One Width and Height serve both pictures, so the call has no second size from which to scale
// Source. The positions are passed on as given, without the change of orientation that
// CombineIntoPage makes for a turned page.
int32_t TPixImage::Combine(int32_t XDst, int32_t YDst, int32_t Width, int32_t Height,
                           const TBitmapHandleRecord* Source, int32_t XSrc, int32_t YSrc, uint32_t Operation) {
    // Without a page the error is reported at once and the engine is not called.
    if (!Bitmap()) return ReportError("Combine", PIX_ERROR_INV_PARAMETER, true);
    // The lambda copies the pointer and not the record behind it, so Source must stay allocated
    // until the command has finished.
    return ProcessCommand("Combine", 0, [=](TBitmapHandleRecord* T) {
        return Pix_CombineBitmap(T, XDst, YDst, Width, Height, Source, XSrc, YSrc, Operation);
    });
}
