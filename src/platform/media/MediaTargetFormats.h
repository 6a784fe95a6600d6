// The video files the program writes, by extension: the container and the two codecs of each
// (FFmpeg's names, which mpv's encoder uses as well).
#pragma once

#include <string_view>

struct TMediaTargetFormat {
    const char* Ext;  // upper case, with its dot
    const char* Muxer;
    const char* VideoCodec;
    const char* AudioCodec;
};

inline constexpr TMediaTargetFormat MediaTargetFormats[] = {
    {".AVI", "avi", "mpeg4", "mp2"},
    {".MPG", "mpeg", "mpeg2video", "mp2"},
    {".WMV", "asf", "wmv2", "wmav2"},
};

// The format of an upper-cased extension with its dot; null for one we do not write.
inline const TMediaTargetFormat* MediaTargetFormatOf(std::string_view UpperExt) {
    for (const TMediaTargetFormat& Format : MediaTargetFormats)
        if (UpperExt == Format.Ext) return &Format;
    return nullptr;
}
