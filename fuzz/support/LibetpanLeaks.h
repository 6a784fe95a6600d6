// libetpan's known leaks, forgiven in the fuzz targets that run libetpan so that a fuzz run goes
// on past them and still stops at any other leak, and checks every input for leaks. libetpan's
// leaks are judged where they happen: as a parse of libetpan's returns (mailimap_connect, which
// parses the greeting, and mailimap_parse_response, however called), each block libetpan
// allocated in it and still holds is looked for from what the parse handed on (the session, the
// stream, the response) and from libetpan's variables. A block nothing reaches is lost; it is
// forgiven only when one of the functions below allocated it (with nothing but libetpan's own
// frames between), and then it is freed there and then, with what only it points at. A known
// function's block the parse handed on is forgiven only when libetpan drops it, freeing a block
// that still points at it (some of its functions that free a result pass over a part), and it is
// freed as the input ends (TInput). Any other block the parse handed on is ours from then on: a
// string our code takes out of a response and loses is reported (libetpan's table of shared
// strings, which would keep it, is kept here, out of LeakSanitizer's sight). Since a forgiven block is freed, an input's allocations and frees
// stay even, so libFuzzer never finds its leak checks noisy and keeps making them after every
// input. Each leak is listed for libetpan's maintainers in the guide (docs/architecture.md,
// "Mail"). Include this in one file of a target.
//
// libetpan's calls of the allocators go through its own table of imported functions, which this
// points at the wrappers below when the program starts; only those calls made within a parse pay
// for the walk up the stack (libetpan has no frame pointers, so the walk reads its unwinding
// tables). The two parses are taken over by defining them here: the program's, our module's and
// libetpan's own calls of them come here first.
#pragma once

#if !defined(__x86_64__)
#error "libetpan's imports are read as x86-64 relocations"
#endif

#include <dlfcn.h>
#include <link.h>
#include <libetpan/libetpan.h>
#include <sanitizer/allocator_interface.h>
#include <sys/mman.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace LibetpanLeaks {

// Where libetpan leaks: a function of libetpan that a lost block was allocated beneath, named
// as libetpan exports it; or a function libetpan keeps to itself, known by where it starts in the
// one build of libetpan whose id is given (in any other build its leak is reported), and only for
// what it allocates itself or, when Call is given, for what is allocated beneath that one call
// of it (where the call stands in that build: its return address less one, as a stack trace
// shows it).
struct TKnown {
    const char* Function;
    const char* Build = nullptr;
    uintptr_t Start = 0;
    uintptr_t Call = 0;
};

constexpr const char* Debian20_5 = "cddef0420c99c1399a907098dc65edd1679df55b";

constexpr TKnown Known[] = {
    // The greeting of a server that answers BYE.
    {"mailimap_greeting_new"},
    // A string of a list in a FETCH response that fails to parse further on; a body's encoding
    // given as an atom, which its free takes for a shared text and leaves; a flag given as a
    // quoted string, freed as a plain block, which loses its MMAPString.
    {"mailimap_astring_parse"},
    // A literal's text in a FETCH response that fails to parse further on.
    {"mailimap_nstring_parse"},
    // An atom of a list in a response that fails to parse further on; a body's id given as an
    // atom, which its free takes for a shared text and leaves.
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
    // The same parse: the parameter's name, when its value fails to parse.
    {"the parse of a body's parameter", Debian20_5, 0x46c70, 0x46ce1},
};

// libetpan's code, and where each known function starts (0: not in this build); set once before
// main.
struct TRange {
    uintptr_t Begin = 0;
    uintptr_t End = 0;
    bool Holds(uintptr_t Address) const { return Address >= Begin && Address < End; }
};
inline TRange Code;
// libetpan's own variables (it keeps a table of shared strings there, made in a parse).
inline TRange Variables;
inline uintptr_t KnownStart[std::size(Known)];
inline uintptr_t KnownCall[std::size(Known)];

