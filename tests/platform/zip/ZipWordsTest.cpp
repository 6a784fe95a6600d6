#include "platform/zip/ZipWords.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace ZipWordsTestImpl {

struct TWords {
    int ZipCode;
    int SystemCode;
    const char* Words;
};

// Each of libzip's codes in the program's words; a code that reads, writes or opens a file names
// the system's reason after it, when one came.
const TWords Table[] = {
    {ZIP_ER_MULTIDISK, 0, "the archive is split over several disks, which the program does not read"},
    {ZIP_ER_RENAME, EACCES, "the archive could not take its name: you have no permission for it"},
    {ZIP_ER_CLOSE, EIO, "the archive could not be finished: the disk could not be read or written"},
    {ZIP_ER_SEEK, 0, "the archive cannot be read"},
    {ZIP_ER_READ, EIO, "the archive cannot be read: the disk could not be read or written"},
    {ZIP_ER_TELL, 0, "the archive cannot be read"},
    {ZIP_ER_WRITE, ENOSPC, "the archive cannot be written: the disk is full"},
    {ZIP_ER_CRC, 0, "the archive is damaged: a file in it does not match its check sum"},
    {ZIP_ER_NOENT, 0, "the file is not in the archive"},
    {ZIP_ER_EXISTS, 0, "the archive exists already"},
    {ZIP_ER_OPEN, ENOENT, "the archive cannot be opened: it does not exist"},
    {ZIP_ER_TMPOPEN, EACCES, "no working file could be made beside the archive: you have no permission for it"},
    {ZIP_ER_ZLIB, 0, "the archive is damaged: a file in it cannot be unpacked"},
    {ZIP_ER_COMPRESSED_DATA, 0, "the archive is damaged: a file in it cannot be unpacked"},
    {ZIP_ER_MEMORY, 0, "there is not enough memory"},
    {ZIP_ER_CHANGED, 0, "a file changed while it was being packed"},
    {ZIP_ER_COMPNOTSUPP, 0, "a file in it is packed in a way the program does not read"},
    {ZIP_ER_EOF, 0, "the archive is damaged: it ends too early"},
    {ZIP_ER_NOZIP, 0, "it is not a zip archive"},
    {ZIP_ER_INCONS, 0, "the archive is damaged"},
    {ZIP_ER_REMOVE, EBUSY, "the old archive could not be removed: it is in use"},
    {ZIP_ER_ENCRNOTSUPP, 0, "a file in it is encrypted in a way the program does not read"},
    {ZIP_ER_RDONLY, 0, "the archive can only be read"},
    {ZIP_ER_NOPASSWD, 0, "a file in it needs a password"},
    {ZIP_ER_WRONGPASSWD, 0, "the password is wrong"},
    {ZIP_ER_CANCELLED, 0, "it was stopped"},
    // The codes that tell of the program's own use of libzip, and any code of a later libzip.
    {ZIP_ER_INVAL, 0, "the archive could not be handled"},
    {ZIP_ER_INTERNAL, 0, "the archive could not be handled"},
    {ZIP_ER_ZIPCLOSED, 0, "the archive could not be handled"},
    {ZIP_ER_OPNOTSUPP, 0, "the archive could not be handled"},
    {ZIP_ER_INUSE, 0, "the archive could not be handled"},
    {ZIP_ER_DELETED, 0, "the archive could not be handled"},
    {99, 0, "the archive could not be handled"},
};

} // namespace ZipWordsTestImpl

TEST(ZipWords, EachCodeHasTheProgramsWords) {
    for (const auto& Row : ZipWordsTestImpl::Table)
        EXPECT_EQ(ZipErrorWords(Row.ZipCode, Row.SystemCode), Row.Words) << Row.ZipCode << " " << Row.SystemCode;
}

// An archive refused at its opening is told in the same words, the system's reason being unknown.
TEST(ZipWords, AnOpeningRefusedIsToldInTheSameWords) {
    EXPECT_EQ(ZipOpenErrorWords(ZIP_ER_NOZIP), "it is not a zip archive");
    EXPECT_EQ(ZipOpenErrorWords(ZIP_ER_INCONS), "the archive is damaged");
}
