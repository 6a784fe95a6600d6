// The toolbar button's looks per state, the placement of its image and caption, and its
// automatic size.
#include "toolbars/StyToolBarButton.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarDraw.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Graphics.h"
#include "ui/ImgList.h"

#include <algorithm>

namespace {

constexpr int GradientSteps = 40;

// The extent of Text in Canvas's font, as DrawText measures one line.
TSize CaptionExtent(TCanvas* Canvas, const std::string& Text) {
    // DT_CALCRECT measures without drawing and moves the right and bottom edges to fit the line,
    // so 1000 by 100 sets no limit. As the rectangle starts at 0, those two edges are the extent.
    // The caller selects the font first.
    TRect R{0, 0, 1000, 100};
    DrawText(Canvas->Handle(), Text, &R, DT_CALCRECT | DT_SINGLELINE);
    return {R.Right, R.Bottom};
}

}  // namespace

// An action that belongs to an action list dictates the index, and its list's images win over the
// toolbar's if there are any. The result may be null and Index may be negative, independently of
// each other, so callers have to check both.
TCustomImageList* TStyCustomToolBarButton::ImageSource(int& Index) const {
    TCustomImageList* List = FStyToolBar ? FStyToolBar->Images() : nullptr;
    Index = FImageIndex;
    if (auto* A = dynamic_cast<TCustomAction*>(Action()); A && A->ActionList()) {
        Index = A->ImageIndex();
        if (A->ActionList()->Images()) List = A->ActionList()->Images();
    }
    return List;
}

// The styler's colours need both ParentStyler and a toolbar; a button without a toolbar falls back
// to its own appearance.
TButtonAppearance* TStyCustomToolBarButton::StateAppearance() const {
    return FParentStyler && FStyToolBar ? FStyToolBar->CurrentStyler()->ButtonAppearance() : FAppearance.get();
}

// Used for measuring in AdjustSize as well as for drawing, so that the automatic size fits the
// text as drawn.
TFont* TStyCustomToolBarButton::CaptionFont() const {
    if (!FParentStyler || !FStyToolBar) return Font();
    TCustomStyToolBarStyler* Styler = FStyToolBar->CurrentStyler();
    return IsMenuButton() ? Styler->CurrentMenuStyler()->RootItem()->Font() : Styler->ButtonAppearance()->CaptionFont();
}

// Brings FState in line with Enabled before drawing. A button enabled again returns to
// tbsExclusive if it is the pressed one of a group, else to tbsUp.
void TStyCustomToolBarButton::Paint() {
    if (!Enabled()) {
        FState = tbsDisabled;
        FDragging = false;
    } else if (FState == tbsDisabled) {
        FState = FDown && FGroupIndex != 0 ? tbsExclusive : tbsUp;
    }
    // Runs last, so a checked check button carries tbsDown even while disabled. DrawButton
    // therefore tests Enabled as well as the state.
    if (FStyle == tasCheck && FDown) FState = tbsDown;
    DrawButton(Canvas());
}

// Picks one look by priority: disabled, pressed, checked, hot, plain. The order matters because
// several conditions can hold at once.
void TStyCustomToolBarButton::DrawButton(TCanvas* C) {
    TButtonAppearance* Sty = StateAppearance();
    const bool CheckDown = FStyle == tasCheck && FState == tbsDown;
    auto Horizontal = [](StyToolBar::TGradientDirection D) { return D == StyToolBar::gdHorizontal; };
    TToolButtonLook L;
    if (FState == tbsDisabled || !Enabled()) {
        L.Text = FAppearance->CaptionTextColor();
        L.Glyph = FGlyphDisabled.get();
    } else if ((FState == tbsDown || (FHot && FState == tbsExclusive) || FMouseDown) && !CheckDown) {
        // Pressed look, also taken by a held-down group button (tbsExclusive) under the mouse. A
        // checked check button is kept out, even while the mouse button is down, and gets the
        // checked look below. The dropdown part takes the hot colours, which sets it apart from
        // the pressed main part.
        L = {Sty->ColorDown(), Sty->ColorDownTo(), Sty->ColorHot(), Sty->ColorHotTo(), Sty->BorderDownColor(),
             Sty->CaptionTextColorDown(), Horizontal(Sty->GradientDirectionDown()), FGlyphDown.get()};
    } else if (FState == tbsExclusive || CheckDown) {
        L = {Sty->ColorChecked(), Sty->ColorCheckedTo(), Sty->ColorChecked(), Sty->ColorCheckedTo(),
             Sty->BorderCheckedColor(), Sty->CaptionTextColorChecked(), Horizontal(Sty->GradientDirectionChecked()),
             FGlyphChecked.get()};
    } else if (FHot) {
        L = {Sty->ColorHot(), Sty->ColorHotTo(), Sty->ColorHot(), Sty->ColorHotTo(), Sty->BorderHotColor(),
             Sty->CaptionTextColorHot(), Horizontal(Sty->GradientDirectionHot()), FGlyphHot.get()};
    } else {
        L.Text = Sty->CaptionTextColor();
        L.Glyph = FGlyph.get();
    }
    DrawLook(C, L);
}

