// The e-mail window's To field: its addresses, the drop-down of remembered ones and the address
// book's share in them.
#include "collections/EMail.h"

#include "collections/EMailRecipients.h"
#include "collections/MailAddr.h"
#include "rtl/SysUtils.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"

int TEMail1::ParseToList(const std::string& Arg) const { return ::ParseToList(CMBTOADR->Text(), Arg); }

void TEMail1::AppendToAddress(const std::string& Address) {
    CMBTOADR->SetText(AppendRecipient(CMBTOADR->Text(), Address));
}

bool TEMail1::ChkListEMailAddr(const std::string& UpperText) const {
    for (int I = 0; I < CMBTOADR->Items()->Count(); ++I)
        if (AnsiUpperCase(CMBTOADR->Items()->Strings(I)) == UpperText) return true;
    return false;
}

void TEMail1::AddToDropDown(const std::string& Address) {
    if (CMBTOADR->Items()->IndexOf(Address) < 0) CMBTOADR->Items()->Add(Address);
}

void TEMail1::AllToBtnClick(TObject*) {
    bool Listed = false;
    for (int I = 0; I < CMBTOADR->Items()->Count(); ++I) {
        const std::string Address = Trim(CMBTOADR->Items()->Strings(I));
        if (Address.empty()) continue;
        Listed = true;
        if (ParseToList(Address) < 0) AppendToAddress(Address);
    }
    if (!Listed)
        TellUser("The To list holds no addresses to add. Addresses come into it from the EMail Address Book, the "
                 "default addresses of the settings, or one typed into To Address followed by Enter.",
                 MB_OK | MB_ICONINFORMATION);
}

void TEMail1::CMBTOADRKeyPress(TObject*, char& Key) {
    if (Key != '\r') return;
    Key = 0;
    // Enter ends the address typed: each address of the text joins the drop-down list, and the
    // text ends with "; ", so that what is typed next is an address of its own, not the end of
    // the one before.
    const std::vector<std::string> To = SplitRecipients(CMBTOADR->Text());
    if (To.empty()) return;
    if (const std::string Invalid = InvalidRecipientsText(To); !Invalid.empty()) {
        TellUser(Invalid, MB_OK | MB_ICONINFORMATION);
        return;
    }
    for (const std::string& Address : To)
        if (!ChkListEMailAddr(AnsiUpperCase(Address))) CMBTOADR->Items()->Add(Address);
    CMBTOADR->SetText(JoinRecipients(To) + "; ");
}

void TEMail1::AddrBtnClick(TObject*) {
    if (MailAddr1) MailAddr1->Show();
}

void TEMail1::AddrAddBtnClick(TObject*) {
    const std::string From = Trim(Text2->Text());
    if (FShown < 0 || From.empty() || !MailAddr1) {
        TellUser("Show a received message first: its sender is added to the EMail Address Book.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    MailAddr1->ShowNewEntry(FShownMessage.Envelope.FromName, From);
}
