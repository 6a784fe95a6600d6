// TORRec: the record of one organizer node below the headings: a photo album or play list
// (level 1) or one of its entries (level 2). Owned by its tree node.
#pragma once

#include <string>

struct TORRec {
    std::string ORName;  // list name, or the entry's file name without folder
    std::string ORPath;  // the list's icon file (" " for none), or the entry's full path
    std::string ORDesc;  // description
    std::string ORType;  // "A" photo album, "V" video play list, "M" music play list
};
