/*
 * Checks the starting values of the shared program state and the flags by which two threads signal
 * each other.
 */
#include "app/Globals.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Globals, ANewObjectHoldsZerosAndEmptyStrings) {
    const TGlobals G;
    EXPECT_EQ(G.MainColor, 0);
    EXPECT_EQ(G.ButtonTextColor, 0);
    EXPECT_EQ(G.ThumbHeightCm, 0.0);
    EXPECT_EQ(G.FindPattern, "");
    EXPECT_EQ(G.DefaultTo[9], "");
    EXPECT_FALSE(G.CancelRequest);
    EXPECT_FALSE(G.SearchRunning);
    EXPECT_EQ(&Globals(), &Globals());
}

TEST(Globals, TheThreadFlagsAreSharedWithoutLocks) {
    static_assert(std::atomic<bool>::is_always_lock_free);
    TGlobals G;
    G.SearchRunning = true;
    // The worker spins until CancelRequest is set and then clears SearchRunning. The flag is read
    // only after join, when that write is certain to have happened.
    std::thread Worker([&G] {
        while (!G.CancelRequest.load())
            std::this_thread::yield();
        G.SearchRunning = false;
    });
    G.CancelRequest = true;
    Worker.join();
    EXPECT_FALSE(G.SearchRunning);
}

} // namespace
