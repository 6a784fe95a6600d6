// A stand-in for the mail reader, for the tests: started by the program in the reader's place
// (MailReader::SetProgram), it speaks the reader's frames over descriptor 3 and plays the part
// LUMIVEX_STANDIN_PLAY names, mostly a hostile or broken reader's. It answers the account's
// request as the reader does and plays its part on the next request, whatever that is. A part
// played after a call's end is followed by a path ("part-between-calls /tmp/x/told"): a FIFO the
// test reads, told once what the part sent outside a call has left.
#include "../../../support/Sanitizers.h"

#include "platform/mail/MailWire.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace MailWire;

namespace {

constexpr int Socket = 3;

// Sends Frames (one or more frames) in one write.
void SendAll(const std::string& Frames) {
    size_t Done = 0;
    while (Done < Frames.size()) {
        const ssize_t Sent = ::send(Socket, Frames.data() + Done, Frames.size() - Done, MSG_NOSIGNAL);
        // The program ended us or closed the socket: the play is over.
        if (Sent <= 0) std::_Exit(0);
        Done += static_cast<size_t>(Sent);
    }
}

void Send(TWriter& Out) {
    SendAll(Out.Frame());
}

TFrameReader Frames;

// The next frame's body from the program; ends the play when the program closed the socket.
std::string NextFrame() {
    std::string Body;
    while (Frames.Next(Body) == TFrameReader::TResult::More) {
        char Buffer[64 * 1024];
        const ssize_t Got = ::recv(Socket, Buffer, sizeof Buffer, 0);
        if (Got <= 0) std::_Exit(0);
        Frames.Feed(Buffer, static_cast<size_t>(Got));
    }
    if (Body.empty()) std::_Exit(2);
    return Body;
}

std::string StatusFrame(const TMailStatus& Status) {
    TReply Reply;
    Reply.Kind = TKind::Status;
    Reply.Status = Status;
    return ReplyFrame(Reply);
}

void Status(const TMailStatus& Status) {
    SendAll(StatusFrame(Status));
}

std::string ConnectFrame(bool Outgoing = false) {
    TReply Ask;
    Ask.Kind = TKind::ConnectAsked;
    Ask.Outgoing = Outgoing;
    return ReplyFrame(Ask);
}

// Asks for a connection to the incoming or the outgoing server and waits for the program's
// answer (the socket passed with it is dropped).
void Connect(bool Outgoing = false) {
    SendAll(ConnectFrame(Outgoing));
    if (static_cast<TKind>(NextFrame()[0]) != TKind::Connection) std::_Exit(2);
}

// Waits until the program has read all that was sent, so that what follows comes after it.
void UntilRead() {
    for (int Tries = 0; Tries < 10000; ++Tries) {
        int Unread = 0;
        if (::ioctl(Socket, SIOCOUTQ, &Unread) != 0 || Unread == 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Tells the test through the FIFO Told that the play has sent what it plays.
void Tell(const std::string& Told) {
    const int Fifo = ::open(Told.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fifo < 0 || ::write(Fifo, "!", 1) != 1) std::_Exit(2);
    ::close(Fifo);
}

// Sends Count envelopes like Sample, numbered in their Uid.
void Envelopes(TMailEnvelope Sample, uint64_t Count) {
    for (uint64_t At = 0; At < Count; ++At) {
        Sample.Uid = std::to_string(At + 1);
        TWriter Out(TKind::Envelope);
        PutEnvelope(Out, Sample);
        Send(Out);
    }
}

// An envelope's frame as a hostile reader writes it: a subject of Size bytes.
void RawSubjects(uint64_t Size, uint64_t Count) {
    const std::string Subject(Size, 's');
    for (uint64_t At = 0; At < Count; ++At) {
        TWriter Out(TKind::Envelope);
        Out.Str("1").Str("").Str("x@example.org").U64(0).Str(Subject, Size).U64(0).U64(0).U8(0).Str("").U64(0);
        Send(Out);
    }
}

// A fault the address sanitizer reports (then the stand-in ends); elsewhere nothing happens.
void Overrun() {
    if (!Sanitizers::Address()) return;
    volatile char* Bytes = new char[4];
    std::printf("%d\n", Bytes[4]);
    delete[] Bytes;
}

// Hands Out the frames of the attachment Name in pieces of MaxPartPiece bytes, Size in all.
void PartPieces(const std::string& Name, uint64_t Size, const std::function<void(const std::string&)>& Out) {
    TReply Reply;
    Reply.Kind = TKind::Part;
    Reply.Name = Name;
    for (uint64_t Done = 0; Done < Size; Done += Reply.Piece.size()) {
        Reply.Piece.assign(static_cast<size_t>(std::min(Size - Done, MaxPartPiece)), 'a');
        Reply.Last = Done + Reply.Piece.size() >= Size;
        Out(ReplyFrame(Reply));
    }
}

std::string PartFrames(const std::string& Name, uint64_t Size) {
    std::string Frames;
    PartPieces(Name, Size, [&](const std::string& Frame) { Frames += Frame; });
    return Frames;
}

// Sends the attachment Name, Size bytes, a write a piece.
void SendPart(const std::string& Name, uint64_t Size) {
    PartPieces(Name, Size, SendAll);
}

// The frame of a fetched message naming the attachments Names.
std::string MessageFrame(const std::vector<std::string>& Names) {
    TReply Reply;
    Reply.Kind = TKind::Message;
    Reply.Message.Text = "See the files.";
    for (const std::string& Name : Names)
        Reply.Message.Attachments.push_back({Name, "/etc/passwd", 5, "text/plain"});
    return ReplyFrame(Reply);
}

void SendMessage(const std::vector<std::string>& Names) {
    SendAll(MessageFrame(Names));
}

void Play(const std::string& Part, const std::string& Told, TKind Request) {
    if (Part == "part-after-status" || Part == "part-between-calls" || Part == "connect-between") {
        // A fetch's end, then a frame outside any call: in the same write (the program holds it
        // as it reads the status), or once the program has read the end.
        const std::string Stray = Part == "connect-between" ? ConnectFrame() : PartFrames("late.txt", 5);
        if (Part == "part-after-status") {
            // Told first: the program may end the stand-in as soon as the write arrives.
            Tell(Told);
            return SendAll(MessageFrame({}) + StatusFrame({}) + Stray);
        }
        SendAll(MessageFrame({}) + StatusFrame({}));
        UntilRead();
        SendAll(Stray);
        return Tell(Told);
    } else if (Part == "part-after-message") {
        SendMessage({});
        SendPart("late.txt", 5);
    } else if (Part == "connect" || Part == "connect-outgoing") {
        Connect(Part == "connect-outgoing");
        if (Request == TKind::Fetch || Request == TKind::ReadMessage) SendMessage({});
    } else if (Part == "connect-flood") {
        for (int Times = 0; Times < 500; ++Times)
            Connect();
    } else if (Part == "part-outside") {
        SendPart("../../outside", 5);
        SendMessage({"../../outside"});
    } else if (Part == "part-unsent") {
        SendPart("sent.txt", 5);
        SendMessage({"sent.txt", "unsent.txt"});
    } else if (Part == "part-twice") {
        SendPart("twice.txt", 5);
        SendPart("twice.txt", 5);
        SendMessage({"twice.txt"});
    } else if (Part == "part-flood") {
        SendPart("flood.bin", MaxParts + 1);
        SendMessage({"flood.bin"});
    } else if (Part == "ordinary") {
        TMailEnvelope Ordinary;
        Ordinary.FromName = "Anna Example";
        Ordinary.FromAddress = "anna@example.org";
        Ordinary.To = {"tester@example.org"};
        Ordinary.Subject = "An ordinary subject of an ordinary message";
        Ordinary.Size = 4000;
        Envelopes(Ordinary, 30000);
    } else if (Part == "flood-subjects") {
        RawSubjects(uint64_t(1) << 20, 20000);
    } else if (Part == "flood-count") {
        Envelopes(TMailEnvelope{}, MaxEnvelopes + 1000);
    } else if (Part == "flood-bytes") {
        // The largest envelopes the program reads, without end.
        TMailEnvelope Large;
        for (std::string* Field : {&Large.FromName, &Large.FromAddress, &Large.Subject, &Large.MessageId})
            *Field = std::string(MaxEnvelopeField, 'f');
        Large.To.assign(MaxEnvelopeList, std::string(MaxEnvelopeField, 't'));
        Large.References = Large.To;
        Envelopes(Large, UINT64_MAX);
    } else if (Part == "flood-empty") {
        // Envelopes of empty strings, without end: few bytes each on the wire, more in memory.
        TMailEnvelope Empty;
        Empty.To.assign(MaxEnvelopeList, std::string());
        Empty.References = Empty.To;
        Envelopes(Empty, UINT64_MAX);
    } else if (Part == "steps" || Part == "transfer") {
        // Announces a parse again and again, or the transfer of the largest message, then takes
        // longer than any call may here.
        const bool Parse = Part == "steps";
        const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        while (std::chrono::steady_clock::now() < Until) {
            TWriter Out(TKind::Step);
            Out.U8(static_cast<uint8_t>(Parse ? TMailStep::Parse : TMailStep::Transfer)).U64(uint64_t(64) << 20);
            Send(Out);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    } else if (Part == "crash") {
        std::raise(SIGKILL);
    } else if (Part == "no-memory") {
        TWriter Out(TKind::NoMemory);
        Send(Out);
        std::_Exit(3);
    } else if (Part == "garbage") {
        TWriter Out(static_cast<TKind>(0x7f));
        Out.U64(42);
        Send(Out);
    } else if (Part == "server-unreadable") {
        TMailStatus Unreadable = TMailStatus::Failed("The inbox cannot be read.");
        Unreadable.ServerUnreadable = true;
        return Status(Unreadable);
    } else if (Part == "long-refusal") {
        return Status(TMailStatus::RefusedLogOn("The log-on failed. The server said: " + std::string(1 << 20, 'n')));
    } else if (Part == "report") {
        std::fputs("lumivex stand-in: a report from inside the reader\n", stderr);
        std::fflush(stderr);
        Overrun();
    }
    Status({});
}

} // namespace

int main() {
    const char* Named = std::getenv("LUMIVEX_STANDIN_PLAY");
    const std::string Playing = Named ? Named : "";
    const size_t Blank = Playing.find(' ');
    const std::string Part = Playing.substr(0, Blank);
    const std::string Told = Blank == std::string::npos ? "" : Playing.substr(Blank + 1);
    if (Part != "no-hello") {
        TReply Hello;
        Hello.Kind = TKind::Hello;
        Hello.Version = Part == "other-version" ? Version + 1 : Version;
        // A reader that asks for a connection before it was handed any call: in one write with
        // its greeting, so that the program holds both before its first request.
        SendAll(ReplyFrame(Hello) + (Part == "connect-early" ? ConnectFrame() : ""));
    }
    for (;;) {
        const std::string Body = NextFrame();
        if (static_cast<TKind>(Body[0]) == TKind::Open) Status({});
        else Play(Part, Told, static_cast<TKind>(Body[0]));
    }
}
