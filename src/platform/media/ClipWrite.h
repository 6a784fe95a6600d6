// Writing clips, or parts of them, into one video file through the join module's engine
// (ClipJoinEngine.h), which the program opens at the first write.
#pragma once

#include "platform/media/ClipJoinEngine.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TUserFile;

// A write that ended without its target; Reason is empty when the write was stopped.
struct EClipWrite {
    std::string Reason;
};

// The clips of a write, each file opened once by the one reading rule (rtl/UserFile.h) and kept
// open until the write ends: the engine reads each through its descriptor, so a name that leads
// elsewhere meanwhile changes nothing.
class TClipSources {
public:
    // Opens every part's file; raises EClipWrite with the rule's words for the first one refused
    // (a named pipe, a device, a folder: by name and kind, at once) or that cannot be read.
    explicit TClipSources(std::vector<TClipPart> Parts);
    ~TClipSources();
    TClipSources(TClipSources&&) noexcept;
    TClipSources& operator=(TClipSources&&) noexcept;
    // The parts, each with its file's descriptor.
    const std::vector<TClipPart>& Parts() const { return FParts; }

private:
    std::vector<TClipPart> FParts;
    std::vector<std::unique_ptr<TUserFile>> FFiles;
};

// Writes the parts of Sources, one after the other, into Target in the format its extension
// names (one of MediaTargetFormats). The engine writes a temporary file beside Target, which
// replaces Target only once complete. Progress gets the part done (0 to 1) now and then and
// returns false to stop. Raises EClipWrite when the engine cannot be opened, fails or was
// stopped, EInOutError when the target's file cannot be made or put in place.
void WriteClipParts(const TClipSources& Sources, const std::string& Target,
                    const std::function<bool(double Done)>& Progress);

// A Progress for WriteClipParts that calls Tell with the percent done each time it grows, and
// stops the write once Stopping is set. Stopping must outlive the write.
std::function<bool(double Done)> PercentProgress(std::function<void(int32_t Percent)> Tell,
                                                 const std::atomic<bool>& Stopping);
