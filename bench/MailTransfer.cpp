// Mail against the local servers of the tests (Dovecot and aiosmtpd on 127.0.0.1, TLS with the
// fixture's own authority), on the same input both sides, interleaved after a warm-up of each,
// 9 times (once in the quick mode); min / median / max of both and the ratio of the medians:
//   - the envelopes of an inbox of 1 000 messages (20 in the quick mode): the mail client's
//     log-on and listing against Python's imaplib doing the same (IMAPS connection, LOGIN,
//     SELECT, FETCH 1:* (FLAGS ENVELOPE)), timed inside its process (goal at most 2 x);
//   - a message with a 20 MB attachment (1 MB in the quick mode) to 10 recipients (2) through
//     SMTP with STARTTLS and AUTH: the mail client's Send, which builds the MIME message, against
//     `curl --upload-file` of the same message, built once beforehand, in a loop (goal at most
//     1.2 x).
//   - an inbox of 5 000 messages (50 in the quick mode) in the program's mail window, offscreen:
//     from its Receive command (the window shown in receive mode, which logs on and lists, its
//     mail reader started as at the program's first call) until its tree view shows the 5 000
//     rows under the inbox, against the same imaplib script (goal at most 2 x); once on the
//     loopback and once over a link that holds each direction's bytes 30 ms (a relay in the
//     benchmark between either side and Dovecot, TDelayedLink), where every round trip costs
//     60 ms. Also what the list costs the program's memory from just before the command to the
//     rows shown: the growth of its resident set's peak (goal at most 15 MB, the largest of the
//     listings, the process's first among them), of the set itself and of its heap in use;
//   - the first mail call's extra cost of starting the mail reader (the helper process that runs
//     the mail module): a new client's log-on, which starts its reader (none waits ready, as at
//     the program's first call), against the same client's log-on again after a log-off, its
//     reader running; the difference of the medians in milliseconds (goal at most 50 ms).
// Delivered mail is removed between runs, outside the timing.
#include "BenchSupport.h"
#include "DelayedLink.h"
#include "MainWindow.h"
#include "PhotoFolder.h"

#include "../tests/support/MailServers.h"

#include "app/Globals.h"
#include "collections/EMail.h"
#include "collections/EMailAccount.h"
#include "platform/mail/MailClient.h"
#include "platform/mail/MailReader.h"
#include "platform/mail/SecretStore.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/MessageDialogs.h"

#include <QTreeView>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int Repetitions = BenchSupport::Size(9, 1);

// The servers, started once; throws when they cannot be.
MailTest::TMailServers& Servers() {
    static MailTest::TMailServers Running;
    static const std::string Why = Running.Start();
    if (!Why.empty()) throw std::runtime_error(Why);
    return Running;
}

void EmptyInbox(const MailTest::TMailServers& Mail) {
    for (const char* Sub : {"/new", "/cur"})
        for (const auto& Entry : fs::directory_iterator(Mail.Maildir() + Sub))
            fs::remove(Entry.path());
}

constexpr char ImaplibScript[] = R"PY(
import imaplib, ssl, sys, time
port, ca, user, password, count = sys.argv[1:6]
start = time.perf_counter()
imap = imaplib.IMAP4_SSL("127.0.0.1", int(port), ssl_context=ssl.create_default_context(cafile=ca))
imap.login(user, password)
imap.select("INBOX")
status, data = imap.fetch("1:*", "(FLAGS ENVELOPE)")
ms = (time.perf_counter() - start) * 1000
imap.logout()
if status != "OK" or len(data) != int(count):
    sys.exit("fetched %s, %d answers" % (status, len(data)))
print("%.3f" % ms)
)PY";

