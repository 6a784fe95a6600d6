/*
 * Checks that file sizes are read and written out in full 64-bit range, both plain and with
 * grouped digits. A missing file and a folder both count as size 0.
 */
#include "app/FileSizeText.h"

#include "rtl/SysUtils.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The size is 3 * 1073741824, above the largest signed 32-bit number, 2147483647, so a narrower
// type anywhere on the way would change the result.
TEST(FileSizeText, SizesBeyondTwoGigabytesAreRead) {
    QTemporaryDir Dir;
    const std::string Name = Dir.filePath("big.avi").toStdString();
    const int Fd = ::open(Name.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(Fd, 0);
    // A sparse file: no disk space is taken.
    ASSERT_EQ(::ftruncate(Fd, 3221225472LL), 0);
    ::close(Fd);
    EXPECT_EQ(GetFileSize(Name), 3221225472LL);
    EXPECT_EQ(GetFileSize(Dir.filePath("missing.avi").toStdString()), 0);
    EXPECT_EQ(GetFileSize(Dir.path().toStdString()), 0);
}

TEST(FileSizeText, BothStatusBarForms) {
    // FormatSettings is shared by the whole program, so it is put back at the end to keep the
    // comma from reaching other tests.
    const TFormatSettings Saved = FormatSettings;
    FormatSettings.ThousandSeparator = ",";
    const struct {
        int64_t Size;
        const char* Plain;
        const char* Grouped;
    } Cases[] = {
        {1, "1 Bytes", "1 Bytes"},
        {1234567, "1234567 Bytes", "1,234,567 Bytes"},
        {3221225472LL, "3221225472 Bytes", "3,221,225,472 Bytes"},
        {1234567890123456LL, "1234567890123456 Bytes", "1,234,567,890,123,456 Bytes"},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(SizeBytesText(C.Size), C.Plain);
        EXPECT_EQ(GroupedSizeBytesText(C.Size), C.Grouped);
    }
    FormatSettings = Saved;
}

} // namespace
