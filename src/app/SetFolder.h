// TSetFolder1: the quick folder list dialog. The user picks folders with the dialog's own shell
// tree and list, gives each a file filter, orders the list, and OK writes FldrList.Ini
// (atomically) and hands the list to the main window's quick folder button. Each entry is the
// folder, " - ", the filter's caption, " - " and the filter's index. A folder whose name holds a
// line break is refused, since the list file keeps one entry a line.
// Made hidden at start, owned by the application; shown modally by "Set Up Folder List".
#pragma once

#include "ui/Form.h"

#include <string>

class TButton;
class TComboBox;
class TGradientLabel;
class TGradientPanel;
class TKitSpeedButton;
class TListBox;
class TNavShellList;
class TNavShellTree;

class TSetFolder1 : public TForm {
public:
    explicit TSetFolder1(TComponent* AOwner);
    const char* ClassName() const override { return "TSetFolder1"; }

    TGradientPanel* Frame1 = nullptr;
    TGradientLabel* Label1 = nullptr;
    TNavShellTree* NavShTree1 = nullptr;
    TNavShellList* NavShList1 = nullptr;
    TComboBox* CMBFILTER = nullptr;
    TListBox* ListBox1 = nullptr;
    TKitSpeedButton* SSAddFileBtn = nullptr;
    TKitSpeedButton* SSDelFileBtn = nullptr;
    TKitSpeedButton* SSDelAllBtn = nullptr;
    TKitSpeedButton* SSUpBtn = nullptr;
    TKitSpeedButton* SSDownBtn = nullptr;
    TButton* OKBtn1 = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;
    // "T" when the shell tree had the focus last, "L" when the shell list had it.
    std::string FocusSource = "T";

    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    void OKBtn1Click(TObject* Sender);
    void CancelBtnClick(TObject* Sender);
    void HelpBtnClick(TObject* Sender);
    void CMBFILTERClick(TObject* Sender);
    void SSAddFileBtnClick(TObject* Sender);
    void SSDelFileBtnClick(TObject* Sender);
    void SSDelAllBtnClick(TObject* Sender);
    void SSUpBtnClick(TObject* Sender);
    void SSDownBtnClick(TObject* Sender);
    void NavShTree1Enter(TObject* Sender);
    void NavShList1Enter(TObject* Sender);

    // Adds Folder with the filter combo's caption and index to the list; a folder name with a
    // line break is refused with a message.
    void AddFolder(const std::string& Folder);
    // Writes FldrList.Ini from the list and copies the list into the main window's; false, with
    // the reason shown and the main window's list unchanged, when the file cannot be written.
    bool SaveFolderList();

private:
    void InitColors();
    TKitSpeedButton* AddSpeedButton(const char* Name, const char* Hint, int Left);
    // Moves the selected entry by Step places when it stays inside the list.
    void MoveSelected(int Step);
};

extern TSetFolder1* SetFolder1;
