// The e-mail window's receiving: the tree's shape with each node keeping its own message, a
// message never shown over one being prepared, failures told with the server's reason, hostile
// attachments kept inside the private folder, and deleting after the question.
#include "EMailSupport.h"

#include "../platform/zip/ZipTestSupport.h"
#include "collections/EMailFolders.h"
#include "platform/win/Input.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsListBox.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace EMailTest;

namespace {

// "text" of each node in display order, children indented by two blanks.
std::vector<std::string> Tree(TEMail1& W) {
    std::vector<std::string> Lines;
    for (int I = 0; I < W.TreeView1->Items()->Count(); ++I) {
        TTreeNode* Node = W.TreeView1->Items()->Item(I);
        Lines.push_back(std::string(Node->Level() * 2, ' ') + Node->Text());
    }
    return Lines;
}

void Click(TEMail1& W, TTreeNode* Node) {
    W.TreeView1->SetSelected(Node);
    W.TreeView1Click(W.TreeView1);
    W.WaitForMail();
}

std::vector<std::string> Listed(TEMail1& W) {
    std::vector<std::string> Items;
    for (int I = 0; I < W.ListBox1->Count(); ++I) Items.push_back(W.ListBox1->Items()->Strings(I));
    return Items;
}

}  // namespace

TEST(EMailReceive, TheTreeListsTheInboxAndEachNodeShowsItsOwnMessage) {
    {
        SCOPED_TRACE("an empty inbox");
        TEMailFixture T;
        T.Show("R");
        EXPECT_EQ(Tree(T.W()), (std::vector<std::string>{"InBox", "UnRead", "Sent Messages"}));
        EXPECT_EQ(T.W().TreeView1->Selected()->Text(), "Sent Messages");
        EXPECT_TRUE(T.Box->Fetched.empty());
    }
    SCOPED_TRACE("three messages, the second and third unread");
    TEMailFixture T;
    T.Box->Fill(3, {1, 2});
    T.Show("R");
    EXPECT_EQ(Tree(T.W()), (std::vector<std::string>{"InBox", "  Sender 0 | Subject 0", "  Sender 1 | Subject 1",
                                                     "  Sender 2 | Subject 2", "UnRead", "  Sender 1 | Subject 1",
                                                     "  Sender 2 | Subject 2", "Sent Messages"}));
    // The newest is shown; loading asked only for envelopes and that one message.
    EXPECT_EQ(T.W().Text3->Text(), "Subject 2");
    EXPECT_EQ(T.Box->Calls, (std::vector<std::string>{"LogOn", "Envelopes", "Fetch"}));
    TTreeNodes* Nodes = T.W().TreeView1->Items();
    const struct {
        int Node;
        const char* Subject;
    } Clicks[] = {{2, "Subject 1"}, {1, "Subject 0"}, {5, "Subject 1"}, {6, "Subject 2"}, {5, "Subject 1"}};
    for (const auto& C : Clicks) {
        Click(T.W(), Nodes->Item(C.Node));
        EXPECT_EQ(T.W().Text3->Text(), C.Subject) << "node " << C.Node;
        EXPECT_EQ(T.W().Text4->Text(), "Text " + std::string(C.Subject).substr(8));
    }
    // A top node shows nothing new.
    Click(T.W(), Nodes->Item(4));
    EXPECT_EQ(T.W().Text3->Text(), "Subject 1");
    EXPECT_EQ(T.Asked, 1);
}

TEST(EMailReceive, AMessageBeingPreparedIsNeverReplacedByAReceivedOne) {
    TEMailFixture T;
    T.Box->Fill(2, {1});
    T.Show("S");
    EXPECT_EQ(Tree(T.W()).size(), 6u);
    EXPECT_TRUE(T.Box->Fetched.empty());
    T.W().CMBTOADR->SetText("ann@x");
    T.W().Text3->SetText("Holiday");
    T.W().Text4->SetText("Look");
    T.W().ListBox1->Items()->Add("/pics/beach.jpg");
    T.W().LoadMail();
    T.W().WaitForMail();
    Click(T.W(), T.W().TreeView1->Items()->Item(1));
    EXPECT_TRUE(T.Box->Fetched.empty());
    EXPECT_EQ(T.W().CMBTOADR->Text(), "ann@x");
    EXPECT_EQ(T.W().Text3->Text(), "Holiday");
    EXPECT_EQ(T.W().Text4->Text(), "Look");
    EXPECT_EQ(Listed(T.W()), (std::vector<std::string>{"/pics/beach.jpg"}));
    EXPECT_TRUE(T.Boxes.Contains("Switch to Receive Mode"));
}

TEST(EMailReceive, FailuresAreToldWithTheServersReasonAndTheInboxStays) {
    const struct {
        const char* What;
        TMailStatus TMailbox::*Failing;
        const char* Reason;
        int AskedAfter;  // a failed log-on forgets the password, so the next receive asks again
    } Cases[] = {{"log-on", &TMailbox::LogOnStatus, "[AUTHENTICATIONFAILED] Authentication failed.", 2},
                 {"listing", &TMailbox::EnvelopesStatus, "Connection refused", 1}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TEMailFixture T;
        T.Box->Fill(2, {});
        T.Show("R");
        const std::vector<std::string> Before = Tree(T.W());
        (*T.Box).*C.Failing = TMailStatus::Failed(C.Reason);
        T.W().RecvBtnClick(nullptr);
        T.W().WaitForMail();
        EXPECT_TRUE(T.Boxes.Contains(C.Reason));
        EXPECT_TRUE(T.Boxes.Contains("could not be received"));
        EXPECT_EQ(Tree(T.W()), Before);
        EXPECT_NE(T.W().WindowState(), wsMinimized);
        (*T.Box).*C.Failing = {};
        T.W().RecvBtnClick(nullptr);
        T.W().WaitForMail();
        EXPECT_EQ(T.Asked, C.AskedAfter);
    }
}