// An inbox of Count messages on the servers (every third one read), imaplib's script beside
// them, and the account both sides reach it by: through a link of Delay each way when Delay is
// not zero. The inbox is emptied when the object goes.
class TListedInbox {
public:
    TListedInbox(int Count, std::chrono::milliseconds Delay) : Mail(Servers()), Count(Count) {
        EmptyInbox(Mail);
        for (int I = 0; I < Count; ++I)
            Mail.AddMessage("From: Sender " + std::to_string(I) + " <sender" + std::to_string(I) +
                                "@example.org>\r\nTo: tester@example.org\r\nSubject: Message number " +
                                std::to_string(I) + "\r\nDate: Mon, 7 Dec 2026 10:15:00 +0100\r\nMessage-ID: <m" +
                                std::to_string(I) + "@example.org>\r\n\r\nText of the message.\r\n",
                            I % 3 == 0);
        std::ofstream(Script) << ImaplibScript;
        SetMailAuthorities(Mail.CaFile());
        Account = Mail.Account();
        if (Delay.count()) {
            Link = std::make_unique<BenchSupport::TDelayedLink>(Account.Incoming.Port, Delay);
            if (!Link->Port()) throw std::runtime_error("the delayed link cannot listen");
            Account.Incoming.Port = Link->Port();
        }
    }
    ~TListedInbox() { EmptyInbox(Mail); }
    TListedInbox(const TListedInbox&) = delete;
    TListedInbox& operator=(const TListedInbox&) = delete;

    // imaplib's time for its connection, log-on and FETCH of every envelope, timed inside its
    // process.
    double Imaplib() const {
        std::string Ms;
        if (!BenchSupport::RunCommand({"/usr/bin/python3", Script, std::to_string(Account.Incoming.Port), Mail.CaFile(),
                                       MailTest::TMailServers::User, MailTest::TMailServers::Password,
                                       std::to_string(Count)},
                                      &Ms))
            throw std::runtime_error("imaplib failed: " + Ms);
        return std::stod(Ms);
    }

    MailTest::TMailServers& Mail;
    const int Count;
    const std::string Script = Mail.Folder() + "/envelopes.py";
    TMailAccount Account;

private:
    std::unique_ptr<BenchSupport::TDelayedLink> Link;
};

void BM_EnvelopesAgainstImaplib(benchmark::State& State) {
    for (auto _ : State)
        try {
            const TListedInbox Inbox(BenchSupport::Size(1000, 20), std::chrono::milliseconds(0));
            BenchSupport::CompareMedians(
                State, "envelopes (client)", "imaplib FETCH ENVELOPE", 2.0, Repetitions,
                [&] {
                    // A client that holds no connection yet: Envelopes logs on first.
                    return BenchSupport::TimeMs([&] {
                        auto Client = NewMailClient(Inbox.Account, MailTest::TMailServers::Password);
                        std::vector<TMailEnvelope> Envelopes;
                        const TMailStatus Status = Client->Envelopes(Envelopes);
                        if (!Status.Ok || Envelopes.size() != static_cast<size_t>(Inbox.Count))
                            throw std::runtime_error("listing failed: " + Status.Reason);
                        Client->LogOff();
                    });
                },
                [&] { return Inbox.Imaplib(); }, [] {});
        } catch (const std::exception& E) {
            State.SkipWithError(E.what());
        }
}
BENCHMARK(BM_EnvelopesAgainstImaplib)->Unit(benchmark::kMillisecond)->Iterations(1);

// A field of the process's status in bytes: "VmRSS:" its resident set, "VmHWM:" the set's peak
// since StartPeak.
double StatusBytes(const char* Field) {
    std::ifstream Status("/proc/self/status");
    std::string Line;
    const size_t Length = std::strlen(Field);
    while (std::getline(Status, Line))
        if (Line.compare(0, Length, Field) == 0) return std::atof(Line.c_str() + Length) * 1024;
    return 0;
}

// Starts the resident set's peak afresh from its size now.
void StartPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The heap's bytes in use: what the arenas hand out and the blocks mapped on their own.
double HeapBytes() {
    const struct mallinfo2 Info = mallinfo2();
    return static_cast<double>(Info.uordblks + Info.hblkhd);
}

// The mail window's tree view, which lists the inbox.
QTreeView* InboxView(TEMail1& Window) {
    QWidget* Widget = Window.TreeView1->Widget();
    auto* View = qobject_cast<QTreeView*>(Widget);
    if (!View && Widget) View = Widget->findChild<QTreeView*>();
    if (!View) throw std::runtime_error("the mail window has no tree view");
    return View;
}

