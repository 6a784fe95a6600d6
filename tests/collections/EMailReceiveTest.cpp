// The e-mail window's receiving: the tree's shape with each node keeping its own message, a
// sender's name of several lines listed on one row, a message never shown over one being
// prepared, failures told with the server's reason, hostile attachments kept inside the private
// folder, a message read again shown from its folder, the folders removed after the window,
// deleting after the question, a reply joining the thread it answers until it was sent, an HTML
// message shown as its text, the status line while a call runs, and the window opened again
// while a call it began still runs.
#include "EMailSupport.h"

#include "../app/MainFormSupport.h"

#include "../platform/zip/ZipTestSupport.h"
#include "../support/DoubleClick.h"
#include "../support/PidNamespaceChild.h"
#include "app/DesktopOpen.h"
#include "collections/EMailFolderRemoval.h"
#include "collections/EMailJobs.h"
#include "collections/EMailFolders.h"
#include "platform/win/Input.h"
#include "rtl/Threads.h"
#include "styled/StyGlowButton.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/OcxGradient.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"

#include <QString>
#include <QTreeView>
#include <QUrl>

#include <fstream>
#include <future>

#include <sys/inotify.h>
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

// The tree's view and the middle of Node's row in its viewport.
QTreeView* View(TEMail1& W) {
    QWidget* Widget = W.TreeView1->Widget();
    auto* Tree = qobject_cast<QTreeView*>(Widget);
    return Tree ? Tree : Widget->findChild<QTreeView*>();
}

QPoint RowOf(TEMail1& W, TTreeNode* Node) {
    const TRect R = Node->DisplayRect(false);
    return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2) - View(W)->viewport()->pos();
}

// A click of the left button as the window system delivers it.
void ClickAt(QWidget* Widget, QPoint At) {
    for (QEvent::Type Type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent Event(Type, QPointF(At), QPointF(Widget->mapToGlobal(At)), Qt::LeftButton,
                          Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Widget, &Event);
    }
}

std::vector<std::string> Listed(TEMail1& W) {
    std::vector<std::string> Items;
    for (int I = 0; I < W.ListBox1->Count(); ++I) Items.push_back(W.ListBox1->Items()->Strings(I));
    return Items;
}

// Message Index of the mailbox comes with an archive of two pictures, one in a sub-folder.
void AttachPictureArchive(TEMailFixture& T, int Index) {
    const fs::path Work = T.Root / "work";
    fs::create_directories(Work);
    ZipTest::MakeArchive(Work / "pics.zip", {{"a.jpg", "picture"}, {"sub/b.jpg", "another"}});
    T.Box->Messages[Index].Files = {{"pics.zip", ZipTest::ReadFile(Work / "pics.zip"), ""}};
}

// Opens the window to receive and waits until the newest message's files are written and its
// fetch holds (HoldFetch).
void ShowWhileTheNewestHolds(TEMailFixture& T) {
    T.Box->HoldFetch = true;
    Globals().EMailMode = "R";
    T.W().Show();
    while (!T.Box->IsHolding()) CheckSynchronize(10);
}

// The message folders in the mail cache.
std::vector<fs::path> MessageFolders(const TEMailFixture& T) {
    std::vector<fs::path> Folders;
    for (const auto& Item : fs::directory_iterator(T.MailCache()))
        if (Item.path().filename().string().rfind("msg-", 0) == 0 && Item.is_directory()) Folders.push_back(Item.path());
    return Folders;
}

// Holds the program's folder removal for the life of the object.
struct THeldRemoval {
    THeldRemoval() { MailFolderRemoval().Hold(true); }
    ~THeldRemoval() { MailFolderRemoval().Hold(false); }
};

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
        ClickNode(T.W(), Nodes->Item(C.Node));
        EXPECT_EQ(T.W().Text3->Text(), C.Subject) << "node " << C.Node;
        EXPECT_EQ(T.W().Text4->Text(), "Text " + std::string(C.Subject).substr(8));
    }
    // A top node shows nothing new.
    ClickNode(T.W(), Nodes->Item(4));
    EXPECT_EQ(T.W().Text3->Text(), "Subject 1");
    EXPECT_EQ(T.Asked, 1);
}

