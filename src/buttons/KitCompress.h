// Block compression of the library's list streams: LZRW1 (a 4096-entry hash table, 16-bit
// control words) with a run item for long runs of one byte. Sources are cut into chunks of
// 32781 bytes, each compressed on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TStream;

inline constexpr size_t KitCompressChunk = 32781;

// One chunk: flag 0x40 and items, or flag 0x80 and the bytes unchanged when items would not be
// shorter.
std::vector<uint8_t> CompressBlock(const uint8_t* Input, size_t Count);
// The bytes of one block. Data that no compressor wrote (a copy from before the output's
// start, more than one chunk of output, an item cut short) raises EReadError.
std::vector<uint8_t> DecompressBlock(const uint8_t* Block, size_t Size);

// Writes Count bytes of Source as a total size and a sequence of sized blocks.
void CompressBlocks(TStream& Source, TStream& Dest, int64_t Count);
// Reads what CompressBlocks wrote and appends the bytes to Dest; raises EReadError on data
// that runs short or is corrupt.
void DecompressBlocks(TStream& Source, TStream& Dest);
