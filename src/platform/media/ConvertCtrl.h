// The multimedia convert control: writes the part of sourcefile between SelectionStart and
// SelectionEnd (seconds, as the play control marks them; the pictures on show at both marks
// included) to TargetFile, in the format the target's extension names: ".AVI" (MPEG-4 video,
// MPEG audio), ".MPG" (an MPEG-2 program stream) or ".WMV" (Windows Media in ASF), at the
// source's frame rate. A SelectionEnd not after SelectionStart means to the end of the source.
//
// The work runs on a thread of its own through the join module's engine (ClipWrite.h); the page
// stays usable meanwhile. Events arrive on the GUI thread, from the event loop: Progress with the
// percent done whenever it grows, Complete once the target is in place, or ErrorAbort with a
// code: ErrorUnknownFormat, ErrorNotConverted, or the system's error number when the target could
// not be written. The target is written to a temporary file beside it and renamed over it only
// once complete: a failed or stopped conversion leaves the target as it was.
#pragma once

#include "rtl/FileKind.h"
#include "rtl/Object.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class QObject;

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
    // What TargetFile led to when the user was asked about it (TAskedTarget, rtl/FileUtils.h): the
    // conversion, on its thread, replaces only that. None: the user was not asked.
    const std::optional<TWriteIdentity>& TargetAsked() const { return FTargetAsked; }
    void SetTargetAsked(const std::optional<TWriteIdentity>& Value) { FTargetAsked = Value; }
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
    // With the last ErrorAbort whose code is the system's: the refusal in the program's words
    // ("<target> changed after you were asked. Nothing was written there."); empty otherwise.
    const std::string& ErrorText() const { return FErrorText; }

    // The error code for a target format we do not write.
    static constexpr int32_t ErrorUnknownFormat = 18;
    // The error code for a source that cannot be read, or whose selection holds no picture.
    static constexpr int32_t ErrorNotConverted = 13;

private:
    void Convert(const std::string& Source, const std::string& Target, const std::optional<TWriteIdentity>& Asked,
                 double Start, double End, uint64_t Generation);
    // Runs Call on the GUI thread unless the conversion of Generation was stopped meanwhile.
    void Post(uint64_t Generation, std::function<void()> Call);

    std::string FSourceFile;
    std::string FTargetFile;
    std::optional<TWriteIdentity> FTargetAsked;
    std::string FErrorText;
    double FSelectionStart = 0;
    double FSelectionEnd = 0;
    std::unique_ptr<QObject> FEventReceiver;
    std::thread FWorker;
    std::atomic<uint64_t> FGeneration{0};
    std::atomic<bool> FStopping{false};
};
