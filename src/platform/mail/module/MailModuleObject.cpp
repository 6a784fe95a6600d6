// The mail module's one object, handed to the program by the exported factory.
#include "platform/mail/MailModule.h"
#include "platform/mail/module/MailMimeRead.h"
#include "platform/mail/module/MailSession.h"

namespace {

// Keeps no state of its own: both calls pass their arguments straight on. ReadMessage leaves out
// Cancel, so a reading started here cannot be asked to stop between parts.
class TMailModule : public IMailModule {
public:
    std::unique_ptr<IMailClient> NewClient(const TMailAccount& Account, const std::string& Password,
                                           const std::string& Authorities, TMailTicks Ticks) const override {
        return NewMailSession(Account, Password, Authorities, Ticks);
    }
    TMailStatus ReadMessage(const char* Data, size_t Size, const std::string& Folder,
                            TMailMessage& Message) const override {
        return MailMimeRead::Read(Data, Size, Folder, Message);
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) const IMailModule* MailModuleObject() {
    // Made at the first call and shared by later ones; the caller gets a borrowed pointer and must
    // not delete it.
    static const TMailModule Module;
    return &Module;
}
