/*
 * Asks for the account and password in a modal form. ShowMailAccountDialog makes the form, Fill
 * loads the controls, and OKBtn1Click tests what Account reads back from them; the caller's values
 * change only after mrOk. The constructor, Fill and Account share one agreement on the lists:
 * entry 0 is IMAP or TLS, entry 1 is POP3 or STARTTLS, so their order must change in all three
 * together.
 */
#include "collections/EMailAccountDlg.h"

#include "app/LumivexMParts.h"
#include "collections/EMail.h"
#include "collections/EMailAccount.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsPushButton.h"

#include <memory>

namespace EMailAccountDlgImpl {

constexpr int AccountFieldLeft = 150;

uint16_t PortOf(const TEdit& Edit) {
    int32_t Port = 0;
    // Port is looked at only after the conversion succeeded. " 993 " gives 993; "abc", "0" and
    // "65536" give 0, which MailAccountProblem then refuses with a message naming the server.
    return TryStrToInt(Trim(Edit.Text()), Port) && Port > 0 && Port <= 65535 ? static_cast<uint16_t>(Port) : 0;
}

TComboBox* AddChoice(TEMailAccount1* Form, const char* Name, int Top, std::initializer_list<const char*> Items) {
    auto* Combo = NewControl<TComboBox>(Form, Name, Form, AccountFieldLeft, Top, 110, 22);
    Combo->SetStyle(csDropDownList);
    for (const char* Item : Items) Combo->Items()->Add(Item);
    // Comes after the items are added, since the index needs an entry to point to. With a list
    // that takes no typing, one entry is chosen from the start.
    Combo->SetItemIndex(0);
    return Combo;
}

}  // namespace EMailAccountDlgImpl

using namespace EMailAccountDlgImpl;

TEMailAccount1::TEMailAccount1(TComponent* AOwner) : TForm(AOwner) {
    SetName("EMailAccount1");
    SetCaption("EMail Account");
    // Asked over the mail window, which stays on top.
    SetFormStyle(fsStayOnTop);
    SetClientWidth(420);
    SetClientHeight(330);
    const char* Captions[] = {"Receive with:", "Incoming Server:", "Port:", "Security:", "Outgoing Server:",
                              "Port:",         "Security:",        "User Name:", "Password:"};
    for (int I = 0; I < 9; ++I) {
        auto* Label = NewControl<TLabel>(this, ("Label" + std::to_string(I + 1)).c_str(), this, 12, 12 + I * 30, 130, 20);
        Label->SetCaption(Captions[I]);
    }
    CMBPROTOCOL = AddChoice(this, "CMBPROTOCOL", 10, {"IMAP", "POP3"});
    InServer = NewControl<TEdit>(this, "InServer", this, AccountFieldLeft, 40, 256, 22);
    InPort = NewControl<TEdit>(this, "InPort", this, AccountFieldLeft, 70, 70, 22);
    CMBINSECURITY = AddChoice(this, "CMBINSECURITY", 100, {"TLS", "STARTTLS"});
    OutServer = NewControl<TEdit>(this, "OutServer", this, AccountFieldLeft, 130, 256, 22);
    OutPort = NewControl<TEdit>(this, "OutPort", this, AccountFieldLeft, 160, 70, 22);
    CMBOUTSECURITY = AddChoice(this, "CMBOUTSECURITY", 190, {"TLS", "STARTTLS"});
    UserName = NewControl<TEdit>(this, "UserName", this, AccountFieldLeft, 220, 256, 22);
    Password = NewControl<TEdit>(this, "Password", this, AccountFieldLeft, 250, 256, 22);
    Password->SetPasswordChar('*');
    OKBtn1 = NewControl<TButton>(this, "OKBtn1", this, 250, 294, 72, 25);
    OKBtn1->SetCaption("OK");
    CancelBtn = NewControl<TButton>(this, "CancelBtn", this, 334, 294, 72, 25);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    // OK sets no result by itself, because the handler may refuse; Cancel closes without any
    // check.
    OKBtn1->OnClick = [this](TObject* Sender) { OKBtn1Click(Sender); };
    CancelBtn->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
}

void TEMailAccount1::Fill(const TMailAccount& A, const std::string& APassword) {
    // Kept whole, so that Account can give back the fields that have no control.
    FFilled = A;
    CMBPROTOCOL->SetItemIndex(A.Protocol == TMailProtocol::Pop3 ? 1 : 0);
    InServer->SetText(A.Incoming.Host);
    // Port 0 means none is known yet; the field then offers 993, the usual port of IMAP over TLS,
    // which fits the first entries of the lists.
    InPort->SetText(A.Incoming.Port ? IntToStr(A.Incoming.Port) : "993");
    CMBINSECURITY->SetItemIndex(A.Incoming.Security == TMailSecurity::StartTls ? 1 : 0);
    OutServer->SetText(A.Outgoing.Host);
    OutPort->SetText(A.Outgoing.Port ? IntToStr(A.Outgoing.Port) : "465");
    CMBOUTSECURITY->SetItemIndex(A.Outgoing.Security == TMailSecurity::StartTls ? 1 : 0);
    UserName->SetText(A.User);
    Password->SetText(APassword);
}

TMailAccount TEMailAccount1::Account() const {
    // Starts from the filled account, then overwrites what the controls hold; From comes through
    // unchanged.
    TMailAccount A = FFilled;
    A.Protocol = CMBPROTOCOL->ItemIndex() == 1 ? TMailProtocol::Pop3 : TMailProtocol::Imap;
    A.Incoming = {Trim(InServer->Text()), PortOf(*InPort),
                  CMBINSECURITY->ItemIndex() == 1 ? TMailSecurity::StartTls : TMailSecurity::Tls};
    A.Outgoing = {Trim(OutServer->Text()), PortOf(*OutPort),
                  CMBOUTSECURITY->ItemIndex() == 1 ? TMailSecurity::StartTls : TMailSecurity::Tls};
    A.User = Trim(UserName->Text());
    return A;
}

void TEMailAccount1::OKBtn1Click(TObject*) {
    std::string Problem = MailAccountProblem(Account());
    // MailAccountProblem never sees the password, so it is tested here, and only when nothing else
    // is wrong, to keep the first message. It is not trimmed, as spaces may belong to it.
    if (Problem.empty() && Password->Text().empty()) Problem = "Enter the password.";
    if (!Problem.empty()) {
        TellUser(Problem, MB_OK | MB_ICONINFORMATION);
        // With no modal result set, the dialog stays open for a correction.
        return;
    }
    SetModalResult(mrOk);
}

bool ShowMailAccountDialog(TMailAccount& Account, std::string& Password, TComponent* Owner) {
    auto Dialog = std::make_unique<TEMailAccount1>(Owner);
    Dialog->Fill(Account, Password);
    if (Dialog->ShowModal() != mrOk) return false;
    // Read before the form is destroyed at the end of this function.
    Account = Dialog->Account();
    Password = Dialog->Password->Text();
    return true;
}
