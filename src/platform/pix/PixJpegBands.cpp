// A baseline JPEG whose entropy coder restarts at the start of MCU rows can be cut there: the
// rows from such a marker down, behind the file's headers with their height, are a picture of
// their own, decoded on a thread of its own from the file's data (nothing is copied).
#include "platform/pix/PixFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace PixJpegBandsImpl {

struct THeader {
    size_t HeightAt = 0;  // where the frame header keeps the picture's height
    size_t Data = 0;      // where the scan's entropy-coded data begins
    int32_t Width = 0, Height = 0;
    int32_t Components = 0, ScanComponents = 0;
    int32_t MaxH = 1, MaxV = 1;
    int32_t Restart = 0;  // MCUs between restarts
    size_t RestartAt = 0; // where the restart interval is kept
};

uint32_t Word(const uint8_t* At) { return (uint32_t(At[0]) << 8) | At[1]; }

// The headers up to the first scan; false for anything but one Huffman-coded sequential frame.
bool ReadHeader(const uint8_t* Data, size_t Size, THeader& H) {
    if (Size < 4 || Data[0] != 0xFF || Data[1] != 0xD8) return false;
    for (size_t At = 2; At + 4 <= Size;) {
        if (Data[At] != 0xFF) return false;
        const uint8_t Marker = Data[At + 1];
        if (Marker == 0xFF) {  // fill byte
            ++At;
            continue;
        }
        const size_t Length = Word(Data + At + 2);
        if (Length < 2 || At + 2 + Length > Size) return false;
        const uint8_t* Segment = Data + At + 4;
        if (Marker == 0xC0 || Marker == 0xC1) {
            if (Length < 8 || H.HeightAt) return false;
            H.HeightAt = At + 5;
            H.Height = static_cast<int32_t>(Word(Segment + 1));
            H.Width = static_cast<int32_t>(Word(Segment + 3));
            H.Components = Segment[5];
            if (Length < 8 + 3 * size_t(H.Components)) return false;
            for (int32_t C = 0; C < H.Components; ++C) {
                const uint8_t Sampling = Segment[6 + 3 * C + 1];
                H.MaxH = std::max<int32_t>(H.MaxH, Sampling >> 4);
                H.MaxV = std::max<int32_t>(H.MaxV, Sampling & 15);
            }
        } else if (Marker >= 0xC2 && Marker <= 0xCF && Marker != 0xC4 && Marker != 0xC8 && Marker != 0xCC) {
            return false;  // progressive, lossless, hierarchical or arithmetic-coded
        } else if (Marker == 0xDD) {
            if (Length < 4) return false;
            H.Restart = static_cast<int32_t>(Word(Segment));
            H.RestartAt = At + 4;
        } else if (Marker == 0xDA) {
            if (Length < 3) return false;
            H.ScanComponents = Segment[0];
            H.Data = At + 2 + Length;
            break;
        }
        At += 2 + Length;
    }
    return H.Data && H.HeightAt && H.Width > 0 && H.Height > 0 && H.Components > 0 && H.Restart > 0 &&
           (H.Components == 1 || H.ScanComponents == H.Components);
}

// The restart markers' places in the scan, up to the end-of-image marker; false when the data
// holds any other marker (another scan, a line count) or ends without one.
bool FindRestarts(const uint8_t* Data, size_t Size, size_t From, std::vector<size_t>& Restarts) {
    for (size_t At = From; At + 1 < Size; ++At) {
        const void* Mark = std::memchr(Data + At, 0xFF, Size - 1 - At);
        if (!Mark) return false;
        At = static_cast<size_t>(static_cast<const uint8_t*>(Mark) - Data);
        const uint8_t Next = Data[At + 1];
        if (Next == 0x00 || Next == 0xFF) continue;
        if (Next == 0xD9) return true;
        if (Next < 0xD0 || Next > 0xD7) return false;
        Restarts.push_back(At);
        ++At;
    }
    return false;
}

// The scan of a file whose restart markers are all in place, in MCUs.
struct TScan {
    THeader H;
    std::vector<size_t> Restarts;  // marker I ends interval I
    int64_t McusPerRow = 0, McuRows = 0;
    int32_t McuHeight = 0;
    // The first MCU row of interval I, or −1 when it does not begin a row.
    int64_t RowOf(size_t I) const {
        const int64_t Mcu = int64_t(I) * H.Restart;
        return Mcu % McusPerRow ? -1 : Mcu / McusPerRow;
    }
};

