// Real mail servers for tests, on 127.0.0.1 with their own configuration in a temporary folder,
// stopped when the fixture goes:
// - Dovecot in the foreground (IMAP and POP3, each with STARTTLS and with implicit TLS, "ssl =
//   required") serving one maildir with a password file of its own;
// - SMTP servers (aiosmtpd) that want AUTH and deliver into the same maildir, so a test sends and
//   then fetches: one with STARTTLS required, one with implicit TLS, one plain that offers no
//   STARTTLS; addresses whose local part begins with "refused" get a 550;
// - plain IMAP and POP3 servers that offer no STARTTLS and note every log-on they are sent.
// The servers' certificate, for the address 127.0.0.1 only, comes from an authority the fixture
// makes with openssl (CaFile): the tests trust it through SetMailAuthorities, never by turning
// verification off.
// Also a private secret service: a command run inside its own D-Bus session with a fresh,
// unlocked gnome-keyring (RunWithKeyring).
#pragma once

#include "LocalPorts.h"
#include "platform/mail/MailClient.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <atomic>
#include <string>
#include <vector>

namespace MailTest {

using LocalPorts::FreePort;
using LocalPorts::FreePorts;
using LocalPorts::Listening;

inline bool WriteText(const QString& File, const QString& Text) {
    QFile F(File);
    return F.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           F.write(Text.toUtf8()) == Text.toUtf8().size();
}

// Runs Program to its end; true when it ended well. Its output goes to Output when given.
inline bool Run(const QString& Program, const QStringList& Arguments, QString* Output = nullptr,
                const QString& Folder = {}) {
    QProcess P;
    P.setProcessChannelMode(QProcess::MergedChannels);
    if (!Folder.isEmpty()) P.setWorkingDirectory(Folder);
    P.start(Program, Arguments);
    const bool Ended = P.waitForStarted(10000) && P.waitForFinished(60000);
    if (Output) *Output = QString::fromUtf8(P.readAll());
    return Ended && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}

// Whom the mail belongs to: the current user; when the tests run as root, "nobody" (Dovecot
// gives no mail to root).
struct TMailOwner {
    uid_t Uid = 0;
    gid_t Gid = 0;
    std::string User, Group;
};

inline TMailOwner MailOwner() {
    const passwd* Entry = ::getuid() == 0 ? ::getpwnam("nobody") : ::getpwuid(::getuid());
    TMailOwner Owner;
    if (!Entry) return Owner;
    Owner.Uid = Entry->pw_uid;
    Owner.Gid = Entry->pw_gid;
    Owner.User = Entry->pw_name;
    const group* Group = ::getgrgid(Entry->pw_gid);
    Owner.Group = Group ? Group->gr_name : Owner.User;
    return Owner;
}

// The program that serves SMTP and the plain look-alike servers (see the top of the file).
inline constexpr char ServerScript[] = R"PY(
import json, os, socketserver, ssl, sys, threading, time
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

cfg = json.load(open(sys.argv[1]))
counter = [0]

class Deliver:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.split("@")[0].startswith("refused"):
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"
    async def handle_DATA(self, server, session, envelope):
        counter[0] += 1
        name = "%d.P%dQ%d.lumivex-test" % (time.time(), os.getpid(), counter[0])
        tmp = os.path.join(cfg["maildir"], "tmp", name)
        with open(tmp, "wb") as f:
            f.write(envelope.original_content)
        if os.getuid() == 0:
            os.chown(tmp, cfg["uid"], cfg["gid"])
        os.rename(tmp, os.path.join(cfg["maildir"], "new", name))
        return "250 2.0.0 Message accepted for delivery"

def check(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login == cfg["user"].encode() and auth_data.password == cfg["password"].encode()
    return AuthResult(success=ok, handled=False)

context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cfg["cert"], cfg["key"])
common = dict(hostname="127.0.0.1", authenticator=check, auth_required=True,
              data_size_limit=256 * 1024 * 1024)
controllers = [
    Controller(Deliver(), port=cfg["smtp"], tls_context=context, require_starttls=True, **common),
    # Private from the first byte, which aiosmtpd does not count as TLS when it offers AUTH.
    Controller(Deliver(), port=cfg["smtps"], ssl_context=context, auth_require_tls=False, **common),
    Controller(Deliver(), port=cfg["smtp_plain"], auth_require_tls=False, **common),
]

def note(line):
    with open(cfg["logons"], "a") as f:
        f.write(line)

class PlainImap(socketserver.StreamRequestHandler):
    def handle(self):
        self.wfile.write(b"* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] Plain server ready\r\n")
        for raw in self.rfile:
            line = raw.decode("utf-8", "replace")
            words = line.split()
            if len(words) < 2:
                continue
            tag, command = words[0].encode(), words[1].upper()
            if command in ("LOGIN", "AUTHENTICATE"):
                note(line)
            if command == "CAPABILITY":
                self.wfile.write(b"* CAPABILITY IMAP4rev1 AUTH=PLAIN\r\n" + tag + b" OK done\r\n")
            elif command == "LOGOUT":
                self.wfile.write(b"* BYE bye\r\n" + tag + b" OK done\r\n")
                return
            else:
                self.wfile.write(tag + b" NO not here\r\n")

class PlainPop3(socketserver.StreamRequestHandler):
    def handle(self):
        self.wfile.write(b"+OK Plain server ready\r\n")
        for raw in self.rfile:
            line = raw.decode("utf-8", "replace")
            command = (line.split() or [""])[0].upper()
            if command in ("USER", "PASS", "APOP", "AUTH"):
                note(line)
            if command == "CAPA":
                self.wfile.write(b"+OK\r\nUSER\r\nUIDL\r\n.\r\n")
            elif command == "QUIT":
                self.wfile.write(b"+OK bye\r\n")
                return
            else:
                self.wfile.write(b"-ERR not here\r\n")

socketserver.ThreadingTCPServer.allow_reuse_address = True
plain = [socketserver.ThreadingTCPServer(("127.0.0.1", cfg["imap_plain"]), PlainImap),
         socketserver.ThreadingTCPServer(("127.0.0.1", cfg["pop3_plain"]), PlainPop3)]
for server in plain:
    threading.Thread(target=server.serve_forever, daemon=True).start()
for controller in controllers:
    controller.start()
print("ready", flush=True)
sys.stdin.read()
for controller in controllers:
    controller.stop()
)PY";

