// A hostile IMAP server of the tests' own: implicit TLS with the tests' authority (the mail
// servers' certificate), on 127.0.0.1, that answers like a plain server but adds to its listing
// reply a BODYSTRUCTURE of multiparts nested Depth deep ("* 1 FETCH (UID 1 BODYSTRUCTURE ((((..."),
// as a server would that means to end its client (Depth 0: a line no IMAP reader can read instead,
// "* 1 FETCH (%%%"); with a Refusal length it refuses every LOGIN
// with a text that long. It serves connection after connection until the test stops it.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace MailTest {

inline constexpr char HostileImapScript[] = R"PY(
import socket, ssl, sys
cert, key, depth, refusal = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(4)
print(listener.getsockname()[1], flush=True)
deep = (b"* 1 FETCH (UID 1 BODYSTRUCTURE " + b"(" * depth + b'"text" "plain" NIL NIL NIL "7bit" 1 1)' +
        b' "mixed")' * (depth - 1) + b")\r\n") if depth > 0 else b"* 1 FETCH (%%%\r\n"
while True:
    connection, _ = listener.accept()
    try:
        tls = context.wrap_socket(connection, server_side=True)
        tls.sendall(b"* OK [CAPABILITY IMAP4rev1] ready\r\n")
        for line in tls.makefile("rb"):
            words = line.split()
            if len(words) < 2:
                continue
            tag, command = words[0], words[1].upper()
            if command == b"LOGIN" and refusal > 0:
                tls.sendall(tag + b" NO " + b"r" * refusal + b"\r\n")
            elif command == b"SELECT":
                tls.sendall(b"* 1 EXISTS\r\n* FLAGS ()\r\n* OK [UIDVALIDITY 1] v\r\n" + tag + b" OK [READ-WRITE] done\r\n")
            elif command in (b"FETCH", b"UID"):
                tls.sendall(b"* 1 FETCH (UID 1 FLAGS () RFC822.SIZE 100)\r\n" + deep + tag + b" OK done\r\n")
            elif command == b"LOGOUT":
                tls.sendall(b"* BYE bye\r\n" + tag + b" OK done\r\n")
                break
            else:
                tls.sendall(tag + b" OK done\r\n")
    except OSError:
        pass
    finally:
        connection.close()
)PY";

class THostileImap {
public:
    // Starts the server with the certificate and key in Folder (the mail servers' folder); Port
    // is 0 when it does not run.
    THostileImap(const std::string& Folder, int Depth, int Refusal = 0) {
        FServer.start("/usr/bin/python3", {"-c", HostileImapScript, QString::fromStdString(Folder + "/server.pem"),
                                           QString::fromStdString(Folder + "/server.key"), QString::number(Depth),
                                           QString::number(Refusal)});
        if (!FServer.waitForStarted(10000)) return;
        while (!FServer.canReadLine() && FServer.waitForReadyRead(20000)) {
        }
        Port = FServer.readLine().trimmed().toInt();
    }
    ~THostileImap() {
        FServer.kill();
        FServer.waitForFinished(10000);
    }
    std::string Errors() { return FServer.readAllStandardError().toStdString(); }
    int Port = 0;

private:
    QProcess FServer;
};

} // namespace MailTest
