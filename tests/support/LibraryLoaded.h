// Whether the process has a shared library loaded, by a part of its file name ("/libmpv.so"):
// for the tests that check a library is opened at its first use and not at the start.
#pragma once

#include <link.h>

#include <cstring>

inline bool LibraryLoaded(const char* NamePart) {
    return dl_iterate_phdr(
               [](dl_phdr_info* Info, size_t, void* Part) {
                   return std::strstr(Info->dlpi_name, static_cast<const char*>(Part)) ? 1 : 0;
               },
               const_cast<char*>(NamePart)) != 0;
}
