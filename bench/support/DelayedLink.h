// A link with a delay, for the benchmarks of network clients: a relay on 127.0.0.1 that passes
// each connection made to it on to a local server, holding what either side sends for a fixed
// time before it passes it on (no kernel module or traffic control needed). The bytes are
// passed in order and at once once due, so the link adds latency and nothing else.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace BenchSupport {

class TDelayedLink {
public:
    // Relays to the server on 127.0.0.1:Target with Delay each way; Port() is 0 when the relay
    // cannot listen.
    TDelayedLink(uint16_t Target, std::chrono::milliseconds Delay);
    ~TDelayedLink();
    TDelayedLink(const TDelayedLink&) = delete;
    TDelayedLink& operator=(const TDelayedLink&) = delete;

    uint16_t Port() const { return FPort; }

private:
    struct TConnection;
    void Accept();

    uint16_t FTarget;
    std::chrono::milliseconds FDelay;
    int FListener = -1;
    uint16_t FPort = 0;
    std::atomic<bool> FStop{false};
    std::vector<std::unique_ptr<TConnection>> FConnections; // the acceptor's until it has ended
    std::thread FAcceptor;
};

} // namespace BenchSupport
