// Saving under a new name and the save button.
#include "app/FileSizeText.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "app/ReplaceQuestion.h"

#include "imaging/PixDlgFile.h"
#include "imaging/PixDlgLib.h"
#include "imaging/PixMain.h"
#include "rtl/ExceptionText.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellLocator.h"
#include "styled/StyPageControl.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Application.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"

void TLumivex1::ConnectSaveAndFileCommands() {
    const TNotifyEvent Save = [this](TObject* Sender) { TSaveBtn2Click(Sender); };
    MenuItem(this, "SaveFileAs1")->OnClick = Save;
    TSaveBtn->OnClick = Save;
    MenuItem(this, "CreateNewFolder1")->OnClick = [this](TObject* Sender) { CreateNewFolder1Click(Sender); };
    MenuItem(this, "CopyFile1")->OnClick = [this](TObject* Sender) { CopyFile1Click(Sender); };
    MenuItem(this, "RenameFile1")->OnClick = [this](TObject* Sender) { RenameFile1Click(Sender); };
    MenuItem(this, "DeleteFile1")->OnClick = [this](TObject* Sender) { DeleteFile1Click(Sender); };
    MenuItem(this, "ConvertFile1")->OnClick = [this](TObject* Sender) { ConvertFile1Click(Sender); };
}

void TLumivex1::TSaveBtn2Click(TObject*) { SaveImageAs(); }

bool TLumivex1::SaveImageAs() {
    // The page in front tells what is saved, never the window's caption, which still names the
    // last picture opened after a new image, a scan or a find.
    const TStyTabSheet* Page = PageControl1->ActivePage();
    if (Page == TabSheet3 || Page == TabSheet6) {
        const std::string& File = Page == TabSheet3 ? MediaFile : TextFile;
        if (!Trim(File).empty()) {
            TransferFileAs(File, false);
            return false;
        }
    } else if (Image1->ImageAllocated()) {
        return SavePictureAs();
    } else if (FileExists(CurrentFile)) {
        TransferFileAs(CurrentFile, false);
        return false;
    }
    Application->MessageBox("There is nothing to save: open a picture, a medium or a text first.", "",
                            MB_OK | MB_ICONINFORMATION);
    return false;
}

bool TLumivex1::SavePictureAs() {
    const std::string Proposed = Trim(PictureName).empty() ? LastFile : PictureName;
    PixDialog1->SetPixImage(Image1);
    PixDialog1->FileName = Proposed;
    // The dialog lists the folder of the proposed name; a bare name starts in the file list's.
    PixDialog1->InitialDir =
        Proposed.find(PathDelim) != std::string::npos ? std::string() : NavShList1->Folder()->GetPathName();
    PixDialog1->DialogTitle = "Save A File";
    PixDialog1->SetMaxFileTitleSize(0);
    PixDialog1->SetMaxFileSize(0);
    PixDialog1->OpenFlags = 0;
    // The first save offers the picture's own format; later ones the format, depth and quality
    // chosen last, which the dialog keeps.
    if (PixDialog1->SaveFormat == 0) {
        std::string Ext = UpperCase(ExtractFileExt(Proposed));
        if (!Ext.empty()) Ext.erase(0, 1);
        PixDialog1->SaveFormat = SetFileType(Ext);
    }
    try {
        if (PixDialog1->ShowSaveDlg(Handle()) != PIX_DLG_OK) return false;
    } catch (const std::exception& E) {
        Application->MessageBox(std::string("The save dialog could not be shown:\n") + ExceptionText(E), "",
                                MB_OK | MB_ICONERROR);
        return false;
    }
    const std::string Target = PixDialog1->FileName;
    const std::optional<TWriteIdentity> Asked = MayReplace(Target);
    if (!Asked) return false;
    // Written only while the name leads where it led when the user was asked.
    const bool Saved = SavePictureTo(
        Target, Image1->PageSave(PixDialog1->SaveFormat, PixDialog1->SaveBitsPerPixel, PixDialog1->SaveQFactor, 0),
        Asked);
    if (!Saved) return false;
    // The picture is the saved file from now on: the next Yes writes there, not over the file
    // it came from.
    TakePictureFile(Target);
    StatusBar1->Panels()->Items(2)->SetText(SizeBytesText(GetFileSize64(Target)));
    return true;
}
