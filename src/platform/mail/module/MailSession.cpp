// The mail client the program holds: the inbox of the account's protocol, sending over SMTP,
// the password in memory only (wiped when the client goes).
#include "platform/mail/module/MailIncoming.h"
#include "platform/mail/module/MailMimeRead.h"
#include "platform/mail/module/MailSession.h"
#include "platform/mail/module/MailSmtp.h"

#include <algorithm>

namespace {

class TMailSession : public IMailClient {
public:
    TMailSession(const TMailAccount& Account, const std::string& Password, const std::string& Authorities)
        : FAccount(Account), FPassword(Password) {
        const TMailPeer Incoming{Account.Incoming, Authorities, &FCancel};
        FIncoming = Account.Protocol == TMailProtocol::Pop3 ? NewPop3Incoming(Incoming, Account.User, Password)
                                                            : NewImapIncoming(Incoming, Account.User, Password);
        FOutgoing = {Account.Outgoing, Authorities, &FCancel};
    }
    ~TMailSession() override {
        FIncoming.reset();
        std::fill(FPassword.begin(), FPassword.end(), '\0');
    }

    TMailStatus LogOn() override { return Begin(), FIncoming->LogOn(); }
    void LogOff() override { FIncoming->LogOff(); }
    bool LoggedOn() const override { return FIncoming->LoggedOn(); }
    TMailStatus Envelopes(std::vector<TMailEnvelope>& Result) override { return Begin(), FIncoming->Envelopes(Result); }
    TMailStatus Fetch(const std::string& Uid, const std::string& Folder, TMailMessage& Result) override;
    TMailStatus Delete(const std::string& Uid) override { return Begin(), FIncoming->Delete(Uid); }
    TMailStatus Send(const TMailOutgoing& Mail, std::vector<TMailDelivery>& Result) override {
        Begin();
        return MailSmtp::Send(FOutgoing, FAccount.User, FPassword, Mail, Result);
    }
    void Cancel() override { FCancel.Cancel(); }

private:
    // A new call: a Cancel meant for an earlier one is forgotten.
    void Begin() { FCancel.Reset(); }

    TMailAccount FAccount;
    std::string FPassword;
    TMailCancel FCancel;
    TMailPeer FOutgoing;
    std::unique_ptr<IMailIncoming> FIncoming;
};

TMailStatus TMailSession::Fetch(const std::string& Uid, const std::string& Folder, TMailMessage& Result) {
    Begin();
    Result = {};
    std::string Data;
    TMailEnvelope Envelope;
    if (TMailStatus Status = FIncoming->Message(Uid, Data, Envelope); !Status) return Status;
    TMailStatus Status = MailMimeRead::Read(Data.data(), Data.size(), Folder, Result);
    Result.Envelope.Uid = Envelope.Uid;
    Result.Envelope.Size = Envelope.Size;
    Result.Envelope.Seen = Envelope.Seen;
    return Status;
}

} // namespace

std::unique_ptr<IMailClient> NewMailSession(const TMailAccount& Account, const std::string& Password,
                                            const std::string& Authorities) {
    return std::make_unique<TMailSession>(Account, Password, Authorities);
}
