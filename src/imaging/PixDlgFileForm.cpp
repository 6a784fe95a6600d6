/*
 * Builds the file window and keeps its controls in step: the folder list feeds the file list, a
 * click on a file fills the name field and the preview, and the chosen type sets the file list's
 * mask. The name field decides the result: FileName() resolves it against the listed folder, and
 * both OK and a double click ask AcceptsName() before closing. FFilters and the type list share
 * one index, so they must be filled together. Previews are made from reduced copies that are freed
 * here.
 */
#include "imaging/PixDlgFileForm.h"

#include "imaging/PixDlgLib.h"
#include "imaging/PixMain.h"
#include "rtl/FileUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"
#include "ui/FileCtrl.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsPushButton.h"

#include <algorithm>
#include <limits>

namespace PixDlgFileFormImpl {

constexpr int PreviewLeft = 384, PreviewWidth = 168, PreviewHeight = 126;
// The file name and type fields' width (the type list widens for longer captions).
constexpr int FieldWidth = 286;

}  // namespace PixDlgFileFormImpl

using namespace PixDlgFileFormImpl;

TPixDlgFileForm::TPixDlgFileForm(TComponent* AOwner, const std::string& Caption, bool ShowHelp) : TForm(AOwner) {
    BeginLoading();
    SetCaption(Caption);
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    PixDlgApplyFont(this);
    SetClientWidth(PreviewLeft + PreviewWidth + 8);
    FolderList = PixDlgPlace<TDirectoryListBox>(this, 8, 8, 180, 200);
    FileList = PixDlgPlace<TFileListBox>(this, 196, 8, 180, 200);
    // Linking the lists makes the file list follow the folder list, so SetFolder has to set the
    // folder list only.
    FolderList->SetFileList(FileList);
    FolderList->OnDblClick = [this](TObject*) {
        if (FolderList->ItemIndex() >= 0) SetFolder(FolderList->GetItemPath(FolderList->ItemIndex()));
    };
    FileList->OnClick = [this](TObject*) {
        const std::string File = FileList->FileName();
        if (File.empty()) return;
        SetFileName(File);
        PreviewFile(File);
    };
    FileList->OnDblClick = [this](TObject*) {
        // AcceptsName is virtual and is called when the user acts, after construction, so a
        // derived form's override is the one that answers.
        if (!FileList->FileName().empty() && AcceptsName()) SetModalResult(mrOk);
    };
    Preview = PixDlgPlacePreview(this, PreviewLeft, 8, PreviewWidth, PreviewHeight);
    InfoLabel = PixDlgPlace<TLabel>(this, PreviewLeft, 8 + PreviewHeight + 6, PreviewWidth, 32);
    InfoLabel->SetWordWrap(true);
    PixDlgPlaceLabel(this, RowTop(0), "File &name:");
    FileNameEdit = PixDlgPlace<TEdit>(this, 90, RowTop(0), FieldWidth, 22);
    FileNameEdit->SetMaxLength(std::numeric_limits<int>::max());  // names are never cut
    TypeLabel = PixDlgPlaceLabel(this, RowTop(1), "Files of &type:");
    FilterCombo = PixDlgPlace<TComboBox>(this, 90, RowTop(1), FieldWidth, 22);
    FilterCombo->SetStyle(csDropDownList);
    FilterCombo->OnChange = [this](TObject*) { FilterChanged(); };
    Buttons = PixDlgPlaceButtons(this, ShowHelp, [this] {
        if (OnHelp) OnHelp();
    });
    // OK without a file chosen keeps the dialog open, and OK on the name of a folder lists that
    // folder, as the system's file dialogs do.
    Buttons.Ok->SetModalResult(mrNone);
    Buttons.Ok->OnClick = [this](TObject*) {
        // The folder test comes before FileChosen, which would accept a folder's name as a file.
        // An empty name skips the test, so that several selected files can still be accepted.
        if (const std::string Typed = FileName(); !Typed.empty() && DirectoryExists(Typed)) {
            SetFolder(Typed);
            // Emptied so that the next OK does not just list the same folder again.
            SetFileName({});
        } else if (FileChosen() && AcceptsName()) {
            SetModalResult(mrOk);
        }
    };
    // A path typed as the dialog opens goes into the file name.
    SetActiveControl(FileNameEdit);
    // Rows 0 and 1 are taken by the name and the type, so the buttons start at 216 + 2 * 28 + 4 =
    // 276.
    PlaceBottom(2);
    EndLoading();
}

// The client height follows from where the buttons end, so a form with further rows calls this
// again with its larger row count.
void TPixDlgFileForm::PlaceBottom(int Rows) {
    SetClientHeight(PixDlgArrangeButtons(this, Buttons, RowTop(Rows) + 4) + 8);
}

