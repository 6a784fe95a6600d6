/*
 * Draws bitmaps centred, stretched, tiled or at natural size, with optional masking, palette and
 * clipping, and computes blended and gradient colours. KitDrawBitmap passes through KitClipped and
 * WithPalette to KitDrawBitmapEx, while KitDrawBitmapTo skips the clipping and reports the covered
 * rectangle. KitDrawBitmapEx gets its target rectangles from Placement and then picks one way of
 * copying for all of them. Device context settings made for a mask copy are put back afterwards.
 */
#include "buttons/KitDraw.h"

#include "buttons/KitApplication.h"
#include "buttons/KitSysInfo.h"
#include "buttons/KitUtils.h"
#include "platform/win/Gdi.h"
#include "rtl/Math.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsObjects.h"

#include <algorithm>
#include <functional>

namespace {

constexpr BYTE PC_NOCOLLAPSE = 4;

int Channel(COLORREF Color, int Shift) { return static_cast<int>(Color >> Shift & 0xFF); }

// Red sits in the low byte: 255, 128, 0 gives 0x0080FF.
TColor FromChannels(int R, int G, int B) { return static_cast<TColor>(R | G << 8 | B << 16); }

// The copy rectangles of the placement Options asks for.
std::vector<TRect> Placement(const TRect& Dest, int SW, int SH, uint32_t Options) {
    // Centring wins over stretching and stretching over tiling; with none of them the image lands
    // unscaled at the top left. SW and SH must be positive, since they are divisors below;
    // KitDrawBitmapEx checks that.
    const int W = Dest.Width(), H = Dest.Height();
    if (Options & kdoCenter) {
        // An image larger than Dest gets a negative offset and sticks out on both sides: width 40
        // in 20 starts 10 to the left.
        const int X = Dest.Left + (W - SW) / 2, Y = Dest.Top + (H - SH) / 2;
        return {{X, Y, X + SW, Y + SH}};
    }
    if (Options & kdoStretch) {
        const uint32_t Aspect = Options & (kdoAspectWidth | kdoAspectHeight);
        if (Aspect == (kdoAspectWidth | kdoAspectHeight)) return {ScaleRectToFit({0, 0, SW, SH}, Dest)};
        // The full width is kept and the height follows from it, possibly past Dest's bottom: a 40
        // by 20 image in a width of 100 becomes 50 high.
        if (Aspect == kdoAspectHeight)
            return {{Dest.Left, Dest.Top, Dest.Right, Dest.Top + static_cast<int>(Round(double(W) / SW * SH))}};
        if (Aspect == kdoAspectWidth)
            return {{Dest.Left, Dest.Top, Dest.Left + static_cast<int>(Round(double(H) / SH * SW)), Dest.Bottom}};
        return {Dest};
    }
    if (Options & kdoTile) {
        std::vector<TRect> Tiles;
        // The inclusive bounds add a tile for the remainder: width 100 with 40-wide tiles gives
        // columns at 0, 40 and 80, the last ending at 120. Tiles are not trimmed here; clipping to
        // the target takes kdoClip.
        for (int Row = 0; Row <= H / SH; ++Row)
            for (int Col = 0; Col <= W / SW; ++Col) {
                const int X = Dest.Left + Col * SW, Y = Dest.Top + Row * SH;
                Tiles.push_back({X, Y, X + SW, Y + SH});
            }
        return Tiles;
    }
    return {{Dest.Left, Dest.Top, Dest.Left + SW, Dest.Top + SH}};
}

void Blit(HDC Dest, const TRect& To, HDC Source, const TRect& From, DWORD Rop) {
    StretchBlt(Dest, To.Left, To.Top, To.Width(), To.Height(), Source, From.Left, From.Top, From.Width(),
               From.Height(), Rop);
}

// Each copy as SRCAND from the mask and SRCPAINT from the image, with the destination's
// colours set for monochrome masks and restored afterwards.
void MaskedCopies(HDC Dest, const std::vector<TRect>& Copies, HDC Mask, HDC Image, const TRect& From) {
    // A monochrome source shows its 1 bits in the background colour and its 0 bits in the text
    // colour. White mask areas therefore keep the destination under SRCAND and black ones clear it
    // for the image. The image must be black where the mask is white, or SRCPAINT would add its
    // colours there.
    const COLORREF OldBack = SetBkColor(Dest, 0xFFFFFF);
    const COLORREF OldText = SetTextColor(Dest, 0);
    for (const TRect& To : Copies) {
        Blit(Dest, To, Mask, From, SRCAND);
        Blit(Dest, To, Image, From, SRCPAINT);
    }
    SetBkColor(Dest, OldBack);
    SetTextColor(Dest, OldText);
}

bool PalettesSkipped() { return (KitApplication()->Options & 1) != 0 && ColorDepth() <= 8; }

// Selects and realises the bitmap's palette in Dest for kdoPalette, and puts the old one back.
void WithPalette(TCanvas* Dest, TBitmap* Bitmap, uint32_t Options, const std::function<void(HPALETTE)>& Draw) {
    HPALETTE Palette = 0, Old = 0;
    if ((Options & kdoPalette) && !PalettesSkipped()) {
        Palette = Bitmap->Palette();
        if (Palette) {
            Old = SelectPalette(Dest->Handle(), Palette, 0);
            RealizePalette(Dest->Handle());
        }
    }
    Draw(Palette);
    // The old palette goes back as a background palette; without a selected palette there is
    // nothing to undo.
    if (Palette) SelectPalette(Dest->Handle(), Old, 1);
}

} // namespace

