// Constants, window messages and texts of the shell controls.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// Refresh delay after a change notification: control focused / not focused (ms).
inline constexpr uint32_t NavRefreshDelayFocused = 400;
inline constexpr uint32_t NavRefreshDelayUnfocused = 2000;
constexpr uint32_t NavRefreshDelay(bool Focused) {
    return Focused ? NavRefreshDelayFocused : NavRefreshDelayUnfocused;
}
// Under a steady stream of change notifications a refresh still runs this long after the
// first notice it waits for (ms).
inline constexpr uint32_t NavRefreshMaxWait = 3000;
// Drag auto-scroll: minimum interval between steps (ms) and the edge zones (pixels).
inline constexpr uint32_t NavDragScrollInterval = 100;
inline constexpr int NavDragScrollZoneX = 26;
inline constexpr int NavDragScrollZoneY = 20;
// How far the cursor may move while it rests on a tree node during a drag (pixels).
inline constexpr int NavDragHoverSize = 4;
// Tries per new-folder name pattern.
inline constexpr int NavNewFolderTries = 50;
// Delay of the tree's list synchronisation (ms).
inline constexpr uint32_t NavTreeSyncDelay = 500;
// How long a caller waits for the change thread's answer, and for its end (ms).
inline constexpr uint32_t NavChangeThreadAnswerTimeout = 2000;
inline constexpr uint32_t NavChangeThreadQuitTimeout = 30000;

// Window messages of the shell controls (WM_USER + 100, 101, 103).
inline constexpr uint32_t NAVWM_DEVICECHANGE = 0x464;
inline constexpr uint32_t NAVWM_CHANGENOTIFY = 0x465;
inline constexpr uint32_t NAVWM_FILLIFEMPTY = 0x467;
// A large folder's items are sorted (WM_USER + 104); add the next slice of them (WM_USER + 105).
inline constexpr uint32_t NAVWM_FILLSORTED = 0x468;
inline constexpr uint32_t NAVWM_FILLSLICE = 0x469;
// Tell the user of the folder the last fill could not open (WM_USER + 106).
inline constexpr uint32_t NAVWM_TELLUNREADABLE = 0x46A;
// A folder with more items than this is filled in slices of this many, the window answering
// between two slices.
inline constexpr size_t NavFillSliceSize = 1000;
// After the first slice, a slice goes on adding items for this long: with the view's layout and
// paint after it (3 to 7 ms for 100 000 rows) the window still answers within a frame.
inline constexpr std::chrono::milliseconds NavFillSliceTime{8};

// Texts of the shell controls.
inline constexpr const char* SNavDuplicatePidl = "TNavPidlList: Duplicate PIDL";
inline constexpr const char* SNavTooManySubstitutions = "FormatStrPos: Too many substitution strings";
inline constexpr const char* SNavColName = "Name";
inline constexpr const char* SNavColSize = "Size";
inline constexpr const char* SNavColType = "Type";
inline constexpr const char* SNavColModified = "Modified";
inline constexpr const char* SNavNewFolder = "New Folder";
inline constexpr const char* SNavNewFolderNeedsFolder = "Select a folder on disk to make the new folder in.";
inline constexpr const char* SNavCannotCreateFolder = "Unable to create the folder '%2'\n\n%1";
inline constexpr const char* SNavWatchLimitReached =
    "The folder tree cannot follow more folders: the system allows %1 watched folders "
    "(fs.inotify.max_user_watches). Folders that are not followed are brought up to date when "
    "you open them.";
// The folder browse dialog.
inline constexpr const char* SNavBrowseForFolder = "Browse for Folder";
inline constexpr const char* SNavDialogFontName = "MS Sans Serif";
inline constexpr const char* SNavOk = "OK";
inline constexpr const char* SNavCancel = "Cancel";
inline constexpr const char* SNavCreateFolder = "Create Folder";
inline constexpr const char* SNavCreateFolderHelp = "Creates a new, empty folder.";
inline constexpr const char* SNavDelete = "Delete";
inline constexpr const char* SNavDeleteHelp = "Deletes the selected items.";
// The glyph buttons' hints until the dialog shows.
inline constexpr const char* SNavCreateNewFolderHint = "Create New Folder|Create a new folder here";
inline constexpr const char* SNavDeleteItemsHint = "Delete|Deletes the selected item(s).";
inline constexpr const char* SNavExceptionInAddNewShellItem = "Exception in AddNewShellItem";
// Keys of the shell list and tree commands (select all, delete, copy, cut, paste, refresh, rename).
inline constexpr const char* SNavKeySelectAll = "Ctrl+A";
inline constexpr const char* SNavKeyDelete = "Del";
inline constexpr const char* SNavKeyCopy = "Ctrl+C";
inline constexpr const char* SNavKeyCut = "Ctrl+X";
inline constexpr const char* SNavKeyPaste = "Ctrl+V";
inline constexpr const char* SNavKeyRefresh = "F5";
inline constexpr const char* SNavKeyRename = "F2";

// Every text of the shell controls passes through here: the one place where texts could be
// translated. Returns the text unchanged.
std::string NavResString(const char* Text);
