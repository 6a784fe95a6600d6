// TPixThumb: a non-visual component that walks a folder and has the picture engine make a
// thumbnail of every matching picture, handing each to ThumbnailEvent as it is made. The handler
// sets ContinueBrowse to go on with the next file; a walk it stops ends with -100.
#pragma once

#include "imaging/PixErr.h"
#include "platform/pix/PixBrowse.h"
#include "ui/Component.h"
#include "ui/GraphicsColors.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Bitmap: the thumbnail (owned by the engine; copy it to keep it) or null; nStatusCode 0 for a
// thumbnail, else the engine's status (2 with nPercent, 3, or an error code).
using TThumbnailEvent = std::function<void(TObject* Sender, TBitmapHandleRecord* Bitmap, const std::string& FileName,
                                           int nStatusCode, int nPercent)>;

class TPixThumb : public TComponent {
public:
    explicit TPixThumb(TComponent* AOwner);
    const char* ClassName() const override { return "TPixThumb"; }

    // Walks Path; the result is reported as the last error (and raised as EPixThumbError when
    // it is not 1 and EnableMethodErrors is on).
    int32_t BrowseDir(const std::string& Path);
    // The same for a list of files in its own order (Filter and IncludeSubDirectories unused).
    int32_t BrowseFiles(const std::vector<std::string>& Files);
    int32_t LastError() const { return FLastError; }
    std::string ErrorText() const;
    // The file information of the last thumbnail made.
    const FILEINFO& FileInfo() const { return FFileInfo; }
    // The options record handed to the engine.
    THUMBOPTIONS ThumbOptions() const;
    // The engine's thumbnail callback; UserData is the component.
    static int32_t ThumbCallback(TBitmapHandleRecord* Bitmap, const std::string& FileName, FILEINFO* FileInfo,
                                 int32_t Status, int32_t Percent, void* UserData);

    bool ContinueBrowse = false;
    bool ForceSize = true;
    bool IncludeSubDirectories = false;
    bool MaintainAspect = true;
    bool StopOnError = false;
    bool ExpandMultipage = false;
    bool LoadStamp = true;
    bool Resample = true;
    bool EnableMethodErrors = true;
    int32_t ThumbnailWidth = 80;
    int32_t ThumbnailHeight = 80;
    int32_t ThumbnailBitsPerPixel = 24;
    int32_t MaxSizeDisk = 0;
    int32_t MaxSizeMem = 0;
    std::string Filter = "*.*";
    TColor ThumbnailBackgroundColor = 0x808080;
    TThumbnailEvent ThumbnailEvent;

private:
    int32_t ReportError(const std::string& Operation, int32_t Code);

    FILEINFO FFileInfo;
    // Fixed flags of the colour reduction: the palette flags go into the low 16 bits of the
    // options' flags word and the dither flags' low 16 bits into its high 16 bits.
    static constexpr uint32_t FDitherFlags = 0x00010000;
    static constexpr uint32_t FPaletteFlags = 5;
    int32_t FLastError = PIX_SUCCESS;
};
