// What the system tells about the user's session: the user name, the free space of a folder's
// volume, and a named lock that tells whether another copy of the program already runs.
#pragma once

#include <cstdint>
#include <string>

// The name the user logged in with; false when it cannot be found.
bool GetUserName(std::string& Name);

// The bytes of the volume holding Path that the user may still fill, and the volume's size;
// false when Path does not exist or its volume cannot be read.
bool GetDiskFreeSpaceEx(const std::string& Path, uint64_t& FreeBytesAvailable, uint64_t& TotalBytes);

// A lock named Name, held from construction while the object lives (the system drops it when
// the process ends). AlreadyExists tells whether someone else, in this process or another,
// held it when the object was made; then this object does not hold it. Any text may serve as
// Name: it only chooses the lock, never where the lock file goes.
class TInstanceLock {
public:
    explicit TInstanceLock(const std::string& Name);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    bool AlreadyExists() const { return FAlreadyExists; }

    // The lock file of Name: in the user's runtime folder ($XDG_RUNTIME_DIR, else the
    // temporary folder), named after a hash of Name.
    static std::string LockFileName(const std::string& Name);

private:
    int FHandle = -1;
    bool FAlreadyExists = false;
};
