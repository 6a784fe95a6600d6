#include "CollectionsTestSupport.h"

#include "../support/HttpTestServer.h"
#include "../support/PictureFixtures.h"
#include "app/DesktopOpen.h"
#include "app/Globals.h"
#include "collections/GetURL.h"
#include "collections/GetURLList.h"
#include "imaging/PixMain.h"
#include "platform/net/NetDownload.h"
#include "platform/win/Input.h"
#include "platform/win/WindowSurface.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/StdCtrlsPushButton.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsListBox.h"

#include <QImage>
#include <QUrl>

#include <cstdlib>

namespace {

class GetURL : public TCollectionsTest {
protected:
    void SetUp() override {
        TCollectionsTest::SetUp();
        Main.Form->FillExtTables();
        if (const char* Old = std::getenv("LUMIVEX_HOME")) OldHome = Old;
        setenv("LUMIVEX_HOME", Dir.c_str(), 1);
        SetDesktopOpener([this](const QUrl& Url) {
            Opened.push_back(Url.toString().toStdString());
            return DesktopTakes;
        });
        Server.Answer("/pic.png", 200, TinyPicture("png", 5, 4));
        Server.Answer("/pic.png?size=2", 200, TinyPicture("png", 3, 2));
        Window = new TGetURL1(nullptr);
        GetURL1 = Window;
    }
    void TearDown() override {
        GetURL1 = nullptr;
        delete Window;
        SetDesktopOpener(nullptr);
        setenv("LUMIVEX_HOME", OldHome.c_str(), 1);
        Globals().URLWindowOpen = false;
        TCollectionsTest::TearDown();
    }
    std::string ListFile() const { return Path("PictList.Ini"); }
    std::vector<std::string> Shown() const {
        std::vector<std::string> Lines;
        for (int I = 0; I < Window->ListBox1->Items()->Count(); ++I)
            Lines.push_back(Window->ListBox1->Items()->Get(I));
        return Lines;
    }
    // Opens Address as the user would and waits for a picture load it starts.
    void Open(const std::string& Address) {
        Window->Text1->SetText(Address);
        Window->ListBox1DblClick(nullptr);
        // The label shows from the start of a picture's load until it ended.
        EXPECT_TRUE(THttpTestServer::WaitFor([this] { return !Main.Form->ImgLabel1->Visible(); }));
    }

    // A W x H picture file of one colour, opened as the user opens a file.
    void OpenLocal(const std::string& Name, int W, int H, QRgb Colour) {
        QImage Image(W, H, QImage::Format_RGB32);
        Image.fill(Colour);
        ASSERT_TRUE(Image.save(QString::fromStdString(Path(Name)), "BMP"));
        Main.Form->OpenFile(Path(Name));
    }
    std::vector<std::string> PicturePanels() const {
        std::vector<std::string> Texts;
        for (int I = 0; I < 3; ++I) Texts.push_back(Main.Form->StatusBar1->Panels()->Items(I)->Text());
        return Texts;
    }
    // The pixels of Colour on the picture control once it has painted what it holds.
    int Painted(QRgb Colour) const {
        UpdateWindow(Main.Form->Image1->Handle());
        const QImage* Surface = GetWindowSurface(Main.Form->Image1->Handle());
        int Count = 0;
        for (int Y = 0; Surface && Y < Surface->height(); ++Y)
            for (int X = 0; X < Surface->width(); ++X) Count += (Surface->pixel(X, Y) & 0xFFFFFF) == (Colour & 0xFFFFFF);
        return Count;
    }

