// Plays a hostile mail reader against the program's side of its calls (ReaderCall.h, taken as the
// client in MailReader.cpp takes it): a run of calls, each with the bytes the reader sends in it,
// in pieces of every size, and bytes it sends between two calls; any frame in any order and size.
// Whatever arrives, nothing may crash or leak, and after every call: an attachment is written only
// into the folder of its own call, never over a file, a call's attachments hold no more than a
// message can; a connection is made only for a client's reader in a call that talks to a server,
// only to that server, at most MaxConnections; a fetch that went well brought its message, a
// listing kept its caps.
//
// The input: its first byte sets the size of the pieces; then records, each a control byte and a
// 3-byte length (little endian) of the bytes that follow it. Control: bit 7, the bytes come
// between two calls (or, once the reader ended, before the next reader's request); else bits 0
// to 3 choose the call (Calls, modulo their count), and bit 4 makes it the module's reader's (a
// fresh one, with no account) instead of a client's.
#include "platform/mail/MailParts.h"
#include "platform/mail/ReaderCall.h"
#include "support/FuzzWorkFolder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;
using MailWire::TKind;

namespace {

// The calls the program makes, as the wire's table of calls names them (MailWire::CallOf).
constexpr size_t CallCount = [] {
    size_t Count = 0;
    for (int Kind = 0; Kind < 256; ++Kind)
        Count += MailWire::CallOf(static_cast<TKind>(Kind)).Call;
    return Count;
}();
constexpr std::array<TKind, CallCount> Calls = [] {
    std::array<TKind, CallCount> Found{};
    size_t At = 0;
    for (int Kind = 0; Kind < 256; ++Kind)
        if (MailWire::CallOf(static_cast<TKind>(Kind)).Call) Found[At++] = static_cast<TKind>(Kind);
    return Found;
}();

// The replies' results of one call, and the taker the client gives the call Kind.
struct TResults {
    TMailMessage Message;
    std::vector<TMailEnvelope> Envelopes;
    std::vector<TMailDelivery> Deliveries;
    int Tried = -1;
};
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
// The switch has no default: a kind added to TKind does not compile without its line here.
TReaderCall::TTake TakerOf(TKind Kind, TResults& Results, const TMailParts& Parts) {
    switch (Kind) {
    case TKind::Envelopes:
        return TReaderCall::Envelopes(Results.Envelopes);
    case TKind::Fetch:
    case TKind::ReadMessage:
        return TReaderCall::Message(Results.Message, Parts);
    case TKind::Send:
        return TReaderCall::Deliveries(Results.Deliveries, 2);
    case TKind::TryStart:
        return TReaderCall::Tried(Results.Tried);
    case TKind::LogOn:
    case TKind::LogOff:
    case TKind::Delete:
    // Not a call.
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
        break;
    }
    return {};
}
#pragma GCC diagnostic pop

// Files each message folder holds before its call, named as hostile names are cleaned to: none
// may be written over.
constexpr const char* Present[] = {"passwd", "a.txt", "attachment", "late.txt"};
constexpr char Kept[] = "the user's own";

void Ensure(bool Holds) {
    if (!Holds) std::abort();
}

class TCounted : public TReaderCall::THost {
public:
    bool Connect(bool Outgoing) override {
        ++Connections[Outgoing];
        return true;
    }
    bool Ticks() override { return true; }
    void Stepped(TMailStep, uint64_t) override {}
    uint64_t Connections[2] = {0, 0};
};

// The reader the calls are made in, kept between calls as the client keeps it.
struct TReader {
    MailWire::TFrameReader Frames;
    bool Alive = false;
    bool Greeted = false;
};

// The names of Folder's entries, read without the C library's directory streams: the address
// sanitizer's allocator makes their buffer cost the target most of its time.
std::vector<std::string> Names(const fs::path& Folder) {
    const int Read = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Ensure(Read >= 0);
    std::vector<std::string> Found;
    alignas(dirent64) static char Buffer[1 << 16];
    for (long Got; (Got = ::syscall(SYS_getdents64, Read, Buffer, sizeof Buffer)) > 0;)
        for (long At = 0; At < Got;) {
            const auto* Entry = reinterpret_cast<const dirent64*>(Buffer + At);
            At += Entry->d_reclen;
            if (std::strcmp(Entry->d_name, ".") != 0 && std::strcmp(Entry->d_name, "..") != 0)
                Found.emplace_back(Entry->d_name);
        }
    ::close(Read);
    return Found;
}

// A folder's files, each by its inode and size: a file written over (atomically, as the program
// writes) is another inode.
using TFiles = std::map<std::string, std::pair<ino_t, off_t>>;

// The files of Folder; aborts on anything but a plain file.
TFiles Files(const fs::path& Folder) {
    TFiles Found;
    for (const std::string& Name : Names(Folder)) {
        struct stat File {};
        Ensure(::lstat((Folder / Name).c_str(), &File) == 0 && S_ISREG(File.st_mode));
        Found[Name] = {File.st_ino, File.st_size};
    }
    return Found;
}

class TRun {
public:
    explicit TRun(const fs::path& Root) : FRoot(Root) {}

