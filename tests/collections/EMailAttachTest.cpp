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
#include <QMessageBox>
#include <QPointer>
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

// Names typed into the dialog's name field are each taken as typed: a file is attached, and each
// one refused is named in the one message, also those the dialog's list does not show (a missing
// file, a link that leads nowhere) and whatever the dialog's filter shows.
TEST(EMailAttach, EveryNameTypedIsAttachedOrNamedAsRefused) {
    TEMailFixture T;
    const fs::path Pics = T.Root / "pics";
    fs::create_directories(Pics);
    WriteFile(Pics / "beach.jpg", "beach");
    WriteFile(Pics / "notes.txt", "notes");
    ASSERT_EQ(::mkfifo((Pics / "pipe.jpg").c_str(), 0600), 0);
    fs::create_symlink(Pics / "nowhere.jpg", Pics / "dangling.jpg");
    const struct {
        const char* What;
        const char* Typed;
        std::vector<std::string> Attached;
        std::vector<std::string> Refused;  // each line of the message
    } Cases[] = {
        {"four names", "\"beach.jpg\" \"pipe.jpg\" \"missing.jpg\" \"dangling.jpg\"", {"beach.jpg"},
         {"pipe.jpg is a named pipe, not a file.", "missing.jpg cannot be read: it does not exist.",
          "dangling.jpg cannot be read: it does not exist."}},
        {"one outside the filter", "\"notes.txt\" \"beach.jpg\"", {"notes.txt", "beach.jpg"}, {}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        T.Show("S");
        T.W().ListBox1->Clear();
        T.Boxes.Texts.clear();
        // The user's own dialog, not the tests' answer to it; the tests' hook records the message.
        SetMessageBoxHook(nullptr);
        T.W().OpenDialog1->SetInitialDir(Pics.string());
        bool Clicked = false, StillOpen = false;
        WhenReady([&] {
            QFileDialog* Dialog = ShownFileDialog();
            auto* View = Dialog ? Dialog->findChild<QAbstractItemView*>("listView") : nullptr;
            if (!View || Dialog->directory().absolutePath().toStdString() != Pics.string() ||
                View->model()->rowCount(View->rootIndex()) < 1)
                return false;
            // Typed key by key, as a user types: the dialog's list selects what it shows meanwhile.
            auto* Name = Dialog->findChild<QLineEdit*>("fileNameEdit");
            Name->setFocus();
            Name->clear();
            for (const QChar Char : QString(C.Typed)) {
                QKeyEvent Key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(Char));
                QCoreApplication::sendEvent(Name, &Key);
            }
            // The program's messages from here on are recorded; a box of the dialog's own is closed.
            SetMessageBoxHook([&T](const TMessageBoxRequest& R) {
                T.Boxes.Texts.push_back(R.Text);
                return IDOK;
            });
            WhenReady([&T, Shown = QPointer<QFileDialog>(Dialog)] {
                auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!Box) return !Shown || !Shown->isVisible();
                T.Boxes.Texts.push_back("the dialog's own: " + Box->text().toStdString());
                Box->reject();
                return false;
            });
            // Open once the dialog has taken in what was typed (its list may still be filling on
            // a loaded machine, and Open is off until then), as a user clicks it.
            WhenReady([&Clicked, &StillOpen, Shown = QPointer<QFileDialog>(Dialog), Waits = 0]() mutable {
                if (!Shown) return true;
                QPushButton* Open = Shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
                if (!Open->isEnabled() && ++Waits < 500) return false;
                Open->click();
                Clicked = true;
                StillOpen = Shown->isVisible();
                if (StillOpen) Shown->reject();
                return true;
            });
            return true;
        });
        T.W().OpenAttBtnClick(nullptr);
        ASSERT_TRUE(Clicked);
        EXPECT_FALSE(StillOpen);
        std::vector<std::string> Attached, Expected;
        for (int I = 0; I < T.W().ListBox1->Count(); ++I) Attached.push_back(T.W().ListBox1->Items()->Strings(I));
        for (const std::string& Name : C.Attached) Expected.push_back((Pics / Name).string());
        std::sort(Attached.begin(), Attached.end());
        std::sort(Expected.begin(), Expected.end());
        EXPECT_EQ(Attached, Expected);
        std::vector<std::string> Told;
        if (!C.Refused.empty()) {
            std::string Text = "Not attached:\n";
            for (const std::string& Line : C.Refused) Text += "\n" + (Pics / Line).string();
            Told.push_back(Text);
        }
        EXPECT_EQ(T.Boxes.Texts, Told);
    }
}
