/*
 * Runs one conversion at a time on a worker thread and brings its outcome back as calls queued to
 * a QObject. start copies the settings into the thread, so setters called later do not touch a
 * conversion under way. Each event carries the generation it was started under and is dropped if
 * stop has raised the count since. Because stop also joins the thread, the worker never outlives
 * the control it points to.
 */
#include "platform/media/ConvertCtrl.h"

#include "platform/media/ClipWrite.h"
#include "platform/media/MediaTargetFormats.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "rtl/ThreadCheck.h"

#include <QMetaObject>
#include <QObject>


TltmmConvertCtrl::TltmmConvertCtrl() : FEventReceiver(std::make_unique<QObject>()) {}

TltmmConvertCtrl::~TltmmConvertCtrl() {
    stop();
}

void TltmmConvertCtrl::Post(uint64_t Generation, std::function<void()> Call) {
    QMetaObject::invokeMethod(
        FEventReceiver.get(),
        ThreadCheck::HandedCall([this, Generation, Call = std::move(Call)] {
            // Compared when the call runs, not when it is posted, so an event already queued at a
            // stop is dropped too.
            if (Generation == FGeneration.load()) Call();
        }),
        Qt::QueuedConnection);
}

void TltmmConvertCtrl::start() {
    stop();
    FErrorText.clear();
    // Read after stop has raised it: a first start runs as generation 1, a second as 2, and events
    // still queued from 1 no longer match.
    const uint64_t Generation = FGeneration.load();
    if (!MediaTargetFormatOf(UpperCase(ExtractFileExt(FTargetFile)))) {
        Post(Generation, [this] {
            if (OnErrorAbort) OnErrorAbort(this, ErrorUnknownFormat);
        });
        return;
    }
    // stop left the flag set; it must be cleared before the thread starts, or the first progress
    // call would end the new conversion.
    FStopping = false;
    FWorker = std::thread([this, Source = FSourceFile, Target = FTargetFile, Asked = FTargetAsked,
                           Start = FSelectionStart, End = FSelectionEnd,
                           Generation] { Convert(Source, Target, Asked, Start, End, Generation); });
}

void TltmmConvertCtrl::stop() {
    // Events of the conversion being stopped are dropped, also those already on their way.
    ++FGeneration;
    FStopping = true;
    // The worker sees the flag at its next progress call, so this can wait a little. Events are
    // queued, never waited for, so the join cannot deadlock with them.
    if (FWorker.joinable()) FWorker.join();
}

void TltmmConvertCtrl::Convert(const std::string& Source, const std::string& Target,
                               const std::optional<TWriteIdentity>& Asked, double Start, double End,
                               uint64_t Generation) {
    const auto Progress = PercentProgress(
        [this, Generation](int32_t Percent) {
            Post(Generation, [this, Percent] {
                if (OnProgress) OnProgress(this, Percent);
            });
        },
        FStopping);
    int32_t Code = 0;
    std::string Text;
    try {
        // On this thread, what the user was asked about on the window's.
        std::optional<TAskedTarget> Agreed;
        // Agreed is declared outside the condition so that it lives until the write is over.
        if (Asked) Agreed.emplace(Target, *Asked);
        // The source is always taken as a local file by its full name, opened by the reading rule.
        WriteClipParts(TClipSources({{ExpandFileName(Source), Start, End}}), Target, Progress);
    } catch (const EClipWrite& Abort) {
        // An empty reason means stopped, which is told by no event.
        if (Abort.Reason.empty()) return;
        Code = ErrorNotConverted;
    } catch (const EInOutError& E) {
        Code = E.ErrorCode;
        Text = E.Message();
    } catch (const std::exception&) {
        Code = ErrorNotConverted;
    }
    if (Code != 0) {
        Post(Generation, [this, Code, Text] {
            // Set in the queued call, not on the worker, so that the text is there when the
            // handler asks for it and is not written while being read.
            FErrorText = Text;
            if (OnErrorAbort) OnErrorAbort(this, Code);
        });
        return;
    }
    Post(Generation, [this] {
        if (OnComplete) OnComplete(this);
    });
}