class TMailServers {
public:
    static constexpr const char* User = "tester";
    static constexpr const char* Password = "Pw-7c41-secret";

    int Imap = 0, Imaps = 0, Pop3 = 0, Pop3s = 0; // Dovecot: STARTTLS, implicit TLS
    int Smtp = 0, Smtps = 0, SmtpPlain = 0;       // STARTTLS required, implicit TLS, no STARTTLS
    int ImapPlain = 0, Pop3Plain = 0;             // no STARTTLS; log-ons noted

    TMailServers() {
        FDir.setAutoRemove(true);
        FRun.setAutoRemove(true);
    }
    ~TMailServers() { Stop(); }
    TMailServers(const TMailServers&) = delete;
    TMailServers& operator=(const TMailServers&) = delete;

    // Empty when every server runs; otherwise why not.
    std::string Start() {
        if (QStandardPaths::findExecutable("dovecot", {"/usr/sbin", "/sbin"}).isEmpty())
            return "dovecot is not installed";
        if (QStandardPaths::findExecutable("openssl").isEmpty()) return "openssl is not installed";
        if (!FDir.isValid() || !FRun.isValid()) return "no temporary folder";
        FOwner = MailOwner();
        if (FOwner.User.empty()) return "no user to own the mail";
        // Dovecot's processes run as the mail's owner and must reach the maildir.
        ::chmod(FDir.path().toLocal8Bit().constData(), 0711);
        ::chmod(FRun.path().toLocal8Bit().constData(), 0711);
        if (std::string Why = MakeCertificates(); !Why.empty()) return Why;
        int* const Listeners[] = {&Imap, &Imaps, &Pop3, &Pop3s, &Smtp, &Smtps, &SmtpPlain, &ImapPlain, &Pop3Plain};
        const std::vector<int> Ports = FreePorts(std::size(Listeners));
        if (Ports.empty()) return "no free port on 127.0.0.1";
        for (size_t I = 0; I < Ports.size(); ++I) *Listeners[I] = Ports[I];
        QDir Root(FDir.path());
        for (const char* Sub : {"state", "home", "Maildir/new", "Maildir/cur", "Maildir/tmp"})
            Root.mkpath(Sub);
        QDir(FRun.path()).mkpath("run");
        if (::getuid() == 0)
            for (const char* Own : {"home", "Maildir", "Maildir/new", "Maildir/cur", "Maildir/tmp"})
                if (::chown(Path(Own).c_str(), FOwner.Uid, FOwner.Gid) != 0)
                    return "the maildir cannot be given to its owner";
        if (std::string Why = StartDovecot(); !Why.empty()) return Why;
        return StartScript();
    }