// A sender's name of several lines (as a message folded it, in a character set no table knows)
// is listed on a row of one line, drawn as the name on one line is: the list keeps its rows'
// height and shows the whole name.
TEST(EMailReceive, ASendersNameOfSeveralLinesIsListedOnOneRow) {
    const auto Drawn = [](const std::string& Name, std::vector<int>& Heights) {
        TEMailFixture T;
        T.Box->Fill(3, {});
        T.Box->Messages[1].Envelope.FromName = Name;
        T.Show("R");
        // Black on white, whatever the colours of the tests' theme.
        T.W().TreeView1->SetColor(clWhite);
        T.W().TreeView1->Font()->SetColor(clBlack);
        QApplication::processEvents();
        for (int I = 0; I < T.W().TreeView1->Items()->Count(); ++I)
            Heights.push_back(T.W().TreeView1->Items()->Item(I)->DisplayRect(false).Height());
        QImage Image(View(T.W())->size(), QImage::Format_RGB32);
        Image.fill(Qt::white);
        View(T.W())->render(&Image);
        return Image;
    };
    std::vector<int> Heights, OneLine;
    const QImage Image = Drawn("=?x-unknown-42?Q?abc?=\r\n =?x-unknown-42?Q?def?=", Heights);
    const QImage Expected = Drawn("=?x-unknown-42?Q?abc?=   =?x-unknown-42?Q?def?=", OneLine);
    EXPECT_EQ(Heights, OneLine);
    EXPECT_TRUE(Image == Expected) << "the list is drawn otherwise than with the name on one line";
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
    ClickNode(T.W(), T.W().TreeView1->Items()->Item(1));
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
        bool Refused;    // the server refused the password
        int AskedAfter;  // only a refused password is forgotten, so the next receive asks again
    } Cases[] = {{"log-on refused", &TMailbox::LogOnStatus, "[AUTHENTICATIONFAILED] Authentication failed.", true, 2},
                 {"log-on without network", &TMailbox::LogOnStatus, "Cannot connect: Network is unreachable", false, 1},
                 {"log-on with a TLS failure", &TMailbox::LogOnStatus, "A private connection cannot be made", false, 1},
                 {"listing", &TMailbox::EnvelopesStatus, "Connection refused", false, 1}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TEMailFixture T;
        T.Box->Fill(2, {});
        T.Show("R");
        const std::vector<std::string> Before = Tree(T.W());
        (*T.Box).*C.Failing = C.Refused ? TMailStatus::RefusedLogOn(C.Reason) : TMailStatus::Failed(C.Reason);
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
    ASSERT_TRUE(MailFolderRemoval().Await(std::chrono::minutes(1)));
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
    ClickNode(T.W(), Nodes->Item(2));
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
    // A folder of this run's, held; one an ended run left (its lock file free); one whose lock
    // file is gone; names that are none of the program's.
    const std::string Mine = NewMailFolder("out-", Error);
    ASSERT_FALSE(Mine.empty()) << Error;
    // The run's own sweep, which the first folder handed to the removal, is over first.
    ASSERT_TRUE(MailFolderRemoval().Await(std::chrono::minutes(1)));
    fs::create_directories(fs::path(Mine) / "inner");
    for (const std::string& Name : {std::string("msg-999999999-abcdef"), std::string("msg-12-nolock"),
                                    std::string("msg-12x-abcdef"), std::string("notes")})
        fs::create_directories(Cache / Name / "inner");
    std::ofstream(Cache / "msg-999999999-abcdef.lock").put('\n');
    std::ofstream(Cache / "out-77-gone.lock").put('\n');
    const std::atomic<bool> Stop{false};
    RemoveLeftoverMailFolders(Cache, Stop);
    for (const char* Gone :
         {"msg-999999999-abcdef", "msg-999999999-abcdef.lock", "msg-12-nolock", "out-77-gone.lock"})
        EXPECT_FALSE(fs::exists(Cache / Gone)) << Gone;
    for (const std::string& Kept : {Mine + "/inner", (Cache / "msg-12x-abcdef/inner").string(),
                                    (Cache / "notes/inner").string(), Mine + ".lock"})
        EXPECT_TRUE(fs::exists(Kept)) << Kept;
    EXPECT_EQ(fs::path(Mine).filename().string().rfind("out-" + std::to_string(::getpid()) + "-", 0), 0u) << Mine;
    RemoveMailFolder(Mine);
    EXPECT_FALSE(fs::exists(Mine));
    EXPECT_FALSE(fs::exists(Mine + ".lock"));
}

// A run in another PID namespace, where this process's id names no process, leaves this live
// run's folder alone when it sweeps the cache.
TEST(EMailReceive, ALiveRunsFolderStaysForASweepInAnotherPidNamespace) {
    if (!PidNamespaceChild::Available()) GTEST_SKIP() << "\"unshare --pid --fork --mount-proc\" cannot run here";
    TEMailFixture T;
    std::string Error;
    const std::string Mine = NewMailFolder("msg-", Error);
    ASSERT_FALSE(Mine.empty()) << Error;
    fs::create_directories(fs::path(Mine) / "inner");
    EXPECT_TRUE(PidNamespaceChild::Run("EMailFolderChild.DISABLED_Sweeps", {}).Succeeded());
    EXPECT_TRUE(fs::exists(fs::path(Mine) / "inner"));
    RemoveMailFolder(Mine);
}

