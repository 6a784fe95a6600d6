// TDbgList: the list of every list in the toolbar unit (control lists, the rows' toolbar lists,
// a styler's registered controls). Its indexed read checks both ends of the index and raises
// the unit's plain Exception.
#pragma once

#include "rtl/Lists.h"

inline constexpr const char* SDbgListIndexError = "Index out of bounds in list read access";

class TDbgList : public TList {
public:
    const char* ClassName() const override { return "TDbgList"; }

    // Raises Exception "Index out of bounds in list read access" for an index below 0 or at or
    // past Count.
    void* Get(int Index) const;
    void* Items(int Index) const { return Get(Index); }
};
