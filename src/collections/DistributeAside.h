// The hidden names a move or rename run sets listed files aside under while names swap or go
// round, and the return of those that a run which died (killed, crashed, the power gone) left
// there: the next run in the folder puts each back under its own name, or, when another file has
// that name now, under the next free visible one, and tells the user where.
#pragma once

#include <string>
#include <vector>

// The hidden name beside Path that a run sets it aside under: ".<name>.lumivex-aside-<tag>".
std::string AsideName(const std::string& Path);

// One file put back (or found and not movable).
struct TAsideReturn {
    std::string Aside;   // the hidden name it was found under
    std::string Path;    // where it is now
    bool OwnName = false;  // back under the name it had
    std::string Reason;  // why it is still under its hidden name ("" when it moved)
};

// Puts back the files set aside in Folders by runs whose process is gone (a process of this
// program that still runs may be at work with them: its files stay). Never replaces a file.
std::vector<TAsideReturn> ReturnSetAside(const std::vector<std::string>& Folders);

// The message telling where each of Returned is now ("" when it holds nothing).
std::string SetAsideReport(const std::vector<TAsideReturn>& Returned);
