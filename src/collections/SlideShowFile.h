// A slide show's *.Sls file: one header line of 32 comma-separated settings, then one path per
// line, pictures first and then the media that play behind them. The builder on the main window
// writes and reads it; the full-screen runner reads it. No forms here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The 32 settings of a show, in the order of the file's header. Colours are 0x00BBGGRR values.
struct SlideShowSettings {
    int32_t PaintPasses = 1;
    int32_t PaintEffect = 1000;
    int32_t PaintGrain = 10;
    int32_t PaintWandSize = 10;
    int32_t TransitionEffect = 1000;
    int32_t TransitionDelay = 5;
    int32_t TransitionGrain = 10;
    int32_t TransitionWandSize = 10;
    uint8_t TransitionStyle = 0;  // 0 none, 1 gradient, 2 pattern
    int32_t SecondsPerPicture = 2;
    uint8_t PatternStyle = 1;
    int32_t GradientStyle = 1000;
    int32_t GradientSteps = 256;
    int32_t AudioIndex = 0;  // number of picture lines + 1
    uint32_t PaintWandColor = 0x8000;
    uint32_t PaintTransparentColor = 0x8000;
    uint32_t TransitionWandColor = 0;
    uint32_t GradientStartColor = 255;
    uint32_t GradientEndColor = 0xFF0000;
    uint32_t PatternForeColor = 255;
    uint32_t PatternBackColor = 0xFF0000;
    uint32_t FrameColor = 255;
    uint32_t FrameInnerHiliteColor = 0xFFFFFF;
    uint32_t FrameOuterHiliteColor = 0xFF0000;
    uint32_t FrameInnerShadowColor = 0x808080;
    uint32_t FrameOuterShadowColor = 0;
    int32_t FrameInnerThickness = 2;
    int32_t FrameOuterThickness = 1;
    int32_t FrameThickness = 3;
    bool OmitFrame = false;
    bool PaintTransparency = false;
    bool MultipleEffects = false;

    // The builder's settings after its reset (a new show).
    static SlideShowSettings NewShow();
    // The runner's settings before it reads a file (the member defaults above).
    static SlideShowSettings RunnerDefaults() { return {}; }
};

// The open and save dialogs' filter: names end in .Sls in any case, as file systems here tell
// case apart.
inline constexpr const char* SlideShowFileFilter = "Slide Show File |*.Sls;*.sls;*.SLS";

// A show as read from or written to its file.
struct SlideShowFile {
    SlideShowSettings Settings;
    std::vector<std::string> Pictures;
    std::vector<std::string> Media;
};

// ---- Reading and writing (SlideShowFile.cpp) ----


// The runner's tables: a longer show is cut at these counts.
inline constexpr size_t SlideShowPictureSlots = 1501;
inline constexpr size_t SlideShowMediaSlots = 301;
// The longest path a show holds (a longer line of a file is no path and is skipped).
inline constexpr size_t SlideShowMaxPathBytes = 4095;

// Whether Path can be a line of the file: not empty, no CR, LF or NUL (a line break would split
// it in two and shift every later line between pictures and media), at most
// SlideShowMaxPathBytes.
bool SlideShowPathFits(std::string_view Path);

// The header line (32 fields, no line end). The byte fields are written 0..255, colours as
// signed 32-bit numbers, the flags as TRUE or FALSE.
std::string FormatSlideShowHeader(const SlideShowSettings& Settings);
// Reads the header's fields into Settings in file order. A field that is missing or not a
// number keeps its value; fields after the 32nd are ignored; a flag is true exactly when its
// text is "TRUE" without regard to case.
void ParseSlideShowHeader(std::string_view Line, SlideShowSettings& Settings);

// The file's bytes: the header with AudioIndex = pictures + 1, then the pictures and the media,
// one a line, every line ended by CR LF. Raises EInOutError (EINVAL) for a path that does not fit.
std::string FormatSlideShow(const SlideShowFile& Show);
// Writes the show atomically: a failed write leaves the old file as it was. Raises EInOutError.
void WriteSlideShowFile(const std::string& FileName, const SlideShowFile& Show);

// The lines a reader left out because its tables were full, and apart from them the lines
// with text that cannot be a path.
struct SlideShowLeftOut {
    size_t Pictures = 0;
    size_t Media = 0;
    bool Any() const { return Pictures != 0 || Media != 0; }
    size_t NoPath = 0;
};

// Reads a show's text into Show: the header over Show.Settings as they stand, then the path
// lines (LF or CR LF), the i-th (from 1) a picture while i < AudioIndex, else a medium. Show's
// lists are replaced. Lines that are no path (empty, too long, holding a CR) are counted but
// skipped. At most MaxPictures and MaxMedia are kept; the result counts the rest.
SlideShowLeftOut ParseSlideShow(std::string_view Text, SlideShowFile& Show, size_t MaxPictures, size_t MaxMedia);
// The builder's reader: every line of FileName over Show (its settings keep the values a short
// header leaves). Raises EInOutError when the file cannot be read; returns how many lines with
// text were no path and are left out.
size_t ReadSlideShowForBuilder(const std::string& FileName, SlideShowFile& Show);
// The runner's reader: as the builder's, bounded by the runner's tables, with fresh lists every
// time; Show.Settings should hold the runner's defaults before. Raises EInOutError when the file
// cannot be read; returns what did not fit.
SlideShowLeftOut ReadSlideShowForRun(const std::string& FileName, SlideShowFile& Show);
// The one notice for a show cut at the tables' size.
std::string SlideShowLeftOutNotice(const SlideShowLeftOut& LeftOut);
