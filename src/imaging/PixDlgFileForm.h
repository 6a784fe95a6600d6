// TPixDlgFileForm: the window of the imaging open dialog, and the base of the save dialog's: a
// folder list and the folder's picture files, the file name (kept whole, however long), the file
// types of the caller's filter, and a preview of the chosen picture with its size and depth. The
// file name field holds a full path, or a name taken as in the listed folder.
#pragma once

#include "imaging/PixDlgControls.h"
#include "platform/pix/PixBitmap.h"
#include "ui/Form.h"

#include <string>
#include <utility>
#include <vector>

class TComboBox;
class TDirectoryListBox;
class TEdit;
class TFileListBox;
class TLabel;
class TPixImage;

class TPixDlgFileForm : public TForm {
public:
    TPixDlgFileForm(TComponent* AOwner, const std::string& Caption, bool ShowHelp);
    const char* ClassName() const override { return "TPixDlgFileForm"; }

    // Lists Folder (an unreadable folder leaves the lists as they were).
    void SetFolder(const std::string& Folder);
    // The chosen file: the name field joined to the listed folder when it names no folder.
    std::string FileName() const;
    void SetFileName(const std::string& Value);
    // A file name is given, or several files are selected.
    bool FileChosen() const;
    // Whether OK may take the name chosen (any, here).
    virtual bool AcceptsName() { return true; }
    // "Caption|pattern|Caption|pattern..." with the 1-based index chosen; empty shows every file.
    void SetFilter(const std::string& Filter, int32_t Index);
    // The chosen type, 1-based.
    int32_t FilterIndex() const;
    // Shows the picture in File in the preview (nothing when it cannot be read).
    void PreviewFile(const std::string& File);
    // Shows Page in the preview.
    void PreviewPage(const TBitmapHandleRecord* Page);

    std::function<void()> OnHelp;

    TDirectoryListBox* FolderList;
    TFileListBox* FileList;
    TPixImage* Preview;
    TLabel* InfoLabel;
    TEdit* FileNameEdit;
    TLabel* TypeLabel;
    TComboBox* FilterCombo;
    TPixDlgButtons Buttons;

protected:
    // The row below the file name (0-based) at which further rows start.
    static constexpr int RowTop(int Row) { return 216 + Row * 28; }
    void PlaceBottom(int Rows);

private:
    void FilterChanged();
    std::vector<std::pair<std::string, std::string>> FFilters;
};
