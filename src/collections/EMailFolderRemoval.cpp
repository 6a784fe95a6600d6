#include "collections/EMailFolderRemoval.h"

#include "collections/EMailFolders.h"

#include <utility>

TMailFolderRemoval::~TMailFolderRemoval() {
    Await(FEndWait);
    {
        const std::lock_guard Guard(FLock);
        FStop = true;
        FJobs.clear();
    }
    FChanged.notify_all();
    if (FThread.joinable()) FThread.join();
}

void TMailFolderRemoval::Add(TJob Job) {
    {
        const std::lock_guard Guard(FLock);
        FJobs.push_back(std::move(Job));
        if (!FThread.joinable()) FThread = std::thread([this] { Run(); });
    }
    FChanged.notify_all();
}

bool TMailFolderRemoval::Await(std::chrono::milliseconds Timeout) {
    std::unique_lock Guard(FLock);
    return FChanged.wait_for(Guard, Timeout, [this] { return FJobs.empty() && !FRunning; });
}

void TMailFolderRemoval::Hold(bool Value) {
    {
        const std::lock_guard Guard(FLock);
        FHeld = Value;
    }
    FChanged.notify_all();
}

void TMailFolderRemoval::Run() {
    std::unique_lock Guard(FLock);
    for (;;) {
        FChanged.wait(Guard, [this] { return FStop || (!FHeld && !FJobs.empty()); });
        if (FStop) return;
        TJob Job = std::move(FJobs.front());
        FJobs.pop_front();
        FRunning = true;
        Guard.unlock();
        Job(FStop);
        Guard.lock();
        FRunning = false;
        FChanged.notify_all();
    }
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