// Watches the tree view until it has painted Count rows under the inbox's node: its model
// gives the view that many rows under the first node, which the view has expanded, when a paint
// of its viewport begins (the paint itself is done when the event loop's turn returns).
class TRowsPainted : public QObject {
public:
    TRowsPainted(QTreeView* View, int Count) : FView(View), FCount(Count) { View->viewport()->installEventFilter(this); }
    ~TRowsPainted() override { FView->viewport()->removeEventFilter(this); }
    bool Done() const { return FDone; }

    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint && !FDone) FDone = RowsIn();
        return false;
    }

private:
    bool RowsIn() const {
        const QAbstractItemModel* Model = FView->model();
        if (!Model || Model->rowCount() == 0) return false;
        const QModelIndex InBox = Model->index(0, 0);
        return FView->isExpanded(InBox) && Model->rowCount(InBox) == FCount;
    }
    QTreeView* FView;
    const int FCount;
    bool FDone = false;
};

// Undoes what the benchmark set (a hook) when it goes, also when a listing throws.
struct TUndo {
    std::function<void()> Undo;
    ~TUndo() { Undo(); }
};

// What one listing in the window cost: its time and what the process grew by for it (its
// resident set then and at its peak meanwhile, its heap in use then).
struct TWindowListing {
    double Ms = 0;
    double ResidentMb = 0, PeakMb = 0, HeapMb = 0;
};

// The program's mail window lists Inbox as at the program's first Receive: a window made as the
// program makes it (no owner, hidden; its controls made beforehand, as a showing before
// would have made them), no mail reader waiting ready, the account kept and its password held
// for the session. Timed from the Receive command (receive mode set, the window shown, which
// logs on and lists the inbox) until its tree view has painted every message's row under the
// inbox; the memory is read then, against just before the command (the peak started afresh
// there). The newest message, which the window reads by itself after the listing, is waited for
// outside the timing.
TWindowListing ListInTheWindow(const TListedInbox& Inbox) {
    std::vector<std::string> Told;
    SetMessageBoxHook([&Told](const TMessageBoxRequest& Request) {
        if (Request.Text != PasswordNotKeptText) Told.push_back(Request.Text);
        return IDOK;
    });
    const TUndo Unhook{[] { SetMessageBoxHook(nullptr); }};
    MailReader::EndSpare();
    TWindowListing Cost;
    {
        TEMail1 Window(nullptr);
        Window.HandleNeeded();
        const TRowsPainted Rows(InboxView(Window), Inbox.Count);
        StartPeak();
        const double Resident = StatusBytes("VmRSS:"), Heap = HeapBytes();
        const auto Start = std::chrono::steady_clock::now();
        Globals().EMailMode = "R";
        Window.Show();
        const bool Shown = BenchSupport::RunEventsUntil([&] { return Rows.Done() || !Told.empty(); }, 300);
        Cost.Ms = BenchSupport::MsSince(Start);
        Cost.ResidentMb = (StatusBytes("VmRSS:") - Resident) / (1 << 20);
        Cost.PeakMb = (StatusBytes("VmHWM:") - Resident) / (1 << 20);
        Cost.HeapMb = (HeapBytes() - Heap) / (1 << 20);
        Window.WaitForMail();
        if (!Shown && Told.empty()) Told.push_back("the window did not show the inbox in time");
    }
    if (!Told.empty()) throw std::runtime_error("the mail window's listing failed: " + Told.front());
    return Cost;
}

// Prints the memory the window's listings cost: min .. median .. max of the repetitions.
void PrintMemory(const char* What, std::vector<double> Mb) {
    std::sort(Mb.begin(), Mb.end());
    std::printf("%-26s min %7.1f MB  median %7.1f MB  max %7.1f MB\n", What, Mb.front(), Mb[Mb.size() / 2], Mb.back());
}