// The other run of the test above: it sweeps the cache it finds in the environment.
TEST(EMailFolderChild, DISABLED_Sweeps) {
    std::string Error;
    const std::string Cache = MailCacheFolder(Error);
    ASSERT_FALSE(Cache.empty()) << Error;
    const std::atomic<bool> Stop{false};
    RemoveLeftoverMailFolders(Cache, Stop);
}

// The user reads any message by clicking or double clicking its node, as the tree reports it.
TEST(EMailReceive, AnyMessageIsReadByAClickOrADoubleClickOnItsNode) {
    TEMailFixture T;
    T.Box->Fill(4, {0, 2});
    T.Show("R");
    ASSERT_EQ(T.W().Text3->Text(), "Subject 3");
    TTreeNodes* Nodes = T.W().TreeView1->Items();
    Nodes->Item(5)->Expand(false);
    const struct {
        int Node;
        bool Double;
        const char* Subject;
    } Cases[] = {{1, false, "Subject 0"}, {3, true, "Subject 2"}, {6, false, "Subject 0"}, {7, true, "Subject 2"},
                 {2, false, "Subject 1"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Node);
        const QPoint At = RowOf(T.W(), Nodes->Item(C.Node));
        if (C.Double) DoubleClickAt(View(T.W())->viewport(), At);
        else ClickAt(View(T.W())->viewport(), At);
        T.W().WaitForMail();
        EXPECT_EQ(T.W().TreeView1->Selected(), Nodes->Item(C.Node));
        EXPECT_EQ(T.W().Text3->Text(), C.Subject);
    }
    // Each message was asked for once (one read again is shown from its folder); nothing was
    // refused as busy.
    EXPECT_EQ(T.Box->Fetched, (std::vector<std::string>{"uid3", "uid0", "uid2", "uid1"}));
    EXPECT_TRUE(T.Boxes.Texts.empty());
    // Reply answers the message read last, from the user's own address, never the sender's.
    for (const std::string Own : {"", "me@x"}) {
        SCOPED_TRACE(Own);
        Globals().FromAddress = Own;
        ClickAt(View(T.W())->viewport(), RowOf(T.W(), Nodes->Item(2)));
        T.W().WaitForMail();
        T.W().ReplyBtnClick(nullptr);
        EXPECT_EQ(T.W().CMBTOADR->Text(), "s1@x");
        EXPECT_EQ(T.W().Text2->Text(), Own);
    }
}

// A message too complex to take apart is listed and shown by its header; the others still are.
TEST(EMailReceive, AMessageTooComplexIsShownByItsHeader) {
    TEMailFixture T;
    T.Box->Fill(3, {});
    TMailbox::TMessage& Deep = T.Box->Messages[1];
    Deep.TooComplex = "its parts nest more than 24 levels deep";
    Deep.Text = "From: s1@x\r\nSubject: Subject 1\r\n\r\n";
    T.Show("R");
    TTreeNodes* Nodes = T.W().TreeView1->Items();
    ClickNode(T.W(), Nodes->Item(2));
    EXPECT_EQ(T.W().Text3->Text(), "Subject 1");
    const std::string Shown = T.W().Text4->Text();
    EXPECT_NE(Shown.find("too complex to show: its parts nest more than 24 levels deep"), std::string::npos) << Shown;
    EXPECT_NE(Shown.find("Subject: Subject 1"), std::string::npos) << Shown;
    // A reply quotes the sender's words only, never the program's notice or the header.
    T.W().ReplyBtnClick(nullptr);
    EXPECT_EQ(T.W().CMBTOADR->Text(), "s1@x");
    EXPECT_EQ(T.W().Text4->Text(), "");
    T.W().SRModeBtn->SetDown(false);
    T.W().SRModeBtnClick(nullptr);
    ClickNode(T.W(), Nodes->Item(1));
    EXPECT_EQ(T.W().Text4->Text(), "Text 0");
    T.W().ReplyBtnClick(nullptr);
    const std::string Quoted = T.W().Text4->Text();
    EXPECT_EQ(Quoted.substr(Quoted.size() - 6), "Text 0") << Quoted;
}

