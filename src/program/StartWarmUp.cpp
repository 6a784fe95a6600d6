/*
 * Runs the start's window-free reading on one thread; a latch lets the main thread wait for the
 * fonts, and a flag holds back the last step.
 */
#include "program/StartWarmUp.h"

#include "app/BmpsFiles.h"
#include "platform/shellns/ShFileInfo.h"
#include "platform/win/FontConfiguration.h"

TStartWarmUp::TStartWarmUp()
    : Thread([this] {
          LoadFontConfiguration();
          FontsRead.count_down();
          ReadBmpsFiles();
          ShLoadTypeTable();
          // Returns at once when the flag is already true, so an early ApplicationMade is not
          // lost.
          Application.wait(false);
          ShReadStyleImages();
      }) {}

TStartWarmUp::~TStartWarmUp() {
    // Also when the start ended before the application object was made.
    ApplicationMade();
    Thread.join();
}

void TStartWarmUp::ApplicationMade() {
    Application = true;
    Application.notify_one();
}

void TStartWarmUp::WaitForFonts() {
    FontsRead.wait();
}
