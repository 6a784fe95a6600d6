// The e-mail window's archive name: where the packed attachments are kept.
#include "collections/EMail.h"

#include "app/ReplaceQuestion.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsEdit.h"

void TEMail1::Text5DblClick(TObject*) {
    SaveDialog1->SetFilter("Zip Files|*.Zip|All Files|*.*");
    SaveDialog1->SetOptions(ofHideReadOnly | ofOverwritePrompt | ofPathMustExist | ofEnableSizing);
    if (!SaveDialog1->Execute()) return;
    TAskedFile Chosen = SaveDialog1->AskedFile();
    if (!SameText(ExtractFileExt(Chosen.Name), ".zip")) {
        // The dialog asked about the name without the extension: ask about the one used.
        Chosen.Name += ".Zip";
        const std::optional<TWriteIdentity> Asked = MayReplace(Chosen.Name);
        if (!Asked) return;
        Chosen.Identity = *Asked;
    }
    MailZipName = Chosen.Name;
    MailZipAsked = Chosen.Identity;
    Text5->SetText(Chosen.Name);
}
