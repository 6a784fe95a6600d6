#include "platform/mail/MailClient.h"

#include "platform/mail/MailModule.h"

#include "rtl/Clock.h"
#include "rtl/LateLibrary.h"

#include <mutex>

namespace {

std::mutex AuthoritiesLock;
std::string Authorities;

// The client when the mail module cannot be opened: every call fails and says so.
class TUnavailableClient : public IMailClient {
public:
    TMailStatus LogOn() override { return Missing(); }
    void LogOff() override {}
    bool LoggedOn() const override { return false; }
    TMailStatus Envelopes(std::vector<TMailEnvelope>&) override { return Missing(); }
    TMailStatus Fetch(const std::string&, const std::string&, TMailMessage&) override { return Missing(); }
    TMailStatus Delete(const std::string&) override { return Missing(); }
    TMailStatus Send(const TMailOutgoing&, std::vector<TMailDelivery>&) override { return Missing(); }
    void Cancel() override {}

private:
    static TMailStatus Missing() {
        return TMailStatus::Failed(std::string("The mail module ") + MailModuleName + " cannot be opened.");
    }
};

} // namespace

const IMailModule* MailModule() {
    static const IMailModule* Loaded =
        LateLibrary::ModuleObject<TMailModuleFactory>(MailModuleName, MailModuleObjectName);
    return Loaded;
}

std::unique_ptr<IMailClient> NewMailClient(const TMailAccount& Account, const std::string& Password) {
    const IMailModule* Module = MailModule();
    if (!Module) return std::make_unique<TUnavailableClient>();
    std::lock_guard Hold(AuthoritiesLock);
    return Module->NewClient(Account, Password, Authorities, &GetTickCount64);
}

void SetMailAuthorities(const std::string& PemFile) {
    std::lock_guard Hold(AuthoritiesLock);
    Authorities = PemFile;
}