// Only the size of Rect counts: the bitmap is resized to it and filled from its own origin.
void KitFillBitmap(TBitmap* Bitmap, const TRect& Rect, TColor Color) {
    if (!Bitmap || Rect.Width() <= 0 || Rect.Height() <= 0) return;
    Bitmap->SetSize(Rect.Width(), Rect.Height());
    Bitmap->Canvas()->Brush()->SetStyle(bsSolid);
    Bitmap->Canvas()->Brush()->SetColor(Color);
    Bitmap->Canvas()->FillRect({0, 0, Rect.Width(), Rect.Height()});
}

void KitMakeMask(TCanvas* Source, const TRect& SourceRect, TBitmap* Mask, TColor TransparentColor, TBitmap* Image) {
    if (!Mask || !Image) return;
    const int W = SourceRect.Width(), H = SourceRect.Height();
    const TRect Whole{0, 0, W, H};
    Image->SetSize(W, H);
    Mask->SetSize(W, H);
    Blit(Image->Canvas()->Handle(), Whole, Source->Handle(), SourceRect, SRCCOPY);
    Blit(Mask->Canvas()->Handle(), Whole, Source->Handle(), SourceRect, SRCCOPY);
    Mask->Mask(TransparentColor);
    HDC ImageDC = Image->Canvas()->Handle();
    // The colours are the reverse of those in MaskedCopies: white mask areas now act as black and
    // blank the transparent pixels of Image, while the others pass SRCAND unchanged. This gives
    // MaskedCopies the black it needs for SRCPAINT.
    const COLORREF OldBack = SetBkColor(ImageDC, 0);
    const COLORREF OldText = SetTextColor(ImageDC, 0xFFFFFF);
    BitBlt(ImageDC, 0, 0, W, H, Mask->Canvas()->Handle(), 0, 0, SRCAND);
    SetBkColor(ImageDC, OldBack);
    SetTextColor(ImageDC, OldText);
}

void KitMakeMask(TBitmap* Source, TBitmap* Mask, TColor TransparentColor, TBitmap* Image) {
    if (!Source) return;
    KitMakeMask(Source->Canvas(), {0, 0, Source->Width(), Source->Height()}, Mask, TransparentColor, Image);
}

void KitDrawBitmapEx(TCanvas* Dest, const TRect& DestRect, TCanvas* Source, TRect& Covered, TBitmap* MaskOrSource,
                     HPALETTE Palette, TColor Color, uint32_t Options, const TRect& SourceRect) {
    Covered = {};
    const int SW = SourceRect.Width(), SH = SourceRect.Height();
    if (DestRect.Width() <= 0 || DestRect.Height() <= 0 || SW <= 0 || SH <= 0) return;
    HDC DC = Dest->Handle();
    // Drops surplus rows and columns when shrinking instead of combining them, which would mix
    // mask and image pixels.
    if (Options & kdoStretch) SetStretchBltMode(DC, COLORONCOLOR);
    const std::vector<TRect> Copies = Placement(DestRect, SW, SH, Options);
    const TRect& First = Copies.front();
    // With tiling this is the first tile only. A copy scaled down to nothing reports DestRect
    // instead.
    Covered = First.Width() > 0 && First.Height() > 0 ? First : DestRect;

    // The modes are tried in this order, and without MaskOrSource the first two fall through to
    // the later ones. Color changes its meaning with the mode: the brush colour for kdoBrushCopy,
    // the transparent colour for kdoMaskColor.
    if ((Options & kdoBrushCopy) && MaskOrSource) {
        Dest->Brush()->SetColor(Color);
        for (const TRect& To : Copies) Dest->BrushCopy(To, MaskOrSource, SourceRect, MaskOrSource->TransparentColor());
    } else if ((Options & kdoMask) && MaskOrSource) {
        MaskedCopies(DC, Copies, MaskOrSource->Canvas()->Handle(), Source->Handle(), SourceRect);
    } else if (Options & kdoMaskColor) {
        TBitmap Image, Mask;
        if (Palette) Image.SetPalette(Palette);
        KitMakeMask(Source, SourceRect, &Mask, Color, &Image);
        // Mask and Image hold just the source piece, so they are read from their origin and not
        // from SourceRect.
        MaskedCopies(DC, Copies, Mask.Canvas()->Handle(), Image.Canvas()->Handle(), {0, 0, SW, SH});
    } else {
        for (const TRect& To : Copies) Blit(DC, To, Source->Handle(), SourceRect, SRCCOPY);
    }
}

