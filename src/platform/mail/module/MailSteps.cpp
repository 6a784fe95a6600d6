/*
 * Holds the module's watcher and shape-guard switch as process-wide atomics, set together by
 * MailModuleWatch and read by the other two functions.
 */
#include "platform/mail/module/MailSteps.h"

#include <atomic>

namespace {

std::atomic<TMailStepHook> Watcher{nullptr};
std::atomic<bool> Guarded{true};

} // namespace

namespace MailSteps {

void Begin(TMailStep Step, uint64_t Size) {
    // The hook is loaded once, so a change to null between test and call does no harm.
    if (const TMailStepHook Hook = Watcher.load()) Hook(Step, Size);
}

bool ShapeGuard() {
    return Guarded.load();
}

} // namespace MailSteps

extern "C" __attribute__((visibility("default"))) void MailModuleWatch(TMailStepHook Hook, bool ShapeGuard) {
    Watcher = Hook;
    Guarded = ShapeGuard;
}