// A message's long lines are shown broken into lines of at most MostShownLineBytes, between whole
// characters, and nothing else of it changes: a line of a megabyte (laid out as one paragraph)
// held the window for half a minute. A reply quotes what is shown.
TEST(EMailReceive, ALongLineIsShownBrokenIntoShortOnes) {
    const std::string Long(1 << 20, 'x'), Wide = [] {
        std::string Text;
        for (int I = 0; I < 1500; ++I) Text += "\xC3\xA9";  // 3 000 bytes of two-byte characters
        return Text;
    }();
    const std::string Text = "Short line\n" + Long + "\n" + Wide + "\nEnd";
    TEMailFixture T;
    T.Box->Fill(1, {});
    T.Box->Messages[0].Text = Text;
    T.Show("R");
    ClickNode(T.W(), T.W().TreeView1->Items()->Item(1));
    const std::string Shown = T.W().Text4->Text();
    std::string Joined;
    size_t Breaks = 0;
    for (size_t Start = 0; Start <= Shown.size();) {
        const size_t End = std::min(Shown.find('\n', Start), Shown.size());
        std::string Line = Shown.substr(Start, End - Start);
        if (Line.ends_with('\r')) Line.pop_back();  // the field's lines end so
        EXPECT_LE(Line.size(), MostShownLineBytes);
        EXPECT_TRUE(QString::fromStdString(Line).toStdString() == Line) << "a character was broken";
        Joined += Line;
        Start = End + 1;
        ++Breaks;
    }
    std::string Unbroken = Text;
    std::erase(Unbroken, '\n');
    EXPECT_EQ(Joined, Unbroken) << "the text changed otherwise";
    EXPECT_GE(Breaks, Long.size() / MostShownLineBytes + 4);
    T.W().ReplyBtnClick(nullptr);
    EXPECT_TRUE(T.W().Text4->Text().ends_with(Shown)) << "the reply quotes otherwise than shown";
}

// A received file the program does not show goes to the desktop's application only after the
// user agreed, told the file's name and kind.
TEST(EMailReceive, AttachmentsOfKindsNotShownHereAskFirst) {
    TEMailFixture T;
    T.Box->Fill(1, {});
    T.Box->Messages[0].Files = {{"beach.jpg", "picture", ""}, {"tool.exe", "MZ", ""}, {"notes", "text", ""}};
    T.Show("R");
    ASSERT_EQ(T.W().ListBox1->Count(), 3);
    T.Boxes.Answer = IDNO;
    for (int I = 0; I < 3; ++I) {
        T.W().ListBox1->SetItemIndex(I);
        T.W().ListBox1DblClick(T.W().ListBox1);
    }
    ASSERT_EQ(T.Boxes.Texts.size(), 2u);
    EXPECT_NE(T.Boxes.Texts[0].find("\"tool.exe\" (EXE file) is not shown"), std::string::npos) << T.Boxes.Texts[0];
    EXPECT_NE(T.Boxes.Texts[1].find("\"notes\" (file without an extension)"), std::string::npos)
        << T.Boxes.Texts[1];
    EXPECT_FALSE(T.Boxes.Contains("beach.jpg"));
}

// A message read again is shown from the folder it was read into, its archive unpacked once; it is
// fetched anew only when it was not read whole (the unpacking stopped), a file of it is gone or
// the inbox lists it otherwise. The window goes without waiting for its folders' removal.
TEST(EMailReceive, AMessageReadAgainIsShownFromItsFolder) {
    TEMailFixture T;
    T.Box->Fill(2, {});
    AttachPictureArchive(T, 1);
    TTreeNodes* Nodes = T.W().TreeView1->Items();
    // The first reading stops before the archive is unpacked.
    ShowWhileTheNewestHolds(T);
    T.W().StopBtnClick(nullptr);
    T.W().WaitForMail();
    T.Box->HoldFetch = false;
    ASSERT_EQ(Listed(T.W()).size(), 1u);
    const struct {
        const char* What;
        std::function<void()> Before;
        bool Fetched;
    } Cases[] = {
        {"after a stopped reading", [] {}, true},
        {"read whole before", [] {}, false},
        {"again", [] {}, false},
        {"a file of it gone", [&T] { fs::remove(Listed(T.W()).back()); }, true},
        {"listed otherwise",
         [&T] {
             T.Box->Messages[1].Envelope.Size = 12345;
             T.W().RecvBtnClick(nullptr);
             T.W().WaitForMail();
         },
         true},
    };
    const auto Fetches = [&T] { return std::count(T.Box->Fetched.begin(), T.Box->Fetched.end(), "uid1"); };
    std::vector<std::string> Shown;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        const auto Before = Fetches();
        C.Before();
        ClickNode(T.W(), Nodes->Item(1));
        ASSERT_EQ(T.W().Text3->Text(), "Subject 0");
        ClickNode(T.W(), Nodes->Item(2));
        EXPECT_EQ(T.W().Text3->Text(), "Subject 1");
        EXPECT_EQ(Fetches(), Before + (C.Fetched ? 1 : 0));
        const std::vector<std::string> Files = Listed(T.W());
        ASSERT_EQ(Files.size(), 2u);
        EXPECT_EQ(fs::path(Files[0]).filename(), "a.jpg");
        for (const std::string& File : Files) EXPECT_TRUE(fs::exists(File)) << File;
        if (!C.Fetched) {
            EXPECT_EQ(Files, Shown);
        }
        Shown = Files;
    }
    // One folder for each reading that fetched: the stopped one, message 0's, and three of message 1.
    const std::vector<fs::path> Folders = MessageFolders(T);
    EXPECT_EQ(Folders.size(), 5u);
    {
        const THeldRemoval Held;
        T.Window.reset();
        for (const fs::path& Folder : Folders) EXPECT_TRUE(fs::exists(Folder)) << Folder;
    }
    ASSERT_TRUE(MailFolderRemoval().Await(std::chrono::minutes(1)));
    EXPECT_TRUE(MessageFolders(T).empty());
}

