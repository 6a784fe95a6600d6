/*
 * Lets drawing reach a bitmap by way of a 32-bit image. Creation copies the picture into an image,
 * opens a device context on it and files the pair under the context's handle; deletion takes the
 * entry out, ends the context and converts the image back into the bitmap row by row. One lock
 * guards the table, and the bitmap shows none of the drawing until deletion.
 */
#include "platform/pix/PixPixDC.h"

#include "platform/pix/PixQImage.h"
#include "platform/pix/PixStorage.h"
#include "platform/pix/PixView.h"
#include "platform/win/Gdi.h"

#include <QImage>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace PixPixDCImpl {

// Held through unique_ptr so that the image keeps its address while the device context refers to
// it, even as the entry moves into the map.
struct TBitmapDC {
    TBitmapHandleRecord* Bitmap;
    uint32_t Data;  // the storage the DC was made for
    QImage Image;
};

std::mutex& Lock() {
    static std::mutex M;
    return M;
}
std::map<HDC, std::unique_ptr<TBitmapDC>>& DCs() {
    static std::map<HDC, std::unique_ptr<TBitmapDC>> Map;
    return Map;
}

}  // namespace PixPixDCImpl

HDC Pix_CreatePixDC(TBitmapHandleRecord* Bitmap) {
    using namespace PixPixDCImpl;
    if (!Bitmap || !PixBitmapAllocated(*Bitmap)) return 0;
    auto Entry = std::make_unique<TBitmapDC>();
    Entry->Bitmap = Bitmap;
    Entry->Data = Bitmap->Data;
    Entry->Image = Pix_BitmapToImage(*Bitmap);
    if (Entry->Image.isNull()) return 0;
    const HDC DC = CreateImageDC(&Entry->Image, TPoint(0, 0));
    if (!DC) return 0;
    std::lock_guard<std::mutex> G(Lock());
    DCs().emplace(DC, std::move(Entry));
    return DC;
}

int32_t Pix_DeletePixDC(HDC DC) {
    using namespace PixPixDCImpl;
    std::unique_ptr<TBitmapDC> Entry;
    {
        std::lock_guard<std::mutex> G(Lock());
        auto It = DCs().find(DC);
        // A handle that is unknown or already deleted ends here, so a drawing is written back at
        // most once.
        if (It == DCs().end()) return PIX_ERROR_INV_PARAMETER;
        Entry = std::move(It->second);
        DCs().erase(It);
    }
    DeleteDC(DC);
    TBitmapHandleRecord& B = *Entry->Bitmap;
    // When the record has been given other storage since creation, the drawing is dropped instead
    // of overwriting a different picture; the context is gone either way.
    if (B.Data != Entry->Data || !PixBitmapAllocated(B)) return PIX_ERROR_INV_BITMAP;
    const TRGBQuad* Pal = PixBitmapPalette(B);
    std::vector<uint8_t> Bgra(static_cast<size_t>(B.Width) * 4);
    for (int32_t Y = 0; Y < B.Height; ++Y) {
        uint8_t* Row = PixBitmapRow(B, Y);
        if (B.BitsPerPixel > 8) PixRowToBGRA(B, Row, Pal, Bgra.data());  // keeps the alpha of 32-bit pictures
        for (int32_t X = 0; X < B.Width; ++X) {
            int32_t VX = X, VY = Y;
            // X and Y walk the stored pixels, but the image is in view orientation, so each stored
            // position is mapped to where the view shows it.
            Pix_PointFromBitmap(&B, TOP_LEFT, &VX, &VY);
            const uint32_t C = reinterpret_cast<const uint32_t*>(Entry->Image.constScanLine(VY))[VX];
            const uint8_t R = (C >> 16) & 0xFF, G = (C >> 8) & 0xFF, Bl = C & 0xFF;
            if (B.BitsPerPixel <= 8) {
                PixSetPixelIndex(Row, B.BitsPerPixel, X, PixNearestIndex(Pal, B.nColors, R, G, Bl));
            } else {
                Bgra[X * 4] = Bl;
                Bgra[X * 4 + 1] = G;
                Bgra[X * 4 + 2] = R;
            }
        }
        if (B.BitsPerPixel > 8) PixRowFromBGRA(B, Bgra.data(), Row);
    }
    return PIX_SUCCESS;
}
