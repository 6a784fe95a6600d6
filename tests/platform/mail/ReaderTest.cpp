// The mail reader runs in a process of its own: a message or a server reply that ends it ends
// one call, named, and the next call works on a fresh reader. The reader is fenced in (no core
// file, only its socket inherited, no program started) and none is left once its client is gone.
// The tests turn MimeShape's quick refusal off, so that the deep messages reach libetpan's
// parser and only the process boundary stands between them and the test program.
#include "MailTestSupport.h"

#include "../../support/HostileImap.h"
#include "../../support/QtPrinters.h"

#include "platform/mail/MailReader.h"
#include "platform/mail/MailWire.h"
#include "rtl/Clock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <future>
#include <mutex>
#include <thread>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using MailTestSupport::RawMessage;
using MailTestSupport::TMailTest;

namespace {

// A multipart message whose first delimiter is a close delimiter ("--TOP--") followed by another
// delimiter of the same boundary, which libetpan takes as a delimiter still; behind it lies Part.
std::string AfterClose(const std::string& Subject, const std::string& Part) {
    return "From: Mallory <mallory@example.org>\r\nTo: tester@example.org\r\nSubject: " + Subject +
           "\r\nDate: Mon, 7 Dec 2026 11:00:00 +0100\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"TOP\"\r\n\r\n--TOP--\r\n--TOP\r\n" +
           Part;
}

// The 400 KB message: behind the after-close shape, a Content-Type holding 200 000 nested comments.
std::string CommentMessage() {
    return AfterClose("Comments", "Content-Type: text/plain; x=" + std::string(200000, '(') +
                                      std::string(200000, ')') + "\r\n\r\nHello.\r\n--TOP--\r\n");
}

// The after-close shape with Levels nested multiparts behind it.
std::string DeepMessage(int Levels) {
    return AfterClose("Deep", MailTest::NestedMessage("", Levels));
}

// Where the link Path leads, as the kernel says it.
std::string LinkOf(const QString& Path) {
    char Target[256];
    const ssize_t Size = ::readlink(Path.toLocal8Bit().constData(), Target, sizeof Target);
    return Size > 0 ? std::string(Target, static_cast<size_t>(Size)) : std::string();
}

bool Gone(pid_t Pid) {
    return ::kill(Pid, 0) != 0 && errno == ESRCH;
}

class ReaderTest : public TMailTest {
protected:
    void SetUp() override {
        TMailTest::SetUp();
        Before = MailReader::Limits();
        MailReader::TLimits Limits = Before;
        Limits.ShapeGuard = false;
        MailReader::SetLimits(Limits);
        MailReader::SetObserver({[this](pid_t Pid) {
                                     std::lock_guard Hold(Lock);
                                     Readers.push_back(Pid);
                                 },
                                 [this](pid_t Pid, TMailStep Step, uint64_t Size) {
                                     if (OnStep) OnStep(Pid, Step, Size);
                                 }});
    }
    void TearDown() override {
        MailReader::SetObserver({});
        MailReader::SetLimits(Before);
        TMailTest::TearDown();
    }
    // Every reader started, once its client is gone: none may be left, not even unreaped.
    void ExpectNoReaderLeft() {
        std::lock_guard Hold(Lock);
        EXPECT_FALSE(Readers.empty());
        for (const pid_t Pid : Readers)
            EXPECT_TRUE(Gone(Pid)) << "the reader " << Pid << " is left";
    }
    std::vector<pid_t> Started() {
        std::lock_guard Hold(Lock);
        return Readers;
    }
    // Puts the messages Raw into the inbox, oldest first; their UIDs as listed.
    std::vector<std::string> Inbox(IMailClient& Client, const std::vector<std::string>& Raw) {
        for (const std::string& Message : Raw)
            EXPECT_FALSE(Mail->AddMessage(Message, false).empty());
        std::vector<TMailEnvelope> Envelopes;
        const TMailStatus Status = Client.Envelopes(Envelopes);
        EXPECT_TRUE(Status.Ok) << Status.Reason;
        std::vector<std::string> Uids;
        for (const TMailEnvelope& Envelope : Envelopes)
            Uids.push_back(Envelope.Uid);
        EXPECT_EQ(Uids.size(), Raw.size());
        return Uids;
    }

