/*
 * Runs the folder window modally: DoExecute makes the form, InitForm copies the dialog's events,
 * options and folders into it, and DoneForm reads the size, window state and chosen folder back.
 * DoneForm has to come before the end of DoExecute, where the form is freed. In between,
 * FActiveForm points at the form and makes a nested run throw.
 */
#include "shell/UNavFolderBrowseDlg.h"

#include "rtl/Exceptions.h"
#include "shell/UNavHourGlass.h"
#include "shell/UNavShConsts.h"
#include "ui/Application.h"
#include "ui/StdCtrlsPushButton.h"

TNavCustomFolderBrowseDlg::TNavCustomFolderBrowseDlg(TComponent* AOwner)
    : TNavDialog(AOwner), FBaseFolder(std::make_unique<TNavShellLocator>()),
      FFolder(std::make_unique<TNavShellLocator>()) {}

TNavCustomFolderBrowseDlg::~TNavCustomFolderBrowseDlg() = default;

TNavFrmFolderBrowseDlg* TNavCustomFolderBrowseDlg::CreateForm() {
    auto* Form = new TNavFrmFolderBrowseDlg(Application);
    Form->AfterConstruction();
    return Form;
}

bool TNavCustomFolderBrowseDlg::DoExecute() {
    if (FActiveForm) throw Exception("TNavFolderBrowseDlg form already active");
    TNavHourGlass HourGlass; // the modal loop shows the normal cursor while the window is up
    // The window goes when the run ends, also by an exception.
    const auto Free = [this](TNavFrmFolderBrowseDlg* F) {
        // Cleared on the exception path too, otherwise every later run would fail at the check
        // above.
        FActiveForm = nullptr;
        F->Free();
    };
    std::unique_ptr<TNavFrmFolderBrowseDlg, decltype(Free)> Form(CreateForm(), Free);
    InitForm(Form.get());
    FActiveForm = Form.get();
    DoInitialized();
    const bool Ok = Form->ShowModal() == mrOk;
    DoneForm(Form.get());
    return Ok;
}

void TNavCustomFolderBrowseDlg::InitForm(TNavFrmFolderBrowseDlg* Form) {
    Form->OnSelChange = OnSelChange;
    Form->OnFormShow = OnFormShow;
    Form->OnFormClose = OnFormClose;
    TNavShellTree* Tree = Form->NavShellTree1;
    Tree->OnAddItem = OnAddItem;
    Tree->OnCustomDrawSh = OnTvCustomDrawSh;
    Tree->OnCustomDrawShEx = OnTvCustomDrawShEx;
    Form->StatusTxt->SetCaption(FStatusText);
    // A stored width or height of 0 leaves the form's own value in place.
    if (FormWidth() > 0) Form->SetWidth(FormWidth());
    if (FormHeight() > 0) Form->SetHeight(FormHeight());
    Form->SetWindowState(FormWindowState());
    Form->SetCaption(Title().empty() ? NavResString(SNavBrowseForFolder) : Title());
    Form->SetDialogOptions(FOptions);
    Tree->SetBaseFolder(FBaseFolder.get());
    Tree->SetFolder(FFolder.get());
}

void TNavCustomFolderBrowseDlg::DoneForm(TNavFrmFolderBrowseDlg* Form) {
    // Normal bounds are the restored ones, so closing a maximized window does not store its
    // maximized size; the state is kept separately.
    const TRect Normal = Form->NormalBounds();
    SetFormWidth(Normal.Width());
    SetFormHeight(Normal.Height());
    SetFormWindowState(Form->WindowState());
    // Size and state are kept after Cancel as well, the folder is not.
    if (Form->ModalResult() == mrOk) FFolder->Assign(Form->NavShellTree1->Folder());
}