// The inbox of 5 000 messages (50 in the quick mode) listed in the program's mail window against
// imaplib's FETCH of the same envelopes, through a link of Delay each way when not zero; the
// memory the list costs the program against its goal (at most 15 MB).
void CompareWindowListing(benchmark::State& State, std::chrono::milliseconds Delay) {
    BenchSupport::EnsureQtApplication();
    const TListedInbox Inbox(BenchSupport::Size(5000, 50), Delay);
    // The window's account and password, as the user gives them at the first Receive; the
    // settings and the session's password of an earlier run (another port) are forgotten.
    const std::string Home = Inbox.Mail.Folder() + "/user";
    fs::create_directories(Home);
    setenv("LUMIVEX_HOME", Home.c_str(), 1);
    setenv("XDG_CACHE_HOME", (Inbox.Mail.Folder() + "/cache").c_str(), 1);
    fs::remove(MailAccountFileName());
    SecretStore::Forget(MailPasswordServer(Inbox.Account), Inbox.Account.User);
    SetMailAccountAsker([&Inbox](TMailAccount& Account, std::string& Password) {
        Account = Inbox.Account;
        Password = MailTest::TMailServers::Password;
        return true;
    });
    const TUndo Unasked{[] { SetMailAccountAsker(nullptr); }};
    std::vector<double> Resident, Peak, Heap;
    const std::string What =
        "inbox in the mail window" + (Delay.count() ? ", " + std::to_string(Delay.count()) + " ms each way" : std::string());
    BenchSupport::CompareMedians(
        State, What.c_str(), "imaplib FETCH ENVELOPE", 2.0, Repetitions,
        [&] {
            const TWindowListing Cost = ListInTheWindow(Inbox);
            Resident.push_back(Cost.ResidentMb);
            Peak.push_back(Cost.PeakMb);
            Heap.push_back(Cost.HeapMb);
            return Cost.Ms;
        },
        [&] { return Inbox.Imaplib(); }, [] {});
    // The first listing is the warm-up: its memory is printed apart (the process's first also
    // loads what a program's first listing loads, such as the secret store's module); the goal
    // is checked against the largest growth of all the listings.
    const double Largest = *std::max_element(Peak.begin(), Peak.end());
    std::printf("first listing (the warm-up): resident %.1f MB, its peak %.1f MB, heap %.1f MB\n", Resident.front(),
                Peak.front(), Heap.front());
    for (std::vector<double>* Sizes : {&Resident, &Peak, &Heap}) Sizes->erase(Sizes->begin());
    PrintMemory("heap in use, growth", Heap);
    PrintMemory("resident set, growth", Resident);
    PrintMemory("resident peak, growth", Peak);
    State.counters["list_peak_mb"] = Largest;
    BenchSupport::PrintGoal("memory of the " + What + " (largest growth of the resident peak, MB)", Largest, 15);
}

void BM_InboxInTheMailWindow(benchmark::State& State) {
    for (auto _ : State)
        try {
            CompareWindowListing(State, std::chrono::milliseconds(0));
        } catch (const std::exception& E) {
            State.SkipWithError(E.what());
        }
}
BENCHMARK(BM_InboxInTheMailWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_InboxInTheMailWindowOverADelayedLink(benchmark::State& State) {
    for (auto _ : State)
        try {
            CompareWindowListing(State, std::chrono::milliseconds(30));
        } catch (const std::exception& E) {
            State.SkipWithError(E.what());
        }
}
BENCHMARK(BM_InboxInTheMailWindowOverADelayedLink)->Unit(benchmark::kMillisecond)->Iterations(1);
constexpr char MessageScript[] = R"PY(
import sys
from email import policy
from email.message import EmailMessage
attachment, out = sys.argv[1:3]
m = EmailMessage()
m["From"] = "tester@example.org"
m["To"] = "friend@example.org"
m["Subject"] = "The picture"
m.set_content("Here it is.\n")
m.add_attachment(open(attachment, "rb").read(), maintype="application", subtype="octet-stream",
                 filename="picture.bin")
open(out, "wb").write(m.as_bytes(policy=policy.SMTP))
)PY";

