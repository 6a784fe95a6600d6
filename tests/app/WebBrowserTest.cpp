// The web document view: a page's pictures come only from regular files of its folder tree, a
// page that cannot be read says so, links stay in the tree, and web links go to the desktop.
#include "app/WebBrowser.h"

#include "AppTestSupport.h"
#include "../support/PictureFixtures.h"
#include "../support/RunEvents.h"
#include "app/DesktopOpen.h"
#include "ui/Form.h"
#include "ui/MessageDialogs.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct WebBrowserFixture : ::testing::Test {
    QTemporaryDir Dir;
    std::unique_ptr<TForm> Host{new TForm(nullptr)};
    TWebBrowser* Web = new TWebBrowser(Host.get());
    std::vector<std::string> Handed;

    void SetUp() override {
        QDir(Dir.path()).mkpath("doc/sub");
        Web->SetParent(Host.get());
        Web->SetBounds(0, 0, 300, 200);
        Host->SetBounds(0, 0, 300, 200);
        Host->Show();
        Web->HandleNeeded();
        SetDesktopOpener([this](const QUrl& Url) {
            Handed.push_back(Url.toString().toStdString());
            return true;
        });
        SetMessageBoxHook([](const TMessageBoxRequest&) {
            ADD_FAILURE() << "no message expected";
            return IDOK;
        });
    }
    void TearDown() override {
        SetDesktopOpener(nullptr);
        SetMessageBoxHook(nullptr);
    }
    std::string Path(const std::string& Name) const { return Dir.filePath(QString::fromStdString(Name)).toStdString(); }
    QTextBrowser* Browser() const { return Web->Widget()->findChild<QTextBrowser*>(); }
    // Shows the page at Name and lets its pictures arrive.
    void NavigateAndRead(const std::string& Name) const {
        Web->Navigate(Path(Name));
        RunEventsFor(60000, [this] { return !Web->PicturesPending(); });
        ASSERT_FALSE(Web->PicturesPending());
    }
    void Picture(const std::string& Name, Qt::GlobalColor Color) const {
        QImage Image(20, 20, QImage::Format_RGB32);
        Image.fill(Color);
        ASSERT_TRUE(Image.save(QString::fromStdString(Path(Name)), "PNG"));
    }
    // How many pixels of the shown page have Color.
    int Pixels(Qt::GlobalColor Color) const {
        const QImage Shown = Browser()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int Count = 0;
        for (int Y = 0; Y < Shown.height(); ++Y)
            for (int X = 0; X < Shown.width(); ++X) Count += Shown.pixel(X, Y) == QColor(Color).rgb();
        return Count;
    }
};

TEST_F(WebBrowserFixture, PicturesComeOnlyFromRegularFilesOfThePagesTree) {
    Picture("doc/sub/inside.png", Qt::red);
    Picture("outside.png", Qt::blue);
    ASSERT_EQ(::symlink(Path("outside.png").c_str(), Path("doc/link-out.png").c_str()), 0);
    ASSERT_EQ(::mkfifo(Path("doc/pipe.png").c_str(), 0600), 0);
    const std::string FileUrl = QUrl::fromLocalFile(QString::fromStdString(Path("outside.png"))).toString().toStdString();
    WriteBytes(Path("doc/page.htm"), "<p><img src=\"sub/inside.png\"><img src=\"../outside.png\">"
                                     "<img src=\"link-out.png\"><img src=\"" + Path("outside.png") + "\">"
                                     "<img src=\"" + FileUrl + "\"><img src=\"pipe.png\"><img src=\"/dev/zero\"></p>");
    NavigateAndRead("doc/page.htm");
    EXPECT_EQ(Pixels(Qt::red), 20 * 20);
    EXPECT_EQ(Pixels(Qt::blue), 0);
}

// A page's picture is held to what its file's bytes could fill: a small file declaring a huge
// picture shows nothing, and a picture its bytes fill shows.
TEST_F(WebBrowserFixture, PicturesAreHeldToWhatTheirBytesCouldFill) {
    const std::vector<TBytesPicture> Cases = BytesPictures();
    std::string Page = "<p>";
    for (size_t I = 0; I < Cases.size(); ++I) {
        WriteBytes(Path("doc/" + std::to_string(I) + ".pic"), Cases[I].Data);
        Page += "<img src=\"" + std::to_string(I) + ".pic\">";
    }
    WriteBytes(Path("doc/page.htm"), Page + "</p>");
    NavigateAndRead("doc/page.htm");
    for (size_t I = 0; I < Cases.size(); ++I) {
        SCOPED_TRACE(Cases[I].Name);
        const QUrl Name = QUrl::fromLocalFile(QString::fromStdString(Path("doc/" + std::to_string(I) + ".pic")));
        const QImage Shown = Browser()->document()->resource(QTextDocument::ImageResource, Name).value<QImage>();
        // What is refused shows as a transparent pixel.
        EXPECT_EQ(Shown.size(), Cases[I].Width ? QSize(Cases[I].Width, Cases[I].Height) : QSize(1, 1));
    }
}

