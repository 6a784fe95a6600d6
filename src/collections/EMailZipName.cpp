// The e-mail window's archive name: where the packed attachments are kept.
#include "collections/EMail.h"

#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsEdit.h"

void TEMail1::Text5DblClick(TObject*) {
    SaveDialog1->SetFilter("Zip Files|*.Zip|All Files|*.*");
    SaveDialog1->SetOptions(ofHideReadOnly | ofOverwritePrompt | ofPathMustExist | ofEnableSizing);
    if (!SaveDialog1->Execute()) return;
    std::string Name = SaveDialog1->FileName();
    if (!SameText(ExtractFileExt(Name), ".zip")) {
        // The dialog asked about the name without the extension: ask about the one used.
        Name += ".Zip";
        if (FileExists(Name) &&
            TellUser("Do You want to Replace the File - " + Name + "?", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    MailZipName = Name;
    Text5->SetText(Name);
}