    std::string OldHome;
    THttpTestServer Server;
    TGetURL1* Window = nullptr;
    std::vector<std::string> Opened;
    bool DesktopTakes = true;
};

TEST(GetURLList, ReaderTakesEachNonEmptyLine) {
    const std::pair<const char*, std::vector<std::string>> Cases[] = {
        {"http://a/1.jpg\r\nhttp://b/2.png\r\n", {"http://a/1.jpg", "http://b/2.png"}},
        {"  http://a/1.jpg \n\n\r\nhttp://b", {"http://a/1.jpg", "http://b"}},
        {"", {}},
        {"\r\n\r\n", {}},
    };
    for (const auto& [Text, Expected] : Cases)
        EXPECT_EQ(ReadURLList(Text), Expected) << Text;
    EXPECT_EQ(URLListText({"http://a/1.jpg", "x"}), "http://a/1.jpg\r\nx\r\n");
}

TEST(GetURLList, ExtensionComesFromThePath) {
    const std::pair<const char*, const char*> Cases[] = {
        {"http://h/p/pic.jpg?size=2&fmt=.html", ".JPG"},
        {"https://h/x.png#part.gif", ".PNG"},
        {"http://example.com", ""},
        {"http://h/a.b/page", ""},
        {"www.h.com/pic.Gif", ".GIF"},
        {"http://h/dir/", ""},
        {"http://h/clip.mp4?x", ".MP4"},
        {"http://h/name.", ""},
        {"http://h/name. ?q", ""},
        {"http://h/name.\x01#part", ""},
        {"http://h/pic.jpg ?q", ".JPG"},
    };
    for (const auto& [Address, Expected] : Cases)
        EXPECT_EQ(URLExtension(Address), Expected) << Address;
}

TEST_F(GetURL, PictureOpensAndIsRememberedOnceAfterARestart) {
    Window->Show();
    ASSERT_TRUE(Globals().URLWindowOpen);
    const std::string Address = Server.Url("/pic.png");
    Open(Address);
    ASSERT_NE(Main.Form->Image1->Bitmap(), nullptr);
    EXPECT_EQ(ZipTest::ReadFile(ListFile()), Address + "\r\n");
    // The same address in capitals is the same entry.
    std::string Capitals = Address;
    Capitals.replace(0, 4, "HTTP");
    // A picture from an address is as it arrived until edited: the next one replaces it without a
    // question.
    Open(Capitals);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Shown(), std::vector<std::string>{Address});
    Window->Close();
    EXPECT_FALSE(Globals().URLWindowOpen);
    // A new window reads it back.
    delete Window;
    GetURL1 = Window = new TGetURL1(nullptr);
    Window->Show();
    EXPECT_EQ(Shown(), std::vector<std::string>{Address});
}

TEST_F(GetURL, TheWindowKeepsItsPlaceAndSizeWhileAPictureLoadsAndAfter) {
    Window->Show();
    const TRect Before = Window->BoundsRect();
    const TRect Client = Window->ClientRect();
    Open(Server.Url("/pic.png"));
    ASSERT_NE(Main.Form->Image1->Bitmap(), nullptr);
    // Shown again by its command, the window is where it was.
    Window->Show();
    EXPECT_EQ(Window->BoundsRect(), Before);
    EXPECT_EQ(Window->ClientRect(), Client);
    for (const TButton* Button : {Window->OKBtn, Window->CancelBtn, Window->HelpBtn})
        EXPECT_LE(Button->Top() + Button->Height(), Window->ClientHeight()) << Button->Caption();
}

TEST_F(GetURL, QueryStringDoesNotHideThePicture) {
    Window->Show();
    Open(Server.Url("/pic.png?size=2"));
    ASSERT_NE(Main.Form->Image1->Bitmap(), nullptr);
    EXPECT_EQ(Main.Form->Image1->Bitmap()->Width, 3);
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(Shown(), std::vector<std::string>{Server.Url("/pic.png?size=2")});
}

TEST_F(GetURL, AddressWithoutExtensionIsAPageForTheDesktop) {
    Window->Show();
    Main.Form->CurrentFile = "before";
    // Whether the desktop takes it, and so whether it is remembered.
    for (const bool Takes : {false, true}) {
        DesktopTakes = Takes;
        Opened.clear();
        Open("http://example.com");
        EXPECT_EQ(Opened, std::vector<std::string>{"http://example.com"});
        EXPECT_EQ(Main.Form->CurrentFile, Takes ? "http://example.com" : "before");
        EXPECT_EQ(Shown(),
                  Takes ? std::vector<std::string>{"http://example.com"} : std::vector<std::string>{});
    }
    EXPECT_FALSE(Main.Form->ImgLabel1->Visible());
}

