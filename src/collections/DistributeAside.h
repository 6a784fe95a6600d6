// The hidden names a move or rename run sets listed files aside under while names swap or go
// round, and the return of those that a run which died (killed, crashed, the power gone) left
// there. Only what a dead run's record (DistributeRecord.h) names is touched: its partial copies
// go; each file it set aside goes back to its own name while the run was still setting files
// aside, or to the name the run was taking it to once files were moving (its own name is another
// listed file's by then) or, when that is taken, to its own; failing those, to the next free
// visible name after its own. The user is told where each is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The hidden name beside Path that a run sets it aside under: ".<name>.lumivex-aside-<tag>".
std::string AsideName(const std::string& Path);

// One file put back (or found and not movable).
struct TAsideReturn {
    enum TWhere : uint8_t {
        Own,      // back under the name it had
        Target,   // under the name the run was giving it
        NewName,  // both were taken: under the next free one
        Stuck,    // still under its hidden name (Reason says why)
    };
    std::string Aside;  // the hidden name it was found under
    std::string Path;   // where it is now
    TWhere Where = Stuck;
    std::string Reason;
};

// Acts on the records of runs whose process is gone (a run at work keeps its files and its
// record). Never replaces a file.
std::vector<TAsideReturn> ReturnSetAside();

// The message telling where each of Returned is now ("" when it holds nothing).
std::string SetAsideReport(const std::vector<TAsideReturn>& Returned);