// Walks up from the wrapper: past our own frames, then through libetpan's, until a known
// function (its block is known) or the first frame that is not libetpan's.
struct TWalk {
    int Ours = 0;     // frames below libetpan's
    int Theirs = 0;   // libetpan's frames walked
    bool Known = false;
};

inline _Unwind_Reason_Code Step(_Unwind_Context* Context, void* Arg) {
    TWalk& Walk = *static_cast<TWalk*>(Arg);
    // A return address: the call stands just before it.
    const uintptr_t At = _Unwind_GetIP(Context) - 1;
    if (!Code.Holds(At)) return Walk.Theirs > 0 || ++Walk.Ours > 8 ? _URC_END_OF_STACK : _URC_NO_REASON;
    const uintptr_t Start = _Unwind_GetRegionStart(Context);
    for (size_t I = 0; I < std::size(Known); ++I) {
        if (KnownStart[I] != Start) continue;
        if (!Known[I].Build || (Known[I].Call ? At == KnownCall[I] : Walk.Theirs == 0)) {
            Walk.Known = true;
            return _URC_END_OF_STACK;
        }
    }
    ++Walk.Theirs;
    return _URC_NO_REASON;
}

// The parses of libetpan's under way on this thread, and each block libetpan allocated in them
// and has not freed: whether a known function allocated it.
inline thread_local int Parses = 0;
inline thread_local std::unordered_map<void*, bool> Made;

// Notes a block libetpan allocated; Known: it was made from one a known function allocated.
inline void Note(void* Block, bool Known = false) {
    if (!Block || Parses == 0) return;
    TWalk Walk;
    if (!Known) _Unwind_Backtrace(Step, &Walk);
    Made[Block] = Known || Walk.Known;
}

// libetpan's table of shared strings (a parse hands on the text of an MMAPString, which is freed
// by its text), kept here in place of libetpan's own: each text's string under the text, both
// stored inverted so that the table points at neither. A string our code takes out of a response
// and loses is then one LeakSanitizer reports, where libetpan's table would keep it for ever.
inline std::mutex SharedLock;
inline std::unordered_map<uintptr_t, uintptr_t> Shared;

inline uintptr_t Inverted(uintptr_t Address) {
    return ~Address;
}

// The string whose text is at Text; 0: none.
inline uintptr_t SharedOf(uintptr_t Text) {
    const std::lock_guard Lock(SharedLock);
    const auto At = Shared.find(Inverted(Text));
    return At == Shared.end() ? 0 : Inverted(At->second);
}

// Hands Visit every pointer-sized word of the Size bytes at Begin.
template <typename F>
void EachWord(uintptr_t Begin, size_t Size, F Visit) {
    for (size_t At = 0; At + sizeof(uintptr_t) <= Size; At += sizeof(uintptr_t)) {
        uintptr_t Word;
        std::memcpy(&Word, reinterpret_cast<const char*>(Begin + At), sizeof Word);
        Visit(Word);
    }
}

// The blocks a known function allocated that a parse handed on, until libetpan frees them or the
// input ends: whether libetpan dropped one, freeing a block that still pointed at it (some of its
// functions that free a parse's result pass over what they should free with it).
inline thread_local std::unordered_map<uintptr_t, bool> Handed;

// Forgets a block libetpan freed or moved; whether a known function allocated it.
inline bool Forget(void* Block) {
    if (!Block) return false;
    if (!Handed.empty()) Handed.erase(reinterpret_cast<uintptr_t>(Block));
    if (Made.empty()) return false;
    const auto At = Made.find(Block);
    if (At == Made.end()) return false;
    const bool Known = At->second;
    Made.erase(At);
    return Known;
}

