// The mail reader's fence: what a reader taken over by a hostile message or server could still
// reach is cut down to what its job needs. Two kernel features do it, each as far as the running
// kernel offers it (an older kernel gets what it has, and the reader works as before):
//  - Landlock: files are read (and libraries mapped) only where the reader's libraries, the
//    certificate authorities and the resolver's files lie; written only beneath the folder the
//    program fetches into; TCP connections go only to the account's ports and no port is bound;
//    signals and abstract UNIX sockets reach no process outside the reader.
//  - seccomp: the system calls the reader makes are allowed, every other one fails with EPERM;
//    sockets only of the families INET, INET6 and NETLINK; signals only to the reader itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ReaderFence {

// The Landlock ABI the kernel offers; 0 without Landlock.
int LandlockAbi();

// Fences the reader in, before it reads its first request: no new privileges, the Landlock
// file, bind and scope rules (WriteRoot: the one folder it may write beneath), then the system
// call filter. False when a step the kernel offers failed (the reader must not go on).
bool Close(const std::string& WriteRoot);

// Lets TCP connections go to Ports only, from now on (none: no connection at all); called once
// the reader knows its account. Layers only narrow: a later call cannot widen an earlier one.
// False when the kernel offers it and it failed.
bool AllowConnections(const std::vector<uint16_t>& Ports);

} // namespace ReaderFence
