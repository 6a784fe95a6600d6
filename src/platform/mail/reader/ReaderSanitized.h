// Whether the mail reader is a sanitizer build's, whose runtime makes calls of its own behind
// the reader's fence: the filter's rows for them (ReaderFence.cpp) and the fence tests' table of
// what the filter lets through are both under this one condition.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMIVEX_READER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LUMIVEX_READER_SANITIZED 1
#endif
#endif
