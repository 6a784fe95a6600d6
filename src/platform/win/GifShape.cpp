#include "platform/win/GifShape.h"

#include <algorithm>

namespace GifShapeImpl {

uint32_t Le16(const uint8_t* P) { return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8); }

// The bytes of a colour table that Flags announce (none without its bit 0x80).
size_t ColourTableBytes(uint8_t Flags) { return (Flags & 0x80) ? 3u << ((Flags & 7) + 1) : 0; }

// Skips data sub-blocks from At; answers the data bytes they hold (as far as the file goes) and
// leaves At after the terminating empty block, or at the file's end when it is cut.
uint64_t SkipSubBlocks(const uint8_t* Data, size_t Size, size_t& At, bool& Cut) {
    uint64_t Bytes = 0;
    while (At < Size) {
        const size_t Length = Data[At++];
        if (Length == 0) return Bytes;
        const size_t Here = std::min(Length, Size - At);
        Bytes += Here;
        At += Here;
    }
    Cut = true;
    return Bytes;
}

}  // namespace GifShapeImpl

uint64_t GifMostLzwPixels(uint64_t Bytes, int MinCodeSize) {
    const int Size = std::clamp(MinCodeSize, 0, 11);
    const uint64_t Bits = Bytes * 8;
    const uint32_t TableEnd = 4096;
    int Width = Size + 1;
    // The first code after a clear adds no entry, and readers widen their codes when the table
    // holds 2^Width entries or one code later: counted from one below the first free entry and
    // widened only past it, the codes are as many as any reader takes from these bits.
    uint32_t Next = (1u << Size) + 1;
    uint64_t Used = 0, Pixels = 0, Length = 0;
    for (;;) {
        while (Width < 12 && Next > (1u << Width)) ++Width;
        if (Used + static_cast<uint64_t>(Width) > Bits) return Pixels;
        Used += static_cast<uint64_t>(Width);
        Pixels += ++Length;
        if (++Next >= TableEnd) break;
    }
    // The table is full: every further code gives at most its longest entry.
    return Pixels + (Bits - Used) / 12 * (Length + 1);
}

bool ReadGifShape(const uint8_t* Data, size_t Size, TGifShape& Shape) {
    using namespace GifShapeImpl;
    Shape = TGifShape{};
    if (Size < 13) return false;
    Shape.ScreenWidth = Le16(Data + 6);
    Shape.ScreenHeight = Le16(Data + 8);
    size_t At = 13 + ColourTableBytes(Data[10]);
    bool Cut = false;
    while (!Cut && At < Size) {
        const uint8_t Block = Data[At++];
        if (Block == 0x21) {
            if (At >= Size) break;
            ++At;  // the extension's label
            SkipSubBlocks(Data, Size, At, Cut);
        } else if (Block == 0x2C) {
            if (Size - At < 9) break;
            TGifFrameShape Frame;
            Frame.Left = Le16(Data + At);
            Frame.Top = Le16(Data + At + 2);
            Frame.Width = Le16(Data + At + 4);
            Frame.Height = Le16(Data + At + 6);
            At += 9 + ColourTableBytes(Data[At + 8]);
            if (At < Size) {
                const int MinCodeSize = Data[At++];
                Frame.MostPixels = GifMostLzwPixels(SkipSubBlocks(Data, Size, At, Cut), MinCodeSize);
            } else {
                Cut = true;
            }
            Shape.Frames.push_back(Frame);
        } else {
            break;  // the trailer, or a block no reader goes past
        }
    }
    Shape.CanvasWidth = Shape.ScreenWidth;
    Shape.CanvasHeight = Shape.ScreenHeight;
    for (const TGifFrameShape& F : Shape.Frames) {
        if (!Shape.ScreenWidth) Shape.CanvasWidth = std::max<uint64_t>(Shape.CanvasWidth, uint64_t(F.Left) + F.Width);
        if (!Shape.ScreenHeight) Shape.CanvasHeight = std::max<uint64_t>(Shape.CanvasHeight, uint64_t(F.Top) + F.Height);
    }
    return true;
}

bool GifCanvasFillable(const TGifShape& Shape) {
    uint64_t Most = 0;
    for (const TGifFrameShape& F : Shape.Frames) Most += F.MostPixels;
    return Shape.CanvasWidth * Shape.CanvasHeight <= Most;
}

bool GifShapeFillable(const TGifShape& Shape) {
    return GifCanvasFillable(Shape) && std::all_of(Shape.Frames.begin(), Shape.Frames.end(), [](const TGifFrameShape& F) {
               return uint64_t(F.Width) * F.Height <= F.MostPixels;
           });
}
