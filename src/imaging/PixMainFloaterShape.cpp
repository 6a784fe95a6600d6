// The drag floater's shape through a transform: the engine's transforms move pixels only, so
// the shape travels as a picture of its own (white inside, black outside) through the same
// transform and becomes the floater's region again.
#include "imaging/PixMainFloaterDraw.h"

#include "platform/pix/PixRegion.h"
#include "platform/win/GdiOwners.h"

#include <algorithm>
#include <vector>

namespace PixMainFloaterDraw {

int32_t MakeShape(const TBitmapHandleRecord& Floater, TBitmapHandleRecord& Shape) {
    const int32_t W = Floater.Width, H = Floater.Height;
    int32_t Code = Pix_CreateBitmap(&Shape, PIX_BITMAP_RECORD_SIZE, 1, W, H, 24, ORDER_BGR, nullptr,
                                    Floater.ViewPerspective, nullptr, 0);
    std::vector<uint8_t> Row(static_cast<size_t>(W) * 3);
    for (int32_t Y = 0; Y < H && Code == PIX_SUCCESS; ++Y) {
        for (int32_t X = 0; X < W; ++X)
            std::fill_n(Row.begin() + X * 3, 3, Pix_IsPtInBitmapRgn(&Floater, Y, X) ? 255 : 0);
        if (Pix_PutBitmapRow(&Shape, Row.data(), Y, static_cast<uint32_t>(Row.size())) < 0) Code = PIX_FAILURE;
    }
    return Code;
}

int32_t ApplyShape(TBitmapHandleRecord& Floater, const TBitmapHandleRecord& Shape) {
    const int32_t W = Shape.Width, H = Shape.Height;
    const TGdiObjectOwner Region(CreateRectRgn(0, 0, 0, 0));
    std::vector<uint8_t> Row(static_cast<size_t>(W) * 4);
    for (int32_t Y = 0; Y < H; ++Y) {
        if (Pix_GetBitmapRow(&Shape, Row.data(), Y, static_cast<uint32_t>(Row.size())) < 0) break;
        const int32_t Step = Shape.BitsPerPixel / 8;
        for (int32_t X = 0; X < W;) {
            if (Row[static_cast<size_t>(X) * Step] < 128) {
                ++X;
                continue;
            }
            const int32_t First = X;
            while (X < W && Row[static_cast<size_t>(X) * Step] >= 128) ++X;
            CombineRgn(Region, Region, TGdiObjectOwner(CreateRectRgn(First, Y, X, Y + 1)), RGN_OR);
        }
    }
    // Stored coordinates: the transform sees the floater in its own perspective.
    RGNXFORM Stored;
    Stored.uViewPerspective = Floater.ViewPerspective;
    return Pix_SetBitmapRgnHandle(&Floater, &Stored, Region, PIX_RGN_SET);
}

}  // namespace PixMainFloaterDraw
