// TPixImage: drawing lines, ellipses, rectangles, 3-D shapes and rotated 3-D text on the screen
// or into the page, text extents, the frame band, and the paint-appearance setters that only
// store and repaint.
#include "imaging/PixMain.h"

#include "platform/pix/PixDraw.h"
#include "platform/pix/PixPixDC.h"
#include "platform/pix/PixResize.h"
#include "platform/win/Gdi.h"
#include "platform/win/WindowSurface.h"
#include "rtl/Math.h"
#include "ui/GraphicsCanvas.h"

#include <cmath>
#include <numbers>

// BeginDraw on construction, EndDraw on destruction, so a drawing command that fails or raises
// never leaves the page's DC out (and the control "processing").
class TPixImage::TDrawSurface {
public:
    TDrawSurface(TPixImage& Image, bool TextMode) : FImage(Image), FPage(Image.FDrawPersistence) {
        // FWindowDC is filled only when drawing on the screen; a page DC belongs to the image and
        // goes back through ReleaseBitmapDC.
        const HDC DC = FPage ? Image.GetBitmapDC() : (FWindowDC = GetDC(Image.Handle()));
        // Without a DC the canvas stays null, which RunDrawing turns into an error and MeasureText
        // into a false result.
        if (!DC) return;
        try {
            Setup(DC, TextMode);
        } catch (...) {
            // A constructor that throws gets no destructor call, so the DC has to be given back
            // here.
            Release();
            throw;
        }
    }
    ~TDrawSurface() { Release(); }
    TDrawSurface(const TDrawSurface&) = delete;
    TDrawSurface& operator=(const TDrawSurface&) = delete;
    TCanvas* Canvas() const { return FCanvas.get(); }

private:
    void Setup(HDC DC, bool TextMode) {
        TPixImage& Image = FImage;
        FCanvas = std::make_unique<TCanvas>();
        FCanvas->SetHandle(DC);
        FCanvas->Pen()->SetMode(Image.FDrawMode);
        // Text mode skips the pen and brush settings: text and 3-D shapes hand their colours and
        // styles to the engine in a structure instead.
        if (TextMode) {
            FCanvas->Font()->Assign(Image.FTextFont);
            ::SetTextAlign(DC, 0);
            SetTextColor(DC, ColorToRGB(Image.FTextFont->Color()));
        } else {
            FCanvas->Pen()->SetColor(Image.FDrawPenColor);
            FCanvas->Pen()->SetWidth(Image.FDrawPenWidth);
            FCanvas->Pen()->SetStyle(Image.FDrawPenStyle);
            FCanvas->Brush()->SetColor(Image.FDrawFillColor);
            FCanvas->Brush()->SetStyle(Image.FDrawFillStyle);
        }
        // With a transparent background mode, the gaps in text, dashed lines and hatched fills
        // keep what is already underneath.
        SetBkMode(DC, TRANSPARENT);
        if (FPage) {
            // Client coordinates land on the page pixels shown under them.
            SetMapMode(DC, MM_ANISOTROPIC);
            // The mapping mode is set first because GDI ignores extents under its fixed modes. The
            // window is the displayed area and the viewport the page area it shows. With FDst.Left
            // 0, FDst.Width 400, a frame of 2, FSrc.Left 50 and FSrc.Width 200, client x 102
            // becomes (102 - 2) * 200 / 400 + 50 = page x 100.
            SetWindowOrgEx(DC, Image.FDst.Left + Image.FFrameWidth, Image.FDst.Top + Image.FFrameWidth,
                           nullptr);
            SetWindowExtEx(DC, Image.FDst.Width, Image.FDst.Height, nullptr);
            SetViewportOrgEx(DC, Image.FSrc.Left, Image.FSrc.Top, nullptr);
            SetViewportExtEx(DC, Image.FSrc.Width, Image.FSrc.Height, nullptr);
        } else {
            // On the screen no mapping is needed; clipping keeps the drawing inside the display
            // area.
            const TRect Clip = Image.DisplayClientRect();
            IntersectClipRect(DC, Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
        }
    }
    void Release() {
        // The canvas lets go of the DC before it is destroyed, and both happen before the DC
        // itself is released.
        if (FCanvas) FCanvas->SetHandle(0);
        FCanvas.reset();
        if (FPage) {
            // The release's own result is kept as LastError; the command reports its code next.
            try {
                // Release also runs from the destructor, where an escaping exception would end the
                // program, so the image's own error type stops here.
                FImage.ReleaseBitmapDC();
            } catch (const EPixImageError&) {
            }
            FImage.Invalidate();
        } else if (FWindowDC) {
            ReleaseDC(FImage.Handle(), FWindowDC);
        }
        FWindowDC = 0;
    }

    TPixImage& FImage;
    bool FPage;
    HDC FWindowDC = 0;
    std::unique_ptr<TCanvas> FCanvas;
};

namespace PixMainDrawImpl {

// Engine codes of the enumerations, in the enumerations' order.
constexpr uint32_t TextStyleCodes[] = {0, 1, 8, 2, 9, 3, 4, 5, 6, 7, 11, 10};
// Indexed by the enumeration value, so both must keep the same order. Entries 4, 5, 7 and 8 are
// sums of two others: entry 4 is 256 + 16 = 272, the codes of entries 1 and 3 together.
constexpr uint32_t TextAlignCodes[] = {0, 256, 512, 16, 272, 528, 32, 288, 544};
// Entries 5 and 6 repeat the codes 3 and 4, so the engine code alone does not tell those styles
// apart.
constexpr int32_t BackgroundCodes[] = {0, 1, 2, 3, 4, 3, 4};

// A background picture open as a DC for one drawing: a gradient in a memory DC, or a bitmap
// (perhaps a resized copy of it) through its pixel DC; freed on every way out.
class TBackgroundDC {
public:
    TBackgroundDC() = default;
    ~TBackgroundDC() {
        // The order matters: GDI does not delete a bitmap that is still selected into a DC, so the
        // memory DC goes before its bitmap, and the pixel DC goes before the copy it was opened
        // on.
        if (FPixDC) Pix_DeletePixDC(FPixDC);
        if (FMemoryDC) DeleteDC(FMemoryDC);
        if (FMemoryBitmap) DeleteObject(FMemoryBitmap);
        if (PixBitmapAllocated(FCopy)) Pix_FreeBitmap(&FCopy);
    }
    TBackgroundDC(const TBackgroundDC&) = delete;
    TBackgroundDC& operator=(const TBackgroundDC&) = delete;
    // Returns 0 when nothing was opened, which is how a drawing without a background picture
    // reaches the engine.
    HDC Handle() const { return FPixDC ? FPixDC : FMemoryDC; }

