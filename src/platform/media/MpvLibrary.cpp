// The player's way to libmpv: the library is opened when the first player is made, not when the
// program starts. It brings some two hundred libraries with it (decoders, demuxers, audio and
// video outputs), whose loading made every start a third of a second slower. The functions of
// mpv's client interface that the player, the media device and the converter call are defined
// here and forward to the library's.
#include "rtl/LateLibrary.h"

#include <mpv/client.h>

#include <string>

namespace MpvLibraryImpl {

struct TMpvApi {
    decltype(&::mpv_create) Create = nullptr;
    decltype(&::mpv_initialize) Initialize = nullptr;
    decltype(&::mpv_terminate_destroy) TerminateDestroy = nullptr;
    decltype(&::mpv_set_option_string) SetOptionString = nullptr;
    decltype(&::mpv_command) Command = nullptr;
    decltype(&::mpv_command_async) CommandAsync = nullptr;
    decltype(&::mpv_set_property) SetProperty = nullptr;
    decltype(&::mpv_set_property_string) SetPropertyString = nullptr;
    decltype(&::mpv_get_property) GetProperty = nullptr;
    decltype(&::mpv_observe_property) ObserveProperty = nullptr;
    decltype(&::mpv_wait_event) WaitEvent = nullptr;
    decltype(&::mpv_set_wakeup_callback) SetWakeupCallback = nullptr;
};

using LateLibrary::Bind;

// Binds the functions we call; false when one is missing.
bool BindAll(void* Library, TMpvApi& F) {
    return Bind(Library, "mpv_create", F.Create) && Bind(Library, "mpv_initialize", F.Initialize) &&
           Bind(Library, "mpv_terminate_destroy", F.TerminateDestroy) &&
           Bind(Library, "mpv_set_option_string", F.SetOptionString) &&
           Bind(Library, "mpv_command", F.Command) && Bind(Library, "mpv_command_async", F.CommandAsync) &&
           Bind(Library, "mpv_set_property", F.SetProperty) &&
           Bind(Library, "mpv_set_property_string", F.SetPropertyString) &&
           Bind(Library, "mpv_get_property", F.GetProperty) &&
           Bind(Library, "mpv_observe_property", F.ObserveProperty) &&
           Bind(Library, "mpv_wait_event", F.WaitEvent) &&
           Bind(Library, "mpv_set_wakeup_callback", F.SetWakeupCallback);
}

// The library of the interface version we were built with, opened once.
const TMpvApi* Api() {
    static const TMpvApi* Loaded =
        LateLibrary::Load<TMpvApi>("libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16), BindAll);
    return Loaded;
}

} // namespace MpvLibraryImpl

using MpvLibraryImpl::Api;

// Null, as mpv_create's own failure, when the library cannot be opened; the other functions
// take the handle it made.
mpv_handle* mpv_create(void) {
    return Api() ? Api()->Create() : nullptr;
}
int mpv_initialize(mpv_handle* Ctx) {
    return Api()->Initialize(Ctx);
}
void mpv_terminate_destroy(mpv_handle* Ctx) {
    Api()->TerminateDestroy(Ctx);
}
int mpv_set_option_string(mpv_handle* Ctx, const char* Name, const char* Data) {
    return Api()->SetOptionString(Ctx, Name, Data);
}
int mpv_command(mpv_handle* Ctx, const char** Args) {
    return Api()->Command(Ctx, Args);
}
int mpv_command_async(mpv_handle* Ctx, uint64_t ReplyUserdata, const char** Args) {
    return Api()->CommandAsync(Ctx, ReplyUserdata, Args);
}
int mpv_set_property(mpv_handle* Ctx, const char* Name, mpv_format Format, void* Data) {
    return Api()->SetProperty(Ctx, Name, Format, Data);
}
int mpv_set_property_string(mpv_handle* Ctx, const char* Name, const char* Data) {
    return Api()->SetPropertyString(Ctx, Name, Data);
}
int mpv_get_property(mpv_handle* Ctx, const char* Name, mpv_format Format, void* Data) {
    return Api()->GetProperty(Ctx, Name, Format, Data);
}
int mpv_observe_property(mpv_handle* Ctx, uint64_t ReplyUserdata, const char* Name, mpv_format Format) {
    return Api()->ObserveProperty(Ctx, ReplyUserdata, Name, Format);
}
mpv_event* mpv_wait_event(mpv_handle* Ctx, double Timeout) {
    return Api()->WaitEvent(Ctx, Timeout);
}
void mpv_set_wakeup_callback(mpv_handle* Ctx, void (*Callback)(void* Data), void* Data) {
    Api()->SetWakeupCallback(Ctx, Callback, Data);
}
