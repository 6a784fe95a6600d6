// Test entry: HOME and the XDG folders point into a private folder (so that a test can look for
// a password in every file the tests' user owns), then every test.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    QTemporaryDir Home;
    for (const char* Variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QString Folder = Home.path() + "/" + Variable;
        QDir().mkpath(Folder);
        ::setenv(Variable, Folder.toLocal8Bit().constData(), 1);
    }
    QCoreApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
