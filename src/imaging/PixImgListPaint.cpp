// TPixImgList: painting the cells that show, and the owner-draw request.
#include "imaging/PixImgList.h"

#include "platform/pix/PixPaint.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsColors.h"
#include "ui/GraphicsObjects.h"

#include <algorithm>

namespace PixImgListPaintImpl {

// Room between the cell's edge and the picture.
constexpr int32_t Margin = 3;
// Thickness of the selection frames.
constexpr int32_t SelectionFrame = 2;

void Fill(HDC DC, const TRect& R, COLORREF Color) {
    // The temporary brush owner lives until the end of this statement, so the brush exists
    // throughout the fill.
    FillRect(DC, R, TGdiObjectOwner(CreateSolidBrush(Color)));
}

void Frame(HDC DC, TRect R, COLORREF Color, int32_t Thickness) {
    const TGdiObjectOwner Brush(CreateSolidBrush(Color));
    // Each pass draws a frame one pixel wide and then steps inwards, so the thickness grows into R
    // and never beyond it.
    for (int32_t I = 0; I < Thickness; ++I, R = TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1))
        FrameRect(DC, R, Brush);
}

// The picture's view fitted into Room (shrunk keeping its proportions, never enlarged), centred.
TRect FitPicture(const TBitmapHandleRecord& B, const TRect& Room) {
    // Room must not be empty; PaintItem checks that before calling.
    int32_t W = PixBitmapViewWidth(B), H = PixBitmapViewHeight(B);
    if (W > Room.Width() || H > Room.Height()) {
        // Compares the proportions by cross products, in 64 bits so that large pictures do not
        // overflow. A 400 x 200 view in a room of 109 x 80 gives 32000 > 21800, so the width
        // limits.
        if (int64_t(W) * Room.Height() > int64_t(H) * Room.Width()) {
            // The height is computed while W still holds the original width: 200 * 109 / 400 = 54.
            // At least 1 pixel remains of a very flat picture.
            H = std::max<int32_t>(1, static_cast<int32_t>(int64_t(H) * Room.Width() / W));
            W = Room.Width();
        } else {
            W = std::max<int32_t>(1, static_cast<int32_t>(int64_t(W) * Room.Height() / H));
            H = Room.Height();
        }
    }
    const int32_t X = Room.Left + (Room.Width() - W) / 2, Y = Room.Top + (Room.Height() - H) / 2;
    return TRect(X, Y, X + W, Y + H);
}

}  // namespace PixImgListPaintImpl

using namespace PixImgListPaintImpl;

uint32_t TPixImgList::DisplayFlags() const {
    // The bitonal choices exclude each other, as do the two scaling choices below; dithering is
    // added independently of both.
    uint32_t Flags = FBitonalMode == btsFavorBlack ? DISPLAYMODE_FAVORBLACK
                     : FBitonalMode == btsScaleToGray ? DISPLAYMODE_SCALETOGRAY
                                                      : 0;
    if (FDitherMode == 1) Flags |= DISPLAYMODE_INDEXEDPAINT | DISPLAYMODE_ORDEREDDITHER;
    if (FPaintScaling == psResample) Flags |= DISPLAYMODE_RESAMPLE;
    else if (FPaintScaling == psBicubic) Flags |= DISPLAYMODE_BICUBIC;
    return Flags;
}

TRect TPixImgList::ItemRect(int32_t Index) const {
    // The picture's room is the cell less the margin on each side and the caption band at the
    // bottom: a cell 115 high with a caption of 20 leaves 115 - 6 - 20 = 89. A caption too tall
    // for the cell gives height 0 instead of a negative one.
    const TRect Cell = ItemBackRect(Index);
    return TRect(Cell.Left + Margin, Cell.Top + Margin, Cell.Right - Margin,
                 std::max(Cell.Top + Margin, Cell.Bottom - Margin - FCaptionHeight));
}

