// Compiled into every test program; it does something only under ThreadSanitizer.
//
// The thread check runs with ignore_noninstrumented_modules=1: a C library call that a library
// built without the checker makes turns the checker's eyes away until the call returns. A SANE
// backend's reader thread is cancelled (sane_cancel) inside such a call, a read, write or sleep
// on its pipe, so it never returns, and the sanitizer stops the program at the thread's end
// ("finished with ignores enabled"). Here a SANE backend's reader cannot be cancelled: it ends
// at its next write to the pipe, which sane_cancel closes.
#if defined(__SANITIZE_THREAD__)
#include <dlfcn.h>
#include <pthread.h>

#include <cstring>

extern "C" int pthread_setcancelstate(int State, int* Old) noexcept {
    using TSetCancelState = int(int, int*);
    static TSetCancelState* const Library = reinterpret_cast<TSetCancelState*>(
        dlsym(dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD), "pthread_setcancelstate"));
    Dl_info Caller;
    if (State == PTHREAD_CANCEL_ENABLE && dladdr(__builtin_return_address(0), &Caller) && Caller.dli_fname &&
        std::strstr(Caller.dli_fname, "/libsane"))
        State = PTHREAD_CANCEL_DISABLE;
    return Library(State, Old);
}
#endif
