// Feeds arbitrary bytes to the BMP and ICO/CUR readers: they must either return an image whose
// fields agree with its pixel buffer or raise EReadError, never read out of bounds. Every icon
// entry, PNG ones included, goes through the one decoder of icon images.
#include "platform/win/BmpFormat.h"
#include "platform/win/IcoFormat.h"
#include "platform/win/IcoImage.h"
#include "rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace BmpIcoReaderFuzz {

void CheckImage(const TDibImage& Image) {
    if (Image.Bits.size() != static_cast<size_t>(Image.RowBytes()) * Image.Height)
        std::abort();
    // Every pixel must be readable, and the image must write back (small images only, to keep
    // the runs fast).
    if (static_cast<uint64_t>(Image.Width) * Image.Height <= 1 << 16) {
        (void)DibToArgb32(Image, true);
        (void)WriteBmp(Image);
    }
}

}  // namespace BmpIcoReaderFuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace BmpIcoReaderFuzz;
    try {
        size_t Consumed = 0;
        TDibImage Image = ReadBmp(Data, Size, &Consumed);
        if (Consumed > Size)
            std::abort();
        CheckImage(Image);
    } catch (const EReadError&) {
    }
    try {
        TDibImage Image = ReadDib(Data, Size, true);
        CheckImage(Image);
    } catch (const EReadError&) {
    }
    try {
        size_t Consumed = 0;
        TIconFile Icon = ReadIcon(Data, Size, &Consumed);
        if (Consumed > Size)
            std::abort();
        for (const TIconEntry& Entry : Icon.Entries) {
            if (!Entry.IsPng)
                CheckImage(Entry.Image);
            if (!Entry.IsPng && static_cast<uint64_t>(Entry.Width) * Entry.Height > 1 << 16)
                continue;
            try {
                const QImage Image = IconEntryImage(Entry);
                // A PNG entry larger than an icon can be is refused; a DIB entry comes out at the
                // size its header gives (its pixels are all in the file).
                if (Entry.IsPng && (Image.width() > IconMaxSide || Image.height() > IconMaxSide))
                    std::abort();
                if (!Entry.IsPng && (Image.width() != Entry.Width || Image.height() != Entry.Height))
                    std::abort();
            } catch (const EReadError&) {
            }
        }
    } catch (const EReadError&) {
    }
    return 0;
}
