/*
 * Packs a picture, alone or as a list item with its caption, into one block of bytes for drag and
 * drop, and rebuilds it on the receiving side. Writer and reader share the Extents check, which
 * validates a header and works out how many bytes must follow it. A list item wraps the plain
 * picture's bytes behind a header and caption of its own. Its user data pointer stays in this
 * process: the bytes carry only a token, which is compared with the drag remembered here until
 * PixEndListItemDrag clears it.
 */
#include "imaging/PixDragData.h"

#include "platform/win/Messages.h"
#include "ui/Clipbrd.h"
#include "ui/DragDrop.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace PixDragDataImpl {

// The bytes of a dragged picture: this header, the palette (nColors entries of B, G, R, 0) and
// the stored rows (Height rows of PixBytesPerLine bytes), nothing more. Numbers are 32-bit in
// the machine's order: the data never leaves the desktop session.
constexpr std::array<char, 8> Tag = {'L', 'V', 'X', 'P', 'I', 'X', 'B', '1'};

struct THeader {
    std::array<char, 8> Tag = PixDragDataImpl::Tag;
    int32_t Width = 0, Height = 0, BitsPerPixel = 0, Order = 0, ViewPerspective = 0, Colors = 0;
    int32_t XResolution = 0, YResolution = 0;
    uint32_t Flags = 0;  // PIX_BITMAP_TRANSPARENCY
    uint32_t Transparent = 0, Background = 0;
};
// 8 bytes of tag and eleven 4-byte fields make 52 with no padding. The struct is copied to and
// from the data as it is, so a change of its fields changes the format.
static_assert(sizeof(THeader) == 52);

bool ValidDepth(int32_t Bits) {
    return Bits == 1 || Bits == 4 || Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32;
}

// The bytes of the palette and of the rows a header announces; false for a header that
// describes no picture the engine would make.
bool Extents(const THeader& H, uint64_t& PaletteBytes, uint64_t& RowBytes) {
    if (H.Tag != Tag || !ValidDepth(H.BitsPerPixel)) return false;
    // The sizes are checked before they are multiplied below.
    if (H.Width < 1 || H.Height < 1 || H.Width > PIX_MAX_DIMENSION || H.Height > PIX_MAX_DIMENSION) return false;
    if (H.ViewPerspective < TOP_LEFT || H.ViewPerspective > LEFT_BOTTOM) return false;
    if (H.Order != ORDER_RGB && H.Order != ORDER_BGR) return false;
    // A palette exists only up to 8 bits: at most 2, 16 or 256 colours for 1, 4 or 8 bits, and
    // none above that.
    const int32_t MaxColors = H.BitsPerPixel <= 8 ? (1 << H.BitsPerPixel) : 0;
    if (H.Colors < 0 || H.Colors > MaxColors) return false;
    PaletteBytes = uint64_t(H.Colors) * sizeof(TRGBQuad);
    // Both factors are widened to 64 bits first, so the product cannot wrap round and slip under
    // the limit.
    RowBytes = uint64_t(PixBytesPerLine(H.Width, H.BitsPerPixel)) * uint64_t(H.Height);
    return RowBytes <= PIX_MAX_BITMAP_BYTES;
}

// A dragged list item: this header, the caption's bytes, then a dragged picture's bytes.
constexpr std::array<char, 8> ItemTag = {'L', 'V', 'X', 'I', 'T', 'E', 'M', '1'};

struct TItemHeader {
    std::array<char, 8> Tag = ItemTag;
    uint64_t Token = 0;
    uint64_t CaptionBytes = 0;
};
// Three fields of 8 bytes each, copied whole like THeader.
static_assert(sizeof(TItemHeader) == 24);

// The user data of the list drag this process runs, and the token that names it.
struct TListItemDrag {
    // 0 means that no list drag is running.
    uint64_t Token = 0;
    void* UserData = nullptr;
};
TListItemDrag& RunningListItemDrag() {
    static TListItemDrag Drag;
    return Drag;
}

}  // namespace PixDragDataImpl

UINT PixDragFormat() {
    static const UINT Format = RegisterClipboardFormat("application/x-lumivex-pixbitmap");
    return Format;
}

