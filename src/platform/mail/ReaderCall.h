// One call in a mail reader as the program takes it (MailReader.h): the frames the reader sends
// for it, read as untrusted, and the call's outcome. What the call does for the reader (connect
// to a server, tell the program's clock) goes through its host; what a reader may send, and when,
// is decided here:
// - Before the call's request only the reader's greeting (Hello, its first frame, stating
//   MailWire::Version) and its word that it cannot fence itself in (Unfenced): anything else was
//   sent outside a call. While a reader is handed its account (Open), only that request's Status.
// - In the call, as MailWire::CallOf says of it: a connection only in a client's reader, only to
//   the server the call talks to, at most MailWire::MaxConnections; only the steps the call
//   makes and the replies it brings; a listing's envelopes within its caps; attachments (Part)
//   only in a call that brings a message and before its Message; a Status saying such a call
//   went well only after its Message.
// A frame against these ends the reader; its call fails as Unreadable, nothing of it taken.
// Nothing after the call's Status is read: what the reader sends then, at once or before the
// next call's request, is no call's and fails none. The client ends that reader, and the next
// call runs in a new one (MailReader.cpp).
#pragma once

#include "platform/mail/MailClient.h"
#include "platform/mail/MailParts.h"
#include "platform/mail/MailReader.h"
#include "platform/mail/MailWire.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TReaderCall {
public:
    // What a call does for its reader.
    class THost {
    public:
        virtual ~THost() = default;
        // Connects to the account's incoming or outgoing server and passes the reader the socket,
        // or the reason there is none; false when the reader ended meanwhile.
        virtual bool Connect(bool Outgoing) = 0;
        // Answers the reader's question for the program's clock; false when it ended meanwhile.
        virtual bool Ticks() = 0;
        // Told of a step the reader began.
        virtual void Stepped(TMailStep Step, uint64_t Size) = 0;
    };
    // Takes a reply of the call's own (an envelope, a delivery, the message, ...); false: none the
    // call expects.
    using TTake = std::function<bool(MailWire::TReply&)>;
    // The takers of the calls' replies.
    static TTake Envelopes(std::vector<TMailEnvelope>& Result);
    // The message, whose attachments Parts wrote (each it names must have arrived whole).
    static TTake Message(TMailMessage& Result, const TMailParts& Parts);
    // At most Most deliveries.
    static TTake Deliveries(std::vector<TMailDelivery>& Result, size_t Most);
    // The error number of a refused start.
    static TTake Tried(int& Error);

    // The call Kind (a request) in a reader that is a client's when Client (handed an account:
    // the only one that connects), has said Hello when Greeted, and is handed its account first
    // when Opening. Take takes the call's replies; Parts writes the attachments of a message
    // taken apart. Now: the steady clock in milliseconds.
    TReaderCall(MailWire::TKind Kind, bool Client, bool Greeted, bool Opening, TTake Take, TMailParts* Parts,
                THost& Host, const MailReader::TLimits& Limits, uint64_t Now);

    // Reads the frames the reader sent that Frames holds whole, at Now, as long as the call lasts.
    // Bytes held that are no frame end it, and so do bytes of a frame begun before the request.
    // What Frames holds once the call's Status was read is left there: it belongs to no call.
    void Take(MailWire::TFrameReader& Frames, uint64_t Now);
    // The request was sent: the frames from now on are the call's.
    void Sent();
    // The reader can be read no further: it ended (Crashed), did not answer in time
    // (TookTooLong) or sent bytes that are no frame (Unreadable).
    void Fail(TReaderEnd How);

    // True once the call is over: answered by the reader's Status, or failed.
    bool Over() const { return FOutcome != TOutcome::None; }
    // True when the reader answered the call with its Status: it stays for the next call.
    bool Answered() const { return FOutcome == TOutcome::Answered; }
    // The call's outcome once over (a cancel is the caller's to tell).
    TMailStatus Status() const;
    // Whether the reader's client is logged on, as its Status said.
    bool LoggedOn() const { return FLoggedOn; }
    // Whether the reader has said Hello.
    bool Greeted() const { return FGreeted; }
    // When the call's time runs out (on the clock of Now).
    uint64_t Deadline() const { return FDeadline; }
    // The part of its fence the reader said the kernel refused, when it said so.
    const std::optional<std::string>& Unfenced() const { return FUnfenced; }

private:
    enum class TPhase { Before, Opening, Calling };
    enum class TOutcome { None, Answered, OtherBuild, Unfenced, TooMuch, ReaderEnded };
    void Read(const std::string& Body, uint64_t Now);
    void Answer(const MailWire::TReply& Reply);
    void Step(const MailWire::TReply& Reply, uint64_t Now);
    // Ends the call as the reader's fault: a frame against the rules (Cause: what it did).
    void Refuse(const char* Cause = nullptr);
    void Finish(TOutcome Outcome) { FOutcome = Outcome; }

    const MailWire::TKind FKind;
    const bool FClient;
    const bool FOpening;
    const TTake FTake;
    TMailParts* const FParts;
    THost& FHost;
    const MailReader::TLimits FLimits;

    TPhase FPhase = TPhase::Before;
    TOutcome FOutcome = TOutcome::None;
    bool FGreeted;
    uint64_t FLimit;    // the call's time so far, with the allowances of its steps
    uint64_t FDeadline; // the limit, or the parse's own when it is earlier
    bool FAtParse = false, FTransferring = false, FNoMemory = false, FMessage = false;
    uint64_t FConnections[2] = {0, 0}; // to the incoming and the outgoing server
    uint64_t FListed = 0, FListedBytes = 0;
    TMailStatus FStatus;
    bool FLoggedOn = false;
    TReaderEnd FEnd = TReaderEnd::None;
    const char* FCause = nullptr;
    std::optional<std::string> FUnfenced;
};
