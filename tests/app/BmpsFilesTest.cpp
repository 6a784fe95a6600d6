// Glyph files read ahead into memory at start, and read from their folder otherwise.
#include "app/BmpsFiles.h"

#include "rtl/ProgramFolders.h"
#include "ui/GraphicsObjects.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool SamePixels(TBitmap& A, TBitmap& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
    for (int Y = 0; Y < A.Height(); ++Y)
        for (int X = 0; X < A.Width(); ++X)
            if (A.Canvas()->Pixels(X, Y) != B.Canvas()->Pixels(X, Y)) return false;
    return true;
}

// A resource folder of its own, whose glyph folder is named in another case and also holds a
// FIFO named like a glyph, which nothing may wait on.
struct BmpsFilesRead : ::testing::Test {
    QTemporaryDir Resources;
    fs::path Bmps = fs::path(Resources.path().toStdString()) / "BMPS";
    void SetUp() override {
        fs::create_directory(Bmps);
        fs::copy_file(fs::path(LUMIVEX_RESOURCE_FOLDER) / "Bmps" / "Check.Bmp", Bmps / "Check.Bmp");
        ASSERT_EQ(mkfifo((Bmps / "Pipe.bmp").c_str(), 0600), 0);
        SetResourceFolder(Resources.path().toStdString());
    }
    void TearDown() override { SetResourceFolder(""); }
};

TEST_F(BmpsFilesRead, AGlyphReadAheadLoadsWithoutItsFileInAnyCase) {
    const auto FromFile = LoadBmpsFile("check.bmp");
    ASSERT_FALSE(FromFile->Empty());
    ReadBmpsFiles();
    fs::remove(Bmps / "Check.Bmp");
    const auto ReadAhead = LoadBmpsFile("CHECK.BMP");
    ASSERT_FALSE(ReadAhead->Empty());
    EXPECT_TRUE(SamePixels(*ReadAhead, *FromFile));
    EXPECT_TRUE(LoadBmpsFile("Pipe.bmp")->Empty());
    EXPECT_TRUE(LoadBmpsFile("Missing.bmp")->Empty());
}

TEST_F(BmpsFilesRead, AnotherResourceFolderIsReadFromItsOwnFiles) {
    ReadBmpsFiles();
    QTemporaryDir Other;
    fs::create_directory(fs::path(Other.path().toStdString()) / "Bmps");
    SetResourceFolder(Other.path().toStdString());
    EXPECT_TRUE(LoadBmpsFile("Check.Bmp")->Empty());
}

}  // namespace
