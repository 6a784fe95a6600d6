// The program's side of the mail reader against a stand-in reader that plays a hostile or broken
// one (standin/ReaderStandIn.cpp): what it sends is bounded, a call's time limit holds whatever it
// announces, the user is told who failed, a reader of another build is named as such, only a
// client's reader in its own call is connected, only to the server the call talks to and no more
// often than a call needs, nothing it sends outside a call is taken (a reader that sends anything
// between calls is replaced), and what the reader writes to stderr reaches the
// test's output in the sanitizer builds.
#include "../../support/LocalPorts.h"
#include "../../support/QtPrinters.h"
#include "../../support/Sanitizers.h"

#include "platform/mail/MailReader.h"
#include "platform/mail/MailWire.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;

const std::string Crashed = "The mail reader stopped while talking to the server (it crashed); the connection was closed.";
const std::string NoMemory =
    "The mail reader stopped while talking to the server (it ran out of memory); the connection was closed.";
const std::string Late = "The mail reader stopped while talking to the server (it took too long); the connection was closed.";
const std::string Garbled = "The mail reader stopped while talking to the server (it sent an answer the program cannot "
                            "read); the connection was closed.";
const std::string LateParse = "This message could not be read safely: the mail reader stopped on it (it took too long).";
const std::string ServerGarbled = "The server sent a reply that the program cannot read; the connection was closed.";

// A line of /proc/self/status in kB ("VmHWM", "VmRSS").
uint64_t StatusKb(const std::string& Name) {
    std::ifstream Status("/proc/self/status");
    std::string Line;
    while (std::getline(Status, Line))
        if (Line.rfind(Name + ":", 0) == 0) return std::strtoull(Line.c_str() + Name.size() + 1, nullptr, 10);
    return 0;
}

// Starts the process's peak memory anew from what it holds now.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

class StandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        Before = MailReader::Limits();
        Program = MailReader::SetProgram(LUMIVEX_READER_STANDIN);
    }
    void TearDown() override {
        MailReader::SetProgram(Program);
        MailReader::SetLimits(Before);
        ::unsetenv("LUMIVEX_STANDIN_PLAY");
        MailReader::SetObserver({});
        MailReader::EndSpare();
    }
    // A listing from a stand-in playing Part.
    TMailStatus List(const std::string& Part, std::vector<TMailEnvelope>& Envelopes) {
        ::setenv("LUMIVEX_STANDIN_PLAY", Part.c_str(), 1);
        const auto Client = NewMailClient({}, "secret");
        return Client->Envelopes(Envelopes);
    }
    // A fetch from a stand-in playing Part.
    TMailStatus Fetch(const std::string& Part) {
        ::setenv("LUMIVEX_STANDIN_PLAY", Part.c_str(), 1);
        const auto Client = NewMailClient({}, "secret");
        TMailMessage Message;
        return Client->Fetch("1", ::testing::TempDir(), Message);
    }
    MailReader::TLimits Before;
    // The reader named before (LUMIVEX_TEST_MAIL_READER's), put back after the test.
    std::string Program;
};

// The reader named to the tests (LUMIVEX_TEST_MAIL_READER, else none) is given back by the
// stand-in's naming, which the fixture puts back after each test: every test of the run starts it.
TEST_F(StandInTest, TheReaderNamedBeforeIsGivenBack) {
    const char* Named = std::getenv("LUMIVEX_TEST_MAIL_READER");
    EXPECT_EQ(Program, Named ? Named : "");
    EXPECT_EQ(MailReader::SetProgram(LUMIVEX_READER_STANDIN), LUMIVEX_READER_STANDIN);
}

