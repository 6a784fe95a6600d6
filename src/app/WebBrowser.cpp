#include "app/WebBrowser.h"

#include "app/HelpTopics.h"
#include "rtl/FileUtils.h"

#include <QTextBrowser>
#include <QUrl>

namespace {

// An address the text browser is given as it stands rather than as a local file.
bool IsAddress(const QString& Text) {
    return Text.contains(QStringLiteral("://")) || Text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive);
}

}  // namespace

TWebBrowser::TWebBrowser(TComponent* AOwner) : TQtControl(AOwner) {}

void TWebBrowser::Navigate(const std::string& URL) {
    if (!FPages.empty()) FPages.resize(FIndex + 1);
    FPages.push_back(URL);
    FIndex = FPages.size() - 1;
    ShowCurrent();
}

bool TWebBrowser::GoBack() {
    if (FPages.empty() || FIndex == 0) return false;
    --FIndex;
    ShowCurrent();
    return true;
}

bool TWebBrowser::GoForward() {
    if (FIndex + 1 >= FPages.size()) return false;
    ++FIndex;
    ShowCurrent();
    return true;
}

std::string TWebBrowser::LocationURL() const { return FPages.empty() ? std::string() : FPages[FIndex]; }

QWidget* TWebBrowser::MakeWidget() {
    auto* Browser = new QTextBrowser;
    // Links are followed here, so that they join the list of pages visited.
    Browser->setOpenLinks(false);
    QObject::connect(Browser, &QTextBrowser::anchorClicked, SignalContext(),
                     [this](const QUrl& Link) { LinkClicked(Link); });
    if (!FPages.empty()) Load(*Browser);
    return Browser;
}

void TWebBrowser::Load(QTextBrowser& Browser) const {
    const QString Location = StdCtrlsText::ToQ(FPages[FIndex]);
    if (IsAddress(Location)) {
        Browser.setSource(Location.contains(QStringLiteral("://")) ? QUrl(Location) : QUrl("http://" + Location));
        return;
    }
    const std::string File = FindHelpFile(FPages[FIndex]);
    if (FileExists(File)) {
        Browser.setSource(QUrl::fromLocalFile(StdCtrlsText::ToQ(File)));
        return;
    }
    // A page that is not there says so rather than leaving the last page in view.
    Browser.setHtml(QStringLiteral("<h3>The page cannot be found</h3><p>%1</p>")
                        .arg(StdCtrlsText::ToQ(FPages[FIndex]).toHtmlEscaped()));
}

void TWebBrowser::ShowCurrent() {
    if (auto* Browser = static_cast<QTextBrowser*>(HostedWidget())) Load(*Browser);
    if (OnNavigateComplete2) OnNavigateComplete2(this, FPages[FIndex]);
}

void TWebBrowser::LinkClicked(const QUrl& Link) {
    const QUrl Target = QUrl::fromLocalFile(StdCtrlsText::ToQ(LocationURL())).resolved(Link);
    // Only the program's own pages are shown; other addresses are not followed.
    if (Target.isLocalFile()) Navigate(StdCtrlsText::FromQ(Target.toLocalFile()));
}
