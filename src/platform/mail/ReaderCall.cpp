#include "platform/mail/ReaderCall.h"

#include <algorithm>
#include <climits>

using MailWire::TKind;
using MailWire::TReply;

namespace {

// The words for a reader that could not fence itself in (MailWire's Unfenced).
constexpr char ReaderUnfenced[] = "The mail reader cannot shut itself off from the system here (the kernel "
                                  "refused its filter); mail is not read.";

// The words for a server's reply the reader could not read (it says so in its status).
constexpr char ServerReplyUnreadable[] =
    "The server sent a reply that the program cannot read; the connection was closed.";

// The words for a reader's end during a call; Cause, when given, says what it did.
std::string EndReason(TReaderEnd End, bool MessageAtFault, const char* Cause) {
    if (!Cause)
        Cause = End == TReaderEnd::OutOfMemory   ? "ran out of memory"
                : End == TReaderEnd::TookTooLong ? "took too long"
                : End == TReaderEnd::Unreadable  ? "sent an answer the program cannot read"
                                                 : "crashed";
    if (MessageAtFault)
        return std::string("This message could not be read safely: the mail reader stopped on it (it ") +
               Cause + ").";
    return std::string("The mail reader stopped while talking to the server (it ") + Cause +
           "); the connection was closed.";
}

// Whether the call Kind takes a step of its own: a transfer only in a call that fetches a
// message, a parse in a call that brings one. A step another call announces would lengthen its
// time.
bool MakesStep(TKind Kind, TMailStep Step) {
    const MailWire::TCall Call = MailWire::CallOf(Kind);
    return Step == TMailStep::Transfer ? Call.Transfers : Call.Brings == TKind::Message;
}

// Whether the call Kind brings a message (and the attachments it names).
bool BringsMessage(TKind Kind) {
    return MailWire::CallOf(Kind).Brings == TKind::Message;
}

} // namespace

TReaderCall::TTake TReaderCall::Envelopes(std::vector<TMailEnvelope>& Result) {
    return [&Result](TReply& Reply) {
        if (Reply.Kind != TKind::Envelope) return false;
        Result.push_back(std::move(Reply.Envelope));
        return true;
    };
}

TReaderCall::TTake TReaderCall::Message(TMailMessage& Result, const TMailParts& Parts) {
    return [&Result, &Parts, Taken = false](TReply& Reply) mutable {
        if (Reply.Kind != TKind::Message || Taken || !Parts.Place(Reply.Message.Attachments)) return false;
        Result = std::move(Reply.Message);
        Taken = true;
        return true;
    };
}

TReaderCall::TTake TReaderCall::Deliveries(std::vector<TMailDelivery>& Result, size_t Most) {
    return [&Result, Most](TReply& Reply) {
        if (Reply.Kind != TKind::Delivery || Result.size() >= Most) return false;
        Result.push_back(std::move(Reply.Delivery));
        return true;
    };
}

TReaderCall::TTake TReaderCall::Tried(int& Error) {
    return [&Error](TReply& Reply) {
        if (Reply.Kind != TKind::Tried) return false;
        Error = static_cast<int>(std::min<uint64_t>(Reply.Size, INT_MAX));
        return true;
    };
}

TReaderCall::TReaderCall(TKind Kind, bool Client, bool Greeted, bool Opening, TTake Take, TMailParts* Parts,
                         THost& Host, const MailReader::TLimits& Limits, uint64_t Now)
    : FKind(Kind), FClient(Client), FOpening(Opening), FTake(std::move(Take)), FParts(Parts), FHost(Host),
      FLimits(Limits), FGreeted(Greeted), FLimit(Now + Limits.CallTime), FDeadline(FLimit) {}

void TReaderCall::Sent() {
    if (FPhase == TPhase::Before) FPhase = FOpening ? TPhase::Opening : TPhase::Calling;
}

void TReaderCall::Take(MailWire::TFrameReader& Frames, uint64_t Now) {
    std::string Body;
    while (!Over()) {
        const MailWire::TFrameReader::TResult Got = Frames.Next(Body);
        if (Got == MailWire::TFrameReader::TResult::More) break;
        if (Got == MailWire::TFrameReader::TResult::Bad) return Fail(TReaderEnd::Unreadable);
        Read(Body, Now);
    }
    if (FPhase == TPhase::Before && Frames.Holds()) Refuse();
}

