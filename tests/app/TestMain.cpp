// Test entry: a QApplication on the offscreen platform and the framework's application object,
// then every test.
#include "ui/Application.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication App(argc, argv);
    // No test writes into the user's real folder: a test that starts the program names its own,
    // and the others find this empty one.
    const QTemporaryDir UserFolder;
    setenv("LUMIVEX_HOME", UserFolder.path().toUtf8().constData(), 1);
    Application->Initialize();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
