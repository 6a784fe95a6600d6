// The e-mail window when the mail reader ends during a call: a message it stopped on stays listed,
// is shown as not read with the cause, and is not read again by itself, so the others are; a server
// is told as the reader's end (the reason the call gives), a server whose reply the reader could not
// read as the server's fault, and the next call starts afresh; a stop is still a stop.
#include "EMailSupport.h"

#include "styled/StyGlowButton.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"

#include <algorithm>

using namespace EMailTest;

namespace {

void ReceiveAgain(TEMail1& W) {
    W.RecvBtnClick(nullptr);
    W.WaitForMail();
}

constexpr const char* NotRead = "This message could not be read safely: the mail reader stopped on it";
constexpr const char* ServerUnreadable = "The server sent a reply that the program cannot read; the connection was closed.";
constexpr const char* ReaderEnded = "The mail reader ended.";

// A call whose server's reply the reader could not read, as the reader's proxy words it.
TMailStatus ServerReplyUnreadable() {
    TMailStatus Status = TMailStatus::Failed(ServerUnreadable);
    Status.ServerUnreadable = true;
    return Status;
}

}  // namespace

TEST(EMailReaderEnd, AMessageTheReaderStoppedOnStaysListedAndTheOthersAreRead) {
    const struct {
        TReaderEnd End;
        const char* Cause;
    } Cases[] = {{TReaderEnd::Crashed, "(it crashed)"},
                 {TReaderEnd::OutOfMemory, "(it ran out of memory)"},
                 {TReaderEnd::TookTooLong, "(it took too long)"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Cause);
        TEMailFixture T;
        T.Box->Fill(3, {2});
        T.Box->FetchEnds["uid2"] = TMailbox::ReaderEnded(C.End, true);
        // The newest, read as the window opens, is the one the reader stops on.
        T.Show("R");
        TTreeNodes* Nodes = T.W().TreeView1->Items();
        EXPECT_EQ(Nodes->Item(3)->Text(), "Sender 2 | Subject 2");
        EXPECT_EQ(Nodes->Item(5)->Text(), "Sender 2 | Subject 2");
        EXPECT_EQ(T.W().Text2->Text(), "s2@x");
        EXPECT_EQ(T.W().Text3->Text(), "Subject 2");
        const std::string Shown = T.W().Text4->Text();
        EXPECT_NE(Shown.find(NotRead), std::string::npos) << Shown;
        EXPECT_NE(Shown.find(C.Cause), std::string::npos) << Shown;
        EXPECT_FALSE(T.Boxes.Contains(ServerUnreadable));
        // The others are read and shown as before.
        ClickNode(T.W(), Nodes->Item(1));
        EXPECT_EQ(T.W().Text4->Text(), "Text 0");
        // Receiving again does not read it by itself: the newest other message is shown.
        ReceiveAgain(T.W());
        EXPECT_EQ(T.W().Text3->Text(), "Subject 1");
        EXPECT_EQ(T.W().Text4->Text(), "Text 1");
        EXPECT_EQ(T.W().TreeView1->Selected(), Nodes->Item(2));
        EXPECT_EQ(T.Box->Fetched, (std::vector<std::string>{"uid2", "uid0", "uid1"}));
        // Chosen by the user, it is tried again, and shown as not read again.
        ClickNode(T.W(), Nodes->Item(3));
        EXPECT_NE(T.W().Text4->Text().find(NotRead), std::string::npos);
        EXPECT_EQ(std::count(T.Box->Fetched.begin(), T.Box->Fetched.end(), "uid2"), 2);
        // It stays on the server, untouched.
        EXPECT_TRUE(T.Box->Deleted.empty());
        EXPECT_EQ(std::count(T.Box->Calls.begin(), T.Box->Calls.end(), "Delete"), 0);
    }
}

