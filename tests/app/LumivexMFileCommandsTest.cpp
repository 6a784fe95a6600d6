// The File menu's file commands (copy, rename, delete to the trash, convert) on scratch folders,
// and the help-search entry.
#include "MainFormSupport.h"

#include "AppTestSupport.h"

#include "app/Globals.h"
#include "app/HelpWin.h"
#include "app/LumivexMParts.h"
#include "imaging/PixDlgFile.h"
#include "imaging/PixDlgSaveForm.h"
#include "imaging/PixDlgService.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixFileFormats.h"
#include "platform/shellns/ShFileOperation.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellData.h"
#include "shell/UNavShellLocator.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/CommonDialogs.h"
#include "ui/ComCtrls.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsPushButton.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The composed form with its file tables; the open dialog answers Pick, the save dialog Target
// (Cancel when empty), every message box is recorded and answered with Answer.
struct TFileCommands : ::testing::Test, TMainFormFixture {
    // The hook reads Pick, Target, Answer and OnBox when a dialog comes up, not when it is
    // installed, so a test may change them between clicks. SaveAsked counts a save dialog even
    // when it is then cancelled.
    void SetUp() override {
        Form->FillExtTables();
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            if (Request.Kind == TMessageBoxRequest::OpenDialogCall) {
                Request.Dialog->FileName = Pick;
                return IDOK;
            }
            if (Request.Kind == TMessageBoxRequest::SaveDialogCall) {
                ++SaveAsked;
                if (Target.empty()) return IDCANCEL;
                Request.Dialog->FileName = Target;
                return IDOK;
            }
            // The text is recorded before OnBox runs and Answer is returned after it, so OnBox
            // acts in the time between the user seeing a question and replying to it.
            Boxes.push_back(Request.Text);
            if (OnBox) OnBox();
            return Answer;
        });
    }
    // The hook captures this fixture, so it has to be taken out before the fixture is destroyed.
    void TearDown() override { SetMessageBoxHook(nullptr); }
    std::string Path(const std::string& Name) const { return Dir.filePath(QString::fromStdString(Name)).toStdString(); }

    // Each test gets a fresh folder, which QTemporaryDir removes with its contents when the
    // fixture is destroyed.
    QTemporaryDir Dir;
    std::string Pick, Target;
    int Answer = IDNO;
    int SaveAsked = 0;  // save dialogs shown
    std::vector<std::string> Boxes;
    std::function<void()> OnBox;  // done as a message box is shown, before its answer
};

// Bytes at Path, or "-" when nothing is there.
std::string Held(const std::string& Path) { return fs::exists(Path) ? ReadBytes(Path) : "-"; }

// Every row gets its own numbered folder with a fresh source file, clicks one menu entry and then
// compares four things: the source, the target, the messages and the form's current file.
TEST_F(TFileCommands, CopyAndRenameOutcomes) {
    const struct {
        const char* Name;
        char Mode;
        const char* Target;
        const char* Before;  // what is at the target first: bytes, "/" a folder holding a file, null nothing
        int Answer;
        const char* SourceAfter;
        const char* TargetAfter;
        const char* Said;  // in the message after the question, null when none
    } Cases[] = {
        {"copy", 'C', "b.txt", nullptr, IDNO, "source", "source", nullptr},
        {"copy over, No", 'C', "b.txt", "old", IDNO, "source", "old", nullptr},
        {"copy over, Yes", 'C', "b.txt", "old", IDYES, "source", "source", nullptr},
        {"copy into a missing folder", 'C', "none/b.txt", nullptr, IDNO, "source", "-", "It does not exist"},
        {"copy onto itself", 'C', "a.txt", nullptr, IDYES, "source", "source", nullptr},
        {"rename", 'R', "b.txt", nullptr, IDNO, "-", "source", nullptr},
        {"rename over, No", 'R', "b.txt", "old", IDNO, "source", "old", nullptr},
        {"rename over, Yes", 'R', "b.txt", "old", IDYES, "-", "source", nullptr},
        {"rename over a folder, Yes", 'R', "b.txt", "/", IDYES, "source", "-", "b.txt is a folder, not a file"},
        {"rename onto itself", 'R', "a.txt", nullptr, IDYES, "source", "source", nullptr},
    };
    int N = 0;
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const std::string Folder = Path("case" + std::to_string(++N));
        fs::create_directory(Folder);
        Pick = Folder + "/a.txt";
        Target = Folder + "/" + Case.Target;
        WriteBytes(Pick, "source");
        // The file inside makes the folder non-empty, so a rename that removed or emptied it would
        // show in the check further down.
        if (Case.Before && Case.Before[0] == '/') {
            fs::create_directory(Target);
            WriteBytes(Target + "/inside", "x");
        } else if (Case.Before) {
            WriteBytes(Target, Case.Before);
        }
        Form->CurrentFile = Pick;
        Answer = Case.Answer;
        // Cleared after the setup and just before the click, so the counts below belong to this
        // row alone.
        Boxes.clear();
        MenuItem(Form.get(), Case.Mode == 'C' ? "CopyFile1" : "RenameFile1")->Click();
        EXPECT_EQ(Held(Pick), Case.SourceAfter);
        // TargetAfter is not compared for a folder; the inner file still holding its byte shows
        // that the folder was left as it was.
        if (Case.Before && Case.Before[0] == '/') {
            EXPECT_EQ(Held(Target + "/inside"), "x");
        } else {
            EXPECT_EQ(Held(Target), Case.TargetAfter);
        }
        // A folder is refused by its kind before any question.
        const size_t Asked = Case.Before && Case.Before[0] != '/' ? 1 : 0;
        // "copy over, No" expects 1 + 0 boxes, "copy into a missing folder" 0 + 1, and "copy onto
        // itself" none, although its target exists. This is an ASSERT because Boxes[0] and
        // Boxes.back() are read next and need an entry.
        ASSERT_EQ(Boxes.size(), Asked + (Case.Said ? 1 : 0));
        if (Asked) {
            EXPECT_EQ(Boxes[0], Target + " already exists.\nDo you want to replace it?");
        }
        if (Case.Said) {
            EXPECT_NE(Boxes.back().find(Case.Said), std::string::npos) << Boxes.back();
        }
        // A renamed file is the current file under its new name.
        const bool Renamed = Case.Mode == 'R' && std::string(Case.SourceAfter) == "-";
        // A source that is gone afterwards marks a rename that went through. After "rename over,
        // No" the source is still there, so the form must keep the old name.
        EXPECT_EQ(Form->CurrentFile, Renamed ? Target : Pick);
    }
}

