// Removing the mail cache's folders on a thread of their own. A message's folder may hold an
// unpacked archive of tens of thousands of folders, and a file system that hands the blocks it
// frees back to the disk at once (mounted with "discard") takes a minute to remove them: neither
// the e-mail window nor the program's end waits for that.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TMailFolderRemoval {
public:
    using TJob = std::function<void(const std::atomic<bool>& Stop)>;

    // EndWait: how long the end gives the jobs handed over.
    explicit TMailFolderRemoval(std::chrono::milliseconds EndWait) : FEndWait(EndWait) {}
    // Ends within EndWait: a sweep of leftovers stops at once, so that the folders this run
    // handed over are removed meanwhile; at EndWait the running job is told to stop at its next
    // entry and the rest are dropped. The thread is not waited for beyond EndWait (a single
    // entry may take long to remove): it ends by itself. What a run left so is removed by the
    // next run's sweep (RemoveLeftoverMailFolders).
    ~TMailFolderRemoval();
    TMailFolderRemoval(const TMailFolderRemoval&) = delete;
    TMailFolderRemoval& operator=(const TMailFolderRemoval&) = delete;

    // Runs Job on the thread (started with the first job) after the jobs handed over before it,
    // and before any sweep still waiting; Job looks at Stop between entries.
    void Add(TJob Job);
    // Runs Sweep (the removal of what ended runs left) once no job of Add waits; its Stop is
    // set as soon as the end begins.
    void AddSweep(TJob Sweep);
    // Waits at most Timeout until every job and sweep handed over has run: false when some remain.
    bool Await(std::chrono::milliseconds Timeout);
    // Tests: while held, the thread starts no job.
    void Hold(bool Value);

private:
    // What the thread shares with the object; the thread holds it too, so that it may outlive
    // the object at the end.
    struct TState {
        std::mutex Lock;
        std::condition_variable Changed;
        std::deque<TJob> Jobs, Sweeps;
        bool Running = false;  // a job runs now
        bool Held = false;
        bool Started = false, Ended = false;  // the thread
        std::atomic<bool> Stop{false}, StopSweep{false};
    };
    static void Run(const std::shared_ptr<TState>& State);
    void Start();  // with Lock held

    const std::chrono::milliseconds FEndWait;
    const std::shared_ptr<TState> FState = std::make_shared<TState>();
};

// The program's own removal: its end, after the windows are gone, gives it two seconds.
TMailFolderRemoval& MailFolderRemoval();

// Hands Folders to the program's removal (RemoveMailFolder on its thread).
void RemoveMailFoldersLater(std::vector<std::string> Folders);
