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
      }) {}

TStartWarmUp::~TStartWarmUp() {
    Thread.join();
}

void TStartWarmUp::WaitForFonts() {
    FontsRead.wait();
}
