/*
 * Runs the engine's browse over a folder or a list of files and turns its callbacks into
 * ThumbnailEvent calls. Both browse methods check the thumbnail size, build the options record and
 * pass ThumbCallback with the component as user data. The callback's return value, taken from
 * ContinueBrowse, tells the engine whether to go on. The final code goes through ReportError,
 * which stores it and may raise.
 */
#include "imaging/PixThumb.h"

namespace {
// The engine's Booleans: -1 true, 0 false.
int32_t EngineBool(bool B) { return B ? -1 : 0; }
}  // namespace

TPixThumb::TPixThumb(TComponent* AOwner) : TComponent(AOwner) { FFileInfo.uStructSize = sizeof(FILEINFO); }

std::string TPixThumb::ErrorText() const { return PixErrorText(FLastError); }

// The code is stored before raising, so LastError and ErrorText already describe the failure when
// the exception is caught.
int32_t TPixThumb::ReportError(const std::string& Operation, int32_t Code) {
    FLastError = Code;
    if (Code != PIX_SUCCESS && EnableMethodErrors)
        throw EPixThumbError(PixErrorMessage(PixErrorFormat, Name(), Code, Operation));
    return Code;
}

THUMBOPTIONS TPixThumb::ThumbOptions() const {
    THUMBOPTIONS O;
    O.uStructSize = sizeof(THUMBOPTIONS);
    O.Width = ThumbnailWidth;
    O.Height = ThumbnailHeight;
    O.BitsPerPixel = ThumbnailBitsPerPixel;
    O.ColorResFlags = (FPaletteFlags & 0xFFFF) | ((FDitherFlags & 0xFFFF) << 16);
    O.MaintainAspect = EngineBool(MaintainAspect);
    O.ForceSize = EngineBool(ForceSize);
    O.BackgroundColor = ColorToRGB(ThumbnailBackgroundColor);
    O.LoadStamp = EngineBool(LoadStamp);
    O.Resample = EngineBool(Resample);
    return O;
}

int32_t TPixThumb::BrowseDir(const std::string& Path) {
    ContinueBrowse = false;
    if (Path.empty()) return ReportError("BrowseDir", PIX_ERROR_INV_PARAMETER);
    // Both limits are allowed: 16 and 400 pass, while 15 and 401 are refused before the engine is
    // called.
    auto InRange = [](int32_t V) { return V >= 16 && V <= 400; };
    if (!InRange(ThumbnailWidth) || !InRange(ThumbnailHeight)) return ReportError("BrowseDir", PIX_ERROR_INV_PARAMETER);
    const THUMBOPTIONS Options = ThumbOptions();
    const int32_t Code = Pix_BrowseDir(Path, Filter, &Options, EngineBool(StopOnError), EngineBool(IncludeSubDirectories),
                                       EngineBool(ExpandMultipage), MaxSizeDisk, MaxSizeMem, &ThumbCallback, this);
    return ReportError("BrowseDir", Code);
}

// An empty list is not refused here; it goes to the engine, whose code is reported.
int32_t TPixThumb::BrowseFiles(const std::vector<std::string>& Files) {
    ContinueBrowse = false;
    auto InRange = [](int32_t V) { return V >= 16 && V <= 400; };
    if (!InRange(ThumbnailWidth) || !InRange(ThumbnailHeight)) return ReportError("BrowseFiles", PIX_ERROR_INV_PARAMETER);
    const THUMBOPTIONS Options = ThumbOptions();
    const int32_t Code = Pix_BrowseFiles(Files, &Options, EngineBool(StopOnError), EngineBool(ExpandMultipage),
                                         MaxSizeDisk, MaxSizeMem, &ThumbCallback, this);
    return ReportError("BrowseFiles", Code);
}

int32_t TPixThumb::ThumbCallback(TBitmapHandleRecord* Bitmap, const std::string& FileName, FILEINFO* FileInfo,
                                 int32_t Status, int32_t Percent, void* UserData) {
    auto* Self = static_cast<TPixThumb*>(UserData);
    // Cleared before each event, so the handler has to set it every time. With no handler, or at
    // design time, the first callback therefore ends the walk.
    Self->ContinueBrowse = false;
    if (Status == PIX_ERROR_USER_ABORT) return PIX_ERROR_USER_ABORT;
    TBitmapHandleRecord* Shown = nullptr;
    int EventStatus = Status, EventPercent = 0;
    // Only a success carries a bitmap, and its status is turned into 0. PIX_SUCCESS_ABORT carries
    // the percentage; other codes pass through with a null bitmap and 0 percent.
    if (Status == PIX_SUCCESS) {
        // Copied before the event, so a handler calling FileInfo gets the record of the thumbnail
        // it is being shown.
        if (FileInfo) Self->FFileInfo = *FileInfo;
        Shown = Bitmap;
        EventStatus = 0;
    } else if (Status == PIX_SUCCESS_ABORT) {
        EventPercent = Percent;
    }
    if (Self->ThumbnailEvent && !Self->HasState(csDesigning))
        Self->ThumbnailEvent(Self, Shown, FileName, EventStatus, EventPercent);
    return Self->ContinueBrowse ? PIX_SUCCESS : PIX_ERROR_USER_ABORT;
}
