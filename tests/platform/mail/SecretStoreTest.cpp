// Passwords go to the desktop's secret store when one answers, and otherwise stay in memory:
// never into a file.
#include "MailTestSupport.h"

#include "platform/mail/SecretStore.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

// Set to "1" only in the environment of the run that GoesToTheDesktopsKeyring starts: the child
// test skips itself without it, and the other two skip themselves with it, so the child run cannot
// start another.
constexpr char ChildVariable[] = "LUMIVEX_MAIL_KEYRING_CHILD";
constexpr char Server[] = "imap.example.org";
constexpr char User[] = "anna";
constexpr char Password[] = "Keyring-pw-9d2e";

// Run by SecretStore.GoesToTheDesktopsKeyring inside its private keyring session.
TEST(SecretStoreChild, StoresInTheKeyring) {
    if (!std::getenv(ChildVariable)) GTEST_SKIP() << "runs inside the keyring session only";
    std::string Found;
    // The session's folder is new, so nothing may be found yet; what the later lookup finds can
    // then only come from Store.
    EXPECT_FALSE(SecretStore::Lookup(Server, User, Found));
    EXPECT_EQ(SecretStore::Store(Server, User, Password), SecretStore::TPlace::Desktop);
    ASSERT_TRUE(SecretStore::Lookup(Server, User, Found));
    EXPECT_EQ(Found, Password);
    // The keyring holds it: another program finds it there.
    QString Output;
    ASSERT_TRUE(MailTest::Run("secret-tool", {"lookup", "server", Server, "user", User}, &Output))
        << Output.toStdString();
    EXPECT_EQ(Output.toStdString(), Password);
    SecretStore::Forget(Server, User);
    EXPECT_FALSE(SecretStore::Lookup(Server, User, Found));
    // Stored again after Forget, so that the keyring holds the password when the session ends and
    // the parent's search of the folder has an entry to test.
    EXPECT_EQ(SecretStore::Store(Server, User, Password), SecretStore::TPlace::Desktop);
}

TEST(SecretStore, GoesToTheDesktopsKeyring) {
    if (std::getenv(ChildVariable)) GTEST_SKIP();
    QTemporaryDir Folder;
    QProcessEnvironment Extra;
    Extra.insert(ChildVariable, "1");
    QString Output;
    EXPECT_TRUE(MailTest::RunWithKeyring(Folder.path(), QCoreApplication::applicationFilePath(),
                                         {"--gtest_filter=SecretStoreChild.*"}, Extra, &Output))
        << Output.toStdString();
    // A skipped test also ends the run with success, but gtest then counts 0 tests as passed; this
    // line shows that the child test really ran.
    EXPECT_TRUE(Output.contains("[  PASSED  ] 1 test")) << Output.toStdString();
    // The keyring's file is encrypted; no file of the session's home holds the password.
    EXPECT_TRUE(MailTest::FilesHolding(Folder.path(), Password).empty());
}

TEST(SecretStore, WithoutASecretServiceKeepsThePasswordInMemory) {
    if (std::getenv(ChildVariable)) GTEST_SKIP();
    QTemporaryDir Nowhere;
    const QByteArray Before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // The socket's path lies in a new, empty folder, so no bus can answer there and Store has to
    // fall back to memory.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + Nowhere.path().toLocal8Bit() + "/no-bus");
    std::string Found;
    EXPECT_FALSE(SecretStore::Lookup(Server, "bert", Found));
    EXPECT_EQ(SecretStore::Store(Server, "bert", Password), SecretStore::TPlace::Session);
    ASSERT_TRUE(SecretStore::Lookup(Server, "bert", Found));
    EXPECT_EQ(Found, Password);
    // An entry belongs to server and user together: the same user on another server finds nothing.
    EXPECT_FALSE(SecretStore::Lookup("other.example.org", "bert", Found));
    SecretStore::Forget(Server, "bert");
    EXPECT_FALSE(SecretStore::Lookup(Server, "bert", Found));
    qputenv("DBUS_SESSION_BUS_ADDRESS", Before);
    EXPECT_TRUE(MailTest::FilesHolding(qEnvironmentVariable("HOME"), Password).empty());
}

} // namespace
