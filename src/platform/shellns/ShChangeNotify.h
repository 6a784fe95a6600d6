// Change notification over inotify, and waiting on several handles at once.
//
// A change handle is a file descriptor that becomes ready when something it watches changed.
// It fires only for the kinds its filter asks for (FILE_NOTIFY_CHANGE_DIR_NAME: names of folders
// come and go; FILE_NOTIFY_CHANGE_FILE_NAME: names of files and links): the system reports every
// kind, and waiting takes the others away unseen. FindNextChangeNotification takes the pending
// events away (re-arming the handle) and, for a subtree watch, adds the folders that appeared. Symbolic links are never followed, and a
// subtree watch stays on the file system of its top folder. Change handles and events are never
// numbered 0-2, the standard streams' numbers, even when a stream is closed.
#pragma once

#include "platform/shellns/ShTypes.h"

#include <cstdint>
#include <string>

using TChangeHandle = int;
inline constexpr TChangeHandle INVALID_CHANGE_HANDLE = -1;

// Watches Path (a folder) for the FILE_NOTIFY_CHANGE_* kinds in Filter; INVALID_CHANGE_HANDLE
// when it cannot (missing, not a folder, no access, no watches left).
TChangeHandle FindFirstChangeNotification(const std::string& Path, bool WatchSubtree, uint32_t Filter);
// A watch set: a change handle for the FILE_NOTIFY_CHANGE_* kinds in Filter that watches the
// folders added to it one by one (none at first, never their subfolders). It stays usable when
// its folders go away; INVALID_CHANGE_HANDLE when the system gives no more handles.
TChangeHandle FindFirstChangeNotificationSet(uint32_t Filter);
// Adds Folder to a watch set: 0, or the errno of the failure (ENOSPC: the system's limit of
// watches, ChangeNotificationWatchLimit, is reached).
int AddChangeNotificationFolder(TChangeHandle Handle, const std::string& Folder);
// Stops watching Folder in a watch set; nothing when it is not watched.
void RemoveChangeNotificationFolder(TChangeHandle Handle, const std::string& Folder);
// The most folders the user's change handles may watch together (the system's
// fs.inotify.max_user_watches, or the lower limit set below); 0 when unknown.
long ChangeNotificationWatchLimit();
// Lowers the limit for this process (0: the system's alone): beyond it adding a folder fails
// with ENOSPC, as it does at the system's own limit. For tests of that case.
void SetChangeNotificationWatchLimit(long Limit);
// Consumes the pending events; false when the handle is not a change handle or the watched
// folder itself went away.
bool FindNextChangeNotification(TChangeHandle Handle);
// Closes a change handle; false when it is not one.
bool FindCloseChangeNotification(TChangeHandle Handle);

inline constexpr uint32_t INFINITE = 0xFFFFFFFFu;
inline constexpr uint32_t WAIT_OBJECT_0 = 0x000;
inline constexpr uint32_t WAIT_ABANDONED_0 = 0x080;
inline constexpr uint32_t WAIT_TIMEOUT = 0x102;
inline constexpr uint32_t WAIT_FAILED = 0xFFFFFFFFu;

// An auto-reset event that can be waited on together with change handles.
class TWaitableEvent {
public:
    TWaitableEvent(); // not signalled; EOutOfMemory-free: raises Exception when no descriptor is left
    ~TWaitableEvent();
    TWaitableEvent(const TWaitableEvent&) = delete;
    TWaitableEvent& operator=(const TWaitableEvent&) = delete;

    void SetEvent();
    void ResetEvent();
    // Waits up to Timeout ms: true when signalled (and then reset).
    bool WaitFor(uint32_t Timeout);
    int Handle() const { return FHandle; }

private:
    int FHandle;
};

// Waits until one of Handles (change handles or TWaitableEvent handles) is ready (a change
// handle: fired, see above):
// WAIT_OBJECT_0 + index of the first ready one (an event is reset by this), WAIT_ABANDONED_0 +
// index of a handle that is no longer usable, WAIT_TIMEOUT, or WAIT_FAILED.
uint32_t WaitForMultipleObjects(int Count, const int* Handles, uint32_t Timeout);
