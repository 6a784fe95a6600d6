/*
 * Makes a QImage of an icon entry by one of two routes: PNG bytes go through Qt's reader, DIB
 * entries through IconEntryToArgb32 and a row copy, and both end in Format_ARGB32.
 */
#include "platform/win/IcoImage.h"

#include "rtl/Exceptions.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstring>

namespace IcoImageImpl {

QImage PngImage(const std::vector<uint8_t>& Png) {
    // The array only refers to Png's memory, which must stay in place until the reader is done;
    // the returned picture does not depend on it.
    const QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Png.data()),
                                                     static_cast<qsizetype>(Png.size()));
    QBuffer Buffer;
    Buffer.setData(Bytes);
    Buffer.open(QIODevice::ReadOnly);
    QImageReader Reader(&Buffer, "png");
    // The header says the size: refuse a picture no icon can hold before decoding it.
    const QSize Size = Reader.size();
    if (!Size.isValid() || Size.width() > IconMaxSide || Size.height() > IconMaxSide)
        throw EReadError("Invalid icon: a PNG image is broken or larger than 256 x 256 pixels");
    QImage Image = Reader.read();
    if (Image.isNull())
        throw EReadError("Invalid icon: a PNG image cannot be read");
    return Image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace IcoImageImpl

QImage IconEntryImage(const TIconEntry& Entry) {
    if (Entry.IsPng)
        return IcoImageImpl::PngImage(Entry.Png);
    const std::vector<uint32_t> Pixels = IconEntryToArgb32(Entry);
    QImage Image(Entry.Width, Entry.Height, QImage::Format_ARGB32);
    // Each 0xAARRGGBB value is already a Format_ARGB32 pixel, so whole rows can be copied;
    // scanLine leaves the stride to Qt.
    for (int Y = 0; Y < Entry.Height; ++Y)
        std::memcpy(Image.scanLine(Y), Pixels.data() + static_cast<size_t>(Y) * Entry.Width,
                    static_cast<size_t>(Entry.Width) * 4);
    return Image;
}
