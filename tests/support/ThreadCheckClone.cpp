// Compiled into every test program; it does something only under ThreadSanitizer.
//
// QProcess starts a child with clone(CLONE_VM | CLONE_VFORK): until the child runs its program it
// shares the parent's memory. GCC 12's ThreadSanitizer takes every clone for a fork and marks the
// child as the child of a multi-threaded fork; with CLONE_VM that mark lands in the parent's own
// memory, so the test program dies at its next new thread ("starting new threads after
// multi-threaded fork"), or, with die_after_fork=0, stops seeing its own locks and reports races
// that are not. This clone is found before the sanitizer's: a child sharing the memory (it only
// sets up its descriptors and runs its program) is made by the C library's clone, unseen; every
// other clone goes to the sanitizer as before.
#if defined(__SANITIZE_THREAD__)
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

extern "C" int clone(int (*Fn)(void*), void* Stack, int Flags, void* Arg, ...) noexcept {
    va_list Rest;
    va_start(Rest, Arg);
    pid_t* ParentTid = va_arg(Rest, pid_t*);
    void* Tls = va_arg(Rest, void*);
    pid_t* ChildTid = va_arg(Rest, pid_t*);
    va_end(Rest);
    using TClone = int(int (*)(void*), void*, int, void*, ...);
    static TClone* const Sanitizer = reinterpret_cast<TClone*>(dlsym(RTLD_NEXT, "clone"));
    static TClone* const Library =
        reinterpret_cast<TClone*>(dlsym(dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD), "clone"));
    return ((Flags & CLONE_VM) ? Library : Sanitizer)(Fn, Stack, Flags, Arg, ParentTid, Tls, ChildTid);
}
#endif
