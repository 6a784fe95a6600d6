// Runs the namespace tests in a QApplication on the offscreen platform, with a home folder of
// their own so that the desktop and the special folders are the tests' own folders.
#include "ShTestHome.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

std::string GTestHome;

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char Template[] = "/tmp/lumivex-shellns-home-XXXXXX";
    GTestHome = mkdtemp(Template);
    setenv("HOME", GTestHome.c_str(), 1);
    for (const char* Name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DESKTOP_DIR",
                             "XDG_PICTURES_DIR", "XDG_DOCUMENTS_DIR", "XDG_MUSIC_DIR", "XDG_VIDEOS_DIR"})
        unsetenv(Name);
    QApplication App(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int Result = RUN_ALL_TESTS();
    std::error_code Ignored;
    std::filesystem::remove_all(GTestHome, Ignored);
    return Result;
}