void TReaderCall::Read(const std::string& Body, uint64_t Now) {
    TReply Reply;
    const bool Readable = MailWire::ReadReply(Body, Reply);
    // A reader's first frame states its protocol's version: one of another build speaks another
    // protocol, so nothing else it sends is read.
    if (!FGreeted) {
        if (!Readable || Reply.Kind != TKind::Hello || Reply.Version != MailWire::Version)
            return Finish(TOutcome::OtherBuild);
        FGreeted = true;
        return;
    }
    if (!Readable) return Refuse();
    if (Reply.Kind == TKind::Unfenced) {
        FUnfenced = Reply.Name;
        return Finish(TOutcome::Unfenced);
    }
    // Sent before the request: no call's.
    if (FPhase == TPhase::Before) return Refuse();
    if (Reply.Kind == TKind::NoMemory) {
        FNoMemory = true;
        return;
    }
    if (FPhase == TPhase::Opening) {
        if (Reply.Kind != TKind::Status) return Refuse();
        FPhase = TPhase::Calling;
        return;
    }
    switch (Reply.Kind) {
    case TKind::Status:
        return Answer(Reply);
    case TKind::ConnectAsked:
        // Only a client's reader connects, only to the one of its account's servers its call
        // talks to, and only as often as a call needs.
        if (!FClient ||
            MailWire::CallOf(FKind).Server != (Reply.Outgoing ? MailWire::TServer::Outgoing : MailWire::TServer::Incoming))
            return Refuse();
        if (++FConnections[Reply.Outgoing] > MailWire::MaxConnections)
            return Refuse(MailWire::TooManyConnections);
        if (!FHost.Connect(Reply.Outgoing)) Fail(TReaderEnd::Crashed);
        return;
    case TKind::TicksAsked:
        if (!FHost.Ticks()) Fail(TReaderEnd::Crashed);
        return;
    case TKind::Step:
        return Step(Reply, Now);
    case TKind::Part:
        // A message's attachments come before the message that names them.
        if (!BringsMessage(FKind) || !FParts || FMessage || !FParts->Take(Reply.Name, Reply.Piece, Reply.Last))
            Refuse();
        return;
    case TKind::Envelope:
        if (++FListed > MailWire::MaxEnvelopes ||
            (FListedBytes += MailWire::HeldBytes(Reply.Envelope)) > MailWire::MaxListing)
            return Finish(TOutcome::TooMuch);
        break;
    default:
        break;
    }
    // Any other reply only of the kind the call brings, as far as the call takes it.
    if (Reply.Kind != MailWire::CallOf(FKind).Brings || !FTake || !FTake(Reply)) return Refuse();
    if (Reply.Kind == TKind::Message) FMessage = true;
}

void TReaderCall::Step(const TReply& Reply, uint64_t Now) {
    if (!MakesStep(FKind, Reply.Step)) return Refuse();
    // The call's time counts from its start, whatever the reader announces: the first transfer
    // and the first parse each add their allowance once.
    const uint64_t Size = std::min<uint64_t>(Reply.Size, IMailClient::MaxMessageSize);
    if (Reply.Step == TMailStep::Parse && !FAtParse) {
        FAtParse = true;
        FLimit += MailReader::ParseTime(FLimits, Size);
        FDeadline = std::min(FLimit, Now + MailReader::ParseTime(FLimits, Size));
    } else if (Reply.Step == TMailStep::Transfer && !FTransferring) {
        FTransferring = true;
        FLimit += MailTransferTime(Size);
        if (!FAtParse) FDeadline = FLimit;
    }
    FHost.Stepped(Reply.Step, Reply.Size);
}

void TReaderCall::Answer(const TReply& Reply) {
    // A call that brings a message sends it before it says the call went well.
    if (Reply.Status.Ok && BringsMessage(FKind) && !FMessage) return Refuse();
    FStatus = Reply.Status;
    FLoggedOn = Reply.LoggedOn;
    if (FStatus.ServerUnreadable) FStatus.Reason = ServerReplyUnreadable;
    if (FStatus.Ok && FParts && !FParts->Failure().empty()) FStatus = TMailStatus::Failed(FParts->Failure());
    FOutcome = TOutcome::Answered;
}

void TReaderCall::Fail(TReaderEnd How) {
    if (Over()) return;
    FEnd = How;
    FOutcome = TOutcome::ReaderEnded;
}

void TReaderCall::Refuse(const char* Cause) {
    FCause = Cause;
    Fail(TReaderEnd::Unreadable);
}

TMailStatus TReaderCall::Status() const {
    switch (FOutcome) {
    case TOutcome::None:
    case TOutcome::Answered:
        return FStatus;
    case TOutcome::OtherBuild:
        return TMailStatus::Failed(MailWire::OtherVersion);
    case TOutcome::Unfenced:
        return TMailStatus::Failed(ReaderUnfenced);
    case TOutcome::TooMuch:
        return TMailStatus::Failed(MailWire::TooMuchListed);
    case TOutcome::ReaderEnded:
        break;
    }
    const TReaderEnd Ending = FNoMemory && FEnd == TReaderEnd::Crashed ? TReaderEnd::OutOfMemory : FEnd;
    TMailStatus Status = TMailStatus::Failed(EndReason(Ending, FAtParse, FCause));
    Status.ReaderEnd = Ending;
    Status.MessageAtFault = FAtParse;
    return Status;
}
