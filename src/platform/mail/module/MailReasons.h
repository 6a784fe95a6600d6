// The words of the reasons the mail calls give.
#pragma once

#include <cstdint>
#include <string>

namespace MailReasons {

// Why a call failed: the server's words when it gave any, else What.
std::string ServerSaid(const std::string& What, const char* Response);
// Why a command failed: Stopped when the call was cancelled, a broken connection, or else
// What with the server's words.
std::string CommandFailed(const std::string& What, bool Cancelled, bool Broken, const char* Response);
// The reason a message too large to read (Size bytes at least) is refused.
std::string TooLarge(uint64_t Size);

} // namespace MailReasons
