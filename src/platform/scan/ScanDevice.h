// Scanner devices over SANE: the device list and the reading of pages from one device. Every
// call here may block (network scanners, slow mechanics), so the acquisition runs it on a worker
// thread; nothing here touches a window. Results are the imaging engine's result codes.
#pragma once

#include "platform/pix/PixBitmap.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct TScanDeviceInfo {
    std::string Name;   // SANE's device name, passed back to SANE only
    std::string Vendor;
    std::string Model;
    std::string Type;
};

// Opens and closes a session (counted). SANE itself starts at a session's first device call
// (-79 from that call when it cannot) and ends with the last session.
int32_t ScanLibraryStart();
void ScanLibraryEnd();

// The devices SANE finds: 1, or a failure.
int32_t ScanListDevices(std::vector<TScanDeviceInfo>& Devices);

// The result code of a SANE status.
int32_t ScanStatusCode(int Status);

// One open device.
class TScanDevice {
public:
    TScanDevice() = default;
    ~TScanDevice();
    TScanDevice(const TScanDevice&) = delete;
    TScanDevice& operator=(const TScanDevice&) = delete;

    // Opens device Name: 1, or -567 when SANE cannot open it.
    int32_t Open(const std::string& Name);
    // True when the device's selected source is a document feeder (it gives pages until empty).
    bool IsFeeder() const;
    // The scan resolution in dots per inch, or 0 when the device does not say.
    int32_t Resolution() const;
    // Scans one page into Page (a new bitmap: 8-bit grey, or 24-bit colour, with the scan
    // resolution): 1; -563 when Cancel was set during the scan (nothing is kept); a failure
    // otherwise. NoMoreDocs is set when the feeder is empty (the result is then -584 and no page
    // was scanned).
    int32_t ReadPage(TBitmapHandleRecord& Page, const std::atomic<bool>& Cancel, bool& NoMoreDocs);

private:
    void* FHandle = nullptr;
};
