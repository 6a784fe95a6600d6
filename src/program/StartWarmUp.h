#pragma once
// Work of the start that needs neither a window nor the application object, done on a thread
// of its own while the main thread connects to the window system and makes the windows:
// reading the font configuration, which the first text measured waits for, then the glyph files
// and the MIME type table, which the main thread reads itself if it gets there first.
#include <latch>
#include <thread>

class TStartWarmUp {
public:
    TStartWarmUp();
    // Waits for the thread's end.
    ~TStartWarmUp();
    TStartWarmUp(const TStartWarmUp&) = delete;
    TStartWarmUp& operator=(const TStartWarmUp&) = delete;

    // Returns once the font configuration is read. Called before the first text is measured, so
    // that the main thread does not read it a second time meanwhile.
    void WaitForFonts();

private:
    std::latch FontsRead{1};
    std::thread Thread;
};
