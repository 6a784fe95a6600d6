/*
 * Checks that system error codes become the program's own plain words, and that the sentence form
 * of those words is fit to show to the user. A table pairs codes with the exact words, and one
 * test walks it; the other tries the sentence form on three codes. Codes without words of their
 * own share one general phrase.
 */
#include "rtl/SystemErrors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace SystemErrorsTestImpl {

// Words points to a string literal, which lasts as long as the program, so rows can be copied
// freely.
struct TWords {
    int Code;
    const char* Words;
};

// The codes the user meets with files, folders, disks and connections, each in the program's words.
const TWords Table[] = {
    {ENOENT, "it does not exist"},
    {ENOTDIR, "a part of its path is not a folder"},
    {EISDIR, "it is a folder"},
    {EEXIST, "it exists already"},
    {ENOTEMPTY, "the folder is not empty"},
    {EACCES, "you have no permission for it"},
    {EPERM, "you have no permission for it"},
    {EROFS, "the disk can only be read"},
    {ENOSPC, "the disk is full"},
    {EDQUOT, "your share of the disk is used up"},
    {EFBIG, "the file would grow too large"},
    {EIO, "the disk could not be read or written"},
    {ENAMETOOLONG, "its name is too long"},
    {ELOOP, "its links lead round in a circle"},
    {EXDEV, "it is on another disk"},
    {EBUSY, "it is in use"},
    {ETXTBSY, "it is in use"},
    {EMFILE, "too many files are open"},
    {ENFILE, "too many files are open"},
    {ENOMEM, "there is not enough memory"},
    {ENXIO, "the device is not there"},
    {ENODEV, "the device is not there"},
    {EAGAIN, "the system is busy, try again"},
    {EINTR, "it was interrupted"},
    {ECONNREFUSED, "the server refused the connection"},
    {ECONNRESET, "the connection was broken off"},
    {ECONNABORTED, "the connection was broken off"},
    {EPIPE, "the connection was broken off"},
    {ETIMEDOUT, "there was no answer in time"},
    {EHOSTUNREACH, "the network cannot reach it"},
    {ENETUNREACH, "the network cannot reach it"},
    {ENETDOWN, "the network cannot reach it"},
    {ENOTCONN, "there is no connection"},
    {EINVAL, "the system refused it"},
    {0, "the system refused it"},
    {-7, "the system refused it"},
};

} // namespace SystemErrorsTestImpl

TEST(SystemErrors, EachCodeHasTheProgramsWords) {
    for (const auto& Row : SystemErrorsTestImpl::Table) {
        // The last rows, EINVAL, 0 and -7, give the general phrase, so even a code that is no
        // system error yields words and not an empty text.
        const std::string Words = SystemErrorWords(Row.Code);
        EXPECT_EQ(Words, Row.Words) << Row.Code;
        // Never the system's own text, nor a number.
        if (Row.Code > 0) { EXPECT_NE(Words, std::strerror(Row.Code)) << Row.Code; }
        // A digit would mean that a raw code had slipped into the message. This is checked for 0
        // and -7 as well, which the comparison with strerror leaves out.
        EXPECT_EQ(Words.find_first_of("0123456789"), std::string::npos) << Row.Code;
    }
}

TEST(SystemErrors, TheSentenceStartsWithACapitalAndEndsWithAFullStop) {
    // The sentence is the same words with the first letter raised and a full stop added: "the disk
    // is full" becomes "The disk is full."
    EXPECT_EQ(SystemErrorSentence(ENOSPC), "The disk is full.");
    EXPECT_EQ(SystemErrorSentence(EACCES), "You have no permission for it.");
    // This code is not in the table; the general phrase must pass through the same shaping.
    EXPECT_EQ(SystemErrorSentence(12345), "The system refused it.");
}
