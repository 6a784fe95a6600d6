/*
 * Checks that exceptions caught through a base class still report their own class name and full
 * message. Each table entry holds a function that throws, and the handler that catches it shows
 * whether the class counts as running out of memory.
 */
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The error report shows the class name, and handlers catch by base class.
TEST(Exceptions, ResourceIndexAndWaveErrorsNameTheirClass) {
    struct TCase {
        std::function<void()> Raise;
        const char* Name;
        bool OutOfMemory;
        // The {2} fills the index into its message, while the %s of EInvalidWave stays as written.
        std::string Message;
    };
    const TCase Cases[] = {
        {[] { throw EOutOfResources(SNoTimers); }, "EOutOfResources", true, "Not enough timers available"},
        {[] { throw EInvalidPropertyIndex(SInvalidPropertyIndex, {2}); }, "EInvalidPropertyIndex", false,
         "Invalid property index 2."},
        {[] { throw EInvalidWave("TKitWave: Cannot open file %s"); }, "EInvalidWave", false,
         "TKitWave: Cannot open file %s"},
        {[] { throw EErrorCheckingWave("Error checking wave"); }, "EErrorCheckingWave", false, "Error checking wave"},
    };
    for (const TCase& C : Cases) {
        try {
            C.Raise();
            ADD_FAILURE() << C.Name << " was not raised";
        } catch (const EOutOfMemory& E) {
            EXPECT_TRUE(C.OutOfMemory) << C.Name;
            EXPECT_STREQ(E.ClassName(), C.Name);
            EXPECT_EQ(E.Message(), C.Message);
        } catch (const Exception& E) {
            EXPECT_FALSE(C.OutOfMemory) << C.Name;
            EXPECT_STREQ(E.ClassName(), C.Name);
            EXPECT_EQ(E.Message(), C.Message);
        }
    }
}

}  // namespace
