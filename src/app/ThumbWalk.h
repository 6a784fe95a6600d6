// The thumbnail rebuild's folder walk, or a walk over a list of files (an album). It runs the
// thumbnail browser on a thread of its own (the browser decodes on its workers) and hands each
// thumbnail to the main thread through the synchronisation queue, so the window keeps answering
// without a nested message loop and no rebuild can start inside another.
#pragma once

#include "rtl/Threads.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TPixThumb;
struct TBitmapHandleRecord;

// A thumbnail copy owned by its receiver.
using TThumbBitmap = std::shared_ptr<TBitmapHandleRecord>;

class TThumbWalk : public TThread {
public:
    // Thumb: the browser, set up by the caller and left alone by the main thread until the walk
    // has finished. Stop: polled at every thumbnail; a set flag ends each remaining pattern.
    TThumbWalk(TPixThumb* Thumb, std::string Folder, std::vector<std::string> Patterns, std::atomic<bool>& Stop);
    // A walk over Files in their order (an album), reported as one pattern.
    TThumbWalk(TPixThumb* Thumb, std::vector<std::string> Files, std::atomic<bool>& Stop);
    ~TThumbWalk() override;
    const char* ClassName() const override { return "TThumbWalk"; }

    // On the main thread, in walk order: a thumbnail with its file and page counter (1 for a new
    // file, growing while the browser repeats a file). A file that could not be read comes with
    // no bitmap.
    std::function<void(const TThumbBitmap& Bitmap, const std::string& FileName, int32_t PageCounter)> OnThumb;
    // On the main thread after each pattern, with the browser's code.
    std::function<void(int32_t Code)> OnPatternDone;

protected:
    void Execute() override;

private:
    // Runs Browse (the browser's walk over a folder pattern or the file list) with the hand-over
    // of each thumbnail; the browser's code.
    int32_t RunBrowse(const std::function<void()>& Browse);

    TPixThumb* FThumb;
    const std::string FFolder;
    const std::vector<std::string> FPatterns;
    const std::vector<std::string> FFiles;
    const bool FFileList = false;
    std::atomic<bool>& FStop;
    std::string FLastName;
    int32_t FPageCounter = 1;
};
