#include "platform/mail/module/Pop3ListGuard.h"

#include "platform/mail/module/MailConnection.h"

#include <cctype>
#include <memory>
#include <string>

namespace {

// Reads the replies to LIST and UIDL as they arrive.
class TListCheck : public TReplyCheck {
public:
    bool Read(const char* Bytes, size_t Size) override {
        for (size_t I = 0; I < Size; ++I) {
            if (Bytes[I] != '\n') {
                if (FLine.size() < 16) FLine += Bytes[I];
                continue;
            }
            if (!Check()) return false;
            FLine.clear();
        }
        return true;
    }

private:
    // Checks one whole line (without its end).
    bool Check() {
        if (!FLine.empty() && FLine.back() == '\r') FLine.pop_back();
        if (FAtStatus) {
            FAtStatus = false;
            FNext = 1;
            return true;
        }
        if (FLine == ".") {
            if (FReply == 0) FListed = FNext - 1;
            ++FReply;
            FAtStatus = true;
            return true;
        }
        // "<number> <size>" in LIST's reply, "<number> <name>" in UIDL's.
        const unsigned Bound = FReply == 0 ? Pop3ListGuard::MaxMessages : FListed;
        const std::string Number = std::to_string(FNext);
        const size_t After = Number.size() + 1;
        const bool Good = FNext <= Bound && FLine.compare(0, After, Number + ' ') == 0 && FLine.size() > After &&
                          (FReply != 0 || std::isdigit(static_cast<unsigned char>(FLine[After])));
        ++FNext;
        return Good;
    }

    int FReply = 0;         // 0 while LIST's reply arrives, 1 while UIDL's
    bool FAtStatus = true;  // the next line is a reply's first ("+OK" or "-ERR")
    unsigned FNext = 1;     // the number the next line of the listing must carry
    unsigned FListed = 0;   // the lines of LIST's reply
    std::string FLine;      // the start of the line arriving: enough for its number
};

} // namespace

namespace Pop3ListGuard {

int List(mailpop3* Pop3, carray** Result) {
    mailstream* Stream = Pop3->pop3_stream;
    if (!Stream) return MAILPOP3_ERROR_BAD_STATE;
    auto Check = std::make_unique<TListCheck>();
    // Bytes a server sent ahead of the command are read with the reply.
    if (!Check->Read(Stream->read_buffer, Stream->read_buffer_len)) return MAILPOP3_ERROR_STREAM;
    if (!MailConnection::PutCheck(Stream, std::move(Check))) return MAILPOP3_ERROR_MEMORY;
    const int Answer = mailpop3_list(Pop3, Result);
    return MailConnection::TakeCheck(Stream) ? MAILPOP3_ERROR_STREAM : Answer;
}

} // namespace Pop3ListGuard
