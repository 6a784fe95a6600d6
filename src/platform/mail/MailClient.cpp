#include "platform/mail/MailClient.h"

#include <mutex>

namespace {

std::mutex AuthoritiesLock;
std::string Authorities;

// The client when the mail module is missing: every call fails and says so.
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
    static TMailStatus Missing() { return TMailStatus::Failed("The mail module is not built yet."); }
};

} // namespace

std::unique_ptr<IMailClient> NewMailClient(const TMailAccount&, const std::string&) {
    return std::make_unique<TUnavailableClient>();
}

void SetMailAuthorities(const std::string& PemFile) {
    std::lock_guard Hold(AuthoritiesLock);
    Authorities = PemFile;
}
