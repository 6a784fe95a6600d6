// Sending through the SMTP servers and fetching what arrived from Dovecot: one message per
// recipient, the attachments as they were, each refusal reported with the server's reason.
#include "MailTestSupport.h"

#include <QFile>

#include <sys/stat.h>

#include <filesystem>
#include <set>

using MailTestSupport::ReadAll;
using MailTestSupport::TMailTest;
using MailTestSupport::WriteAll;

namespace {

class SendTest : public TMailTest, public ::testing::WithParamInterface<TMailSecurity> {};

TEST_P(SendTest, EachRecipientGetsTheMessageAndARefusalIsReported) {
    QTemporaryDir Outgoing;
    std::string Binary;
    for (int I = 0; I < 70000; ++I)
        Binary += static_cast<char>((I * 7919) >> 3);
    const std::string Picture = Outgoing.path().toStdString() + "/Strand ä.jpg";
    const std::string Notes = Outgoing.path().toStdString() + "/notes.txt";
    ASSERT_TRUE(WriteAll(Picture, Binary));
    ASSERT_TRUE(WriteAll(Notes, "line one\nline two\n.\n.leading dot\n"));

    TMailOutgoing Outbound;
    Outbound.From = "tester@example.org";
    Outbound.To = {"first@example.org", "refused@example.org", "not an address", "second@example.org"};
    Outbound.Subject = "Pictures – from the beach\r\nBcc: injected@example.org";
    Outbound.Text = "Hello,\nthree lines\n.\nend ü\n";
    Outbound.Attachments = {Picture, Notes};
    auto Client = this->Client(Mail->Account(TMailProtocol::Imap, TMailSecurity::Tls, GetParam()));
    std::vector<TMailDelivery> Deliveries;
    TMailStatus Status = Client->Send(Outbound, Deliveries);
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    ASSERT_EQ(Deliveries.size(), 4u);
    EXPECT_TRUE(Deliveries[0].Ok) << Deliveries[0].Reason;
    EXPECT_FALSE(Deliveries[1].Ok);
    EXPECT_EQ(Deliveries[1].Recipient, "refused@example.org");
    EXPECT_NE(Deliveries[1].Reason.find("550"), std::string::npos) << Deliveries[1].Reason;
    EXPECT_NE(Deliveries[1].Reason.find("User unknown"), std::string::npos) << Deliveries[1].Reason;
    EXPECT_FALSE(Deliveries[2].Ok);
    EXPECT_NE(Deliveries[2].Reason.find("not a valid address"), std::string::npos) << Deliveries[2].Reason;
    EXPECT_TRUE(Deliveries[3].Ok) << Deliveries[3].Reason;

    std::vector<TMailEnvelope> Envelopes;
    Status = Client->Envelopes(Envelopes);
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    ASSERT_EQ(Envelopes.size(), 2u);
    const char* Recipients[] = {"first@example.org", "second@example.org"};
    for (int I = 0; I < 2; ++I) {
        SCOPED_TRACE(Recipients[I]);
        EXPECT_EQ(Envelopes[I].To, std::vector<std::string>{Recipients[I]});
        EXPECT_EQ(Envelopes[I].Subject, "Pictures – from the beachBcc: injected@example.org");
        EXPECT_FALSE(Envelopes[I].Seen);
        // A folder of its own for each copy's attachments, beneath the one the reader may write.
        const std::string Into = Outer() + "/copy" + std::to_string(I);
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Into)));
        TMailMessage Message;
        Status = Client->Fetch(Envelopes[I].Uid, Into, Message);
        ASSERT_TRUE(Status.Ok) << Status.Reason;
        EXPECT_EQ(Message.Envelope.FromAddress, "tester@example.org");
        EXPECT_EQ(Message.Text, "Hello,\r\nthree lines\r\n.\r\nend ü\r\n");
        ASSERT_EQ(Message.Attachments.size(), 2u);
        EXPECT_EQ(Message.Attachments[0].Name, "Strand ä.jpg");
        EXPECT_EQ(Message.Attachments[0].MimeType, "image/jpeg");
        EXPECT_EQ(ReadAll(Message.Attachments[0].Path), Binary);
        EXPECT_EQ(Message.Attachments[1].Name, "notes.txt");
        EXPECT_EQ(ReadAll(Message.Attachments[1].Path), "line one\nline two\n.\n.leading dot\n");
    }
}

class ReplySendTest : public TMailTest {};

