// The GDI+ picture property: loading, measuring, drawing, assigning and the form's data block.
#include "styled/GDIPicture.h"

#include "StyledTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes the order of a picture's events. The handlers point to this object, so it must stay in
// place while the picture can raise them; whatever happened before Watch is not recorded.
struct TEventLog {
    std::vector<std::string> Events;
    void Watch(TGDIPPicture& P) {
        P.OnChange = [this](TObject*) { Events.push_back("change"); };
        P.OnClear = [this](TObject*) { Events.push_back("clear"); };
    }
};

// Opens the protected streaming methods, so the form's data block can be tested without a form.
class TStreamedPicture : public TGDIPPicture {
public:
    using TGDIPPicture::ReadData;
    using TGDIPPicture::WriteData;
};

// Width and height differ, so a swap of the two would be noticed. Both colours are red, which
// makes the whole picture one colour.
const std::string Png = TinyPicture("png", 4, 2, 0xFF0000, 0xFF0000);

}  // namespace

TEST(GDIPicture, NewPictureIsEmptyAndDrawsNothing) {
    TGDIPPicture P;
    EXPECT_TRUE(P.Empty());
    EXPECT_EQ(P.Width(), 0);
    TWhiteBitmap B(8, 8);
    P.Draw(B.Canvas(), TRect(0, 0, 8, 8));
    EXPECT_EQ(B.At(4, 4), clWhite);
}

TEST(GDIPicture, LoadFromFileMeasuresAndStretchesWhenDrawn) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::string Name = Dir.filePath("gdip_picture.png").toStdString();
    {
        TMemoryStream S;
        S.Write(Png.data(), static_cast<int64_t>(Png.size()));
        S.SaveToFile(Name);
    }
    TGDIPPicture P;
    TEventLog Log;
    Log.Watch(P);
    P.LoadFromFile(Name);
    // Loading first clears and then reports the change; assigning nothing raises the same two
    // events in reverse.
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"clear", "change"}));
    EXPECT_EQ(P.Width(), 4);
    EXPECT_EQ(P.Height(), 2);
    TWhiteBitmap B(20, 20);
    P.Draw(B.Canvas(), TRect(2, 2, 18, 18));
    // Unscaled, the picture would end at column 5 and row 3. Red at (16, 16) therefore proves that
    // it fills the rectangle.
    EXPECT_EQ(B.At(16, 16), clRed);
    EXPECT_EQ(B.At(1, 1), clWhite);

    TGDIPPicture Missing;
    // A missing file raises nothing and leaves the picture empty.
    Missing.LoadFromFile(Dir.filePath("no_such_picture.png").toStdString());
    EXPECT_TRUE(Missing.Empty());
}

TEST(GDIPicture, BmpIsDrawnUnscaledWithItsCornerColourSeeThrough) {
    TGDIPPicture P;
    LoadBytes(P, TinyPicture("bmp", 3, 3, 0x0000FF, 0x00FF00));
    TWhiteBitmap B(10, 10);
    P.Draw(B.Canvas(), TRect(2, 2, 10, 10));
    // The picture starts at (2, 2), so this is its pixel (1, 0). The next check hits (0, 2), its
    // bottom-left corner.
    EXPECT_EQ(B.At(3, 2), clBlue);
    EXPECT_EQ(B.At(2, 4), clWhite);  // the bottom-left pixel's green is see-through
    EXPECT_EQ(B.At(6, 6), clWhite);  // not stretched
}

TEST(GDIPicture, AssignCases) {
    TGDIPPicture Source;
    LoadBytes(Source, Png);

    TGDIPPicture Copy;
    Copy.Assign(&Source);
    EXPECT_FALSE(Copy.Empty());
    EXPECT_EQ(BytesOf(Copy.Data()), Png);
    EXPECT_EQ(Copy.Width(), 4);

    // Nothing: change, then clear; empty with no size.
    TEventLog Log;
    Log.Watch(Copy);
    Copy.Assign(nullptr);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"change", "clear"}));
    EXPECT_TRUE(Copy.Empty());
    EXPECT_EQ(Copy.Width(), 0);
    EXPECT_EQ(Copy.Data().Size(), 0);

    // A bitmap: its BMP file bytes.
    TBitmap Bitmap(2, 2);
    Copy.Assign(&Bitmap);
    // Every BMP file starts with the letters BM.
    EXPECT_EQ(BytesOf(Copy.Data()).substr(0, 2), "BM");
    EXPECT_EQ(Copy.Width(), 2);

    // An empty picture holder is like nothing.
    TPicture Holder;
    Log.Events.clear();
    Copy.Assign(&Holder);
    EXPECT_TRUE(Copy.Empty());
    EXPECT_EQ(Copy.Data().Size(), 0);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"change", "clear"}));

    // Another class: empty, its old bytes and size gone, no events.
    Copy.Assign(&Source);
    Log.Events.clear();
    TFont Font;
    Copy.Assign(&Font);
    EXPECT_TRUE(Copy.Empty());
    EXPECT_EQ(Copy.Data().Size(), 0);
    EXPECT_EQ(Copy.Width(), 0);
    EXPECT_TRUE(Log.Events.empty());
}

TEST(GDIPicture, DataBlockKeepsTheBytesWithoutMeasuring) {
    TStreamedPicture P;
    LoadBytes(P, Png);
    TMemoryStream Block;
    P.WriteData(Block);
    // Writing leaves the position at the end, so it is set back before reading.
    Block.SetPosition(0);
    TStreamedPicture Read;
    TEventLog Log;
    Log.Watch(Read);
    Read.ReadData(Block);
    EXPECT_EQ(BytesOf(Read.Data()), Png);
    EXPECT_FALSE(Read.Empty());
    EXPECT_EQ(Read.Width(), 0);
    EXPECT_TRUE(Log.Events.empty());
    // The size is worked out only on request: after reading, the width is 0 until this call finds
    // 4.
    EXPECT_TRUE(Read.GetImageSizes());
    EXPECT_EQ(Read.Width(), 4);
}

TEST(GDIPicture, UndecodableBytesMeasureZero) {
    TGDIPPicture P;
    LoadBytes(P, "definitely not a picture");
    // Empty depends on whether bytes are held, not on whether they can be decoded.
    EXPECT_FALSE(P.Empty());
    EXPECT_EQ(P.Width(), 0);
    TWhiteBitmap B(8, 8);
    P.Draw(B.Canvas(), TRect(0, 0, 8, 8));
    EXPECT_EQ(B.At(4, 4), clWhite);
}
