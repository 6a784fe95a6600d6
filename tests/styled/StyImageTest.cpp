// The OLE picture graphic: decoding, measuring, drawing and assigning.
#include "styled/StyImage.h"

#include "StyledTestSupport.h"
#include "rtl/Exceptions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Drawing an empty picture must leave the canvas as it was, so the white surface stays white.
TEST(StyImage, FreshPictureIsEmpty) {
    TStyOlePicture P;
    EXPECT_TRUE(P.Empty());
    EXPECT_EQ(P.Width(), 0);
    EXPECT_EQ(P.Height(), 0);
    TWhiteBitmap B(8, 8);
    P.Draw(B.Canvas(), TRect(0, 0, 8, 8));
    EXPECT_EQ(B.At(4, 4), clWhite);
}

TEST(StyImage, EachFormatMeasuresAndStretches) {
    struct TCase {
        const char* Name;
        std::string Bytes;
        int W, H;
    } Cases[] = {
        {"bmp", TinyPicture("bmp", 4, 2), 4, 2},   {"png", TinyPicture("png", 4, 2), 4, 2},
        {"jpeg", TinyPicture("jpeg", 8, 8), 8, 8}, {"ico", TinyPicture("ico", 16, 16), 16, 16},
        {"gif", TinyGif(), 1, 1},
    };
    for (const TCase& C : Cases) {
        TStyOlePicture P;
        int Changes = 0;
        // The handler is attached before loading, so it also proves that one load reports exactly
        // one change.
        P.OnChange = [&](TObject*) { ++Changes; };
        LoadBytes(P, C.Bytes);
        EXPECT_FALSE(P.Empty()) << C.Name;
        EXPECT_EQ(Changes, 1) << C.Name;
        EXPECT_EQ(P.Width(), C.W) << C.Name;
        EXPECT_EQ(P.Height(), C.H) << C.Name;
        // There are 2540 hundredths of a millimetre to the inch, so 4 pixels at 96 per inch are
        // 105.83. The tolerance of 0.5 leaves room for rounding to whole units.
        EXPECT_NEAR(P.HimetricWidth(), C.W * 2540 / 96.0, 0.5) << C.Name;
        // Lime is the background because it shows which pixels the picture covered: (38, 18) lies
        // near the far corner of the target, and (5, 2) lies outside it.
        TWhiteBitmap B(40, 20, clLime);
        P.Draw(B.Canvas(), TRect(10, 5, 40, 20));
        EXPECT_NE(B.At(38, 18), clLime) << C.Name;  // stretched to the far corner
        EXPECT_EQ(B.At(5, 2), clLime) << C.Name;
    }
}

TEST(StyImage, AnInchIsNinetySixPixelsOnEveryScreen) {
    // 192 pixels at 192 dots per inch: 2540 hundredths of a millimetre.
    QImage Image(192, 192, QImage::Format_RGB32);
    Image.fill(Qt::blue);
    // PNG stores its resolution in dots per metre, and 192 / 0.0254 rounds to 7559. That rounding
    // is why the width below is checked to within 1.
    Image.setDotsPerMeterX(qRound(192 / 0.0254));
    Image.setDotsPerMeterY(qRound(192 / 0.0254));
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "png");
    TStyOlePicture P;
    LoadBytes(P, Bytes.toStdString());
    EXPECT_NEAR(P.HimetricWidth(), 2540, 1);
    // One inch is reported as 96 pixels although the file holds 192, so Width follows the physical
    // size and not the count of stored pixels.
    EXPECT_EQ(P.Width(), 96);
    EXPECT_EQ(P.Height(), 96);
}

// The two loaders treat the same 15 junk bytes differently. Loading from a file fails quietly and
// leaves the picture empty, while loading from a stream throws, so callers of the stream loader
// need a handler.
TEST(StyImage, NotAPictureFailsAsEachLoaderSays) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::string Name = Dir.filePath("sty_image_junk.bin").toStdString();
    {
        TMemoryStream S;
        S.Write("no picture here", 15);
        S.SaveToFile(Name);
    }
    TStyOlePicture FromFile;
    FromFile.LoadFromFile(Name);
    EXPECT_TRUE(FromFile.Empty());
    TStyOlePicture FromStream;
    try {
        LoadBytes(FromStream, "no picture here");
        FAIL() << "no exception";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Could not load image. Invalid format");
    }
    // After the failed stream load the picture counts as not empty yet has no width. Empty alone
    // therefore does not tell whether there is something to draw.
    EXPECT_FALSE(FromStream.Empty());
    EXPECT_EQ(FromStream.Width(), 0);
}

TEST(StyImage, AssignCases) {
    TStyOlePicture Source;
    LoadBytes(Source, TinyPicture("png", 4, 2));
    TStyOlePicture Copy;
    int Changes = 0;
    Copy.OnChange = [&](TObject*) { ++Changes; };
    Copy.Assign(&Source);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Copy.Width(), 4);
    EXPECT_EQ(BytesOf(Copy.Data()), BytesOf(Source.Data()));
    TStyOlePicture Empty;
    Copy.Assign(&Empty);
    // Assigning an empty picture clears the copy without calling OnChange, so the count stays at
    // 1. Assigning nullptr also clears but does call it, which takes the count to 2.
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(Copy.Empty());
    Copy.Assign(nullptr);
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(Copy.Data().Size(), 0);
}
