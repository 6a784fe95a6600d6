// Glyph file names of the forms resolved under the program folder.
#include "buttons/KitGlyphFiles.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

struct GlyphFiles : ::testing::Test {
    std::filesystem::path Home = std::filesystem::temp_directory_path() / ("kitglyphs-" + std::to_string(::getpid()));
    std::string OldHome;
    bool HadHome = false;
    void SetUp() override {
        if (const char* H = std::getenv("LUMIVEX_HOME")) {
            OldHome = H;
            HadHome = true;
        }
        std::filesystem::create_directories(Home / "Bmps");
        std::ofstream(Home / "Bmps" / "Pilicul.bmp") << "x";
        setenv("LUMIVEX_HOME", Home.c_str(), 1);
    }
    void TearDown() override {
        if (HadHome) setenv("LUMIVEX_HOME", OldHome.c_str(), 1);
        else unsetenv("LUMIVEX_HOME");
        std::filesystem::remove_all(Home);
    }
};

TEST_F(GlyphFiles, BackslashesAndAnyCaseUnderTheProgramFolder) {
    const std::string Expected = (Home / "Bmps" / "Pilicul.bmp").string();
    EXPECT_EQ(KitGlyphFileName(ProgramFolder() + "\\Bmps\\Pilicul.Bmp"), Expected);
    EXPECT_EQ(KitGlyphFileName(ProgramFolder() + "\\BMPS\\PILICUL.BMP"), Expected);
    EXPECT_EQ(KitGlyphFileName("\\Bmps\\pilicul.bmp"), Expected);
}

TEST_F(GlyphFiles, MissingFileRaisesTheFileError) {
    EXPECT_THROW(KitGlyphFileName(ProgramFolder() + "\\Bmps\\Stop.Bmp"), EFOpenError);
}

}  // namespace
