// The e-mail window's message being prepared and the message chosen: what is prepared is kept
// while received mail is read, until it was sent or the user agreed to discard it; Reply and
// Forward act on the message the user chose, never on the one shown before it; a message
// highlighted while send mode held it back is shown once the window receives.
#include "EMailSupport.h"

#include "../app/MainFormSupport.h"

#include "styled/StyGlowButton.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsListBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeView>

#include <functional>

using namespace EMailTest;

namespace {

void SwitchMode(TEMail1& W, bool Send) {
    W.SRModeBtn->SetDown(Send);
    W.SRModeBtnClick(W.SRModeBtn);
    W.WaitForMail();
}

// To, From, Subject, Message, the attachments and the archive's name, as the fields show them.
std::vector<std::string> ShownFields(TEMail1& W) {
    std::vector<std::string> Shown = {W.CMBTOADR->Text(), W.Text2->Text(), W.Text3->Text(), W.Text4->Text(),
                                      W.Text5->Text()};
    for (int I = 0; I < W.ListBox1->Count(); ++I) Shown.push_back(W.ListBox1->Items()->Strings(I));
    return Shown;
}

void PrepareMessage(TEMailFixture& T) {
    T.W().CMBTOADR->SetText("ann@x");
    T.W().Text2->SetText("me@example.org");
    T.W().Text3->SetText("Holiday");
    T.W().Text4->SetText("Look at these");
    T.W().ListBox1->Items()->Add((T.Root / "beach.jpg").string());
    T.W().MailZipName = (T.Root / "kept.zip").string();
    T.W().Text5->SetText(T.W().MailZipName);
    WriteFile(T.Root / "beach.jpg", "picture");
}

// A click of the left button on Node's row, as the window system delivers it.
void ClickNodeRow(TEMail1& W, TTreeNode* Node) {
    QWidget* Widget = W.TreeView1->Widget();
    auto* Tree = qobject_cast<QTreeView*>(Widget);
    if (!Tree) Tree = Widget->findChild<QTreeView*>();
    const TRect R = Node->DisplayRect(false);
    const QPoint At = QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2) - Tree->viewport()->pos();
    for (QEvent::Type Type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent Event(Type, QPointF(At), QPointF(Tree->viewport()->mapToGlobal(At)), Qt::LeftButton,
                          Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Tree->viewport(), &Event);
    }
    W.WaitForMail();
}

}  // namespace

