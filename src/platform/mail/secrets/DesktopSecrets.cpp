// The secrets module's one object: passwords in the desktop's secret store over libsecret.
#include "platform/mail/SecretModule.h"
#include "rtl/SessionBus.h"

#include <libsecret/secret.h>

#include <string>

namespace {

const SecretSchema* Schema() {
    // The object is static because libsecret is given its address on each call. The attribute
    // names must match those in the calls below, and the null name ends the list. With
    // SECRET_SCHEMA_NONE the schema's name takes part in the match, so passwords stored under
    // another name are no longer found.
    static const SecretSchema Mail = {"org.lumivex.Mail",
                                      SECRET_SCHEMA_NONE,
                                      {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
    return &Mail;
}

// The answer of a call that failed with Error (null: it did not).
TSecretAnswer Answered(GError* Error) {
    // Takes over Error and frees it. Whatever went wrong, the caller learns only NoService.
    if (!Error) return TSecretAnswer::Done;
    g_error_free(Error);
    return TSecretAnswer::NoService;
}

class TDesktopSecrets : public ISecretModule {
public:
    // Password is written only when the answer is Done; after NotFound or NoService it holds what
    // it held before.
    TSecretAnswer Lookup(const std::string& Server, const std::string& User, std::string& Password) const override {
        if (!SessionNamesABus()) return TSecretAnswer::NoService;
        GError* Error = nullptr;
        gchar* Found = secret_password_lookup_sync(Schema(), nullptr, &Error, "server", Server.c_str(), "user",
                                                   User.c_str(), nullptr);
        // A null result has two meanings: with Error set the store failed, without it the store
        // holds no password for this server and user.
        if (Error || !Found) return Error ? Answered(Error) : TSecretAnswer::NotFound;
        // Copied before the library's buffer is released by its own function, which also wipes it.
        Password = Found;
        secret_password_free(Found);
        return TSecretAnswer::Done;
    }
    TSecretAnswer Store(const std::string& Server, const std::string& User,
                        const std::string& Password) const override {
        if (!SessionNamesABus()) return TSecretAnswer::NoService;
        GError* Error = nullptr;
        const std::string Label = "Mail password of " + User + " on " + Server;
        // The label is only what the user sees in a keyring program; server and user are the key,
        // so storing again for the same pair replaces the password. The outcome is read from Error
        // alone.
        secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, Label.c_str(), Password.c_str(), nullptr,
                                   &Error, "server", Server.c_str(), "user", User.c_str(), nullptr);
        return Answered(Error);
    }
    TSecretAnswer Forget(const std::string& Server, const std::string& User) const override {
        if (!SessionNamesABus()) return TSecretAnswer::NoService;
        GError* Error = nullptr;
        // Finding nothing to remove sets no error, so forgetting an unknown password answers Done.
        secret_password_clear_sync(Schema(), nullptr, &Error, "server", Server.c_str(), "user", User.c_str(),
                                   nullptr);
        return Answered(Error);
    }
};

} // namespace

// C linkage keeps the name unmangled, so it can be looked up by name in the library. The object
// belongs to the module and callers must not delete it.
extern "C" __attribute__((visibility("default"))) const ISecretModule* SecretModuleObject() {
    static const TDesktopSecrets Module;
    return &Module;
}
