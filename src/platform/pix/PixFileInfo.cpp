/*
 * Describes a picture from its bytes: the codec is chosen by the data, not by the file name, and
 * what it reports fills the caller's record. The file and memory entry points differ only in where
 * the bytes come from and share one routine. The Photo CD query bypasses the codecs and judges by
 * a signature and the file's length.
 */
#include "platform/pix/PixFile.h"

#include "platform/pix/PixFileData.h"
#include "platform/pix/PixLoadSink.h"

#include <algorithm>
#include <cstring>

namespace PixFileInfoImpl {

int32_t Info(const uint8_t* Data, size_t Size, FILEINFO* Info, uint32_t StructSize, const LOADFILEOPTION* Options) {
    if (!Info || StructSize != sizeof(FILEINFO)) return PIX_ERROR_INV_PARAMETER;
    const PixCodec::TCodec* Codec = PixCodec::FindByData(Data, Size);
    if (!Codec) return PIX_ERROR_FILE_FORMAT;
    PixCodec::TFileFacts Facts;
    PixCodec::TPageLayout Layout;
    // Callers count pages from 1, the codecs from 0: PageNumber 3 becomes 2, while 0, 1 and
    // negative numbers give 0.
    const int32_t Page = (Options && Options->PageNumber > 1 ? Options->PageNumber - 1 : 0);
    int32_t Code = Codec->Info(Data, Size, Page, Facts, Layout);
    if (Code != PIX_SUCCESS) return Code;
    // The page count is known only once the codec has filled Facts.
    if (Page >= Facts.TotalPages) return PIX_ERROR_PAGE_NOT_FOUND;
    Info->uStructSize = StructSize;
    PixFillFileInfo(*Info, Facts, Layout, Page, static_cast<int32_t>(std::min<size_t>(Size, INT32_MAX)));
    return PIX_SUCCESS;
}

}  // namespace PixFileInfoImpl

int32_t Pix_FileInfo(const std::string& FileName, FILEINFO* Info, uint32_t StructSize, uint32_t /*Flags*/,
                     const LOADFILEOPTION* LoadOptions) {
    TPixFileData File;
    int32_t Code = File.Open(FileName);
    if (Code != PIX_SUCCESS) return Code;
    return PixFileInfoImpl::Info(File.Data(), File.Size(), Info, StructSize, LoadOptions);
}

int32_t Pix_FileInfoMemory(const uint8_t* Buffer, size_t Size, FILEINFO* Info, uint32_t StructSize,
                           uint32_t /*Flags*/, const LOADFILEOPTION* LoadOptions) {
    if (!Buffer && Size) return PIX_ERROR_INV_PARAMETER;
    return PixFileInfoImpl::Info(Buffer, Size, Info, StructSize, LoadOptions);
}

int32_t Pix_GetPCDResolution(const std::string& FileName, int32_t Resolutions[6]) {
    if (!Resolutions) return PIX_ERROR_INV_PARAMETER;
    // Cleared before the file is opened, so a failure below leaves six zeros.
    std::fill(Resolutions, Resolutions + 6, 0);
    TPixFileData File;
    int32_t Code = File.Open(FileName);
    if (Code != PIX_SUCCESS) return Code;
    const uint8_t* D = File.Data();
    if (File.Size() < 2048 + 7 || std::memcmp(D + 2048, "PCD_IPI", 7) != 0) return PIX_ERROR_FILE_FORMAT;
    // An image pac keeps Base/16, Base/4 and Base uncompressed at fixed places, then 4Base and
    // 16Base as compressed extensions; 64Base lives in files of its own.
    const size_t Ends[5] = {0x2000 + 192 * 128 * 3 / 2, 0xB800 + 384 * 256 * 3 / 2, 0x30000 + 768 * 512 * 3 / 2,
                            0xC0000 + 4096, 3u << 20};
    // A resolution counts as held when the file is at least as long as its entry in Ends: Base/16
    // needs 8192 + 36864 = 45056 bytes. The sixth, 64Base, keeps its 0.
    for (int I = 0; I < 5; ++I) Resolutions[I] = File.Size() >= Ends[I] ? 1 : 0;
    return PIX_SUCCESS;
}
