// Special folders: the numbered places of the namespace and where they are on Linux.
//
//   CSIDL_DESKTOP (0)           the desktop (the empty list); its directory is the desktop directory
//   CSIDL_PERSONAL (5)          the XDG documents folder
//   CSIDL_MYMUSIC (13)          the XDG music folder
//   CSIDL_MYVIDEO (14)          the XDG videos folder
//   CSIDL_DESKTOPDIRECTORY (16) the desktop directory
//   CSIDL_DRIVES (17)           "Computer"
//   CSIDL_APPDATA (26)          the configuration folder (XDG_CONFIG_HOME)
//   CSIDL_LOCAL_APPDATA (28)    the data folder (XDG_DATA_HOME)
//   CSIDL_INTERNET_CACHE (32)   the cache folder (XDG_CACHE_HOME)
//   CSIDL_MYPICTURES (39)       the XDG pictures folder
//   CSIDL_PROFILE (40)          the home folder
//
// Any other number has no counterpart here and fails with E_INVALIDARG; a folder of the
// table that does not exist fails with the system's "not found" code.
#pragma once

#include "platform/shellns/ShIdList.h"

#include <string>

// A new absolute list of the special folder (Folder masked to its low 7 bits).
HRESULT SHGetSpecialFolderLocation(int Folder, PItemIDList& List);
// The file-system path of the special folder; false when it has none or fails.
bool SHGetSpecialFolderPath(int Folder, std::string& Path);

// The user's home folder ($HOME, else the password database's entry).
std::string ShHomeDirectory();
// The desktop directory: the XDG desktop folder when it exists, else the home folder.
std::string ShDesktopDirectory();
