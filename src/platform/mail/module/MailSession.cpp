// The mail client the program holds: the inbox of the account's protocol, sending over SMTP,
// the password in memory only (wiped when the client goes).
#include "platform/mail/module/MailIncoming.h"
#include "platform/mail/module/MailMimeRead.h"
#include "platform/mail/module/MailSession.h"
#include "platform/mail/module/MailSmtp.h"

namespace {

class TMailSession : public IMailClient {
public:
    TMailSession(const TMailAccount& Account, const std::string& Password, const std::string& Authorities,
                 TMailTicks Ticks, const TMailConnect& Connect)
        : FAccount(Account), FPassword(Password), FTicks(Ticks) {
        const TMailPeer Incoming{Account.Incoming, Authorities, &FCancel, Ticks, Connect, &FCallTime};
        FIncoming = Account.Protocol == TMailProtocol::Pop3
                        ? NewPop3Incoming(Incoming, Account.User, Password)
                        : NewImapIncoming(Incoming, Account.User, Password);
        FOutgoing = {Account.Outgoing, Authorities, &FCancel, Ticks, Connect, &FCallTime};
    }
    ~TMailSession() override {
        FIncoming.reset();
        Wipe(FPassword);
    }

    TMailStatus LogOn() override {
        return Incoming([&] { return FIncoming->LogOn(); });
    }
    void LogOff() override { FIncoming->LogOff(); }
    bool LoggedOn() const override { return FIncoming->LoggedOn(); }
    TMailStatus Envelopes(std::vector<TMailEnvelope>& Result) override {
        return Incoming([&] { return FIncoming->Envelopes(Result); });
    }
    TMailStatus Fetch(const std::string& Uid, const std::string& Folder, TMailMessage& Result) override;
    TMailStatus Delete(const std::string& Uid) override {
        return Incoming([&] { return FIncoming->Delete(Uid); });
    }
    TMailStatus Send(const TMailOutgoing& Mail, std::vector<TMailDelivery>& Result) override {
        Begin();
        return MailSmtp::Send(FOutgoing, FAccount.User, FPassword, Mail, Result);
    }
    void Cancel() override { FCancel.Cancel(); }

private:
    // A new call: a Cancel meant for an earlier one is forgotten, and the server's time begins.
    void Begin() {
        FCancel.Reset();
        FCallTime = {MailServerTime, FTicks ? FTicks() + MailServerTime : 0};
    }
    // Runs a call on the inbox; when the connection held from before had broken meanwhile (the
    // server ended an idle session), it runs once more on a new one. A server that stopped
    // answering on it is told so, not tried again: the try would wait as long once more and
    // end in its own words.
    template <class F> TMailStatus Incoming(F Call) {
        Begin();
        const bool Held = FIncoming->LoggedOn();
        TMailStatus Status = Call();
        if (!Status && Held && !FIncoming->LoggedOn() && !FCancel.Requested() && !FCallTime.Stalled)
            Status = Call();
        return Status;
    }

    TMailAccount FAccount;
    std::string FPassword;
    TMailCancel FCancel;
    const TMailTicks FTicks;
    TMailCallTime FCallTime;
    TMailPeer FOutgoing;
    std::unique_ptr<IMailIncoming> FIncoming;
};

TMailStatus TMailSession::Fetch(const std::string& Uid, const std::string& Folder, TMailMessage& Result) {
    Result = {};
    TMessageFile Text;
    if (!Text.Failure().empty()) return TMailStatus::Failed(Text.Failure());
    TMailEnvelope Envelope;
    MailConnection::TTransferLimit Limit;
    if (TMailStatus Status = Incoming([&] { return FIncoming->Message(Uid, Text, Envelope, Limit); });
        !Status)
        return Status;
    const char* Mapped = Text.Map();
    if (!Mapped) return TMailStatus::Failed("The server sent an empty message.");
    TMailStatus Status = MailMimeRead::Read(Mapped, Text.Size(), Folder, Result, &FCancel);
    Result.Envelope.Uid = Envelope.Uid;
    Result.Envelope.Size = Envelope.Size;
    Result.Envelope.Seen = Envelope.Seen;
    return Status;
}

} // namespace

std::unique_ptr<IMailClient> NewMailSession(const TMailAccount& Account, const std::string& Password,
                                            const std::string& Authorities, TMailTicks Ticks) {
    return std::make_unique<TMailSession>(Account, Password, Authorities, Ticks, TMailConnect());
}

std::unique_ptr<IMailClient> NewMailSessionOver(const TMailAccount& Account, const std::string& Password,
                                                TMailConnect Connect) {
    return std::make_unique<TMailSession>(Account, Password, std::string(), nullptr, Connect);
}
