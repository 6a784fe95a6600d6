/*
 * Runs removal jobs one at a time on a detached thread. The object and the thread share a TState,
 * whose Lock guards both queues and the plain flags. The one condition Changed serves the thread
 * waiting for work as well as those waiting for it to finish, hence notify_all throughout.
 */
#include "collections/EMailFolderRemoval.h"

#include "collections/EMailFolders.h"

#include <thread>
#include <utility>

TMailFolderRemoval::~TMailFolderRemoval() {
    TState& S = *FState;
    // One deadline for both waits below: if the jobs take 1.5 of 2 seconds, the thread has 0.5
    // left to end.
    const auto Deadline = std::chrono::steady_clock::now() + FEndWait;
    std::unique_lock Guard(S.Lock);
    // Leftovers of other runs wait for the next run; this run's folders come first.
    S.Sweeps.clear();
    S.StopSweep = true;
    S.StopSweep.notify_all();
    S.Changed.notify_all();
    S.Changed.wait_until(Guard, Deadline, [&S] { return S.Jobs.empty() && !S.Running; });
    S.Jobs.clear();
    S.Stop = true;
    S.Stop.notify_all();
    S.Changed.notify_all();
    // Without a thread nobody would set Ended, and the wait would use up its time.
    if (S.Started) S.Changed.wait_until(Guard, Deadline, [&S] { return S.Ended; });
}

void TMailFolderRemoval::Start() {
    if (FState->Started) return;
    FState->Started = true;
    // The thread's own copy of the pointer keeps the state alive after the object is gone.
    std::thread([State = FState] { Run(State); }).detach();
}

void TMailFolderRemoval::Add(TJob Job) {
    {
        const std::lock_guard Guard(FState->Lock);
        FState->Jobs.push_back(std::move(Job));
        Start();
    }
    FState->Changed.notify_all();
}

void TMailFolderRemoval::AddSweep(TJob Sweep) {
    {
        const std::lock_guard Guard(FState->Lock);
        FState->Sweeps.push_back(std::move(Sweep));
        Start();
    }
    FState->Changed.notify_all();
}

bool TMailFolderRemoval::Await(std::chrono::milliseconds Timeout) {
    TState& S = *FState;
    std::unique_lock Guard(S.Lock);
    // Running counts too, because a job leaves its queue before it runs.
    return S.Changed.wait_for(Guard, Timeout, [&S] { return S.Jobs.empty() && S.Sweeps.empty() && !S.Running; });
}

void TMailFolderRemoval::Hold(bool Value) {
    {
        const std::lock_guard Guard(FState->Lock);
        FState->Held = Value;
    }
    FState->Changed.notify_all();
}

void TMailFolderRemoval::Run(const std::shared_ptr<TState>& State) {
    TState& S = *State;
    std::unique_lock Guard(S.Lock);
    for (;;) {
        S.Changed.wait(Guard, [&S] { return S.Stop || (!S.Held && !(S.Jobs.empty() && S.Sweeps.empty())); });
        if (S.Stop) break;
        // Settled under Lock: Add may fill Jobs while the job runs unlocked.
        const bool Sweep = S.Jobs.empty();
        std::deque<TJob>& Queue = Sweep ? S.Sweeps : S.Jobs;
        TJob Job = std::move(Queue.front());
        Queue.pop_front();
        S.Running = true;
        Guard.unlock();
        Job(Sweep ? S.StopSweep : S.Stop);
        // Frees what the job captured before it is reported as finished.
        Job = nullptr;
        Guard.lock();
        S.Running = false;
        S.Changed.notify_all();
    }
    S.Ended = true;
    S.Changed.notify_all();
}

TMailFolderRemoval& MailFolderRemoval() {
    static TMailFolderRemoval Removal(std::chrono::seconds(2));
    return Removal;
}

void RemoveMailFoldersLater(std::vector<std::string> Folders) {
    if (Folders.empty()) return;
    MailFolderRemoval().Add([Folders = std::move(Folders)](const std::atomic<bool>& Stop) {
        for (const std::string& Folder : Folders)
            if (!RemoveMailFolder(Folder, Stop)) return;
    });
}
