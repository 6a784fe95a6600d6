// The start's heap on huge pages.
#pragma once

#include <cstddef>

// Grows the process's heap by about Bytes now and asks the system to back that part with huge
// pages, so that the memory the start fills with its windows and controls is faulted in by 2 MiB
// rather than 4 KiB at a time. The grown part stays the heap's (a block above it is kept), and
// malloc hands it out as usual. Does nothing where the heap is not glibc's (the sanitizers)
// or the system gives no huge pages. Call it first thing, before any other thread runs.
void ReserveStartHeap(std::size_t Bytes);
