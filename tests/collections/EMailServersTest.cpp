// The e-mail window against real servers on 127.0.0.1, as a user would use it: three pictures
// sent zipped to two addresses, received, the attachment unpacked and its pictures listed, the
// message deleted after the question; the password in no file of the user's.
#include "EMailSupport.h"

#include "../support/MailServers.h"
#include "platform/win/Input.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/Ocx3D.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsListBox.h"

using namespace EMailTest;
using MailTest::TMailServers;

TEST(EMailServers, PicturesSentZippedAreReceivedUnpackedAndDeleted) {
    TMailServers Servers;
    if (const std::string Why = Servers.Start(); !Why.empty()) GTEST_SKIP() << Why;
    TEMailFixture T;
    SetMailAuthorities(Servers.CaFile());
    SetMailClientFactory(nullptr);
    SetMailAccountAsker([&](TMailAccount& Account, std::string& Password) {
        Account = Servers.Account();
        Password = TMailServers::Password;
        return true;
    });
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

    for (const auto& Entry : fs::recursive_directory_iterator(T.Root))
        if (Entry.is_regular_file())
            EXPECT_EQ(ReadFile(Entry.path()).find(TMailServers::Password), std::string::npos) << Entry.path();
    SetMailAuthorities("");
}
