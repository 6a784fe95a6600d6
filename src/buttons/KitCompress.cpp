/*
 * Packs bytes into literals, back-copies and byte runs, and unpacks them again. CompressBlocks
 * cuts the source into chunks and stores what CompressBlock makes of each behind its size;
 * DecompressBlocks walks those sizes and lets DecompressBlock rebuild the bytes. TBlockWriter puts
 * the flag bits of up to sixteen items in a control word ahead of them. Both directions depend on
 * the same item layouts and limits, and a copy reaches back only within its own chunk.
 */
#include "buttons/KitCompress.h"

#include "rtl/Exceptions.h"
#include "rtl/Streams.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint8_t FlagItems = 0x40;
constexpr uint8_t FlagStored = 0x80;
constexpr size_t MaxRun = 4095;
constexpr size_t MinRun = 16;
constexpr size_t MaxCopy = 18;
constexpr size_t MinCopy = 3;
// Exclusive bound: the largest distance used is 4095, which fills a copy item's 12 bits. The other
// 4 bits hold the length minus MinCopy, hence lengths 3 to 18.
constexpr int32_t MaxDistance = 4096;
constexpr uint16_t NoEntry = 0xFFFF;
// The largest block a chunk can give: the stored form.
constexpr size_t MaxBlock = KitCompressChunk + 1;

[[noreturn]] void Corrupt() { throw EReadError(SReadError); }

class TBlockWriter {
public:
    // The reserve covers the worst case: CompressBlock goes on while the size is at most Count,
    // then adds at most a 2-byte control word and a 4-byte item.
    explicit TBlockWriter(size_t Count) { Out.reserve(Count + 6); Out = {FlagItems, 0, 0}; }

    void Item(bool Bit) {
        Control = static_cast<uint16_t>(Control << 1 | (Bit ? 1 : 0));
        ++Items;
    }
    void StartGroupWhenFull() {
        if (Items < 16) return;
        PutControl(Control);
        ControlPos = Out.size();
        Out.insert(Out.end(), {0, 0});
        Control = 0;
        Items = 0;
    }
    // Moves the bits of a partly filled group to the top, where the decoder starts reading: bits
    // 1, 0, 1 become 0xA000.
    void Finish() { PutControl(static_cast<uint16_t>(Control << (16 - Items))); }

    std::vector<uint8_t> Out;

private:
    void PutControl(uint16_t Value) {
        Out[ControlPos] = static_cast<uint8_t>(Value >> 8);
        Out[ControlPos + 1] = static_cast<uint8_t>(Value);
    }
    size_t ControlPos = 1;
    uint16_t Control = 0;
    int Items = 0;
};

} // namespace

// N must not exceed KitCompressChunk, as DecompressBlock refuses more. An empty input ends in the
// stored form, a lone flag byte.
std::vector<uint8_t> CompressBlock(const uint8_t* In, size_t N) {
    std::array<uint16_t, 4096> Table;
    Table.fill(NoEntry);
    TBlockWriter W(N);
    size_t P = 0;
    while (P < N && W.Out.size() <= N) {
        W.StartGroupWhenFull();
        size_t Run = 1;
        while (P + Run < N && Run < MaxRun && In[P + Run] == In[P]) ++Run;
        if (Run >= MinRun) {
            const size_t Field = Run - MinRun;
            // 300 bytes of 0x20 give field 284, written as 00 01 1C 20. The field is at most 4079,
            // so the first 12 bits stay zero, which tells the decoder this is a run.
            W.Out.insert(W.Out.end(), {0, static_cast<uint8_t>(Field >> 8), static_cast<uint8_t>(Field), In[P]});
            P += Run;
            W.Item(true);
            continue;
        }
        // Positions less than three bytes from the end never match: their hash would read past
        // the chunk.
        size_t Length = 0;
        size_t Distance = 0;
        if (P + 2 < N) {
            const uint32_t Hash = ((((uint32_t{In[P]} * 16) ^ In[P + 1]) * 16) ^ In[P + 2]) * 40543u;
            const uint16_t Entry = Table[Hash >> 4 & 0xFFF];
            // Positions from 32768 on turn negative here, so their distance comes out far above
            // MaxDistance and they are not used.
            const auto Candidate = static_cast<int16_t>(Entry);
            if (Entry != NoEntry && static_cast<int32_t>(P) - Candidate < MaxDistance) {
                while (Length < MaxCopy && P + Length < N && In[P + Length] == In[Candidate + Length]) ++Length;
                Distance = P - Candidate;
            }
            Table[Hash >> 4 & 0xFFF] = static_cast<uint16_t>(P);
        }
        if (Length >= MinCopy) {
            // Distance is at least 1, as entries come from earlier positions. Distance 5 with
            // length 7 gives 5 * 16 + 4 = 0x0054.
            const size_t Value = Distance * 16 + (Length - MinCopy);
            W.Out.insert(W.Out.end(), {static_cast<uint8_t>(Value >> 8), static_cast<uint8_t>(Value)});
            P += Length;
            W.Item(true);
        } else {
            W.Out.push_back(In[P]);
            ++P;
            W.Item(false);
        }
    }
    W.Finish();
    if (W.Out.size() > N) {
        W.Out.assign(1, FlagStored);
        W.Out.insert(W.Out.end(), In, In + N);
    }
    return std::move(W.Out);
}

