// Drawing on a device context: 3-D shapes, rotated 3-D text, the 3-D frame band and gradient
// fills. Curved outlines are drawn anti-aliased; every argument is checked (-13 for a bad one).
// Colours are 0x00BBGGRR.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string_view>

// Shape codes: the class's base plus the variant's position in its class.
//   1000 square, 1001 rounded square; 2000 rectangle, 2001 rounded rectangle;
//   3000 … 3003 parallelogram leaning left, right, top, bottom;
//   4000 … 4003 trapezoid narrow at the left, right, top, bottom;
//   5000 … 5003 equilateral, 5004 … 5007 isosceles triangle pointing left, right, top, bottom;
//   5008 … 5011 right triangle with its right angle at the left-top, left-bottom, right-top,
//   right-bottom; 6000 octagon, 6001 diamond, 6002 pentagon, 6003 hexagon, 6004 line (a bar
//   across the middle), 6005 region (a blob: the box with corners rounded by a third of its sides);
//   7000 circle and 8000 ellipse, each with 7001/8001 … 7012/8012: the quarter kept at the
//   left-top, left-bottom, right-top, right-bottom, the half at the left, right, top, bottom,
//   three quarters without the right-bottom, right-top, left-bottom, left-top quarter;
//   9000 … 9005 stars of 4, 5, 8, 16, 24, 36 points; 10000 … 10002 small, medium, large cross;
//   11000 … 11003 arrow to the left, right, top, bottom; 11004 left and right, 11005 top and
//   bottom, 11006 left and top, 11007 left and bottom, 11008 right and top, 11009 right and
//   bottom; 11010 left, top and right; 11011 top, right and bottom; 11012 left, bottom and
//   right; 11013 left, top and bottom; 11014 all four.
bool Pix_EfxIsValidShape(int32_t Shape);

// Band and border style codes.
enum : int32_t { SHAPE_BAND_NONE = 0, SHAPE_BAND_INSET = 1, SHAPE_BAND_RAISED = 2 };
enum : int32_t {
    SHAPE_BORDER_TRANSPARENT = 0,
    SHAPE_BORDER_SOLID,
    SHAPE_BORDER_DASH,
    SHAPE_BORDER_DOT,
    SHAPE_BORDER_DASHDOT,
    SHAPE_BORDER_DASHDOTDOT
};
// Background codes: transparent, opaque (back colour), translucent (half the fill), the
// background picture tiled, the background picture tiled and translucent.
enum : int32_t {
    SHAPE_BACK_TRANSPARENT = 0,
    SHAPE_BACK_OPAQUE,
    SHAPE_BACK_TRANSLUCENT,
    SHAPE_BACK_TILED,
    SHAPE_BACK_TRANSLUCENT_TILED
};
// Pattern codes: solid (the fore colour fills the shape), transparent (none), horizontal,
// vertical, downward, upward, cross and diagonal-cross hatches every 8 pixels in the fore colour.
inline constexpr int32_t SHAPE_PATTERN_SOLID = 0;

struct T3dShapeBand {
    Pix_COLORREF Hilite = 0xFFFFFF, Shadow = 0x808080;
    int32_t Style = SHAPE_BAND_NONE;
    int32_t Thickness = 0;
};

// What Pix_EfxDraw3dShape draws, in the order the image control hands it over. Thicknesses and
// shadow offsets are device pixels (the DC's mapping does not scale them).
struct T3dShape {
    int32_t Shape = 2000;
    TRect Rect; // the shape's bounds in the DC's logical coordinates
    Pix_COLORREF BackColor = 0;
    HDC Background = 0;   // the background picture, or 0
    TRect BackgroundRect; // the part of the background picture tiled over the shape
    int32_t BackgroundStyle = SHAPE_BACK_TRANSPARENT;
    Pix_COLORREF PatternColor = 0;
    int32_t PatternStyle = SHAPE_PATTERN_SOLID;
    Pix_COLORREF BorderColor = 0;
    int32_t BorderStyle = SHAPE_BORDER_TRANSPARENT;
    int32_t BorderThickness = 0;
    T3dShapeBand Inner, Outer; // inside and outside the outline
    int32_t ShadowX = 0, ShadowY = 0;
    Pix_COLORREF ShadowColor = 0;
};

// Draws the shape: its shadow, the fill, the outer and inner 3-D bands and the border.
int32_t Pix_EfxDraw3dShape(HDC DC, const T3dShape& Shape);

// Text flags: a style code, an alignment code and the word-wrap bit.
enum : uint32_t {
    TEXT_NORMAL = 0,
    TEXT_INSET_LIGHT = 1,
    TEXT_INSET_HEAVY = 2,
    TEXT_RAISED_LIGHT = 3,
    TEXT_RAISED_HEAVY = 4,
    TEXT_DROP_SHADOW = 5,
    TEXT_BLOCK_SHADOW = 6,
    TEXT_OUTLINE_BLOCK = 7,
    TEXT_INSET_EXTRA_LIGHT = 8,
    TEXT_INSET_EXTRA_HEAVY = 9,
    TEXT_RAISED_EXTRA_LIGHT = 10,
    TEXT_RAISED_EXTRA_HEAVY = 11,
    TEXT_STYLE_MASK = 0x0F,
    TEXT_ALIGN_HCENTER = 16,
    TEXT_ALIGN_RIGHT = 32,
    TEXT_ALIGN_VCENTER = 256,
    TEXT_ALIGN_BOTTOM = 512,
    TEXT_WORDWRAP = 4096
};

struct TRotated3dText {
    TRect Rect;        // the box the text is aligned (and wrapped) in
    int32_t Angle = 0; // tenths of a degree, anticlockwise, about the box's centre
    uint32_t Flags = 0;
    int32_t ShadowX = 0, ShadowY = 0;
    Pix_COLORREF TextColor = 0, ShadowColor = 0, HiliteColor = 0xFFFFFF;
    HFONT Font = 0;     // 0: the font selected into the DC
    HDC Background = 0; // a picture that fills the letters instead of TextColor, or 0
};

int32_t Pix_EfxDrawRotated3dText(HDC DC, std::string_view Text, const TRotated3dText& Params);

// Frame flags: the inner and outer bands raised (otherwise inset).
enum : uint32_t { FRAME_INNER_RAISED = 0x1, FRAME_OUTER_RAISED = 0x10 };

// The frame band along the inside of Rect: the outer 3-D band, the plain frame of Color, the
// inner 3-D band, from the edge inward.
int32_t Pix_EfxDrawFrame(HDC DC, const TRect& Rect, uint32_t Flags, uint32_t Thickness, Pix_COLORREF Color,
                         uint32_t InnerThickness, Pix_COLORREF InnerShadow, Pix_COLORREF InnerHilite,
                         uint32_t OuterThickness, Pix_COLORREF OuterShadow, Pix_COLORREF OuterHilite);

// Fills Rect with a gradient of Style (see Pix_EfxIsValidGradientStyle) in Steps bands (2 … 265).
int32_t Pix_EfxGradientFillRect(HDC DC, const TRect& Rect, uint32_t Style, Pix_COLORREF Start,
                                Pix_COLORREF End, uint32_t Steps);
