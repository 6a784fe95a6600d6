// The network module's transfer: one download over Qt Network at a time, its events handed to
// the owning download's handlers.
#include "platform/net/NetDownload.h"
#include "platform/net/NetTransfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace NetTransferImpl {

// The most bytes handed over in one block.
constexpr qint64 BlockSize = 64 * 1024;

// A connection that ended before the data it announced, with Qt's error or without one.
constexpr const char* ClosedEarly = "The server closed the connection before all the data arrived.";

// What a server's answer that is no data means, in the program's words.
std::string StatusText(int Status) {
    switch (Status) {
    case 404:
    case 410: return "The server has nothing at that address.";
    case 401:
    case 407: return "The server asks for a password, which the program does not give.";
    case 403: return "The server refused to give it.";
    default: return Status / 100 == 5 ? "The server could not answer the request." : "The server refused the request.";
    }
}

// Why Qt Network ended a transfer, in the program's words: Qt's own texts ("Error transferring
// ... - server replied: Not Found", "Connection refused") are never shown.
std::string ErrorText(QNetworkReply::NetworkError Error) {
    switch (Error) {
    case QNetworkReply::ConnectionRefusedError: return "The server refused the connection.";
    case QNetworkReply::RemoteHostClosedError: return ClosedEarly;
    case QNetworkReply::HostNotFoundError: return "No server of that name can be found.";
    case QNetworkReply::TimeoutError: return "The server did not answer in time.";
    case QNetworkReply::OperationCanceledError: return "The download was stopped.";
    case QNetworkReply::SslHandshakeFailedError: return "A private connection to the server cannot be made.";
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return "The network is not available.";
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError: return "The proxy server cannot be used.";
    case QNetworkReply::TooManyRedirectsError: return "The address leads on too many times.";
    case QNetworkReply::InsecureRedirectError: return "The address leads on to one that is not private.";
    case QNetworkReply::ContentAccessDenied: return StatusText(403);
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentGoneError: return StatusText(404);
    case QNetworkReply::AuthenticationRequiredError: return StatusText(401);
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError: return StatusText(500);
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure: return "The server's answer cannot be understood.";
    default: return "The connection failed.";
    }
}

TNetResult ResultOf(QNetworkReply::NetworkError Error) {
    switch (Error) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentGoneError:
        return TNetResult::NotFound;
    default:
        return TNetResult::Failed;
    }
}

class TNetTransfer : public INetTransfer {
public:
    TNetTransfer(TNetDownload& Owner, uint64_t Limit, TIdleWatch Watch)
        : FOwner(Owner), FLimit(Limit), FManager(new QNetworkAccessManager), FWatch(std::move(Watch)),
          FAlive(std::make_shared<bool>(true)) {}
    ~TNetTransfer() override;
    TNetTransfer(const TNetTransfer&) = delete;
    TNetTransfer& operator=(const TNetTransfer&) = delete;

    void Start(const QUrl& Url) override;
    void Abort() override { Release(); }
    bool Running() const override { return FReply != nullptr; }
    void TimeUp(const std::string& Text) override {
        if (FReply && Started()) Stop(TNetResult::Failed, Text);
    }

private:
    // Each of these is false when the download was destroyed or ended meanwhile.
    bool Started();
    bool MetaData();
    bool DataArrived();
    void Finished();
    void Redirected(const QUrl& Url);
    // Ends the download and fires OnStop.
    void Stop(TNetResult Result, const std::string& Text);
    // Lets go of the reply (no more events from it).
    void Release();
    // Runs an event; false when the download was destroyed or ended meanwhile.
    bool Fire(const std::function<void()>& Event);

    TNetDownload& FOwner;
    uint64_t FLimit;
    uint64_t FReceived = 0;
    QNetworkAccessManager* FManager;
    QNetworkReply* FReply = nullptr;
    bool FStarted = false, FChecked = false;
    // Told of the start and of each sign of life; the idle time runs from the last.
    TIdleWatch FWatch;
    std::shared_ptr<bool> FAlive;
};

TNetTransfer::~TNetTransfer() {
    *FAlive = false;
    Release();
    // The destructor may run inside one of the reply's signals: they go at the event loop.
    FManager->deleteLater();
}

void TNetTransfer::Start(const QUrl& Url) {
    QNetworkRequest Request(Url);
    Request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    FReceived = 0;
    FStarted = FChecked = false;
    QNetworkReply* Reply = FManager->get(Request);
    FReply = Reply;
    FWatch(true);
    // Any sign of life from the server starts the idle time again.
    const auto Alive = [this] { FWatch(true); };
    QObject::connect(Reply, &QNetworkReply::metaDataChanged, Reply, Alive);
    QObject::connect(Reply, &QNetworkReply::downloadProgress, Reply, Alive);
    QObject::connect(Reply, &QNetworkReply::redirected, Reply, Alive);
    QObject::connect(Reply, &QIODevice::readyRead, Reply, Alive);
    QObject::connect(Reply, &QNetworkReply::metaDataChanged, Reply, [this] { (void)MetaData(); });
    QObject::connect(Reply, &QIODevice::readyRead, Reply, [this] { (void)DataArrived(); });
    QObject::connect(Reply, &QNetworkReply::finished, Reply, [this] { Finished(); });
    QObject::connect(Reply, &QNetworkReply::redirected, Reply, [this](const QUrl& To) { Redirected(To); });
    // The start is announced from the event loop, as everything else.
    QMetaObject::invokeMethod(
        Reply,
        [this, Alive = FAlive, Reply] {
            if (*Alive && FReply == Reply) Started();
        },
        Qt::QueuedConnection);
}

