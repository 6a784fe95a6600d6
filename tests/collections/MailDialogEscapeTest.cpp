// Escape closes the e-mail account dialog and the address book, as their Cancel buttons do.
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

TEST(MailDialogEscape, TheAddressBookCloses) {
    TEMailFixture T;
    T.Book->Show();
    ASSERT_TRUE(T.Book->Visible());
    PressKeyInFocus(Qt::Key_Escape, "\x1b");
    EXPECT_FALSE(T.Book->Visible());
}
