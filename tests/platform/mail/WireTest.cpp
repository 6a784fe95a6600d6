// The frames between the program and its mail reader: what one side writes the other reads back
// whole, and a frame or a field past its limit, or longer than what holds it, is refused before
// anything is kept.
#include "platform/mail/MailWire.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace MailWire;

namespace {

// Frames Body (its kind first) with the length Length, whatever Body's own.
std::string Framed(const std::string& Body, uint32_t Length) {
    std::string Frame(4, '\0');
    for (int Byte = 0; Byte < 4; ++Byte)
        Frame[static_cast<size_t>(Byte)] = static_cast<char>((Length >> (8 * Byte)) & 0xFF);
    return Frame + Body;
}

std::string Le64(uint64_t Value) {
    std::string Bytes;
    for (int Byte = 0; Byte < 8; ++Byte)
        Bytes.push_back(static_cast<char>((Value >> (8 * Byte)) & 0xFF));
    return Bytes;
}

TEST(MailWire, AMessageReadsBackWholeFromFramesArrivingInPieces) {
    TMailMessage Sent;
    Sent.Envelope.Uid = "42";
    Sent.Envelope.To = {"a@example.org", "b@example.org"};
    Sent.Envelope.Subject = "Grüße";
    Sent.Envelope.References = {"x@y"};
    Sent.Envelope.Date = 1765000000;
    Sent.Text = std::string("a\0b", 3);
    Sent.Html = true;
    Sent.Attachments = {{"p.jpg", "/f/p.jpg", 12, "image/jpeg"}};
    TWriter Out(TKind::Message);
    PutMessage(Out, Sent);
    TWriter Done(TKind::Status);
    PutStatus(Done, TMailStatus::Failed("why"));
    Done.U8(1);
    const std::string Stream = Out.Frame() + Done.Frame();

    TFrameReader Frames;
    std::vector<TReply> Replies;
    std::string Body;
    for (char Byte : Stream) {
        Frames.Feed(&Byte, 1);
        while (Frames.Next(Body) == TFrameReader::TResult::Frame) {
            Replies.emplace_back();
            ASSERT_TRUE(ReadReply(Body, Replies.back()));
        }
    }
    ASSERT_EQ(Replies.size(), 2u);
    const TMailMessage& Got = Replies[0].Message;
    EXPECT_EQ(Got.Envelope.Uid, "42");
    EXPECT_EQ(Got.Envelope.To, Sent.Envelope.To);
    EXPECT_EQ(Got.Envelope.Subject, "Grüße");
    EXPECT_EQ(Got.Envelope.References, Sent.Envelope.References);
    EXPECT_EQ(Got.Envelope.Date, Sent.Envelope.Date);
    EXPECT_EQ(Got.Text, Sent.Text);
    EXPECT_TRUE(Got.Html);
    ASSERT_EQ(Got.Attachments.size(), 1u);
    EXPECT_EQ(Got.Attachments[0].Path, "/f/p.jpg");
    EXPECT_EQ(Got.Attachments[0].Size, 12u);
    EXPECT_FALSE(Replies[1].Status.Ok);
    EXPECT_EQ(Replies[1].Status.Reason, "why");
    EXPECT_TRUE(Replies[1].LoggedOn);
}

TEST(MailWire, AFrameLongerThanItsLimitIsRefusedFromItsLength) {
    TFrameReader Frames;
    const std::string Header = Framed("", static_cast<uint32_t>(MaxFrame + 1));
    Frames.Feed(Header.data(), Header.size());
    std::string Body;
    EXPECT_EQ(Frames.Next(Body), TFrameReader::TResult::Bad);
    TFrameReader Empty;
    const std::string None = Framed("", 0);
    Empty.Feed(None.data(), None.size());
    EXPECT_EQ(Empty.Next(Body), TFrameReader::TResult::Bad);
    TFrameReader Small;
    const std::string Frame = Framed(std::string(100, 'x'), 100);
    Small.Feed(Frame.data(), Frame.size());
    EXPECT_EQ(Small.Next(Body, 99), TFrameReader::TResult::Bad);
}

// An envelope's strings are cut to their cap as it is written, never inside a character, and its
// lists to theirs: the other side reads the cut envelope back instead of refusing it.
TEST(MailWire, AnEnvelopePastItsCapsIsCutAsItIsWritten) {
    std::string Umlauts;
    for (int At = 0; At < 3000; ++At)
        Umlauts += "\xC3\xBC";
    TMailEnvelope Long;
    Long.Subject = "S" + Umlauts;
    Long.To.assign(MaxEnvelopeList + 10, "a@example.org");
    Long.References.assign(MaxEnvelopeList + 1, std::string(MaxEnvelopeField * 2, 'r'));
    TWriter Out(TKind::Envelope);
    PutEnvelope(Out, Long);
    const std::string& Frame = Out.Frame();
    EXPECT_LE(Frame.size() - 4, MaxEnvelope);
    TReply Reply;
    ASSERT_TRUE(ReadReply(Frame.substr(4), Reply));
    EXPECT_EQ(Reply.Envelope.Subject, "S" + Umlauts.substr(0, 2 * ((MaxEnvelopeField - 1) / 2)));
    EXPECT_EQ(Reply.Envelope.To.size(), MaxEnvelopeList);
    ASSERT_EQ(Reply.Envelope.References.size(), MaxEnvelopeList);
    EXPECT_EQ(Reply.Envelope.References.back().size(), MaxEnvelopeField);
    // A longer envelope frame is refused from its length, before its body arrives.
    TFrameReader Frames;
    const std::string Header = Framed(std::string(1, static_cast<char>(TKind::Envelope)),
                                      static_cast<uint32_t>(MaxEnvelope + 1));
    Frames.Feed(Header.data(), Header.size());
    std::string Body;
    EXPECT_EQ(Frames.Next(Body), TFrameReader::TResult::Bad);
}

// The fields each reply kind carries, compared between the reply written and the one read back;
// none for a request. The switch has no default: a kind added to TKind does not compile without
// its line here.
using TCompare = std::function<void(const TReply& Sent, const TReply& Got)>;
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
TCompare Carried(TKind Kind) {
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
        break;
    case TKind::Step:
        return [](const TReply& Sent, const TReply& Got) {
            EXPECT_EQ(Got.Step, Sent.Step);
            EXPECT_EQ(Got.Size, Sent.Size);
        };
    case TKind::TicksAsked:
    case TKind::NoMemory:
        return [](const TReply&, const TReply&) {};
    case TKind::Envelope:
        return [](const TReply& Sent, const TReply& Got) {
            EXPECT_EQ(Got.Envelope.Uid, Sent.Envelope.Uid);
            EXPECT_EQ(Got.Envelope.Subject, Sent.Envelope.Subject);
            EXPECT_EQ(Got.Envelope.To, Sent.Envelope.To);
            EXPECT_EQ(Got.Envelope.Date, Sent.Envelope.Date);
            EXPECT_EQ(Got.Envelope.Seen, Sent.Envelope.Seen);
        };
    case TKind::Delivery:
        return [](const TReply& Sent, const TReply& Got) {
            EXPECT_EQ(Got.Delivery.Recipient, Sent.Delivery.Recipient);
            EXPECT_EQ(Got.Delivery.Ok, Sent.Delivery.Ok);
            EXPECT_EQ(Got.Delivery.Reason, Sent.Delivery.Reason);
        };
    case TKind::Message:
        return [](const TReply& Sent, const TReply& Got) {
            EXPECT_EQ(Got.Message.Envelope.Subject, Sent.Message.Envelope.Subject);
            EXPECT_EQ(Got.Message.Text, Sent.Message.Text);
            EXPECT_EQ(Got.Message.Html, Sent.Message.Html);
            ASSERT_EQ(Got.Message.Attachments.size(), 1u);
            EXPECT_EQ(Got.Message.Attachments[0].Name, Sent.Message.Attachments[0].Name);
            EXPECT_EQ(Got.Message.TooComplex, Sent.Message.TooComplex);
        };
    case TKind::Status:
        return [](const TReply& Sent, const TReply& Got) {
            EXPECT_EQ(Got.Status.Ok, Sent.Status.Ok);
            EXPECT_EQ(Got.Status.Reason, Sent.Status.Reason);
            EXPECT_EQ(Got.Status.Refused, Sent.Status.Refused);
            EXPECT_EQ(Got.Status.ServerUnreadable, Sent.Status.ServerUnreadable);
            EXPECT_EQ(Got.LoggedOn, Sent.LoggedOn);
        };
    case TKind::Tried:
        return [](const TReply& Sent, const TReply& Got) { EXPECT_EQ(Got.Size, Sent.Size); };
    case TKind::Hello:
        return [](const TReply& Sent, const TReply& Got) { EXPECT_EQ(Got.Version, Sent.Version); };
    case TKind::ConnectAsked:
        return [](const TReply& Sent, const TReply& Got) { EXPECT_EQ(Got.Outgoing, Sent.Outgoing); };
    case TKind::Part:
        return [](const TReply& Sent, const TReply& Got) {
            EXPECT_EQ(Got.Name, Sent.Name);
            EXPECT_EQ(Got.Piece, Sent.Piece);
            EXPECT_EQ(Got.Last, Sent.Last);
        };
    case TKind::Unfenced:
        return [](const TReply& Sent, const TReply& Got) { EXPECT_EQ(Got.Name, Sent.Name); };
    }
    return {};
}
#pragma GCC diagnostic pop

