// Icons and cursors: a colour image and an AND mask kept by handle, drawn with the mask (AND
// then XOR) or with per-pixel alpha.
#include "platform/win/GdiInternal.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace GdiIconsImpl {

using namespace GdiImpl;

// Keeps each icon as a pair of images in a shared table and combines them directly with a DC's
// pixels. CreateIconIndirect turns source bitmaps into a TIcon and settles once whether it has
// alpha; DrawIconEx later uses that choice to blend or to apply AND then XOR. GetIconInfo goes the
// other way, building new bitmaps from the stored images. The functions that touch the table hold
// the mutex while they do so.
struct TIcon {
    QImage Color;  // Format_ARGB32 when HasAlpha, Format_RGB32 otherwise
    QImage Mask;   // Format_RGB32, black (0) or white (1)
    bool HasAlpha = false;
    // Both bitmap handles in here are zero, since the icon keeps images, not the caller's bitmaps;
    // GetIconInfo fills them in on its own copy.
    ICONINFO Info;
};

std::unordered_map<HICON, TIcon>& IconTable() {
    static std::unordered_map<HICON, TIcon> Table;
    return Table;
}

// A 32-bit bitmap may have an alpha byte that was never filled in. If all of them are 0, blending
// would make the icon invisible, so such an image is treated as having no alpha and is drawn with
// its mask.
bool AnyAlpha(const QImage& I) {
    for (int32_t Y = 0; Y < I.height(); ++Y) {
        const auto* Row = reinterpret_cast<const uint32_t*>(I.constScanLine(Y));
        for (int32_t X = 0; X < I.width(); ++X)
            if (Row[X] >> 24) return true;
    }
    return false;
}

// A new bitmap holding Image: a 32-bit top-down DIB section for alpha images, a monochrome
// bitmap for masks, a 32-bit device bitmap otherwise.
HBITMAP BitmapOf(const QImage& Image, bool Mono, bool Alpha) {
    if (Alpha) {
        BITMAPINFO Info{};
        Info.bmiHeader.biWidth = Image.width();
        Info.bmiHeader.biHeight = -Image.height();
        Info.bmiHeader.biBitCount = 32;
        void* Bits = nullptr;
        HBITMAP B = CreateDIBSection(0, &Info, DIB_RGB_COLORS, &Bits, 0, 0);
        if (!B) return 0;
        // Rows are copied singly into the DIB's packed layout of width * 4 bytes, so row 1 of a
        // 16-pixel-wide image starts at byte 64.
        for (int32_t Y = 0; Y < Image.height(); ++Y)
            std::memcpy(static_cast<uint8_t*>(Bits) + size_t(Y) * Image.width() * 4, Image.constScanLine(Y),
                        size_t(Image.width()) * 4);
        return B;
    }
    HBITMAP B = CreateBitmap(Image.width(), Image.height(), 1, Mono ? 1 : 32, nullptr);
    if (TGdiObject* O = FindObject(B, OBJ_BITMAP)) O->Image = Image.convertToFormat(QImage::Format_RGB32);
    return B;
}

}  // namespace GdiIconsImpl

using namespace GdiImpl;
using namespace GdiIconsImpl;

