// Runs the shell tests inside a QApplication on the offscreen platform, with a data folder of
// their own so that what they send to the trash lands in a trash of their own.
#include "shell/UNavChangeThread.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char Template[] = "/tmp/lumivex-shell-data-XXXXXX";
    const std::string Data = mkdtemp(Template);
    setenv("XDG_DATA_HOME", Data.c_str(), 1);
    QApplication App(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int Result = RUN_ALL_TESTS();
    // The device-change relay lives to the end, as in the program.
    TNavDeviceChangeHandler::FreeInstance();
    std::error_code Ignored;
    std::filesystem::remove_all(Data, Ignored);
    return Result;
}
