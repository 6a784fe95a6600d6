// Backing up and restoring the organizer's two files as a user does it through the dialog: the
// pair's names, the questions before anything is replaced, unsaved changes, a missing companion
// and a copy that fails half-way.
#include "OrganizerTreeSupport.h"

#include "../app/PrintSupport.h"
#include "../support/WriteRefused.h"

#include "collections/BkUpRest.h"
#include "collections/OrganizerBackup.h"
#include "rtl/FileUtils.h"
#include "ui/Ocx3D.h"
#include "ui/StdCtrlsPushButton.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace {

std::string Read(const std::string& File) {
    std::ifstream In(File, std::ios::binary);
    std::ostringstream S;
    S << In.rdbuf();
    return S.str();
}

void Write(const std::string& File, const std::string& Bytes) {
    std::ofstream Out(File, std::ios::binary);
    Out << Bytes;
}

// A form whose save writes the tree's state into the organizer's files, as the organizer does.
struct TSavingForm : TLumivex1 {
    using TLumivex1::TLumivex1;
    void SaveOrganizer() override {
        Write(JoinPath(UserFolder, "Organizer.Ini"), SavedLists);
        Write(JoinPath(UserFolder, "OrganizerD.Ini"), SavedEntries);
        OrganizerModified = false;
    }
    std::string SavedLists = "saved lists\r\n", SavedEntries = "saved entries\r\n";
};

struct TBackupFixture : TOrganizerFixture<TSavingForm> {
    std::unique_ptr<TBkUpRest1> Dialog{new TBkUpRest1(nullptr)};
    std::string Organizer = JoinPath(Form->UserFolder, "Organizer.Ini");
    std::string Entries = JoinPath(Form->UserFolder, "OrganizerD.Ini");
    std::string Backups = JoinPath(Form->UserFolder, "BackUpOrganizer");

    TBackupFixture() {
        BkUpRest1 = Dialog.get();
        Reset();
        Dialog->Show();
    }
    // The organizer's files as a case starts, and an empty backup folder.
    void Reset() {
        std::filesystem::remove_all(Backups);
        std::filesystem::create_directory(Backups);
        std::filesystem::remove_all(Entries);
        Write(Organizer, "Summer|@| |@|Lake|@|A\r\n");
        Write(Entries, "Summer|@|a.jpg|@|/p/a.jpg|@|One|@|A\r\n");
        Form->OrganizerModified = false;
    }
    // Runs OK with the option given, the file dialog answered with File (none: cancelled) and every
    // question with Answer; the message boxes shown.
    std::vector<TMessageBoxRequest> Run(bool Restore, const std::string& File, int Answer) {
        (Restore ? Dialog->RDOPTION2 : Dialog->RDOPTION1)->SetValue(1);
        TScriptedDialogs Dialogs([&](const TMessageBoxRequest& R) {
            if (R.Kind == TMessageBoxRequest::SaveDialogCall || R.Kind == TMessageBoxRequest::OpenDialogCall) {
                EXPECT_EQ(R.Dialog->InitialDir, Backups);
                EXPECT_EQ(R.Dialog->DefaultExt, "Gex");
                R.Dialog->FileName = File;
                return File.empty() ? IDCANCEL : IDOK;
            }
            return Answer;
        });
        Dialog->OKBtn1->Click();
        return Dialogs.Of(TMessageBoxRequest::MessageBoxCall);
    }
};

TEST(OrganizerBackup, CompanionNames) {
    EXPECT_EQ(BackupCompanion("/b/Summer.Gex"), "/b/SummerD.Gev");
    EXPECT_EQ(BackupCompanion("/b/Summer.gex"), "/b/SummerD.Gev");
    EXPECT_EQ(BackupCompanion("/b.d/Summer"), "/b.d/SummerD.Gev");
}

TEST(OrganizerBackup, ABackupIsAPairOfCopiesAndAsksBeforeReplacingOne) {
    struct TCase {
        const char* Name;
        bool Existing;       // a pair of that name is there already
        bool CompanionOnly;  // only its companion is
        int Answer;
        bool Copied;
    };
    const TCase Cases[] = {
        {"new pair", false, false, IDYES, true},
        {"pair replaced on Yes", true, false, IDYES, true},
        {"pair kept on No", true, false, IDNO, false},
        {"companion alone asked about too", false, true, IDNO, false},
    };
    TBackupFixture T;
    for (const TCase& C : Cases) {
        T.Reset();
        const std::string Main = JoinPath(T.Backups, "Summer.Gex"), Companion = JoinPath(T.Backups, "SummerD.Gev");
        if (C.Existing) Write(Main, "old main");
        if (C.Existing || C.CompanionOnly) Write(Companion, "old companion");
        // The dialog adds the default extension to the name typed.
        const auto Boxes = T.Run(false, JoinPath(T.Backups, "Summer"), C.Answer);
        const bool Asked = C.Existing || C.CompanionOnly;
        ASSERT_EQ(Boxes.size(), Asked && !C.Copied ? 1u : (Asked ? 2u : 1u)) << C.Name;
        if (Asked) {
            EXPECT_NE(Boxes[0].Text.find(Companion), std::string::npos) << C.Name << Boxes[0].Text;
        }
        if (C.Copied) {
            EXPECT_EQ(Read(Main), Read(T.Organizer)) << C.Name;
            EXPECT_EQ(Read(Companion), Read(T.Entries)) << C.Name;
            EXPECT_NE(Boxes.back().Text.find("backed up"), std::string::npos) << C.Name << Boxes.back().Text;
        } else {
            EXPECT_EQ(Read(Companion), "old companion") << C.Name;
            EXPECT_EQ(std::filesystem::exists(Main), C.Existing) << C.Name;
        }
    }
}

