#include "platform/scan/ScanDevice.h"

#include "../../support/LibraryLoaded.h"
#include "../../support/SaneTestConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>

// SANE, with its back-ends' USB and network libraries, is opened by a session's first device
// call, not when the program opens its session at start (checked in a process of its own,
// where SANE was not used before).
TEST(SaneLibrary, IsOpenedByTheFirstDeviceCall) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            WriteSaneTestConfig(true);
            const bool Started = ScanLibraryStart() == PIX_SUCCESS;
            const bool AfterStart = LibraryLoaded("/libsane.so");
            std::vector<TScanDeviceInfo> Devices;
            const bool Listed = ScanListDevices(Devices) == PIX_SUCCESS && !Devices.empty();
            const bool AfterList = LibraryLoaded("/libsane.so");
            ScanLibraryEnd();
            std::exit(Started && !AfterStart && Listed && AfterList ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
