// The desktop session's message bus (D-Bus), as the session names it. Without one named, libdbus
// and GLib launch a bus of their own through X11 (dbus-launch --autolaunch) at the first
// connection, and that bus outlives the program: Qt's accessibility bridge connects as the first
// window shows, the secret store at the first password.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The address the program names when the session names no bus: no bus can listen under
// /dev/null, so that a library's connection fails at once instead of launching one.
inline constexpr char NoSessionBusAddress[] = "unix:path=/dev/null/bus";

// True when the session names a bus: its address (not NoSessionBusAddress), or the bus socket in
// the runtime folder.
inline bool SessionNamesABus() {
    if (const char* Address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); Address && *Address)
        return std::strcmp(Address, NoSessionBusAddress) != 0;
    const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat Socket {};
    return Runtime && *Runtime && ::stat((std::string(Runtime) + "/bus").c_str(), &Socket) == 0 &&
           S_ISSOCK(Socket.st_mode);
}

// Before the first connection (before the application is made): names NoSessionBusAddress when
// the session names no bus, so that nothing launches one.
inline void KeepSessionBusUnlaunched() {
    if (!SessionNamesABus()) ::setenv("DBUS_SESSION_BUS_ADDRESS", NoSessionBusAddress, 1);
}
