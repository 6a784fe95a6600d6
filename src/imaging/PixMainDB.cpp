// TPixImage: the database link. The picture of the linked blob field is loaded when the record
// changes and stored (behind the PIXLBLOB header) when a record whose picture changed is posted.
#include "imaging/PixBlob.h"
#include "imaging/PixMain.h"

#include "platform/pix/PixBitmap.h"

#include <cstring>
#include <limits>

// Connects the control to one field of a data source through FDataLink, which calls back into
// DataChange and StoreField once SetDataSource has installed the two handlers. Reading runs from
// the field's bytes through PixBlobFind, which locates the picture inside them, to
// LoadFieldPicture, which builds a one-page list. Writing encodes FBitmap in memory, puts the
// header in front and hands the bytes back to the link. The link's modified flag ties both
// directions together: MarkFieldModified sets it, and a finished load or store clears it.
std::string TPixImage::DataField() {
    FLastError = PIX_SUCCESS;
    return FDataLink.FieldName().toStdString();
}

void TPixImage::SetDataField(const std::string& Value) {
    FDataLink.SetFieldName(QString::fromStdString(Value));
    FLastError = PIX_SUCCESS;
}

TPixDataSource* TPixImage::DataSource() {
    FLastError = PIX_SUCCESS;
    return FDataLink.DataSource();
}

void TPixImage::SetDataSource(TPixDataSource* Value) {
    FDataLink.SetDataSource(Value);
    FDataLink.OnDataChange = [this] { DataChange(); };
    FDataLink.OnUpdateData = [this] { StoreField(); };
    // Attaching a source resets the three storage settings, so values chosen before this call are
    // lost; detaching with null keeps them.
    if (Value) {
        FDataSaveBits = 24;
        FDataSaveFormat = 5;
        FDataSaveQuality = -5;
    }
    FLastError = PIX_SUCCESS;
}

bool TPixImage::ReadOnly() {
    FLastError = PIX_SUCCESS;
    return FDataLink.ReadOnly();
}

void TPixImage::SetReadOnly(bool Value) {
    FDataLink.SetReadOnly(Value);
    FLastError = PIX_SUCCESS;
}

void TPixImage::MarkFieldModified() {
    if (FDataLink.FieldIsBlob()) FDataLink.SetModified(true);
}

// Loads the picture file Data into a new page list of one page.
int32_t TPixImage::LoadFieldPicture(const uint8_t* Data, size_t Size, const LOADFILEOPTION& Options) {
    FILEINFO Info;
    Info.uStructSize = sizeof(FILEINFO);
    int32_t Code = Pix_LoadMemory(Data, Size, &FBitmap, PIX_BITMAP_RECORD_SIZE, FDataLoadBits, ORDER_BGR,
                                  LOADFILE_ALLOCATE | LOADFILE_STORE, nullptr, nullptr, &Options, &Info);
    if (Code != PIX_SUCCESS) return Code;
    Code = Pix_CreateBitmapList(&FPageList);
    // A failed create zeroes the handle, so the clean-up below does not work on a list that was
    // never made.
    if (Code != PIX_SUCCESS) FPageList = 0;
    else Code = Pix_InsertBitmapListItem(FPageList, FPageIndex, &FBitmap);
    if (Code != PIX_SUCCESS) {
        // Until the insert succeeds FBitmap still owns its pixels, so they are freed here
        // separately from the list.
        Pix_FreeBitmap(&FBitmap);
        DestroyPageList();
        return Code;
    }
    // The list owns the page now; the record becomes its working handle.
    ResetRecord(FBitmap);
    Code = Pix_GetBitmapListItem(FPageList, FPageIndex, &FBitmap, PIX_BITMAP_RECORD_SIZE);
    if (Code != PIX_SUCCESS) {
        DestroyPageList();
        return Code;
    }
    FImageAllocated = true;
    ReadAnimationFrameInfo();
    FILEINFO MemoryInfo;
    MemoryInfo.uStructSize = sizeof(FILEINFO);
    // A failure here leaves the loaded page in place, but its code is what DataChange receives and
    // reports.
    Code = Pix_FileInfoMemory(Data, Size, &MemoryInfo, sizeof(FILEINFO), 0, &Options);
    if (Code == PIX_SUCCESS) {
        FFileInfo = MemoryInfo;
        FFileInfoPage = 1;
    }
    NotifyChange(pcLoaded);
    return Code;
}

void TPixImage::DataChange() {
    if (!FDataLink.FieldIsBlob()) {
        FLastError = PIX_SUCCESS;
        return;
    }
    // The old picture goes before the field is read, so a null or empty field ends as an empty
    // control with PIX_SUCCESS.
    ResetToEmpty();
    int32_t Code = PIX_SUCCESS;
    try {
        const TLoadInfoScope InfoScope(this);
        LOADFILEOPTION Options;
        Pix_GetDefaultLoadFileOption(&Options, sizeof(Options));
        std::memset(Options.Reserved1, 0, sizeof(Options.Reserved1));
        Options.Flags = 0;
        Options.Passes = 0;
        Options.PageNumber = 0;
        const std::optional<QByteArray> Field = FDataLink.ReadField();
        if (Field && !Field->isEmpty()) {
            const auto* Data = reinterpret_cast<const uint8_t*>(Field->constData());
            const TPixBlobPicture Picture = PixBlobFind(Data, static_cast<size_t>(Field->size()));
            Code = Picture.Kind == TPixBlobKind::Corrupt ? PIX_ERROR_FILE_FORMAT
                                                         : LoadFieldPicture(Data + Picture.Offset, Picture.Size, Options);
        }
    } catch (...) {
        DestroyPageList();
        throw;
    }
    // Cleared after the load, so that merely showing a record does not count as editing it.
    FDataLink.SetModified(false);
    BitmapChanged();
    ReportError("DataField", Code, true);
}

void TPixImage::StoreField() {
    if (!FImageAllocated) {
        FDataLink.WriteField(std::nullopt);
        FDataLink.SetModified(false);
        return;
    }
    if (!FDataLink.FieldIsBlob()) return;
    std::string Picture;
    const bool ProgressEvent = FEnableProgressEvent;
    // Progress events stay off while the picture is encoded; the old setting is put back on both
    // the normal and the exception path.
    FEnableProgressEvent = false;
    try {
        SAVEFILEOPTION Options;
        BuildSaveOptions(Options, 0, FDataSaveBits, false);
        FLastError = Pix_SaveBitmapMemory(Picture, &FBitmap, FDataSaveFormat, FDataSaveBits, FDataSaveQuality, &Options);
    } catch (...) {
        FEnableProgressEvent = ProgressEvent;
        throw;
    }
    FEnableProgressEvent = ProgressEvent;
    // A failed encode leaves the field untouched and the link still marked as modified.
    if (FLastError != PIX_SUCCESS) return;
    // The header holds the picture's length in 32 bits.
    if (Picture.size() > std::numeric_limits<uint32_t>::max() - PixBlobHeaderSize)
        RaiseError("Database", PIX_ERROR_NO_MEMORY);
    const std::string Blob = PixBlobMake(Picture);
    try {
        FDataLink.WriteField(QByteArray(Blob.data(), static_cast<qsizetype>(Blob.size())));
    } catch (const EDatabaseError&) {
        RaiseError("Database", PIX_ERROR_NO_MEMORY);
    }
    FDataLink.SetModified(false);
}
