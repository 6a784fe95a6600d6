// The e-mail window against real servers on 127.0.0.1, as a user would use it: three pictures
// sent zipped to two addresses, received, the attachment unpacked and its pictures listed, the
// message deleted after the question; the password in no file of the user's; a received archive
// forwarded as it came.
#include "EMailSupport.h"

#include "../platform/zip/ZipTestSupport.h"
#include "../support/MailServers.h"
#include "platform/win/Input.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/Ocx3D.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsListBox.h"

#include <QByteArray>

using namespace EMailTest;
using MailTest::NestedMessage;
using MailTest::TMailServers;

namespace {

// The window's client talks to Servers over Protocol, trusting their authority, with the test
// user's account and password.
void UseServers(const TMailServers& Servers, TMailProtocol Protocol = TMailProtocol::Imap) {
    SetMailAuthorities(Servers.CaFile());
    SetMailClientFactory(nullptr);
    SetMailAccountAsker([&Servers, Protocol](TMailAccount& Account, std::string& Password) {
        Account = Servers.Account(Protocol);
        Password = TMailServers::Password;
        return true;
    });
}

}  // namespace

TEST(EMailServers, PicturesSentZippedAreReceivedUnpackedAndDeleted) {
    TMailServers Servers;
    if (const std::string Why = Servers.Start(); !Why.empty()) GTEST_SKIP() << Why;
    TEMailFixture T;
    UseServers(Servers);
    Globals().FromAddress = "tester@127.0.0.1";
    const fs::path Pics = T.Root / "pics";
    fs::create_directories(Pics);
    const std::vector<std::string> Names = {"beach.jpg", "sea.png", "sun.gif"};
    for (const std::string& Name : Names) WriteFile(Pics / Name, "picture " + Name + std::string(3000, 'x'));

    T.Show("S");
    T.W().CMBTOADR->SetText("tester@127.0.0.1; friend@127.0.0.1");
    T.W().Text3->SetText("Three pictures");
    for (const std::string& Name : Names) T.W().ListBox1->Items()->Add((Pics / Name).string());
    T.W().SendBtnClick(nullptr);
    T.W().WaitForMail();
    EXPECT_TRUE(T.Boxes.Texts.empty()) << T.Boxes.Texts.front() << Servers.Log();
    EXPECT_EQ(T.W().ListBox2->Count(), 6);

    T.W().RecvBtnClick(nullptr);
    T.W().WaitForMail();
    TTreeNode* InBox = T.W().TreeView1->Items()->Item(0);
    ASSERT_EQ(InBox->Count(), 2) << (T.Boxes.Texts.empty() ? Servers.Log() : T.Boxes.Texts.front());
    EXPECT_EQ(T.W().Text3->Text(), "Three pictures");
    ASSERT_EQ(T.W().ListBox1->Count(), 3);
    for (int I = 0; I < 3; ++I) {
        const fs::path Listed = T.W().ListBox1->Items()->Strings(I);
        EXPECT_EQ(Listed.filename(), Names[I]);
        EXPECT_EQ(Listed.parent_path().filename(), "beach");
        EXPECT_EQ(ReadFile(Listed), ReadFile(Pics / Names[I]));
    }
    // Loading and reading marked nothing read.
    EXPECT_EQ(Servers.MessageFiles(true).size(), 2u);

    // Selecting the message reads it; Delete follows once it is shown.
    T.W().TreeView1->SetSelected(InBox->getFirstChild());
    T.W().WaitForMail();
    WORD Key = VK_DELETE;
    T.W().TreeView1KeyDown(nullptr, Key, {});
    T.W().WaitForMail();
    EXPECT_TRUE(T.Boxes.Contains("Do You want to Delete the Message - tester@127.0.0.1 Three pictures?"));
    EXPECT_EQ(InBox->Count(), 1);
    EXPECT_EQ(Servers.MessageFiles().size(), 1u);

    for (const auto& Entry : fs::recursive_directory_iterator(T.Root)) {
        if (Entry.is_regular_file()) {
            EXPECT_EQ(ReadFile(Entry.path()).find(TMailServers::Password), std::string::npos) << Entry.path();
        }
    }
    SetMailAuthorities("");
}

