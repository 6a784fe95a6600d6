#include "platform/media/PlayCtrl.h"

#include "platform/media/MpvVideo.h"
#include "platform/win/QtPicture.h"
#include "platform/win/TimerQueue.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/ThreadCheck.h"
#include "rtl/UserFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QMetaObject>
#include <QTemporaryDir>

#include <mpv/client.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const uint64_t ObserveEndReached = 1;
const uint64_t ObserveAudioOutput = 2;
// How often the tracking position is reported while playing.
const int PositionInterval = 100;

const char* SizeModeUnscaled(TltmmPlayCtrl::TVideoWindowSizeMode Mode) {
    return Mode == TltmmPlayCtrl::SizeMaximum ? "no" : "downscale-big";
}

} // namespace

TltmmPlayCtrl::TltmmPlayCtrl(QWidget* Parent, const TMpvOptions& AudioOptions)
    : FEventReceiver(std::make_unique<QObject>()) {
    TMpvOptions Options = {
        {"idle", "yes"}, {"keep-open", "yes"}, {"pause", "yes"}, {"audio-display", "no"},
        {"screenshot-format", "png"}, {"video-unscaled", SizeModeUnscaled(FSizeMode)}, {"volume", "100"},
        // The frames go to our own widget; without a sound device the silent output keeps the time.
        {"vo", "libmpv"}, {"audio-fallback-to-null", "yes"},
    };
    for (const auto& Option : AudioOptions) {
        Options.push_back(Option);
        if (std::string_view(Option.first) == "ao") FSilentAsked = Option.second == "null";
    }
    FMpv = NewMpv(Options);
    try {
        FVideo = std::make_unique<TMpvVideo>(FMpv, Parent);
    } catch (...) {
        mpv_terminate_destroy(FMpv);
        throw;
    }
    mpv_observe_property(FMpv, ObserveAudioOutput, "current-ao", MPV_FORMAT_STRING);
    // mpv wakes us on its own thread; the events themselves are taken on the GUI thread.
    mpv_set_wakeup_callback(
        FMpv,
        [](void* Data) {
            auto* Self = static_cast<TltmmPlayCtrl*>(Data);
            QMetaObject::invokeMethod(Self->FEventReceiver.get(), ThreadCheck::HandedCall([Self] { Self->DrainEvents(); }),
                                      Qt::QueuedConnection);
        },
        this);
}

TltmmPlayCtrl::~TltmmPlayCtrl() {
    StopPositionTimer();
    // Once the callback is cleared mpv calls it no more; the receiver takes pending wake-ups with it.
    mpv_set_wakeup_callback(FMpv, nullptr, nullptr);
    FEventReceiver.reset();
    // The renderer goes before the player it renders for.
    FVideo.reset();
    mpv_terminate_destroy(FMpv);
}

QWidget* TltmmPlayCtrl::Widget() const {
    return FVideo->Widget();
}

void TltmmPlayCtrl::StartPositionTimer() {
    if (!FPositionTimer) FPositionTimer = StartTimerProc(PositionInterval, [this] { ReportPosition(); });
}

void TltmmPlayCtrl::StopPositionTimer() {
    if (FPositionTimer) StopTimerProc(std::exchange(FPositionTimer, 0));
}

void TltmmPlayCtrl::Command(std::initializer_list<const char*> Args) {
    std::vector<const char*> Argv(Args);
    Argv.push_back(nullptr);
    mpv_command(FMpv, Argv.data());
}

void TltmmPlayCtrl::SetProperty(const char* Name, const std::string& Value) {
    mpv_set_property_string(FMpv, Name, Value.c_str());
}

double TltmmPlayCtrl::TimePosition() const {
    double Seconds = 0;
    return mpv_get_property(FMpv, "time-pos", MPV_FORMAT_DOUBLE, &Seconds) == 0 ? Seconds : 0;
}

