// The passwords of mail accounts: kept in the desktop's secret store through libsecret (in the
// secrets module, SecretModule.h, opened at first use); when no secret service answers, kept in
// this process's memory for the session only. The program never writes a password to a file.
// The calls talk to the secret service and may block briefly.
#pragma once

#include <string>

namespace SecretStore {

// Where a stored password went.
enum class TPlace : unsigned char { Desktop, Session };

// The password kept for User on Server; false when none is kept.
bool Lookup(const std::string& Server, const std::string& User, std::string& Password);
// Keeps Password for User on Server, replacing the one kept before.
TPlace Store(const std::string& Server, const std::string& User, const std::string& Password);
// Forgets the password of User on Server (a wrong one, or the user asked).
void Forget(const std::string& Server, const std::string& User);

} // namespace SecretStore
