// A remembered drawing: what one drawing left in an area of a device context, kept with the
// pixels it started from, so that drawing the same thing again can put the result back instead.
// Every operation the track bar draws with (GDI raster operations, painting over) gives a pixel
// from that pixel's old value alone, so where the starting pixels are equal and the key
// (everything else the drawing depends on) is equal, the results are equal, wherever the area
// lands.
#pragma once

#include "platform/win/Gdi.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

namespace StyTrackBar {

class TPaintMemo {
public:
    using TKey = std::vector<int64_t>;
    // Keeps the last MaxEntries drawings.
    explicit TPaintMemo(size_t MaxEntries) : FMaxEntries(MaxEntries) {}
    // Draws Area of DC through Draw, or copies back what one of the last Draws with the same Key left
    // when the pixels under Area that DC's clip lets through are the ones it started from. A
    // drawing is remembered when Area lies wholly inside DC's clip on an image, at the image's
    // own scale.
    void Paint(HDC DC, const TRect& Area, TKey Key, const std::function<void()>& Draw);

private:
    size_t FMaxEntries;
    struct TEntry {
        TKey Key;
        QImage Before;
        QImage After;
    };
    std::vector<TEntry> FEntries;  // the latest used first
};

}  // namespace StyTrackBar