std::string PixDragBytes(const TBitmapHandleRecord& Bitmap) {
    using namespace PixDragDataImpl;
    if (!PixBitmapAllocated(Bitmap)) return {};
    THeader H;
    H.Width = Bitmap.Width;
    H.Height = Bitmap.Height;
    H.BitsPerPixel = Bitmap.BitsPerPixel;
    // Extents accepts only these two orders, so whatever is not RGB is written as BGR.
    H.Order = Bitmap.Order == ORDER_RGB ? ORDER_RGB : ORDER_BGR;
    H.ViewPerspective = Bitmap.ViewPerspective;
    // Brings a count outside the depth's range back into it; an 8-bit picture announces 0 to 256
    // colours.
    H.Colors = Bitmap.BitsPerPixel <= 8 ? std::clamp(Bitmap.nColors, 0, 1 << Bitmap.BitsPerPixel) : 0;
    H.XResolution = Bitmap.XResolution;
    H.YResolution = Bitmap.YResolution;
    H.Flags = Bitmap.Flags & PIX_BITMAP_TRANSPARENCY;
    H.Transparent = Bitmap.Transparent;
    H.Background = Bitmap.Background;
    uint64_t PaletteBytes = 0, RowBytes = 0;
    // The same test the reader applies, so a picture the reader would refuse by its header is
    // never offered.
    if (!Extents(H, PaletteBytes, RowBytes)) return {};
    const size_t Line = static_cast<size_t>(PixBytesPerLine(H.Width, H.BitsPerPixel));
    // Allocated at its full size at once, with P moving through it. An 8-bit picture with 256
    // colours has its rows start at 52 + 1024 = 1076.
    std::string Bytes(sizeof(H) + PaletteBytes + RowBytes, '\0');
    char* P = Bytes.data();
    std::memcpy(P, &H, sizeof(H));
    P += sizeof(H);
    if (H.Colors > 0) {
        std::vector<TRGBQuad> Palette(static_cast<size_t>(H.Colors));
        if (Pix_GetBitmapColors(&Bitmap, 0, H.Colors, Palette.data()) != PIX_SUCCESS) return {};
        std::memcpy(P, Palette.data(), PaletteBytes);
        P += PaletteBytes;
    }
    for (int32_t Row = 0; Row < H.Height; ++Row, P += Line) {
        const uint8_t* Source = PixBitmapReadRow(Bitmap, Row);
        // One unreadable row gives up the whole picture; an empty string is the sign of failure
        // for the callers.
        if (!Source) return {};
        std::memcpy(P, Source, Line);
    }
    return Bytes;
}

int32_t PixReadDragBytes(std::string_view Bytes, TBitmapHandleRecord* Bitmap) {
    using namespace PixDragDataImpl;
    if (!Bitmap || Bytes.size() < sizeof(THeader)) return PIX_ERROR_INV_BITMAP;
    THeader H;
    // Copied out rather than read in place, since the bytes need not be aligned for a THeader.
    std::memcpy(&H, Bytes.data(), sizeof(H));
    uint64_t PaletteBytes = 0, RowBytes = 0;
    // The size must match exactly, so both cut-off data and extra bytes at the end are refused.
    // From here on the palette and rows are known to lie within Bytes.
    if (!Extents(H, PaletteBytes, RowBytes) || Bytes.size() != sizeof(H) + PaletteBytes + RowBytes)
        return PIX_ERROR_INV_BITMAP;
    std::vector<TRGBQuad> Palette(static_cast<size_t>(H.Colors));
    if (H.Colors > 0) std::memcpy(Palette.data(), Bytes.data() + sizeof(H), PaletteBytes);
    const auto* Rows = reinterpret_cast<const uint8_t*>(Bytes.data() + sizeof(H) + PaletteBytes);
    int32_t Code = Pix_CreateBitmap(Bitmap, PIX_BITMAP_RECORD_SIZE, 1, H.Width, H.Height, H.BitsPerPixel, H.Order,
                                    nullptr, H.ViewPerspective, Rows, static_cast<uint32_t>(RowBytes));
    if (Code != PIX_SUCCESS) return Code;
    if (H.Colors > 0) Code = Pix_PutBitmapColors(Bitmap, 0, H.Colors, Palette.data());
    if (Code != PIX_SUCCESS) {
        // The bitmap exists by now, so it is freed before the error is returned and the caller has
        // nothing to clean up.
        Pix_FreeBitmap(Bitmap);
        return Code;
    }
    Bitmap->nColors = H.Colors;
    Bitmap->XResolution = H.XResolution;
    Bitmap->YResolution = H.YResolution;
    // Only the transparency bit is taken from the data; the other flags stay as Pix_CreateBitmap
    // set them.
    Bitmap->Flags |= H.Flags & PIX_BITMAP_TRANSPARENCY;
    Bitmap->Transparent = H.Transparent;
    Bitmap->Background = H.Background;
    return PIX_SUCCESS;
}

