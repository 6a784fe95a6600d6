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
        // Named by a record that was not acted on: Path is where the record is kept now, Reason
        // says why; Aside is "" when the record names no hidden file that can be read.
        Unchecked,
    };
    std::string Aside;  // the hidden name it was found under
    std::string Path;   // where it is now
    TWhere Where = Stuck;
    std::string Reason;
};

// Acts on the records of runs whose process is gone (a run at work holds its record, and keeps
// its files and its record). Only the hidden names of the run's own making are acted on, in the
// folder of the file they stand for; a record that names anything else, cannot be read, or does
// not pass the checks of rtl/HeldRecords.h is kept aside, and each hidden name it holds is told
// of as Unchecked. Never replaces a file, never moves or removes a visible name.
std::vector<TAsideReturn> ReturnSetAside();

// The message telling where each of Returned is now ("" when it holds nothing).
std::string SetAsideReport(const std::vector<TAsideReturn>& Returned);
