/*
 * Holds an icon or cursor as file entries in FData, as an HICON in FHandle, or both. When there
 * are entries, CurrentEntry picks the one to show and Handle builds its HICON on demand, with
 * FHandle as the cache; an icon adopted through SetHandle has no entries, and FHandle is its sole
 * content. Whatever changes the chosen entry must therefore free FHandle, and the entries are the
 * first choice for size and saving.
 */
#include "ui/GraphicsIcon.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/IcoImage.h"
#include "rtl/Exceptions.h"
#include "rtl/Streams.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsDib.h"

#include <QImage>

#include <cstdlib>
#include <cstring>

namespace GraphicsIconImpl {

// A monochrome device bitmap of Mask (rows of DWORD-aligned bits, top row first).
HBITMAP MonoBitmapOf(const std::vector<uint8_t>& Mask, int32_t Width, int32_t Height) {
    // Mask rows are padded to 4 bytes but CreateBitmap expects rows padded to 2, so each row is
    // copied without its extra padding. A width of 48 needs 6 bytes out of 8, a width of 16 needs
    // 2 out of 4.
    const size_t From = static_cast<size_t>(TDibImage::DibRowBytes(Width, 1));
    const size_t To = static_cast<size_t>((Width + 15) / 16 * 2);
    std::vector<uint8_t> Rows(To * Height);
    for (int32_t Y = 0; Y < Height; ++Y)
        std::memcpy(Rows.data() + Y * To, Mask.data() + Y * From, To);
    return CreateBitmap(Width, Height, 1, 1, Rows.data());
}

// The colour bitmap and mask of a PNG entry, from its alpha.
bool PngBitmaps(const TIconEntry& Entry, TGdiObjectOwner& Colour, TGdiObjectOwner& Mask) {
    QImage Image;
    try {
        Image = IconEntryImage(Entry);
    } catch (const EReadError&) {
        // Handle turns this false into EInvalidGraphic, so callers see one kind of error for a bad
        // image.
        return false;
    }
    // Format_ARGB32 rows are exactly Width pixels long.
    const TIconEntry Dib = IconEntryFromArgb32(reinterpret_cast<const uint32_t*>(Image.constBits()), Image.width(),
                                               Image.height(), 32);
    uint8_t* Bits = nullptr;
    // Either bitmap may come out as 0 here; Handle checks both after the call.
    Colour.reset(NewDibSection(Dib.Image, &Bits));
    Mask.reset(MonoBitmapOf(Dib.Mask, Dib.Width, Dib.Height));
    return true;
}

}  // namespace GraphicsIconImpl

TIcon::~TIcon() { FreeHandle(); }

void TIcon::FreeHandle() {
    if (FHandle != 0)
        DestroyIcon(FHandle);
    FHandle = 0;
}

