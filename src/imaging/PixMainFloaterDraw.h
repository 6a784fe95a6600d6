// Small helpers of the floater: a memory DC holding a picture, the library's status callback
// taken away for the floater's internal copies (so no progress events fire), and the
// floater's shape as a picture that goes through a transform with the floater's pixels.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixStatus.h"
#include "platform/win/Gdi.h"

namespace PixMainFloaterDraw {

// A memory DC with Picture selected, for blits to and from the picture.
class TPictureDC {
public:
    explicit TPictureDC(HBITMAP Picture) : FDC(CreateCompatibleDC(0)), FOld(SelectObject(FDC, Picture)) {}
    ~TPictureDC() {
        SelectObject(FDC, FOld);
        DeleteDC(FDC);
    }
    TPictureDC(const TPictureDC&) = delete;
    TPictureDC& operator=(const TPictureDC&) = delete;
    operator HDC() const { return FDC; }

private:
    HDC FDC;
    HGDIOBJ FOld;
};

class TStatusSuspended {
public:
    TStatusSuspended() { Pix_SetStatusCallBack(nullptr, nullptr, &FOld, &FOldData); }
    ~TStatusSuspended() { Pix_SetStatusCallBack(FOld, FOldData, nullptr, nullptr); }
    TStatusSuspended(const TStatusSuspended&) = delete;
    TStatusSuspended& operator=(const TStatusSuspended&) = delete;

private:
    STATUSCALLBACK FOld = nullptr;
    void* FOldData = nullptr;
};

// Shape := a 24-bit picture of Floater's size, white on its region and black elsewhere.
int32_t MakeShape(const TBitmapHandleRecord& Floater, TBitmapHandleRecord& Shape);
// Floater's region := the light pixels of Shape (both of one size after the same transform).
int32_t ApplyShape(TBitmapHandleRecord& Floater, const TBitmapHandleRecord& Shape);

}  // namespace PixMainFloaterDraw