HICON CreateIconIndirect(const ICONINFO& Info) {
    TGuard G(Mutex());
    TGdiObject* Mask = FindObject(Info.hbmMask, OBJ_BITMAP);
    if (!Mask) return 0;
    LoadDib(*Mask);
    TIcon I;
    I.Info = Info;
    I.Info.hbmMask = 0;
    I.Info.hbmColor = 0;
    if (Info.hbmColor) {
        TGdiObject* Color = FindObject(Info.hbmColor, OBJ_BITMAP);
        if (!Color) return 0;
        LoadDib(*Color);
        I.HasAlpha = Color->Image.format() == QImage::Format_ARGB32 && AnyAlpha(Color->Image);
        I.Color = Color->Image.convertToFormat(I.HasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // The mask is cut or extended to the colour image's size, because DrawIconEx reads both
        // with the same coordinates. QImage::copy fills any added area with 0, which counts as
        // opaque.
        I.Mask = Mask->Image.convertToFormat(QImage::Format_RGB32).copy(0, 0, I.Color.width(), I.Color.height());
    } else {
        // A monochrome icon: the AND mask above the XOR image in one bitmap of double height.
        const int32_t H = Mask->Image.height() / 2;
        // A 16 by 32 bitmap gives H = 16: rows 0 to 15 are the mask and rows 16 to 31 the image. A
        // bitmap one row high has no room for both and is refused.
        if (H < 1) return 0;
        QImage Both = Mask->Image.convertToFormat(QImage::Format_RGB32);
        I.Mask = Both.copy(0, 0, Both.width(), H);
        I.Color = Both.copy(0, H, Both.width(), H);
    }
    NormaliseMono(I.Mask, I.Mask.rect());
    HICON Handle = NewHandle();
    IconTable()[Handle] = std::move(I);
    return Handle;
}

BOOL GetIconInfo(HICON Icon, ICONINFO* Info) {
    TGuard G(Mutex());
    auto It = IconTable().find(Icon);
    if (It == IconTable().end() || !Info) return 0;
    const TIcon& I = It->second;
    *Info = I.Info;
    // Both bitmaps are new on each call and belong to the caller, who must delete them. An icon
    // made from one double-height mask comes back as two separate bitmaps.
    Info->hbmColor = BitmapOf(I.Color, false, I.HasAlpha);
    Info->hbmMask = BitmapOf(I.Mask, true, false);
    return 1;
}

HICON CopyIcon(HICON Icon) {
    TGuard G(Mutex());
    auto It = IconTable().find(Icon);
    if (It == IconTable().end()) return 0;
    HICON Handle = NewHandle();
    // Copied out before the table is indexed, as inserting the new handle may rehash the table and
    // invalidate It.
    TIcon Copy = It->second;
    IconTable()[Handle] = std::move(Copy);
    return Handle;
}

BOOL DestroyIcon(HICON Icon) {
    TGuard G(Mutex());
    return IconTable().erase(Icon) ? 1 : 0;
}

BOOL DrawIconEx(HDC DC, int32_t X, int32_t Y, HICON Icon, int32_t Width, int32_t Height, UINT, HBRUSH Background,
                UINT Flags) {
    TGuard G(Mutex());
    auto It = IconTable().find(Icon);
    TDC* D = FindDC(DC);
    // DI_NORMAL is DI_MASK and DI_IMAGE together, so either bit alone is enough to pass.
    if (It == IconTable().end() || !D || !(Flags & DI_NORMAL)) return 0;
    const TIcon& I = It->second;
    // A zero width or height falls back to the icon's own size, each on its own.
    const int32_t LW = Width ? Width : I.Color.width(), LH = Height ? Height : I.Color.height();
    if (Background) FillRect(DC, {X, Y, X + LW, Y + LH}, Background);
    TTarget T;
    if (!BeginTarget(*D, T)) return 0;
    const TRect Box = ToDeviceRect(D->S, {X, Y, X + LW, Y + LH});
    if (Box.IsEmpty()) {
        // An empty box counts as success, but the opened target must still be closed.
        EndTarget(T);
        return 1;
    }
    const QRect Dest(Box.Left + T.Origin.X, Box.Top + T.Origin.Y, Box.Width(), Box.Height());
    const int32_t IW = I.Color.width(), IH = I.Color.height();
    for (const QRect& C0 : T.Clip) {
        const QRect C = C0 & Dest;
        if (C.isEmpty()) continue;
        T.Dirty |= C;
        for (int32_t PY = C.top(); PY <= C.bottom(); ++PY) {
            auto* Row = reinterpret_cast<uint32_t*>(T.Image->scanLine(PY));
            // Nearest icon pixel for each destination pixel.
            const int32_t SY = static_cast<int32_t>(int64_t(PY - Dest.top()) * IH / Dest.height());
            const auto* CRow = reinterpret_cast<const uint32_t*>(I.Color.constScanLine(SY));
            const auto* MRow = reinterpret_cast<const uint32_t*>(I.Mask.constScanLine(SY));
            for (int32_t PX = C.left(); PX <= C.right(); ++PX) {
                // Offsets are measured from Dest, not from the clipped part, so clipping never
                // shifts the image. Shrinking 32 pixels to 16 maps offset 5 to icon column 10, and
                // the 64-bit product avoids overflow.
                const int32_t SX = static_cast<int32_t>(int64_t(PX - Dest.left()) * IW / Dest.width());
                const uint32_t S = CRow[SX], M = MRow[SX];
                uint32_t Out = Row[PX];
                if (I.HasAlpha && (Flags & DI_IMAGE)) {
                    const uint32_t A = S >> 24;
                    uint32_t V = 0;
                    // Each channel is a weighted mean, with 127 added to round to nearest: source
                    // 200 over 100 at alpha 128 gives (25600 + 12700 + 127) / 255 = 150. The AND
                    // mask plays no part here.
                    for (int32_t Shift = 0; Shift <= 16; Shift += 8)
                        V |= ((((S >> Shift) & 0xFF) * A + ((Out >> Shift) & 0xFF) * (255 - A) + 127) / 255) << Shift;
                    Out = V;
                } else {
                    // A black mask pixel clears the destination so the XOR puts the icon colour
                    // there; a white one keeps it, so a black icon pixel leaves it unchanged and a
                    // white one inverts it.
                    if (Flags & DI_MASK) Out &= M;
                    if (Flags & DI_IMAGE) Out = (Flags & DI_MASK) ? (Out ^ S) : S;
                }
                // XOR of two opaque pixels clears the top byte, so it is set again here.
                Row[PX] = Out | 0xFF000000u;
            }
        }
    }
    EndTarget(T);
    return 1;
}

BOOL DrawIcon(HDC DC, int32_t X, int32_t Y, HICON Icon) { return DrawIconEx(DC, X, Y, Icon, 0, 0, 0, 0, DI_NORMAL); }