    void Stop() {
        if (FScript.state() != QProcess::NotRunning) {
            FScript.closeWriteChannel();
            if (!FScript.waitForFinished(5000)) {
                FScript.kill();
                FScript.waitForFinished(5000);
            }
        }
        if (FDovecot.state() != QProcess::NotRunning) {
            FDovecot.terminate();
            if (!FDovecot.waitForFinished(10000)) {
                FDovecot.kill();
                FDovecot.waitForFinished(5000);
            }
        }
    }

    // The folder holding everything, the PEM file of the servers' authority, and another
    // authority nobody's certificate comes from.
    std::string Folder() const { return FDir.path().toStdString(); }
    std::string CaFile() const { return Path("ca.pem"); }
    std::string OtherCaFile() const { return Path("other-ca.pem"); }
    std::string Maildir() const { return Path("Maildir"); }

    // The account of the test user; its servers by name "127.0.0.1".
    TMailAccount Account(TMailProtocol Protocol = TMailProtocol::Imap,
                         TMailSecurity Incoming = TMailSecurity::Tls,
                         TMailSecurity Outgoing = TMailSecurity::StartTls) const {
        TMailAccount A;
        A.Protocol = Protocol;
        const bool Imap4 = Protocol == TMailProtocol::Imap;
        A.Incoming = {"127.0.0.1",
                      static_cast<uint16_t>(Incoming == TMailSecurity::Tls ? (Imap4 ? Imaps : Pop3s)
                                                                           : (Imap4 ? Imap : Pop3)),
                      Incoming};
        A.Outgoing = {"127.0.0.1", static_cast<uint16_t>(Outgoing == TMailSecurity::Tls ? Smtps : Smtp),
                      Outgoing};
        A.User = User;
        return A;
    }

    // Puts a message into the inbox, read or unread; its file name.
    std::string AddMessage(const std::string& Raw, bool Seen) {
        static std::atomic<int> Counter{0};
        const std::string Name =
            std::to_string(::time(nullptr)) + ".M" + std::to_string(++Counter) + ".lumivex-test";
        const std::string Temporary = Path("Maildir/tmp/" + Name);
        const std::string Final = Path(Seen ? "Maildir/cur/" + Name + ":2,S" : "Maildir/new/" + Name);
        QFile F(QString::fromStdString(Temporary));
        if (!F.open(QIODevice::WriteOnly) ||
            F.write(Raw.data(), static_cast<qint64>(Raw.size())) != static_cast<qint64>(Raw.size()))
            return {};
        F.close();
        if (::getuid() == 0 && ::chown(Temporary.c_str(), FOwner.Uid, FOwner.Gid) != 0) return {};
        return ::rename(Temporary.c_str(), Final.c_str()) == 0 ? Final : std::string();
    }

