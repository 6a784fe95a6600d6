// A local HTTP (or https) server for download tests, answering by hand: each path has one prepared answer,
// whose body goes out whole or piece by piece when the test asks for the next piece. Waiting
// runs the event loop until a condition holds (never a fixed sleep).
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <map>
#include <memory>
#include <string>

class THttpTestServer {
public:
    struct TAnswer {
        int Status = 200;
        std::string Body;
        bool AnnounceLength = true;   // a Content-Length header (else the end of the connection ends the body)
        size_t Piece = 0;             // 0: the whole body at once; else this many bytes per SendNext
        std::string ExtraHeaders;     // "Name: value\r\n" lines
        // A Content-Length other than the body's (empty: the body's); the connection then stays
        // open after the body until Drop.
        std::string AnnouncedLength;
        bool Silent = false;          // the request is taken and never answered
    };

    // With Tls the server speaks https with that configuration's certificate and key.
    explicit THttpTestServer(const QSslConfiguration* Tls = nullptr) {
        if (Tls) {
            auto* Server = new QSslServer;
            Server->setSslConfiguration(*Tls);
            FServer.reset(Server);
        } else {
            FServer = std::make_unique<QTcpServer>();
        }
        QObject::connect(FServer.get(), &QTcpServer::pendingConnectionAvailable, FServer.get(), [this] {
            while (QTcpSocket* S = FServer->nextPendingConnection()) {
                QObject::connect(S, &QTcpSocket::readyRead, S, [this, S] { RequestData(S); });
                QObject::connect(S, &QTcpSocket::disconnected, S, &QObject::deleteLater);
            }
        });
        FServer->listen(QHostAddress::LocalHost, 0);
        FScheme = Tls ? "https" : "http";
    }

    std::string Url(const std::string& Path) const {
        return FScheme + "://127.0.0.1:" + std::to_string(FServer->serverPort()) + Path;
    }
    // Prepares the answer to Path; the answer returned can be adjusted further.
    TAnswer& Answer(const std::string& Path, int Status, std::string Body, size_t Piece = 0) {
        TAnswer& A = FAnswers[Path];
        A = TAnswer();
        A.Status = Status;
        A.Body = std::move(Body);
        A.Piece = Piece;
        return A;
    }

    // Sends the next piece of the body being sent; false when nothing is left to send.
    bool SendNext() {
        if (!FSocket || FSent >= FBody.size()) return false;
        const size_t N = std::min(FPiece, FBody.size() - FSent);
        FSocket->write(FBody.data() + FSent, static_cast<qint64>(N));
        FSocket->flush();
        FSent += N;
        if (FSent >= FBody.size() && !FKeepOpen) FSocket->disconnectFromHost();
        return true;
    }
    // Drops the connection of the answer being sent.
    void Drop() {
        if (FSocket) FSocket->abort();
    }
    int Requests() const { return FRequests; }

    // Runs the event loop until Done holds; false when it did not within the time.
    static bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 20000) {
        const QDeadlineTimer Deadline(Milliseconds);
        while (!Done()) {
            if (Deadline.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        }
        return true;
    }

private:
    void RequestData(QTcpSocket* S) {
        FRequest += S->readAll().toStdString();
        const size_t End = FRequest.find("\r\n\r\n");
        if (End == std::string::npos) return;
        const size_t PathStart = FRequest.find(' ') + 1;
        const std::string Path = FRequest.substr(PathStart, FRequest.find(' ', PathStart) - PathStart);
        FRequest.clear();
        ++FRequests;
        const auto It = FAnswers.find(Path);
        TAnswer A;
        if (It != FAnswers.end()) {
            A = It->second;
        } else {
            A.Status = 404;
            A.Body = "no such page";
        }
        if (A.Silent) return;
        std::string Head = "HTTP/1.1 " + std::to_string(A.Status) + " Answer\r\nConnection: close\r\n" + A.ExtraHeaders;
        if (A.AnnounceLength)
            Head += "Content-Length: " + (A.AnnouncedLength.empty() ? std::to_string(A.Body.size()) : A.AnnouncedLength) +
                    "\r\n";
        Head += "\r\n";
        S->write(Head.data(), static_cast<qint64>(Head.size()));
        FSocket = S;
        FBody = A.Body;
        FSent = 0;
        FKeepOpen = !A.AnnouncedLength.empty();
        FPiece = A.Piece == 0 ? std::max<size_t>(A.Body.size(), 1) : A.Piece;
        // The first piece goes with the headers.
        if (!SendNext() && !FKeepOpen) S->disconnectFromHost();
    }

    std::unique_ptr<QTcpServer> FServer;
    std::string FScheme;
    std::map<std::string, TAnswer> FAnswers;
    std::string FRequest;
    QPointer<QTcpSocket> FSocket;
    std::string FBody;
    size_t FSent = 0, FPiece = 1;
    bool FKeepOpen = false;
    int FRequests = 0;
};
