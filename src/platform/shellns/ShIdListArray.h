// The "Shell IDList Array" drag and clipboard format: a 32-bit count n, then n + 1 32-bit
// offsets from the start of the data (little-endian), the first to the parent folder's
// absolute list, the others to the items' lists relative to it, then the lists themselves.
#pragma once

#include "platform/shellns/ShIdList.h"

#include <string>
#include <vector>

inline constexpr const char* CFSTR_SHELLIDLIST = "Shell IDList Array";

// The bytes of the format for Parent (nullptr: the desktop) and Items.
std::string ShMakeIdListArray(PCItemIDList Parent, const std::vector<PCItemIDList>& Items);

// The lists of the format, copied out of Bytes (Size bytes coming from outside): false when
// the data is too short, an offset points outside it, or a list is not well formed within
// the data. On success the caller frees Parent and every item.
bool ShParseIdListArray(const void* Bytes, size_t Size, PItemIDList& Parent, std::vector<PItemIDList>& Items);
