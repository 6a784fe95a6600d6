/*
 * Reads and decodes pictures one at a time on a worker thread and delivers each through the
 * context's event loop. The main thread queues jobs under the lock; the worker takes the oldest,
 * reads and decodes it with the lock released, then posts the result. Each job carries the round
 * it was asked in, so a result that arrives after a Drop is recognised and discarded.
 */
#include "app/WebPictures.h"

#include "app/TreeFile.h"
#include "platform/win/QtPicture.h"
#include "rtl/ThreadCheck.h"

#include <QMetaObject>
#include <QObject>

TWebPictures::TWebPictures(QObject* Context) : FContext(Context) {}

TWebPictures::~TWebPictures() {
    {
        // Set under the lock, so that the worker cannot miss it between testing its condition and
        // going to sleep.
        const std::lock_guard<std::mutex> Hold(FLock);
        FStop = true;
    }
    FWake.notify_one();
    if (FThread.joinable()) FThread.join();
}

void TWebPictures::Read(std::string Root, std::string File, size_t Limit, std::function<void(const QImage&)> Done) {
    ++FOutstanding;
    {
        const std::lock_guard<std::mutex> Hold(FLock);
        FJobs.push_back({std::move(Root), std::move(File), Limit, std::move(Done), FRound});
    }
    if (!FThread.joinable()) FThread = std::thread([this] { Run(); });
    FWake.notify_one();
}

void TWebPictures::Drop() {
    const std::lock_guard<std::mutex> Hold(FLock);
    FJobs.clear();
    // The picture in the worker's hands cannot be taken back. The new round makes its delivery
    // return before it decrements the count, which would otherwise wrap below the zero set here.
    ++FRound;
    FOutstanding = 0;
}

void TWebPictures::Run() {
    for (;;) {
        TJob Job;
        {
            std::unique_lock<std::mutex> Hold(FLock);
            FWake.wait(Hold, [this] { return FStop || !FJobs.empty(); });
            if (FStop) return;
            Job = std::move(FJobs.front());
            FJobs.pop_front();
        }
        const std::optional<std::string> Bytes = ReadTreeFile(Job.Root, Job.File, Job.Limit);
        QImage Picture =
            Bytes ? ReadQtPicture(QByteArray(Bytes->data(), static_cast<qsizetype>(Bytes->size()))).Image : QImage();
        // Handed out only for the page it was asked for; the context's end drops the call.
        QMetaObject::invokeMethod(
            FContext,
            ThreadCheck::HandedCall([this, Round = Job.Round, Done = std::move(Job.Done), Picture = std::move(Picture)] {
                if (Round != FRound) return;
                --FOutstanding;
                Done(Picture);
            }),
            Qt::QueuedConnection);
    }
}