TDragData PixDragData(const TBitmapHandleRecord& Bitmap) {
    TDragData Data;
    const std::string Bytes = PixDragBytes(Bitmap);
    // Without bytes no format is set, and a receiver's HasFormat test turns the data down.
    if (!Bytes.empty()) Data.SetFormat(PixDragFormat(), Bytes);
    return Data;
}

int32_t PixReadDragData(const TDragData& Data, TBitmapHandleRecord* Bitmap) {
    if (!Data.HasFormat(PixDragFormat())) return PIX_ERROR_INV_BITMAP;
    return PixReadDragBytes(Data.GetFormat(PixDragFormat()), Bitmap);
}

UINT PixListItemDragFormat() {
    static const UINT Format = RegisterClipboardFormat("application/x-lumivex-pixlistitem");
    return Format;
}

TDragData PixListItemDragData(const TBitmapHandleRecord& Bitmap, const std::string& Caption, void* UserData) {
    using namespace PixDragDataImpl;
    TDragData Data;
    const std::string Picture = PixDragBytes(Bitmap);
    if (Picture.empty()) return Data;
    TItemHeader H;
    // Setting the lowest bit keeps the token from being 0, the value that stands for no drag.
    H.Token = QRandomGenerator::system()->generate64() | 1;
    H.CaptionBytes = Caption.size();
    std::string Bytes(reinterpret_cast<const char*>(&H), sizeof(H));
    Bytes += Caption;
    Bytes += Picture;
    Data.SetFormat(PixListItemDragFormat(), Bytes);
    // Done only once the data is complete. It replaces any earlier drag, whose token then no
    // longer matches.
    RunningListItemDrag() = {H.Token, UserData};
    return Data;
}

int32_t PixReadListItemDragData(const TDragData& Data, TBitmapHandleRecord* Bitmap, std::string& Caption,
                                void*& UserData) {
    using namespace PixDragDataImpl;
    if (!Data.HasFormat(PixListItemDragFormat())) return PIX_ERROR_INV_BITMAP;
    const std::string Bytes = Data.GetFormat(PixListItemDragFormat());
    TItemHeader H;
    if (Bytes.size() < sizeof(H)) return PIX_ERROR_INV_BITMAP;
    std::memcpy(&H, Bytes.data(), sizeof(H));
    // Subtracting is safe from wrapping because the size was checked just above, whereas adding a
    // huge CaptionBytes to the header size could wrap. With 100 bytes in all, the caption may take
    // up to 76.
    if (H.Tag != ItemTag || H.CaptionBytes > Bytes.size() - sizeof(H)) return PIX_ERROR_INV_BITMAP;
    const std::string_view Rest(Bytes.data() + sizeof(H), Bytes.size() - sizeof(H));
    const int32_t Code = PixReadDragBytes(Rest.substr(H.CaptionBytes), Bitmap);
    // Caption and UserData are set only after the picture has been read, so a failure leaves both
    // as the caller had them.
    if (Code != PIX_SUCCESS) return Code;
    Caption.assign(Rest.substr(0, H.CaptionBytes));
    const TListItemDrag& Running = RunningListItemDrag();
    // The pointer is handed back only for the drag this process is still running. Data from
    // another process, or from a drag that has ended, gives null.
    UserData = Running.Token != 0 && Running.Token == H.Token ? Running.UserData : nullptr;
    return PIX_SUCCESS;
}

// Needed when a list drag is over; until then the stored pointer can still be handed out to data
// bearing its token.
void PixEndListItemDrag() { PixDragDataImpl::RunningListItemDrag() = {}; }

// Wanted decides only whether there is an effect at all; which one follows from Offered. Move goes
// before link, and copy is taken only when it is the sole offer or nothing is offered: copy and
// move together give move, copy and link give link.
DWORD PixChooseDropEffect(DWORD Wanted, DWORD Offered) {
    if (Wanted == DROPEFFECT_NONE) return DROPEFFECT_NONE;
    if (Offered == DROPEFFECT_NONE || Offered == DROPEFFECT_COPY) return DROPEFFECT_COPY;
    if (Offered & DROPEFFECT_MOVE) return DROPEFFECT_MOVE;
    if (Offered & DROPEFFECT_LINK) return DROPEFFECT_LINK;
    return DROPEFFECT_NONE;
}