// A reply names the message it answers and its thread, which the recipient's program threads it
// by; an identity that could break the header is left out. Fetching the reply reads them back.
TEST_F(ReplySendTest, AReplyCarriesInReplyToAndReferences) {
    TMailOutgoing Reply;
    Reply.From = "tester@example.org";
    Reply.To = {"first@example.org"};
    Reply.Subject = "Re: Pictures";
    Reply.Text = "Thanks.";
    Reply.InReplyTo = "orig.2@example.org";
    Reply.References = {"start.1@example.org", "x\r\nBcc: injected@example.org", "orig.2@example.org"};
    auto Client = this->Client(Mail->Account());
    std::vector<TMailDelivery> Deliveries;
    TMailStatus Status = Client->Send(Reply, Deliveries);
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    ASSERT_EQ(Deliveries.size(), 1u);
    ASSERT_TRUE(Deliveries[0].Ok) << Deliveries[0].Reason;

    const std::vector<std::string> Files = Mail->MessageFiles();
    ASSERT_EQ(Files.size(), 1u);
    const std::string Raw = ReadAll(Mail->Maildir() + "/new/" + Files[0]);
    EXPECT_NE(Raw.find("\r\nIn-Reply-To: <orig.2@example.org>\r\n"), std::string::npos) << Raw;
    EXPECT_NE(Raw.find("\r\nReferences: <start.1@example.org> <orig.2@example.org>\r\n"), std::string::npos)
        << Raw;
    EXPECT_EQ(Raw.find("injected"), std::string::npos) << Raw;

    std::vector<TMailEnvelope> Envelopes;
    ASSERT_TRUE(Client->Envelopes(Envelopes).Ok);
    ASSERT_EQ(Envelopes.size(), 1u);
    TMailMessage Message;
    Status = Client->Fetch(Envelopes[0].Uid, Folder(), Message);
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    EXPECT_FALSE(Message.Envelope.MessageId.empty());
    EXPECT_EQ(Message.Envelope.References,
              (std::vector<std::string>{"start.1@example.org", "orig.2@example.org"}));
}

// The text of Raw's header field or parameter Name ("Message-ID: <", "boundary=\"") up to End.
std::string Between(const std::string& Raw, const std::string& Name, char End) {
    const size_t Start = Raw.find(Name);
    if (Start == std::string::npos) return {};
    const size_t From = Start + Name.size();
    return Raw.substr(From, Raw.find(End, From) - From);
}

// Each message's identity and its parts' boundary are its own: the first messages of two fresh
// readers differ in both, and each copy of one send has an identity of its own.
TEST_F(ReplySendTest, EveryMessageHasAnIdentityAndABoundaryOfItsOwn) {
    const std::string Notes = Outer() + "/notes.txt";
    ASSERT_TRUE(WriteAll(Notes, "a note\n"));
    TMailOutgoing Outbound;
    Outbound.From = "tester@example.org";
    Outbound.To = {"first@example.org", "second@example.org"};
    Outbound.Subject = "Notes";
    Outbound.Attachments = {Notes};
    for (int Reader = 0; Reader < 2; ++Reader) {
        std::vector<TMailDelivery> Deliveries;
        const TMailStatus Status = this->Client(Mail->Account())->Send(Outbound, Deliveries);
        ASSERT_TRUE(Status.Ok) << Status.Reason;
    }
    const std::vector<std::string> Files = Mail->MessageFiles();
    ASSERT_EQ(Files.size(), 4u);
    std::set<std::string> Identities, Boundaries;
    for (const std::string& File : Files) {
        const std::string Raw = ReadAll(Mail->Maildir() + "/new/" + File);
        const std::string Identity = Between(Raw, "\r\nMessage-ID: <", '@');
        const std::string Boundary = Between(Raw, "boundary=\"", '"');
        EXPECT_GE(Identity.size(), 32u) << Raw;
        EXPECT_GE(Boundary.size(), 32u) << Raw;
        // One boundary only: libetpan's makers of a multipart add one of their own.
        EXPECT_EQ(Raw.find("boundary=", Raw.find("boundary=") + 1), std::string::npos) << Raw;
        EXPECT_NE(Raw.find("\r\n--" + Boundary + "--\r\n"), std::string::npos) << Raw;
        Identities.insert(Identity);
        Boundaries.insert(Boundary);
    }
    EXPECT_EQ(Identities.size(), 4u);
    EXPECT_EQ(Boundaries.size(), 2u);
}

// An attachment that cannot be read stops the send at once, before any copy goes out, and is
// named: a missing file, a named pipe (which would hold an open for good), a link to an endless
// device and a folder. (The others, outside the folder the reader may touch, are read by the
// program for the reader.)
TEST_F(ReplySendTest, AnAttachmentThatCannotBeReadIsNamedAndNothingIsSent) {
    QTemporaryDir Elsewhere;
    const std::string Readable = Elsewhere.path().toStdString() + "/readable.txt";
    ASSERT_TRUE(WriteAll(Readable, "here\n"));
    const std::string Pipe = Outer() + "/pipe.jpg", Zero = Outer() + "/zero.jpg", Folder = Outer() + "/folder.jpg";
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", Zero);
    std::filesystem::create_directory(Folder);
    const struct {
        std::string Path;
        const char* Problem;
    } Cases[] = {{Outer() + "/missing.txt", " cannot be read: it does not exist."},
                 {Pipe, " is a named pipe, not a file."},
                 {Zero, " is a link to a device, not a file."},
                 {Folder, " is a folder, not a file."}};
    auto Client = this->Client(Mail->Account());
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Path);
        TMailOutgoing Outbound;
        Outbound.From = "tester@example.org";
        Outbound.To = {"first@example.org"};
        Outbound.Subject = "Two files";
        Outbound.Attachments = {Readable, Case.Path};
        std::vector<TMailDelivery> Deliveries;
        const TMailStatus Status = Client->Send(Outbound, Deliveries);
        EXPECT_FALSE(Status.Ok);
        EXPECT_EQ(Status.Reason, "The attachment " + Case.Path + Case.Problem);
        EXPECT_TRUE(Deliveries.empty());
        EXPECT_TRUE(Mail->MessageFiles().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Smtp, SendTest, ::testing::Values(TMailSecurity::StartTls, TMailSecurity::Tls),
                         [](const auto& Info) {
                             return Info.param == TMailSecurity::Tls ? "Tls" : "StartTls";
                         });

} // namespace
