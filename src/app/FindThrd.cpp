/*
 * Finds the next file that matches a pattern and hands its folder to the main thread, one hit per
 * search. TFileSearch owns the thread and the set of shown folders and lends both the set and the
 * finder to each FindThread, so successive searches resume one walk. Execute runs the walk on the
 * worker and queues the result, which must be delivered before Start is called again.
 */
#include "app/FindThrd.h"

#include "rtl/SysUtils.h"
#include "shell/DcFileFinder.h"
#include "shell/DcUtils.h"

TFindRule TFindRule::FromPattern(const std::string& Pattern) {
    TFindRule Rule;
    Rule.Names = SplitTrimmed(Pattern, ';');
    // A "*" anywhere counts for the whole list; "IMG?.JPG" has none, so every match is a hit.
    Rule.EveryFile = Pattern.find('*') == std::string::npos;
    return Rule;
}

bool TFindRule::Matches(std::string_view FileName) const {
    for (const std::string& Name : Names)
        if (DcWildMatch(FileName, Name, '*', '?')) return true;
    return false;
}

TFindResult FindNextFile(TDcWildFileFinder& Finder, const TFindRule& Rule, TShownFolders& Shown,
                         const std::function<bool()>& StopAsked) {
    // Asked before the finder moves, so a cancelled search skips no file.
    while (!StopAsked()) {
        if (!Finder.Next()) {
            Shown.clear();
            return {TFindEnd::NotFound, {}};
        }
        const std::string& Path = Finder.CurrentPath();
        const size_t Slash = Path.rfind('/');
        const std::string_view Name = Slash == std::string::npos ? std::string_view(Path)
                                                                 : std::string_view(Path).substr(Slash + 1);
        if (!Rule.Matches(Name)) continue;
        // "/p/a.jpg" gives "/p", "/a.jpg" gives "/", and a bare "a.jpg" gives ".".
        std::string Folder = Slash == std::string::npos ? std::string(".") : Path.substr(0, Slash == 0 ? 1 : Slash);
        // With EveryFile the insert is not evaluated, so such hits leave Shown unchanged.
        if (Rule.EveryFile || Shown.insert(Folder).second) return {TFindEnd::Found, std::move(Folder)};
    }
    return {TFindEnd::Cancelled, {}};
}

FindThread::FindThread(TDcWildFileFinder& Finder, TFindRule Rule, TShownFolders& Shown,
                       const std::atomic<bool>& Stop, TEndEvent OnEnd)
    : FFinder(Finder), FRule(std::move(Rule)), FShown(Shown), FStop(Stop), FOnEnd(std::move(OnEnd)) {}

FindThread::~FindThread() {
    FOnEnd = nullptr;
    if (!Suspended()) {
        Terminate();
        // Execute uses this class's members, so it must end before they are destroyed.
        WaitFor();
    }
}

void FindThread::Execute() {
    TFindResult Result = FindNextFile(FFinder, FRule, FShown, [this] { return FStop.load() || Terminated(); });
    Queue([this, Result = std::move(Result)] {
        // A copy: the handler may free this thread (by starting the next search).
        const TEndEvent OnEnd = FOnEnd;
        if (OnEnd) OnEnd(Result);
    });
}

void TFileSearch::Restart(const std::string& Root) {
    FFinder.SetSearchFolder(Root);
    FShown.clear();
}

void TFileSearch::Start(const TFindRule& Rule, const std::atomic<bool>& Stop, FindThread::TEndEvent OnEnd) {
    // The previous search's thread has ended: its end notice is what lets a new search start.
    FThread.reset();
    FFinder.IncludeFilters().Clear();
    FFinder.SetRecurse(true);
    FThread = std::make_unique<FindThread>(FFinder, Rule, FShown, Stop, std::move(OnEnd));
    FThread->Start();
}
