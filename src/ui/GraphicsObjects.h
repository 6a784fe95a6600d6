// The canvas's drawing tools: TFont, TPen and TBrush. Each keeps its properties and makes the
// matching GDI object on demand (Handle); changing a property frees the old object and fires
// OnChange, so a canvas using the tool selects the new one before it next draws.
#pragma once

#include "platform/win/WinTypes.h"
#include "rtl/Object.h"
#include "ui/GraphicsColors.h"
#include "ui/Persistent.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class TBitmap;

class TGraphicsObject : public TPersistent {
public:
    const char* ClassName() const override { return "TGraphicsObject"; }
    TNotifyEvent OnChange;

protected:
    virtual void Changed();
};

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of TFontStyle values.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> Items) {
        for (TFontStyle I : Items) FBits |= Bit(I);
    }
    constexpr bool Contains(TFontStyle I) const { return (FBits & Bit(I)) != 0; }
    constexpr TFontStyles& Include(TFontStyle I) { FBits |= Bit(I); return *this; }
    constexpr TFontStyles& Exclude(TFontStyle I) { FBits &= static_cast<uint8_t>(~Bit(I)); return *this; }
    constexpr bool Empty() const { return FBits == 0; }
    friend constexpr TFontStyles operator+(TFontStyles A, TFontStyles B) { A.FBits |= B.FBits; return A; }
    friend constexpr TFontStyles operator-(TFontStyles A, TFontStyles B) {
        A.FBits &= static_cast<uint8_t>(~B.FBits);
        return A;
    }
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    static constexpr uint8_t Bit(TFontStyle I) { return static_cast<uint8_t>(1u << I); }
    uint8_t FBits = 0;
};

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
using TFontCharset = uint8_t;

class TFont : public TGraphicsObject {
public:
    TFont();
    ~TFont() override;
    const char* ClassName() const override { return "TFont"; }
    void Assign(TPersistent* Source) override;

    // The HFONT for the current properties, made on first use and owned by the font.
    HFONT Handle();
    // Adopts a font made elsewhere: the properties are read from it and the font owns it.
    void SetHandle(HFONT Value);

    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value);
    int32_t Size() const;
    void SetSize(int32_t Value);
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t Value);
    // The logical pixels per inch of the device the font draws on (96 for the screen, the
    // printer's resolution on a printer canvas): Height = -MulDiv(Size, PixelsPerInch, 72).
    // Setting it keeps Height.
    int32_t PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int32_t Value) { FPixelsPerInch = Value > 0 ? Value : 96; }
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    // The angle of the text in tenths of a degree, counter-clockwise.
    int32_t Orientation() const { return FOrientation; }
    void SetOrientation(int32_t Value);

private:
    void FreeHandle();
    void Change();

    std::string FName = "MS Sans Serif";
    int32_t FHeight = -11;
    int32_t FPixelsPerInch = 96;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    TFontCharset FCharset = 1;   // DEFAULT_CHARSET
    TFontPitch FPitch = fpDefault;
    int32_t FOrientation = 0;
    HFONT FHandle = 0;
};

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode : uint8_t {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

// The binary raster operation (R2_*) of a pen mode.
int32_t PenModeToRop2(TPenMode Mode);

class TPen : public TGraphicsObject {
public:
    TPen() = default;
    ~TPen() override;
    const char* ClassName() const override { return "TPen"; }
    void Assign(TPersistent* Source) override;

    // The HPEN for the current colour, width and style, made on first use and owned by the pen.
    HPEN Handle();

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    // The raster operation the canvas draws lines and outlines with.
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode Value);

private:
    void FreeHandle();
    void Change();

    TColor FColor = clBlack;
    int32_t FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
    HPEN FHandle = 0;
};

enum TBrushStyle : uint8_t { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TGraphicsObject {
public:
    TBrush() = default;
    ~TBrush() override;
    const char* ClassName() const override { return "TBrush"; }
    void Assign(TPersistent* Source) override;

    // The HBRUSH for the current properties, made on first use and owned by the brush.
    HBRUSH Handle();

    TColor Color() const { return FColor; }
    // Setting a colour turns a clear brush solid.
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    // A pattern bitmap, which takes precedence over Style and Color. The brush does not own
    // it; the caller keeps it alive while the brush uses it (the GDI brush keeps its own copy
    // of the pixels once made).
    TBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TBitmap* Value);

private:
    void FreeHandle();
    void Change();

    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    TBitmap* FBitmap = nullptr;
    HBRUSH FHandle = 0;
};
