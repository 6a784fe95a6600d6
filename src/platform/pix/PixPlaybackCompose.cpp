/*
 * Does the pixel work of a playback: placing a frame on the canvas, filling an area with the
 * background, and saving and restoring rows. Each operation works on an area already clipped to
 * the canvas, so the loops need no bounds checks of their own. Palette frames are drawn through a
 * table built once per frame, which turns each source index into a canvas value and says whether
 * it is drawn. Indexed canvases are written in place, deeper ones through a buffer of B, G, R, A
 * bytes.
 */
#include "platform/pix/PixPlaybackCompose.h"

#include "platform/pix/PixStorage.h"

#include <algorithm>
#include <cstring>

namespace PixPlaybackComposeImpl {

bool Indexed(const TBitmapHandleRecord& B) { return B.BitsPerPixel <= 8; }

// How the entries of a palette frame go onto the canvas: the canvas palette index (indexed
// canvas) or the B, G, R, A bytes (other canvases) of each entry, and whether it is drawn.
struct TFrameColors {
    bool Opaque[256];
    uint8_t Index[256];
    uint8_t BGRA[256][4];
};

uint8_t CanvasIndexOf(const TBitmapHandleRecord& Canvas, uint8_t R, uint8_t G, uint8_t B) {
    return static_cast<uint8_t>(PixNearestIndex(PixBitmapPalette(Canvas), Canvas.nColors, R, G, B));
}

// Fills all 256 slots, so any index read from a frame has an entry; those past the frame's palette
// get the default colour.
void FrameColors(const TBitmapHandleRecord& Canvas, const TBitmapHandleRecord& Frame, TFrameColors& C) {
    const TRGBQuad* FramePalette = PixBitmapPalette(Frame);
    const TRGBQuad* CanvasPalette = PixBitmapPalette(Canvas);
    const int32_t Colors = std::min(Frame.nColors, 256);
    const bool Keyed = (Frame.Flags & PIX_BITMAP_TRANSPARENCY) != 0;
    // A top byte of 1 marks a palette index: 0x01000005 makes only entry 5 transparent. Otherwise
    // the low 24 bits are a colour with red lowest, and every entry of that colour is transparent.
    const bool KeyIsIndex = (Frame.Transparent >> 24) == 1;
    for (int32_t I = 0; I < 256; ++I) {
        const TRGBQuad Q = I < Colors ? FramePalette[I] : TRGBQuad{};
        const uint32_t Color = Q.rgbRed | (Q.rgbGreen << 8) | (Q.rgbBlue << 16);
        C.Opaque[I] = !Keyed || (KeyIsIndex ? static_cast<uint32_t>(I) != (Frame.Transparent & 0xFF)
                                            : Color != (Frame.Transparent & 0xFFFFFF));
        // An entry whose colour stands at the same index in the canvas palette keeps its index.
        // This spares the search, and where a palette repeats a colour it keeps the frame's own
        // choice.
        if (Indexed(Canvas))
            C.Index[I] = I < Canvas.nColors && CanvasPalette[I] == Q ? static_cast<uint8_t>(I)
                                                                     : CanvasIndexOf(Canvas, Q.rgbRed, Q.rgbGreen, Q.rgbBlue);
        C.BGRA[I][0] = Q.rgbBlue;
        C.BGRA[I][1] = Q.rgbGreen;
        C.BGRA[I][2] = Q.rgbRed;
        C.BGRA[I][3] = 255;
    }
}

// Rewrites pixels [Area.Left, Area.Right) of every row of Area on a canvas of 16 bits or more,
// through B, G, R, A bytes: Pick(X, Y, Pixel) changes the pixel's bytes or leaves them.
template <class TPick>
void EditRowsBGRA(TBitmapHandleRecord& Canvas, const TPixFrameArea& Area, TPick Pick) {
    // Holds a full row because PixRowFromBGRA writes the full width. Pixels outside the area pass
    // through unchanged in colour, since the 16-bit conversion returns each level to itself.
    std::vector<uint8_t> Buffer(static_cast<size_t>(Canvas.Width) * 4);
    for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y) {
        uint8_t* Row = PixBitmapRow(Canvas, Y);
        PixRowToBGRA(Canvas, Row, nullptr, Buffer.data());
        for (int32_t X = Area.Left; X < Area.Right; ++X) Pick(X, Y, &Buffer[static_cast<size_t>(X) * 4]);
        PixRowFromBGRA(Canvas, Buffer.data(), Row);
    }
}

}  // namespace PixPlaybackComposeImpl

