// libetpan's POP3 listing (mailpop3_list: LIST, then UIDL) files each line of the replies under
// the message number the line begins with, unchecked: number 0 is written before its table, a
// number past the lines before it leaves entries unset that are read later, and a huge one asks
// for a huge table. The guard reads those replies as they arrive and breaks the connection at
// the first line that does not carry the next number (1, 2, ...) and what follows it (a size, a
// name: a line of a number alone is read from nothing), or one past MaxMessages.
#pragma once

#include <libetpan/libetpan.h>

namespace Pop3ListGuard {

// More messages than any inbox a person reads over POP3 holds.
inline constexpr unsigned MaxMessages = 1000000;

// mailpop3_list on Pop3 with the guard watching; as mailpop3_list, MAILPOP3_ERROR_STREAM when
// the guard broke the connection.
int List(mailpop3* Pop3, carray** Result);

} // namespace Pop3ListGuard
