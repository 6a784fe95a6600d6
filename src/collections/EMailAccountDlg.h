// TEMailAccount1: the account dialog of the e-mail window. It asks for the incoming server (IMAP
// or POP3), the outgoing (SMTP) server, each with its port and security (TLS from the first byte
// or STARTTLS), the user and the password; OK refuses an incomplete account and stays open.
#pragma once

#include "platform/mail/MailClient.h"
#include "ui/Form.h"

#include <string>

class TButton;
class TComboBox;
class TEdit;

class TEMailAccount1 : public TForm {
public:
    explicit TEMailAccount1(TComponent* AOwner);
    const char* ClassName() const override { return "TEMailAccount1"; }

    TComboBox* CMBPROTOCOL = nullptr;
    TEdit* InServer = nullptr;
    TEdit* InPort = nullptr;
    TComboBox* CMBINSECURITY = nullptr;
    TEdit* OutServer = nullptr;
    TEdit* OutPort = nullptr;
    TComboBox* CMBOUTSECURITY = nullptr;
    TEdit* UserName = nullptr;
    TEdit* Password = nullptr;
    TButton* OKBtn1 = nullptr;
    TButton* CancelBtn = nullptr;

    // The fields from Account and APassword, and back: what the dialog does not ask for (the
    // address last sent from) stays as Fill was given it.
    void Fill(const TMailAccount& Account, const std::string& APassword);
    TMailAccount Account() const;
    void OKBtn1Click(TObject* Sender);

private:
    TMailAccount FFilled;
};

// Shows the dialog modally over Account and Password, owned by Owner (the window asking): true,
// with both changed, on OK.
bool ShowMailAccountDialog(TMailAccount& Account, std::string& Password, TComponent* Owner);
