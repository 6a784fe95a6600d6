// The user's mail: the inbox over IMAP or POP3 and sending over SMTP, always over TLS (implicit
// or STARTTLS, never a plaintext fallback), the server's certificate verified against the
// system's store. The protocols and MIME are libetpan's, held by the mail module (module/, built
// apart as liblumivex_mail.so beside the executable), so the program opens libetpan at its
// first mail, not at its start.
//
// Every call blocks until the server answered: run the client on a worker thread, one thread at
// a time (Cancel is the one call another thread may make). Every failure carries the reason,
// with the server's own words where it gave any.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

enum class TMailProtocol : uint8_t { Imap, Pop3 };

// How a connection becomes private: TLS from the first byte (IMAPS 993, POP3S 995, SMTPS 465)
// or a plain start switched to TLS by STARTTLS (IMAP 143, POP3 110, submission 587), which the
// server must offer.
enum class TMailSecurity : uint8_t { Tls, StartTls };

struct TMailServer {
    std::string Host;
    uint16_t Port = 0;
    TMailSecurity Security = TMailSecurity::Tls;
};

// What the settings keep of an account: everything but the password.
struct TMailAccount {
    TMailProtocol Protocol = TMailProtocol::Imap;
    TMailServer Incoming; // the IMAP or POP3 server
    TMailServer Outgoing; // the SMTP server
    std::string User;     // the log-on name on both servers
    std::string From;     // the sender's address last sent from ("" none yet)
};

// How the mail reader ended during a call. The reader is the process of its own that talks to
// the servers and takes messages apart, so that whatever a server or a sender sends can end
// that one call, never the program.
enum class TReaderEnd : uint8_t {
    None,        // it did not end: the call's outcome is its own
    Crashed,     // it ended on a signal or exited
    OutOfMemory, // it passed its memory limit
    TookTooLong, // it passed the call's time limit
    Unreadable,  // it sent a reply the program cannot read
};

// The outcome of a call: Ok, or the reason it failed.
struct TMailStatus {
    bool Ok = true;
    std::string Reason;
    // The server refused the user name or the password (not a failure on the way there).
    bool Refused = false;
    // The mail reader ended during the call; MessageAtFault: it ended while taking apart the
    // message Fetch read, so that message, not the server, is to blame.
    TReaderEnd ReaderEnd = TReaderEnd::None;
    bool MessageAtFault = false;
    // The server's reply could not be read (the reader found it so and said so): the server, not
    // the reader, is to blame.
    bool ServerUnreadable = false;
    static TMailStatus Failed(std::string Why) { return {false, std::move(Why)}; }
    static TMailStatus RefusedLogOn(std::string Why) { return {false, std::move(Why), true}; }
    explicit operator bool() const { return Ok; }
};

// A message of the inbox as listed, read without marking it read.
struct TMailEnvelope {
    std::string Uid;             // the server's lasting identity of the message (IMAP UID, POP3 UIDL)
    std::string FromName;        // the sender's display name (decoded), empty when none
    std::string FromAddress;     // the sender's address
    std::vector<std::string> To; // the recipients' addresses
    std::string Subject;         // decoded to UTF-8
    std::time_t Date = 0;        // when it was sent (0: unknown)
    uint64_t Size = 0;           // bytes on the server
    bool Seen = false;           // read already (POP3 keeps no flags: always false)
    // Filled by Fetch: the message's identity (Message-ID) and those of the messages it follows
    // (References, oldest first), without their angle brackets; empty when it names none.
    std::string MessageId;
    std::vector<std::string> References;
};

// An attachment saved by Fetch.
struct TMailAttachment {
    std::string Name; // the cleaned file name (unique within the message)
    std::string Path; // the file written: Folder / Name
    uint64_t Size = 0;
    std::string MimeType;
};

