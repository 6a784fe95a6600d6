/*
 * Runs the open and save dialogs: a form is filled from the component's public fields, run, and
 * read back only when the result is PIX_DLG_OK. After an open, several selected files are stepped
 * through with OnOpenFile, while a single name is stored and, if loading was asked for, read and
 * handed to the attached image. FBitmap holds the loaded picture between those two steps. Result
 * codes leave through ReportError.
 */
#include "imaging/PixDlgFile.h"

#include "imaging/PixDlgLib.h"
#include "imaging/PixDlgSaveForm.h"
#include "imaging/PixErr.h"
#include "imaging/PixMain.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "ui/FileCtrl.h"

#include <memory>
#include <unistd.h>

namespace PixDlgFileImpl {

enum : uint32_t { idOpen = 26, idSave };

std::string CurrentFolder() {
    // With a null buffer getcwd allocates the text itself, hence free as the deleter; if the call
    // fails, the root folder is used.
    std::unique_ptr<char, decltype(&free)> Cwd(getcwd(nullptr, 0), &free);
    return Cwd ? Cwd.get() : "/";
}

}  // namespace PixDlgFileImpl

using namespace PixDlgFileImpl;

TPixDlgFile::TPixDlgFile(TComponent* AOwner) : TPixDlgBase(AOwner) {}

TPixDlgFile::~TPixDlgFile() { Pix_FreeBitmap(&FBitmap); }

void TPixDlgFile::ThrowError(const std::string& Message) const { throw EPixDlgFileError(Message); }

bool TPixDlgFile::SetBufferSize(int32_t& Field, int32_t Value, const char* Property) {
    // Refused values leave the field as it was: 100 is reported as an error, while 0 and 256 are
    // stored.
    if (Value >= 1 && Value <= 255) {
        ReportError(Property, PIX_ERROR_INV_PARAMETER);
        return false;
    }
    Field = Value;
    return true;
}

void TPixDlgFile::SetMaxFileSize(int32_t Value) { SetBufferSize(FMaxFileSize, Value, "MaxFileSize"); }

void TPixDlgFile::SetMaxFileTitleSize(int32_t Value) { SetBufferSize(FMaxFileTitleSize, Value, "MaxFileTitleSize"); }

void TPixDlgFile::InitForm(TPixDlgFileForm& Form) const {
    std::string Folder = InitialDir;
    // Without InitialDir the folder comes from the file name, so "/pics/a.bmp" opens "/pics"; a
    // bare name falls through to the current folder.
    if (Folder.empty() && FileName.find('/') != std::string::npos) Folder = ExtractFileDir(FileName);
    Form.SetFolder(Folder.empty() ? CurrentFolder() : Folder);
    Form.SetFileName(FileName);
}

int32_t TPixDlgFile::TakeOver(const std::string& Chosen) {
    // The load below fills this record anew, so pixels still held from an earlier call must be
    // released first.
    Pix_FreeBitmap(&FBitmap);
    FILEINFO Info;
    Info.uStructSize = sizeof(Info);
    const int32_t Code =
        Pix_LoadFile(Chosen, &FBitmap, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, 0, nullptr, nullptr, nullptr, &Info);
    // Returning here leaves the attached image with its old page and sends no page change.
    if (Code != PIX_SUCCESS) return Code;
    FileFormat = Info.Format;
    TPixImage* Image = PixImage();
    const bool Ref = Image->RefBitmap();
    // RefBitmap is on for this one assignment only; the caller's setting is put back whether
    // SetBitmap returns or throws.
    Image->SetRefBitmap(true);
    try {
        Image->SetBitmap(&FBitmap);
    } catch (...) {
        Image->SetRefBitmap(Ref);
        throw;
    }
    Image->SetRefBitmap(Ref);
    SendPageChanged();
    return PIX_DLG_OK;
}

