// Glyph file names of the forms resolved under the resource folder.
#include "buttons/KitGlyphFiles.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/ProgramFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A resource folder of its own holding one glyph, and a user's folder (LUMIVEX_HOME) holding
// another, which is never taken.
struct GlyphFiles : ::testing::Test {
    // The process id gives each test process its own folder, so parallel runs do not delete each
    // other's files. Root must stay declared before the two paths built from it, as members are
    // initialised in declaration order.
    std::filesystem::path Root = std::filesystem::temp_directory_path() / ("kitglyphs-" + std::to_string(::getpid()));
    std::filesystem::path Resources = Root / "resources";
    std::filesystem::path User = Root / "user";
    void SetUp() override {
        std::filesystem::create_directories(Resources / "Bmps");
        std::filesystem::create_directories(User / "Bmps");
        std::ofstream(Resources / "Bmps" / "Pilicul.bmp") << "x";
        std::ofstream(User / "Bmps" / "Stop.bmp") << "x";
        SetResourceFolder(Resources.string());
        // The last argument replaces a value already set in the environment.
        setenv("LUMIVEX_HOME", User.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("LUMIVEX_HOME");
        SetResourceFolder("");
        std::filesystem::remove_all(Root);
    }
};

TEST_F(GlyphFiles, BackslashesAndAnyCaseUnderTheResourceFolder) {
    const std::string Expected = (Resources / "Bmps" / "Pilicul.bmp").string();
    EXPECT_EQ(KitGlyphFileName(ResourceFolder() + "\\Bmps\\Pilicul.Bmp"), Expected);
    EXPECT_EQ(KitGlyphFileName(ResourceFolder() + "\\BMPS\\PILICUL.BMP"), Expected);
    // A name that starts with a backslash and carries no folder is also looked up under the
    // resource folder.
    EXPECT_EQ(KitGlyphFileName("\\Bmps\\pilicul.bmp"), Expected);
}

TEST_F(GlyphFiles, AGlyphOnlyInTheUsersFolderIsNotFound) {
    // Stop.bmp does exist in the user's folder, so the error shows that the search does not fall
    // back to it; Missing.Bmp exists in neither.
    EXPECT_THROW(KitGlyphFileName("\\Bmps\\Stop.Bmp"), EFOpenError);
    EXPECT_THROW(KitGlyphFileName(ResourceFolder() + "\\Bmps\\Missing.Bmp"), EFOpenError);
}

}  // namespace
