// A stand-in for the mail reader, for the tests: started by the program in the reader's place
// (MailReader::SetProgram), it speaks the reader's frames over descriptor 3 and plays the part
// LUMIVEX_STANDIN_PLAY names, mostly a hostile or broken reader's. It answers the account's
// request as the reader does and plays its part on the next request, whatever that is.
#include "../../../support/Sanitizers.h"

#include "platform/mail/MailWire.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace MailWire;

namespace {

constexpr int Socket = 3;

void Send(TWriter& Out) {
    const std::string& Frame = Out.Frame();
    size_t Done = 0;
    while (Done < Frame.size()) {
        const ssize_t Sent = ::send(Socket, Frame.data() + Done, Frame.size() - Done, MSG_NOSIGNAL);
        // The program ended us or closed the socket: the play is over.
        if (Sent <= 0) std::_Exit(0);
        Done += static_cast<size_t>(Sent);
    }
}

void Status(const TMailStatus& Status) {
    TWriter Out(TKind::Status);
    PutStatus(Out, Status);
    Out.U8(0);
    Send(Out);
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

// Sends the attachment Name in pieces of Piece bytes, Size in all.
void SendPart(const std::string& Name, uint64_t Size, uint64_t Piece = MaxPartPiece) {
    const std::string Bytes(static_cast<size_t>(std::min(Size, Piece)), 'a');
    for (uint64_t Done = 0; Done < Size; Done += Bytes.size()) {
        TWriter Out(TKind::Part);
        Out.Str(Name).Bytes(Bytes.data(), static_cast<size_t>(std::min<uint64_t>(Bytes.size(), Size - Done)));
        Out.U8(Done + Bytes.size() >= Size);
        Send(Out);
    }
}

// A fetched message naming the attachments Names.
void SendMessage(const std::vector<std::string>& Names) {
    TMailMessage Message;
    Message.Text = "See the files.";
    for (const std::string& Name : Names)
        Message.Attachments.push_back({Name, "/etc/passwd", 5, "text/plain"});
    TWriter Out(TKind::Message);
    PutMessage(Out, Message);
    Send(Out);
}

void Play(const std::string& Part) {
    if (Part == "part-outside") {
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
    const std::string Part = Named ? Named : "";
    if (Part != "no-hello") {
        TWriter Hello(TKind::Hello);
        Hello.U64(Part == "other-version" ? Version + 1 : Version);
        Send(Hello);
    }
    TFrameReader Frames;
    for (;;) {
        std::string Body;
        while (Frames.Next(Body) == TFrameReader::TResult::More) {
            char Buffer[64 * 1024];
            const ssize_t Got = ::recv(Socket, Buffer, sizeof Buffer, 0);
            if (Got <= 0) return 0;
            Frames.Feed(Buffer, static_cast<size_t>(Got));
        }
        if (Body.empty()) return 2;
        if (static_cast<TKind>(Body[0]) == TKind::Open) Status({});
        else Play(Part);
    }
}
