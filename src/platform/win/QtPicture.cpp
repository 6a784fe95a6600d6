#include "platform/win/QtPicture.h"

#include "platform/win/GifShape.h"

#include <QBuffer>

#include <algorithm>
#include <cstdlib>

namespace QtPictureImpl {

// Whether a GIF's data could fill what it declares; true for anything else.
bool GifFillable(QIODevice& Device, const QByteArray& Format) {
    if (Format != "gif" && !Device.peek(3).startsWith("GIF")) return true;
    const QByteArray Data = Device.readAll();
    Device.seek(0);
    const auto* Bytes = reinterpret_cast<const uint8_t*>(Data.constData());
    TGifShape Shape;
    return !ReadGifShape(Bytes, static_cast<size_t>(Data.size()), Shape) || GifShapeFillable(Shape);
}

// Why a picture of Size is refused (empty when it is not): Bytes could not fill it, or a side is
// longer than MostSide (when above 0). A reader that cannot tell the size gives -1 x -1; Qt's
// bitmap reader gives a picture stored top down a negative height.
std::string SizeProblem(const QSize& Size, uint64_t Bytes, int MostSide) {
    const auto Side = [](int V) { return static_cast<uint64_t>(std::abs(static_cast<int64_t>(V))); };
    if (Side(Size.width()) * Side(Size.height()) > Bytes * QtPictureMostPixelsPerByte)
        return "its data cannot fill the size it declares";
    if (MostSide > 0 && std::max(Side(Size.width()), Side(Size.height())) > static_cast<uint64_t>(MostSide))
        return "it is larger than " + std::to_string(MostSide) + " pixels a side";
    return {};
}

} // namespace QtPictureImpl

TQtPicture ReadQtPicture(QIODevice& Device, uint64_t Bytes, const QByteArray& Format, int MostSide) {
    using namespace QtPictureImpl;
    TQtPicture Result;
    // A GIF is walked before Qt's reader is made: its reader runs even when asked the format.
    if (!GifFillable(Device, Format)) {
        Result.Problem = "its GIF data cannot fill the size it declares";
        return Result;
    }
    QImageReader Reader(&Device, Format);
    // Asked first: some handlers tell it only while the device is at the picture's start.
    Result.Format = Reader.format().toLower();
    Result.Problem = SizeProblem(Reader.size(), Bytes, MostSide);
    if (!Result.Problem.empty()) return Result;
    QImage Image;
    if (!Reader.read(&Image) || Image.isNull())
        Result.Problem = QtReadErrorWords(Reader.error());
    else if (Result.Problem = SizeProblem(Image.size(), Bytes, MostSide); Result.Problem.empty())
        Result.Image = std::move(Image);
    return Result;
}

TQtPicture ReadQtPicture(const QByteArray& Bytes, const QByteArray& Format, int MostSide) {
    QBuffer Buffer;
    Buffer.setData(Bytes);
    Buffer.open(QIODevice::ReadOnly);
    return ReadQtPicture(Buffer, static_cast<uint64_t>(Bytes.size()), Format, MostSide);
}

std::string QtReadErrorWords(QImageReader::ImageReaderError Error) {
    switch (Error) {
    case QImageReader::FileNotFoundError: return "it does not exist";
    case QImageReader::DeviceError: return "it cannot be read";
    case QImageReader::UnsupportedFormatError: return "it is not a picture the program reads";
    case QImageReader::InvalidDataError: return "its data is damaged";
    default: return "it cannot be read as a picture";
    }
}

std::string QtWriteErrorWords(QImageWriter::ImageWriterError Error) {
    switch (Error) {
    case QImageWriter::DeviceError: return "it cannot be written";
    case QImageWriter::UnsupportedFormatError: return "the program does not write pictures of that kind";
    case QImageWriter::InvalidImageError: return "the picture cannot be stored in that kind of file";
    default: return "it cannot be written as a picture";
    }
}