// The program's end gives the removal its time and no more: a removal stopped on the way leaves
// the rest, which the sweep of the next run removes.
TEST(EMailReceive, TheEndWaitsForTheFolderRemovalOnlySoLong) {
    TEMailFixture T;
    const fs::path Tree = T.Root / "tree";
    fs::create_directories(Tree / "a" / "b");
    WriteFile(Tree / "a" / "b" / "c.jpg", "c");
    const auto RemoveTree = [&Tree](const std::atomic<bool>& Stop) { RemoveMailFolder(Tree.string(), Stop); };
    {
        TMailFolderRemoval Removal(std::chrono::milliseconds(0));
        Removal.Hold(true);
        Removal.Add(RemoveTree);
    }
    EXPECT_TRUE(fs::exists(Tree / "a" / "b" / "c.jpg"));
    const std::atomic<bool> Stopped{true};
    EXPECT_FALSE(RemoveMailFolder(Tree.string(), Stopped));
    EXPECT_TRUE(fs::exists(Tree / "a" / "b"));
    {
        TMailFolderRemoval Removal(std::chrono::minutes(1));
        Removal.Add(RemoveTree);
    }
    EXPECT_FALSE(fs::exists(Tree));
}

// A sweep of what ended runs left stops as the end begins, so that this run's folders are removed
// in the end's time however long the sweep would take.
TEST(EMailReceive, TheEndRemovesThisRunsFoldersBeforeTheLeftovers) {
    TEMailFixture T;
    const fs::path Tree = T.Root / "msg-1-abcdef";
    fs::create_directories(Tree / "pics");
    WriteFile(Tree / "pics" / "photo.jpg", "picture");
    std::atomic<bool> SweepStarted{false};
    {
        TMailFolderRemoval Removal(std::chrono::minutes(1));
        // A sweep that would run until stopped, as one of a vast leftover on a slow disk.
        Removal.AddSweep([&SweepStarted](const std::atomic<bool>& Stop) {
            SweepStarted = true;
            SweepStarted.notify_all();
            Stop.wait(false);
        });
        SweepStarted.wait(false);
        Removal.Add([&Tree](const std::atomic<bool>& Stop) { RemoveMailFolder(Tree.string(), Stop); });
    }
    EXPECT_FALSE(fs::exists(Tree));
}

// The end gives the removal its time and no more, even when an entry takes longer to remove.
TEST(EMailReceive, TheEndDoesNotWaitForAnEntryBeyondItsTime) {
    std::promise<void> Release;
    std::shared_future<void> Released = Release.get_future().share();
    std::atomic<bool> Started{false};
    auto Removal = std::make_unique<TMailFolderRemoval>(std::chrono::milliseconds(50));
    Removal->Add([Released, &Started](const std::atomic<bool>&) {
        Started = true;
        Started.notify_all();
        Released.wait();
    });
    Started.wait(false);
    auto Ended = std::async(std::launch::async, [&Removal] { Removal.reset(); });
    const bool InTime = Ended.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
    Release.set_value();
    Ended.wait();
    EXPECT_TRUE(InTime);
}

