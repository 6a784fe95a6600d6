/*
 * Keeps a bitmap's pixels in a DIB section, or, while dormant, in a plain TDibImage without a GDI
 * handle. Changes of size, format, palette or content prepare an image in memory and hand it to
 * Rebuild, which swaps the old section for a new one; HandleNeeded brings the section back when a
 * handle, a scan line or the canvas asks for it. The canvas draws through a memory DC that has the
 * section selected, so that DC must go before the section is deleted or given away. Rows lie
 * bottom-up in the section, and code that touches its bits flips the row index.
 */
#include "ui/GraphicsBitmap.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "rtl/Streams.h"
#include "ui/GraphicsDib.h"

#include <QImage>

#include <algorithm>
#include <cstring>

// The canvas of a bitmap: a memory DC with the bitmap selected, made on first use.
class TBitmap::TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* ABitmap) : FBitmap(ABitmap) {}
    ~TBitmapCanvas() override { FreeContext(); }
    const char* ClassName() const override { return "TBitmapCanvas"; }

    // Puts the DC's first bitmap back before deleting the DC, because GDI does not delete a bitmap
    // that is still selected. The canvas object itself stays usable; CreateHandle makes a new DC
    // for it. Without a DC the call does nothing.
    void FreeContext() {
        if (FDC == 0)
            return;
        DeselectHandles();
        if (FOldBitmap != 0)
            SelectObject(FDC, FOldBitmap);
        HDC DC = FDC;
        FDC = 0;
        FOldBitmap = 0;
        SetHandle(0);
        DeleteDC(DC);
    }

protected:
    void CreateHandle() override {
        // This comes before the DC is made: it may run Rebuild, which calls FreeContext on this
        // canvas, and with FDC still 0 that call has nothing to undo.
        FBitmap->HandleNeeded();
        HDC DC = CreateCompatibleDC(0);
        // An empty bitmap has no handle, so nothing is selected and FOldBitmap stays 0, which
        // FreeContext checks.
        FOldBitmap = FBitmap->FHandle != 0 ? SelectObject(DC, FBitmap->FHandle) : 0;
        FDC = DC;
        SetHandle(DC);
    }
    // Drawing on the canvas counts as a change of the bitmap, so it is passed on to the owner.
    void Changed() override {
        TCanvas::Changed();
        FBitmap->Changed();
    }

private:
    TBitmap* FBitmap;
    HDC FDC = 0;
    HGDIOBJ FOldBitmap = 0;
};

