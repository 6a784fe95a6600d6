#include "platform/shellns/ShChangeNotify.h"

#include "rtl/Exceptions.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace ShChangeNotifyImpl {

// Most folders one subtree watch takes on; the kernel's own limit may stop it earlier.
constexpr size_t MaxSubtreeFolders = 8192;

struct TWatch {
    std::string Path;
    bool Subtree = false;
    uint32_t Mask = 0;
    uint32_t Filter = 0; // the FILE_NOTIFY_CHANGE_* kinds asked for
    dev_t Device = 0;
    int TopWd = -1;
    std::map<int, std::string> Folders; // watch descriptor -> folder path
    // Set by an event of a kind asked for (and by the top folder going); cleared by
    // FindNextChangeNotification.
    bool Fired = false;
    bool TopGone = false;
};

std::mutex& Lock() {
    static std::mutex M;
    return M;
}

std::map<int, TWatch>& Watches() {
    static std::map<int, TWatch> W;
    return W;
}

// The process's own lower limit of watched folders (0: none); guarded by Lock.
long WatchLimit = 0;

size_t WatchedFolders() {
    size_t Count = 0;
    for (const auto& [Fd, W] : Watches()) Count += W.Folders.size();
    return Count;
}

// A new descriptor numbered 0-2 fills the place of a closed standard stream. Libraries close
// "their" 0-2 as if they were the streams (one of the media player's video outputs closes 0
// when its start fails), which would take our handle away under its waiter: keep ours above.
int AboveStandardStreams(int Fd) {
    if (Fd < 0 || Fd > STDERR_FILENO) return Fd;
    const int Moved = fcntl(Fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(Fd);
    return Moved;
}

uint32_t MaskOf(uint32_t Filter) {
    uint32_t Mask = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;
    if (Filter & (FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME))
        Mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    if (Filter & FILE_NOTIFY_CHANGE_ATTRIBUTES) Mask |= IN_ATTRIB;
    if (Filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) Mask |= IN_MODIFY | IN_CLOSE_WRITE;
    return Mask;
}

std::string Join(const std::string& Folder, const char* Name) {
    return Folder.back() == '/' ? Folder + Name : Folder + "/" + Name;
}

// Watches Folder and, for a subtree watch, the folders below it on the same device.
void AddFolder(int Fd, TWatch& W, const std::string& Folder) {
    std::vector<std::string> Pending{Folder};
    while (!Pending.empty() && W.Folders.size() < MaxSubtreeFolders) {
        const std::string Path = std::move(Pending.back());
        Pending.pop_back();
        const int Wd = inotify_add_watch(Fd, Path.c_str(), W.Mask);
        if (Wd < 0) {
            if (errno == ENOSPC) return;
            continue;
        }
        W.Folders[Wd] = Path;
        if (!W.Subtree) continue;
        DIR* Dir = opendir(Path.c_str());
        if (!Dir) continue;
        while (dirent* Entry = readdir(Dir)) {
            const char* N = Entry->d_name;
            if (N[0] == '.' && (N[1] == 0 || (N[1] == '.' && N[2] == 0))) continue;
            if (Entry->d_type != DT_DIR && Entry->d_type != DT_UNKNOWN) continue;
            struct stat St {};
            if (fstatat(dirfd(Dir), N, &St, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(St.st_mode) ||
                St.st_dev != W.Device)
                continue;
            Pending.push_back(Join(Path, N));
        }
        closedir(Dir);
    }
}

// Whether an event is of a kind Filter asks for. The system reports names of files and of
// folders alike; a symbolic link counts as a file. Lost events (a full queue) count as any kind.
bool Wanted(uint32_t Filter, uint32_t EventMask) {
    if (EventMask & IN_Q_OVERFLOW) return true;
    const uint32_t NameKind = (EventMask & IN_ISDIR) ? FILE_NOTIFY_CHANGE_DIR_NAME : FILE_NOTIFY_CHANGE_FILE_NAME;
    if ((EventMask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) && (Filter & NameKind)) return true;
    if ((EventMask & IN_ATTRIB) && (Filter & FILE_NOTIFY_CHANGE_ATTRIBUTES)) return true;
    return (EventMask & (IN_MODIFY | IN_CLOSE_WRITE)) &&
           (Filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE));
}

// Takes the pending events of a watch (guarded by Lock): forgets folders that went, follows new
// folders of a subtree watch and marks the watch fired by the events its filter asks for.
void Drain(int Fd, TWatch& W) {
    alignas(inotify_event) char Buffer[16384];
    for (;;) {
        const ssize_t Got = read(Fd, Buffer, sizeof Buffer);
        if (Got <= 0) return;
        for (ssize_t Offset = 0; Offset + static_cast<ssize_t>(sizeof(inotify_event)) <= Got;) {
            const auto* E = reinterpret_cast<const inotify_event*>(Buffer + Offset);
            Offset += static_cast<ssize_t>(sizeof(inotify_event) + E->len);
            if (E->mask & IN_IGNORED) {
                W.Folders.erase(E->wd);
                if (E->wd == W.TopWd) W.TopGone = true;
            } else if (E->wd == W.TopWd && (E->mask & (IN_DELETE_SELF | IN_MOVE_SELF))) {
                W.TopGone = true;
            }
            if (W.Subtree && (E->mask & IN_ISDIR) && (E->mask & (IN_CREATE | IN_MOVED_TO)) && E->len > 0) {
                auto Folder = W.Folders.find(E->wd);
                if (Folder != W.Folders.end()) AddFolder(Fd, W, Join(Folder->second, E->name));
            }
            if (Wanted(W.Filter, E->mask)) W.Fired = true;
        }
        W.Fired = W.Fired || W.TopGone;
    }
}

// The watch of a change handle (guarded by Lock), or null for any other handle.
TWatch* WatchOf(int Handle) {
    auto It = Watches().find(Handle);
    return It == Watches().end() ? nullptr : &It->second;
}

} // namespace ShChangeNotifyImpl

