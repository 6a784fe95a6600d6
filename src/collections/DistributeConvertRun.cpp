#include "collections/DistributeConvertRun.h"

#include "imaging/PixErr.h"
#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixErrors.h"
#include "platform/pix/PixFile.h"
#include "rtl/Exceptions.h"
#include "rtl/FileKind.h"
#include "rtl/FileUtils.h"
#include "rtl/SystemErrors.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// The page's storage, freed with the last owner (also when a queued notice is dropped).
using TSharedPage = std::shared_ptr<TBitmapHandleRecord>;

bool SameFile(const struct stat& A, const struct stat& B) {
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

std::string Line(const std::string& Path, const std::string& What) {
    return ExtractFileName(Path) + ": " + What;
}

} // namespace

void ConvertPicture(const TConvertJob& Job, const TConvertTarget& Target, TConvertOutcome& Outcome,
                    const std::function<void(const TBitmapHandleRecord& Page)>& Loaded) {
    struct stat Source {
    }, Existing{};
    if (::stat(Job.Source.c_str(), &Source) != 0) {
        Outcome.Failed.push_back(Line(Job.Source, SystemErrorWords(errno)));
        return;
    }
    // What is no file at the target (a named pipe, a folder, a link that leads nowhere) is told as
    // what it is, also when it appeared after the plan.
    if (const std::string Problem = WriteRefusalText(Job.Target); !Problem.empty()) {
        Outcome.Failed.push_back(Problem);
        return;
    }
    // Compared by identity, not by name: a folder reached through a link, or a trailing "/", is
    // still the source's own folder.
    const bool Exists = ::stat(Job.Target.c_str(), &Existing) == 0;
    if (Exists && SameFile(Source, Existing)) {
        Outcome.Skipped.push_back(Line(Job.Source, "the converted picture would replace the picture itself"));
        return;
    }
    if (Exists && !Job.Replace) {
        Outcome.Skipped.push_back(Line(Job.Target, "exists already and was kept"));
        return;
    }
    TBitmapHandleRecord Page{};
    int32_t Code = Pix_LoadFile(Job.Source, &Page, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGRORGRAY,
                                LOADFILE_ALLOCATE | LOADFILE_STORE, nullptr, nullptr, nullptr, nullptr);
    if (Code != PIX_SUCCESS) {
        Outcome.Failed.push_back(Line(Job.Source, PixErrorText(Code)));
        return;
    }
    if (Loaded) Loaded(Page);
    std::string Data;
    Code = Pix_SaveBitmapMemory(Data, &Page, Target.Format, Target.Bits, Target.Quality, nullptr);
    Pix_FreeBitmap(&Page);
    if (Code != PIX_SUCCESS) {
        Outcome.Failed.push_back(Line(Job.Source, PixSaveFailureWords(Code)));
        return;
    }
    const bool Replacing = Job.Replace && Exists;
    try {
        if (Replacing) {
            const TAskedTarget Agreed(Job.Target, Job.Asked);
            AtomicWriteFile(Job.Target, Data);
        } else {
            // Never replaces a file: one that appeared since the plan is kept.
            AtomicWriteNewFile(Job.Target, Data, false);
        }
    } catch (const EInOutError& E) {
        // The write's refusals name the file themselves.
        if (!Replacing && (E.ErrorCode == EEXIST || E.ErrorCode == EAGAIN))
            Outcome.Skipped.push_back(Line(Job.Target, "appeared meanwhile and was kept"));
        else
            Outcome.Failed.push_back(E.Message());
        return;
    } catch (const Exception& E) {
        Outcome.Failed.push_back(Line(Job.Target, E.Message()));
        return;
    }
    ++Outcome.Converted;
}

TConvertRun::TConvertRun(std::vector<TConvertJob> Jobs, TConvertTarget Target, TConvertOutcome Before)
    : FJobs(std::move(Jobs)), FTarget(Target), FBefore(std::move(Before)) {}

TConvertRun::~TConvertRun() {
    OnPicture = nullptr;
    OnEnd = nullptr;
    if (!Suspended()) {
        Terminate();
        WaitFor();
    }
}

void TConvertRun::Execute() {
    auto Outcome = std::make_shared<TConvertOutcome>(FBefore);
    for (size_t I = 0; I < FJobs.size(); ++I) {
        if (Terminated()) {
            Outcome->Stopped = true;
            break;
        }
        ConvertPicture(FJobs[I], FTarget, *Outcome, [this, I](const TBitmapHandleRecord& Page) {
            TSharedPage Shown = PixSharedCopy(Page);
            if (!Shown) return;
            Queue([this, I, Shown] {
                const TPictureEvent Event = OnPicture;
                if (Event) Event(I, *Shown);
            });
        });
    }
    Queue([this, Outcome] {
        // A copy, which stays whole whatever the handler does with the event.
        const TEndEvent Event = OnEnd;
        if (Event) Event(*Outcome);
    });
}
