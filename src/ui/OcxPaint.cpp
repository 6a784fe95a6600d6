/*
 * Draws the edges and captions of the painted controls. OcxBevel hands back the area inside the
 * edge through Rect, so that callers can nest bevels and fill the rest.
 */
#include "ui/OcxPaint.h"

#include "platform/win/Gdi.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Menus.h"

void OcxBevel(TCanvas& Canvas, TRect& Rect, int Style, int Width) {
    if (Style != 1 && Style != 2) return;
    const TColor TopLeft = Style == 1 ? clBtnShadow : clBtnHighlight;
    const TColor BottomRight = Style == 1 ? clBtnHighlight : clBtnShadow;
    // Two rings turn a Rect of (0, 0, 10, 10) into (2, 2, 8, 8); an empty Rect ends the loop
    // early.
    for (int I = 0; I < Width && !Rect.IsEmpty(); ++I) {
        Canvas.Pen()->SetColor(TopLeft);
        Canvas.MoveTo(Rect.Left, Rect.Bottom - 1);
        Canvas.LineTo(Rect.Left, Rect.Top);
        Canvas.LineTo(Rect.Right - 1, Rect.Top);
        Canvas.Pen()->SetColor(BottomRight);
        Canvas.LineTo(Rect.Right - 1, Rect.Bottom - 1);
        // LineTo leaves out its end point, hence the target one pixel beyond the corner.
        Canvas.LineTo(Rect.Left - 1, Rect.Bottom - 1);
        Rect = {Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1};
    }
}

void OcxCentredText(TCanvas& Canvas, const TRect& Rect, const std::string& Text) {
    const std::string Shown = StripHotkey(Text);
    if (Shown.empty()) return;
    // A caption wider than the rectangle is cut at its end, with "...": centred as it is, it
    // would lose its first letters too.
    TRect Box = Rect;
    Canvas.Brush()->SetStyle(bsClear);
    DrawText(Canvas.Handle(), Shown, &Box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // Callers' later fills need a solid brush.
    Canvas.Brush()->SetStyle(bsSolid);
}