// Reading received mail, switching modes, Receive and closing the window keep what is prepared,
// without a question; once it was sent, the next message starts anew.
TEST(EMailPrepared, TheMessageBeingPreparedIsKeptUntilItIsSent) {
    TEMailFixture T;
    T.Box->Fill(2, {});
    T.Show("S");
    PrepareMessage(T);
    const std::vector<std::string> Prepared = ShownFields(T.W());
    TTreeNodes* Nodes = T.W().TreeView1->Items();
    const struct {
        const char* What;
        std::function<void()> Act;
    } Cases[] = {
        {"a received message clicked", [&] { ClickNode(T.W(), Nodes->Item(1)); }},
        {"receive mode and back",
         [&] {
             SwitchMode(T.W(), false);
             EXPECT_EQ(T.W().Text3->Text(), "Subject 0");
             EXPECT_EQ(T.W().Text4->Text(), "Text 0");
             SwitchMode(T.W(), true);
         }},
        {"Receive and back",
         [&] {
             T.W().RecvBtnClick(nullptr);
             T.W().WaitForMail();
             EXPECT_EQ(T.W().Text3->Text(), "Subject 1");
             SwitchMode(T.W(), true);
         }},
        {"the window closed and opened to receive",
         [&] {
             T.W().Close();
             T.Show("R");
             EXPECT_EQ(T.W().Text3->Text(), "Subject 1");
             SwitchMode(T.W(), true);
         }},
        {"the window closed and opened to send",
         [&] {
             T.W().Close();
             T.Show("S");
         }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        C.Act();
        EXPECT_EQ(ShownFields(T.W()), Prepared);
    }
    EXPECT_FALSE(T.Boxes.Contains("Discard"));
    T.W().SendBtnClick(nullptr);
    T.W().WaitForMail();
    ASSERT_EQ(T.Box->Sent.size(), 1u) << (T.Boxes.Texts.empty() ? "" : T.Boxes.Texts.back());
    EXPECT_EQ(T.Box->Sent[0].Subject, "Holiday");
    EXPECT_TRUE(T.W().MayEndProgram());
    SwitchMode(T.W(), false);
    SwitchMode(T.W(), true);
    EXPECT_EQ(T.W().CMBTOADR->Text(), "");
    EXPECT_EQ(T.W().Text3->Text(), "");
    EXPECT_EQ(T.W().ListBox1->Count(), 0);
    EXPECT_FALSE(T.Boxes.Contains("Discard"));
}

// Reply, Forward and closing the program ask once before they discard a message being prepared;
// answered No, it stays as it is (and the program open).
TEST(EMailPrepared, DiscardingTheMessageBeingPreparedIsAskedFirst) {
    TMainFormFixture Main;
    TEMailFixture T;
    T.Box->Fill(2, {});
    T.Show("R");
    const auto CloseProgram = [&Main] {
        bool CanClose = true;
        Main.Form->FormCloseQuery(Main.Form.get(), CanClose);
        return CanClose;
    };
    const auto Reply = [&T] {
        T.W().ReplyBtnClick(nullptr);
        return true;
    };
    const auto Forward = [&T] {
        T.W().ForwardBtnClick(nullptr);
        return true;
    };
    const struct {
        const char* What;
        std::function<bool()> Act;  // false: the program stays open
        const char* Asked;
        bool InReceiveMode;  // the message being prepared is kept while received mail shows
    } Cases[] = {
        {"Reply", Reply, "Discard it and write the reply?", false},
        {"Forward", Forward, "Discard it and forward the message?", false},
        {"closing the program", CloseProgram, "Discard it and close the program?", false},
        {"Reply from receive mode", Reply, "write the reply", true},
        {"closing the program from receive mode", CloseProgram, "close the program", true},
    };
    SwitchMode(T.W(), true);
    T.W().CMBTOADR->SetText("ann@x");
    T.W().Text3->SetText("Holiday");
    T.W().Text4->SetText("Unsent words");
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        SwitchMode(T.W(), !C.InReceiveMode);
        T.Boxes = {};
        T.Boxes.Answer = IDNO;
        const bool Closing = std::string(C.What).find("closing") != std::string::npos;
        EXPECT_EQ(C.Act(), !Closing);
        ASSERT_EQ(T.Boxes.Texts.size(), 1u);
        EXPECT_NE(T.Boxes.Texts[0].find("The message being prepared to ann@x (\"Holiday\") is not sent."),
                  std::string::npos)
            << T.Boxes.Texts[0];
        EXPECT_NE(T.Boxes.Texts[0].find(C.Asked), std::string::npos) << T.Boxes.Texts[0];
        SwitchMode(T.W(), true);
        EXPECT_EQ(T.W().CMBTOADR->Text(), "ann@x");
        EXPECT_EQ(T.W().Text4->Text(), "Unsent words");
    }
    // Answered Yes, the reply takes its place, asked once.
    T.Boxes = {};
    T.Boxes.Answer = IDYES;
    T.W().ReplyBtnClick(nullptr);
    EXPECT_EQ(T.Boxes.Texts.size(), 1u);
    EXPECT_EQ(T.W().CMBTOADR->Text(), "s1@x");
    EXPECT_EQ(T.W().Text3->Text(), "Re: Subject 1");
    // An empty form, or one sent as it is, loses nothing: no question.
    T.Boxes = {};
    T.W().SendBtnClick(nullptr);
    T.W().WaitForMail();
    ASSERT_EQ(T.Box->Sent.size(), 1u);
    EXPECT_TRUE(CloseProgram());
    SwitchMode(T.W(), false);
    SwitchMode(T.W(), true);
    EXPECT_TRUE(CloseProgram());
    EXPECT_FALSE(T.Boxes.Contains("Discard"));
}

// While the message the user chose is being read, the fields name it, not the one shown before,
// and Reply and Forward say it is still being read; once shown, they answer it.
TEST(EMailChosen, ReplyAndForwardActOnTheMessageChosen) {
    TEMailFixture T;
    T.Box->Fill(3, {});
    T.Show("R");
    ASSERT_EQ(T.W().Text3->Text(), "Subject 2");
    TTreeNodes* Nodes = T.W().TreeView1->Items();
    T.Box->HoldFetch = true;
    T.W().TreeView1->SetSelected(Nodes->Item(1));
    T.Box->AwaitHolding();
    EXPECT_EQ(T.W().Text2->Text(), "s0@x");
    EXPECT_EQ(T.W().Text3->Text(), "Subject 0");
    EXPECT_EQ(T.W().Text4->Text(), "Reading this message ...");
    EXPECT_EQ(T.W().ListBox1->Count(), 0);
    for (void (TEMail1::*Answer)(TObject*) : {&TEMail1::ReplyBtnClick, &TEMail1::ForwardBtnClick}) {
        T.Boxes = {};
        (T.W().*Answer)(nullptr);
        EXPECT_TRUE(T.Boxes.Contains("The chosen message is still being read")) << T.Boxes.Texts.size();
        EXPECT_FALSE(T.W().SendMode());
        EXPECT_EQ(T.W().Text3->Text(), "Subject 0");
    }
    T.Box->HoldFetch = false;
    T.Box->Release();
    T.W().WaitForMail();
    EXPECT_EQ(T.W().Text4->Text(), "Text 0");
    T.W().ReplyBtnClick(nullptr);
    EXPECT_EQ(T.W().CMBTOADR->Text(), "s0@x");
    EXPECT_EQ(T.W().Text3->Text(), "Re: Subject 0");
}