    // The call Control chooses, with Bytes arriving in it in pieces of Piece bytes.
    void Call(uint8_t Control, const char* Bytes, size_t Size, size_t Piece) {
        const TKind Kind = Calls[(Control & 0x0f) % Calls.size()];
        const MailWire::TCall Form = MailWire::CallOf(Kind);
        const bool Client = !(Control & 0x10);
        // The module's readers last one call; a client's is replaced once it has ended, or once it
        // sent anything after its last call's end (the client ends it then). A new one may have
        // sent bytes before the call's request.
        if (!Client || !FReader.Alive || !FClient || FReader.Frames.Holds()) {
            FReader = {};
            FReader.Frames.Feed(FEarly.data(), FEarly.size());
            FEarly.clear();
        }
        const bool Opening = Client && !FReader.Alive;
        FClient = Client;

        // A call that brings a message writes its attachments into a folder of its own.
        const bool Brings = Form.Brings == TKind::Message;
        const fs::path Folder = FRoot / ("message" + std::to_string(FFolders.size()));
        const TFiles Before = Brings ? Prepare(Folder) : TFiles();
        TMailParts Parts(Folder.string());
        TResults Results;
        const TReaderCall::TTake Take = TakerOf(Kind, Results, Parts);
        bool Brought = false;
        const TReaderCall::TTake Taking = [&](MailWire::TReply& Reply) {
            const bool Taken = Take && Take(Reply);
            Brought = Brought || (Taken && Reply.Kind == TKind::Message);
            return Taken;
        };
        TCounted Host;
        TReaderCall Call(Kind, Client, FReader.Greeted, Opening, Taking, Brings ? &Parts : nullptr, Host,
                         MailReader::DefaultLimits(), 0);
        Call.Take(FReader.Frames, 0);
        size_t At = 0;
        if (!Call.Over()) {
            Call.Sent();
            for (; At < Size && !Call.Over(); At += std::min(Piece, Size - At)) {
                FReader.Frames.Feed(Bytes + At, std::min(Piece, Size - At));
                Call.Take(FReader.Frames, 0);
            }
        }
        // What it sent no more of: it ended. What came after the call's end comes between calls.
        Call.Fail(TReaderEnd::Crashed);
        FReader.Alive = Call.Answered();
        FReader.Greeted = Call.Greeted();
        if (FReader.Alive) FReader.Frames.Feed(Bytes + At, Size - At);

        const TMailStatus Status = Call.Status();
        // Connections only to the server the call talks to.
        const MailWire::TServer Server = Client ? Form.Server : MailWire::TServer::None;
        Ensure(Host.Connections[0] <= (Server == MailWire::TServer::Incoming ? MailWire::MaxConnections : 0));
        Ensure(Host.Connections[1] <= (Server == MailWire::TServer::Outgoing ? MailWire::MaxConnections : 0));
        Ensure(!(Status.Ok && Brings) || Brought);
        Ensure(Results.Envelopes.size() <= MailWire::MaxEnvelopes && Results.Deliveries.size() <= 2);
        if (Brings) Check(Folder, Before);
    }

