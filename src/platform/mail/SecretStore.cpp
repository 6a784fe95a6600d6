#include "platform/mail/SecretStore.h"

#include "platform/mail/SecretModule.h"

#include "rtl/LateLibrary.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

// The passwords kept for the session when no secret service answers, by server and user.
std::mutex SessionLock;
std::map<std::pair<std::string, std::string>, std::string> SessionPasswords;

// The secrets module, opened at the first password asked for; null when it cannot be opened (then
// every password stays for the session).
const ISecretModule* Desktop() {
    static const ISecretModule* Loaded =
        LateLibrary::ModuleObject<TSecretModuleFactory>(SecretModuleName, SecretModuleObjectName);
    return Loaded;
}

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
    const ISecretModule* Module = Desktop();
    return Module && Module->Lookup(Server, User, Password) == TSecretAnswer::Done;
}

TPlace Store(const std::string& Server, const std::string& User, const std::string& Password) {
    const ISecretModule* Module = Desktop();
    std::lock_guard Hold(SessionLock);
    if (Module && Module->Store(Server, User, Password) == TSecretAnswer::Done) {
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
    if (const ISecretModule* Module = Desktop()) Module->Forget(Server, User);
}

} // namespace SecretStore