    int32_t OpenGradient(HDC Like, int32_t Width, int32_t Height, uint32_t Style, TColor Start, TColor End,
                         uint32_t Steps) {
        if (Width <= 0 || Height <= 0) return PIX_ERROR_INV_PARAMETER;
        FMemoryDC = CreateCompatibleDC(Like);
        // The bitmap is made compatible with Like, not with the new memory DC, which starts with a
        // monochrome bitmap and would yield another one. If the DC could not be created the bitmap
        // is 0 too, so the single test below covers both failures.
        FMemoryBitmap = FMemoryDC ? CreateCompatibleBitmap(Like, Width, Height) : 0;
        if (!FMemoryBitmap) return PIX_ERROR_NO_MEMORY;
        SelectObject(FMemoryDC, FMemoryBitmap);
        return Pix_EfxGradientFillRect(FMemoryDC, TRect(0, 0, Width, Height), Style, ColorToRGB(Start),
                                       ColorToRGB(End), Steps);
    }
    // Bitmap itself, or a copy resized to Width x Height when Width is not 0.
    int32_t OpenBitmap(TBitmapHandleRecord* Bitmap, int32_t Width, int32_t Height) {
        TBitmapHandleRecord* Source = Bitmap;
        if (Width != 0) {
            // Resizing works on a copy, so the caller's bitmap keeps its size. If the resize
            // fails, the destructor frees the copy.
            int32_t Code = Pix_CopyBitmap(&FCopy, Bitmap, PIX_BITMAP_RECORD_SIZE);
            if (Code == PIX_SUCCESS) Code = Pix_SizeBitmap(&FCopy, Width, Height, 2);
            if (Code != PIX_SUCCESS) return Code;
            Source = &FCopy;
        }
        FPixDC = Pix_CreatePixDC(Source);
        return FPixDC ? PIX_SUCCESS : PIX_ERROR_INV_BITMAP;
    }

private:
    HDC FMemoryDC = 0, FPixDC = 0;
    HBITMAP FMemoryBitmap = 0;
    TBitmapHandleRecord FCopy;
};

T3dShapeBand Band(TColor Hilite, TColor Shadow, int32_t Style, int32_t Thickness, double Scale) {
    // Dividing by the zoom scale counteracts the magnification: at 200 percent a thickness of 6 is
    // passed as 3, at 50 percent as 12.
    return {ColorToRGB(Hilite), ColorToRGB(Shadow), Style, static_cast<int32_t>(Round(Thickness / Scale))};
}

} // namespace PixMainDrawImpl

bool TPixImage::RefusesPersistentDrawing() {
    // Only grayscale pages of 12 or 16 bits are refused, and only when drawing goes into the page;
    // screen drawing over them stays possible.
    return FDrawPersistence && FImageAllocated && FBitmap.Order == ORDER_GRAY &&
           (FBitmap.BitsPerPixel == 12 || FBitmap.BitsPerPixel == 16);
}

int32_t TPixImage::RunDrawing(const char* Operation, bool TextMode,
                              const std::function<int32_t(TCanvas& Canvas)>& Draw) {
    if (RefusesPersistentDrawing()) return ReportError("DrawShape", PIX_ERROR_FEATURE_NOT_SUPPORTED, true);
    int32_t Code;
    {
        // The inner block closes the surface before the code is returned. Releasing the page DC
        // can set LastError, so the caller's ReportError has to come afterwards to have the last
        // word.
        TDrawSurface Surface(*this, TextMode);
        if (!Surface.Canvas()) RaiseError(Operation, PIX_ERROR_NO_MEMORY);
        Code = Draw(*Surface.Canvas());
    }
    return Code;
}

int32_t TPixImage::DrawEllipse(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    const int32_t Code = RunDrawing("DrawEllipse", false, [&](TCanvas& C) {
        // The size is turned into corners: Left 10 and Width 50 give a right edge of 60.
        C.Ellipse(Left, Top, Left + Width, Top + Height);
        return PIX_SUCCESS;
    });
    return ReportError("DrawEllipse", Code, true);
}

int32_t TPixImage::DrawLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    const int32_t Code = RunDrawing("DrawLine", false, [&](TCanvas& C) {
        C.MoveTo(X1, Y1);
        C.LineTo(X2, Y2);
        return PIX_SUCCESS;
    });
    return ReportError("DrawLine", Code, true);
}