    // The inbox's files, and those of them the server counts as unread (no "S" flag), as the
    // maildir holds them: what the server itself keeps, read without asking it.
    std::vector<std::string> MessageFiles(bool UnreadOnly = false) const {
        std::vector<std::string> Files;
        for (const char* Sub : {"new", "cur"})
            for (const QString& Name :
                 QDir(QString::fromStdString(Path(std::string("Maildir/") + Sub))).entryList(QDir::Files)) {
                const int Info = Name.indexOf(":2,");
                const bool Seen = Info >= 0 && Name.mid(Info + 3).contains('S');
                if (!UnreadOnly || !Seen)
                    Files.push_back(Name.left(Info >= 0 ? Info : Name.size()).toStdString());
            }
        std::sort(Files.begin(), Files.end());
        return Files;
    }

    // Dovecot ends every session of the test user, as a server ends idle ones; true when done.
    bool EndSessions() const {
        return Run(QStandardPaths::findExecutable("doveadm", {"/usr/bin", "/usr/sbin"}),
                   {"-c", QString::fromStdString(Path("dovecot.conf")), "kick", User});
    }

    // The log-on commands the plain look-alike servers were sent.
    std::string PlainLogons() const {
        QFile F(QString::fromStdString(Path("logons.txt")));
        return F.open(QIODevice::ReadOnly) ? F.readAll().toStdString() : std::string();
    }

    std::string Log() const {
        QFile F(QString::fromStdString(Path("dovecot.log")));
        return (F.open(QIODevice::ReadOnly) ? F.readAll().toStdString() : std::string()) +
               const_cast<QProcess&>(FScript).readAllStandardError().toStdString();
    }

private:
    std::string Path(const std::string& Name) const { return (FDir.path() + "/").toStdString() + Name; }

    std::string MakeCertificates() {
        const QString D = FDir.path();
        // The address only: a server reached as "localhost" shows a certificate for another name.
        WriteText(D + "/server.ext", "subjectAltName=IP:127.0.0.1\n");
        QString Output;
        for (const char* Authority : {"ca", "other-ca"})
            if (!Run("openssl",
                     {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-keyout",
                      QString(Authority) + ".key", "-out", QString(Authority) + ".pem", "-subj",
                      QString("/CN=Lumivex test ") + Authority},
                     &Output, D))
                return "openssl cannot make an authority: " + Output.toStdString();
        if (!Run("openssl",
                 {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr",
                  "-subj", "/CN=Lumivex test server"},
                 &Output, D) ||
            !Run("openssl",
                 {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                  "-days", "2", "-out", "server.pem", "-extfile", "server.ext"},
                 &Output, D))
            return "openssl cannot make the server's certificate: " + Output.toStdString();
        return {};
    }

