#include "ui/GraphicsColors.h"

#include "platform/win/Gdi.h"

COLORREF ColorToRGB(TColor Color) {
    if (Color < 0)
        return GetSysColor(Color & 0xFF);
    return static_cast<COLORREF>(Color);
}