int32_t TPixImage::DrawRectangle(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    const int32_t Code = RunDrawing("DrawRectangle", false, [&](TCanvas& C) {
        C.Rectangle(Left, Top, Left + Width, Top + Height);
        return PIX_SUCCESS;
    });
    return ReportError("DrawRectangle", Code, true);
}

int32_t TPixImage::DrawShape(int32_t Shape, TBitmapHandleRecord* Bitmap) {
    using namespace PixMainDrawImpl;
    const int32_t Code = RunDrawing("DrawShape", true, [&](TCanvas& C) {
        T3dShape S;
        S.Shape = Shape;
        S.Rect = FShape.ToRect();
        S.BackgroundRect = FBackgroundImage.ToRect();
        // The style indexes a table of seven entries without a check, so it must stay within 0 to
        // 6.
        S.BackgroundStyle = BackgroundCodes[FShapeBackgroundStyle];
        // A zoom that reads back as 0 leaves the thicknesses as they are.
        double Scale = FDrawPersistence ? PaintZoomFactor() / 100.0 : 1.0;
        if (Scale <= 0) Scale = 1.0;
        TBackgroundDC Background;
        int32_t Opened = PIX_SUCCESS;
        if (FShapeBackgroundStyle == sbsGradient || FShapeBackgroundStyle == sbsTranslucentGradient) {
            // The gradient DC is exactly as large as the shape, so its source rectangle starts at
            // 0, 0 and replaces the one taken from FBackgroundImage. A gradient style also takes
            // precedence over a bitmap passed in.
            S.BackgroundRect = TRect(0, 0, FShape.Width, FShape.Height);
            Opened = Background.OpenGradient(C.Handle(), FShape.Width, FShape.Height, FGradientStyle,
                                             FGradientStartColor, FGradientEndColor, FGradientSteps);
        } else if (Bitmap) {
            Opened = Background.OpenBitmap(Bitmap, 0, 0);
        }
        // Raising inside the callback unwinds Background first and the drawing surface after it,
        // so both DCs are given back.
        if (Opened != PIX_SUCCESS) RaiseError("DrawShape", Opened);
        S.BackColor = ColorToRGB(FPatternBackColor);
        S.Background = Background.Handle();
        S.PatternColor = ColorToRGB(FPatternForeColor);
        S.PatternStyle = FPatternStyle;
        S.BorderColor = ColorToRGB(FShapeBorderColor);
        S.BorderStyle = FShapeBorderStyle;
        // The border, bands and shadow depths all share this scaling. When drawing on the screen
        // Scale is 1.0 and they pass through unchanged.
        S.BorderThickness = static_cast<int32_t>(Round(FShapeBorderThickness / Scale));
        S.Inner = Band(FShapeInnerBandHiliteColor, FShapeInnerBandShadowColor, FShapeInnerBandStyle,
                       FShapeInnerBandThickness, Scale);
        S.Outer = Band(FShapeOuterBandHiliteColor, FShapeOuterBandShadowColor, FShapeOuterBandStyle,
                       FShapeOuterBandThickness, Scale);
        S.ShadowX = static_cast<int32_t>(Round(FShadowXDepth / Scale));
        S.ShadowY = static_cast<int32_t>(Round(FShadowYDepth / Scale));
        S.ShadowColor = ColorToRGB(FShadowColor);
        // Background must live until this call returns, because S holds only its DC handle.
        return Pix_EfxDraw3dShape(C.Handle(), S);
    });
    // RunDrawing has closed the surface by now, so the pan window and magnifier are updated after
    // the drawing is complete.
    UpdatePanWindow();
    UpdateMagGlass();
    return ReportError("DrawShape", Code, true);
}

