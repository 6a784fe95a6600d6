// The mail reader's fence: what a reader taken over by a hostile message or server could still
// reach is cut down to what its job needs. Every limit the reader puts on itself is a row of one
// table in ReaderFence.cpp, with its call, its condition and who needs it, applied in order before
// it reads its first request:
//  - its process: a session of its own (no terminal), death with the program, a check that the
//    program is still its parent, no core file, an address-space limit;
//  - what it reads, read ahead: the time zone, the system's certificate authorities, the
//    character-set converters; after the fence it opens no file and needs no network (its
//    connections come from the program);
//  - no new privileges and no capability;
//  - Landlock, as far as the running kernel offers it (an older kernel gets what it has), the
//    second wall: no file read, written or run; no TCP port connected to or bound; signals and
//    abstract UNIX sockets reach no process outside the reader;
//  - seccomp (every kernel the program runs on, and enough alone): the calls the reader's code
//    and libraries make after the fence, each with the condition it is made with, are allowed,
//    and every other call fails with EPERM. No call that takes a path is among them.
// The program's side of the same fence (the descriptors and environment a reader is started
// with, and the program made non-dumpable where Landlock is missing) is MailReader.cpp's Start.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace ReaderFence {

// What the program started the reader with (its arguments, see MailReaderMain.cpp).
struct TStart {
    pid_t Program = 0;          // the program, which must be the reader's parent
    uint64_t AddressSpace = 0;  // bytes; 0: no limit (the sanitizer builds)
    bool Landlock = true;       // false only in the tests that show the filter alone
    bool SystemTrust = false;   // the system's certificate authorities are read ahead
};

// Puts up every limit of the table, in order, before the reader reads its first request. Empty
// when all are in place, else the limit refused, in words (the reader must not go on).
std::string Close(const TStart& Start);

} // namespace ReaderFence
