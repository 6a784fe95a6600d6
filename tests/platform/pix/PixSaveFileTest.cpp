// How a save treats the file it replaces: links, owner and mode, hard links, read-only files,
// long names and the temporaries of killed saves.
#include "PixTestSupport.h"
#include "../../support/SystemTestSupport.h"

#include "platform/pix/PixFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace PixSaveFileTest {

namespace fs = std::filesystem;

int32_t SavePng(const std::string& Name, int32_t Width) {
    TBitmapHandleRecord B = PixTestBitmap(Width, 2, 24);
    const int32_t Code = Pix_SaveBitmap(Name, &B, FILE_PNG, 0, 0, nullptr);
    Pix_FreeBitmap(&B);
    return Code;
}

int32_t WidthOf(const std::string& Name) {
    FILEINFO Info{};
    Info.uStructSize = sizeof(Info);
    return Pix_FileInfo(Name, &Info, sizeof(Info), 0, nullptr) == PIX_SUCCESS ? Info.Width : 0;
}

struct stat StatOf(const std::string& Name) {
    struct stat St {};
    EXPECT_EQ(::lstat(Name.c_str(), &St), 0) << Name;
    return St;
}

TEST(PixSaveFile, SaveThroughALinkKeepsTheLinkOwnerAndMode) {
    TPixTempDir Dir;
    const std::string Real = Dir.Path("real.png"), Link = Dir.Path("link.png");
    ASSERT_EQ(SavePng(Real, 3), PIX_SUCCESS);
    ASSERT_EQ(::chmod(Real.c_str(), 0640), 0);
    if (RunningAsRoot()) {
        ASSERT_EQ(::chown(Real.c_str(), OtherUid, OtherGid), 0);
    }
    fs::create_symlink("real.png", Link);
    ASSERT_EQ(SavePng(Link, 5), PIX_SUCCESS);
    EXPECT_TRUE(fs::is_symlink(Link));
    EXPECT_EQ(WidthOf(Real), 5);
    EXPECT_EQ(StatOf(Real).st_mode & 07777, 0640u);
    if (RunningAsRoot()) {
        EXPECT_EQ(StatOf(Real).st_uid, OtherUid);
    }
}

TEST(PixSaveFile, HardLinkedPictureIsWrittenInPlace) {
    TPixTempDir Dir;
    const std::string A = Dir.Path("a.png"), B = Dir.Path("b.png");
    ASSERT_EQ(SavePng(A, 3), PIX_SUCCESS);
    ASSERT_EQ(::link(A.c_str(), B.c_str()), 0);
    ASSERT_EQ(SavePng(A, 7), PIX_SUCCESS);
    EXPECT_EQ(WidthOf(B), 7);
    EXPECT_EQ(StatOf(A).st_ino, StatOf(B).st_ino);
    ASSERT_EQ(SavePng(B, 2), PIX_SUCCESS); // a shorter file leaves no tail of the longer one
    EXPECT_EQ(WidthOf(A), 2);
    EXPECT_EQ(fs::file_size(A), PixReadFile(B).size());
}

TEST(PixSaveFile, LongNamesSaveAndKilledSavesLeaveNothingBehind) {
    TPixTempDir Dir;
    const pid_t Gone = ::fork();
    if (Gone == 0) ::_exit(0);
    ::waitpid(Gone, nullptr, 0);
    const std::string Stale = Dir.Path(".x.png.lumivex-" + std::to_string(Gone) + "-0.tmp");
    PixWriteFile(Stale, "half a picture");
    const std::string Long = Dir.Path(std::string(251, 'p') + ".png");
    ASSERT_EQ(SavePng(Long, 4), PIX_SUCCESS);
    EXPECT_EQ(WidthOf(Long), 4);
    EXPECT_FALSE(fs::exists(Stale));
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(Long).parent_path()), {}), 1);
}

TEST(PixSaveFile, ReadOnlyPictureIsRefused) {
    SKIP_UNLESS_ROOT();
    TPixTempDir Dir;
    const std::string Name = Dir.Path("locked.png");
    ASSERT_EQ(SavePng(Name, 3), PIX_SUCCESS);
    ASSERT_EQ(::chmod(Name.c_str(), 0444), 0);
    ASSERT_EQ(::chown(Name.c_str(), OtherUid, OtherGid), 0);
    ASSERT_EQ(::chown(fs::path(Name).parent_path().c_str(), OtherUid, OtherGid), 0);
    EXPECT_EQ(RunAsUser(OtherUid, OtherGid, [&] { return SavePng(Name, 6) == PIX_ERROR_FILE_READONLY ? 0 : 1; }), 0);
    EXPECT_EQ(WidthOf(Name), 3);
}

} // namespace PixSaveFileTest
