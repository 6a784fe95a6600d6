// The page control's own painting: the strip behind the tabs, the frame around the page in the
// page's colours, every tab with its fill, borders, background bitmap, picture, close button and
// caption, the hover outline and the focus rectangle. The strip, frame and borders are worked out
// as if the tabs were on top and turned to the side they are on; fills, pictures and captions
// are placed on the control as they are.
#include "styled/StyPageControl.h"

#include "platform/win/Gdi.h"
#include "styled/StyTabDraw.h"
#include "ui/GraphicsCanvas.h"

#include <algorithm>
#include <vector>

using namespace StyPages;

namespace {

constexpr int CloseWidth = 12;
constexpr int CloseHeight = 11;

void FillBox(TCanvas* C, TColor Color, const TRect& R);

// One-pixel lines through Points, each segment without its end point (as a pen draws them),
// the last point left out; the strip's lines are all horizontal or vertical.
void TabLine(TCanvas* C, TColor Color, const std::vector<TPoint>& P) {
    for (size_t I = 1; I < P.size(); ++I) {
        const TPoint A = P[I - 1], B = P[I];
        if (A.Y == B.Y && A.X != B.X)
            FillBox(C, Color, A.X < B.X ? TRect(A.X, A.Y, B.X, A.Y + 1) : TRect(B.X + 1, A.Y, A.X + 1, A.Y + 1));
        else if (A.X == B.X && A.Y != B.Y)
            FillBox(C, Color, A.Y < B.Y ? TRect(A.X, A.Y, A.X + 1, B.Y) : TRect(A.X, B.Y + 1, A.X + 1, A.Y + 1));
    }
}

// The strip as if the tabs were on top, in "upright" coordinates: they map to the control's
// mirrored for tabs at the bottom and turned for tabs on the left or right, so that the tabs'
// outer edge is always upright row 0 and the page lies below them.
struct TSideMap {
    TTabPosition Side;
    int W, H;  // the control's size

    bool Turned() const { return Side == tpLeft || Side == tpRight; }
    int Width() const { return Turned() ? H : W; }
    int Height() const { return Turned() ? W : H; }
    TPoint operator()(TPoint P) const {
        switch (Side) {
            case tpBottom: return TPoint(P.X, H - 1 - P.Y);
            case tpLeft: return TPoint(P.Y, P.X);
            case tpRight: return TPoint(W - 1 - P.Y, P.X);
            case tpTop: break;
        }
        return P;
    }
    // An upright rectangle (right and bottom exclusive) on the control.
    TRect operator()(const TRect& R) const {
        if (R.Right <= R.Left || R.Bottom <= R.Top) return {};
        const TPoint A = (*this)(TPoint(R.Left, R.Top)), B = (*this)(TPoint(R.Right - 1, R.Bottom - 1));
        return TRect(std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X) + 1, std::max(A.Y, B.Y) + 1);
    }
    // A rectangle of the control, upright.
    TRect Upright(const TRect& R) const {
        switch (Side) {
            case tpBottom: return TRect(R.Left, H - R.Bottom, R.Right, H - R.Top);
            case tpLeft: return TRect(R.Top, R.Left, R.Bottom, R.Right);
            case tpRight: return TRect(R.Top, W - R.Right, R.Bottom, W - R.Left);
            case tpTop: break;
        }
        return R;
    }
};

// Drawing in upright coordinates.
struct TUprightCanvas {
    TCanvas* C;
    TSideMap Map;
    void Line(TColor Color, std::initializer_list<TPoint> Points) const {
        std::vector<TPoint> Mapped;
        for (const TPoint& P : Points) Mapped.push_back(Map(P));
        TabLine(C, Color, Mapped);
    }
    // The outline of the rectangle (Left, Top)-(Right, Bottom), right and bottom exclusive.
    void Outline(TColor Color, const TRect& R) const {
        Line(Color, {TPoint(R.Left, R.Top), TPoint(R.Right - 1, R.Top), TPoint(R.Right - 1, R.Bottom - 1),
                     TPoint(R.Left, R.Bottom - 1), TPoint(R.Left, R.Top)});
    }
    void Fill(TColor Color, const TRect& R) const { FillBox(C, Color, Map(R)); }
};

