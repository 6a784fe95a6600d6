#include "platform/mail/SecretStore.h"

#include "platform/mail/MailReader.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

// The passwords kept for the session when no secret service answers, by server and user.
std::mutex SessionLock;
std::map<std::pair<std::string, std::string>, std::string> SessionPasswords;

} // namespace

namespace SecretStore {

bool Lookup(const std::string& Server, const std::string& User, std::string& Password) {
    {
        std::lock_guard Hold(SessionLock);
        auto Found = SessionPasswords.find({Server, User});
        if (Found != SessionPasswords.end()) {
            Password = Found->second;
            return true;
        }
    }
    const IMailModule* Module = MailReader::Module();
    return Module && Module->LookupSecret(Server, User, Password) == TSecretAnswer::Done;
}

TPlace Store(const std::string& Server, const std::string& User, const std::string& Password) {
    const IMailModule* Module = MailReader::Module();
    std::lock_guard Hold(SessionLock);
    if (Module && Module->StoreSecret(Server, User, Password) == TSecretAnswer::Done) {
        SessionPasswords.erase({Server, User});
        return TPlace::Desktop;
    }
    SessionPasswords[{Server, User}] = Password;
    return TPlace::Session;
}

void Forget(const std::string& Server, const std::string& User) {
    {
        std::lock_guard Hold(SessionLock);
        SessionPasswords.erase({Server, User});
    }
    MailReader::Module()->ForgetSecret(Server, User);
}

} // namespace SecretStore
