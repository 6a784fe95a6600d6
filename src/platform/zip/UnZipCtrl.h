// The unzip control the forms place: the caller sets the archive, an existing destination
// folder and a file specification, then writes the action; action 8 extracts the matching
// entries before the write returns.
//
// Nothing is ever written outside the destination: an entry whose name is absolute, holds a
// "..", names a link, device, pipe or socket, repeats an earlier entry or would pass through
// anything in the destination that is not a real folder (a symbolic link, a file) is refused and
// listed in Refused(). Each file is written to a temporary file beside its target and renamed
// over it once complete, so an existing file is replaced whole or not at all.
#pragma once

#include <string>
#include <vector>

class Tduzactxctrl {
public:
    static constexpr int ActionExtract = 8;

    const std::string& ZipFile() const { return FZipFile; }
    void SetZipFile(std::string Value) { FZipFile = std::move(Value); }
    const std::string& Destination() const { return FDestination; }
    void SetDestination(std::string Value) { FDestination = std::move(Value); }
    const std::string& Filespec() const { return FFilespec; }
    void SetFilespec(std::string Value) { FFilespec = std::move(Value); }
    // Writing the action runs it; other values than ActionExtract do nothing.
    void SetActionDZ(int Value);

    // What the last action could not do, one line each: the entry's name (or the archive's
    // path when it could not be read at all), ": " and the reason.
    const std::vector<std::string>& Refused() const { return FRefused; }

private:
    void Extract();

    std::string FZipFile;
    std::string FDestination;
    std::string FFilespec = "*.*";
    std::vector<std::string> FRefused;
};