void FillBox(TCanvas* C, TColor Color, const TRect& R) {
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->FillRect(R);
}

// Fills R with Color, or with a 16-step gradient to ColorTo.
void FillTab(TCanvas* C, TColor Color, TColor ColorTo, TGradientDirection Direction, TRect R) {
    if (Color == clNone) return;
    if (ColorTo == clNone) {
        FillBox(C, Color, R);
        return;
    }
    const bool Horizontal = Direction == gdHorizontal;
    R.Bottom -= 1;
    if (Horizontal) R.Right -= 1;
    DrawGradient(C, Color, ColorTo, Horizontal, R, 16);
}

}  // namespace

void TStyPageControl::Paint() {
    if (FTabBorder3D) TCustomTabControl::Paint();
    else PaintTabs(Canvas());
}

void TStyPageControl::DrawCloseButton(TCanvas* C, int X, int Y, TCloseLook Look) {
    if (!FCloseGlyph->Empty()) {
        const int W = std::min(CloseWidth, FCloseGlyph->Width());
        const int H = std::min(CloseHeight, FCloseGlyph->Height());
        DrawTransparentBitmap(C->Handle(), FCloseGlyph.get(), X, Y, FCloseGlyph->TransparentColor(), 0, 0, W, H);
        return;
    }
    const TColor FillColor = Look == clkPressed ? clSilver : clWhite;
    const TColor Border = Look == clkNormal ? clGray : clBlack;
    const TColor Cross = Look == clkHot ? clGray : clBlack;
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(FillColor);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetColor(Border);
    C->Rectangle(X, Y, X + CloseWidth, Y + CloseHeight);
    C->Pen()->SetColor(Cross);
    static constexpr int Strokes[4][4] = {{3, 7, 9, 2}, {4, 7, 8, 2}, {3, 3, 9, 8}, {4, 3, 8, 8}};
    for (const auto& S : Strokes) {
        C->MoveTo(X + S[0], Y + S[1]);
        C->LineTo(X + S[2], Y + S[3]);
    }
}

