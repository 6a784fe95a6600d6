/*
 * Runs the common dialogs in two ways. Most tests install a TDialogAnswers hook, which receives
 * each request, checks or changes its data and returns the button, so that no window opens. The
 * others open the real Qt dialogs and drive them with zero-delay timers, which are queued before
 * Execute and fire inside the dialog's own event loop. Those tests also cover what a save dialog
 * hands on to the write that follows it.
 */
#include "platform/win/Input.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "ui/CommonDialogs.h"
#include "ui/Form.h"

#include <QApplication>
#include <QDialog>
#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "../support/WriteRefused.h"

namespace {

// Answers every box and dialog through the message-box hook, recording what was asked.
class TDialogAnswers {
public:
    // The hook keeps a pointer to this object, so the object must stay where it is while
    // installed. Kind and caption are recorded before Answer runs, whatever it returns.
    explicit TDialogAnswers(std::function<int(const TMessageBoxRequest&)> Answer) {
        SetMessageBoxHook([this, Answer](const TMessageBoxRequest& R) {
            Kinds.push_back(R.Kind);
            Captions.push_back(R.Caption);
            return Answer(R);
        });
    }
    // Takes the hook out again, since it would otherwise call into a destroyed object. The tests
    // declare this object after the variables their answers refer to, so it goes first.
    ~TDialogAnswers() { SetMessageBoxHook(nullptr); }
    std::vector<TMessageBoxRequest::TKind> Kinds;
    std::vector<std::string> Captions;
};

} // namespace

TEST(CommonDialogs, FilterPairs) {
    using P = std::vector<std::pair<std::string, std::string>>;
    // Captions and masks alternate between the bars; a mask may hold several patterns joined by
    // ";", which stay one string.
    EXPECT_EQ(ParseDialogFilter("AVI File|*.AVI|MPG File|*.MPG|Video Files|*.AVI;*.MPG"),
              (P{{"AVI File", "*.AVI"}, {"MPG File", "*.MPG"}, {"Video Files", "*.AVI;*.MPG"}}));
    EXPECT_EQ(ParseDialogFilter("Bitmaps|*.bmp|"), (P{{"Bitmaps", "*.bmp"}})); // a final "|" ends the text
    EXPECT_EQ(ParseDialogFilter(".JPG"), (P{{".JPG", "*"}}));                  // a caption alone
    EXPECT_TRUE(ParseDialogFilter("").empty());
}

TEST(CommonDialogs, DefaultExtension) {
    EXPECT_EQ(ApplyDefaultExt("/tmp/clip", "AVI"), "/tmp/clip.AVI");
    EXPECT_EQ(ApplyDefaultExt("/tmp/clip.mpg", "AVI"), "/tmp/clip.mpg");
    // The dot belongs to the folder, so "clip" still counts as having no extension.
    EXPECT_EQ(ApplyDefaultExt("/tmp.d/clip", "AVI"), "/tmp.d/clip.AVI");
    EXPECT_EQ(ApplyDefaultExt("/tmp/clip", ""), "/tmp/clip");
    // A path that ends in a slash has no file name to extend.
    EXPECT_EQ(ApplyDefaultExt("/tmp/", "AVI"), "/tmp/");
}

TEST(CommonDialogs, SaveDialogAnsweredByTheHook) {
    TSaveDialog Dialog(nullptr);
    Dialog.SetTitle("Save Video File");
    Dialog.SetFilter("AVI File|*.AVI|MPG File|*.MPG");
    Dialog.SetDefaultExt("AVI");
    Dialog.SetOptions(ofOverwritePrompt | ofHideReadOnly);
    int TypeChanges = 0;
    Dialog.OnTypeChange = [&](TObject*) { ++TypeChanges; };
    TCommonDialogData Seen;
    TDialogAnswers Hook([&](const TMessageBoxRequest& R) {
        // Copied before the answer is written, so Seen keeps what the dialog passed in.
        Seen = *R.Dialog;
        R.Dialog->FileName = "/tmp/holiday";
        R.Dialog->FilterIndex = 2;
        return IDOK;
    });
    ASSERT_TRUE(Dialog.Execute());
    EXPECT_EQ(Hook.Kinds, std::vector<TMessageBoxRequest::TKind>{TMessageBoxRequest::SaveDialogCall});
    EXPECT_EQ(Hook.Captions.front(), "Save Video File");
    EXPECT_EQ(Seen.Filter, "AVI File|*.AVI|MPG File|*.MPG");
    // Filters count from 1, and the first is chosen when none has been set.
    EXPECT_EQ(Seen.FilterIndex, 1);
    EXPECT_EQ(Seen.Options, ofOverwritePrompt | ofHideReadOnly);
    // The name gets the default extension although the answer chose the second filter, whose mask
    // is *.MPG.
    EXPECT_EQ(Dialog.FileName(), "/tmp/holiday.AVI");
    ASSERT_EQ(Dialog.Files()->Count(), 1);
    EXPECT_EQ(Dialog.Files()->Strings(0), "/tmp/holiday.AVI");
    EXPECT_EQ(Dialog.FilterIndex(), 2);
    // The filter index went from 1 to 2 in the answer, which fires the event once.
    EXPECT_EQ(TypeChanges, 1);
}

