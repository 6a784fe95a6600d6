// The inbox against Dovecot: what the envelopes say, and that reading never marks a message read
// on the server.
#include "MailTestSupport.h"

#include "platform/mail/module/MailIncoming.h"

#include <algorithm>

using MailTestSupport::RawMessage;
using MailTestSupport::TMailTest;

namespace {

struct TMailboxCase {
    const char* Name;
    TMailProtocol Protocol;
    TMailSecurity Security;
    int Messages; // of the three below, the first ones
};

class MailboxTest : public TMailTest, public ::testing::WithParamInterface<TMailboxCase> {};

struct TStored {
    const char* From;
    const char* Subject;
    const char* Body;
    bool Seen;
};
constexpr TStored Stored[] = {
    {"Anna Berg <anna@example.org>", "Holiday pictures", "The beach.", true},
    {"=?UTF-8?B?SsO8cmdlbiBNw7xsbGVy?= <juergen@example.org>", "=?UTF-8?Q?Gr=C3=BC=C3=9Fe?=", "Hello.",
     false},
    {"carl@example.org", "Third", "Last one.", false},
};

TEST_P(MailboxTest, ListsEnvelopesAndLeavesTheUnreadSetAlone) {
    const TMailboxCase& Case = GetParam();
    for (int I = 0; I < Case.Messages; ++I)
        ASSERT_FALSE(Mail->AddMessage(RawMessage(Stored[I].From, "tester@example.org", Stored[I].Subject,
                                                 Stored[I].Body,
                                                 "Mon, 7 Dec 2026 10:1" + std::to_string(I) + ":00 +0100"),
                                      Stored[I].Seen)
                         .empty());
    const std::vector<std::string> Unread = Mail->MessageFiles(true);
    ASSERT_EQ(Unread.size(), Case.Messages == 0 ? 0u : 2u);

    auto Client = this->Client(Mail->Account(Case.Protocol, Case.Security));
    std::vector<TMailEnvelope> Envelopes;
    TMailStatus Status = Client->Envelopes(Envelopes);
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    ASSERT_EQ(Envelopes.size(), static_cast<size_t>(Case.Messages));
    EXPECT_EQ(Mail->MessageFiles(true), Unread) << "listing marked messages read";

    const bool Imap = Case.Protocol == TMailProtocol::Imap;
    const char* Names[] = {"Anna Berg", "Jürgen Müller", ""};
    const char* Addresses[] = {"anna@example.org", "juergen@example.org", "carl@example.org"};
    const char* Subjects[] = {"Holiday pictures", "Grüße", "Third"};
    for (int I = 0; I < Case.Messages; ++I) {
        SCOPED_TRACE(I);
        EXPECT_FALSE(Envelopes[I].Uid.empty());
        EXPECT_EQ(Envelopes[I].FromName, Names[I]);
        EXPECT_EQ(Envelopes[I].FromAddress, Addresses[I]);
        EXPECT_EQ(Envelopes[I].Subject, Subjects[I]);
        EXPECT_EQ(Envelopes[I].To, std::vector<std::string>{"tester@example.org"});
        // 7 Dec 2026 09:1I:00 UTC.
        EXPECT_EQ(Envelopes[I].Date, 1796634600 + I * 60);
        EXPECT_GT(Envelopes[I].Size, 100u);
        EXPECT_EQ(Envelopes[I].Seen, Imap && Stored[I].Seen);
    }
    for (size_t I = 1; I < Envelopes.size(); ++I)
        EXPECT_NE(Envelopes[I].Uid, Envelopes[I - 1].Uid);

    // Reading the unread second message leaves it unread, and gives its own text.
    if (Case.Messages < 2) return;
    TMailMessage Message;
    Status = Client->Fetch(Envelopes[1].Uid, Folder(), Message);
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    EXPECT_EQ(Message.Envelope.Uid, Envelopes[1].Uid);
    EXPECT_EQ(Message.Envelope.Subject, "Grüße");
    EXPECT_EQ(Message.Envelope.FromName, "Jürgen Müller");
    EXPECT_EQ(Message.Text, "Hello.\r\n");
    EXPECT_TRUE(Message.Attachments.empty());
    Client->LogOff();
    EXPECT_EQ(Mail->MessageFiles(true), Unread) << "reading a message marked it read";
}

INSTANTIATE_TEST_SUITE_P(
    Inboxes, MailboxTest,
    ::testing::Values(TMailboxCase{"EmptyImap", TMailProtocol::Imap, TMailSecurity::Tls, 0},
                      TMailboxCase{"ThreeImapTls", TMailProtocol::Imap, TMailSecurity::Tls, 3},
                      TMailboxCase{"ThreeImapStartTls", TMailProtocol::Imap, TMailSecurity::StartTls, 3},
                      TMailboxCase{"EmptyPop3", TMailProtocol::Pop3, TMailSecurity::Tls, 0},
                      TMailboxCase{"ThreePop3StartTls", TMailProtocol::Pop3, TMailSecurity::StartTls, 3}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// An IMAP listing asked for in ranges, written ahead of their answers, gives every message once,
// in the server's order (rising UIDs), each with its own envelope and flag: one message, a range
// just full, one message past a range's end, and more ranges than are asked for ahead (commands
// then go out while answers are read).
TEST_F(TMailTest, ListingInRangesGivesEachMessageOnceInOrder) {
    const int Counts[] = {1, static_cast<int>(ImapListingBatch), static_cast<int>(ImapListingBatch) + 1,
                          static_cast<int>(ImapListingBatch * (ImapListingAhead + 1)) + 1};
    for (const int Count : Counts) {
        SCOPED_TRACE(Count);
        SetUp();
        for (int I = 0; I < Count; ++I)
            ASSERT_FALSE(Mail->AddMessage(RawMessage("sender@example.org", "tester@example.org",
                                                     "Message " + std::to_string(I), "Text."),
                                          I % 3 == 0)
                             .empty());
        auto Client = this->Client(Mail->Account());
        std::vector<TMailEnvelope> Envelopes;
        const TMailStatus Status = Client->Envelopes(Envelopes);
        ASSERT_TRUE(Status.Ok) << Status.Reason;
        ASSERT_EQ(Envelopes.size(), static_cast<size_t>(Count));
        std::vector<int> Listed(Count, 0);
        for (size_t I = 0; I < Envelopes.size(); ++I) {
            SCOPED_TRACE(I);
            const std::string& Subject = Envelopes[I].Subject;
            ASSERT_EQ(Subject.rfind("Message ", 0), 0u);
            const int Number = std::stoi(Subject.substr(8));
            ASSERT_TRUE(Number >= 0 && Number < Count);
            ++Listed[Number];
            EXPECT_EQ(Envelopes[I].Seen, Number % 3 == 0);
            if (I > 0) {
                ASSERT_LT(std::stoull(Envelopes[I - 1].Uid), std::stoull(Envelopes[I].Uid));
            }
        }
        EXPECT_EQ(std::count(Listed.begin(), Listed.end(), 1), Count) << "a message listed twice or not at all";
        // The connection the listing leaves serves the next command.
        TMailMessage Message;
        const TMailStatus Fetched = Client->Fetch(Envelopes.back().Uid, Folder(), Message);
        ASSERT_TRUE(Fetched.Ok) << Fetched.Reason;
        EXPECT_EQ(Message.Envelope.Subject, Envelopes.back().Subject);
    }
}

// A listing whose answers came in another order, or told of a message twice, is put in the
// messages' order with each message once, as first told of.
TEST(ImapListingOrder, EachMessageOnceInTheMessagesOrder) {
    const struct {
        const char* Name;
        std::vector<uint32_t> Numbers;
        std::vector<std::string> Listed; // the Uids, as each envelope's number
    } Cases[] = {
        {"InOrder", {1, 2, 3}, {"1", "2", "3"}},
        {"RangesSwapped", {3, 4, 1, 2}, {"1", "2", "3", "4"}},
        {"ToldTwice", {1, 2, 2, 3}, {"1", "2", "3"}},
        {"ToldAgainLater", {1, 2, 3, 1}, {"1", "2", "3"}},
        {"None", {}, {}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        std::vector<TMailEnvelope> Envelopes;
        for (size_t I = 0; I < Case.Numbers.size(); ++I) {
            Envelopes.emplace_back();
            Envelopes.back().Uid = std::to_string(Case.Numbers[I]);
            Envelopes.back().Subject = std::to_string(I); // which of the two told of one
        }
        ImapInMessageOrder(Envelopes, Case.Numbers);
        std::vector<std::string> Uids;
        for (const TMailEnvelope& E : Envelopes) Uids.push_back(E.Uid);
        EXPECT_EQ(Uids, Case.Listed);
        for (const TMailEnvelope& E : Envelopes) {
            const auto First = std::find(Case.Numbers.begin(), Case.Numbers.end(), std::stoul(E.Uid));
            EXPECT_EQ(E.Subject, std::to_string(First - Case.Numbers.begin())) << "not the first told of " << E.Uid;
        }
    }
}

// Deleting removes exactly that message from the server.
TEST_F(TMailTest, DeleteRemovesTheOneMessage) {
    for (TMailProtocol Protocol : {TMailProtocol::Imap, TMailProtocol::Pop3}) {
        SCOPED_TRACE(Protocol == TMailProtocol::Imap ? "IMAP" : "POP3");
        for (const TStored& S : Stored)
            Mail->AddMessage(RawMessage(S.From, "tester@example.org", S.Subject, S.Body), S.Seen);
        auto Client = this->Client(Mail->Account(Protocol));
        std::vector<TMailEnvelope> Before, After;
        ASSERT_TRUE(Client->Envelopes(Before).Ok);
        ASSERT_EQ(Before.size(), 3u);
        TMailStatus Status = Client->Delete(Before[1].Uid);
        ASSERT_TRUE(Status.Ok) << Status.Reason;
        ASSERT_TRUE(Client->Envelopes(After).Ok);
        ASSERT_EQ(After.size(), 2u);
        EXPECT_EQ(After[0].Uid, Before[0].Uid);
        EXPECT_EQ(After[1].Uid, Before[2].Uid);
        EXPECT_EQ(Mail->MessageFiles().size(), 2u);
        Client.reset();
        SetUp();
    }
}

// A held connection the server has ended meanwhile is replaced without troubling the caller.
TEST_F(TMailTest, ListingAfterTheServerEndedTheSessionLogsOnAgain) {
    Mail->AddMessage(RawMessage(Stored[0].From, "tester@example.org", Stored[0].Subject, Stored[0].Body),
                     false);
    auto Client = this->Client(Mail->Account());
    std::vector<TMailEnvelope> Envelopes;
    ASSERT_TRUE(Client->Envelopes(Envelopes).Ok);
    ASSERT_TRUE(Client->LoggedOn());
    ASSERT_TRUE(Mail->EndSessions());
    TMailStatus Status = Client->Envelopes(Envelopes);
    EXPECT_TRUE(Status.Ok) << Status.Reason;
    EXPECT_EQ(Envelopes.size(), 1u);
    EXPECT_TRUE(Client->LoggedOn());
}

} // namespace

namespace {

// Messages whose header or parts nest many thousands deep, each among two ordinary ones: all
// three are listed, the two are read whole, and the third is named with its header, through
// either protocol. (Parts behind a line that only begins like an outer boundary, and a date
// nesting comments, once overflowed the stack of the parser.)
TEST_F(TMailTest, AMessageTooComplexIsListedAndNamedAndTheOthersRead) {
    const std::string Head = "From: bad@example.org\r\nTo: tester@example.org\r\nSubject: Deep\r\n";
    const std::string Dated = Head + "Date: Mon, 7 Dec 2026 10:12:00 +0100\r\nMIME-Version: 1.0\r\n";
    const struct {
        const char* Name;
        std::string Raw;
    } Hostile[] = {
        {"NestedParts", MailTest::NestedMessage(Dated, 20000)},
        {"DecoyBeforeNestedParts", MailTest::NestedMessage(Dated, 50000, "--b0XYZ")},
        {"CommentsInTheDate", Head + "Date: " + std::string(127000, '(') + std::string(127000, ')') +
                                  " Mon, 7 Dec 2026 10:12:00 +0100\r\n\r\nText.\r\n"},
    };
    for (const auto& Case : Hostile)
        for (TMailProtocol Protocol : {TMailProtocol::Imap, TMailProtocol::Pop3}) {
            SCOPED_TRACE(std::string(Case.Name) + (Protocol == TMailProtocol::Imap ? " IMAP" : " POP3"));
            ASSERT_FALSE(Mail->AddMessage(RawMessage(Stored[0].From, "tester@example.org", "First", "One.",
                                                     "Mon, 7 Dec 2026 10:10:00 +0100"),
                                          false)
                             .empty());
            ASSERT_FALSE(Mail->AddMessage(Case.Raw, false).empty());
            ASSERT_FALSE(Mail->AddMessage(RawMessage(Stored[2].From, "tester@example.org", "Last", "Three.",
                                                     "Mon, 7 Dec 2026 10:14:00 +0100"),
                                          false)
                             .empty());
            auto Client = this->Client(Mail->Account(Protocol));
            std::vector<TMailEnvelope> Envelopes;
            TMailStatus Status = Client->Envelopes(Envelopes);
            ASSERT_TRUE(Status.Ok) << Status.Reason;
            ASSERT_EQ(Envelopes.size(), 3u);
            std::vector<std::string> Subjects, Texts, Refusals;
            for (const TMailEnvelope& Envelope : Envelopes) {
                TMailMessage Message;
                Status = Client->Fetch(Envelope.Uid, Folder(), Message);
                ASSERT_TRUE(Status.Ok) << Status.Reason;
                Subjects.push_back(Message.Envelope.Subject);
                Texts.push_back(Message.TooComplex.empty() ? Message.Text : "");
                Refusals.push_back(Message.TooComplex);
            }
            std::sort(Subjects.begin(), Subjects.end());
            EXPECT_EQ(Subjects, (std::vector<std::string>{"Deep", "First", "Last"}));
            std::sort(Texts.begin(), Texts.end());
            EXPECT_EQ(Texts, (std::vector<std::string>{"", "One.\r\n", "Three.\r\n"}));
            EXPECT_EQ(
                std::count_if(Refusals.begin(), Refusals.end(),
                              [](const std::string& Why) { return Why.find("nest") != std::string::npos; }),
                1);
            Client.reset();
            SetUp();
        }
}

} // namespace
