// The picture's own file, the save question asked before a modified picture is left, and writing
// the picture back to its own file (or, for a picture without one, through Save As) when the
// answer is Yes.
//
// Only a picture read from a file, or written to one whole, belongs to it; every other picture (a
// new image, a pasted, internet or declined scanned picture) has none, so that Yes never writes
// it over a file it did not come from.
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/PictureSave.h"
#include "app/ReplaceQuestion.h"

#include "imaging/PixDlgSaveFormats.h"
#include "imaging/PixErr.h"
#include "imaging/PixMain.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsListBox.h"

namespace {

// The image control's page mode that writes the page in place of the file's first page.
constexpr int32_t ReplaceFirstPage = 3;

}  // namespace

void TLumivex1::SetPictureFile(const std::string& File, const std::string& Name, bool OtherPages) {
    // A picture without a file is no step's; one with a file is marked by who opened or wrote it.
    if (File.empty()) FileUndoStep = 0;
    PictureFile = File;
    PictureFileHasOtherPages = !File.empty() && OtherPages;
    PictureName = Name;
}

void TLumivex1::TakePictureFile(const std::string& File, bool OtherPages) {
    SetPictureFile(File, File, OtherPages);
    LastFile = File;
    Globals().CurrentPicture = File;
    SetPageCaption(TabSheet1, File);
    SetStatusBarImage();
    if (!ChkList(UpperCase(File))) {
        ListBox1->Items()->Add(File);
        HistoryIndex = ListBox1->Items()->Count() - 1;
    }
}

void TLumivex1::MarkPictureSaved() {
    PictureModified = false;
    FileUndoStep = UndoCount;
}

std::string TLumivex1::PictureTitle() const {
    return Trim(PictureName).empty() ? std::string("the new picture") : PictureName;
}

bool TLumivex1::AskSavePicture() {
    const int Answer =
        Application->MessageBox("Do You want to Save the Picture - " + PictureTitle() + "?", "", MB_YESNOCANCEL);
    if (Answer == IDNO) {
        PictureModified = false;
        return true;
    }
    return Answer == IDYES && SaveModifiedPicture();
}

std::unique_ptr<TPixPageSave> TLumivex1::PictureSave(const std::string& FormatOf, int32_t PageMode) {
    std::string Ext = ExtractFileExt(FormatOf);
    if (!Ext.empty()) Ext.erase(0, 1);
    const int32_t Format = SetFileType(UpperCase(Ext));
    const TBitmapHandleRecord* Page = Image1->Bitmap();
    return Image1->PageSave(Format, Page ? PixSaveDepthFor(Format, Page->BitsPerPixel) : 0, Globals().JpegQuality,
                            PageMode);
}

int32_t TLumivex1::WritePicture(const std::string& FileName, std::unique_ptr<TPixPageSave> Save,
                                const std::optional<TWriteIdentity>& Asked, std::string& Reason) {
    // The engine writes the whole file beside the old one before it replaces it, so a failed
    // save leaves the file as it was.
    if (!Save) {
        Reason = PixSaveFailureWords(Image1->LastError());
        return Image1->LastError();
    }
    return WritePageSave(FileName, std::move(Save), Asked, Reason);
}

bool TLumivex1::SaveModifiedPicture() {
    // A picture without a file of its own is named in Save As, its own name proposed.
    if (PictureFile.empty()) return SavePictureAs();
    // Something that is not a file may have taken the place of the picture's file since it was read.
    if (RefusedTarget(PictureFile)) return false;
    if (PictureFileHasOtherPages) return SaveFirstPageBack();
    return SavePictureTo(PictureFile, PictureSave(PictureFile));
}

bool TLumivex1::SaveFirstPageBack() {
    const std::string File = PictureFile;
    std::string Reason;
    const int32_t Code = WritePicture(File, PictureSave(File, ReplaceFirstPage), std::nullopt, Reason);
    if (Code == PIX_SUCCESS) {
        MarkPictureSaved();
        return true;
    }
    if (Code != PIX_ERROR_FEATURE_NOT_SUPPORTED) {
        ShowSaveFailure(File, Reason);
        return false;
    }
    // The file stays as it was: its pages are never given up for the one shown.
    Application->MessageBox(File + " holds several pages and only the first is shown; a file of its type cannot be "
                                   "written back with its other pages.\nSave the picture under a new name.",
                            "", MB_OK | MB_ICONINFORMATION);
    return SavePictureAs();
}

void TLumivex1::ShowSaveFailure(const std::string& FileName, const std::string& Reason) {
    Application->MessageBox("The picture could not be saved to " + FileName + ": " + Reason +
                                ".\nIt stays open with its changes.",
                            "", MB_OK | MB_ICONERROR);
}

bool TLumivex1::SavePictureTo(const std::string& FileName, std::unique_ptr<TPixPageSave> Save,
                              const std::optional<TWriteIdentity>& Asked) {
    std::string Reason;
    if (WritePicture(FileName, std::move(Save), Asked, Reason) == PIX_SUCCESS) {
        MarkPictureSaved();
        return true;
    }
    ShowSaveFailure(FileName, Reason);
    return false;
}
