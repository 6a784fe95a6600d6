// The background file search. Each search walks the main form's resumable finder from where the
// previous one stopped to the next file whose name matches the pattern, on a worker thread, and
// hands that file's folder to the main thread; the next search goes on from there. One search at
// a time: the finder belongs to the worker while a search runs.
#pragma once

#include "rtl/Threads.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class TDcWildFileFinder;

// What a pattern looks for: "*.JPG;*.CMP" (a list separated by ";"), "IMG*", "report.txt".
struct TFindRule {
    // The wildcard patterns ("*" any run, "?" one character) a file's name is matched against,
    // ignoring case; blanks around each are trimmed and empty ones left out.
    std::vector<std::string> Names;
    // A plain name (no "*"): every file of that name is a hit, also several in one folder.
    // Otherwise a folder is shown once per walk, however many of its files match.
    bool EveryFile = false;

    static TFindRule FromPattern(const std::string& Pattern);
    bool Matches(std::string_view FileName) const;
};

enum class TFindEnd : uint8_t {
    Found,     // Folder holds the next hit
    NotFound,  // the walk reached its end; the next search starts again from its beginning
    Cancelled, // the stop request was seen; the next search goes on from here
};

struct TFindResult {
    TFindEnd End = TFindEnd::NotFound;
    std::string Folder;  // of the hit, without a trailing separator ("/" for the root)
};

// The folders a walk has shown, so that each is shown once.
using TShownFolders = std::unordered_set<std::string>;

// Walks Finder (recursing, include filters empty) to the next hit of Rule, asking StopAsked before
// every step. A hit's folder is added to Shown; the end of the walk empties Shown.
TFindResult FindNextFile(TDcWildFileFinder& Finder, const TFindRule& Rule, TShownFolders& Shown,
                         const std::function<bool()>& StopAsked);

// One search on its own thread; it stops early when Stop is set. Its last act is OnEnd, queued to
// the main thread; destroying the thread ends it (Terminate, not Stop, which the next search
// shares), waits for it and drops an OnEnd not yet delivered.
class FindThread : public TThread {
public:
    using TEndEvent = std::function<void(const TFindResult& Result)>;

    FindThread(TDcWildFileFinder& Finder, TFindRule Rule, TShownFolders& Shown, const std::atomic<bool>& Stop,
               TEndEvent OnEnd);
    ~FindThread() override;
    const char* ClassName() const override { return "FindThread"; }

protected:
    void Execute() override;

private:
    TDcWildFileFinder& FFinder;
    const TFindRule FRule;
    TShownFolders& FShown;
    const std::atomic<bool>& FStop;
    TEndEvent FOnEnd;
};

// The main form's search: its finder, the folders shown since the walk began and the running (or
// last) thread. Start only when no search runs (the caller keeps that mark).
class TFileSearch {
public:
    explicit TFileSearch(TDcWildFileFinder& Finder) : FFinder(Finder) {}
    TFileSearch(const TFileSearch&) = delete;
    TFileSearch& operator=(const TFileSearch&) = delete;

    // Starts the walk again at Root ("\" is the root "/") with no folder shown yet.
    void Restart(const std::string& Root);
    // Starts a search for Rule on a new thread; OnEnd runs on the main thread when it ends.
    void Start(const TFindRule& Rule, const std::atomic<bool>& Stop, FindThread::TEndEvent OnEnd);

private:
    TDcWildFileFinder& FFinder;
    TShownFolders FShown;
    std::unique_ptr<FindThread> FThread;
};
