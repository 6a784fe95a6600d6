// What the program and its mail reader (the helper process that runs the mail module, see
// MailReader.h) say to each other over their socket: frames, each a 4-byte length (little
// endian) and a body of that many bytes that starts with its kind. Both sides read frames with
// the one TFrameReader; the program reads every reply as untrusted input: the size of each frame
// and of each field in it is checked against its limit before anything is kept.
#pragma once

#include "platform/mail/MailClient.h"
#include "platform/mail/MailModule.h"

#include <cstddef>
#include <cstdint>
#include <sys/types.h>
#include <string>
#include <vector>

namespace MailWire {

// The longest field of a message's text (a message's text may grow in its conversion to UTF-8),
// the longest other field and the longest list.
inline constexpr uint64_t MaxText = 3 * IMailClient::MaxMessageSize;
inline constexpr uint64_t MaxField = uint64_t(1) << 20;
inline constexpr uint64_t MaxList = 100000;
// The longest frame: a message's text with room for the rest of the message.
inline constexpr uint64_t MaxFrame = MaxText + (uint64_t(16) << 20);

// What a listing may hold. Each of an envelope's strings is cut to MaxEnvelopeField bytes and each
// of its lists to MaxEnvelopeList entries when it is written, so an envelope frame is never longer
// than MaxEnvelope; a longer one is refused from its length. A call's envelopes are at most
// MaxEnvelopes frames that cost the program MaxListing bytes of memory in all (HeldBytes: an empty
// string costs more held than sent): an inbox of 100 000 messages with ordinary subjects costs
// some 70 MB. Past either the program ends the reader (TooMuchListed).
inline constexpr uint64_t MaxEnvelopeField = 2048;
inline constexpr uint64_t MaxEnvelopeList = 500;
inline constexpr uint64_t MaxEnvelope = 5 * (8 + MaxEnvelopeField) + 2 * (8 + MaxEnvelopeList * (8 + MaxEnvelopeField)) + 17;
inline constexpr uint64_t MaxEnvelopes = 200000;
inline constexpr uint64_t MaxListing = uint64_t(128) << 20;
inline constexpr char TooMuchListed[] = "The server lists more than the program can show.";
// What Envelope costs the program while a listing holds it: the envelope (twice, for the room a
// growing list keeps), each string's and list's own memory and the heap's word for each.
uint64_t HeldBytes(const TMailEnvelope& Envelope);

// The longest reason a status or a delivery carries (a server's refusal may run to megabytes): a
// longer one is cut to it, "..." marking the cut.
inline constexpr uint64_t MaxReason = 400;

// The protocol's version, which a reader states in its first frame (Hello): a reader of another
// build speaks another one. Raise it with every change to what a frame holds.
inline constexpr uint64_t Version = 4;
inline constexpr char OtherVersion[] =
    "The mail reader beside the program is from another version of Lumivex; install them together.";

// What a frame is. Requests go from the program to the reader, replies back.
enum class TKind : uint8_t {
    // Requests.
    Open = 1,     // the client's account, password, trusted authorities and the computer's name (EHLO)
    LogOn,
    LogOff,
    Envelopes,
    Fetch,        // uid, folder
    Delete,       // uid
    Send,         // the outgoing mail
    ReadMessage,  // folder, the whole message
    Ticks,        // the program's clock, answering TicksAsked
    TryStart,     // tries to start a program with an argument (it must be refused), answering Tried
    Connection,   // answers ConnectAsked: the reason it failed, or empty with the socket passed
    // Replies.
    Step = 64,    // the reader begins a step (TMailStep) of a size
    TicksAsked,   // the reader asks for the program's clock
    Envelope,     // one envelope of a listing
    Delivery,     // how the copy to one recipient went
    Message,      // the message fetched
    Status,       // the call's outcome and whether the client is logged on: the call's end
    NoMemory,     // the reader ran out of memory and ends
    Tried,        // the error number of a refused start
    Hello,        // the reader's first frame: the protocol's Version
    ConnectAsked, // the reader asks for a connection to the account's incoming or outgoing server
    Part,         // a piece of an attachment of the message being taken apart: name, bytes, last
    Unfenced,     // the reader could not fence itself in (the part refused) and ends
    // Not a kind: the replies are the kinds from Step to here, each with its form (ReplyFrame,
    // ReadReply). A kind added above this line must be given one in MailWire.cpp's FormOf.
    EndOfReplies,
};

// Which of the account's servers a call talks to.
enum class TServer : uint8_t { None, Incoming, Outgoing };

// What the program lets a reader do in a call (ReaderCall.h checks it) and what the call brings.
struct TCall {
    bool Call = false;              // a request the program makes as a call of its own
    TServer Server = TServer::None; // the only server its reader may be connected to
    TKind Brings = TKind::Status;   // the replies of its own it brings (Status: none); a Message
                                    // comes with its Parts and a Parse step, and before its Status
    bool Transfers = false;         // it fetches a message from the server (its Transfer step)
};

#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
// The one table of calls: each kind's line. The switch has no default, so a kind added to TKind
// does not compile without its line here; the reader's Serve, WireTest's Carried and the fuzz
// target ReaderFrames say something of each kind in the same way.
constexpr TCall CallOf(TKind Kind) {
    switch (Kind) {
    case TKind::LogOn:
    case TKind::Delete:
        return {.Call = true, .Server = TServer::Incoming};
    case TKind::Envelopes:
        return {.Call = true, .Server = TServer::Incoming, .Brings = TKind::Envelope};
    case TKind::Fetch:
        return {.Call = true, .Server = TServer::Incoming, .Brings = TKind::Message, .Transfers = true};
    case TKind::Send:
        return {.Call = true, .Server = TServer::Outgoing, .Brings = TKind::Delivery};
    case TKind::LogOff: // on the connection held, if any
        return {.Call = true};
    case TKind::ReadMessage:
        return {.Call = true, .Brings = TKind::Message};
    case TKind::TryStart:
        return {.Call = true, .Brings = TKind::Tried};
    // Requests within a call (the account handed to a new reader first, answers to its
    // questions), and replies.
    case TKind::Open:
    case TKind::Ticks:
    case TKind::Connection:
    case TKind::Step:
    case TKind::TicksAsked:
    case TKind::Envelope:
    case TKind::Delivery:
    case TKind::Message:
    case TKind::Status:
    case TKind::NoMemory:
    case TKind::Tried:
    case TKind::Hello:
    case TKind::ConnectAsked:
    case TKind::Part:
    case TKind::Unfenced:
    case TKind::EndOfReplies:
        return {};
    }
    return {};
}
#pragma GCC diagnostic pop

// The most connections a call may ask for to its server. A call makes one at most: a call on
// the inbox logs on when it holds no connection, or tries once more on a new one when the one it
// held had broken; a Send makes one (no call of test_platform_mail asked for
// more). One more is allowed, so that a retry on a fresh connection is never taken for a fault,
// while a hijacked reader gets a couple of connections a call instead of hundreds. A reader that
// asks for more is ended as at fault: its call fails, Unreadable, saying TooManyConnections.
inline constexpr uint64_t MaxConnections = 2;
inline constexpr char TooManyConnections[] = "asked for more connections than a call needs";

// The most bytes of an attachment one Part frame carries, and the most of a call's attachments
// in all (what a message of IMailClient::MaxMessageSize can hold decoded).
inline constexpr uint64_t MaxPartPiece = uint64_t(1) << 20;
inline constexpr uint64_t MaxParts = IMailClient::MaxMessageSize;

// Value cut to at most Limit bytes, never inside a UTF-8 sequence.
std::string Cut(const std::string& Value, uint64_t Limit);
// Value cut to at most Limit bytes with "..." marking the cut, when it is longer.
std::string Shortened(const std::string& Value, uint64_t Limit);

// The longest body a frame of Kind may have.
uint64_t MaxBody(TKind Kind);

// Builds one frame.
class TWriter {
public:
    explicit TWriter(TKind Kind);
    TWriter& U8(uint8_t Value);
    TWriter& U64(uint64_t Value);
    // A string, cut to Limit bytes (a reader refuses a longer one).
    TWriter& Str(const std::string& Value, uint64_t Limit = MaxField);
    TWriter& Bytes(const char* Data, size_t Size);
    // A list of at most Count strings, each cut to Limit bytes.
    TWriter& Strs(const std::vector<std::string>& Values, uint64_t Count = MaxList, uint64_t Limit = MaxField);
    // The frame, its length filled in.
    const std::string& Frame();

private:
    std::string FFrame;
};

// Reads the fields of one frame's body (after its kind) in order; a field past its limit or past
// the body's end makes the reader fail for good, and every later read gives nothing.
class TReader {
public:
    TReader(const char* Data, size_t Size) : FAt(Data), FEnd(Data + Size) {}
    uint8_t U8();
    bool Bool() { return U8() != 0; }
    uint64_t U64();
    std::string Str(uint64_t Limit = MaxField);
    std::vector<std::string> Strs(uint64_t Count = MaxList, uint64_t Limit = MaxField);
    // True when every field read was whole and within its limit, and the body was read to its end.
    bool Done() const { return FOk && FAt == FEnd; }
    bool Ok() const { return FOk; }
    // Marks the body unreadable: a field read holds a value its kind does not allow.
    void Refuse() { FOk = false; }

private:
    bool Take(size_t Size);
    const char* FAt;
    const char* FEnd;
    bool FOk = true;
};

// Gathers frames from the bytes read off a socket, in pieces of any size.
class TFrameReader {
public:
    enum class TResult { Frame, More, Bad };
    // Adds bytes read.
    void Feed(const char* Data, size_t Size) { FBuffer.append(Data, Size); }
    // The next whole frame's body into Body (Frame), or More when it has not all arrived, or Bad
    // for a frame longer than Limit or than its kind allows (MaxBody), or without a kind: the
    // stream cannot be read any further.
    TResult Next(std::string& Body, uint64_t Limit = MaxFrame);
    // True while bytes of a frame not yet handed out are held.
    bool Holds() const { return FBuffer.size() > FStart; }

private:
    std::string FBuffer;
    size_t FStart = 0;
};

// Descriptors passed with a frame (the attachments of Send, which the reader may not open by
// their paths, and the sockets of its connections): at most MaxPassed go with one byte of it
// (the kernel takes 253 at a time).
inline constexpr size_t MaxPassed = 250;
// Sends the byte Byte over Socket with Count descriptors Files: 1 when sent, else as send().
ssize_t SendFiles(int Socket, char Byte, const int* Files, size_t Count);
// Receives up to Size bytes from Socket into Buffer, as recv() does, and appends the descriptors
// that came with them to Files (close-on-exec).
ssize_t ReceiveWithFiles(int Socket, char* Buffer, size_t Size, std::vector<int>& Files);

// Fields of the structures both sides pass.
void PutAccount(TWriter& Out, const TMailAccount& Account);
TMailAccount GetAccount(TReader& In);
void PutEnvelope(TWriter& Out, const TMailEnvelope& Envelope);
TMailEnvelope GetEnvelope(TReader& In);
void PutMessage(TWriter& Out, const TMailMessage& Message);
TMailMessage GetMessage(TReader& In);
void PutOutgoing(TWriter& Out, const TMailOutgoing& Mail);
TMailOutgoing GetOutgoing(TReader& In);
void PutDelivery(TWriter& Out, const TMailDelivery& Delivery);
TMailDelivery GetDelivery(TReader& In);
void PutStatus(TWriter& Out, const TMailStatus& Status);
TMailStatus GetStatus(TReader& In);

// One reply as the program reads it.
struct TReply {
    TKind Kind = TKind::Status;
    TMailStep Step = TMailStep::Transfer;
    uint64_t Size = 0;       // Step: the size; Tried: the error number
    TMailEnvelope Envelope;  // Envelope
    TMailDelivery Delivery;  // Delivery
    TMailMessage Message;    // Message
    TMailStatus Status;      // Status
    bool LoggedOn = false;   // Status
    uint64_t Version = 0;    // Hello
    bool Outgoing = false;   // ConnectAsked
    std::string Name;        // Part: the attachment's name; Unfenced: the part refused
    std::string Piece;       // Part
    bool Last = false;       // Part
};
// Reads the reply Body (a frame's body); false when it is no reply the program knows, or does
// not hold its fields whole and within their limits.
bool ReadReply(const std::string& Body, TReply& Reply);
// The frame of Reply as a reader writes it (its length first); empty when Reply.Kind is no reply.
std::string ReplyFrame(const TReply& Reply);

} // namespace MailWire
