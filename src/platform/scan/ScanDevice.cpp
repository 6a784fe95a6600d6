/*
 * Takes SANE from the device list to a finished bitmap. The first listing or open starts SANE
 * under a mutex, and the end of the last session shuts it down. ReadPage gathers the frames of a
 * page in memory and creates the bitmap only once the last one is complete, so a cancelled or
 * failed transfer leaves none. A TScanDevice must be destroyed before the last ScanLibraryEnd,
 * because sane_exit also closes the handles still open.
 */
#include "platform/scan/ScanDevice.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <utility>

namespace {

// The open sessions, and whether SANE itself runs: it starts at the first device call of a session
// (the program opens its session at start; SANE and its back-ends' libraries are loaded only
// when a scan needs them) and ends with the last session. Device calls run on worker threads.
std::mutex StartLock;
// Both variables are read and written only with StartLock held.
int StartCount = 0;
bool SaneRunning = false;

constexpr int32_t ScanErrorNotOpen = -567;
constexpr int32_t ScanErrorFeeder = -584;
constexpr int32_t ScanErrorCancelled = -563;
constexpr int32_t ScanErrorTooBig = -108;
constexpr int32_t ScanErrorDeviceState = -564;

SANE_Handle Handle(void* H) {
    return static_cast<SANE_Handle>(H);
}

// One frame as SANE sends it: the whole of its rows.
struct TFrame {
    SANE_Parameters Params{};
    std::vector<uint8_t> Data;
    // Counts whole rows only: 250 bytes at 100 per line give 2. The division relies on
    // ValidParameters having refused a bytes_per_line of 0.
    int32_t Lines() const { return static_cast<int32_t>(Data.size() / size_t(Params.bytes_per_line)); }
};

// Checks what Sample and PutFrame rely on: a known format, a depth Sample can convert, and rows
// long enough for their pixels.
bool ValidParameters(const SANE_Parameters& P) {
    const int Channels = P.format == SANE_FRAME_RGB ? 3 : 1;
    if (P.format > SANE_FRAME_BLUE) return false;
    if (P.depth != 1 && P.depth != 8 && P.depth != 16) return false;
    if (P.pixels_per_line <= 0 || P.pixels_per_line > PIX_MAX_DIMENSION || P.bytes_per_line <= 0) return false;
    // Computed in 64 bits so that a wide row cannot overflow. A 1-bit grey row of 2550 pixels
    // needs (2550 + 7) / 8 = 319 bytes; padding beyond that is accepted.
    const int64_t Bits = int64_t(P.pixels_per_line) * Channels * P.depth;
    return (Bits + 7) / 8 <= P.bytes_per_line;
}

// Sample Index of a row scaled to 8 bits. Grey line art sends 1 for black.
uint8_t Sample(const TFrame& F, const uint8_t* Row, int64_t Index) {
    switch (F.Params.depth) {
    case 1: {
        // The leftmost pixel is in the highest bit: Index 10 reads bit 5 of byte 1.
        const bool Set = (Row[Index / 8] >> (7 - Index % 8)) & 1;
        const bool Black = F.Params.format == SANE_FRAME_GRAY ? Set : !Set;
        return Black ? 0 : 255;
    }
    case 16: {
        // SANE sends 16-bit samples in the machine's byte order. Copying the bytes avoids a
        // misaligned read, and the shift keeps the high byte: 0xABCD becomes 0xAB.
        uint16_t V;
        std::copy_n(Row + Index * 2, 2, reinterpret_cast<uint8_t*>(&V));
        return static_cast<uint8_t>(V >> 8);
    }
    default: return Row[Index];
    }
}

// Copies Frame into Page: its samples go to the page's bytes of each pixel named by Targets
// (offsets within a pixel of the page), one target list per sample of the frame's pixel.
void PutFrame(TBitmapHandleRecord& Page, const TFrame& F) {
    const bool Colour = Page.BitsPerPixel == 24;
    const int32_t Step = Colour ? 3 : 1;
    // Page bytes are B, G, R.
    std::vector<std::vector<int>> Targets;
    // A frame of a single colour fills one byte of each pixel, so a page sent as red, green and
    // blue frames is complete only after three calls.
    switch (F.Params.format) {
    case SANE_FRAME_RGB: Targets = {{2}, {1}, {0}}; break;
    case SANE_FRAME_RED: Targets = {{2}}; break;
    case SANE_FRAME_GREEN: Targets = {{1}}; break;
    case SANE_FRAME_BLUE: Targets = {{0}}; break;
    // On a colour page a grey sample is repeated in all three bytes.
    default: Targets = {Colour ? std::vector<int>{0, 1, 2} : std::vector<int>{0}}; break;
    }
    const int64_t Channels = static_cast<int64_t>(Targets.size());
    // ReadPage makes the page as high as the shortest frame and requires equal widths, so these
    // loops stay within the data of every frame.
    for (int32_t Y = 0; Y < Page.Height; ++Y) {
        const uint8_t* Row = F.Data.data() + size_t(Y) * size_t(F.Params.bytes_per_line);
        uint8_t* Out = PixBitmapRow(Page, Y);
        for (int32_t X = 0; X < Page.Width; ++X)
            for (int64_t C = 0; C < Channels; ++C) {
                const uint8_t V = Sample(F, Row, X * Channels + C);
                for (int T : Targets[size_t(C)]) Out[X * Step + T] = V;
            }
    }
}

// Reads the rows of the frame just started.
int32_t ReadFrame(SANE_Handle H, TFrame& F, const std::atomic<bool>& Cancel) {
    std::array<SANE_Byte, 65536> Buffer;
    for (;;) {
        // Cancel is looked at between reads only, so a blocked sane_read delays the reaction to
        // it.
        if (Cancel.load()) return ScanErrorCancelled;
        SANE_Int Length = 0;
        const SANE_Status Status = sane_read(H, Buffer.data(), SANE_Int(Buffer.size()), &Length);
        if (Status == SANE_STATUS_EOF) return PIX_SUCCESS;
        if (Status != SANE_STATUS_GOOD) return ScanStatusCode(Status);
        // Tested before the data grows. A read may deliver fewer bytes than the buffer holds, so
        // rows can be split between reads.
        if (F.Data.size() + size_t(Length) > PIX_MAX_BITMAP_BYTES) return ScanErrorTooBig;
        F.Data.insert(F.Data.end(), Buffer.data(), Buffer.data() + Length);
    }
}

// The number and descriptor of the device's active option Name, or 0 and null.
std::pair<SANE_Int, const SANE_Option_Descriptor*> FindOption(SANE_Handle H, const char* Name) {
    // Option 0 holds the number of options, so the search starts at 1; a null descriptor marks the
    // end.
    for (SANE_Int N = 1;; ++N) {
        const SANE_Option_Descriptor* D = sane_get_option_descriptor(H, N);
        if (!D) return {0, nullptr};
        if (D->name && std::string(D->name) == Name && SANE_OPTION_IS_ACTIVE(D->cap) && D->size > 0) return {N, D};
    }
}

// Starts SANE for the open sessions if it does not run yet.
int32_t StartSane() {
    // The lock is held during sane_init, so two threads cannot both start SANE. After a failure
    // SaneRunning stays false and the next device call tries again.
    const std::lock_guard Lock(StartLock);
    if (SaneRunning) return PIX_SUCCESS;
    SANE_Int Version = 0;
    if (sane_init(&Version, nullptr) != SANE_STATUS_GOOD) return -79;
    SaneRunning = true;
    return PIX_SUCCESS;
}

} // namespace