    std::string StartDovecot() {
        const std::string D = Folder(), Uid = std::to_string(FOwner.Uid), Gid = std::to_string(FOwner.Gid);
        // As root the default internal users (dovecot, dovenull) do; otherwise every process is ours.
        const std::string Users = ::getuid() == 0 ? std::string()
                                                  : "default_internal_user = " + FOwner.User +
                                                        "\ndefault_internal_group = " + FOwner.Group +
                                                        "\ndefault_login_user = " + FOwner.User + "\n";
        auto Listener = [](const std::string& Name, int Port, bool Tls) {
            return "  inet_listener " + Name + " {\n    port = " + std::to_string(Port) +
                   (Tls ? "\n    ssl = yes" : "") + "\n  }\n";
        };
        WriteText(QString::fromStdString(D + "/passwd"),
                  QString::fromStdString(std::string(User) + ":{PLAIN}" + Password + "::::::\n"));
        WriteText(
            QString::fromStdString(D + "/dovecot.conf"),
            QString::fromStdString(
                "base_dir = " + FRun.path().toStdString() + "/run\nstate_dir = " + D + "/state\nlog_path = " + D + "/dovecot.log\n" +
                "protocols = imap pop3\nlisten = 127.0.0.1\n" + "ssl = required\nssl_cert = <" + D +
                "/server.pem\nssl_key = <" + D + "/server.key\n" +
                "disable_plaintext_auth = yes\nauth_mechanisms = plain login\nauth_failure_delay = 0\n" +
                "mail_location = maildir:" + D +
                "/Maildir\npop3_uidl_format = %08Xu%08Xv\nfirst_valid_uid = 1\n" + Users +
                "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u " + D +
                "/passwd\n}\n" + "userdb {\n  driver = static\n  args = uid=" + Uid + " gid=" + Gid +
                " home=" + D + "/home\n}\n" +
                "service anvil {\n  chroot =\n  unix_listener anvil-auth-penalty {\n    mode = 0\n  }\n}\n" +
                "service imap-login {\n  chroot =\n" + Listener("imap", Imap, false) +
                Listener("imaps", Imaps, true) + "}\n" + "service pop3-login {\n  chroot =\n" +
                Listener("pop3", Pop3, false) + Listener("pop3s", Pop3s, true) + "}\n"));
        FDovecot.setProcessChannelMode(QProcess::MergedChannels);
        EndWithTheTest(FDovecot);
        FDovecot.start(QStandardPaths::findExecutable("dovecot", {"/usr/sbin", "/sbin"}),
                       {"-F", "-c", QString::fromStdString(D + "/dovecot.conf")});
        if (!FDovecot.waitForStarted(10000)) return "dovecot cannot be started";
        return AwaitPorts(FDovecot, {Imap, Imaps, Pop3, Pop3s})
                   ? std::string()
                   : "dovecot does not run here: " + Log() + FDovecot.readAll().toStdString();
    }

    std::string StartScript() {
        const QString D = FDir.path();
        WriteText(D + "/mailserver.py", ServerScript);
        WriteText(
            D + "/mailserver.json",
            QString("{\"maildir\": \"%1/Maildir\", \"cert\": \"%1/server.pem\", \"key\": \"%1/server.key\", "
                    "\"logons\": \"%1/logons.txt\", \"user\": \"%2\", \"password\": \"%3\", \"uid\": %4, "
                    "\"gid\": %5, \"smtp\": %6, \"smtps\": %7, \"smtp_plain\": %8, \"imap_plain\": %9, ")
                    .arg(D, User, Password)
                    .arg(FOwner.Uid)
                    .arg(FOwner.Gid)
                    .arg(Smtp)
                    .arg(Smtps)
                    .arg(SmtpPlain)
                    .arg(ImapPlain) +
                QString("\"pop3_plain\": %1}\n").arg(Pop3Plain));
        // Debian's own Python, which has aiosmtpd.
        const QString Python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        EndWithTheTest(FScript);
        FScript.start(Python, {D + "/mailserver.py", D + "/mailserver.json"});
        if (!FScript.waitForStarted(10000)) return "python3 cannot be started";
        return AwaitPorts(FScript, {Smtp, Smtps, SmtpPlain, ImapPlain, Pop3Plain}) &&
                       (FScript.bytesAvailable() > 0 || FScript.waitForReadyRead(10000))
                   ? std::string()
                   : "the SMTP servers do not run here: " + FScript.readAllStandardError().toStdString();
    }

    // A server ends with the test's process, even one that crashed.
    static void EndWithTheTest(QProcess& Server) {
        Server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    }

    // Waits on Server itself until all Ports listen, so that its early end is seen at once.
    static bool AwaitPorts(QProcess& Server, std::initializer_list<int> Ports) {
        auto All = [&] {
            for (int Port : Ports)
                if (!Listening(Port)) return false;
            return true;
        };
        for (int I = 0; I < 400 && !All(); ++I)
            if (Server.waitForFinished(50)) break;
        return Server.state() == QProcess::Running && All();
    }

