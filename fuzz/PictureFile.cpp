// Feeds arbitrary bytes to TPicture::LoadFromFile, which reads BMP and icons itself and every
// other format through Qt's image readers. The first byte picks the file's extension.
#include "support/FuzzSupport.h"

#include "rtl/Exceptions.h"
#include "ui/GraphicsPicture.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static const char* const Extensions[] = {".png", ".jpg", ".gif", ".bmp", ".ico", ".cur",
                                             ".xpm", ".ppm", ".pbm", ".xbm", ".svg", ".tif"};
    if (Size < 1) return 0;
    FuzzSupport::EnsureGuiApplication();
    const char* Ext = Extensions[Data[0] % (sizeof Extensions / sizeof *Extensions)];
    const std::string Path = FuzzSupport::WriteScratch(Data + 1, Size - 1, Ext);
    try {
        TPicture Picture;
        Picture.LoadFromFile(Path);
        (void)Picture.Width();
    } catch (const Exception&) {
    }
    std::remove(Path.c_str());
    return 0;
}
