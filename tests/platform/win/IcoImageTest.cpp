/*
 * Checks that icon entries stored as a bitmap or as a PNG decode to the same pixels, and that
 * unusable PNG data is refused. The helpers build PNG bytes in memory, either a full picture or a
 * bare header, and wrap them in an entry for IconEntryImage. The cursor test takes the longer
 * path: it serialises an icon file, saves it to a temporary directory and loads it back, where a
 * failure shows as the arrow cursor instead of an exception.
 */
#include "platform/win/Cursors.h"
#include "platform/win/IcoImage.h"

#include "rtl/Exceptions.h"

#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace IcoImageTest {

// A PNG of a 3 x 2 picture with a half-transparent red top-left pixel.
std::vector<uint8_t> SmallPng() {
    QImage Image(3, 2, QImage::Format_ARGB32);
    Image.fill(0xFF00FF00u);
    // Format_ARGB32 is not premultiplied, so the red stays at 0xFF beside an alpha of 0x80 and can
    // be compared exactly after decoding.
    Image.setPixel(0, 0, 0x80FF0000u);
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return {Bytes.begin(), Bytes.end()};
}

// The first bytes of a PNG that declares Width x Height and then ends.
std::vector<uint8_t> PngHeader(uint32_t Width, uint32_t Height) {
    std::vector<uint8_t> P = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores integers with the high byte first: 16000 (0x3E80) becomes 00 00 3E 80.
    for (uint32_t V : {Width, Height})
        for (int Shift = 24; Shift >= 0; Shift -= 8) P.push_back(static_cast<uint8_t>(V >> Shift));
    // The last five IHDR bytes (8 bits per channel, colour type 6 for RGBA, three zero method
    // bytes), then four zeros in the place of the chunk's CRC.
    P.insert(P.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return P;
}

TIconEntry PngEntry(std::vector<uint8_t> Png) {
    TIconEntry E;
    E.IsPng = true;
    E.Png = std::move(Png);
    return E;
}

}  // namespace IcoImageTest

TEST(IcoImage, DibAndPngEntriesBecomeTheSamePixels) {
    using namespace IcoImageTest;
    const uint32_t Pixels[6] = {0x80FF0000u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u};
    const TIconEntry Dib = IconEntryFromArgb32(Pixels, 3, 2, 32);
    for (const TIconEntry& E : {Dib, PngEntry(SmallPng())}) {
        SCOPED_TRACE(E.IsPng ? "PNG" : "DIB");
        const QImage Image = IconEntryImage(E);
        ASSERT_EQ(Image.size(), QSize(3, 2));
        EXPECT_EQ(Image.format(), QImage::Format_ARGB32);
        for (int I = 0; I < 6; ++I) EXPECT_EQ(Image.pixel(I % 3, I / 3), Pixels[I]) << I;
    }
}

TEST(IcoImage, PngEntriesNoIconCanHoldAreRefused) {
    using namespace IcoImageTest;
    struct TCase {
        const char* Name;
        std::vector<uint8_t> Png;
    };
    const std::vector<uint8_t> Good = SmallPng();
    // The first two declare a side above 256, the largest an icon directory entry can state; the
    // other two stop before any image data.
    const TCase Cases[] = {
        {"header of a 16000 x 11500 picture", PngHeader(16000, 11500)},
        {"257 wide", PngHeader(257, 16)},
        {"header only", PngHeader(16, 16)},
        {"signature only", std::vector<uint8_t>(Good.begin(), Good.begin() + 8)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_THROW(IconEntryImage(PngEntry(C.Png)), EReadError);
    }
}

TEST(IcoImage, CursorFilesGoThroughTheIconReader) {
    using namespace IcoImageTest;
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    auto Load = [&](const TIconFile& Cursor) {
        const QString Path = Dir.path() + "/c.cur";
        QFile File(Path);
        // Truncate matters because each call writes to the same path.
        EXPECT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const std::vector<uint8_t> Bytes = WriteIcon(Cursor);
        File.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<qint64>(Bytes.size()));
        File.close();
        return LoadCursorFromFile(Path.toStdString());
    };
    TIconFile Cursor;
    Cursor.Type = IcoTypeCursor;
    TIconEntry Png = PngEntry(SmallPng());
    Png.Width = 3;
    Png.Height = 2;
    Png.HotSpotX = 2;
    Png.HotSpotY = 9;  // beyond the picture: kept inside it
    Cursor.Entries.push_back(Png);
    const HCURSOR Loaded = Load(Cursor);
    ASSERT_NE(Loaded, GetCursorForId(crArrow));
    const QCursor Shape = CursorToQt(Loaded);
    // The picture is 2 rows high, so the hot spot's Y of 9 becomes 1, the last row, while X of 2
    // is already the last column.
    EXPECT_EQ(Shape.hotSpot(), QPoint(2, 1));
    const QImage Image = Shape.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(Image.size(), QSize(3, 2));
    EXPECT_EQ(Image.pixel(1, 1), 0xFF00FF00u);
    EXPECT_TRUE(DestroyCursor(Loaded));

    // An icon file or a cursor whose image cannot be read gives the arrow.
    Cursor.Entries[0].Png = PngHeader(16000, 11500);
    EXPECT_EQ(Load(Cursor), GetCursorForId(crArrow));
    // The readable picture goes back in, so that the icon type alone accounts for the arrow below.
    Cursor.Entries[0].Png = Png.Png;
    Cursor.Type = IcoTypeIcon;
    EXPECT_EQ(Load(Cursor), GetCursorForId(crArrow));
}
