// Hand-offs the thread checker cannot see by itself. Qt's event queue and the libraries that call
// us back on threads of their own order their threads with code built without the checker, so a
// value written on one thread and read on another after such a hand-off looks like a race. These
// calls tell the checker of the order; without the thread checker they compile to nothing.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define LUMIVEX_THREAD_CHECK 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LUMIVEX_THREAD_CHECK 1
#endif
#endif

#ifdef LUMIVEX_THREAD_CHECK
#include <sanitizer/tsan_interface.h>

extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

#include <utility>

namespace ThreadCheck {

// What the calling thread has written so far happens before whatever a thread does after its
// Received with the same Token.
inline void Handed([[maybe_unused]] const void* Token) {
#ifdef LUMIVEX_THREAD_CHECK
    __tsan_release(const_cast<void*>(Token));
#endif
}

inline void Received([[maybe_unused]] const void* Token) {
#ifdef LUMIVEX_THREAD_CHECK
    __tsan_acquire(const_cast<void*>(Token));
#endif
}

// Runs Call, a call into a library that stops threads of its own in code built without the
// checker (FFmpeg's decoder threads), with what the calling thread does inside it unchecked:
// the library's teardown would otherwise seem to race with the threads it has just stopped.
template <class TCall>
void Unchecked(TCall Call) {
#ifdef LUMIVEX_THREAD_CHECK
    __tsan_ignore_thread_begin();
    Call();
    __tsan_ignore_thread_end();
#else
    Call();
#endif
}

// A call made on one thread and run (or dropped) on another: wrap the call a worker gives to
// QMetaObject::invokeMethod in HandedCall. Every move hands it on at its new place, after its
// captures were written there, so the last one, into the queued call's storage, covers all the
// handing thread wrote. (QThreadPool moves a call on in code of its own, where this cannot
// follow it: a thread of ours is the way there.)
#ifdef LUMIVEX_THREAD_CHECK
template <class TCall>
class THandedCall {
public:
    explicit THandedCall(TCall Call) : FCall(std::move(Call)) { Handed(this); }
    THandedCall(THandedCall&& Other) : FCall(std::move(Other.FCall)) { Handed(this); }
    THandedCall(const THandedCall& Other) : FCall(Other.FCall) { Handed(this); }
    THandedCall& operator=(const THandedCall&) = delete;
    ~THandedCall() { Received(this); }

    // Hands it back afterwards: the posting thread may be the one to free it.
    void operator()() {
        Received(this);
        FCall();
        Handed(this);
    }

private:
    TCall FCall;
};

template <class TCall>
THandedCall<TCall> HandedCall(TCall Call) {
    return THandedCall<TCall>(std::move(Call));
}
#else
template <class TCall>
TCall HandedCall(TCall Call) {
    return Call;
}
#endif

} // namespace ThreadCheck
