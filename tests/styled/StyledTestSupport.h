// Loading bytes into a graphic and a bitmap to draw on, for the styled control tests.
#pragma once

#include "rtl/Streams.h"
#include "ui/Graphics.h"

#include "../support/PictureFixtures.h"

#include <string>

inline void LoadBytes(TGraphic& Graphic, const std::string& Bytes) {
    TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Graphic.LoadFromStream(Stream);
}

inline std::string BytesOf(TMemoryStream& Stream) {
    return std::string(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
}

// A bitmap of W × H in one colour (white by default) to draw on.
struct TWhiteBitmap {
    TBitmap Bitmap;
    TWhiteBitmap(int W, int H, TColor Fill = clWhite) {
        Bitmap.SetSize(W, H);
        Bitmap.Canvas()->Brush()->SetColor(Fill);
        Bitmap.Canvas()->FillRect(TRect(0, 0, W, H));
    }
    TColor At(int X, int Y) { return Bitmap.Canvas()->Pixels(X, Y); }
    TCanvas* Canvas() { return Bitmap.Canvas(); }
};
