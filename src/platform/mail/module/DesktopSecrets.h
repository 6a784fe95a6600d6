// Passwords in the desktop's secret store over libsecret, under the program's own schema: one
// item per server and user.
#pragma once

#include "platform/mail/MailModule.h"

namespace DesktopSecrets {

TSecretAnswer Lookup(const std::string& Server, const std::string& User, std::string& Password);
TSecretAnswer Store(const std::string& Server, const std::string& User, const std::string& Password);
TSecretAnswer Forget(const std::string& Server, const std::string& User);

} // namespace DesktopSecrets
