// An icon of one opaque colour, for tests that check which icon a window shows.
#pragma once

#include "platform/win/Gdi.h"
#include "ui/GraphicsIcon.h"

#include <cstdint>
#include <vector>

// Sets Icon to a 32 x 32 icon filled with Argb.
inline void MakeSolidIcon(TIcon& Icon, uint32_t Argb) {
    std::vector<uint32_t> Pixels(32 * 32, Argb);
    ICONINFO Info;
    Info.hbmColor = CreateBitmap(32, 32, 1, 32, Pixels.data());
    Info.hbmMask = CreateBitmap(32, 32, 1, 1, std::vector<uint8_t>(32 * 4, 0).data());
    Icon.SetHandle(CreateIconIndirect(Info));
    DeleteObject(Info.hbmColor);
    DeleteObject(Info.hbmMask);
}
