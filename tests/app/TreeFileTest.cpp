// The reader of a web document's files: regular files of the document's folder tree only, every
// link followed before the check, nothing larger than the limit, and nothing that could block.
#include "app/TreeFile.h"

#include "AppTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TreeFileFixture : ::testing::Test {
    QTemporaryDir Dir;
    std::string Root = Path("doc");

    void SetUp() override {
        QDir(Dir.path()).mkpath("doc/sub");
        QDir(Dir.path()).mkpath("doc-other");
        WriteBytes(Path("doc/page.htm"), "page");
        WriteBytes(Path("doc/sub/pic.png"), "picture");
        WriteBytes(Path("secret.txt"), "secret");
        WriteBytes(Path("doc-other/next.htm"), "beside");
        ASSERT_EQ(::symlink("sub/pic.png", Path("doc/inner-link.png").c_str()), 0);
        ASSERT_EQ(::symlink(Path("secret.txt").c_str(), Path("doc/outer-link.txt").c_str()), 0);
        ASSERT_EQ(::symlink("/dev/null", Path("doc/device.png").c_str()), 0);
        ASSERT_EQ(::symlink("..", Path("doc/sub/up").c_str()), 0);
        ASSERT_EQ(::mkfifo(Path("doc/pipe.png").c_str(), 0600), 0);
    }
    std::string Path(const std::string& Name) const { return Dir.filePath(QString::fromStdString(Name)).toStdString(); }
};

TEST_F(TreeFileFixture, OnlyRegularFilesInsideTheTreeAreRead) {
    struct TCase {
        std::string File;
        const char* Expected;  // nullptr: refused
    };
    const TCase Cases[] = {
        {Path("doc/page.htm"), "page"},
        {Path("doc/sub/pic.png"), "picture"},
        {Path("doc/inner-link.png"), "picture"},      // a link that stays in the tree
        {Path("doc/sub/up/page.htm"), "page"},         // a link up that stays in the tree
        {Path("doc/sub/../page.htm"), "page"},
        {Path("doc/../secret.txt"), nullptr},          // "../" out of the tree
        {Path("doc/sub/up/../secret.txt"), nullptr},
        {Path("doc/outer-link.txt"), nullptr},         // a link out of the tree
        {Path("doc-other/next.htm"), nullptr},         // a folder whose name only starts alike
        {Path("doc/device.png"), nullptr},             // a device reached through a link
        {Path("doc/pipe.png"), nullptr},               // a FIFO: opening it would wait for a writer
        {Path("doc/sub"), nullptr},                    // a folder
        {Path("doc/missing.png"), nullptr},
        {"/dev/zero", nullptr},
        {"/etc/passwd", nullptr},
        {Path("doc"), nullptr},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.File);
        const std::optional<std::string> Bytes = ReadTreeFile(Root, Case.File, 1000);
        EXPECT_EQ(IsTreeFile(Root, Case.File), Case.Expected != nullptr);
        ASSERT_EQ(Bytes.has_value(), Case.Expected != nullptr);
        if (Case.Expected) {
            EXPECT_EQ(*Bytes, Case.Expected);
        }
    }
}

TEST_F(TreeFileFixture, AFileLargerThanTheLimitIsRefused) {
    EXPECT_EQ(ReadTreeFile(Root, Path("doc/sub/pic.png"), 7), "picture");
    EXPECT_FALSE(ReadTreeFile(Root, Path("doc/sub/pic.png"), 6).has_value());
    const std::string Big(200 * 1024, 'x');  // more than one read
    WriteBytes(Path("doc/big.htm"), Big);
    EXPECT_EQ(ReadTreeFile(Root, Path("doc/big.htm"), Big.size()), Big);
    EXPECT_FALSE(ReadTreeFile(Root, Path("doc/big.htm"), Big.size() - 1).has_value());
}

TEST_F(TreeFileFixture, TheTreeMayBeReachedThroughALink) {
    ASSERT_EQ(::symlink(Root.c_str(), Path("doc-link").c_str()), 0);
    EXPECT_EQ(ReadTreeFile(Path("doc-link"), Path("doc-link/page.htm"), 100), "page");
    EXPECT_EQ(ReadTreeFile(Path("doc-link"), Path("doc/page.htm"), 100), "page");
    EXPECT_FALSE(ReadTreeFile(Path("doc-link"), Path("secret.txt"), 100).has_value());
}

}  // namespace
