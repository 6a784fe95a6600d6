// Icons and cursors over the framework's reader and writer (IcoFormat): every image of the file
// is one 32-bit page with its mask as alpha; PNG-compressed images go through the PNG codec.
#include "platform/pix/PixCodec.h"
#include "platform/pix/PixStatus.h"
#include "platform/pix/PixStorage.h"

#include "platform/win/IcoFormat.h"
#include "rtl/Exceptions.h"

#include <cstring>

namespace PixIcoImpl {

// 22 bytes are the 6-byte header and one 16-byte directory entry. The type must be 1 (icon) or 2
// (cursor), the count above 0, and the first entry's reserved byte 0 or 255.
bool IcoProbe(const uint8_t* Data, size_t Size) {
    return Size >= 22 && Data[0] == 0 && Data[1] == 0 && (Data[2] == 1 || Data[2] == 2) && Data[3] == 0 &&
           (Data[4] | (Data[5] << 8)) > 0 && (Data[9] == 0 || Data[9] == 255);
}

// Hands the one page of an embedded PNG to the outer sink under the icon's page number.
class TEntrySink : public PixCodec::TPageSink {
public:
    // Keeps references to the sink and the facts, so both must outlive this object.
    TEntrySink(PixCodec::TPageSink& Outer, int32_t Index, const PixCodec::TFileFacts& Facts)
        : FOuter(Outer), FIndex(Index), FFacts(Facts) {}
    int32_t WantedBitsPerPixel() const override { return FOuter.WantedBitsPerPixel(); }
    int32_t BeginPage(int32_t, const PixCodec::TFileFacts&, const PixCodec::TPageLayout& Layout,
                      TBitmapHandleRecord*& Target) override {
        // The PNG codec's own page number and facts are dropped, so the outer sink sees the icon's
        // instead.
        return FOuter.BeginPage(FIndex, FFacts, Layout, Target);
    }
    int32_t Band(int32_t Row, int32_t Rows, uint32_t Flags) override { return FOuter.Band(Row, Rows, Flags); }
    int32_t EndPage() override {
        int32_t Code = FOuter.EndPage();
        FStopped = Code == PIX_SUCCESS_ABORT;
        // Success is turned into an abort so that the PNG decoder stops after this page. FStopped
        // records beforehand whether the outer sink itself asked to stop, since the two look alike
        // afterwards.
        return Code == PIX_SUCCESS ? PIX_SUCCESS_ABORT : Code;
    }
    // The outer sink wants no more pages.
    bool Stopped() const { return FStopped; }

private:
    bool FStopped = false;
    PixCodec::TPageSink& FOuter;
    int32_t FIndex;
    const PixCodec::TFileFacts& FFacts;
};

// Turns the reader's exceptions into a status code; a file without images is a format error too.
int32_t IcoRead(const uint8_t* Data, size_t Size, TIconFile& Icon) {
    try {
        Icon = ReadIcon(Data, Size);
        return Icon.Entries.empty() ? PIX_ERROR_FILE_FORMAT : PIX_SUCCESS;
    } catch (const Exception&) {
        return PIX_ERROR_FILE_FORMAT;
    }
}

void IcoLayout(const TIconEntry& E, PixCodec::TPageLayout& L) {
    L.Width = E.Width;
    L.Height = E.Height;
    L.BitsPerPixel = 32;
    // Tells the depth stored in the file, while the page itself is always 32-bit. For PNG entries
    // it is simply given as 32.
    L.FileBitsPerPixel = E.IsPng ? 32 : E.Image.BitCount;
    L.Compression = E.IsPng ? "PNG" : "Uncompressed";
}

int32_t IcoInfo(const uint8_t* Data, size_t Size, int32_t PageIndex, PixCodec::TFileFacts& Facts, PixCodec::TPageLayout& L) {
    TIconFile Icon;
    int32_t Code = IcoRead(Data, Size, Icon);
    if (Code != PIX_SUCCESS) return Code;
    Facts.Format = Icon.Type == IcoTypeCursor ? FILE_CUR : FILE_ICO;
    Facts.TotalPages = static_cast<int32_t>(Icon.Entries.size());
    if (PageIndex >= Facts.TotalPages) return PIX_ERROR_PAGE_NOT_FOUND;
    const TIconEntry& E = Icon.Entries[static_cast<size_t>(PageIndex)];
    if (E.IsPng) {
        // The PNG codec fills separate facts, so the icon's format and page total stay as set
        // above. Only the layout comes from the PNG.
        PixCodec::TFileFacts PngFacts;
        return PixCodec::PngCodec.Info(E.Png.data(), E.Png.size(), 0, PngFacts, L);
    }
    IcoLayout(E, L);
    return PIX_SUCCESS;
}

int32_t IcoDecode(const uint8_t* Data, size_t Size, PixCodec::TPageSink& Sink) {
    TIconFile Icon;
    int32_t Code = IcoRead(Data, Size, Icon);
    if (Code != PIX_SUCCESS) return Code;
    PixCodec::TFileFacts Facts;
    Facts.Format = Icon.Type == IcoTypeCursor ? FILE_CUR : FILE_ICO;
    Facts.TotalPages = static_cast<int32_t>(Icon.Entries.size());
    for (int32_t Index = 0; Index < Facts.TotalPages; ++Index) {
        const TIconEntry& E = Icon.Entries[static_cast<size_t>(Index)];
        if (E.IsPng) {
            TEntrySink Inner(Sink, Index, Facts);
            Code = PixCodec::PngCodec.Decode(E.Png.data(), E.Png.size(), Inner);
            // Must be tested before Code, because a PNG page that ended normally also gives
            // PIX_SUCCESS_ABORT.
            if (Inner.Stopped()) return PIX_SUCCESS_ABORT;
            // A page skipped by the sink comes back as "not found".
            if (Code != PIX_SUCCESS_ABORT && Code != PIX_ERROR_PAGE_NOT_FOUND) return Code;
            continue;
        }
        PixCodec::TPageLayout L;
        IcoLayout(E, L);
        TBitmapHandleRecord* Page = nullptr;
        Code = Sink.BeginPage(Index, Facts, L, Page);
        // Here the abort code means that this page is not wanted; the loop goes on with the next.
        if (Code == PIX_SUCCESS_ABORT) continue;
        if (Code != PIX_SUCCESS) return Code;
        try {
            std::vector<uint32_t> Argb = IconEntryToArgb32(E);
            // Argb holds E.Width pixels per row without padding, so row Y starts at Y * E.Width.
            // Rows are copied singly because the page's rows are addressed through PixBitmapRow.
            for (int32_t Y = 0; Y < E.Height; ++Y)
                std::memcpy(PixBitmapRow(*Page, Y), &Argb[static_cast<size_t>(Y) * E.Width], static_cast<size_t>(E.Width) * 4);
        } catch (const Exception&) {
            return PIX_ERROR_FILE_FORMAT;
        }
        if ((Code = Sink.Band(0, E.Height, 0)) != PIX_SUCCESS) return Code;
        if ((Code = Sink.EndPage()) != PIX_SUCCESS) return Code;
    }
    return PIX_SUCCESS_ABORT;
}

int32_t IcoEncode(std::string& Out, const std::vector<const TBitmapHandleRecord*>& Pages, int32_t Format, int32_t,
                  const SAVEFILEOPTION&) {
    TIconFile Icon;
    Icon.Type = Format == FILE_CUR ? IcoTypeCursor : IcoTypeIcon;
    std::vector<uint32_t> Argb;
    try {
        for (const auto* P : Pages) {
            const TBitmapHandleRecord& B = *P;
            // The directory stores each side in one byte, with 0 standing for 256, so larger pages
            // cannot be described.
            if (B.Width > 256 || B.Height > 256) return PIX_ERROR_INV_RANGE;
            Argb.assign(static_cast<size_t>(B.Width) * B.Height, 0);
            for (int32_t Y = 0; Y < B.Height; ++Y) {
                // Each row becomes BGRA bytes, which on a little-endian machine read as the
                // 0xAARRGGBB values the entry is built from.
                PixRowToBGRA(B, PixBitmapReadRow(B, Y), PixBitmapPalette(B), reinterpret_cast<uint8_t*>(&Argb[static_cast<size_t>(Y) * B.Width]));
            }
            // The page's own depth goes along with the 32-bit pixels.
            Icon.Entries.push_back(IconEntryFromArgb32(Argb.data(), B.Width, B.Height, static_cast<uint16_t>(B.BitsPerPixel)));
        }
        std::vector<uint8_t> File = WriteIcon(Icon);
        Out.assign(reinterpret_cast<const char*>(File.data()), File.size());
    } catch (const Exception&) {
        return PIX_ERROR_FILE_WRITE;
    }
    // Progress is reported once, after Out is filled, so a user abort returns an error although
    // Out already holds the file.
    return PixReportStatus(100) == PIX_SUCCESS ? PIX_SUCCESS : PIX_ERROR_USER_ABORT;
}

}  // namespace PixIcoImpl

namespace PixCodec {
// Serves cursors as well: IcoInfo and IcoDecode take the format from the file's type, and
// IcoEncode from its Format argument.
const TCodec IcoCodec = {"ICO", FILE_ICO, PixIcoImpl::IcoProbe, PixIcoImpl::IcoInfo, PixIcoImpl::IcoDecode,
                         PixIcoImpl::IcoEncode, true, DEPTH_24 | DEPTH_32};
}