// A send during which the reader ended is told as the reader's end, not the server's fault; the
// next send goes out.
TEST(EMailReaderEnd, ASendDuringWhichTheReaderEndedIsToldSo) {
    TEMailFixture T;
    T.Show("S");
    T.W().CMBTOADR->SetText("ann@x");
    T.W().Text3->SetText("Holiday");
    T.Box->SendStatus = TMailbox::ReaderEnded(TReaderEnd::Crashed, false);
    T.W().SendBtnClick(nullptr);
    T.W().WaitForMail();
    EXPECT_TRUE(T.Boxes.Contains(std::string("The EMail could not be sent.\n\n") + ReaderEnded));
    EXPECT_FALSE(T.Boxes.Contains(ServerUnreadable));
    EXPECT_TRUE(T.Box->Sent.empty());
    T.Box->SendStatus = {};
    T.Boxes = {};
    T.W().SendBtnClick(nullptr);
    T.W().WaitForMail();
    ASSERT_EQ(T.Box->Sent.size(), 1u);
    EXPECT_TRUE(T.Boxes.Texts.empty());
}

// When every message stops the reader, the window reads none of them by itself again.
TEST(EMailReaderEnd, AnInboxOfMessagesTheReaderStoppedOnIsNotReadAgainByItself) {
    TEMailFixture T;
    T.Box->Fill(1, {});
    T.Box->FetchEnds["uid0"] = TMailbox::ReaderEnded(TReaderEnd::Crashed, true);
    T.Show("R");
    for (int Round = 0; Round < 2; ++Round) ReceiveAgain(T.W());
    EXPECT_EQ(T.Box->Fetched, (std::vector<std::string>{"uid0"}));
    EXPECT_EQ(T.W().Text3->Text(), "Subject 0");
    EXPECT_NE(T.W().Text4->Text().find(NotRead), std::string::npos);
}

// A reader's end in any call is told in the call's words (how the reader stopped), a server's reply
// the reader could not read as the server's; the window stays, and the next call logs on afresh
// and works. A stop says it stopped.
TEST(EMailReaderEnd, WhoFailedIsToldAndTheNextCallStartsAfresh) {
    TMailStatus StoppedStatus = TMailStatus::Failed(IMailClient::Stopped);
    StoppedStatus.ReaderEnd = TReaderEnd::Crashed;
    const struct {
        const char* What;
        TMailStatus TMailbox::*Failing;
        TMailStatus Status;
        const char* Told;
    } Cases[] = {
        {"log-on", &TMailbox::LogOnStatus, TMailbox::ReaderEnded(TReaderEnd::Unreadable, false), ReaderEnded},
        {"listing", &TMailbox::EnvelopesStatus, TMailbox::ReaderEnded(TReaderEnd::OutOfMemory, false), ReaderEnded},
        {"fetch", &TMailbox::FetchStatus, TMailbox::ReaderEnded(TReaderEnd::TookTooLong, false), ReaderEnded},
        {"unreadable listing", &TMailbox::EnvelopesStatus, ServerReplyUnreadable(), ServerUnreadable},
        {"stopped fetch", &TMailbox::FetchStatus, StoppedStatus, IMailClient::Stopped},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TEMailFixture T;
        T.Box->Fill(2, {});
        T.Show("R");
        const int LogOns = T.Box->LogOns;
        (*T.Box).*C.Failing = C.Status;
        // A fetch is asked for by choosing a message not read yet (one read is shown from its
        // folder); the other calls by receiving again.
        const bool Fetch = C.Failing == &TMailbox::FetchStatus;
        if (Fetch) ClickNode(T.W(), T.W().TreeView1->Items()->Item(1));
        else ReceiveAgain(T.W());
        EXPECT_TRUE(T.Boxes.Contains(C.Told)) << (T.Boxes.Texts.empty() ? "" : T.Boxes.Texts.back());
        EXPECT_EQ(T.Boxes.Contains(ServerUnreadable), C.Told == ServerUnreadable);
        EXPECT_FALSE(T.W().Text4->Text().find(NotRead) != std::string::npos) << "the message was blamed";
        EXPECT_TRUE(T.W().Visible());
        (*T.Box).*C.Failing = {};
        T.Boxes = {};
        ReceiveAgain(T.W());
        EXPECT_TRUE(T.Boxes.Texts.empty()) << T.Boxes.Texts.front();
        EXPECT_GT(T.Box->LogOns, LogOns);
        EXPECT_EQ(T.W().Text3->Text(), "Subject 1");
        EXPECT_EQ(T.W().Text4->Text(), "Text 1");
        ClickNode(T.W(), T.W().TreeView1->Items()->Item(1));
        EXPECT_EQ(T.W().Text4->Text(), "Text 0");
        EXPECT_TRUE(T.Boxes.Texts.empty());
    }
}