namespace GraphicsBitmapImpl {

// A 15-bit pixel still takes 16 bits of storage. Formats not listed, pfDevice among them, are held
// as 32 bits.
uint16_t BitCountOf(TPixelFormat Format) {
    switch (Format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    default: return 32;
    }
}

// The colour tables new palette bitmaps get, as 0x00RRGGBB: black and white; the sixteen
// standard colours; those sixteen, a 6×6×6 colour cube and 24 greys.
std::vector<uint32_t> DefaultColourTable(TPixelFormat Format) {
    static const uint32_t Sixteen[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                         0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                         0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    switch (Format) {
    case pf1bit: return {0x000000, 0xFFFFFF};
    case pf4bit: return std::vector<uint32_t>(std::begin(Sixteen), std::end(Sixteen));
    case pf8bit: {
        std::vector<uint32_t> Table(std::begin(Sixteen), std::end(Sixteen));
        // Six levels per channel, 51 apart, run from 0 to 5 * 51 = 255 and give 216 entries. With
        // the 16 before and the 24 greys after, the table has exactly 256.
        for (uint32_t R = 0; R < 6; ++R)
            for (uint32_t G = 0; G < 6; ++G)
                for (uint32_t B = 0; B < 6; ++B)
                    Table.push_back((R * 51 << 16) | (G * 51 << 8) | (B * 51));
        for (uint32_t I = 1; I <= 24; ++I) {
            // The greys run from 1 * 255 / 25 = 10 to 24 * 255 / 25 = 244, so black and white are
            // not repeated here.
            const uint32_t V = I * 255 / 25;
            Table.push_back((V << 16) | (V << 8) | V);
        }
        return Table;
    }
    default: return {};
    }
}

// Gives 16-bit pixels the 5-6-5 layout: five bits of red, six of green, five of blue. Images of
// other formats keep the masks they already have.
void SetFormatMasks(TDibImage& Image, TPixelFormat Format) {
    if (Format == pf16bit) {
        Image.RedMask = 0xF800;
        Image.GreenMask = 0x07E0;
        Image.BlueMask = 0x001F;
    }
}

// An empty image of the format (black pixels).
TDibImage BlankImage(int32_t Width, int32_t Height, TPixelFormat Format) {
    TDibImage Image = NewDibImage(Width, Height, BitCountOf(Format));
    if (Format <= pf8bit && Format != pfDevice)
        Image.Palette = DefaultColourTable(Format);
    SetFormatMasks(Image, Format);
    return Image;
}

// The pixels of Argb (0xAARRGGBB, top row first) in Format.
TDibImage ImageOfFormat(const std::vector<uint32_t>& Argb, int32_t Width, int32_t Height, TPixelFormat Format) {
    // The 5-6-5 layout is packed by hand below, since this call is given only a bit count, which
    // pf15bit and pf16bit share.
    if (Format != pf16bit)
        return DibFromArgb32(Argb.data(), Width, Height, BitCountOf(Format), DefaultColourTable(Format));
    TDibImage Image = BlankImage(Width, Height, Format);
    for (int32_t Y = 0; Y < Height; ++Y) {
        uint8_t* Row = Image.ScanLine(Y);
        for (int32_t X = 0; X < Width; ++X) {
            const uint32_t C = Argb[static_cast<size_t>(Y) * Width + X];
            // Keeps the top 5, 6 and 5 bits of red, green and blue. 0xFFFF8040 gives 31, 32 and 8,
            // so V is 0xFC08, stored low byte first as 08 FC.
            const uint32_t V = (((C >> 19) & 0x1F) << 11) | (((C >> 10) & 0x3F) << 5) | ((C >> 3) & 0x1F);
            Row[X * 2] = static_cast<uint8_t>(V);
            Row[X * 2 + 1] = static_cast<uint8_t>(V >> 8);
        }
    }
    return Image;
}

}  // namespace GraphicsBitmapImpl

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int32_t AWidth, int32_t AHeight) { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap() {
    // The canvas goes first, while the bitmap its DC has selected still exists.
    FCanvas.reset();
    FreeBitmap();
}

int32_t TBitmap::BitCount() const { return GraphicsBitmapImpl::BitCountOf(FPixelFormat); }

// Drops only the canvas's DC; the TCanvas pointer a caller got from Canvas() stays good.
void TBitmap::FreeContext() {
    if (FCanvas)
        FCanvas->FreeContext();
}

// Releases the GDI objects but leaves the size, format, colour table and dormant image alone;
// Dormant relies on that. FBits points into the section and so is cleared along with the handle.
void TBitmap::FreeBitmap() {
    FreeContext();
    if (FHandle != 0)
        DeleteObject(FHandle);
    FHandle = 0;
    FBits = nullptr;
    if (FPalette != 0)
        DeleteObject(FPalette);
    FPalette = 0;
}

// Replaces the whole pixel store with Image. Image must not refer to FDormantImage, which is reset
// before Image is read; HandleNeeded moves it out first for that reason. It does not call Changed,
// which is left to the callers.
void TBitmap::Rebuild(const TDibImage& Image, TPixelFormat Format) {
    FreeBitmap();
    FDormantImage.reset();
    FPixelFormat = Format;
    FWidth = Image.Width;
    FHeight = Image.Height;
    FColourTable = Image.BitCount <= 8 ? Image.Palette : std::vector<uint32_t>();
    if (FWidth <= 0 || FHeight <= 0)
        return;
    FHandle = NewDibSection(Image, &FBits);
    if (FHandle == 0) {
        // The old pixels are gone by now, so the size is zeroed before the throw to leave an empty
        // bitmap, not one with a size and no bits.
        FWidth = FHeight = 0;
        throw EOutOfMemory("Cannot create a bitmap of " + std::to_string(Image.Width) + " x " +
                           std::to_string(Image.Height) + " pixels");
    }
}

// Afterwards a bitmap that is not empty has FHandle and FBits. A dormant image is turned back into
// a section; a bitmap with a size but no section gets black pixels.
void TBitmap::HandleNeeded() {
    if (FDormantImage) {
        TDibImage Image = std::move(*FDormantImage);
        FDormantImage.reset();
        Rebuild(Image, FPixelFormat);
    } else if (FHandle == 0 && !Empty()) {
        Rebuild(GraphicsBitmapImpl::BlankImage(FWidth, FHeight, FPixelFormat), FPixelFormat);
    }
}

TDibImage TBitmap::ToDib() {
    if (Empty())
        return {};
    // A dormant bitmap is copied as it is, without waking it, so assigning from it or saving it
    // costs no GDI handle.
    if (FDormantImage)
        return *FDormantImage;
    HandleNeeded();
    // Pending drawing has been written back to the bits when each GDI call ended.
    TDibImage Image = NewDibImage(FWidth, FHeight, static_cast<uint16_t>(BitCount()));
    Image.Palette = FColourTable;
    GraphicsBitmapImpl::SetFormatMasks(Image, FPixelFormat);
    const int32_t Stride = Image.RowBytes();
    // The section holds the bottom row first: with FHeight 3, row 0 is read from FBits + 2 *
    // Stride.
    for (int32_t Y = 0; Y < FHeight; ++Y)
        std::memcpy(Image.ScanLine(Y), FBits + static_cast<size_t>(FHeight - 1 - Y) * Stride, Stride);
    return Image;
}

// Picks the format that can hold the pixels as they are, and copies them when the channel masks
// match it. With other masks the pixels go through ARGB instead: 16-bit images become pf24bit,
// 32-bit ones stay pf32bit in the standard channel order.
void TBitmap::LoadFromDib(const TDibImage& Image) {
    using namespace GraphicsBitmapImpl;
    TPixelFormat Format;
    bool Copy = true;
    switch (Image.BitCount) {
    case 1: Format = pf1bit; break;
    case 4: Format = pf4bit; break;
    case 8: Format = pf8bit; break;
    case 16:
        if (Image.RedMask == 0x7C00 && Image.GreenMask == 0x03E0 && Image.BlueMask == 0x001F) {
            Format = pf15bit;
        } else if (Image.RedMask == 0xF800 && Image.GreenMask == 0x07E0 && Image.BlueMask == 0x001F) {
            Format = pf16bit;
        } else {
            Format = pf24bit;
            Copy = false;
        }
        break;
    case 24: Format = pf24bit; break;
    default:
        Format = pf32bit;
        Copy = Image.RedMask == 0x00FF0000 && Image.GreenMask == 0x0000FF00 && Image.BlueMask == 0x000000FF &&
               (Image.AlphaMask == 0 || Image.AlphaMask == 0xFF000000u);
        break;
    }
    if (Copy) {
        TDibImage Normal = Image;
        // Only the description of the copy changes here, not its pixel data.
        Normal.TopDown = false;
        Normal.Compression = BmpCompressionRGB;
        Rebuild(Normal, Format);
    } else {
        Rebuild(ImageOfFormat(DibToArgb32(Image, true), Image.Width, Image.Height, Format), Format);
    }
    Changed();
}

void TBitmap::Assign(TPersistent* Source) {
    if (Source == nullptr) {
        // A null source empties the bitmap but keeps its pixel format.
        Rebuild({}, FPixelFormat);
        Changed();
        return;
    }
    if (auto* B = dynamic_cast<TBitmap*>(Source)) {
        if (B == this)
            return;
        if (B->Empty()) {
            Rebuild({}, B->FPixelFormat);
            // An empty bitmap can still have one side set, such as 10 x 0. Rebuild took its size
            // from the empty image, so the source's sides are put back after it.
            FWidth = B->FWidth;
            FHeight = B->FHeight;
        } else {
            Rebuild(B->ToDib(), B->FPixelFormat);
        }
        // The fields are set directly because SetTransparentColor and SetTransparentMode change
        // each other's value.
        FTransparentColor = B->FTransparentColor;
        FTransparentMode = B->FTransparentMode;
        SetTransparent(B->Transparent());
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

// Setting the sides one after the other works: from 0 x 0, a width of 10 is only remembered, and a
// height of 5 then makes the 10 x 5 section.
void TBitmap::SetWidth(int32_t Value) { SetSize(Value, FHeight); }
void TBitmap::SetHeight(int32_t Value) { SetSize(FWidth, Value); }

void TBitmap::SetSize(int32_t AWidth, int32_t AHeight) {
    // Negative sizes count as 0. An unchanged size keeps the pixels and sends no Changed.
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == FWidth && AHeight == FHeight)
        return;
    ResizeTo(AWidth, AHeight);
    Changed();
}

// Keeps the top left part that both sizes share. The old size is still needed while rows are
// copied, so Rebuild, which overwrites FWidth and FHeight, comes last.
void TBitmap::ResizeTo(int32_t AWidth, int32_t AHeight) {
    using namespace GraphicsBitmapImpl;
    if (AWidth == 0 || AHeight == 0) {
        Rebuild({}, FPixelFormat);
        FWidth = AWidth;
        FHeight = AHeight;
        return;
    }
    TDibImage Next = BlankImage(AWidth, AHeight, FPixelFormat);
    if (!Empty()) {
        const TDibImage Old = ToDib();
        // The copied pixels are indexes into the old colour table, so that table must come along
        // in place of the default one.
        if (!Old.Palette.empty())
            Next.Palette = Old.Palette;
        // Rounds up to whole bytes: 10 pixels take 2 bytes at 1 bit each and 30 bytes at 24 bits.
        const size_t Bytes = (static_cast<size_t>(std::min(AWidth, FWidth)) * BitCount() + 7) / 8;
        for (int32_t Y = 0; Y < std::min(AHeight, FHeight); ++Y)
            std::memcpy(Next.ScanLine(Y), Old.ScanLine(Y), Bytes);
    }
    Rebuild(Next, FPixelFormat);
}

// Converts by way of 32-bit ARGB, so a palette format ends up with its default colour table, not
// the old one. An empty bitmap just takes on the new format and table.
void TBitmap::ConvertTo(TPixelFormat Value) {
    using namespace GraphicsBitmapImpl;
    if (Empty()) {
        FPixelFormat = Value;
        FColourTable = DefaultColourTable(Value);
    } else {
        const TDibImage Old = ToDib();
        Rebuild(ImageOfFormat(DibToArgb32(Old, false), FWidth, FHeight, Value), Value);
    }
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    // pfCustom names no layout to convert to, so it is ignored.
    if (Value == FPixelFormat || Value == pfCustom)
        return;
    ConvertTo(Value);
}

// The order of the table matters: index 0 must be black and index 1 white. A 1-bit bitmap with
// white first does not count as monochrome.
bool TBitmap::Monochrome() const {
    return FPixelFormat == pf1bit && FColourTable.size() == 2 && (FColourTable[0] & 0xFFFFFF) == 0 &&
           (FColourTable[1] & 0xFFFFFF) == 0xFFFFFF;
}

void TBitmap::SetMonochrome(bool Value) {
    if (Value == Monochrome())
        return;
    // A 1-bit bitmap with another colour table is converted too: its colours map to black or white.
    ConvertTo(Value ? pf1bit : pfDevice);
}

TCanvas* TBitmap::Canvas() {
    if (!FCanvas)
        FCanvas = std::make_unique<TBitmapCanvas>(this);
    return FCanvas.get();
}

// The bitmap still owns the handle. A later change of size or format, or Dormant, deletes it.
HBITMAP TBitmap::Handle() {
    HandleNeeded();
    return FHandle;
}

void TBitmap::SetHandle(HBITMAP Value) {
    // Our own handle must not go through the adoption below, which would free it while FHandle
    // still refers to it.
    if (Value == FHandle && Value != 0)
        return;
    if (Value == 0) {
        Rebuild({}, FPixelFormat);
    } else {
        // The pixels move into a DIB section of our own; the adopted bitmap is freed.
        TGdiObjectOwner Adopted(Value);
        // Ownership of Value passes in, and the caller's handle is no longer valid after this. The
        // pixels are read first, then Adopted frees the bitmap before the new section is made.
        TDibImage Image = DibOfBitmap(Value);
        Adopted.reset();
        LoadFromDib(Image);
        return;
    }
    Changed();
}

HBITMAP TBitmap::ReleaseHandle() {
    HandleNeeded();
    // The caller gets a bitmap that is not selected in our DC. FHandle is then cleared so that
    // Rebuild does not delete what is being given away; the caller must delete it.
    FreeContext();
    HBITMAP Result = FHandle;
    FHandle = 0;
    FBits = nullptr;
    Rebuild({}, FPixelFormat);
    return Result;
}

// Made on first request and kept until FreeBitmap or SetPalette deletes it. A bitmap without a
// colour table gives 0 unless SetPalette stored one.
HPALETTE TBitmap::Palette() {
    if (FPalette == 0 && !FColourTable.empty()) {
        LOGPALETTE L;
        L.palNumEntries = static_cast<WORD>(std::min<size_t>(FColourTable.size(), 256));
        for (WORD I = 0; I < L.palNumEntries; ++I) {
            const uint32_t E = FColourTable[I];
            L.palPalEntry[I] = {static_cast<BYTE>(E >> 16), static_cast<BYTE>(E >> 8), static_cast<BYTE>(E), 0};
        }
        FPalette = CreatePalette(L);
    }
    return FPalette;
}

// Takes ownership of Value. On a palette bitmap the pixel indexes stay and the colours behind them
// change; with more than 8 bits per pixel the palette is merely stored.
void TBitmap::SetPalette(HPALETTE Value) {
    if (Value == FPalette)
        return;
    if (Value != 0 && BitCount() <= 8 && !Empty()) {
        WORD Count = 0;
        GetObject(Value, sizeof Count, &Count);
        // Caps the count at what an index can reach: 16 entries for pf4bit, even if the palette
        // has 256.
        Count = static_cast<WORD>(std::min<uint32_t>(Count, 1u << BitCount()));
        if (Count > 0) {
            std::vector<PALETTEENTRY> Entries(Count);
            GetPaletteEntries(Value, 0, Count, Entries.data());
            TDibImage Image = ToDib();
            Image.Palette.resize(Count);
            for (WORD I = 0; I < Count; ++I)
                Image.Palette[I] = (uint32_t(Entries[I].peRed) << 16) | (Entries[I].peGreen << 8) | Entries[I].peBlue;
            Rebuild(Image, FPixelFormat);
        }
    }
    // If Rebuild ran above, it has already deleted the old palette and set FPalette to 0.
    if (FPalette != 0)
        DeleteObject(FPalette);
    FPalette = Value;
    Changed();
}

// The pointer is valid until the section is next replaced or freed. Row 0 of a bitmap 4 rows high
// starts at 3 * RowBytes(), and the next row down lies at a lower address. Writing through it does
// not call Changed.
void* TBitmap::ScanLine(int32_t Row) {
    if (Row < 0 || Row >= FHeight || Empty())
        throw EInvalidGraphicOperation("Scan line index out of range");
    HandleNeeded();
    return FBits + static_cast<size_t>(FHeight - 1 - Row) * RowBytes();
}

TColor TBitmap::TransparentColor() {
    if (FTransparentMode == tmFixed && FTransparentColor != clDefault)
        return FTransparentColor;
    if (Empty())
        return clDefault;
    // With no fixed colour, the bottom left pixel decides. Reading it goes through the canvas and
    // can wake a dormant bitmap.
    return Canvas()->Pixels(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor Value) {
    if (Value == FTransparentColor)
        return;
    FTransparentColor = Value;
    // clDefault means "take it from the pixel", so it also switches the mode back to automatic.
    FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
    if (Value == FTransparentMode)
        return;
    FTransparentMode = Value;
    if (Value == tmAuto)
        FTransparentColor = clDefault;
    Changed();
}

// Turns the bitmap itself into a 1-bit mask: white where a pixel has TransparentColor, black
// elsewhere. Alpha is left out of the comparison.
void TBitmap::Mask(TColor TransparentColor) {
    if (Empty())
        return;
    const COLORREF Key = ColorToRGB(TransparentColor) & 0x00FFFFFF;
    // COLORREF has red in the low byte, the pixels have it in the third, so the two outer bytes
    // swap: 0x00FF8000 becomes 0x0080FF.
    const uint32_t KeyArgb = ((Key & 0xFF) << 16) | (Key & 0xFF00) | ((Key >> 16) & 0xFF);
    std::vector<uint32_t> Argb = DibToArgb32(ToDib(), false);
    for (uint32_t& P : Argb)
        P = (P & 0x00FFFFFF) == KeyArgb ? 0xFFFFFFFFu : 0xFF000000u;
    Rebuild(DibFromArgb32(Argb.data(), FWidth, FHeight, 1, {0x000000, 0xFFFFFF}), pf1bit);
    Changed();
}

void TBitmap::Dormant() {
    if (FHandle == 0 || FDormantImage)
        return;
    // The pixels are copied out before FreeBitmap, since they vanish with the section.
    // FDormantImage is set last so that ToDib reads the live bits.
    TDibImage Image = ToDib();
    FreeBitmap();
    FDormantImage = std::move(Image);
}

// Turns a dormant image back into a section and drops the dormant copy. A bitmap that has its
// section is left as it is.
void TBitmap::FreeImage() { HandleNeeded(); }

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (Empty() || ACanvas == nullptr)
        return;
    HDC Src = Canvas()->Handle();
    // The target's handle, font and brush must be ready before its FHandle is read directly below.
    ACanvas->RequiredState(TCanvas::csHandleValid | TCanvas::csFontValid | TCanvas::csBrushValid);
    HDC Dest = ACanvas->FHandle;
    // The transparent path does not use the target's CopyMode; only the plain copy does.
    if (Transparent()) {
        TransparentBlt(Dest, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), Src, 0, 0, FWidth, FHeight,
                       ColorToRGB(TransparentColor()) & 0x00FFFFFF);
    } else {
        StretchBlt(Dest, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), Src, 0, 0, FWidth, FHeight,
                   static_cast<DWORD>(ACanvas->CopyMode()));
    }
}