void TStyPageControl::PaintTabs(TCanvas* C) {
    const TTabPosition Side = TabPosition();
    const TSideMap Map{Side, Width(), Height()};
    const TUprightCanvas U{C, Map};
    const int W = Map.Width();
    const int H = Map.Height();
    const TColor ParentColor = Parent() ? Parent()->Color() : clBtnFace;
    C->Font()->Assign(Font());

    // The strip's edge towards the page and the tabs' far end; the space around each tab in the
    // parent's colour.
    int S = 0, E = 0;
    bool AnyTab = false;
    std::vector<TRect> Rects = TabRects();
    for (TRect& Tab : Rects) {
        const TRect R = Tab = Map.Upright(Tab);
        S = std::max(S, R.Bottom);
        E = std::max(E, R.Right);
        U.Fill(ParentColor, TRect(R.Left - 2, R.Top - 2, R.Right + 2, R.Bottom));
        AnyTab = true;
    }
    if (!AnyTab) S = 2;

    // The end of a single row, where the scroll arrows stand.
    if (!Map.Turned() && !MultiLine()) {
        U.Fill(FColor, TRect(W - 35, 0, W, S));
        U.Line(Side == tpTop ? clWhite : cl3DDkShadow, {TPoint(std::max(E, W - 35), S), TPoint(W, S)});
    }
    U.Fill(FTabBackGroundColor, TRect(0, 0, W, S));

    // The frame around the page, three pixels wide, in the page's colours; its gradient runs down
    // the control whatever the side of the tabs, and starts with a solid band along the page's top.
    TStyTabSheet* Page = FActivePage;
    const bool Coloured = Page && (Page->Color() != clNone || Page->FColorTo != clNone);
    if (Coloured) {
        const int D = FTabSheet3D ? 1 : 0;
        const TRect Band[] = {TRect(1, S + D, 4, H - 1), TRect(1, S + D, W - 1, S + 4), TRect(W - 4, S + D, W - 1, H - 1),
                              TRect(1, H - 4, W - 1, H - 1)};
        for (const TRect& B : Band) {
            const TRect Clip = Map(B);
            if (Page->FColorTo == clNone) FillBox(C, Page->Color(), Clip);
            else DrawGradient(C, Page->Color(), Page->FColorTo, false, ClientRect(), 16, &Clip);
        }
        const TRect Area = Map(TRect(0, S, W, H));
        if (Page->FColorTo != clNone) FillBox(C, Page->Color(), TRect(Area.Left + 1, Area.Top + 1, Area.Right - 1, Area.Top + 4));
    }

    if (!FTabSheet3D) {
        U.Line(FTabSheetBorderColor, {TPoint(0, S), TPoint(0, H - 1), TPoint(W - 1, H - 1), TPoint(W - 1, S), TPoint(0, S)});
        if (!Coloured) U.Line(FColor, {TPoint(1, H - 2), TPoint(W - 2, H - 2), TPoint(W - 2, S)});
        if (FRoundEdges) {
            U.Line(FColor, {TPoint(0, H - 4), TPoint(0, H - 1), TPoint(4, H - 1)});
            U.Line(FColor, {TPoint(W - 4, H - 1), TPoint(W - 1, H - 1), TPoint(W - 1, H - 5)});
            U.Line(FTabSheetBorderColor, {TPoint(1, H - 4), TPoint(1, H - 2)});
            U.Line(FTabSheetBorderColor, {TPoint(2, H - 2), TPoint(4, H - 2)});
            U.Line(FTabSheetBorderColor, {TPoint(W - 4, H - 2), TPoint(W - 2, H - 2)});
            U.Line(FTabSheetBorderColor, {TPoint(W - 2, H - 3), TPoint(W - 2, H - 5)});
        }
    }

    bool SplitFlag = false;
    if (!FTabSplitLine && PageCount() > 0 && AnyTab) {
        TColor Split = Coloured ? Page->Color() : FColor;
        if (Side == tpBottom && Coloured && Page->FColorTo != clNone) Split = Page->FColorTo;
        U.Line(Split, {TPoint(3, S), TPoint(E + FTabOverlap, S)});
        SplitFlag = true;
    }

    // The tabs from the last page to the first; an active tab with its own background bitmap
    // comes last, over its neighbours.
    struct TPutAside { TRect Rect; int X, Y; } Aside{};
    bool HaveAside = false;
    const bool CustomDraw = static_cast<bool>(OnDrawTab);
    const int LM = FTabMargin->LeftMargin(), TM = FTabMargin->TopMargin();
    for (int P = PageCount() - 1; P >= 0; --P) {
        TStyTabSheet* Sheet = FPages[static_cast<size_t>(P)];
        if (!Sheet->FTabShowing) continue;
        TRect R = Rects[static_cast<size_t>(Sheet->TabIndex())];
        const TRect Original = Map(R);
        const bool A = Sheet == FActivePage;
        const bool Lit = TCustomTabControl::Highlighted(Sheet->TabIndex());
        if (CustomDraw) OnDrawTab(this, P, Original, A);

        TColor Color = Sheet->FTabColor, ColorTo = Sheet->FTabColorTo;
        TGradientDirection Direction = Sheet->FTabGradientDirection;
        if (Lit) {
            Color = clHighlight;
            ColorTo = clNone;
        } else if (A && FActiveColor != clNone) {
            Color = FActiveColor;
            ColorTo = FActiveColorTo;
        } else if (P == FHoverTab && (FTabHoverColor != clNone || FTabHoverColorTo != clNone)) {
            Color = FTabHoverColor;
            ColorTo = FTabHoverColorTo;
            Direction = Sheet->FHoverGradientDirection;
        }
        // The caption's origin, moved towards the page on the active tab.
        const int Lower = A ? FLowerActive : 0;
        const int Start = Sheet->FShowClose ? 18 : 4;
        const int Along = Start - (Sheet->FShowClose ? 1 : 0);  // 4, or 17 past a close button
        int X = Original.Left + Start, Y = Original.Top + 1 + Lower;
        switch (Side) {
            case tpTop: break;
            case tpBottom: Y = Original.Top + (A ? FLowerActive + 1 : 0); break;
            case tpLeft:
                X = Original.Left + 1 + Lower;
                Y = Original.Bottom - Along;
                break;
            case tpRight:
                X = Original.Right - 1 - Lower;
                Y = Original.Top + Along;
                break;
        }

        if (FTabBackGround->Empty()) {
            R.Top -= 1;
            if (!CustomDraw) FillTab(C, Color, ColorTo, Direction, Map(R));
            C->Brush()->SetStyle(bsClear);
            switch (FTabStyle) {
                case tsClassic:
                    if (A) {
                        U.Line(FTabBorderColor, {TPoint(R.Left, R.Bottom - 1), TPoint(R.Left, R.Top), TPoint(R.Right, R.Top),
                                                 TPoint(R.Right, R.Bottom)});
                    } else {
                        if (R.Bottom < S) SplitFlag = false;
                        U.Outline(FTabBorderColor,
                                  TRect(R.Left, R.Top, R.Right > W - 5 ? R.Right : R.Right + 1, R.Bottom + (SplitFlag ? 1 : 0)));
                        if (!FTabSheet3D && !FTabSplitLine) SplitFlag = true;
                    }
                    break;
                case tsDotNet:
                case tsDelphi: {
                    if (A) {
                        if (FTabStyle == tsDotNet)
                            U.Line(FTabBorderColor, {TPoint(R.Left, R.Bottom), TPoint(R.Left, R.Top), TPoint(R.Right, R.Top),
                                                     TPoint(R.Right, R.Bottom)});
                        else {
                            U.Line(FTabBorderColor, {TPoint(R.Left, R.Bottom), TPoint(R.Left, R.Top)});
                            U.Line(FTabBorderColor, {TPoint(R.Right, R.Top), TPoint(R.Right, R.Bottom)});
                        }
                        break;
                    }
                    U.Line(FTabBorderColor, {TPoint(R.Left, R.Bottom), TPoint(R.Right, R.Bottom)});
                    const TStyTabSheet* Next = FindNextPage(Sheet, true);
                    const bool LastOfRow = E - R.Right <= 3;
                    if (Next && Next->TabIndex() < Sheet->TabIndex()) Next = nullptr;  // wrapped round
                    if (LastOfRow || Next != FActivePage) {
                        if (FTabStyle == tsDotNet) {
                            U.Line(FActiveColor, {TPoint(R.Right - 2, R.Bottom - 3), TPoint(R.Right - 2, R.Top + 2)});
                            U.Line(FActiveColor, {TPoint(R.Right - 3, R.Bottom - 3), TPoint(R.Right - 3, R.Top + 2)});
                        } else {
                            U.Line(FTabBorderColor, {TPoint(R.Right - 2, R.Bottom), TPoint(R.Right - 2, R.Top)});
                        }
                    }
                    break;
                }
            }
        } else {
            if (Side == tpLeft) X -= 2;
            if (Side == tpRight) X -= TabHeight() / 3;
            Y += Map.Turned() ? -3 : 3;
            if (A && !FTabBackGroundActive->Empty()) {
                Aside = {Original, X, Y};
                HaveAside = true;
                continue;
            }
            DrawTabBackground(C, FTabBackGround.get(), Original, 1, Original.Top - 2);
        }
        X += LM;
        Y += Side == tpLeft ? -TM : TM;
        if (Sheet->FShowClose) {
            TPoint Corner(Original.Left + LM + 2, Original.Top + TM + 2 + Lower);
            if (Side == tpLeft) Corner = TPoint(Original.Left + LM + 2 + Lower, Original.Bottom - TM - 13);
            if (Side == tpRight) Corner = TPoint(Original.Left + LM + 4 - Lower, Original.Top + TM + 2);
            DrawCloseButton(C, Corner.X, Corner.Y, CloseLookOf(Sheet));
        }
        if (!CustomDraw) PaintTabContent(C, Sheet, Map(R), X, Y, A, Lit);
    }
    if (HaveAside) {
        TRect R = Aside.Rect;
        DrawTabBackground(C, FTabBackGroundActive.get(), R, 2, FLowerActive >= 1 ? R.Top - 1 : R.Top - 2);
        const int X = Aside.X + LM;
        const int Y = Aside.Y + (Side == tpLeft ? -TM : TM);
        if (FActivePage->FShowClose)
            DrawCloseButton(C, R.Left + LM + 2, R.Top + TM + 2 + FLowerActive, CloseLookOf(FActivePage));
        if (Map.Turned()) R.Bottom -= FTabOverlap;
        else R.Right -= FTabOverlap;
        if (!CustomDraw)
            PaintTabContent(C, FActivePage, R, X, Y, true, TCustomTabControl::Highlighted(FActivePage->TabIndex()));
    }

    // The hovered tab's outline, open towards the page.
    if (FHoverTab >= 0 && FHoverTab < PageCount() && FTabHoverBorder != clNone) {
        const TStyTabSheet* Hovered = FPages[static_cast<size_t>(FHoverTab)];
        if (Hovered != FActivePage && Hovered->FTabShowing) {
            TRect R = Rects[static_cast<size_t>(Hovered->TabIndex())];
            R.Top -= 1;
            if (R.Right > W - 5) R.Right -= 1;
            U.Line(FTabHoverBorder, {TPoint(R.Left, R.Bottom - 2), TPoint(R.Left, R.Top), TPoint(R.Right, R.Top),
                                     TPoint(R.Right, R.Bottom - 1)});
        }
    }
}