struct TMailMessage {
    TMailEnvelope Envelope;
    std::string Text; // the text body (the plain text part; else the HTML part as it is)
    bool Html = false; // Text is the HTML part: the message has no plain text
    std::vector<TMailAttachment> Attachments;
    // Why the message's parts were not taken apart (see MimeShape: too deep, too many, too
    // large a header); then Text holds its header as received and there are no attachments.
    // Empty for a message read whole.
    std::string TooComplex;
};

// One message to send: one copy goes to each recipient on its own.
struct TMailOutgoing {
    std::string From; // the sender's address
    std::vector<std::string> To;
    std::string Subject;
    std::string Text;
    std::vector<std::string> Attachments; // paths of the files to attach
    // A reply: the identity of the message answered (In-Reply-To) and those of its thread, oldest
    // first, ending with it (References), so the recipient's program threads the reply. An
    // identity that is not a plain one (blanks, control characters, angle brackets) is left out.
    std::string InReplyTo;
    std::vector<std::string> References;
    // The attachments' contents as descriptors open for reading, one for each path, in order,
    // when the caller opened them (the mail reader opens no file of the user's); empty: they
    // are opened by their paths. They stay the caller's to close.
    std::vector<int> AttachmentFiles;
};

// How the copy to one recipient went.
struct TMailDelivery {
    std::string Recipient;
    bool Ok = false;
    std::string Reason; // the server's answer when refused
};

class IMailClient {
public:
    virtual ~IMailClient() = default;

    // The largest message Fetch reads; larger ones are refused.
    static constexpr uint64_t MaxMessageSize = uint64_t(64) << 20;
    // The most attachments Fetch saves of one message.
    static constexpr size_t MaxAttachments = 256;

    // Connects to the incoming server and logs on; the connection is held until LogOff or a
    // failure (after which the next call logs on again).
    virtual TMailStatus LogOn() = 0;
    virtual void LogOff() = 0;
    virtual bool LoggedOn() const = 0;

    // The envelopes of the inbox in the server's order (oldest first). Marks nothing read.
    virtual TMailStatus Envelopes(std::vector<TMailEnvelope>& Result) = 0;
    // The message Uid without marking it read: its text, its attachments written into Folder
    // (which must exist; the caller makes it private) under cleaned, unique names: never a
    // path, "..", an empty or a hidden name. Logs on when needed.
    virtual TMailStatus Fetch(const std::string& Uid, const std::string& Folder, TMailMessage& Result) = 0;
    // Removes the message Uid from the server for good.
    virtual TMailStatus Delete(const std::string& Uid) = 0;

    // Sends Mail through the outgoing server, one message to each recipient, and reports each
    // in Result (in the order of Mail.To). Fails as a whole (Result empty or partly filled)
    // when the connection, the log-on or reading an attachment fails; a refused recipient
    // is only reported.
    virtual TMailStatus Send(const TMailOutgoing& Mail, std::vector<TMailDelivery>& Result) = 0;

    // Stops the running call (from any thread) at its next step; it fails with the reason
    // Stopped.
    virtual void Cancel() = 0;
    static constexpr const char* Stopped = "Stopped.";
};

// A client of Account, logging on with Password (held in memory only). Never null: without the
// mail module every call fails and says so.
std::unique_ptr<IMailClient> NewMailClient(const TMailAccount& Account, const std::string& Password);

// The certificate authorities trusted instead of the system's store: a PEM file (the tests'
// own authority), read now (its text goes to the mail reader, which reads no file of the
// caller's); empty (the default) trusts the system's store.
void SetMailAuthorities(const std::string& PemFile);

// The folder under which the program fetches messages: $XDG_CACHE_HOME/lumivex/mail (an
// absolute XDG_CACHE_HOME only, else ~/.cache/lumivex/mail). The mail reader writes nowhere else.
std::string MailCacheRoot();
// Makes MailCacheRoot (0700, its parents as usual) when it is missing; false with the reason.
bool MakeMailCacheRoot(std::string& Error);