// The system's save dialog asks its own question before a link to a file is replaced, naming the
// file the link leads to (Qt's would name the link only); No keeps the dialog open, Yes chooses
// the name.
TEST(CommonDialogs, TheReplaceQuestionNamesTheFileALinkLeadsTo) {
    QTemporaryDir Dir;
    const std::string Mine = Dir.filePath("mine.pdf").toStdString(), Link = Dir.filePath("link.pdf").toStdString();
    std::ofstream(Mine) << "mine";
    ASSERT_EQ(::symlink(Mine.c_str(), Link.c_str()), 0);
    for (const bool Yes : {false, true}) {
        SCOPED_TRACE(Yes ? "Yes" : "No");
        TSaveDialog Dialog(nullptr);
        Dialog.SetOptions(ofOverwritePrompt);
        Dialog.SetFileName(Link);
        std::vector<std::string> Questions;
        bool StayedOpen = false;
        // The outer timer fires once the file dialog runs. It must queue the inner timer before
        // calling accept, because accept does not return while the question box is open, and only
        // the inner timer can answer that box.
        QTimer::singleShot(0, [&] {
            auto* Files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!Files) return;
            QTimer::singleShot(0, [&] {
                auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!Box) return;
                // Without the break chances the box puts into long names.
                Questions.push_back(Box->text().remove(QChar(0x200B)).toStdString());
                Box->button(Yes ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            // The cast is needed because accept is protected in QFileDialog but public in QDialog;
            // the virtual call still reaches the file dialog's version.
            static_cast<QDialog*>(Files)->accept();
            StayedOpen = Files->isVisible();
            // After No the dialog is still running, and without this Execute would not return.
            if (StayedOpen) Files->reject();
        });
        EXPECT_EQ(Dialog.Execute(), Yes);
        EXPECT_EQ(Questions, std::vector<std::string>{Link + " leads to " + Mine + ".\nReplace " + Mine + "?"});
        EXPECT_EQ(StayedOpen, !Yes);
        // The name chosen stays that of the link, not of the file it leads to.
        if (Yes) { EXPECT_EQ(Dialog.FileName(), Link); }
    }
}

// A read-only file, or a name in a folder the user cannot write, is refused by the system's save
// dialog before any question about replacing it, and the dialog stays open.
TEST(CommonDialogs, WhatTheUserCannotWriteIsRefusedBeforeTheReplaceQuestion) {
    QTemporaryDir Dir;
    const std::string File = Dir.filePath("ro.pdf").toStdString(), Folder = Dir.filePath("ro").toStdString();
    std::ofstream(File) << "kept";
    ASSERT_EQ(::mkdir(Folder.c_str(), 0755), 0);
    // Both objects live until the end of the test, so the refusal holds for every case. Where
    // writing is not really refused the messages could not appear, and the test is skipped.
    const TWriteRefused FileRefused(File), FolderRefused(Folder);
    if (!FileRefused.Refused() || !FolderRefused.Refused()) GTEST_SKIP() << WriteRefusedSkip;
    const struct {
        std::string Name;
        std::string Told;
    } Cases[] = {
        {File, File + " cannot be written (read-only).\nNothing was written there."},
        {Folder + "/new.pdf", "The folder " + Folder + " cannot be written: Permission denied.\nNothing was written there."},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TSaveDialog Dialog(nullptr);
        Dialog.SetOptions(ofOverwritePrompt);
        Dialog.SetFileName(Case.Name);
        std::vector<std::string> Told;
        bool StayedOpen = false;
        QTimer::singleShot(0, [&] {
            auto* Files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!Files) return;
            // Same order as in the test above: the timer that closes the message is queued before
            // accept opens it.
            QTimer::singleShot(0, [&] {
                auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!Box) return;
                Told.push_back(Box->text().remove(QChar(0x200B)).toStdString());
                // A question about replacing would be answered No.
                QAbstractButton* Ok = Box->button(QMessageBox::Ok);
                (Ok ? Ok : Box->button(QMessageBox::No))->click();
            });
            static_cast<QDialog*>(Files)->accept();
            StayedOpen = Files->isVisible();
            if (StayedOpen) Files->reject();
        });
        EXPECT_FALSE(Dialog.Execute());
        // Exactly one box is expected, with the reason for the refusal; a question about replacing
        // would add or change an entry.
        EXPECT_EQ(Told, std::vector<std::string>{Case.Told});
        EXPECT_TRUE(StayedOpen);
    }
}

