/*
 * Runs TNetDownload against a local THttpTestServer and checks what it tells its handlers. A test
 * prepares an answer, attaches a TRecorder, calls Start and waits until the recorder has seen
 * OnStop; then it compares the order of events, the data, the result and the text. Answers given
 * in pieces move on when SendNext is called, so the test sets the pace. The tests of time limits
 * move a TManualTime clock by hand, and they first wait for the data to arrive, since the network
 * itself runs in real time.
 */
#include "platform/net/NetDownload.h"

#include "../../support/HttpTestServer.h"

#include "platform/win/ManualTime.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A byte depends on its index alone, so Bytes(1000) equals the first 1000 bytes of Bytes(5000),
// which the tests of cut-off downloads rely on. The values start 0, 131, 6 (262 & 0xFF), and the I
// / 7 term keeps the pattern from repeating every 256 bytes, so a lost or swapped block shows.
std::string Bytes(size_t Size) {
    std::string S(Size, '\0');
    for (size_t I = 0; I < Size; ++I) S[I] = static_cast<char>((I * 131 + I / 7) & 0xFF);
    return S;
}

// What a download told, in order.
struct TRecorder {
    // Blocks that follow one another are entered as a single "data", so the expected list does not
    // depend on how the network cuts the body.
    std::vector<std::string> Events;
    std::string Data;
    size_t Blocks = 0;
    uint64_t Received = 0, Total = 0;
    // Empty until OnStop is told; Stopped() rests on this.
    std::optional<TNetResult> Result;
    std::string Text;

    // The handlers keep a pointer to this recorder, so it must stay where it is for as long as the
    // download may call them. AfterBlock is copied into the handler, as the argument may be a
    // temporary.
    void Attach(TNetDownload& D, const std::function<void()>& AfterBlock = {}) {
        D.OnStart = [this] { Events.push_back("start"); };
        D.OnData = [this, AfterBlock](const char* P, size_t N) {
            if (Events.empty() || Events.back() != "data") Events.push_back("data");
            Data.append(P, N);
            ++Blocks;
            // Must stay the last step: the callback may abort or even destroy the download whose
            // handler is running.
            if (AfterBlock) AfterBlock();
        };
        D.OnProgress = [this](uint64_t R, uint64_t T) {
            Received = R;
            Total = T;
        };
        D.OnStop = [this](TNetResult R, const std::string& Why) {
            Events.push_back("stop");
            Result = R;
            Text = Why;
        };
    }
    bool Stopped() const { return Result.has_value(); }
};

}  // namespace

TEST(NetDownload, BodyArrivesBlockByBlockBetweenStartAndStop) {
    THttpTestServer Server;
    const std::string Body = Bytes(5000);
    // 5000 bytes in pieces of 700 make eight, the last one of 100 bytes.
    Server.Answer("/pic", 200, Body, 700);
    TNetDownload D;
    TRecorder R;
    // The server sends the next piece only after the last one was handed over.
    R.Attach(D, [&] { Server.SendNext(); });
    ASSERT_TRUE(D.Start(Server.Url("/pic")));
    EXPECT_TRUE(R.Events.empty());  // nothing during Start
    ASSERT_TRUE(THttpTestServer::WaitFor([&] { return R.Stopped(); }));
    EXPECT_EQ(*R.Result, TNetResult::Done);
    EXPECT_EQ(R.Events, (std::vector<std::string>{"start", "data", "stop"}));
    EXPECT_EQ(R.Data, Body);
    // Fewer than the eight pieces sent, in case some of them arrive together.
    EXPECT_GE(R.Blocks, 5u);
    EXPECT_EQ(R.Received, 5000u);
    EXPECT_EQ(R.Total, 5000u);
    EXPECT_FALSE(D.Running());
}

