/*
 * Answers questions about the display, user and system version. Version numbers come from the
 * kernel's release text, parsed anew on each OSVersionValue call, while the platform id is a fixed
 * NT value. WindowsFlags feeds them with the suite and product values to ClassifyWindows once and
 * keeps the result for the life of the program.
 */
#include "buttons/KitSysInfo.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/Session.h"

#include <sys/utsname.h>

#include <cstdio>

namespace {

// Platform id of the NT family, which the system's version is reported as.
constexpr uint32_t PlatformNT = 2;

struct TKernelVersion {
    uint32_t Major = 0, Minor = 0, Build = 0;
    bool Valid = false;
};

TKernelVersion KernelVersion() {
    TKernelVersion V;
    utsname Name{};
    if (uname(&Name) != 0) return V;
    // Two numbers are enough: "6.1.7-x" gives 6, 1, 7, and "6.1" is valid with Build left at 0. A
    // single number is not valid, and OSVersionValue then returns 0 for every kind.
    V.Valid = std::sscanf(Name.release, "%u.%u.%u", &V.Major, &V.Minor, &V.Build) >= 2;
    return V;
}

int SystemMetric(int Index) { return GetSystemMetrics(Index); }

} // namespace

uint8_t ColorDepth() {
    const TMemoryDCOwner DC(CreateDC("DISPLAY"));
    // Planes times bits per plane, so 1 plane of 32 bits gives 32. The DC is held by an owner
    // object for the length of the call.
    const int Depth = GetDeviceCaps(DC, PLANES) * GetDeviceCaps(DC, BITSPIXEL);
    return static_cast<uint8_t>(Depth);
}

uint32_t OSVersionValue(int Kind) {
    const TKernelVersion V = KernelVersion();
    if (!V.Valid) return 0;
    switch (Kind) {
    case 0: return V.Major;
    case 1: return V.Minor;
    case 2: return PlatformNT;
    case 3: return V.Build;
    default: return 0;
    }
}

uint16_t MajorVersionNr() { return static_cast<uint16_t>(OSVersionValue(0)); }
uint16_t MinorVersionNr() { return static_cast<uint16_t>(OSVersionValue(1)); }

std::string CurrentUserName() {
    std::string Name;
    if (!GetUserName(Name)) return "(Unknown)";
    return Name;
}

TKitWindowsFlags ClassifyWindows(const TKitOSVersion& V, int (*Metric)(int Index)) {
    TKitWindowsFlags F;
    // Platform 1 is settled by version alone and returns early: 4.10 sets Win98OrLater, and 4.90
    // sets WinME as well.
    if (V.PlatformId == 1) {
        F.Win9x = true;
        F.Win98OrLater = V.Minor >= 10;
        F.WinME = V.Major >= 4 && V.Minor >= 90;
        return F;
    }
    F.WindowsExtension = true;
    F.WinNT = V.PlatformId == PlatformNT;
    // Only the low byte of the major version is compared, so bits above it do not affect the
    // branch taken.
    const uint32_t Low = V.Major & 0xFF;
    if (Low == 5 && V.Minor == 0) {
        F.Win2000 = true;
        F.Win2000Suite2 = V.SuiteMask == 2;
    } else if (Low == 5) {
        F.WinXPFamily = true;
        F.WinServer = V.ProductType > 1;
        // The tests run in priority order and set at most one flag. Metric is called only when the
        // product type is at most 1 and the suite mask is not 3; index 87 is asked before 86, so a
        // system reporting both counts as WinMediaCenter.
        if (F.WinServer)
            F.WinServerSuite2 = V.SuiteMask == 2;
        else if (V.SuiteMask == 3)
            F.WinSuite3 = true;
        else if (Metric(87) != 0)
            F.WinMediaCenter = true;
        else if (Metric(86) != 0)
            F.WinTablet = true;
        else
            F.WinXPOther = true;
    } else if (Low >= 6) {
        F.WinVista = true;
    }
    return F;
}

const TKitWindowsFlags& WindowsFlags() {
    // The static is initialised on the first call, so later changes in the reported values are not
    // picked up.
    static const TKitWindowsFlags Flags = ClassifyWindows(
        {OSVersionValue(0), OSVersionValue(1), OSVersionValue(2), SuiteMaskValue(), ProductTypeValue()},
        SystemMetric);
    return Flags;
}

bool CompositionEnabled() { return false; }

void RefreshComposition() {}