TEST_F(GetURL, FailuresAreToldAndNothingIsRemembered) {
    Window->Show();
    Main.Form->CurrentFile = "before";
    Open("ftp://h/a.jpg");
    EXPECT_EQ(Main.Form->CurrentFile, "before");
    Open(Server.Url("/missing.png"));
    EXPECT_TRUE(Shown().empty());
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0], "Only http and https addresses can be opened: ftp://h/a.jpg");
    EXPECT_EQ(Boxes[1], "The picture at " + Server.Url("/missing.png") + " could not be loaded. The server has nothing at that address.");
    EXPECT_FALSE(ZipTest::fs::exists(ListFile()));
}

// A picture that is refused - what arrived is no picture, the server answers an error, or it is
// more than the program takes - leaves the picture shown before as it was, painted, with its name
// and file, and the refusal is told.
TEST_F(GetURL, ARefusedPictureLeavesThePictureBeforePaintedAndIsTold) {
    Server.Answer("/text.png", 200, "<html>no picture</html>");
    Server.Answer("/big.png", 200, TinyPicture("png", 64, 64));
    const struct {
        const char* Path;
        uint64_t Limit;
        const char* Why;
    } Cases[] = {
        {"/text.png", TNetDownload::DefaultLimit, "Invalid file format."},
        {"/gone.png", TNetDownload::DefaultLimit, "The server has nothing at that address."},
        {"/big.png", 64, nullptr},
        {"", TNetDownload::DefaultLimit, "Only complete http and https addresses can be downloaded."},
    };
    ZipTest::fs::create_directories(Path("Temp"));
    Main.Form->TempFolder = Path("Temp/");
    Main.Form->Show();
    Window->Show();
    OpenLocal("green.bmp", 40, 30, 0x00FF00);
    ASSERT_GE(Painted(0x00FF00), 40 * 30);
    const std::vector<std::string> Panels = PicturePanels();
    const std::string Caption = Main.Form->Caption();
    for (const auto& Case : Cases) {
        Boxes.clear();
        Main.Form->Image1->SetDownloadSizeLimit(Case.Limit);
        // The last address is refused before its download starts.
        const std::string Address = *Case.Path ? Server.Url(Case.Path) : "http:///pic.png";
        SCOPED_TRACE(Address);
        Open(Address);
        EXPECT_GE(Painted(0x00FF00), 40 * 30);
        ASSERT_NE(Main.Form->Image1->Bitmap(), nullptr);
        EXPECT_EQ(Main.Form->Image1->Bitmap()->Width, 40);
        EXPECT_EQ(Main.Form->PictureFile, Path("green.bmp"));
        EXPECT_EQ(Main.Form->Caption(), Caption);
        EXPECT_EQ(PicturePanels(), Panels);
        ASSERT_EQ(Boxes.size(), 1u);
        const std::string Told = "The picture at " + Address + " could not be loaded. ";
        EXPECT_EQ(Boxes[0].substr(0, Told.size()), Told) << Boxes[0];
        if (Case.Why) {
            EXPECT_EQ(Boxes[0].substr(Told.size()), Case.Why);
        }
        EXPECT_GT(Boxes[0].size(), Told.size());
    }
    Main.Form->Image1->SetDownloadSizeLimit(TNetDownload::DefaultLimit);
    EXPECT_TRUE(Shown().empty());
}

