#include "toolbars/StyToolBarGdip.h"

namespace {

// One half's gradient: a path gradient over Ellipse with CenterColor at Center and one
// surround colour, or a linear gradient over Linear from From to To in the mode of Kind;
// either fills Fill.
struct TGlassHalf {
    TGDIPGradient Kind;
    TGPFloatRect Ellipse;
    TGPIntPoint Center;
    TColor CenterColor, SurroundColor;
    TGPFloatRect Linear;
    TColor From, To;
    TGPFloatRect Fill;
};

void FillHalf(TGPGraphics& G, const TGlassHalf& H) {
    if (H.Kind != ggRadial) {
        TGPLinearGradientBrush Brush(H.Linear, ColorToARGB(H.From), ColorToARGB(H.To), H.Kind);
        G.FillRectangleF(&Brush, H.Fill);
        return;
    }
    TGPGraphicsPath Path(0);
    Path.AddEllipse(H.Ellipse.X, H.Ellipse.Y, H.Ellipse.Width, H.Ellipse.Height);
    TGPPathGradientBrush Brush(&Path);
    Brush.SetCenterPoint(H.Center);
    Brush.SetCenterColor(ColorToARGB(H.CenterColor));
    const uint32_t Surround = ColorToARGB(H.SurroundColor);
    int32_t Count = 1;
    Brush.SetSurroundColors(&Surround, Count);
    G.FillRectangleF(&Brush, H.Fill);
}

}  // namespace

void DrawRectPath(TGPGraphics* Graphics, TGPPen* Pen, int32_t X, int32_t Y, int32_t Width, int32_t Height) {
    TGPGraphicsPath Path(0);
    Path.AddLine(X, Y, X + Width, Y);
    Path.AddLine(X + Width, Y, X + Width, Y + Height);
    Path.AddLine(X + Width, Y + Height, X, Y + Height);
    Path.AddLine(X, Y + Height, X, Y);
    Path.CloseFigure();
    Graphics->DrawPath(Pen, &Path);
}

void DrawGlowOptionButton(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor ColorMirror,
                          TColor ColorMirrorTo, TColor BorderColor, TGDIPGradient Gradient,
                          TGDIPGradient GradientMirror) {
    const int32_t L = R.Left, T = R.Top, W = R.Right - R.Left, H = R.Bottom - R.Top;
    const int32_t H2 = H / 2, W2 = W / 2;

    Canvas->Brush()->SetColor(ColorMirror);
    Canvas->FillRect(TRect(L, T + H2, R.Right, R.Bottom));
    {
        TGPGraphics G(Canvas->Handle());
        // The radial lower gradient starts on the middle row, the linear one a row below.
        const int32_t Top = GradientMirror == ggRadial ? T + H2 : T + H2 + 1;
        FillHalf(G, {GradientMirror, MakeFloatRect(L, T + H2, W, H), MakeIntPoint(L + W2, R.Bottom), ColorMirrorTo,
                     ColorMirror, MakeFloatRect(L, T + H2, W, H2), ColorMirror, ColorMirrorTo,
                     MakeFloatRect(L + 1, Top, W - 1, H2 + 1)});
    }

    Canvas->Brush()->SetColor(Color);
    Canvas->FillRect(TRect(L, T, R.Right, T + H2));
    TGPGraphics G(Canvas->Handle());
    // The vertical upper gradient spans the upper half, the diagonal ones the whole face.
    const int32_t UpperHeight = H % 2 ? H2 + 1 : H2;
    const int32_t LinearHeight = Gradient == ggVertical ? H2 : H;
    FillHalf(G, {Gradient, MakeFloatRect(L, T - H2, W, H), MakeIntPoint(L + W2, T), ColorTo, Color,
                 MakeFloatRect(L, T, W, LinearHeight), Color, ColorTo,
                 MakeFloatRect(L + 1, T + 1, W - 1, H - UpperHeight - 1)});

    TGPPen Pen(ColorToARGB(BorderColor), 1.0f);
    G.SetSmoothingMode(SmoothingModeAntiAlias);
    if (BorderColor != clNone) DrawRectPath(&G, &Pen, L, T, W - 1, H - 1);
    Canvas->Brush()->SetStyle(bsClear);
}
