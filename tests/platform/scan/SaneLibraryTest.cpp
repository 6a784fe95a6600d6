#include "platform/scan/ScanDevice.h"

#include "../../support/LibraryLoaded.h"
#include "../../support/SaneTestConfig.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <thread>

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

// A back-end's thread that asks to be cancellable at any instruction stays on deferred
// cancellation, through the function a loaded library binds to.
TEST(SaneLibrary, BackEndThreadsAreCancelledOnlyAtCancellationPoints) {
    using TSetCancelType = int (*)(int, int*);
    const auto SetCancelType = reinterpret_cast<TSetCancelType>(dlsym(RTLD_DEFAULT, "pthread_setcanceltype"));
    ASSERT_NE(SetCancelType, nullptr);
    int Asked = -1, Kept = -1;
    std::thread([&] {
        Asked = SetCancelType(PTHREAD_CANCEL_ASYNCHRONOUS, &Kept);
        SetCancelType(PTHREAD_CANCEL_DEFERRED, &Kept);
    }).join();
    EXPECT_EQ(Asked, 0);
    EXPECT_EQ(Kept, PTHREAD_CANCEL_DEFERRED);
}
