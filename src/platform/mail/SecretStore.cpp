#include "platform/mail/SecretStore.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

// The passwords kept for the session, by server and user.
std::mutex SessionLock;
std::map<std::pair<std::string, std::string>, std::string> SessionPasswords;

} // namespace

namespace SecretStore {

bool Lookup(const std::string& Server, const std::string& User, std::string& Password) {
    std::lock_guard Hold(SessionLock);
    auto Found = SessionPasswords.find({Server, User});
    if (Found == SessionPasswords.end()) return false;
    Password = Found->second;
    return true;
}

TPlace Store(const std::string& Server, const std::string& User, const std::string& Password) {
    std::lock_guard Hold(SessionLock);
    SessionPasswords[{Server, User}] = Password;
    return TPlace::Session;
}

void Forget(const std::string& Server, const std::string& User) {
    std::lock_guard Hold(SessionLock);
    SessionPasswords.erase({Server, User});
}

} // namespace SecretStore
