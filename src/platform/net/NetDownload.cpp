#include "platform/net/NetDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>

namespace NetDownloadImpl {

// The most bytes handed over in one block.
constexpr qint64 BlockSize = 64 * 1024;

TNetResult ResultOf(QNetworkReply::NetworkError Error) {
    switch (Error) {
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::ContentNotFoundError:
        case QNetworkReply::ContentGoneError: return TNetResult::NotFound;
        default: return TNetResult::Failed;
    }
}

}  // namespace NetDownloadImpl

TNetDownload::TNetDownload(uint64_t Limit)
    : FLimit(Limit), FManager(new QNetworkAccessManager), FAlive(std::make_shared<bool>(true)) {}

TNetDownload::~TNetDownload() {
    *FAlive = false;
    Release();
    // The destructor may run inside one of the reply's signals: both go at the event loop.
    FManager->deleteLater();
}

bool TNetDownload::AddressAllowed(const QUrl& Url) {
    const QString Scheme = Url.scheme().toLower();
    return Url.isValid() && !Url.isRelative() && !Url.host().isEmpty() &&
           (Scheme == QLatin1String("http") || Scheme == QLatin1String("https"));
}

bool TNetDownload::Start(const std::string& Address) {
    if (FReply) return false;
    const QUrl Url(QString::fromStdString(Address), QUrl::StrictMode);
    if (!AddressAllowed(Url)) return false;
    QNetworkRequest Request(Url);
    Request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    FReceived = 0;
    FStarted = FChecked = false;
    QNetworkReply* Reply = FManager->get(Request);
    FReply = Reply;
    QObject::connect(Reply, &QNetworkReply::metaDataChanged, Reply, [this] { (void)MetaData(); });
    QObject::connect(Reply, &QIODevice::readyRead, Reply, [this] { (void)DataArrived(); });
    QObject::connect(Reply, &QNetworkReply::finished, Reply, [this] { Finished(); });
    QObject::connect(Reply, &QNetworkReply::redirected, Reply, [this](const QUrl& To) { Redirected(To); });
    // The start is announced from the event loop, as everything else.
    QMetaObject::invokeMethod(
        Reply, [this, Alive = FAlive, Reply] {
            if (*Alive && FReply == Reply) Started();
        },
        Qt::QueuedConnection);
    return true;
}

void TNetDownload::Abort() { Release(); }

bool TNetDownload::Fire(const std::function<void()>& Event) {
    const std::shared_ptr<bool> Alive = FAlive;
    Event();
    return *Alive && FReply;
}

bool TNetDownload::Started() {
    if (FStarted) return true;
    FStarted = true;
    return Fire([this] {
        if (OnStart) OnStart();
    });
}

bool TNetDownload::MetaData() {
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

bool TNetDownload::DataArrived() {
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
        const QByteArray Block = FReply->read(std::min(FReply->bytesAvailable(), NetDownloadImpl::BlockSize));
        if (Block.isEmpty()) break;
        if (FReceived + static_cast<uint64_t>(Block.size()) > FLimit) {
            Stop(TNetResult::TooLarge, "The data is larger than allowed.");
            return false;
        }
        FReceived += static_cast<uint64_t>(Block.size());
        if (!Fire([&] {
                if (OnData) OnData(Block.constData(), static_cast<size_t>(Block.size()));
            }))
            return false;
        if (!Fire([&] {
                if (OnProgress) OnProgress(FReceived, Total);
            }))
            return false;
    }
    return true;
}

void TNetDownload::Finished() {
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
        Stop(NetDownloadImpl::ResultOf(Error), FReply->errorString().toStdString());
    }
}

void TNetDownload::Redirected(const QUrl& To) {
    const QUrl From = FReply->url();
    const QUrl Next = From.resolved(To);
    const bool Downgrade = From.scheme().toLower() == QLatin1String("https") &&
                           Next.scheme().toLower() != QLatin1String("https");
    if (!AddressAllowed(Next) || Downgrade) {
        Stop(TNetResult::Failed, "Redirect to \"" + Next.toString().toStdString() + "\" refused.");
        return;
    }
    FReply->redirectAllowed();
}

void TNetDownload::Stop(TNetResult Result, const std::string& Text) {
    Release();
    Fire([&] {
        if (OnStop) OnStop(Result, Text);
    });
}

void TNetDownload::Release() {
    if (!FReply) return;
    QNetworkReply* Reply = FReply;
    FReply = nullptr;
    QObject::disconnect(Reply, nullptr, nullptr, nullptr);
    if (Reply->isRunning()) Reply->abort();
    Reply->deleteLater();
}
