// Parts of the folder thumbnail walk (engine-internal): the list of files in walk order and the
// making of one file's thumbnails.
#pragma once

#include "platform/pix/PixBrowse.h"

#include <atomic>
#include <string>
#include <vector>

namespace PixBrowseImpl {

// The files to visit, full paths in walk order (see PixBrowse.h). False when Path is no folder.
bool ListFiles(const std::string& Path, const std::string& Filter, bool IncludeSubDirs,
               std::vector<std::string>& Files);

// What one file gave: its thumbnails (one per page handed over) or a status without one.
struct TFileThumbs {
    int32_t Status = PIX_SUCCESS;   // 1, 3 or a failure code
    FILEINFO Info;                  // the file at its full size
    std::vector<TBitmapHandleRecord> Pages;  // thumbnails owned by this record
    TFileThumbs() { Info.uStructSize = sizeof(FILEINFO); }
    TFileThumbs(const TFileThumbs&) = delete;
    TFileThumbs& operator=(const TFileThumbs&) = delete;
    TFileThumbs(TFileThumbs&& Other) noexcept : Status(Other.Status), Info(Other.Info), Pages(std::move(Other.Pages)) {
        Other.Pages.clear();
    }
    TFileThumbs& operator=(TFileThumbs&& Other) noexcept;
    ~TFileThumbs();
};

struct TThumbRequest {
    THUMBOPTIONS Options;
    bool ExpandMultipage = false;
    int32_t MaxSizeDisk = 0;
    int32_t MaxSizeMem = 0;
    const std::atomic<bool>* Cancel = nullptr;        // the walk's stop
    const std::atomic<bool>* CallerCancel = nullptr;  // the stop flag of the walk's caller (PixCancel.h)
    // Set: decoding stops at the next band of rows, or as soon as MagickCore or LibRaw asks.
    bool Cancelled() const {
        return (Cancel && Cancel->load(std::memory_order_relaxed)) ||
               (CallerCancel && CallerCancel->load(std::memory_order_relaxed));
    }
};

// Makes the thumbnails of FileName at 24 bits (the caller reduces colours); safe on any thread.
void MakeThumbs(const std::string& FileName, const TThumbRequest& Request, TFileThumbs& Out);

// The thumbnail stored in a JPEG's Exif block, loaded at 24 bits into Stamp, when it may stand
// in for the picture (Info) at the thumbnail size of Options; otherwise 0 and nothing loaded.
int32_t LoadStamp(const uint8_t* Data, size_t Size, const FILEINFO& Info, const THUMBOPTIONS& Options,
                  TBitmapHandleRecord& Stamp);

// Scales a 24-bit picture into a new Width x Height 24-bit bitmap in Dest: area averaging when
// Resample, else the nearest pixel. The picture is shown as its view perspective says.
int32_t ScaleInto(const TBitmapHandleRecord& Source, TBitmapHandleRecord& Dest, int32_t Width, int32_t Height,
                  bool Resample);

// With ForceSize, puts a smaller thumbnail in the middle of a box of the options' size filled
// with the background colour (Thumb is replaced).
int32_t PlaceOnBackground(TBitmapHandleRecord& Thumb, const THUMBOPTIONS& Options);

// The size a picture of Width x Height is shown at inside the thumbnail box.
void FitSize(int32_t Width, int32_t Height, const THUMBOPTIONS& Options, int32_t& OutWidth, int32_t& OutHeight);

}  // namespace PixBrowseImpl