// Another address asked for while a picture loads replaces that load; the picture shown before
// both is the one that stays when neither arrives.
TEST_F(GetURL, ASecondAddressWhileOneLoadsLeavesThePictureBeforeBoth) {
    Server.Answer("/slow.png", 200, TinyPicture("png", 5, 4), 10);
    Server.Answer("/text.png", 200, "<html>no picture</html>");
    ZipTest::fs::create_directories(Path("Temp"));
    Main.Form->TempFolder = Path("Temp/");
    Main.Form->Show();
    Window->Show();
    OpenLocal("green.bmp", 40, 30, 0x00FF00);
    Window->Text1->SetText(Server.Url("/slow.png"));
    Window->ListBox1DblClick(nullptr);
    ASSERT_TRUE(THttpTestServer::WaitFor([this] { return Main.Form->Image1->ReadyState() == rsLoading; }));
    Window->Text1->SetText(Server.Url("/text.png"));
    Window->ListBox1DblClick(nullptr);
    ASSERT_TRUE(THttpTestServer::WaitFor([this] { return !Boxes.empty(); }));
    EXPECT_GE(Painted(0x00FF00), 40 * 30);
    EXPECT_EQ(Main.Form->PictureFile, Path("green.bmp"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find(Server.Url("/text.png")), std::string::npos) << Boxes[0];
}

// The status bar describes a picture from an address as it describes a file: its name, its size
// and the bytes it came in; after a refused load it goes on describing each picture shown.
TEST_F(GetURL, TheStatusBarDescribesAnArrivedPictureAsItDoesAFile) {
    const std::string Sent = TinyPicture("png", 5, 4);
    Server.Answer("/text.png", 200, "<html>no picture</html>");
    ZipTest::fs::create_directories(Path("Temp"));
    Main.Form->TempFolder = Path("Temp/");
    Main.Form->Show();
    Window->Show();
    const auto Described = [](const std::string& Name, const std::string& Size, uint64_t Bytes) {
        return std::vector<std::string>{Name, Size, std::to_string(Bytes) + " Bytes"};
    };
    OpenLocal("wide.bmp", 40, 30, 0x00FF00);
    EXPECT_EQ(PicturePanels(), Described("wide.bmp", "30 x 40", ZipTest::fs::file_size(Path("wide.bmp"))));
    Open(Server.Url("/pic.png"));
    EXPECT_EQ(PicturePanels(), Described("pic.png", "4 x 5", Sent.size()));
    Open(Server.Url("/text.png"));
    EXPECT_EQ(PicturePanels(), Described("pic.png", "4 x 5", Sent.size()));
    OpenLocal("tall.bmp", 20, 50, 0x00FF00);
    EXPECT_EQ(PicturePanels(), Described("tall.bmp", "50 x 20", ZipTest::fs::file_size(Path("tall.bmp"))));
    // A picture that arrives after a file that could not be opened (with no picture before it,
    // which would stay shown) is shown.
    ZipTest::WriteFile(Path("bad.bmp"), "BM no picture");
    Main.Form->TCloseBtn2Click(nullptr);
    Main.Form->OpenFile(Path("bad.bmp"));
    ASSERT_FALSE(Main.Form->Image1->Visible());
    Open(Server.Url("/pic.png"));
    EXPECT_TRUE(Main.Form->Image1->Visible());
    EXPECT_EQ(PicturePanels(), Described("pic.png", "4 x 5", Sent.size()));
}

// Cancel while a picture loads stops the load without a message and keeps the window; once
// nothing loads it closes the window.
TEST_F(GetURL, CancelStopsAPictureLoadingAndThenCloses) {
    Server.Answer("/slow.png", 200, TinyPicture("png", 5, 4), 10);
    Window->Show();
    Window->Text1->SetText(Server.Url("/slow.png"));
    Window->ListBox1DblClick(nullptr);
    ASSERT_TRUE(THttpTestServer::WaitFor([this] { return Main.Form->Image1->ReadyState() == rsLoading; }));
    Window->CancelBtn->Click();
    EXPECT_EQ(Main.Form->Image1->ReadyState(), rsComplete);
    EXPECT_EQ(Main.Form->Image1->Bitmap(), nullptr);
    EXPECT_FALSE(Main.Form->ImgLabel1->Visible());
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(Window->Visible());
    while (Server.SendNext()) {
    }
    Window->CancelBtn->Click();
    EXPECT_FALSE(Window->Visible());
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(GetURL, EmptiedListIsWritten) {
    ZipTest::WriteFile(ListFile(), "http://a/1.jpg\r\nhttp://b/2.png\r\n");
    Window->Show();
    ASSERT_EQ(Shown().size(), 2u);
    for (int I = 0; I < 2; ++I) {
        Window->ListBox1->SetItemIndex(0);
        WORD Key = VK_DELETE;
        Window->ListBox1->OnKeyDown(Window->ListBox1, Key, {});
    }
    EXPECT_TRUE(Shown().empty());
    Window->Close();
    EXPECT_TRUE(ZipTest::fs::exists(ListFile()));
    EXPECT_EQ(ZipTest::ReadFile(ListFile()), "");
}

TEST_F(GetURL, AListThatCouldNotBeReadIsToldAndWrittenOverOnlyAfterYesWithACopyKept) {
    // Larger than the window reads: the read fails, a write would succeed.
    const std::string Big = "http://a/1.jpg\r\n" + std::string(5 << 20, 'x') + "\r\n";
    for (const int Answer : {IDNO, IDYES}) {
        SCOPED_TRACE(Answer == IDYES ? "Yes" : "No");
        ZipTest::fs::remove(ListFile() + ".bak");
        ZipTest::WriteFile(ListFile(), Big);
        delete Window;
        GetURL1 = Window = new TGetURL1(nullptr);
        Boxes.clear();
        Window->Show();
        EXPECT_TRUE(Shown().empty());
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].find("could not be read - " + ListFile()), std::string::npos);
        // Closing without a change asks nothing and writes nothing.
        Window->Close();
        EXPECT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(ZipTest::ReadFile(ListFile()), Big);
        Window->Show();
        Boxes.clear();
        Answers = {Answer};
        Open("http://example.com");
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].find("Replace it"), std::string::npos);
        Window->Close();
        if (Answer == IDNO) {
            EXPECT_EQ(ZipTest::ReadFile(ListFile()), Big);
            EXPECT_FALSE(ZipTest::fs::exists(ListFile() + ".bak"));
        } else {
            EXPECT_EQ(ZipTest::ReadFile(ListFile() + ".bak"), Big);
            EXPECT_EQ(ZipTest::ReadFile(ListFile()), "http://example.com\r\n");
        }
    }
}

