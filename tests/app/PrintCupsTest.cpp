// One real print job: a private CUPS scheduler on 127.0.0.1 with its own configuration folder and
// a queue whose backend writes the job into a file; the program prints the picture page to it (in a child process
// pointed at the scheduler through CUPS_SERVER) and the job arrives as a PDF file.
#include "MainFormSupport.h"
#include "PrintSupport.h"

#include "app/Globals.h"
#include "app/PrintImg.h"
#include "platform/print/PrintJob.h"
#include "ui/Printers.h"
#include "ui/StdCtrlsEdit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {

constexpr char QueueName[] = "LumivexTestQueue";
constexpr char ChildVariable[] = "LUMIVEX_PRINT_CUPS_CHILD";
const QFileDevice::Permissions AllMay = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// A TCP port of 127.0.0.1 nobody listens on (0 when none could be had).
int FreePort() {
    const int S = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Size = sizeof A;
    int Port = 0;
    if (bind(S, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0 &&
        getsockname(S, reinterpret_cast<sockaddr*>(&A), &Size) == 0)
        Port = ntohs(A.sin_port);
    close(S);
    return Port;
}

bool Listening(int Port) {
    const int S = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    A.sin_port = htons(static_cast<uint16_t>(Port));
    const bool Ok = connect(S, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0;
    close(S);
    return Ok;
}

void WriteText(const QString& File, const QString& Text) {
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Text.toUtf8());
}

// The scheduler, stopped when it goes out of scope.
class TPrivateCups {
public:
    // Empty when the scheduler runs; otherwise why it cannot.
    std::string Start() {
        if (QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/sbin"}).isEmpty() ||
            QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/sbin"}).isEmpty())
            return "cupsd or lpadmin is not installed";
        if (!FDir.isValid()) return "no temporary folder";
        // The scheduler's helpers run as the user lp: the folders must be open to it.
        QFile::setPermissions(FDir.path(), AllMay);
        FPort = FreePort();
        if (FPort == 0) return "no free port on 127.0.0.1";
        const QString D = FDir.path();
        WriteText(D + "/cupsd.conf", QString("Listen 127.0.0.1:%1\n"
                                             "Browsing No\nWebInterface No\nLogLevel info\n"
                                             "DefaultAuthType None\n"
                                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                             "</Policy>\n")
                                         .arg(FPort));
        WriteText(D + "/cups-files.conf",
                  QString("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                          "TempDir %1/tmp\nErrorLog %1/error_log\nAccessLog %1/access_log\nPageLog %1/page_log\n"
                          "ServerBin %1/bin\nDataDir /usr/share/cups\n")
                      .arg(D));
        QDir Root(D);
        for (const char* Sub : {"spool", "cache", "state", "tmp", "out", "bin/backend"}) Root.mkpath(Sub);
        for (const char* Open : {"tmp", "out"}) QFile::setPermissions(D + "/" + Open, AllMay);
        // The scheduler's own helpers, and a file backend: the job's data into the file its
        // device names ("tofile:/path").
        QFile::link("/usr/lib/cups/daemon", D + "/bin/daemon");
        WriteText(D + "/bin/backend/tofile",
                  "#!/bin/sh\n"
                  "if [ $# -eq 0 ]; then echo 'direct tofile \"Unknown\" \"Job into a file\"'; exit 0; fi\n"
                  "exec cat ${6:+\"$6\"} > \"${DEVICE_URI#tofile:}\"\n");
        QFile::setPermissions(D + "/bin/backend/tofile", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                             QFileDevice::ExeOther);
        FCupsd.setProcessChannelMode(QProcess::MergedChannels);
        FCupsd.start(QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/sbin"}),
                     {"-f", "-c", D + "/cupsd.conf", "-s", D + "/cups-files.conf"});
        if (!FCupsd.waitForStarted(10000)) return "cupsd cannot be started";
        // Waits on the scheduler itself, so that its early end is seen at once.
        for (int I = 0; I < 200 && !Listening(FPort); ++I)
            if (FCupsd.waitForFinished(50)) break;
        if (FCupsd.state() != QProcess::Running || !Listening(FPort))
            return "cupsd does not run here: " + Log();
        return {};
    }
    ~TPrivateCups() {
        if (FCupsd.state() == QProcess::NotRunning) return;
        FCupsd.terminate();
        if (!FCupsd.waitForFinished(10000)) FCupsd.kill();
        FCupsd.waitForFinished(5000);
    }
    QString Server() const { return QString("127.0.0.1:%1").arg(FPort); }
    QString Path(const char* Name) const { return FDir.filePath(Name); }
    std::string Log() {
        QFile F(FDir.filePath("error_log"));
        F.open(QIODevice::ReadOnly);
        return (QString::fromUtf8(FCupsd.readAll()) + QString::fromUtf8(F.readAll())).toStdString();
    }
    // Runs a CUPS client tool against the scheduler; its output, with its exit code.
    std::pair<int, std::string> Client(const char* Tool, QStringList Args) {
        QProcess P;
        P.setProcessChannelMode(QProcess::MergedChannels);
        Args.prepend(Server());
        Args.prepend("-h");
        P.start(QStandardPaths::findExecutable(Tool, {"/usr/sbin", "/usr/bin", "/sbin"}), Args);
        P.waitForFinished(30000);
        return {P.exitCode(), P.readAll().toStdString()};
    }
    // Waits (on the scheduler) until the queue holds no job.
    bool WaitForIdleQueue() {
        for (int I = 0; I < 200; ++I) {
            if (Client("lpstat", {"-o", QueueName}).second.empty()) return true;
            if (FCupsd.waitForFinished(100)) return false;
        }
        return false;
    }

private:
    QTemporaryDir FDir;
    QProcess FCupsd;
    int FPort = 0;
};

TEST(PrintCups, AJobThroughAPrivateSchedulerArrivesAsAPdf) {
    TPrivateCups Cups;
    const std::string Why = Cups.Start();
    if (!Why.empty()) GTEST_SKIP() << "the private CUPS scheduler cannot run here: " << Why;
    const QString Output = Cups.Path("out/job.out");
    const auto [Added, AddLog] = Cups.Client("lpadmin", {"-p", QueueName, "-E", "-v", "tofile:" + Output});
    ASSERT_EQ(Added, 0) << AddLog << Cups.Log();
    ASSERT_EQ(Cups.Client("lpadmin", {"-d", QueueName}).first, 0);

    // The program side, in a process of its own that knows this scheduler from its start.
    QProcess Child;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert("CUPS_SERVER", Cups.Server());
    Env.insert(ChildVariable, Cups.Path("picture.png"));
    Env.insert("QT_QPA_PLATFORM", "offscreen");
    Child.setProcessEnvironment(Env);
    Child.setProcessChannelMode(QProcess::MergedChannels);
    Child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PrintCups.ChildPrintsThePage"});
    ASSERT_TRUE(Child.waitForFinished(120000));
    const std::string ChildLog = Child.readAll().toStdString();
    ASSERT_EQ(Child.exitCode(), 0) << ChildLog;
    ASSERT_NE(ChildLog.find("[       OK ] PrintCups.ChildPrintsThePage"), std::string::npos) << ChildLog;

    ASSERT_TRUE(Cups.WaitForIdleQueue()) << Cups.Log();
    QFile Job(Output);
    ASSERT_TRUE(Job.open(QIODevice::ReadOnly)) << Cups.Log();
    const QByteArray Bytes = Job.readAll();
    EXPECT_TRUE(Bytes.startsWith("%PDF-")) << Bytes.left(64).toStdString();
    Job.close();
    // It is the page: its title and its one picture.
    const std::vector<TPdfWord> Words = PdfWords(Output.toStdString());
    EXPECT_TRUE(std::any_of(Words.begin(), Words.end(), [](const TPdfWord& W) { return W.Text == "Queued"; }));
    EXPECT_EQ(PdfImages(Output.toStdString()).size(), 1u);
}

// Runs only as the child of the test above.
TEST(PrintCups, ChildPrintsThePage) {
    const QString Picture = qEnvironmentVariable(ChildVariable);
    if (Picture.isEmpty()) GTEST_SKIP() << "runs as the child of PrintCups.AJobThroughAPrivateSchedulerArrivesAsAPdf";
    const std::vector<std::string> Names = PrinterNames();
    ASSERT_NE(std::find(Names.begin(), Names.end(), QueueName), Names.end());
    TMainFormFixture Main;
    auto Dialog = std::make_unique<TPrintImg1>(nullptr);
    PrintImg1 = Dialog.get();
    WritePicture(Picture.toStdString(), 120, 90);
    Globals().CurrentPicture = Picture.toStdString();
    Dialog->Show();
    Dialog->Text1->SetText("Queued page");
    TScriptedDialogs Dialogs([](const TMessageBoxRequest&) { return IDOK; });
    // A low resolution keeps the job small; what matters is that it arrives.
    Printer()->SetResolution(150);
    EXPECT_TRUE(Dialog->PrintPicture());
    EXPECT_TRUE(Dialogs.Asked.empty()) << Dialogs.Asked[0].Text;
    PrintImg1 = nullptr;
}

}  // namespace