// Notes, as libetpan frees Block, which handed-on blocks it drops with it: those it points at,
// and the string of a shared text freed as a plain block.
inline void Drop(void* Block) {
    if (!Block) return;
    uintptr_t String = 0;
    {
        const std::lock_guard Lock(SharedLock);
        if (const auto At = Shared.find(Inverted(reinterpret_cast<uintptr_t>(Block))); At != Shared.end()) {
            String = Inverted(At->second);
            Shared.erase(At);
        }
    }
    if (Handed.empty()) return;
    const auto Dropped = [](uintptr_t Address) {
        if (const auto At = Handed.find(Address); At != Handed.end()) At->second = true;
    };
    if (String) Dropped(String);
    if (__sanitizer_get_ownership(Block))
        EachWord(reinterpret_cast<uintptr_t>(Block), __sanitizer_get_allocated_size(Block), Dropped);
}

// What libetpan calls in place of the allocators. Never inlined: each is a frame of our own
// below libetpan's.
[[gnu::noinline]] inline void* Malloc(size_t Size) {
    void* Block = std::malloc(Size);
    Note(Block);
    return Block;
}
[[gnu::noinline]] inline void* Calloc(size_t Count, size_t Size) {
    void* Block = std::calloc(Count, Size);
    Note(Block);
    return Block;
}
[[gnu::noinline]] inline void* Realloc(void* Block, size_t Size) {
    void* Moved = std::realloc(Block, Size);
    // A size of 0 frees the block.
    if (Moved || Size == 0) {
        const bool Known = Forget(Block);
        Note(Moved, Known);
    }
    return Moved;
}
[[gnu::noinline]] inline char* Strdup(const char* Text) {
    char* Block = ::strdup(Text);
    Note(Block);
    return Block;
}
[[gnu::noinline]] inline void Free(void* Block) {
    Drop(Block);
    Forget(Block);
    std::free(Block);
}

// A block libetpan allocated in a parse and still holds as the parse returns.
struct TBlock {
    uintptr_t Begin, End;
    bool Known;
    bool Reached = false;   // something the parse handed on points at it
    bool Forgiven = false;  // a known leak, or what only one points at
};

// Judges what the parse that is returning allocated and still holds, Roots being what it hands
// on: every heap block that Roots or libetpan's variables reach (through a pointer to its start,
// or anywhere into a block of the parse) stays; of the rest, a block a known function allocated
// is freed, with what only it points at; any other is left to LeakSanitizer.
inline void Judge(std::initializer_list<const void*> Roots) {
    std::vector<TBlock> Blocks;
    for (const auto& [Block, Known] : Made)
        if (__sanitizer_get_ownership(Block)) {
            const uintptr_t Begin = reinterpret_cast<uintptr_t>(Block);
            Blocks.push_back({Begin, Begin + __sanitizer_get_allocated_size(Block), Known});
        }
    Made.clear();
    if (Blocks.empty()) return;
    std::sort(Blocks.begin(), Blocks.end(), [](const TBlock& A, const TBlock& B) { return A.Begin < B.Begin; });
    const auto Holding = [&Blocks](uintptr_t Address) -> TBlock* {
        auto After = std::upper_bound(Blocks.begin(), Blocks.end(), Address,
                                      [](uintptr_t A, const TBlock& B) { return A < B.Begin; });
        if (After == Blocks.begin()) return nullptr;
        TBlock& Block = *std::prev(After);
        return Address < Block.End ? &Block : nullptr;
    };
    std::unordered_set<uintptr_t> Seen;
    std::vector<std::pair<uintptr_t, size_t>> Next;
    // A text reaches its string.
    const auto Reach = [&](auto& Self, uintptr_t Word) -> void {
        if (TBlock* Block = Holding(Word)) {
            if (!Block->Reached) {
                Block->Reached = true;
                Next.emplace_back(Block->Begin, Block->End - Block->Begin);
                if (const uintptr_t String = SharedOf(Block->Begin)) Self(Self, String);
            }
            return;
        }
        if (Word % alignof(void*) != 0 || Word < 0x10000 || !Seen.insert(Word).second) return;
        const void* Other = reinterpret_cast<const void*>(Word);
        if (__sanitizer_get_ownership(Other)) Next.emplace_back(Word, __sanitizer_get_allocated_size(Other));
    };
    const auto ReachWord = [&Reach](uintptr_t Word) { Reach(Reach, Word); };
    for (const void* Root : Roots) ReachWord(reinterpret_cast<uintptr_t>(Root));
    EachWord(Variables.Begin & ~(alignof(void*) - 1), Variables.End - Variables.Begin, ReachWord);
    while (!Next.empty()) {
        const auto [Begin, Size] = Next.back();
        Next.pop_back();
        EachWord(Begin, Size, ReachWord);
    }
    for (const TBlock& Block : Blocks)
        if (Block.Known && Block.Reached) Handed[Block.Begin] = false;
    std::vector<TBlock*> Lost;
    for (TBlock& Block : Blocks)
        if (Block.Known && !Block.Reached) {
            Block.Forgiven = true;
            Lost.push_back(&Block);
        }
    const auto Lose = [&Lost](TBlock* Block) {
        if (Block && !Block->Reached && !Block->Forgiven) {
            Block->Forgiven = true;
            Lost.push_back(Block);
        }
    };
    for (size_t I = 0; I < Lost.size(); ++I) {
        const TBlock& Block = *Lost[I];
        EachWord(Block.Begin, Block.End - Block.Begin, [&](uintptr_t Word) { Lose(Holding(Word)); });
        if (const uintptr_t String = SharedOf(Block.Begin)) Lose(Holding(String));
    }
    for (TBlock* Block : Lost) {
        {
            const std::lock_guard Lock(SharedLock);
            Shared.erase(Inverted(Block->Begin));
        }
        std::free(reinterpret_cast<void*>(Block->Begin));
    }
}

