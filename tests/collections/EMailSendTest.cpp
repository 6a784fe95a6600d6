// The e-mail window's sending: one copy to each address, the files packed into one archive made
// in a private folder or attached one by one, a refused recipient told and not logged, the
// archive's name chosen through a save dialog, and the sent-mail log with the clock fixed.
#include "EMailSupport.h"

#include "../app/MainFormSupport.h"
#include "../support/ChildProcess.h"
#include "rtl/OutcomeLines.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellData.h"
#include "ui/ComCtrlsListView.h"

#include <QCoreApplication>

#include "collections/MailFiles.h"
#include "platform/win/Input.h"
#include "platform/win/ManualTime.h"
#include "rtl/DateTime.h"
#include "ui/Form.h"
#include "ui/Ocx3D.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

using namespace EMailTest;

namespace {

// `unzip -p Archive Member`: the member's bytes as Info-ZIP reads them.
std::string UnzipMember(const fs::path& Archive, const std::string& Member) {
    int Pipe[2];
    if (::pipe2(Pipe, O_CLOEXEC) != 0) return {};
    // Everything the child needs is made before the fork (a child of a process with threads may
    // not allocate).
    const std::string Path = Archive.string();
    const int Null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::dup2(Pipe[1], STDOUT_FILENO);
        if (Null >= 0) ::dup2(Null, STDERR_FILENO);
        ::execlp("unzip", "unzip", "-p", Path.c_str(), Member.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(Pipe[1]);
    if (Null >= 0) ::close(Null);
    std::string Out;
    if (Child > 0) {
        const bool Ended = ChildProcess::ReadAll(Pipe[0], Out);
        const ChildProcess::TEnd End = ChildProcess::Wait(Child, Ended ? ChildProcess::LimitSeconds : 0);
        EXPECT_TRUE(End.InTime) << "unzip " << End.Words();
    }
    ::close(Pipe[0]);
    return Out;
}

// Pictures to send (beach.jpg, sea.png, sun.gif) and what lies beside them.
struct TSendFixture : TEMailFixture {
    TSendFixture() {
        fs::create_directories(Pics);
        for (const char* Name : {"beach.jpg", "sea.png", "sun.gif", "beach.png", "beach.zip"})
            WriteFile(Pics / Name, std::string("bytes of ") + Name);
        Show("S");
    }
    // Prepares a message of To and the first Count pictures and sends it.
    void Send(const std::string& To, int Count, bool OneByOne) {
        W().CMBTOADR->SetText(To);
        W().Text3->SetText("Holiday");
        const char* Names[] = {"beach.jpg", "sea.png", "sun.gif"};
        for (int I = 0; I < Count; ++I) W().ListBox1->Items()->Add((Pics / Names[I]).string());
        W().CHKOMITZIP->SetValue(OneByOne ? 1 : 0);
        W().SendBtnClick(nullptr);
        W().WaitForMail();
    }
    std::vector<std::string> Recipients() const {
        std::vector<std::string> R;
        for (const auto& Copy : Box->Sent) R.push_back(Copy.Recipient);
        return R;
    }
    std::vector<std::string> Log() const {
        std::vector<std::string> Lines;
        for (int I = 0; I < Window->ListBox2->Count(); ++I) Lines.push_back(Window->ListBox2->Items()->Strings(I));
        return Lines;
    }
    fs::path Pics = Root / "pics";
};

}  // namespace

TEST(EMailSend, EachAddressGetsItsCopyWithTheChosenFilesZippedOrOneByOne) {
    for (const bool OneByOne : {false, true}) {
        SCOPED_TRACE(OneByOne ? "one by one" : "zipped");
        TSendFixture T;
        const std::string BesideBefore = ReadFile(T.Pics / "beach.zip");
        T.Send(" a@x; b@x;;c@x ;", 3, OneByOne);
        EXPECT_EQ(T.Recipients(), (std::vector<std::string>{"a@x", "b@x", "c@x"}));
        for (const auto& Copy : T.Box->Sent) {
            const fs::path Got = T.Box->Copies / Copy.Recipient;
            if (OneByOne) {
                EXPECT_EQ(Copy.Names, (std::vector<std::string>{"beach.jpg", "sea.png", "sun.gif"}));
                for (const std::string& Name : Copy.Names) EXPECT_EQ(ReadFile(Got / Name), ReadFile(T.Pics / Name));
                continue;
            }
            ASSERT_EQ(Copy.Names, (std::vector<std::string>{"beach.zip"}));
            for (const char* Name : {"beach.jpg", "sea.png", "sun.gif"})
                EXPECT_EQ(UnzipMember(Got / "beach.zip", Name), ReadFile(T.Pics / Name)) << Name;
            // Only the chosen files: not the other picture named beach.
            EXPECT_EQ(UnzipMember(Got / "beach.zip", "beach.png"), "");
        }
        // The archive was made apart: the user's beach.zip is as it was, and nothing is left.
        EXPECT_EQ(ReadFile(T.Pics / "beach.zip"), BesideBefore);
        EXPECT_TRUE(!fs::exists(T.MailCache()) || fs::is_empty(T.MailCache()));
        EXPECT_NE(T.W().WindowState(), wsMinimized);
    }
}

// An attachment that is not a file that can be read is named at once and nothing is sent, zipped
// or one by one; without it the next Send goes.
TEST(EMailSend, AnAttachmentThatIsNotAFileIsRefusedAtOnceByName) {
    const struct {
        const char* Name;
        std::function<void(const fs::path&)> Make;
        const char* Problem;
    } Kinds[] = {
        {"pipe.jpg", [](const fs::path& P) { ASSERT_EQ(::mkfifo(P.c_str(), 0600), 0); }, " is a named pipe, not a file"},
        {"zero.jpg", [](const fs::path& P) { fs::create_symlink("/dev/zero", P); }, " is a link to a device, not a file"},
        {"folder.jpg", [](const fs::path& P) { fs::create_directory(P); }, " is a folder, not a file"},
        {"vanished.jpg", [](const fs::path& P) { fs::create_symlink(P.string() + ".gone", P); },
         " cannot be read: it does not exist"},
    };
    for (const bool OneByOne : {false, true})
        for (const auto& Kind : Kinds) {
            SCOPED_TRACE(std::string(Kind.Name) + (OneByOne ? " one by one" : " zipped"));
            TSendFixture T;
            const fs::path Bad = T.Pics / Kind.Name;
            Kind.Make(Bad);
            T.W().ListBox1->Items()->Add(Bad.string());
            T.Send("a@x", 1, OneByOne);
            EXPECT_TRUE(T.Boxes.Contains(Bad.string() + Kind.Problem)) << ::testing::PrintToString(T.Boxes.Texts);
            EXPECT_TRUE(T.Box->Sent.empty()) << ::testing::PrintToString(T.Boxes.Texts);
            // Without it the message goes.
            T.W().ListBox1->Items()->Delete(T.W().ListBox1->Items()->IndexOf(Bad.string()));
            T.W().SendBtnClick(nullptr);
            T.W().WaitForMail();
            EXPECT_EQ(T.Recipients(), std::vector<std::string>{"a@x"});
        }
}

TEST(EMailSend, TheLogHoldsEachFileForEachDeliveredAddressAndTheRefusedAreNamed) {
    const TManualTime Time;
    const TDateTime When = Now();
    struct TCase {
        const char* What;
        int Addresses;
        int Files;
        std::set<std::string> Refused;
    };
    for (const TCase& C : {TCase{"two files to three", 3, 2, {}}, TCase{"one refused", 3, 1, {"a1@x"}},
                           TCase{"past a hundred", 101, 1, {"a0@x"}}}) {
        SCOPED_TRACE(C.What);
        TSendFixture T;
        T.Box->Refused = C.Refused;
        std::string To;
        for (int I = 0; I < C.Addresses; ++I) To += "a" + std::to_string(I) + "@x;";
        T.Send(To, C.Files, false);
        std::vector<std::string> Expected;
        const char* Names[] = {"beach.jpg", "sea.png"};
        for (int F = 0; F < C.Files; ++F)
            for (int I = 0; I < C.Addresses; ++I) {
                const std::string Address = "a" + std::to_string(I) + "@x";
                if (!C.Refused.count(Address))
                    Expected.push_back(EMailLogLine((T.Pics / Names[F]).string(), Address, When));
            }
        EXPECT_EQ(T.Log(), Expected);
        // Written at once, exactly as listed.
        EXPECT_EQ(ReadFile(EMailLogFileName()), MailListText(Expected));
        for (const std::string& Refused : C.Refused) {
            EXPECT_TRUE(T.Boxes.Contains(Refused + ": 550 No such user here"));
            const std::vector<std::string> Sent = T.Recipients();
            EXPECT_EQ(std::count(Sent.begin(), Sent.end(), Refused), 0);
        }
        if (C.Refused.empty()) {
            EXPECT_TRUE(T.Boxes.Texts.empty());
        }
    }
    EXPECT_EQ(EMailLogLine("/p/a.jpg", "a@x", When), "/p/a.jpg - a@x - " + DateToStr(When) + " " + TimeToStr(When));
}

TEST(EMailSend, AddressesAreCheckedAndAFailedSendSaysWhyWithoutLogging) {
    constexpr const char* Separate = "Separate the addresses with \";\"";
    const struct {
        const char* To;
        const char* SendFailure;  // "" sends
        const char* Told;
        bool ToldToSeparate;
    } Cases[] = {{"a@x; not an address", "", "not an address", false},
                 {"erin@example.test, frank@example.test", "", "erin@example.test, frank@example.test", true},
                 {"erin@example.test frank@example.test", "", "not valid", true},
                 {" ; ;", "", "Enter the EMail Address", false},
                 {"a@x", "TLS handshake failed: certificate verify failed", "certificate verify failed", false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.To);
        TSendFixture T;
        if (*C.SendFailure) T.Box->SendStatus = TMailStatus::Failed(C.SendFailure);
        T.Send(C.To, 1, false);
        EXPECT_TRUE(T.Box->Sent.empty());
        EXPECT_TRUE(T.Boxes.Contains(C.Told));
        EXPECT_EQ(T.Boxes.Contains(Separate), C.ToldToSeparate);
        EXPECT_TRUE(T.Log().empty());
        EXPECT_FALSE(fs::exists(EMailLogFileName()));
    }
}

TEST(EMailSend, TheArchivesNameIsChosenThroughASaveDialogThatAsksBeforeReplacing) {
    TSendFixture T;
    const fs::path Out = T.Root / "out";
    fs::create_directories(Out);
    WriteFile(Out / "send.Zip", "old archive");
    const struct {
        const char* Chosen;
        int Answer;
        const char* Name;  // the name taken, "" none
    } Cases[] = {{"keep.zip", IDYES, "keep.zip"}, {"send", IDNO, ""}, {"send", IDYES, "send.Zip"}};
    for (const auto& C : Cases) {
        T.W().MailZipName.clear();
        T.Boxes.SaveAs = (Out / C.Chosen).string();
        T.Boxes.Answer = C.Answer;
        T.W().Text5DblClick(nullptr);
        EXPECT_EQ(T.W().MailZipName, *C.Name ? (Out / C.Name).string() : "") << C.Chosen;
        if (*C.Name) {
            EXPECT_EQ(T.W().Text5->Text(), T.W().MailZipName);
        }
    }
    EXPECT_TRUE(T.Boxes.Contains((Out / "send.Zip").string() + " already exists.\nDo you want to replace it?"));
    T.Boxes.Answer = IDYES;
    T.Send("a@x", 2, false);
    ASSERT_EQ(T.Box->Sent.size(), 1u);
    EXPECT_EQ(T.Box->Sent[0].Names, (std::vector<std::string>{"send.Zip"}));
    EXPECT_EQ(UnzipMember(Out / "send.Zip", "sea.png"), ReadFile(T.Pics / "sea.png"));
}

// The archive is kept only in place of the file the user was asked about: one put there after the
// question (and before the send, which packs on the window's worker) stays, the message goes all
// the same and the user is told why the archive was not kept; asked again, the archive is kept, and
// the next send replaces the archive the last one kept without asking again.
TEST(EMailSend, TheArchiveIsKeptOnlyInPlaceOfTheFileAskedAbout) {
    TSendFixture T;
    const fs::path Out = T.Root / "out", Kept = Out / "send.zip";
    fs::create_directories(Out);
    WriteFile(Kept, "old archive");
    T.Boxes.SaveAs = Kept.string();
    T.Boxes.Answer = IDYES;
    T.W().Text5DblClick(nullptr);
    ASSERT_EQ(T.W().MailZipName, Kept.string());
    WriteFile(Out / "theirs", "theirs");
    fs::rename(Out / "theirs", Kept);
    T.Send("a@x", 2, false);
    ASSERT_EQ(T.Box->Sent.size(), 1u);
    EXPECT_EQ(ReadFile(Kept), "theirs");
    EXPECT_TRUE(T.Boxes.Contains("\n" + ShownLine(Kept.string() + " changed after you were asked. Nothing was written there.")));
    T.W().Text5DblClick(nullptr);
    for (const char* Member : {"sea.png", "sun.gif"}) {
        SCOPED_TRACE(Member);
        T.Boxes.Texts.clear();
        T.W().ListBox1->Clear();
        T.Send("a@x", std::string(Member) == "sea.png" ? 2 : 3, false);
        EXPECT_FALSE(T.Boxes.Contains("changed after you were asked"));
        EXPECT_EQ(UnzipMember(Kept, Member), ReadFile(T.Pics / Member));
    }
}

// A name typed into Zip File is the archive's name, ".zip" added when it has none; a whole path
// typed keeps the archive there too, after the question when a file is there; an empty field
// names it after the first file.
TEST(EMailSend, TheNameTypedIntoZipFileIsTheArchivesName) {
    const struct {
        const char* What;
        std::string Typed;  // relative to the test's root when it starts with "out/"
        int Answer;
        std::vector<std::string> Sent;  // the attachment's name, none when nothing was sent
        const char* KeptAs;             // under out/, "" none
    } Cases[] = {
        {"a name", "holiday.zip", IDYES, {"holiday.zip"}, ""},
        {"a name without .zip", "holiday", IDYES, {"holiday.zip"}, ""},
        {"another case of .zip", "Holiday.ZIP", IDYES, {"Holiday.ZIP"}, ""},
        {"a whole path", "out/kept.zip", IDYES, {"kept.zip"}, "kept.zip"},
        {"a whole path to a file there, No", "out/old.zip", IDNO, {}, ""},
        {"a whole path to a file there, Yes", "out/old.zip", IDYES, {"old.zip"}, "old.zip"},
        {"nothing", "  ", IDYES, {"beach.zip"}, ""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TSendFixture T;
        const fs::path Out = T.Root / "out";
        fs::create_directories(Out);
        WriteFile(Out / "old.zip", "old archive");
        T.W().Text5->SetText(C.Typed.starts_with("out/") ? (T.Root / C.Typed).string() : C.Typed);
        T.Boxes.Answer = C.Answer;
        T.Send("a@x", 2, false);
        if (C.Sent.empty()) {
            EXPECT_TRUE(T.Box->Sent.empty());
        } else {
            ASSERT_EQ(T.Box->Sent.size(), 1u);
            EXPECT_EQ(T.Box->Sent[0].Names, C.Sent);
        }
        if (*C.KeptAs) {
            EXPECT_EQ(UnzipMember(Out / C.KeptAs, "sea.png"), ReadFile(T.Pics / "sea.png"));
        }
        if (std::string(C.KeptAs) != "old.zip") {
            EXPECT_EQ(ReadFile(Out / "old.zip"), "old archive");
        }
    }
}

TEST(EMailSend, ALogThatCannotBeReadOrWrittenDoesNotStopTheWindow) {
    TEMailFixture T;
    fs::create_directories(EMailLogFileName());  // a folder where the log should be
    T.Show("S");
    EXPECT_TRUE(T.W().Visible());
    EXPECT_TRUE(T.Boxes.Contains("The Sent Log could not be read"));
    fs::create_directories(T.Root / "pics");
    WriteFile(T.Root / "pics" / "a.jpg", "a");
    T.W().CMBTOADR->SetText("a@x");
    T.W().ListBox1->Items()->Add((T.Root / "pics" / "a.jpg").string());
    T.W().SendBtnClick(nullptr);
    T.W().WaitForMail();
    EXPECT_EQ(T.Box->Sent.size(), 1u);
    EXPECT_TRUE(T.Boxes.Contains("The Sent Log could not be written"));
    EXPECT_EQ(T.W().ListBox2->Count(), 1);
    T.W().Close();
    EXPECT_FALSE(T.W().Visible());
}

TEST(EMailSend, TheLogIsAppendedToWhateverItsSizeAndAnEntryIsDeletedOnlyFromAWholeRead) {
    const TManualTime Time;
    const TDateTime When = Now();
    // Past what the window once read: the log has no size limit. Its last line has no line end.
    std::string Old;
    for (int I = 0; I < 17; ++I) {
        Old.append(1 << 20, static_cast<char>('a' + I));
        Old += "\r\n";
    }
    Old += "/p/old.jpg - o@x - d t";
    TSendFixture T;
    WriteFile(EMailLogFileName(), Old);
    T.W().Close();
    T.Show("S");
    ASSERT_EQ(T.Log().size(), 18u);
    T.Send("a@x", 1, false);
    const std::string New = EMailLogLine((T.Pics / "beach.jpg").string(), "a@x", When);
    EXPECT_EQ(ReadFile(EMailLogFileName()), Old + "\r\n" + New + "\r\n");
    ASSERT_EQ(T.Log().size(), 19u);
    EXPECT_EQ(T.Log().back(), New);
    // Closing adds nothing more.
    T.W().Close();
    EXPECT_EQ(ReadFile(EMailLogFileName()), Old + "\r\n" + New + "\r\n");
    T.Show("S");
    T.Boxes.Answer = IDYES;
    T.W().ListBox2->SetItemIndex(0);
    WORD Key = VK_DELETE;
    T.W().ListBox2KeyDown(nullptr, Key, {});
    EXPECT_TRUE(T.Boxes.Contains("Do You want to Delete the EMail Log Entry"));
    EXPECT_EQ(ReadFile(EMailLogFileName()), Old.substr((1 << 20) + 2) + "\r\n" + New + "\r\n");
    EXPECT_FALSE(fs::exists(EMailLogFileName() + ".bak"));
}

TEST(EMailSend, ALogLineWithANulIsToldAndADeleteKeepsTheLogAsItWasFirst) {
    const std::string Old("/p/a.jpg - a@x - d t\r\n/p/b\0c.jpg - b@x - d t\r\n/p/d.jpg - d@x - d t\r\n", 68);
    TEMailFixture T;
    WriteFile(EMailLogFileName(), Old);
    T.Show("R");
    EXPECT_TRUE(T.Boxes.Contains("The Sent Log could not be read - " + EMailLogFileName()));
    EXPECT_TRUE(T.Boxes.Contains("Line 2 holds a NUL byte"));
    ASSERT_EQ(T.W().ListBox2->Count(), 3);
    T.Boxes.Answer = IDYES;
    T.W().ListBox2->SetItemIndex(0);
    WORD Key = VK_DELETE;
    T.W().ListBox2KeyDown(nullptr, Key, {});
    EXPECT_TRUE(T.Boxes.Contains("Replace it with what is shown now?"));
    EXPECT_EQ(ReadFile(EMailLogFileName() + ".bak"), Old);
    EXPECT_EQ(ReadFile(EMailLogFileName()), "/p/b\r\n/p/d.jpg - d@x - d t\r\n");
}

// Sent Log shows the log read back when the window was shown; an empty one says so, and one that
// could not be read says no more than it did when it was read.
TEST(EMailSend, TheLogIsReadBackWhenTheWindowIsShownAndAnEmptyOneSaysSo) {
    constexpr const char* Empty = "The Sent Log is empty: no file has been sent yet.";
    const struct {
        const char* What;
        void (*Make)();
        int Lines;
        bool Told;
    } Cases[] = {
        {"two lines", [] { WriteFile(EMailLogFileName(), "/p/a.jpg - a@x - d t\r\n/p/b.jpg - b@x - d t\n"); }, 2, false},
        {"nothing sent yet", [] {}, 0, true},
        {"an empty file", [] { WriteFile(EMailLogFileName(), ""); }, 0, true},
        {"a folder in its place", [] { fs::create_directories(EMailLogFileName()); }, 0, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TEMailFixture T;
        C.Make();
        T.Show("R");
        ASSERT_EQ(T.W().ListBox2->Count(), C.Lines);
        if (C.Lines) {
            EXPECT_EQ(T.W().ListBox2->Items()->Strings(1), "/p/b.jpg - b@x - d t");
        }
        T.Boxes.Texts.clear();
        T.W().EMLogBtnClick(nullptr);
        EXPECT_TRUE(T.W().ListBox2->Visible());
        EXPECT_FALSE(T.W().ListBox1->Visible());
        EXPECT_EQ(T.Boxes.Contains(Empty), C.Told);
        // Back to the attachments: nothing more is said.
        T.W().EMLogBtnClick(nullptr);
        EXPECT_TRUE(T.W().ListBox1->Visible());
        EXPECT_EQ(T.Boxes.Texts.size(), C.Told ? 1u : 0u);
    }
}

// The log takes the attachments' place under its own label; a Send while it hides attachments
// shows them again and sends them only when the user says so.
TEST(EMailSend, AttachmentsHiddenByTheLogAreShownAndAskedAboutBeforeTheyAreSent) {
    TSendFixture T;
    T.Send("a@x", 1, false);
    ASSERT_EQ(T.Box->Sent.size(), 1u);
    T.W().EMLogBtnClick(nullptr);
    ASSERT_TRUE(T.W().ListBox2->Visible());
    EXPECT_EQ(T.W().Label5->Caption(), "Sent Log:");
    T.W().Text3->SetText("Another");
    for (const int Answer : {IDNO, IDYES}) {
        SCOPED_TRACE(Answer == IDYES ? "Yes" : "No");
        if (Answer == IDYES) T.W().EMLogBtnClick(nullptr);
        T.Boxes = {};
        T.Boxes.Answer = Answer;
        T.W().SendBtnClick(nullptr);
        T.W().WaitForMail();
        EXPECT_TRUE(T.Boxes.Contains("The attachments of this message (1) are shown again in place of the Sent Log."));
        EXPECT_TRUE(T.W().ListBox1->Visible());
        EXPECT_FALSE(T.W().ListBox2->Visible());
        EXPECT_EQ(T.W().Label5->Caption(), "Attachments:");
        EXPECT_EQ(T.Box->Sent.size(), Answer == IDYES ? 2u : 1u);
    }
    EXPECT_EQ(T.Box->Sent.back().Subject, "Another");
    EXPECT_EQ(T.Box->Sent.back().Names, (std::vector<std::string>{"beach.zip"}));
    // Shown, they are sent without a question.
    T.Boxes = {};
    T.W().SendBtnClick(nullptr);
    T.W().WaitForMail();
    EXPECT_EQ(T.Box->Sent.size(), 3u);
    EXPECT_TRUE(T.Boxes.Texts.empty());
}

TEST(EMailSend, AWaitingSendCanBeStoppedAndTheWindowTakesNoSecondCall) {
    TSendFixture T;
    T.Box->HoldSend = true;
    T.W().CMBTOADR->SetText("a@x");
    T.W().ListBox1->Items()->Add((T.Pics / "beach.jpg").string());
    T.W().SendBtnClick(nullptr);
    T.Box->AwaitHolding();
    EXPECT_TRUE(T.W().StopBtn->Enabled());
    T.W().SendBtnClick(nullptr);
    EXPECT_TRUE(T.Boxes.Contains("still waiting for the server"));
    T.W().StopBtnClick(nullptr);
    T.W().WaitForMail();
    EXPECT_TRUE(T.Boxes.Contains(IMailClient::Stopped));
    EXPECT_FALSE(T.W().StopBtn->Enabled());
    EXPECT_TRUE(T.Log().empty());
    EXPECT_EQ(std::count(T.Box->Calls.begin(), T.Box->Calls.end(), "Send"), 1);
}

TEST(EMailSend, TheFirstShowingInSendModeAttachesTheFilesSelectedInTheFileList) {
    TMainFormFixture Main;
    TEMailFixture T;
    const fs::path Pics = T.Root / "pics";
    fs::create_directories(Pics / "sub");
    for (const char* Name : {"a.jpg", "b.jpg", "c.jpg"}) WriteFile(Pics / Name, Name);
    Main.Form->Show();
    Main.Form->NavShList1->Folder()->SetPathName(Pics.string());
    TListItems* Items = Main.Form->NavShList1->Items();
    for (int Round = 0; Round < 50 && Items->Count() < 4; ++Round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(Items->Count(), 4);
    for (int I = 0; I < Items->Count(); ++I)
        Items->Item(I)->SetSelected(Main.Form->NavShList1->GetItemShData(I)->GetPathName() != (Pics / "b.jpg").string());
    T.Show("S");
    std::vector<std::string> Attached;
    for (int I = 0; I < T.W().ListBox1->Count(); ++I) Attached.push_back(T.W().ListBox1->Items()->Strings(I));
    // The files in list order; the folder is not attached.
    EXPECT_EQ(Attached, (std::vector<std::string>{(Pics / "a.jpg").string(), (Pics / "c.jpg").string()}));
    // Shown again, the message being prepared is as it was: nothing more is attached.
    for (int I = 0; I < Items->Count(); ++I) Items->Item(I)->SetSelected(true);
    T.W().Hide();
    T.Show("S");
    Attached.clear();
    for (int I = 0; I < T.W().ListBox1->Count(); ++I) Attached.push_back(T.W().ListBox1->Items()->Strings(I));
    EXPECT_EQ(Attached, (std::vector<std::string>{(Pics / "a.jpg").string(), (Pics / "c.jpg").string()}));
    Main.Form->Hide();
}

// All To adds every address of the drop-down that To lacks, and says so when it holds none.
TEST(EMailSend, AllToAddsTheListedAddressesOrSaysThereAreNone) {
    TSendFixture T;
    T.W().CMBTOADR->Items()->Clear();
    T.W().CMBTOADR->Items()->Add("  ");
    T.W().AllToBtnClick(nullptr);
    EXPECT_TRUE(T.Boxes.Contains("The To list holds no addresses to add."));
    EXPECT_EQ(T.W().CMBTOADR->Text(), "");
    T.Boxes = {};
    T.W().CMBTOADR->Items()->Add("ann@x");
    T.W().CMBTOADR->Items()->Add("bob@x");
    T.W().CMBTOADR->SetText("bob@x");
    T.W().AllToBtnClick(nullptr);
    EXPECT_EQ(T.W().CMBTOADR->Text(), "bob@x;ann@x");
    EXPECT_TRUE(T.Boxes.Texts.empty());
}
