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
//   - an inbox of 5 000 messages (50 in the quick mode) listed as the e-mail window lists it at a
//     program's first listing: the reader started (none waits ready), the log-on and the
//     listing, against the same imaplib script (goal at most 2 x); once on the loopback and once
//     over a link that holds each direction's bytes 30 ms (a relay in the benchmark between
//     either side and Dovecot, TDelayedLink), where every round trip costs 60 ms;
//   - the first mail call's extra cost of starting the mail reader (the helper process that runs
//     the mail module): a new client's log-on, which starts its reader (none waits ready, as at
//     the program's first call), against the same client's log-on again after a log-off, its
//     reader running; the difference of the medians in milliseconds (goal at most 50 ms).
// Delivered mail is removed between runs, outside the timing.
#include "BenchSupport.h"
#include "DelayedLink.h"
#include "PhotoFolder.h"

#include "../tests/support/MailServers.h"

#include "platform/mail/MailClient.h"
#include "platform/mail/MailReader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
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

// Lists an inbox of Count messages with the mail client against imaplib fetching the same
// envelopes. AsTheWindow: each run starts as the e-mail window's first listing of a program
// does: no reader waits ready (so the run includes the reader's start), the client logs on,
// then lists. Delay: both sides reach the server through a link of that delay each way.
void CompareListings(benchmark::State& State, int Count, bool AsTheWindow,
                     std::chrono::milliseconds Delay = std::chrono::milliseconds(0)) {
    MailTest::TMailServers& Mail = Servers();
    EmptyInbox(Mail);
    for (int I = 0; I < Count; ++I)
        Mail.AddMessage("From: Sender " + std::to_string(I) + " <sender" + std::to_string(I) +
                            "@example.org>\r\nTo: tester@example.org\r\nSubject: Message number " +
                            std::to_string(I) +
                            "\r\nDate: Mon, 7 Dec 2026 10:15:00 +0100\r\nMessage-ID: <m" + std::to_string(I) +
                            "@example.org>\r\n\r\nText of the message.\r\n",
                        I % 3 == 0);
    const std::string Script = Mail.Folder() + "/envelopes.py";
    std::ofstream(Script) << ImaplibScript;
    SetMailAuthorities(Mail.CaFile());
    std::unique_ptr<BenchSupport::TDelayedLink> Link;
    TMailAccount Account = Mail.Account();
    if (Delay.count()) {
        Link = std::make_unique<BenchSupport::TDelayedLink>(Account.Incoming.Port, Delay);
        if (!Link->Port()) throw std::runtime_error("the delayed link cannot listen");
        Account.Incoming.Port = Link->Port();
    }
    const std::string What =
        !AsTheWindow ? "envelopes (client)"
                     : "inbox as the window lists it" +
                           (Link ? ", " + std::to_string(Delay.count()) + " ms each way" : std::string());
    BenchSupport::CompareMedians(
        State, What.c_str(), "imaplib FETCH ENVELOPE", 2.0, Repetitions,
        [&] {
            if (AsTheWindow) MailReader::EndSpare();
            return BenchSupport::TimeMs([&] {
                auto Client = NewMailClient(Account, MailTest::TMailServers::Password);
                std::vector<TMailEnvelope> Envelopes;
                TMailStatus Status = AsTheWindow ? Client->LogOn() : TMailStatus();
                if (Status.Ok) Status = Client->Envelopes(Envelopes);
                if (!Status.Ok || Envelopes.size() != static_cast<size_t>(Count))
                    throw std::runtime_error("listing failed: " + Status.Reason);
                Client->LogOff();
            });
        },
        [&] {
            std::string Ms;
            if (!BenchSupport::RunCommand({"/usr/bin/python3", Script, std::to_string(Account.Incoming.Port), Mail.CaFile(),
                                           MailTest::TMailServers::User, MailTest::TMailServers::Password,
                                           std::to_string(Count)},
                                          &Ms))
                throw std::runtime_error("imaplib failed: " + Ms);
            return std::stod(Ms);
        },
        [] {});
    EmptyInbox(Mail);
}

void BM_EnvelopesAgainstImaplib(benchmark::State& State) {
    for (auto _ : State)
        try {
            CompareListings(State, BenchSupport::Size(1000, 20), false);
        } catch (const std::exception& E) {
            State.SkipWithError(E.what());
        }
}
BENCHMARK(BM_EnvelopesAgainstImaplib)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_InboxAsTheWindowListsIt(benchmark::State& State) {
    for (auto _ : State)
        try {
            CompareListings(State, BenchSupport::Size(5000, 50), true);
        } catch (const std::exception& E) {
            State.SkipWithError(E.what());
        }
}
BENCHMARK(BM_InboxAsTheWindowListsIt)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_InboxAsTheWindowListsItOverADelayedLink(benchmark::State& State) {
    for (auto _ : State)
        try {
            CompareListings(State, BenchSupport::Size(5000, 50), true, std::chrono::milliseconds(30));
        } catch (const std::exception& E) {
            State.SkipWithError(E.what());
        }
}
BENCHMARK(BM_InboxAsTheWindowListsItOverADelayedLink)->Unit(benchmark::kMillisecond)->Iterations(1);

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
