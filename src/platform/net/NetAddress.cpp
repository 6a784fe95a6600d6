// The addresses a download may go to; the network module checks its redirects with the same.
#include "platform/net/NetDownload.h"

#include <QUrl>

bool TNetDownload::AddressAllowed(const QUrl& Url) {
    const QString Scheme = Url.scheme().toLower();
    return Url.isValid() && !Url.isRelative() && !Url.host().isEmpty() &&
           (Scheme == QLatin1String("http") || Scheme == QLatin1String("https"));
}
