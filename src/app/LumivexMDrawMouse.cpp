// Drawing mode on the picture: a press starts a drawing, a move drags the rubber band of a line,
// ellipse or rectangle, a release draws it into the picture or places the text or shape there.
// The rubber band is shown over what Image1 paints from its page: each move repaints the old
// band's place from the page and shows the new one, so it never leaves a trail.
#include "app/Globals.h"
#include "app/LumivexM.h"

#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "platform/win/WindowSurface.h"
#include "rtl/SysUtils.h"
#include "ui/ComCtrlsStatusBar.h"

#include <algorithm>

namespace {

// The status bar panel that shows the mouse position while drawing.
constexpr int MousePanel = 3;

// The lines of Text, at least 1.
int32_t LineCount(const std::string& Text) {
    int32_t Lines = static_cast<int32_t>(std::count(Text.begin(), Text.end(), '\n'));
    if (!Text.empty() && Text.back() != '\n') ++Lines;
    return std::max(Lines, 1);
}

}  // namespace

void TLumivex1::Draw_MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    // Without a picture there is nothing to draw on.
    if (Button != mbLeft || !DrawingEnabled || !Image1->ImageAllocated()) return;
    Image1->SetDrawPenWidth(PenWidth);
    Image1->SetDrawPersistence(false);
    DrawStartX = DrawEndX = X;
    DrawStartY = DrawEndY = Y;
    DrawFirstMove = true;
    DrawPressed = true;
    Image1->SetAutoRepaint(false);
}

void TLumivex1::Draw_MouseMove(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (DrawKind != "Object") return;
    TStatusPanel* Panel = StatusBar1->Panels()->Items(MousePanel);
    Panel->SetWidth(250);
    Panel->SetText("Mouse X = " + IntToStr(X) + ", Mouse Y = " + IntToStr(Y));
    if (Button != mbLeft || !DrawPressed) return;
    Image1->SetCursor(crCross);
    // The old band's place is painted again from the page, with the new band over it.
    TRect Old = RubberBandBounds();
    InvalidateRect(Image1->Handle(), &Old, false);
    DrawEndX = X;
    DrawEndY = Y;
    DrawFirstMove = false;
    TRect New = RubberBandBounds();
    InvalidateRect(Image1->Handle(), &New, false);
    Image1->Update();
}

TRect TLumivex1::RubberBandBounds() const {
    if (!DrawPressed || DrawFirstMove) return TRect();
    // The band's outline with a pixel of room for its pen on each side.
    return TRect(std::min(DrawStartX, DrawEndX) - 2, std::min(DrawStartY, DrawEndY) - 2,
                 std::max(DrawStartX, DrawEndX) + 3, std::max(DrawStartY, DrawEndY) + 3);
}

void TLumivex1::Image1Paint(TObject*) {
    if (RubberBandBounds().IsEmpty() || DrawKind != "Object") return;
    // White under black dots: the band shows on any picture. Copy mode, so drawing it again over
    // a part that was not painted changes nothing.
    Image1->SetDrawPersistence(false);
    Image1->SetDrawMode(pmCopy);
    Image1->SetDrawFillStyle(bsClear);
    Image1->SetDrawPenWidth(1);
    for (const auto& [Color, Style] : {std::pair{clWhite, psSolid}, std::pair{clBlack, psDot}}) {
        Image1->SetDrawPenColor(Color);
        Image1->SetDrawPenStyle(Style);
        DrawObjectShape();
    }
}

int32_t TLumivex1::DrawObjectShape() {
    const int32_t W = DrawEndX - DrawStartX, H = DrawEndY - DrawStartY;
    switch (DrawObject) {
        case 0: return Image1->DrawEllipse(DrawStartX, DrawStartY, W, H);
        case 1: return Image1->DrawLine(DrawStartX, DrawStartY, DrawEndX, DrawEndY);
        default: return Image1->DrawRectangle(DrawStartX, DrawStartY, W, H);
    }
}

