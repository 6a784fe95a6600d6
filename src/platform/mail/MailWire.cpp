/*
 * Turns mail values into frames and back, and passes open descriptors over a socket. A frame is a
 * four-byte length, a kind byte and the kind's fields, with numbers sent lowest byte first.
 * TWriter cuts what passes a cap, while TReader refuses it and stays failed from then on, so a Get
 * function may read all its fields and leave the check to the end. Each Put function and its Get
 * must name the same fields in the same order with the same caps. TFrameReader finds whole frames
 * in the received bytes; ReadReply and ReplyFrame then pick a reply's pair of functions through
 * FormOf.
 */
#include "platform/mail/MailWire.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cstring>

namespace MailWire {

// Cuts to at most Limit bytes without splitting a UTF-8 character. "aé" is the bytes 61 C3 A9:
// with a Limit of 2, Value[2] is the continuation A9, so Size steps back to 1, where C3 starts a
// character, and "a" is left. Reading Value[Size] is in range because the value is longer than
// Limit here.
std::string Cut(const std::string& Value, uint64_t Limit) {
    if (Value.size() <= Limit) return Value;
    size_t Size = static_cast<size_t>(Limit);
    // Back to the start of the sequence the cut falls into (continuation bytes are 10xxxxxx).
    while (Size > 0 && (static_cast<uint8_t>(Value[Size]) & 0xC0) == 0x80)
        --Size;
    return Value.substr(0, Size);
}

std::string Shortened(const std::string& Value, uint64_t Limit) {
    if (Value.size() <= Limit) return Value;
    // The dots count towards Limit: 12 ASCII bytes with a Limit of 10 become 7 and the dots. Below
    // 3 the subtraction would wrap round to a huge number, hence the 0.
    return Cut(Value, Limit < 3 ? 0 : Limit - 3) + "...";
}

// The largest length a frame of this kind may state, kind byte included. For a Part it is the sum
// of its form's fields: kind, name with its 8-byte length, piece with its 8-byte length, and the
// last flag. A field added to that form has to be added here too, or full pieces are refused.
uint64_t MaxBody(TKind Kind) {
    if (Kind == TKind::Part) return 1 + 8 + MaxField + 8 + MaxPartPiece + 1;
    return Kind == TKind::Envelope ? MaxEnvelope : MaxFrame;
}

TWriter::TWriter(TKind Kind) {
    // Room for the length, which Frame fills in once the fields are known.
    FFrame.assign(4, '\0');
    FFrame.push_back(static_cast<char>(Kind));
}

TWriter& TWriter::U8(uint8_t Value) {
    FFrame.push_back(static_cast<char>(Value));
    return *this;
}

TWriter& TWriter::U64(uint64_t Value) {
    for (int Byte = 0; Byte < 8; ++Byte)
        FFrame.push_back(static_cast<char>((Value >> (8 * Byte)) & 0xFF));
    return *this;
}

// An overlong value is shortened here because TReader::Str would fail the whole frame over it. The
// usual value, which fits, is written without a copy.
TWriter& TWriter::Str(const std::string& Value, uint64_t Limit) {
    if (Value.size() <= Limit) return Bytes(Value.data(), Value.size());
    const std::string Kept = Cut(Value, Limit);
    return Bytes(Kept.data(), Kept.size());
}

TWriter& TWriter::Bytes(const char* Data, size_t Size) {
    U64(Size);
    FFrame.append(Data, Size);
    return *this;
}

TWriter& TWriter::Strs(const std::vector<std::string>& Values, uint64_t Count, uint64_t Limit) {
    const size_t Kept = static_cast<size_t>(std::min<uint64_t>(Values.size(), Count));
    // The count is of the strings kept, not of those given, since the reader takes exactly that
    // many.
    U64(Kept);
    for (size_t At = 0; At < Kept; ++At)
        Str(Values[At], Limit);
    return *this;
}

// The length leaves out its own four bytes but counts the kind, so a frame without fields states
// 1. The reference is to the writer's own buffer and lasts no longer than the writer.
const std::string& TWriter::Frame() {
    const uint64_t Length = FFrame.size() - 4;
    for (int Byte = 0; Byte < 4; ++Byte)
        FFrame[static_cast<size_t>(Byte)] = static_cast<char>((Length >> (8 * Byte)) & 0xFF);
    return FFrame;
}

// Checks that Size bytes are left without moving FAt. One failure makes all later calls fail as
// well, so the reads after it give zeros and empty strings instead of bytes from the wrong place.
bool TReader::Take(size_t Size) {
    if (!FOk || static_cast<size_t>(FEnd - FAt) < Size) FOk = false;
    return FOk;
}

uint8_t TReader::U8() {
    if (!Take(1)) return 0;
    return static_cast<uint8_t>(*FAt++);
}

uint64_t TReader::U64() {
    if (!Take(8)) return 0;
    uint64_t Value = 0;
    // By way of uint8_t, because a char of 0xFF can be negative and would set all the higher bits
    // as well.
    for (int Byte = 0; Byte < 8; ++Byte)
        Value |= uint64_t(static_cast<uint8_t>(FAt[Byte])) << (8 * Byte);
    FAt += 8;
    return Value;
}

std::string TReader::Str(uint64_t Limit) {
    const uint64_t Size = U64();
    // The stated size is compared with the bytes left before anything is allocated or FAt moves,
    // so a huge size costs nothing.
    if (!FOk || Size > Limit || Size > static_cast<uint64_t>(FEnd - FAt)) {
        FOk = false;
        return {};
    }
    std::string Value(FAt, static_cast<size_t>(Size));
    FAt += Size;
    return Value;
}

std::vector<std::string> TReader::Strs(uint64_t Most, uint64_t Limit) {
    const uint64_t Count = U64();
    // Each string takes at least its length's 8 bytes: a count the body cannot hold is a lie.
    if (!FOk || Count > Most || Count > static_cast<uint64_t>(FEnd - FAt) / 8) {
        FOk = false;
        return {};
    }
    std::vector<std::string> Values;
    Values.reserve(static_cast<size_t>(Count));
    // A string that fails ends the loop, and the list read so far is returned: only the reader's
    // state tells it from a complete one.
    for (uint64_t At = 0; At < Count && FOk; ++At)
        Values.push_back(Str(Limit));
    return Values;
}

// Takes the next whole frame out of the buffer. Body gets the kind byte and the fields without the
// length, which is the shape ReadReply expects. Several frames may have arrived together, so it
// can be called again until it gives More.
TFrameReader::TResult TFrameReader::Next(std::string& Body, uint64_t Limit) {
    const size_t Held = FBuffer.size() - FStart;
    if (Held < 4) return TResult::More;
    uint64_t Length = 0;
    for (int Byte = 0; Byte < 4; ++Byte)
        Length |= uint64_t(static_cast<uint8_t>(FBuffer[FStart + static_cast<size_t>(Byte)])) << (8 * Byte);
    // Judged from the length alone, before the body has arrived, so an oversized frame is never
    // gathered. Zero is bad because the kind byte always counts.
    if (Length == 0 || Length > Limit) return TResult::Bad;
    // Once the fifth byte is there the kind is known, and its own, possibly tighter, cap applies.
    if (Held > 4 && Length > MaxBody(static_cast<TKind>(FBuffer[FStart + 4]))) return TResult::Bad;
    if (Held - 4 < Length) {
        // Bytes already handed out are dropped before the buffer grows any further.
        if (FStart) {
            FBuffer.erase(0, FStart);
            FStart = 0;
        }
        return TResult::More;
    }
    Body.assign(FBuffer, FStart + 4, static_cast<size_t>(Length));
    // Only the offset moves, which spares shifting the buffer for each frame. With frames of 9 and
    // 6 bytes held, FStart goes to 9, then to 15, the buffer's end, and the buffer is emptied.
    FStart += 4 + static_cast<size_t>(Length);
    if (FStart == FBuffer.size()) {
        FBuffer.clear();
        FStart = 0;
    }
    return TResult::Frame;
}

void PutAccount(TWriter& Out, const TMailAccount& Account) {
    Out.U8(static_cast<uint8_t>(Account.Protocol));
    for (const TMailServer* Server : {&Account.Incoming, &Account.Outgoing})
        Out.Str(Server->Host).U64(Server->Port).U8(static_cast<uint8_t>(Server->Security));
    Out.Str(Account.User).Str(Account.From);
}

TMailAccount GetAccount(TReader& In) {
    TMailAccount Account;
    // Any byte other than Pop3's reads as Imap, and below any other than StartTls's as Tls, so the
    // enums hold no value outside their names.
    Account.Protocol = In.U8() == static_cast<uint8_t>(TMailProtocol::Pop3) ? TMailProtocol::Pop3
                                                                             : TMailProtocol::Imap;
    for (TMailServer* Server : {&Account.Incoming, &Account.Outgoing}) {
        Server->Host = In.Str();
        Server->Port = static_cast<uint16_t>(In.U64());
        Server->Security = In.U8() == static_cast<uint8_t>(TMailSecurity::StartTls) ? TMailSecurity::StartTls
                                                                                   : TMailSecurity::Tls;
    }
    Account.User = In.Str();
    Account.From = In.Str();
    return Account;
}

namespace {

// The heap's own bytes for each block it hands out.
constexpr uint64_t HeapWord = 16;

// What Value holds beyond its own object: nothing while it fits the room inside it.
uint64_t HeldBytes(const std::string& Value) {
    // An empty string's capacity is the room inside the object. Where that is 15, a capacity of 15
    // counts as 0 and one of 30 as 30 + 1 for the terminator + 16, or 47.
    return Value.capacity() > std::string().capacity() ? Value.capacity() + 1 + HeapWord : 0;
}

uint64_t HeldBytes(const std::vector<std::string>& Values) {
    // Capacity rather than size, since reserved slots take memory too.
    uint64_t Held = Values.capacity() ? Values.capacity() * sizeof(std::string) + HeapWord : 0;
    for (const std::string& Value : Values)
        Held += HeldBytes(Value);
    return Held;
}

} // namespace

uint64_t HeldBytes(const TMailEnvelope& Envelope) {
    // The object itself is counted twice, so even an empty envelope weighs something against a
    // cap.
    uint64_t Held = 2 * sizeof(TMailEnvelope) + HeldBytes(Envelope.To) + HeldBytes(Envelope.References);
    for (const std::string* Value :
         {&Envelope.Uid, &Envelope.FromName, &Envelope.FromAddress, &Envelope.Subject, &Envelope.MessageId})
        Held += HeldBytes(*Value);
    return Held;
}

void PutEnvelope(TWriter& Out, const TMailEnvelope& Envelope) {
    constexpr uint64_t Field = MaxEnvelopeField, List = MaxEnvelopeList;
    Out.Str(Envelope.Uid, Field).Str(Envelope.FromName, Field).Str(Envelope.FromAddress, Field);
    Out.Strs(Envelope.To, List, Field).Str(Envelope.Subject, Field);
    // A date before 1970 is negative: it wraps to a large unsigned number here and GetEnvelope's
    // cast turns it back.
    Out.U64(static_cast<uint64_t>(Envelope.Date)).U64(Envelope.Size);
    Out.U8(Envelope.Seen).Str(Envelope.MessageId, Field).Strs(Envelope.References, List, Field);
}

TMailEnvelope GetEnvelope(TReader& In) {
    constexpr uint64_t Field = MaxEnvelopeField, List = MaxEnvelopeList;
    TMailEnvelope Envelope;
    Envelope.Uid = In.Str(Field);
    Envelope.FromName = In.Str(Field);
    Envelope.FromAddress = In.Str(Field);
    Envelope.To = In.Strs(List, Field);
    Envelope.Subject = In.Str(Field);
    Envelope.Date = static_cast<std::time_t>(In.U64());
    Envelope.Size = In.U64();
    Envelope.Seen = In.Bool();
    Envelope.MessageId = In.Str(Field);
    Envelope.References = In.Strs(List, Field);
    return Envelope;
}

void PutMessage(TWriter& Out, const TMailMessage& Message) {
    PutEnvelope(Out, Message.Envelope);
    Out.Str(Message.Text, MaxText).U8(Message.Html);
    // Attachments past the maximum are left out, because GetMessage refuses a larger count.
    const size_t Count = std::min(Message.Attachments.size(), IMailClient::MaxAttachments);
    Out.U64(Count);
    for (size_t At = 0; At < Count; ++At) {
        const TMailAttachment& Attachment = Message.Attachments[At];
        Out.Str(Attachment.Name).Str(Attachment.Path).U64(Attachment.Size).Str(Attachment.MimeType);
    }
    Out.Str(Message.TooComplex);
}

TMailMessage GetMessage(TReader& In) {
    TMailMessage Message;
    Message.Envelope = GetEnvelope(In);
    Message.Text = In.Str(MaxText);
    Message.Html = In.Bool();
    const uint64_t Count = In.U64();
    // Stopping here is necessary: taking fewer attachments than stated would read the next one's
    // name as TooComplex.
    if (Count > IMailClient::MaxAttachments) {
        In.Refuse();
        return Message;
    }
    for (uint64_t At = 0; At < Count && In.Ok(); ++At) {
        TMailAttachment Attachment;
        Attachment.Name = In.Str();
        Attachment.Path = In.Str();
        Attachment.Size = In.U64();
        Attachment.MimeType = In.Str();
        Message.Attachments.push_back(std::move(Attachment));
    }
    Message.TooComplex = In.Str();
    return Message;
}

void PutOutgoing(TWriter& Out, const TMailOutgoing& Mail) {
    Out.Str(Mail.From).Strs(Mail.To).Str(Mail.Subject).Str(Mail.Text, MaxText).Strs(Mail.Attachments);
    Out.Str(Mail.InReplyTo).Strs(Mail.References);
}

TMailOutgoing GetOutgoing(TReader& In) {
    TMailOutgoing Mail;
    Mail.From = In.Str();
    Mail.To = In.Strs();
    Mail.Subject = In.Str();
    Mail.Text = In.Str(MaxText);
    Mail.Attachments = In.Strs();
    Mail.InReplyTo = In.Str();
    Mail.References = In.Strs();
    return Mail;
}

void PutDelivery(TWriter& Out, const TMailDelivery& Delivery) {
    Out.Str(Delivery.Recipient).U8(Delivery.Ok).Str(Shortened(Delivery.Reason, MaxReason));
}

TMailDelivery GetDelivery(TReader& In) {
    TMailDelivery Delivery;
    Delivery.Recipient = In.Str();
    Delivery.Ok = In.Bool();
    // Shortened on this side too, so the bound on Reason holds whatever the sender did.
    Delivery.Reason = Shortened(In.Str(), MaxReason);
    return Delivery;
}

void PutStatus(TWriter& Out, const TMailStatus& Status) {
    Out.U8(Status.Ok).Str(Shortened(Status.Reason, MaxReason)).U8(Status.Refused).U8(Status.ServerUnreadable);
}

TMailStatus GetStatus(TReader& In) {
    TMailStatus Status;
    Status.Ok = In.Bool();
    Status.Reason = Shortened(In.Str(), MaxReason);
    Status.Refused = In.Bool();
    Status.ServerUnreadable = In.Bool();
    return Status;
}

// Sends one ordinary byte with Count descriptors attached, as a stream socket needs at least one
// byte of data to carry them. Count may be at most MaxPassed, the room in Control. The receiver
// gets duplicates, so the caller still has to close its own. The result is sendmsg's.
ssize_t SendFiles(int Socket, char Byte, const int* Files, size_t Count) {
    alignas(cmsghdr) char Control[CMSG_SPACE(sizeof(int) * MaxPassed)] = {};
    iovec Piece{&Byte, 1};
    msghdr Message{};
    Message.msg_iov = &Piece;
    Message.msg_iovlen = 1;
    Message.msg_control = Control;
    Message.msg_controllen = CMSG_SPACE(sizeof(int) * Count);
    cmsghdr* Header = CMSG_FIRSTHDR(&Message);
    Header->cmsg_level = SOL_SOCKET;
    Header->cmsg_type = SCM_RIGHTS;
    Header->cmsg_len = CMSG_LEN(sizeof(int) * Count);
    std::memcpy(CMSG_DATA(Header), Files, sizeof(int) * Count);
    // Without MSG_NOSIGNAL, writing to a peer that has ended would raise SIGPIPE; this way it is
    // an EPIPE error.
    return ::sendmsg(Socket, &Message, MSG_NOSIGNAL);
}

// Reads bytes and appends any descriptors that came with them to Files. They are open in this
// process from then on and the caller must close them, wanted or not. Zero means the peer closed,
// a negative result an error.
ssize_t ReceiveWithFiles(int Socket, char* Buffer, size_t Size, std::vector<int>& Files) {
    alignas(cmsghdr) char Control[CMSG_SPACE(sizeof(int) * 253)];
    iovec Piece{Buffer, Size};
    msghdr Message{};
    Message.msg_iov = &Piece;
    Message.msg_iovlen = 1;
    Message.msg_control = Control;
    Message.msg_controllen = sizeof Control;
    // Close-on-exec is set as the descriptors arrive, leaving no moment in which a program started
    // by another thread could inherit them.
    const ssize_t Got = ::recvmsg(Socket, &Message, MSG_CMSG_CLOEXEC);
    for (cmsghdr* Header = Got >= 0 ? CMSG_FIRSTHDR(&Message) : nullptr; Header;
         Header = CMSG_NXTHDR(&Message, Header)) {
        if (Header->cmsg_level != SOL_SOCKET || Header->cmsg_type != SCM_RIGHTS) continue;
        // The payload's bytes divided by an int's: where the header takes 16 bytes, a cmsg_len of
        // 24 means 2 descriptors.
        const size_t Count = (Header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t At = 0; At < Count; ++At) {
            int File;
            std::memcpy(&File, CMSG_DATA(Header) + At * sizeof(int), sizeof File);
            Files.push_back(File);
        }
    }
    return Got;
}

namespace {

// How the fields of a reply are written and read.
struct TForm {
    // Both are null for a kind that is no reply; ReadReply and ReplyFrame test for that.
    void (*Put)(TWriter& Out, const TReply& Reply) = nullptr;
    void (*Get)(TReader& In, TReply& Reply) = nullptr;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
// The form of each reply; none for a request (the reader reads those) or a byte that is no kind.
// The switch has no default: a kind added to TKind does not compile without its line here.
TForm FormOf(TKind Kind) {
    switch (Kind) {
    case TKind::Open:
    case TKind::LogOn:
    case TKind::LogOff:
    case TKind::Envelopes:
    case TKind::Fetch:
    case TKind::Delete:
    case TKind::Send:
    case TKind::ReadMessage:
    case TKind::Ticks:
    case TKind::TryStart:
    case TKind::Connection:
    case TKind::EndOfReplies:
        return {};
    case TKind::Step:
        return {[](TWriter& Out, const TReply& R) { Out.U8(static_cast<uint8_t>(R.Step)).U64(R.Size); },
                [](TReader& In, TReply& R) {
                    const uint8_t Step = In.U8();
                    // Parse serves as the highest step, so one added after it is refused until
                    // this bound moves.
                    if (Step > static_cast<uint8_t>(TMailStep::Parse)) In.Refuse();
                    R.Step = static_cast<TMailStep>(Step);
                    R.Size = In.U64();
                }};
    case TKind::TicksAsked:
    case TKind::NoMemory:
        // Empty functions rather than null ones: these are valid replies that merely have no
        // fields.
        return {[](TWriter&, const TReply&) {}, [](TReader&, TReply&) {}};
    case TKind::Envelope:
        return {[](TWriter& Out, const TReply& R) { PutEnvelope(Out, R.Envelope); },
                [](TReader& In, TReply& R) { R.Envelope = GetEnvelope(In); }};
    case TKind::Delivery:
        return {[](TWriter& Out, const TReply& R) { PutDelivery(Out, R.Delivery); },
                [](TReader& In, TReply& R) { R.Delivery = GetDelivery(In); }};
    case TKind::Message:
        return {[](TWriter& Out, const TReply& R) { PutMessage(Out, R.Message); },
                [](TReader& In, TReply& R) { R.Message = GetMessage(In); }};
    case TKind::Status:
        return {[](TWriter& Out, const TReply& R) {
                    PutStatus(Out, R.Status);
                    Out.U8(R.LoggedOn);
                },
                [](TReader& In, TReply& R) {
                    R.Status = GetStatus(In);
                    R.LoggedOn = In.Bool();
                }};
    case TKind::Tried:
        // The result travels in Size, the field that Step also uses.
        return {[](TWriter& Out, const TReply& R) { Out.U64(R.Size); },
                [](TReader& In, TReply& R) { R.Size = In.U64(); }};
    case TKind::Hello:
        return {[](TWriter& Out, const TReply& R) { Out.U64(R.Version); },
                [](TReader& In, TReply& R) { R.Version = In.U64(); }};
    case TKind::ConnectAsked:
        return {[](TWriter& Out, const TReply& R) { Out.U8(R.Outgoing); },
                [](TReader& In, TReply& R) { R.Outgoing = In.Bool(); }};
    case TKind::Part:
        // Piece must already be within MaxPartPiece, as Str would drop the rest of it.
        return {[](TWriter& Out, const TReply& R) { Out.Str(R.Name).Str(R.Piece, MaxPartPiece).U8(R.Last); },
                [](TReader& In, TReply& R) {
                    R.Name = In.Str();
                    R.Piece = In.Str(MaxPartPiece);
                    R.Last = In.Bool();
                }};
    case TKind::Unfenced:
        return {[](TWriter& Out, const TReply& R) { Out.Str(Shortened(R.Name, MaxReason)); },
                [](TReader& In, TReply& R) { R.Name = Shortened(In.Str(), MaxReason); }};
    }
    // Reached by a byte that matches no kind, which ReadReply casts to TKind unchecked.
    return {};
}
#pragma GCC diagnostic pop

} // namespace

bool ReadReply(const std::string& Body, TReply& Reply) {
    if (Body.empty()) return false;
    // Clears what an earlier reply left, since a Get sets only its own kind's fields. After a
    // false result Reply may be partly filled and is not to be used.
    Reply = {};
    Reply.Kind = static_cast<TKind>(static_cast<uint8_t>(Body[0]));
    const TForm Form = FormOf(Reply.Kind);
    if (!Form.Get) return false;
    TReader In(Body.data() + 1, Body.size() - 1);
    Form.Get(In, Reply);
    return In.Done();
}

// Gives an empty string for a kind that is no reply; a real frame has at least 5 bytes.
std::string ReplyFrame(const TReply& Reply) {
    const TForm Form = FormOf(Reply.Kind);
    if (!Form.Put) return {};
    TWriter Out(Reply.Kind);
    Form.Put(Out, Reply);
    return Out.Frame();
}

} // namespace MailWire
