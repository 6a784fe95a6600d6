// The quick folder list dialog: what adding a folder puts on the list (and the folder names it
// refuses), moving and deleting entries, the list file written on OK and handed to the main
// window, and a list file that cannot be written said with the main window's list kept.
#include "MainFormSupport.h"

#include "../support/QtPrinters.h"

#include "app/Defaults.h"
#include "app/Globals.h"
#include "app/LumivexMParts.h"
#include "app/SetFolder.h"
#include "buttons/KitSpeedButton.h"
#include "rtl/FileUtils.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "ui/MessageDialogs.h"
#include "ui/Menus.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The main form with its user's folder in a scratch folder, its filter list filled as at start,
// and the quick folder dialog made as the program makes it and shown (not modally); every message
// box is recorded.
struct TSetFolderFixture : TMainFormFixture {
    TSetFolderFixture() {
        Form->UserFolder = Home.path().toStdString();
        Form->FillExtTables();
        for (int N = 0; N < FilterCount; ++N) Form->CMBFILTER->Items()->Add(Form->FilterCaption(N));
        Form->CMBFILTER->SetItemIndex(0);
        SetFolder1 = Dialog.get();
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            return IDOK;
        });
    }
    ~TSetFolderFixture() {
        SetMessageBoxHook(nullptr);
        SetFolder1 = nullptr;
    }
    TSetFolder1& D() { return *Dialog; }
    std::vector<std::string> Entries() const {
        std::vector<std::string> Lines;
        for (int I = 0; I < Dialog->ListBox1->Count(); ++I) Lines.push_back(Dialog->ListBox1->Items()->Strings(I));
        return Lines;
    }
    std::string ListFile() const { return Form->UserFolder + "/FldrList.Ini"; }
    // A folder Name made inside the scratch folder, its path.
    std::string MakeFolder(const std::string& Name) {
        EXPECT_TRUE(QDir(Home.path()).mkdir(QString::fromStdString(Name)));
        return Home.path().toStdString() + "/" + Name;
    }

    QTemporaryDir Home;
    std::unique_ptr<TSetFolder1> Dialog{new TSetFolder1(nullptr)};
    std::vector<TMessageBoxRequest> Boxes;
};

}  // namespace

TEST(SetFolder, AddingPutsTheTreesFolderWithTheFilterOnTheListAndRefusesLineBreaks) {
    TSetFolderFixture T;
    const struct {
        const char* Folder;
        int Filter;
        bool Added;
    } Cases[] = {
        {"Holiday", 2, true},
        {"Holiday", 2, true},  // the list may name a folder twice, each with its own place
        {"Two - Parts", 0, true},
        {"Line\nBreak", 1, false},
        {"Return\rHere", 1, false},
    };
    T.D().Show();
    T.D().NavShTree1->BaseFolder()->SetPathName(T.Home.path().toStdString());
    T.D().NavShTree1->FlushPendingRefresh(true);
    std::vector<std::string> Expected;
    for (const auto& C : Cases) {
        T.Boxes.clear();
        const std::string Path = QDir(T.Home.path()).exists(C.Folder) ? T.Home.path().toStdString() + "/" + C.Folder
                                                                      : T.MakeFolder(C.Folder);
        T.D().NavShTree1->Folder()->SetPathName(Path);
        ASSERT_EQ(T.D().NavShTree1->SelectedPath(), Path);
        T.D().CMBFILTER->SetItemIndex(C.Filter);
        T.D().SSAddFileBtn->Click();
        if (C.Added) Expected.push_back(Path + " - " + T.Form->FilterCaption(C.Filter) + " - " + std::to_string(C.Filter));
        EXPECT_EQ(T.Entries(), Expected) << C.Folder;
        EXPECT_EQ(T.Boxes.size(), C.Added ? 0u : 1u) << C.Folder;
    }
    // A typed filter that is none of the list's: its text, and -1.
    T.D().NavShTree1->Folder()->SetPathName(T.Home.path().toStdString() + "/Two - Parts");
    T.D().CMBFILTER->SetItemIndex(-1);
    T.D().CMBFILTER->SetText("*.xyz");
    T.D().SSAddFileBtn->Click();
    EXPECT_EQ(T.Entries().back(), T.Home.path().toStdString() + "/Two - Parts - *.xyz - -1");
}

TEST(SetFolder, AFileSelectedInTheListAddsNothing) {
    TSetFolderFixture T;
    QFile File(T.Home.path() + "/Picture.jpg");
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.close();
    T.D().Show();
    T.D().CMBFILTER->SetItemIndex(-1);
    T.D().CMBFILTER->SetText("*.*");
    T.D().NavShList1->SetFileFilter("*.*");
    T.D().NavShList1->Folder()->SetPathName(T.Home.path().toStdString());
    T.D().NavShList1->Fill();
    ASSERT_EQ(T.D().NavShList1->Items()->Count(), 1);
    T.D().NavShList1->Items()->Item(0)->SetSelected(true);
    T.D().NavShList1Enter(nullptr);
    T.D().SSAddFileBtn->Click();
    EXPECT_TRUE(T.Entries().empty());
}

