#include "platform/media/ClipJoiner.h"

#include "platform/media/ClipWrite.h"

#include "rtl/ExceptionText.h"
#include "rtl/FileUtils.h"
#include "rtl/ThreadCheck.h"

#include <QMetaObject>
#include <QObject>

namespace {

std::atomic<TClipJoinStepHook> StepHook{nullptr};

}  // namespace

void SetClipJoinStepHook(TClipJoinStepHook Hook) { StepHook = Hook; }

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

void TClipJoiner::Start(const std::vector<std::string>& Clips, const std::string& Target,
                        const std::optional<TWriteIdentity>& Asked) {
    Stop();
    const uint64_t Generation = FGeneration.load();
    FRunning = true;
    FStopping = false;
    for (const std::string& Clip : Clips)
        if (SameFile(Clip, Target)) {
            Fail(Generation, Target + " is one of the clips to join.");
            return;
        }
    // Every clip is opened here, by the one reading rule: one that is not a file (a named pipe, a
    // device, a folder) is refused at once, before a join starts that could wait on it.
    std::vector<TClipPart> Parts;
    for (const std::string& Clip : Clips) Parts.push_back({Clip});
    try {
        TClipSources Sources(std::move(Parts));
        FWorker = std::thread(
            [this, Sources = std::move(Sources), Target, Asked, Generation] { Join(Sources, Target, Asked, Generation); });
    } catch (const EClipWrite& Refused) {
        Fail(Generation, Refused.Reason);
    }
}

void TClipJoiner::Stop() {
    // Events of the join being stopped are dropped, also those already on their way.
    ++FGeneration;
    FStopping = true;
    FStopping.notify_all();
    if (FWorker.joinable()) FWorker.join();
    FRunning = false;
}

void TClipJoiner::Join(const TClipSources& Sources, const std::string& Target, const std::optional<TWriteIdentity>& Asked,
                       uint64_t Generation) {
    const auto Progress = PercentProgress(
        [this, Generation](int32_t Percent) {
            Post(Generation, [this, Percent] {
                if (OnProgress) OnProgress(Percent);
            });
            if (const TClipJoinStepHook Hook = StepHook.load()) Hook(FStopping);
        },
        FStopping);
    try {
        // On this thread, what the user was asked about on the window's.
        std::optional<TAskedTarget> Agreed;
        if (Asked) Agreed.emplace(Target, *Asked);
        WriteClipParts(Sources, Target, Progress);
    } catch (const EClipWrite& Abort) {
        if (!Abort.Reason.empty()) Fail(Generation, Abort.Reason);
        return;
    } catch (const std::exception& E) {
        Fail(Generation, ExceptionText(E));
        return;
    }
    Post(Generation, [this] {
        FRunning = false;
        if (OnComplete) OnComplete();
    });
}
