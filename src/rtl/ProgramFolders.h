// The program's two folders. The resource folder holds what the program only reads (Bmps, Help,
// StartTip.Txt, a.jpg): beside the executable in a build, <prefix>/share/lumivex once installed.
// The modules the program opens late lie beside the executable in a build and in
// <prefix>/lib/lumivex once installed. The user folder holds what the program writes (settings,
// lists, Pictures, Temp, backups): $XDG_DATA_HOME/lumivex (~/.local/share/lumivex), or
// LUMIVEX_HOME when set. None of them carries a trailing "/".
#pragma once

#include <string>

// The read-only resources: the installed data folder when the executable lies in an installed
// tree, otherwise the executable's folder (or the folder SetResourceFolder named).
std::string ResourceFolder();
// Makes ResourceFolder() give Folder (tests and benchmarks, whose executables lie apart from the
// build's resources); an empty Folder goes back to the executable's.
void SetResourceFolder(const std::string& Folder);
// The folder the late-loaded modules are opened from: the installed module folder when the
// executable lies in an installed tree, otherwise the executable's folder. Never the user's.
std::string ModuleFolder();
// The user's writable folder: LUMIVEX_HOME when set, otherwise $XDG_DATA_HOME/lumivex (an
// absolute XDG_DATA_HOME only), otherwise $HOME/.local/share/lumivex. Not made here.
std::string UserFolder();
