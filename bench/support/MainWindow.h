// The program's main window for the benchmarks that drive it, shown as a user has it.
#pragma once

#include <functional>
#include <memory>
#include <string>

class TLumivex1;

namespace BenchSupport {

// The main window (TLumivex1) shown at 1280 x 900 on the offscreen platform with the default
// options, the build folder (with its generated Bmps) as the resource folder, TempFolder as its
// Temp, the first filter (JPEG)
// chosen, and Folder in its folder tree and file list, which shows ShownFile when it is made.
// Its first showing's set-up (the settings files) is left out; that is the start benchmark's
// business. A message box is written to the standard error and answered with OK.
class TMainWindow {
public:
    TMainWindow(const std::string& Folder, const std::string& TempFolder, const std::string& ShownFile);
    ~TMainWindow();
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    TLumivex1& Form() { return *FForm; }
    // The file list's item for Path, selected, then the list's double click, as a user gives it.
    void DoubleClickFile(const std::string& Path);

private:
    // The file list's item for Path; -1 for none.
    int IndexOf(const std::string& Path);

    std::unique_ptr<TLumivex1> FForm;
};

// Runs the event loop (waiting for events, so no processor is spent in between) until Done
// answers true; false when Seconds passed first.
bool RunEventsUntil(const std::function<bool()>& Done, int Seconds = 60);

}  // namespace BenchSupport