int32_t ScanLibraryStart() {
    const std::lock_guard Lock(StartLock);
    ++StartCount;
    return PIX_SUCCESS;
}

void ScanLibraryEnd() {
    const std::lock_guard Lock(StartLock);
    // A surplus call at count 0 does nothing. Clearing SaneRunning lets a later session start SANE
    // again.
    if (StartCount > 0 && --StartCount == 0 && SaneRunning) {
        sane_exit();
        SaneRunning = false;
    }
}

int32_t ScanListDevices(std::vector<TScanDeviceInfo>& Devices) {
    Devices.clear();
    if (const int32_t Started = StartSane(); Started != PIX_SUCCESS) return Started;
    const SANE_Device** List = nullptr;
    const SANE_Status Status = sane_get_devices(&List, SANE_FALSE);
    if (Status != SANE_STATUS_GOOD) return ScanStatusCode(Status);
    for (; List && *List; ++List) {
        const SANE_Device& D = **List;
        // SANE owns the list and its strings only until the next sane_get_devices or sane_exit,
        // hence the copies.
        auto Text = [](const char* S) { return std::string(S ? S : ""); };
        Devices.push_back({Text(D.name), Text(D.vendor), Text(D.model), Text(D.type)});
    }
    return PIX_SUCCESS;
}

int32_t ScanStatusCode(int Status) {
    switch (Status) {
    case SANE_STATUS_GOOD: return PIX_SUCCESS;
    case SANE_STATUS_CANCELLED: return ScanErrorCancelled;
    // A jam and an empty feeder share one code; ReadPage tells them apart through NoMoreDocs.
    case SANE_STATUS_JAMMED:
    case SANE_STATUS_NO_DOCS: return ScanErrorFeeder;
    case SANE_STATUS_DEVICE_BUSY:
    case SANE_STATUS_COVER_OPEN: return -579;   // device not ready
    case SANE_STATUS_NO_MEM: return -81;
    case SANE_STATUS_UNSUPPORTED: return -566;
    case SANE_STATUS_INVAL: return -87;
    default: return -80;                        // I/O and other failures
    }
}

TScanDevice::~TScanDevice() {
    if (!FHandle) return;
    // ReadPage does not cancel after a good page, so that a feeder can go on to the next sheet;
    // the scan is ended here.
    sane_cancel(Handle(FHandle));
    sane_close(Handle(FHandle));
}

