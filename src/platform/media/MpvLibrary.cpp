// The player's way to libmpv: the library is opened when the first player is made, not when the
// program starts. It brings some two hundred libraries with it (decoders, demuxers, audio and
// video outputs), whose loading made every start a third of a second slower. The functions of
// mpv's client and render interfaces that the player, the media device and the converter call
// are defined here and forward to the library's.
#include "rtl/LateLibrary.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <string>

namespace MpvLibraryImpl {

// The functions we call.
#define LUMIVEX_MPV_FUNCTIONS(X)                                                                             \
    X(mpv_create)                                                                                            \
    X(mpv_initialize)                                                                                        \
    X(mpv_terminate_destroy)                                                                                 \
    X(mpv_set_option_string)                                                                                 \
    X(mpv_command)                                                                                           \
    X(mpv_command_async)                                                                                     \
    X(mpv_set_property)                                                                                      \
    X(mpv_set_property_string)                                                                               \
    X(mpv_get_property)                                                                                      \
    X(mpv_observe_property)                                                                                  \
    X(mpv_unobserve_property)                                                                                \
    X(mpv_wait_event)                                                                                        \
    X(mpv_set_wakeup_callback)                                                                               \
    X(mpv_hook_add)                                                                                          \
    X(mpv_hook_continue)                                                                                     \
    X(mpv_free)                                                                                              \
    X(mpv_render_context_create)                                                                             \
    X(mpv_render_context_set_update_callback)                                                                \
    X(mpv_render_context_update)                                                                             \
    X(mpv_render_context_render)                                                                             \
    X(mpv_render_context_free)
LATE_LIBRARY_API(TMpvApi, LUMIVEX_MPV_FUNCTIONS)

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
    return Api() ? Api()->mpv_create() : nullptr;
}
int mpv_initialize(mpv_handle* Ctx) {
    return Api()->mpv_initialize(Ctx);
}
void mpv_terminate_destroy(mpv_handle* Ctx) {
    Api()->mpv_terminate_destroy(Ctx);
}
int mpv_set_option_string(mpv_handle* Ctx, const char* Name, const char* Data) {
    return Api()->mpv_set_option_string(Ctx, Name, Data);
}
int mpv_command(mpv_handle* Ctx, const char** Args) {
    return Api()->mpv_command(Ctx, Args);
}
int mpv_command_async(mpv_handle* Ctx, uint64_t ReplyUserdata, const char** Args) {
    return Api()->mpv_command_async(Ctx, ReplyUserdata, Args);
}
int mpv_set_property(mpv_handle* Ctx, const char* Name, mpv_format Format, void* Data) {
    return Api()->mpv_set_property(Ctx, Name, Format, Data);
}
int mpv_set_property_string(mpv_handle* Ctx, const char* Name, const char* Data) {
    return Api()->mpv_set_property_string(Ctx, Name, Data);
}
int mpv_get_property(mpv_handle* Ctx, const char* Name, mpv_format Format, void* Data) {
    return Api()->mpv_get_property(Ctx, Name, Format, Data);
}
int mpv_observe_property(mpv_handle* Ctx, uint64_t ReplyUserdata, const char* Name, mpv_format Format) {
    return Api()->mpv_observe_property(Ctx, ReplyUserdata, Name, Format);
}
int mpv_unobserve_property(mpv_handle* Ctx, uint64_t ReplyUserdata) {
    return Api()->mpv_unobserve_property(Ctx, ReplyUserdata);
}
mpv_event* mpv_wait_event(mpv_handle* Ctx, double Timeout) {
    return Api()->mpv_wait_event(Ctx, Timeout);
}
void mpv_set_wakeup_callback(mpv_handle* Ctx, void (*Callback)(void* Data), void* Data) {
    Api()->mpv_set_wakeup_callback(Ctx, Callback, Data);
}
int mpv_hook_add(mpv_handle* Ctx, uint64_t ReplyUserdata, const char* Name, int Priority) {
    return Api()->mpv_hook_add(Ctx, ReplyUserdata, Name, Priority);
}
int mpv_hook_continue(mpv_handle* Ctx, uint64_t Id) {
    return Api()->mpv_hook_continue(Ctx, Id);
}
void mpv_free(void* Data) {
    Api()->mpv_free(Data);
}
int mpv_render_context_create(mpv_render_context** Res, mpv_handle* Mpv, mpv_render_param* Params) {
    return Api()->mpv_render_context_create(Res, Mpv, Params);
}
void mpv_render_context_set_update_callback(mpv_render_context* Ctx, mpv_render_update_fn Callback, void* Data) {
    Api()->mpv_render_context_set_update_callback(Ctx, Callback, Data);
}
uint64_t mpv_render_context_update(mpv_render_context* Ctx) {
    return Api()->mpv_render_context_update(Ctx);
}
int mpv_render_context_render(mpv_render_context* Ctx, mpv_render_param* Params) {
    return Api()->mpv_render_context_render(Ctx, Params);
}
void mpv_render_context_free(mpv_render_context* Ctx) {
    Api()->mpv_render_context_free(Ctx);
}