// Left = -5 with a view width of 20 on a canvas 100 wide gives columns 0 to 15. A frame entirely
// beyond the right edge gets Left and Right both 100, an empty area. The 64-bit sums keep a large
// offset from overflowing before it is clamped.
TPixFrameArea PixFrameArea(const TBitmapHandleRecord& Canvas, const TBitmapHandleRecord& Frame) {
    const int64_t Left = Frame.Left, Top = Frame.Top;
    TPixFrameArea A;
    A.Left = static_cast<int32_t>(std::clamp<int64_t>(Left, 0, Canvas.Width));
    A.Top = static_cast<int32_t>(std::clamp<int64_t>(Top, 0, Canvas.Height));
    A.Right = static_cast<int32_t>(std::clamp<int64_t>(Left + PixBitmapViewWidth(Frame), 0, Canvas.Width));
    A.Bottom = static_cast<int32_t>(std::clamp<int64_t>(Top + PixBitmapViewHeight(Frame), 0, Canvas.Height));
    return A;
}

int32_t PixComposeFrame(TBitmapHandleRecord& Canvas, const TBitmapHandleRecord& Frame) {
    using namespace PixPlaybackComposeImpl;
    const TPixFrameArea A = PixFrameArea(Canvas, Frame);
    if (A.Empty()) return PIX_SUCCESS;
    const bool TopLeft = Frame.ViewPerspective == TOP_LEFT || Frame.ViewPerspective == 0;
    // The code below reads stored rows as if they were view rows and needs a palette, so other
    // frames go through the general copy. The source offset skips the clipped part: with A.Left 0
    // and Frame.Left -5, copying starts at frame column 5.
    if (!Indexed(Frame) || !TopLeft || !PixBitmapPalette(Frame))
        return Pix_CombineBitmap(&Canvas, A.Left, A.Top, A.Right - A.Left, A.Bottom - A.Top, &Frame,
                                 A.Left - Frame.Left, A.Top - Frame.Top, CB_OP_COPY);
    TFrameColors C;
    FrameColors(Canvas, Frame, C);
    const int32_t FrameBits = Frame.BitsPerPixel, CanvasBits = Canvas.BitsPerPixel;
    // Takes canvas coordinates and subtracts the frame's position, which stays within the frame
    // because the area was clipped to it.
    const auto Source = [&](int32_t X, int32_t Y) -> uint8_t {
        const uint8_t* Row = PixBitmapReadRow(Frame, Y - Frame.Top);
        return FrameBits == 8 ? Row[X - Frame.Left] : static_cast<uint8_t>(PixPixelIndex(Row, FrameBits, X - Frame.Left));
    };
    if (!Indexed(Canvas)) {
        EditRowsBGRA(Canvas, A, [&](int32_t X, int32_t Y, uint8_t* Pixel) {
            const uint8_t I = Source(X, Y);
            // Transparent entries leave the bytes read from the canvas, so they are written back
            // as they were.
            if (C.Opaque[I]) std::memcpy(Pixel, C.BGRA[I], 4);
        });
        return PIX_SUCCESS;
    }
    for (int32_t Y = A.Top; Y < A.Bottom; ++Y) {
        uint8_t* Dst = PixBitmapRow(Canvas, Y);
        if (FrameBits == 8 && CanvasBits == 8) {
            // The common case (GIF frames on a GIF canvas), kept tight.
            const uint8_t* Src = PixBitmapReadRow(Frame, Y - Frame.Top) + (A.Left - Frame.Left);
            uint8_t* Out = Dst + A.Left;
            for (int32_t X = 0, W = A.Right - A.Left; X < W; ++X) {
                const uint8_t I = Src[X];
                if (C.Opaque[I]) Out[X] = C.Index[I];
            }
            continue;
        }
        // Reached when either side has fewer than 8 bits, where pixels share bytes and must be set
        // one at a time.
        for (int32_t X = A.Left; X < A.Right; ++X) {
            const uint8_t I = Source(X, Y);
            if (C.Opaque[I]) PixSetPixelIndex(Dst, CanvasBits, X, C.Index[I]);
        }
    }
    return PIX_SUCCESS;
}

