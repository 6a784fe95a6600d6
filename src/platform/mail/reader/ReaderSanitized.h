// Whether the mail reader is a sanitizer build's, whose runtime makes calls of its own behind
// the reader's fence: the filter's rows for them (ReaderFence.cpp) are under this condition. The
// fence tests ask the reader itself (their probe looks for a sanitizer's runtime in it), since
// the reader they try may be of another build than theirs.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMIVEX_READER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LUMIVEX_READER_SANITIZED 1
#endif
#endif