bool TNetTransfer::Fire(const std::function<void()>& Event) {
    const std::shared_ptr<bool> Alive = FAlive;
    Event();
    return *Alive && FReply;
}

bool TNetTransfer::Started() {
    if (FStarted) return true;
    FStarted = true;
    return Fire([this] {
        if (FOwner.OnStart) FOwner.OnStart();
    });
}

bool TNetTransfer::MetaData() {
    if (!Started()) return false;
    // Only the final answer counts; a redirect's headers say nothing about the data.
    const QVariant Status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (Status.isValid() && Status.toInt() / 100 == 3) return true;
    const QVariant Length = FReply->header(QNetworkRequest::ContentLengthHeader);
    if (Length.isValid() && Length.toULongLong() > FLimit) {
        Stop(TNetResult::TooLarge, "The data is larger than allowed.");
        return false;
    }
    return true;
}

bool TNetTransfer::DataArrived() {
    if (!Started()) return false;
    if (!FChecked) {
        // The data of an error page is no picture.
        const int Status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (Status != 0 && Status / 100 != 2) {
            Stop(Status == 404 || Status == 410 ? TNetResult::NotFound : TNetResult::Failed,
                 StatusText(Status));
            return false;
        }
        FChecked = true;
        if (!MetaData()) return false;
    }
    const QVariant Length = FReply->header(QNetworkRequest::ContentLengthHeader);
    const uint64_t Total = Length.isValid() ? Length.toULongLong() : 0;
    while (FReply->bytesAvailable() > 0) {
        const QByteArray Block = FReply->read(std::min(FReply->bytesAvailable(), BlockSize));
        if (Block.isEmpty()) break;
        if (FReceived + static_cast<uint64_t>(Block.size()) > FLimit) {
            Stop(TNetResult::TooLarge, "The data is larger than allowed.");
            return false;
        }
        FReceived += static_cast<uint64_t>(Block.size());
        if (!Fire([&] {
                if (FOwner.OnData) FOwner.OnData(Block.constData(), static_cast<size_t>(Block.size()));
            }))
            return false;
        if (!Fire([&] {
                if (FOwner.OnProgress) FOwner.OnProgress(FReceived, Total);
            }))
            return false;
    }
    return true;
}

void TNetTransfer::Finished() {
    if (!FReply) return;
    const QNetworkReply::NetworkError Error = FReply->error();
    if (Error == QNetworkReply::NoError) {
        if (!DataArrived()) return;
        // A connection closed early can end without an error: the announced length tells.
        const QVariant Length = FReply->header(QNetworkRequest::ContentLengthHeader);
        if (Length.isValid() && FReceived < Length.toULongLong())
            Stop(TNetResult::Failed, ClosedEarly);
        else
            Stop(TNetResult::Done, "");
    } else if (Started()) {
        Stop(ResultOf(Error), ErrorText(Error));
    }
}

void TNetTransfer::Redirected(const QUrl& To) {
    const QUrl From = FReply->url();
    const QUrl Next = From.resolved(To);
    const bool Downgrade = From.scheme().toLower() == QLatin1String("https") &&
                           Next.scheme().toLower() != QLatin1String("https");
    if (!TNetDownload::AddressAllowed(Next) || Downgrade) {
        Stop(TNetResult::Failed, "Redirect to \"" + Next.toString().toStdString() + "\" refused.");
        return;
    }
    FReply->redirectAllowed();
}

void TNetTransfer::Stop(TNetResult Result, const std::string& Text) {
    Release();
    Fire([&] {
        if (FOwner.OnStop) FOwner.OnStop(Result, Text);
    });
}

void TNetTransfer::Release() {
    if (!FReply) return;
    QNetworkReply* Reply = FReply;
    FReply = nullptr;
    FWatch(false);
    QObject::disconnect(Reply, nullptr, nullptr, nullptr);
    if (Reply->isRunning()) Reply->abort();
    Reply->deleteLater();
}

} // namespace NetTransferImpl

extern "C" __attribute__((visibility("default"))) INetTransfer* NewNetTransfer(TNetDownload& Owner,
                                                                               uint64_t Limit, TIdleWatch Watch) {
    return new NetTransferImpl::TNetTransfer(Owner, Limit, std::move(Watch));
}
