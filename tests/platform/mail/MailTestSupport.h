// The servers every test of this folder shares (started at the first use, stopped at the end),
// an emptied inbox for each test, and messages to put into it.
#pragma once

#include "../../support/MailServers.h"

#include "platform/mail/MailClient.h"
#include "platform/mail/MailReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace MailTestSupport {

// The shared servers; null (and a failure reported) when they cannot be started.
inline MailTest::TMailServers* Servers() {
    static std::unique_ptr<MailTest::TMailServers> Running;
    static std::string Why;
    if (!Running && Why.empty()) {
        Running = std::make_unique<MailTest::TMailServers>();
        Why = Running->Start();
        if (!Why.empty()) Running.reset();
    }
    if (!Running) ADD_FAILURE() << "The mail servers cannot be started: " << Why;
    return Running.get();
}

// An encoded word (RFC 2047, base64) of Bytes, labelled Label.
inline std::string EncodedWord(const std::string& Label, const std::string& Bytes) {
    return "=?" + Label + "?B?" + QByteArray::fromStdString(Bytes).toBase64().toStdString() + "?=";
}

// A plain text message as a sender's program writes it.
inline std::string RawMessage(const std::string& From, const std::string& To, const std::string& Subject,
                              const std::string& Body,
                              const std::string& Date = "Mon, 7 Dec 2026 10:15:00 +0100") {
    return "From: " + From + "\r\nTo: " + To + "\r\nSubject: " + Subject + "\r\nDate: " + Date +
           "\r\nMessage-ID: <" + std::to_string(std::hash<std::string>{}(Subject + Body)) +
           "@test.example>\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + Body +
           "\r\n";
}

// The whole file Path; empty when it cannot be read.
inline std::string ReadAll(const std::string& Path) {
    QFile F(QString::fromStdString(Path));
    return F.open(QIODevice::ReadOnly) ? F.readAll().toStdString() : std::string();
}

// Writes Data as the whole file Path.
inline bool WriteAll(const std::string& Path, const std::string& Data) {
    QFile F(QString::fromStdString(Path));
    return F.open(QIODevice::WriteOnly) &&
           F.write(Data.data(), static_cast<qint64>(Data.size())) == static_cast<qint64>(Data.size());
}

// A test with the servers running, an empty inbox, the servers' authority trusted and a private
// folder for attachments.
class TMailTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mail = Servers();
        ASSERT_NE(Mail, nullptr);
        for (const char* Sub : {"/new", "/cur"})
            for (const QString& Name :
                 QDir(QString::fromStdString(Mail->Maildir() + Sub)).entryList(QDir::Files))
                QFile::remove(QString::fromStdString(Mail->Maildir() + Sub + "/") + Name);
        SetMailAuthorities(Mail->CaFile());
        ASSERT_TRUE(Attachments.isValid());
        ASSERT_TRUE(QDir(Attachments.path()).mkpath("a/b"));
        OuterLimits = MailReader::Limits();
    }
    void TearDown() override {
        MailReader::SetLimits(OuterLimits);
        SetMailAuthorities({});
    }

    std::unique_ptr<IMailClient> Client(const TMailAccount& Account,
                                        const std::string& Password = MailTest::TMailServers::Password) {
        return NewMailClient(Account, Password);
    }
    // The folder for attachments, two levels down in a private folder (Outer).
    std::string Folder() const { return Outer() + "/a/b"; }
    std::string Outer() const { return Attachments.path().toStdString(); }

    MailTest::TMailServers* Mail = nullptr;
    QTemporaryDir Attachments;
    MailReader::TLimits OuterLimits;
};

} // namespace MailTestSupport