void KitDrawBitmapTo(TCanvas* Dest, const TRect& DestRect, TBitmap* Bitmap, TRect& Covered, TColor Color,
                     uint32_t Options) {
    Covered = {};
    if (!Bitmap || Bitmap->Canvas()->PenPos().X == -1) return;
    WithPalette(Dest, Bitmap, Options, [&](HPALETTE Palette) {
        KitDrawBitmapEx(Dest, DestRect, Bitmap->Canvas(), Covered, Bitmap, Palette, Color, Options,
                        {0, 0, Bitmap->Width(), Bitmap->Height()});
    });
}

void KitClipped(TCanvas* Dest, const TRect& Rect, uint32_t ClipOffset, uint32_t Options,
                const std::function<void()>& Draw) {
    if (!(Options & kdoClip)) {
        Draw();
        return;
    }
    TRect R = Rect;
    if (ClipOffset != 0) {
        // Two signed 16-bit offsets, x in the low word and y in the high one: 0xFFFE0003 moves the
        // clip by 3 and -2.
        const auto DX = static_cast<int16_t>(ClipOffset & 0xFFFF), DY = static_cast<int16_t>(ClipOffset >> 16);
        R = {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
    }
    HRGN Clip = CreateRectRgnIndirect(R);
    SelectClipRgn(Dest->Handle(), Clip);
    struct TClipRelease {
        TCanvas* Dest;
        HRGN Clip;
        // Runs also when Draw throws. Selecting 0 removes the clip region altogether; one selected
        // before the call does not come back.
        ~TClipRelease() {
            SelectClipRgn(Dest->Handle(), 0);
            DeleteObject(Clip);
        }
    } Release{Dest, Clip};
    Draw();
}

void KitDrawBitmap(TCanvas* Dest, const TRect& DestRect, TBitmap* Bitmap, TColor Color, uint32_t ClipOffset,
                   uint32_t Options) {
    if (!Bitmap || Bitmap->Canvas()->PenPos().X == -1) return;
    KitClipped(Dest, DestRect, ClipOffset, Options, [&] {
        WithPalette(Dest, Bitmap, Options, [&](HPALETTE) {
            TRect Covered;
            KitDrawBitmapEx(Dest, DestRect, Bitmap->Canvas(), Covered, Bitmap, 0, Color, Options,
                            {0, 0, Bitmap->Width(), Bitmap->Height()});
        });
    });
}

// Step 0 gives Color1 and Step equal to Steps gives Color2; Steps must not be 0. Fractions are cut
// off: 1 of 4 steps from 0 to 255 gives 63. System colours must be resolved beforehand, as the
// channels are taken directly.
TColor KitBlendColor(TColor Color1, TColor Color2, int Step, int Steps) {
    auto Blend = [&](int Shift) {
        const int A = Channel(static_cast<COLORREF>(Color1), Shift), B = Channel(static_cast<COLORREF>(Color2), Shift);
        return static_cast<int>(A + static_cast<double>(Step) * (B - A) / Steps);
    };
    return FromChannels(Blend(0), Blend(8), Blend(16));
}

void KitGradientColors(TColor Color1, TColor Color2, int Count, bool Clear, std::vector<TColor>* List) {
    if (!List || Count <= 0) return;
    if (Clear) List->clear();
    const COLORREF A = ColorToRGB(Color1), B = ColorToRGB(Color2);
    // Dividing by Count - 1 makes the last colour Color2: five steps from 0 to 255 give 0, 64,
    // 128, 191, 255, rounded by MulDiv. The minimum of 1 avoids a zero divisor when Count is 1.
    const int Span = std::max(Count - 1, 1);
    // When appending, the start colour is left out, so a gradient that continues from the list's
    // last colour does not repeat it; Count - 1 colours are added.
    for (int I = Clear ? 0 : 1; I < Count; ++I) {
        auto Step = [&](int Shift) {
            const int From = Channel(A, Shift), To = Channel(B, Shift);
            return From + MulDiv(I, To - From, Span);
        };
        List->push_back(FromChannels(Step(0), Step(8), Step(16)));
    }
}

HPALETTE KitCreateGradientPalette(const std::vector<TColor>* List) {
    if (!List || List->empty()) return 0;
    LOGPALETTE Palette;
    // Colours after the first 256 are left out. The caller owns the palette returned and has to
    // delete it.
    const size_t Count = std::min<size_t>(List->size(), 256);
    Palette.palNumEntries = static_cast<WORD>(Count);
    for (size_t I = 0; I < Count; ++I) {
        const auto C = static_cast<COLORREF>((*List)[I]);
        Palette.palPalEntry[I] = {static_cast<BYTE>(C), static_cast<BYTE>(C >> 8), static_cast<BYTE>(C >> 16), PC_NOCOLLAPSE};
    }
    return CreatePalette(Palette);
}
