// libetpan's known leaks, forgiven in the fuzz targets that run libetpan so that a fuzz run goes
// on past them and still stops at any other leak. A block is forgiven only when libetpan itself
// allocated it (a call of malloc, calloc, realloc or strdup made from libetpan's code) and one of
// the functions below stands on the stack above it with nothing but libetpan's own frames
// between: what our code allocates, or what libetpan allocates for our code that runs beneath
// it (a stream's read, a callback), is always reported. Each leak is listed for libetpan's
// maintainers in the guide (docs/architecture.md, "Mail"). Include this in one file of a target.
//
// libetpan's calls of the allocators go through its own table of imported functions, which this
// points at the wrappers below when the program starts; only those calls pay for the walk up
// the stack (libetpan has no frame pointers, so the walk reads its unwinding tables).
#pragma once

#if !defined(__x86_64__)
#error "libetpan's imports are read as x86-64 relocations"
#endif

#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>
#include <sys/mman.h>
#include <unistd.h>
#include <unwind.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace LibetpanLeaks {

// Where libetpan leaks: a function of libetpan that a leaked block was allocated beneath, named
// as libetpan exports it; or a function libetpan keeps to itself, known by where it starts in the
// one build of libetpan whose id is given (in any other build its leak is reported), and only for
// what it allocates itself.
struct TKnown {
    const char* Function;
    const char* Build = nullptr;
    uintptr_t Start = 0;
};

constexpr const char* Debian20_5 = "cddef0420c99c1399a907098dc65edd1679df55b";

constexpr TKnown Known[] = {
    // The greeting of a server that answers BYE.
    {"mailimap_greeting_new"},
    // A string of a list in a FETCH response that fails to parse further on.
    {"mailimap_astring_parse"},
    // A literal's text in a FETCH response that fails to parse further on.
    {"mailimap_nstring_parse"},
    // An atom of a list in a response that fails to parse further on.
    {"mailimap_atom_parse"},
    // A parameter list of a body's structure in a response that fails to parse further on.
    {"mailimap_body_fld_param_new"},
    // A body section's name in a FETCH response that fails to parse further on.
    {"mailimap_section_spec_new"},
    // The parse of a body's structure: a name it puts in place of a missing one ("DATA"), when
    // the structure fails to parse further on.
    {"the parse of a body's structure", Debian20_5, 0x474f0},
    // The parse of one parameter of a body's structure: the value it puts in place of NIL (an
    // empty string) or of a known misquoted charset, lost even when the structure parses.
    {"the parse of a body's parameter", Debian20_5, 0x46c70},
};

// libetpan's code, and where each known function starts (0: not in this build); set once before
// main.
struct TRange {
    uintptr_t Begin = 0;
    uintptr_t End = 0;
    bool Holds(uintptr_t Address) const { return Address >= Begin && Address < End; }
};
inline TRange Code;
inline uintptr_t KnownStart[std::size(Known)];

// Walks up from the wrapper: past our own frames, then through libetpan's, until a known
// function (forgiven) or the first frame that is not libetpan's (reported).
struct TWalk {
    int Ours = 0;     // frames below libetpan's
    int Theirs = 0;   // libetpan's frames walked
    bool Forgiven = false;
};

inline _Unwind_Reason_Code Step(_Unwind_Context* Context, void* Arg) {
    TWalk& Walk = *static_cast<TWalk*>(Arg);
    // A return address: the call stands just before it.
    const uintptr_t At = _Unwind_GetIP(Context) - 1;
    if (!Code.Holds(At)) return Walk.Theirs > 0 || ++Walk.Ours > 8 ? _URC_END_OF_STACK : _URC_NO_REASON;
    const uintptr_t Start = _Unwind_GetRegionStart(Context);
    for (size_t I = 0; I < std::size(Known); ++I)
        if (KnownStart[I] == Start && (Walk.Theirs == 0 || !Known[I].Build)) {
            Walk.Forgiven = true;
            return _URC_END_OF_STACK;
        }
    ++Walk.Theirs;
    return _URC_NO_REASON;
}