void TStyCustomToolBarButton::DrawLook(TCanvas* C, const TToolButtonLook& L) {
    const TRect R = ClientRect();
    // The dropdown strip lies at the far end along the toolbar. A horizontal button 60 wide with a
    // FDropDownWidth of 12 has the strip at 48 to 60 and the main part R2 at 0 to 48.
    const TRect DR = IsHorizontal() ? TRect{R.Right - FDropDownWidth, R.Top, R.Right, R.Bottom}
                                    : TRect{R.Left, R.Bottom - FDropDownWidth, R.Right, R.Bottom};
    TRect R2 = R;
    // The conditional yields the edge itself, not a copy, so the assignment shortens R2 to end
    // where the strip begins.
    if (FDropDownButton) (IsHorizontal() ? R2.Right : R2.Bottom) = IsHorizontal() ? DR.Left : DR.Top;

    // With clNone as first colour nothing is filled and the background shows through.
    if (L.C1 != clNone) {
        if (L.C2 != clNone) {
            // Fills the whole button first; the main part is then painted over it, which leaves
            // these colours visible in the strip alone. Swapping the two would hide the main face.
            if (FDropDownButton) DrawBarGradient(C, L.D1, L.D2, GradientSteps, R, L.Horizontal);
            DrawBarGradient(C, L.C1, L.C2, GradientSteps, R2, L.Horizontal);
        } else {
            auto Fill = [C](TColor Colour, const TRect& Rect) {
                C->Brush()->SetColor(Colour);
                // Rectangle outlines with the pen, so the pen takes the fill colour too; otherwise
                // the previous pen colour would frame the face.
                C->Pen()->SetColor(Colour);
                C->Rectangle(Rect);
            };
            if (FDropDownButton) Fill(L.D1, R);
            Fill(L.C1, R2);
        }
    }
    if (L.Border != clNone) {
        // An empty brush makes Rectangle draw the outline alone and keeps the face just painted.
        C->Brush()->SetStyle(bsClear);
        C->Pen()->SetColor(L.Border);
        if (FDropDownButton && FDropDownSplit) {
            // The second outline adds the dividing line between the main part and the strip.
            C->Rectangle(R);
            C->Rectangle(R2);
        } else if (FDropDownButton) {
            C->Rectangle(R2.Left, R2.Top, R.Right, R2.Bottom);
        } else {
            C->Rectangle(R2);
        }
    }
    if (FMenuShown && FDropDownSplit) {
        // Left, top and right edges: open at the bottom where the menu hangs.
        const int T = IsHorizontal() ? DR.Top : R2.Top;
        C->Pen()->SetColor(0x00800000);
        C->MoveTo(R2.Left, DR.Bottom);
        C->LineTo(R2.Left, T);
        // DR.Right is one past the last column, so the edge is drawn at DR.Right - 1 to stay
        // inside the button.
        C->LineTo(DR.Right - 1, T);
        C->LineTo(DR.Right - 1, DR.Bottom);
    }
    if (FDropDownButton) {
        // A 5-3-1 triangle, pointing down on a horizontal toolbar and left on a vertical one.
        C->Pen()->SetColor(clBlack);
        // LineTo leaves out its end point, so a line from X to X + 5 has five pixels.
        auto Line = [C](int X1, int Y1, int X2, int Y2) {
            C->MoveTo(X1, Y1);
            C->LineTo(X2, Y2);
        };
        if (IsHorizontal()) {
            // For a strip at 48 to 60 and a height of 22, X is 48 + 3 = 51 and Y is 9 + 1 = 10:
            // the rows cover 51 to 55, 52 to 54 and the single pixel 53.
            const int X = DR.Left + (DR.Width() - 5) / 2, Y = DR.Top + (DR.Height() - 3) / 2 + 1;
            Line(X, Y, X + 5, Y);
            Line(X + 1, Y + 1, X + 4, Y + 1);
            C->SetPixels(X + 2, Y + 2, clBlack);
        } else {
            const int X = DR.Left + (DR.Width() - 3) / 2 + 1, Y = DR.Top + (DR.Height() - 5) / 2;
            Line(X, Y, X, Y + 5);
            Line(X - 1, Y + 1, X - 1, Y + 4);
            C->SetPixels(X - 2, Y + 2, clBlack);
        }
    }
    // A state without a glyph of its own shows the plain one. That may be empty too, in which case
    // DrawGlyphAndCaption turns to the picture.
    TBitmap* Glyph = L.Glyph && !L.Glyph->Empty() ? L.Glyph : FGlyph.get();
    DrawGlyphAndCaption(C, R2, L.Text, Glyph);
}

