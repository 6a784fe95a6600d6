// The multimedia play control the Multimedia page holds, over libmpv.
//
// A source file is loaded stopped; Run plays it. Volume is given in hundredths of a decibel
// (-10000 silent .. 0 full), the tracking position in ten-thousandths of the length (0..10000),
// selection times in seconds; the position is reported every 100 ms while playing and once at the
// end. The source is a local file; what it names beyond itself (a playlist's entries, an EDL
// file's or a cue sheet's parts) plays only where it is a local file too: any other entry is
// refused and OnSourceRefused tells of the first one. The video shows in the control's own widget
// (TMpvVideo). Without a sound device the player plays on in real time through mpv's silent
// output, and OnNoSoundOutput tells so. Events arrive on the GUI thread, from the event loop; the
// position is reported by one of the program's timers.
#pragma once

#include "platform/media/MpvCore.h"
#include "rtl/Object.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct mpv_handle;
class TMpvVideo;

class TltmmPlayCtrl : public TObject {
public:
    enum TState : int32_t { StateNotLoaded = 0, StateStopped = 1, StatePaused = 2, StateRunning = 3 };
    enum TVideoWindowSizeMode : int32_t { SizeNormal = 0, SizeMaximum = 2 };

    // The video widget is made a child of Parent. AudioOptions are mpv options that choose the
    // sound output; none leave mpv's choice. Tests pass {{"ao", "null"}}, or an output that
    // cannot open.
    explicit TltmmPlayCtrl(QWidget* Parent = nullptr, const TMpvOptions& AudioOptions = {});
    ~TltmmPlayCtrl() override;
    TltmmPlayCtrl(const TltmmPlayCtrl&) = delete;
    TltmmPlayCtrl& operator=(const TltmmPlayCtrl&) = delete;
    const char* ClassName() const override { return "TltmmPlayCtrl"; }

    // The widget the video is painted in; its owner is the parent given, or this control. Null
    // once the parent has freed it.
    QWidget* Widget() const;

    const std::string& sourcefile() const { return FSourceFile; }
    void Setsourcefile(const std::string& Value);
    int32_t Volume() const { return FVolume; }
    void SetVolume(int32_t Value);
    TState State() const { return FState; }
    bool Mute() const { return FMute; }
    void SetMute(bool Value);
    int32_t CurrentTrackingPosition() const { return FTrackingPosition; }
    void SetCurrentTrackingPosition(int32_t Value);
    // 0 repeats for ever.
    int32_t PlayCount() const { return FPlayCount; }
    void SetPlayCount(int32_t Value);
    double SelectionStart() const { return FSelectionStart; }
    double SelectionEnd() const { return FSelectionEnd; }
    TVideoWindowSizeMode VideoWindowSizeMode() const { return FSizeMode; }
    void SetVideoWindowSizeMode(TVideoWindowSizeMode Value);

    void Run();
    void Pause();
    void Stop(); // pauses at the start
    void MarkSelectionStart();
    void MarkSelectionEnd();
    void SeekStart();
    void SeekEnd();
    // Writes the frame on show to FileName in the format its extension names; Flags is kept
    // for the callers' sake and means nothing here. Raises Exception when there is no frame
    // or the file cannot be written.
    void SaveFrame(const std::string& FileName, int32_t Flags);

    std::function<void(TObject* Sender, int32_t Position)> OnTrackingPositionChanged;
    TNotifyEvent OnEndOfStream;
    // The source named something other than a local file (Source: its name), which was not
    // opened; raised once for each source file set.
    std::function<void(TObject* Sender, const std::string& Source)> OnSourceRefused;
    // The source file (File: its name) could not be played: the player found no medium in it (a
    // file that is no medium, or a damaged one) and it stays not loaded. Raised once for each
    // source file set, and not after OnSourceRefused.
    std::function<void(TObject* Sender, const std::string& File)> OnNotPlayable;
    // No sound output could be opened (the sound output asked for was not the silent one): the
    // media plays on without sound. Raised each time a sound output is opened in its place.
    TNotifyEvent OnNoSoundOutput;

    // The mpv volume (0..100, a cubic scale) for a volume in hundredths of a decibel.
    static double MpvVolume(int32_t Volume);

private:
    void Command(std::initializer_list<const char*> Args);
    void SetProperty(const char* Name, const std::string& Value);
    double TimePosition() const;
    // Tells OnSourceRefused of Source, unless a refusal was told for this source file already.
    void Refuse(const std::string& Source);
    // Tells OnNotPlayable of the source file, unless a refusal was told for it already.
    void RefuseNotPlayable();
    // Runs Tell from the event loop: a handler that shows a message runs neither inside a
    // method of ours nor inside the reading of mpv's events.
    void Post(std::function<void()> Tell);
    void DrainEvents();
    void ReportPosition();
    void StartPositionTimer();
    void StopPositionTimer();

    mpv_handle* FMpv = nullptr;
    std::unique_ptr<TMpvVideo> FVideo;
    std::unique_ptr<QObject> FEventReceiver;
    uint64_t FPositionTimer = 0;
    // The sound output asked for is mpv's silent one.
    bool FSilentAsked = false;
    std::string FSourceFile;
    int32_t FVolume = 0;
    TState FState = StateNotLoaded;
    bool FMute = false;
    bool FAtEnd = false;
    bool FLoaded = false;
    bool FRefusalTold = false;
    bool FPendingSeek = false;
    // A seek is under way: mpv still reports the old position until playback restarts.
    bool FSeeking = false;
    int32_t FTrackingPosition = 0;
    int32_t FPlayCount = 1;
    double FSelectionStart = 0;
    double FSelectionEnd = 0;
    TVideoWindowSizeMode FSizeMode = SizeNormal;
};