    QTemporaryDir FDir;
    // Dovecot's sockets, whose paths must fit a socket's address (107 bytes) whatever TMPDIR is: a
    // short folder of their own.
    QTemporaryDir FRun{"/tmp/lumivex-dovecot-XXXXXX"};
    TMailOwner FOwner;
    QProcess FDovecot, FScript;
};

// Runs Program with Arguments inside a private D-Bus session whose secret service is a fresh
// gnome-keyring, unlocked, with HOME and the XDG folders inside Folder; true when it ended
// well. Its output goes to Output. The runtime folder, where the keyring makes its sockets, is a
// short private folder of its own, so that their paths fit a socket's address whatever TMPDIR is.
inline bool RunWithKeyring(const QString& Folder, const QString& Program, const QStringList& Arguments,
                           const QProcessEnvironment& Extra, QString* Output) {
    QDir(Folder).mkpath("home");
    QDir(Folder).mkpath("data");
    QDir(Folder).mkpath("config");
    QDir(Folder).mkpath("cache");
    const QTemporaryDir Run("/tmp/lumivex-run-XXXXXX");
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("HOME", Folder + "/home");
    Environment.insert("XDG_DATA_HOME", Folder + "/data");
    Environment.insert("XDG_CONFIG_HOME", Folder + "/config");
    Environment.insert("XDG_CACHE_HOME", Folder + "/cache");
    Environment.insert("XDG_RUNTIME_DIR", Run.path());
    Environment.insert("LUMIVEX_KEYRING_PASSWORD", "keyring-unlock-pw");
    Environment.remove("DISPLAY");
    for (const QString& Key : Extra.keys())
        Environment.insert(Key, Extra.value(Key));
    QProcess P;
    P.setProcessEnvironment(Environment);
    P.setProcessChannelMode(QProcess::MergedChannels);
    P.start(
        "dbus-run-session",
        QStringList{
            "--", "sh", "-c",
            "printf %s \"$LUMIVEX_KEYRING_PASSWORD\" | gnome-keyring-daemon --unlock --components=secrets "
            ">/dev/null && exec \"$@\"",
            "sh", Program} +
            Arguments);
    const bool Ended = P.waitForStarted(10000) && P.waitForFinished(120000);
    if (Output) *Output = QString::fromUtf8(P.readAll());
    return Ended && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}

// The files under Folder whose content holds Text.
inline std::vector<std::string> FilesHolding(const QString& Folder, const std::string& Text) {
    std::vector<std::string> Found;
    QDirIterator It(Folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (It.hasNext()) {
        QFile F(It.next());
        if (F.open(QIODevice::ReadOnly) && F.readAll().contains(QByteArray::fromStdString(Text)))
            Found.push_back(F.fileName().toStdString());
    }
    return Found;
}

// A message of the header fields Head (each ending in CRLF) and Depth multiparts, each the first
// part of the one before (boundaries b0, b1, ...). With a Decoy, the first part of b1 is a text
// holding that line and a blank one: a reader taking the line for a delimiter of b0 ends b1
// there and sees none of the levels below.
inline std::string NestedMessage(const std::string& Head, int Depth, const std::string& Decoy = {}) {
    std::string Raw = Head;
    for (int I = 0; I < Depth; ++I) {
        Raw += (I ? "--b" + std::to_string(I - 1) + "\r\n" : std::string()) +
               "Content-Type: multipart/mixed; boundary=\"b" + std::to_string(I) + "\"\r\n\r\n";
        if (I == 1 && !Decoy.empty()) Raw += "--b1\r\nContent-Type: text/plain\r\n\r\n" + Decoy + "\r\n\r\n";
    }
    return Raw;
}

} // namespace MailTest