// A page shows its text at once, and a large picture of it as soon as it has been read: the page
// is not held blank while the picture is decoded.
TEST_F(WebBrowserFixture, ThePagesTextShowsBeforeItsPictureHasBeenRead) {
    QImage Large(1500, 1200, QImage::Format_RGB32);
    Large.fill(Qt::red);
    ASSERT_TRUE(Large.save(QString::fromStdString(Path("doc/large.png")), "PNG"));
    WriteBytes(Path("doc/page.htm"), "<p style=\"color: #0000ff; font-size: 40px\">WWWWWWWW</p><p><img src=\"large.png\"></p>");
    Web->Navigate(Path("doc/page.htm"));
    // Painted before the event loop has run again: the text, not the picture.
    EXPECT_TRUE(Web->PicturesPending());
    EXPECT_GT(Pixels(Qt::blue), 0);
    EXPECT_EQ(Pixels(Qt::red), 0);
    RunEventsFor(60000, [this] { return !Web->PicturesPending(); });
    EXPECT_GT(Pixels(Qt::blue), 0);
    EXPECT_GT(Pixels(Qt::red), 0);
}

// A picture still being read when another page is shown is left out of that page's: the next
// page's own pictures are read and shown, and then none is pending.
TEST_F(WebBrowserFixture, APageLeftDoesNotHoldUpTheNext) {
    Picture("doc/first.png", Qt::red);
    Picture("doc/second.png", Qt::blue);
    WriteBytes(Path("doc/first.htm"), "<p><img src=\"first.png\"></p>");
    WriteBytes(Path("doc/second.htm"), "<p><img src=\"second.png\"></p>");
    Web->Navigate(Path("doc/first.htm"));
    // The pictures are read in order, so the first page's has been handed out before the second's.
    NavigateAndRead("doc/second.htm");
    EXPECT_EQ(Pixels(Qt::blue), 20 * 20);
    EXPECT_EQ(Pixels(Qt::red), 0);
    EXPECT_FALSE(Web->PicturesPending());
}

TEST_F(WebBrowserFixture, APageThatCannotBeReadSaysSo) {
    ASSERT_EQ(::mkfifo(Path("doc/pipe.htm").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", Path("doc/zero.htm").c_str()), 0);
    for (const char* Name : {"doc/pipe.htm", "doc/zero.htm", "doc/missing.htm"}) {
        SCOPED_TRACE(Name);
        Web->Navigate(Path(Name));
        EXPECT_TRUE(Browser()->toPlainText().contains("The page cannot be found"));
        EXPECT_TRUE(Browser()->toPlainText().contains(QString::fromStdString(Path(Name))));
    }
}

TEST_F(WebBrowserFixture, LinksStayInTheTreeAndWebLinksGoToTheDesktop) {
    WriteBytes(Path("doc/page.htm"), "<p>first</p>");
    WriteBytes(Path("doc/sub/next.htm"), "<p>next</p>");
    WriteBytes(Path("outside.htm"), "<p>outside</p>");
    ASSERT_EQ(::symlink(Path("outside.htm").c_str(), Path("doc/link-out.htm").c_str()), 0);
    Web->Navigate(Path("doc/page.htm"));
    struct TCase {
        const char* Link;
        const char* Location;  // the page shown after the click
        const char* HandedTo;  // what the desktop was given, or nullptr
    };
    const TCase Cases[] = {
        {"sub/next.htm", "doc/sub/next.htm", nullptr},
        {"../page.htm", "doc/page.htm", nullptr},  // back up, still inside the first page's tree
        {"../outside.htm", "doc/page.htm", nullptr},
        {"link-out.htm", "doc/page.htm", nullptr},
        {"https://example.org/x.htm", "doc/page.htm", "https://example.org/x.htm"},
        {"http://example.org/", "doc/page.htm", "http://example.org/"},
        {"mailto:someone@example.org", "doc/page.htm", nullptr},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Link);
        Handed.clear();
        emit Browser()->anchorClicked(QUrl(Case.Link));
        EXPECT_EQ(Web->LocationURL(), Path(Case.Location));
        EXPECT_EQ(Handed, Case.HandedTo ? std::vector<std::string>{Case.HandedTo} : std::vector<std::string>{});
    }
    EXPECT_TRUE(Browser()->toPlainText().contains("first"));
}

}  // namespace
