/*
 * Checks that a clock installed through SetClock supplies the tick counts, Now, Date and Time
 * until it is removed, and that the real clock's ticks do not run backwards.
 */
#include "rtl/Clock.h"
#include "rtl/DateTime.h"

#include <gtest/gtest.h>

namespace {

class TFixedClock : public TClock {
public:
    uint64_t Ticks() const override { return (uint64_t{1} << 32) + 5; }
    TDateTime Now() const override { return EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45); }
};

TEST(Clock, InstalledClockIsReadByTickCountAndNowUntilRemoved) {
    TFixedClock Fixed;
    // Fixed is a local, so SetClock(nullptr) has to run before the test returns; the checks in
    // between are EXPECTs, which carry on after a failure.
    EXPECT_EQ(SetClock(&Fixed), nullptr);
    EXPECT_EQ(&Clock(), &Fixed);
    EXPECT_EQ(GetTickCount64(), (uint64_t{1} << 32) + 5);
    EXPECT_EQ(GetTickCount(), 5u);  // wraps after 2^32 ms
    EXPECT_EQ(Now(), EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45));
    EXPECT_EQ(Date(), EncodeDate(2024, 3, 5));
    EXPECT_NEAR(Time(), EncodeTime(14, 7, 9, 45), 1e-9);
    EXPECT_EQ(SetClock(nullptr), &Fixed);
    EXPECT_EQ(&Clock(), &RealClock());
}

TEST(Clock, RealTickCountNeverGoesBack) {
    uint64_t Last = GetTickCount64();
    for (int I = 0; I < 1000; ++I) {
        const uint64_t Next = GetTickCount64();
        ASSERT_GE(Next, Last);
        Last = Next;
    }
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
}

}  // namespace
