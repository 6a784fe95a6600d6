// Sending a 20 MB picture to 10 recipients through the local SMTP server (STARTTLS, AUTH), as the
// mail window sends it (a copy to each address, the file attached as it is), against
// `curl --upload-file` of the same message sent once per recipient. Same input both sides,
// interleaved after a warm-up of each, 9 times (2 of a 256 KiB picture to 2 recipients in the
// quick mode); min / median / max and the ratio of the medians (goal at most 1.2 x). The
// delivered mail is removed between runs, outside the timing.
#include "BenchSupport.h"
#include "PhotoFolder.h"

#include "../tests/support/MailServers.h"
#include "collections/EMailJobs.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using MailTest::TMailServers;

const int Repetitions = BenchSupport::Size(9, 2);

// The message curl sends: the same text and the picture as a base64 part.
std::string Message(const std::string& Picture) {
    std::string M = "From: tester@127.0.0.1\r\nTo: friend@127.0.0.1\r\nSubject: Pictures\r\nMIME-Version: 1.0\r\n"
                    "Content-Type: multipart/mixed; boundary=\"b0\"\r\n\r\n--b0\r\n"
                    "Content-Type: text/plain; charset=utf-8\r\n\r\nLook.\r\n--b0\r\n"
                    "Content-Type: image/jpeg\r\nContent-Transfer-Encoding: base64\r\n"
                    "Content-Disposition: attachment; filename=\"big.jpg\"\r\n\r\n";
    const QByteArray Encoded = QByteArray::fromStdString(Picture).toBase64();
    for (qsizetype At = 0; At < Encoded.size(); At += 76) M += Encoded.mid(At, 76).toStdString() + "\r\n";
    return M + "--b0--\r\n";
}

void BM_SendAgainstCurl(benchmark::State& State) {
    TMailServers Servers;
    if (const std::string Why = Servers.Start(); !Why.empty()) {
        State.SkipWithError(Why.c_str());
        for (auto _ : State) {}
        return;
    }
    const fs::path Build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    if (!::dlopen((Build / "liblumivex_mail.so").c_str(), RTLD_NOW | RTLD_GLOBAL)) {
        State.SkipWithError("the mail module is not built");
        for (auto _ : State) {}
        return;
    }
    SetMailAuthorities(Servers.CaFile());
    const fs::path Dir = fs::path(Servers.Folder()) / "bench";
    fs::create_directories(Dir);
    std::string Picture(static_cast<size_t>(BenchSupport::Size(20 << 20, 256 << 10)), '\0');
    uint32_t Seed = 1;
    for (char& C : Picture) C = static_cast<char>((Seed = Seed * 1664525u + 1013904223u) >> 24);
    std::ofstream(Dir / "big.jpg", std::ios::binary) << Picture;
    std::ofstream(Dir / "message.eml", std::ios::binary) << Message(Picture);
    TSendRequest Request;
    Request.Mail.From = "tester@127.0.0.1";
    Request.Mail.Subject = "Pictures";
    Request.Mail.Text = "Look.";
    for (int I = 0; I < BenchSupport::Size(10, 2); ++I) Request.Mail.To.push_back("friend" + std::to_string(I) + "@127.0.0.1");
    Request.Files = {(Dir / "big.jpg").string()};
    Request.Zip = false;
    const TMailAccount Account = Servers.Account();
    const auto Ours = [&] {
        const auto Client = NewMailClient(Account, TMailServers::Password);
        const TSendResult Result = SendFiles(*Client, Request);
        if (!Result.Status) std::fprintf(stderr, "send: %s\n", Result.Status.Reason.c_str());
    };
    const auto Theirs = [&] {
        for (const std::string& To : Request.Mail.To)
            if (!BenchSupport::RunCommand({"curl", "-s", "--ssl-reqd", "--cacert", Servers.CaFile(), "--url",
                                           "smtp://127.0.0.1:" + std::to_string(Servers.Smtp), "--mail-from",
                                           Request.Mail.From, "--mail-rcpt", To, "--user",
                                           std::string(TMailServers::User) + ":" + TMailServers::Password,
                                           "--upload-file", (Dir / "message.eml").string()}))
                std::fprintf(stderr, "curl failed\n");
    };
    const auto Timed = [&](const std::function<void()>& Work) {
        for (const auto& Entry : fs::directory_iterator(fs::path(Servers.Maildir()) / "new")) fs::remove(Entry.path());
        return BenchSupport::TimeMs(Work);
    };
    for (auto _ : State) {
        Timed(Ours);
        Timed(Theirs);
        std::vector<double> O, R;
        for (int I = 0; I < Repetitions; ++I) {
            O.push_back(Timed(Ours));
            R.push_back(Timed(Theirs));
        }
        const double OursMedian = BenchSupport::PrintTimes("mail window send", O);
        const double RefMedian = BenchSupport::PrintTimes("curl --upload-file", R);
        BenchSupport::PrintGoal("mail window send / curl --upload-file", OursMedian / RefMedian, 1.2);
        State.counters["ratio"] = OursMedian / RefMedian;
    }
    SetMailAuthorities("");
}
BENCHMARK(BM_SendAgainstCurl)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