void TBitmap::LoadFromStream(TStream& Stream) {
    // A stream with nothing left gives an empty bitmap, not an error. It is the counterpart of
    // SaveToStream, which writes nothing for an empty one.
    if (Stream.Position() >= Stream.Size()) {
        Assign(nullptr);
        return;
    }
    LoadFromDib(ReadBmp(Stream));
}

void TBitmap::SaveToStream(TStream& Stream) {
    if (Empty())
        return;
    WriteBmp(ToDib(), Stream);
}

QImage TBitmap::ToImage() {
    if (Empty())
        return {};
    return GetBitmapImage(Handle());
}

void TBitmap::LoadFromImage(const QImage& Image) {
    if (Image.isNull()) {
        Assign(nullptr);
        return;
    }
    const TPixelFormat Format = Image.hasAlphaChannel() ? pf32bit : pf24bit;
    // The DIB section is made black at the picture's size and its rows written from the image:
    // no other copy of the whole picture is made on the way.
    TDibImage Header;
    Header.Width = Image.width();
    Header.Height = Image.height();
    Header.BitCount = GraphicsBitmapImpl::BitCountOf(Format);
    // Header carries just the size and depth. Rebuild must run first because WriteImageRows writes
    // straight into FBits.
    Rebuild(Header, Format);
    WriteImageRows(Image);
    Changed();
}