void TltmmPlayCtrl::Setsourcefile(const std::string& Value) {
    FSourceFile = Value;
    FTrackingPosition = 0;
    FSelectionStart = FSelectionEnd = 0;
    FAtEnd = false;
    FLoaded = false;
    FRefusalTold = false;
    FPendingSeek = false;
    FSeeking = false;
    SetProperty("pause", "yes");
    // The end flag is watched from the new file's load on (see DrainEvents).
    mpv_unobserve_property(FMpv, ObserveEndReached);
    // Always a local path, so that no name is ever taken for another kind of source.
    const std::string Source = ExpandFileName(Value);
    StopPositionTimer();
    // A named pipe, a device or a socket is never handed to the player, which would wait on it
    // for good; the windows that take a user's file name it to the user.
    if (TUserFile(Source).NotAFile()) {
        Command({"stop"});
        FState = StateNotLoaded;
        return;
    }
    if (const std::string Foreign = ForeignReference(Source); !Foreign.empty()) {
        Command({"stop"});
        FState = StateNotLoaded;
        Refuse(Foreign);
        return;
    }
    Command({"loadfile", Source.c_str(), "replace"});
    FState = StateStopped;
}

double TltmmPlayCtrl::MpvVolume(int32_t Volume) {
    if (Volume <= -10000) return 0;
    const double Amplitude = std::pow(10.0, std::min(Volume, 0) / 2000.0);
    return 100.0 * std::cbrt(Amplitude);
}

void TltmmPlayCtrl::SetVolume(int32_t Value) {
    FVolume = Value;
    double Mpv = MpvVolume(Value);
    mpv_set_property(FMpv, "volume", MPV_FORMAT_DOUBLE, &Mpv);
}

void TltmmPlayCtrl::SetMute(bool Value) {
    FMute = Value;
    SetProperty("mute", Value ? "yes" : "no");
}

void TltmmPlayCtrl::SetCurrentTrackingPosition(int32_t Value) {
    FTrackingPosition = std::clamp(Value, 0, 10000);
    if (!FLoaded) {
        FPendingSeek = true; // taken up when the file has loaded
        return;
    }
    const std::string Percent = std::to_string(FTrackingPosition / 100.0);
    FSeeking = true;
    Command({"seek", Percent.c_str(), "absolute-percent+exact"});
}

void TltmmPlayCtrl::SetPlayCount(int32_t Value) {
    FPlayCount = std::max(Value, 0);
    SetProperty("loop-file", FPlayCount == 0 ? "inf" : std::to_string(FPlayCount - 1));
}

void TltmmPlayCtrl::SetVideoWindowSizeMode(TVideoWindowSizeMode Value) {
    FSizeMode = Value;
    SetProperty("video-unscaled", SizeModeUnscaled(Value));
}

void TltmmPlayCtrl::Run() {
    if (FState == StateNotLoaded) return;
    int AtEnd = 0;
    // At the end a run starts again from the beginning; while a seek is under way the end flag
    // still tells where the player was before it, and before the file has loaded it tells of
    // the file before.
    if (FLoaded && !FSeeking && mpv_get_property(FMpv, "eof-reached", MPV_FORMAT_FLAG, &AtEnd) == 0 && AtEnd) SeekStart();
    FAtEnd = false;
    SetProperty("pause", "no");
    FState = StateRunning;
    StartPositionTimer();
}

void TltmmPlayCtrl::Pause() {
    if (FState == StateNotLoaded) return;
    SetProperty("pause", "yes");
    FState = StatePaused;
    StopPositionTimer();
}

void TltmmPlayCtrl::Stop() {
    if (FState == StateNotLoaded) return;
    SetProperty("pause", "yes");
    SeekStart();
    FState = StateStopped;
    StopPositionTimer();
}

void TltmmPlayCtrl::MarkSelectionStart() {
    FSelectionStart = TimePosition();
}

void TltmmPlayCtrl::MarkSelectionEnd() {
    FSelectionEnd = TimePosition();
}

void TltmmPlayCtrl::SeekStart() {
    SetCurrentTrackingPosition(0);
}

void TltmmPlayCtrl::SeekEnd() {
    SetCurrentTrackingPosition(10000);
}

void TltmmPlayCtrl::SaveFrame(const std::string& FileName, int32_t) {
    QTemporaryDir Folder;
    const std::string Shot = Folder.filePath("frame.png").toStdString();
    const char* Args[] = {"screenshot-to-file", Shot.c_str(), "video", nullptr};
    const QImage Frame = mpv_command(FMpv, Args) == 0 ? QImage(QString::fromStdString(Shot)) : QImage();
    if (Frame.isNull()) throw Exception("There is no video frame to save.");
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter Writer(&Buffer, QString::fromStdString(ExtractFileExt(FileName)).mid(1).toLower().toLatin1());
    if (!Writer.write(Frame))
        throw Exception("The video frame cannot be saved as \"" + FileName +
                        "\": " + QtWriteErrorWords(Writer.error()) + ".");
    AtomicWriteFile(FileName, std::string_view(Bytes.constData(), static_cast<size_t>(Bytes.size())));
}

