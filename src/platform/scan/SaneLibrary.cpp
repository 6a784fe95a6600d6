// The scanner's way to SANE: the library is opened when a scanning session starts, not when the
// program starts (it brings the USB, SNMP and network libraries of its back-ends with it). The
// functions of SANE's interface that the scan device calls are defined here and forward to the
// library's.
#include "rtl/LateLibrary.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sane/sane.h>

#include <string>

namespace SaneLibraryImpl {

// The functions we call.
#define LUMIVEX_SANE_FUNCTIONS(X)                                                                            \
    X(sane_init)                                                                                             \
    X(sane_exit)                                                                                             \
    X(sane_get_devices)                                                                                      \
    X(sane_open)                                                                                             \
    X(sane_close)                                                                                            \
    X(sane_get_option_descriptor)                                                                            \
    X(sane_control_option)                                                                                   \
    X(sane_get_parameters)                                                                                   \
    X(sane_start)                                                                                            \
    X(sane_read)                                                                                             \
    X(sane_cancel)
LATE_LIBRARY_API(TSaneApi, LUMIVEX_SANE_FUNCTIONS)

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
    return SaneApi() ? SaneApi()->sane_init(Version, Authorize) : SANE_STATUS_IO_ERROR;
}
void sane_exit(void) {
    if (SaneApi()) SaneApi()->sane_exit();
}
SANE_Status sane_get_devices(const SANE_Device*** List, SANE_Bool LocalOnly) {
    return SaneApi() ? SaneApi()->sane_get_devices(List, LocalOnly) : SANE_STATUS_IO_ERROR;
}
SANE_Status sane_open(SANE_String_Const Name, SANE_Handle* Handle) {
    return SaneApi() ? SaneApi()->sane_open(Name, Handle) : SANE_STATUS_IO_ERROR;
}
// The calls below take the handle sane_open made, so the library is there.
void sane_close(SANE_Handle Handle) {
    SaneApi()->sane_close(Handle);
}
const SANE_Option_Descriptor* sane_get_option_descriptor(SANE_Handle Handle, SANE_Int Option) {
    return SaneApi()->sane_get_option_descriptor(Handle, Option);
}
SANE_Status sane_control_option(SANE_Handle Handle, SANE_Int Option, SANE_Action Action, void* Value,
                                SANE_Int* Info) {
    return SaneApi()->sane_control_option(Handle, Option, Action, Value, Info);
}
SANE_Status sane_get_parameters(SANE_Handle Handle, SANE_Parameters* Params) {
    return SaneApi()->sane_get_parameters(Handle, Params);
}
SANE_Status sane_start(SANE_Handle Handle) {
    return SaneApi()->sane_start(Handle);
}
SANE_Status sane_read(SANE_Handle Handle, SANE_Byte* Data, SANE_Int MaxLength, SANE_Int* Length) {
    return SaneApi()->sane_read(Handle, Data, MaxLength, Length);
}
void sane_cancel(SANE_Handle Handle) {
    SaneApi()->sane_cancel(Handle);
}

// A back-end reads the device in a thread of its own, which it makes cancellable at any
// instruction and cancels at the end of a scan, as that thread may be ending on its own. Cancelled
// inside the memory allocator (freeing its buffers, or its own stack and storage at its end), the
// thread would keep the allocator's lock for good, and the program's next allocation would wait
// forever. So every thread of the program stays on deferred cancellation: a back-end's thread ends
// at its next cancellation point instead (a read or write of the device or of the back-end's pipe,
// or a wait), which it reaches soon. Back-ends bind to this definition, which the executable
// exports, before the C library's.
extern "C" int pthread_setcanceltype(int Type, int* OldType) {
    using TSetCancelType = int (*)(int, int*);
    static const auto CLibrary = reinterpret_cast<TSetCancelType>(dlsym(RTLD_NEXT, "pthread_setcanceltype"));
    return CLibrary(Type == PTHREAD_CANCEL_ASYNCHRONOUS ? PTHREAD_CANCEL_DEFERRED : Type, OldType);
}
