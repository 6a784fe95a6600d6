// The settings part of the main form's first showing: the defaults, Options.INI, Colors.Ini,
// the sub-folders and the quick folder list; a settings file that could not be read whole is
// told and left as it is until the user lets it be written.
#pragma once

#include "app/UserFolder.h"

#include <string>

class TGlobals;
class TStrings;
class TUserStore;
struct TMainFormSettings;

// The stored window rectangle moved into the work area of the screen its centre is on (or
// nearest to), and shrunk to it when larger, so that the whole window, title bar included, shows.
void KeepWindowOnScreen(TMainFormSettings& Form);

// Whether the main window was maximised when it last closed. Options.INI keeps its normal
// bounds; this one flag lives beside it, in Window.Ini, so Options.INI keeps its 22 lines.
bool ReadWindowMaximized(const TUserPaths& Paths);
void WriteWindowMaximized(const TUserPaths& Paths, bool Maximized);

// Makes the user's folder and its missing sub-folders (reporting those that cannot be made), sets
// the defaults (the start folder is the user's folder), reads Options.INI over them, keeps the
// window on screen (KeepWindowOnScreen), reads Colors.Ini and fills FolderList from FldrList.Ini.
// A missing Options.INI is written at once with the settings in force; each of the three files
// that is there but could not be read whole is recorded in Stores, which tells the user. Returns
// whether Options.INI was read whole.
bool LoadStartSettings(const TUserPaths& Paths, TMainFormSettings& Form, TGlobals& G, TStrings& FolderList,
                       TUserStore& Stores, const TReportProc& Report);
