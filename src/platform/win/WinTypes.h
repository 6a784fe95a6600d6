// Basic types shared by the window, message and drawing layer: points, sizes, rectangles,
// handles (small integers, never addresses), message parameters and colour references.
#pragma once

#include <cstdint>

using BOOL = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using BYTE = uint8_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
// 0x00BBGGRR, as GDI stores colours.
using COLORREF = uint32_t;

// Handles are small integer ids issued by the layer's registries; 0 is "no handle".
using HANDLE = uint32_t;
using HWND = HANDLE;
using HDC = HANDLE;
using HGDIOBJ = HANDLE;
using HPEN = HANDLE;
using HBRUSH = HANDLE;
using HFONT = HANDLE;
using HBITMAP = HANDLE;
using HRGN = HANDLE;
using HPALETTE = HANDLE;
using HICON = HANDLE;
using HCURSOR = HANDLE;
using HMENU = HANDLE;

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int32_t AX, int32_t AY) : X(AX), Y(AY) {}
    // The compiler derives != from this memberwise comparison; the geometry code uses it to notice
    // moved or resized rectangles.
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;
    constexpr TSize() = default;
    constexpr TSize(int32_t ACx, int32_t ACy) : cx(ACx), cy(ACy) {}
    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// A rectangle that contains its left and top edges and excludes its right and bottom edges.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(int32_t L, int32_t T, int32_t R, int32_t B) : Left(L), Top(T), Right(R), Bottom(B) {}
    constexpr TRect(TPoint TopLeft, TPoint BottomRight)
        : Left(TopLeft.X), Top(TopLeft.Y), Right(BottomRight.X), Bottom(BottomRight.Y) {}
    // Nothing is clamped: an inverted rectangle gives a negative width, so code that sizes widgets
    // from it clamps to 0 itself.
    constexpr int32_t Width() const { return Right - Left; }
    constexpr int32_t Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    constexpr TPoint BottomRight() const { return {Right, Bottom}; }
    // An inverted rectangle counts as empty too, not just one with equal edges.
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // For the rectangle (0, 0, 10, 10) the point (9, 9) is inside and (10, 9) is not, so two
    // rectangles sharing an edge never both claim a point.
    constexpr bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Rect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) { return {Left, Top, Right, Bottom}; }
// Takes a size, not the far corner: Bounds(10, 20, 30, 40) has Right 40 and Bottom 60.
constexpr TRect Bounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    return {Left, Top, Left + Width, Top + Height};
}
constexpr TPoint Point(int32_t X, int32_t Y) { return {X, Y}; }

// Red goes into the lowest byte: RGB(0x12, 0x34, 0x56) is 0x00563412.
constexpr COLORREF RGB(uint8_t R, uint8_t G, uint8_t B) {
    return static_cast<COLORREF>(R) | (static_cast<COLORREF>(G) << 8) | (static_cast<COLORREF>(B) << 16);
}
constexpr uint8_t GetRValue(COLORREF C) { return static_cast<uint8_t>(C & 0xFF); }
constexpr uint8_t GetGValue(COLORREF C) { return static_cast<uint8_t>((C >> 8) & 0xFF); }
constexpr uint8_t GetBValue(COLORREF C) { return static_cast<uint8_t>((C >> 16) & 0xFF); }

constexpr WORD LOWORD(uintptr_t V) { return static_cast<WORD>(V & 0xFFFF); }
// Bits above the low 32 are dropped where uintptr_t is wider.
constexpr WORD HIWORD(uintptr_t V) { return static_cast<WORD>((V >> 16) & 0xFFFF); }
// The step through int32_t extends the sign on 64-bit builds: Lo 5 with Hi 0xFFFF gives -65531,
// not a large positive number.
constexpr LPARAM MAKELPARAM(WORD Lo, WORD Hi) {
    return static_cast<LPARAM>(static_cast<int32_t>(static_cast<uint32_t>(Lo) | (static_cast<uint32_t>(Hi) << 16)));
}
// The cast to int16_t restores the sign, so a low word of 0xFFFB reads as -5. Screen positions
// left of the origin depend on this.
constexpr int16_t GET_X_LPARAM(LPARAM L) { return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(L))); }
constexpr int16_t GET_Y_LPARAM(LPARAM L) { return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(L))); }