int32_t TPixImage::DrawText(const std::string& Text, TBitmapHandleRecord* Bitmap) {
    using namespace PixMainDrawImpl;
    const int32_t Code = RunDrawing("DrawText", true, [&](TCanvas& C) {
        TBackgroundDC Background;
        if (Bitmap) {
            // In the page the background is resized to the text rectangle; on the screen it is
            // used at its own size. A rectangle of width 0 also means no resizing.
            const int32_t Opened = FDrawPersistence
                                       ? Background.OpenBitmap(Bitmap, FTextRect.Width, FTextRect.Height)
                                       : Background.OpenBitmap(Bitmap, 0, 0);
            if (Opened != PIX_SUCCESS) RaiseError("DrawText", Opened);
        }
        TRotated3dText T;
        T.Rect = FTextRect.ToRect();
        T.Angle = FTextAngle;
        // Style, alignment and word wrap occupy separate bits and are combined: style index 2
        // gives 8 and alignment index 4 gives 272, together 280 before the wrap flag.
        T.Flags = TextStyleCodes[FTextStyle] | TextAlignCodes[FTextAlign] |
                  (FTextWordWrap ? uint32_t(TEXT_WORDWRAP) : 0u);
        // Unlike in DrawShape, the shadow depths are not divided by the zoom here.
        T.ShadowX = FShadowXDepth;
        T.ShadowY = FShadowYDepth;
        T.TextColor = ColorToRGB(C.Font()->Color());
        T.ShadowColor = ColorToRGB(FShadowColor);
        T.HiliteColor = ColorToRGB(FTextHiliteColor);
        T.Font = C.Font()->Handle();
        T.Background = Background.Handle();
        return Pix_EfxDrawRotated3dText(C.Handle(), Text, T);
    });
    UpdatePanWindow();
    UpdateMagGlass();
    return ReportError("DrawText", Code, true);
}

namespace PixMainDrawImpl {

// The extents of a W x H text block turned by Angle (tenths of a degree).
TSize TurnedExtent(TSize Size, int32_t Angle) {
    // Tenths of a degree to radians: 900 gives 900 * pi / 1800 = pi / 2, a quarter turn.
    const double Theta = Angle * std::numbers::pi / 1800;
    const double C = std::fabs(std::cos(Theta)), S = std::fabs(std::sin(Theta));
    // This is the bounding box of the turned block; the absolute values make it hold in every
    // quadrant. A block of 100 x 20 becomes 20 x 100 at 900, and 85 x 85 at 450, since 0.7071 *
    // 120 = 84.85.
    return {static_cast<int32_t>(Round(C * Size.cx + S * Size.cy)),
            static_cast<int32_t>(Round(S * Size.cx + C * Size.cy))};
}

} // namespace PixMainDrawImpl

