// Processing and transforms of the imaging engine, and the one table of their numeric
// arguments (shared with the imaging dialogs and the edit commands).
//
// Every function works on an allocated bitmap in place and answers 1, or -2 without a bitmap,
// -13 for an argument outside the documented range (never dividing by zero or allocating
// without bound). Filters that look at neighbouring pixels turn pictures of fewer than 24 bits
// into 24-bit pictures first; colour changes of palette pictures change their palette.
#pragma once

#include "platform/pix/PixBitmap.h"

// Channel codes (AddNoise, IntensityDetect).
enum : int32_t { CHANNEL_MASTER = 0, CHANNEL_RED = 1, CHANNEL_GREEN = 2, CHANNEL_BLUE = 3 };

// Spatial filter ids: 3 x 3 kernels.
enum : int32_t {
    FLT_GRADIENT_N = 8,  // 8 … 15: compass gradients N, NE, E, SE, S, SW, W, NW
    FLT_GRADIENT_NW = 15,
    FLT_LAPLACE_1 = 16,  // 4-neighbour
    FLT_LAPLACE_2 = 17,  // 8-neighbour
    FLT_LAPLACE_3 = 18,  // diagonal-weighted
    FLT_SOBEL_H = 22,
    FLT_SOBEL_V = 23,
    FLT_PREWITT_H = 24,
    FLT_PREWITT_V = 25,
    FLT_SHIFTDIFF_DIAG = 26,
    FLT_SHIFTDIFF_HORZ = 27,
    FLT_SHIFTDIFF_VERT = 28,
    FLT_LINESEG_HORZ = 29,
    FLT_LINESEG_VERT = 30,
    FLT_LINESEG_LTOR = 31,
    FLT_LINESEG_RTOL = 32,
};

// Emboss directions (the side the light comes from).
enum : int32_t { EMBOSS_N = 0, EMBOSS_NE, EMBOSS_E, EMBOSS_SE, EMBOSS_S, EMBOSS_SW, EMBOSS_W, EMBOSS_NW };

// Rotate flags.
inline constexpr uint32_t ROTATE_RESIZE = 0x0001;    // the bitmap grows to hold the whole turned picture
inline constexpr uint32_t ROTATE_RESAMPLE = 0x0002;  // bilinear interpolation instead of the nearest pixel

// Clipboard flags of the image control's Copy and Paste: Paste with CLIPBOARD_TEST only asks
// whether the clipboard holds a picture. Copy offers the picture in every format whatever its
// flags (the main window passes CLIPBOARD_COPY).
inline constexpr uint32_t CLIPBOARD_TEST = 9;
inline constexpr uint32_t CLIPBOARD_COPY = 11;

// Argument ranges.
inline constexpr int32_t PIX_MAX_FILTER_DIM = 64;     // Average, Median, Oilify: 2 … 64
inline constexpr int32_t PIX_MAX_MOSAIC_DIM = 4096;   // Mosaic: 1 … 4096
inline constexpr int32_t PIX_MAX_CHANGE = 1000;       // Intensity, Contrast, Saturation, Sharpen: -1000 … 1000 (tenths of a percent)
inline constexpr int32_t PIX_MAX_GAMMA = 10000;       // GammaCorrect: 1 … 10000 (hundredths; 100 leaves the picture)
inline constexpr int32_t PIX_MAX_EMBOSS_DEPTH = 1000; // Emboss depth 0 … 1000 (hundredths of the difference)
inline constexpr int32_t PIX_MAX_SHEAR_ANGLE = 4500;  // Shear: -4500 … 4500 (hundredths of a degree)

// Neighbourhood filters.
int32_t Pix_AverageFilterBitmap(TBitmapHandleRecord* Bitmap, int32_t Dim);
int32_t Pix_MedianFilterBitmap(TBitmapHandleRecord* Bitmap, int32_t Dim);
int32_t Pix_OilifyBitmap(TBitmapHandleRecord* Bitmap, int32_t Dim);
int32_t Pix_MosaicBitmap(TBitmapHandleRecord* Bitmap, int32_t Dim);
int32_t Pix_SharpenBitmap(TBitmapHandleRecord* Bitmap, int32_t Sharpness);  // < 0 softens
int32_t Pix_EmbossBitmap(TBitmapHandleRecord* Bitmap, int32_t Direction, int32_t Depth);
int32_t Pix_SpatialFilterBitmap(TBitmapHandleRecord* Bitmap, int32_t Filter);

// Colour changes.
int32_t Pix_InvertBitmap(TBitmapHandleRecord* Bitmap);
int32_t Pix_PosterizeBitmap(TBitmapHandleRecord* Bitmap, int32_t Levels);  // 2 … 256 levels per channel
int32_t Pix_ChangeBitmapIntensity(TBitmapHandleRecord* Bitmap, int32_t Change);
int32_t Pix_ChangeBitmapContrast(TBitmapHandleRecord* Bitmap, int32_t Change);
int32_t Pix_GammaCorrectBitmap(TBitmapHandleRecord* Bitmap, int32_t Gamma);
int32_t Pix_ChangeBitmapHue(TBitmapHandleRecord* Bitmap, int32_t Angle);  // degrees, -360 … 360
int32_t Pix_ChangeBitmapSaturation(TBitmapHandleRecord* Bitmap, int32_t Change);
int32_t Pix_StretchBitmapIntensity(TBitmapHandleRecord* Bitmap);
// Pixels whose channel value (the brightness for CHANNEL_MASTER) lies in Low … High become
// InColor, the others OutColor (0x00BBGGRR).
int32_t Pix_IntensityDetectBitmap(TBitmapHandleRecord* Bitmap, int32_t Low, int32_t High, Pix_COLORREF InColor,
                                  Pix_COLORREF OutColor, int32_t Channel);
// Adds uniform noise of up to ± Range tenths of a percent of full scale (0 … 1000) to Channel.
int32_t Pix_AddBitmapNoise(TBitmapHandleRecord* Bitmap, int32_t Range, int32_t Channel);
// Fills the whole bitmap with Color (0x00BBGGRR; on palette pictures every entry takes it).
int32_t Pix_FillBitmap(TBitmapHandleRecord* Bitmap, Pix_COLORREF Color);

// Transforms.
int32_t Pix_FlipBitmap(TBitmapHandleRecord* Bitmap);     // top to bottom
int32_t Pix_ReverseBitmap(TBitmapHandleRecord* Bitmap);  // left to right
// Turns the picture clockwise by Angle hundredths of a degree; uncovered pixels get Fill.
int32_t Pix_RotateBitmap(TBitmapHandleRecord* Bitmap, int32_t Angle, uint32_t Flags, Pix_COLORREF Fill);
// Slants the picture by Angle hundredths of a degree, horizontally when Horizontal is non-zero;
// the bitmap grows to hold it and uncovered pixels get Fill.
int32_t Pix_ShearBitmap(TBitmapHandleRecord* Bitmap, int32_t Angle, int32_t Horizontal, Pix_COLORREF Fill);
// Turns only the view perspective by a multiple of 90 degrees (clockwise when positive).
int32_t Pix_RotateBitmapViewPerspective(TBitmapHandleRecord* Bitmap, int32_t Angle);
