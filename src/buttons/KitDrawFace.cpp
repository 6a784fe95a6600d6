/*
 * Paints button faces, 3-D frames and drop-down arrows straight onto a canvas, mostly with
 * DrawEdge. A face request goes to one of three painters, themed, Office or classic, and each
 * draws into the caller's rectangle and then replaces it with the smaller area left for the
 * caption and glyph. The classic painter fills the background, adds the outline of an active or
 * focused button, and hands the bevel to a helper that switches on a kind derived from style and
 * options. Pen and brush settings are not restored, so code that draws afterwards must set its
 * own.
 */
#include "buttons/KitDrawFace.h"

#include "buttons/KitApplication.h"
#include "buttons/KitRects.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsObjects.h"


namespace {

// A disabled button that is down counts here too, so it keeps the pushed-in frame and the shifted
// content.
bool IsDown(uint8_t State) {
    return State == KitStateDown || State == KitStatePressed || State == KitStateDropped ||
           State == KitStateDisabledDown;
}
bool IsDropped(uint8_t State) { return State == KitStateDropped || State == KitStateDisabledDown; }
bool IsDisabled(uint8_t State) { return State == KitStateDisabled || State == KitStateDisabledDown; }

// DrawEdge changes R only when Flags contains BF_ADJUST. With it, R shrinks past the edge and the
// next call draws inside; without it, the next call draws on the same pixels.
void Edge(TCanvas* Canvas, TRect& R, UINT EdgeKind, UINT Flags) { DrawEdge(Canvas->Handle(), &R, EdgeKind, Flags); }

// The clear brush makes Rectangle draw the outline alone and keeps what is already inside. The
// brush stays clear afterwards, so callers that go on to fill must set it again.
void FramedRect(TCanvas* Canvas, const TRect& R, TColor PenColor) {
    Canvas->Pen()->SetColor(PenColor);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Rectangle(R);
}

// The focus rectangle of an active face: solid brush, black text, the text colour kept.
void FocusRect(TCanvas* Canvas, const TRect& R) {
    Canvas->Brush()->SetStyle(bsSolid);
    const COLORREF Old = SetTextColor(Canvas->Handle(), 0);
    // DrawFocusRect inverts pixels by XOR, so a second call on the same rectangle would erase it;
    // draw it once per painted face.
    DrawFocusRect(Canvas->Handle(), R);
    SetTextColor(Canvas->Handle(), Old);
}

// Paints the four corner pixels in the button colour, which makes a square frame look slightly
// rounded. Right and Bottom lie just outside the rectangle, hence the - 1.
void ClearCorners(TCanvas* Canvas, const TRect& R) {
    Canvas->SetPixels(R.Left, R.Top, clBtnFace);
    Canvas->SetPixels(R.Right - 1, R.Top, clBtnFace);
    Canvas->SetPixels(R.Left, R.Bottom - 1, clBtnFace);
    Canvas->SetPixels(R.Right - 1, R.Bottom - 1, clBtnFace);
}

// The style's theme class decides which set of part states applies. The rectangle handed back is 3
// pixels inside the original one, and unlike the other painters this one does not shift it for a
// pressed button.
bool DrawThemedFace(TCanvas* Canvas, bool Hot, HTHEME Theme, uint32_t Options, uint8_t State,
                    TKitUserButtonStyle Style, TRect& Rect) {
    const bool HotLook = Hot || (Options & KitFaceHot);
    const bool Down = State == KitStateDown || State == KitStatePressed || IsDropped(State);
    int32_t Part = 1;
    int32_t PartState;
    TRect R = Rect;
    const std::string_view Class = KitStyleInfo(Style).ThemeClass;
    if (Class == "BUTTON") {
        // Later tests overwrite earlier ones: disabled wins over pressed, pressed over hot, hot
        // over focused.
        PartState = HotLook ? PBS_HOT : (Options & KitFaceFocused) ? PBS_DEFAULTED : PBS_NORMAL;
        if (Down) PartState = PBS_PRESSED;
        if (IsDisabled(State)) PartState = PBS_DISABLED;
        // Only the background grows by a pixel on each side; the content is still measured from
        // Rect. For 0,0,75,25 the theme draws -1,-1,76,26 and the content becomes 3,3,72,22.
        R = KitInflated(R, 1, 1);
    } else if (Class == "COMBOBOX") {
        PartState = Down ? CBXS_PRESSED : HotLook ? CBXS_HOT : CBXS_NORMAL;
        if (IsDisabled(State)) PartState = CBXS_DISABLED;
    } else {
        if (Options & KitFaceSplit) Part = (Options & KitFaceSplitDrop) ? TP_SPLITBUTTONDROPDOWN : TP_SPLITBUTTON;
        // The checked states belong to KitStateDown alone. Pressed and dropped buttons get
        // TS_PRESSED below, which also replaces the hot look.
        if (HotLook) PartState = State == KitStateDown ? TS_HOTCHECKED : TS_HOT;
        else PartState = State == KitStateDown ? TS_CHECKED : TS_NORMAL;
        if (State == KitStatePressed || IsDropped(State)) PartState = TS_PRESSED;
        if (IsDisabled(State)) PartState = TS_DISABLED;
    }
    // R is passed as the clip rectangle as well, so a theme part cannot paint outside it.
    DrawThemeBackground(Theme, Canvas->Handle(), Part, PartState, R, &R);
    Rect = KitInflated(R, -3, -3);
    if (Options & KitFaceActive) FocusRect(Canvas, Rect);
    return true;
}

// The hot colour replaces the pressed one, and only KitStateDown has a hot colour of its own: a
// hot button in KitStatePressed is filled with KitOfficeHot.
bool DrawOfficeFace(TCanvas* Canvas, bool Hot, TColor FaceColor, uint32_t Options, uint8_t State,
                    TKitUserButtonStyle Style, TRect& Rect) {
    const bool Down = State == KitStateDown || State == KitStatePressed || IsDropped(State);
    TColor Fill = Down ? KitOfficePressed : FaceColor;
    if (Hot || (Options & KitFaceHot)) Fill = State == KitStateDown ? KitOfficeHotDown : KitOfficeHot;
    // A fill equal to FaceColor means there is nothing to highlight. ubsOffice then paints a plain
    // face without a visible border, while ubsOfficeTransp paints nothing and leaves the
    // background showing.
    if (Fill != FaceColor) {
        Canvas->Pen()->SetColor(KitOfficeBorder);
        Canvas->Brush()->SetColor(Fill);
        Canvas->Rectangle(Rect);
    } else if (Style == ubsOffice) {
        Canvas->Pen()->SetColor(FaceColor);
        Canvas->Brush()->SetColor(FaceColor);
        Canvas->Rectangle(Rect);
    }
    Rect = KitInflated(Rect, -3, -3);
    if (Options & KitFaceActive) FocusRect(Canvas, Rect);
    // The shift comes after the focus rectangle, so only the content moves. A pressed 0,0,80,24
    // has its focus rectangle at 3,3,77,21 and its content at 4,4,78,22.
    if (Down) Rect = KitOffset(Rect, 1, 1);
    return false;
}

enum TFaceKind { fkWin31, fkSpeed, fkPush, fkFlat, fkDelphi, fkIntegrated, fkWin40Ext };

// Styles without a case of their own are flat, among them the Explorer, Navigator and
// ubsDelphiFlat styles. ubsWin40 is the one style whose kind also depends on the options.
TFaceKind FaceKind(TKitUserButtonStyle Style, uint32_t Options) {
    switch (Style) {
    case ubsWin31: return fkWin31;
    case ubsWin40: return (Options & KitFaceSpeedFrame) ? fkSpeed : fkPush;
    case ubsDelphi: return fkDelphi;
    case ubsIntegrated:
    case ubsCombo: return fkIntegrated;
    case ubsWin40Ext: return fkWin40Ext;
    default: return fkFlat;
    }
}

// R is working space that the edges may shrink, and the caller does not use it afterwards. Content
// is what counts: only the Win31 frame changes it, so for the other kinds the content margin does
// not depend on how thick the bevel is.
void DrawClassicFrame(TCanvas* Canvas, bool HotLook, TColor FaceColor, uint32_t Options, bool Down,
                      TKitUserButtonStyle Style, TRect& R, TRect& Content) {
    const bool Explorer = Style == ubsExplorer || Style == ubsExplorerColored;
    switch (FaceKind(Style, Options)) {
    case fkWin31:
        // Neither call has BF_ADJUST, so both halves lie on the same outermost ring and R has to
        // be moved in by hand afterwards.
        Edge(Canvas, R, BDR_SUNKENOUTER, BF_TOPLEFT | BF_SOFT);
        Edge(Canvas, R, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
        if (Options & KitFaceClearCorners) ClearCorners(Canvas, R);
        R = KitInflated(R, -1, -1);
        if (Down) {
            Edge(Canvas, R, BDR_SUNKENINNER, BF_TOPLEFT);
        } else {
            // Each call moves R in by a pixel, so the second ring lies inside the first and the
            // bevel is two pixels thick.
            Edge(Canvas, R, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
            Edge(Canvas, R, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
        }
        Content = KitInflated(Content, -1, -1);
        break;
    case fkSpeed:
        if (!Down) KitDrawFrame(Canvas, R, lsRaisedspb, BF_RECT);
        else if (Options & KitFaceSunkenDown) Edge(Canvas, R, EDGE_SUNKEN, BF_RECT);
        else KitDrawFrame(Canvas, R, lsLowered, BF_RECT);
        break;
    case fkPush:
        if (Down) {
            // Two flat outlines, black outside and grey inside, replace the raised bevel and make
            // the button look pushed in.
            FramedRect(Canvas, R, clBlack);
            FramedRect(Canvas, KitInflated(R, -1, -1), clGray);
        } else if (Options & KitFaceActive) {
            Edge(Canvas, R, BDR_RAISEDOUTER, BF_RECT | BF_SOFT | BF_ADJUST);
            Edge(Canvas, R, BDR_RAISEDINNER, BF_BOTTOMRIGHT | BF_ADJUST);
        } else {
            KitDrawFrame(Canvas, R, lsRaisedspb, BF_RECT);
        }
        break;
    case fkFlat:
        // These two styles get an extra outline when down or hot, and the bevel then goes one
        // pixel further in.
        if ((Style == ubsNavigator || Style == ubsDelphiFlat) && (Down || HotLook)) {
            Canvas->Rectangle(R);
            R = KitInflated(R, -1, -1);
        }
        if (Down) {
            Edge(Canvas, R, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        } else if (HotLook) {
            Edge(Canvas, R, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
        } else if (!Explorer) {
            Canvas->Brush()->SetColor(FaceColor);
            Canvas->FillRect(R);
        }
        break;
    case fkDelphi:
        FramedRect(Canvas, R, clBlack);
        if (Down) {
            // LineTo leaves out its end point. For R = 0,0,20,10 the grey line runs up column 1
            // from row 8, then along row 1 to column 18, and does not touch the black outline in
            // column 19.
            Canvas->Pen()->SetColor(clGray);
            Canvas->MoveTo(R.Left + 1, R.Bottom - 2);
            Canvas->LineTo(R.Left + 1, R.Top + 1);
            Canvas->LineTo(R.Right - 1, R.Top + 1);
        } else {
            R = KitInflated(R, -1, -1);
            Edge(Canvas, R, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
        }
        break;
    case fkIntegrated:
        Canvas->Brush()->SetColor(FaceColor);
        if (Down) {
            Canvas->Pen()->SetColor(clGray);
            Canvas->Rectangle(R);
        } else {
            // The order matters because each step paints over the one before. Black goes all
            // round, the button colour then covers the top and left, a white rectangle follows one
            // pixel inside, and grey covers its right and bottom sides. Black remains on the outer
            // right and bottom as the shadow.
            Canvas->Pen()->SetColor(clBlack);
            Canvas->Rectangle(R);
            Canvas->Pen()->SetColor(clBtnFace);
            Canvas->MoveTo(R.Right - 2, R.Top);
            Canvas->LineTo(R.Left, R.Top);
            Canvas->LineTo(R.Left, R.Bottom);
            Canvas->Pen()->SetColor(clWhite);
            Canvas->Rectangle(KitInflated(R, -1, -1));
            Canvas->Pen()->SetColor(clGray);
            Canvas->MoveTo(R.Right - 2, R.Top + 1);
            Canvas->LineTo(R.Right - 2, R.Bottom - 2);
            Canvas->LineTo(R.Left, R.Bottom - 2);
        }
        break;
    case fkWin40Ext:
        if (Down) Edge(Canvas, R, EDGE_SUNKEN, BF_RECT);
        else if (HotLook) KitDrawFrame(Canvas, R, lsRaisedspb, BF_RECT);
        else Edge(Canvas, R, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
        break;
    }
}

// Works from the outside in: background, outline, bevel, focus rectangle, content. Options is a
// copy, so clearing a bit here does not reach the caller.
bool DrawClassicFace(TCanvas* Canvas, bool Hot, TColor FaceColor, uint32_t Options, uint8_t State,
                     TKitUserButtonStyle Style, TRect& Rect) {
    const bool HotLook = Hot || (Options & KitFaceHot);
    const bool Down = IsDown(State);
    const bool Flat = FaceKind(Style, Options) == fkFlat;
    TRect R = Rect;
    if (Style != ubsExplorer && Style != ubsExplorerColored) {
        // Only KitStateDown gets the pattern, which tells a button that stays down from one being
        // pressed. A hot flat button is filled with the plain colour even then.
        if (State == KitStateDown && !(Flat && HotLook)) Canvas->Brush()->SetBitmap(KitApplication()->PatternBitmap(FaceColor));
        else Canvas->Brush()->SetColor(FaceColor);
        Canvas->FillRect(R);
        // The pattern must leave the brush here, or the rectangles drawn by the frame code would
        // be filled with it.
        Canvas->Brush()->SetBitmap(nullptr);
        Canvas->Brush()->SetColor(FaceColor);
    }
    if (!Down && (Options & (KitFaceActive | KitFaceFocused))) {
        FramedRect(Canvas, R, clWindowFrame);
        if (Style == ubsWin31 && (Options & KitFaceClearCorners)) {
            ClearCorners(Canvas, R);
            // The corners are cleared on the outer outline. Without dropping the bit, the Win31
            // frame would clear them again one pixel further in.
            Options &= ~KitFaceClearCorners;
        }
        R = KitInflated(R, -1, -1);
        Canvas->Brush()->SetColor(FaceColor);
    }
    TRect Content = R;
    DrawClassicFrame(Canvas, HotLook, FaceColor, Options, Down, Style, R, Content);
    if (Options & KitFaceActive) {
        // The different insets keep the focus rectangle still while the button is pressed. A
        // raised 0,0,80,24 loses 1 to the outline and 3 here, a pressed one has no outline and
        // loses 4; both give 4,4,76,20.
        const int32_t Inset = Down ? 4 : 3;
        FocusRect(Canvas, KitInflated(Content, -Inset, -Inset));
    }
    Content = KitInflated(Content, -3, -3);
    if (Down) Content = KitOffset(Content, 1, 1);
    Rect = Content;
    return true;
}

}  // namespace

bool KitDrawButtonFace(HWND Parent, TCanvas* Canvas, bool Hot, HTHEME Theme, TColor FaceColor, uint32_t Options,
                       uint8_t State, TKitUserButtonStyle Style, TRect& Rect) {
    (void)Parent;
    // The theme is tested before the style, so a themed Office button goes through the themed
    // painter and answers true.
    if ((Options & KitFaceThemed) && Theme != 0) return DrawThemedFace(Canvas, Hot, Theme, Options, State, Style, Rect);
    if (Style == ubsOffice || Style == ubsOfficeTransp)
        return DrawOfficeFace(Canvas, Hot, FaceColor, Options, State, Style, Rect);
    return DrawClassicFace(Canvas, Hot, FaceColor, Options, State, Style, Rect);
}

// Edges with BF_ADJUST shrink Rect as they are drawn, so the order of calls sets which ring is
// outside. Several styles add fixed sides to Sides and draw them even when the caller left them
// out.
void KitDrawFrame(TCanvas* Canvas, TRect& Rect, TKitBorderStyle Style, uint32_t Sides) {
    const UINT S = Sides;
    switch (Style) {
    case lsNone: break;
    case lsSingle:
        Edge(Canvas, Rect, BDR_SUNKENOUTER, S | BF_TOPLEFT | BF_SOFT | BF_ADJUST);
        Edge(Canvas, Rect, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
        break;
    case lsLowered: Edge(Canvas, Rect, EDGE_SUNKEN, S | BF_SOFT | BF_ADJUST); break;
    case lsRaised: Edge(Canvas, Rect, EDGE_RAISED, S | BF_SOFT | BF_ADJUST); break;
    case lsRaisedspb:
    case lsRaisedExt:
        Edge(Canvas, Rect, BDR_RAISEDOUTER, S | BF_SOFT | BF_ADJUST);
        // The inner edge exists only at the bottom and right. With all sides, 0,0,20,10 becomes
        // 1,1,18,8; lsRaisedExt then moves left and top in as well, giving an even 2,2,18,8.
        Edge(Canvas, Rect, BDR_RAISEDINNER, BF_BOTTOMRIGHT | BF_ADJUST);
        if (Style == lsRaisedExt) {
            ++Rect.Left;
            ++Rect.Top;
        }
        break;
    case lsLoweredspb:
        Edge(Canvas, Rect, BDR_SUNKENOUTER, S | BF_ADJUST);
        Edge(Canvas, Rect, BDR_SUNKENINNER, S | BF_TOPLEFT | BF_ADJUST);
        break;
    case lsLoweredExt:
        Edge(Canvas, Rect, BDR_SUNKENOUTER, S | BF_ADJUST);
        Edge(Canvas, Rect, BDR_SUNKENINNER, BF_TOPLEFT | BF_ADJUST);
        // The inner edge took space only at the top and left; this evens out the other two sides.
        --Rect.Right;
        --Rect.Bottom;
        break;
    case lsFrameInset: Edge(Canvas, Rect, EDGE_ETCHED, S | BF_ADJUST); break;
    case lsFrameOffset:
        Edge(Canvas, Rect, BDR_RAISEDINNER, S | BF_ADJUST);
        Edge(Canvas, Rect, BDR_SUNKENOUTER, S | BF_ADJUST);
        break;
    case lsWindowBorder:
        Edge(Canvas, Rect, BDR_RAISEDOUTER, S | BF_BOTTOMRIGHT | BF_ADJUST);
        // Leaves a one-pixel gap between the outer and inner edges at the left and top.
        ++Rect.Left;
        ++Rect.Top;
        Edge(Canvas, Rect, BDR_RAISEDINNER, S | BF_ADJUST);
        break;
    case lsSingleRaised: Edge(Canvas, Rect, BDR_RAISEDINNER, S | BF_ADJUST); break;
    case lsSingleLowered: Edge(Canvas, Rect, BDR_SUNKENOUTER, S | BF_ADJUST); break;
    case lsDoubleRaised:
        Edge(Canvas, Rect, BDR_RAISEDINNER, S | BF_ADJUST);
        Edge(Canvas, Rect, BDR_RAISEDINNER, S | BF_ADJUST);
        break;
    case lsDoubleLowered:
        Edge(Canvas, Rect, BDR_SUNKENOUTER, S | BF_ADJUST);
        Edge(Canvas, Rect, BDR_SUNKENOUTER, S | BF_ADJUST);
        break;
    }
}

int32_t KitBorderWidth(TKitBorderStyle Style) {
    if (Style == lsNone) return 0;
    if (Style == lsSingle || Style == lsSingleRaised || Style == lsSingleLowered) return 1;
    return 2;
}

namespace {

// Pointing down, the rows narrow to a single pixel: Size 4 gives widths 7, 5 and 3, then the tip
// set as a pixel. Pointing up, they widen around column M: 1, 3, 5 and 7. LineTo excludes its end
// point, which explains the + 1 in the second loop.
void DrawArrowShape(TCanvas* Canvas, int32_t X, int32_t Y, bool Down, TColor Color, int32_t Size) {
    Canvas->Pen()->SetColor(Color);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    if (Down) {
        for (int32_t I = 0; I <= Size - 2; ++I) {
            Canvas->MoveTo(X + I, Y + I);
            Canvas->LineTo(X + 2 * Size - I - 1, Y + I);
        }
        Canvas->SetPixels(X + Size - 1, Y + Size - 1, Color);
    } else {
        const int32_t M = X + Size / 2;
        for (int32_t I = 0; I <= Size - 1; ++I) {
            Canvas->MoveTo(M - I, Y + I);
            Canvas->LineTo(M + I + 1, Y + I);
        }
    }
}

}  // namespace

void KitDrawArrow(TCanvas* Canvas, int32_t X, int32_t Y, bool Enabled, bool Down, TColor Color, int32_t Size) {
    if (Size < 2 || Size > 15) return;
    if (Enabled) {
        DrawArrowShape(Canvas, X, Y, Down, Color, Size);
        return;
    }
    // The highlight copy lies one pixel lower and to the right and must come first, so the grey
    // arrow covers all but its rim. Color plays no part for a disabled arrow.
    DrawArrowShape(Canvas, X + 1, Y + 1, Down, clHighlightText, Size);
    DrawArrowShape(Canvas, X, Y, Down, clGrayText, Size);
}

bool KitIsTrueTypeFont(TFont* Font) {
    // The metrics describe the font selected in a device context, so the font goes into a
    // temporary one. The selection is declared after the context and is therefore destroyed before
    // it.
    const TMemoryDCOwner DC(CreateCompatibleDC(0));
    const TObjectSelection FontSelected(DC, Font->Handle());
    TEXTMETRIC Metrics;
    GetTextMetrics(DC, &Metrics);
    return (Metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}

bool KitIsTrueTypeFont(TCanvas* Canvas) {
    TEXTMETRIC Metrics;
    GetTextMetrics(Canvas->Handle(), &Metrics);
    return (Metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}