int32_t TPixDlgFile::ReportFiles(const std::vector<std::string>& Files) {
    const int32_t Count = static_cast<int32_t>(Files.size());
    for (int32_t I = 0; I < Count; ++I) {
        // The name fields are set before the event so that the handler can read the current file
        // from them; after the loop they name the last file reported.
        FileName = Files[static_cast<size_t>(I)];
        FileTitle = ExtractFileName(FileName);
        FILEINFO Info;
        Info.uStructSize = sizeof(Info);
        if (Pix_FileInfo(FileName, &Info, sizeof(Info), 0, nullptr) == PIX_SUCCESS) FileFormat = Info.Format;
        // The total counts finished files: for three files it is 33, 66 and 100. Any answer but
        // PIX_SUCCESS ends the loop, and the dialog still returns PIX_DLG_OK.
        if (OnOpenFile && OnOpenFile(100, (I + 1) * 100 / Count) != PIX_SUCCESS) break;
    }
    return PIX_DLG_OK;
}

int32_t TPixDlgFile::ShowOpenDlg(HWND) {
    const bool Load = (DialogFlags() & PIX_DLG_FILE_LOAD) != 0;
    // Loading needs an image to receive the page, so this is checked before a window is shown.
    if (Load && !PixImage()) return ReportError("ShowOpenDlg", PIX_ERROR_INV_PARAMETER);
    auto Form = PixDlgMakeForm<TPixDlgFileForm>(DialogTitle, ShowHelpButton());
    const bool Several = (OpenFlags & OFN_ALLOWMULTISELECT) != 0;
    Form->FileList->SetMultiSelect(Several);
    InitForm(*Form);
    Form->SetFilter(Filter, FilterIndex);
    if (!FileName.empty()) Form->PreviewFile(FileName);
    Form->OnHelp = HelpFor(idOpen);
    int32_t Code = RunForm(*Form);
    if (Code == PIX_DLG_OK) {
        // With no filter the form's index is 0, which must not replace the caller's value.
        if (!Filter.empty()) FilterIndex = Form->FilterIndex();
        std::vector<std::string> Chosen;
        TFileListBox* List = Form->FileList;
        for (int I = 0; Several && I < List->Count(); ++I)
            if (List->Selected(I)) Chosen.push_back(IncludeTrailingPathDelimiter(List->Directory()) + List->Items()->Get(I));
        // One selected file or none is handled by the name field, which may hold a typed name;
        // several files are reported but not loaded.
        if (Chosen.size() > 1) {
            Code = ReportFiles(Chosen);
        } else {
            FileName = Form->FileName();
            FileTitle = ExtractFileName(FileName);
            if (Load) Code = TakeOver(FileName);
        }
    }
    return ReportError("ShowOpenDlg", Code);
}

int32_t TPixDlgFile::ShowSaveDlg(HWND) {
    auto Form = PixDlgMakeForm<TPixDlgSaveForm>(DialogTitle, ShowHelpButton());
    InitForm(*Form);
    const TBitmapHandleRecord* Current = Page();
    // The depth is the caller's if not 0, else the current page's, else 24.
    Form->SetFormat(SaveFormat, SaveBitsPerPixel ? SaveBitsPerPixel : Current ? Current->BitsPerPixel : 24);
    Form->SetQFactor(SaveQFactor);
    Form->SetPageNumber(SavePageNumber);
    Form->PreviewPage(Current);
    Form->OnHelp = HelpFor(idSave);
    const int32_t Code = RunForm(*Form);
    if (Code == PIX_DLG_OK) {
        FileName = Form->SaveFileName();
        FileTitle = ExtractFileName(FileName);
        if (!FMaxFileSize) FMaxFileSize = PixDlgDefaultFileSize;
        if (!FMaxFileTitleSize) FMaxFileTitleSize = PixDlgDefaultFileSize;
        SaveFormat = Form->Format();
        SaveBitsPerPixel = Form->BitsPerPixel();
        SaveQFactor = Form->QFactor();
        SavePageNumber = Form->PageNumber();
    }
    return ReportError("ShowSaveDlg", Code);
}