TEST(EMailReceive, HostileAttachmentsStayInsideThePrivateFolder) {
    TEMailFixture T;
    T.Box->Fill(1, {});
    const fs::path Work = T.Root / "work";
    fs::create_directories(Work);
    // Archives as a sender could make them: one with a file and an entry climbing out, one
    // declaring far more than it holds.
    ZipTest::MakeArchive(Work / "pics.zip", {{"a.jpg", "picture"}, {"../x", "escaped"}});
    ZipTest::MakeArchive(Work / "bomb.zip", {{"big", std::string(4096, '\0')}});
    ZipTest::PatchDeclaredSize(Work / "bomb.zip", "big", 0x40000000u);
    auto& Files = T.Box->Messages[0].Files;
    Files = {{"note.txt", "note", ""},
             {"up.txt", "up", "FOLDER/../../x"},
             {"passwd", "root", "/etc/passwd"},
             {"", "", "FOLDER/"},
             {"note.txt", "note", ""},
             {"pics.zip", ZipTest::ReadFile(Work / "pics.zip"), ""},
             {"bomb.zip", ZipTest::ReadFile(Work / "bomb.zip"), ""}};
    T.Show("R");
    ASSERT_EQ(T.Box->Fetched.size(), 1u);
    const std::vector<std::string> Shown = Listed(T.W());
    ASSERT_EQ(Shown.size(), 2u);
    const fs::path Folder = fs::path(Shown[0]).parent_path();
    EXPECT_EQ(Folder.parent_path(), T.MailCache());
    EXPECT_EQ(fs::path(Shown[0]).filename(), "note.txt");
    EXPECT_EQ(Shown[1], (Folder / "pics" / "a.jpg").string());
    struct stat St {};
    ASSERT_EQ(::stat(T.MailCache().c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(Folder.c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0700u);
    // Nothing climbed out of the message's folder.
    for (const fs::path& Outside : {Folder / "x", Folder.parent_path() / "x", T.Root / "x", T.Root / "cache" / "x"})
        EXPECT_FALSE(fs::exists(Outside)) << Outside;
    for (const char* Told : {"up.txt", "passwd", "pics.zip", "../x", "bomb.zip"}) EXPECT_TRUE(T.Boxes.Contains(Told)) << Told;
    // Closing the window removes what it fetched.
    T.Window.reset();
    EXPECT_FALSE(fs::exists(Folder));
}

TEST(EMailReceive, DeletingAMessageAsksFirstAndRemovesAllItsNodes) {
    TEMailFixture T;
    T.Box->Fill(3, {1});
    T.Show("R");
    TTreeNodes* Nodes = T.W().TreeView1->Items();
    for (const int Answer : {IDNO, IDYES}) {
        T.Boxes.Answer = Answer;
        T.W().TreeView1->SetSelected(Nodes->Item(2));
        WORD Key = VK_DELETE;
        T.W().TreeView1KeyDown(T.W().TreeView1, Key, {});
        T.W().WaitForMail();
    }
    EXPECT_TRUE(T.Boxes.Contains("Do You want to Delete the Message - s1@x Subject 1?"));
    EXPECT_EQ(T.Box->Deleted, (std::vector<std::string>{"uid1"}));
    EXPECT_EQ(Tree(T.W()), (std::vector<std::string>{"InBox", "  Sender 0 | Subject 0", "  Sender 2 | Subject 2", "UnRead",
                                                     "Sent Messages"}));
    // The remaining nodes still show their own messages.
    Click(T.W(), Nodes->Item(2));
    EXPECT_EQ(T.W().Text3->Text(), "Subject 2");
}

TEST(EMailReceive, AMessageThatCannotBeReadSaysWhy) {
    TEMailFixture T;
    T.Box->Fill(1, {});
    T.Box->FetchStatus = TMailStatus::Failed("Message too large");
    T.Show("R");
    EXPECT_TRUE(T.Boxes.Contains("The message could not be read."));
    EXPECT_TRUE(T.Boxes.Contains("Message too large"));
}

TEST(EMailReceive, FoldersThatEndedRunsLeftAreRemoved) {
    TEMailFixture T;
    std::string Error;
    const fs::path Cache = MailCacheFolder(Error);
    ASSERT_FALSE(Cache.empty()) << Error;
    const std::string Mine = "out-" + std::to_string(::getpid()) + "-abcdef";
    for (const std::string& Name : {std::string("msg-999999999-abcdef"), Mine, std::string("msg-12x-abcdef"),
                                    std::string("notes")})
        fs::create_directories(Cache / Name / "inner");
    RemoveLeftoverMailFolders(Cache);
    EXPECT_FALSE(fs::exists(Cache / "msg-999999999-abcdef"));
    for (const std::string& Kept : {Mine, std::string("msg-12x-abcdef"), std::string("notes")})
        EXPECT_TRUE(fs::exists(Cache / Kept / "inner")) << Kept;
    const std::string Made = NewMailFolder("msg-", Error);
    EXPECT_EQ(fs::path(Made).filename().string().rfind("msg-" + std::to_string(::getpid()) + "-", 0), 0u) << Made;
}
