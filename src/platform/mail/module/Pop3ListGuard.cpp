#include "platform/mail/module/Pop3ListGuard.h"

#include "platform/mail/module/StreamDriverParts.h"

#include <cctype>
#include <string>

namespace {

// What the guard knows of the replies read so far.
struct TGuard {
    mailstream_low* Inner = nullptr; // the connection's own stream, which the guard reads from
    bool Broken = false;
    int Reply = 0;            // 0 while LIST's reply arrives, 1 while UIDL's
    bool AtStatus = true;     // the next line is a reply's first ("+OK" or "-ERR")
    unsigned Next = 1;        // the number the next line of the listing must carry
    unsigned Listed = 0;      // the lines of LIST's reply
    std::string Line;         // the start of the line arriving: enough for its number

    // Checks one whole line (without its end).
    void Check() {
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        if (AtStatus) {
            AtStatus = false;
            Next = 1;
            return;
        }
        if (Line == ".") {
            if (Reply == 0) Listed = Next - 1;
            ++Reply;
            AtStatus = true;
            return;
        }
        // "<number> <size>" in LIST's reply, "<number> <name>" in UIDL's.
        const unsigned Bound = Reply == 0 ? Pop3ListGuard::MaxMessages : Listed;
        const std::string Number = std::to_string(Next);
        const size_t After = Number.size() + 1;
        Broken = Next > Bound || Line.compare(0, After, Number + ' ') != 0 || Line.size() <= After ||
                 (Reply == 0 && !std::isdigit(static_cast<unsigned char>(Line[After])));
        ++Next;
    }

    // Reads Bytes on from the bytes before them.
    void Scan(const char* Bytes, size_t Size) {
        for (size_t I = 0; I < Size && !Broken; ++I) {
            if (Bytes[I] == '\n') {
                Check();
                Line.clear();
            } else if (Line.size() < 16) {
                Line += Bytes[I];
            }
        }
    }
};

TGuard* GuardOf(mailstream_low* Low) {
    return static_cast<TGuard*>(Low->data);
}

ssize_t GuardRead(mailstream_low* Low, void* Buffer, size_t Size) {
    TGuard* Guard = GuardOf(Low);
    if (Guard->Broken) return -1;
    const ssize_t Got = mailstream_low_read(Guard->Inner, Buffer, Size);
    if (Got > 0) Guard->Scan(static_cast<const char*>(Buffer), static_cast<size_t>(Got));
    return Guard->Broken ? -1 : Got;
}

ssize_t GuardWrite(mailstream_low* Low, const void* Buffer, size_t Size) {
    return mailstream_low_write(GuardOf(Low)->Inner, Buffer, Size);
}

int GuardClose(mailstream_low* Low) {
    return mailstream_low_close(GuardOf(Low)->Inner);
}

int GuardSocket(mailstream_low* Low) {
    return mailstream_low_get_fd(GuardOf(Low)->Inner);
}

void GuardCancel(mailstream_low* Low) {
    mailstream_low_cancel(GuardOf(Low)->Inner);
}

// The connection's own stream stays when the guard goes: it is handed back to the session.
using namespace StreamDriverParts;
mailstream_low_driver GuardDriver = {GuardRead, GuardWrite, GuardClose, GuardSocket, FreeOnly, GuardCancel,
                                     NoCancel,  NoChain,    NoIdle,     NoIdle,      NoIdle};

} // namespace

namespace Pop3ListGuard {

int List(mailpop3* Pop3, carray** Result) {
    mailstream* Stream = Pop3->pop3_stream;
    if (!Stream) return MAILPOP3_ERROR_BAD_STATE;
    TGuard Guard;
    Guard.Inner = mailstream_get_low(Stream);
    // Bytes a server sent ahead of the command are read with the reply.
    Guard.Scan(Stream->read_buffer, Stream->read_buffer_len);
    if (Guard.Broken) return MAILPOP3_ERROR_STREAM;
    mailstream_low* Low = mailstream_low_new(&Guard, &GuardDriver);
    if (!Low) return MAILPOP3_ERROR_MEMORY;
    mailstream_set_low(Stream, Low);
    const int Answer = mailpop3_list(Pop3, Result);
    mailstream_set_low(Stream, Guard.Inner);
    mailstream_low_free(Low);
    return Guard.Broken ? MAILPOP3_ERROR_STREAM : Answer;
}

} // namespace Pop3ListGuard
