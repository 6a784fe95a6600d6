// A clip without an end, for the tests that stop a join mid-way: a named pipe fed by a thread of
// its own with flat grey YUV4MPEG2 pictures for as long as a reader keeps it open. A join that
// reaches it cannot finish by itself, so the test's stop always finds it under way, however
// slowly the machine runs the test's own thread.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

class TEndlessClip {
public:
    TEndlessClip(std::string Path, int Width, int Height) : FPath(std::move(Path)) {
        EXPECT_EQ(::mkfifo(FPath.c_str(), 0600), 0) << FPath;
        EXPECT_EQ(::pipe2(FQuit, O_CLOEXEC), 0);
        FFeeder = std::thread([this, Width, Height] { Feed(Width, Height); });
    }
    ~TEndlessClip() {
        // The feeder is told to stop, and a reader held open meanwhile lets a feeder still
        // waiting for one go on to see it.
        (void)!::write(FQuit[1], "q", 1);
        const int Reader = ::open(FPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        FFeeder.join();
        if (Reader >= 0) ::close(Reader);
        ::close(FQuit[0]);
        ::close(FQuit[1]);
    }
    TEndlessClip(const TEndlessClip&) = delete;
    TEndlessClip& operator=(const TEndlessClip&) = delete;

    const std::string& Path() const { return FPath; }

private:
    // Writes pictures until the reader leaves (the write fails) or the test ends (FQuit).
    void Feed(int Width, int Height) {
        // A reader that leaves makes a write fail; the signal it raises stays with this thread.
        sigset_t Pipe;
        sigemptyset(&Pipe);
        sigaddset(&Pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &Pipe, nullptr);
        const int Fd = ::open(FPath.c_str(), O_WRONLY | O_CLOEXEC);
        if (Fd < 0) return;
        ::fcntl(Fd, F_SETFL, O_NONBLOCK);
        const std::string Header = "YUV4MPEG2 W" + std::to_string(Width) + " H" + std::to_string(Height) +
                                   " F25:1 Ip A1:1 C420jpeg\n";
        const std::string Frame = "FRAME\n" + std::string(static_cast<size_t>(Width * Height * 3 / 2), '\x80');
        std::string Pending = Header;
        for (;;) {
            if (Pending.empty()) Pending = Frame;
            pollfd Fds[2] = {{Fd, POLLOUT, 0}, {FQuit[0], POLLIN, 0}};
            if (::poll(Fds, 2, -1) < 0 && errno != EINTR) break;
            if (Fds[1].revents || (Fds[0].revents & POLLERR)) break;
            if (!(Fds[0].revents & POLLOUT)) continue;
            const ssize_t Written = ::write(Fd, Pending.data(), Pending.size());
            if (Written < 0 && errno != EAGAIN && errno != EINTR) break;
            if (Written > 0) Pending.erase(0, static_cast<size_t>(Written));
        }
        ::close(Fd);
    }

    std::string FPath;
    int FQuit[2] = {-1, -1};
    std::thread FFeeder;
};
