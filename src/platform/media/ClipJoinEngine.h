// The clip-joining engine behind ClipJoiner.h: made by the join module (module/, built apart as
// liblumivex_join.so beside the executable), which holds everything that calls FFmpeg's
// libraries, so the program opens them at its first join, not at its start.
#pragma once

#include "platform/media/MediaTargetFormats.h"

#include <functional>
#include <string>
#include <vector>

// A clip, or the part of it from From to To (seconds from its start, as a player tells its
// position); a To not after From means to the clip's end. The engine reads the clip through Fd,
// its file as the one reading rule opened it (rtl/UserFile.h: ClipWrite.h's TClipSources), never
// by its name; Path names it in messages.
struct TClipPart {
    std::string Path;
    double From = 0;
    double To = 0;
    int Fd = -1;
};

class IClipJoinEngine {
public:
    virtual ~IClipJoinEngine() = default;
    // Writes the video of every part of Parts, one after the other, into the file Output in
    // Format, at the first clip's frame rate. Every picture takes the first clip's size (scaled
    // to fit, the rest black); the sound of a clip without sound is silence (the output has
    // sound when any clip has). Progress gets the part done (0 to 1) now and then and returns
    // false to stop. Returns an empty text when the whole output is written, otherwise why not
    // (Stopped when Progress stopped it; a failure too when no part holds a picture). Output
    // may hold anything written by then.
    virtual std::string Join(const std::vector<TClipPart>& Parts, const std::string& Output,
                             const TMediaTargetFormat& Format,
                             const std::function<bool(double Done)>& Progress) const = 0;
    static constexpr const char* Stopped = "stopped";
};

// The module's factory: the one engine.
using TClipJoinEngineFactory = const IClipJoinEngine*();
inline constexpr char JoinModuleName[] = "liblumivex_join.so";
inline constexpr char JoinEngineName[] = "ClipJoinEngine";
