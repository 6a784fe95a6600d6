// TNavFrmFolderBrowseDlg: the window of the folder browse dialog: a status line, the shell
// tree, OK and Cancel, and buttons to make a new folder in the selected one and to delete the
// selected folder (small glyph buttons at the top right, push buttons beside OK and Cancel;
// the options decide which show). A size grip sits in the bottom-right corner; the window is
// never made smaller than 366 x 340.
#pragma once

#include "shell/UNavFrame.h"
#include "shell/UNavShellControlsTree.h"
#include "ui/Form.h"

#include <cstdint>
#include <functional>

class TButton;
class TPanel;
class TSpeedButton;

enum TNavFolderBrowseDlgOption : uint8_t {
    navfbCreateDeleteButtons = 0,
    navfbContextMenus = 1,
    navfbReadOnly = 2,
    navfbIncludeNonFolders = 3,
    navfbOleDrag = 4,
    navfbOleDrop = 5,
    navfbCreateFolderIcon = 6,
    navfbDeleteFolderIcon = 7,
    navfbVirtualFolders = 8,
    navfbShowHidden = 9
};
// A set of TNavFolderBrowseDlgOption (bit n = option n).
using TNavFolderBrowseDlgOptions = uint16_t;
constexpr TNavFolderBrowseDlgOptions NavFbOption(TNavFolderBrowseDlgOption O) {
    return static_cast<TNavFolderBrowseDlgOptions>(1u << O);
}
// ContextMenus, CreateFolderIcon, DeleteFolderIcon, ShowHidden.
inline constexpr TNavFolderBrowseDlgOptions NavFolderBrowseDlgDefaultOptions = 0x02C2;

// Sender: the form; the newly selected folder's absolute list.
using TNavFolderBrowseSelChangeEvent = std::function<void(TObject* Sender, PCItemIDList IdList)>;

class TNavFrmFolderBrowseDlg : public TForm {
public:
    explicit TNavFrmFolderBrowseDlg(TComponent* AOwner);
    const char* ClassName() const override { return "TNavFrmFolderBrowseDlg"; }

    // Shows and hides the buttons and sets the tree's options as Options say.
    virtual void SetDialogOptions(TNavFolderBrowseDlgOptions Options);
    TNavFolderBrowseDlgOptions DialogOptions() const { return FDialogOptions; }
    // The size grip window (0 before the form's window exists).
    HWND SizeGrip() const { return FSizeGrip; }

    void FormResize(TObject* Sender);
    void NavShellTree1Change(TObject* Sender, TTreeNode* Node);
    void CreateBtnClick(TObject* Sender);
    void DeleteBtnClick(TObject* Sender);

    TSpeedButton* CreateNewFolderBtn;
    TSpeedButton* DeleteFolderBtn;
    TNavFrame* StatusTxt;
    TNavShellTree* NavShellTree1;
    TPanel* ButtonPanel;
    TButton* OkBtn;
    TButton* CancelBtn;
    TButton* CreateBtn;
    TButton* DeleteBtn;

    // Handed over by the dialog component.
    TNotifyEvent OnFormShow;
    TNotifyEvent OnFormClose;
    TNavFolderBrowseSelChangeEvent OnSelChange;

protected:
    void CreateWnd() override;
    void DestroyWnd() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Dispatch(TMessage& Message) override;
    void DoShow() override;
    void DoHide() override;

private:
    HWND FSizeGrip = 0;
    TNavFolderBrowseDlgOptions FDialogOptions = 0;
};
