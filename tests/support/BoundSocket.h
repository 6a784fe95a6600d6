// A UNIX socket bound at a path while the object lives (the entry stays after it): a name that
// leads to a socket, for the tests of what the program refuses to read or write.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

// The socket is bound through its folder's descriptor (/proc/self/fd/<folder>/<name>), so that a
// path longer than a socket's address holds (a long TMPDIR) binds too.
class TBoundSocket {
public:
    explicit TBoundSocket(const std::string& Path) : FFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const size_t Slash = Path.rfind('/');
        const std::string Folder = Slash == 0 ? "/" : Path.substr(0, Slash);
        const int FolderFd = ::open(Folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(FolderFd, 0) << Folder << ": " << std::strerror(errno);
        const std::string Short = "/proc/self/fd/" + std::to_string(FolderFd) + "/" + Path.substr(Slash + 1);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        EXPECT_LT(Short.size(), sizeof Address.sun_path) << Path;
        Short.copy(Address.sun_path, sizeof Address.sun_path - 1);
        EXPECT_EQ(::bind(FFd, reinterpret_cast<sockaddr*>(&Address), sizeof Address), 0)
            << Path << ": " << std::strerror(errno);
        ::close(FolderFd);
    }
    ~TBoundSocket() {
        if (FFd >= 0) ::close(FFd);
    }
    TBoundSocket(const TBoundSocket&) = delete;
    TBoundSocket& operator=(const TBoundSocket&) = delete;

private:
    int FFd;
};
