#include "shell/UNavBitmaps.h"

#include "platform/win/BmpFormat.h"
#include "rtl/SysUtils.h"
#include "ui/GraphicsBitmap.h"

#include <array>
#include <string>

namespace UNavBitmapsImpl {

constexpr int GlyphSize = 16;

// Palette indices and their colours (0x00RRGGBB).
struct TInk {
    char Key;
    uint32_t Color;
};
constexpr std::array<TInk, 8> Inks{{
    {'.', 0xFF00FF},  // background, shown transparent
    {'k', 0x000000},  // outline
    {'y', 0xFFFF00},  // folder
    {'w', 0xFFFFFF},  // folder edge light
    {'o', 0x808000},  // sparkle
    {'r', 0xFF0000},  // cross
    {'g', 0x808080},  // disabled shadow
    {'h', 0xFFFFFF},  // disabled highlight
}};
constexpr uint8_t Background = 0, Shadow = 6, Highlight = 7;

using TGlyphArt = std::array<const char*, GlyphSize>;

// A folder with a sparkle at its top right.
constexpr TGlyphArt NewFolderArt{{
    "..........o.o.o.",
    "...........ooo..",
    "..........ooooo.",
    "...........ooo..",
    ".kkkkk....o.o.o.",
    "kwyywyk.........",
    "kyyyyyykkkkkkk..",
    "kwwwwwwwwwwwwwk.",
    "kwyyyyyyyyyyyyk.",
    "kwyyyyyyyyyyyyk.",
    "kwyyyyyyyyyyyyk.",
    "kwyyyyyyyyyyyyk.",
    "kwyyyyyyyyyyyyk.",
    "kwyyyyyyyyyyyyk.",
    "kkkkkkkkkkkkkkk.",
    "................",
}};

// A red cross.
constexpr TGlyphArt DeleteArt{{
    "................",
    "................",
    "..rr.......rr...",
    "..rrr.....rrr...",
    "...rrr...rrr....",
    "....rrr.rrr.....",
    ".....rrrrr......",
    "......rrr.......",
    ".....rrrrr......",
    "....rrr.rrr.....",
    "...rrr...rrr....",
    "..rrr.....rrr...",
    "..rr.......rr...",
    "................",
    "................",
    "................",
}};

uint8_t InkIndex(char Key) {
    for (size_t I = 0; I < Inks.size(); ++I)
        if (Inks[I].Key == Key) return static_cast<uint8_t>(I);
    return Background;
}

// The normal glyph on the left; on the right the disabled one: every drawn pixel in the shadow
// colour, with a highlight one pixel below and to the right where nothing is drawn.
TDibImage MakeGlyphPair(const TGlyphArt& Art) {
    TDibImage Image = NewDibImage(2 * GlyphSize, GlyphSize, 8);
    for (size_t I = 0; I < Inks.size(); ++I) Image.Palette[I] = Inks[I].Color;
    // Rows are stored bottom-up.
    auto Pixel = [&](int X, int Y) -> uint8_t& { return Image.ScanLine(GlyphSize - 1 - Y)[X]; };
    auto Drawn = [&](int X, int Y) {
        return X >= 0 && Y >= 0 && X < GlyphSize && Y < GlyphSize && Art[Y][X] != '.';
    };
    for (int Y = 0; Y < GlyphSize; ++Y)
        for (int X = 0; X < GlyphSize; ++X) {
            Pixel(X, Y) = InkIndex(Art[Y][X]);
            Pixel(GlyphSize + X, Y) = Drawn(X, Y) ? Shadow : Drawn(X - 1, Y - 1) ? Highlight : Background;
        }
    return Image;
}

} // namespace UNavBitmapsImpl

void NavLoadBitmapResource(TBitmap* Bitmap, std::string_view Name) {
    using namespace UNavBitmapsImpl;
    const std::string Wanted(Name);
    if (SameText(Wanted, NavResNewFolder))
        Bitmap->LoadFromDib(MakeGlyphPair(NewFolderArt));
    else if (SameText(Wanted, NavResDelete))
        Bitmap->LoadFromDib(MakeGlyphPair(DeleteArt));
    else
        throw EResNotFound("Resource " + Wanted + " not found");
}