template <typename T>
T* Judged(T* Block) {
    if (!Block) return Block;
    TWalk Walk;
    _Unwind_Backtrace(Step, &Walk);
    if (Walk.Forgiven) __lsan_ignore_object(Block);
    return Block;
}

// What libetpan calls in place of the allocators. Never inlined: each is a frame of our own
// below libetpan's.
[[gnu::noinline]] inline void* Malloc(size_t Size) {
    return Judged(std::malloc(Size));
}
[[gnu::noinline]] inline void* Calloc(size_t Count, size_t Size) {
    return Judged(std::calloc(Count, Size));
}
[[gnu::noinline]] inline void* Realloc(void* Block, size_t Size) {
    return Judged(std::realloc(Block, Size));
}
[[gnu::noinline]] inline char* Strdup(const char* Text) {
    return Judged(::strdup(Text));
}

struct TWrapper {
    std::string_view Name;
    void* Function;
};
inline const TWrapper Wrappers[] = {{"malloc", reinterpret_cast<void*>(Malloc)},
                                    {"calloc", reinterpret_cast<void*>(Calloc)},
                                    {"realloc", reinterpret_cast<void*>(Realloc)},
                                    {"strdup", reinterpret_cast<void*>(Strdup)}};

[[noreturn]] inline void Fail(const char* What) {
    std::fprintf(stderr, "libetpan's known leaks: %s\n", What);
    std::abort();
}

// The loaded dynamic section's addresses are absolute where the loader relocated them.
inline uintptr_t Absolute(uintptr_t Base, ElfW(Addr) Address) {
    return Address < Base ? Base + Address : Address;
}

// Points every slot of libetpan's table that imports a wrapped allocator at its wrapper; returns
// how many. Slots in ReadOnly (the part the loader makes read-only once it has filled it) are
// made read-only again.
inline int Redirect(uintptr_t Base, const ElfW(Dyn)* Dynamic, TRange ReadOnly) {
    const ElfW(Sym)* Symbols = nullptr;
    const char* Names = nullptr;
    const ElfW(Rela)* Tables[2] = {};
    size_t Sizes[2] = {};
    for (const ElfW(Dyn)* Entry = Dynamic; Entry->d_tag != DT_NULL; ++Entry) switch (Entry->d_tag) {
        case DT_SYMTAB: Symbols = reinterpret_cast<const ElfW(Sym)*>(Absolute(Base, Entry->d_un.d_ptr)); break;
        case DT_STRTAB: Names = reinterpret_cast<const char*>(Absolute(Base, Entry->d_un.d_ptr)); break;
        case DT_JMPREL: Tables[0] = reinterpret_cast<const ElfW(Rela)*>(Absolute(Base, Entry->d_un.d_ptr)); break;
        case DT_PLTRELSZ: Sizes[0] = Entry->d_un.d_val; break;
        case DT_RELA: Tables[1] = reinterpret_cast<const ElfW(Rela)*>(Absolute(Base, Entry->d_un.d_ptr)); break;
        case DT_RELASZ: Sizes[1] = Entry->d_un.d_val; break;
        }
    if (!Symbols || !Names) return 0;
    const uintptr_t Page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    int Redirected = 0;
    for (int T = 0; T < 2; ++T)
        for (size_t I = 0; Tables[T] && I < Sizes[T] / sizeof(ElfW(Rela)); ++I) {
            const ElfW(Rela)& Relocation = Tables[T][I];
            const auto Type = ELF64_R_TYPE(Relocation.r_info);
            if (Type != R_X86_64_JUMP_SLOT && Type != R_X86_64_GLOB_DAT) continue;
            const std::string_view Name = Names + Symbols[ELF64_R_SYM(Relocation.r_info)].st_name;
            for (const TWrapper& Wrapper : Wrappers) {
                if (Name != Wrapper.Name) continue;
                const uintptr_t Slot = Base + Relocation.r_offset;
                void* Start = reinterpret_cast<void*>(Slot & ~(Page - 1));
                if (mprotect(Start, Page, PROT_READ | PROT_WRITE) != 0) Fail("cannot write libetpan's imports");
                *reinterpret_cast<void**>(Slot) = Wrapper.Function;
                if (ReadOnly.Holds(Slot)) mprotect(Start, Page, PROT_READ);
                ++Redirected;
            }
        }
    return Redirected;
}

