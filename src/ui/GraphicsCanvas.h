// TCanvas: drawing through a device context with the canvas's pen, brush and font. The
// canvas selects its tools into the DC before each drawing call, so property changes take
// effect on the next call. Every drawing member fires OnChanging before and OnChange after.
#pragma once

#include "platform/win/WinTypes.h"
#include "rtl/Object.h"
#include "ui/GraphicsColors.h"
#include "ui/GraphicsObjects.h"
#include "ui/Persistent.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class TGraphic;
class TBitmap;

// Raster codes for CopyMode (the GDI ternary raster operations).
using TCopyMode = int32_t;
inline constexpr TCopyMode cmBlackness = 0x00000042;
inline constexpr TCopyMode cmDstInvert = 0x00550009;
inline constexpr TCopyMode cmMergeCopy = 0x00C000CA;
inline constexpr TCopyMode cmMergePaint = 0x00BB0226;
inline constexpr TCopyMode cmNotSrcCopy = 0x00330008;
inline constexpr TCopyMode cmNotSrcErase = 0x001100A6;
inline constexpr TCopyMode cmPatCopy = 0x00F00021;
inline constexpr TCopyMode cmPatInvert = 0x005A0049;
inline constexpr TCopyMode cmPatPaint = 0x00FB0A09;
inline constexpr TCopyMode cmSrcAnd = 0x008800C6;
inline constexpr TCopyMode cmSrcCopy = 0x00CC0020;
inline constexpr TCopyMode cmSrcErase = 0x00440328;
inline constexpr TCopyMode cmSrcInvert = 0x00660046;
inline constexpr TCopyMode cmSrcPaint = 0x00EE0086;
inline constexpr TCopyMode cmWhiteness = 0x00FF0062;

enum TFillStyle : uint8_t { fsSurface, fsBorder };

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;
    const char* ClassName() const override { return "TCanvas"; }

    // The device context, with the canvas's pen, brush and font selected into it; a canvas
    // that makes its own (a bitmap's) makes it here.
    HDC Handle();
    // Uses DC (not owned) from now on; 0 detaches the canvas from its DC.
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return FHandle != 0; }

    TPen* Pen() { return FPen.get(); }
    TBrush* Brush() { return FBrush.get(); }
    TFont* Font() { return FFont.get(); }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }

    TPoint PenPos();
    void SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }
    // The visible part of the canvas in its coordinates.
    TRect ClipRect();
    TColor Pixels(int32_t X, int32_t Y);
    void SetPixels(int32_t X, int32_t Y, TColor Value);

    void MoveTo(int32_t X, int32_t Y);
    // A line from PenPos to (X, Y), not including (X, Y).
    void LineTo(int32_t X, int32_t Y);
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void FillRect(const TRect& Rect);
    void FrameRect(const TRect& Rect);
    void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3);
    void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Ellipse(const TRect& Rect) { Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4);
    void Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4);
    void Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4);
    void Polygon(const std::vector<TPoint>& Points);
    void Polyline(const std::vector<TPoint>& Points);
    void PolyBezier(const std::vector<TPoint>& Points);

    // Draws Text with its top-left at (X, Y) (background from the brush: opaque for a solid
    // brush, none otherwise) and moves PenPos to (X + TextWidth(Text), Y).
    void TextOut(int32_t X, int32_t Y, std::string_view Text);
    // Draws Text at (X, Y) clipped to Rect, filling Rect with the brush unless it is clear.
    void TextRect(const TRect& Rect, int32_t X, int32_t Y, std::string_view Text);
    TSize TextExtent(std::string_view Text);
    int32_t TextWidth(std::string_view Text) { return TextExtent(Text).cx; }
    int32_t TextHeight(std::string_view Text) { return TextExtent(Text).cy; }

    // Draws Graphic at its own size with its top-left at (X, Y).
    void Draw(int32_t X, int32_t Y, TGraphic* Graphic);
    // Draws Graphic stretched into Rect.
    void StretchDraw(const TRect& Rect, TGraphic* Graphic);
    // Copies Source of Canvas into Dest (stretching) with CopyMode.
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    // Copies Source of Bitmap into Dest, drawing the brush where the bitmap has Color.
    void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);
    // Fills with the brush, from (X, Y): fsSurface fills the area of Color, fsBorder the area
    // bounded by Color.
    void FloodFill(int32_t X, int32_t Y, TColor Color, TFillStyle FillStyle);

    // Serialises drawing between threads; locks nest.
    void Lock();
    void Unlock();
    bool TryLock();
    int32_t LockCount() const { return FLockCount; }

    // Deselects the canvas's tools so the next drawing call selects them afresh.
    void Refresh();

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void CreateHandle() {}
    virtual void Changed();
    virtual void Changing();
    // Drops the DC (selecting the stock tools back first); the owner of the DC frees it after.
    void DeselectHandles();

    enum TCanvasStateItem : uint8_t { csHandleValid = 1, csPenValid = 2, csBrushValid = 4, csFontValid = 8 };
    // Makes sure the handle exists and the listed tools are selected.
    void RequiredState(uint8_t Required);

private:
    friend class TBitmap;
    friend class TIcon;

    void SelectPen();
    void SelectBrush();
    void SelectFont();

    HDC FHandle = 0;
    uint8_t FState = 0;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TFont> FFont;
    TCopyMode FCopyMode = cmSrcCopy;
    std::recursive_mutex FLock;
    int32_t FLockCount = 0;
};
