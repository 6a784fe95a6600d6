// Feeds arbitrary bytes, as a received message's HTML form, to what the mail window makes of it:
// the readable text it shows (EMailHtmlText, QTextDocument's HTML reader over a document that loads
// nothing). Whatever the HTML, nothing may crash, leak or run away, and no file may be opened
// while it is read: a style sheet, a picture or any other resource it names stays unread (the
// target takes over the calls that open a file by its path, and a call made on the reading
// thread while the HTML is read stops the run, naming the path). Coverage steers only through
// our own code (the span remover): Qt's HTML reader is not instrumented, so it is reached through
// the seeds (style sheets, pictures and links of every kind of address among them) and blind
// mutation.
#include "support/FuzzSupport.h"

#include "collections/EMailHtmlText.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// True on the thread that reads the HTML while it does; the first path opened meanwhile.
thread_local bool Reading = false;
thread_local char Opened[512] = {};

int OpenAt(int Folder, const char* Path, int Flags, va_list Rest) {
    const mode_t Mode = (Flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(Rest, int)) : 0;
    if (Reading && !Opened[0]) std::snprintf(Opened, sizeof Opened, "%s", Path ? Path : "(null)");
    return static_cast<int>(::syscall(SYS_openat, Folder, Path, Flags, Mode));
}

}  // namespace

// Every way a library opens a file by its path through the C library's entry points; the calls
// go on to the kernel as they came.
extern "C" {
int open(const char* Path, int Flags, ...) {
    va_list Rest;
    va_start(Rest, Flags);
    const int Result = OpenAt(AT_FDCWD, Path, Flags, Rest);
    va_end(Rest);
    return Result;
}
int open64(const char* Path, int Flags, ...) {
    va_list Rest;
    va_start(Rest, Flags);
    const int Result = OpenAt(AT_FDCWD, Path, Flags, Rest);
    va_end(Rest);
    return Result;
}
int openat(int Folder, const char* Path, int Flags, ...) {
    va_list Rest;
    va_start(Rest, Flags);
    const int Result = OpenAt(Folder, Path, Flags, Rest);
    va_end(Rest);
    return Result;
}
int openat64(int Folder, const char* Path, int Flags, ...) {
    va_list Rest;
    va_start(Rest, Flags);
    const int Result = OpenAt(Folder, Path, Flags, Rest);
    va_end(Rest);
    return Result;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzSupport::EnsureGuiApplication();
    Reading = true;
    EMailHtmlText(std::string(reinterpret_cast<const char*>(Data), Size));
    Reading = false;
    if (Opened[0]) {
        std::fprintf(stderr, "the HTML's reading opened %s\n", Opened);
        std::abort();
    }
    return 0;
}
