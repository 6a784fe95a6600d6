// Three-dimensional edges, focus rectangles and the standard frame controls (buttons, check
// boxes, radio buttons, scroll arrows, caption buttons, menu glyphs) in the classic colours.
#include "platform/win/GdiInternal.h"

#include <algorithm>

namespace GdiEdgesImpl {

using namespace GdiImpl;

// Builds every edge and control frame from plain fills, lines, polygons and ellipses, with colours
// looked up from state flags. DrawFrameControl checks its rectangle and DC, then hands over to one
// helper per control type; most of those lay down a face through ButtonFace, which calls DrawEdge,
// and put a glyph on top. DrawEdge paints up to two rings from the outside inwards, EdgeRing
// drawing each and Deflate stepping past it. Since DrawFrameControl holds the mutex while DrawEdge
// locks it again, the lock has to allow re-entry by the same thread. DrawFocusRect stands apart
// and inverts target pixels directly.
struct TEdgeColors {
    // Both members are system colour indices (COLOR_ values), not COLORREFs, because EdgeRing
    // passes them to GetSysColorBrush.
    int32_t TopLeft;
    int32_t BottomRight;
};

// One one-pixel ring on the flagged sides of R: the top-left colour on the top row and left
// column, the bottom-right colour on the bottom row and right column (which own the corners).
void EdgeRing(HDC DC, const TRect& R, UINT Flags, TEdgeColors C) {
    const HBRUSH TL = GetSysColorBrush(C.TopLeft), BR = GetSysColorBrush(C.BottomRight);
    // The top row and left column give up their last pixel only when the right or bottom side is
    // drawn as well. With all sides of {0, 0, 10, 10} the top row covers x 0 to 8 and the right
    // column takes x 9; without BF_RIGHT the top row runs on to x 9.
    const int32_t RightEnd = (Flags & BF_RIGHT) ? R.Right - 1 : R.Right;
    const int32_t BottomEnd = (Flags & BF_BOTTOM) ? R.Bottom - 1 : R.Bottom;
    if (Flags & BF_TOP) FillRect(DC, {R.Left, R.Top, RightEnd, R.Top + 1}, TL);
    if (Flags & BF_LEFT) FillRect(DC, {R.Left, R.Top, R.Left + 1, BottomEnd}, TL);
    if (Flags & BF_BOTTOM) FillRect(DC, {R.Left, R.Bottom - 1, R.Right, R.Bottom}, BR);
    if (Flags & BF_RIGHT) FillRect(DC, {R.Right - 1, R.Top, R.Right, R.Bottom}, BR);
}

// Shrinks just the flagged sides by the pixel EdgeRing painted there, so the next ring or the
// middle fill starts where the last ring ended. {0, 0, 10, 10} with BF_LEFT and BF_TOP becomes {1,
// 1, 10, 10}.
TRect Deflate(const TRect& R, UINT Flags) {
    return {R.Left + ((Flags & BF_LEFT) ? 1 : 0), R.Top + ((Flags & BF_TOP) ? 1 : 0), R.Right - ((Flags & BF_RIGHT) ? 1 : 0),
            R.Bottom - ((Flags & BF_BOTTOM) ? 1 : 0)};
}

// Fills a polygon in a colour with no outline, keeping the DC's objects.
void FillPolygonColor(HDC DC, const std::vector<TPoint>& Points, COLORREF Color) {
    HBRUSH Brush = CreateSolidBrush(Color);
    HGDIOBJ OldBrush = SelectObject(DC, Brush);
    HGDIOBJ OldPen = SelectObject(DC, GetStockObject(NULL_PEN));
    // The DC may arrive in another raster mode. R2_COPYPEN makes the colour land as given, and the
    // old mode goes back afterwards.
    const int32_t OldRop = SetROP2(DC, R2_COPYPEN);
    Polygon(DC, Points.data(), static_cast<int32_t>(Points.size()));
    SetROP2(DC, OldRop);
    // The old objects return to the DC before the brush is deleted, so the DC never holds a dead
    // handle.
    SelectObject(DC, OldPen);
    SelectObject(DC, OldBrush);
    DeleteObject(Brush);
}

// Draws a polyline (end point excluded) in a colour with a pen of the given width.
void LineColor(HDC DC, const std::vector<TPoint>& Points, COLORREF Color, int32_t Width = 1) {
    HPEN Pen = CreatePen(PS_SOLID, Width, Color);
    HGDIOBJ OldPen = SelectObject(DC, Pen);
    const int32_t OldRop = SetROP2(DC, R2_COPYPEN);
    Polyline(DC, Points.data(), static_cast<int32_t>(Points.size()));
    SetROP2(DC, OldRop);
    SelectObject(DC, OldPen);
    DeleteObject(Pen);
}

void EllipseColor(HDC DC, const TRect& R, COLORREF Fill, bool HasFill) {
    // Brush stays 0 when none is created, which is how the end of the function knows there is
    // nothing of its own to delete.
    HBRUSH Brush = HasFill ? CreateSolidBrush(Fill) : 0;
    HGDIOBJ OldBrush = SelectObject(DC, HasFill ? Brush : GetStockObject(NULL_BRUSH));
    HGDIOBJ OldPen = SelectObject(DC, GetStockObject(NULL_PEN));
    const int32_t OldRop = SetROP2(DC, R2_COPYPEN);
    // With a null pen the filled ellipse is one pixel smaller: widen the box to compensate.
    Ellipse(DC, R.Left, R.Top, R.Right + 1, R.Bottom + 1);
    SetROP2(DC, OldRop);
    SelectObject(DC, OldPen);
    SelectObject(DC, OldBrush);
    if (Brush) DeleteObject(Brush);
}

// Start and End only give directions from the centre of R. In the default counterclockwise arc
// direction, top-right to bottom-left covers the upper-left half, and swapping the two points
// gives the lower-right half.
void ArcColor(HDC DC, const TRect& R, TPoint Start, TPoint End, COLORREF Color) {
    HPEN Pen = CreatePen(PS_SOLID, 1, Color);
    HGDIOBJ OldPen = SelectObject(DC, Pen);
    const int32_t OldRop = SetROP2(DC, R2_COPYPEN);
    Arc(DC, R.Left, R.Top, R.Right, R.Bottom, Start.X, Start.Y, End.X, End.Y);
    SetROP2(DC, OldRop);
    SelectObject(DC, OldPen);
    DeleteObject(Pen);
}

// A triangle arrow pointing in Direction (0 up, 1 down, 2 left, 3 right) centred in R.
void Arrow(HDC DC, const TRect& R, int32_t Direction, COLORREF Color) {
    // Size is half the length of the arrow's base and H sets its depth. For direction 1 in {0, 0,
    // 13, 13}, Size is 4, H is 3 and the centre is (6, 6), so the base runs from x 2 to 11 at y 5
    // and the tip is at (6, 10). The extra 1 on right-hand and lower points makes up for the edge
    // pixels that a polygon fill without outline leaves out.
    const int32_t Size = std::max(2, std::min(R.Width(), R.Height()) / 3);
    const int32_t CX = (R.Left + R.Right) / 2, CY = (R.Top + R.Bottom) / 2;
    const int32_t H = Size / 2 + 1;
    std::vector<TPoint> P;
    switch (Direction) {
    case 0: P = {{CX - Size, CY + H / 2}, {CX + Size + 1, CY + H / 2}, {CX, CY - H}}; break;
    case 1: P = {{CX - Size, CY - H / 2}, {CX + Size + 1, CY - H / 2}, {CX, CY + H + 1}}; break;
    case 2: P = {{CX + H / 2, CY - Size}, {CX + H / 2, CY + Size + 1}, {CX - H, CY}}; break;
    default: P = {{CX - H / 2, CY - Size}, {CX - H / 2, CY + Size + 1}, {CX + H + 1, CY}}; break;
    }
    FillPolygonColor(DC, P, Color);
}

void CheckMark(HDC DC, const TRect& R, COLORREF Color) {
    // The mark is the same two-stroke tick drawn three times, each copy one pixel lower, to give
    // it thickness. In a 13 by 13 box at the origin S is 7 and X and Y are 3, so the first copy
    // goes (3, 5), (5, 7), (10, 2), with the last point itself left undrawn.
    const int32_t S = std::max(3, std::min(R.Width(), R.Height()) * 7 / 13);
    const int32_t X = (R.Left + R.Right - S) / 2, Y = (R.Top + R.Bottom - S) / 2;
    for (int32_t K = 0; K < 3; ++K)
        LineColor(DC, {{X, Y + S / 2 - 1 + K}, {X + S / 3, Y + S / 2 + S / 3 - 1 + K}, {X + S, Y - 1 + K}}, Color);
}

BOOL ButtonFace(HDC DC, TRect* Rect, UINT State) {
    UINT Edge = (State & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED;
    UINT Flags = BF_RECT | BF_MIDDLE | (State & DFCS_FLAT ? BF_FLAT : 0) | (State & DFCS_MONO ? BF_MONO : 0);
    // DrawEdge always adjusts this copy. The caller's rectangle receives the inner area only with
    // DFCS_ADJUSTRECT: {0, 0, 20, 20} then becomes {2, 2, 18, 18}, one pixel per ring.
    TRect R = *Rect;
    BOOL Ok = DrawEdge(DC, &R, Edge, Flags | BF_ADJUST);
    if (State & DFCS_ADJUSTRECT) *Rect = R;
    return Ok;
}

COLORREF GlyphColor(UINT State) { return GetSysColor((State & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT); }

// The glyph area of a button: pushed buttons move their glyph one pixel down and right.
TRect GlyphRect(const TRect& R, UINT State) {
    // The fixed inset of 2 matches the two rings of a button edge, so R must be the outer
    // rectangle and not one already adjusted. A pushed {0, 0, 20, 20} gives {3, 3, 19, 19}.
    const int32_t Shift = (State & DFCS_PUSHED) ? 1 : 0;
    return {R.Left + 2 + Shift, R.Top + 2 + Shift, R.Right - 2 + Shift, R.Bottom - 2 + Shift};
}

BOOL DrawButtonControl(HDC DC, TRect* Rect, UINT State) {
    const TRect R = *Rect;
    if (State & DFCS_BUTTONPUSH) return ButtonFace(DC, Rect, State);
    // The kinds are tested as bits, with push first. A check box has no bit of its own, so it is
    // what remains when neither a push nor a radio bit is set.
    const bool Radio = State & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK);
    const int32_t Size = std::min(R.Width(), R.Height());
    // Check boxes and radio buttons use a square at the left edge, centred vertically. A 13 by 20
    // rectangle at the origin gives {0, 3, 13, 16}.
    const TRect Box{R.Left, R.Top + (R.Height() - Size) / 2, R.Left + Size, R.Top + (R.Height() - Size) / 2 + Size};
    const COLORREF Face = GetSysColor((State & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE : COLOR_WINDOW);
    if (!Radio) {
        // BF_ADJUST shrinks B past the edge, so the face and the tick stay inside it: a 13-pixel
        // box leaves 11 pixels when flat (one ring) and 9 otherwise (two rings).
        TRect B = Box;
        if (State & DFCS_FLAT)
            DrawEdge(DC, &B, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_ADJUST);
        else
            DrawEdge(DC, &B, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        HBRUSH FaceBrush = CreateSolidBrush(Face);
        FillRect(DC, B, FaceBrush);
        DeleteObject(FaceBrush);
        // A checked three-state box has its tick in the shadow colour, whether or not it is
        // inactive.
        if (State & DFCS_CHECKED)
            CheckMark(DC, B, (State & DFCS_BUTTON3STATE) ? GetSysColor(COLOR_BTNSHADOW) : GlyphColor(State));
        return 1;
    }
    if (State & DFCS_BUTTONRADIOMASK) {
        FillRect(DC, Box, GetStockObject(WHITE_BRUSH));
        // EllipseColor adds a pixel to the right and bottom, so the box is passed one pixel short
        // and the disc ends up bounded by Box exactly.
        EllipseColor(DC, {Box.Left, Box.Top, Box.Right - 1, Box.Bottom - 1}, RGB(0, 0, 0), true);
        return 1;
    }
    // Sunken circle: shadow above-left, highlight below-right, then the inner ring.
    const TPoint TopRight{Box.Right, Box.Top}, BottomLeft{Box.Left, Box.Bottom};
    // The face goes down first so that the arcs drawn after it cover its rim.
    EllipseColor(DC, {Box.Left + 1, Box.Top + 1, Box.Right - 2, Box.Bottom - 2}, Face, true);
    ArcColor(DC, Box, TopRight, BottomLeft, GetSysColor(COLOR_BTNSHADOW));
    ArcColor(DC, Box, BottomLeft, TopRight, GetSysColor(COLOR_BTNHIGHLIGHT));
    const TRect Inner{Box.Left + 1, Box.Top + 1, Box.Right - 1, Box.Bottom - 1};
    // The corner points of Box serve the inner ring too, because both squares share a centre and
    // only the direction counts.
    ArcColor(DC, Inner, TopRight, BottomLeft, GetSysColor(COLOR_3DDKSHADOW));
    ArcColor(DC, Inner, BottomLeft, TopRight, GetSysColor(COLOR_3DLIGHT));
    if (State & DFCS_CHECKED) {
        // For Size 13 the dot is 4 pixels across and starts at 4, so {4, 4, 7, 7} is passed and
        // EllipseColor widens it to {4, 4, 8, 8}.
        const int32_t D = std::max(2, Size / 3);
        const int32_t CX = (Box.Left + Box.Right - D) / 2, CY = (Box.Top + Box.Bottom - D) / 2;
        EllipseColor(DC, {CX, CY, CX + D - 1, CY + D - 1}, GlyphColor(State), true);
    }
    return 1;
}

BOOL DrawCaptionControl(HDC DC, TRect* Rect, UINT State) {
    // Saved before ButtonFace, which may overwrite *Rect with the inner area; the glyph is placed
    // from the outer rectangle.
    const TRect R = *Rect;
    ButtonFace(DC, Rect, State);
    const TRect G = GlyphRect(R, State);
    const COLORREF C = GlyphColor(State);
    // The glyph is a centred square of side S. A raised 16 by 14 button at the origin has a 12 by
    // 10 glyph area, so S is 8 and the glyph starts at (4, 3).
    const int32_t S = std::max(4, std::min(G.Width(), G.Height()) - 2);
    const int32_t X = (G.Left + G.Right - S) / 2, Y = (G.Top + G.Bottom - S) / 2;
    // The low byte selects the kind; state bits such as DFCS_PUSHED and DFCS_INACTIVE lie above
    // it.
    switch (State & 0xFF) {
    case DFCS_CAPTIONCLOSE:
        LineColor(DC, {{X, Y}, {X + S, Y + S}}, C, 2);
        LineColor(DC, {{X + S - 1, Y}, {X - 1, Y + S}}, C, 2);
        break;
    case DFCS_CAPTIONMIN:
        FillRect(DC, {X + 1, Y + S - 2, X + S - 1, Y + S}, GetSysColorBrush(COLOR_BTNTEXT));
        break;
    case DFCS_CAPTIONMAX: {
        HBRUSH B = CreateSolidBrush(C);
        FrameRect(DC, {X, Y, X + S, Y + S}, B);
        FillRect(DC, {X, Y, X + S, Y + 2}, B);
        DeleteObject(B);
        break;
    }
    case DFCS_CAPTIONRESTORE: {
        HBRUSH B = CreateSolidBrush(C);
        // Two overlapping windows of side Q, 5 when S is 8. The rear one at the upper right is
        // drawn first, then the front area is filled with the face colour to hide the overlap, and
        // the front frame comes last.
        const int32_t Q = S * 2 / 3;
        FrameRect(DC, {X + S - Q, Y, X + S, Y + Q}, B);
        FillRect(DC, {X + S - Q, Y, X + S, Y + 2}, B);
        FillRect(DC, {X, Y + S - Q, X + Q, Y + S}, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(DC, {X, Y + S - Q, X + Q, Y + S}, B);
        FillRect(DC, {X, Y + S - Q, X + Q, Y + S - Q + 2}, B);
        DeleteObject(B);
        break;
    }
    case DFCS_CAPTIONHELP: {
        const COLORREF OldColor = SetTextColor(DC, C);
        const int32_t OldMode = SetBkMode(DC, TRANSPARENT);
        TRect T = G;
        DrawText(DC, "?", &T, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SetBkMode(DC, OldMode);
        SetTextColor(DC, OldColor);
        break;
    }
    // The face is already painted by now, so an unknown kind returns 0 but still leaves a blank
    // button.
    default:
        return 0;
    }
    return 1;
}

BOOL DrawScrollControl(HDC DC, TRect* Rect, UINT State) {
    const TRect R = *Rect;
    const UINT Kind = State & 0xFF;
    // The size grip has no button face and leaves *Rect as it was passed.
    if (Kind == DFCS_SCROLLSIZEGRIP) {
        FillRect(DC, R, GetSysColorBrush(COLOR_BTNFACE));
        for (int32_t K = 0; K < 3; ++K) {
            // O is 2, 6 and 10, so each group of one highlight and two shadow lines lies four
            // pixels further from the bottom-right corner. The lines end on R.Bottom, just below
            // the rectangle, but that end point is not drawn.
            const int32_t O = 4 * K + 2;
            LineColor(DC, {{R.Right - 1, R.Bottom - 1 - O - 2}, {R.Right - O - 3, R.Bottom}}, GetSysColor(COLOR_BTNHIGHLIGHT));
            LineColor(DC, {{R.Right - 1, R.Bottom - 1 - O}, {R.Right - O - 1, R.Bottom}}, GetSysColor(COLOR_BTNSHADOW));
            LineColor(DC, {{R.Right - 1, R.Bottom - O}, {R.Right - O, R.Bottom}}, GetSysColor(COLOR_BTNSHADOW));
        }
        return 1;
    }
    ButtonFace(DC, Rect, State);
    const TRect G = GlyphRect(R, State);
    switch (Kind) {
    case DFCS_SCROLLUP: Arrow(DC, G, 0, GlyphColor(State)); break;
    case DFCS_SCROLLDOWN:
    case DFCS_SCROLLCOMBOBOX: Arrow(DC, G, 1, GlyphColor(State)); break;
    case DFCS_SCROLLLEFT: Arrow(DC, G, 2, GlyphColor(State)); break;
    case DFCS_SCROLLRIGHT: Arrow(DC, G, 3, GlyphColor(State)); break;
    default: return 0;
    }
    return 1;
}

// Menu glyphs are drawn black on white, as masks for the caller to colour.
BOOL DrawMenuControl(HDC DC, TRect* Rect, UINT State) {
    const TRect R = *Rect;
    FillRect(DC, R, GetStockObject(WHITE_BRUSH));
    switch (State & 0xFF) {
    case DFCS_MENUARROW: Arrow(DC, R, 3, RGB(0, 0, 0)); break;
    // This kind points left despite its name: it is the submenu arrow for right-to-left menus.
    case DFCS_MENUARROWRIGHT: Arrow(DC, R, 2, RGB(0, 0, 0)); break;
    case DFCS_MENUCHECK: CheckMark(DC, R, RGB(0, 0, 0)); break;
    case DFCS_MENUBULLET: {
        const int32_t D = std::max(2, std::min(R.Width(), R.Height()) / 3);
        const int32_t X = (R.Left + R.Right - D) / 2, Y = (R.Top + R.Bottom - D) / 2;
        EllipseColor(DC, {X, Y, X + D - 1, Y + D - 1}, RGB(0, 0, 0), true);
        break;
    }
    default: return 0;
    }
    return 1;
}

}  // namespace GdiEdgesImpl

using namespace GdiImpl;
using namespace GdiEdgesImpl;

BOOL DrawEdge(HDC DC, TRect* Rect, UINT Edge, UINT Flags) {
    if (!Rect || (Flags & 0x10)) return 0;  // diagonal edges are not drawn
    TGuard G(Mutex());
    if (!FindDC(DC)) return 0;
    TRect R = *Rect;
    // Only the four side bits reach EdgeRing and Deflate, so a side that is not flagged is neither
    // drawn nor shrunk.
    const UINT Sides = Flags & BF_RECT;
    const UINT Outer = Edge & BDR_OUTER, Inner = Edge & BDR_INNER;
    TEdgeColors OuterColors{}, InnerColors{};
    // BF_MONO wins over BF_FLAT when both are set, and either one makes the raised or sunken
    // direction irrelevant.
    if (Flags & BF_MONO) {
        OuterColors = {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
        InnerColors = {COLOR_WINDOW, COLOR_WINDOW};
    } else if (Flags & BF_FLAT) {
        OuterColors = {COLOR_BTNSHADOW, COLOR_BTNSHADOW};
        InnerColors = {COLOR_BTNFACE, COLOR_BTNFACE};
    } else {
        // An edge drawn alone softens with the other edge of its own direction.
        const bool RaisedOuter = Outer ? (Outer & BDR_RAISEDOUTER) != 0 : (Inner & BDR_RAISEDINNER) != 0;
        // A missing edge borrows the direction of the one present, which shows only through the
        // BF_SOFT swap. BDR_RAISEDOUTER alone has COLOR_3DLIGHT at its top left, and BF_SOFT turns
        // that into COLOR_BTNHIGHLIGHT.
        const bool RaisedInner = Inner ? (Inner & BDR_RAISEDINNER) != 0 : RaisedOuter;
        OuterColors = RaisedOuter ? TEdgeColors{COLOR_3DLIGHT, COLOR_3DDKSHADOW}
                                  : TEdgeColors{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
        InnerColors = RaisedInner ? TEdgeColors{COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}
                                  : TEdgeColors{COLOR_3DDKSHADOW, COLOR_3DLIGHT};
        if (Flags & BF_SOFT) std::swap(OuterColors.TopLeft, InnerColors.TopLeft);
    }
    if (Outer) {
        EdgeRing(DC, R, Sides, OuterColors);
        R = Deflate(R, Sides);
    }
    if (Inner) {
        EdgeRing(DC, R, Sides, InnerColors);
        R = Deflate(R, Sides);
    }
    // R is now what the rings left over, or the whole rectangle if Edge named none.
    if (Flags & BF_MIDDLE) FillRect(DC, R, GetSysColorBrush((Flags & (BF_MONO | BF_FLAT)) ? COLOR_WINDOW : COLOR_BTNFACE));
    if (Flags & BF_ADJUST) *Rect = R;
    return 1;
}

BOOL DrawFocusRect(HDC DC, const TRect& Rect) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D) return 0;
    TTarget T;
    if (!BeginTarget(*D, T)) return 0;
    // Working in device pixels keeps the dots one pixel in size whatever the DC's mapping.
    const TRect R = ToDeviceRect(D->S, Rect);
    std::vector<TSpan> Dots;
    auto Dot = [&](int32_t X, int32_t Y) {
        // Tying the pattern to X + Y, not to the rectangle's corner, fixes the dots to the device
        // grid. For {0, 0, 4, 3} the dots are x 0 and 2 on rows 0 and 2, and x 3 on row 1.
        if (((X + Y) & 1) == 0) Dots.push_back({Y, X, X + 1});
    };
    for (int32_t X = R.Left; X < R.Right; ++X) {
        Dot(X, R.Top);
        // A pixel listed twice could be inverted back, so a rectangle one row high skips its
        // second row. The side loop below leaves out the corners, and skips the second column at
        // width one, for the same reason.
        if (R.Bottom - 1 > R.Top) Dot(X, R.Bottom - 1);
    }
    for (int32_t Y = R.Top + 1; Y < R.Bottom - 1; ++Y) {
        Dot(R.Left, Y);
        if (R.Right - 1 > R.Left) Dot(R.Right - 1, Y);
    }
    // R2_NOT inverts the destination and ignores the paint colour, so a default TPaint will do.
    // Drawing the same rectangle again removes it.
    PaintSpans(T, Dots, TPaint(), R2_NOT);
    EndTarget(T);
    return 1;
}

BOOL DrawFrameControl(HDC DC, TRect* Rect, UINT Type, UINT State) {
    if (!Rect) return 0;
    // Held until the helper returns, so the face and the glyph are drawn under one lock. The
    // helpers rely on the null and DC checks made here.
    TGuard G(Mutex());
    if (!FindDC(DC)) return 0;
    switch (Type) {
    case DFC_BUTTON: return DrawButtonControl(DC, Rect, State);
    case DFC_CAPTION: return DrawCaptionControl(DC, Rect, State);
    case DFC_SCROLL: return DrawScrollControl(DC, Rect, State);
    case DFC_MENU: return DrawMenuControl(DC, Rect, State);
    default: return 0;
    }
}