TEST(SetFolder, UpDownAndDeleteMoveTheSelectedEntryWithinTheList) {
    TSetFolderFixture T;
    const struct {
        int Selected;
        TKitSpeedButton* TSetFolder1::*Button;
        std::vector<std::string> After;
    } Cases[] = {
        {1, &TSetFolder1::SSUpBtn, {"b", "a", "c"}},   {0, &TSetFolder1::SSUpBtn, {"a", "b", "c"}},
        {1, &TSetFolder1::SSDownBtn, {"a", "c", "b"}}, {2, &TSetFolder1::SSDownBtn, {"a", "b", "c"}},
        {1, &TSetFolder1::SSDelFileBtn, {"a", "c"}},   {-1, &TSetFolder1::SSDelFileBtn, {"a", "b", "c"}},
        {0, &TSetFolder1::SSDelAllBtn, {}},
    };
    for (const auto& C : Cases) {
        T.D().ListBox1->Items()->SetText("a\nb\nc");
        T.D().ListBox1->SetItemIndex(C.Selected);
        (T.D().*C.Button)->Click();
        EXPECT_EQ(T.Entries(), C.After) << C.Selected;
    }
}

TEST(SetFolder, OkWritesTheListFileAndHandsTheListToTheMainWindow) {
    TSetFolderFixture T;
    // The old list file shares its bytes with another name: a new file takes its place, and the
    // other name keeps the old bytes.
    QFile Old(T.Home.path() + "/Old.Ini");
    ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
    Old.write("old\r\n");
    Old.close();
    ASSERT_EQ(::link(Old.fileName().toLocal8Bit().constData(), T.ListFile().c_str()), 0);
    T.Form->ListBox2->Items()->Add("/old - All Files - 0");
    T.D().FormShow(nullptr);
    ASSERT_EQ(T.Entries(), std::vector<std::string>{"/old - All Files - 0"});
    T.D().ListBox1->Items()->Add("/pictures/2024 - JPG Formats - 3");
    T.D().OKBtn1->Click();
    EXPECT_EQ(T.D().ModalResult(), mrOk);
    EXPECT_TRUE(T.Boxes.empty());
    QFile File(QString::fromStdString(T.ListFile()));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll().toStdString(), "/old - All Files - 0\r\n/pictures/2024 - JPG Formats - 3\r\n");
    ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
    EXPECT_EQ(Old.readAll().toStdString(), "old\r\n");
    // No temporary is left beside them.
    EXPECT_EQ(QDir(T.Home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"FldrList.Ini", "Old.Ini"}));
    ASSERT_EQ(T.Form->ListBox2->Count(), 2);
    EXPECT_EQ(T.Form->ListBox2->Items()->Strings(1), "/pictures/2024 - JPG Formats - 3");
}

TEST(SetFolder, AListFileThatCannotBeWrittenIsSaidAndTheMainWindowsListKept) {
    TSetFolderFixture T;
    ASSERT_TRUE(QDir(T.Home.path()).mkdir("FldrList.Ini"));
    T.Form->ListBox2->Items()->Add("/old - All Files - 0");
    T.D().FormShow(nullptr);
    T.D().ListBox1->Items()->Add("/new - All Files - 0");
    T.D().SetModalResult(mrNone);
    T.D().OKBtn1->Click();
    EXPECT_NE(T.D().ModalResult(), mrOk);
    ASSERT_EQ(T.Boxes.size(), 1u);
    EXPECT_NE(T.Boxes[0].Text.find("FldrList.Ini"), std::string::npos) << T.Boxes[0].Text;
    ASSERT_EQ(T.Form->ListBox2->Count(), 1);
    EXPECT_EQ(T.Form->ListBox2->Items()->Strings(0), "/old - All Files - 0");
}

TEST(SetFolder, SetUpFolderListOpensTheDialogWithTheMainWindowsList) {
    TSetFolderFixture T;
    T.Form->ListBox2->Items()->Add("/a - All Files - 0");
    std::vector<std::string> Shown;
    QTimer User;
    User.setSingleShot(true);
    QObject::connect(&User, &QTimer::timeout, [&] {
        if (T.D().Modal()) Shown = T.Entries();
        T.D().CancelBtn->Click();
    });
    User.start(0);
    MenuItem(T.Form.get(), "SetStartUpFolders1")->Click();
    EXPECT_EQ(Shown, std::vector<std::string>{"/a - All Files - 0"});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(T.ListFile())));
}
