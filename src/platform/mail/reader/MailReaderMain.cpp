// The mail reader: the helper process that runs the mail module for the program (see
// MailReader.h). It answers the program's requests, one at a time, over the socket it was given
// as descriptor 3, and exits when that socket closes (a request cut short ends it as an error).
// Before it reads anything it fences itself in (ReaderFence.h: its own session, death with the
// program, no core file, an address-space limit, what it reads read ahead, files, network,
// signals, system calls). It touches the world only through the program: each connection to a
// server is a socket the program connected and passed (ConnectAsked), and each attachment of a
// message goes to the program in Part frames, which the program writes.
#include "platform/mail/MailModule.h"
#include "platform/mail/MailWire.h"
#include "platform/mail/reader/ReaderFence.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

extern "C" const IMailModule* MailModuleObject();

namespace {

using namespace MailWire;

constexpr int Socket = 3;

TFrameReader Frames;
// The descriptors that came with the requests read (Send's attachments), in order.
std::vector<int> Passed;

// Takes the first Count descriptors passed; false when fewer came.
bool TakePassed(size_t Count, std::vector<int>& Files) {
    if (Passed.size() < Count) return false;
    Files.assign(Passed.begin(), Passed.begin() + static_cast<ptrdiff_t>(Count));
    Passed.erase(Passed.begin(), Passed.begin() + static_cast<ptrdiff_t>(Count));
    return true;
}
// Ask the program for its clock (it runs another one than the system's, as tests do).
bool AskTicks = false;
// The account served (Open), whose servers the program connects to.
TMailAccount Account;

// Bytes read from the program and not yet handed out in a whole frame (a frame is its 4 bytes
// of length and its body).
size_t Unread = 0;

// Reads the next request's body; empty when the program closed the socket between requests.
// Ends the process when the program sent what cannot be read, or closed the socket in the
// middle of a frame.
std::string NextRequest() {
    std::string Body;
    for (;;) {
        switch (Frames.Next(Body)) {
        case TFrameReader::TResult::Frame:
            Unread -= 4 + Body.size();
            return Body;
        case TFrameReader::TResult::Bad:
            std::_Exit(2);
        case TFrameReader::TResult::More:
            break;
        }
        char Buffer[64 * 1024];
        const ssize_t Got = ReceiveWithFiles(Socket, Buffer, sizeof Buffer, Passed);
        if (Got < 0 && errno == EINTR) continue;
        if (Got <= 0 && Unread) std::_Exit(2);
        if (Got <= 0) return {};
        Frames.Feed(Buffer, static_cast<size_t>(Got));
        Unread += static_cast<size_t>(Got);
    }
}

// Ends the process unless the request In read was whole: each field there and nothing after.
void Whole(const TReader& In) {
    if (!In.Done()) std::_Exit(2);
}

// Replies not yet sent: a listing's envelopes go in writes of some 256 KB, not one each.
std::string Unsent;
constexpr size_t Gathered = 256 * 1024;

// Sends Out's frame, with those gathered before it; More: more frames follow at once, so it may
// wait for them.
void Reply(TWriter& Out, bool More = false) {
    Unsent += Out.Frame();
    if (More && Unsent.size() < Gathered) return;
    size_t Done = 0;
    while (Done < Unsent.size()) {
        const ssize_t Sent = ::send(Socket, Unsent.data() + Done, Unsent.size() - Done, MSG_NOSIGNAL);
        if (Sent < 0 && errno == EINTR) continue;
        if (Sent <= 0) std::_Exit(0);
        Done += static_cast<size_t>(Sent);
    }
    Unsent.clear();
}

uint64_t Ticks() {
    if (!AskTicks) {
        timespec Now{};
        ::clock_gettime(CLOCK_MONOTONIC, &Now);
        return uint64_t(Now.tv_sec) * 1000 + uint64_t(Now.tv_nsec) / 1000000;
    }
    TWriter Ask(TKind::TicksAsked);
    Reply(Ask);
    const std::string Body = NextRequest();
    if (Body.empty()) std::_Exit(0);
    TReader In(Body.data() + 1, Body.size() - 1);
    In.U8();
    const uint64_t Value = In.U64();
    if (static_cast<TKind>(Body[0]) != TKind::Ticks || !In.Done()) std::_Exit(2);
    return Value;
}

// The request being answered.
TKind Serving = TKind::Open;

// The module's connector: the program connects to the server the call being answered talks to
// (MailWire::CallOf), the account's incoming or outgoing one, and passes the socket; a hostile
// reader can ask for nothing else.
int Connect(const TMailServer& Server, std::string& Why) {
    TWriter Ask(TKind::ConnectAsked);
    Ask.U8(CallOf(Serving).Server == TServer::Outgoing);
    Reply(Ask);
    const std::string Body = NextRequest();
    if (Body.empty()) std::_Exit(0);
    TReader In(Body.data() + 1, Body.size() - 1);
    In.U8();
    Why = In.Str();
    if (static_cast<TKind>(Body[0]) != TKind::Connection || !In.Done()) std::_Exit(2);
    std::vector<int> Socket;
    if (!Why.empty()) return -1;
    if (!TakePassed(1, Socket)) {
        Why = "The connection to the mail server " + Server.Host + " did not reach the mail reader.";
        return -1;
    }
    return Socket[0];
}

// The module's taker of attachments: each goes to the program in pieces, which it writes.
bool Part(const std::string& Name, const std::string& Content, std::string&) {
    size_t At = 0;
    do {
        const size_t Size = static_cast<size_t>(std::min<uint64_t>(Content.size() - At, MaxPartPiece));
        TWriter Out(TKind::Part);
        Out.Str(Name).Bytes(Content.data() + At, Size).U8(At + Size == Content.size());
        Reply(Out);
        At += Size;
    } while (At < Content.size());
    return true;
}

void Told(TMailStep Step, uint64_t Size) {
    TWriter Out(TKind::Step);
    Out.U8(static_cast<uint8_t>(Step)).U64(Size);
    Reply(Out);
}

void Status(const TMailStatus& Status, const IMailClient* Client) {
    TWriter Out(TKind::Status);
    PutStatus(Out, Status);
    Out.U8(Client && Client->LoggedOn());
    Reply(Out);
}

// States the protocol's version, before any other frame: a program of another build refuses us.
void Hello() {
    TWriter Out(TKind::Hello);
    Out.U64(Version);
    Reply(Out);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
// Answers one request. The switch has no default: a kind added to TKind does not compile without
// its case here (a call's, or one that ends the reader).
void Serve(const std::string& Body, std::unique_ptr<IMailClient>& Client) {
    const IMailModule* Module = MailModuleObject();
    const auto Kind = static_cast<TKind>(Body[0]);
    Serving = Kind;
    TReader In(Body.data() + 1, Body.size() - 1);
    AskTicks = In.Bool();
    const auto NoClient = [&] { Status(TMailStatus::Failed("The mail reader holds no account."), nullptr); };
    switch (Kind) {
    case TKind::Open: {
        Account = GetAccount(In);
        std::string Password = In.Str();
        const std::string Authorities = In.Str();
        // The computer's name, which the fence keeps the reader from asking the system for.
        MailModuleComputerName(In.Str().c_str());
        Whole(In);
        Client = Module->NewClient(Account, Password, Authorities, &Ticks);
        std::fill(Password.begin(), Password.end(), '\0');
        Status({}, Client.get());
        return;
    }
    case TKind::LogOn:
        Whole(In);
        if (!Client) return NoClient();
        Status(Client->LogOn(), Client.get());
        return;
    case TKind::LogOff:
        Whole(In);
        if (Client) Client->LogOff();
        Status({}, Client.get());
        return;
    case TKind::Envelopes: {
        Whole(In);
        if (!Client) return NoClient();
        std::vector<TMailEnvelope> Envelopes;
        const TMailStatus Result = Client->Envelopes(Envelopes);
        for (const TMailEnvelope& Envelope : Envelopes) {
            TWriter Out(TKind::Envelope);
            PutEnvelope(Out, Envelope);
            Reply(Out, true);
        }
        Status(Result, Client.get());
        return;
    }
    case TKind::Fetch: {
        const std::string Uid = In.Str();
        Whole(In);
        if (!Client) return NoClient();
        TMailMessage Message;
        const TMailStatus Result = Client->Fetch(Uid, {}, Message);
        TWriter Out(TKind::Message);
        PutMessage(Out, Message);
        Reply(Out);
        Status(Result, Client.get());
        return;
    }
    case TKind::Delete: {
        const std::string Uid = In.Str();
        Whole(In);
        if (!Client) return NoClient();
        Status(Client->Delete(Uid), Client.get());
        return;
    }
    case TKind::Send: {
        TMailOutgoing Mail = GetOutgoing(In);
        Whole(In);
        if (!Client) return NoClient();
        if (!TakePassed(Mail.Attachments.size(), Mail.AttachmentFiles))
            return Status(TMailStatus::Failed("The attachments did not reach the mail reader."), Client.get());
        std::vector<TMailDelivery> Deliveries;
        const TMailStatus Result = Client->Send(Mail, Deliveries);
        for (const int File : Mail.AttachmentFiles)
            ::close(File);
        for (const TMailDelivery& Delivery : Deliveries) {
            TWriter Out(TKind::Delivery);
            PutDelivery(Out, Delivery);
            Reply(Out);
        }
        Status(Result, Client.get());
        return;
    }
    case TKind::ReadMessage: {
        const std::string Data = In.Str(IMailClient::MaxMessageSize);
        Whole(In);
        TMailMessage Message;
        const TMailStatus Result = Module->ReadMessage(Data.data(), Data.size(), {}, Message);
        TWriter Out(TKind::Message);
        PutMessage(Out, Message);
        Reply(Out);
        Status(Result, Client.get());
        return;
    }
    case TKind::TryStart: {
        // A path that names no program: without the filter the attempt fails as "no such file",
        // with it as "not permitted", and either way nothing starts.
        char Path[] = "/nonexistent/lumivex-mail-reader-start";
        std::string Argument = In.Str();
        Whole(In);
        char* Arguments[] = {Path, Argument.data(), nullptr};
        ::execve(Path, Arguments, environ);
        TWriter Out(TKind::Tried);
        Out.U64(static_cast<uint64_t>(errno));
        Reply(Out);
        Status({}, Client.get());
        return;
    }
    // No request here: answers come only to the reader's questions (read where it asks), and
    // replies go the other way.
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
        break;
    }
    // None of the program's requests, or a byte that is no kind.
    std::_Exit(2);
}
#pragma GCC diagnostic pop

} // namespace

// Ends the process once the program's end of its socket is closed (the program ended, or ended
// this reader), whatever the reader is doing meanwhile; the program's shutdown of its writing
// alone asks the reader to log off and end by itself.
void EndWithProgram() {
    std::thread([] {
        for (;;) {
            pollfd Wait{Socket, 0, 0};
            if (::poll(&Wait, 1, -1) > 0 && (Wait.revents & (POLLHUP | POLLERR | POLLNVAL))) std::_Exit(0);
        }
    }).detach();
}

// Arguments: the program's process id, the address-space limit in bytes (0: none), "guard" or
// "noguard" (MailModuleWatch), "landlock" or "nolandlock" and "system-trust" or "own-trust"
// (ReaderFence::TStart).
int main(int argc, char** argv) {
    if (argc != 6) return 2;
    std::signal(SIGPIPE, SIG_IGN);
    Hello();
    const ReaderFence::TStart Start{static_cast<pid_t>(std::strtol(argv[1], nullptr, 10)),
                                    std::strtoull(argv[2], nullptr, 10), std::strcmp(argv[4], "landlock") == 0,
                                    std::strcmp(argv[5], "system-trust") == 0};
    if (const std::string Refused = ReaderFence::Close(Start); !Refused.empty()) {
        // No mail is read unfenced: the program says so.
        TWriter Out(TKind::Unfenced);
        Out.Str(Refused);
        Reply(Out);
        return 2;
    }
    EndWithProgram();
    MailModuleWatch(&Told, std::strcmp(argv[3], "guard") == 0);
    MailModuleHost(&Connect, &Part);

    std::unique_ptr<IMailClient> Client;
    for (;;) {
        const std::string Body = NextRequest();
        if (Body.empty()) {
            // The program is done with the client: it logs off as it goes.
            Client.reset();
            return 0;
        }
        try {
            Serve(Body, Client);
        } catch (const std::bad_alloc&) {
            // What the module holds may be torn: the program starts a fresh reader.
            TWriter Out(TKind::NoMemory);
            Reply(Out);
            std::_Exit(3);
        }
    }
}