// Needs a section of the image's own size in pf24bit or pf32bit.
void TBitmap::WriteImageRows(const QImage& Image) {
    // 32-bit images are read in place; others are converted a band of about 4 MB at a time.
    const bool Direct = Image.format() == QImage::Format_ARGB32 || Image.format() == QImage::Format_RGB32;
    // 1 << 20 pixels of 4 bytes make the 4 MB: at a width of 4000 a band has 262 rows. The minimum
    // of 1 keeps the loop moving for extremely wide images.
    const int32_t Band = Direct ? FHeight : std::max<int32_t>(1, (1 << 20) / FWidth);
    const int32_t Stride = RowBytes();
    const bool Alpha = FPixelFormat == pf32bit;
    QImage Part;
    for (int32_t Top = 0; Top < FHeight; Top += Band) {
        const int32_t Rows = std::min(Band, FHeight - Top);
        if (!Direct)
            Part = Image.copy(0, Top, FWidth, Rows).convertToFormat(QImage::Format_ARGB32);
        const QImage& Source = Direct ? Image : Part;
        for (int32_t Y = 0; Y < Rows; ++Y) {
            // A converted band starts again at its own row 0, while an image read in place is
            // indexed from the top of the picture.
            const auto* Src = reinterpret_cast<const uint32_t*>(Source.constScanLine(Direct ? Top + Y : Y));
            uint8_t* Dst = FBits + static_cast<size_t>(FHeight - 1 - Top - Y) * Stride;
            for (int32_t X = 0; X < FWidth; ++X) {
                // The bytes go out lowest first, as blue, green, red: 0xFF102030 is stored as 30
                // 20 10, followed by FF only in pf32bit.
                const uint32_t C = Src[X];
                *Dst++ = static_cast<uint8_t>(C);
                *Dst++ = static_cast<uint8_t>(C >> 8);
                *Dst++ = static_cast<uint8_t>(C >> 16);
                if (Alpha)
                    *Dst++ = static_cast<uint8_t>(C >> 24);
            }
        }
    }
}

void TBitmap::Changed() { TGraphic::Changed(); }
