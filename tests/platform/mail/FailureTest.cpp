// Every way a log-on or a sending fails is reported with its reason; none falls back to an
// unprotected connection or sends the password where it could be read.
#include "MailTestSupport.h"

using MailTestSupport::TMailTest;

namespace {

// Runs one scenario per row of a table and checks what the client reports and what it must not
// have done. Each row names a function that builds an account from the running servers, usually by
// bending one setting of a good one. The test makes a client for it, then sends a message or lists
// envelopes, and looks for the row's words in the reason. The same checks follow for each row: the
// password is not in the reason, in a log-on at a plain server or in a file under HOME, and no
// message was stored.
struct TFailureCase {
    const char* Name;
    // The account to try, from the running servers.
    TMailAccount (*Account)(const MailTest::TMailServers& Servers);
    bool Sending;
    const char* Password;
    bool OtherAuthority; // trust an authority the servers' certificate does not come from
    const char* Reason;  // part of the reason given
    bool Refused = false; // the server refused the credentials (the window forgets them for it alone)
};

TMailAccount Plain(const MailTest::TMailServers& S) {
    return S.Account();
}

TMailAccount PlainPop3(const MailTest::TMailServers& S) {
    return S.Account(TMailProtocol::Pop3);
}

TMailAccount Down(const MailTest::TMailServers& S) {
    TMailAccount A = S.Account();
    // Both directions get the same free port, so this one account serves the reading row and the
    // sending row.
    A.Incoming.Port = A.Outgoing.Port = static_cast<uint16_t>(MailTest::FreePort());
    return A;
}

TMailAccount NoStartTlsImap(const MailTest::TMailServers& S) {
    TMailAccount A = S.Account(TMailProtocol::Imap, TMailSecurity::StartTls);
    A.Incoming.Port = static_cast<uint16_t>(S.ImapPlain);
    return A;
}

TMailAccount NoStartTlsPop3(const MailTest::TMailServers& S) {
    TMailAccount A = S.Account(TMailProtocol::Pop3, TMailSecurity::StartTls);
    A.Incoming.Port = static_cast<uint16_t>(S.Pop3Plain);
    return A;
}

TMailAccount NoStartTlsSmtp(const MailTest::TMailServers& S) {
    TMailAccount A = S.Account();
    // Only the outgoing port moves, so the row using this must have Sending set; reading would
    // still go to the usual server.
    A.Outgoing.Port = static_cast<uint16_t>(S.SmtpPlain);
    return A;
}

TMailAccount ImplicitTlsOnPlainPort(const MailTest::TMailServers& S) {
    TMailAccount A = S.Account();
    A.Incoming.Port = static_cast<uint16_t>(S.Imap);
    return A;
}

TMailAccount NamedOtherwise(const MailTest::TMailServers& S) {
    TMailAccount A = S.Account();
    // The port stays the same, so the host name is what the row tests: it expects the certificate
    // not to match "localhost".
    A.Incoming.Host = "localhost";
    return A;
}

// TMailTest is already a gtest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FailureTest : public TMailTest, public ::testing::WithParamInterface<TFailureCase> {};

TEST_P(FailureTest, SaysWhyAndKeepsThePasswordSafe) {
    const TFailureCase& Case = GetParam();
    if (Case.OtherAuthority) SetMailAuthorities(Mail->OtherCaFile());
    // A null password means the servers' real one. Whichever is used is also the text searched for
    // below, so a wrong password must not leak either.
    const std::string Password = Case.Password ? Case.Password : MailTest::TMailServers::Password;
    auto Client = this->Client(Case.Account(*Mail), Password);
    TMailStatus Status;
    if (Case.Sending) {
        TMailOutgoing Outbound{"tester@example.org", {"first@example.org"}, "Subject", "Text", {}, {}, {}, {}};
        std::vector<TMailDelivery> Deliveries;
        Status = Client->Send(Outbound, Deliveries);
        // These failures come before any recipient is dealt with, so there are no results per
        // recipient.
        EXPECT_TRUE(Deliveries.empty());
    } else {
        std::vector<TMailEnvelope> Envelopes;
        Status = Client->Envelopes(Envelopes);
        EXPECT_FALSE(Client->LoggedOn());
    }
    EXPECT_FALSE(Status.Ok);
    EXPECT_NE(Status.Reason.find(Case.Reason), std::string::npos) << Status.Reason;
    // Only the two reading rows with a wrong password expect true; WrongPasswordSending expects
    // false although its reason holds 535.
    EXPECT_EQ(Status.Refused, Case.Refused);
    EXPECT_EQ(Status.Reason.find(Password), std::string::npos) << Status.Reason;
    EXPECT_EQ(Mail->PlainLogons(), "") << "the password went to a server that offered no STARTTLS";
    EXPECT_EQ(Mail->MessageFiles().size(), 0u);
    EXPECT_TRUE(MailTest::FilesHolding(qEnvironmentVariable("HOME"), Password).empty());
}

// Fields go by position, and a row that leaves out the last one has Refused false.
constexpr TFailureCase FailureCases[] = {
    // Each reason in the program's words, never GnuTLS's or the system's text.
    {"UntrustedCertificate", Plain, false, nullptr, true,
     "cannot be trusted (no authority the program trusts vouches for it)."},
    {"UntrustedCertificateSending", Plain, true, nullptr, true,
     "cannot be trusted (no authority the program trusts vouches for it)."},
    {"CertificateForAnotherName", NamedOtherwise, false, nullptr, false, "cannot be trusted (it belongs to another server)."},
    {"WrongPassword", Plain, false, "wrong-password", false, "The server said: Authentication failed", true},
    {"WrongPasswordPop3", PlainPop3, false, "wrong-password", false, "Authentication failed", true},
    {"WrongPasswordSending", Plain, true, "wrong-password", false, "535"},
    {"ServerDown", Down, false, nullptr, false, "Cannot connect to the mail server 127.0.0.1"},
    {"ServerDownSending", Down, true, nullptr, false, ": the server refused the connection."},
    {"NoStartTlsImap", NoStartTlsImap, false, nullptr, false, "does not offer STARTTLS"},
    {"NoStartTlsPop3", NoStartTlsPop3, false, nullptr, false, "does not offer STARTTLS"},
    {"NoStartTlsSmtp", NoStartTlsSmtp, true, nullptr, false, "does not offer STARTTLS"},
    {"TlsSpokenToAPlainPort", ImplicitTlsOnPlainPort, false, nullptr, false,
     "A private connection to 127.0.0.1 cannot be made"},
};

// The row's Name ends the test's name, as in
// Failures/FailureTest.SaysWhyAndKeepsThePasswordSafe/ServerDown, so names must be unique and
// without blanks or dashes.
INSTANTIATE_TEST_SUITE_P(Failures, FailureTest, ::testing::ValuesIn(FailureCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
