// Which sanitizer the code at hand is built with (the test build's AddressSanitizer, the thread
// check's ThreadSanitizer), for tests whose bounds or outcomes differ under them.
#pragma once

namespace Sanitizers {

constexpr bool Address() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

constexpr bool Thread() {
#if defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    return true;
#endif
#endif
    return false;
}

} // namespace Sanitizers
