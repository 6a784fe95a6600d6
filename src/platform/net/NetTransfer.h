// The transfer behind a download: made by the network module (module/, built apart as
// liblumivex_net.so beside the executable), which holds everything that calls Qt Network, so the
// program opens Qt Network and the libraries it brings at its first download, not at its start.
#pragma once

#include <cstdint>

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
};

// The module's factory: a transfer for Owner bringing at most Limit bytes, failing when no byte
// arrives for IdleTimeout milliseconds.
using TNewNetTransfer = INetTransfer*(TNetDownload& Owner, uint64_t Limit, int IdleTimeout);
inline constexpr char NetModuleName[] = "liblumivex_net.so";
inline constexpr char NewNetTransferName[] = "NewNetTransfer";
