// The media device control: plays an audio CD track by track, or a file (a video CD's ".DAT"),
// driven by command words as a device is, over libmpv.
//
// "Open" opens the device: the disc for CD audio, FileName otherwise, and waits until it is
// ready or has failed. "Play" plays from where the device stands (opening it first when it is
// closed), "Pause" and "Stop" halt it where it is, "Next" and "Prev" move to the next or previous
// track (to the end or the start where the media has no tracks), "Close" closes it. "Stop",
// "Pause", "Next", "Prev" and "Close" do nothing on a closed device. A device that cannot be
// opened raises Exception and stays closed. Notify, Wait, Shareable, PlayEnabled and
// UpdateInterval are kept for the callers; the device always waits for its commands and has no
// buttons of its own. A video opens mpv's own window, as the device's default window.
#pragma once

#include "rtl/Object.h"

#include <cstdint>
#include <string>

struct mpv_handle;

class TMMControl : public TObject {
public:
    enum TMPDeviceTypes : int32_t { dtAutoSelect, dtCDAudio, dtDAT };
    enum TMPModes : int32_t { mpNotReady, mpStopped, mpPlaying, mpPaused, mpOpen };

    // Empty output names leave mpv's defaults; tests pass "null". DiscSource is what mpv opens
    // for CD audio.
    explicit TMMControl(const std::string& AudioOutput = {}, const std::string& VideoOutput = {},
                        const std::string& DiscSource = "cdda://");
    ~TMMControl() override;
    TMMControl(const TMMControl&) = delete;
    TMMControl& operator=(const TMMControl&) = delete;
    const char* ClassName() const override { return "TMMControl"; }

    TMPDeviceTypes DeviceType() const { return FDeviceType; }
    void SetDeviceType(TMPDeviceTypes Value) { FDeviceType = Value; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }
    bool Notify() const { return FNotify; }
    void SetNotify(bool Value) { FNotify = Value; }
    bool Wait() const { return FWait; }
    void SetWait(bool Value) { FWait = Value; }
    bool Shareable() const { return FShareable; }
    void SetShareable(bool Value) { FShareable = Value; }
    bool PlayEnabled() const { return FPlayEnabled; }
    void SetPlayEnabled(bool Value) { FPlayEnabled = Value; }
    int32_t UpdateInterval() const { return FUpdateInterval; }
    void SetUpdateInterval(int32_t Value) { FUpdateInterval = Value; }

    // Carries out one command word: "Open", "Close", "Play", "Pause", "Stop", "Next" or "Prev".
    // Raises Exception for any other word.
    void SetCommand(const std::string& Command);

    TMPModes Mode() const;
    // The track the device stands on, from 1; 0 when closed or the media has no tracks.
    int32_t Track() const;
    // The position in seconds; 0 when closed.
    double Position() const;

private:
    void Open();
    void Close();
    void Play();
    void Halt(TMPModes Mode);
    void Step(int32_t By);
    int64_t Tracks() const;
    // Waits for mpv's event EventId: false when the media ended or failed first, or after the
    // device's time-out.
    bool Await(int EventId) const;
    void Drain() const;

    std::string FAudioOutput;
    std::string FVideoOutput;
    std::string FDiscSource;
    mpv_handle* FMpv = nullptr;
    TMPModes FMode = mpNotReady;
    TMPDeviceTypes FDeviceType = dtAutoSelect;
    std::string FFileName;
    bool FNotify = true;
    bool FWait = false;
    bool FShareable = false;
    bool FPlayEnabled = true;
    int32_t FUpdateInterval = 1000;
};
