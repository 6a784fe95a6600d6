// The words of the reasons the mail calls give.
#pragma once

#include <cstdint>
#include <string>

namespace MailReasons {

// Why a call failed: the server's words when it gave any, else What.
std::string ServerSaid(const std::string& What, const char* Response);
// Why the connection broke while doing What: Overrun when the server's reply was longer than
// MailConnection::MaxReply.
std::string Broke(const std::string& What, bool Overrun);
// Why a command failed: Stopped when the call was cancelled, a broken connection (or a reply too
// long), or else What with the server's words.
std::string CommandFailed(const std::string& What, bool Cancelled, bool Broken, bool Overrun,
                          const char* Response);
// The reason a message too large to read (Size bytes at least) is refused.
std::string TooLarge(uint64_t Size);

} // namespace MailReasons
