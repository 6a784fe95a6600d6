// Feeds arbitrary bytes to the reader of pictures from bytes through Qt (the web view's pictures,
// GDI+'s images), which goes by their content alone: it must refuse, or give a picture no larger
// than the bytes could fill.
#include "support/FuzzSupport.h"

#include "platform/win/QtPicture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzSupport::EnsureGuiApplication();
    const TQtPicture Read =
        ReadQtPicture(QByteArray(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size)));
    const uint64_t Pixels =
        static_cast<uint64_t>(Read.Image.width()) * static_cast<uint64_t>(Read.Image.height());
    if (Read.Image.isNull() == Read.Problem.empty() || Pixels > Size * QtPictureMostPixelsPerByte)
        std::abort();
    return 0;
}