// A parse of libetpan's under way; the outermost one judges its blocks as it returns.
class TParse {
public:
    TParse() { ++Parses; }
    ~TParse() { --Parses; }
    TParse(const TParse&) = delete;
    TParse& operator=(const TParse&) = delete;
    void Returns(std::initializer_list<const void*> Roots) {
        if (Parses == 1) Judge(Roots);
    }
};

// An input to a fuzz target; as it ends (every session over), the blocks libetpan dropped are
// freed, with the handed-on blocks only they point at and the string of a dropped shared text.
// Made first in the target's input function.
class TInput {
public:
    TInput() = default;
    TInput(const TInput&) = delete;
    TInput& operator=(const TInput&) = delete;
    ~TInput() {
        std::vector<uintptr_t> Gone;
        const auto Goes = [&Gone](uintptr_t Address) {
            const auto At = Handed.find(Address);
            if (At == Handed.end() || At->second) return;
            At->second = true;
            Gone.push_back(Address);
        };
        for (const auto& [Block, Dropped] : Handed)
            if (Dropped) Gone.push_back(Block);
        for (size_t I = 0; I < Gone.size(); ++I) {
            const void* Block = reinterpret_cast<const void*>(Gone[I]);
            if (!__sanitizer_get_ownership(Block)) continue;
            EachWord(Gone[I], __sanitizer_get_allocated_size(Block), Goes);
            if (const uintptr_t String = SharedOf(Gone[I])) Goes(String);
        }
        for (const uintptr_t Block : Gone) {
            {
                const std::lock_guard Lock(SharedLock);
                Shared.erase(Inverted(Block));
            }
            if (__sanitizer_get_ownership(reinterpret_cast<void*>(Block))) std::free(reinterpret_cast<void*>(Block));
        }
        Handed.clear();
    }
};

// libetpan's own parses, which those below call.
inline int (*RealConnect)(mailimap*, mailstream*) = nullptr;
inline int (*RealParseResponse)(mailimap*, mailimap_response**) = nullptr;

