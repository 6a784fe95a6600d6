// A named pipe that gives whoever opens it for reading Bytes and then its end, from a thread of
// its own: a reader that should never have opened it is not held up by it. A pipe that nobody
// opened holds nothing up either: when it goes, its writer is let go.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

class TFedPipe {
public:
    TFedPipe(std::string Path, std::string Bytes) : FPath(std::move(Path)) {
        EXPECT_EQ(::mkfifo(FPath.c_str(), 0600), 0) << FPath;
        FFeeder = std::thread([this, Bytes = std::move(Bytes)] {
            // A reader that leaves makes the write fail; the signal it raises stays with this thread.
            sigset_t Pipe;
            sigemptyset(&Pipe);
            sigaddset(&Pipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &Pipe, nullptr);
            const int Fd = ::open(FPath.c_str(), O_WRONLY | O_CLOEXEC);
            if (Fd < 0) return;
            (void)!::write(Fd, Bytes.data(), Bytes.size());
            ::close(Fd);
        });
    }
    ~TFedPipe() {
        // A reader of our own lets a writer still waiting for one go on.
        const int Reader = ::open(FPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        FFeeder.join();
        if (Reader >= 0) ::close(Reader);
    }
    TFedPipe(const TFedPipe&) = delete;
    TFedPipe& operator=(const TFedPipe&) = delete;

    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
    std::thread FFeeder;
};