TEST(NetDownload, OnlyAbsoluteHttpAndHttpsAddressesStart) {
    THttpTestServer Server;
    // The ftp address below names the port the test server really listens on, so a connection
    // would find someone there.
    const std::string Port = std::to_string(QUrl(QString::fromStdString(Server.Url("/"))).port());
    // Besides other schemes, the list holds relative names, an address without a host and one
    // whose colon is missing.
    for (const std::string& Address : std::vector<std::string>{"file:///etc/passwd", "ftp://127.0.0.1:" + Port + "/pic", "pic.png", "/etc/passwd", "http://",
          "data:image/png;base64,AAAA", "", "http//127.0.0.1/pic", "gopher://127.0.0.1/"}) {
        SCOPED_TRACE(Address);
        TNetDownload D;
        TRecorder R;
        R.Attach(D);
        // A refused address is told by the return value and StartError alone; OnStop is not called
        // for it.
        EXPECT_FALSE(D.Start(Address));
        EXPECT_EQ(D.StartError(), "Only complete http and https addresses can be downloaded.");
        EXPECT_FALSE(D.Running());
        // Gives an event that was wrongly queued the chance to show itself.
        QCoreApplication::processEvents();
        EXPECT_TRUE(R.Events.empty());
    }
    EXPECT_EQ(Server.Requests(), 0);
    // The scheme may be written in capitals, since QUrl turns it into lower case.
    EXPECT_TRUE(TNetDownload::AddressAllowed(QUrl("HTTPS://example.org/a.png")));
}

TEST(NetDownload, MoreDataThanTheLimitEndsTheDownload) {
    struct TCase {
        const char* Name;
        bool Announced;
        size_t MaxHanded;  // data handed over before the end
    };
    // With a limit of 1000, an announced length of 5000 ends the download before any data is
    // handed over. Without one the excess shows only as data comes: two pieces of 400 make 800,
    // and the third would make 1200.
    for (const TCase& C : {TCase{"announced length", true, 0}, TCase{"no length announced", false, 1000}}) {
        SCOPED_TRACE(C.Name);
        THttpTestServer Server;
        Server.Answer("/big", 200, Bytes(5000), 400).AnnounceLength = C.Announced;
        TNetDownload D(1000);
        TRecorder R;
        R.Attach(D, [&] { Server.SendNext(); });
        ASSERT_TRUE(D.Start(Server.Url("/big")));
        ASSERT_TRUE(THttpTestServer::WaitFor([&] { return R.Stopped(); }));
        EXPECT_EQ(*R.Result, TNetResult::TooLarge);
        EXPECT_LE(R.Data.size(), C.MaxHanded);
        // Whatever was handed over before the end is the true beginning of the body.
        EXPECT_EQ(R.Data, Bytes(5000).substr(0, R.Data.size()));
    }
}

TEST(NetDownload, FailuresEndWithTheirKindAndNoErrorPageData) {
    // Each said in the program's words, never as Qt's text or the bare status.
    struct TCase {
        int Status;
        TNetResult Result;
        const char* Text;
    };
    // 404 and 410 both count as NotFound. The others are Failed and differ in their text: 401 and
    // 403 have their own, 400 is a refused request, and 500 and 503 share one.
    for (const TCase& C : {TCase{404, TNetResult::NotFound, "The server has nothing at that address."},
                           TCase{410, TNetResult::NotFound, "The server has nothing at that address."},
                           TCase{500, TNetResult::Failed, "The server could not answer the request."},
                           TCase{503, TNetResult::Failed, "The server could not answer the request."},
                           TCase{403, TNetResult::Failed, "The server refused to give it."},
                           TCase{401, TNetResult::Failed, "The server asks for a password, which the program does not give."},
                           TCase{400, TNetResult::Failed, "The server refused the request."}}) {
        SCOPED_TRACE(C.Status);
        THttpTestServer Server;
        Server.Answer("/pic", C.Status, "<html>error page</html>");
        TNetDownload D;
        TRecorder R;
        R.Attach(D);
        ASSERT_TRUE(D.Start(Server.Url("/pic")));
        ASSERT_TRUE(THttpTestServer::WaitFor([&] { return R.Stopped(); }));
        EXPECT_EQ(*R.Result, C.Result);
        EXPECT_EQ(R.Text, C.Text);
        EXPECT_EQ(R.Data, "");
        // An answer with an error status still tells its start, so a handler of OnStart cannot
        // take it for success.
        EXPECT_EQ(R.Events.front(), "start");
    }
}