// Every kind of reply the wire has (Step up to EndOfReplies) is written by its form and read back
// with the fields it carries; a request, or a byte that is no kind, has no reply's form.
TEST(MailWire, EveryReplyKindReadsBackWhatItCarries) {
    TReply Full;
    Full.Step = TMailStep::Parse;
    Full.Size = 0x0102030405060708;
    Full.Envelope.Uid = "7";
    Full.Envelope.Subject = "Grüße";
    Full.Envelope.To = {"a@example.org"};
    Full.Envelope.Date = 1765000000;
    Full.Envelope.Seen = true;
    Full.Delivery = {"b@example.org", true, "sent"};
    Full.Message.Envelope.Subject = "Inside";
    Full.Message.Text = std::string("a\0b", 3);
    Full.Message.Html = true;
    Full.Message.Attachments = {{"p.jpg", "/f/p.jpg", 12, "image/jpeg"}};
    Full.Message.TooComplex = "deep";
    Full.Status = TMailStatus::RefusedLogOn("no");
    Full.Status.ServerUnreadable = true;
    Full.LoggedOn = true;
    Full.Version = Version;
    Full.Outgoing = true;
    Full.Name = "a.txt";
    Full.Piece = std::string("\xff\0piece", 7);
    Full.Last = true;
    for (int Kind = static_cast<int>(TKind::Step); Kind < static_cast<int>(TKind::EndOfReplies); ++Kind) {
        SCOPED_TRACE("kind " + std::to_string(Kind));
        const TCompare Compare = Carried(static_cast<TKind>(Kind));
        ASSERT_TRUE(Compare) << "a reply kind without its round trip here";
        TReply Sent = Full;
        Sent.Kind = static_cast<TKind>(Kind);
        const std::string Frame = ReplyFrame(Sent);
        ASSERT_GT(Frame.size(), 4u) << "a reply kind without its form";
        TReply Got;
        ASSERT_TRUE(ReadReply(Frame.substr(4), Got));
        EXPECT_EQ(Got.Kind, Sent.Kind);
        Compare(Sent, Got);
        EXPECT_EQ(ReplyFrame(Got), Frame);
    }
    for (const TKind Kind : {TKind::Open, TKind::Connection, TKind::EndOfReplies, static_cast<TKind>(0x7f)}) {
        TReply Sent = Full;
        Sent.Kind = Kind;
        EXPECT_EQ(ReplyFrame(Sent), "") << static_cast<int>(Kind);
    }
}

