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
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TMailFolderRemoval {
public:
    using TJob = std::function<void(const std::atomic<bool>& Stop)>;

    // EndWait: how long the end gives the jobs handed over.
    explicit TMailFolderRemoval(std::chrono::milliseconds EndWait) : FEndWait(EndWait) {}
    // Waits at most EndWait for the jobs handed over, then stops the running one at its next
    // entry and drops the rest: what a run left so is removed by the next run's sweep
    // (RemoveLeftoverMailFolders).
    ~TMailFolderRemoval();
    TMailFolderRemoval(const TMailFolderRemoval&) = delete;
    TMailFolderRemoval& operator=(const TMailFolderRemoval&) = delete;

    // Runs Job on the thread (started with the first job) after those handed over before; Job
    // looks at Stop between entries.
    void Add(TJob Job);
    // Waits at most Timeout until every job handed over has run: false when some remain.
    bool Await(std::chrono::milliseconds Timeout);
    // Tests: while held, the thread starts no job.
    void Hold(bool Value);

private:
    void Run();

    const std::chrono::milliseconds FEndWait;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<TJob> FJobs;
    bool FRunning = false;  // a job runs now
    bool FHeld = false;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// The program's own removal: its end, after the windows are gone, gives it two seconds.
TMailFolderRemoval& MailFolderRemoval();

// Hands Folders to the program's removal (RemoveMailFolder on its thread).
void RemoveMailFoldersLater(std::vector<std::string> Folders);