// The background is an index when its top byte is 1, otherwise a colour with red lowest. On a
// canvas without a palette an index has no colour to stand for, so black is used.
void PixFillCanvasArea(TBitmapHandleRecord& Canvas, const TPixFrameArea& Area) {
    using namespace PixPlaybackComposeImpl;
    if (Area.Empty()) return;
    const uint32_t Color = Canvas.Background;
    const bool IsIndex = (Color >> 24) == 1;
    const uint8_t R = static_cast<uint8_t>(Color), G = static_cast<uint8_t>(Color >> 8), B = static_cast<uint8_t>(Color >> 16);
    if (!Indexed(Canvas)) {
        const uint8_t Pixel[4] = {IsIndex ? uint8_t(0) : B, IsIndex ? uint8_t(0) : G, IsIndex ? uint8_t(0) : R, 255};
        EditRowsBGRA(Canvas, Area, [&](int32_t, int32_t, uint8_t* P) { std::memcpy(P, Pixel, 4); });
        return;
    }
    // An index beyond the palette is held to its last entry: with 16 colours, 0x010000FF fills
    // with 15. A colour is matched to the nearest entry.
    const uint32_t Index = IsIndex ? std::min<uint32_t>(Color & 0xFF, static_cast<uint32_t>(Canvas.nColors - 1))
                                   : CanvasIndexOf(Canvas, R, G, B);
    for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y) {
        uint8_t* Row = PixBitmapRow(Canvas, Y);
        if (Canvas.BitsPerPixel == 8) std::memset(Row + Area.Left, static_cast<int>(Index), static_cast<size_t>(Area.Right - Area.Left));
        else
            for (int32_t X = Area.Left; X < Area.Right; ++X) PixSetPixelIndex(Row, Canvas.BitsPerPixel, X, Index);
    }
}

// Copies whole rows, not just the columns of the area, which avoids splitting bytes shared by
// several pixels. An empty area leaves Rows empty.
void PixKeepCanvasRows(const TBitmapHandleRecord& Canvas, const TPixFrameArea& Area, std::vector<uint8_t>& Rows) {
    Rows.clear();
    if (Area.Empty()) return;
    const size_t Line = static_cast<size_t>(Canvas.BytesPerLine);
    Rows.resize(Line * static_cast<size_t>(Area.Bottom - Area.Top));
    for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y)
        std::memcpy(&Rows[Line * static_cast<size_t>(Y - Area.Top)], PixBitmapReadRow(Canvas, Y), Line);
}

void PixRestoreCanvasRows(TBitmapHandleRecord& Canvas, const TPixFrameArea& Area, const std::vector<uint8_t>& Rows) {
    const size_t Line = static_cast<size_t>(Canvas.BytesPerLine);
    // The size must match what PixKeepCanvasRows saved for the same area; a cleared or differently
    // sized copy leaves the canvas untouched.
    if (Area.Empty() || Rows.size() != Line * static_cast<size_t>(Area.Bottom - Area.Top)) return;
    // Columns beside the area are rewritten too, which is harmless as long as nothing else was
    // drawn on these rows since they were saved.
    for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y)
        std::memcpy(PixBitmapRow(Canvas, Y), &Rows[Line * static_cast<size_t>(Y - Area.Top)], Line);
}