struct TBadReply {
    const char* Name;
    std::string Body;
};

class MailWireBadReply : public ::testing::TestWithParam<TBadReply> {};

TEST_P(MailWireBadReply, IsRefused) {
    TReply Reply;
    EXPECT_FALSE(ReadReply(GetParam().Body, Reply));
}

const std::string StatusKind(1, static_cast<char>(TKind::Status));
const std::string EnvelopeKind(1, static_cast<char>(TKind::Envelope));
INSTANTIATE_TEST_SUITE_P(
    Cases, MailWireBadReply,
    ::testing::Values(
        // A string longer than the frame holding it.
        TBadReply{"StringPastTheFrame", StatusKind + '\1' + Le64(1000) + "short"},
        // A string past a field's limit, though the frame holds it.
        TBadReply{"StringPastItsLimit", StatusKind + '\1' + Le64(MaxField + 1) + std::string(MaxField + 1, 'x') +
                                            '\0' + '\0'},
        // An envelope's field past the envelope's cap, and a list past it.
        TBadReply{"EnvelopeFieldPastItsCap", EnvelopeKind + Le64(MaxEnvelopeField + 1) +
                                                 std::string(MaxEnvelopeField + 1, 'x') + std::string(256, '\0')},
        TBadReply{"EnvelopeListPastItsCap", EnvelopeKind + Le64(0) + Le64(0) + Le64(0) + Le64(MaxEnvelopeList + 1) +
                                                std::string(8 * (MaxEnvelopeList + 1) + 256, '\0')},
        // A list counting more strings than the frame could hold.
        TBadReply{"ListPastTheFrame", EnvelopeKind + Le64(0) + Le64(0) + Le64(0) + Le64(1u << 30)},
        // Bytes left over after the last field.
        TBadReply{"TrailingBytes", StatusKind + '\1' + Le64(0) + '\0' + '\0' + '\0' + 'x'},
        // A reply the program does not know, and a request sent back.
        TBadReply{"UnknownKind", std::string(1, '\x7f')},
        TBadReply{"ARequest", std::string(1, static_cast<char>(TKind::Fetch))},
        // A step out of its range.
        TBadReply{"UnknownStep", std::string(1, static_cast<char>(TKind::Step)) + '\7' + Le64(0)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
