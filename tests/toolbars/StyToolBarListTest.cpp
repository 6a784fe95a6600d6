// The toolbar unit's list: the indexed read checks both ends of the index.
#include "toolbars/StyToolBarList.h"

#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

// Reads must return the very pointers added, and a bad index must raise the list's own message.
// With two entries, -1 and 2 are the nearest indexes outside.
TEST(TDbgList, ReadsInsideTheListAndRaisesOutsideAtBothEnds) {
    TDbgList L;
    int A = 1, B = 2;
    L.Add(&A);
    L.Add(&B);
    EXPECT_EQ(L.Items(0), &A);
    EXPECT_EQ(L.Get(1), &B);
    for (int Index : {-1, 2, 100, -100}) {
        SCOPED_TRACE(Index);
        try {
            L.Items(Index);
            ADD_FAILURE() << "no exception";
        } catch (const EListError&) {
            ADD_FAILURE() << "the general list error instead of the toolbar list's";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), "Index out of bounds in list read access");
        }
    }
}

// With a count of zero, index 0 is already past the end.
TEST(TDbgList, AnEmptyListHasNoFirstIndex) {
    TDbgList L;
    EXPECT_THROW(L.Items(0), Exception);
}
