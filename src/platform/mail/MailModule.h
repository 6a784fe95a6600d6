// What the mail module (module/, built apart as liblumivex_mail.so beside the executable) gives
// the program: it holds everything that calls libetpan, GnuTLS and libsecret, so the program
// opens them at its first mail or password, not at its start.
#pragma once

#include "platform/mail/MailClient.h"

#include <cstdint>
#include <memory>
#include <string>

// The program's clock: milliseconds that never go back (GetTickCount64, which tests drive).
using TMailTicks = uint64_t (*)();

// How the desktop's secret store answered.
enum class TSecretAnswer : unsigned char {
    Done,      // found (Lookup) or done (Store, Forget)
    NotFound,  // Lookup: the store keeps no password for the account
    NoService, // no secret service answers: the caller keeps the password for the session
};

class IMailModule {
public:
    virtual ~IMailModule() = default;
    // A client of Account; Authorities: a PEM file of the authorities trusted instead of the
    // system's store, or empty; Ticks: the clock that times its transfers.
    virtual std::unique_ptr<IMailClient> NewClient(const TMailAccount& Account, const std::string& Password,
                                                   const std::string& Authorities, TMailTicks Ticks) const = 0;
    // Takes apart a whole received message as Fetch does (see IMailClient::Fetch).
    virtual TMailStatus ReadMessage(const char* Data, size_t Size, const std::string& Folder,
                                    TMailMessage& Message) const = 0;
    virtual TSecretAnswer LookupSecret(const std::string& Server, const std::string& User,
                                       std::string& Password) const = 0;
    virtual TSecretAnswer StoreSecret(const std::string& Server, const std::string& User,
                                      const std::string& Password) const = 0;
    virtual TSecretAnswer ForgetSecret(const std::string& Server, const std::string& User) const = 0;
};

// The module's factory: the one module object.
using TMailModuleFactory = const IMailModule*();
inline constexpr char MailModuleName[] = "liblumivex_mail.so";
inline constexpr char MailModuleObjectName[] = "MailModuleObject";

// The mail module, opened once at the first call; null when it cannot be opened.
const IMailModule* MailModule();