void BM_SendAgainstCurl(benchmark::State& State) {
    for (auto _ : State)
        try {
            if (!BenchSupport::HaveProgram("curl")) throw std::runtime_error("curl is not installed");
            MailTest::TMailServers& Mail = Servers();
            const std::string Attachment = Mail.Folder() + "/picture.bin",
                              Message = Mail.Folder() + "/message.eml",
                              Script = Mail.Folder() + "/message.py";
            {
                std::string Data(static_cast<size_t>(BenchSupport::Size(20 << 20, 1 << 20)), '\0');
                uint32_t Seed = 12345;
                for (char& C : Data)
                    C = static_cast<char>((Seed = Seed * 1664525u + 1013904223u) >> 24);
                std::ofstream(Attachment, std::ios::binary) << Data;
            }
            std::ofstream(Script) << MessageScript;
            if (!BenchSupport::RunCommand({"/usr/bin/python3", Script, Attachment, Message}))
                throw std::runtime_error("the reference message cannot be made");
            TMailOutgoing Outgoing{"tester@example.org", {}, "The picture", "Here it is.\n", {Attachment}, {}, {}, {}};
            for (int I = 0; I < BenchSupport::Size(10, 2); ++I)
                Outgoing.To.push_back("friend" + std::to_string(I) + "@example.org");
            SetMailAuthorities(Mail.CaFile());
            const std::string Url = "smtp://127.0.0.1:" + std::to_string(Mail.Smtp);
            const std::string Login =
                std::string(MailTest::TMailServers::User) + ":" + MailTest::TMailServers::Password;
            BenchSupport::CompareMedians(
                State, "send (client)", "curl --upload-file loop", 1.2, Repetitions,
                [&] {
                    return BenchSupport::TimeMs([&] {
                        auto Client = NewMailClient(Mail.Account(), MailTest::TMailServers::Password);
                        std::vector<TMailDelivery> Deliveries;
                        TMailStatus Status = Client->Send(Outgoing, Deliveries);
                        if (!Status.Ok) throw std::runtime_error("sending failed: " + Status.Reason);
                        for (const TMailDelivery& D : Deliveries)
                            if (!D.Ok) throw std::runtime_error("sending failed: " + D.Reason);
                    });
                },
                [&] {
                    return BenchSupport::TimeMs([&] {
                        for (const std::string& To : Outgoing.To)
                            if (std::string Why; !BenchSupport::RunCommand(
                                    {"curl", "-sS", "--stderr", "-", "--ssl-reqd", "--cacert", Mail.CaFile(),
                                     "--user", Login, "--mail-from", Outgoing.From, "--mail-rcpt", To,
                                     "--upload-file", Message, Url},
                                    &Why))
                                throw std::runtime_error("curl failed: " + Why);
                    });
                },
                [&] { EmptyInbox(Mail); });
        } catch (const std::exception& E) {
            State.SkipWithError(E.what());
        }
}
BENCHMARK(BM_SendAgainstCurl)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReaderStart(benchmark::State& State) {
    for (auto _ : State)
        try {
            MailTest::TMailServers& Mail = Servers();
            SetMailAuthorities(Mail.CaFile());
            std::unique_ptr<IMailClient> Client;
            const auto LogOn = [&] {
                const TMailStatus Status = Client->LogOn();
                if (!Status.Ok) throw std::runtime_error("the log-on failed: " + Status.Reason);
            };
            std::vector<double> First, Again;
            for (int Run = -1; Run < Repetitions; ++Run) {
                Client.reset();
                // No reader waits ready, as at the program's first call.
                MailReader::EndSpare();
                Client = NewMailClient(Mail.Account(), MailTest::TMailServers::Password);
                const double Started = BenchSupport::TimeMs(LogOn);
                Client->LogOff();
                const double Running = BenchSupport::TimeMs(LogOn);
                Client->LogOff();
                std::printf("first log-on %.2f ms, with the reader running %.2f ms\n", Started, Running);
                if (Run < 0) continue; // the warm-up
                First.push_back(Started);
                Again.push_back(Running);
            }
            Client.reset();
            const double FirstMedian = BenchSupport::PrintTimes("first log-on (reader started)", First);
            const double AgainMedian = BenchSupport::PrintTimes("log-on, reader running", Again);
            std::printf("ratio of the medians %.2f\n", FirstMedian / AgainMedian);
            const double Extra = FirstMedian - AgainMedian;
            State.counters["extra_ms"] = Extra;
            BenchSupport::PrintGoal("mail reader start at the first call (ms)", Extra, 50);
        } catch (const std::exception& E) {
            State.SkipWithError(E.what());
        }
}
BENCHMARK(BM_ReaderStart)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
