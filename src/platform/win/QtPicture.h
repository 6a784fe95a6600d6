// Pictures read through Qt's image readers, held to what their bytes could fill. A reader makes
// room for the size a picture declares before it reads a pixel (Qt's GIF reader the whole screen,
// even when only asked the format), so a file of a few bytes could cost it seconds and hundreds of
// megabytes. Every picture the program hands to Qt's readers, from a file (TPicture) or from bytes
// (the web view's pictures, GDI+'s images), is read here.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cstdint>
#include <string>

class QIODevice;

// The most pixels a byte of a picture read through Qt may give: above JPEG's 512 and a
// run-length bitmap's 2 048, and what photographs and drawings reach in PNG (only a nearly blank
// picture of one bit a pixel packs tighter). 1 KB makes at most 4 megapixels then: 16 MB in Qt's
// image.
inline constexpr uint64_t QtPictureMostPixelsPerByte = 4096;

struct TQtPicture {
    QImage Image; // null when the picture was refused or could not be read
    // The format the reader took it for, in lower case (empty when it took it for none).
    QByteArray Format;
    // Why there is no picture, in words that follow its name ("its data cannot fill the size it
    // declares"); empty when it was read.
    std::string Problem;
};

// Reads the picture Device holds (open for reading, at its start, Bytes long). Format is the
// reader's first guess, a file's extension in lower case; empty to go by the content alone. A GIF
// (Format "gif", whatever the signature, as Qt's reader takes it, or bytes starting "GIF") whose
// frames or screen its data could never fill is refused before a reader is made; any picture
// larger than its bytes could fill at QtPictureMostPixelsPerByte, or with a side longer than
// MostSide (when above 0), is refused from the header where the reader tells the size, else as
// soon as it is read.
TQtPicture ReadQtPicture(QIODevice& Device, uint64_t Bytes, const QByteArray& Format, int MostSide = 0);
// The same for bytes in memory.
TQtPicture ReadQtPicture(const QByteArray& Bytes, const QByteArray& Format = {}, int MostSide = 0);

// Qt's reader's and writer's errors in the program's words, as clauses that follow a picture's
// name ("its data is damaged"); Qt's own texts ("Unable to read image data") are never shown.
std::string QtReadErrorWords(QImageReader::ImageReaderError Error);
std::string QtWriteErrorWords(QImageWriter::ImageWriterError Error);