    // Bytes the reader sends between two calls; when it has ended, those the next one sends
    // before its call's request.
    void Between(const char* Bytes, size_t Size) {
        if (FReader.Alive) FReader.Frames.Feed(Bytes, Size);
        else FEarly.append(Bytes, Size);
    }

    // No folder of an earlier call has changed since its call, and nothing was written beside
    // them.
    void CheckAll() const {
        for (const auto& [Folder, Held] : FFolders)
            Ensure(Files(Folder) == Held);
        for (const std::string& Name : Names(FRoot))
            Ensure(FFolders.count(FRoot / Name) == 1);
    }

    // Removes the folders of the calls.
    void Clear() const {
        for (const auto& [Folder, Held] : FFolders) {
            for (const auto& [Name, File] : Held)
                Ensure(::unlink((Folder / Name).c_str()) == 0);
            Ensure(::rmdir(Folder.c_str()) == 0);
        }
    }

private:
    // Makes Folder with the files Present in it; they as made.
    static TFiles Prepare(const fs::path& Folder) {
        fs::create_directory(Folder);
        TFiles Made;
        for (const char* Name : Present) {
            const int File = ::open((Folder / Name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            struct stat Written {};
            Ensure(File >= 0 && ::write(File, Kept, sizeof Kept) == sizeof Kept &&
                   ::fstat(File, &Written) == 0);
            ::close(File);
            Made[Name] = {Written.st_ino, Written.st_size};
        }
        return Made;
    }

    // Folder, just called into, holds the files it held before (Before), as they were, and those
    // written for its call, within what a message holds.
    void Check(const fs::path& Folder, const TFiles& Before) {
        TFiles Now = Files(Folder);
        FFolders[Folder] = Now;
        uint64_t Written = 0;
        for (const auto& [Name, File] : Before) {
            Ensure(Now[Name] == File);
            Now.erase(Name);
        }
        for (const auto& [Name, File] : Now)
            Written += static_cast<uint64_t>(File.second);
        Ensure(Now.size() <= IMailClient::MaxAttachments && Written <= MailWire::MaxParts);
    }

    const fs::path FRoot;
    TReader FReader;
    std::string FEarly; // what the next new reader sends before its call's request
    bool FClient = false;
    std::map<fs::path, TFiles> FFolders;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Each attachment is written and flushed: in memory where the system has a folder for it,
    // unless the run names its own.
    std::error_code Error;
    if (!std::getenv("TMPDIR") && fs::is_directory("/dev/shm", Error)) ::setenv("TMPDIR", "/dev/shm", 1);
    // The program's record of the temporary files it writes goes into the work folder.
    ::setenv("LUMIVEX_HOME", (FuzzSupport::WorkFolder("reader-frames-fuzz") / "home").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    const fs::path Work = FuzzSupport::WorkFolder("reader-frames-fuzz");
    const fs::path Root = Work / "messages";
    static const bool Made = fs::create_directory(Root);
    (void)Made;
    const size_t Piece = Data[0] < 0x80 ? 1 + Data[0] % 64 : size_t(1) << (Data[0] % 21);
    {
        TRun Run(Root);
        const char* Bytes = reinterpret_cast<const char*>(Data);
        for (size_t At = 1; At + 4 <= Size;) {
            const uint8_t Control = Data[At];
            const size_t Length =
                std::min<size_t>(Data[At + 1] | Data[At + 2] << 8 | Data[At + 3] << 16, Size - At - 4);
            if (Control & 0x80)
                Run.Between(Bytes + At + 4, Length);
            else
                Run.Call(Control, Bytes + At + 4, Length, Piece);
            At += 4 + Length;
        }
        Run.CheckAll();
        Run.Clear();
    }
    for (const std::string& Name : Names(Work))
        Ensure(Name == "messages" || Name == "home");
    return 0;
}
