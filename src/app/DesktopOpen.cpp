/*
 * Decides what a target is, turns it into a URL and hands that to the desktop or to a replacement
 * opener. Every failure, whether a refused address or an opener that declines, ends in the same
 * message and a false result.
 */
#include "app/DesktopOpen.h"

#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// Built on the first call and kept for the program's life; while it is empty, OpenWithDesktop uses
// the desktop's own service.
TDesktopOpener& Opener() {
    static TDesktopOpener Hook;
    return Hook;
}

// The URL Target stands for; an empty URL for an address the desktop is not given.
QUrl UrlOf(const std::string& Target) {
    const QString Text = QString::fromStdString(Target);
    if (!IsAddress(Target)) return QUrl::fromLocalFile(Text);
    if (Text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) return QUrl(QStringLiteral("https://") + Text);
    const QUrl Url(Text);
    const QString Scheme = Url.scheme().toLower();
    // Any other scheme gives an empty URL, which fails the isValid test in OpenWithDesktop.
    return Scheme == QStringLiteral("http") || Scheme == QStringLiteral("https") ? Url : QUrl();
}

}  // namespace

bool IsAddress(const std::string& Text) {
    return Text.find("://") != std::string::npos || UpperCase(Text).rfind("WWW.", 0) == 0;
}

bool OpenWithDesktop(const std::string& Target) {
    const QUrl Url = UrlOf(Target);
    const bool Opened = Url.isValid() && (Opener() ? Opener()(Url) : QDesktopServices::openUrl(Url));
    if (!Opened)
        Application->MessageBox("No application on this computer can open\n" + Target, "", MB_OK | MB_ICONINFORMATION);
    return Opened;
}

void SetDesktopOpener(TDesktopOpener Hook) { Opener() = std::move(Hook); }