TEST(NetDownload, ConnectionLostMidwayFails) {
    THttpTestServer Server;
    // The header promises 5000 bytes but the body has 1000, so the download is still waiting for
    // 4000 when the connection goes.
    Server.Answer("/pic", 200, Bytes(1000)).AnnouncedLength = "5000";
    TNetDownload D;
    TRecorder R;
    R.Attach(D, [&] {
        // Dropping only after all 1000 bytes were handed over makes the data expected below exact.
        if (R.Data.size() == 1000) Server.Drop();
    });
    ASSERT_TRUE(D.Start(Server.Url("/pic")));
    ASSERT_TRUE(THttpTestServer::WaitFor([&] { return R.Stopped(); }));
    EXPECT_EQ(*R.Result, TNetResult::Failed);
    EXPECT_EQ(R.Text, "The server closed the connection before all the data arrived.");
    EXPECT_EQ(R.Data, Bytes(1000));
}

// A server that goes quiet, before its answer or amid the data, ends the download once nothing
// has arrived for the idle time; a slow one whose data keeps coming does not. The idle time is
// the program's timers' (driven by hand here), so a busy machine changes nothing.
// An address where no server listens is told in the program's words, not Qt's.
TEST(NetDownload, AnAddressNobodyAnswersAtIsRefused) {
    // Listening without naming a port lets the system pick a free one; once closed, that port has
    // no listener.
    QTcpServer Closed;
    ASSERT_TRUE(Closed.listen(QHostAddress::LocalHost));
    const quint16 Port = Closed.serverPort();
    Closed.close();
    TNetDownload D;
    TRecorder R;
    R.Attach(D);
    // Start succeeds here, because the refusal is known only after the attempt to connect and so
    // comes through OnStop.
    ASSERT_TRUE(D.Start("http://127.0.0.1:" + std::to_string(Port) + "/pic"));
    ASSERT_TRUE(THttpTestServer::WaitFor([&] { return R.Stopped(); }));
    EXPECT_EQ(*R.Result, TNetResult::Failed);
    EXPECT_EQ(R.Text, "The server refused the connection.");
}

TEST(NetDownload, ADownloadWithNothingArrivingForTheIdleTimeFails) {
    constexpr int IdleTimeout = 300;
    for (const bool Answered : {false, true}) {
        SCOPED_TRACE(Answered ? "quiet amid the data" : "quiet before the answer");
        // Declared before the download, so it is destroyed after it and outlives its timers.
        TManualTime Time;
        THttpTestServer Server;
        THttpTestServer::TAnswer& A = Server.Answer("/pic", 200, Bytes(1000));
        A.Silent = !Answered;
        A.AnnouncedLength = "5000"; // the rest never comes
        TNetDownload D(TNetDownload::DefaultLimit, IdleTimeout);
        TRecorder R;
        R.Attach(D);
        ASSERT_TRUE(D.Start(Server.Url("/pic")));
        // Everything the server sends has arrived.
        ASSERT_TRUE(THttpTestServer::WaitFor([&] { return Answered ? R.Received == 1000 : Server.Requests() == 1; }));
        // The limit is tested to the millisecond: at 299 ms the download still runs, at 300 ms it
        // ends. The end is told from within Advance, so no waiting is needed.
        Time.Advance(IdleTimeout - 1);
        EXPECT_FALSE(R.Stopped());
        Time.Advance(1);
        ASSERT_TRUE(R.Stopped());
        EXPECT_EQ(*R.Result, TNetResult::Failed);
        // The text counts in whole seconds, and 300 ms is told as 1.
        EXPECT_EQ(R.Text, "Nothing arrived from the server for 1 second.");
        EXPECT_EQ(R.Events.front(), "start");
        EXPECT_EQ(R.Data, Answered ? Bytes(1000) : "");
        // A download that timed out was not asked for a second time.
        EXPECT_EQ(Server.Requests(), 1);
    }

    // Forty pieces, each one just before the idle time runs out.
    TManualTime Time;
    THttpTestServer Server;
    Server.Answer("/pic", 200, Bytes(2000), 50);
    TNetDownload D(TNetDownload::DefaultLimit, IdleTimeout);
    TRecorder R;
    R.Attach(D);
    ASSERT_TRUE(D.Start(Server.Url("/pic")));
    // The clock moves only after the piece has arrived; otherwise the idle time could run out
    // while it is on its way. The 39 rounds of 299 ms add up to 11661 ms, far beyond the idle time
    // of 300 ms, so the download lives on only because arriving data starts that time anew.
    for (uint64_t Arrived = 50; Arrived < 2000; Arrived += 50) {
        ASSERT_TRUE(THttpTestServer::WaitFor([&] { return R.Received == Arrived || R.Stopped(); }));
        ASSERT_FALSE(R.Stopped()) << Arrived;
        Time.Advance(IdleTimeout - 1);
        Server.SendNext();
    }
    ASSERT_TRUE(THttpTestServer::WaitFor([&] { return R.Stopped(); }));
    EXPECT_EQ(*R.Result, TNetResult::Done);
    EXPECT_EQ(R.Data, Bytes(2000));
    // An ended download keeps no time limit running.
    Time.Advance(TNetDownload::DefaultTotalTimeout);
    EXPECT_EQ(R.Events, (std::vector<std::string>{"start", "data", "stop"}));
}

