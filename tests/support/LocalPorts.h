// TCP ports of 127.0.0.1 for the real servers the tests start.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace LocalPorts {

// Count distinct TCP ports of 127.0.0.1 nobody listens on (empty when they could not be had).
// Each stays bound until all are found, so that the system cannot hand out one of them twice.
inline std::vector<int> FreePorts(size_t Count) {
    std::vector<int> Sockets, Ports;
    while (Ports.size() < Count) {
        const int S = ::socket(AF_INET, SOCK_STREAM, 0);
        if (S < 0) break;
        Sockets.push_back(S);
        sockaddr_in A{};
        A.sin_family = AF_INET;
        A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t Size = sizeof A;
        if (::bind(S, reinterpret_cast<sockaddr*>(&A), sizeof A) != 0 ||
            ::getsockname(S, reinterpret_cast<sockaddr*>(&A), &Size) != 0)
            break;
        Ports.push_back(ntohs(A.sin_port));
    }
    for (const int S : Sockets) ::close(S);
    if (Ports.size() != Count) Ports.clear();
    return Ports;
}

// A TCP port of 127.0.0.1 nobody listens on (0 when none could be had).
inline int FreePort() {
    const std::vector<int> Ports = FreePorts(1);
    return Ports.empty() ? 0 : Ports.front();
}

// A socket listening on a port of 127.0.0.1 the system chose (close-on-exec, with Flags such as
// SOCK_NONBLOCK), its port in Port; -1 when none could be had.
inline int ListenOnAnyPort(int& Port, int Flags = 0) {
    const int S = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | Flags, 0);
    if (S < 0) return -1;
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Size = sizeof A;
    if (::bind(S, reinterpret_cast<sockaddr*>(&A), Size) != 0 || ::listen(S, 8) != 0 ||
        ::getsockname(S, reinterpret_cast<sockaddr*>(&A), &Size) != 0) {
        ::close(S);
        return -1;
    }
    Port = ntohs(A.sin_port);
    return S;
}

// Whether a server takes connections on Port of 127.0.0.1.
inline bool Listening(int Port) {
    const int S = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    A.sin_port = htons(static_cast<uint16_t>(Port));
    const bool Ok = ::connect(S, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0;
    ::close(S);
    return Ok;
}

}  // namespace LocalPorts