// Each part the stand-in plays, and what the user is told of it.
TEST_F(StandInTest, TheUserIsToldWhoFailed) {
    MailReader::TLimits Limits = Before;
    Limits.CallTime = 1500;
    Limits.ParseTime = 1000;
    Limits.ParseTimePerMB = 0;
    MailReader::SetLimits(Limits);
    const struct {
        const char* Part;
        bool Fetching; // else listing
        std::string Told;
        TReaderEnd End;
        bool MessageAtFault;
    } Cases[] = {
        {"crash", false, Crashed, TReaderEnd::Crashed, false},
        {"no-memory", false, NoMemory, TReaderEnd::OutOfMemory, false},
        {"garbage", false, Garbled, TReaderEnd::Unreadable, false},
        // Parse steps announced again and again do not hold a fetch past its limit.
        {"steps", true, LateParse, TReaderEnd::TookTooLong, true},
        // A listing transfers and parses no message: a step announced in it would lengthen its time.
        {"transfer", false, Garbled, TReaderEnd::Unreadable, false},
        {"steps", false, Garbled, TReaderEnd::Unreadable, false},
        {"server-unreadable", false, ServerGarbled, TReaderEnd::None, false},
        {"other-version", false, MailWire::OtherVersion, TReaderEnd::None, false},
        {"no-hello", false, MailWire::OtherVersion, TReaderEnd::None, false},
        // A fetch the reader says went well without the message it fetched.
        {"status-alone", true, Garbled, TReaderEnd::Unreadable, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Part) + (C.Fetching ? " (fetch)" : " (listing)"));
        std::vector<TMailEnvelope> Envelopes;
        const auto Began = std::chrono::steady_clock::now();
        const TMailStatus Status = C.Fetching ? Fetch(C.Part) : List(C.Part, Envelopes);
        EXPECT_FALSE(Status.Ok);
        EXPECT_EQ(Status.Reason, C.Told);
        EXPECT_EQ(Status.ReaderEnd, C.End);
        EXPECT_EQ(Status.MessageAtFault, C.MessageAtFault);
        EXPECT_LT(std::chrono::steady_clock::now() - Began, 30s);
    }
}

// A reader's attachments are written by the program, inside the message's folder, under names
// it cleaned; one that names what it did not send, sends a name twice or more than a message
// holds is not read further.
TEST_F(StandInTest, AReadersAttachmentsAreCheckedAndWrittenInsideTheFolder) {
    QTemporaryDir Outer;
    ASSERT_TRUE(QDir(Outer.path()).mkpath("a/b"));
    const std::string Folder = Outer.path().toStdString() + "/a/b";
    const struct {
        const char* Part;
        bool Ok;
        std::vector<std::string> Files; // in the folder afterwards
    } Cases[] = {
        {"part-outside", true, {"outside"}},
        {"part-unsent", false, {"sent.txt"}},
        {"part-twice", false, {"twice.txt"}},
        {"part-flood", false, {}},
        // An attachment after the message that would have named it (one after the call's end:
        // AReaderThatSendsAfterItsCallIsReplaced).
        {"part-after-message", false, {}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Part);
        ::setenv("LUMIVEX_STANDIN_PLAY", C.Part, 1);
        TMailMessage Message;
        const TMailStatus Status = NewMailClient({}, "secret")->Fetch("1", Folder, Message);
        EXPECT_EQ(Status.Ok, C.Ok) << Status.Reason;
        if (!C.Ok) {
            EXPECT_EQ(Status.Reason, Garbled);
            EXPECT_EQ(Message.Text, "") << "a failed fetch shows nothing";
        } else {
            ASSERT_EQ(Message.Attachments.size(), 1u);
            EXPECT_EQ(Message.Attachments[0].Path, Folder + "/outside");
        }
        QStringList Files = QDir(QString::fromStdString(Folder)).entryList(QDir::Files | QDir::Hidden);
        std::vector<std::string> Names;
        for (const QString& File : Files)
            Names.push_back(File.toStdString());
        EXPECT_EQ(Names, C.Files);
        EXPECT_EQ(QDir(Outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"a"});
        for (const QString& File : Files)
            QFile::remove(QString::fromStdString(Folder) + "/" + File);
    }
}

