// The scanner's way to SANE: the library is opened when a scanning session starts, not when the
// program starts (it brings the USB, SNMP and network libraries of its back-ends with it). The
// functions of SANE's interface that the scan device calls are defined here and forward to the
// library's.
#include "rtl/LateLibrary.h"

#include <sane/sane.h>

#include <string>

namespace SaneLibraryImpl {

using LateLibrary::Bind;

struct TSaneApi {
    decltype(&::sane_init) Init = nullptr;
    decltype(&::sane_exit) Exit = nullptr;
    decltype(&::sane_get_devices) GetDevices = nullptr;
    decltype(&::sane_open) Open = nullptr;
    decltype(&::sane_close) Close = nullptr;
    decltype(&::sane_get_option_descriptor) GetOptionDescriptor = nullptr;
    decltype(&::sane_control_option) ControlOption = nullptr;
    decltype(&::sane_get_parameters) GetParameters = nullptr;
    decltype(&::sane_start) Start = nullptr;
    decltype(&::sane_read) Read = nullptr;
    decltype(&::sane_cancel) Cancel = nullptr;
};

// Binds the functions we call; false when one is missing.
bool BindAll(void* Library, TSaneApi& F) {
    return Bind(Library, "sane_init", F.Init) && Bind(Library, "sane_exit", F.Exit) &&
           Bind(Library, "sane_get_devices", F.GetDevices) && Bind(Library, "sane_open", F.Open) &&
           Bind(Library, "sane_close", F.Close) &&
           Bind(Library, "sane_get_option_descriptor", F.GetOptionDescriptor) &&
           Bind(Library, "sane_control_option", F.ControlOption) &&
           Bind(Library, "sane_get_parameters", F.GetParameters) && Bind(Library, "sane_start", F.Start) &&
           Bind(Library, "sane_read", F.Read) && Bind(Library, "sane_cancel", F.Cancel);
}

// The library of the interface version we were built with, opened once.
const TSaneApi* SaneApi() {
    static const TSaneApi* Loaded =
        LateLibrary::Load<TSaneApi>("libsane.so." + std::to_string(SANE_CURRENT_MAJOR), BindAll);
    return Loaded;
}

} // namespace SaneLibraryImpl

using SaneLibraryImpl::SaneApi;

// Without the library a session cannot start: sane_init fails as on a broken installation, and
// the device calls fail the same way.
SANE_Status sane_init(SANE_Int* Version, SANE_Auth_Callback Authorize) {
    return SaneApi() ? SaneApi()->Init(Version, Authorize) : SANE_STATUS_IO_ERROR;
}
void sane_exit(void) {
    if (SaneApi()) SaneApi()->Exit();
}
SANE_Status sane_get_devices(const SANE_Device*** List, SANE_Bool LocalOnly) {
    return SaneApi() ? SaneApi()->GetDevices(List, LocalOnly) : SANE_STATUS_IO_ERROR;
}
SANE_Status sane_open(SANE_String_Const Name, SANE_Handle* Handle) {
    return SaneApi() ? SaneApi()->Open(Name, Handle) : SANE_STATUS_IO_ERROR;
}
// The calls below take the handle sane_open made, so the library is there.
void sane_close(SANE_Handle Handle) {
    SaneApi()->Close(Handle);
}
const SANE_Option_Descriptor* sane_get_option_descriptor(SANE_Handle Handle, SANE_Int Option) {
    return SaneApi()->GetOptionDescriptor(Handle, Option);
}
SANE_Status sane_control_option(SANE_Handle Handle, SANE_Int Option, SANE_Action Action, void* Value,
                                SANE_Int* Info) {
    return SaneApi()->ControlOption(Handle, Option, Action, Value, Info);
}
SANE_Status sane_get_parameters(SANE_Handle Handle, SANE_Parameters* Params) {
    return SaneApi()->GetParameters(Handle, Params);
}
SANE_Status sane_start(SANE_Handle Handle) {
    return SaneApi()->Start(Handle);
}
SANE_Status sane_read(SANE_Handle Handle, SANE_Byte* Data, SANE_Int MaxLength, SANE_Int* Length) {
    return SaneApi()->Read(Handle, Data, MaxLength, Length);
}
void sane_cancel(SANE_Handle Handle) {
    SaneApi()->Cancel(Handle);
}
