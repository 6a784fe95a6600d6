#include "app/WebBrowser.h"

#include <QTextBrowser>
#include <QUrl>

namespace {

QUrl ToUrl(const std::string& Url) {
    const QString Text = StdCtrlsText::ToQ(Url);
    if (Text.contains("://")) return QUrl(Text);
    if (Text.startsWith("www.", Qt::CaseInsensitive)) return QUrl("http://" + Text);
    return QUrl::fromLocalFile(Text);
}

}  // namespace

void TWebBrowser::Navigate(const std::string& Url) {
    FLocationURL = Url;
    ShowLocation();
}

void TWebBrowser::ShowLocation() {
    auto* Browser = static_cast<QTextBrowser*>(HostedWidget());
    if (!Browser || FLocationURL.empty()) return;
    Browser->setSource(ToUrl(FLocationURL));
}

QWidget* TWebBrowser::MakeWidget() {
    auto* Browser = new QTextBrowser;
    Browser->setOpenLinks(true);
    Browser->setOpenExternalLinks(false);
    if (!FLocationURL.empty()) Browser->setSource(ToUrl(FLocationURL));
    return Browser;
}
