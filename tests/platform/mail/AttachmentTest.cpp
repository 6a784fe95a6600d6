// Attachments of received mail are untrusted: whatever names a message gives them, they land
// inside the caller's folder under plain, unique names.
#include "MailTestSupport.h"

#include "../../support/QtPrinters.h"

#include "platform/mail/AttachmentNames.h"

#include <QDirIterator>

using MailTestSupport::TMailTest;

namespace {

TEST(AttachmentNames, CleansEveryWish) {
    const struct {
        const char* Wanted;
        const char* Given;
    } Cases[] = {
        {"beach.jpg", "beach.jpg"},
        {"../../x", "x"},
        {"/etc/passwd", "passwd"},
        {"..\\..\\boot.ini", "boot.ini"},
        {"", "attachment"},
        {"..", "attachment (2)"},
        {"BEACH.JPG", "BEACH (2).JPG"},
        {"beach.jpg", "beach (3).jpg"},
        {".bashrc", "bashrc"},
        {"a\r\nb\x01.txt ", "ab.txt"},
        {"dir/", "attachment (3)"},
    };
    // One object serves the whole table because it remembers what it gave, so the order of the
    // rows matters. Names are compared without regard to case but keep their own spelling: after
    // beach.jpg, BEACH.JPG gets (2) and the next beach.jpg gets (3). Wishes with nothing left
    // after cleaning share the stem attachment and are numbered the same way.
    TAttachmentNames Names;
    for (const auto& Case : Cases)
        EXPECT_EQ(Names.Give(Case.Wanted), Case.Given) << Case.Wanted;
}

TEST(AttachmentNames, LongNamesKeepTheirExtensionAndWholeCharacters) {
    TAttachmentNames Names;
    std::string Long;
    // Each letter takes two bytes in UTF-8, so the stem alone is 200 bytes long.
    for (int I = 0; I < 100; ++I)
        Long += "ä";
    const std::string Given = Names.Give(Long + ".jpeg");
    EXPECT_LE(Given.size(), TAttachmentNames::MaxLength);
    EXPECT_EQ(Given.substr(Given.size() - 5), ".jpeg");
    // Whole letters take 2 bytes each and the extension takes 5, so an uncut name has an odd
    // length. Half a letter would make it even.
    EXPECT_EQ(Given.size() % 2, 1u) << "a character was cut";
    const std::string Second = Names.Give(Long + ".jpeg");
    // The number must fit inside the limit too, so the stem is shortened further to make room for
    // it.
    EXPECT_LE(Second.size(), TAttachmentNames::MaxLength);
    EXPECT_NE(Second.find(" (2).jpeg"), std::string::npos);
}

// Long names of bytes that are not UTF-8 are cut, never to nothing: no name given is hidden.
TEST(AttachmentNames, LongNamesThatAreNotUtf8KeepAStem) {
    // Bytes from 0x80 to 0xBF only continue a UTF-8 character. A cut that steps back to the start
    // of a character finds none here, or only the first byte, and could eat the whole stem.
    const std::string Cases[] = {std::string(200, '\x80') + ".txt", "a" + std::string(200, '\xBF') + ".txt",
                                 std::string(3, '\xE4') + std::string(200, '\x9F') + ".pdf"};
    TAttachmentNames Names;
    for (const std::string& Wanted : Cases)
        for (int Repeat = 0; Repeat < 2; ++Repeat) {
            const std::string Given = Names.Give(Wanted);
            EXPECT_LE(Given.size(), TAttachmentNames::MaxLength);
            ASSERT_FALSE(Given.empty());
            // Without a stem the name would be just its extension, and a leading dot hides a file
            // on Unix.
            EXPECT_NE(Given[0], '.') << Given;
            EXPECT_EQ(Given.substr(Given.size() - 4), Wanted.substr(Wanted.size() - 4));
        }
}

// A message whose parts name the files Names.
std::string HostileMessage(const std::vector<std::string>& Names) {
    // Every part carries the same five byte body. Names go into the quoted header value as they
    // are, so a name with a quote in it would end the value early.
    std::string Raw =
        "From: bad@example.org\r\nTo: tester@example.org\r\nSubject: Files\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
        "Content-Type: text/plain\r\n\r\nSee the files.\r\n";
    for (const std::string& Name : Names)
        Raw += "--b1\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
               "Content-Disposition: attachment; filename=\"" +
               Name + "\"\r\n\r\naGVsbG8=\r\n";
    return Raw + "--b1--\r\n";
}

TEST_F(TMailTest, HostileAttachmentNamesStayInsideTheFolder) {
    Mail->AddMessage(
        HostileMessage({"../../x", "/etc/passwd", "", "twice.txt", "twice.txt", "..", "sub/../../y"}), false);
    // A file of the first wanted name is there already and must stay as it is.
    ASSERT_TRUE(QFile(QString::fromStdString(Folder() + "/x")).open(QIODevice::WriteOnly));

    // The local variable hides the fixture's method of the same name, hence this->.
    auto Client = this->Client(Mail->Account());
    std::vector<TMailEnvelope> Envelopes;
    ASSERT_TRUE(Client->Envelopes(Envelopes).Ok);
    ASSERT_EQ(Envelopes.size(), 1u);
    TMailMessage Message;
    TMailStatus Status = Client->Fetch(Envelopes[0].Uid, Folder(), Message);
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    EXPECT_EQ(Message.Text, "See the files.");
    std::vector<std::string> Names;
    for (const TMailAttachment& A : Message.Attachments) {
        Names.push_back(A.Name);
        EXPECT_EQ(A.Path, Folder() + "/" + A.Name);
        EXPECT_EQ(A.Size, 5u);
        QFile F(QString::fromStdString(A.Path));
        ASSERT_TRUE(F.open(QIODevice::ReadOnly)) << A.Path;
        EXPECT_EQ(F.readAll(), "hello");
        // Files from mail must be readable by their owner alone.
        EXPECT_EQ(F.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0) << A.Path;
    }
    // Names taken on disk and names given earlier in the same message both count: x was on disk,
    // twice.txt came up twice, and the empty name and the two dots share one stem.
    EXPECT_EQ(Names, (std::vector<std::string>{"x (2)", "passwd", "attachment", "twice.txt", "twice (2).txt",
                                               "attachment (2)", "y"}));
    // Still empty, so no attachment was written over the earlier file.
    EXPECT_EQ(QFileInfo(QString::fromStdString(Folder() + "/x")).size(), 0);
    const QDir::Filters All = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    // A name that climbed out would appear here or one level down. Hidden and system entries are
    // listed too, so a file with a leading dot can't slip through.
    EXPECT_EQ(QDir(QString::fromStdString(Outer())).entryList(All), QStringList{"a"})
        << "a file was written outside";
    EXPECT_EQ(QDir(QString::fromStdString(Outer() + "/a")).entryList(All), QStringList{"b"})
        << "a file was written outside";
    QDirIterator Inside(QString::fromStdString(Folder()), QDir::AllEntries | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
    int Count = 0;
    while (Inside.hasNext()) {
        Inside.next();
        // A directory here would mean that a path such as sub/ was recreated instead of being
        // reduced to its last part.
        EXPECT_TRUE(Inside.fileInfo().isFile()) << Inside.filePath().toStdString();
        ++Count;
    }
    // Seven attachments and the file that was there before.
    EXPECT_EQ(Count, 8);
}

// A message larger than the client reads is refused before it travels, over both protocols.
TEST_F(TMailTest, OversizedMessageIsRefused) {
    // Lines of 1 000 bytes, just past the limit.
    std::string Body(IMailClient::MaxMessageSize + 1000, 'x');
    // Each step overwrites two bytes with two, at 998, 1998 and so on, so the body keeps its
    // length. The condition At + 1 < size keeps the last replacement inside the string.
    for (size_t At = 998; At + 1 < Body.size(); At += 1000)
        Body.replace(At, 2, "\r\n");
    Mail->AddMessage(MailTestSupport::RawMessage("big@example.org", "tester@example.org", "Huge", Body),
                     false);
    // The body is huge and no longer needed once the message is stored, so its memory is given
    // back before the clients run.
    Body.clear();
    Body.shrink_to_fit();
    for (TMailProtocol Protocol : {TMailProtocol::Imap, TMailProtocol::Pop3}) {
        SCOPED_TRACE(Protocol == TMailProtocol::Imap ? "IMAP" : "POP3");
        auto Client = this->Client(Mail->Account(Protocol));
        std::vector<TMailEnvelope> Envelopes;
        ASSERT_TRUE(Client->Envelopes(Envelopes).Ok);
        ASSERT_EQ(Envelopes.size(), 1u);
        // The size is already known from the listing, which lets the client refuse without loading
        // the message.
        EXPECT_GT(Envelopes[0].Size, IMailClient::MaxMessageSize);
        TMailMessage Message;
        TMailStatus Status = Client->Fetch(Envelopes[0].Uid, Folder(), Message);
        EXPECT_FALSE(Status.Ok);
        EXPECT_NE(Status.Reason.find("too large"), std::string::npos) << Status.Reason;
        // A refusal must leave nothing behind, not even a partly written file.
        EXPECT_TRUE(QDir(QString::fromStdString(Folder())).isEmpty());
    }
    // The refusals over both protocols must not cost the user the message: it is still on the
    // server.
    EXPECT_EQ(Mail->MessageFiles(true).size(), 1u);
}

} // namespace
