// Pictures read through Qt's readers from bytes: each held to what its bytes could fill (a GIF
// walked before its reader is made), while a picture its bytes fill still reads.
#include "platform/win/QtPicture.h"

#include "../../support/PictureFixtures.h"

#include <gtest/gtest.h>

TEST(QtPicture, PicturesFromBytesAreHeldToWhatTheirBytesCouldFill) {
    for (const TBytesPicture& C : BytesPictures()) {
        SCOPED_TRACE(C.Name);
        const TQtPicture Read = ReadQtPicture(QByteArray::fromStdString(C.Data));
        EXPECT_EQ(Read.Image.width(), C.Width);
        EXPECT_EQ(Read.Image.height(), C.Height);
        EXPECT_EQ(Read.Problem, C.Problem);
    }
}

// The reader's first guess counts as a GIF's name does: bytes whose signature is no GIF's but
// that a reader told "gif" takes for one are walked as one first.
TEST(QtPicture, BytesGivenAsAGifAreWalkedWhateverTheirSignature) {
    const std::string Far = OneFrameGif(512, 0, 60000, 60000, 32768, 1);
    const TQtPicture Read = ReadQtPicture(QByteArray::fromStdString("GI?89a" + Far.substr(6)), "gif");
    EXPECT_TRUE(Read.Image.isNull());
    EXPECT_EQ(Read.Problem, "its GIF data cannot fill the size it declares");
}

// A longest side, when given, refuses a larger picture its bytes could fill, and only that.
TEST(QtPicture, APictureLongerThanTheSideAskedForIsRefused) {
    const std::string Wide = TinyPicture("png", 300, 2);
    const struct {
        int MostSide;
        int Width;  // 0: refused
    } Cases[] = {{0, 300}, {300, 300}, {299, 0}, {2, 0}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.MostSide);
        const TQtPicture Read = ReadQtPicture(QByteArray::fromStdString(Wide), "png", C.MostSide);
        EXPECT_EQ(Read.Image.width(), C.Width);
        EXPECT_EQ(Read.Problem, C.Width ? "" : "it is larger than " + std::to_string(C.MostSide) + " pixels a side");
    }
}

// Why a picture is not read is said in the program's words, never in Qt's ("Unable to read image
// data", "Unsupported image format").
TEST(QtPicture, APictureNotReadIsToldInTheProgramsWords) {
    const std::string Png = TinyPicture("png", 4, 4);
    const struct {
        const char* Name;
        std::string Data;
        const char* Format;
        const char* Problem;
    } Cases[] = {
        {"not a picture", "plain text, no picture at all", "", "it is not a picture the program reads"},
        {"a PNG cut short", Png.substr(0, Png.size() / 2), "png", "its data is damaged"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TQtPicture Read = ReadQtPicture(QByteArray::fromStdString(C.Data), C.Format);
        EXPECT_TRUE(Read.Image.isNull());
        EXPECT_EQ(Read.Problem, C.Problem);
    }
}

TEST(QtPicture, EachReaderAndWriterErrorHasTheProgramsWords) {
    const std::pair<QImageReader::ImageReaderError, const char*> Read[] = {
        {QImageReader::FileNotFoundError, "it does not exist"},
        {QImageReader::DeviceError, "it cannot be read"},
        {QImageReader::UnsupportedFormatError, "it is not a picture the program reads"},
        {QImageReader::InvalidDataError, "its data is damaged"},
        {QImageReader::UnknownError, "it cannot be read as a picture"},
    };
    for (const auto& [Error, Words] : Read) EXPECT_EQ(QtReadErrorWords(Error), Words);
    const std::pair<QImageWriter::ImageWriterError, const char*> Write[] = {
        {QImageWriter::DeviceError, "it cannot be written"},
        {QImageWriter::UnsupportedFormatError, "the program does not write pictures of that kind"},
        {QImageWriter::InvalidImageError, "the picture cannot be stored in that kind of file"},
        {QImageWriter::UnknownError, "it cannot be written as a picture"},
    };
    for (const auto& [Error, Words] : Write) EXPECT_EQ(QtWriteErrorWords(Error), Words);
}
