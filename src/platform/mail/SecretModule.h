// What the secrets module (secrets/, built apart as liblumivex_secrets.so beside the executable)
// gives the program: the desktop's secret store over libsecret, opened at the first password
// asked for, so that GLib and libsecret are not loaded at the program's start. It runs in the
// program itself (the secret service is no stranger's data to parse), never in the mail reader.
#pragma once

#include <string>

// How the desktop's secret store answered.
enum class TSecretAnswer : unsigned char {
    Done,      // found (Lookup) or done (Store, Forget)
    NotFound,  // Lookup: the store keeps no password for the account
    NoService, // no secret service answers: the caller keeps the password for the session
};

// Passwords under the program's own schema: one item per server and user.
class ISecretModule {
public:
    virtual ~ISecretModule() = default;
    virtual TSecretAnswer Lookup(const std::string& Server, const std::string& User,
                                 std::string& Password) const = 0;
    virtual TSecretAnswer Store(const std::string& Server, const std::string& User,
                                const std::string& Password) const = 0;
    virtual TSecretAnswer Forget(const std::string& Server, const std::string& User) const = 0;
};

// The module's factory: the one module object.
using TSecretModuleFactory = const ISecretModule*();
inline constexpr char SecretModuleName[] = "liblumivex_secrets.so";
inline constexpr char SecretModuleObjectName[] = "SecretModuleObject";