// Centres image, spacing and caption as one block in R, then applies crowding and fixed places,
// and draws shadow, image and caption in that order. Image places are counted from 0 and not from
// R.Left, so R has to start at the client origin, as the main part passed by DrawLook does.
void TStyCustomToolBarButton::DrawGlyphAndCaption(TCanvas* C, const TRect& R, TColor TextColor, TBitmap* Glyph) {
    C->SetFont(Font());
    const std::string Text = Caption();
    // Stays zero when the caption is hidden, so the formulas below centre the image alone.
    TSize T{0, 0};
    if (FShowCaption) {
        C->SetFont(CaptionFont());
        T = CaptionExtent(C, Text);
    }
    const int W = R.Width(), H = R.Height();
    // Spacing counts only if there is a caption to keep apart from the image.
    const int SP = T.cx > 0 && T.cy > 0 ? FSpacing : 0;
    TRect TR = R;
    UINT F = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

    int Index = -1;
    TCustomImageList* List = ImageSource(Index);
    // A disabled button draws from the toolbar's DisabledImages as they are.
    TCustomImageList* DisabledList = FStyToolBar && !Enabled() ? FStyToolBar->DisabledImages() : nullptr;
    if (DisabledList && List) List = DisabledList;
    // Without a valid index the list is dropped, which lets the glyph or the picture take its
    // place.
    if (Index < 0) List = nullptr;
    // The image: from the list, else the glyph, else the picture.
    TGraphic* Image = nullptr;
    if (!List) {
        TGraphic* P = Enabled() || !FPictureDisabled->Graphic() || FPictureDisabled->Graphic()->Empty()
                          ? FPicture->Graphic()
                          : FPictureDisabled->Graphic();
        if (Glyph && !Glyph->Empty()) Image = Glyph;
        else if (P && !P->Empty()) Image = P;
    }
    const bool Horz = IsHorizontal();
    // Origin of a vertical caption, which runs top to bottom with its width along the toolbar.
    TPoint TP = Horz ? TPoint{TR.Left, TR.Top} : TPoint{R.Right + 1 - (W - T.cy) / 2, R.Top + (H - T.cx) / 2};
    if (List || Image) {
        const int IW = List ? List->Width() : Image->Width(), IH = List ? List->Height() : Image->Height();
        int IX = 0, IY = 0;
        if (Horz) {
            switch (FGlyphPosition) {
            case gpLeft:
                // With W 100, an image 16 wide, spacing 4 and a caption of 40, the block is 60
                // wide: the image starts at 20 and the caption at 40.
                IX = (W - (IW + SP + T.cx)) / 2;
                IY = (Height() - IH) / 2;
                TR = {IX + IW + SP, R.Top, R.Right, R.Bottom};
                F = DT_VCENTER | DT_SINGLELINE;
                break;
            case gpRight:
                // The same block mirrored: for those numbers the image starts at 100 - 20 - 16 =
                // 64 and the caption is right-aligned in 20 to 60.
                IX = W - (W - (IW + SP + T.cx)) / 2 - IW;
                IY = (Height() - IH) / 2;
                TR = {(W - (IW + SP + T.cx)) / 2, R.Top, IX - SP, R.Bottom};
                F = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
                break;
            case gpTop:
                IX = (W - IW) / 2;
                IY = (Height() - (IH + SP + T.cy)) / 2;
                TR = {R.Left, IY + IH + SP, R.Right, R.Bottom};
                // No DT_VCENTER here: the text has to start right below the image instead of being
                // centred in the remaining height.
                F = DT_CENTER | DT_SINGLELINE;
                break;
            case gpBottom:
                IX = (W - IW) / 2;
                IY = Height() - (Height() - (IH + SP + T.cy)) / 2 - IH;
                TR = {R.Left, IY - SP - T.cy, R.Right, IY};
                F = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
                break;
            }
        } else {
            switch (FGlyphPosition) {
            case gpLeft:  // image above
                IX = (W - IW) / 2;
                IY = (H - (IH + SP + T.cx)) / 2;
                // Turned clockwise, the text extends to the left of its origin, so TR.Left holds
                // the caption's right side. With W 30 and a text height of 14 it is 30 - 8 = 22,
                // and the text covers 8 to 22.
                TR = {R.Right - (W - T.cy) / 2, IY + IH + SP, R.Right, R.Bottom};
                break;
            case gpRight:  // image below
                IX = (W - IW) / 2;
                IY = H - (H - (IH + SP + T.cx)) / 2 - IH;
                TR = {R.Right - (W - T.cy) / 2, R.Top + (H - (IH + SP + T.cx)) / 2, R.Right, IY - SP};
                break;
            case gpTop:  // image right
                IX = W - (W - (IW + SP + T.cy)) / 2 - IW;
                IY = (H - IH) / 2;
                TR = {R.Left, R.Top + (H - T.cx) / 2, IX - SP, R.Bottom};
                // Reuses TR.Left, first the edge of the free space, as the text origin centred in
                // that space. If the space is 0 to 27 and the text height 14, the origin becomes
                // 27 - 6 = 21.
                TR.Left = TR.Right - (TR.Right - TR.Left - T.cy) / 2;
                break;
            case gpBottom:  // image left
                IX = (W - (IW + SP + T.cy)) / 2;
                IY = (H - IH) / 2;
                TR = {IX + IW + SP, R.Top, R.Right, R.Bottom};
                TR.Left = TR.Right - (TR.Right - TR.Left - T.cy) / 2;
                break;
            }
            // For gpBottom TR spans the full height, so the caption is centred along it here; in
            // the other cases TR.Top is already the start.
            TP = {TR.Left, FGlyphPosition == gpBottom ? TR.Top + (TR.Bottom - TR.Top - T.cx) / 2 : TR.Top};
        }
        if (!AutoSize() && (Horz ? IX : IY) < 0) {
            // Crowded: the image starts at 1 and the caption is cut with an ellipsis.
            const int Shift = -(Horz ? IX : IY) + 1;
            if (Horz) {
                TR.Left += Shift;
                IX = 1;
            } else {
                TR.Top += Shift;
                TP.Y += Shift;
                IY = 1;
            }
            F |= DT_END_ELLIPSIS;
        }
        // Comes after the crowding step, so the fixed place wins over it.
        if (FDrawPosition->Enabled()) {
            IX = FDrawPosition->ImageX();
            IY = FDrawPosition->ImageY();
        }
        if (FMouseInControl && FHot && FShaded && Enabled() && FState == tbsUp && !FMouseDown &&
            !FShadow->Empty()) {
            // Rebuilds the shadow when the flag and the image source disagree: a list in use while
            // FShadowFromGlyph is set, or no list while it is clear.
            if (FShadowFromGlyph == (List != nullptr)) BuildShadow();
            FShadow->SetTransparent(true);
            // Drawn before the image, two pixels right and down, so that the image covers all but
            // the offset edge.
            C->Draw(IX + 2, IY + 2, FShadow.get());
        }
        if (List) {
            List->Draw(C, IX, IY, Index, DisabledList || Enabled());
        } else {
            Image->SetTransparent(true);
            C->Draw(IX, IY, Image);
        }
    }
    if (Text.empty() || !FShowCaption) return;
    C->SetFont(CaptionFont());
    if (!Horz) C->Font()->SetOrientation(-900);  // runs top to bottom
    C->Brush()->SetStyle(bsClear);
    const bool Disabled = FState == tbsDisabled || !Enabled();
    if (!Horz) {
        if (!AutoSize() && TP.Y < 0) TP.Y = 1;
        if (Disabled) {
            // The embossed look needs this order: highlight first, then the shadow colour one
            // pixel up and left on top of it.
            C->Font()->SetColor(clBtnHighlight);
            DrawVerticalText(C, Text, TP);
            C->Font()->SetColor(clBtnShadow);
            DrawVerticalText(C, Text, {TP.X - 1, TP.Y - 1});
        } else {
            C->Font()->SetColor(TextColor);
            DrawVerticalText(C, Text, TP);
        }
        return;
    }
    // Catches a caption right of which the image still fits. With W 40, image 16, spacing 4 and
    // caption 40, gpRight puts the image at 34 but the caption at -10 to 30; it is cut to 1 to 30.
    if (!AutoSize() && TR.Left < 0) {
        TR.Left = 1;
        F = DT_END_ELLIPSIS | DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    }
    if (FDrawPosition->Enabled()) {
        F = DT_END_ELLIPSIS | DT_SINGLELINE;
        TR = TRect(FDrawPosition->TextX(), FDrawPosition->TextY(), Width(), Height());
    }
    if (Disabled) {
        TRect Raised{TR.Left + 1, TR.Top + 1, TR.Right + 1, TR.Bottom + 1};
        C->Font()->SetColor(clBtnHighlight);
        DrawText(C->Handle(), Text, &Raised, F);
        C->Font()->SetColor(clBtnShadow);
    } else {
        C->Font()->SetColor(TextColor);
    }
    DrawText(C->Handle(), Text, &TR, F);
}

