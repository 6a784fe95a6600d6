// GIF over giflib: every frame as one 8-bit page (its own size and position, delay, disposal and
// transparent entry), the loop count and the background; written as GIF89a with the same.
#include "platform/pix/PixCodec.h"
#include "platform/pix/PixStatus.h"
#include "platform/pix/PixStorage.h"
#include "platform/win/GifShape.h"

#include <cstring>
#include <vector>

#include <gif_lib.h>

namespace PixGifImpl {

// Read cursor over the caller's bytes, which are not copied and must outlive the walk. Pos stays
// at or below Size, so the remainder computed in ReadFn cannot wrap.
struct TReader {
    const uint8_t* Data;
    size_t Size;
    size_t Pos = 0;
    // Set once a read asks for more than is left; Walk uses it to tell a file cut short from one
    // with bad contents.
    bool Truncated = false;
};

int ReadFn(GifFileType* Gif, GifByteType* Out, int Length) {
    auto* R = static_cast<TReader*>(Gif->UserData);
    size_t N = std::min<size_t>(static_cast<size_t>(std::max(Length, 0)), R->Size - R->Pos);
    if (N < static_cast<size_t>(Length)) R->Truncated = true;
    std::memcpy(Out, R->Data + R->Pos, N);
    R->Pos += N;
    return static_cast<int>(N);
}

// The size test comes first so that memcmp never reads past a buffer shorter than the signature.
bool Probe(const uint8_t* Data, size_t Size) {
    return Size >= 6 && (std::memcmp(Data, "GIF87a", 6) == 0 || std::memcmp(Data, "GIF89a", 6) == 0);
}

// Closes the decoder on every way out of Walk, which has many early returns.
struct TGif {
    GifFileType* File = nullptr;
    ~TGif() {
        int Err;
        if (File) DGifCloseFile(File, &Err);
    }
};

// Without a color map the indices read as gray levels. A map shorter than 256 entries leaves the
// rest of Palette as the caller had it.
void MapToPalette(const ColorMapObject* Map, TRGBQuad* Palette) {
    if (!Map) {
        PixFillGrayPalette(Palette, 256);
        return;
    }
    for (int I = 0; I < Map->ColorCount && I < 256; ++I)
        Palette[I] = {Map->Colors[I].Blue, Map->Colors[I].Green, Map->Colors[I].Red, 0};
}

// Walks the records of the file. With a sink, decodes the pages it asks for; without, only counts.
int32_t Walk(const uint8_t* Data, size_t Size, PixCodec::TPageSink* Sink, int32_t InfoPage,
             PixCodec::TFileFacts& Facts, PixCodec::TPageLayout* InfoLayout) {
    TReader R{Data, Size};
    int Err = 0;
    TGif G;
    G.File = DGifOpen(&R, ReadFn, &Err);
    // A file that breaks off inside the header sets Truncated and counts as a read error; anything
    // else giflib refuses here is a format error.
    if (!G.File) return R.Truncated ? PIX_ERROR_FILE_READ : PIX_ERROR_FILE_FORMAT;
    GifFileType* Gif = G.File;
    Facts.Format = FILE_GIF;
    // The screen becomes the canvas of an animation (a side of 0 the frames' extent): it keeps to
    // the pixel budget as a page does, and the frames' data must be able to fill it.
    TGifShape Shape;
    // The shape is read from the raw bytes, apart from giflib, so the canvas and every frame can
    // be checked before any page is made.
    ReadGifShape(Data, Size, Shape);
    if (Shape.CanvasWidth > 0 && Shape.CanvasHeight > 0) {
        if (PixCodec::CheckDimensions(static_cast<int64_t>(Shape.CanvasWidth), static_cast<int64_t>(Shape.CanvasHeight),
                                      32) != PIX_SUCCESS)
            return PIX_ERROR_FILE_FORMAT;
        if (!GifCanvasFillable(Shape)) return PIX_ERROR_FILE_READ;
    }
    Facts.GlobalWidth = static_cast<int32_t>(Shape.CanvasWidth);
    Facts.GlobalHeight = static_cast<int32_t>(Shape.CanvasHeight);
    if (Gif->SColorMap) {
        Facts.HasGlobalPalette = true;
        MapToPalette(Gif->SColorMap, Facts.GlobalPalette);
        // The background is an index into the global map, so it is checked against the map's size
        // before use. The color is packed with red lowest: red 255, green 128, blue 0 gives
        // 0x000080FF.
        if (Gif->SBackGroundColor < Gif->SColorMap->ColorCount) {
            const GifColorType& C = Gif->SColorMap->Colors[Gif->SBackGroundColor];
            Facts.HasBackground = true;
            Facts.Background = static_cast<uint32_t>(C.Red) | (static_cast<uint32_t>(C.Green) << 8) |
                               (static_cast<uint32_t>(C.Blue) << 16);
        }
    }
    // Holds the last graphic control seen until the next image takes its delay, disposal and
    // transparent entry.
    GraphicsControlBlock Gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    // Counts finished images, decoded or skipped, so it is also the number of the image being
    // read.
    int32_t Frame = 0;
    std::vector<GifPixelType> Scratch;
    // A file cut or damaged after the page the information is about still tells what it holds:
    // the pages before the damage, as loading gives them.
    auto Failed = [&](int32_t Code = 0) {
        if (!Code) Code = R.Truncated || Gif->Error == D_GIF_ERR_READ_FAILED ? PIX_ERROR_FILE_READ : PIX_ERROR_FILE_FORMAT;
        // For information on page 0 with damage in the third image, Frame is 2, so the call
        // succeeds with TotalPages 2. For page 2 the same damage is an error, since 2 <= 2.
        // Decoding reports the error in either case.
        if (Sink || Frame <= InfoPage) return Code;
        Facts.TotalPages = Frame;
        return PIX_SUCCESS;
    };
    for (;;) {
        GifRecordType Type;
        // The signature and screen descriptor take 13 bytes. A file that ends right there, with no
        // frame, is a format error and not a read error.
        if (DGifGetRecordType(Gif, &Type) == GIF_ERROR) return Frame > 0 || R.Pos > 13 ? Failed() : PIX_ERROR_FILE_FORMAT;
        if (Type == TERMINATE_RECORD_TYPE) break;
        if (Type == EXTENSION_RECORD_TYPE) {
            int Code;
            GifByteType* Ext = nullptr;
            if (DGifGetExtension(Gif, &Code, &Ext) == GIF_ERROR) return Failed();
            // Extension blocks start with their length, so Ext[0] is tested before the 11
            // characters are compared. The result is kept because the loop below overwrites Ext.
            bool Netscape = Code == APPLICATION_EXT_FUNC_CODE && Ext && Ext[0] == 11 &&
                            (std::memcmp(Ext + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(Ext + 1, "ANIMEXTS1.0", 11) == 0);
            if (Code == GRAPHICS_EXT_FUNC_CODE && Ext && Ext[0] >= 4) DGifExtensionToGCB(Ext[0], Ext + 1, &Gcb);
            // All sub-blocks must be read up to the null one, or the next record would be looked
            // for in the middle of this extension.
            for (;;) {
                if (DGifGetExtensionNext(Gif, &Ext) == GIF_ERROR) return Failed();
                if (!Ext) break;
                if (Netscape && Ext[0] >= 3 && Ext[1] == 1) {
                    Facts.HasLoop = true;
                    // Low byte first: the bytes 44 and 1 give 44 + 256 = 300.
                    Facts.LoopCount = Ext[2] | (Ext[3] << 8);
                }
            }
            continue;
        }
        if (Type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(Gif) == GIF_ERROR) return Failed();
        const GifImageDesc& D = Gif->Image;
        PixCodec::TPageLayout L;
        L.Width = D.Width;
        L.Height = D.Height;
        L.BitsPerPixel = 8;
        // A frame's own color map takes precedence over the global one; with neither, MapToPalette
        // supplies grays.
        const ColorMapObject* Map = D.ColorMap ? D.ColorMap : Gif->SColorMap;
        L.FileBitsPerPixel = Map ? Map->BitsPerPixel : 8;
        L.nColors = 256;
        MapToPalette(Map, L.Palette);
        L.Left = D.Left;
        L.Top = D.Top;
        // GIF counts delays in hundredths of a second, so 5 becomes 50 milliseconds. Encode
        // divides by 10 again.
        L.Delay = Gcb.DelayTime * 10;
        L.Disposal = Gcb.DisposalMode == DISPOSE_DO_NOT ? 1 : Gcb.DisposalMode == DISPOSE_BACKGROUND ? 2
                     : Gcb.DisposalMode == DISPOSE_PREVIOUS ? 3 : 0;
        if (Gcb.TransparentColor != NO_TRANSPARENT_COLOR) {
            L.HasTransparent = true;
            // The top byte 1 marks the value as a palette index and not a color: entry 5 is stored
            // as 0x01000005. Encode tests for the same mark.
            L.Transparent = 0x01000000u | static_cast<uint32_t>(Gcb.TransparentColor & 0xFF);
        }
        L.Compression = D.Interlace ? "LZW Interlaced" : "LZW";
        // A graphic control applies to one image only; without this reset, a following image that
        // has none would inherit the delay and transparency.
        Gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        if (PixCodec::CheckDimensions(D.Width, D.Height, 8) != PIX_SUCCESS) return PIX_ERROR_FILE_FORMAT;
        // Refused before its page is made when its data could not give its pixels.
        if (static_cast<size_t>(Frame) >= Shape.Frames.size() ||
            static_cast<uint64_t>(D.Width) * static_cast<uint64_t>(D.Height) > Shape.Frames[static_cast<size_t>(Frame)].MostPixels)
            return Failed(PIX_ERROR_FILE_READ);
        // Stored only after the size checks. Should the pixel data of this page then prove
        // damaged, Frame has not moved on and Failed still returns the error.
        if (InfoLayout && Frame == InfoPage) *InfoLayout = L;
        TBitmapHandleRecord* Page = nullptr;
        // Without a sink every page counts as skipped. TotalPages is filled in only when the walk
        // ends, so a sink cannot rely on it here.
        int32_t Code = Sink ? Sink->BeginPage(Frame, Facts, L, Page) : PIX_SUCCESS_ABORT;
        if (Code != PIX_SUCCESS && Code != PIX_SUCCESS_ABORT) return Code;
        if (Code == PIX_SUCCESS_ABORT) {
            // Skip the pixel data without decoding it.
            int CodeSize;
            GifByteType* Block = nullptr;
            if (DGifGetCode(Gif, &CodeSize, &Block) == GIF_ERROR) return Failed();
            // The compressed blocks must be consumed up to the null one, so that the reader stands
            // at the next record.
            while (Block)
                if (DGifGetCodeNext(Gif, &Block) == GIF_ERROR) return Failed();
        } else if (D.Interlace) {
            // Rows arrive in four passes. With height 10 these are 0, 8, then 4, then 2, 6, then
            // 1, 3, 5, 7, 9. The page is reported as one band at the end, because no run of rows
            // is complete earlier.
            static const int Offsets[4] = {0, 4, 2, 1}, Steps[4] = {8, 8, 4, 2};
            for (int Pass = 0; Pass < 4; ++Pass)
                for (int Y = Offsets[Pass]; Y < D.Height; Y += Steps[Pass])
                    if (DGifGetLine(Gif, PixBitmapRow(*Page, Y), D.Width) == GIF_ERROR) return Failed();
            if ((Code = Sink->Band(0, D.Height, 0)) != PIX_SUCCESS) return Code;
        } else {
            for (int Y = 0; Y < D.Height; ++Y) {
                if (DGifGetLine(Gif, PixBitmapRow(*Page, Y), D.Width) == GIF_ERROR) return Failed();
                // Reports bands of 16 rows and a shorter last one: height 40 gives (0, 16), (16,
                // 16) and (32, 8).
                if (((Y + 1) % 16 == 0 || Y + 1 == D.Height) &&
                    (Code = Sink->Band(Y / 16 * 16, Y - Y / 16 * 16 + 1, 0)) != PIX_SUCCESS)
                    return Code;
            }
        }
        if (Page) {
            Code = Sink->EndPage();
            // Any code but PIX_SUCCESS ends the walk, including the sink's PIX_SUCCESS_ABORT,
            // which goes to the caller unchanged.
            if (Code != PIX_SUCCESS) return Code;
        }
        ++Frame;
    }
    Facts.TotalPages = Frame;
    if (Frame == 0) return PIX_ERROR_FILE_FORMAT;
    return PIX_SUCCESS;
}

int32_t InfoFn(const uint8_t* Data, size_t Size, int32_t PageIndex, PixCodec::TFileFacts& Facts,
               PixCodec::TPageLayout& L) {
    return Walk(Data, Size, nullptr, PageIndex, Facts, &L);
}

int32_t Decode(const uint8_t* Data, size_t Size, PixCodec::TPageSink& Sink) {
    PixCodec::TFileFacts Facts;
    // The page number -1 is never consulted, since Failed returns the code at once when there is a
    // sink.
    return Walk(Data, Size, &Sink, -1, Facts, nullptr);
}

// Returning the full length tells giflib that everything was written.
int WriteFn(GifFileType* Gif, const GifByteType* Data, int Length) {
    static_cast<std::string*>(Gif->UserData)->append(reinterpret_cast<const char*>(Data), static_cast<size_t>(Length));
    return Length;
}

int32_t Encode(std::string& Out, const std::vector<const TBitmapHandleRecord*>& Pages, int32_t, int32_t,
               const SAVEFILEOPTION& Options) {
    int Err = 0;
    GifFileType* Gif = EGifOpen(&Out, WriteFn, &Err);
    if (!Gif) return PIX_ERROR_NO_MEMORY;
    // Closes the encoder before an error is returned; every failure between opening and the final
    // close must go through here.
    auto Fail = [&](int32_t Code) {
        EGifCloseFile(Gif, &Err);
        return Code;
    };
    // Must precede the screen descriptor, because the signature is written along with it.
    EGifSetGifVersion(Gif, true);
    int32_t W = Options.GlobalWidth, H = Options.GlobalHeight;
    // If either side is missing, both are taken from the pages: one at Left 0 with width 100 and
    // one at Left 50 with width 80 give W = 130.
    if (W <= 0 || H <= 0) {
        W = H = 0;
        for (const auto* P : Pages) {
            W = std::max(W, P->Left + PixBitmapViewWidth(*P));
            H = std::max(H, P->Top + PixBitmapViewHeight(*P));
        }
    }
    if (W > 65535 || H > 65535) return Fail(PIX_ERROR_INV_RANGE);
    // No global color map is written; each frame brings its own.
    if (EGifPutScreenDesc(Gif, W, H, 8, 0, nullptr) == GIF_ERROR) return Fail(PIX_ERROR_FILE_WRITE);
    if (Pages.size() > 1 || (Options.Flags & ESO_GLOBALLOOP)) {
        // A loop count of 0 means endless, which is what several pages get when the options set no
        // count.
        const int Loop = (Options.Flags & ESO_GLOBALLOOP) ? Options.LoopCount : 0;
        const GifByteType Sub[3] = {1, static_cast<GifByteType>(Loop & 0xFF), static_cast<GifByteType>((Loop >> 8) & 0xFF)};
        if (EGifPutExtensionLeader(Gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(Gif, 11, "NETSCAPE2.0") == GIF_ERROR || EGifPutExtensionBlock(Gif, 3, Sub) == GIF_ERROR ||
            EGifPutExtensionTrailer(Gif) == GIF_ERROR)
            return Fail(PIX_ERROR_FILE_WRITE);
    }
    std::vector<GifPixelType> Line;
    for (size_t I = 0; I < Pages.size(); ++I) {
        const TBitmapHandleRecord& B = *Pages[I];
        const int32_t VW = PixBitmapViewWidth(B), VH = PixBitmapViewHeight(B);
        if (B.Left < 0 || B.Top < 0 || B.Left + VW > 65535 || B.Top + VH > 65535) return Fail(PIX_ERROR_INV_RANGE);
        // Reverses the disposal numbers set in Walk. The division drops what GIF cannot hold: a
        // delay of 55 is written as 5.
        GraphicsControlBlock Gcb{B.Disposal == 1 ? DISPOSE_DO_NOT : B.Disposal == 2 ? DISPOSE_BACKGROUND
                                 : B.Disposal == 3 ? DISPOSE_PREVIOUS : DISPOSAL_UNSPECIFIED,
                                 false, B.Delay / 10, NO_TRANSPARENT_COLOR};
        if ((B.Flags & PIX_BITMAP_TRANSPARENCY) && (B.Transparent >> 24) == 1)
            Gcb.TransparentColor = static_cast<int>(B.Transparent & 0xFF);
        GifByteType Ext[4];
        EGifGCBToExtension(&Gcb, Ext);
        if (EGifPutExtension(Gif, GRAPHICS_EXT_FUNC_CODE, 4, Ext) == GIF_ERROR) return Fail(PIX_ERROR_FILE_WRITE);
        // Depths 1, 4 and 8 give 2, 16 and 256 entries, so Map is large enough for the depths
        // GifCodec lists.
        const int Colors = 1 << B.BitsPerPixel;
        GifColorType Map[256];
        const TRGBQuad* Pal = PixBitmapPalette(B);
        for (int K = 0; K < Colors; ++K) Map[K] = {Pal[K].rgbRed, Pal[K].rgbGreen, Pal[K].rgbBlue};
        ColorMapObject* Cmap = GifMakeMapObject(Colors, Map);
        if (!Cmap) return Fail(PIX_ERROR_NO_MEMORY);
        int Put = EGifPutImageDesc(Gif, B.Left, B.Top, VW, VH, false, Cmap);
        // giflib keeps a copy of the map, so it can be freed before Put is tested, and the error
        // path has nothing left to free.
        GifFreeMapObject(Cmap);
        if (Put == GIF_ERROR) return Fail(PIX_ERROR_FILE_WRITE);
        Line.resize(static_cast<size_t>(VW));
        for (int32_t VY = 0; VY < VH; ++VY) {
            for (int32_t VX = 0; VX < VW; ++VX) {
                int32_t X, Y;
                // Rows are written as the page is viewed, so each view position is translated to
                // where the pixel is stored, and its index is widened to one byte.
                PixViewToStored(B, VX, VY, X, Y);
                Line[static_cast<size_t>(VX)] = static_cast<GifPixelType>(PixPixelIndex(PixBitmapReadRow(B, Y), B.BitsPerPixel, X));
            }
            if (EGifPutLine(Gif, Line.data(), VW) == GIF_ERROR) return Fail(PIX_ERROR_FILE_WRITE);
        }
        int32_t Percent = static_cast<int32_t>((I + 1) * 100 / Pages.size());
        if (PixReportStatus(Percent) != PIX_SUCCESS) return Fail(PIX_ERROR_USER_ABORT);
    }
    // Closing writes the trailer and can still fail. Gif is already closed then, so this path must
    // not use Fail.
    if (EGifCloseFile(Gif, &Err) == GIF_ERROR) return PIX_ERROR_FILE_WRITE;
    return PIX_SUCCESS;
}

}  // namespace PixGifImpl

namespace PixCodec {
// Only palette depths are listed, because Encode writes every pixel as an index.
const TCodec GifCodec = {"GIF", FILE_GIF, PixGifImpl::Probe, PixGifImpl::InfoFn, PixGifImpl::Decode,
                         PixGifImpl::Encode, true, DEPTH_1 | DEPTH_4 | DEPTH_8};
}
