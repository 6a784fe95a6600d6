// TBitmap: a picture of 1 to 32 bits per pixel held in a GDI bitmap, with a canvas to draw on,
// direct row access in the DIB layout, transparency for drawing, and Windows BMP files.
#pragma once

#include "platform/win/BmpFormat.h"
#include "platform/win/WinTypes.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsColors.h"
#include "ui/GraphicsGraphic.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QImage;

// pfDevice is the screen's format (32 bits); pf15bit is 5-5-5 and pf16bit 5-6-5.
enum TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode : uint8_t { tmAuto, tmFixed };

class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int32_t AWidth, int32_t AHeight);
    ~TBitmap() override;
    const char* ClassName() const override { return "TBitmap"; }

    // Copies a TBitmap (pixels, format, palette, transparency); nullptr empties the bitmap.
    void Assign(TPersistent* Source) override;

    bool Empty() const override { return FWidth == 0 || FHeight == 0; }
    int32_t Width() override { return FWidth; }
    int32_t Height() override { return FHeight; }
    // Changing the size keeps the pixels that still fit; new pixels are black.
    void SetWidth(int32_t Value) override;
    void SetHeight(int32_t Value) override;
    void SetSize(int32_t AWidth, int32_t AHeight) override;

    TPixelFormat PixelFormat() const { return FPixelFormat; }
    // Converts the pixels: deeper formats keep every colour; 1/4/8 bits map each colour to the
    // nearest entry of the black-and-white, 16-colour or 256-colour palette.
    void SetPixelFormat(TPixelFormat Value);
    // A 1-bit black-and-white bitmap; turning it on converts the pixels, as SetPixelFormat does.
    bool Monochrome() const;
    void SetMonochrome(bool Value);

    TCanvas* Canvas();
    // The HBITMAP (a DIB section of the pixel format), owned by the bitmap; 0 when empty.
    HBITMAP Handle();
    // Adopts Value: the bitmap owns it from now on and takes its size and depth.
    void SetHandle(HBITMAP Value);
    bool HandleAllocated() const { return FHandle != 0; }
    // Gives up the handle: the caller owns and frees it; the bitmap is empty afterwards.
    HBITMAP ReleaseHandle();

    // A palette of the bitmap's colour table (1/4/8 bits), made on demand, owned by the bitmap.
    HPALETTE Palette() override;
    // Replaces the colour table of a 1/4/8-bit bitmap with the entries of Value (which the
    // bitmap adopts); the pixel indices stay.
    void SetPalette(HPALETTE Value) override;

    // Row Row (0 the top row) in the DIB layout of PixelFormat (pfDevice: 32 bits B,G,R,X):
    // RowBytes bytes, valid until the bitmap changes size, format or handle.
    void* ScanLine(int32_t Row);
    int32_t RowBytes() const { return TDibImage::DibRowBytes(FWidth, BitCount()); }

    // Drawing leaves TransparentColor showing the destination when Transparent is on.
    // tmAuto takes the colour of the bottom-left pixel; setting TransparentColor picks tmFixed.
    TColor TransparentColor();
    void SetTransparentColor(TColor Value);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode Value);

    // Turns the bitmap into its 1-bit mask: white where a pixel has TransparentColor, black
    // elsewhere.
    void Mask(TColor TransparentColor);
    // Frees the GDI bitmap and keeps the pixels in memory; the next use makes it again.
    void Dormant();
    // Drops the memory copy Dormant keeps (making the GDI bitmap again first).
    void FreeImage();

    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    // Reads a Windows BMP file (any depth, RLE4/RLE8); at the end of the stream the bitmap
    // becomes empty. Raises EReadError for a corrupt file, leaving the bitmap as it was.
    void LoadFromStream(TStream& Stream) override;
    // Writes a Windows BMP file of the pixel format (pfDevice as 32 bits); an empty bitmap
    // writes nothing.
    void SaveToStream(TStream& Stream) override;

    // The pixels as a DIB / from a DIB (the format follows its depth and masks).
    TDibImage ToDib();
    void LoadFromDib(const TDibImage& Image);
    // The pixels as a 32-bit image / from any image (pf32bit, or pf24bit without alpha).
    QImage ToImage();
    void LoadFromImage(const QImage& Image);

protected:
    void Changed() override;

private:
    int32_t BitCount() const;
    void FreeContext();
    void FreeBitmap();
    // Makes the GDI bitmap when the bitmap is dormant or has none yet.
    void HandleNeeded();
    void Rebuild(const TDibImage& Image, TPixelFormat Format);
    void ResizeTo(int32_t AWidth, int32_t AHeight);
    void ConvertTo(TPixelFormat Value);
    // Writes the pixels of Image, of the bitmap's size, into its 24- or 32-bit DIB section.
    void WriteImageRows(const QImage& Image);

    class TBitmapCanvas;
    friend class TBitmapCanvas;

    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TPixelFormat FPixelFormat = pfDevice;
    HBITMAP FHandle = 0;
    uint8_t* FBits = nullptr;
    std::vector<uint32_t> FColourTable;
    HPALETTE FPalette = 0;
    std::optional<TDibImage> FDormantImage;
    std::unique_ptr<TBitmapCanvas> FCanvas;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = tmAuto;
};
