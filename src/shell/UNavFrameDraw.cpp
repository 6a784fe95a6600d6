// The frame routines of UNavFrame.h.
#include "shell/UNavFrame.h"

#include "platform/win/Gdi.h"
#include "ui/GraphicsCanvas.h"

namespace UNavFrame {

namespace {

// One ring along the edges of R (Right and Bottom inside): the left column and top row in
// TopLeft, the bottom row and right column (with both far corners) in BottomRight.
void Ring(TCanvas* Canvas, const TRect& R, TColor TopLeft, TColor BottomRight) {
    // GDI lines leave out their end pixel, so each stroke aims one pixel past the last one it
    // should paint. For {0,0,3,3} the first stroke paints (0,2) up to (0,0) and on to (2,0), five
    // pixels; the second paints (0,3) to (3,3) and up to (3,0), seven. Together they cover the
    // twelve edge pixels once, so neither colour overwrites the other.
    Canvas->Pen()->SetColor(TopLeft);
    Canvas->Polyline({{R.Left, R.Bottom - 1}, {R.Left, R.Top}, {R.Right, R.Top}});
    Canvas->Pen()->SetColor(BottomRight);
    Canvas->Polyline({{R.Left, R.Bottom}, {R.Right, R.Bottom}, {R.Right, R.Top - 1}});
}

// Moves all four sides inwards by D: {0,0,10,10} with D = 2 gives {2,2,8,8}.
TRect Inset(const TRect& R, int D) { return {R.Left + D, R.Top + D, R.Right - D, R.Bottom - D}; }

// Paints row Y from Left to Right inclusive; the + 1 makes up for the end pixel LineTo leaves out.
// The pen keeps Color afterwards.
void HorzRow(TCanvas* Canvas, const TRect& R, int Y, TColor Color) {
    Canvas->Pen()->SetColor(Color);
    Canvas->MoveTo(R.Left, Y);
    Canvas->LineTo(R.Right + 1, Y);
}

void VertColumn(TCanvas* Canvas, const TRect& R, int X, TColor Color) {
    Canvas->Pen()->SetColor(Color);
    Canvas->MoveTo(X, R.Top);
    Canvas->LineTo(X, R.Bottom + 1);
}

} // namespace

void DrawLoweredEdge(TCanvas* Canvas, const TRect& Rect) {
    // Two nested rings make an edge two pixels thick, the amount FrameInnerRect takes off for this
    // style. Change both together.
    Ring(Canvas, Rect, clBtnShadow, clBtnHighlight);
    Ring(Canvas, Inset(Rect, 1), cl3DDkShadow, clBtnFace);
}

void DrawRaisedEdge(TCanvas* Canvas, const TRect& Rect) {
    Ring(Canvas, Rect, clBtnHighlight, cl3DDkShadow);
    Ring(Canvas, Inset(Rect, 1), clBtnFace, clBtnShadow);
}

void DrawDintEdge(TCanvas* Canvas, const TRect& Rect) { Ring(Canvas, Rect, clBtnShadow, clBtnHighlight); }

void DrawBumpEdge(TCanvas* Canvas, const TRect& Rect) { Ring(Canvas, Rect, clBtnHighlight, clBtnShadow); }

void DrawSingleFrame(TCanvas* Canvas, const TRect& Rect) { Ring(Canvas, Rect, clWindowFrame, clWindowFrame); }

void DrawHorzLine(TCanvas* Canvas, const TRect& Rect) {
    HorzRow(Canvas, Rect, Rect.Top, clBtnShadow);
    HorzRow(Canvas, Rect, Rect.Top + 1, clBtnHighlight);
}

void DrawHorzEdge(TCanvas* Canvas, const TRect& Rect) {
    HorzRow(Canvas, Rect, Rect.Top, clBtnShadow);
    // For Top = 0 and Bottom = 9 the shadow rows are 0 and 8 and the highlight rows 1 and 9, which
    // gives two etched lines. Both shadows come before the highlights, so in a rectangle so low
    // that rows meet, the highlight stays on top.
    HorzRow(Canvas, Rect, Rect.Bottom - 1, clBtnShadow);
    HorzRow(Canvas, Rect, Rect.Top + 1, clBtnHighlight);
    HorzRow(Canvas, Rect, Rect.Bottom, clBtnHighlight);
}

void DrawVertLine(TCanvas* Canvas, const TRect& Rect) {
    VertColumn(Canvas, Rect, Rect.Left, clBtnShadow);
    VertColumn(Canvas, Rect, Rect.Left + 1, clBtnHighlight);
}

void DrawVertEdge(TCanvas* Canvas, const TRect& Rect) {
    VertColumn(Canvas, Rect, Rect.Left, clBtnShadow);
    VertColumn(Canvas, Rect, Rect.Right - 1, clBtnShadow);
    VertColumn(Canvas, Rect, Rect.Left + 1, clBtnHighlight);
    VertColumn(Canvas, Rect, Rect.Right, clBtnHighlight);
}

void DrawGroupFrame(TCanvas* Canvas, const TRect& Rect, const std::string& Caption, bool Enabled, TColor Color) {
    Canvas->Brush()->SetColor(Color);
    // FillRect leaves out the right and bottom edges, while Rect counts them as inside, hence the
    // + 1 on both.
    Canvas->FillRect({Rect.Left, Rect.Top, Rect.Right + 1, Rect.Bottom + 1});
    // The frame's top line runs through the middle of the caption: a text height of 16 puts it 7
    // pixels below Rect.Top. The 2 for an empty caption makes the offset 2 / 2 - 1 = 0, so the
    // frame starts at Rect.Top itself.
    const int H = Caption.empty() ? 2 : Canvas->TextHeight("0");
    const int Top = Rect.Top + H / 2 - 1;
    // With a clear brush Rectangle draws just the outline; a solid one would fill the inside, and
    // the second rectangle would wipe out most of the first.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Pen()->SetColor(clBtnHighlight);
    // The highlight outline lies one pixel right of and below the shadow outline drawn next, which
    // gives the etched look. Rectangle leaves out its right and bottom edge, so the + 1 brings the
    // highlight exactly to Rect.Right and Rect.Bottom.
    Canvas->Rectangle(Rect.Left + 1, Top + 1, Rect.Right + 1, Rect.Bottom + 1);
    Canvas->Pen()->SetColor(clBtnShadow);
    Canvas->Rectangle(Rect.Left, Top, Rect.Right, Rect.Bottom);
    if (Caption.empty()) return;
    // The caption keeps 8 pixels from either side: in a frame from 0 to 100 it may use 8 to 92,
    // and longer text ends in an ellipsis.
    TRect Area{Rect.Left + 8, Rect.Top, Rect.Right - 8, Rect.Top + H};
    Canvas->Brush()->SetColor(Color);
    constexpr UINT Format = DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS;
    if (Enabled) {
        DrawText(Canvas->Handle(), Caption, &Area, Format);
        return;
    }
    const TColor FontColor = Canvas->Font()->Color();
    // A disabled caption is embossed: a highlight copy one pixel right and down, then the shadow
    // copy over it at the normal place.
    TRect Shifted{Area.Left + 1, Area.Top + 1, Area.Right + 1, Area.Bottom + 1};
    Canvas->Font()->SetColor(clBtnHighlight);
    DrawText(Canvas->Handle(), Caption, &Shifted, Format);
    // The clear style keeps the background of the second copy from painting over the highlight
    // copy.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Font()->SetColor(clBtnShadow);
    DrawText(Canvas->Handle(), Caption, &Area, Format);
    // The font belongs to the caller's canvas, so its colour is put back after the two copies.
    Canvas->Font()->SetColor(FontColor);
}

void DrawFrameStyle(TCanvas* Canvas, TNavFrameStyle Style, const TRect& Rect, const std::string& Caption,
                    bool Enabled, TColor Color) {
    // Caption, Enabled and Color matter to navfsGroup alone; the other styles ignore them and
    // leave the inside unpainted.
    switch (Style) {
        case navfsNone: break;
        case navfsGroup: DrawGroupFrame(Canvas, Rect, Caption, Enabled, Color); break;
        case navfsLowered: DrawLoweredEdge(Canvas, Rect); break;
        case navfsRaised: DrawRaisedEdge(Canvas, Rect); break;
        case navfsDint: DrawDintEdge(Canvas, Rect); break;
        case navfsBump: DrawBumpEdge(Canvas, Rect); break;
        case navfsSingle: DrawSingleFrame(Canvas, Rect); break;
        case navfsHorzLine: DrawHorzLine(Canvas, Rect); break;
        case navfsHorzEdge: DrawHorzEdge(Canvas, Rect); break;
        case navfsVertLine: DrawVertLine(Canvas, Rect); break;
        case navfsVertEdge: DrawVertEdge(Canvas, Rect); break;
    }
}

TRect FrameInnerRect(TNavFrameStyle Style, const TRect& Rect) {
    // The amounts follow the pixels the matching draw routine paints. For navfsHorzEdge
    // {0,0,50,20} gives {0,2,50,18}: rows 0, 1, 19 and 20 carry the lines. A new style needs a
    // case here as well as in DrawFrameStyle.
    switch (Style) {
        case navfsLowered:
        case navfsRaised: return Inset(Rect, 2);
        case navfsDint:
        case navfsBump:
        case navfsSingle: return Inset(Rect, 1);
        case navfsHorzLine: return {Rect.Left, Rect.Top + 2, Rect.Right, Rect.Bottom};
        case navfsVertLine: return {Rect.Left + 2, Rect.Top, Rect.Right, Rect.Bottom};
        case navfsHorzEdge: return {Rect.Left, Rect.Top + 2, Rect.Right, Rect.Bottom - 2};
        case navfsVertEdge: return {Rect.Left + 2, Rect.Top, Rect.Right - 2, Rect.Bottom};
        // navfsNone and navfsGroup end here, so a group frame's border and caption are not taken
        // off.
        default: return Rect;
    }
}

void DrawCaptionText(TCanvas* Canvas, const TRect& Rect, const std::string& Caption, TAlignment Alignment,
                     int Space) {
    // Indexed by the value of Alignment, so the order must stay that of TAlignment: left, right,
    // centre.
    static constexpr UINT Aligns[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    TRect R{Rect.Left + Space, Rect.Top, Rect.Right - Space, Rect.Bottom};
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    DrawText(Canvas->Handle(), Caption, &R, Aligns[Alignment] | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

} // namespace UNavFrame