void TPixDlgFileForm::SetFolder(const std::string& Folder) {
    try {
        FolderList->SetDirectory(Folder);
    } catch (const EInOutError&) {
        // A folder that cannot be listed (gone, not readable, a path too long to open) lists
        // nothing new; the file name stays as the caller gave it.
    }
}

std::string TPixDlgFileForm::FileName() const {
    const std::string Text = FileNameEdit->Text();
    // With "/pics" listed, "a.bmp" becomes "/pics/a.bmp". Text with a slash anywhere is returned
    // as typed, even a relative "sub/a.bmp".
    if (Text.empty() || Text.find('/') != std::string::npos || FolderList->Directory().empty()) return Text;
    return IncludeTrailingPathDelimiter(FolderList->Directory()) + Text;
}

void TPixDlgFileForm::SetFileName(const std::string& Value) { FileNameEdit->SetText(Value); }

bool TPixDlgFileForm::FileChosen() const {
    // The second test covers several selected files with an empty name field.
    return !FileNameEdit->Text().empty() || (FileList->MultiSelect() && FileList->SelCount() > 1);
}

void TPixDlgFileForm::SetFilter(const std::string& Filter, int32_t Index) {
    FFilters.clear();
    FilterCombo->Clear();
    size_t Start = 0;
    std::vector<std::string> Parts;
    // "Bitmaps|*.bmp|All|*.*" gives four parts. Start may equal the size after a closing bar,
    // which adds one empty part.
    while (Start <= Filter.size() && !Filter.empty()) {
        const size_t Bar = Filter.find('|', Start);
        Parts.push_back(Filter.substr(Start, Bar == std::string::npos ? std::string::npos : Bar - Start));
        if (Bar == std::string::npos) break;
        Start = Bar + 1;
    }
    // Parts are taken in pairs, so a last caption without a pattern is dropped.
    for (size_t I = 0; I + 1 < Parts.size(); I += 2) {
        FFilters.push_back({Parts[I], Parts[I + 1]});
        FilterCombo->Items()->Add(Parts[I]);
    }
    // An index outside the list goes to its nearest end: with two types, 5 selects the second and
    // 0 the first. The list itself counts from 0, hence the - 1.
    FilterCombo->SetItemIndex(FFilters.empty() ? -1 : std::clamp(Index, 1, static_cast<int32_t>(FFilters.size())) - 1);
    // Every caption shows whole: the list widens as far as the preview column's right edge.
    const int Widest = PreviewLeft + PreviewWidth - FilterCombo->Left();
    // The width stays between 286 and, with the list at 90, 384 + 168 - 90 = 462.
    FilterCombo->SetWidth(std::clamp(FilterCombo->WidthForItems(), FieldWidth, Widest));
    // Called directly so that the mask matches the new filter before the user touches the list.
    FilterChanged();
}

// Answers 0 when no type is selected, as with an empty filter.
int32_t TPixDlgFileForm::FilterIndex() const { return FilterCombo->ItemIndex() + 1; }

void TPixDlgFileForm::FilterChanged() {
    const int I = FilterCombo->ItemIndex();
    FileList->SetMask(I >= 0 ? FFilters[static_cast<size_t>(I)].second : "*.*");
}

void TPixDlgFileForm::PreviewFile(const std::string& File) {
    TBitmapHandleRecord Page;
    FILEINFO Info;
    Info.uStructSize = sizeof(Info);
    // The load is a full one into a local record, so each click on a file reads that picture.
    if (Pix_LoadFile(File, &Page, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, 0, nullptr, nullptr, nullptr, &Info) !=
        PIX_SUCCESS) {
        InfoLabel->SetCaption("");
        return;
    }
    PreviewPage(&Page);
    // PreviewPage works on its own reduced copy, so the full picture can go at once; the text
    // below uses Info and so shows the file's real size.
    Pix_FreeBitmap(&Page);
    InfoLabel->SetCaption(std::to_string(Info.Width) + " x " + std::to_string(Info.Height) + ", " +
                          std::to_string(Info.BitsPerPixel) + " bits per pixel");
}

void TPixDlgFileForm::PreviewPage(const TBitmapHandleRecord* Page) {
    // Without a page the preview is left as it is; the save dialog may pass null here.
    if (!Page || !PixBitmapAllocated(*Page)) return;
    TBitmapHandleRecord Copy = PixDlgReducedCopy(*Page, PreviewWidth, PreviewHeight);
    Preview->SetBitmap(&Copy);
    Pix_FreeBitmap(&Copy);
}