// Computes the size along and across the toolbar separately, then maps both to width and height at
// the end. It mirrors the layout of DrawGlyphAndCaption, so a change to one usually needs the
// other.
void TStyCustomToolBarButton::AdjustSize() {
    if (!Parent() || !AutoSize()) return;
    int IW = 0, IH = 0;
    int Index = -1;
    if (TCustomImageList* List = ImageSource(Index); List && Index >= 0) {
        IW = List->Width();
        IH = List->Height();
    } else {
        // Takes the largest of the state glyphs, so the button keeps its size when the state
        // changes.
        for (TBitmap* G : {FGlyph.get(), FGlyphHot.get(), FGlyphDown.get(), FGlyphChecked.get(), FGlyphDisabled.get()}) {
            if (G->Empty()) continue;
            IW = std::max(IW, G->Width());
            IH = std::max(IH, G->Height());
        }
        TGraphic* P = FPicture->Graphic();
        if (FGlyph->Empty() && FGlyphHot->Empty() && FGlyphDown->Empty() && FGlyphChecked->Empty() && P &&
            !P->Empty()) {
            IW = P->Width();
            IH = P->Height();
        }
    }
    // Measured on a memory DC: a button on a page not shown yet has no window to measure on, and
    // measuring must not make one.
    struct TMeasuringCanvas : TCanvas {
        const TMemoryDCOwner DC{CreateCompatibleDC(0)};
        TMeasuringCanvas() { SetHandle(DC); }
        // Runs before the member DC is destroyed, so the canvas has let go of the handle by the
        // time it is deleted.
        ~TMeasuringCanvas() override { SetHandle(0); }
    } Measuring;
    TCanvas* C = &Measuring;
    C->SetFont(CaptionFont());
    const int TW = FShowCaption && !Caption().empty() ? CaptionExtent(C, Caption()).cx : 0;
    // Letters with an ascender and a descender give a line height that does not depend on the
    // caption.
    const int GH = C->TextHeight("gh");
    const bool Beside = FGlyphPosition == gpLeft || FGlyphPosition == gpRight;
    // Along the toolbar: the horizontal image size or, on a vertical toolbar, the vertical one.
    const int ImageAlong = IsHorizontal() ? IW : IH, ImageAcross = IsHorizontal() ? IH : IW;
    int Along = 0, Across = 0;
    if (Beside) {
        // With an image of 16, spacing 4, a caption of 40 and a margin of 2 this gives 60 + 4 =
        // 64.
        Along = ImageAlong > 0 && TW > 0 ? ImageAlong + FSpacing + TW : ImageAlong > 0 ? ImageAlong : TW;
        Along += 2 * FMargin;
        Across = std::max(ImageAcross, GH) + 2 * FMargin;
    } else {
        Along = std::max(ImageAlong, TW) + 2 * FMargin;
        Across = ImageAcross + GH + FSpacing + 2 * FMargin;
    }
    // The minimum applies to the main part; the dropdown strip is added on top of it.
    Along = std::max(Along, 15);
    if (FDropDownButton) Along += FDropDownWidth;
    // Without a toolbar, a horizontal button keeps its height and a vertical one gets a new width.
    bool SetAcross = !FStyToolBar && !IsHorizontal();
    if (FStyToolBar) {
        const bool Floating = FStyToolBar->ToolBarState() == tsFloating;
        const int Thickness = IsHorizontal() ? FStyToolBar->Height() : FStyToolBar->Width();
        // A docked toolbar 26 thick without a caption strip asks for at least 22; a shown strip
        // takes its height off that.
        const int Least = Floating ? FStyToolBar->RowThickness() - 4
                                   : Thickness - 4 - (FStyToolBar->ShowCaption() ? FStyToolBar->CaptionHeight() : 0);
        Across = std::max(Across, Least);
        SetAcross = FStyToolBar->AutoPositionControls() || Floating;
    }
    if (IsHorizontal()) SetBounds(Left(), Top(), Along, SetAcross ? Across : Height());
    else SetBounds(Left(), Top(), SetAcross ? Across : Width(), Along);
}
