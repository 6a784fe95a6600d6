// The inbox over POP3: a session sees the inbox as it was at its log-on, so every listing logs on
// anew; messages are named by their UIDL and read with TOP only (the header, or the whole
// message), never with RETR, which servers take as reading. POP3 keeps no flags: every message
// is listed as unread.
#include "platform/mail/module/MailIncoming.h"

#include "platform/mail/module/MailReasons.h"
#include "platform/mail/module/MailText.h"
#include "platform/mail/module/Pop3ListGuard.h"

#include <strings.h>

namespace {

// More lines than a message within IMailClient::MaxMessageSize can have.
constexpr unsigned WholeMessage = 1u << 30;

// One session at a time, held in FPop3 and opened on demand: Message and Delete go through Find,
// Find and Envelopes through List, and List through LogOn. The message records that List and Find
// hand out are not freed here and may be used only until the session ends.
class TPop3Incoming : public IMailIncoming {
public:
    TPop3Incoming(const TMailPeer& Peer, const std::string& User, const std::string& Password)
        : FPeer(Peer), FUser(User), FPassword(Password) {}
    // The password stays in memory for the object's whole life, because each LogOn after a LogOff
    // needs it again.
    ~TPop3Incoming() override {
        LogOff();
        Wipe(FPassword);
    }

    TMailStatus LogOn() override;
    void LogOff() override;
    bool LoggedOn() const override { return FPop3 != nullptr; }
    TMailStatus Envelopes(std::vector<TMailEnvelope>& Result) override;
    TMailStatus Message(const std::string& Uid, TMessageFile& Into, TMailEnvelope& Envelope,
                        MailConnection::TTransferLimit& Limit) override;
    TMailStatus Delete(const std::string& Uid) override;

private:
    TMailStatus Failed(const std::string& What, int Result);
    // The messages of the session; false when the server cannot list them.
    TMailStatus List(carray*& Messages);
    // The message named Uid; null when gone.
    TMailStatus Find(const std::string& Uid, mailpop3_msg_info*& Found);

