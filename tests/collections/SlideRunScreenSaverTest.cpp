// The screen saver is held off while a slide show runs and released when it ends: on a private
// D-Bus daemon the test starts with its own configuration, the test owns the screen saver's name
// and counts the calls it gets.
#include "../support/MediaFixtures.h"
#include "../support/PictureFixtures.h"

#include "app/Globals.h"
#include "collections/SLSRun.h"
#include "collections/SlideRunScreenSaver.h"
#include "platform/win/ManualTime.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A dbus-daemon of the test's own, listening in a temporary folder; stopped when it goes.
class TPrivateBus {
public:
    TPrivateBus() {
        const QString Config = Dir.filePath("bus.conf");
        std::ofstream(Config.toStdString())
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path="
            << Dir.filePath("bus").toStdString()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
               "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/></policy>"
               "</busconfig>\n";
        Daemon.start("dbus-daemon", {"--config-file=" + Config, "--nofork", "--print-address=1"});
        if (Daemon.waitForStarted(10000) && Daemon.waitForReadyRead(10000))
            Address = QString::fromUtf8(Daemon.readLine()).trimmed().toStdString();
    }
    ~TPrivateBus() {
        Daemon.terminate();
        if (!Daemon.waitForFinished(10000)) Daemon.kill();
        Daemon.waitForFinished(10000);
    }
    // The bus's socket, whose path must fit a socket's address whatever TMPDIR is: a short folder
    // of its own.
    QTemporaryDir Dir{"/tmp/lumivex-bus-XXXXXX"};
    QProcess Daemon;
    std::string Address;
};

// org.freedesktop.ScreenSaver as a desktop offers it: Inhibit answers a new number, UnInhibit
// takes one back. Calls may arrive on the bus's own thread.
class TScreenSaverService : public QDBusVirtualObject {
public:
    std::atomic<int> Inhibits{0}, UnInhibits{0};
    std::atomic<uint32_t> Released{0};
    std::atomic<bool> ReleasedHeld{false};
    uint32_t Next = 40;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Connection) override {
        if (Message.interface() != "org.freedesktop.ScreenSaver") return false;
        if (Message.member() == "Inhibit" && Message.signature() == "ss") {
            ++Inhibits;
            Connection.send(Message.createReply(QVariant::fromValue(++Next)));
            return true;
        }
        if (Message.member() == "UnInhibit" && Message.signature() == "u") {
            Released = Message.arguments().value(0).toUInt();
            ReleasedHeld = Released == Next;
            ++UnInhibits;
            Connection.send(Message.createReply());
            return true;
        }
        return false;
    }
};

struct TScreenSaverFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_FALSE(Bus.Address.empty()) << "dbus-daemon did not start";
        Connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromStdString(Bus.Address), "screen saver of the test"));
        ASSERT_TRUE(Connection->isConnected());
        ASSERT_TRUE(Connection->registerService("org.freedesktop.ScreenSaver"));
        ASSERT_TRUE(Connection->registerVirtualObject("/org/freedesktop/ScreenSaver", &Service));
    }
    void TearDown() override {
        if (!Connection) return;
        Connection->unregisterObject("/org/freedesktop/ScreenSaver");
        Connection->unregisterService("org.freedesktop.ScreenSaver");
        Connection.reset();
        QDBusConnection::disconnectFromBus("screen saver of the test");
    }

    TPrivateBus Bus;
    TScreenSaverService Service;
    std::unique_ptr<QDBusConnection> Connection;
};

TEST_F(TScreenSaverFixture, AShowHoldsOffTheScreenSaverUntilItEnds) {
    TManualTime Time;
    QTemporaryDir Dir;
    const std::string Picture = Dir.filePath("r.png").toStdString(), Show = Dir.filePath("s.Sls").toStdString();
    std::ofstream(Picture, std::ios::binary) << TinyPicture("png", 8, 6);
    WriteSlideShowFile(Show, SlideShowFile{SlideShowSettings::RunnerDefaults(), {Picture}, {}});
    Globals().RunSavedShow = false;
    Globals().RunOnFolder = false;
    SetMessageBoxHook([&](const TMessageBoxRequest& Request) {
        if (Request.Dialog) Request.Dialog->FileName = Show;
        return IDOK;
    });
    TSLSRun1 Run(nullptr);
    Run.ScreenSaverBus = Bus.Address;
    Run.Show();
    EXPECT_TRUE(PumpMediaUntil([&] { return Service.Inhibits == 1; }));
    Time.Advance(1000);
    EXPECT_TRUE(Run.Visible());
    EXPECT_EQ(Service.UnInhibits, 0);
    // The show's picture is decoded on a worker: on a busy machine its steps start only once
    // the picture is there, so the clock moves on while the events are served.
    EXPECT_TRUE(PumpMediaUntil([&] {
        Time.Advance(100);
        return !Run.Visible();
    }));
    EXPECT_TRUE(PumpMediaUntil([&] { return Service.UnInhibits == 1; }));
    EXPECT_TRUE(Service.ReleasedHeld);
    EXPECT_EQ(Service.Inhibits, 1);
    SetMessageBoxHook(nullptr);
}

// A show that ends before the desktop answered still releases the hold it got.
TEST_F(TScreenSaverFixture, AReleaseBeforeTheAnswerReleasesWhatTheAnswerHeld) {
    {
        TScreenSaverInhibit Hold(Bus.Address);
        Hold.Inhibit("Lumivex", "test");
        Hold.Release();
        Hold.Inhibit("Lumivex", "test");
        Hold.Release();
    }
    EXPECT_TRUE(PumpMediaUntil([&] { return Service.UnInhibits == 1; }));
    EXPECT_EQ(Service.Inhibits, 1);
    EXPECT_TRUE(Service.ReleasedHeld);
}

}  // namespace
