// Feeds arbitrary bytes to the slide show reader with small tables. Every path it keeps fits on
// one line, the tables hold no more than their size, and what it read writes and reads back to
// the same show.
//
// The reader stands on the runtime alone; its unit is compiled in here, so that the target needs
// none of the main window's library.
#include "collections/SlideShowFile.cpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    SlideShowFile Show;
    const SlideShowLeftOut LeftOut = ParseSlideShow(Bytes, Show, 5, 3);
    if (Show.Pictures.size() > 5 || Show.Media.size() > 3) std::abort();
    if ((LeftOut.Pictures != 0 && Show.Pictures.size() != 5) || (LeftOut.Media != 0 && Show.Media.size() != 3))
        std::abort();
    for (const auto* List : {&Show.Pictures, &Show.Media})
        for (const std::string& Path : *List)
            if (!SlideShowPathFits(Path)) std::abort();

    SlideShowFile Back;
    ParseSlideShow(FormatSlideShow(Show), Back, SIZE_MAX, SIZE_MAX);
    SlideShowSettings Written = Show.Settings;
    Written.AudioIndex = static_cast<int32_t>(Show.Pictures.size() + 1);
    if (Back.Pictures != Show.Pictures || Back.Media != Show.Media ||
        FormatSlideShowHeader(Back.Settings) != FormatSlideShowHeader(Written))
        std::abort();
    return 0;
}
