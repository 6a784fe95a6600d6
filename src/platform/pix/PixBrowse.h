// Thumbnails of a folder's pictures.
//
// Pix_BrowseDir lists the folder's files that match the filter (and, when asked, those of every
// sub-folder), makes a thumbnail of each on a pool of worker threads and hands them to the
// callback on the calling thread, strictly in walk order.
//
// Walk order: the files of a folder by name (PixBrowseNameLess), then each sub-folder by name,
// depth first. Names starting with "." are left out; only regular files are read (a link to a
// file counts as that file); links to folders are not entered, so no walk can loop.
//
// Callback statuses: 1 a thumbnail was made (Bitmap holds it, FileInfo describes the file at its
// full size); 3 the file was passed over because it exceeds MaxSizeDisk (bytes on disk) or
// MaxSizeMem (bytes of its decoded first page); a negative code: the file could not be read
// (Bitmap is null). A multi-page file gives one thumbnail per page with ExpandMultipage, else one
// of its first page. The bitmap belongs to the engine: a callback that keeps it copies it.
//
// The callback returns 1 to go on; any other value ends the walk with that value (-100 is the
// user's stop). A stop cancels the work not yet begun and waits for the pictures being decoded
// (their decoders are told to stop at their next band of rows, MagickCore and LibRaw as soon as
// they ask), so no worker outlives the call. When the calling thread's stop flag
// (Pix_SetLoadCancelFlag) is set, every file still to come gives -100.
// With StopOnError the first failing file ends the walk with its code after its event.
#pragma once

#include "platform/pix/PixFile.h"

#include <string>
#include <string_view>
#include <vector>

// Thumbnail options (ten 32-bit words). Booleans are 0 (false) or non-zero (true).
struct THUMBOPTIONS {
    uint32_t uStructSize = 40;
    int32_t Width = 80;
    int32_t Height = 80;
    int32_t BitsPerPixel = 24;      // 1, 4, 8, 16, 24 or 32
    uint32_t ColorResFlags = 5;     // palette flags in the low 16 bits, dither flags in the high 16
    int32_t MaintainAspect = -1;    // keep the picture's proportions inside Width x Height
    int32_t ForceSize = -1;         // the thumbnail is Width x Height, the picture centred on Background
    uint32_t BackgroundColor = 0x808080; // 0x00BBGGRR
    int32_t LoadStamp = -1;         // a thumbnail stored in the file may stand in for the picture
    int32_t Resample = -1;          // area averaging; otherwise the nearest pixel
};
static_assert(sizeof(THUMBOPTIONS) == 40);

using BROWSEDIRCALLBACK = int32_t (*)(TBitmapHandleRecord* Bitmap, const std::string& FileName,
                                      FILEINFO* FileInfo, int32_t Status, int32_t Percent, void* UserData);

// Result: 1 when the walk ended, the callback's value when it stopped the walk, a file's code
// with StopOnError, -10 when Path is no folder, -13 for bad options, -27 for a bad depth.
int32_t Pix_BrowseDir(const std::string& Path, const std::string& Filter, const THUMBOPTIONS* Options,
                      int32_t StopOnError, int32_t IncludeSubDirs, int32_t ExpandMultipage, int32_t MaxSizeDisk,
                      int32_t MaxSizeMem, BROWSEDIRCALLBACK Callback, void* UserData);

// The same for a list of files in the caller's order (an album's pictures): each file is read
// as the walk reads it, whatever folder it is in. Result: 1, the callback's value when it stopped,
// a file's code with StopOnError, -13 for bad options, -27 for a bad depth.
int32_t Pix_BrowseFiles(const std::vector<std::string>& Files, const THUMBOPTIONS* Options, int32_t StopOnError,
                        int32_t ExpandMultipage, int32_t MaxSizeDisk, int32_t MaxSizeMem, BROWSEDIRCALLBACK Callback,
                        void* UserData);

// Worker threads of Pix_BrowseDir (process-wide); 0, the default, uses one per processor.
int32_t Pix_SetBrowseThreads(int32_t Count);

// The walk's name order: names compared without regard to case (Unicode simple case folding of
// their UTF-8 text); names equal that way by their case (upper case before lower case), and
// names equal even so by their bytes.
bool PixBrowseNameLess(std::string_view A, std::string_view B);
