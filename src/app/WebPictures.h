// The pictures of a web document, read one after another on a thread of their own so that the
// page shows its text at once: each picture is handed to the main thread when it has been read
// (a 10 MB PNG decoded where the page is laid out kept the whole page blank until then).
#pragma once

#include <QImage>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class QObject;

class TWebPictures {
public:
    // The pictures are handed out through Context's event loop, on the main thread.
    explicit TWebPictures(QObject* Context);
    // Stops the reading: the picture in hand is finished, the rest are dropped, none is handed out.
    ~TWebPictures();
    TWebPictures(const TWebPictures&) = delete;
    TWebPictures& operator=(const TWebPictures&) = delete;

    // Reads File, when it is a regular file of Root's tree of at most Limit bytes, as a picture
    // held to what its bytes could fill (ReadQtPicture), and hands it to Done on the main thread:
    // a null picture when it was refused or could not be read.
    void Read(std::string Root, std::string File, size_t Limit, std::function<void(const QImage&)> Done);
    // Forgets the pictures asked for and not handed out yet (another page is shown).
    void Drop();
    // True while a picture asked for since the last Drop has not been handed out.
    bool Pending() const { return FOutstanding > 0; }

private:
    struct TJob {
        std::string Root, File;
        size_t Limit = 0;
        std::function<void(const QImage&)> Done;
        uint64_t Round = 0;
    };
    void Run();

    QObject* FContext;
    // Main thread only: the pictures asked for and not handed out, and the Drop they belong to.
    size_t FOutstanding = 0;
    uint64_t FRound = 0;
    std::mutex FLock;
    std::condition_variable FWake;
    std::deque<TJob> FJobs;  // guarded by FLock
    bool FStop = false;      // guarded by FLock
    std::thread FThread;     // started with the first picture
};
