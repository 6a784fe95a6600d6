/*
 * Draws simple geometric figures and bevelled edges. The setters only store a value and
 * invalidate; the geometry is worked out afresh in Paint from the current size. TShape holds its
 * own pen and brush, whose change events also cause a repaint, while TBevel sets colours on the
 * canvas as it goes.
 */
#include "ui/ExtCtrlsShapes.h"

#include "platform/win/Gdi.h"
#include "ui/GraphicsCanvas.h"

#include <algorithm>

// ---- TShape ----

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
    FControlStyle |= csReplicatable;
    FWidth = 65;
    FHeight = 65;
    FPen->OnChange = [this](TObject*) { Invalidate(); };
    FBrush->OnChange = [this](TObject*) { Invalidate(); };
}

TShape::~TShape() = default;

void TShape::SetShape(TShapeType Value) {
    FShape = Value;
    Invalidate();
}

void TShape::SetPen(TPen* Value) { FPen->Assign(Value); }

void TShape::SetBrush(TBrush* Value) { FBrush->Assign(Value); }

void TShape::Paint() {
    TCanvas& C = *Canvas();
    C.SetPen(FPen.get());
    C.SetBrush(FBrush.get());
    // The pen lies inside the control.
    const int PW = C.Pen()->Width();
    // Room is left for the pen's thickness. With a width of 65 and a pen of 3, X is 1 and W is 63,
    // so the right edge is passed as 64; GDI leaves that edge out, and the outline covers pixels
    // 62 to 64, the last ones inside.
    int X = PW / 2, Y = PW / 2;
    int W = FWidth - PW + 1, H = FHeight - PW + 1;
    // A pen of width 0 still draws one pixel, so it gets the same size as a pen of width 1.
    if (PW == 0) {
        --W;
        --H;
    }
    // Equal-sided shapes use the shorter side and are centred along the longer one.
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
        const int S = std::min(W, H);
        X += (W - S) / 2;
        Y += (H - S) / 2;
        W = H = S;
    }
    switch (FShape) {
        case stRectangle:
        case stSquare: C.Rectangle(X, Y, X + W, Y + H); break;
        case stRoundRect:
        case stRoundSquare: {
            const int R = std::min(W, H) / 4;
            C.RoundRect(X, Y, X + W, Y + H, R, R);
            break;
        }
        case stEllipse:
        case stCircle: C.Ellipse(X, Y, X + W, Y + H); break;
    }
}

// ---- TBevel ----

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle |= csReplicatable;
    FWidth = 50;
    FHeight = 50;
}

void TBevel::SetShape(ExtCtrls::TBevelShape Value) {
    FShape = Value;
    Invalidate();
}

void TBevel::SetStyle(ExtCtrls::TBevelStyle Value) {
    FStyle = Value;
    Invalidate();
}

void TBevel::Paint() {
    using namespace ExtCtrls;
    TCanvas& C = *Canvas();
    const TColor Dark = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor Light = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    const int W = FWidth, H = FHeight;
    auto Line = [&](TColor Color, int X1, int Y1, int X2, int Y2) {
        C.Pen()->SetColor(Color);
        C.MoveTo(X1, Y1);
        C.LineTo(X2, Y2);
    };
    switch (FShape) {
        case bsBox:
            Line(Dark, 0, H - 1, 0, 0);
            Line(Dark, 0, 0, W - 1, 0);
            Line(Light, W - 1, 0, W - 1, H - 1);
            // LineTo leaves out its end point, so going to -1 paints pixel 0 too.
            Line(Light, W - 1, H - 1, -1, H - 1);
            break;
        case bsFrame:
            // With a clear brush the second rectangle does not fill over the first, leaving two
            // outlines one pixel apart.
            C.Brush()->SetStyle(bsClear);
            C.Pen()->SetColor(Dark);
            C.Rectangle(0, 0, W - 1, H - 1);
            C.Pen()->SetColor(Light);
            C.Rectangle(1, 1, W, H);
            break;
        case bsTopLine: Line(Dark, 0, 0, W, 0); Line(Light, 0, 1, W, 1); break;
        case bsBottomLine: Line(Dark, 0, H - 2, W, H - 2); Line(Light, 0, H - 1, W, H - 1); break;
        case bsLeftLine: Line(Dark, 0, 0, 0, H); Line(Light, 1, 0, 1, H); break;
        case bsRightLine: Line(Dark, W - 2, 0, W - 2, H); Line(Light, W - 1, 0, W - 1, H); break;
        case bsSpacer: break;
    }
}
