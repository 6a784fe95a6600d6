// Feeds arbitrary bytes, as a local web page, to the web document view (TWebBrowser): its HTML
// reader and what the page loads (pictures read behind the page, style sheets). The page lies in
// a folder beside a picture the view may not read (out.png, also reached through a link inside
// the folder); whatever the page names, once its pictures have been read none of the document's
// pictures is that one, and none is larger than a file of the folder (1 KB at most) could fill.
#include "support/FuzzSupport.h"

#include "app/WebBrowser.h"
#include "platform/win/QtPicture.h"
#include "ui/Application.h"
#include "ui/Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace WebPagesFuzz {

namespace fs = std::filesystem;

// A picture of W x H in Color, saved as PNG at Path.
QImage SavePicture(const fs::path& Path, int W, int H, QRgb Color) {
    QImage Picture(W, H, QImage::Format_RGB32);
    Picture.fill(Color);
    if (!Picture.save(QString::fromStdString(Path.string()), "PNG")) std::abort();
    return Picture;
}

// The view in its window, the page's folder with a picture inside and the one outside it.
struct TSetting {
    fs::path Folder = FuzzSupport::WorkFolder("lumivex-web") / "doc";
    QImage Outside;
    std::unique_ptr<TForm> Host;
    TWebBrowser* Web = nullptr;
    TSetting() {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int Argc = 1;
        static char Name[] = "fuzz";
        static char* Argv[] = {Name, nullptr};
        new QApplication(Argc, Argv);  // lives until the process ends
        Application->Initialize();
        fs::create_directories(Folder);
        SavePicture(Folder / "in.png", 4, 3, qRgb(200, 0, 0));
        Outside = SavePicture(Folder.parent_path() / "out.png", 7, 5, qRgb(1, 2, 3));
        if (::symlink("../out.png", (Folder / "link.png").c_str()) != 0) std::abort();
        Host.reset(new TForm(nullptr));
        Web = new TWebBrowser(Host.get());
        Web->SetParent(Host.get());
        Web->SetBounds(0, 0, 300, 200);
        Host->SetBounds(0, 0, 300, 200);
        Host->Show();
        Web->HandleNeeded();
    }
};

}  // namespace WebPagesFuzz

// fontconfig, which lays out the page's text through Qt, keeps its configuration until the
// process ends (the test programs with Qt do not look for leaks at all).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace WebPagesFuzz;
    // Never destroyed: the window would outlive the framework's own objects at the process's end.
    static TSetting& Setting = *new TSetting;
    const fs::path Page = Setting.Folder / "page.htm";
    std::ofstream(Page, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
    Setting.Web->Navigate(Page.string());
    QElapsedTimer Clock;
    Clock.start();
    while (Setting.Web->PicturesPending() && Clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (Setting.Web->PicturesPending()) std::abort();
    QTextDocument* Document = Setting.Web->Widget()->findChild<QTextBrowser*>()->document();
    for (QTextBlock Block = Document->begin(); Block.isValid(); Block = Block.next())
        for (auto Part = Block.begin(); !Part.atEnd(); ++Part) {
            const QTextCharFormat Format = Part.fragment().charFormat();
            if (!Format.isImageFormat()) continue;
            const QImage Shown = Document->resource(QTextDocument::ImageResource, QUrl(Format.toImageFormat().name())).value<QImage>();
            if (Shown.convertToFormat(QImage::Format_RGB32) == Setting.Outside) std::abort();
            if (static_cast<uint64_t>(Shown.width()) * static_cast<uint64_t>(Shown.height()) > 1024 * QtPictureMostPixelsPerByte)
                std::abort();
        }
    return 0;
}