// An archive received with a message is not unpacked once the user stopped the call, closed the
// window or closed the program while the message came: it is listed as it came, and told.
TEST(EMailReceive, StoppingOrClosingEndsTheUnpackingOfAttachments) {
    const struct {
        const char* What;
        void (*Act)(TEMailFixture&);
        bool WindowStays;
    } Cases[] = {{"Stop", [](TEMailFixture& T) { T.W().StopBtnClick(nullptr); }, true},
                 {"the window closed",
                  [](TEMailFixture& T) {
                      T.W().Close();
                      T.Box->Release();
                  },
                  true},
                 {"the program closed", [](TEMailFixture& T) { T.Window.reset(); }, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TEMailFixture T;
        T.Box->Fill(1, {});
        AttachPictureArchive(T, 0);
        ShowWhileTheNewestHolds(T);
        C.Act(T);
        const std::vector<fs::path> Folders = MessageFolders(T);
        if (C.WindowStays) {
            T.W().WaitForMail();
            ASSERT_EQ(Folders.size(), 1u);
            EXPECT_EQ(Listed(T.W()), std::vector<std::string>{(Folders[0] / "pics.zip").string()});
            EXPECT_TRUE(T.Boxes.Contains("pics.zip: unpacking stopped, the archive is listed as it came"));
        }
        for (const fs::path& Folder : Folders) EXPECT_FALSE(fs::exists(Folder / "pics" / "a.jpg")) << Folder;
    }
}

// Go hands a web address to the browser at once, but a path selected in a message's text only
// after the question an attachment of that kind asks.
TEST(EMailReceive, GoHandsAPathOverOnlyAfterTheQuestion) {
    TMainFormFixture Main;
    TEMailFixture T;
    const fs::path Tool = T.Root / "tool.exe";
    WriteFile(Tool, "MZ");
    std::vector<std::string> Opened;
    SetDesktopOpener([&Opened](const QUrl& Url) {
        Opened.push_back(Url.toString().toStdString());
        return true;
    });
    const std::string File = "file://" + Tool.string(), Web = "https://example.com/a.exe";
    const struct {
        std::string Selected;
        int Answer;
        bool Asked;
        std::vector<std::string> Opens;
    } Cases[] = {{Tool.string(), IDNO, true, {}}, {Tool.string(), IDYES, true, {File}}, {Web, IDNO, false, {Web}}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Selected + " answered " + std::to_string(C.Answer));
        T.Boxes = {};
        T.Boxes.Answer = C.Answer;
        Opened.clear();
        T.W().Text4->SetText("See " + C.Selected + " now.");
        T.W().Text4->SetSelStart(4);
        T.W().Text4->SetSelLength(static_cast<int>(C.Selected.size()));
        T.W().GoBtnClick(nullptr);
        EXPECT_EQ(T.Boxes.Contains("The file \"tool.exe\" (EXE file) is not shown by this program."), C.Asked);
        EXPECT_EQ(T.Boxes.Texts.size(), C.Asked ? 1u : 0u);
        EXPECT_EQ(Opened, C.Opens);
    }
    SetDesktopOpener(nullptr);
}

