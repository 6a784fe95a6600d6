#include "platform/media/ClipJoiner.h"

#include "platform/media/ClipJoinEngine.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/LateLibrary.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"
#include "rtl/ThreadCheck.h"

#include <QMetaObject>
#include <QObject>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace {

// The join module's engine, looked for once; null when the module cannot be opened.
const IClipJoinEngine* Engine() {
    static const IClipJoinEngine* Loaded =
        LateLibrary::ModuleObject<TClipJoinEngineFactory>(JoinModuleName, JoinEngineName);
    return Loaded;
}

// Ends the writing of the temporary file; the reason travels to Failed (empty when stopped).
struct EJoinAbort {
    std::string Reason;
};

}  // namespace

bool SameFile(const std::string& Path, const std::string& Other) {
    struct stat A, B;
    return ::stat(Path.c_str(), &A) == 0 && ::stat(Other.c_str(), &B) == 0 && A.st_dev == B.st_dev &&
           A.st_ino == B.st_ino;
}

TClipJoiner::TClipJoiner() : FEventReceiver(std::make_unique<QObject>()) {}

TClipJoiner::~TClipJoiner() {
    Stop();
}

void TClipJoiner::Post(uint64_t Generation, std::function<void()> Call) {
    QMetaObject::invokeMethod(
        FEventReceiver.get(),
        ThreadCheck::HandedCall([this, Generation, Call = std::move(Call)] {
            if (Generation == FGeneration.load()) Call();
        }),
        Qt::QueuedConnection);
}

void TClipJoiner::Fail(uint64_t Generation, const std::string& Reason) {
    Post(Generation, [this, Reason] {
        FRunning = false;
        if (OnFailed) OnFailed(Reason);
    });
}

void TClipJoiner::Start(const std::vector<std::string>& Clips, const std::string& Target) {
    Stop();
    const uint64_t Generation = FGeneration.load();
    FRunning = true;
    FStopping = false;
    if (!MediaTargetFormatOf(UpperCase(ExtractFileExt(Target)))) {
        Fail(Generation, "Videos of the kind \"" + ExtractFileExt(Target) + "\" cannot be written.");
        return;
    }
    for (const std::string& Clip : Clips)
        if (SameFile(Clip, Target)) {
            Fail(Generation, Target + " is one of the clips to join.");
            return;
        }
    FWorker = std::thread([this, Clips, Target, Generation] { Join(Clips, Target, Generation); });
}

void TClipJoiner::Stop() {
    // Events of the join being stopped are dropped, also those already on their way.
    ++FGeneration;
    FStopping = true;
    if (FWorker.joinable()) FWorker.join();
    FRunning = false;
}

void TClipJoiner::Join(const std::vector<std::string>& Clips, const std::string& Target, uint64_t Generation) {
    int32_t LastPercent = -1;
    const std::function<bool(double)> Progress = [&](double Done) {
        const auto Percent = static_cast<int32_t>(std::floor(std::clamp(Done, 0.0, 1.0) * 100));
        if (Percent > LastPercent) {
            LastPercent = Percent;
            Post(Generation, [this, Percent] {
                if (OnProgress) OnProgress(Percent);
            });
        }
        return !FStopping.load();
    };
    try {
        const IClipJoinEngine* Joiner = Engine();
        if (!Joiner) throw EJoinAbort{"The video libraries cannot be opened."};
        AtomicWriteFile(Target, [&](TStream& Stream) {
            // The engine writes the temporary file itself, through its descriptor.
            const int Fd = dynamic_cast<THandleStream&>(Stream).Handle();
            const std::string Reason = Joiner->Join(Clips, "/proc/self/fd/" + std::to_string(Fd),
                                                    *MediaTargetFormatOf(UpperCase(ExtractFileExt(Target))), Progress);
            if (FStopping.load()) throw EJoinAbort{};
            if (!Reason.empty()) throw EJoinAbort{Reason};
        });
    } catch (const EJoinAbort& Abort) {
        if (!Abort.Reason.empty()) Fail(Generation, Abort.Reason);
        return;
    } catch (const std::exception& E) {
        Fail(Generation, E.what());
        return;
    }
    Progress(1.0);
    Post(Generation, [this] {
        FRunning = false;
        if (OnComplete) OnComplete();
    });
}
