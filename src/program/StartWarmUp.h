#pragma once
// Work of the start that needs no window, done on a thread of its own while the main thread
// connects to the window system and makes the windows: reading the font configuration, which
// the first text measured waits for, then the glyph files and the MIME type table, and, once
// the application object exists, the images of the stand-in file icons. The main thread reads
// any of the last three itself if it gets there first.
#include <atomic>
#include <latch>
#include <thread>

class TStartWarmUp {
public:
    TStartWarmUp();
    // Waits for the thread's end.
    ~TStartWarmUp();
    TStartWarmUp(const TStartWarmUp&) = delete;
    TStartWarmUp& operator=(const TStartWarmUp&) = delete;

    // Tells the thread that the application object exists.
    void ApplicationMade();
    // Returns once the font configuration is read. Called before the first text is measured, so
    // that the main thread does not read it a second time meanwhile.
    void WaitForFonts();

private:
    std::latch FontsRead{1};
    std::atomic<bool> Application{false};
    std::thread Thread;
};
