// Feeds arbitrary bytes, as an organizer list's icon file, to the reader of the organizer's icons
// (OrganizerIconImage, through Qt's readers). The first byte picks the file's extension, the
// reader's first guess; the rest is the file. It must refuse, or give a picture no larger than
// its bytes could fill and no side of it longer than an icon's.
#include "support/FuzzSupport.h"

#include "collections/OrganizerIconImage.h"
#include "platform/win/QtPicture.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    FuzzSupport::EnsureGuiApplication();
    static const char* const Extensions[] = {".bmp", ".ico", ".png", ".PNG"};
    const char* Ext = Extensions[Data[0] % std::size(Extensions)];
    const QImage Icon = OrganizerIconImage(QByteArray(reinterpret_cast<const char*>(Data + 1), static_cast<qsizetype>(Size - 1)), Ext);
    const uint64_t Pixels = static_cast<uint64_t>(Icon.width()) * static_cast<uint64_t>(Icon.height());
    if (Icon.width() > OrganizerIconMostSide || Icon.height() > OrganizerIconMostSide ||
        Pixels > (Size - 1) * QtPictureMostPixelsPerByte)
        std::abort();
    return 0;
}
