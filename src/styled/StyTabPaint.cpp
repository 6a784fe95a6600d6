// The page control's own painting: the strip behind the tabs, the frame around the page in the
// page's colours, every tab with its fill, borders, background bitmap, picture, close button and
// caption, the hover outline and the focus rectangle. The platform lays the tabs out along the
// top, so the strip is painted for tabs on top.
#include "styled/StyPageControl.h"

#include "platform/win/Gdi.h"
#include "styled/StyTabDraw.h"
#include "ui/GraphicsCanvas.h"

#include <algorithm>

using namespace StyPages;

namespace {

constexpr int CloseWidth = 12;
constexpr int CloseHeight = 11;

void FillBox(TCanvas* C, TColor Color, const TRect& R);

// One-pixel lines through Points, each segment without its end point (as a pen draws them),
// the last point left out; the strip's lines are all horizontal or vertical.
void TabLine(TCanvas* C, TColor Color, std::initializer_list<TPoint> Points) {
    const TPoint* P = Points.begin();
    for (size_t I = 1; I < Points.size(); ++I) {
        const TPoint A = P[I - 1], B = P[I];
        if (A.Y == B.Y && A.X != B.X)
            FillBox(C, Color, A.X < B.X ? TRect(A.X, A.Y, B.X, A.Y + 1) : TRect(B.X + 1, A.Y, A.X + 1, A.Y + 1));
        else if (A.X == B.X && A.Y != B.Y)
            FillBox(C, Color, A.Y < B.Y ? TRect(A.X, A.Y, A.X + 1, B.Y) : TRect(A.X, B.Y + 1, A.X + 1, A.Y + 1));
    }
}

// The outline of the rectangle (Left, Top)-(Right, Bottom), right and bottom exclusive.
void Outline(TCanvas* C, TColor Color, const TRect& R) {
    TabLine(C, Color, {TPoint(R.Left, R.Top), TPoint(R.Right - 1, R.Top), TPoint(R.Right - 1, R.Bottom - 1),
                       TPoint(R.Left, R.Bottom - 1), TPoint(R.Left, R.Top)});
}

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
    const int W = Width();
    const int H = Height();
    const TColor ParentColor = Parent() ? Parent()->Color() : clBtnFace;
    C->Font()->Assign(Font());

    // The strip's lowest and rightmost tab edges; the space around each tab in the parent's colour.
    int S = 0, E = 0;
    bool AnyTab = false;
    std::vector<TRect> Rects(static_cast<size_t>(TabCount()));
    for (int I = 0; I < TabCount(); ++I) {
        const TRect R = Rects[static_cast<size_t>(I)] = TabRect(I);
        S = std::max(S, R.Bottom);
        E = std::max(E, R.Right);
        FillBox(C, ParentColor, TRect(R.Left - 2, R.Top - 2, R.Right + 2, R.Bottom));
        AnyTab = true;
    }
    if (!AnyTab) S = 2;

    FillBox(C, FColor, TRect(W - 35, 0, W, S));
    TabLine(C, clWhite, {TPoint(std::max(E, W - 35), S), TPoint(W, S)});
    FillBox(C, FTabBackGroundColor, TRect(0, 0, W, S));

    // The frame around the page, three pixels wide, in the page's colours.
    TStyTabSheet* Page = FActivePage;
    const bool Coloured = Page && (Page->Color() != clNone || Page->FColorTo != clNone);
    if (Coloured) {
        const int D = FTabSheet3D ? 1 : 0;
        const TRect Band[] = {TRect(1, S + D, 4, H - 1), TRect(1, S + D, W - 1, S + 4), TRect(W - 4, S + D, W - 1, H - 1),
                              TRect(1, H - 4, W - 1, H - 1)};
        for (const TRect& B : Band) {
            if (Page->FColorTo == clNone) FillBox(C, Page->Color(), B);
            else DrawGradient(C, Page->Color(), Page->FColorTo, false, ClientRect(), 16, &B);
        }
        if (Page->FColorTo != clNone) FillBox(C, Page->Color(), TRect(1, S + 1, W - 1, S + 4));
    }