std::vector<uint8_t> DecompressBlock(const uint8_t* Block, size_t Size) {
    if (Size == 0) Corrupt();
    if (Block[0] == FlagStored) {
        if (Size - 1 > KitCompressChunk) Corrupt();
        return std::vector<uint8_t>(Block + 1, Block + Size);
    }
    std::vector<uint8_t> Out;
    Out.reserve(KitCompressChunk);
    auto Need = [&](size_t Pos, size_t Count) {
        if (Pos + Count > Size) Corrupt();
    };
    auto Grow = [&](size_t Count) {
        if (Out.size() + Count > KitCompressChunk) Corrupt();
    };
    size_t Pos = 1;
    uint16_t Control = 0;
    int Items = 0;
    while (Pos < Size) {
        if (Items == 0) {
            Need(Pos, 2);
            Control = static_cast<uint16_t>(Block[Pos] << 8 | Block[Pos + 1]);
            Pos += 2;
            Items = 16;
            // A block may end right after a control word; the literal branch below relies on Pos
            // being inside the block.
            if (Pos >= Size) break;
        }
        const bool Bit = (Control & 0x8000) != 0;
        Control = static_cast<uint16_t>(Control << 1);
        --Items;
        if (!Bit) {
            Grow(1);
            Out.push_back(Block[Pos++]);
            continue;
        }
        Need(Pos, 2);
        const size_t Distance = static_cast<size_t>(Block[Pos]) << 4 | Block[Pos + 1] >> 4;
        if (Distance == 0) {
            Need(Pos, 4);
            const size_t Length = (static_cast<size_t>(Block[Pos + 1] & 0x0F) << 8 | Block[Pos + 2]) + MinRun;
            Grow(Length);
            Out.insert(Out.end(), Length, Block[Pos + 3]);
            Pos += 4;
            continue;
        }
        const size_t Length = (Block[Pos + 1] & 0x0F) + MinCopy;
        if (Distance > Out.size()) Corrupt();
        Grow(Length);
        // Copied byte by byte because source and target may overlap: distance 1 with length 5
        // repeats the last byte five times.
        for (size_t I = 0; I < Length; ++I) Out.push_back(Out[Out.size() - Distance]);
        Pos += 2;
    }
    return Out;
}

void CompressBlocks(TStream& Source, TStream& Dest, int64_t Count) {
    const int64_t Start = Dest.Position();
    // Placeholder, overwritten once the total is known, so Dest must allow seeking back.
    WriteInt32LE(Dest, 0);
    std::vector<uint8_t> Chunk(KitCompressChunk);
    int64_t Total = 0;
    while (Count > 0) {
        const auto Size = static_cast<size_t>(std::min<int64_t>(Count, KitCompressChunk));
        Source.ReadBuffer(Chunk.data(), static_cast<int64_t>(Size));
        const std::vector<uint8_t> Block = CompressBlock(Chunk.data(), Size);
        WriteInt32LE(Dest, static_cast<int32_t>(Block.size()));
        Dest.WriteBuffer(Block.data(), static_cast<int64_t>(Block.size()));
        Total += static_cast<int64_t>(Block.size()) + 4;
        Count -= static_cast<int64_t>(Size);
    }
    const int64_t End = Dest.Position();
    Dest.SetPosition(Start);
    WriteInt32LE(Dest, static_cast<int32_t>(Total));
    Dest.SetPosition(End);
}

void DecompressBlocks(TStream& Source, TStream& Dest) {
    int64_t Total = ReadInt32LE(Source);
    std::vector<uint8_t> Block;
    while (Total > 0) {
        const int32_t Size = ReadInt32LE(Source);
        // Checked before the resize, so a corrupt size cannot ask for more than MaxBlock bytes.
        if (Size <= 0 || static_cast<size_t>(Size) > MaxBlock) Corrupt();
        Block.resize(static_cast<size_t>(Size));
        Source.ReadBuffer(Block.data(), Size);
        const std::vector<uint8_t> Out = DecompressBlock(Block.data(), Block.size());
        Dest.WriteBuffer(Out.data(), static_cast<int64_t>(Out.size()));
        Total -= Size + 4;
    }
}
