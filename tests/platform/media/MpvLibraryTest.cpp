#include "platform/media/PlayCtrl.h"

#include "../../support/LibraryLoaded.h"

#include <gtest/gtest.h>

#include <cstdlib>

// libmpv, with the two hundred libraries it brings, is opened by the first player, not at the
// program's start (checked in a process of its own, where no player was made before).
TEST(MpvLibrary, IsOpenedByTheFirstPlayer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool Before = LibraryLoaded("/libmpv.so");
            { TltmmPlayCtrl Player(nullptr, {{"ao", "null"}}); }
            std::exit(!Before && LibraryLoaded("/libmpv.so") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
