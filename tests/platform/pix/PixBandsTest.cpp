// Row work over threads: a band that raises leaves the process and the other bands alone, and the
// caller gets the first band's exception once every band has ended.
#include "platform/pix/PixBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <set>
#include <stdexcept>
#include <string>

namespace {

// A band's own exception, naming its first row.
struct TBandFailed : std::runtime_error {
    explicit TBandFailed(int32_t First) : std::runtime_error(std::to_string(First)), Row(First) {}
    int32_t Row;
};

}  // namespace

TEST(PixBands, ABandThatRaisesIsCarriedToTheCallerAfterEveryBandHasEnded) {
    constexpr int32_t Rows = 64;
    const int32_t Bands = std::min(Rows, PixBandThreads());
    const auto FirstRow = [&](int32_t Band) { return static_cast<int32_t>(int64_t(Rows) * Band / Bands); };
    const struct {
        const char* Name;
        std::set<int32_t> Raising;  // the band numbers that raise
        bool Memory;                // a std::bad_alloc rather than the band's own exception
    } Cases[] = {{"the caller's band", {0}, false},
                 {"the last band", {Bands - 1}, true},
                 {"every band", {}, false},
                 {"none", {-1}, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::atomic<int32_t> Done{0};
        const auto Band = [&](int32_t First, int32_t Last) {
            int32_t Number = 0;
            while (FirstRow(Number + 1) <= First) ++Number;
            Done += Last - First;
            if (C.Raising.empty() || C.Raising.count(Number)) {
                if (C.Memory) throw std::bad_alloc();
                throw TBandFailed(First);
            }
        };
        const bool Raises = !C.Raising.count(-1);
        try {
            PixRunBands(Rows, 1, Band);
            EXPECT_FALSE(Raises);
        } catch (const std::bad_alloc&) {
            EXPECT_TRUE(C.Memory);
        } catch (const TBandFailed& E) {
            EXPECT_FALSE(C.Memory);
            // The first raising band in row order.
            EXPECT_EQ(E.Row, C.Raising.empty() ? 0 : FirstRow(*C.Raising.begin()));
        }
        // Every row was worked on before the call returned.
        EXPECT_EQ(Done.load(), Rows);
    }
}