// A port of 127.0.0.1 standing for the account's servers, which counts the connections made to it.
class TCountingServer {
public:
    TCountingServer() {
        FSocket = LocalPorts::ListenOnAnyPort(FPort, SOCK_NONBLOCK);
        // Room for every connection a flood could make, so that none waits to be taken.
        if (FSocket >= 0) ::listen(FSocket, 1024);
    }
    ~TCountingServer() {
        if (FSocket >= 0) ::close(FSocket);
    }
    bool Ok() const { return FSocket >= 0; }
    // An account whose incoming and outgoing server it is.
    TMailAccount Account() const {
        TMailAccount Account;
        Account.Incoming = {"127.0.0.1", static_cast<uint16_t>(FPort), TMailSecurity::Tls};
        Account.Outgoing = Account.Incoming;
        Account.User = "tester";
        return Account;
    }
    // The connections made since it was last asked.
    int Connections() {
        int Count = 0;
        for (int Made; (Made = ::accept4(FSocket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++Count)
            ::close(Made);
        return Count;
    }

private:
    int FSocket = -1;
    int FPort = 0;
};

// A reader that asks for a connection 500 times in one call is ended as at fault once it asks
// for more than a call needs; the server sees no more than that.
TEST_F(StandInTest, AReaderGetsNoMoreConnectionsThanACallNeeds) {
    TCountingServer Server;
    ASSERT_TRUE(Server.Ok());
    ::setenv("LUMIVEX_STANDIN_PLAY", "connect-flood", 1);
    const TMailStatus Status = NewMailClient(Server.Account(), "secret")->LogOn();
    EXPECT_FALSE(Status.Ok);
    EXPECT_EQ(Status.ReaderEnd, TReaderEnd::Unreadable);
    EXPECT_EQ(Status.Reason, std::string("The mail reader stopped while talking to the server (it ") +
                                 MailWire::TooManyConnections + "); the connection was closed.");
    EXPECT_EQ(Server.Connections(), static_cast<int>(MailWire::MaxConnections));
}

// Only a client's own reader, in a call of its own that talks to a server, is connected: not
// the module's reader that takes a message apart, not a client's in a call that needs no server,
// not one that asks before it was handed any call.
TEST_F(StandInTest, OnlyAClientsReaderInItsCallIsConnected) {
    TCountingServer Server;
    ASSERT_TRUE(Server.Ok());
    const std::string Raw = "From: a@example.org\r\nSubject: Hi\r\n\r\nHello.\r\n";
    const struct {
        const char* Name;
        const char* Part;
        // The call; none for one that gives no status.
        std::function<std::optional<TMailStatus>()> Call;
        bool Ok;
        int Connections;
    } Cases[] = {
        {"a client's log-on", "connect", [&] { return NewMailClient(Server.Account(), "secret")->LogOn(); },
         true, 1},
        {"a client's start of a program", "connect",
         [&] {
             MailReader::TryStart(*NewMailClient(Server.Account(), "secret"));
             return std::nullopt;
         },
         false, 0},
        {"the module's message taken apart", "connect",
         [&] {
             TMailMessage Message;
             return MailReader::Module()->ReadMessage(Raw.data(), Raw.size(), ::testing::TempDir(), Message);
         },
         false, 0},
        {"a reader given no call yet", "connect-early",
         [&] { return NewMailClient(Server.Account(), "secret")->LogOn(); }, false, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        ::setenv("LUMIVEX_STANDIN_PLAY", C.Part, 1);
        if (const std::optional<TMailStatus> Status = C.Call()) {
            EXPECT_EQ(Status->Ok, C.Ok) << Status->Reason;
            if (!C.Ok) {
                EXPECT_EQ(Status->Reason, Garbled);
            }
        }
        EXPECT_EQ(Server.Connections(), C.Connections);
    }
}

// A call is connected only to the server it talks to: the log-on, a listing, a fetch and a
// deletion to the incoming one, a send to the outgoing one. A reader that asks for the other (it
// holds the password: it could mail out what it read) is ended as at fault, and neither server
// is reached for it.
TEST_F(StandInTest, ACallIsConnectedOnlyToItsOwnServer) {
    TCountingServer Incoming, Outgoing;
    ASSERT_TRUE(Incoming.Ok() && Outgoing.Ok());
    TMailAccount Account = Incoming.Account();
    Account.Outgoing = Outgoing.Account().Incoming;
    const struct {
        const char* Name;
        std::function<TMailStatus(IMailClient&)> Call;
        bool Outgoing; // the server it talks to
    } Cases[] = {
        {"log-on", [](IMailClient& Client) { return Client.LogOn(); }, false},
        {"listing",
         [](IMailClient& Client) {
             std::vector<TMailEnvelope> Envelopes;
             return Client.Envelopes(Envelopes);
         },
         false},
        {"fetch",
         [](IMailClient& Client) {
             TMailMessage Message;
             return Client.Fetch("1", ::testing::TempDir(), Message);
         },
         false},
        {"deletion", [](IMailClient& Client) { return Client.Delete("1"); }, false},
        {"send",
         [](IMailClient& Client) {
             std::vector<TMailDelivery> Deliveries;
             return Client.Send({}, Deliveries);
         },
         true},
    };
    for (const auto& C : Cases)
        for (const bool AsksOutgoing : {false, true}) {
            SCOPED_TRACE(std::string(C.Name) + (AsksOutgoing ? ", asking for the outgoing server"
                                                             : ", asking for the incoming server"));
            ::setenv("LUMIVEX_STANDIN_PLAY", AsksOutgoing ? "connect-outgoing" : "connect", 1);
            const TMailStatus Status = C.Call(*NewMailClient(Account, "secret"));
            const bool Own = AsksOutgoing == C.Outgoing;
            EXPECT_EQ(Status.Ok, Own) << Status.Reason;
            if (!Own) {
                EXPECT_EQ(Status.Reason, Garbled);
            }
            EXPECT_EQ(Incoming.Connections(), Own && !C.Outgoing ? 1 : 0);
            EXPECT_EQ(Outgoing.Connections(), Own && C.Outgoing ? 1 : 0);
        }
}

// What a reader sends once a call has ended (an attachment, a question for a connection), in
// the write of the call's status or between calls, is taken for no call and fails none, and the
// reader that sent it is not trusted with another: it is ended, and the next call runs in a new
// reader and goes well. No file is written for it in either call's folder and no connection made.
TEST_F(StandInTest, AReaderThatSendsAfterItsCallIsReplaced) {
    TCountingServer Server;
    ASSERT_TRUE(Server.Ok());
    QTemporaryDir Work;
    ASSERT_TRUE(Work.isValid());
    ASSERT_TRUE(QDir(Work.path()).mkpath("first") && QDir(Work.path()).mkpath("next"));
    std::vector<pid_t> Readers; // started for the client, on the calls' thread (this one)
    MailReader::SetObserver({[&](pid_t Reader) { Readers.push_back(Reader); }, {}});
    for (const std::string Part : {"part-after-status", "part-between-calls", "connect-between"}) {
        SCOPED_TRACE(Part);
        Readers.clear();
        // The stand-in says through it when it has sent what follows the call's end.
        const std::string Told = Work.path().toStdString() + "/" + Part;
        ASSERT_EQ(::mkfifo(Told.c_str(), 0600), 0);
        const int Fifo = ::open(Told.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(Fifo, 0);
        ::setenv("LUMIVEX_STANDIN_PLAY", (Part + " " + Told).c_str(), 1);
        const auto Client = NewMailClient(Server.Account(), "secret");
        const auto Fetch = [&](const char* Folder) {
            TMailMessage Message;
            return Client->Fetch("1", Work.path().toStdString() + "/" + Folder, Message);
        };
        const TMailStatus First = Fetch("first");
        EXPECT_TRUE(First.Ok) << First.Reason;
        // The reader has sent what follows the call's end before the next call begins.
        pollfd Wait{Fifo, POLLIN, 0};
        ASSERT_EQ(::poll(&Wait, 1, 30000), 1);
        const TMailStatus Next = Fetch("next");
        EXPECT_TRUE(Next.Ok) << Next.Reason;
        ::close(Fifo);
        EXPECT_EQ(Readers.size(), 2u) << "the next call ran in the reader that sent between the calls";
        for (const char* Folder : {"first", "next"})
            EXPECT_EQ(QDir(Work.path() + "/" + Folder)
                          .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList{})
                << Folder;
        EXPECT_EQ(Server.Connections(), 0);
    }
}

// A server's refusal of a megabyte is told cut to a few hundred characters, the cut marked.
TEST_F(StandInTest, ALongRefusalIsCut) {
    std::vector<TMailEnvelope> Envelopes;
    const TMailStatus Status = List("long-refusal", Envelopes);
    EXPECT_FALSE(Status.Ok);
    EXPECT_TRUE(Status.Refused);
    EXPECT_EQ(Status.Reason.size(), MailWire::MaxReason);
    EXPECT_EQ(Status.Reason.rfind("The log-on failed. The server said: nnn", 0), 0u) << Status.Reason.substr(0, 80);
    EXPECT_EQ(Status.Reason.substr(Status.Reason.size() - 4), "n...");
}

// What a reader lists is bounded: a listing past its caps ends the reader, tells the user and
// keeps nothing; the program's memory meanwhile stays within the caps and what a listing holds.
// An inbox of tens of thousands of ordinary messages lists whole.
TEST_F(StandInTest, AListingIsBounded) {
    const struct {
        const char* Part;
        bool Ok;
        std::string Told;
        TReaderEnd End;
        size_t Listed;
    } Cases[] = {
        {"ordinary", true, "", TReaderEnd::None, 30000},
        // 20 000 envelopes with subjects of 1 MB: the first is refused.
        {"flood-subjects", false, Garbled, TReaderEnd::Unreadable, 0},
        {"flood-count", false, MailWire::TooMuchListed, TReaderEnd::None, 0},
        {"flood-bytes", false, MailWire::TooMuchListed, TReaderEnd::None, 0},
        {"flood-empty", false, MailWire::TooMuchListed, TReaderEnd::None, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Part);
        const uint64_t Held = StatusKb("VmRSS");
        ResetPeak();
        std::vector<TMailEnvelope> Envelopes;
        const TMailStatus Status = List(C.Part, Envelopes);
        const uint64_t Grown = (StatusKb("VmHWM") - std::min(Held, StatusKb("VmHWM"))) >> 10;
        std::printf("[ memory   ] %s: the program's peak grew by %llu MB\n", C.Part,
                    static_cast<unsigned long long>(Grown));
        EXPECT_EQ(Status.Ok, C.Ok) << Status.Reason;
        EXPECT_EQ(Status.Reason, C.Told);
        EXPECT_EQ(Status.ReaderEnd, C.End);
        EXPECT_EQ(Envelopes.size(), C.Listed);
        // The cap (128 MB of what the envelopes cost held) and the frames on their way; the address
        // sanitizer keeps what was freed aside for a while and adds an eighth for its shadow, the
        // thread sanitizer several times the memory. Empty strings counted by their bytes alone
        // grew the peak past 580 MB.
        EXPECT_LT(Grown, Sanitizers::Thread() ? 1024u : Sanitizers::Address() ? 320u : 256u);
    }
}

// What the reader writes to stderr reaches the test's output in the sanitizer builds (where a
// sanitizer's report in it then fails its test), and goes nowhere elsewhere.
TEST_F(StandInTest, AReportFromInsideTheReaderIsSeen) {
    ::testing::internal::CaptureStderr();
    MailReader::EndSpare();
    std::vector<TMailEnvelope> Envelopes;
    const TMailStatus Status = List("report", Envelopes);
    const std::string Written = ::testing::internal::GetCapturedStderr();
    if (!MailReader::ReaderReportsShown()) {
        EXPECT_EQ(Written, "");
        return;
    }
    EXPECT_NE(Written.find("lumivex stand-in: a report from inside the reader"), std::string::npos) << Written;
    if (Sanitizers::Address()) {
        EXPECT_NE(Written.find("AddressSanitizer"), std::string::npos) << Written;
        EXPECT_EQ(Status.ReaderEnd, TReaderEnd::Crashed) << Status.Reason;
    }
}

} // namespace
