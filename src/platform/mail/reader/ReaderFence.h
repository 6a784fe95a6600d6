// The mail reader's fence: what a reader taken over by a hostile message or server could still
// reach is cut down to what its job needs. The reader gets its connections from the program and
// hands what it takes apart back to it, so it needs no network and writes no file:
//  - seccomp (every kernel the program runs on): the system calls the reader makes are allowed,
//    every other one fails with EPERM: no socket of its own, no connect, bind, listen or accept,
//    no address to send to; files opened to be read only, none created, renamed, linked, removed
//    or changed; no new process, signals only to itself; no memory both written and run; prctl
//    only for the options its libraries use.
//  - Landlock, as far as the running kernel offers it (an older kernel gets what it has): files
//    are read (and libraries mapped) only where the reader's libraries, the certificate
//    authorities and TLS's settings lie, and written nowhere; no TCP port is connected to or
//    bound; signals and abstract UNIX sockets reach no process outside the reader.
#pragma once

#include <string>

namespace ReaderFence {

// The Landlock ABI the kernel offers; 0 without Landlock.
int LandlockAbi();

// Fences the reader in, before it reads its first request: no new privileges and no capability
// (a reader of a program run as root has them all), the Landlock
// rules (left out when not WithLandlock: the tests show with it that the filter holds alone),
// then the system call filter. Empty when all is in place, else the part refused, in words (the
// reader must not go on).
std::string Close(bool WithLandlock);

} // namespace ReaderFence