// Copy and Rename write over only what the user was asked about: another user's link in a sticky
// folder is refused by name before any question, and a link put in the file's place after Yes is
// refused, not written through; the user's file it leads to and the source stay.
TEST_F(TFileCommands, CopyAndRenameReplaceOnlyWhatTheUserWasAskedAbout) {
    // The file the links lead to lies outside the sticky folder, so only following a link could
    // change it.
    const std::string Mine = Path("mine");
    fs::create_directory(Path("sticky"));
    // This is mode 1777, as on /tmp: everyone may create entries, but an ordinary user may remove
    // or rename only their own, unless the folder is theirs.
    fs::permissions(Path("sticky"), fs::perms::all | fs::perms::sticky_bit);
    Answer = IDYES;
    for (const char Mode : {'C', 'R'}) {
        for (const bool Theirs : {true, false}) {
            SCOPED_TRACE(std::string(1, Mode) + (Theirs ? ", another user's link" : ", a link after the question"));
            // Both files are written anew in each round, so damage done in one round cannot hide
            // or cause a failure in the next.
            WriteBytes(Mine, "mine");
            Pick = Path("a.txt");
            WriteBytes(Pick, "source");
            Target = Path("sticky/b.txt");
            // fs::remove takes away a link left by the round before, not the file it leads to, and
            // does nothing when the name is free.
            fs::remove(Target);
            if (Theirs) {
                fs::create_symlink(Mine, Target);
                // lchown changes the owner of the link itself, where chown would follow it and
                // change the file behind. Without the privilege only this round is skipped; the
                // next one clears the link away.
                if (::lchown(Target.c_str(), 65534, 65534) != 0) {
                    std::cout << "[ SKIPPED  ] another user's link: lchown needs root\n";
                    continue;
                }
            } else {
                // An ordinary file has to be there first, since it is what brings up the replace
                // question that the second kind of round depends on.
                WriteBytes(Target, "old");
                OnBox = [&] {
                    if (std::exchange(OnBox, nullptr)) fs::remove(Target), fs::create_symlink(Mine, Target);
                };
            }
            Form->CurrentFile = Pick;
            Boxes.clear();
            MenuItem(Form.get(), Mode == 'C' ? "CopyFile1" : "RenameFile1")->Click();
            ASSERT_FALSE(Boxes.empty());
            const std::string Said = Theirs ? Target + " is a link of another user's, not followed"
                                            : Target + " changed after you were asked. Nothing was written there.";
            EXPECT_NE(Boxes.back().find(Said), std::string::npos) << Boxes.back();
            // Another user's link gives the refusal alone. The swapped link gives two boxes, the
            // question and then the refusal.
            EXPECT_EQ(Boxes.size(), Theirs ? 1u : 2u);
            EXPECT_EQ(ReadBytes(Mine), "mine");
            EXPECT_EQ(ReadBytes(Pick), "source");
            // The link must still be a link: a command that replaced it with a regular file would
            // leave "mine" untouched and pass the checks above.
            EXPECT_TRUE(fs::is_symlink(Target));
        }
    }
}