// A server trickling its data, each piece within the idle time, holds a download no longer than
// its total time, and the failure says which limit ran out.
TEST(NetDownload, ATricklingServerEndsTheDownloadAtTheTotalTime) {
    constexpr int IdleTimeout = 300, TotalTimeout = 120000;
    TManualTime Time;
    THttpTestServer Server;
    Server.Answer("/pic", 200, Bytes(100000), 10);
    TNetDownload D(TNetDownload::DefaultLimit, IdleTimeout, TotalTimeout);
    TRecorder R;
    R.Attach(D);
    ASSERT_TRUE(D.Start(Server.Url("/pic")));
    int Elapsed = 0;
    // After 401 rounds Elapsed is 401 * 299 = 119899, and another 300 would pass 120000, so the
    // loop ends with 4020 bytes received. The last of them arrived at 119899, which puts the idle
    // limit at 120199, and the total limit is the one that comes first.
    for (uint64_t Arrived = 10;; Arrived += 10) {
        ASSERT_TRUE(THttpTestServer::WaitFor([&] { return R.Received == Arrived || R.Stopped(); }));
        ASSERT_FALSE(R.Stopped()) << Elapsed;
        if (Elapsed + IdleTimeout > TotalTimeout) break;
        Time.Advance(IdleTimeout - 1);
        Elapsed += IdleTimeout - 1;
        Server.SendNext();
    }
    // Moves the clock on by 100 ms to 119999, one millisecond before the total time.
    Time.Advance(TotalTimeout - Elapsed - 1);
    EXPECT_FALSE(R.Stopped());
    Time.Advance(1);
    ASSERT_TRUE(R.Stopped());
    EXPECT_EQ(*R.Result, TNetResult::Failed);
    EXPECT_EQ(R.Text, "The download did not end within 2 minutes.");
    EXPECT_FALSE(D.Running());
    EXPECT_LT(R.Received, 100000u);
}

TEST(NetDownload, AbortAndDestructionEndSilently) {
    for (const bool Destroy : {false, true}) {
        SCOPED_TRACE(Destroy ? "destroyed in a handler" : "aborted in a handler");
        THttpTestServer Server;
        Server.Answer("/pic", 200, Bytes(3000), 500);
        // Held by pointer so that the handler can destroy the download in the middle of its own
        // call.
        auto D = std::make_unique<TNetDownload>();
        TRecorder R;
        R.Attach(*D, [&] {
            if (Destroy)
                D.reset();
            else
                D->Abort();
        });
        ASSERT_TRUE(D->Start(Server.Url("/pic")));
        ASSERT_TRUE(THttpTestServer::WaitFor([&] { return R.Blocks > 0; }));
        // The server's remaining data and a second download's whole run pass: nothing more is told.
        while (Server.SendNext()) {
        }
        // Its complete run gives events left over from the first download time to come through.
        TNetDownload Second;
        TRecorder R2;
        R2.Attach(Second);
        Server.Answer("/other", 200, "x");
        ASSERT_TRUE(Second.Start(Server.Url("/other")));
        ASSERT_TRUE(THttpTestServer::WaitFor([&] { return R2.Stopped(); }));
        EXPECT_EQ(R.Events, (std::vector<std::string>{"start", "data"}));
        EXPECT_EQ(R.Blocks, 1u);
        // Null when the handler destroyed it, so only the aborted download is looked at further.
        if (D) {
            EXPECT_FALSE(D->Running());
            // A stopped download can start again.
            EXPECT_TRUE(D->Start(Server.Url("/other")));
        }
    }
}