// A reply names the message it answers and that message's thread, so the recipient's program
// threads it; a forwarded message and a new one name none.
TEST(EMailReceive, AReplyJoinsTheThreadOfTheMessageItAnswers) {
    TEMailFixture T;
    T.Box->Fill(3, {});
    T.Box->Messages[1].Envelope.MessageId = "m1@x";
    T.Box->Messages[1].Envelope.References = {"m0@x"};
    T.Box->Messages[2].Envelope.References = {"m0@x"};
    T.Show("R");
    TTreeNodes* Nodes = T.W().TreeView1->Items();
    // A new message: the reply is sent, and the form turned to receive and back is a new one.
    const auto NewMessage = [](TEMail1& W) {
        W.CMBTOADR->SetText("zoe@x");
        W.SendBtnClick(nullptr);
        W.WaitForMail();
        W.SRModeBtn->SetDown(false);
        W.SRModeBtnClick(nullptr);
        W.WaitForMail();
        W.SRModeBtn->SetDown(true);
        W.SRModeBtnClick(nullptr);
    };
    const struct {
        const char* Name;
        int Node;
        std::function<void(TEMail1&)> Answer;
        const char* InReplyTo;
        std::vector<std::string> References;
    } Cases[] = {
        {"reply", 2, [](TEMail1& W) { W.ReplyBtnClick(nullptr); }, "m1@x", {"m0@x", "m1@x"}},
        {"reply to a message without identity", 3, [](TEMail1& W) { W.ReplyBtnClick(nullptr); }, "", {"m0@x"}},
        {"forward", 2, [](TEMail1& W) { W.ForwardBtnClick(nullptr); }, "", {}},
        {"new message", 2, NewMessage, "", {}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        T.W().SRModeBtn->SetDown(false);
        T.W().SRModeBtnClick(nullptr);
        T.W().WaitForMail();
        ClickNode(T.W(), Nodes->Item(C.Node));
        T.W().ReplyBtnClick(nullptr);
        C.Answer(T.W());
        T.W().CMBTOADR->SetText("ann@x");
        T.Box->Sent.clear();
        T.W().SendBtnClick(nullptr);
        T.W().WaitForMail();
        ASSERT_EQ(T.Box->Sent.size(), 1u) << (T.Boxes.Texts.empty() ? "" : T.Boxes.Texts.back());
        EXPECT_EQ(T.Box->Sent[0].InReplyTo, C.InReplyTo);
        EXPECT_EQ(T.Box->Sent[0].References, C.References);
    }
}

// A message is a reply only while it is the one Reply made: once it reached an address, what the
// form sends next, with another address, subject and text, answers nothing. A reply that reached
// nobody stays one, to be sent again, and so does a reply made while the last one went out.
TEST(EMailReceive, AReplyEndsOnceItWasSent) {
    const auto Send = [](TEMailFixture& T) {
        T.W().SendBtnClick(nullptr);
        T.W().WaitForMail();
    };
    const struct {
        const char* Name;
        std::function<void(TEMailFixture&)> SendReply;
        bool NextIsReply;
    } Cases[] = {
        {"delivered", Send, false},
        {"refused by its address",
         [&Send](TEMailFixture& T) {
             T.Box->Refused = {"ann@x"};
             Send(T);
             T.Box->Refused.clear();
         },
         true},
        {"not sent",
         [&Send](TEMailFixture& T) {
             T.Box->SendStatus = TMailStatus::Failed("421 Try again later");
             Send(T);
             T.Box->SendStatus = {};
         },
         true},
        {"answered again while it went out",
         [](TEMailFixture& T) {
             T.Box->HoldSend = true;
             T.W().SendBtnClick(nullptr);
             T.Box->AwaitHolding();
             T.W().ReplyBtnClick(nullptr);
             T.Box->Release();
             T.W().WaitForMail();
             T.Box->HoldSend = false;
         },
         true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TEMailFixture T;
        T.Box->Fill(2, {});
        T.Box->Messages[1].Envelope.MessageId = "m1@x";
        T.Box->Messages[1].Envelope.References = {"m0@x"};
        T.Show("R");
        T.W().ReplyBtnClick(nullptr);
        T.W().CMBTOADR->SetText("ann@x");
        C.SendReply(T);
        T.Box->Sent.clear();
        T.W().CMBTOADR->SetText("bob@x");
        T.W().Text3->SetText("Something else");
        T.W().Text4->SetText("Another text");
        Send(T);
        ASSERT_EQ(T.Box->Sent.size(), 1u) << (T.Boxes.Texts.empty() ? "" : T.Boxes.Texts.back());
        EXPECT_EQ(T.Box->Sent[0].InReplyTo, C.NextIsReply ? "m1@x" : "");
        const std::vector<std::string> Thread = {"m0@x", "m1@x"};
        EXPECT_EQ(T.Box->Sent[0].References, C.NextIsReply ? Thread : std::vector<std::string>());
    }
}

// A message with only an HTML form shows the text it shows, never its markup; nothing the HTML
// names is read, neither a style sheet nor a picture.
TEST(EMailReceive, AnHtmlMessageShowsItsTextAndReadsNothingItNames) {
    TEMailFixture T;
    const fs::path Named = T.Root / "named";
    fs::create_directories(Named);
    WriteFile(Named / "style.css", "p { color: red }");
    WriteFile(Named / "picture.png", "no picture");
    const int Watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(Watch, 0);
    ASSERT_GE(::inotify_add_watch(Watch, Named.c_str(), IN_OPEN | IN_ACCESS), 0);
    T.Box->Fill(1, {});
    T.Box->Messages[0].Html = true;
    T.Box->Messages[0].Text = "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"file://" +
                              (Named / "style.css").string() +
                              "\"><style>@import url(\"style.css\");</style></head><body><p>Hello <b>there</b> "
                              "&amp; welcome</p><p>Second<br>line <img src=\"file://" +
                              (Named / "picture.png").string() + "\"><img src=\"picture.png\"></p></body></html>";
    T.Show("R");
    const std::string Shown = T.W().Text4->Text();
    EXPECT_EQ(Shown.find('<'), std::string::npos) << Shown;
    EXPECT_NE(Shown.find("Hello there & welcome"), std::string::npos) << Shown;
    EXPECT_NE(Shown.find("Second"), std::string::npos) << Shown;
    EXPECT_NE(Shown.find("line"), std::string::npos) << Shown;
    char Events[4096];
    EXPECT_LT(::read(Watch, Events, sizeof Events), 0) << "a file the message names was read";
    ::close(Watch);
    EXPECT_TRUE(T.Boxes.Texts.empty());
}

// While a call runs, the status line says what the window waits for; once it ended, the line
// shows the date of the message shown, none while the fields show a message that could not be
// read, and in send mode the outcome of a send.
TEST(EMailReceive, TheStatusLineSaysWhatTheWindowWaitsFor) {
    TEMailFixture T;
    T.Box->Fill(3, {});
    Globals().EMailMode = "R";
    T.W().Show();
    EXPECT_TRUE(T.W().Label7->Visible());
    EXPECT_EQ(T.W().Label7->Caption(), "Connecting to mail.test - Reading the inbox ...");
    EXPECT_TRUE(T.W().StopBtn->Enabled());
    T.W().WaitForMail();
    EXPECT_EQ(T.W().Text3->Text(), "Subject 2");
    const std::string Shown = T.W().Label7->Caption();
    EXPECT_EQ(Shown.find("Reading"), std::string::npos) << Shown;

    TTreeNodes* Nodes = T.W().TreeView1->Items();
    T.W().TreeView1->SetSelected(Nodes->Item(1));
    EXPECT_EQ(T.W().Label7->Caption(), "Reading message 1 of 3 ...");
    T.W().WaitForMail();
    EXPECT_EQ(T.W().Text3->Text(), "Subject 0");
    EXPECT_EQ(T.W().Label7->Caption(), Shown);

    T.Box->FetchStatus = TMailStatus::Failed("The server is busy.");
    T.W().TreeView1->SetSelected(Nodes->Item(2));
    EXPECT_EQ(T.W().Label7->Caption(), "Reading message 2 of 3 ...");
    T.W().WaitForMail();
    EXPECT_TRUE(T.Boxes.Contains("The server is busy."));
    EXPECT_EQ(T.W().Text4->Text(), "This message could not be read.");
    EXPECT_FALSE(T.W().Label7->Visible());

    T.W().SRModeBtn->SetDown(true);
    T.W().SRModeBtnClick(nullptr);
    EXPECT_FALSE(T.W().Label7->Visible());
    T.W().CMBTOADR->SetText("ann@x; bob@x");
    T.W().SendBtnClick(nullptr);
    EXPECT_EQ(T.W().Label7->Caption(), "Sending the message to 2 addresses ...");
    EXPECT_TRUE(T.W().Label7->Visible());
    T.W().WaitForMail();
    EXPECT_EQ(T.W().Label7->Caption(), "Sent to 2 of 2 addresses");
}

// Opened again while a call it began before it was closed still runs, the window opens without
// a word and reads the inbox once that call ended.
TEST(EMailReceive, OpenedAgainWhileACallRunsTheWindowReadsTheInboxAfterIt) {
    TEMailFixture T;
    T.Box->Fill(3, {});
    T.Show("R");
    T.Box->HoldFetch = true;
    T.W().TreeView1->SetSelected(T.W().TreeView1->Items()->Item(1));
    T.Box->AwaitHolding();
    T.W().Close();
    T.Boxes = {};
    Globals().EMailMode = "R";
    T.W().Show();
    EXPECT_TRUE(T.W().Visible());
    EXPECT_TRUE(T.Boxes.Texts.empty()) << T.Boxes.Texts.front();
    EXPECT_EQ(T.W().Label7->Caption(), "Reading message 1 of 3 ...");
    T.Box->HoldFetch = false;
    T.Box->Release();
    T.W().WaitForMail();
    EXPECT_EQ(std::count(T.Box->Calls.begin(), T.Box->Calls.end(), "Envelopes"), 2);
    EXPECT_EQ(T.W().Text3->Text(), "Subject 2");
    EXPECT_EQ(T.W().Text4->Text(), "Text 2");
    EXPECT_TRUE(T.Boxes.Texts.empty()) << T.Boxes.Texts.front();
}

// Opened again while a listing runs: the listing's end reads the newest message, and the inbox
// the window waited for is not listed beside that read (the calls share one mail reader, and two
// at once mix their replies: the user was told the reader sent what cannot be read).
TEST(EMailReceive, OpenedAgainWhileAListingRunsTheCallsAfterItRunOneAtATime) {
    TEMailFixture T;
    T.Box->Fill(3, {});
    T.Show("R");
    // A message arrives: the listing's end reads it from the server.
    auto Arrived = T.Box->Messages.back();
    Arrived.Envelope.Uid = "uid3";
    Arrived.Envelope.Subject = "Subject 3";
    T.Box->Messages.push_back(Arrived);
    T.Box->HoldEnvelopes = true;
    T.W().LoadMail();
    T.Box->AwaitHolding();
    T.W().Close();
    Globals().EMailMode = "R";
    T.W().Show();
    T.Box->OverlapWait = std::chrono::seconds(2);
    T.Box->HoldEnvelopes = false;
    T.Box->Release();
    T.W().WaitForMail();
    EXPECT_FALSE(T.Box->Overlapped) << "a listing ran beside the newest message's read";
    EXPECT_EQ(T.Box->Fetched.back(), "uid3");
    EXPECT_EQ(T.W().Text3->Text(), "Subject 3");
    EXPECT_TRUE(T.Boxes.Texts.empty()) << T.Boxes.Texts.front();
}