// What the system's save dialog asked about goes with the name chosen to the write that follows:
// a file put in the place of the one the user agreed to replace (at the end of a link too), after
// Yes and before the write, is refused and stays; with nothing swapped in the file is written.
TEST(CommonDialogs, TheFileAskedAboutIsTheOnlyOneTheWriteAfterTheDialogReplaces) {
    // Four rounds: a plain file and a link, each with and without another file put in place after
    // the answer.
    for (const bool Link : {false, true})
        for (const bool Swapped : {true, false}) {
            SCOPED_TRACE(std::string(Link ? "a link" : "a file") + (Swapped ? ", swapped" : ""));
            QTemporaryDir Dir;
            const std::string Mine = Dir.filePath("mine.pdf").toStdString(), Theirs = Dir.filePath("theirs").toStdString();
            const std::string Named = Link ? Dir.filePath("link.pdf").toStdString() : Mine;
            std::ofstream(Mine) << "mine";
            if (Link) { ASSERT_EQ(::symlink(Mine.c_str(), Named.c_str()), 0); }
            TSaveDialog Dialog(nullptr);
            Dialog.SetOptions(ofOverwritePrompt);
            Dialog.SetFileName(Named);
            int Questions = 0;
            QTimer::singleShot(0, [&] {
                auto* Files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!Files) return;
                QTimer::singleShot(0, [&] {
                    if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        ++Questions;
                        Box->button(QMessageBox::Yes)->click();
                    }
                });
                static_cast<QDialog*>(Files)->accept();
            });
            ASSERT_TRUE(Dialog.Execute());
            EXPECT_EQ(Questions, 1);
            ASSERT_EQ(Dialog.FileName(), Named);
            if (Swapped) {
                std::ofstream(Theirs) << "theirs";
                // The rename leaves the path as it was but puts a different file behind it. For a
                // link, the link itself is untouched and just its target changes.
                ASSERT_EQ(::rename(Theirs.c_str(), Mine.c_str()), 0);
            }
            // AtomicWriteFile gets only a name and the content, so what the user agreed to reaches
            // it through this object, which must stay in scope during the write.
            const TAskedTarget Agreed(Dialog.AskedFile());
            try {
                AtomicWriteFile(Dialog.FileName(), "new");
                // Reached only if the write went through, which is wrong after a swap; the handler
                // below checks the opposite case.
                EXPECT_FALSE(Swapped) << "written";
            } catch (const EInOutError& E) {
                EXPECT_TRUE(Swapped) << E.Message();
                // The message gives the name the user chose, which for a link is the link's path.
                EXPECT_EQ(E.Message(), Named + " changed after you were asked. Nothing was written there.");
            }
            std::ifstream In(Mine);
            // Read from the real file and not through the link, so "new" also shows that the write
            // went to the link's target and did not just replace the link.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), Swapped ? "theirs" : "new");
        }
}

TEST(CommonDialogs, OpenDialogMultiSelectAndCancel) {
    TOpenDialog Dialog(nullptr);
    Dialog.SetOptions(ofAllowMultiSelect | ofFileMustExist);
    Dialog.SetFileName("/pictures/old.jpg");
    bool Cancel = false;
    TDialogAnswers Hook([&](const TMessageBoxRequest& R) {
        EXPECT_EQ(R.Kind, TMessageBoxRequest::OpenDialogCall);
        // The answer fills in the list alone; Execute then takes its first entry as FileName.
        R.Dialog->Files = {"/pictures/a.jpg", "/pictures/b.jpg"};
        return Cancel ? IDCANCEL : IDOK;
    });
    ASSERT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName(), "/pictures/a.jpg");
    EXPECT_EQ(Dialog.Files()->Count(), 2);
    Cancel = true;
    EXPECT_FALSE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName(), "/pictures/a.jpg"); // unchanged
}

