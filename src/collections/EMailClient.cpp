// The e-mail window's mail client: made on first need from the account in MailAccount.Ini and
// the password in the secret store (asked for when either is missing; the user told once when no
// store keeps it), the address last sent from, and the password forgotten when the server refuses
// it.
#include "collections/EMail.h"

#include "app/Globals.h"
#include "collections/EMailAccount.h"
#include "platform/mail/SecretStore.h"
#include "rtl/SysUtils.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsEdit.h"

#include <utility>

IMailClient* TEMail1::Client() {
    if (FClient) return FClient.get();
    std::string Password;
    const bool Known = LoadMailAccount(FAccount);
    if (!Known || !SecretStore::Lookup(MailPasswordServer(FAccount), FAccount.User, Password)) {
        if (!AskMailAccount(FAccount, Password, this)) return nullptr;
        std::string Error;
        if (!SaveMailAccount(FAccount, Error))
            TellUser("The EMail account could not be kept - " + MailAccountFileName() + ": " + Error, MB_OK | MB_ICONWARNING);
        if (SecretStore::Store(MailPasswordServer(FAccount), FAccount.User, Password) == SecretStore::TPlace::Session &&
            !std::exchange(FToldPasswordNotKept, true))
            TellUser(PasswordNotKeptText, MB_OK | MB_ICONINFORMATION);
    }
    FClient = MakeMailClient(FAccount, Password);
    return FClient.get();
}

void TEMail1::ShowFromAddress() {
    TMailAccount Account;
    const std::string From =
        LoadMailAccount(Account) && !Account.From.empty() ? Account.From : Trim(Globals().FromAddress);
    // Empty when none is known: the field may still hold a received message's sender.
    Text2->SetText(From);
}

void TEMail1::KeepFromAddress(const std::string& From) {
    if (FAccount.From == From) return;
    FAccount.From = From;
    std::string Error;
    if (!SaveMailAccount(FAccount, Error))
        TellUser("The EMail account could not be kept - " + MailAccountFileName() + ": " + Error, MB_OK | MB_ICONWARNING);
}

void TEMail1::ForgetClient() {
    if (!FClient) return;
    SecretStore::Forget(MailPasswordServer(FAccount), FAccount.User);
    FClient.reset();
}