void TStyPageControl::DrawTabBackground(TCanvas* C, TBitmap* Bitmap, const TRect& R, int Before, int Top) {
    if (TabPosition() == tpLeft || TabPosition() == tpRight)
        DrawBitmapThreeSliceVert(Bitmap, C, R.Left - 2, R.Bottom + FTabOverlap - R.Top + 2, R.Top - Before);
    else
        DrawBitmapThreeSliceHorz(Bitmap, C, R.Left - Before, R.Right + FTabOverlap - R.Left + 2, Top);
}

TStyPageControl::TCloseLook TStyPageControl::CloseLookOf(const TStyTabSheet* Sheet) const {
    if (Sheet != FActivePage) return clkNormal;
    if (FCloseDown == Sheet && !FDockSite) return clkPressed;
    return FCloseHot ? clkHot : clkNormal;
}

void TStyPageControl::PaintTabContent(TCanvas* C, TStyTabSheet* Sheet, const TRect& R, int X, int Y, bool Active,
                                      bool Lit) {
    const TTabPosition Side = TabPosition();
    if (FImages && Sheet->FImageIndex >= 0) {
        // Before the caption as it reads: upwards on the left, downwards on the right.
        if (Side == tpLeft) {
            FImages->Draw(C, X + 1, Y - 14, Sheet->FImageIndex);
            Y -= FImages->Height();
        } else if (Side == tpRight) {
            FImages->Draw(C, X - 18, Y, Sheet->FImageIndex);
            Y += FImages->Height();
        } else {
            FImages->Draw(C, X - 2, Y, Sheet->FImageIndex);
            X += FImages->Width();
        }
    }
    if (Active) {
        C->Font()->Assign(FActiveFont.get());
    } else {
        C->Font()->Assign(Font());
        C->Font()->SetColor(Sheet->FTextColor);
    }
    if (Lit) C->Font()->SetColor(clHighlightText);
    if (!Sheet->FTabEnable) C->Font()->SetColor(clGray);
    if (!Sheet->Enabled()) C->Font()->SetColor(clGrayText);
    C->Brush()->SetStyle(bsClear);
    if (Side == tpLeft || Side == tpRight) {
        C->Font()->SetOrientation(Side == tpLeft ? 900 : -900);
        C->TextOut(X, Y, Sheet->Caption());
    } else {
        TRect Text(X, Y, R.Right, R.Bottom);
        DrawText(C->Handle(), Sheet->Caption(), &Text, DT_NOCLIP | DT_SINGLELINE);
    }
    C->Font()->Assign(Font());
    if (FShowFocus && Active && Focused()) {
        C->Pen()->SetStyle(psDot);
        C->Pen()->SetColor(clBlack);
        C->Rectangle(R.Left + 5, R.Top + 3, R.Right - 5, R.Bottom - 3);
        C->Pen()->SetStyle(psSolid);
    }
}