struct TWrapper {
    std::string_view Name;
    void* Function;
};
inline const TWrapper Wrappers[] = {{"malloc", reinterpret_cast<void*>(Malloc)},
                                    {"calloc", reinterpret_cast<void*>(Calloc)},
                                    {"realloc", reinterpret_cast<void*>(Realloc)},
                                    {"strdup", reinterpret_cast<void*>(Strdup)},
                                    {"free", reinterpret_cast<void*>(Free)}};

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
        if (Segment.p_type == PT_LOAD && (Segment.p_flags & PF_W)) Variables = Range;
    }
    // What the loader made read-only holds no variables.
    if (ReadOnly.Holds(Variables.Begin)) Variables.Begin = std::min(ReadOnly.End, Variables.End);
    if (!Dynamic || Redirect(Info->dlpi_addr, Dynamic, ReadOnly) < static_cast<int>(std::size(Wrappers)))
        Fail("libetpan's calls of the allocators were not found");
    void* Library = dlopen(Info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
    if (!Library) Fail("libetpan cannot be opened again");
    const std::string Build = BuildId(*Info);
    for (size_t I = 0; I < std::size(Known); ++I) {
        if (Known[I].Build) {
            if (Build != Known[I].Build) continue;
            KnownStart[I] = Info->dlpi_addr + Known[I].Start;
            KnownCall[I] = Info->dlpi_addr + Known[I].Call;
            continue;
        }
        void* Function = dlsym(Library, Known[I].Function);
        if (!Function) Fail(Known[I].Function);
        KnownStart[I] = reinterpret_cast<uintptr_t>(Function);
    }
    RealConnect = reinterpret_cast<decltype(RealConnect)>(dlsym(Library, "mailimap_connect"));
    RealParseResponse = reinterpret_cast<decltype(RealParseResponse)>(dlsym(Library, "mailimap_parse_response"));
    if (!RealConnect || !RealParseResponse) Fail("libetpan's parses were not found");
    return 1;
}

inline bool Install() {
    if (!dl_iterate_phdr(Found, nullptr)) Fail("libetpan is not loaded");
    return true;
}

} // namespace LibetpanLeaks

[[maybe_unused]] static const bool LibetpanLeaksInstalled = LibetpanLeaks::Install();

extern "C" int mmap_string_ref(MMAPString* String) {
    try {
        const std::lock_guard Lock(LibetpanLeaks::SharedLock);
        LibetpanLeaks::Shared[LibetpanLeaks::Inverted(reinterpret_cast<uintptr_t>(String->str))] =
            LibetpanLeaks::Inverted(reinterpret_cast<uintptr_t>(String));
        return 0;
    } catch (...) {
        return -1;
    }
}

extern "C" int mmap_string_unref(char* Text) {
    uintptr_t String = 0;
    {
        const std::lock_guard Lock(LibetpanLeaks::SharedLock);
        const auto At = LibetpanLeaks::Shared.find(LibetpanLeaks::Inverted(reinterpret_cast<uintptr_t>(Text)));
        if (At == LibetpanLeaks::Shared.end()) return -1;
        String = LibetpanLeaks::Inverted(At->second);
        LibetpanLeaks::Shared.erase(At);
    }
    mmap_string_free(reinterpret_cast<MMAPString*>(String));
    return 0;
}

extern "C" int mailimap_connect(mailimap* Session, mailstream* Stream) {
    LibetpanLeaks::TParse Parse;
    const int Result = LibetpanLeaks::RealConnect(Session, Stream);
    Parse.Returns({Session, Stream});
    return Result;
}

extern "C" int mailimap_parse_response(mailimap* Session, mailimap_response** Response) {
    LibetpanLeaks::TParse Parse;
    const int Result = LibetpanLeaks::RealParseResponse(Session, Response);
    Parse.Returns({Session, Result == MAILIMAP_NO_ERROR ? *Response : nullptr});
    return Result;
}
