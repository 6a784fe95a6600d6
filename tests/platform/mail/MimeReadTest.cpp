// Received messages taken apart: which part is the text, in UTF-8, and what becomes an attachment.
#include "platform/mail/MailModule.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const std::string Head = "From: a@example.org\r\nSubject: s\r\nMIME-Version: 1.0\r\n";

std::string Multipart(const std::string& Type, const std::vector<std::string>& Parts) {
    std::string Raw = Head + "Content-Type: " + Type + "; boundary=\"b\"\r\n\r\n";
    for (const std::string& Part : Parts)
        Raw += "--b\r\n" + Part + "\r\n";
    return Raw + "--b--\r\n";
}

TEST(MimeRead, FindsTheTextAndTheAttachments) {
    const struct {
        const char* Name;
        std::string Raw;
        const char* Text;
        std::vector<std::string> Attachments; // name and type
    } Cases[] = {
        {"Latin1QuotedPrintable",
         Head + "Content-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: "
                "quoted-printable\r\n\r\nGr=FC=DFe\r\n",
         "Grüße\r\n",
         {}},
        {"HtmlOnly", Head + "Content-Type: text/html\r\n\r\n<p>Hi</p>", "<p>Hi</p>", {}},
        {"PlainBeatsHtml",
         Multipart("multipart/alternative",
                   {"Content-Type: text/html\r\n\r\n<p>Hi</p>", "Content-Type: text/plain\r\n\r\nHi"}),
         "Hi",
         {}},
        {"SecondPlainText",
         Multipart("multipart/mixed",
                   {"Content-Type: text/plain\r\n\r\nHi", "Content-Type: text/plain\r\n\r\nPS"}),
         "Hi",
         {"attachment", "text/plain"}},
        {"InlinePictureWithoutName",
         Multipart("multipart/related",
                   {"Content-Type: text/plain\r\n\r\nSee",
                    "Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\naGVsbG8="}),
         "See",
         {"attachment", "image/png"}},
        {"EncodedFileName",
         Multipart("multipart/mixed", {"Content-Type: text/plain\r\n\r\nx",
                                       "Content-Type: application/zip\r\nContent-Disposition: attachment; "
                                       "filename=\"=?UTF-8?B?U3RyYW5kIMOkLnppcA==?=\"\r\n\r\nzz"}),
         "x",
         {"Strand ä.zip", "application/zip"}},
    };
    const IMailModule* Module = MailModule();
    ASSERT_NE(Module, nullptr);
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QTemporaryDir Folder;
        TMailMessage Message;
        TMailStatus Status =
            Module->ReadMessage(Case.Raw.data(), Case.Raw.size(), Folder.path().toStdString(), Message);
        ASSERT_TRUE(Status.Ok) << Status.Reason;
        EXPECT_EQ(Message.Text, Case.Text);
        std::vector<std::string> Attachments;
        for (const TMailAttachment& A : Message.Attachments)
            Attachments.insert(Attachments.end(), {A.Name, A.MimeType});
        EXPECT_EQ(Attachments, Case.Attachments);
        EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files).size(),
                  static_cast<qsizetype>(Message.Attachments.size()));
    }
}

} // namespace
