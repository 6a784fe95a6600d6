// A private CUPS scheduler for the printing tests: cupsd on a free port of 127.0.0.1 with its own
// configuration folder and a file backend ("tofile:/path" writes the job into that file), stopped
// when it goes out of scope. Nothing system-wide is touched. A test points a child process of its
// own at it through CUPS_SERVER, so that the program side knows the scheduler from its start.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "../support/LocalPorts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace PrivateCupsImpl {

inline const QFileDevice::Permissions AllMay = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

using LocalPorts::FreePort;
using LocalPorts::Listening;

inline void WriteText(const QString& File, const QString& Text) {
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Text.toUtf8());
}

}  // namespace PrivateCupsImpl

// The queue the tests add to the scheduler.
inline constexpr char CupsQueueName[] = "LumivexTestQueue";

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
        QFile::setPermissions(FDir.path(), PrivateCupsImpl::AllMay);
        FPort = PrivateCupsImpl::FreePort();
        if (FPort == 0) return "no free port on 127.0.0.1";
        const QString D = FDir.path();
        PrivateCupsImpl::WriteText(D + "/cupsd.conf", QString("Listen 127.0.0.1:%1\n"
                                             "Browsing No\nWebInterface No\nLogLevel info\n"
                                             "DefaultAuthType None\n"
                                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                             "</Policy>\n")
                                         .arg(FPort));
        PrivateCupsImpl::WriteText(D + "/cups-files.conf",
                  QString("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                          "TempDir %1/tmp\nErrorLog %1/error_log\nAccessLog %1/access_log\nPageLog %1/page_log\n"
                          "ServerBin %1/bin\nDataDir /usr/share/cups\n")
                      .arg(D));
        QDir Root(D);
        for (const char* Sub : {"spool", "cache", "state", "tmp", "out", "bin/backend"}) Root.mkpath(Sub);
        for (const char* Open : {"tmp", "out"}) QFile::setPermissions(D + "/" + Open, PrivateCupsImpl::AllMay);
        // The scheduler's own helpers, and a file backend: the job's data into the file its
        // device names ("tofile:/path").
        QFile::link("/usr/lib/cups/daemon", D + "/bin/daemon");
        PrivateCupsImpl::WriteText(D + "/bin/backend/tofile",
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
        for (int I = 0; I < 200 && !PrivateCupsImpl::Listening(FPort); ++I)
            if (FCupsd.waitForFinished(50)) break;
        if (FCupsd.state() != QProcess::Running || !PrivateCupsImpl::Listening(FPort))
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
    // Adds the queue CupsQueueName, printing into the file Output, as the default printer; "" or
    // why not.
    std::string AddFileQueue(const QString& Output) {
        const auto [Added, AddLog] = Client("lpadmin", {"-p", CupsQueueName, "-E", "-v", "tofile:" + Output});
        if (Added != 0) return AddLog + Log();
        const auto [Chosen, ChooseLog] = Client("lpadmin", {"-d", CupsQueueName});
        return Chosen == 0 ? std::string() : ChooseLog + Log();
    }
    // Runs the test Test of this executable in a process of its own that knows this scheduler
    // from its start, with Variable set to Value; "" when it passed, otherwise its output.
    std::string RunChildTest(const char* Variable, const QString& Value, const std::string& Test) {
        QProcess Child;
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert("CUPS_SERVER", Server());
        Env.insert(Variable, Value);
        Env.insert("QT_QPA_PLATFORM", "offscreen");
        // The child runs its one test, whichever shard of the program this one is.
        Env.remove("GTEST_TOTAL_SHARDS");
        Env.remove("GTEST_SHARD_INDEX");
        Child.setProcessEnvironment(Env);
        Child.setProcessChannelMode(QProcess::MergedChannels);
        Child.start(QCoreApplication::applicationFilePath(), {QString::fromStdString("--gtest_filter=" + Test)});
        if (!Child.waitForFinished(120000)) return "the child test did not end";
        const std::string ChildLog = Child.readAll().toStdString();
        const bool Passed = Child.exitCode() == 0 && ChildLog.find("[       OK ] " + Test) != std::string::npos;
        return Passed ? std::string() : ChildLog;
    }
    // Waits (on the scheduler) until the queue holds no job.
    bool WaitForIdleQueue() {
        for (int I = 0; I < 200; ++I) {
            if (Client("lpstat", {"-o", CupsQueueName}).second.empty()) return true;
            if (FCupsd.waitForFinished(100)) return false;
        }
        return false;
    }

private:
    QTemporaryDir FDir;
    QProcess FCupsd;
    int FPort = 0;
};
