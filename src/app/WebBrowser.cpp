#include "app/WebBrowser.h"

#include "app/DesktopOpen.h"
#include "app/HelpTopics.h"
#include "app/TreeFile.h"
#include "app/WebPictures.h"
#include "rtl/FileUtils.h"

#include <QImage>
#include <QTextBrowser>
#include <QUrl>

namespace {

// What a picture that is refused or cannot be read shows: nothing.
QImage NoPicture() {
    QImage Picture(1, 1, QImage::Format_ARGB32);
    Picture.fill(Qt::transparent);
    return Picture;
}

// The text browser with one reader for everything a page loads: the page itself, its images and
// its style sheets come only from regular files in the page's folder tree. The pictures are read
// behind the page: each shows as nothing until it has been read, and the page is laid out again
// with it.
class TDocumentView : public QTextBrowser {
public:
    // Shows File, reading from Root's tree.
    void Show(const std::string& Root, const std::string& File) {
        FPictures.Drop();
        FRoot = Root;
        FPage = QUrl::fromLocalFile(StdCtrlsText::ToQ(File));
        // The same page again is read again: it may have changed, or have been refused before.
        if (source() == FPage) reload();
        else setSource(FPage);
    }

    bool PicturesPending() const { return FPictures.Pending(); }

    QVariant loadResource(int Type, const QUrl& Name) override {
        const QUrl Target = FPage.resolved(Name);
        // A picture is always given as one: the document loads a name itself when it cannot make
        // a picture of what it got. It is held to what its bytes could fill, as every picture Qt
        // reads.
        if (Type == QTextDocument::ImageResource) {
            if (Target.isLocalFile())
                FPictures.Read(FRoot, StdCtrlsText::FromQ(Target.toLocalFile()), TWebBrowser::MaxResourceBytes,
                               [this, Name](const QImage& Picture) { ShowPicture(Name, Picture); });
            return NoPicture();
        }
        const std::optional<std::string> Bytes =
            Target.isLocalFile() ? ReadTreeFile(FRoot, StdCtrlsText::FromQ(Target.toLocalFile()), TWebBrowser::MaxResourceBytes)
                                 : std::nullopt;
        if (Bytes) return QByteArray(Bytes->data(), static_cast<qsizetype>(Bytes->size()));
        // A page that cannot be read says so rather than leaving the last page in view.
        if (Type == QTextDocument::HtmlResource)
            return QStringLiteral("<h3>The page cannot be found</h3><p>%1</p>")
                .arg((Target.isLocalFile() ? Target.toLocalFile() : Target.toString()).toHtmlEscaped())
                .toUtf8();
        return QByteArray();
    }

private:
    // The picture read for Name takes the place of the nothing shown for it.
    void ShowPicture(const QUrl& Name, const QImage& Picture) {
        document()->addResource(QTextDocument::ImageResource, Name, Picture.isNull() ? NoPicture() : Picture);
        document()->markContentsDirty(0, document()->characterCount());
    }

    std::string FRoot;
    QUrl FPage;
    TWebPictures FPictures{this};
};

}  // namespace

TWebBrowser::TWebBrowser(TComponent* AOwner) : TQtControl(AOwner) {}

void TWebBrowser::Navigate(const std::string& URL) { Go({URL, ExtractFileDir(ExpandFileName(FindHelpFile(URL)))}); }

void TWebBrowser::Go(TPage Page) {
    if (!FPages.empty()) FPages.resize(FIndex + 1);
    FPages.push_back(std::move(Page));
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

std::string TWebBrowser::LocationURL() const { return FPages.empty() ? std::string() : FPages[FIndex].URL; }

bool TWebBrowser::PicturesPending() const {
    const auto* View = static_cast<const TDocumentView*>(HostedWidget());
    return View && View->PicturesPending();
}

QWidget* TWebBrowser::MakeWidget() {
    auto* View = new TDocumentView;
    // Links are followed here, so that they join the list of pages visited.
    View->setOpenLinks(false);
    QObject::connect(View, &QTextBrowser::anchorClicked, SignalContext(),
                     [this](const QUrl& Link) { LinkClicked(Link); });
    if (!FPages.empty()) View->Show(FPages[FIndex].Root, FindHelpFile(FPages[FIndex].URL));
    return View;
}

void TWebBrowser::ShowCurrent() {
    const TPage& Page = FPages[FIndex];
    if (auto* View = static_cast<TDocumentView*>(HostedWidget())) View->Show(Page.Root, FindHelpFile(Page.URL));
    if (OnNavigateComplete2) OnNavigateComplete2(this, Page.URL);
}

void TWebBrowser::LinkClicked(const QUrl& Link) {
    const QUrl Target = QUrl::fromLocalFile(StdCtrlsText::ToQ(LocationURL())).resolved(Link);
    const QString Scheme = Target.scheme().toLower();
    if (Scheme == QStringLiteral("http") || Scheme == QStringLiteral("https")) {
        OpenWithDesktop(StdCtrlsText::FromQ(Target.toString()));
        return;
    }
    // Other pages are followed only within the tree; links anywhere else are not.
    if (!Target.isLocalFile()) return;
    const std::string File = StdCtrlsText::FromQ(Target.toLocalFile());
    const std::string Root = FPages[FIndex].Root;
    if (IsTreeFile(Root, FindHelpFile(File))) Go({File, Root});
}
