// The parts of a libetpan stream driver that ours leave out: no cancel object of libetpan's, no
// certificate chain to show (ours checks it itself), no idling.
#pragma once

#include <libetpan/libetpan.h>

namespace StreamDriverParts {

inline struct mailstream_cancel* NoCancel(mailstream_low*) {
    return nullptr;
}

inline carray* NoChain(mailstream_low*) {
    return nullptr;
}

inline int NoIdle(mailstream_low*) {
    return -1;
}

} // namespace StreamDriverParts
