// TNavCustomFolderBrowseDlg / TNavFolderBrowseDlg: asks the user for a folder in a modal,
// resizable window holding a shell tree below BaseFolder (TNavFrmFolderBrowseDlg). The caller
// sets BaseFolder, the starting Folder, Title and Options, calls Execute, and on true reads the
// chosen Folder (or its path through GetFolderPath). Each Execute makes a new window and frees
// it afterwards; Folder changes only when the user chooses OK.
#pragma once

#include "shell/FNavFolderBrowseDlg.h"
#include "shell/FNavOpenDlg.h"
#include "shell/UNavShellLocator.h"

#include <memory>
#include <string>

class TNavCustomFolderBrowseDlg : public TNavDialog {
public:
    explicit TNavCustomFolderBrowseDlg(TComponent* AOwner);
    ~TNavCustomFolderBrowseDlg() override;
    const char* ClassName() const override { return "TNavCustomFolderBrowseDlg"; }

    // The root of the tree (empty: the desktop). Setting it copies the value.
    TNavShellLocator* BaseFolder() const { return FBaseFolder.get(); }
    void SetBaseFolder(TNavShellLocator* Value) { FBaseFolder->Assign(Value); }
    // The starting folder on entry; the chosen folder after OK.
    TNavShellLocator* Folder() const { return FFolder.get(); }
    // Folder's path; "" for a folder outside the file system.
    std::string GetFolderPath() { return FFolder->GetPathName(); }
    TNavFolderBrowseDlgOptions Options() const { return FOptions; }
    void SetOptions(TNavFolderBrowseDlgOptions Value) { FOptions = Value; }
    // Shown in the window's status line.
    const std::string& StatusText() const { return FStatusText; }
    void SetStatusText(const std::string& Value) { FStatusText = Value; }
    // The window while Execute runs, else null.
    TNavFrmFolderBrowseDlg* ActiveForm() const { return FActiveForm; }

    // Handed to the window's tree.
    TNavShAddItemEvent OnAddItem;
    TNavShTvCustomDrawEvent OnTvCustomDrawSh;
    TNavShTvCustomDrawEvent OnTvCustomDrawShEx;
    // Handed to the window: the selected folder changed.
    TNavFolderBrowseSelChangeEvent OnSelChange;

protected:
    bool DoExecute() override;
    virtual TNavFrmFolderBrowseDlg* CreateForm();
    virtual void InitForm(TNavFrmFolderBrowseDlg* Form);
    virtual void DoneForm(TNavFrmFolderBrowseDlg* Form);

private:
    TNavFrmFolderBrowseDlg* FActiveForm = nullptr;
    std::unique_ptr<TNavShellLocator> FBaseFolder;
    TNavFolderBrowseDlgOptions FOptions = NavFolderBrowseDlgDefaultOptions;
    std::string FStatusText;
    std::unique_ptr<TNavShellLocator> FFolder;
};

class TNavFolderBrowseDlg : public TNavCustomFolderBrowseDlg {
public:
    using TNavCustomFolderBrowseDlg::TNavCustomFolderBrowseDlg;
    const char* ClassName() const override { return "TNavFolderBrowseDlg"; }
};