    if (!FTabSheet3D) {
        TabLine(C, FTabSheetBorderColor, {TPoint(0, S), TPoint(0, H - 1), TPoint(W - 1, H - 1), TPoint(W - 1, S), TPoint(0, S)});
        if (!Coloured) TabLine(C, FColor, {TPoint(1, H - 2), TPoint(W - 2, H - 2), TPoint(W - 2, S)});
        if (FRoundEdges) {
            TabLine(C, FColor, {TPoint(0, H - 4), TPoint(0, H - 1), TPoint(4, H - 1)});
            TabLine(C, FColor, {TPoint(W - 4, H - 1), TPoint(W - 1, H - 1), TPoint(W - 1, H - 5)});
            TabLine(C, FTabSheetBorderColor, {TPoint(1, H - 4), TPoint(1, H - 2)});
            TabLine(C, FTabSheetBorderColor, {TPoint(2, H - 2), TPoint(4, H - 2)});
            TabLine(C, FTabSheetBorderColor, {TPoint(W - 4, H - 2), TPoint(W - 2, H - 2)});
            TabLine(C, FTabSheetBorderColor, {TPoint(W - 2, H - 3), TPoint(W - 2, H - 5)});
        }
    }

    bool SplitFlag = false;
    if (!FTabSplitLine && PageCount() > 0 && AnyTab) {
        TabLine(C, Coloured ? Page->Color() : FColor, {TPoint(3, S), TPoint(E + FTabOverlap, S)});
        SplitFlag = true;
    }

    // The tabs from the last page to the first; an active tab with its own background bitmap
    // comes last, over its neighbours.
    struct TPutAside { TRect Rect; int X, Y; } Aside{};
    bool HaveAside = false;
    const bool CustomDraw = static_cast<bool>(OnDrawTab);
    for (int P = PageCount() - 1; P >= 0; --P) {
        TStyTabSheet* Sheet = FPages[static_cast<size_t>(P)];
        if (!Sheet->FTabShowing) continue;
        const TRect Original = Rects[static_cast<size_t>(Sheet->TabIndex())];
        TRect R = Original;
        const bool A = Sheet == FActivePage;
        if (CustomDraw) OnDrawTab(this, P, R, A);

        TColor Color = Sheet->FTabColor, ColorTo = Sheet->FTabColorTo;
        TGradientDirection Direction = Sheet->FTabGradientDirection;
        if (A && FActiveColor != clNone) {
            Color = FActiveColor;
            ColorTo = FActiveColorTo;
        } else if (P == FHoverTab && (FTabHoverColor != clNone || FTabHoverColorTo != clNone)) {
            Color = FTabHoverColor;
            ColorTo = FTabHoverColorTo;
            Direction = Sheet->FHoverGradientDirection;
        }
        int X = R.Left + (Sheet->FShowClose ? 18 : 4);
        int Y = R.Top + 1 + (A ? FLowerActive : 0);

        if (FTabBackGround->Empty()) {
            R.Top -= 1;
            if (!CustomDraw) FillTab(C, Color, ColorTo, Direction, R);
            C->Brush()->SetStyle(bsClear);
            switch (FTabStyle) {
                case tsClassic:
                    if (A) {
                        TabLine(C, FTabBorderColor, {TPoint(R.Left, R.Bottom - 1), TPoint(R.Left, R.Top), TPoint(R.Right, R.Top),
                                                  TPoint(R.Right, R.Bottom)});
                    } else {
                        if (R.Bottom < S) SplitFlag = false;
                        Outline(C, FTabBorderColor,
                                TRect(R.Left, R.Top, R.Right > W - 5 ? R.Right : R.Right + 1, R.Bottom + (SplitFlag ? 1 : 0)));
                        if (!FTabSheet3D && !FTabSplitLine) SplitFlag = true;
                    }
                    break;
                case tsDotNet:
                case tsDelphi: {
                    if (A) {
                        if (FTabStyle == tsDotNet)
                            TabLine(C, FTabBorderColor, {TPoint(R.Left, R.Bottom), TPoint(R.Left, R.Top), TPoint(R.Right, R.Top),
                                                      TPoint(R.Right, R.Bottom)});
                        else {
                            TabLine(C, FTabBorderColor, {TPoint(R.Left, R.Bottom), TPoint(R.Left, R.Top)});
                            TabLine(C, FTabBorderColor, {TPoint(R.Right, R.Top), TPoint(R.Right, R.Bottom)});
                        }
                        break;
                    }
                    TabLine(C, FTabBorderColor, {TPoint(R.Left, R.Bottom), TPoint(R.Right, R.Bottom)});
                    const TStyTabSheet* Next = FindNextPage(Sheet, true);
                    const bool LastOfRow = E - R.Right <= 3;
                    if (Next && Next->TabIndex() < Sheet->TabIndex()) Next = nullptr;  // wrapped round
                    if (LastOfRow || Next != FActivePage) {
                        if (FTabStyle == tsDotNet) {
                            TabLine(C, FActiveColor, {TPoint(R.Right - 2, R.Bottom - 3), TPoint(R.Right - 2, R.Top + 2)});
                            TabLine(C, FActiveColor, {TPoint(R.Right - 3, R.Bottom - 3), TPoint(R.Right - 3, R.Top + 2)});
                        } else {
                            TabLine(C, FTabBorderColor, {TPoint(R.Right - 2, R.Bottom), TPoint(R.Right - 2, R.Top)});
                        }
                    }
                    break;
                }
            }
        } else {
            Y += 3;
            if (A && !FTabBackGroundActive->Empty()) {
                Aside = {R, X, Y};
                HaveAside = true;
                continue;
            }
            DrawBitmapThreeSliceHorz(FTabBackGround.get(), C, R.Left - 1, R.Right + FTabOverlap - R.Left + 2, R.Top - 2);
        }
        X += FTabMargin->LeftMargin();
        Y += FTabMargin->TopMargin();
        if (Sheet->FShowClose)
            DrawCloseButton(C, Original.Left + FTabMargin->LeftMargin() + 2,
                            Original.Top + FTabMargin->TopMargin() + 2 + (A ? FLowerActive : 0), CloseLookOf(Sheet));
        if (!CustomDraw) PaintTabContent(C, Sheet, R, X, Y, A);
    }
    if (HaveAside) {
        TRect R = Aside.Rect;
        DrawBitmapThreeSliceHorz(FTabBackGroundActive.get(), C, R.Left - 2, R.Right + FTabOverlap - R.Left + 2,
                                 FLowerActive >= 1 ? R.Top - 1 : R.Top - 2);
        const int X = Aside.X + FTabMargin->LeftMargin();
        const int Y = Aside.Y + FTabMargin->TopMargin();
        if (FActivePage->FShowClose)
            DrawCloseButton(C, R.Left + FTabMargin->LeftMargin() + 2, R.Top + FTabMargin->TopMargin() + 2 + FLowerActive,
                            CloseLookOf(FActivePage));
        R.Right -= FTabOverlap;
        if (!CustomDraw) PaintTabContent(C, FActivePage, R, X, Y, true);
    }

