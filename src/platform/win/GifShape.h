// What a GIF file's blocks say of its size, read without decoding a pixel: the screen an
// animation is drawn on, each frame's place and size, and the most pixels each frame's compressed
// data could give. Readers refuse, before they make room for it, a frame or a screen that the
// file's bytes could never fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TGifFrameShape {
    uint32_t Left = 0, Top = 0, Width = 0, Height = 0;
    // The most pixels the frame's LZW data (as much of it as the file holds) could give.
    uint64_t MostPixels = 0;
};

struct TGifShape {
    // The screen as the file declares it and as readers make it: a side of 0 takes the extent
    // of the frames on that axis (the right or bottom edge of the farthest frame).
    uint32_t ScreenWidth = 0, ScreenHeight = 0;
    uint64_t CanvasWidth = 0, CanvasHeight = 0;
    std::vector<TGifFrameShape> Frames;  // up to the end of the file or the first damaged block
};

// The most pixels LZW data of Bytes bytes can give, its codes starting MinCodeSize + 1 bits wide:
// every code one pixel longer than the code before it (a code never gives more than the table's
// longest entry), the codes widening as the table fills, up to 12 bits.
uint64_t GifMostLzwPixels(uint64_t Bytes, int MinCodeSize);

// The shape of Data, read as a GIF file by a reader that has taken it for one (its 6-byte
// signature is not looked at: some readers take a damaged one); false when it is too short to
// hold the screen.
bool ReadGifShape(const uint8_t* Data, size_t Size, TGifShape& Shape);

// True when all the frames' data could give the canvas's pixels.
bool GifCanvasFillable(const TGifShape& Shape);
// True when the canvas is fillable and every frame's data could give the frame's pixels.
bool GifShapeFillable(const TGifShape& Shape);
