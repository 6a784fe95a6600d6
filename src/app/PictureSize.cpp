/*
 * Checks a requested picture size, the sides first and then the area, and returns the message to
 * show or an empty string.
 */
#include "app/PictureSize.h"

#include "platform/pix/PixBitmap.h"
#include "rtl/Format.h"

std::string PictureSizeProblem(int64_t Width, int64_t Height) {
    const auto SideOk = [](int64_t Side) { return Side >= 1 && Side <= PIX_MAX_DIMENSION; };
    if (!SideOk(Width) || !SideOk(Height))
        return Format("The Height and the Width must be whole numbers from 1 to %d.", {PIX_MAX_DIMENSION});
    // Both sides are at least 1 here, so the unsigned casts keep their values.
    if (static_cast<uint64_t>(Width) * static_cast<uint64_t>(Height) > PIX_MAX_PAGE_PIXELS)
        return Format("A picture of %d x %d pixels is too large: at most %d pixels are allowed.",
                      {Height, Width, static_cast<int64_t>(PIX_MAX_PAGE_PIXELS)});
    return {};
}
