// The free-space check before a distribution run: how many bytes the run writes to the target's
// volume and whether that volume has them, with a margin. The volume's free space is asked
// through one query that a test may replace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Bytes that must stay free beyond what a run writes.
inline constexpr int64_t DistributeSpaceMargin = 50000;

// Free bytes for the user on the volume of Folder; -1 when that cannot be read.
using TFreeSpaceQuery = std::function<int64_t(const std::string& Folder)>;
int64_t FreeSpaceOf(const std::string& Folder);
// Replaces the query (null: the volume's own figure).
void SetFreeSpaceQuery(TFreeSpaceQuery Query);

// The bytes a run of Operation writes into Folder's volume: the size of every listed file for a
// copy or conversion; for a move or rename only of those on another volume (the others are
// renamed in place). Raises EInOutError naming a listed file that cannot be read.
int64_t BytesToWrite(char Operation, const std::vector<std::string>& Paths, const std::string& Folder);

// Free can hold Needed and the margin.
inline bool EnoughSpace(int64_t Free, int64_t Needed) { return Free - DistributeSpaceMargin >= Needed; }
