// The mail reader's fence: what a reader taken over by a hostile message or server could still
// reach is cut down to what its job needs. The reader gets its connections from the program,
// hands what it takes apart back to it and reads everything it needs before the fence (its
// libraries, the certificate authorities, the time zone, the character-set modules), so it
// opens no file and needs no network:
//  - seccomp (every kernel the program runs on, and enough alone): the system calls the reader
//    makes are allowed, every other one fails with EPERM: no socket of its own, no connect,
//    bind, listen or accept, no address to send to; no file opened, created, renamed, linked,
//    removed or changed; no new process, no signal outside itself (directly, by SIGIO or
//    through a pidfd); nothing mapped runnable; fcntl, ioctl and prctl only for what its
//    libraries use.
//  - Landlock, as far as the running kernel offers it (an older kernel gets what it has), the
//    second wall: no file read, written or run; no TCP port connected to or bound; signals and
//    abstract UNIX sockets reach no process outside the reader.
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
