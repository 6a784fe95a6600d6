// What the button library asks about the system: the display's colour depth, the version of
// the system it runs on, and the user's name. Window composition has no library to load here,
// so its entry points stay unset and RefreshComposition does nothing.
#pragma once

#include <cstdint>
#include <string>

// Planes x bits per pixel of a display DC.
uint8_t ColorDepth();

// The version fields by Kind: 0 major, 1 minor, 2 platform id, 3 build number, 4 and 5 service
// pack major and minor, 6 suite mask, 7 product type; 0 for any other kind. The version is the
// running kernel's (major.minor.patch as major, minor and build) on platform id 2; the
// service pack, suite and product fields are 0.
uint32_t OSVersionValue(int Kind);
uint16_t MajorVersionNr();
uint16_t MinorVersionNr();
inline uint32_t ProductTypeValue() { return OSVersionValue(7); }
inline uint32_t SuiteMaskValue() { return OSVersionValue(6); }

// The user's login name, "(Unknown)" when it cannot be found.
std::string CurrentUserName();

// The version fields ClassifyWindows reads.
struct TKitOSVersion {
    uint32_t Major = 0;
    uint32_t Minor = 0;
    uint32_t PlatformId = 0;
    uint32_t SuiteMask = 0;
    uint32_t ProductType = 0;
};

// The classification of the system version made once at start.
struct TKitWindowsFlags {
    bool Win9x = false;
    bool Win98OrLater = false;
    bool WinME = false;
    bool WindowsExtension = false;
    bool WinNT = false;
    bool Win2000 = false;
    bool Win2000Suite2 = false;
    bool WinXPFamily = false;
    bool WinServer = false;
    bool WinServerSuite2 = false;
    bool WinSuite3 = false;
    bool WinMediaCenter = false;
    bool WinTablet = false;
    bool WinXPOther = false;
    bool WinVista = false;
};

// Classifies Version. SystemMetric answers the system metrics 86 (tablet) and 87 (media
// centre); the extension query of the 9x family answers false here.
TKitWindowsFlags ClassifyWindows(const TKitOSVersion& Version, int (*SystemMetric)(int Index));

// The flags of the running system, classified on first use.
const TKitWindowsFlags& WindowsFlags();

// Whether window composition is on; there is no composition library, so it stays false.
bool CompositionEnabled();
// Asks the composition library again when it was found; here it never is.
void RefreshComposition();