void TIcon::Assign(TPersistent* Source) {
    if (Source == nullptr) {
        FreeHandle();
        FData = {};
        Changed();
        return;
    }
    if (auto* I = dynamic_cast<TIcon*>(Source)) {
        if (I == this)
            return;
        // Entries are copied without the source's HICON, since Handle can rebuild it. An icon that
        // has just a handle gets a duplicate through CopyIcon, because each TIcon destroys its
        // own.
        FreeHandle();
        FData = I->FData;
        FRequestedWidth = I->FRequestedWidth;
        FRequestedHeight = I->FRequestedHeight;
        if (FData.Entries.empty() && I->FHandle != 0)
            FHandle = CopyIcon(I->FHandle);
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

int32_t TIcon::CurrentEntry() const {
    int32_t Best = -1;
    int64_t BestDistance = 0;
    int32_t BestDepth = 0;
    for (size_t I = 0; I < FData.Entries.size(); ++I) {
        const TIconEntry& E = FData.Entries[I];
        // Distance is the sum of the width and height differences, in 64 bits so the subtraction
        // cannot overflow. For a 32×32 request, 16×16 and 48×48 are both 32 away, and the greater
        // colour depth wins; if that ties too, the earlier entry stays. PNG entries count as 32
        // bits deep.
        const int64_t D = std::llabs(int64_t(E.Width) - FRequestedWidth) + std::llabs(int64_t(E.Height) - FRequestedHeight);
        const int32_t Depth = E.IsPng ? 32 : E.Image.BitCount;
        if (Best < 0 || D < BestDistance || (D == BestDistance && Depth > BestDepth)) {
            Best = static_cast<int32_t>(I);
            BestDistance = D;
            BestDepth = Depth;
        }
    }
    return Best;
}

int32_t TIcon::Width() {
    const int32_t I = CurrentEntry();
    if (I >= 0)
        return FData.Entries[I].Width;
    ICONINFO Info;
    if (FHandle != 0 && GetIconInfo(FHandle, &Info)) {
        // GetIconInfo creates new bitmaps that the caller must delete, hence the owners. The mask
        // is measured because a monochrome icon has no colour bitmap.
        const TGdiObjectOwner Mask(Info.hbmMask), Colour(Info.hbmColor);
        BITMAP Bm;
        GetObject(Mask, sizeof Bm, &Bm);
        return Bm.bmWidth;
    }
    return 0;
}

int32_t TIcon::Height() {
    const int32_t I = CurrentEntry();
    if (I >= 0)
        return FData.Entries[I].Height;
    ICONINFO Info;
    if (FHandle != 0 && GetIconInfo(FHandle, &Info)) {
        const TGdiObjectOwner Mask(Info.hbmMask), Colour(Info.hbmColor);
        BITMAP Bm;
        GetObject(Mask, sizeof Bm, &Bm);
        // A monochrome icon's mask holds the AND and XOR halves.
        return Info.hbmColor != 0 ? Bm.bmHeight : Bm.bmHeight / 2;
    }
    return 0;
}

void TIcon::SetWidth(int32_t Value) { SetSize(Value, FRequestedHeight); }
void TIcon::SetHeight(int32_t Value) { SetSize(FRequestedWidth, Value); }

void TIcon::SetSize(int32_t AWidth, int32_t AHeight) {
    if (AWidth == FRequestedWidth && AHeight == FRequestedHeight)
        return;
    const int32_t Before = CurrentEntry();
    FRequestedWidth = AWidth;
    FRequestedHeight = AHeight;
    // The handle is dropped just when another entry is chosen. An icon made from a handle gives -1
    // both times and so keeps its HICON, which could not be rebuilt.
    if (CurrentEntry() != Before) {
        FreeHandle();
        Changed();
    }
}

HICON TIcon::Handle() {
    const int32_t I = CurrentEntry();
    // An adopted or cached handle is returned as it is; an empty icon gives 0.
    if (FHandle != 0 || I < 0)
        return FHandle;
    const TIconEntry& E = FData.Entries[I];
    TGdiObjectOwner Colour, Mask;
    if (E.IsPng) {
        if (!GraphicsIconImpl::PngBitmaps(E, Colour, Mask))
            throw EInvalidGraphic("Invalid icon: a PNG image cannot be read");
    } else {
        uint8_t* Bits = nullptr;
        Colour.reset(NewDibSection(E.Image, &Bits));
        Mask.reset(GraphicsIconImpl::MonoBitmapOf(E.Mask, E.Width, E.Height));
    }
    if (Colour == 0 || Mask == 0)
        throw EInvalidGraphic("Invalid icon: the image cannot be made");
    ICONINFO Info;
    Info.fIcon = FData.Type == IcoTypeIcon;
    Info.xHotspot = E.HotSpotX;
    Info.yHotspot = E.HotSpotY;
    Info.hbmColor = Colour;
    // CreateIconIndirect copies both bitmaps, so the owners can delete theirs on return.
    Info.hbmMask = Mask;
    FHandle = CreateIconIndirect(Info);
    if (FHandle == 0)
        throw EInvalidGraphic("Invalid icon: the image cannot be made");
    return FHandle;
}

void TIcon::SetHandle(HICON Value) {
    if (Value == FHandle)
        return;
    FreeHandle();
    // The entries must go, or CurrentEntry would still report the size of the old images and
    // saving would write them.
    FData = {};
    FHandle = Value;
    Changed();
}

HICON TIcon::ReleaseHandle() {
    // The caller must destroy the result. With entries present the next Handle call builds a new
    // HICON; an icon made from a handle is empty afterwards.
    HICON Result = Handle();
    FHandle = 0;
    return Result;
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect) {
    HICON Icon = Handle();
    if (Icon == 0 || ACanvas == nullptr)
        return;
    DrawIconEx(ACanvas->Handle(), Rect.Left, Rect.Top, Icon, Rect.Width(), Rect.Height(), 0, 0, DI_NORMAL);
}

void TIcon::LoadFromStream(TStream& Stream) {
    // Reading into a local first keeps the present icon intact if ReadIcon throws.
    TIconFile Data = ReadIcon(Stream);
    FreeHandle();
    FData = std::move(Data);
    Changed();
}

void TIcon::SaveToStream(TStream& Stream) {
    if (!FData.Entries.empty()) {
        WriteIcon(FData, Stream);
        return;
    }
    if (FHandle == 0)
        return;
    // An icon made from a handle is written as one 32-bit image with its mask.
    ICONINFO Info;
    if (!GetIconInfo(FHandle, &Info))
        throw EInvalidGraphic("Invalid icon handle");
    const TGdiObjectOwner MaskBitmap(Info.hbmMask), ColourBitmap(Info.hbmColor);
    TIconFile File;
    File.Type = Info.fIcon ? IcoTypeIcon : IcoTypeCursor;
    const TDibImage MaskImage = DibOfBitmap(Info.hbmMask);
    const bool Mono = Info.hbmColor == 0;
    const int32_t W = MaskImage.Width;
    // A monochrome mask is twice the icon's height: the AND half on top, the XOR half below. For a
    // 32×32 icon the bitmap has 64 rows, and the colour of row 0 is read from row 32.
    const int32_t H = Mono ? MaskImage.Height / 2 : MaskImage.Height;
    std::vector<uint32_t> Pixels(static_cast<size_t>(W) * H);
    const TDibImage Colour = Mono ? MaskImage : DibOfBitmap(Info.hbmColor);
    const int32_t ColourTop = Mono ? H : 0;
    // One nonzero alpha byte is enough to trust the alpha channel. If all are zero the bitmap
    // carries no alpha, and using it would make the whole icon transparent, so the mask decides
    // instead.
    bool HasAlpha = false;
    for (int32_t Y = 0; Y < H && Colour.BitCount == 32; ++Y)
        for (int32_t X = 0; X < W; ++X)
            HasAlpha |= Colour.ScanLine(Y)[X * 4 + 3] != 0;
    for (int32_t Y = 0; Y < H; ++Y)
        for (int32_t X = 0; X < W; ++X) {
            // Without alpha, a black mask pixel (AND bit 0) becomes opaque and a white one keeps
            // alpha 0.
            uint32_t C = DibPixelArgb(Colour, X, Y + ColourTop, false) & 0x00FFFFFF;
            if (HasAlpha)
                C |= uint32_t(Colour.ScanLine(Y)[X * 4 + 3]) << 24;
            else if ((DibPixelArgb(MaskImage, X, Y, false) & 0xFFFFFF) == 0)
                C |= 0xFF000000u;
            Pixels[static_cast<size_t>(Y) * W + X] = C;
        }
    TIconEntry Entry = IconEntryFromArgb32(Pixels.data(), W, H, 32);
    if (File.Type == IcoTypeCursor) {
        // A cursor's directory entry stores the hot spot in the two fields where an icon has its
        // planes and bit count.
        Entry.Planes = Entry.BitCount = 0;
        Entry.HotSpotX = static_cast<uint16_t>(Info.xHotspot);
        Entry.HotSpotY = static_cast<uint16_t>(Info.yHotspot);
    }
    File.Entries.push_back(std::move(Entry));
    WriteIcon(File, Stream);
}
