// Plays arbitrary bytes as a mail server's side of a conversation to the mail module's own client,
// as the mail reader runs it: log on, list the inbox, fetch and delete a message over IMAP or
// POP3, or send a message over SMTP. The bytes come from a stream of ours in place of the socket
// (what the client writes is swallowed), a line at a time, and every connection the client opens
// reads on where the last one stopped. The first byte chooses the protocol and the security
// (implicit TLS, here a stream private already; or STARTTLS, which cannot be made over memory).
// Whatever a server says, nothing may crash or leak, a listing names every message, and what a
// fetch or a send reports stays within what was asked.
#include "support/FuzzWorkFolder.h"
#include "support/LibetpanLeaks.h"
#include "platform/mail/module/MailSession.h"
#include "platform/mail/module/StreamDriverParts.h"

#include <libetpan/libetpan.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What is left of the server's bytes, shared by every connection.
struct TServerSide {
    const char* At;
    const char* End;
};

TServerSide* SideOf(mailstream_low* Low) {
    return static_cast<TServerSide*>(Low->data);
}

// Up to the next line's end: the client never reads ahead into a later connection's bytes. At
// the end a failure, as our socket's stream reports a closed connection.
ssize_t ServerRead(mailstream_low* Low, void* Buffer, size_t Size) {
    TServerSide* Side = SideOf(Low);
    if (Side->At == Side->End) return -1;
    size_t Count = std::min<size_t>(Size, static_cast<size_t>(Side->End - Side->At));
    if (const void* Eol = std::memchr(Side->At, '\n', Count))
        Count = static_cast<size_t>(static_cast<const char*>(Eol) - Side->At) + 1;
    std::memcpy(Buffer, Side->At, Count);
    Side->At += Count;
    return static_cast<ssize_t>(Count);
}

ssize_t ServerWrite(mailstream_low*, const void*, size_t Size) {
    return static_cast<ssize_t>(Size);
}

int ServerClose(mailstream_low*) {
    return 0;
}

int ServerNoSocket(mailstream_low*) {
    return -1;
}

// The server's bytes outlive every stream over them.
void ServerFree(mailstream_low* Low) {
    free(Low);
}

void ServerCancel(mailstream_low*) {}

using namespace StreamDriverParts;
mailstream_low_driver ServerDriver = {ServerRead, ServerWrite, ServerClose, ServerNoSocket, ServerFree, ServerCancel,
                                      NoCancel,   NoChain,     NoIdle,      NoIdle,         NoIdle};

TMailAccount AccountFor(uint8_t Choice) {
    TMailAccount Account;
    Account.Protocol = Choice % 3 == 1 ? TMailProtocol::Pop3 : TMailProtocol::Imap;
    const TMailSecurity Security = Choice / 3 % 2 ? TMailSecurity::StartTls : TMailSecurity::Tls;
    Account.Incoming = {"127.0.0.1", 993, Security};
    Account.Outgoing = {"127.0.0.1", 465, Security};
    Account.User = "tester";
    return Account;
}

void Receive(IMailClient& Client, const fs::path& Into) {
    if (!Client.LogOn()) return;
    std::vector<TMailEnvelope> Envelopes;
    const bool Listed = bool(Client.Envelopes(Envelopes));
    for (const TMailEnvelope& Envelope : Envelopes)
        if (Envelope.Uid.empty()) std::abort();
    const std::string Uid = Listed && !Envelopes.empty() ? Envelopes.front().Uid : "1";
    TMailMessage Message;
    if (Client.Fetch(Uid, Into.string(), Message)) {
        if (Message.Envelope.Uid != Uid) std::abort();
        if (Message.Attachments.size() > IMailClient::MaxAttachments) std::abort();
        for (const TMailAttachment& Attachment : Message.Attachments)
            if (fs::path(Attachment.Path).parent_path() != Into) std::abort();
    }
    Client.Delete(Uid);
}

void Send(IMailClient& Client) {
    TMailOutgoing Mail;
    Mail.From = "tester@example.org";
    Mail.To = {"first@example.org", "refused@example.org"};
    Mail.Subject = "Pictures";
    Mail.Text = "Here they are.\r\n.\r\nAnd a dot.\r\n";
    std::vector<TMailDelivery> Deliveries;
    const bool Sent = bool(Client.Send(Mail, Deliveries));
    if (Deliveries.size() > Mail.To.size() || (Sent && Deliveries.size() != Mail.To.size())) std::abort();
    for (size_t I = 0; I < Deliveries.size(); ++I)
        if (Deliveries[I].Recipient != Mail.To[I] || (Deliveries[I].Ok && !Deliveries[I].Reason.empty()))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    const LibetpanLeaks::TInput Input;
    TServerSide Side{reinterpret_cast<const char*>(Data) + 1, reinterpret_cast<const char*>(Data) + Size};
    const auto Connect = [&Side]() -> mailstream* {
        mailstream_low* Low = mailstream_low_new(&Side, &ServerDriver);
        if (!Low) return nullptr;
        mailstream* Stream = mailstream_new(Low, 8192);
        if (!Stream) mailstream_low_free(Low);
        return Stream;
    };
    const fs::path Into = FuzzSupport::WorkFolder("mail-server-fuzz") / "message";
    fs::create_directory(Into);
    {
        std::unique_ptr<IMailClient> Client = NewMailSessionOver(AccountFor(Data[0]), "Pw-secret", Connect);
        if (Data[0] % 3 == 2)
            Send(*Client);
        else
            Receive(*Client, Into);
    }
    fs::remove_all(Into);
    return 0;
}
