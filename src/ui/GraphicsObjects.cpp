/*
 * Implements the font, pen and brush as property sets with a lazily made GDI object behind them.
 * Setters ignore an unchanged value; otherwise they store it and call Change, which deletes the
 * cached handle and fires OnChange, and the next Handle call builds a new object from the
 * properties. Properties that are not part of the GDI object, the font's colour and the pen's
 * mode, call Changed alone and keep the handle. Each tool deletes its handle when destroyed, so
 * callers must not delete what Handle returns.
 */
#include "ui/GraphicsObjects.h"

#include "platform/win/Gdi.h"
#include "rtl/Math.h"
#include "ui/GraphicsBitmap.h"

#include <algorithm>
#include <cstring>

void TGraphicsObject::Changed() {
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// TFont

TFont::TFont() = default;

TFont::~TFont() { FreeHandle(); }

void TFont::FreeHandle() {
    if (FHandle != 0) {
        DeleteObject(FHandle);
        FHandle = 0;
    }
}

// The old handle goes before the event fires, so a listener that calls Handle already gets a font
// with the new properties.
void TFont::Change() {
    FreeHandle();
    Changed();
}

void TFont::Assign(TPersistent* Source) {
    if (auto* F = dynamic_cast<TFont*>(Source)) {
        if (F == this)
            return;
        // FPixelsPerInch itself is not copied. A 12-point font of height -16 at 96 pixels per inch
        // becomes -100 on a font set to 600, as 12 * 600 / 72 = 100.
        FName = F->FName;
        // A font from a device of another resolution keeps its size in points.
        FHeight = F->FPixelsPerInch == FPixelsPerInch ? F->FHeight : -MulDiv(F->Size(), FPixelsPerInch, 72);
        FStyle = F->FStyle;
        FColor = F->FColor;
        FCharset = F->FCharset;
        FPitch = F->FPitch;
        FOrientation = F->FOrientation;
        Change();
        return;
    }
    TGraphicsObject::Assign(Source);
}

HFONT TFont::Handle() {
    if (FHandle == 0) {
        LOGFONT L;
        L.lfHeight = FHeight;
        L.lfEscapement = FOrientation;
        L.lfOrientation = FOrientation;
        L.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
        L.lfItalic = FStyle.Contains(fsItalic) ? 1 : 0;
        L.lfUnderline = FStyle.Contains(fsUnderline) ? 1 : 0;
        L.lfStrikeOut = FStyle.Contains(fsStrikeOut) ? 1 : 0;
        L.lfCharSet = FCharset;
        L.lfPitchAndFamily = FPitch == fpFixed ? FIXED_PITCH : FPitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
        // A name longer than LF_FACESIZE - 1 bytes is cut to fit the fixed field.
        std::strncpy(L.lfFaceName, FName.c_str(), LF_FACESIZE - 1);
        FHandle = CreateFontIndirect(L);
    }
    return FHandle;
}

void TFont::SetHandle(HFONT Value) {
    if (Value == FHandle)
        return;
    // Value is read before anything is freed, so a handle GetObject cannot read leaves the font
    // unchanged. With 0 the properties stay and the next Handle call makes a font from them.
    LOGFONT L;
    if (Value != 0 && GetObject(Value, sizeof L, &L) == 0)
        return;
    FreeHandle();
    if (Value != 0) {
        FName = std::string(L.lfFaceName, strnlen(L.lfFaceName, LF_FACESIZE));
        FHeight = L.lfHeight;
        // Start from an empty set, or styles of the previous font would survive.
        FStyle = TFontStyles();
        // Weights below FW_BOLD, semi-bold included, read as normal.
        if (L.lfWeight >= FW_BOLD)
            FStyle.Include(fsBold);
        if (L.lfItalic)
            FStyle.Include(fsItalic);
        if (L.lfUnderline)
            FStyle.Include(fsUnderline);
        if (L.lfStrikeOut)
            FStyle.Include(fsStrikeOut);
        FCharset = L.lfCharSet;
        // The low two bits hold the pitch; the rest of the byte is the font family.
        const BYTE Pitch = L.lfPitchAndFamily & 0x03;
        FPitch = Pitch == FIXED_PITCH ? fpFixed : Pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
        FOrientation = L.lfEscapement;
    }
    // This calls Changed rather than Change, which would delete the handle just adopted.
    FHandle = Value;
    Changed();
}

void TFont::SetName(const std::string& Value) {
    if (Value.empty() || Value == FName)
        return;
    FName = Value;
    Change();
}

// A negative height is the character height, so -16 at 96 pixels per inch gives 12 points. A
// positive height, which GDI takes as the cell height, gives a negative size.
int32_t TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(int32_t Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }

void TFont::SetHeight(int32_t Value) {
    if (Value == FHeight)
        return;
    FHeight = Value;
    Change();
}

void TFont::SetStyle(TFontStyles Value) {
    if (Value == FStyle)
        return;
    FStyle = Value;
    Change();
}

void TFont::SetColor(TColor Value) {
    if (Value == FColor)
        return;
    // The colour is not part of the GDI font: the canvas sets it as the text colour.
    FColor = Value;
    Changed();
}

void TFont::SetCharset(TFontCharset Value) {
    if (Value == FCharset)
        return;
    FCharset = Value;
    Change();
}

void TFont::SetPitch(TFontPitch Value) {
    if (Value == FPitch)
        return;
    FPitch = Value;
    Change();
}

void TFont::SetOrientation(int32_t Value) {
    if (Value == FOrientation)
        return;
    FOrientation = Value;
    Change();
}

// ---------------------------------------------------------------------------------------------
// TPen

int32_t PenModeToRop2(TPenMode Mode) {
    // Indexed by TPenMode, so the order must follow that enum. A value past the end is clamped to
    // the last entry, R2_NOTXORPEN.
    static constexpr int32_t Rops[] = {R2_BLACK,       R2_WHITE,       R2_NOP,      R2_NOT,
                                       R2_COPYPEN,     R2_NOTCOPYPEN,  R2_MERGEPENNOT, R2_MASKPENNOT,
                                       R2_MERGENOTPEN, R2_MASKNOTPEN,  R2_MERGEPEN, R2_NOTMERGEPEN,
                                       R2_MASKPEN,     R2_NOTMASKPEN,  R2_XORPEN,   R2_NOTXORPEN};
    return Rops[std::min<size_t>(Mode, std::size(Rops) - 1)];
}

TPen::~TPen() { FreeHandle(); }

void TPen::FreeHandle() {
    if (FHandle != 0) {
        DeleteObject(FHandle);
        FHandle = 0;
    }
}

void TPen::Change() {
    FreeHandle();
    Changed();
}

void TPen::Assign(TPersistent* Source) {
    if (auto* P = dynamic_cast<TPen*>(Source)) {
        if (P == this)
            return;
        FColor = P->FColor;
        FWidth = P->FWidth;
        FStyle = P->FStyle;
        FMode = P->FMode;
        Change();
        return;
    }
    TGraphicsObject::Assign(Source);
}

HPEN TPen::Handle() {
    if (FHandle == 0) {
        // The order must follow TPenStyle; a value past the end is clamped to PS_INSIDEFRAME.
        static constexpr int32_t Styles[] = {PS_SOLID, PS_DASH,  PS_DOT,        PS_DASHDOT,
                                             PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        FHandle = CreatePen(Styles[std::min<size_t>(FStyle, std::size(Styles) - 1)], FWidth, ColorToRGB(FColor));
    }
    return FHandle;
}

void TPen::SetColor(TColor Value) {
    if (Value == FColor)
        return;
    FColor = Value;
    Change();
}

void TPen::SetWidth(int32_t Value) {
    // Negative widths are ignored. Zero is accepted, and GDI draws it one pixel wide.
    if (Value < 0 || Value == FWidth)
        return;
    FWidth = Value;
    Change();
}

void TPen::SetStyle(TPenStyle Value) {
    if (Value == FStyle)
        return;
    FStyle = Value;
    Change();
}

void TPen::SetMode(TPenMode Value) {
    if (Value == FMode)
        return;
    // The mode is not part of the GDI pen: the canvas sets it as the DC's raster operation.
    FMode = Value;
    Changed();
}

// ---------------------------------------------------------------------------------------------
// TBrush

TBrush::~TBrush() { FreeHandle(); }

void TBrush::FreeHandle() {
    if (FHandle != 0) {
        DeleteObject(FHandle);
        FHandle = 0;
    }
}

void TBrush::Change() {
    FreeHandle();
    Changed();
}

void TBrush::Assign(TPersistent* Source) {
    if (auto* B = dynamic_cast<TBrush*>(Source)) {
        if (B == this)
            return;
        FColor = B->FColor;
        FStyle = B->FStyle;
        // Just the pointer is copied: both brushes then refer to one bitmap, which must outlive
        // its use by either.
        FBitmap = B->FBitmap;
        Change();
        return;
    }
    TGraphicsObject::Assign(Source);
}

HBRUSH TBrush::Handle() {
    if (FHandle == 0) {
        // The pattern is tested first to give it precedence; an empty bitmap falls through to the
        // style and colour.
        if (FBitmap != nullptr && !FBitmap->Empty()) {
            FHandle = CreatePatternBrush(FBitmap->Handle());
        } else if (FStyle == bsSolid) {
            FHandle = CreateSolidBrush(ColorToRGB(FColor));
        } else if (FStyle == bsClear) {
            LOGBRUSH L;
            L.lbStyle = BS_NULL;
            FHandle = CreateBrushIndirect(L);
        } else {
            // The hatch styles run in the same order as the HS_ constants, so the offset maps
            // them: bsCross is 6, bsHorizontal is 2, and 4 is HS_CROSS. Reordering TBrushStyle
            // would break this.
            FHandle = CreateHatchBrush(HS_HORIZONTAL + (FStyle - bsHorizontal), ColorToRGB(FColor));
        }
    }
    return FHandle;
}

void TBrush::SetColor(TColor Value) {
    // A clear brush goes on even when the colour is the same, since it still has to turn solid.
    if (Value == FColor && FStyle != bsClear)
        return;
    FColor = Value;
    if (FStyle == bsClear)
        FStyle = bsSolid;
    Change();
}

void TBrush::SetStyle(TBrushStyle Value) {
    if (Value == FStyle)
        return;
    FStyle = Value;
    Change();
}

void TBrush::SetBitmap(TBitmap* Value) {
    // Pointers are compared, not pixels, so setting the same bitmap again keeps the brush already
    // made.
    if (Value == FBitmap)
        return;
    FBitmap = Value;
    Change();
}
