// Test entry: HOME and the XDG folders point into a private folder (so that a test can look for
// a password in every file the tests' user owns), then every test. LUMIVEX_TEST_MAIL_READER names
// another mail reader to run than the build's in every test (an installed one, or the release
// build's, to try its fence with ReaderFenceTest).
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "platform/mail/MailReader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QTemporaryDir Home;
    for (const char* Variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QString Folder = Home.path() + "/" + Variable;
        QDir().mkpath(Folder);
        ::setenv(Variable, Folder.toLocal8Bit().constData(), 1);
    }
    if (const char* Reader = std::getenv("LUMIVEX_TEST_MAIL_READER")) {
        if (::access(Reader, X_OK) != 0) {
            std::fprintf(stderr, "LUMIVEX_TEST_MAIL_READER names no program: %s\n", Reader);
            return 1;
        }
        MailReader::SetProgram(Reader);
    }
    QCoreApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