    // Call on a client of a hostile IMAP server (HostileImap.h) sending Depth and Refusal; the
    // client is gone when it returns, logged off.
    TMailStatus AskHostile(int Depth, int Refusal, const std::function<TMailStatus(IMailClient&)>& Call) {
        MailTest::THostileImap Hostile(Mail->Folder(), Depth, Refusal);
        EXPECT_GT(Hostile.Port, 0) << Hostile.Errors();
        TMailAccount Account = Mail->Account();
        Account.Incoming.Port = static_cast<uint16_t>(Hostile.Port);
        auto Client = this->Client(Account);
        const TMailStatus Status = Call(*Client);
        EXPECT_FALSE(Client->LoggedOn());
        return Status;
    }
    static TMailStatus List(IMailClient& Client) {
        std::vector<TMailEnvelope> Envelopes;
        return Client.Envelopes(Envelopes);
    }

    MailReader::TLimits Before;
    std::function<void(pid_t, TMailStep, uint64_t)> OnStep;
    std::mutex Lock;
    std::vector<pid_t> Readers;
};

TEST_F(ReaderTest, IsFencedIn) {
    pid_t Pid = 0;
    {
        auto Client = this->Client(Mail->Account());
        // Refused by the filter, not for want of the program (there is none at the path tried).
        EXPECT_EQ(MailReader::TryStart(*Client), EPERM);
        ASSERT_EQ(Started().size(), 1u);
        Pid = Started()[0];
        const QString Proc = "/proc/" + QString::number(Pid);
        // No new privileges, and a system call filter in force.
        QFile State(Proc + "/status");
        ASSERT_TRUE(State.open(QIODevice::ReadOnly));
        const QByteArray Kept = State.readAll();
        EXPECT_TRUE(Kept.contains("\nNoNewPrivs:\t1\n")) << Kept.toStdString();
        EXPECT_TRUE(Kept.contains("\nSeccomp:\t2\n")) << Kept.toStdString();
        QFile Limits(Proc + "/limits");
        ASSERT_TRUE(Limits.open(QIODevice::ReadOnly));
        bool NoCore = false;
        for (const QByteArray& Line : Limits.readAll().split('\n'))
            if (Line.startsWith("Max core file size")) NoCore = Line.simplified().split(' ').mid(4, 2) ==
                                                               QList<QByteArray>{"0", "0"};
        EXPECT_TRUE(NoCore) << "the reader may write a core file";
        // Descriptors 0 and 1 lead nowhere, 2 too but in the sanitizer builds (where it is the
        // program's own), 3 is its socket, and it holds no other.
        const QStringList Held = QDir(Proc + "/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        EXPECT_EQ(Held, (QStringList{"0", "1", "2", "3"}));
        for (const char* Quiet : {"0", "1"})
            EXPECT_EQ(LinkOf(Proc + "/fd/" + Quiet), "/dev/null") << Quiet;
        EXPECT_EQ(LinkOf(Proc + "/fd/2"), MailReader::ReaderReportsShown() ? LinkOf("/proc/self/fd/2") : "/dev/null");
        EXPECT_EQ(LinkOf(Proc + "/fd/3").rfind("socket:", 0), 0u);
        // A session of its own, without a controlling terminal ("pid (name) state ppid pgrp
        // session tty ..."): nothing typed into the program's terminal can come from it.
        QFile Stat(Proc + "/stat");
        ASSERT_TRUE(Stat.open(QIODevice::ReadOnly));
        const QByteArray Line = Stat.readAll();
        const QList<QByteArray> Fields = Line.mid(Line.lastIndexOf(')') + 2).split(' ');
        ASSERT_GT(Fields.size(), 4);
        EXPECT_EQ(Fields[3].toLong(), Pid) << "the reader leads no session of its own";
        EXPECT_NE(Fields[3].toLong(), ::getsid(0));
        EXPECT_EQ(Fields[4].toLong(), 0) << "the reader has a controlling terminal";
        const TMailStatus Status = Client->LogOn();
        EXPECT_TRUE(Status.Ok) << Status.Reason;
        EXPECT_TRUE(Client->LoggedOn());
    }
    EXPECT_TRUE(Gone(Pid));
}

// The 400 KB message between two ordinary ones: its fetch ends the reader, named as the message's
// doing; the others are read, the message stays listed and unread on the server.
TEST_F(ReaderTest, AMessageThatEndsTheReaderEndsItsOwnFetchOnly) {
    {
        auto Client = this->Client(Mail->Account());
        const std::vector<std::string> Uids =
            Inbox(*Client, {RawMessage("anna@example.org", "tester@example.org", "First", "One."),
                            CommentMessage(),
                            RawMessage("carl@example.org", "tester@example.org", "Last", "Three.")});
        ASSERT_EQ(Uids.size(), 3u);
        TMailMessage Message;
        TMailStatus Status = Client->Fetch(Uids[0], Folder(), Message);
        ASSERT_TRUE(Status.Ok) << Status.Reason;
        EXPECT_EQ(Message.Text, "One.\r\n");

        Status = Client->Fetch(Uids[1], Folder(), Message);
        EXPECT_FALSE(Status.Ok);
        EXPECT_NE(Status.ReaderEnd, TReaderEnd::None) << Status.Reason;
        EXPECT_NE(Status.ReaderEnd, TReaderEnd::TookTooLong) << Status.Reason;
        EXPECT_TRUE(Status.MessageAtFault);
        EXPECT_NE(Status.Reason.find("could not be read safely"), std::string::npos) << Status.Reason;
        EXPECT_FALSE(Client->LoggedOn());

        Status = Client->Fetch(Uids[2], Folder(), Message);
        ASSERT_TRUE(Status.Ok) << Status.Reason;
        EXPECT_EQ(Message.Text, "Three.\r\n");
        std::vector<TMailEnvelope> Envelopes;
        ASSERT_TRUE(Client->Envelopes(Envelopes).Ok);
        ASSERT_EQ(Envelopes.size(), 3u);
        EXPECT_EQ(Envelopes[1].FromAddress, "mallory@example.org");
        EXPECT_EQ(Envelopes[1].Subject, "Comments");
        EXPECT_FALSE(Envelopes[1].Seen);
        EXPECT_EQ(Started().size(), 2u) << "a fresh reader for the calls after the end";
    }
    ExpectNoReaderLeft();
}

// A parse that would run for minutes ends at the time limit for taking its message apart.
TEST_F(ReaderTest, AParsePastItsTimeIsEnded) {
    MailReader::TLimits Limits = MailReader::Limits();
    Limits.ParseTime = 1000;
    Limits.ParseTimePerMB = 0;
    MailReader::SetLimits(Limits);
    {
        auto Client = this->Client(Mail->Account());
        const std::vector<std::string> Uids = Inbox(*Client, {DeepMessage(50000)});
        ASSERT_EQ(Uids.size(), 1u);
        TMailMessage Message;
        const TMailStatus Status = Client->Fetch(Uids[0], Folder(), Message);
        EXPECT_FALSE(Status.Ok);
        EXPECT_EQ(Status.ReaderEnd, TReaderEnd::TookTooLong) << Status.Reason;
        EXPECT_TRUE(Status.MessageAtFault);
        std::vector<TMailEnvelope> Envelopes;
        EXPECT_TRUE(Client->Envelopes(Envelopes).Ok);
    }
    ExpectNoReaderLeft();
}

// Cancel from another thread ends that parse at once: the reader is ended by its pid.
TEST_F(ReaderTest, CancelEndsALongParseAtOnce) {
    {
        auto Client = this->Client(Mail->Account());
        const std::vector<std::string> Uids = Inbox(*Client, {DeepMessage(50000)});
        ASSERT_EQ(Uids.size(), 1u);
        std::promise<void> Parsing;
        OnStep = [&](pid_t, TMailStep Step, uint64_t) {
            if (Step == TMailStep::Parse) Parsing.set_value();
        };
        TMailStatus Status;
        std::chrono::steady_clock::time_point Ended;
        std::thread Worker([&] {
            TMailMessage Message;
            Status = Client->Fetch(Uids[0], Folder(), Message);
            Ended = std::chrono::steady_clock::now();
        });
        const bool Began = Parsing.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        const auto Asked = std::chrono::steady_clock::now();
        Client->Cancel();
        Worker.join();
        ASSERT_TRUE(Began);
        EXPECT_FALSE(Status.Ok);
        EXPECT_EQ(Status.Reason, IMailClient::Stopped);
        EXPECT_EQ(Status.ReaderEnd, TReaderEnd::None);
        EXPECT_LT(Ended - Asked, std::chrono::seconds(1));
        OnStep = nullptr;
    }
    ExpectNoReaderLeft();
}

// The system's clock, installed as a test's own: the reader then asks the program for the time
// as a transfer begins, and waits for the answer, so it is still in the transfer when the
// program reads of the transfer's step.
class TAskedClock : public TClock {
public:
    TAskedClock() : FBefore(SetClock(this)) {}
    ~TAskedClock() override { SetClock(FBefore); }
    uint64_t Ticks() const override { return RealClock().Ticks(); }
    TDateTime Now() const override { return RealClock().Now(); }

private:
    const TClock* FBefore;
};

// A reader killed in the middle of a fetch: the fetch says it crashed, not the message's doing
// (it was still arriving), and the next calls work on a fresh reader.
TEST_F(ReaderTest, AReaderKilledInAFetchEndsThatFetchOnly) {
    const TAskedClock Clock;
    {
        auto Client = this->Client(Mail->Account());
        const std::vector<std::string> Uids =
            Inbox(*Client, {RawMessage("anna@example.org", "tester@example.org", "Only", "Once.")});
        ASSERT_EQ(Uids.size(), 1u);
        OnStep = [](pid_t Pid, TMailStep Step, uint64_t) {
            if (Step == TMailStep::Transfer) ::kill(Pid, SIGKILL);
        };
        TMailMessage Message;
        TMailStatus Status = Client->Fetch(Uids[0], Folder(), Message);
        OnStep = nullptr;
        EXPECT_FALSE(Status.Ok);
        EXPECT_EQ(Status.ReaderEnd, TReaderEnd::Crashed) << Status.Reason;
        EXPECT_FALSE(Status.MessageAtFault);
        Status = Client->Fetch(Uids[0], Folder(), Message);
        ASSERT_TRUE(Status.Ok) << Status.Reason;
        EXPECT_EQ(Message.Text, "Once.\r\n");
    }
    ExpectNoReaderLeft();
}

// A server that adds a BODYSTRUCTURE 100 000 deep to its listing reply ends the listing, named as
// no message's doing; a good server is read after it.
// A reader killed while it waits between calls costs no call: the next one runs in a new reader.
TEST_F(ReaderTest, AReaderKilledBetweenCallsIsReplacedForTheNextCall) {
    {
        auto Client = this->Client(Mail->Account());
        const std::vector<std::string> Uids =
            Inbox(*Client, {RawMessage("anna@example.org", "tester@example.org", "Before", "Hello.")});
        ASSERT_EQ(Started().size(), 1u);
        ASSERT_EQ(::kill(Started()[0], SIGKILL), 0);
        // Once it has ended (unreaped: the client reaps it).
        siginfo_t Info{};
        for (int Tries = 0; Tries < 3000 && Info.si_pid == 0; ++Tries) {
            ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(Started()[0]), &Info, WEXITED | WNOHANG | WNOWAIT), 0);
            if (Info.si_pid == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_NE(Info.si_pid, 0) << "the reader did not end within 30 s of SIGKILL";
        TMailMessage Message;
        const TMailStatus Status = Client->Fetch(Uids.at(0), Folder(), Message);
        EXPECT_TRUE(Status.Ok) << Status.Reason;
        EXPECT_EQ(Message.Envelope.Subject, "Before");
        EXPECT_EQ(Started().size(), 2u);
    }
    ExpectNoReaderLeft();
}

TEST_F(ReaderTest, AHostileServerReplyEndsItsCallOnly) {
    {
        const TMailStatus Status = AskHostile(100000, 0, List);
        EXPECT_FALSE(Status.Ok);
        EXPECT_NE(Status.ReaderEnd, TReaderEnd::None) << Status.Reason;
        EXPECT_FALSE(Status.MessageAtFault);
    }
    {
        ASSERT_FALSE(
            Mail->AddMessage(RawMessage("anna@example.org", "tester@example.org", "Fine", "Fine."), false).empty());
        auto Client = this->Client(Mail->Account());
        std::vector<TMailEnvelope> Envelopes;
        const TMailStatus Status = Client->Envelopes(Envelopes);
        ASSERT_TRUE(Status.Ok) << Status.Reason;
        ASSERT_EQ(Envelopes.size(), 1u);
        EXPECT_EQ(Envelopes[0].Subject, "Fine");
    }
    ExpectNoReaderLeft();
}

// A server whose listing reply cannot be read is blamed, as the reader says: the reader itself did
// not end.
TEST_F(ReaderTest, AServerReplyTheReaderCannotReadIsTheServersFault) {
    const TMailStatus Status = AskHostile(0, 0, List);
    EXPECT_FALSE(Status.Ok);
    EXPECT_TRUE(Status.ServerUnreadable);
    EXPECT_EQ(Status.ReaderEnd, TReaderEnd::None);
    EXPECT_EQ(Status.Reason, "The server sent a reply that the program cannot read; the connection was closed.");
    ExpectNoReaderLeft();
}

// A server's refusal of a megabyte is told cut to a few hundred characters, the cut marked.
TEST_F(ReaderTest, ALongLogOnRefusalIsToldCut) {
    const TMailStatus Status = AskHostile(1, 1 << 20, [](IMailClient& Client) { return Client.LogOn(); });
    EXPECT_FALSE(Status.Ok);
    EXPECT_EQ(Status.ReaderEnd, TReaderEnd::None) << Status.Reason;
    EXPECT_EQ(Status.Reason.size(), MailWire::MaxReason);
    EXPECT_NE(Status.Reason.find("The server said: rrr"), std::string::npos) << Status.Reason.substr(0, 100);
    EXPECT_EQ(Status.Reason.substr(Status.Reason.size() - 4), "r...");
    ExpectNoReaderLeft();
}

// A subject longer than a listing keeps is listed cut, not refused, with the messages after it.
TEST_F(ReaderTest, ALongSubjectIsListedCut) {
    std::string Subject;
    while (Subject.size() < 4 * MailWire::MaxEnvelopeField)
        Subject += "word ";
    Subject += "end";
    auto Client = this->Client(Mail->Account());
    for (const std::string& Said : {Subject, std::string("Short")})
        ASSERT_FALSE(Mail->AddMessage(RawMessage("anna@example.org", "tester@example.org", Said, "Text."), false).empty());
    std::vector<TMailEnvelope> Envelopes;
    const TMailStatus Status = Client->Envelopes(Envelopes);
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    ASSERT_EQ(Envelopes.size(), 2u);
    EXPECT_EQ(Envelopes[0].Subject, Subject.substr(0, MailWire::MaxEnvelopeField));
    EXPECT_EQ(Envelopes[1].Subject, "Short");
}

} // namespace