// The id the linker gave the library (its GNU build-id note), in hexadecimal.
inline std::string BuildId(const dl_phdr_info& Info) {
    for (int I = 0; I < Info.dlpi_phnum; ++I) {
        const ElfW(Phdr)& Segment = Info.dlpi_phdr[I];
        if (Segment.p_type != PT_NOTE) continue;
        const char* At = reinterpret_cast<const char*>(Info.dlpi_addr + Segment.p_vaddr);
        const char* End = At + Segment.p_memsz;
        while (At + sizeof(ElfW(Nhdr)) <= End) {
            const auto* Note = reinterpret_cast<const ElfW(Nhdr)*>(At);
            const char* Name = At + sizeof(ElfW(Nhdr));
            const unsigned char* Desc = reinterpret_cast<const unsigned char*>(Name + ((Note->n_namesz + 3) & ~3u));
            if (Note->n_type == NT_GNU_BUILD_ID && Note->n_namesz == 4 && std::memcmp(Name, "GNU", 4) == 0) {
                std::string Id;
                for (ElfW(Word) B = 0; B < Note->n_descsz; ++B) {
                    constexpr char Digits[] = "0123456789abcdef";
                    Id += Digits[Desc[B] >> 4];
                    Id += Digits[Desc[B] & 15];
                }
                return Id;
            }
            At = reinterpret_cast<const char*>(Desc) + ((Note->n_descsz + 3) & ~3u);
        }
    }
    return {};
}

inline int Found(dl_phdr_info* Info, size_t, void*) {
    if (!Info->dlpi_name || !std::strstr(Info->dlpi_name, "/libetpan.so")) return 0;
    const ElfW(Dyn)* Dynamic = nullptr;
    TRange ReadOnly;
    for (int I = 0; I < Info->dlpi_phnum; ++I) {
        const ElfW(Phdr)& Segment = Info->dlpi_phdr[I];
        const TRange Range{Info->dlpi_addr + Segment.p_vaddr, Info->dlpi_addr + Segment.p_vaddr + Segment.p_memsz};
        if (Segment.p_type == PT_DYNAMIC) Dynamic = reinterpret_cast<const ElfW(Dyn)*>(Range.Begin);
        if (Segment.p_type == PT_GNU_RELRO) ReadOnly = Range;
        if (Segment.p_type == PT_LOAD && (Segment.p_flags & PF_X)) Code = Range;
    }
    if (!Dynamic || Redirect(Info->dlpi_addr, Dynamic, ReadOnly) < static_cast<int>(std::size(Wrappers)))
        Fail("libetpan's calls of the allocators were not found");
    void* Library = dlopen(Info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
    if (!Library) Fail("libetpan cannot be opened again");
    const std::string Build = BuildId(*Info);
    for (size_t I = 0; I < std::size(Known); ++I) {
        if (Known[I].Build) {
            if (Build == Known[I].Build) KnownStart[I] = Info->dlpi_addr + Known[I].Start;
            continue;
        }
        void* Function = dlsym(Library, Known[I].Function);
        if (!Function) Fail(Known[I].Function);
        KnownStart[I] = reinterpret_cast<uintptr_t>(Function);
    }
    return 1;
}

inline bool Install() {
    if (!dl_iterate_phdr(Found, nullptr)) Fail("libetpan is not loaded");
    return true;
}

} // namespace LibetpanLeaks

[[maybe_unused]] static const bool LibetpanLeaksInstalled = LibetpanLeaks::Install();