// Copy File refuses a source it cannot read by name and kind before it asks where to put it.
TEST_F(TFileCommands, CopyRefusesASourceThatCannotBeReadBeforeAskingWhereTo) {
    // Opening a pipe that has no writer blocks, and reading /dev/zero never reaches an end, so a
    // copy that simply started reading would hang here instead of failing.
    ASSERT_EQ(::mkfifo(Path("pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", Path("zero.txt").c_str()), 0);
    ASSERT_EQ(::symlink(Path("nowhere.txt").c_str(), Path("dangling.txt").c_str()), 0);
    const struct {
        const char* Name;
        const char* Why;
    } Cases[] = {
        {"pipe.txt", " is a named pipe, not a file."},
        {"zero.txt", " is a link to a device, not a file."},
        {"dangling.txt", " cannot be read: it does not exist."},
    };
    // With a target set, a save dialog shown by mistake would be answered with OK, so a wrongly
    // started copy could really appear and be caught below.
    Target = Path("copy.txt");
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Pick = Path(C.Name);
        Form->CurrentFile = Pick;
        Boxes.clear();
        SaveAsked = 0;
        MenuItem(Form.get(), "CopyFile1")->Click();
        // The whole list is compared, so a second message fails the check as much as a wrong text
        // does.
        EXPECT_EQ(Boxes, std::vector<std::string>{Pick + C.Why});
        EXPECT_EQ(SaveAsked, 0);
        // symlink_status does not follow links, so even a dangling link left at the target would
        // count as something made there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(Target)));
    }
}

TEST_F(TFileCommands, CancelInEitherDialogChangesNothing) {
    Pick = Path("a.txt");
    WriteBytes(Pick, "source");
    // An empty Target makes the hook answer the save dialog with Cancel; an open dialog would
    // still be answered with OK and Pick.
    Target.clear();
    MenuItem(Form.get(), "RenameFile1")->Click();
    EXPECT_EQ(Held(Pick), "source");
    EXPECT_TRUE(Boxes.empty());
}

