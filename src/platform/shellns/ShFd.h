// An owned file descriptor, closed when it goes.
#pragma once

#include <cerrno>
#include <unistd.h>
#include <utility>

class TShFd {
public:
    explicit TShFd(int Fd = -1) : FFd(Fd) {}
    ~TShFd() {
        if (FFd >= 0) ::close(FFd);
    }
    TShFd(const TShFd&) = delete;
    TShFd& operator=(const TShFd&) = delete;
    int Get() const { return FFd; }
    // Gives up ownership.
    int Release() { return std::exchange(FFd, -1); }
    void Reset(int Fd) {
        if (FFd >= 0) ::close(FFd);
        FFd = Fd;
    }
    // 0, or the errno code of the close.
    int Close() { return ::close(std::exchange(FFd, -1)) == 0 ? 0 : errno; }

private:
    int FFd;
};
