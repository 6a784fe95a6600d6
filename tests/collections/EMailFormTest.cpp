// The e-mail window's send form: every field beside its label, clear of the message tree, and the
// sender's address kept with the account from one start to the next, also when the account
// dialog asks for the password again.
#include "EMailSupport.h"

#include "../app/ModalRun.h"
#include "collections/EMailAccountDlg.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/OcxGradient.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"
#include "ui/Screen.h"

using namespace EMailTest;

namespace {

// Right and bottom are one past the last pixel: left 10 and width 50 give right 60.
TRect Bounds(const TControl* C) { return {C->Left(), C->Top(), C->Left() + C->Width(), C->Top() + C->Height()}; }

// Strict comparisons let rectangles touch: one ending at 60 and one starting at 60 do not overlap.
bool Overlap(const TRect& A, const TRect& B) {
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

}  // namespace

TEST(EMailForm, EveryLabelSitsBesideItsFieldClearOfTheMessageTree) {
    TEMailFixture T;
    T.Show("S");
    TEMail1& W = T.W();
    const struct {
        const TControl* Label;
        const TControl* Field;
    } Pairs[] = {{W.Label1, W.CMBTOADR}, {W.Label2, W.Text2}, {W.Label3, W.Text3},
                 {W.Label4, W.Text4},    {W.Label5, W.ListBox1}, {W.Label6, W.Text5}};
    for (const TSize Size : {TSize{780, 520}, TSize{1100, 700}}) {
        W.SetClientWidth(Size.cx);
        W.SetClientHeight(Size.cy);
        // The layout runs before any bounds are read, so the rectangles below belong to this size.
        // They are taken anew on each pass because a resize may move the tree and the date.
        W.FormResize(nullptr);
        const TRect Tree = Bounds(W.TreeView1), Date = Bounds(W.Label7);
        for (const auto& P : Pairs) {
            SCOPED_TRACE(P.Label->Name());
            EXPECT_FALSE(Overlap(Bounds(P.Label), Tree));
            EXPECT_FALSE(Overlap(Bounds(P.Label), Date));
            EXPECT_LE(P.Label->Left() + P.Label->Width(), P.Field->Left());
            EXPECT_FALSE(Overlap(Bounds(P.Field), Tree));
        }
        // The element type is written out so that each button converts to a plain control pointer,
        // whatever its own class.
        for (const TControl* Button : std::initializer_list<const TControl*>{W.OpnMsgBtn, W.OpenAttBtn, W.EMLogBtn})
            EXPECT_FALSE(Overlap(Bounds(Button), Tree)) << Button->Name();
    }
}

TEST(EMailForm, TheFromAddressIsKeptWithTheAccountAcrossRestarts) {
    TEMailFixture T;
    // The globals outlive a single test, so an address left by another one would fill the field
    // expected empty below.
    Globals().FromAddress.clear();
    T.Box->Fill(1, {});
    T.Show("S");
    EXPECT_EQ(T.W().Text2->Text(), "");
    T.W().Text2->SetText("anna@example.org");
    T.W().CMBTOADR->SetText("bob@x");
    T.W().SendBtnClick(nullptr);
    T.W().WaitForMail();
    ASSERT_EQ(T.Box->Sent.size(), 1u);
    // The program starts again: a new window, nothing in memory.
    T.Window.reset(new TEMail1(nullptr));
    // Resetting the pointer deletes the old window, so the global has to name the new one before
    // it is shown.
    EMail1 = T.Window.get();
    T.Show("S");
    EXPECT_EQ(T.W().Text2->Text(), "anna@example.org");
    T.W().PreparetoSend();
    EXPECT_EQ(T.W().Text2->Text(), "anna@example.org");
    // And again without a keyring: the account dialog asks for the password as the window opens
    // to receive.
    SecretStore::Forget("mail.test", "me");
    // With no asker set, the password has to come from the account dialog, which the first
    // callback below answers.
    SetMailAccountAsker(nullptr);
    T.Window.reset(new TEMail1(nullptr));
    EMail1 = T.Window.get();
    bool Asked = false;
    WhileModal(
        [&Asked] {
            TCustomForm* Active = Screen->ActiveForm();
            auto* Dialog = dynamic_cast<TEMailAccount1*>(Active);
            if (!Dialog) {
                // Another modal window is closed so that showing the form cannot block for good;
                // Asked then stays false and the test fails.
                if (Active && Active->Modal()) Active->Close();
                return;
            }
            Asked = true;
            Dialog->Password->SetText("secret");
            Dialog->OKBtn1->Click();
        },
        [&T] { T.Show("R"); });
    ASSERT_TRUE(Asked);
    ASSERT_TRUE(T.W().Visible());
    // In receive mode this field shows the received message's sender, so both answers below must
    // put the account's own address back.
    EXPECT_EQ(T.W().Text2->Text(), "s0@x");
    for (void (TEMail1::*Answer)(TObject*) : {&TEMail1::ReplyBtnClick, &TEMail1::ForwardBtnClick}) {
        (T.W().*Answer)(nullptr);
        EXPECT_EQ(T.W().Text2->Text(), "anna@example.org");
    }
    const std::string Kept = ReadFile(MailAccountFileName());
    EXPECT_NE(Kept.find("From=anna@example.org"), std::string::npos) << Kept;
    // The search is for the very text typed into the dialog, so a password stored in plain form
    // would be found.
    EXPECT_EQ(Kept.find("secret"), std::string::npos) << "the password was written";
}