int32_t TPixImgList::OwnerDrawItem(int32_t Index, HDC DC, const TRect& Item, const TRect& Back) {
    // PIX_SUCCESS tells PaintItem to draw the item itself. With owner drawing on, the item counts
    // as done even when no handler is set, and the list then draws nothing in its cell.
    if (!FOwnerDrawItems) return PIX_SUCCESS;
    if (OnOwnerDrawItemEvent)
        OnOwnerDrawItemEvent(Index, DC, Item.Left, Item.Top, Item.Right, Item.Bottom, Back.Left, Back.Top, Back.Right,
                             Back.Bottom);
    return PIX_OWNERDRAW_DONE;
}

void TPixImgList::Paint() {
    const HDC DC = Canvas()->Handle();
    TRect Clip;
    // Without a usable clip box the whole client area is painted.
    if (GetClipBox(DC, &Clip) <= 0) Clip = ClientRect();
    // Painting uses the list's own display mode and leaves the engine's as it found it.
    const uint32_t Saved = Pix_SetDisplayMode(0xFFFFFFFF, DisplayFlags());
    // The display mode is put back on both ways out, since an exception, for instance from an
    // owner-draw handler, would otherwise leave this list's mode set for others.
    try {
        // Covers the spacing and the empty places too, which no cell paints.
        Fill(DC, Clip, ColorToRGB(FBackColor));
        SelectObject(DC, Font()->Handle());
        int32_t First = 0, Last = 0;
        FGrid.VisibleRange(FScrollPos, First, Last);
        for (int32_t I = First; I < Last; ++I) PaintItem(DC, I, Clip);
    } catch (...) {
        Pix_SetDisplayMode(0xFFFFFFFF, Saved);
        throw;
    }
    Pix_SetDisplayMode(0xFFFFFFFF, Saved);
}

void TPixImgList::PaintItem(HDC DC, int32_t Index, const TRect& Clip) {
    const TRect Back = ItemBackRect(Index);
    // Rectangles exclude their right and bottom edges, so a cell that merely touches the clip area
    // is skipped.
    if (Back.Right <= Clip.Left || Back.Left >= Clip.Right || Back.Bottom <= Clip.Top || Back.Top >= Clip.Bottom)
        return;
    const TRect Item = ItemRect(Index);
    if (OwnerDrawItem(Index, DC, Item, Back) == PIX_OWNERDRAW_DONE) return;
    const TEntry& E = FItems[Index];
    const COLORREF Selection = ColorToRGB(FSelectionColor);
    // Selection style 1 colours the cell's background, 0 frames the cell and 2 frames the
    // picture's room.
    const bool Filled = E.Selected && FSelectionStyle == 1;
    Fill(DC, Back, Filled ? Selection : ColorToRGB(FItemBackgroundColor));
    Frame(DC, Back, ColorToRGB(FBorderColor), 1);
    if (Item.Width() > 0 && Item.Height() > 0) {
        const TRect Dst = FitPicture(E.Bitmap, Item);
        // Dst places the whole fitted picture, and Item limits where it may be drawn.
        Pix_PaintDC(DC, &E.Bitmap, nullptr, nullptr, &Dst, &Item, PIX_SRCCOPY);
    }
    if (FCaptionHeight > 0 && !E.Caption.empty()) {
        TRect Band(Back.Left + Margin, Back.Bottom - Margin - FCaptionHeight, Back.Right - Margin, Back.Bottom - Margin);
        // Letters are drawn without a background of their own, so the selection colour of style 1
        // shows behind them.
        SetBkMode(DC, TRANSPARENT);
        SetTextColor(DC, ColorToRGB(FForeColor));
        DrawText(DC, E.Caption, &Band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    // The frame is drawn after the picture and caption so that they cannot cover it; at 2 pixels
    // it also hides the border of 1.
    if (E.Selected && FSelectionStyle == 0) Frame(DC, Back, Selection, SelectionFrame);
    // This frame fits in the margin of 3: the border takes pixel 0, the frame pixels 1 and 2, and
    // the picture's room starts at 3. A larger SelectionFrame needs a larger Margin.
    if (E.Selected && FSelectionStyle == 2)
        Frame(DC, TRect(Item.Left - SelectionFrame, Item.Top - SelectionFrame, Item.Right + SelectionFrame,
                        Item.Bottom + SelectionFrame),
              Selection, SelectionFrame);
}
