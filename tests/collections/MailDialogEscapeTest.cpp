// Escape closes the e-mail account dialog and the address book, as their Cancel buttons do; the
// mail window whose account question was cancelled so stays closed.
#include "../support/KeyPress.h"
#include "EMailSupport.h"

#include "collections/EMailAccountDlg.h"
#include "ui/Screen.h"

#include <QTimer>

using namespace EMailTest;

TEST(MailDialogEscape, TheAccountDialogIsCancelled) {
    TEMailFixture T;
    TMailAccount Account;
    std::string Password = "kept";
    bool Open = false;
    QTimer::singleShot(0, [&] {
        PressKeyInFocus(Qt::Key_Escape, "\x1b");
        // Left open, the dialog is closed here for the test to go on.
        if (TCustomForm* Dialog = Screen->ActiveForm(); Dialog && Dialog->Modal() && Dialog->ModalResult() == mrNone) {
            Open = true;
            Dialog->SetModalResult(mrAbort);
        }
    });
    EXPECT_FALSE(ShowMailAccountDialog(Account, Password, nullptr));
    EXPECT_FALSE(Open);
    EXPECT_EQ(Password, "kept");
}

// The mail window asks for the account as it opens, in either mode: Escape there leaves it closed,
// without a word.
TEST(MailDialogEscape, TheMailWindowStaysClosedWhenItsAccountIsCancelled) {
    for (const char* Mode : {"R", "S"}) {
        SCOPED_TRACE(Mode);
        TEMailFixture T;
        SetMailAccountAsker(nullptr);
        bool Asked = false;
        QTimer::singleShot(0, [&] {
            TCustomForm* Dialog = Screen->ActiveForm();
            Asked = dynamic_cast<TEMailAccount1*>(Dialog) != nullptr;
            PressKeyInFocus(Qt::Key_Escape, "\x1b");
            if (Dialog && Dialog->Modal() && Dialog->ModalResult() == mrNone) Dialog->SetModalResult(mrAbort);
        });
        T.Show(Mode);
        EXPECT_TRUE(Asked);
        EXPECT_FALSE(T.W().Visible());
        EXPECT_NE(Screen->ActiveForm(), &T.W());
        EXPECT_TRUE(T.Boxes.Texts.empty()) << T.Boxes.Texts.front();
        EXPECT_TRUE(T.Box->Calls.empty());
    }
}

TEST(MailDialogEscape, TheAddressBookCloses) {
    TEMailFixture T;
    T.Book->Show();
    ASSERT_TRUE(T.Book->Visible());
    PressKeyInFocus(Qt::Key_Escape, "\x1b");
    EXPECT_FALSE(T.Book->Visible());
}
