// The File menu's file commands and the window commands.
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "app/ReplaceQuestion.h"

#include "imaging/PixMain.h"
#include "rtl/ExceptionText.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellLocator.h"
#include "shell/UNavShellControlsTree.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"

#include <cerrno>

void TLumivex1::CreateNewFolder1Click(TObject*) {
    // The tree says itself why no folder could be made.
    NavShTree1->CreateNewFolder();
}

void TLumivex1::CopyFile1Click(TObject*) { CopyRenameFile('C'); }

void TLumivex1::RenameFile1Click(TObject*) { CopyRenameFile('R'); }

void TLumivex1::CopyRenameFile(char Mode) {
    std::string Filter;
    for (int32_t N = 0; N < FilterCount; ++N) Filter += FilterCaption(N) + "|" + Trim(FilterPattern(N)) + "|";
    Filter.pop_back();
    OpenDialog1->SetTitle(Mode == 'R' ? "Rename File" : "Copy File");
    OpenDialog1->SetFilter(Filter);
    // "All Files", so that the proposed file is listed whatever its type.
    OpenDialog1->SetFilterIndex(FilterCount);
    OpenDialog1->SetFileName(CurrentFile);
    OpenDialog1->SetInitialDir(NavShList1->Folder()->GetPathName());
    OpenDialog1->SetOptions(ofHideReadOnly | ofFileMustExist | ofEnableSizing);
    if (OpenDialog1->Execute()) TransferFileAs(OpenDialog1->FileName(), Mode == 'R');
}

bool TLumivex1::TransferFileAs(const std::string& Source, bool Move) {
    // A copy reads its source: what cannot be read (a named pipe, a device, a missing file) is told
    // before the user is asked where to put it. A rename moves the name alone.
    if (!Move && !UserFileReadableOrTold(Source)) return false;
    const std::string Ext = ExtractFileExt(Source);
    SaveDialog1->SetTitle("Save File As . . .");
    SaveDialog1->SetFileName(Source);
    SaveDialog1->SetFilter(Ext.empty() ? "All Files|*" : "Same File Type |*" + Ext);
    SaveDialog1->SetFilterIndex(1);
    SaveDialog1->SetDefaultExt(Ext.empty() ? std::string() : Ext.substr(1));
    SaveDialog1->SetInitialDir(std::string());
    // The question before replacing a file is asked below, once, whichever dialog chose the name.
    SaveDialog1->SetOptions(ofHideReadOnly | ofEnableSizing);
    if (!SaveDialog1->Execute()) return false;
    const std::string Target = SaveDialog1->FileName();
    // The file already is the target: there is nothing to copy or rename.
    if (SameFile(Source, Target)) return true;
    // Once the user was asked, only what the name led to then is replaced.
    std::optional<TAskedTarget> Agreed;
    for (bool Replace = false;;) {
        try {
            if (Move)
                MoveFileOrRaise(Source, Target, Replace);
            else
                CopyFileOrRaise(Source, Target, Replace);
            break;
        } catch (const std::exception& E) {
            const auto* InOut = dynamic_cast<const EInOutError*>(&E);
            if (!Replace && InOut && InOut->ErrorCode == EEXIST) {
                const std::optional<TWriteIdentity> Asked = MayReplace(Target);
                if (!Asked) return false;
                Agreed.emplace(Target, *Asked);
                Replace = true;
                continue;
            }
            Application->MessageBox(std::string(Move ? "Error Renaming File - File not Renamed.\n"
                                                     : "Error Copying File - File not Copied.\n") +
                                        ExceptionText(E),
                                    "", MB_OK | MB_ICONERROR);
            return false;
        }
    }
    // A renamed file is known by its new name from now on.
    if (Move) {
        for (std::string* Name : {&CurrentFile, &LastFile, &PictureFile, &PictureName, &MediaFile, &TextFile})
            if (*Name == Source) *Name = Target;
        for (auto& [Page, Title] : PageCaptions)
            if (Title == Source) Title = Target;
        if (Caption() == Source) SetCaption(Target);
    }
    return true;
}

void TLumivex1::DeleteFile1Click(TObject*) {
    // The list's delete verb asks first, sends the files to the trash and says what failed.
    if (NavShList1->InvokeVerb("Delete") == E_FAIL && !NavShList1->GetSelectedShData())
        Application->MessageBox("Select the files to delete in the file list first.", "", MB_OK | MB_ICONINFORMATION);
}

void TLumivex1::ConvertFile1Click(TObject*) {
    ClassifyFile(UpperCase(ExtractFileExt(CurrentFile)));
    if (!IsPicture) {
        Application->MessageBox("Can Only Convert Image or Picture Files.", "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The picture to convert is chosen and opened, then saved in the format the user picks;
    // nothing is saved when none was chosen or it did not open.
    std::string Chosen;
    OpenPictDialog(Chosen);
    if (!Chosen.empty() && PictureFile == Chosen) SaveImageAs();
}