TEST(NetDownload, RedirectsAreFollowedOnlyToHttpAddresses) {
    THttpTestServer Server;
    Server.Answer("/pic", 200, "picture");
    // ExtraHeaders takes whole header lines, with their line ends.
    Server.Answer("/moved", 302, "").ExtraHeaders = "Location: " + Server.Url("/pic") + "\r\n";
    Server.Answer("/tofile", 302, "").ExtraHeaders = "Location: file:///etc/passwd\r\n";
    struct TCase {
        const char* Path;
        TNetResult Result;
        const char* Data;
    };
    // A redirect to http ends with the data of the new address. One that leads to a local file
    // fails and hands over nothing, so the rule for addresses holds after Start as well.
    for (const TCase& C : {TCase{"/moved", TNetResult::Done, "picture"}, TCase{"/tofile", TNetResult::Failed, ""}}) {
        SCOPED_TRACE(C.Path);
        TNetDownload D;
        TRecorder R;
        R.Attach(D);
        ASSERT_TRUE(D.Start(Server.Url(C.Path)));
        ASSERT_TRUE(THttpTestServer::WaitFor([&] { return R.Stopped(); }));
        EXPECT_EQ(*R.Result, C.Result);
        EXPECT_EQ(R.Data, C.Data);
    }
}

TEST(NetDownload, HttpsCertificatesAreVerified) {
    // A self-signed certificate for 127.0.0.1, made for this test.
    QTemporaryDir Dir;
    QProcess OpenSsl;
    // The alternative name matches the server's address, so trust is all the certificate lacks.
    // With -nodes the key has no passphrase and can be read as it is. The test needs the openssl
    // program.
    OpenSsl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                              "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", Dir.filePath("key.pem"), "-out",
                              Dir.filePath("cert.pem")});
    ASSERT_TRUE(OpenSsl.waitForFinished(60000) && OpenSsl.exitCode() == 0) << "openssl could not make a certificate";
    QFile CertFile(Dir.filePath("cert.pem")), KeyFile(Dir.filePath("key.pem"));
    ASSERT_TRUE(CertFile.open(QIODevice::ReadOnly) && KeyFile.open(QIODevice::ReadOnly));
    const QSslCertificate Cert(&CertFile, QSsl::Pem);
    QSslConfiguration Tls = QSslConfiguration::defaultConfiguration();
    Tls.setLocalCertificate(Cert);
    Tls.setPrivateKey(QSslKey(&KeyFile, QSsl::Rsa, QSsl::Pem));
    THttpTestServer Server(&Tls);
    Server.Answer("/pic", 200, "picture");
    // The recorder is returned by value after the download has ended, when its handlers are no
    // longer called. EXPECT is used because the ASSERT macros cannot stand in a function that
    // returns a value.
    auto Download = [&] {
        TNetDownload D;
        TRecorder R;
        R.Attach(D);
        EXPECT_TRUE(D.Start(Server.Url("/pic")));
        EXPECT_TRUE(THttpTestServer::WaitFor([&] { return R.Stopped(); }));
        return R;
    };
    // Nobody vouches for the certificate: nothing is read.
    const TRecorder Untrusted = Download();
    ASSERT_TRUE(Untrusted.Result.has_value());
    EXPECT_EQ(*Untrusted.Result, TNetResult::Failed);
    EXPECT_EQ(Untrusted.Text, "A private connection to the server cannot be made.");
    EXPECT_EQ(Untrusted.Data, "");
    // Once it is trusted, the same server is read.
    const QSslConfiguration Saved = QSslConfiguration::defaultConfiguration();
    // The default configuration holds for the whole process, so a copy is extended and the saved
    // one is put back.
    QSslConfiguration Trusting = Saved;
    Trusting.addCaCertificate(Cert);
    QSslConfiguration::setDefaultConfiguration(Trusting);
    const TRecorder Trusted = Download();
    // Restored before the checks, since a failing ASSERT leaves the test at once and later tests
    // would then trust this certificate.
    QSslConfiguration::setDefaultConfiguration(Saved);
    ASSERT_TRUE(Trusted.Result.has_value());
    EXPECT_EQ(*Trusted.Result, TNetResult::Done);
    EXPECT_EQ(Trusted.Data, "picture");
}