    TMailPeer FPeer;
    std::string FUser, FPassword;
    // Null while there is no session. LogOn takes any other value as a finished log-on.
    mailpop3* FPop3 = nullptr;
};

// The message's name: its UIDL, or its number where the server gave no name (or an empty one).
std::string UidOf(const mailpop3_msg_info* Info) {
    // Find compares names made by this same function, so a nameless message 3 is listed as "#3"
    // and found again by that text.
    return Info->msg_uidl && *Info->msg_uidl ? Info->msg_uidl : "#" + std::to_string(Info->msg_index);
}

// Turns a failed command into a status and decides whether the session outlives it: a plain
// refusal by the server leaves it open for the next call, while a cancel or a broken stream ends
// it.
TMailStatus TPop3Incoming::Failed(const std::string& What, int Result) {
    const bool Cancelled = FPeer.Cancel && FPeer.Cancel->Requested();
    const std::string Cut = FPop3 ? MailConnection::Cut(FPop3->pop3_stream) : std::string();
    const bool Broken = !Cut.empty() || Result == MAILPOP3_ERROR_STREAM;
    // Composed before LogOff, which frees the session that the server's response is read from.
    TMailStatus Status = TMailStatus::Failed(
        MailReasons::CommandFailed(What, Cancelled, Broken, Cut, FPop3 ? FPop3->pop3_response : nullptr));
    if (Cancelled || Broken) LogOff();
    return Status;
}

TMailStatus TPop3Incoming::LogOn() {
    if (FPop3) return {};
    std::string Why;
    const bool StartTls = FPeer.Server.Security == TMailSecurity::StartTls;
    mailstream* Stream = MailConnection::Open(FPeer, !StartTls, Why);
    if (!Stream) return TMailStatus::Failed(Why);
    FPop3 = mailpop3_new(0, nullptr);
    // Failures from here on must pass through this: FPop3 is already set, and if it stayed so the
    // next LogOn would report success without having logged on. The status is made before LogOff
    // runs, and LogOff does nothing if Failed has already ended the session.
    auto Abandon = [this](TMailStatus Status) {
        LogOff();
        return Status;
    };
    int Result = mailpop3_connect(FPop3, Stream);
    if (Result != MAILPOP3_NO_ERROR) {
        return Abandon(Failed("The mail server does not answer as a POP3 server.", Result));
    }
    if (StartTls) {
        clist* Abilities = nullptr;
        // Stays false also when the server rejects CAPA itself, so that case ends like a missing
        // STLS, before the name or password is sent.
        bool Offered = false;
        if (mailpop3_capa(FPop3, &Abilities) == MAILPOP3_NO_ERROR) {
            for (clistiter* At = clist_begin(Abilities); At; At = clist_next(At))
                Offered =
                    Offered ||
                    strcasecmp(static_cast<struct mailpop3_capa*>(clist_content(At))->cap_name, "STLS") == 0;
            mailpop3_capa_resp_free(Abilities);
        }
        if (!Offered)
            return Abandon(
                TMailStatus::Failed("The mail server does not offer STARTTLS, so the password would "
                                    "travel unprotected: no log-on was tried."));
        if ((Result = mailpop3_stls(FPop3)) != MAILPOP3_NO_ERROR)
            return Abandon(Failed("The mail server refused to start TLS.", Result));
        if (!MailConnection::StartTls(FPop3->pop3_stream, Why)) return Abandon(TMailStatus::Failed(Why));
    }
    // PASS is sent only once USER is accepted, and Result keeps the code of whichever command
    // failed last.
    if ((Result = mailpop3_user(FPop3, FUser.c_str())) != MAILPOP3_NO_ERROR ||
        (Result = mailpop3_pass(FPop3, FPassword.c_str())) != MAILPOP3_NO_ERROR) {
        TMailStatus Status = Failed("The log-on as " + FUser + " failed.", Result);
        // Tells a rejected name or password from other failures: a stream error, for example,
        // leaves Refused false.
        Status.Refused = Result == MAILPOP3_ERROR_BAD_USER || Result == MAILPOP3_ERROR_BAD_PASSWORD;
        return Abandon(Status);
    }
    MailConnection::LoggedOn(FPop3->pop3_stream);
    return {};
}

void TPop3Incoming::LogOff() {
    if (!FPop3) return;
    // QUIT waits for the server's answer, so a cancelled session is dropped without it.
    if (!(FPeer.Cancel && FPeer.Cancel->Requested()) && FPop3->pop3_stream) mailpop3_quit(FPop3);
    mailpop3_free(FPop3);
    FPop3 = nullptr;
}

TMailStatus TPop3Incoming::List(carray*& Messages) {
    if (TMailStatus Status = LogOn(); !Status) return Status;
    if (const int Result = Pop3ListGuard::List(FPop3, &Messages); Result != MAILPOP3_NO_ERROR)
        return Failed("The inbox cannot be listed.", Result);
    return {};
}

TMailStatus TPop3Incoming::Find(const std::string& Uid, mailpop3_msg_info*& Found) {
    carray* Messages = nullptr;
    if (TMailStatus Status = List(Messages); !Status) return Status;
    Found = nullptr;
    // The first match ends the loop. Messages already marked deleted in this session are passed
    // over, so they count as gone.
    for (unsigned At = 0; At < carray_count(Messages) && !Found; ++At) {
        auto* Info = static_cast<mailpop3_msg_info*>(carray_get(Messages, At));
        if (Info && !Info->msg_deleted && UidOf(Info) == Uid) Found = Info;
    }
    return Found ? TMailStatus{} : TMailStatus::Failed("The message is no longer on the server.");
}

TMailStatus TPop3Incoming::Envelopes(std::vector<TMailEnvelope>& Result) {
    Result.clear();
    // LogOn returns at once while a session is open, so without this the listing would show the
    // inbox as that older session saw it.
    LogOff();
    carray* Messages = nullptr;
    if (TMailStatus Status = List(Messages); !Status) return Status;
    for (unsigned At = 0; At < carray_count(Messages); ++At) {
        auto* Info = static_cast<mailpop3_msg_info*>(carray_get(Messages, At));
        if (!Info || Info->msg_deleted) continue;
        // No command has failed here: Failed sees the cancel for itself, words the status and ends
        // the session. Result keeps the envelopes read so far, so callers must go by the status.
        if (FPeer.Cancel && FPeer.Cancel->Requested()) return Failed("", MAILPOP3_NO_ERROR);
        char* Header = nullptr;
        size_t Size = 0;
        // Zero lines of body: the server sends the header alone.
        if (const int Answer = mailpop3_top(FPop3, Info->msg_index, 0, &Header, &Size);
            Answer != MAILPOP3_NO_ERROR)
            return Failed("The inbox cannot be read.", Answer);
        TMailEnvelope Envelope;
        MailText::ReadEnvelope(Header, Size, Envelope);
        mailpop3_top_free(Header);
        // Name and size come from the server's list, and are set after the header is read so that
        // they stand.
        Envelope.Uid = UidOf(Info);
        Envelope.Size = Info->msg_size;
        Result.push_back(std::move(Envelope));
    }
    return {};
}

TMailStatus TPop3Incoming::Message(const std::string& Uid, TMessageFile& Into, TMailEnvelope& Envelope,
                                   MailConnection::TTransferLimit& Limit) {
    mailpop3_msg_info* Info = nullptr;
    if (TMailStatus Status = Find(Uid, Info); !Status) return Status;
    // Checked against the listed size before anything is transferred; a message of exactly the
    // maximum still passes, and the session stays open after a refusal.
    if (Info->msg_size > IMailClient::MaxMessageSize)
        return TMailStatus::Failed(MailReasons::TooLarge(Info->msg_size));
    // TOP with more lines than any message has: the whole message, and unlike RETR the server
    // does not mark it read; within the time its size allows.
    char* Text = nullptr;
    size_t Size = 0;
    MailConnection::LimitTime(FPop3->pop3_stream, Limit, Info->msg_size);
    const int Result = mailpop3_top(FPop3, Info->msg_index, WholeMessage, &Text, &Size);
    // Lifted before the result is looked at, so that a session surviving a refusal does not carry
    // this message's limit into its next command.
    MailConnection::Unlimit(FPop3->pop3_stream);
    if (Result != MAILPOP3_NO_ERROR) return Failed("The message cannot be read.", Result);
    // Into is first touched here, once the whole text has arrived: a failed transfer leaves it as
    // it was.
    Into.Restart();
    const bool Written = Into.Append(Text, Size);
    // Freed before Written is tested, so both ways out release it.
    mailpop3_top_free(Text);
    if (!Written) return TMailStatus::Failed(Into.Failure());
    // Only the name and size are filled in; the header's fields are left at their defaults, not
    // read from the text.
    Envelope = {};
    Envelope.Uid = Uid;
    Envelope.Size = Info->msg_size;
    return {};
}

TMailStatus TPop3Incoming::Delete(const std::string& Uid) {
    mailpop3_msg_info* Info = nullptr;
    if (TMailStatus Status = Find(Uid, Info); !Status) return Status;
    if (const int Result = mailpop3_dele(FPop3, Info->msg_index); Result != MAILPOP3_NO_ERROR)
        return Failed("The message cannot be deleted.", Result);
    // The server removes it when the session ends well.
    const int Result = mailpop3_quit(FPop3);
    // QUIT is called directly because LogOff would ignore its result, and would skip it after a
    // cancel, leaving the message in place. The session is freed whatever the answer, so the next
    // call logs on anew.
    mailpop3_free(FPop3);
    FPop3 = nullptr;
    if (Result != MAILPOP3_NO_ERROR) return TMailStatus::Failed("The server did not confirm the deletion.");
    return {};
}

} // namespace

std::unique_ptr<IMailIncoming> NewPop3Incoming(const TMailPeer& Peer, const std::string& User,
                                               const std::string& Password) {
    // Nothing is connected yet: the constructor only stores its arguments, and the first call that
    // needs the server logs on.
    return std::make_unique<TPop3Incoming>(Peer, User, Password);
}