// The headers and the MCU grid; false for a file that cannot be cut.
bool ReadLayout(const uint8_t* Data, size_t Size, TScan& S) {
    THeader& H = S.H;
    if (!ReadHeader(Data, Size, H)) return false;
    // A single component is coded block by block; several are interleaved in MCUs of the largest
    // sampling factors.
    const int32_t McuWidth = H.Components == 1 ? 8 : 8 * H.MaxH;
    S.McuHeight = H.Components == 1 ? 8 : 8 * H.MaxV;
    S.McusPerRow = (H.Width + McuWidth - 1) / McuWidth;
    S.McuRows = (H.Height + S.McuHeight - 1) / S.McuHeight;
    return true;
}

// The restart markers of a file whose layout was read; false unless all are in place.
bool ReadRestarts(const uint8_t* Data, size_t Size, TScan& S) {
    const THeader& H = S.H;
    if (!FindRestarts(Data, Size, H.Data, S.Restarts)) return false;
    const int64_t Intervals = (S.McusPerRow * S.McuRows + H.Restart - 1) / H.Restart;
    if (int64_t(S.Restarts.size()) != Intervals - 1) return false;
    for (size_t I = 0; I < S.Restarts.size(); ++I)
        if (Data[S.Restarts[I] + 1] != 0xD0 + I % 8) return false;
    return true;
}

// The band of intervals First … End − 1 (End: an interval that begins a row, or one past the
// last); Alone: its header says the picture has no restarts (End is then First + 1).
TPixJpegBand MakeBand(const TScan& S, const uint8_t* Data, size_t First, size_t End, bool Alone) {
    const THeader& H = S.H;
    const int64_t FirstRow = S.RowOf(First) * S.McuHeight;
    const int64_t EndRow = End > S.Restarts.size() ? H.Height : S.RowOf(End) * S.McuHeight;
    TPixJpegBand Band;
    Band.FirstRow = static_cast<int32_t>(FirstRow);
    Band.Rows = static_cast<int32_t>(EndRow - FirstRow);
    Band.Overlap = Alone ? 0 : S.McuHeight / 2;
    Band.Header.assign(Data, Data + H.Data);
    const int64_t Height = H.Height - FirstRow;
    Band.Header[H.HeightAt] = static_cast<uint8_t>(Height >> 8);
    Band.Header[H.HeightAt + 1] = static_cast<uint8_t>(Height & 0xFF);
    if (Alone) Band.Header[H.RestartAt] = Band.Header[H.RestartAt + 1] = 0;
    Band.DataAt = First == 0 ? H.Data : S.Restarts[First - 1] + 2;
    Band.RestartBase = static_cast<int32_t>(First % 8);
    return Band;
}

}  // namespace PixJpegBandsImpl

std::vector<TPixJpegBand> PixJpegBands(const uint8_t* Data, size_t Size, int32_t MaxBands) {
    using namespace PixJpegBandsImpl;
    TScan S;
    if (MaxBands < 2 || !ReadLayout(Data, Size, S) || !ReadRestarts(Data, Size, S)) return {};
    // The intervals that begin an MCU row; each band ends at the one nearest its share of the rows.
    std::vector<size_t> Cuts;
    int64_t LastRow = 0;
    for (int32_t B = 1; B < MaxBands; ++B) {
        const int64_t Target = S.McuRows * B / MaxBands;
        int64_t Best = -1, BestRow = 0;
        for (size_t I = 1; I <= S.Restarts.size(); ++I) {
            const int64_t Row = S.RowOf(I);
            if (Row > LastRow && (Best < 0 || std::llabs(Row - Target) < std::llabs(BestRow - Target))) {
                Best = static_cast<int64_t>(I);
                BestRow = Row;
            }
        }
        if (Best < 0) break;
        Cuts.push_back(size_t(Best));  // a later row than the last cut's, so never the same interval
        LastRow = BestRow;
    }
    if (Cuts.empty()) return {};
    Cuts.push_back(S.Restarts.size() + 1);
    std::vector<TPixJpegBand> Bands;
    for (size_t B = 0; B < Cuts.size(); ++B) Bands.push_back(MakeBand(S, Data, B == 0 ? 0 : Cuts[B - 1], Cuts[B], false));
    return Bands;
}

std::vector<TPixJpegBand> PixJpegIntervals(const uint8_t* Data, size_t Size, int64_t MinMcus) {
    using namespace PixJpegBandsImpl;
    TScan S;
    // The header alone tells whether the intervals qualify; only then is the data scanned.
    if (!ReadLayout(Data, Size, S) || S.H.Restart < MinMcus || S.H.Restart % S.McusPerRow ||
        !ReadRestarts(Data, Size, S) || S.Restarts.empty())
        return {};
    std::vector<TPixJpegBand> Bands;
    for (size_t I = 0; I <= S.Restarts.size(); ++I) Bands.push_back(MakeBand(S, Data, I, I + 1, true));
    return Bands;
}
