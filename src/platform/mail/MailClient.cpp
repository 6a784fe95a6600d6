#include "platform/mail/MailClient.h"

#include "platform/mail/MailModule.h"
#include "platform/mail/MailReader.h"

#include "rtl/Clock.h"
#include "rtl/LateLibrary.h"

#include <mutex>

namespace {

std::mutex AuthoritiesLock;
std::string Authorities;

} // namespace

const IMailModule* MailModule() {
    static const IMailModule* Loaded =
        LateLibrary::ModuleObject<TMailModuleFactory>(MailModuleName, MailModuleObjectName);
    return Loaded;
}

// The client's calls run in a mail reader of its own (MailReader.h); one that cannot be started
// fails each call and says so.
std::unique_ptr<IMailClient> NewMailClient(const TMailAccount& Account, const std::string& Password) {
    std::lock_guard Hold(AuthoritiesLock);
    return MailReader::Module()->NewClient(Account, Password, Authorities, &GetTickCount64);
}

void SetMailAuthorities(const std::string& PemFile) {
    std::lock_guard Hold(AuthoritiesLock);
    Authorities = PemFile;
}
