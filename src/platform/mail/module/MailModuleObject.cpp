// The mail module's one object, handed to the program by the exported factory.
#include "platform/mail/MailModule.h"
#include "platform/mail/module/MailMimeRead.h"
#include "platform/mail/module/MailSession.h"
#include "platform/mail/module/DesktopSecrets.h"

namespace {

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
    TSecretAnswer LookupSecret(const std::string& Server, const std::string& User,
                               std::string& Password) const override {
        return DesktopSecrets::Lookup(Server, User, Password);
    }
    TSecretAnswer StoreSecret(const std::string& Server, const std::string& User,
                              const std::string& Password) const override {
        return DesktopSecrets::Store(Server, User, Password);
    }
    TSecretAnswer ForgetSecret(const std::string& Server, const std::string& User) const override {
        return DesktopSecrets::Forget(Server, User);
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) const IMailModule* MailModuleObject() {
    static const TMailModule Module;
    return &Module;
}
