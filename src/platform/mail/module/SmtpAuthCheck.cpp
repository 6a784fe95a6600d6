#include "platform/mail/module/SmtpAuthCheck.h"

#include <strings.h>

#include <string>

namespace {

class TSmtpAuthCheck : public TReplyCheck {
public:
    bool Read(const char* Bytes, size_t Size) override {
        for (size_t At = 0; At < Size; ++At) {
            const char Byte = Bytes[At];
            if (Byte == '\n') {
                FLast.clear();
                FAuth = false;
                continue;
            }
            if (FAuth && Byte == '\t') return false;
            // "AUTH" anywhere in the line, whatever stands before it ("250-AUTH", "250 AUTH=",
            // a code of other length): libetpan finds it there.
            FLast.push_back(Byte);
            if (FLast.size() > 4) FLast.erase(0, 1);
            FAuth = FAuth || ::strncasecmp(FLast.c_str(), "AUTH", 4) == 0;
        }
        return true;
    }

private:
    std::string FLast;  // the line's last four bytes
    bool FAuth = false; // the line has named the log-on mechanisms
};

} // namespace

std::unique_ptr<TReplyCheck> NewSmtpAuthCheck() {
    return std::make_unique<TSmtpAuthCheck>();
}
