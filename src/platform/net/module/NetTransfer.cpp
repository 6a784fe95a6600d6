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
#include <utility>

namespace NetTransferImpl {

// The most bytes handed over in one block.
constexpr qint64 BlockSize = 64 * 1024;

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
                 "The server answered " + std::to_string(Status) + ".");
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
            Stop(TNetResult::Failed, "The connection was closed before all the data arrived.");
        else
            Stop(TNetResult::Done, "");
    } else if (Started()) {
        const std::string Text = FReply->errorString().toStdString();
        Stop(ResultOf(Error), Text.empty() ? "The connection failed." : Text);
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