    // The hovered tab's outline, open towards the page.
    if (FHoverTab >= 0 && FHoverTab < PageCount() && FTabHoverBorder != clNone) {
        const TStyTabSheet* Hovered = FPages[static_cast<size_t>(FHoverTab)];
        if (Hovered != FActivePage && Hovered->FTabShowing) {
            TRect R = Rects[static_cast<size_t>(Hovered->TabIndex())];
            R.Top -= 1;
            if (R.Right > W - 5) R.Right -= 1;
            TabLine(C, FTabHoverBorder, {TPoint(R.Left, R.Bottom - 2), TPoint(R.Left, R.Top), TPoint(R.Right, R.Top),
                                      TPoint(R.Right, R.Bottom - 1)});
        }
    }
}

TStyPageControl::TCloseLook TStyPageControl::CloseLookOf(const TStyTabSheet* Sheet) const {
    if (Sheet != FActivePage) return clkNormal;
    if (FCloseDown == Sheet && !FDockSite) return clkPressed;
    return FCloseHot ? clkHot : clkNormal;
}

void TStyPageControl::PaintTabContent(TCanvas* C, TStyTabSheet* Sheet, const TRect& R, int X, int Y, bool Active) {
    if (FImages && Sheet->FImageIndex >= 0) {
        FImages->Draw(C, X - 2, Y, Sheet->FImageIndex);
        X += FImages->Width();
    }
    if (Active) {
        C->Font()->Assign(FActiveFont.get());
    } else {
        C->Font()->Assign(Font());
        C->Font()->SetColor(Sheet->FTextColor);
    }
    if (!Sheet->FTabEnable) C->Font()->SetColor(clGray);
    if (!Sheet->Enabled()) C->Font()->SetColor(clGrayText);
    C->Brush()->SetStyle(bsClear);
    TRect Text(X, Y, R.Right, R.Bottom);
    DrawText(C->Handle(), Sheet->Caption(), &Text, DT_NOCLIP | DT_SINGLELINE);
    if (Active) C->Font()->Assign(Font());
    if (FShowFocus && Active && Focused()) {
        C->Pen()->SetStyle(psDot);
        C->Pen()->SetColor(clBlack);
        C->Rectangle(R.Left + 5, R.Top + 3, R.Right - 5, R.Bottom - 3);
        C->Pen()->SetStyle(psSolid);
    }
}
