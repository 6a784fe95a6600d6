// The shell tree driving a linked shell list: a click moves the list at once, a key after a
// pause, a double click in the list opens a folder through the tree; change notices never drop
// or put off what the user asked for, also while another program keeps writing beside and below
// the folders shown. Timers run on the hand-driven clock; the writing program is a real thread.
#include "platform/win/ManualTime.h"
#include "platform/win/Messages.h"
#include "shell/UNavChangeThread.h"
#include "shell/UNavShConsts.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "ui/Forms.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace UNavShellTreeListLinkTestImpl {
namespace fs = std::filesystem;

// A tree that shows its view to the test.
class TViewTree : public TNavShellTree {
public:
    using TNavShellTree::TNavShellTree;
    QAbstractScrollArea* View() const { return qobject_cast<QAbstractScrollArea*>(HostedWidget()); }
};

TTreeNode* ChildNamed(TTreeNode* Node, const std::string& Text) {
    for (int I = 0; I < Node->Count(); ++I)
        if (Node->Item(I)->Text() == Text) return Node->Item(I);
    return nullptr;
}

// Another program at work: creates, renames and removes folders and files in each of Folders
// every few milliseconds until it is stopped.
class TChurn {
public:
    explicit TChurn(std::vector<std::string> Folders)
        : FThread([this, Folders = std::move(Folders)] { Run(Folders); }) {}
    ~TChurn() {
        FStop = true;
        FThread.join();
    }
    TChurn(const TChurn&) = delete;
    TChurn& operator=(const TChurn&) = delete;

private:
    void Run(const std::vector<std::string>& Folders) {
        std::error_code Ec;
        for (int Round = 0; !FStop; ++Round) {
            for (const std::string& Folder : Folders) {
                const std::string Dir = Folder + "/churn" + std::to_string(Round % 3);
                const std::string File = Folder + "/churn" + std::to_string(Round % 3) + ".tmp";
                fs::create_directory(Dir, Ec);
                std::ofstream(File) << Round;
                fs::rename(Dir, Dir + "r", Ec);
                fs::remove(File, Ec);
                fs::remove(Dir + "r", Ec);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    }
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// root/{A,B,C}/{keep.txt, Inner/keep.txt}, a tree based on root and a list linked to it, on one
// form.
class LinkedTreeListFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Temp.isValid());
        Root = Temp.path().toStdString();
        for (const char* Name : {"A", "B", "C"}) {
            fs::create_directories(Root + "/" + Name + "/Inner");
            std::ofstream(Root + "/" + Name + "/keep.txt") << "x";
            std::ofstream(Root + "/" + Name + "/Inner/keep.txt") << "x";
        }
        Form->SetBounds(0, 0, 800, 600);
        Tree = new TViewTree(Form.get());
        Tree->SetParent(Form.get());
        Tree->SetBounds(0, 0, 300, 600);
        List = new TNavShellList(Form.get());
        List->SetParent(Form.get());
        List->SetBounds(310, 0, 480, 600);
        Tree->SetShellList(List);
        Tree->BaseFolder()->SetPathName(Root);
        Form->Show();
        for (int I = 0; I < 20 && !ListShows(Root); ++I) QCoreApplication::processEvents();
        ASSERT_TRUE(ListShows(Root));
        Tree->SetFocus();
    }
    // The device-change relay lives until the program ends; the controls of a test are gone here.
    void TearDown() override {
        Form.reset();
        TNavDeviceChangeHandler::FreeInstance();
    }

    TTreeNode* Top() { return Tree->Items()->GetFirstNode(); }
    QAbstractScrollArea* View() { return Tree->View(); }