TEST_F(GetURL, AListThatCannotBeWrittenIsTold) {
    Window->Show();
    ZipTest::fs::create_directories(ListFile());
    Open("http://example.com");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("could not be written"), std::string::npos);
    EXPECT_TRUE(ZipTest::fs::is_directory(ListFile()));
}

// The window sized larger gives the list the room and keeps the buttons in the lower right
// corner; it cannot be made smaller than designed.
TEST_F(GetURL, TheControlsFollowTheWindowsSize) {
    Window->Show();
    const std::initializer_list<TControl*> Buttons{Window->OKBtn, Window->CancelBtn, Window->HelpBtn};
    const auto Gaps = [&] {
        std::vector<std::pair<int, int>> Right;
        for (TControl* C : Buttons)
            Right.push_back({Window->Frame1->Width() - C->Left() - C->Width(), Window->Frame1->Height() - C->Top()});
        return Right;
    };
    const int ListWidth = Window->ListBox1->Width(), ListHeight = Window->ListBox1->Height();
    const auto Before = Gaps();
    Window->SetClientWidth(Window->ClientWidth() + 200);
    Window->SetClientHeight(Window->ClientHeight() + 100);
    EXPECT_EQ(Window->ListBox1->Width(), ListWidth + 200);
    EXPECT_EQ(Window->ListBox1->Height(), ListHeight + 100);
    EXPECT_EQ(Window->Text1->Width(), Window->ListBox1->Width());
    EXPECT_EQ(Gaps(), Before);

    MINMAXINFO Info{};
    SendMessage(Window->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_GE(Info.ptMinTrackSize.X, 460 + Window->Width() - Window->ClientWidth());
    EXPECT_GE(Info.ptMinTrackSize.Y, 300 + Window->Height() - Window->ClientHeight());
    Window->Close();
}

} // namespace