int32_t TScanDevice::Open(const std::string& Name) {
    if (const int32_t Started = StartSane(); Started != PIX_SUCCESS) return Started;
    SANE_Handle H = nullptr;
    // An object that already has a device refuses a second Open and keeps the first handle.
    if (FHandle || sane_open(Name.c_str(), &H) != SANE_STATUS_GOOD || !H) return ScanErrorNotOpen;
    FHandle = H;
    return PIX_SUCCESS;
}

bool TScanDevice::IsFeeder() const {
    const auto [N, D] = FindOption(Handle(FHandle), SANE_NAME_SCAN_SOURCE);
    if (!D || D->type != SANE_TYPE_STRING) return false;
    std::string Value(size_t(D->size), '\0');
    if (sane_control_option(Handle(FHandle), N, SANE_ACTION_GET_VALUE, Value.data(), nullptr) != SANE_STATUS_GOOD)
        return false;
    // Cuts the value at its terminator, so the search ignores leftover bytes behind it. "ADF
    // Duplex" becomes "adf duplex" and matches "adf".
    Value.resize(Value.find('\0') == std::string::npos ? Value.size() : Value.find('\0'));
    std::transform(Value.begin(), Value.end(), Value.begin(),
                   [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    return Value.find("feeder") != std::string::npos || Value.find("adf") != std::string::npos;
}

int32_t TScanDevice::Resolution() const {
    const auto [N, D] = FindOption(Handle(FHandle), SANE_NAME_SCAN_RESOLUTION);
    SANE_Word Value = 0;
    // The option must be exactly one word, because SANE writes its full size into Value.
    if (!D || (D->type != SANE_TYPE_INT && D->type != SANE_TYPE_FIXED) || D->size != sizeof(SANE_Word) ||
        sane_control_option(Handle(FHandle), N, SANE_ACTION_GET_VALUE, &Value, nullptr) != SANE_STATUS_GOOD)
        return 0;
    // Fixed-point values have 16 fraction bits: 19660800 / 65536 = 300. The result is rounded, and
    // values outside 1 to 100000 count as unknown.
    const double Dpi = D->type == SANE_TYPE_FIXED ? SANE_UNFIX(Value) : double(Value);
    return Dpi >= 1 && Dpi <= 100000 ? static_cast<int32_t>(Dpi + 0.5) : 0;
}

int32_t TScanDevice::ReadPage(TBitmapHandleRecord& Page, const std::atomic<bool>& Cancel, bool& NoMoreDocs) {
    NoMoreDocs = false;
    if (!FHandle) return ScanErrorNotOpen;
    const SANE_Handle H = Handle(FHandle);
    std::vector<TFrame> Frames;
    int32_t Result = PIX_SUCCESS;
    // Grey and RGB pages normally take one frame, separate colours three; last_frame ends the
    // loop.
    for (bool Last = false; !Last && Result == PIX_SUCCESS;) {
        if (Cancel.load()) { Result = ScanErrorCancelled; break; }
        const SANE_Status Started = sane_start(H);
        if (Started != SANE_STATUS_GOOD) {
            // Only an empty feeder before the first frame means the end of the stack; in the
            // middle of a page it is an ordinary failure.
            NoMoreDocs = Started == SANE_STATUS_NO_DOCS && Frames.empty();
            Result = ScanStatusCode(Started);
            break;
        }
        TFrame F;
        // The parameters are asked for after sane_start because only then are they exact rather
        // than an estimate.
        if (sane_get_parameters(H, &F.Params) != SANE_STATUS_GOOD || !ValidParameters(F.Params) ||
            (!Frames.empty() && F.Params.pixels_per_line != Frames.front().Params.pixels_per_line)) {
            Result = ScanErrorDeviceState;
            break;
        }
        Last = F.Params.last_frame;
        Result = ReadFrame(H, F, Cancel);
        Frames.push_back(std::move(F));
    }
    if (Result != PIX_SUCCESS) {
        sane_cancel(H);
        return Result;
    }
    // The height comes from the rows received, not from the announced line count, which SANE
    // allows to be unknown. Frames of 3300, 3298 and 3300 rows give a page of 3298.
    int32_t Height = Frames.front().Lines();
    bool Colour = false;
    for (const TFrame& F : Frames) {
        Height = std::min(Height, F.Lines());
        Colour = Colour || F.Params.format != SANE_FRAME_GRAY;
    }
    if (Height <= 0) return ScanErrorDeviceState;
    Result = Pix_CreateBitmap(&Page, PIX_BITMAP_RECORD_SIZE, 1, Frames.front().Params.pixels_per_line, Height,
                              Colour ? 24 : 8, ORDER_BGR, nullptr, 0, nullptr, 0);
    if (Result != PIX_SUCCESS) return Result;
    for (const TFrame& F : Frames) PutFrame(Page, F);
    if (const int32_t Dpi = Resolution(); Dpi > 0) Page.XResolution = Page.YResolution = Dpi;
    return PIX_SUCCESS;
}