    // Whether the list shows Path: its folder, and the items of that folder.
    bool ListShows(const std::string& Path) {
        if (List->Folder()->GetPathName() != Path) return false;
        const std::string Keep = Path == Root ? Root + "/A" : Path + "/keep.txt";
        for (int I = 0; I < List->Items()->Count(); ++I)
            if (List->GetItemShData(I)->GetPathName() == Keep) return true;
        return false;
    }
    // Lets MSec pass in steps of 20 ms; the messages of the change threads are taken meanwhile.
    // With Busy, tree and list get a change notice every step, as while another program keeps
    // writing in the folders they watch.
    void Pass(uint64_t MSec, bool Busy = false) {
        for (uint64_t Done = 0; Done < MSec; Done += 20) {
            if (Busy) {
                TreeNotice();
                SendMessage(List->Handle(), NAVWM_CHANGENOTIFY, 0, 0);
            }
            QCoreApplication::processEvents();
            Time.Advance(20);
        }
        QCoreApplication::processEvents();
    }
    // A left click on the node's text, as the mouse gives it to the view.
    void Click(TTreeNode* Node) {
        const TRect R = Node->DisplayRect(true);
        ASSERT_FALSE(R.IsEmpty());
        const QPoint At = View()->viewport()->mapFrom(View(), QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
        const QPoint Global = View()->viewport()->mapToGlobal(At);
        QMouseEvent Press(QEvent::MouseButtonPress, At, Global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View()->viewport(), &Press);
        QMouseEvent Release(QEvent::MouseButtonRelease, At, Global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(View()->viewport(), &Release);
    }
    // A key as the keyboard gives it to the view.
    void Key(int QtKey) {
        QKeyEvent Press(QEvent::KeyPress, QtKey, Qt::NoModifier);
        QApplication::sendEvent(View(), &Press);
        QKeyEvent Release(QEvent::KeyRelease, QtKey, Qt::NoModifier);
        QApplication::sendEvent(View(), &Release);
    }
    void TreeNotice() { SendMessage(Tree->Handle(), NAVWM_CHANGENOTIFY, 0, 0); }
    // A double click on the list's item of Path, as the list opens it.
    void OpenInList(const std::string& Path) {
        for (int I = 0; I < List->Items()->Count(); ++I)
            if (List->GetItemShData(I)->GetPathName() == Path) {
                List->OpenItem(List->Items()->Item(I));
                return;
            }
        ADD_FAILURE() << "the list shows no " << Path;
    }

    TManualTime Time;
    QTemporaryDir Temp;
    std::string Root;
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    TViewTree* Tree = nullptr;
    TNavShellList* List = nullptr;
};

TEST_F(LinkedTreeListFixture, AClickMovesTheListAtOnceAndAKeyAfterAPause) {
    Click(ChildNamed(Top(), "B"));
    EXPECT_EQ(Tree->SelectedPath(), Root + "/B");
    EXPECT_TRUE(ListShows(Root + "/B"));
    // A press on the selected node leaves nothing behind: the next key waits for its pause.
    Click(ChildNamed(Top(), "B"));
    Key(Qt::Key_Down);
    EXPECT_EQ(Tree->SelectedPath(), Root + "/C");
    EXPECT_TRUE(ListShows(Root + "/B"));
    Pass(NavTreeSyncDelay - 20);
    EXPECT_TRUE(ListShows(Root + "/B"));
    Pass(20);
    EXPECT_TRUE(ListShows(Root + "/C"));
}

TEST_F(LinkedTreeListFixture, ChangeNoticesNeitherDropNorPutOffTheListsMove) {
    // Only the tree's notices count here: the list's refresh would run the tree's work first.
    List->SetOptions(List->Options() & ~NavListOption(navsloDynamicRefresh));
    Key(Qt::Key_Down); // the root's first child
    ASSERT_EQ(Tree->SelectedPath(), Root + "/A");
    fs::create_directory(Root + "/Fresh");
    // A notice 20 ms after the key, and then one every 100 ms, as while another program writes.
    Pass(20);
    bool Followed = false;
    TTreeNode* Fresh = nullptr;
    for (uint64_t Elapsed = 20; Elapsed < NavRefreshMaxWait + 200; Elapsed += 100) {
        TreeNotice();
        Pass(100);
        if (!Followed && ListShows(Root + "/A")) {
            Followed = true;
            EXPECT_LE(Elapsed + 100, NavTreeSyncDelay + 100);
        }
        if (!Fresh) Fresh = ChildNamed(Top(), "Fresh");
    }
    EXPECT_TRUE(Followed);
    // The refresh the notices asked for came within the longest wait, though they never paused.
    EXPECT_NE(Fresh, nullptr);
    EXPECT_EQ(Tree->SelectedPath(), Root + "/A");
}

TEST_F(LinkedTreeListFixture, OpeningAFolderInTheListShowsItWhateverTheTreeDid) {
    // The tree moved by key and has not handed the folder on yet: it shows A, the list the root.
    Key(Qt::Key_Down);
    ASSERT_EQ(Tree->SelectedPath(), Root + "/A");
    ASSERT_TRUE(ListShows(Root));
    OpenInList(Root + "/A");
    EXPECT_TRUE(ListShows(Root + "/A"));
    // The list's own refresh runs the tree's pending move while it holds back its folder
    // changes: the list shows the new folder all the same.
    Key(Qt::Key_Up);
    ASSERT_EQ(Tree->SelectedPath(), Root);
    SendMessage(List->Handle(), NAVWM_CHANGENOTIFY, 0, 0);
    List->FlushPendingRefresh(false);
    EXPECT_TRUE(ListShows(Root));
    OpenInList(Root + "/B");
    EXPECT_TRUE(ListShows(Root + "/B"));
    EXPECT_EQ(Tree->SelectedPath(), Root + "/B");
}

TEST_F(LinkedTreeListFixture, UnderSteadyWritingClicksKeysAndDoubleClicksKeepListingFolders) {
    // B is open: its folders are watched too, and a key up from C lands on B's last, Inner
    // (the writer's folders sort before it).
    ChildNamed(Top(), "B")->Expand(false);
    auto Churn = std::make_unique<TChurn>(
        std::vector<std::string>{Root, Root + "/A", Root + "/B", Root + "/C", Root + "/A/Inner", Root + "/B/Inner"});
    // Each step names the folder the list must show within a second.
    for (int Round = 0; Round < 3; ++Round) {
        for (const char* Name : {"A", "B", "C"}) {
            SCOPED_TRACE(std::string("click ") + Name);
            Click(ChildNamed(Top(), Name));
            Pass(1000, true);
            EXPECT_TRUE(ListShows(Root + "/" + Name));
        }
        {
            SCOPED_TRACE("keys");
            Key(Qt::Key_Up);
            Pass(1000, true);
            EXPECT_TRUE(ListShows(Root + "/B/Inner"));
            Click(ChildNamed(Top(), "A"));
            Key(Qt::Key_Down);
            Pass(1000, true);
            EXPECT_TRUE(ListShows(Root + "/B"));
        }
        {
            SCOPED_TRACE("double click");
            Click(Top());
            Pass(1000, true);
            ASSERT_TRUE(ListShows(Root));
            OpenInList(Root + "/C");
            Pass(1000, true);
            EXPECT_TRUE(ListShows(Root + "/C"));
            EXPECT_EQ(Tree->SelectedPath(), Root + "/C");
        }
    }
    // Freed while their change threads are busy with the writing.
    Form.reset();
}

} // namespace UNavShellTreeListLinkTestImpl
