/*
 * Checks both ends of the index before the base list reads it.
 */
#include "toolbars/StyToolBarList.h"

#include "rtl/Exceptions.h"

void* TDbgList::Get(int Index) const {
    if (Index < 0 || Index >= Count()) throw Exception(SDbgListIndexError);
    return TList::Get(Index);
}