// A backup whose files the user cannot write (here a read-only companion) is refused by name
// before any question, and nothing is copied.
TEST(OrganizerBackup, ABackupThatCannotBeWrittenIsRefusedBeforeTheQuestion) {
    TBackupFixture T;
    const std::string Main = JoinPath(T.Backups, "Summer.Gex"), Companion = JoinPath(T.Backups, "SummerD.Gev");
    Write(Companion, "old companion");
    const TWriteRefused ReadOnly(Companion);
    if (!ReadOnly.Refused()) GTEST_SKIP() << WriteRefusedSkip;
    const auto Boxes = T.Run(false, Main, IDYES);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, Companion + " cannot be written (read-only).\nNothing was written there.");
    EXPECT_EQ(Read(Companion), "old companion");
    EXPECT_FALSE(std::filesystem::exists(Main));
}

TEST(OrganizerBackup, ABackupSavesUnsavedChangesFirst) {
    TBackupFixture T;
    T.Form->OrganizerModified = true;
    T.Run(false, JoinPath(T.Backups, "Now.Gex"), IDYES);
    EXPECT_FALSE(T.Form->OrganizerModified);
    EXPECT_EQ(Read(JoinPath(T.Backups, "Now.Gex")), T.Form->SavedLists);
    EXPECT_EQ(Read(JoinPath(T.Backups, "NowD.Gev")), T.Form->SavedEntries);
}

TEST(OrganizerBackup, ARestoreCopiesBothFilesOrNeither) {
    enum TBreak { None, NoCompanion, NoAnswer, Cancelled, EntriesUnwritable, PipeBackup, EndlessCompanion };
    struct TCase {
        const char* Name;
        TBreak Break;
        bool Restored;
        const char* Told;  // in the last message
    };
    const TCase Cases[] = {
        {"restored", None, true, "restored"},
        {"companion missing", NoCompanion, false, "WinterD.Gev"},
        {"No changes nothing", NoAnswer, false, nullptr},
        {"cancelled", Cancelled, false, nullptr},
        {"second copy fails", EntriesUnwritable, false, "not restored"},
        // Refused at once, never waited on nor read without end.
        {"a named pipe as the backup", PipeBackup, false, "is a named pipe, not a file"},
        {"a link to an endless device as the companion", EndlessCompanion, false, "is a link to a device, not a file"},
    };
    TBackupFixture T;
    for (const TCase& C : Cases) {
        T.Reset();
        const std::string Main = JoinPath(T.Backups, "Winter.Gex"), Companion = JoinPath(T.Backups, "WinterD.Gev");
        std::filesystem::remove(Main);
        std::filesystem::remove(Companion);
        if (C.Break == PipeBackup) { ASSERT_EQ(::mkfifo(Main.c_str(), 0600), 0); }
        else Write(Main, "Winter|@| |@|Snow|@|A\r\n");
        if (C.Break == EndlessCompanion) std::filesystem::create_symlink("/dev/zero", Companion);
        else if (C.Break != NoCompanion) Write(Companion, "Winter|@|b.jpg|@|/p/b.jpg|@|Two|@|A\r\n");
        if (C.Break == EntriesUnwritable) {
            // The entries file's place is taken by a folder: it cannot be replaced.
            std::filesystem::remove(T.Entries);
            std::filesystem::create_directory(T.Entries);
        }
        const std::string OldLists = Read(T.Organizer), OldEntries = Read(T.Entries);
        T.Form->OrganizerModified = true;
        const auto Boxes = T.Run(true, C.Break == Cancelled ? "" : Main, C.Break == NoAnswer ? IDNO : IDYES);
        if (C.Restored) {
            EXPECT_EQ(Read(T.Organizer), Read(Main)) << C.Name;
            EXPECT_EQ(Read(T.Entries), Read(Companion)) << C.Name;
            EXPECT_FALSE(T.Form->OrganizerModified) << C.Name;
            // The question named what goes.
            EXPECT_NE(Boxes.front().Text.find("not saved"), std::string::npos) << Boxes.front().Text;
        } else {
            EXPECT_EQ(Read(T.Organizer), OldLists) << C.Name;
            EXPECT_EQ(Read(T.Entries), OldEntries) << C.Name;
            EXPECT_TRUE(T.Form->OrganizerModified) << C.Name;
        }
        if (C.Told) {
            ASSERT_FALSE(Boxes.empty()) << C.Name;
            EXPECT_NE(Boxes.back().Text.find(C.Told), std::string::npos) << C.Name << ": " << Boxes.back().Text;
        } else {
            EXPECT_LE(Boxes.size(), 1u) << C.Name;
        }
        if (C.Break == NoCompanion) {
            EXPECT_EQ(Boxes.size(), 1u) << "refused before asking";
        }
    }
}

}  // namespace