TEST(CommonDialogs, ColorFontAndFolder) {
    TColorDialog Colors(nullptr);
    Colors.SetColor(clRed);
    Colors.CustomColors() = {clBlue};
    TFontDialog Fonts(nullptr);
    Fonts.Font()->SetName("Tahoma");
    Fonts.Font()->SetSize(8);
    // One hook serves all three dialogs and tells them apart by Kind. Each branch first checks
    // what the dialog passed in, then overwrites it with the choice that the checks after Execute
    // expect.
    TDialogAnswers Hook([&](const TMessageBoxRequest& R) {
        switch (R.Kind) {
        case TMessageBoxRequest::ColorDialogCall:
            EXPECT_EQ(R.Dialog->Color, clRed);
            EXPECT_EQ(R.Dialog->CustomColors, std::vector<TColor>{clBlue});
            R.Dialog->Color = clLime;
            return IDOK;
        case TMessageBoxRequest::FontDialogCall:
            EXPECT_EQ(R.Dialog->FontName, "Tahoma");
            EXPECT_EQ(R.Dialog->FontSize, 8);
            R.Dialog->FontName = "Arial";
            R.Dialog->FontSize = 14;
            R.Dialog->FontStyle = {fsBold, fsItalic};
            R.Dialog->FontColor = clNavy;
            return IDOK;
        case TMessageBoxRequest::FolderDialogCall:
            EXPECT_EQ(R.Caption, "Pick a folder");
            EXPECT_EQ(R.Dialog->Directory, "/start");
            R.Dialog->Directory = "/chosen";
            return IDOK;
        default:
            // ADD_FAILURE records the failure and goes on. An ASSERT could not be used here, since
            // it returns without a value and the lambda must return a button.
            ADD_FAILURE() << "unexpected dialog";
            return IDCANCEL;
        }
    });
    ASSERT_TRUE(Colors.Execute());
    EXPECT_EQ(Colors.Color(), clLime);
    ASSERT_TRUE(Fonts.Execute());
    EXPECT_EQ(Fonts.Font()->Name(), "Arial");
    EXPECT_EQ(Fonts.Font()->Size(), 14);
    EXPECT_EQ(Fonts.Font()->Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(Fonts.Font()->Color(), clNavy);
    std::string Dir;
    ASSERT_TRUE(SelectDirectory("Pick a folder", "/start", Dir));
    EXPECT_EQ(Dir, "/chosen");
}

TEST(CommonDialogs, PrintAndSetupGoToThePrinter) {
    // SetPrinter returns the printer it replaces. A fresh one is used so that the copies and
    // orientation set here do not carry over to other tests.
    TPrinter* Old = SetPrinter(new TPrinter());
    TPrintDialog Print(nullptr);
    TPrinterSetupDialog Setup(nullptr);
    TDialogAnswers Hook([&](const TMessageBoxRequest& R) {
        if (R.Kind == TMessageBoxRequest::PrintDialogCall) {
            EXPECT_EQ(R.Dialog->Copies, 1);
            R.Dialog->Copies = 3;
            return IDOK;
        }
        EXPECT_EQ(R.Kind, TMessageBoxRequest::PrinterSetupDialogCall);
        R.Dialog->Orientation = poLandscape;
        return IDOK;
    });
    ASSERT_TRUE(Print.Execute());
    EXPECT_EQ(Print.Copies(), 3);
    // The number of copies goes to the dialog and to the shared printer as well.
    EXPECT_EQ(Printer()->Copies(), 3);
    ASSERT_TRUE(Setup.Execute());
    EXPECT_EQ(Printer()->Orientation(), poLandscape);
    // Puts the earlier printer back and frees the test's own, which this call returns.
    delete SetPrinter(Old);
}

// The real page set-up and print dialogs belong to the window they open from: transient for it,
// not for the program's hidden leader window.
TEST(CommonDialogs, PrinterDialogsBelongToTheWindowTheyOpenFrom) {
    std::unique_ptr<TForm> Opener(new TForm(nullptr));
    Opener->Show();
    for (const bool Setup : {true, false}) {
        SCOPED_TRACE(Setup ? "page set-up" : "print");
        // The dialogs are made without an owner, so the active window is what tells them where
        // they belong. It is set again for each round, as the dialog before took the focus.
        SetActiveWindow(Opener->Handle());
        QWidget* Parent = nullptr;
        bool Seen = false;
        // No hook is installed, so the real dialog opens. The timer notes its parent and rejects
        // it, which lets Execute return false.
        QTimer::singleShot(0, [&] {
            auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!Dialog) return;
            Seen = true;
            Parent = Dialog->parentWidget();
            Dialog->reject();
        });
        EXPECT_FALSE(Setup ? TPrinterSetupDialog(nullptr).Execute() : TPrintDialog(nullptr).Execute());
        EXPECT_TRUE(Seen);
        EXPECT_EQ(Parent, Opener->Widget());
    }
}

TEST(CommonDialogs, MessageBoxesStillAnswered) {
    // Results lists the button results of the box, and its last entry for MB_YESNO is IDNO.
    TDialogAnswers Hook([](const TMessageBoxRequest& R) { return R.Results.back(); });
    EXPECT_EQ(MessageBox("Go?", "Question", MB_YESNO), IDNO);
    EXPECT_EQ(Hook.Kinds, std::vector<TMessageBoxRequest::TKind>{TMessageBoxRequest::MessageBoxCall});
}
