#include "platform/media/PlayCtrl.h"

#include <gtest/gtest.h>

#include <link.h>

#include <cstdlib>
#include <cstring>

namespace {

bool MpvLoaded() {
    return dl_iterate_phdr(
               [](dl_phdr_info* Info, size_t, void*) { return std::strstr(Info->dlpi_name, "/libmpv.so") ? 1 : 0; },
               nullptr) != 0;
}

}  // namespace

// libmpv, with the two hundred libraries it brings, is opened by the first player, not at the
// program's start (checked in a process of its own, where no player was made before).
TEST(MpvLibrary, IsOpenedByTheFirstPlayer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool Before = MpvLoaded();
            { TltmmPlayCtrl Player(nullptr, "null", "null"); }
            std::exit(!Before && MpvLoaded() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