void TltmmPlayCtrl::ReportPosition() {
    // Until the new file has loaded the player still tells where the file before stood (at its
    // end, after a run to the end): no position of this file.
    if (FSeeking || !FLoaded) return;
    double Percent = 0;
    if (mpv_get_property(FMpv, "percent-pos", MPV_FORMAT_DOUBLE, &Percent) != 0) return;
    const int32_t Position = std::clamp(static_cast<int32_t>(std::lround(Percent * 100)), 0, 10000);
    if (Position == FTrackingPosition) return;
    FTrackingPosition = Position;
    if (OnTrackingPositionChanged) OnTrackingPositionChanged(this, Position);
}

void TltmmPlayCtrl::Post(std::function<void()> Tell) {
    QMetaObject::invokeMethod(FEventReceiver.get(), std::move(Tell), Qt::QueuedConnection);
}

void TltmmPlayCtrl::Refuse(const std::string& Source) {
    if (std::exchange(FRefusalTold, true)) return;
    Post([this, Source] {
        if (OnSourceRefused) OnSourceRefused(this, Source);
    });
}

void TltmmPlayCtrl::RefuseNotPlayable() {
    if (std::exchange(FRefusalTold, true)) return;
    Post([this, File = FSourceFile] {
        if (OnNotPlayable) OnNotPlayable(this, File);
    });
}

void TltmmPlayCtrl::DrainEvents() {
    for (;;) {
        const mpv_event* Event = mpv_wait_event(FMpv, 0);
        if (Event->event_id == MPV_EVENT_NONE) return;
        if (const std::string Refused = AnswerLoadHook(FMpv, *Event); !Refused.empty()) {
            Refuse(Refused);
            continue;
        }
        if (Event->event_id == MPV_EVENT_FILE_LOADED) {
            FLoaded = true;
            // mpv reports an observed property only when its value differs from the one it
            // reported last, and only the latest of several changes made while we were not
            // reading: the end of the file before, a load and the end of a short file all
            // between two readings would tell nothing. Watched afresh from each load, the flag
            // starts from this file's own value (reported at once, even when the file has ended
            // already) and its end is told however late we read.
            mpv_unobserve_property(FMpv, ObserveEndReached);
            mpv_observe_property(FMpv, ObserveEndReached, "eof-reached", MPV_FORMAT_FLAG);
            if (std::exchange(FPendingSeek, false)) SetCurrentTrackingPosition(FTrackingPosition);
            continue;
        }
        if (Event->event_id == MPV_EVENT_PLAYBACK_RESTART) {
            FSeeking = false;
            continue;
        }
        if (Event->event_id == MPV_EVENT_END_FILE) {
            FSeeking = false;
            const auto* End = static_cast<const mpv_event_end_file*>(Event->data);
            if (End->reason == MPV_END_FILE_REASON_ERROR) {
                FState = StateNotLoaded;
                StopPositionTimer();
                RefuseNotPlayable();
            }
            continue;
        }
        if (Event->event_id != MPV_EVENT_PROPERTY_CHANGE) continue;
        const auto* Change = static_cast<const mpv_event_property*>(Event->data);
        if (Event->reply_userdata == ObserveAudioOutput && Change->format == MPV_FORMAT_STRING) {
            const char* Output = *static_cast<const char* const*>(Change->data);
            if (!FSilentAsked && Output && std::string_view(Output) == "null")
                Post([this] {
                    if (OnNoSoundOutput) OnNoSoundOutput(this);
                });
            continue;
        }
        if (Event->reply_userdata == ObserveEndReached && Change->format == MPV_FORMAT_FLAG) {
            const bool AtEnd = *static_cast<const int*>(Change->data) != 0;
            if (AtEnd == FAtEnd) continue;
            FAtEnd = AtEnd;
            if (!AtEnd) continue;
            StopPositionTimer();
            ReportPosition();
            FState = StateStopped;
            if (OnEndOfStream) OnEndOfStream(this);
        }
    }
}
