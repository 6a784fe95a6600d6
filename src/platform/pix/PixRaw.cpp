// Camera raw files over LibRaw: Canon's CRW and the raw formats of other makers that are not TIFF
// files, developed with the camera's white balance into one 24-bit page. LibRaw keeps to half the
// engine's byte budget (the developed page takes the other half) and asks at each stage whether
// to go on, so a stop or the time limit (PixCancel.h) ends a decode as cancelled or too slow.
#include "platform/pix/PixCancel.h"
#include "platform/pix/PixCodec.h"
#include "platform/pix/PixStatus.h"
#include "platform/pix/PixStorage.h"

#include <cstring>

#include <libraw/libraw.h>

namespace PixRawImpl {

bool Is(const uint8_t* D, size_t Size, size_t At, const char* Text, size_t N) {
    return Size >= At + N && std::memcmp(D + At, Text, N) == 0;
}

// FILE_CRW, FILE_RAW, or 0 for other data.
int32_t FormatOf(const uint8_t* D, size_t S) {
    if (Is(D, S, 0, "II", 2) && Is(D, S, 6, "HEAPCCDR", 8)) return FILE_CRW;
    static const struct {
        const char* Text;
        size_t Size;
    } Raw[] = {{"FUJIFILMCCD-RAW", 15}, {"IIU\0", 4}, {"IIRO", 4}, {"IIRS", 4}, {"MMOR", 4}, {"\0MRM", 4}, {"FOVb", 4}};
    for (const auto& R : Raw)
        if (Is(D, S, 0, R.Text, R.Size)) return FILE_RAW;
    return 0;
}

bool Probe(const uint8_t* Data, size_t Size) { return FormatOf(Data, Size) != 0; }

int GoOn(void* Decode, enum LibRaw_progress, int, int) {
    return static_cast<const PixCancel::TDecode*>(Decode)->Stop() ? 1 : 0;
}

struct TRaw {
    libraw_data_t* R = libraw_init(0);
    libraw_processed_image_t* Image = nullptr;
    PixCancel::TDecode Decode;
    TRaw() {
        if (!R) return;
        R->params.max_raw_memory_mb = static_cast<unsigned>(PIX_MAX_BITMAP_BYTES >> 21);
        libraw_set_progress_handler(R, GoOn, &Decode);
    }
    TRaw(const TRaw&) = delete;
    TRaw& operator=(const TRaw&) = delete;
    ~TRaw() {
        if (Image) libraw_dcraw_clear_mem(Image);
        if (R) libraw_close(R);
    }
};

// Opens the file and fills the layout of the developed page.
int32_t Open(TRaw& Raw, const uint8_t* Data, size_t Size, PixCodec::TFileFacts& Facts, PixCodec::TPageLayout& L) {
    if (!Raw.R) return PIX_ERROR_NO_MEMORY;
    const int Opened = libraw_open_buffer(Raw.R, const_cast<uint8_t*>(Data), Size);
    if (Opened != LIBRAW_SUCCESS)
        return Opened == LIBRAW_CANCELLED_BY_CALLBACK ? Raw.Decode.StopCode() : PIX_ERROR_FILE_FORMAT;
    Facts.Format = FormatOf(Data, Size);
    Facts.TotalPages = 1;
    const libraw_image_sizes_t& S = Raw.R->sizes;
    const bool Turned = S.flip == 5 || S.flip == 6;
    L.Width = Turned ? S.height : S.width;
    L.Height = Turned ? S.width : S.height;
    L.BitsPerPixel = 24;
    L.FileBitsPerPixel = 24;
    L.Compression = "RAW";
    if (PixCodec::CheckDimensions(L.Width, L.Height, 24) != PIX_SUCCESS) return PIX_ERROR_FILE_FORMAT;
    // Raw samples take at least one bit each.
    if (PixCodec::CheckExpansion(uint64_t(S.raw_width) * S.raw_height, Size, 8) != PIX_SUCCESS) return PIX_ERROR_FILE_READ;
    return PIX_SUCCESS;
}

int32_t InfoFn(const uint8_t* Data, size_t Size, int32_t PageIndex, PixCodec::TFileFacts& Facts, PixCodec::TPageLayout& L) {
    TRaw Raw;
    const int32_t Code = Open(Raw, Data, Size, Facts, L);
    return Code == PIX_SUCCESS && PageIndex > 0 ? PIX_ERROR_PAGE_NOT_FOUND : Code;
}

int32_t Decode(const uint8_t* Data, size_t Size, PixCodec::TPageSink& Sink) {
    TRaw Raw;
    PixCodec::TFileFacts Facts;
    PixCodec::TPageLayout L;
    int32_t Code = Open(Raw, Data, Size, Facts, L);
    if (Code != PIX_SUCCESS) return Code;
    Raw.R->params.use_camera_wb = 1;
    Raw.R->params.output_bps = 8;
    for (int (*Step)(libraw_data_t*) : {libraw_unpack, libraw_dcraw_process})
        if (const int Done = Step(Raw.R); Done != LIBRAW_SUCCESS)
            return Done == LIBRAW_CANCELLED_BY_CALLBACK ? Raw.Decode.StopCode() : PIX_ERROR_FILE_READ;
    int Err = 0;
    Raw.Image = libraw_dcraw_make_mem_image(Raw.R, &Err);
    if (!Raw.Image || Raw.Image->type != LIBRAW_IMAGE_BITMAP || Raw.Image->colors != 3 || Raw.Image->bits != 8)
        return PIX_ERROR_FILE_READ;
    L.Width = Raw.Image->width;
    L.Height = Raw.Image->height;
    TBitmapHandleRecord* Page = nullptr;
    Code = Sink.BeginPage(0, Facts, L, Page);
    if (Code != PIX_SUCCESS) return Code == PIX_SUCCESS_ABORT ? PIX_ERROR_PAGE_NOT_FOUND : Code;
    const uint8_t* In = Raw.Image->data;
    for (int32_t Y = 0; Y < L.Height; ++Y) {
        uint8_t* Row = PixBitmapRow(*Page, Y);
        for (int32_t X = 0; X < L.Width; ++X, In += 3, Row += 3) {
            Row[0] = In[2];
            Row[1] = In[1];
            Row[2] = In[0];
        }
    }
    if ((Code = Sink.Band(0, L.Height, 0)) != PIX_SUCCESS) return Code;
    return Sink.EndPage();
}

}  // namespace PixRawImpl

namespace PixCodec {
const TCodec RawCodec = {"LibRaw", FILE_RAW, PixRawImpl::Probe, PixRawImpl::InfoFn, PixRawImpl::Decode, nullptr, false, 0};
}