// Delete File sends the files selected in the file list to the trash after the list's question;
// with nothing selected it says so.
TEST_F(TFileCommands, DeleteSendsTheSelectedFileToTheTrash) {
    const char* Data = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the text getenv returned. Data itself
    // serves later only to tell whether the variable was set.
    const std::string Kept = Data ? Data : "";
    // The trash lies below XDG_DATA_HOME, so pointing it into the scratch folder keeps the test
    // out of the user's own trash.
    setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    std::vector<std::string> Questions;
    // The list's question arrives through this hook and not the message box one, so it is counted
    // apart from Boxes; returning true lets the deletion go ahead.
    ShSetConfirmHook([&](const std::string& Text, const std::string&) {
        Questions.push_back(Text);
        return true;
    });
    fs::create_directory(Path("list"));
    WriteBytes(Path("list/gone.txt"), "bytes");
    Form->Show();
    Form->NavShList1->SetFileFilter("*.*");
    Form->NavShList1->Folder()->SetPathName(Path("list"));
    // The list fills while events are processed, so the loop waits for the first item but gives up
    // after 50 rounds of about 20 ms at most, roughly a second.
    for (int Round = 0; Round < 50 && Form->NavShList1->Items()->Count() == 0; ++Round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    MenuItem(Form.get(), "DeleteFile1")->Click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Select the files to delete in the file list first.");
    ASSERT_EQ(Form->NavShList1->Items()->Count(), 1);
    Form->NavShList1->SetSelected(Form->NavShList1->Items()->Item(0));
    MenuItem(Form.get(), "DeleteFile1")->Click();
    // One question over both clicks: the click with nothing selected must not have asked.
    EXPECT_EQ(Questions.size(), 1u);
    EXPECT_FALSE(fs::exists(Path("list/gone.txt")));
    EXPECT_EQ(Held(Path("data/Trash/files/gone.txt")), "bytes");
    ShSetConfirmHook(nullptr);
    // A variable that was unset is removed again rather than set to an empty text, which would be
    // a different state for whatever reads it afterwards.
    if (Data)
        setenv("XDG_DATA_HOME", Kept.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(TFileCommands, ConvertRefusesWhatIsNoPicture) {
    for (const char* Current : {"", "notes.txt", "clip.MPG"}) {
        SCOPED_TRACE(Current);
        Boxes.clear();
        // None of these files is created, so the refusal can rest only on the name. The empty name
        // is passed as it is, because Path would turn it into a path to the scratch folder.
        Form->CurrentFile = Current[0] ? Path(Current) : "";
        MenuItem(Form.get(), "ConvertFile1")->Click();
        EXPECT_EQ(Boxes, std::vector<std::string>{"Can Only Convert Image or Picture Files."});
    }
}

// Convert opens the picture the user picks and saves it in the format chosen.
TEST_F(TFileCommands, ConvertOpensThePictureAndSavesItInTheChosenFormat) {
    QDir(Dir.path()).mkpath("Temp");
    Form->TempFolder = Path("Temp/");
    QImage Red(8, 4, QImage::Format_RGB32);
    Red.fill(Qt::red);
    ASSERT_TRUE(Red.save(QString::fromStdString(Path("red.bmp")), "BMP"));
    Form->CurrentFile = Path("red.bmp");
    Form->PixDlgService1->InitDialogs(1);
    QTimer User;
    std::vector<std::string> Shown;
    // The click on Convert returns only once its dialogs are done, so the user is played by a
    // timer that fires inside their event loops and acts on whichever form is active.
    QObject::connect(&User, &QTimer::timeout, [&] {
        TForm* Active = Form->PixDialog1->ActiveForm();
        // Between the two dialogs no form is active; the next tick looks again.
        if (!Active) return;
        if (auto* Save = dynamic_cast<TPixDlgSaveForm*>(Active)) {
            // The name is recorded before it is changed, which shows that the save dialog came up
            // offering the picture just opened.
            Shown.push_back("save " + Save->FileName());
            Save->SetFormat(FILE_PNG, 24);
            Save->SetFileName(Path("red.png"));
            Save->Buttons.Ok->Click();
        } else if (auto* Open = dynamic_cast<TPixDlgFileForm*>(Active)) {
            Shown.push_back("open");
            Open->SetFileName(Path("red.bmp"));
            Open->SetModalResult(mrOk);
        }
    });
    User.start(1);
    MenuItem(Form.get(), "ConvertFile1")->Click();
    User.stop();
    Form->PixDlgService1->FreeDialogs();
    // The exact sequence shows that each dialog came up once and was dealt with in a single tick.
    EXPECT_EQ(Shown, (std::vector<std::string>{"open", "save " + Path("red.bmp")}));
    const QImage Saved(QString::fromStdString(Path("red.png")));
    // QImage is null with size 0 x 0 when the file is missing or unreadable, so this also checks
    // that something was saved. PNG is lossless, so the pixel below can be compared exactly.
    EXPECT_EQ(Saved.size(), QSize(8, 4));
    EXPECT_EQ(Saved.pixel(3, 2), qRgb(255, 0, 0));
}

// Cancel in Convert's open dialog leaves the picture shown with its name, and saves nothing.
TEST_F(TFileCommands, ConvertCancelledKeepsThePictureShownAndItsName) {
    QDir(Dir.path()).mkpath("Temp");
    Form->TempFolder = Path("Temp/");
    QImage Red(8, 4, QImage::Format_RGB32);
    Red.fill(Qt::red);
    ASSERT_TRUE(Red.save(QString::fromStdString(Path("red.bmp")), "BMP"));
    Form->OpenFile(Path("red.bmp"));
    ASSERT_EQ(Form->PictureName, Path("red.bmp"));
    Form->PixDlgService1->InitDialogs(1);
    QTimer User;
    std::vector<std::string> Shown;
    QObject::connect(&User, &QTimer::timeout, [&] {
        TForm* Active = Form->PixDialog1->ActiveForm();
        // dynamic_cast of a null pointer gives null, so a tick with no active form falls through
        // both branches. The save branch should not be reached; it cancels so that a wrongly shown
        // dialog is reported instead of blocking the test.
        if (dynamic_cast<TPixDlgSaveForm*>(Active)) {
            Shown.push_back("save");
            static_cast<TPixDlgSaveForm*>(Active)->Buttons.Cancel->Click();
        } else if (auto* Open = dynamic_cast<TPixDlgFileForm*>(Active)) {
            Shown.push_back("open");
            Open->SetModalResult(mrCancel);
        }
    });
    User.start(1);
    MenuItem(Form.get(), "ConvertFile1")->Click();
    User.stop();
    Form->PixDlgService1->FreeDialogs();
    EXPECT_EQ(Shown, std::vector<std::string>{"open"});
    EXPECT_EQ(Form->PictureName, Path("red.bmp"));
    EXPECT_EQ(Form->Caption(), Path("red.bmp"));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(TFileCommands, SearchForHelpTopicShowsTheHelpIndex) {
    Form->ResourceFolder = "/opt/lumivex";
    MenuItem(Form.get(), "SearchforHelpTopic1")->Click();
    // The folder was given without a closing slash, so the command has to supply the separator
    // itself.
    EXPECT_EQ(Globals().HelpPage, "/opt/lumivex/Help/Index.htm");
    delete MDIChild9;
    // Globals outlive the test, so the flag is put back for the tests that run after this one.
    Globals().HelpOpen = false;
}

}  // namespace
