// The transfer behind a download: made by the network module (module/, built apart as
// liblumivex_net.so beside the executable), which holds everything that calls Qt Network, so the
// program opens Qt Network and the libraries it brings at its first download, not at its start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QUrl;
class TNetDownload;

class INetTransfer {
public:
    virtual ~INetTransfer() = default;
    // Starts the download of an allowed Url; the events go to the owner's handlers.
    virtual void Start(const QUrl& Url) = 0;
    // Ends a running download at once, without any further event.
    virtual void Abort() = 0;
    virtual bool Running() const = 0;
    // A time limit ran out: a running download fails, Text saying why.
    virtual void TimeUp(const std::string& Text) = 0;
};

// Told by the transfer: true when the idle time starts (again: at the start and at each sign of
// life from the server), false when the transfer waits no more.
using TIdleWatch = std::function<void(bool Waiting)>;

// The module's factory: a transfer for Owner bringing at most Limit bytes. The owner keeps the
// idle and total times (the program's timers are not the module's) and calls TimeUp when one
// runs out.
using TNewNetTransfer = INetTransfer*(TNetDownload& Owner, uint64_t Limit, TIdleWatch Watch);
inline constexpr char NetModuleName[] = "liblumivex_net.so";
inline constexpr char NewNetTransferName[] = "NewNetTransfer";
