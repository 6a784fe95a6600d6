// A UNIX socket bound at a path while the object lives (the entry stays after it): a name that
// leads to a socket, for the tests of what the program refuses to read or write.
#pragma once

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

class TBoundSocket {
public:
    explicit TBoundSocket(const std::string& Path) : FFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        EXPECT_LT(Path.size(), sizeof Address.sun_path) << Path;
        Path.copy(Address.sun_path, sizeof Address.sun_path - 1);
        EXPECT_EQ(::bind(FFd, reinterpret_cast<sockaddr*>(&Address), sizeof Address), 0)
            << Path << ": " << std::strerror(errno);
    }
    ~TBoundSocket() {
        if (FFd >= 0) ::close(FFd);
    }
    TBoundSocket(const TBoundSocket&) = delete;
    TBoundSocket& operator=(const TBoundSocket&) = delete;

private:
    int FFd;
};