// A message chosen while another is read is the one shown once both calls ended.
TEST(EMailChosen, TheMessageChosenLastIsShown) {
    TEMailFixture T;
    T.Box->Fill(3, {});
    T.Show("R");
    TTreeNodes* Nodes = T.W().TreeView1->Items();
    T.Box->HoldFetch = true;
    T.W().TreeView1->SetSelected(Nodes->Item(1));
    T.Box->AwaitHolding();
    T.Box->HoldFetch = false;
    T.W().TreeView1->SetSelected(Nodes->Item(2));
    EXPECT_EQ(T.W().Text3->Text(), "Subject 1");
    T.Box->Release();
    T.W().WaitForMail();
    EXPECT_EQ(T.W().Text3->Text(), "Subject 1");
    EXPECT_EQ(T.W().Text4->Text(), "Text 1");
    T.W().ReplyBtnClick(nullptr);
    EXPECT_EQ(T.W().CMBTOADR->Text(), "s1@x");
}

// A message highlighted in send mode (which reads none) is shown as the window turns to receive,
// and one whose reading failed is read by a click on its highlighted row.
TEST(EMailChosen, AHighlightedMessageNotShownIsReadOnTheWayToIt) {
    TEMailFixture T;
    T.Box->Fill(3, {});
    T.Show("R");
    TTreeNodes* Nodes = T.W().TreeView1->Items();
    SwitchMode(T.W(), true);
    ClickNode(T.W(), Nodes->Item(2));
    EXPECT_TRUE(T.Boxes.Contains("Switch to Receive Mode"));
    SwitchMode(T.W(), false);
    EXPECT_EQ(T.W().Text3->Text(), "Subject 1");
    EXPECT_EQ(T.W().Text4->Text(), "Text 1");
    T.W().ReplyBtnClick(nullptr);
    EXPECT_EQ(T.W().CMBTOADR->Text(), "s1@x");

    SwitchMode(T.W(), false);
    T.Box->FetchStatus = TMailStatus::Failed("The server is busy.");
    ClickNodeRow(T.W(), Nodes->Item(1));
    ASSERT_EQ(T.W().TreeView1->Selected(), Nodes->Item(1));
    EXPECT_TRUE(T.Boxes.Contains("The server is busy."));
    EXPECT_EQ(T.W().Text3->Text(), "Subject 0");
    EXPECT_NE(T.W().Text4->Text(), "Text 0");
    T.Box->FetchStatus = {};
    ClickNodeRow(T.W(), Nodes->Item(1));
    EXPECT_EQ(T.W().Text4->Text(), "Text 0");
}

// Open Text in receive mode turns to the message being prepared and loads the text there; the
// received message shown keeps its own.
TEST(EMailPrepared, OpenTextFillsTheMessageBeingPreparedNeverTheReceivedOne) {
    TEMailFixture T;
    T.Box->Fill(2, {});
    T.Show("R");
    ASSERT_EQ(T.W().Text4->Text(), "Text 1");
    WriteFile(T.Root / "note.txt", "Dear Ann,\r\nsee you.\r\n");
    T.Boxes.Open = {(T.Root / "note.txt").string()};
    T.W().OpnMsgBtnClick(nullptr);
    EXPECT_TRUE(T.W().SendMode());
    EXPECT_EQ(T.W().Text4->Text(), "Dear Ann,\r\nsee you.");
    SwitchMode(T.W(), false);
    EXPECT_EQ(T.W().Text4->Text(), "Text 1");
    SwitchMode(T.W(), true);
    EXPECT_EQ(T.W().Text4->Text(), "Dear Ann,\r\nsee you.");
    EXPECT_TRUE(T.Boxes.Texts.empty()) << T.Boxes.Texts.front();
}
