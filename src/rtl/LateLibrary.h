// Libraries opened at their first use instead of at the program's start: each one's forwarding
// file defines the functions we call and passes them on to the library opened here. Our own
// modules (the users of the C++ libraries) are opened the same way and give one factory function.
#pragma once

#include "rtl/ProgramFolders.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <utility>

namespace LateLibrary {

// The library of the file name (a full soname), or null when it cannot be opened.
inline void* Open(const std::string& Name) {
    return dlopen(Name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Points Function at the library's function Name; false when the library has none.
template <class F> bool Bind(void* Library, const char* Name, F& Function) {
    Function = reinterpret_cast<F>(dlsym(Library, Name));
    return Function != nullptr;
}

// A library's functions, each named once in a list FUNCTIONS(X) as X(name): LATE_LIBRARY_API
// declares the struct Api, holding a pointer to each function under the function's own name,
// and BindAll, which binds them for Load.
#define LATE_LIBRARY_MEMBER(Name) decltype(&::Name) Name = nullptr;
#define LATE_LIBRARY_BIND(Name) &&LateLibrary::Bind(Library, #Name, Functions.Name)
#define LATE_LIBRARY_API(Api, FUNCTIONS)                                                                     \
    struct Api {                                                                                             \
        FUNCTIONS(LATE_LIBRARY_MEMBER)                                                                       \
    };                                                                                                       \
    /* Binds the functions; false when one is missing. */                                                    \
    inline bool BindAll(void* Library, Api& Functions) {                                                     \
        return true FUNCTIONS(LATE_LIBRARY_BIND);                                                            \
    }

// The functions of library Name, bound once by BindAll; null when the library cannot be opened
// or BindAll finds one of them missing.
template <class TApi>
const TApi* Load(const std::string& Name, bool (*BindAll)(void* Library, TApi& Functions)) {
    void* Library = Open(Name);
    if (!Library) return nullptr;
    static TApi Functions;
    return BindAll(Library, Functions) ? &Functions : nullptr;
}

// The factory function Name of our module FileName, opened from the module folder (beside the
// executable in a build, the installed module folder once installed) and nowhere else: not from
// the user's folder, not from the library search path. A module already loaded (a test links
// it) serves as it is. Null when there is none or it lacks the function.
template <class F> F* ModuleFunction(const std::string& FileName, const char* Name) {
    void* Module = Open((std::filesystem::path(ModuleFolder()) / FileName).string());
    if (!Module) Module = dlopen(FileName.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    return Module ? reinterpret_cast<F*>(dlsym(Module, Name)) : nullptr;
}

// What the module's factory function Name (taking nothing) gives; null without the module.
template <class F>
auto ModuleObject(const std::string& FileName, const char* Name) -> decltype(std::declval<F&>()()) {
    F* Factory = ModuleFunction<F>(FileName, Name);
    return Factory ? Factory() : nullptr;
}

} // namespace LateLibrary