// A mailbox holding a message of thousands of nested parts between two ordinary ones: the window
// opens in receive mode, lists all three, shows the two and names the third, over either protocol.
// The levels may hide behind a line that only begins like an outer boundary ("--b0XYZ" in the
// first text of b1), which once let 50 000 of them through to the parser.
TEST(EMailServers, AMessageTooComplexIsNamedAndTheOthersShown) {
    TMailServers Servers;
    if (const std::string Why = Servers.Start(); !Why.empty()) GTEST_SKIP() << Why;
    const std::string Head = "From: bad@example.org\r\nTo: tester@127.0.0.1\r\nSubject: Deep\r\n"
                             "Date: Mon, 7 Dec 2026 10:12:00 +0100\r\nMIME-Version: 1.0\r\n";
    auto Plain = [](const char* Subject, const char* Minute) {
        return std::string("From: anna@example.org\r\nTo: tester@127.0.0.1\r\nSubject: ") + Subject +
               "\r\nDate: Mon, 7 Dec 2026 10:" + Minute + ":00 +0100\r\nMIME-Version: 1.0\r\n"
               "Content-Type: text/plain\r\n\r\nText of " + Subject + "\r\n";
    };
    for (const std::string& Deep : {NestedMessage(Head, 20000), NestedMessage(Head, 50000, "--b0XYZ")})
        for (const TMailProtocol Protocol : {TMailProtocol::Imap, TMailProtocol::Pop3}) {
            SCOPED_TRACE(std::to_string(Deep.size()) + (Protocol == TMailProtocol::Imap ? " IMAP" : " POP3"));
            for (const char* Sub : {"/new", "/cur"})
                for (const auto& Entry : fs::directory_iterator(Servers.Maildir() + Sub))
                    fs::remove(Entry.path());
            ASSERT_FALSE(Servers.AddMessage(Plain("First", "10"), true).empty());
            ASSERT_FALSE(Servers.AddMessage(Deep, true).empty());
            ASSERT_FALSE(Servers.AddMessage(Plain("Last", "14"), true).empty());
            TEMailFixture T;
            UseServers(Servers, Protocol);
            T.Show("R");
            TTreeNode* InBox = T.W().TreeView1->Items()->Item(0);
            ASSERT_EQ(InBox->Count(), 3) << (T.Boxes.Texts.empty() ? Servers.Log() : T.Boxes.Texts.front());
            std::set<std::string> Shown;
            for (TTreeNode* Node = InBox->getFirstChild(); Node; Node = Node->getNextSibling()) {
                T.W().TreeView1->SetSelected(Node);
                T.W().WaitForMail();
                const std::string Text = T.W().Text4->Text();
                Shown.insert(T.W().Text3->Text() + ": " + Text.substr(0, Text.find_first_of("\r\n")));
            }
            EXPECT_EQ(
                Shown,
                (std::set<std::string>{
                    "Deep: This message is too complex to show: its parts nest more than 24 levels deep.",
                    "First: Text of First", "Last: Text of Last"}));
            EXPECT_TRUE(T.Boxes.Texts.empty()) << T.Boxes.Texts.front();
            SetMailAuthorities("");
        }
}

// A message with an archive of a folder, bundle.zip: the window lists what it held, and Forward
// sends the archive itself, by its name, so the friend receives the same bytes and folder.
TEST(EMailServers, AForwardedArchiveGoesOnAsItCame) {
    TMailServers Servers;
    if (const std::string Why = Servers.Start(); !Why.empty()) GTEST_SKIP() << Why;
    TEMailFixture T;
    const fs::path Archive = T.Root / "bundle.zip";
    ZipTest::MakeArchive(Archive, {{"bundle/README.txt", "Read me first."}, {"bundle/a.txt", "A."}});
    const std::string Bytes = ReadFile(Archive);
    const QByteArray Encoded = QByteArray::fromStdString(Bytes).toBase64();
    std::string Raw = "From: anna@example.org\r\nTo: tester@127.0.0.1\r\nSubject: Bundle\r\n"
                      "Date: Mon, 7 Dec 2026 10:10:00 +0100\r\nMIME-Version: 1.0\r\n"
                      "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
                      "--b1\r\nContent-Type: text/plain\r\n\r\nThe bundle.\r\n"
                      "--b1\r\nContent-Type: application/zip; name=\"bundle.zip\"\r\n"
                      "Content-Disposition: attachment; filename=\"bundle.zip\"\r\n"
                      "Content-Transfer-Encoding: base64\r\n\r\n";
    for (qsizetype At = 0; At < Encoded.size(); At += 76) Raw += Encoded.mid(At, 76).toStdString() + "\r\n";
    Raw += "--b1--\r\n";
    ASSERT_FALSE(Servers.AddMessage(Raw, true).empty());
    UseServers(Servers);
    Globals().FromAddress = "tester@127.0.0.1";
    // The files of the archive shown, in the folder it held them in; true when they came whole.
    const auto ShowsTheBundle = [&T, &Bytes] {
        if (T.W().ListBox1->Count() != 2) return false;
        for (int I = 0; I < 2; ++I) {
            const fs::path Listed = T.W().ListBox1->Items()->Strings(I);
            if (Listed.parent_path().filename() != "bundle" ||
                ReadFile(Listed.parent_path().parent_path().parent_path() / "bundle.zip") != Bytes)
                return false;
        }
        return true;
    };

    T.Show("R");
    ASSERT_EQ(T.W().Text3->Text(), "Bundle") << (T.Boxes.Texts.empty() ? Servers.Log() : T.Boxes.Texts.front());
    ASSERT_TRUE(ShowsTheBundle());
    T.W().ForwardBtnClick(nullptr);
    ASSERT_TRUE(T.W().SendMode());
    EXPECT_EQ(T.W().ListBox1->Count(), 1);
    EXPECT_EQ(fs::path(T.W().ListBox1->Items()->Strings(0)).filename(), "bundle.zip");
    EXPECT_TRUE(T.W().CHKOMITZIP->IsOn());
    T.W().CMBTOADR->SetText("friend@127.0.0.1");
    T.W().SendBtnClick(nullptr);
    T.W().WaitForMail();
    ASSERT_TRUE(T.Boxes.Texts.empty()) << T.Boxes.Texts.front() << Servers.Log();

    T.W().RecvBtnClick(nullptr);
    T.W().WaitForMail();
    TTreeNode* InBox = T.W().TreeView1->Items()->Item(0);
    ASSERT_EQ(InBox->Count(), 2);
    TTreeNode* Forwarded = nullptr;
    for (TTreeNode* Node = InBox->getFirstChild(); Node; Node = Node->getNextSibling())
        if (Node->Text().find("Fwd: Bundle") != std::string::npos) Forwarded = Node;
    ASSERT_NE(Forwarded, nullptr);
    ClickNode(T.W(), Forwarded);
    ASSERT_EQ(T.W().Text3->Text(), "Fwd: Bundle");
    EXPECT_TRUE(ShowsTheBundle());
    SetMailAuthorities("");
}
