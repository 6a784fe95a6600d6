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
