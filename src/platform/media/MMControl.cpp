/*
 * Drives one libmpv player by command words. A null handle means closed: Open makes the player and
 * waits for its file, Close destroys it, and Play opens it when needed. The mode is kept here,
 * since mpv knows only paused or not, and is corrected at the end of the media when asked for.
 * mpv's event queue is read by Await and Drain alone, and both pass each event to AnswerLoadHook.
 */
#include "platform/media/MMControl.h"

#include "platform/media/MpvCore.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"

#include <mpv/client.h>

#include <QElapsedTimer>

#include <algorithm>

namespace {

// How long a command waits for the device to answer.
const int TimeoutMs = 10000;

} // namespace

TMMControl::TMMControl(const std::string& AudioOutput, const std::string& VideoOutput, const std::string& DiscSource)
    : FAudioOutput(AudioOutput), FVideoOutput(VideoOutput), FDiscSource(DiscSource) {}

TMMControl::~TMMControl() {
    Close();
}

void TMMControl::SetCommand(const std::string& Command) {
    if (Command == "Open") Open();
    else if (Command == "Close") Close();
    else if (Command == "Play") Play();
    else if (Command == "Pause") Halt(mpPaused);
    else if (Command == "Stop") Halt(mpStopped);
    else if (Command == "Next") Step(1);
    else if (Command == "Prev") Step(-1);
    else throw Exception("The media device has no command \"" + Command + "\".");
}

void TMMControl::Open() {
    // Closing first means that a failed open leaves the device closed, not on its former media.
    Close();
    const bool Disc = FDeviceType == dtCDAudio;
    // A file is always taken as a local file, never as another kind of source (a folder would
    // be read as a list of files).
    const std::string Source = Disc ? FDiscSource : ExpandFileName(FFileName);
    // The disc source is not a path, so only a file is checked for existence.
    if (Disc || FileExists(Source)) {
        // Loading paused lets the device stand at the start until Play. With keep-open mpv holds
        // the file at its end, where eof-reached can be read and a seek still works.
        FMpv = NewMpv({{"idle", "yes"}, {"keep-open", "yes"}, {"pause", "yes"}, {"audio-display", "no"},
                       {"ao", FAudioOutput}, {"vo", FVideoOutput}});
        const char* Args[] = {"loadfile", Source.c_str(), "replace", nullptr};
        mpv_command(FMpv, Args);
        // loadfile returns before the file is open; only the events tell whether it succeeded.
        if (Await(MPV_EVENT_FILE_LOADED)) {
            FMode = mpStopped;
            return;
        }
        Close();
    }
    throw Exception(Disc ? std::string("The CD audio device cannot be opened: there is no audio CD in the drive.")
                         : "The media device cannot open \"" + FFileName + "\".");
}

void TMMControl::Close() {
    if (!FMpv) return;
    mpv_terminate_destroy(FMpv);
    FMpv = nullptr;
    FMode = mpNotReady;
}

void TMMControl::Play() {
    // Open raises when it fails, so the handle is set from here on.
    if (!FMpv) Open();
    Drain();
    int AtEnd = 0;
    // At the end of the media a play starts again from the beginning.
    if (mpv_get_property(FMpv, "eof-reached", MPV_FORMAT_FLAG, &AtEnd) == 0 && AtEnd) {
        const char* Args[] = {"seek", "0", "absolute", nullptr};
        mpv_command(FMpv, Args);
    }
    mpv_set_property_string(FMpv, "pause", "no");
    FMode = mpPlaying;
}

void TMMControl::Halt(TMPModes Mode) {
    if (!FMpv) return;
    Drain();
    // Pause and Stop do the same to mpv and keep the position; they differ only in the mode
    // remembered.
    mpv_set_property_string(FMpv, "pause", "yes");
    FMode = Mode;
}

void TMMControl::Step(int32_t By) {
    if (!FMpv) return;
    // Also removes an earlier restart event, which the wait below would take for this step's own.
    Drain();
    const int64_t Count = Tracks();
    if (Count == 0) {
        const char* Args[] = {"seek", By > 0 ? "100" : "0", "absolute-percent", nullptr};
        mpv_command(FMpv, Args);
    } else {
        // Track counts from 1, chapters from 0. With 10 tracks, Next on track 3 gives 3 - 1 + 1 =
        // 3, which is track 4; Prev on track 1 gives -1, held at 0, and Next on track 10 stays at
        // chapter 9.
        int64_t Chapter = std::clamp<int64_t>(Track() - 1 + By, 0, Count - 1);
        mpv_set_property(FMpv, "chapter", MPV_FORMAT_INT64, &Chapter);
    }
    // The device stands on its new place only once the seek has landed.
    Await(MPV_EVENT_PLAYBACK_RESTART);
}

int64_t TMMControl::Tracks() const {
    int64_t Count = 0;
    return FMpv && mpv_get_property(FMpv, "chapters", MPV_FORMAT_INT64, &Count) == 0 ? Count : 0;
}

TMMControl::TMPModes TMMControl::Mode() const {
    // Only playing can end without a command, so the other modes are returned as kept. FMode
    // itself stays mpPlaying at the end of the media.
    if (!FMpv || FMode != mpPlaying) return FMode;
    Drain();
    int AtEnd = 0;
    return mpv_get_property(FMpv, "eof-reached", MPV_FORMAT_FLAG, &AtEnd) == 0 && AtEnd ? mpStopped : mpPlaying;
}

int32_t TMMControl::Track() const {
    // Covers the closed device too, for which Tracks gives 0.
    if (Tracks() == 0) return 0;
    int64_t Chapter = 0;
    mpv_get_property(FMpv, "chapter", MPV_FORMAT_INT64, &Chapter);
    // mpv may give -1 before the first chapter; that counts as track 1.
    return static_cast<int32_t>(std::max<int64_t>(Chapter, 0) + 1);
}

double TMMControl::Position() const {
    double Seconds = 0;
    return FMpv && mpv_get_property(FMpv, "time-pos", MPV_FORMAT_DOUBLE, &Seconds) == 0 ? Seconds : 0;
}

bool TMMControl::Await(int EventId) const {
    QElapsedTimer Waited;
    Waited.start();
    // The time left is worked out anew after each event, so other events do not lengthen the wait:
    // after 3000 ms, 7000 remain, passed to mpv as 7 seconds.
    for (int64_t Left = TimeoutMs; Left > 0; Left = TimeoutMs - Waited.elapsed()) {
        const mpv_event* Event = mpv_wait_event(FMpv, static_cast<double>(Left) / 1000);
        AnswerLoadHook(FMpv, *Event);
        if (Event->event_id == EventId) return true;
        if (Event->event_id == MPV_EVENT_END_FILE) return false;
    }
    return false;
}

// Nothing reads the device's events; they are taken off its queue so that it never fills.
void TMMControl::Drain() const {
    // A time-out of 0 returns at once, with MPV_EVENT_NONE when the queue is empty.
    for (const mpv_event* Event; (Event = mpv_wait_event(FMpv, 0))->event_id != MPV_EVENT_NONE;)
        AnswerLoadHook(FMpv, *Event);
}
