// The e-mail window's Attach as the user works its dialog: every file selected in the dialog is
// attached when Open is clicked, also after a folder typed into its name field, and the dialog
// closes; what is not a file is refused as it is chosen.
#include "EMailSupport.h"

#include "ui/StdCtrlsListBox.h"

#include "../support/BoundSocket.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

using namespace EMailTest;

namespace {

QFileDialog* ShownFileDialog() {
    for (QWidget* W : QApplication::topLevelWidgets())
        if (auto* Dialog = qobject_cast<QFileDialog*>(W); Dialog && Dialog->isVisible()) return Dialog;
    return nullptr;
}

// Runs Step on the dialog's turn of the event loop until it answers true (at most a minute).
void WhenReady(std::function<bool()> Step, int Tries = 3000) {
    QTimer::singleShot(20, [Step = std::move(Step), Tries] {
        if (!Step() && Tries > 0) WhenReady(Step, Tries - 1);
    });
}

}  // namespace

// The user types the pictures' folder into the dialog's name field and presses Enter, then
// Ctrl+clicks two of its files and clicks Open.
TEST(EMailAttach, EveryFileSelectedInTheDialogIsAttached) {
    TEMailFixture T;
    const fs::path Pics = T.Root / "pics";
    fs::create_directories(Pics);
    for (const char* Name : {"beach.jpg", "sunset.jpg", "forest.jpg"}) WriteFile(Pics / Name, Name);
    T.Show("S");
    // The user's own dialog, not the tests' answer to it.
    SetMessageBoxHook(nullptr);
    T.W().OpenDialog1->SetInitialDir(T.Root.string());
    bool Typed = false, Selected = false, StillOpen = false;
    WhenReady([&] {
        QFileDialog* Dialog = ShownFileDialog();
        auto* View = Dialog ? Dialog->findChild<QAbstractItemView*>("listView") : nullptr;
        if (!View) return false;
        if (!Typed) {
            auto* Name = Dialog->findChild<QLineEdit*>("fileNameEdit");
            Name->setFocus();
            Name->setText(QString::fromStdString(Pics.string()));
            QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
            QCoreApplication::sendEvent(Name, &Enter);
            Typed = true;
            return false;
        }
        if (Dialog->directory().absolutePath().toStdString() != Pics.string() ||
            View->model()->rowCount(View->rootIndex()) < 3)
            return false;
        // Ctrl+click on two of the three files: each joins what is selected.
        for (int Row = 0; Row < 3; ++Row) {
            const QModelIndex Index = View->model()->index(Row, 0, View->rootIndex());
            if (Index.data().toString() != "forest.jpg")
                View->selectionModel()->select(Index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        Selected = true;
        Dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
        StillOpen = Dialog->isVisible();
        // Still shown after Open: closed here so that the test ends.
        if (StillOpen) Dialog->reject();
        return true;
    });
    T.W().OpenAttBtnClick(nullptr);
    ASSERT_TRUE(Selected);
    EXPECT_FALSE(StillOpen);
    std::vector<std::string> Attached;
    for (int I = 0; I < T.W().ListBox1->Count(); ++I) Attached.push_back(T.W().ListBox1->Items()->Strings(I));
    std::sort(Attached.begin(), Attached.end());
    EXPECT_EQ(Attached, (std::vector<std::string>{(Pics / "beach.jpg").string(), (Pics / "sunset.jpg").string()}));
}

// What Send would refuse is refused as it is chosen, each named with its kind, and the files
// chosen with it are attached.
TEST(EMailAttach, WhatIsNotAFileIsRefusedAtOnceByNameAndKind) {
    TEMailFixture T;
    const fs::path Pics = T.Root / "pics";
    fs::create_directories(Pics / "folder.jpg");
    WriteFile(Pics / "beach.jpg", "beach");
    ASSERT_EQ(::mkfifo((Pics / "pipe.jpg").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Pics / "zero.jpg");
    const TBoundSocket Socket((Pics / "socket.jpg").string());
    T.Show("S");
    for (const char* Name : {"pipe.jpg", "beach.jpg", "socket.jpg", "zero.jpg", "folder.jpg"})
        T.Boxes.Open.push_back((Pics / Name).string());
    T.W().OpenAttBtnClick(nullptr);
    ASSERT_EQ(T.W().ListBox1->Count(), 1);
    EXPECT_EQ(T.W().ListBox1->Items()->Strings(0), (Pics / "beach.jpg").string());
    const auto Named = [&](const char* Name, const char* Kind) { return (Pics / Name).string() + " is " + Kind + ", not a file."; };
    EXPECT_EQ(T.Boxes.Texts, std::vector<std::string>{"Not attached:\n\n" + Named("pipe.jpg", "a named pipe") + "\n" +
                                                      Named("socket.jpg", "a socket") + "\n" +
                                                      Named("zero.jpg", "a link to a device") + "\n" +
                                                      Named("folder.jpg", "a folder")});
    EXPECT_TRUE(fs::is_fifo(Pics / "pipe.jpg"));
}
