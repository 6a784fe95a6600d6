// The e-mail window's account: asked once, kept in the settings without its password, asked
// again after a failed log-on; the account dialog refuses an incomplete account; attaching adds
// only the files chosen.
#include "EMailSupport.h"

#include "collections/EMailAccountDlg.h"
#include "rtl/SysUtils.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsListBox.h"

using namespace EMailTest;

TEST(EMailAccount, TheAccountIsAskedOnceAndItsPasswordIsInNoFile) {
    TEMailFixture T;
    T.Show("R");
    T.W().RecvBtnClick(nullptr);
    T.W().WaitForMail();
    EXPECT_EQ(T.Asked, 1);
    const std::string Settings = ReadFile(MailAccountFileName());
    for (const char* Kept : {"mail.test", "993", "465", "User=me"}) EXPECT_NE(Settings.find(Kept), std::string::npos) << Kept;
    for (const auto& Entry : fs::recursive_directory_iterator(T.Root))
        if (Entry.is_regular_file()) {
            EXPECT_EQ(ReadFile(Entry.path()).find("secret"), std::string::npos) << Entry.path();
        }
    // Another window of the same session finds the account and the password without asking.
    T.Window.reset(new TEMail1(nullptr));
    EMail1 = T.Window.get();
    T.Show("R");
    EXPECT_EQ(T.Asked, 1);
    TMailAccount Read;
    ASSERT_TRUE(LoadMailAccount(Read));
    EXPECT_EQ(Read.Incoming.Host, "mail.test");
    EXPECT_EQ(Read.Outgoing.Port, 465);
}

// Without a keyring the password stays in memory: the user is told so once, not at every
// question for it.
TEST(EMailAccount, WithoutAKeyringTheUserIsToldOnceThatThePasswordIsNotKept) {
    TEMailFixture T;
    T.Box->Fill(1, {});
    T.Show("R");
    EXPECT_EQ(T.Asked, 1);
    EXPECT_EQ(T.Boxes.PasswordNotices, 1);
    // The server refuses the password: it is asked for again, and kept in memory again.
    T.Box->LogOnStatus = TMailStatus::RefusedLogOn("Authentication failed.");
    T.W().RecvBtnClick(nullptr);
    T.W().WaitForMail();
    T.Box->LogOnStatus = {};
    T.W().RecvBtnClick(nullptr);
    T.W().WaitForMail();
    EXPECT_EQ(T.Asked, 2);
    EXPECT_EQ(T.Boxes.PasswordNotices, 1);
    EXPECT_TRUE(T.Boxes.Contains("Authentication failed."));
    EXPECT_EQ(T.W().Text3->Text(), "Subject 0");
}

TEST(EMailAccount, TheDialogRefusesAnIncompleteAccount) {
    TEMailFixture T;
    TEMailAccount1 Dialog(nullptr);
    TMailAccount Account;
    Account.Incoming = {"imap.test", 993, TMailSecurity::Tls};
    Account.Outgoing = {"smtp.test", 587, TMailSecurity::StartTls};
    Account.User = "me";
    const struct {
        const char* What;
        std::function<void()> Spoil;
        const char* Told;
    } Cases[] = {{"no server", [&] { Dialog.InServer->SetText(" "); }, "incoming mail server"},
                 {"a port out of range", [&] { Dialog.OutPort->SetText("70000"); }, "outgoing mail server (1 to 65535)"},
                 {"no password", [&] { Dialog.Password->SetText(""); }, "password"},
                 {"complete", [] {}, ""}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        Dialog.Fill(Account, "pw");
        C.Spoil();
        T.Boxes.Texts.clear();
        Dialog.SetModalResult(mrNone);
        Dialog.OKBtn1Click(nullptr);
        if (*C.Told) {
            EXPECT_TRUE(T.Boxes.Contains(C.Told));
            EXPECT_EQ(Dialog.ModalResult(), mrNone);
        } else {
            EXPECT_TRUE(T.Boxes.Texts.empty());
            EXPECT_EQ(Dialog.ModalResult(), mrOk);
        }
    }
    const TMailAccount Read = Dialog.Account();
    EXPECT_EQ(Read.Outgoing.Security, TMailSecurity::StartTls);
    EXPECT_EQ(Read.Outgoing.Port, 587);
    EXPECT_EQ(Read.Incoming.Host, "imap.test");
}

TEST(EMailAccount, AttachingAddsOnlyTheFilesChosen) {
    TEMailFixture T;
    fs::create_directories(T.Root / "pics");
    for (const char* Name : {"beach.jpg", "beach.png", "beach.txt"}) WriteFile(T.Root / "pics" / Name, Name);
    T.Show("S");
    T.Boxes.Open = {(T.Root / "pics" / "beach.jpg").string()};
    T.W().OpenAttBtnClick(nullptr);
    T.W().OpenAttBtnClick(nullptr);
    ASSERT_EQ(T.W().ListBox1->Count(), 1);
    EXPECT_EQ(T.W().ListBox1->Items()->Strings(0), T.Boxes.Open[0]);
}
