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
                FHead.clear();
                FAuth = false;
                continue;
            }
            if (FAuth && Byte == '\t') return false;
            if (FHead.size() < 8) {
                FHead.push_back(Byte);
                // "250-AUTH" or "250 AUTH", and the old "AUTH=" form after it.
                FAuth = FHead.size() == 8 && ::strncasecmp(FHead.c_str() + 4, "AUTH", 4) == 0;
            }
        }
        return true;
    }

private:
    std::string FHead; // the line's first bytes: the code, its separator and the first word
    bool FAuth = false; // the line names the log-on mechanisms
};

} // namespace

std::unique_ptr<TReplyCheck> NewSmtpAuthCheck() {
    return std::make_unique<TSmtpAuthCheck>();
}
