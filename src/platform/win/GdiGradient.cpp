#include "platform/win/GdiGradient.h"

#include "platform/win/Gdi.h"

#include <algorithm>

namespace GdiGradientImpl {

// One channel at step I of Count (0 .. Count - 1), from A to B, both 8-bit.
uint8_t BlendChannel(int A, int B, int I, int Count) {
    if (Count <= 1) return static_cast<uint8_t>(A);
    // Rounded to the nearest, exact at both ends.
    const int Num = A * (Count - 1 - I) + B * I;
    const int Den = Count - 1;
    return static_cast<uint8_t>((Num + Den / 2) / Den);
}

COLORREF BlendColor(COLORREF A, COLORREF B, int I, int Count) {
    return RGB(BlendChannel(GetRValue(A), GetRValue(B), I, Count), BlendChannel(GetGValue(A), GetGValue(B), I, Count),
               BlendChannel(GetBValue(A), GetBValue(B), I, Count));
}

COLORREF VertexColor(const TRIVERTEX& V) {
    return RGB(static_cast<uint8_t>(V.Red >> 8), static_cast<uint8_t>(V.Green >> 8), static_cast<uint8_t>(V.Blue >> 8));
}

void FillBand(HDC DC, const TRect& R, COLORREF Color) {
    const HBRUSH Brush = CreateSolidBrush(Color);
    FillRect(DC, R, Brush);
    DeleteObject(Brush);
}

// Fills R from A at its left (or top) to B at its right (or bottom), one band per pixel.
void FillLinear(HDC DC, const TRect& R, COLORREF A, COLORREF B, bool Horizontal) {
    const int Count = Horizontal ? R.Width() : R.Height();
    for (int I = 0; I < Count; ++I) {
        const TRect Band = Horizontal ? TRect(R.Left + I, R.Top, R.Left + I + 1, R.Bottom)
                                      : TRect(R.Left, R.Top + I, R.Right, R.Top + I + 1);
        FillBand(DC, Band, BlendColor(A, B, I, Count));
    }
}

TRIVERTEX MakeVertex(int32_t X, int32_t Y, COLORREF C) {
    TRIVERTEX V;
    V.x = X;
    V.y = Y;
    V.Red = static_cast<COLOR16>(GetRValue(C) << 8);
    V.Green = static_cast<COLOR16>(GetGValue(C) << 8);
    V.Blue = static_cast<COLOR16>(GetBValue(C) << 8);
    return V;
}

}  // namespace GdiGradientImpl

BOOL GradientFill(HDC DC, const TRIVERTEX* Vertices, ULONG NumVertices, const GRADIENT_RECT* Mesh, ULONG NumMesh,
                  ULONG Mode) {
    if (!Vertices || !Mesh || (Mode != GRADIENT_FILL_RECT_H && Mode != GRADIENT_FILL_RECT_V)) return 0;
    for (ULONG I = 0; I < NumMesh; ++I)
        if (Mesh[I].UpperLeft >= NumVertices || Mesh[I].LowerRight >= NumVertices) return 0;
    for (ULONG I = 0; I < NumMesh; ++I) {
        const TRIVERTEX& A = Vertices[Mesh[I].UpperLeft];
        const TRIVERTEX& B = Vertices[Mesh[I].LowerRight];
        // The rectangle runs between the two vertices whichever way round they are given;
        // the first vertex's colour stays at the first vertex's side.
        const bool Horizontal = Mode == GRADIENT_FILL_RECT_H;
        TRect R(std::min(A.x, B.x), std::min(A.y, B.y), std::max(A.x, B.x), std::max(A.y, B.y));
        if (R.IsEmpty()) continue;
        COLORREF From = GdiGradientImpl::VertexColor(A), To = GdiGradientImpl::VertexColor(B);
        if ((Horizontal && A.x > B.x) || (!Horizontal && A.y > B.y)) std::swap(From, To);
        GdiGradientImpl::FillLinear(DC, R, From, To, Horizontal);
    }
    return 1;
}

void FillGradientWash(HDC DC, const TRect& Rect, COLORREF Start, COLORREF End, int Style) {
    using GdiGradientImpl::MakeVertex;
    if (Rect.IsEmpty()) return;
    const bool Horizontal = Style == gwHorizontal || Style == gwHorizontalCylinder;
    const bool Cylinder = Style == gwHorizontalCylinder || Style == gwVerticalCylinder;
    if (Style != gwHorizontal && Style != gwVertical && !Cylinder) {
        GdiGradientImpl::FillBand(DC, Rect, Start);
        return;
    }
    const ULONG Mode = Horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V;
    if (!Cylinder) {
        const TRIVERTEX V[2] = {MakeVertex(Rect.Left, Rect.Top, Start), MakeVertex(Rect.Right, Rect.Bottom, End)};
        const GRADIENT_RECT M{0, 1};
        GradientFill(DC, V, 2, &M, 1, Mode);
        return;
    }
    // Two halves mirrored about the middle: start at both edges, end in the middle.
    const int32_t Mid = Horizontal ? Rect.Left + (Rect.Width() + 1) / 2 : Rect.Top + (Rect.Height() + 1) / 2;
    const TRIVERTEX V[4] = {
        MakeVertex(Rect.Left, Rect.Top, Start),
        Horizontal ? MakeVertex(Mid, Rect.Bottom, End) : MakeVertex(Rect.Right, Mid, End),
        Horizontal ? MakeVertex(Mid, Rect.Top, End) : MakeVertex(Rect.Left, Mid, End),
        MakeVertex(Rect.Right, Rect.Bottom, Start),
    };
    const GRADIENT_RECT M[2] = {{0, 1}, {2, 3}};
    GradientFill(DC, V, 4, M, 2, Mode);
}