TChangeHandle FindFirstChangeNotification(const std::string& Path, bool WatchSubtree, uint32_t Filter) {
    using namespace ShChangeNotifyImpl;
    struct stat St {};
    if (Path.empty() || stat(Path.c_str(), &St) != 0 || !S_ISDIR(St.st_mode)) return INVALID_CHANGE_HANDLE;
    const int Fd = AboveStandardStreams(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (Fd < 0) return INVALID_CHANGE_HANDLE;
    TWatch W;
    W.Path = Path;
    W.Subtree = WatchSubtree;
    W.Mask = MaskOf(Filter);
    W.Filter = Filter;
    W.Device = St.st_dev;
    // The top folder itself is followed when it is a link; nothing below it is.
    W.TopWd = inotify_add_watch(Fd, Path.c_str(), W.Mask & ~IN_DONT_FOLLOW);
    if (W.TopWd < 0) {
        close(Fd);
        return INVALID_CHANGE_HANDLE;
    }
    W.Folders[W.TopWd] = Path;
    if (WatchSubtree) {
        // Children are added by AddFolder; the top is already watched, so add below it.
        DIR* Dir = opendir(Path.c_str());
        if (Dir) {
            std::vector<std::string> Children;
            while (dirent* Entry = readdir(Dir)) {
                const char* N = Entry->d_name;
                if (N[0] == '.' && (N[1] == 0 || (N[1] == '.' && N[2] == 0))) continue;
                struct stat C {};
                if (fstatat(dirfd(Dir), N, &C, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(C.st_mode) && C.st_dev == W.Device)
                    Children.push_back(Join(Path, N));
            }
            closedir(Dir);
            for (const auto& Child : Children) AddFolder(Fd, W, Child);
        }
    }
    std::lock_guard Guard(Lock());
    Watches()[Fd] = std::move(W);
    return Fd;
}

TChangeHandle FindFirstChangeNotificationSet(uint32_t Filter) {
    using namespace ShChangeNotifyImpl;
    const int Fd = AboveStandardStreams(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (Fd < 0) return INVALID_CHANGE_HANDLE;
    TWatch W;
    W.Mask = MaskOf(Filter) & ~(IN_DELETE_SELF | IN_MOVE_SELF);
    W.Filter = Filter;
    std::lock_guard Guard(Lock());
    Watches()[Fd] = std::move(W);
    return Fd;
}

int AddChangeNotificationFolder(TChangeHandle Handle, const std::string& Folder) {
    using namespace ShChangeNotifyImpl;
    std::lock_guard Guard(Lock());
    auto It = Watches().find(Handle);
    if (It == Watches().end()) return EBADF;
    TWatch& W = It->second;
    if (WatchLimit > 0 && WatchedFolders() >= static_cast<size_t>(WatchLimit)) return ENOSPC;
    const int Wd = inotify_add_watch(Handle, Folder.c_str(), W.Mask);
    if (Wd < 0) return errno;
    W.Folders[Wd] = Folder;
    return 0;
}

void RemoveChangeNotificationFolder(TChangeHandle Handle, const std::string& Folder) {
    using namespace ShChangeNotifyImpl;
    std::lock_guard Guard(Lock());
    auto It = Watches().find(Handle);
    if (It == Watches().end()) return;
    auto& Folders = It->second.Folders;
    for (auto F = Folders.begin(); F != Folders.end(); ++F)
        if (F->second == Folder) {
            inotify_rm_watch(Handle, F->first);
            Folders.erase(F);
            return;
        }
}

long ChangeNotificationWatchLimit() {
    using namespace ShChangeNotifyImpl;
    long System = 0;
    if (FILE* F = std::fopen("/proc/sys/fs/inotify/max_user_watches", "r")) {
        if (std::fscanf(F, "%ld", &System) != 1) System = 0;
        std::fclose(F);
    }
    std::lock_guard Guard(Lock());
    return WatchLimit > 0 && (System == 0 || WatchLimit < System) ? WatchLimit : System;
}

void SetChangeNotificationWatchLimit(long Limit) {
    using namespace ShChangeNotifyImpl;
    std::lock_guard Guard(Lock());
    WatchLimit = Limit;
}

bool FindNextChangeNotification(TChangeHandle Handle) {
    using namespace ShChangeNotifyImpl;
    std::lock_guard Guard(Lock());
    TWatch* W = WatchOf(Handle);
    if (!W) return false;
    Drain(Handle, *W);
    W->Fired = false;
    return !W->TopGone;
}

bool FindCloseChangeNotification(TChangeHandle Handle) {
    using namespace ShChangeNotifyImpl;
    std::lock_guard Guard(Lock());
    if (Watches().erase(Handle) == 0) return false;
    close(Handle);
    return true;
}

TWaitableEvent::TWaitableEvent()
    : FHandle(ShChangeNotifyImpl::AboveStandardStreams(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))) {
    if (FHandle < 0) throw Exception("Cannot create an event");
}

TWaitableEvent::~TWaitableEvent() { close(FHandle); }

void TWaitableEvent::SetEvent() {
    const uint64_t One = 1;
    [[maybe_unused]] const ssize_t Written = write(FHandle, &One, sizeof One);
}

void TWaitableEvent::ResetEvent() {
    uint64_t Value = 0;
    [[maybe_unused]] const ssize_t Got = read(FHandle, &Value, sizeof Value);
}

bool TWaitableEvent::WaitFor(uint32_t Timeout) { return WaitForMultipleObjects(1, &FHandle, Timeout) == WAIT_OBJECT_0; }

uint32_t WaitForMultipleObjects(int Count, const int* Handles, uint32_t Timeout) {
    using namespace ShChangeNotifyImpl;
    if (Count <= 0) return WAIT_FAILED;
    // A change handle is ready when an event its filter asks for is pending; events of other
    // kinds are taken away and the wait goes on.
    const auto Fired = [&](int I) {
        std::lock_guard Guard(Lock());
        TWatch* W = WatchOf(Handles[I]);
        return W && W->Fired;
    };
    for (int I = 0; I < Count; ++I)
        if (Fired(I)) return WAIT_OBJECT_0 + static_cast<uint32_t>(I);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point Deadline = Clock::now() + std::chrono::milliseconds(Timeout == INFINITE ? 0 : Timeout);
    std::vector<pollfd> Fds(static_cast<size_t>(Count));
    for (;;) {
        for (int I = 0; I < Count; ++I) Fds[I] = {Handles[I], POLLIN, 0};
        int Wait = -1;
        if (Timeout != INFINITE)
            Wait = static_cast<int>(std::max<int64_t>(
                0, std::chrono::ceil<std::chrono::milliseconds>(Deadline - Clock::now()).count()));
        const int Ready = poll(Fds.data(), Fds.size(), Wait);
        if (Ready < 0) {
            if (errno == EINTR) continue;
            return WAIT_FAILED;
        }
        if (Ready == 0) return WAIT_TIMEOUT;
        for (int I = 0; I < Count; ++I) {
            const short R = Fds[I].revents;
            if (R & (POLLERR | POLLHUP | POLLNVAL)) return WAIT_ABANDONED_0 + static_cast<uint32_t>(I);
            if (!(R & POLLIN)) continue;
            {
                std::lock_guard Guard(Lock());
                if (TWatch* W = WatchOf(Handles[I])) {
                    Drain(Handles[I], *W);
                    if (W->Fired) return WAIT_OBJECT_0 + static_cast<uint32_t>(I);
                    continue;
                }
            }
            // An event: auto-reset; another waiter may have taken it meanwhile.
            uint64_t Value = 0;
            if (read(Handles[I], &Value, sizeof Value) != static_cast<ssize_t>(sizeof Value)) continue;
            return WAIT_OBJECT_0 + static_cast<uint32_t>(I);
        }
    }
}
