#include "platform/media/ConvertCtrl.h"

#include "platform/media/MediaTargetFormats.h"
#include "platform/media/MpvCore.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"
#include "rtl/ThreadCheck.h"

#include <mpv/client.h>

#include <QMetaObject>
#include <QObject>

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const TMediaTargetFormat* TargetFormatOf(const std::string& FileName) {
    return MediaTargetFormatOf(UpperCase(ExtractFileExt(FileName)));
}

std::string Seconds(double Value) {
    char Text[32];
    const auto End = std::to_chars(Text, Text + sizeof Text, Value, std::chars_format::fixed, 3).ptr;
    return std::string(Text, End);
}

// A conversion that ends without its target: the code ErrorAbort reports, 0 when stopped.
struct EConvertAbort {
    int32_t Code;
};

// The codes of failures that are neither mpv's nor the system's.
const int32_t ErrorNothingConverted = -MPV_ERROR_NOTHING_TO_PLAY;
const int32_t ErrorGeneric = -MPV_ERROR_GENERIC;

} // namespace

static_assert(TltmmConvertCtrl::ErrorUnknownFormat == -MPV_ERROR_UNSUPPORTED);

struct TltmmConvertCtrl::TJob {
    std::string Source;
    std::string Target;
    double Start;
    double End;
    // The muxer and the codecs of the target's format.
    const char* Muxer;
    const char* VideoCodec;
    const char* AudioCodec;
};

TltmmConvertCtrl::TltmmConvertCtrl() : FEventReceiver(std::make_unique<QObject>()) {}

TltmmConvertCtrl::~TltmmConvertCtrl() {
    stop();
}

void TltmmConvertCtrl::Post(uint64_t Generation, std::function<void()> Call) {
    QMetaObject::invokeMethod(
        FEventReceiver.get(),
        ThreadCheck::HandedCall([this, Generation, Call = std::move(Call)] {
            if (Generation == FGeneration.load()) Call();
        }),
        Qt::QueuedConnection);
}

void TltmmConvertCtrl::start() {
    stop();
    const uint64_t Generation = FGeneration.load();
    const TMediaTargetFormat* Format = TargetFormatOf(FTargetFile);
    if (!Format) {
        Post(Generation, [this] {
            if (OnErrorAbort) OnErrorAbort(this, ErrorUnknownFormat);
        });
        return;
    }
    FStopping = false;
    TJob Job{FSourceFile, FTargetFile, FSelectionStart, FSelectionEnd, Format->Muxer, Format->VideoCodec, Format->AudioCodec};
    FWorker = std::thread([this, Job = std::move(Job), Generation] { Convert(Job, Generation); });
}

void TltmmConvertCtrl::stop() {
    // Events of the conversion being stopped are dropped, also those already on their way.
    ++FGeneration;
    {
        std::lock_guard<std::mutex> Guard(FLock);
        FStopping = true;
        if (FMpv) {
            const char* Args[] = {"quit", nullptr};
            mpv_command_async(FMpv, 0, Args);
        }
    }
    if (FWorker.joinable()) FWorker.join();
}

void TltmmConvertCtrl::Convert(const TJob& Job, uint64_t Generation) {
    int32_t LastPercent = 0;
    const auto Progress = [&](int32_t Percent) {
        if (Percent <= LastPercent) return;
        LastPercent = Percent;
        Post(Generation, [this, Percent] {
            if (OnProgress) OnProgress(this, Percent);
        });
    };
    int32_t Code = 0;
    try {
        // The source is always taken as a local file, never as another kind of source (a folder
        // would be read as a list of files).
        const std::string Source = ExpandFileName(Job.Source);
        if (!FileExists(Source)) throw EConvertAbort{-MPV_ERROR_LOADING_FAILED};
        AtomicWriteFile(Job.Target, [&](TStream& Stream) {
            // The encoder writes the temporary file itself, through its descriptor.
            const int Fd = dynamic_cast<THandleStream&>(Stream).Handle();
            const bool ToEnd = Job.End <= Job.Start;
            mpv_handle* Mpv = NewMpv({
                {"o", "/proc/self/fd/" + std::to_string(Fd)},
                {"of", Job.Muxer},
                {"ovc", Job.VideoCodec},
                {"oac", Job.AudioCodec},
                {"start", Seconds(Job.Start)},
                {"end", ToEnd ? std::string() : Seconds(Job.End)},
                {"sid", "no"},
                {"audio-display", "no"},
            });
            {
                std::lock_guard<std::mutex> Guard(FLock);
                if (FStopping) {
                    mpv_terminate_destroy(Mpv);
                    throw EConvertAbort{0};
                }
                FMpv = Mpv;
            }
            mpv_observe_property(Mpv, 0, "time-pos", MPV_FORMAT_DOUBLE);
            const char* Args[] = {"loadfile", Source.c_str(), nullptr};
            mpv_command(Mpv, Args);
            int Reason = MPV_END_FILE_REASON_ERROR;
            int Error = MPV_ERROR_LOADING_FAILED;
            for (;;) {
                const mpv_event* Event = mpv_wait_event(Mpv, -1);
                AnswerLoadHook(Mpv, *Event);
                if (Event->event_id == MPV_EVENT_SHUTDOWN) break;
                if (Event->event_id == MPV_EVENT_END_FILE) {
                    const auto* End = static_cast<const mpv_event_end_file*>(Event->data);
                    Reason = End->reason;
                    Error = End->error;
                    break;
                }
                if (Event->event_id != MPV_EVENT_PROPERTY_CHANGE) continue;
                const auto* Change = static_cast<const mpv_event_property*>(Event->data);
                if (Change->format != MPV_FORMAT_DOUBLE) continue;
                double Last = Job.End;
                if (ToEnd && mpv_get_property(Mpv, "duration", MPV_FORMAT_DOUBLE, &Last) != 0) continue;
                if (Last <= Job.Start) continue;
                const double Done = (*static_cast<const double*>(Change->data) - Job.Start) / (Last - Job.Start);
                Progress(static_cast<int32_t>(std::clamp(std::floor(Done * 100), 0.0, 100.0)));
            }
            {
                std::lock_guard<std::mutex> Guard(FLock);
                FMpv = nullptr;
            }
            // Closing the encoder writes the end of the target.
            mpv_terminate_destroy(Mpv);
            {
                std::lock_guard<std::mutex> Guard(FLock);
                if (FStopping) throw EConvertAbort{0};
            }
            if (Reason == MPV_END_FILE_REASON_ERROR) throw EConvertAbort{-std::min(Error, -1)};
            if (Reason != MPV_END_FILE_REASON_EOF) throw EConvertAbort{0};
            struct stat St;
            if (::fstat(Fd, &St) != 0 || St.st_size == 0) throw EConvertAbort{ErrorNothingConverted};
        });
    } catch (const EConvertAbort& Abort) {
        Code = Abort.Code;
        if (Code == 0) return;
    } catch (const EInOutError& E) {
        Code = E.ErrorCode;
    } catch (const std::exception&) {
        Code = ErrorGeneric;
    }
    if (Code != 0) {
        Post(Generation, [this, Code] {
            if (OnErrorAbort) OnErrorAbort(this, Code);
        });
        return;
    }
    Progress(100);
    Post(Generation, [this] {
        if (OnComplete) OnComplete(this);
    });
}