int32_t TPixImage::DrawTextWidth(const std::string& Text) {
    TSize Size{};
    if (!MeasureText(Text, Size)) return 0;
    // The shadow widens the box whichever way it falls, so a depth of -3 adds 3. The depth is
    // added after turning, as it does not rotate with the text.
    return PixMainDrawImpl::TurnedExtent(Size, FTextAngle).cx + std::abs(FShadowXDepth);
}

int32_t TPixImage::DrawTextHeight(const std::string& Text) {
    TSize Size{};
    if (!MeasureText(Text, Size)) return 0;
    return PixMainDrawImpl::TurnedExtent(Size, FTextAngle).cy + std::abs(FShadowYDepth);
}

bool TPixImage::MeasureText(const std::string& Text, TSize& Size) {
    // Pages persistent drawing refuses measure nothing: 0, with the reason as LastError.
    if (RefusesPersistentDrawing()) {
        FLastError = PIX_ERROR_FEATURE_NOT_SUPPORTED;
        return false;
    }
    TDrawSurface Surface(*this, true);
    // Measuring uses the same surface setup as drawing, so font and mapping match what DrawText
    // would use. The canvas is tested first because it is null when no DC was available.
    return Surface.Canvas() && GetTextExtentPoint32(Surface.Canvas()->Handle(), Text, &Size);
}

int32_t TPixImage::DrawFrame(HDC DC, const TRect& Rect) {
    // Only the raised styles set a flag; any other style value passes 0 for its side.
    const uint32_t Flags = (FFrameInnerStyle == fisRaised ? uint32_t(FRAME_INNER_RAISED) : 0u) |
                           (FFrameOuterStyle == fosRaised ? uint32_t(FRAME_OUTER_RAISED) : 0u);
    return Pix_EfxDrawFrame(DC, Rect, Flags, FFrameThickness, ColorToRGB(FFrameColor), FFrameInnerThickness,
                            ColorToRGB(FFrameInnerShadowColor), ColorToRGB(FFrameInnerHiliteColor),
                            FFrameOuterThickness, ColorToRGB(FFrameOuterShadowColor),
                            ColorToRGB(FFrameOuterHiliteColor));
}

void TPixImage::SetFrameColor(TColor Value) {
    FFrameColor = Value;
    Refresh();
}

void TPixImage::SetFrameInnerStyle(TFrameInnerStyle Value) {
    FFrameInnerStyle = Value;
    RepaintIfAuto();
}

void TPixImage::SetFrameOuterStyle(TFrameOuterStyle Value) {
    FFrameOuterStyle = Value;
    RepaintIfAuto();
}

void TPixImage::SetFrameInnerHiliteColor(TColor Value) {
    FFrameInnerHiliteColor = Value;
    RepaintIfAuto();
}

void TPixImage::SetFrameOuterHiliteColor(TColor Value) {
    FFrameOuterHiliteColor = Value;
    RepaintIfAuto();
}

void TPixImage::SetFrameInnerShadowColor(TColor Value) {
    FFrameInnerShadowColor = Value;
    RepaintIfAuto();
}

void TPixImage::SetFrameOuterShadowColor(TColor Value) {
    FFrameOuterShadowColor = Value;
    RepaintIfAuto();
}

void TPixImage::SetPaintPass(uint32_t Value) {
    // The upper bound is inclusive and 0 is accepted: with FPaintMaxPasses at 5, the values 0 to 5
    // pass. The check comes before the store, so a refused value leaves the old pass in place.
    if (Value > FPaintMaxPasses)
        throw EPixImageError(Format("%s \nPaintPass: Invalid Property value.", {Name()}));
    FPaintPass = Value;
    FLastError = PIX_SUCCESS;
}

void TPixImage::SetTextFont(TFont* Value) {
    // FTextFont remains the control's own object and takes over the settings of Value; no repaint
    // is requested.
    FTextFont->Assign(Value);
}