void TLumivex1::Draw_MouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft || !DrawPressed) return;
    // The band goes with the press; the repaint that follows the drawing shows the page alone.
    DrawPressed = false;
    DrawEndX = X;
    DrawEndY = Y;
    Image1->SetCursor(crDefault);
    const bool Drawn = RunOnPicture([&] {
        Image1->SetDrawPersistence(true);
        const int32_t Code = DrawKind == "Text"    ? PlaceText(X, Y)
                             : DrawKind == "Shape" ? PlaceShape(X, Y)
                                                   : PlaceObject();
        // A refusal the control did not raise itself (its method errors off) is told all the same.
        if (Code != PIX_SUCCESS) throw EPixImageError(Image1->ErrorText());
    });
    Image1->SetBackErase(false);
    if (!Drawn) return;
    CommitEdit();
    // Text is placed once per OK in its dialog: the next click places nothing.
    if (DrawKind == "Text") ResetDrawMode();
}

int32_t TLumivex1::PlaceObject() {
    Image1->SetDrawPenStyle(psSolid);
    Image1->SetDrawPenWidth(PenWidth);
    Image1->SetDrawPenColor(DrawColor);
    Image1->SetDrawFillStyle(bsClear);
    Image1->SetDrawMode(pmCopy);
    return DrawObjectShape();
}

int32_t TLumivex1::PlaceText(int X, int Y) {
    const TGlobals& G = Globals();
    const std::string& Text = G.DrawText;
    Image1->SetAutoRepaint(false);
    TFont* Font = Image1->TextFont();
    Font->SetName(TextFontName);
    Font->SetSize(G.TextFontSize);
    Font->SetColor(G.TextColor);
    Font->SetStyle(TextFontStyle);
    Image1->SetTextStyle(static_cast<TTextStyle>(TextStyleCode));
    // Measured with the shadow depths the control holds now, those of the drawing before.
    const int32_t W = Image1->DrawTextWidth(Text) + 1;
    const int32_t H = Image1->DrawTextHeight(Text) * LineCount(Text) + 10;
    Image1->SetTextLeft(X);
    Image1->SetTextTop(Y);
    Image1->SetTextWidth(W);
    Image1->SetTextHeight(H);
    if (G.TextRect) {
        Image1->SetDrawMode(pmCopy);
        Image1->SetDrawPenColor(G.TextRectColor);
        Image1->SetDrawFillColor(G.TextRectColor);
        const int32_t Code = Image1->DrawRectangle(X, Y - 12, W, H + 15);
        if (Code != PIX_SUCCESS) return Code;
    }
    Image1->SetShadowColor(G.TextShadowColor);
    Image1->SetShadowXDepth(10);
    Image1->SetShadowYDepth(10);
    Image1->SetTextHiliteColor(G.TextHiliteColor);
    return Image1->DrawText(Text, nullptr);
}

int32_t TLumivex1::PlaceShape(int X, int Y) {
    const TGlobals& G = Globals();
    Image1->SetShapeTop(Y);
    Image1->SetShapeLeft(X);
    Image1->SetShapeWidth(G.ShapeWidth);
    Image1->SetShapeHeight(G.ShapeHeight);
    Image1->SetPatternForeColor(G.ShapeColor);
    Image1->SetShapeBorderColor(G.ShapeBorderColor);
    Image1->SetShapeBorderStyle(sbrSolid);
    Image1->SetShapeInnerBandStyle(static_cast<TShapeInnerBandStyle>(ShapeInnerStyle));
    Image1->SetShapeOuterBandStyle(static_cast<TShapeOuterBandStyle>(ShapeOuterStyle));
    Image1->SetShapeInnerBandHiliteColor(G.ShapeInnerBandColor);
    Image1->SetShapeOuterBandHiliteColor(G.ShapeOuterBandColor);
    Image1->SetShapeBorderThickness(2);
    Image1->SetShadowXDepth(0);
    Image1->SetShadowYDepth(0);
    // No background picture: only tiled shape backgrounds read one, and drawing mode uses none.
    return Image1->DrawShape(G.ShapeCode, nullptr);
}
