// The program's connections to mail servers, made for its mail reader, which has no network of
// its own: the server's name is resolved and the TCP connection opened here, on the calling
// (worker) thread, within the call's time and ended at once by a stop; the reader gets the
// connected socket (MailReader.h).
#pragma once

#include "platform/mail/MailClient.h"

#include <cstdint>
#include <string>

namespace MailDial {

// Ends a Dial under way from another thread, at once.
class TStop {
public:
    TStop();
    ~TStop();
    TStop(const TStop&) = delete;
    TStop& operator=(const TStop&) = delete;
    void Stop();
    // Forgets a stop meant for an earlier dial.
    void Reset();
    // Readable once stopped.
    int Wake() const { return FFile; }

private:
    int FFile;
};

// A connected, blocking socket to Server (a read or write gives up after a minute of silence),
// or -1 with the reason in Why (IMailClient::Stopped when Stop ended it). Milliseconds bound the
// whole of it; each address tried gets 20 s at most.
int Dial(const TMailServer& Server, uint64_t Milliseconds, const TStop& Stop, std::string& Why);

} // namespace MailDial
