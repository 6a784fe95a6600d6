// Feeds arbitrary bytes, as the mail reader's socket could deliver them, to the program's reader
// of the reader's replies: the frames gathered from pieces of every size, and each one read as a
// reply. Whatever arrives, nothing may crash or leak, and no field read may pass its limit; a
// reply read, of any kind, is written again through the wire's forms and reads back the same.
#include "platform/mail/MailWire.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace MailWire;

namespace {

void Within(const std::string& Field, uint64_t Limit = MaxField) {
    if (Field.size() > Limit) std::abort();
}

void Within(const std::vector<std::string>& Fields) {
    if (Fields.size() > MaxEnvelopeList) std::abort();
    for (const std::string& Field : Fields)
        Within(Field, MaxEnvelopeField);
}

void Check(const TMailEnvelope& Envelope) {
    for (const std::string* Field :
         {&Envelope.Uid, &Envelope.FromName, &Envelope.FromAddress, &Envelope.Subject, &Envelope.MessageId})
        Within(*Field, MaxEnvelopeField);
    Within(Envelope.To);
    Within(Envelope.References);
}

// The body of the frame the reader would have sent for Reply.
std::string Again(const TReply& Reply) {
    const std::string Frame = ReplyFrame(Reply);
    if (Frame.size() < 5) std::abort();
    return Frame.substr(4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    // The first byte sets the size of the pieces the bytes arrive in.
    const size_t Piece = 1 + Data[0] % 64;
    TFrameReader Frames;
    std::string Body;
    for (size_t At = 1; At < Size; At += Piece) {
        Frames.Feed(reinterpret_cast<const char*>(Data) + At, std::min(Piece, Size - At));
        for (;;) {
            const TFrameReader::TResult Result = Frames.Next(Body);
            if (Result == TFrameReader::TResult::Bad) return 0;
            if (Result == TFrameReader::TResult::More) break;
            if (Body.empty() || Body.size() > MaxBody(static_cast<TKind>(Body[0]))) std::abort();
            TReply Reply;
            if (!ReadReply(Body, Reply)) continue;
            Check(Reply.Envelope);
            Check(Reply.Message.Envelope);
            Within(Reply.Message.Text, MaxText);
            Within(Reply.Message.TooComplex);
            if (Reply.Message.Attachments.size() > IMailClient::MaxAttachments) std::abort();
            Within(Reply.Status.Reason, MaxReason);
            Within(Reply.Delivery.Recipient);
            Within(Reply.Delivery.Reason, MaxReason);
            Within(Reply.Name);
            Within(Reply.Piece, MaxPartPiece);
            // Booleans come back as 0 or 1 only: compare what was read, read again.
            TReply Back;
            if (!ReadReply(Again(Reply), Back) || Again(Back) != Again(Reply)) std::abort();
        }
    }
    return 0;
}
