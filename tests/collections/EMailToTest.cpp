// The e-mail window's To field as the user types into it: Enter ends an address, so that the next
// one typed is an address of its own, and every address typed reaches its copy of the message.
#include "EMailSupport.h"

#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

using namespace EMailTest;

namespace {

// Presses and releases one key in Edit, as the keyboard does.
void Press(QWidget* Edit, int Key, const QString& Text) {
    QKeyEvent Down(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(Edit, &Down);
    QKeyEvent Up(QEvent::KeyRelease, Key, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(Edit, &Up);
}

// Types Keys into Edit, "\r" pressing Enter.
void Type(QWidget* Edit, const std::string& Keys) {
    for (const char C : Keys)
        if (C == '\r') Press(Edit, Qt::Key_Return, "\r");
        else Press(Edit, QChar(C).toUpper().unicode(), QString(QChar(C)));
}

std::vector<std::string> DropDown(TEMail1& W) {
    std::vector<std::string> Items;
    for (int I = 0; I < W.CMBTOADR->Items()->Count(); ++I) Items.push_back(W.CMBTOADR->Items()->Strings(I));
    return Items;
}

}  // namespace

TEST(EMailTo, EnterEndsTheAddressTypedAndEachAddressGetsItsCopy) {
    const struct {
        const char* What;
        const char* Keys;
        const char* To;  // the field after the keys
        std::vector<std::string> DropDown;
        const char* Told;  // "" nothing
    } Cases[] = {
        {"two addresses, each ended by Enter", "carol@example.test\rdave@example.test\r",
         "carol@example.test; dave@example.test; ", {"carol@example.test", "dave@example.test"}, ""},
        {"the second not ended", "carol@example.test\rdave@example.test", "carol@example.test; dave@example.test",
         {"carol@example.test"}, ""},
        {"Enter on an empty field", "\r", "", {}, ""},
        {"two run together", "carol@example.test,dave@example.test\r", "carol@example.test,dave@example.test", {},
         "Separate the addresses with \";\""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TEMailFixture T;
        T.Show("S");
        QWidget* Widget = T.W().CMBTOADR->Widget();
        auto* Combo = qobject_cast<QComboBox*>(Widget);
        if (!Combo && Widget) Combo = Widget->findChild<QComboBox*>();
        ASSERT_TRUE(Combo && Combo->lineEdit());
        Type(Combo->lineEdit(), C.Keys);
        EXPECT_EQ(T.W().CMBTOADR->Text(), C.To);
        EXPECT_EQ(Combo->lineEdit()->text().toStdString(), C.To);
        EXPECT_EQ(DropDown(T.W()), C.DropDown);
        if (*C.Told) {
            EXPECT_TRUE(T.Boxes.Contains(C.Told));
            continue;
        }
        EXPECT_TRUE(T.Boxes.Texts.empty()) << T.Boxes.Texts.front();
        if (C.DropDown.empty()) continue;
        T.W().SendBtnClick(nullptr);
        T.W().WaitForMail();
        EXPECT_TRUE(T.Boxes.Texts.empty()) << T.Boxes.Texts.front();
        std::vector<std::string> Sent;
        for (const auto& Copy : T.Box->Sent) Sent.push_back(Copy.Recipient);
        EXPECT_EQ(Sent, (std::vector<std::string>{"carol@example.test", "dave@example.test"}));
    }
}
