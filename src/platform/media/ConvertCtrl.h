// The multimedia convert control: writes the part of sourcefile between SelectionStart and
// SelectionEnd (seconds, as the play control marks them) to TargetFile, in the format the
// target's extension names: ".AVI" (MPEG-4 video, MPEG audio), ".MPG" (an MPEG-2 program
// stream) or ".WMV" (Windows Media in ASF). A SelectionEnd not after SelectionStart means to
// the end of the source.
//
// The work runs on a thread of its own through mpv's encoder; the page stays usable meanwhile.
// Events arrive on the GUI thread, from the event loop: Progress with the percent done whenever
// it grows, Complete once the target is in place, or ErrorAbort with a code (mpv's error number
// made positive, or the system's error number when the target could not be written). The target
// is written to a temporary file beside it and renamed over it only once complete: a failed or
// stopped conversion leaves the target as it was.
#pragma once

#include "rtl/Object.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class QObject;
struct mpv_handle;

class TltmmConvertCtrl : public TObject {
public:
    TltmmConvertCtrl();
    ~TltmmConvertCtrl() override;
    TltmmConvertCtrl(const TltmmConvertCtrl&) = delete;
    TltmmConvertCtrl& operator=(const TltmmConvertCtrl&) = delete;
    const char* ClassName() const override { return "TltmmConvertCtrl"; }

    const std::string& sourcefile() const { return FSourceFile; }
    void Setsourcefile(const std::string& Value) { FSourceFile = Value; }
    const std::string& TargetFile() const { return FTargetFile; }
    void SetTargetFile(const std::string& Value) { FTargetFile = Value; }
    double SelectionStart() const { return FSelectionStart; }
    void SetSelectionStart(double Value) { FSelectionStart = Value; }
    double SelectionEnd() const { return FSelectionEnd; }
    void SetSelectionEnd(double Value) { FSelectionEnd = Value; }

    // Starts converting (a conversion under way is stopped first).
    void start();
    // Stops a conversion under way and waits for its thread; no event follows. Does nothing
    // when none runs.
    void stop();

    std::function<void(TObject* Sender, int32_t Percent)> OnProgress;
    TNotifyEvent OnComplete;
    std::function<void(TObject* Sender, int32_t ErrorCode)> OnErrorAbort;

    // The error code for an unknown target format.
    static constexpr int32_t ErrorUnknownFormat = 18;

private:
    struct TJob;
    void Convert(const TJob& Job, uint64_t Generation);
    // Runs Call on the GUI thread unless the conversion of Generation was stopped meanwhile.
    void Post(uint64_t Generation, std::function<void()> Call);

    std::string FSourceFile;
    std::string FTargetFile;
    double FSelectionStart = 0;
    double FSelectionEnd = 0;
    std::unique_ptr<QObject> FEventReceiver;
    std::thread FWorker;
    std::atomic<uint64_t> FGeneration{0};
    // The encoder of the running conversion, guarded so that stop can end it.
    std::mutex FLock;
    mpv_handle* FMpv = nullptr;
    bool FStopping = false;
};
