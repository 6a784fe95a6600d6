// Downloads from internet addresses over Qt Network, which is opened at the first download
// (NetTransfer.h): http and https only, certificates verified (a TLS error ends the download),
// redirects followed only to http or https and never from https down to http, and the size
// bounded; a download on which nothing arrives for a while (30 s) fails, and so does one that
// has not ended after a longer while (10 minutes: a server trickling its data holds none for
// ever). Both times are kept by the program's timers, so TManualTime drives them in tests. Every
// failure says why in words. The data is handed over block by block as it arrives. Downloads start on the GUI thread; every event runs from its event loop, never during
// Start or Abort.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class INetTransfer;
class QUrl;

// How a download ended.
enum class TNetResult : uint8_t {
    Done,      // all data arrived
    NotFound,  // the host or the document does not exist (DNS failure, HTTP 404 or 410)
    Failed,    // any other failure: refused, broken or silent connection, TLS error, HTTP error status
    TooLarge,  // the data would pass the size limit
};

class TNetDownload {
public:
    // Limit: the most bytes a download may bring (announced or received). IdleTimeout: the
    // milliseconds a download may wait for its next byte (the connection, the answer, the data)
    // before it fails. TotalTimeout: the milliseconds a download may take from its start to its end.
    explicit TNetDownload(uint64_t Limit = DefaultLimit, int IdleTimeout = DefaultIdleTimeout,
                          int TotalTimeout = DefaultTotalTimeout);
    // A running download ends without any further event.
    ~TNetDownload();
    TNetDownload(const TNetDownload&) = delete;
    TNetDownload& operator=(const TNetDownload&) = delete;

    static constexpr uint64_t DefaultLimit = uint64_t(256) << 20;
    static constexpr int DefaultIdleTimeout = 30000;
    static constexpr int DefaultTotalTimeout = 10 * 60000;
    // An absolute http or https address with a host.
    static bool AddressAllowed(const QUrl& Url);

    // Starts the download of Address; false (and nothing started) when the address is not an
    // allowed one, a download runs already or the network module cannot be opened: StartError
    // then says which.
    bool Start(const std::string& Address);
    const std::string& StartError() const { return FStartError; }
    // Ends a running download at once, without any further event.
    void Abort();
    bool Running() const;

    // The download began (fired once, before any data).
    std::function<void()> OnStart;
    // Bytes received so far and the announced total (0 when not announced).
    std::function<void(uint64_t Received, uint64_t Total)> OnProgress;
    // The next block of data.
    std::function<void(const char* Data, size_t Size)> OnData;
    // The end, whatever it was; Text says why it failed (empty when done).
    std::function<void(TNetResult Result, const std::string& Text)> OnStop;

private:
    // Starts the idle time again (Waiting), or stops it and the total time: the transfer ended.
    void WatchTime(bool Waiting);
    // Starts Timer, which after Timeout milliseconds fails the running transfer with Text.
    void StartTimeLimit(uint64_t& Timer, int Timeout, std::string Text);
    static void StopTimeLimit(uint64_t& Timer);

    uint64_t FLimit;
    int FIdleTimeout, FTotalTimeout;
    // The timers of the idle time while a transfer waits for the server and of the total time
    // while it runs; 0 otherwise.
    uint64_t FIdleTimer = 0, FTotalTimer = 0;
    std::string FStartError;
    // Made by the network module at the first start.
    std::unique_ptr<INetTransfer> FTransfer;
};
