// The mail reader: the mail module (everything that calls libetpan and GnuTLS) runs
// in a helper process of its own, lumivex-mail-reader, installed beside the module, so that
// whatever a server or a stranger's message does to the C parsers (a crash, a hang, memory
// without end) ends one call, never the program.
//
// The program's side is a proxy implementing IMailModule and IMailClient: each client starts its
// reader at its first call (posix_spawn from a thread that lives as long as the program, never a
// fork of the program; once one has started, one more is kept started ahead for the next client,
// so that only the program's first call waits for a reader to load) and speaks the framed protocol of MailWire.h with it over a socket pair.
// The reader has no network and writes no file: the program connects to the account's servers
// when the reader asks and passes it the sockets (MailDial.h), and writes the attachments the
// reader sends (MailParts.h). A reader that cannot fence itself in reads no mail: the call says so.
// The reader is ended by its pid, and reaped, when it ends a call: on Cancel (the call says
// Stopped), past the call's time limit (TookTooLong), when it sends what cannot be read
// (Unreadable), and when it dies by itself (Crashed, or OutOfMemory when it said so); also when
// its first frame states another protocol version (MailWire::OtherVersion) and when a listing
// passes its caps (MailWire::TooMuchListed). The next call starts a fresh reader, which logs on
// again.
#pragma once

#include "platform/mail/MailModule.h"

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace MailReader {

// The file name of the reader's executable.
inline constexpr char ProgramName[] = "lumivex-mail-reader";

// What bounds a reader.
struct TLimits {
    // Its address space in bytes; 0 none. The sanitizer builds need a huge one: there it is 0.
    uint64_t AddressSpace = 0;
    // The time a call may take in milliseconds, in real time, while the reader only talks to a
    // server (the reader bounds each of its waits, and the server's time for the call,
    // MailServerTime, itself: this is a minute more); a message's transfer adds the time its size
    // allows (TransferTime).
    uint64_t CallTime = MailServerTime + 60000;
    // The time taking a message of Size bytes apart may take: ParseTime plus ParseTimePerMB for
    // each MB.
    uint64_t ParseTime = 20000;
    uint64_t ParseTimePerMB = 2000;
    // False lets every message through to the parser, without MimeShape's quick refusal of deep
    // ones: the tests show with it that the reader's process holds on its own.
    bool ShapeGuard = true;
    // False leaves Landlock out of the reader's fence, as on a kernel without it: the tests show
    // with it that the system call filter holds alone.
    bool Landlock = true;
};
// The limits in use, and new ones for the readers started from now on.
TLimits Limits();
void SetLimits(const TLimits& Value);
// The limits the program uses.
TLimits DefaultLimits();

// The time a step of Size bytes may take, in milliseconds (see TLimits).
uint64_t ParseTime(const TLimits& Limits, uint64_t Size);

// The module the program uses: every call is made in a reader.
const IMailModule* Module();

// Told of what a client's reader does, for tests: its pid when it has started, and each step
// it begins. Called on the calling thread, in the middle of the call.
struct TObserver {
    std::function<void(pid_t Reader)> Started;
    std::function<void(pid_t Reader, TMailStep Step, uint64_t Size)> Stepped;
};
void SetObserver(TObserver Value);

// Ends the reader kept waiting for the next client (one is once the program has started a
// reader), so that the next client starts its own, as the program's first call does (benchmarks).
void EndSpare();

// Starts the program at Path as the reader from now on, for tests (a stand-in playing a reader);
// empty: the installed one. Gives the one set before, for the test to put back.
std::string SetProgram(const std::string& Path);

// True when a reader writes to the program's stderr (the sanitizer builds, so that a sanitizer's
// report from inside it is seen), false when to /dev/null.
bool ReaderReportsShown();

// Has the reader of Client (one of Module()'s) try to start a program, for tests: the error
// number of the refusal, or -1 when the reader did not answer. Argument is the program's first
// argument (a probe the tests preload into the reader reads it).
int TryStart(IMailClient& Client, const std::string& Argument = {});

} // namespace MailReader
